/*
 * Each handler here makes its table or form through the host, loads it from the document, shows it
 * modally and, on kyIDOK, sends a notification that tells the rest of the program what went stale.
 * Tables are given pointers to the document's own vectors and edit them in place, while the forms
 * hold plain values that must be copied back after OK. RunConcreteCommand maps an id to its
 * handler, and AddConcreteCommands registers one callback per entry of kCommandIds, with a fresh
 * host for each run. Criteria numbers stored in elements are 1-based, whereas the document's
 * current criteria indexes are 0-based.
 */
#include "dialogs/core/commands/kyConcreteCommands.h"

#include <algorithm>
#include <cctype>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyDataTableCommands.h"
#include "dialogs/core/forms/kyConcreteForms.h"
#include "dialogs/core/tables/kyConcreteCriteriaTables.h"
#include "dialogs/core/tables/kyConcreteInputTables.h"
#include "dialogs/core/tables/kyMaterialTables.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;
namespace hint = kyConcreteHint;

// Casting to a reference makes a mismatch throw std::bad_cast instead of yielding null, so a host
// that overrides MakeTable or MakeForm must return a type derived from the plain one for that id.
template <typename T, typename B> T& As(B& dialog)
{
    return dynamic_cast<T&>(dialog);
}

// Compares only the first letter, so "b12" and "B" both match 'B'; type itself must be upper case.
// An empty class matches nothing. The cast to unsigned char is needed because std::toupper is
// undefined for negative char values.
bool IsClass(const kyBm& m, char type)
{
    return !m.rcClass.empty() && std::toupper(static_cast<unsigned char>(m.rcClass[0])) == type;
}

// Replaces the first letter and keeps the rest: "C2" given 'B' becomes "B2", and an empty class
// becomes "B".
void SetClass(kyBm& m, char type)
{
    if (m.rcClass.empty())
        m.rcClass = std::string(1, type);
    else
        m.rcClass[0] = type;
}

// The current criteria index after a grid's Apply: the active row, or the first when that names none.
int CurrentIndex(int active, std::size_t count)
{
    // active is a 1-based row. With 3 records, row 3 gives index 2, while 0 and 4 both give 0. An
    // empty list also gives 0, so the result is not proof that a record exists.
    const int index = active - 1;
    return index < 0 || index >= static_cast<int>(count) ? 0 : index;
}

// The negative test comes first and the size is cast to int, so that no signed index is compared
// with an unsigned size. With no databases loaded, no index passes.
bool ValidBarDatabase(const CMainDoc& doc)
{
    return doc.m_nBarDatabase >= 0 && doc.m_nBarDatabase < static_cast<int>(doc.m_BarDatabases.size());
}

void RunMaterials(CMainDoc& doc, kyConcreteCommandHost& host)
{
    auto table = host.MakeTable(ID_rcmaterial);
    auto& t = As<kyMaterialStrengthTable>(*table);
    SetTableCommon(t, doc, false);
    // The table works on the document's materials directly, which is why nothing is copied back
    // after OK and only the notification follows.
    t.m_pMaterials = &doc.m_Materials;
    if (host.ShowTable(t) == kyIDOK)
        doc.NotifyConcreteInputEdited(hint::kMaterials);
}

