// The document's result commands: every table of the Analysis Result menu and of Design Output opens the
// results grid with its code, the spectrum tables after the spectrum results are rebuilt, the envelopes after
// their combinations are chosen; the base shears, the shell4 group resultants and the calculated masses are
// worked out here.
#include <algorithm>
#include <map>

#include "app/commands/kyShellGroupResultant.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "fem/elements/CkyShell4Group.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

const char* const kCaption = "Ostrel";
const char* const kNoSpectrumResults = "No response spectrum analysis results are available";

// What a command asks for on top of the checks that NoResultTableReason makes for each table.
// Nothing therefore does not mean that the table opens unconditionally.
enum class kyNeeds { Nothing, Spectrum, Envelope };

// One menu command and the table it opens. The code is the key that run_of, entities_of and the
// results grid work from, so it has to mean the same table in all of them.
struct kyResultCommand {
    int id;
    int code;
    kyNeeds needs;
};

using namespace kvsCmd;
// AddResultCommands registers a command for every row, so a new table needs no registration of its
// own. Its code does need a look at run_of and entities_of: a code unknown to them counts as a
// static table with no entity requirement. The codes have gaps (8 to 11, 29 to 32, 45), so a row's
// position cannot stand in for its code.
const kyResultCommand kResultCommands[] = {
    {ID_nodaldisplacement, 0, kyNeeds::Nothing},
    {ID_supportreaction, 1, kyNeeds::Nothing},
    {ID_nodalspringreaction, 2, kyNeeds::Nothing},
    {ID_linespringreaction, 3, kyNeeds::Nothing},
    {ID_shell3springreaction, 4, kyNeeds::Nothing},
    {ID_surfacespringreaction, 5, kyNeeds::Nothing},
    {ID_memberendforcemoment, 6, kyNeeds::Nothing},
    {ID_msegmentalforcemoment, 7, kyNeeds::Nothing},
    {ID_shellforcemoment, 12, kyNeeds::Nothing},
    {ID_shellnodalresultant, 13, kyNeeds::Nothing},
    {ID_sprincipalforcemoment, 14, kyNeeds::Nothing},
    {ID_shelltopstress, 15, kyNeeds::Nothing},
    {ID_shellbottomstress, 16, kyNeeds::Nothing},
    {ID_shellprincipalstress, 17, kyNeeds::Nothing},
    {ID_brickstress, 18, kyNeeds::Nothing},
    {ID_brickprincipalstress, 19, kyNeeds::Nothing},
    {ID_eigenvalue, 20, kyNeeds::Nothing},
    {ID_eigenvector, 21, kyNeeds::Nothing},
    {ID_rcenvelope, 22, kyNeeds::Nothing},
    {ID_woodarmer, 23, kyNeeds::Nothing},
    {ID_rcbeamresult, 24, kyNeeds::Nothing},
    {ID_rccolresult, 25, kyNeeds::Nothing},
    {ID_rcshearresult, 26, kyNeeds::Nothing},
    {ID_rcplateresult, 27, kyNeeds::Nothing},
    {ID_statistics, 28, kyNeeds::Nothing},
    {ID_storydrift, 33, kyNeeds::Nothing},
    {ID_participationfactors, 34, kyNeeds::Nothing},
    {ID_modaldisplacementsx, 35, kyNeeds::Nothing},
    {ID_modaldisplacementsy, 36, kyNeeds::Nothing},
    {ID_modaldisplacementsz, 37, kyNeeds::Nothing},
    {ID_inertiaforcesx, 38, kyNeeds::Nothing},
    {ID_inertiaforcesy, 39, kyNeeds::Nothing},
    {ID_inertiaforcesz, 40, kyNeeds::Nothing},
    {ID_modalcombodisplacements, 41, kyNeeds::Spectrum},
    {ID_modalcombsupportreactions, 42, kyNeeds::Spectrum},
    {ID_modalcombnodalspringreactions, 43, kyNeeds::Spectrum},
    {ID_modalcomblinespringreactions, 44, kyNeeds::Spectrum},
    {ID_modalcombsurfacespringreactions, 46, kyNeeds::Spectrum},
    {ID_modalcombmemberendforcesmoments, 47, kyNeeds::Spectrum},
    {ID_modalcombmembersegmentalresults, 48, kyNeeds::Spectrum},
    {ID_modalcombshell4forcesmoments, 49, kyNeeds::Spectrum},
    {ID_modalcombbrickstresses, 50, kyNeeds::Spectrum},
    {ID_constraintforce, 51, kyNeeds::Nothing},
    {ID_modalcombconstraintforce, 52, kyNeeds::Spectrum},
    {ID_cspringreaction, 53, kyNeeds::Nothing},
    {ID_modalcombcspringreactions, 54, kyNeeds::Spectrum},
    {ID_nodaldisplacementenvelope, 55, kyNeeds::Envelope},
    {ID_supportreactionenvelope, 56, kyNeeds::Envelope},
    {ID_msegmentalforcemomentenvelope, 57, kyNeeds::Envelope},
};

