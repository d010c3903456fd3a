// Axial force and moment interaction surfaces: a point, a curve at one neutral-axis angle, and the
// three resampled surfaces of a section.
#pragma once

#include <array>
#include <vector>

struct P_M {
    double c = 0.0;   // in, neutral-axis depth from the extreme compression fibre
    double et = 0.0;  // largest tensile bar strain; 0 when no bar is in tension
    double phi = 1.0; // strength reduction factor applied to this point
    double P = 0.0;   // kips, compression positive
    double Mx = 0.0;  // kip-ft, force times y arm
    double My = 0.0;  // kip-ft, force times x arm

    static const char* name() { return "P_M"; }
    bool operator==(const P_M& other) const { return c == other.c; }
    bool operator<(const P_M& other) const { return c < other.c; }
};

// Indexes of the key points of a curve.
enum P_M_Key {
    kPM_Balanced = 0,         // extreme tension bar at yield strain
    kPM_HalfYield = 1,        // extreme bar at half the yield strain in tension
    kPM_QuarterYield = 2,     // at a quarter of it
    kPM_EffectiveDepth = 3,   // c equal to the effective depth: extreme bar unstressed
    kPM_CompressionYield = 4, // extreme bar at yield strain in compression
    kPM_TensionControl = 5,   // extreme bar at a tensile strain of 0.005
    kPM_PureBending = 6,      // P = 0
    kPM_MaxAxial = 7,         // largest allowed axial force
    kPM_KeyCount = 8
};

struct P_M_Int {
    double angle = 0.0; // rad; set by the routine that fills the curve
    std::array<P_M, kPM_KeyCount> keyPoints{};
    std::vector<P_M> points; // pure tension first, pure compression last
};

// The three surfaces of a section, one curve per neutral-axis angle in each, all from the same design
// surface (phi applied): indexed by the constants below.
enum P_M_Surface {
    kPM_FineWithKey = 0,   // fine axial levels with the key levels
    kPM_Coarse = 1,        // coarse levels without key levels
    kPM_CoarseWithKey = 2, // coarse levels with key levels
    kPM_SurfaceCount = 3
};

struct P_M_Sect {
    std::array<std::vector<P_M_Int>, kPM_SurfaceCount> surfaces;
};