void RunOptions(CMainDoc& doc, kyConcreteCommandHost& host)
{
    auto form = host.MakeForm(ID_rcmodel);
    auto& f = As<kyConcreteDesignOptionsForm>(*form);
    f.m_bModelLocked = doc.IsLocked() ? 1 : 0;
    f.m_pLoadCombinations = &doc.m_LoadCombs;
    // A model on ACI 318-99 is shown that edition; any other out of the list opens on the first.
    f.m_bLegacyCode = doc.m_nAciEdition == 0 ? 1 : 0;
    // Edition 3 becomes code 2, and edition 0 becomes -1, the legacy choice flagged above. An
    // edition outside 0 to 5, such as 7, becomes 0. The write-back adds 1, so 3 and 0 survive an
    // untouched OK, but 7 is stored as 1.
    f.m_nCode = doc.m_nAciEdition >= 0 && doc.m_nAciEdition <= 5 ? doc.m_nAciEdition - 1 : 0;
    f.m_bCmOne = doc.m_bRcCmOne;
    f.m_bExcludeDisplaced = doc.m_bExcludeDisplacedConcrete;
    f.m_bIgnoreShearCompression = doc.m_bIgnoreShearCompression;
    f.m_nSustainedComb = doc.m_nSustainedComb;
    // The step counts are signed in the document and unsigned in the form. Clamping at 0 first
    // keeps a stored -1 from turning into a huge unsigned count; the same holds for the two other
    // step counts below.
    f.m_nAngleSteps = static_cast<unsigned>(std::max(doc.m_nBiaxialSteps, 0));
    f.m_dMinRatio = doc.m_dColumnMinRatio;
    f.m_dMaxRatio = doc.m_dColumnMaxRatio;
    f.m_nNeutralAxisSteps = static_cast<unsigned>(std::max(doc.m_nNeutralAxisSteps, 0));
    f.m_nAxialSteps = static_cast<unsigned>(std::max(doc.m_nAxialSteps, 0));
    f.m_bColumnEndsOnly = doc.m_bRcColumnEndsOnly;
    f.m_bMinimumMoment = doc.m_bMinimumMoment;
    f.m_dSlabBottomMinRatio = doc.m_dSlabBottomMinRatio;
    f.m_dSlabTopMinRatio = doc.m_dSlabTopMinRatio;
    f.m_bAutoSupportWidths = doc.m_bAutoSupportWidths;
    // The fields filled above are copies, so leaving here on anything but OK keeps the document's
    // options as they were.
    if (host.ShowForm(f) != kyIDOK)
        return;
    // Undoes the shift made when the form was filled. Each field loaded above needs its
    // counterpart in this block, or an edit to it is lost on OK.
    doc.m_nAciEdition = f.m_nCode + 1;
    doc.m_bRcCmOne = f.m_bCmOne;
    doc.m_bExcludeDisplacedConcrete = f.m_bExcludeDisplaced;
    doc.m_bIgnoreShearCompression = f.m_bIgnoreShearCompression;
    doc.m_nSustainedComb = f.m_nSustainedComb;
    doc.m_nBiaxialSteps = static_cast<int>(f.m_nAngleSteps);
    doc.m_dColumnMinRatio = f.m_dMinRatio;
    doc.m_dColumnMaxRatio = f.m_dMaxRatio;
    doc.m_nNeutralAxisSteps = static_cast<int>(f.m_nNeutralAxisSteps);
    doc.m_nAxialSteps = static_cast<int>(f.m_nAxialSteps);
    doc.m_bRcColumnEndsOnly = f.m_bColumnEndsOnly;
    doc.m_bMinimumMoment = f.m_bMinimumMoment;
    doc.m_dSlabBottomMinRatio = f.m_dSlabBottomMinRatio;
    doc.m_dSlabTopMinRatio = f.m_dSlabTopMinRatio;
    doc.m_bAutoSupportWidths = f.m_bAutoSupportWidths;
    // Sent on every OK, without checking whether an option really differs.
    doc.NotifyConcreteInputEdited(hint::kOptions);
}

