// Column sections: the generic polygon section with openings and placed bars, its five shapes (rectangle,
// circle, tee, L, I), their properties, and the axial force and moment interaction surface by strain
// compatibility with the strength reduction of each ACI 318 edition.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "rc/CConcrete.h"
#include "rc/P_M_Sect.h"
#include "rc/kyConcreteSection.h"

class CConcCol : public CConcrete {
public:
    explicit CConcCol(int code = kAci318_99) : CConcrete(code) {}
    CConcCol(const CConcCol&) = default;
    CConcCol& operator=(const CConcCol&) = default;
    ~CConcCol() override = default;

    void SetExclude(int exclude) { m_nExclude = exclude; }
    int GetExclude() const { return m_nExclude; }
    // Nonzero tied, 0 spiral.
    void SetConfinement(int tied) { m_nConfinement = tied; }
    int GetConfinement() const { return m_nConfinement; }
    void SetSteps(int angleCount, int cSteps, int thirdCount);
    int GetAngleCount() const { return m_nAngleCount; }
    int GetCSteps() const { return m_nCSteps; }
    int GetThirdCount() const { return m_nThirdCount; }
    void SetPts(const std::vector<kyRcPoint>& pts) { m_Pts = pts; }
    void SetPts(const kyRcPoint* pts, int n);
    const std::vector<kyRcPoint>& GetPts() const { return m_Pts; }
    void SetOpenings(const std::array<std::vector<kyRcPoint>, kRcOpeningCount>* openings);
    const std::array<std::vector<kyRcPoint>, kRcOpeningCount>& GetOpenings() const { return m_Openings; }
    void SetBars(const std::vector<kySingleBar>& bars) { m_Bars = bars; }
    const std::vector<kySingleBar>& GetBars() const { return m_Bars; }
    double GetAg() const { return m_dAg; }
    double GetAs() const { return m_dAs; }

    // Each bar turned counter-clockwise by angle (rad) about the centre and made relative to it.
    static void RotateBars(std::vector<kySingleBar>& bars, kyRcPoint centre, double angle);
    // Effective depth of a section compressed from its top: the highest point less the lowest bar.
    static double Calc_d(const kyRcPoint* pts, int n, const std::vector<kySingleBar>& bars);
    // Polls the host for Escape; a confirmed abort throws kyException "RC solution aborted".
    static void peek_msg();

    // Ix, Iy, Ixy of the concrete about its centroid (in^4).
    virtual std::array<double, 3> CalcProperties() const;
    // Isx, Isy of the bars about the centroid; stores the gross area.
    virtual std::array<double, 2> CalcPropertiesIs();

    // The surface of a polygon section, one curve per neutral-axis angle over a full turn, phi 1.
    void GetGenericPM(std::vector<P_M_Int>& surface);
    // Resamples every curve at axial-force levels shared by all curves.
    void ProcessPM(std::vector<P_M_Int>& surface, int steps, bool withKeyLevels) const;
    // Strength reduction of the section's edition; any other edition leaves the surface as it is.
    void ApplyPhi(std::vector<P_M_Int>& surface) const;
    // Reduction of one point under 318-99: limit is the axial force below which phi rises to 0.9.
    void ApplyPhi_ACI_1999(P_M& point, double limit) const;
    // Reduction of one point under 318-02 to 318-14 from its tensile strain; balanced is its curve's key point 0.
    void ApplyPhi_ACI_2002_2005_2008_2011(P_M& point, const P_M& balanced) const;
    // Neutral-axis depths of one curve: the key depths, n equal steps over h, steps from h to the key depth 4.
    void Get_c(std::vector<double>& depths, const std::array<double, kPM_KeyCount>& keys, double h) const;

    // Nominal pure axial capacity from the last surface's areas.
    double GetP0() const;
    // The phi of pure compression and the cap on its nominal capacity (0.80 tied, 0.85 spiral).
    double GetPhiCompression() const;
    double GetMaxAxialFactor() const { return m_nConfinement ? 0.80 : 0.85; }

protected:
    // The section turned for one neutral-axis angle, compression at the top.
    struct kyTurnedSection {
        std::vector<kyRcPoint> outline;
        std::vector<std::vector<kyRcPoint>> openings; // those with three or more points
        std::vector<kySingleBar> bars;
        double minX = 0.0, maxX = 0.0, maxY = 0.0, h = 0.0;
        double cosNeg = 1.0, sinNeg = 0.0; // of minus the angle: back to the section axes
    };
    using kyPointAt = std::function<void(P_M& point, double c)>;

