// Concrete column design manager: checks a list of column sections, builds their interaction surfaces and
// rates section loads against them; and the reader of the rebar database file that goes with it.
#pragma once

#include <string>
#include <vector>

#include "rc/P_M_Sect.h"
#include "rc/kyBarDatabase.h"
#include "rc/kyConcreteSection.h"
#include "rc/kySectionLoad.h"

class CConcCol;

class CkyRcManager {
public:
    CkyRcManager() = default;

    // Progress rows go to the host's solver window only when attached.
    void SetMsgWnds(bool attached) { m_bMsgWnds = attached; }
    void SetCode(int code) { m_nCode = code; }
    void SetSolverSteps(int angleCount, int fineSteps, int coarseSteps);
    void SetExcludeDisplaced(int exclude) { m_nExcludeDisplaced = exclude; }
    void SetCurrentBarDatabase(int index, const std::vector<kyBarDatabase>& databases);
    void AddSection(const kyConcreteSection& section) { m_Sections.push_back(section); }
    // The loads that Execute rates against every section.
    void AddLoad(const kySectionLoad& load) { m_Loads.push_back(load); }

    // Checks and solves every section: 1 on success, 0 on failure ("Invalid input." when the input is bad).
    // A confirmed Escape, or a load that no contour edge can rate, throws kyException; the surfaces made so
    // far stay.
    int Execute();
    std::vector<kyConcreteSection>& GetSect() { return m_Sections; }
    std::vector<P_M_Sect>& GetPM_Sect() { return m_Results; }

    // One progress row: the text and its status in the list, the text on the status line.
    void rc_list_msg(const std::string& text, const std::string& status, const std::string& second = "") const;
    int CheckInputData();
    void ClearResult();
    // Keeps the sections whose ratio lies in [low, high], with their results.
    void FilterDeleteSections(double low, double high);

    // The (Mx, My) contour of the surface at the axial force P, one point per curve. False, with an empty
    // contour, on an empty surface or a P outside its range.
    static bool GetMxMy(std::vector<P_M>& contour, const std::vector<P_M_Int>& surface, double P);
    // Capacity ratio of the load against the surface; sets the load's within-capacity flag and returns it.
    // Throws kyException when the load's direction meets no edge of the contour, rather than invent a ratio.
    static bool CheckCapacity(double& ratio, const std::vector<P_M_Int>& surface, kySectionLoad& load);

    // Reads every rebar set of the file and the index of the one in use. False, with a message box and
    // nothing changed, when the file cannot be opened. Throws kyException "RC input error" on a line that
    // does not read or a count or index the file cannot stand behind; nothing is changed then either.
    // A file with no sets gives an empty list and current -1.
    static bool bLoadBarDatabase(std::vector<kyBarDatabase>& databases, int& current, const std::string& path);

    // Index of the first bar whose designation "#n" equals the name, case ignored; -1 when none does.
    static int FindBarIndex(const kyBarDatabase* database, const std::string& name);

private:
    int Solve(bool checkOnly);
    void CalcCapacityRatio();
    bool CurrentDatabaseValid() const;
    // Checks a section's geometry and fills its properties; false when a check fails. stop asks to check no
    // further section.
    bool CheckSection(kyConcreteSection& section, CConcCol& column, bool& stop);

    bool m_bMsgWnds = false;
    int m_nCode = 0;
    int m_nAngleCount = 16;
    int m_nFineSteps = 50;
    int m_nCoarseSteps = 20;
    int m_nExcludeDisplaced = 1;
    double m_dMaxStrain = 0.003;
    double m_dRuptureStrain = 0.2;
    std::vector<kyConcreteSection> m_Sections;
    std::vector<kySectionLoad> m_Loads;
    std::vector<P_M_Sect> m_Results;
    int m_nCurrentBarDatabase = 0;
    std::vector<kyBarDatabase> m_BarDatabases;
};