// Beam or column criteria: members of the kind whose criteria were deleted fall back to the first, and the
// selected members take the active criteria when asked.
template <typename Table, typename Record>
void RunMemberCriteria(CMainDoc& doc, kyConcreteCommandHost& host, int id, std::vector<Record>& criteria, int& current,
                       char type, const char* deleted)
{
    // Must come before the table is built, because the database's element address is taken below
    // with this index.
    if (!ValidBarDatabase(doc)) {
        host.Message("Invalid Rebar Database");
        return;
    }
    auto table = host.MakeTable(id);
    auto& t = As<Table>(*table);
    SetTableCommon(t, doc, false);
    // Points into the vector, so m_BarDatabases must not be resized while the table is in use.
    t.m_pBarDatabase = &doc.m_BarDatabases[static_cast<std::size_t>(doc.m_nBarDatabase)];
    t.m_pCriteria = &criteria;
    t.m_nActiveCriteria = current + 1;
    // Taken before showing, since the table edits this same vector; a smaller size afterwards is
    // how a deletion is noticed.
    const std::size_t before = criteria.size();
    if (host.ShowTable(t) != kyIDOK)
        return;
    const int count = static_cast<int>(criteria.size());
    if (criteria.size() < before) {
        host.Message(deleted);
        // Only members of this type are checked, because rcCriteria refers to the beam or the
        // column list depending on the member's class. With 3 criteria left, a number of 4 or 0
        // becomes 1, while 1 to 3 stay.
        for (kyBm& m : doc.m_Members)
            if (IsClass(m, type) && (m.rcCriteria < 1 || m.rcCriteria > count))
                m.rcCriteria = 1;
    }
    // Runs after the fallback, so an explicit assignment has the last word. An active row of 0 or
    // less names no criteria and assigns nothing.
    if (t.m_bAssignToSelected && t.m_nActiveCriteria > 0)
        for (kyBm& m : doc.m_Members)
            if (m.status & 1) {
                // The class has to follow the criteria: a selected column given beam criteria
                // becomes a beam, otherwise its new number would be looked up in the column list.
                SetClass(m, type);
                m.rcCriteria = t.m_nActiveCriteria;
                // Clears the selection bit alone; the other status bits keep their values.
                m.status &= ~1;
            }
    // Uses the size after editing, so deleting the last rows cannot leave current pointing past
    // the end. It is a reference to the document's own index.
    current = CurrentIndex(t.m_nActiveCriteria, criteria.size());
    doc.NotifyConcreteInputEdited(hint::kBeamColumnCriteria);
}

// Follows the same steps as RunMemberCriteria, but needs no rebar database and no class test,
// since shells draw on a single criteria list.
void RunPlateCriteria(CMainDoc& doc, kyConcreteCommandHost& host)
{
    auto table = host.MakeTable(ID_rcplate);
    auto& t = As<kyPlateRcCriteriaTable>(*table);
    SetTableCommon(t, doc, false);
    t.m_pCriteria = &doc.m_PlateRcCrits;
    t.m_nActiveCriteria = doc.m_nCurrentPlateRcCrit + 1;
    const std::size_t before = doc.m_PlateRcCrits.size();
    if (host.ShowTable(t) != kyIDOK)
        return;
    const int count = static_cast<int>(doc.m_PlateRcCrits.size());
    if (doc.m_PlateRcCrits.size() < before) {
        host.Message("Some RC Plate design criteria have been deleted.\nInvalid RC design criteria in elements are "
                     "assigned to defaults.");
        // The numbers are 1-based here too: with 2 criteria left, a shell holding 3 is set to 1.
        for (kyShell4& s : doc.m_Shell4s)
            if (s.rcCriteria < 1 || s.rcCriteria > count)
                s.rcCriteria = 1;
    }
    if (t.m_bAssignToSelected && t.m_nActiveCriteria > 0)
        for (kyShell4& s : doc.m_Shell4s)
            if (s.status & 1) {
                s.rcCriteria = t.m_nActiveCriteria;
                s.status &= ~1;
            }
    doc.m_nCurrentPlateRcCrit = CurrentIndex(t.m_nActiveCriteria, doc.m_PlateRcCrits.size());
    doc.NotifyConcreteInputEdited(hint::kPlateCriteria);
}

