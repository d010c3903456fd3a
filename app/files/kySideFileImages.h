// The record images of the result side files, each described once. They keep the byte images of the Windows
// x64 program (little-endian, natural alignment, UTF-16 text), so every field stands at its offset there; the
// column section and the steel result are kept as their fields one after another.
#pragma once

#include <cstddef>
#include <type_traits>

#include "app/files/kyImageFormat.h"
#include "rc/P_M_Sect.h"
#include "rc/kyConcreteSection.h"
#include "tools/kyDesignResultRecords.h"
#include "tools/kyResultRecords.h"

namespace kyImageFormat {

// Counted in UTF-16 units, not bytes: a text of this size takes 128 * 2 = 256 bytes of the image.
// The host's wchar_t may be wider than two bytes, so offsets after such a text must come from this
// count and not from sizeof of the host member.
inline constexpr std::size_t kTextUnits = 128;       // wchar_t[128] of the records
// Takes 64 * 2 = 128 bytes of the packed section image; a longer name cannot be kept whole.
// Changing it moves every field after the name and breaks the image's total of 348.
inline constexpr std::size_t kSectionNameUnits = 64; // what ".rcd" keeps of a concrete section's name

// ---------------------------------------------------------------------------------------------------------
// ".rst" and ".dyn"

template <> struct ImageOf<kyResult6Val> {
    using R = kyResult6Val;
    // The number fills bytes 0 to 3, and 4 to 7 are the gap that aligns the values on 8. Their 48
    // bytes then end at 56, the size of one record.
    static constexpr auto image = padded<R, 56>(field(0, "number", &R::number), field(8, "values", &R::values));
};

template <> struct ImageOf<kyMultiDofConstraintForce> {
    using R = kyMultiDofConstraintForce;
    // Five 4-byte fields end at 20, so bytes 20 to 23 are a gap before value1, which must start on
    // a multiple of 8. Closing it would shift both values in files already written.
    static constexpr auto image =
        padded<R, 40>(field(0, "number", &R::number), field(4, "dof1", &R::dof1), field(8, "dof2", &R::dof2),
                      field(12, "node1", &R::node1), field(16, "node2", &R::node2), field(24, "value1", &R::value1),
                      field(32, "value2", &R::value2));
};

template <> struct ImageOf<kyShellStress> {
    using R = kyShellStress;
    // The offsets fix the size of each block: membrane 120 bytes (8 to 128), plate 200 (to 328),
    // stress 480 (to 808), membraneNodal 64 (to 872) and plateNodal 96 (to 968). Resizing one
    // block moves all that follow it.
    static constexpr auto image =
        padded<R, 968>(field(0, "number", &R::number), field(8, "membrane", &R::membrane),
                       field(128, "plate", &R::plate), field(328, "stress", &R::stress),
                       field(808, "membraneNodal", &R::membraneNodal), field(872, "plateNodal", &R::plateNodal));
};

template <> struct ImageOf<kyBrickStress> {
    using R = kyBrickStress;
    // After the number and its 4-byte gap the stress block has the remaining 440 - 8 = 432 bytes.
    static constexpr auto image = padded<R, 440>(field(0, "number", &R::number), field(8, "stress", &R::stress));
};

template <> struct ImageOf<kyFEM> {
    using R = kyFEM;
    // The forces take 104 - 8 = 96 bytes behind the number and its alignment gap.
    static constexpr auto image =
        padded<R, 104>(field(0, "number", &R::number), field(8, "fixedEndForces", &R::fixedEndForces));
};

template <> struct ImageOf<kyVMD> {
    using R = kyVMD;
    // Nine 8-byte values without a gap. The beam end image nests this one twice, so a change here
    // also moves offsets there.
    static constexpr auto image =
        padded<R, 72>(field(0, "position", &R::position), field(8, "Fx", &R::Fx), field(16, "Fy", &R::Fy),
                      field(24, "Fz", &R::Fz), field(32, "Mx", &R::Mx), field(40, "My", &R::My),
                      field(48, "Mz", &R::Mz), field(56, "Dy", &R::Dy), field(64, "Dz", &R::Dz));
};

template <> struct ImageOf<kyBmEndVMD> {
    using R = kyBmEndVMD;
    // The second nested image starts at 8 + 72 = 80 and ends at 80 + 72 = 152. Both numbers depend
    // on the size of the kyVMD image and must follow it.
    static constexpr auto image =
        padded<R, 152>(field(0, "number", &R::number), nested(8, "startForces", &R::startForces),
                       nested(80, "endForces", &R::endForces));
};

// What stands before the lists of a record: its number, its mode's eigenvalue and the like, one field after
// another.

template <> struct ImageOf<kyBmVMD> {
    using R = kyBmVMD;
    // A packed image gives no offsets: the order of the arguments is the order in the file, and
    // the number is the total byte count. Here that is the 4 bytes of the number, with no gap
    // after it.
    static constexpr auto image = packed<R, 4>(field("number", &R::number));
};

template <> struct ImageOf<kyEigenResult> {
    using R = kyEigenResult;
    static constexpr auto image =
        packed<R, 16>(field("eigenvalue", &R::eigenvalue), field("errorMeasure", &R::errorMeasure));
};

template <> struct ImageOf<kyResponseSpectrumResult> {
    using R = kyResponseSpectrumResult;
    // The participation values take the 32 - 8 = 24 bytes after the eigenvalue.
    static constexpr auto image =
        packed<R, 32>(field("eigenvalue", &R::eigenvalue), field("participation", &R::participation));
};

// ---------------------------------------------------------------------------------------------------------
// ".rcd"

template <> struct ImageOf<kyBmRcResult> {
    using R = kyBmRcResult;
    // 4 + 4 + 8 + 8 = 24 bytes. Swapping two arguments would keep the total and still change the
    // file's layout.
    static constexpr auto image =
        packed<R, 24>(field("number", &R::number), field("status", &R::status),
                      field("supportFaceStart", &R::supportFaceStart), field("supportFaceEnd", &R::supportFaceEnd));
};

template <> struct ImageOf<kyRcShearResult> {
    using R = kyRcShearResult;
    static constexpr auto image = packed<R, 8>(field("number", &R::number), field("status", &R::status));
};

template <> struct ImageOf<kyBmReinf> {
    using R = kyBmReinf;
    static constexpr auto image =
        padded<R, 40>(field(0, "position", &R::position), field(8, "topMoment", &R::topMoment),
                      field(16, "bottomMoment", &R::bottomMoment), field(24, "topAs", &R::topAs),
                      field(32, "bottomAs", &R::bottomAs));
};

template <> struct ImageOf<kyShearReinf> {
    using R = kyShearReinf;
    // The 8 bytes from 40 hold the combination and its alignment gap. The reserved part runs from
    // 48 to the end and has to stay, since without it the next record of a list would start too
    // early.
    static constexpr auto image =
        padded<R, 64>(field(0, "position", &R::position), field(8, "spacing", &R::spacing),
                      field(16, "phiVc", &R::phiVc), field(24, "shear", &R::shear), field(32, "axial", &R::axial),
                      field(40, "combination", &R::combination), field(48, "reserved", &R::reserved));
};

template <> struct ImageOf<P_M> {
    using R = P_M;
    static constexpr auto image =
        padded<R, 48>(field(0, "c", &R::c), field(8, "et", &R::et), field(16, "phi", &R::phi), field(24, "P", &R::P),
                      field(32, "Mx", &R::Mx), field(40, "My", &R::My));
};

template <> struct ImageOf<kyRcPoint> {
    using R = kyRcPoint;
    static constexpr auto image = padded<R, 16>(field(0, "x", &R::x), field(8, "y", &R::y));
};

template <> struct ImageOf<kyLineBar> {
    using R = kyLineBar;
    // Four coordinates end at 32 and the two 4-byte fields fill up to 40, a multiple of 8, so
    // consecutive bars need no gap between them.
    static constexpr auto image =
        padded<R, 40>(field(0, "x1", &R::x1), field(8, "y1", &R::y1), field(16, "x2", &R::x2), field(24, "y2", &R::y2),
                      field(32, "barSize", &R::barSize), field(36, "count", &R::count));
};

template <> struct ImageOf<kyColRcResult> {
    using R = kyColRcResult;
    // The section text starts at 88 and takes 256 bytes, which puts unityCheck at 344 and the end
    // at 352. The last argument of text() is one unit below the room, unlike the section name in
    // the concrete section image, where both counts are equal.
    static constexpr auto image = padded<R, 352>(
        field(0, "number", &R::number), field(4, "status", &R::status), field(8, "combination", &R::combination),
        field(16, "position", &R::position), field(24, "P", &R::P), field(32, "Mz", &R::Mz), field(40, "My", &R::My),
        field(48, "MzFactor", &R::MzFactor), field(56, "MyFactor", &R::MyFactor), field(64, "BetaD", &R::BetaD),
        field(72, "Cmx", &R::Cmx), field(80, "Cmy", &R::Cmy),
        text(88, "section", &R::section, kTextUnits, kTextUnits - 1), field(344, "unityCheck", &R::unityCheck));
};

template <> struct ImageOf<kyPlateRcResult> {
    using R = kyPlateRcResult;
    // The status block is 80 bytes, from 4 to 84. A 4-byte gap then brings extraThickness to 88,
    // and As fills the 160 bytes from 96 to 256.
    static constexpr auto image =
        padded<R, 256>(field(0, "number", &R::number), field(4, "status", &R::status),
                       field(88, "extraThickness", &R::extraThickness), field(96, "As", &R::As));
};

// The file keeps these fields of a column section; the spiral flag is not among them, and the outline,
// openings and bars follow as lists of their own.
template <> struct ImageOf<kyConcreteSection> {
    using R = kyConcreteSection;
    // The total is not a multiple of 8, as nothing is padded: the name starts at 4, right after
    // the id, and shape follows at 4 + 128 = 132. Inserting or reordering a field shifts
    // everything behind it.
    static constexpr auto image = packed<R, 348>(
        field("id", &R::id), text("name", &R::name, kSectionNameUnits, kSectionNameUnits), field("shape", &R::shape),
        field("width", &R::width), field("height", &R::height), field("webWidth", &R::webWidth),
        field("flangeHeight", &R::flangeHeight), field("reserved", &R::reserved), field("cover", &R::cover),
        field("barAngle", &R::barAngle), field("fc", &R::fc), field("fy", &R::fy), field("barSize", &R::barSize),
        field("barCount", &R::barCount), field("reservedInt", &R::reservedInt), field("steelArea", &R::steelArea),
        field("grossArea", &R::grossArea), field("centroid", &R::centroid), field("inertia", &R::inertia),
        field("clearSpacing", &R::clearSpacing), field("ratio", &R::ratio), field("governingLoad", &R::governingLoad),
        field("steelInertia", &R::steelInertia));
};

// ---------------------------------------------------------------------------------------------------------
// ".rsd"

template <> struct ImageOf<kySteelSectionResult> {
    using R = kySteelSectionResult;
    // The text starts at 4, directly after reserved0, because UTF-16 units need only 2-byte
    // alignment; it ends at 260, where reserved1 fills the space up to 264. The reserved fields
    // hold their places so that the offsets after them stay valid.
    static constexpr auto image = padded<R, 488>(
        field(0, "reserved0", &R::reserved0), text(4, "section", &R::section, kTextUnits, kTextUnits - 1),
        field(260, "reserved1", &R::reserved1), field(264, "combination", &R::combination),
        field(272, "position", &R::position), field(280, "Pu", &R::Pu), field(288, "Mux", &R::Mux),
        field(296, "Muy", &R::Muy), field(304, "Vux", &R::Vux), field(312, "Vuy", &R::Vuy),
        field(320, "totalDy", &R::totalDy), field(328, "liveDy", &R::liveDy), field(336, "phiPn", &R::phiPn),
        field(344, "phiMnx", &R::phiMnx), field(352, "phiMny", &R::phiMny), field(360, "phiVnx", &R::phiVnx),
        field(368, "phiVny", &R::phiVny), field(376, "totalDeflectionLimit", &R::totalDeflectionLimit),
        field(384, "liveDeflectionLimit", &R::liveDeflectionLimit), field(392, "Cmx", &R::Cmx),
        field(400, "Cmy", &R::Cmy), field(408, "Cb", &R::Cb), field(416, "criticalRatio", &R::criticalRatio),
        field(424, "reserved2", &R::reserved2), field(432, "reserved3", &R::reserved3),
        field(448, "axialBendingRatio", &R::axialBendingRatio), field(456, "shearXRatio", &R::shearXRatio),
        field(464, "shearYRatio", &R::shearYRatio), field(472, "totalDeflectionRatio", &R::totalDeflectionRatio),
        field(480, "liveDeflectionRatio", &R::liveDeflectionRatio));
};

// The steel result up to its candidate list.
template <> struct ImageOf<kySteelResult> {
    using R = kySteelResult;
    // The sum is 4 + 8 + 4 + 4 + 8 = 28, two one-byte flags make 30, and ten 8-byte values bring
    // it to 110. Kx therefore starts at 30, unaligned, so the host struct cannot be copied over
    // these bytes as a block.
    static constexpr auto image = packed<R, 110>(
        field("number", &R::number), field("length", &R::length), field("node1", &R::node1), field("node2", &R::node2),
        field("Fy", &R::Fy), field("directDesign", &R::directDesign), field("considerB1", &R::considerB1),
        field("Kx", &R::Kx), field("Ky", &R::Ky), field("Kz", &R::Kz), field("Lux", &R::Lux), field("Luy", &R::Luy),
        field("Luz", &R::Luz), field("connectorDistance", &R::connectorDistance), field("Lb", &R::Lb),
        field("totalDeflectionDenominator", &R::totalDeflectionDenominator),
        field("liveDeflectionDenominator", &R::liveDeflectionDenominator));
};

// A field added to one of these records needs a place in its image.
static_assert(sizeof(kyVMD) == 9 * 8 && std::is_trivially_copyable_v<kyVMD>);
// For records without text the host size must equal the image size, so an added 8-byte field stops
// the build here. Two swapped fields of one size would still pass, so offsets have to be compared
// by hand.
static_assert(sizeof(kyBmReinf) == kBytes<kyBmReinf>);
static_assert(sizeof(kyShearReinf) == kBytes<kyShearReinf>);
static_assert(sizeof(P_M) == kBytes<P_M>);
static_assert(sizeof(kyRcPoint) == kBytes<kyRcPoint>);
// The 8 stands for the number and its alignment gap; the sum ties the length of the host array to
// the room the image gives it.
static_assert(8 + sizeof(kyResult6Val::values) == kBytes<kyResult6Val>);
// 8 + 120 + 200 + 480 + 64 + 96 = 968.
static_assert(8 + sizeof(kyShellStress::membrane) + sizeof(kyShellStress::plate) + sizeof(kyShellStress::stress) +
                  sizeof(kyShellStress::membraneNodal) + sizeof(kyShellStress::plateNodal) ==
              kBytes<kyShellStress>);
static_assert(8 + sizeof(kyBrickStress::stress) == kBytes<kyBrickStress>);
static_assert(8 + sizeof(kyFEM::fixedEndForces) == kBytes<kyFEM>);
static_assert(8 + 2 * kBytes<kyVMD> == kBytes<kyBmEndVMD>);
// The terms are the number, the status block, the 4-byte gap, extraThickness and As: 4 + 80 + 4 +
// 8 + 160 = 256.
static_assert(4 + sizeof(kyPlateRcResult::status) + 4 + 8 + sizeof(kyPlateRcResult::As) == kBytes<kyPlateRcResult>);
// Holds keyPoints to exactly eight P_M images, 8 * 48 = 384 bytes.
static_assert(sizeof(P_M_Int::keyPoints) == 8 * kBytes<P_M>);

} // namespace kyImageFormat