// Returns a pointer into the static table, so it stays valid; null means that the id opens no
// results grid.
const kyResultCommand* find_command(int id)
{
    for (const kyResultCommand& c : kResultCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

void show(const std::string& text, int icon = kyMB_ICONNONE)
{
    GetHost().MessageBox(text, kCaption, kyMB_OK, icon, kyIDOK);
}

// An index outside the unit table gives an empty text, so the message loses its unit but the table
// is not read out of bounds.
const char* force_unit(const CkyStruct& m)
{
    const int i = m.m_Unit.unitIndex[UC_FORCE];
    return i >= 0 && i < kUnitCount ? UnitNames[i] : "";
}

// Index of the spreadsheet's alternate row colour among the document colours.
constexpr std::size_t kAlternateRowColor = 48;

} // namespace

namespace {

// The run whose results a table lists; the concrete tables each list their part of the design.
enum class kyRun { None, Static, Frequency, Spectrum, ConcreteBeams, ConcreteColumns, ConcreteShear, ConcretePlates };

// The order of the tests matters: 51 and 53 lie inside the spectrum range but list static results,
// so they are excepted there and fall through to the default. Codes 34 to 40 belong to the
// spectrum run although their rows ask for Nothing: their results are checked for, but not rebuilt
// first. The envelopes 55 to 57 reach the default too.
kyRun run_of(int code)
{
    if (code == 20 || code == 21)
        return kyRun::Frequency;
    if (code >= 34 && code <= 54 && code != 51 && code != 53)
        return kyRun::Spectrum;
    switch (code) {
    case 24:
        return kyRun::ConcreteBeams;
    case 25:
        return kyRun::ConcreteColumns;
    case 26:
        return kyRun::ConcreteShear;
    case 27:
        return kyRun::ConcretePlates;
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
        return kyRun::None;
    default:
        return kyRun::Static;
    }
}

// The entities whose results the table lists, as the message names them; null when any model has them.
const char* entities_of(const CkyStruct& m, int code, bool& present)
{
    // Codes that the switch does not list leave this true and return null. For listed codes the
    // noun comes back even when the model has such entities, so a caller must test `present`, not
    // the pointer.
    present = true;
    auto need = [&present](bool any, const char* noun) {
        present = any;
        return noun;
    };
    // A static table shares its case with its spectrum and envelope counterparts. Supports, for
    // example, serve 1 (static), 42 (spectrum) and 56 (envelope).
    switch (code) {
    case 1:
    case 42:
    case 56:
        return need(!m.m_Supports.empty(), "supports");
    case 2:
    case 43:
        return need(!m.m_NodalSprings.empty(), "nodal springs");
    case 3:
    case 44:
        return need(!m.m_LineSprings.empty(), "line springs");
    case 4:
        return need(!m.m_Shell3Springs.empty(), "shell3 surface springs");
    case 5:
    case 46:
        return need(!m.m_Shell4Springs.empty(), "surface springs");
    case 53:
    case 54:
        return need(!m.m_CoupledSprings.empty(), "coupled springs");
    case 6:
    case 7:
    case 22:
    case 24:
    case 25:
    case 26:
    case 47:
    case 48:
    case 57:
        return need(!m.m_Members.empty(), "members");
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 23:
    case 27:
    case 49:
        return need(!m.m_Shell4s.empty(), "shell4 elements");
    case 18:
    case 19:
    case 50:
        return need(!m.m_Bricks.empty(), "bricks");
    case 51:
    case 52:
        return need(!m.m_MultiDofConstraints.empty(), "multi-DOF constraints");
    case 33:
        // Story drift needs nodes marked for it, not just nodes: the low bit of nodeTag is the
        // mark.
        return need(std::any_of(m.m_Nodes.begin(), m.m_Nodes.end(), [](const kyNd& n) { return (n.nodeTag & 1) != 0; }),
                    "story drift nodes");
    default:
        return nullptr;
    }
}

} // namespace

// An empty text means that the table can be shown. Missing entities are reported before missing
// results, because no run could fill such a table: code 2 in a model without nodal springs gives
// "The model has no nodal springs" whether or not it has been solved.
std::string NoResultTableReason(const CkyStruct& m, int code)
{
    bool present = true;
    if (const char* noun = entities_of(m, code, present); !present)
        return std::string("The model has no ") + noun;
    // Tells a design that was never made from one that lacks the part asked for. With beam results
    // alone, code 25 gives "No concrete column design results are available"; with all four lists
    // empty, the general message appears.
    const bool designed = !m.m_BmRcResults.empty() || !m.m_ColRcResults.empty() || !m.m_RcShearResults.empty() ||
                          !m.m_PlateRcResults.empty();
    const auto concrete = [designed](bool listed, const char* part) {
        if (!designed)
            return std::string("No concrete design results are available");
        return listed ? std::string() : kyFormat("No concrete %s design results are available", part);
    };
    switch (run_of(code)) {
    case kyRun::None:
        return std::string();
    case kyRun::Static:
        if (!m.HasStaticSolution())
            return "No static analysis results are available";
        // The design envelopes take the combinations flagged for concrete design alone.
        if ((code == 22 || code == 23) && std::none_of(m.m_LoadCombs.begin(), m.m_LoadCombs.end(),
                                                       [](const kyLoadComb& c) { return c.concreteDesign != 0; }))
            return "No load combination is selected for concrete design.";
        return std::string();
    case kyRun::Frequency:
        return m.EigenSolution() ? std::string() : "No frequency analysis results are available";
    case kyRun::Spectrum:
        return m.ResponseSpectrumSolution() ? std::string() : kNoSpectrumResults;
    case kyRun::ConcreteBeams:
        return concrete(!m.m_BmRcResults.empty(), "beam");
    case kyRun::ConcreteColumns:
        return concrete(!m.m_ColRcResults.empty(), "column");
    case kyRun::ConcreteShear:
        return concrete(!m.m_RcShearResults.empty(), "shear");
    case kyRun::ConcretePlates:
        return concrete(!m.m_PlateRcResults.empty(), "plate");
    }
    // Reached only by a kyRun value without a case above; its tables would then open without any
    // check of their results.
    return std::string();
}

// Codes start at 0, so -1 cannot be mistaken for a table.
int ResultCodeOfCommand(int id)
{
    const kyResultCommand* c = find_command(id);
    return c ? c->code : -1;
}

void CMainDoc::OnResultTable(int id)
{
    const kyResultCommand* c = find_command(id);
    if (!c)
        return;
    // The rebuild comes before the general check, which then judges the model with its spectrum
    // results in place. It also decides which message wins: without spectrum results the user
    // hears of those first, even if the entities are missing too.
    if (c->needs == kyNeeds::Spectrum && !GetResponseSpectrumResults()) {
        show(kNoSpectrumResults);
        return;
    }
    // A grid with nothing in it says nothing: the reason is said instead, before the envelope is chosen.
    if (const std::string why = NoResultTableReason(*this, c->code); !why.empty()) {
        show(why);
        return;
    }
    if (c->needs == kyNeeds::Envelope) {
        // The dialog works on a copy, so cancelling it leaves the document's last envelope choice
        // as it was. Without a frame there is nobody to choose, and no table opens.
        kyEnvelopeReport selection = m_EnvelopeReport;
        if (!m_pFrame || m_pFrame->ShowEnvelopeDialog(selection, m_LoadCombs) != kyIDOK)
            return;
        m_EnvelopeReport = selection;
    }
    ShowResults(c->code);
}

void CMainDoc::ShowResults(int code)
{
    // The setting can change while the dialog is open, as the document itself is handed to it.
    // Looking at a table does not mark the document modified; a setting that differs afterwards
    // does.
    const int before = m_bShowSelected;
    if (m_pFrame)
        m_pFrame->ShowResultsDialog(code, *this, m_Colors[kAlternateRowColor]);
    if (m_bShowSelected != before)
        SetModifiedFlag();
}

void CMainDoc::OnBaseShears()
{
    if (!GetResponseSpectrumResults()) {
        show(kNoSpectrumResults);
        return;
    }
    if (!m_MultiDofConstraints.empty()) {
        show("Base shears are not computed in model that contains multi-DOF constraints.");
        return;
    }
    // The first three values are the global X, Y and Z shears, read only after both refusals above
    // have been passed.
    const double* v = m_SpectrumBaseShear.values;
    const char* unit = force_unit(*this);
    show(kyFormat("Base Shears - Response Spectrum Modal Combinations\nFx = %g %s\nFy = %g %s\nFz = %g %s", v[0], unit,
                  v[1], unit, v[2], unit),
         kyMB_ICONINFORMATION);
}

void CMainDoc::OnShell4GroupResultants()
{
    kyShellGroupResultant r;
    switch (CalcShell4GroupResultant(*this, r)) {
    case kyShellGroupStatus::NoResults:
        show("Shell4 group resultants need the results of a static analysis.");
        return;
    case kyShellGroupStatus::NoNodes:
        show("Select the nodes that the shell4 group resultants are reported at.");
        return;
    case kyShellGroupStatus::Done:
        break;
    }
    // The moments are taken about the printed location, so they mean nothing without it. Three
    // significant digits are shown: 12345.6 appears as 1.23e+04.
    show(kyFormat("Fx = %.3g, Fy = %.3g, Fz = %.3g, Mx = %.3g, My = %.3g, Mz = %.3g, report location (%g, %g, %g)",
                  r.totals[0], r.totals[1], r.totals[2], r.totals[3], r.totals[4], r.totals[5], r.location.x,
                  r.location.y, r.location.z));
}

void CMainDoc::OnCalculatedMasses()
{
    // A masses-only run skips the frequency options and the solver window, but still merges,
    // converts area loads and restores the input as a full run does.
    RunFrequencyAnalysis({.bCheckPoint = true, .bMassesOnly = true});
    // The command is also available in a locked model: the masses can be looked at there, but
    // accepting them changes nothing.
    if (!m_pFrame || m_pFrame->ShowCalculatedMasses() != kyIDOK || IsLocked())
        return;
    // The calculated masses become input: the frequency results no longer follow it.
    m_Masses.insert(m_Masses.end(), m_LoadMasses.begin(), m_LoadMasses.end());
    // Records with equal numbers are kept side by side, not added together, and the stable sort
    // leaves the user's own ahead of the calculated one. Masses for 2 and 5 joined by calculated
    // ones for 2 and 3 end as 2 (user), 2 (calculated), 3, 5.
    std::stable_sort(m_Masses.begin(), m_Masses.end(),
                     [](const kyNdLoad& a, const kyNdLoad& b) { return a.number < b.number; });
    // Switched off together with the insertion: the masses from loads now stand in m_Masses, and
    // converting the loads again would count them twice.
    m_bLoadsToMasses = 0;
    NotifyFrequencyInputEdited(0x20);
}

// Adds up the corner forces that the selected shells have at the selected nodes, turns them to
// global axes and moves them to the average position of those nodes. Both nodes and shells must be
// selected: with nodes alone the status is still Done, but nothing is added to the totals.
kyShellGroupStatus CalcShell4GroupResultant(const CkyStruct& m, kyShellGroupResultant& out)
{
    out = kyShellGroupResultant();
    // The second test guards front() below, which is undefined on an empty vector.
    if (!m.HasStaticSolution() || m.m_CombResults.empty())
        return kyShellGroupStatus::NoResults;
    // Keyed by node number, for the corner lookups below.
    std::map<int, kyNd> nodes;
    for (const kyNd& nd : m.m_Nodes)
        if ((nd.status & 1) != 0)
            nodes[nd.number] = nd;
    if (nodes.empty())
        return kyShellGroupStatus::NoNodes;
    for (const auto& [number, nd] : nodes) {
        out.location.x += nd.x;
        out.location.y += nd.y;
        out.location.z += nd.z;
    }
    // Every selected node counts equally, including those that no selected shell touches: nodes at
    // x = 0 and x = 4 give 2. The early return above rules out a division by zero.
    out.location = out.location / static_cast<double>(nodes.size());

    std::map<int, std::array<double, 6>> sums;
    // Only the first combination's results are used; the others do not enter the totals.
    for (const kyShellStress& s : m.m_CombResults.front().shell4Stresses) {
        kyShell4 shell;
        FindRecordById(shell, m.m_Shell4s, s.number, true);
        if ((shell.status & 1) == 0)
            continue;
        kyNd corners[4];
        GatherElementNodes(corners, m.m_Nodes, shell);
        kyPoint p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = kyPoint(corners[k].x, corners[k].y, corners[k].z);
        kyPoint axes[3];
        // The nodal results are in the shell's local axes, so its own angle has to be included
        // here, unlike in commands that compare unrotated axes.
        CkyShell4Group::GetLocalAxis(axes, p[0], p[1], p[2], p[3], shell.angle);
        double c[3][3];
        calc_cos(c, axes);
        double T[6][6];
        cos_matrix(&T[0][0], c, 6);
        for (int k = 0; k < 4; ++k) {
            if (!nodes.count(corners[k].number))
                continue;
            // Ordered as three forces, then three moments, to match the 6 by 6 matrix: two
            // in-plane forces from the membrane part, then the normal force and two bending
            // moments from the plate part. There is no moment about the normal, hence the zero.
            const double local[6] = {s.membraneNodal[k][0], s.membraneNodal[k][1], s.plateNodal[k][0],
                                     s.plateNodal[k][1],    s.plateNodal[k][2],    0.0};
            // Starts a node at zero on its first visit and keeps the running sum afterwards, so
            // shells that share a corner add up there.
            auto [it, added] = sums.try_emplace(corners[k].number, std::array<double, 6>{});
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j)
                    it->second[static_cast<std::size_t>(i)] += T[j][i] * local[j]; // T transposed: to global
        }
    }
    for (const auto& [number, f] : sums) {
        // The lookup cannot insert an empty node, since every key in sums was found in nodes
        // first.
        const kyNd& nd = nodes[number];
        const double dx = nd.x - out.location.x, dy = nd.y - out.location.y, dz = nd.z - out.location.z;
        for (int i = 0; i < 3; ++i)
            out.totals[i] += f[static_cast<std::size_t>(i)];
        // Moving a force to the report location adds the moment r x F, with r running from that
        // location to the node. For dx = 2 and dy = dz = 0, a force of 10 along Y adds 20 to Mz,
        // and one of 10 along Z takes 20 from My.
        out.totals[3] += f[3] + dy * f[2] - dz * f[1];
        out.totals[4] += f[4] + dz * f[0] - dx * f[2];
        out.totals[5] += f[5] + dx * f[1] - dy * f[0];
    }
    return kyShellGroupStatus::Done;
}

void AddResultCommands(kyCommandRegistry& commands)
{
    // The result tables only read the model: a locked model shows them too.
    const auto shown = [](const CMainDoc&) { return kyCommandUI{}; };
    // The handler carries its own copy of the id, because it runs long after this loop has ended.
    for (const kyResultCommand& c : kResultCommands)
        commands.Add(c.id, {[id = c.id](CMainDoc& doc) { doc.OnResultTable(id); }, shown});
    commands.Add(ID_modalcombbaseshear, DocCommand(&CMainDoc::OnBaseShears, shown));
    commands.Add(ID_shellgroupresultant, DocCommand(&CMainDoc::OnShell4GroupResultants, shown));
    // Enabled in a locked model as well, which is why OnCalculatedMasses tests the lock itself
    // before it changes the input.
    commands.Add(ID_calcmassdata, DocCommand(&CMainDoc::OnCalculatedMasses, shown));
}