    void CalcPM(P_M& point, double c, double beta1, const kyTurnedSection& section) const;
    // Adds the bars' forces and moments; with exclude displaced the concrete they displace is taken off.
    void CalcSteelCapacity(double& steelP, double& steelMx, double& steelMy, double& concreteP, double& concreteMx,
                           double& concreteMy, double& et, double c, double a, const std::vector<kySingleBar>& bars,
                           double topY, double sinNeg, double cosNeg) const;
    double CalcC_FromP(const kyPointAt& at, double target, double tolerance, double start, double step) const;
    // One curve: pure tension, the depth list, pure compression.
    void BuildCurve(P_M_Int& curve, const kyPointAt& at, double h, double d, double k6Start, double k7Start,
                    const P_M& tension, const P_M& compression) const;
    double BarArea(const kySingleBar& bar) const;
    // As, P0's tolerance and the two end points about (xc, yc); stores As.
    void EndPoints(P_M& tension, P_M& compression, double xc, double yc);

    int m_nExclude = 1;
    int m_nConfinement = 1;
    double m_dAg = 0.0;
    double m_dAs = 0.0;
    std::vector<kyRcPoint> m_Pts;
    std::array<std::vector<kyRcPoint>, kRcOpeningCount> m_Openings;
    std::vector<kySingleBar> m_Bars;
    int m_nCSteps = 40;
    int m_nAngleCount = 4;
    int m_nThirdCount = 50;
};

class CConcRectCol : public CConcCol {
public:
    explicit CConcRectCol(int code = kAci318_99) : CConcCol(code) {}
    void SetDim(double B, double H, double cover);
    void GetRectPts(std::vector<kyRcPoint>& pts) const;
    // Rows along the top, bottom, left and right faces, each only when its count is above 0.
    void GetRectBars(std::vector<kyLineBar>& rows, int barSize, int top, int bottom, int left, int right) const;
    std::array<double, 3> CalcProperties() const override;

private:
    double m_dB = 0.0, m_dH = 0.0, m_dCover = 0.0;
};

class CConcRoundCol : public CConcCol {
public:
    explicit CConcRoundCol(int code = kAci318_99) : CConcCol(code) {}
    void SetDim(double R, double cover, double angle);
    // 32 points from (R, 0) counter-clockwise.
    void GetRoundPts(std::vector<kyRcPoint>& pts) const;
    // n single bars on the circle of radius R - cover, the first at the set angle.
    void GetRoundBars(std::vector<kyLineBar>& rows, int barSize, int n) const;
    double Calc_d(const std::vector<kySingleBar>& bars) const;
    std::array<double, 3> CalcProperties() const override;
    std::array<double, 2> CalcPropertiesIs() override;
    // The surface with the compression zone of the circle in closed form.
    void GetRoundPM(std::vector<P_M_Int>& surface);

protected:
    void CalcPM(P_M& point, double c, double beta1, const std::vector<kySingleBar>& bars, double cosNeg,
                double sinNeg) const;

private:
    double m_dR = 0.0, m_dCover = 0.0, m_dAngle = 0.0;
};

class CConcTeeCol : public CConcCol {
public:
    explicit CConcTeeCol(int code = kAci318_99) : CConcCol(code) {}
    void SetDim(double B, double H, double bw, double hf, double cover);
    void GetTeePts(std::vector<kyRcPoint>& pts) const;
    void GetTeeBars(std::vector<kyLineBar>& rows, int barSize, int top, int bottom) const;
    std::array<double, 3> CalcProperties() const override;

private:
    double m_dB = 0.0, m_dH = 0.0, m_dBw = 0.0, m_dHf = 0.0, m_dCover = 0.0;
};

class CConcLCol : public CConcCol {
public:
    explicit CConcLCol(int code = kAci318_99) : CConcCol(code) {}
    void SetDim(double B, double H, double t1, double t2, double cover);
    void GetLPts(std::vector<kyRcPoint>& pts) const;
    void GetLBars(std::vector<kyLineBar>& rows, int barSize, int top, int bottom) const;
    std::array<double, 3> CalcProperties() const override;

private:
    double m_dB = 0.0, m_dH = 0.0, m_dT1 = 0.0, m_dT2 = 0.0, m_dCover = 0.0;
};

class CConcICol : public CConcCol {
public:
    explicit CConcICol(int code = kAci318_99) : CConcCol(code) {}
    void SetDim(double B, double H, double tw, double tf, double cover);
    void GetIPts(std::vector<kyRcPoint>& pts) const;
    void GetIBars(std::vector<kyLineBar>& rows, int barSize, int top, int bottom) const;
    std::array<double, 3> CalcProperties() const override;

private:
    double m_dB = 0.0, m_dH = 0.0, m_dTw = 0.0, m_dTf = 0.0, m_dCover = 0.0;
};