// The selected members (when asked) and shells (likewise) get a value and lose their selection.
template <typename Set> void ForSelected(CMainDoc& doc, bool members, bool shells, Set set)
{
    // The set callback is compiled for both kyBm and kyShell4, so it must be generic and use a
    // field that both have. It runs before the selection bit is cleared.
    if (members)
        for (kyBm& m : doc.m_Members)
            if (m.status & 1) {
                set(m);
                m.status &= ~1;
            }
    if (shells)
        for (kyShell4& s : doc.m_Shell4s)
            if (s.status & 1) {
                set(s);
                s.status &= ~1;
            }
}

void RunExclude(CMainDoc& doc, kyConcreteCommandHost& host)
{
    auto form = host.MakeForm(ID_rcexclude);
    auto& f = As<kyElementExcludeForm>(*form);
    if (host.ShowForm(f) != kyIDOK)
        return;
    const int excluded = f.m_nExclusion;
    ForSelected(doc, f.m_bMembers != 0, f.m_bShells != 0, [excluded](auto& e) { e.rcExcluded = excluded; });
    doc.NotifyConcreteInputEdited(hint::kExclusion);
}

void RunCracking(CMainDoc& doc, kyConcreteCommandHost& host)
{
    auto form = host.MakeForm(ID_crackingfactor);
    auto& f = As<kyElementCrackingFactorForm>(*form);
    if (host.ShowForm(f) != kyIDOK)
        return;
    const double factor = f.m_dCrackingFactor;
    ForSelected(doc, f.m_bMembers != 0, f.m_bShells != 0, [factor](auto& e) { e.cracking = factor; });
    // The general notification is used here because results computed with the old stiffness no
    // longer hold, not just the designs.
    doc.NotifyModelEdited(-1); // the bending stiffness changed
}

// A changed cracking factor changes the stiffness, so every result goes; anything else only the designs.
template <typename E> bool CrackingChanged(const std::vector<E>& before, const std::vector<E>& after)
{
    // A differing count is treated as a change, which also keeps the loop below within both
    // vectors. The factors are then compared exactly, without a tolerance, so even a change from
    // 0.35 to 0.350001 counts.
    if (before.size() != after.size())
        return true;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!(before[i].cracking == after[i].cracking))
            return true;
    return false;
}

template <typename Elem>
void NotifyInput(CMainDoc& doc, const std::vector<Elem>& before, const std::vector<Elem>& after, int designHint,
                 int stiffnessHint)
{
    // The design hint is used when no element remains, even if the two sizes differ.
    if (!after.empty() && CrackingChanged(before, after))
        doc.NotifyModelEdited(stiffnessHint);
    else
        doc.NotifyConcreteInputEdited(designHint);
}

void RunMemberInput(CMainDoc& doc, kyConcreteCommandHost& host)
{
    auto table = host.MakeTable(ID_rcmemberdata);
    auto& t = As<kyRcMemberInputTable>(*table);
    SetTableCommon(t, doc);
    t.m_pMembers = &doc.m_Members;
    t.m_pBeamCriteria = &doc.m_BmRcCrits;
    t.m_pColumnCriteria = &doc.m_ColRcCrits;
    // A full copy is needed because the table edits doc.m_Members itself; without it there would
    // be no old cracking factors to compare with after OK.
    const std::vector<kyBm> before = doc.m_Members;
    if (host.ShowTable(t) != kyIDOK)
        return;
    NotifyInput(doc, before, doc.m_Members, hint::kMemberInput, hint::kMemberStiffness);
}

void RunPlateInput(CMainDoc& doc, kyConcreteCommandHost& host)
{
    auto table = host.MakeTable(ID_rcplatedata);
    auto& t = As<kyRcPlateInputTable>(*table);
    SetTableCommon(t, doc);
    t.m_pShells = &doc.m_Shell4s;
    t.m_pPlateCriteria = &doc.m_PlateRcCrits;
    // Copied for the same reason as the members above: the shells are edited in place.
    const std::vector<kyShell4> before = doc.m_Shell4s;
    if (host.ShowTable(t) != kyIDOK)
        return;
    NotifyInput(doc, before, doc.m_Shell4s, hint::kPlateInput, hint::kPlateStiffness);
}

