// What the element groups see of the model: the tables and settings their stiffness and loads are made
// from, the solver setting their global system follows, the equation numbers and load vectors they fill,
// the combination results they write, and the solver window and log rows they send. CkyStruct derives from
// it, so an element never needs the model object itself.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fem/model/kyCombResult.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kyIntTable.h"
#include "fem/system/kyRunControl.h"
#include "qfloat128/double128.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyPropertyRecords.h"

class CkyModelData : public kyRunControl {
public:
    using double128 = kvsDouble128NS::double128;

    CkyModelData(const CkyModelData&) = delete;
    CkyModelData& operator=(const CkyModelData&) = delete;

    // Solver window and log. The rows reach the host only while a solver window is attached.
    void set_solver_wnds() { m_bSolverWnds = true; }
    void clear_solver_wnds() { m_bSolverWnds = false; }
    bool has_solver_wnds() const { return m_bSolverWnds; }
    void list_msg(const std::string& message, const std::string& status) override;
    void list_msg0(const std::string& message, const std::string& status) override;
    void status_msg(const std::string& text) override;
    // list_msg, then "message;  status" as one line of the log.
    void list_msg_and_log(const std::string& message, const std::string& status) override;
    // On Escape, asks whether to abort; a yes throws kyException "SOLUTION ABORTED!".
    void peek_msg() override;
    void log_row(const std::string& text) override;
    // Rows of the progress bar while a solver window is attached.
    void progress(int percent) override;

    kySystemSource SystemSource() const { return {&m_nEquations, &m_ppEquationNumbers, m_nSolver}; }

protected:
    // Only the model is made, and deleted, as a whole.
    CkyModelData() : m_Log(m_OwnLog) {}
    // A model that writes another's log: the copy an analysis run works on.
    explicit CkyModelData(CkyModelData& logOwner) : m_Log(logOwner.m_Log) {}
    ~CkyModelData() = default;

private:
    std::ofstream m_OwnLog;

public:
    // Run state
    bool m_bSolverWnds = false; // a solver window is attached: list_msg and friends reach the host
    std::ofstream& m_Log;       // this model's own, or the model's whose copy this is

    // Analysis settings
    int m_bKirchhoffPlate = 0;
    int m_bIncompatibleModes = 1;
    int m_bShearDeformation = 1;
    int m_bCrackedSections = 0;
    int m_nModelType = 0;
    double m_dDrillingFactor = 1e-7;
    int m_nSelfWeightCase = 0;
    int m_nGravityAxis = 1; // 1 global Y, 2 global Z
    double m_dSelfWeightFactor = 0.0;
    int m_nSolver = 0; // 0 64-bit skyline, 1 128-bit skyline, 2 sparse

    // Model tables, sorted by number unless noted
    std::vector<kyMat> m_Materials;
    std::vector<kySect> m_Sections;
    std::vector<kyThick> m_Thicknesses;
    std::vector<kyNd> m_Nodes;
    std::vector<kyBm> m_Members;
    std::vector<kyShell4> m_Shell4s;
    std::vector<kyBrick> m_Bricks;
    std::vector<kyRels> m_Releases;
    std::vector<kyLoadCase> m_LoadCases; // in the user's order
    std::vector<kyLoadComb> m_LoadCombs; // in the user's order
    std::vector<kyCaseLoad> m_CaseLoads; // one per load case, same order

    // Analysis state, owned by the solver code
    int m_nEquations = 0;
    kyIntTable m_ppEquationNumbers; // rows 1..6 (dof), columns from 1 (node position); empty when freed
    std::vector<std::vector<double128>> m_LoadVectors; // per combination, 1-based, m_nEquations terms
    int m_bNonlinearFailed = 0;

    // Results
    std::vector<kyCombResult> m_CombResults; // one per load combination
};

inline kySolverKind SolverKind(const CkyModelData& model)
{
    return SolverKind(model.m_nSolver);
}
inline std::unique_ptr<kyGlobalSystem> MakeGlobalSystem(const CkyModelData& model, kySolutionData& data)
{
    return MakeGlobalSystem(model.SystemSource(), data);
}
inline kyGlobalSystem& GlobalSystem(const CkyModelData& model, kySolutionData& data)
{
    return GlobalSystem(model.SystemSource(), data);
}
