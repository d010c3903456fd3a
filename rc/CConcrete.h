// What every concrete design object shares: the ACI 318 edition, the materials, the strain limits,
// the current rebar set and the design flag that calculations OR their findings into.
#pragma once

#include "rc/kyBarDatabase.h"

// ACI 318 editions by index.
enum kyAciEdition { kAci318_99 = 0, kAci318_02 = 1, kAci318_05 = 2, kAci318_08 = 3, kAci318_11 = 4, kAci318_14 = 5 };

// Bits of the design flag.
inline constexpr int kRcNoDesign = 0x1;
inline constexpr int kRcMinimumSteel = 0x2;
inline constexpr int kRcShearSectionTooSmall = 0x10000;
inline constexpr int kRcNoShearSteelNeeded = 0x20000;
inline constexpr int kRcInvalidStirrupSize = static_cast<int>(0x80000000u);

class CConcrete {
public:
    CConcrete() = default;
    explicit CConcrete(int code) : m_nCode(code) {}
    CConcrete(const CConcrete&) = default;
    CConcrete& operator=(const CConcrete&) = default;
    virtual ~CConcrete() = default;

    void SetBarDatabase(kyBarDatabase* database) { m_pBarDatabase = database; }
    kyBarDatabase* GetBarDatabase() const { return m_pBarDatabase; }
    void SetCode(int code) { m_nCode = code; }
    double GetCode() const { return m_nCode; }
    void SetFc(double fc) { m_dFc = fc; }
    double GetFc() const { return m_dFc; }
    void SetFy(double fy) { m_dFy = fy; }
    double GetFy() const { return m_dFy; }
    void SetEs(double es) { m_dEs = es; }
    double GetEs() const { return m_dEs; }
    void SetMaxStrain(double strain) { m_dMaxStrain = strain; }
    double GetMaxStrain() const { return m_dMaxStrain; }
    void SetRuptureStrain(double strain) { m_dRuptureStrain = strain; }
    double GetRuptureStrain() const { return m_dRuptureStrain; }
    int GetDesignFlag() const { return m_nDesignFlag; }
    void ClearDesignFlag() { m_nDesignFlag = 0; }

    // Stress-block factor beta1 for f'c in ksi; 0 for an edition index outside 0 to 5.
    double GetBeta() const;

protected:
    kyBarDatabase* m_pBarDatabase = nullptr; // not owned
    int m_nCode = kAci318_99;
    double m_dFc = 3.5;          // ksi
    double m_dFy = 50.0;         // ksi
    double m_dEs = 29000.0;      // ksi
    double m_dMaxStrain = 0.003; // usable concrete strain
    double m_dRuptureStrain = 0.2;
    int m_nDesignFlag = 0;
};