// Drives both the registration and IsConcreteInputCommand. A new id needs an entry here, a case in
// RunConcreteCommand, and one in MakeTable or MakeForm.
constexpr int kCommandIds[] = {ID_rcmaterial, ID_rcmodel,        ID_rcbeam,       ID_rccolumn,   ID_rcplate,
                               ID_rcexclude,  ID_crackingfactor, ID_rcmemberdata, ID_rcplatedata};

} // namespace

std::unique_ptr<kyTableBinding> kyConcreteCommandHost::MakeTable(int id)
{
    switch (id) {
    case ID_rcmaterial:
        return std::make_unique<kyMaterialStrengthTable>();
    case ID_rcbeam:
        return std::make_unique<kyBeamRcCriteriaTable>();
    case ID_rccolumn:
        return std::make_unique<kyColumnRcCriteriaTable>();
    case ID_rcplate:
        return std::make_unique<kyPlateRcCriteriaTable>();
    case ID_rcmemberdata:
        return std::make_unique<kyRcMemberInputTable>();
    case ID_rcplatedata:
        return std::make_unique<kyRcPlateInputTable>();
    default:
        // The handlers dereference the result at once, so each id they pass must have a case
        // above.
        return nullptr;
    }
}

std::unique_ptr<kyFormModel> kyConcreteCommandHost::MakeForm(int id)
{
    switch (id) {
    case ID_rcmodel:
        return std::make_unique<kyConcreteDesignOptionsForm>();
    case ID_rcexclude:
        return std::make_unique<kyElementExcludeForm>();
    case ID_crackingfactor:
        return std::make_unique<kyElementCrackingFactorForm>();
    default:
        return nullptr;
    }
}

void kyConcreteCommandHost::Message(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

bool IsConcreteInputCommand(int id)
{
    return std::find(std::begin(kCommandIds), std::end(kCommandIds), id) != std::end(kCommandIds);
}

bool RunConcreteCommand(CMainDoc& doc, int id, kyConcreteCommandHost& host)
{
    switch (id) {
    case ID_rcmaterial:
        RunMaterials(doc, host);
        return true;
    case ID_rcmodel:
        RunOptions(doc, host);
        return true;
    case ID_rcbeam:
        // The criteria vector and the current index are passed by reference, so the shared routine
        // updates the document's beam pair; the column case passes the column pair.
        RunMemberCriteria<kyBeamRcCriteriaTable>(
            doc, host, id, doc.m_BmRcCrits, doc.m_nCurrentBmRcCrit, 'B',
            "Some RC beam design criteria have been deleted.\nInvalid RC design criteria in elements are assigned "
            "to defaults.");
        return true;
    case ID_rccolumn:
        RunMemberCriteria<kyColumnRcCriteriaTable>(
            doc, host, id, doc.m_ColRcCrits, doc.m_nCurrentColRcCrit, 'C',
            "Some RC column design criteria have been deleted.\nInvalid RC design criteria in elements are assigned "
            "to defaults.");
        return true;
    case ID_rcplate:
        RunPlateCriteria(doc, host);
        return true;
    case ID_rcexclude:
        RunExclude(doc, host);
        return true;
    case ID_crackingfactor:
        RunCracking(doc, host);
        return true;
    case ID_rcmemberdata:
        RunMemberInput(doc, host);
        return true;
    case ID_rcplatedata:
        RunPlateInput(doc, host);
        return true;
    default:
        return false;
    }
}

void AddConcreteCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyConcreteCommandHost>()> host)
{
    // The callback outlives this call, so it captures the id and the host factory by value. The
    // result of RunConcreteCommand can be ignored because each listed id has a case there.
    for (int id : kCommandIds)
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kyConcreteCommandHost> h = host();
                              RunConcreteCommand(doc, id, *h);
                          },
                          {}});
}
