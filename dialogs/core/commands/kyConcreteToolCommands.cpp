/*
 * Runs the concrete tools by id: result tables, a sections list, the rebar databases and three
 * calculators. Each run asks the host for a view or form, points it at data the document owns and
 * shows it modally. The calculators are built on input structures kept in the document, so they
 * are not tied to one run's dialog. Just two of the handlers report a change afterwards: the
 * sections list when something was deleted, and the rebar database on OK.
 */
#include "dialogs/core/commands/kyConcreteToolCommands.h"

#include <algorithm>
#include <iterator>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyConcreteCommands.h"
#include "dialogs/core/commands/kyDataTableCommands.h"
#include "dialogs/core/forms/kyRcCalculatorForms.h"
#include "dialogs/core/results/kyRcColumnResults.h"
#include "dialogs/core/tables/kyRebarDatabaseTable.h"

namespace {

using namespace kvsCmd;

constexpr int kCommandIds[] = {ID_rcsection, ID_pmx_plus,      ID_pmx_minus, ID_pmy_plus, ID_pmy_minus,
                               ID_pmxmy,     ID_rebardatabase, ID_kfactor,   ID_rcrectas, ID_rcteeas};
constexpr int kResultLayers = 0x3F80000;

// The model's current rebar database, null when its index names none.
kyBarDatabase* current_database(CMainDoc& doc)
{
    // An index equal to the size is already out of range: with 2 databases, 0 and 1 give a pointer
    // and 2 gives null.
    if (doc.m_nBarDatabase < 0 || doc.m_nBarDatabase >= static_cast<int>(doc.m_BarDatabases.size()))
        return nullptr;
    return &doc.m_BarDatabases[static_cast<std::size_t>(doc.m_nBarDatabase)];
}

void RunInteraction(CMainDoc& doc, int type, kyConcreteToolHost& host)
{
    auto view = host.MakeInteraction();
    // The five interaction commands share this view and differ only in this value. The answer of
    // ShowTable is dropped, since nothing is written back.
    view->m_nResultType = type;
    view->m_crAltRowColor = TableAltRowColor(doc);
    view->m_pStruct = &doc;
    host.ShowTable(*view);
}

void RunSections(CMainDoc& doc, kyConcreteToolHost& host)
{
    auto view = host.MakeSections();
    view->m_pUnit = &doc.m_Unit;
    // May be null. Unlike the beam and column criteria commands, this one does not refuse to open
    // without a valid database.
    view->m_pBarDatabase = current_database(doc);
    view->m_pSections = &doc.m_ColumnSections;
    view->m_pPMSections = &doc.m_PMSections;
    host.ShowSections(*view);
    // Deleted sections are gone whatever button closed the list.
    if (view->m_bDeleted) {
        // The test is on the view's own flag and not on the dialog's answer, so a Cancel after a
        // deletion still marks the document as modified and refreshes the views.
        doc.SetModifiedFlag(true);
        doc.UpdateAllViews(kResultLayers);
    }
}

void RunRebarDatabase(CMainDoc& doc, kyConcreteToolHost& host)
{
    auto table = host.MakeRebarDatabase();
    SetTableCommon(*table, doc, false);
    // The chosen index is reached through a pointer into the document, while the list is assigned
    // to the table and not copied back here. On OK, just the choice needs announcing.
    table->m_pCurrentDatabase = &doc.m_nBarDatabase;
    table->m_databases = doc.m_BarDatabases;
    if (host.ShowTable(*table) == kyIDOK)
        doc.NotifyConcreteInputEdited(kyConcreteHint::kMaterials);
}

// Both types are deduced from the Make function passed in, so one body serves the two beam steel
// calculators.
template <typename Form, typename Input>
void RunBeamCalculator(CMainDoc& doc, kyConcreteToolHost& host, Input& input,
                       std::unique_ptr<Form> (kyConcreteToolHost::*make)(Input&))
{
    // Has to run before the form is made, because the form is constructed from this input and
    // should start from values in the model's current units.
    ConvertUntouchedDefaults(input, doc.m_Unit);
    // A call through a pointer to a virtual member still dispatches dynamically, so a host's
    // override of the Make function is honoured.
    auto form = (host.*make)(input);
    form->m_pUnit = &doc.m_Unit;
    form->m_pBarDatabase = current_database(doc);
    host.ShowForm(*form);
}

} // namespace

std::unique_ptr<kyRcColumnResultView> kyConcreteToolHost::MakeInteraction()
{
    return std::make_unique<kyRcColumnResultView>();
}

std::unique_ptr<kyRcSectionsView> kyConcreteToolHost::MakeSections()
{
    return std::make_unique<kyRcSectionsView>();
}

std::unique_ptr<kyRebarDatabaseTable> kyConcreteToolHost::MakeRebarDatabase()
{
    return std::make_unique<kyRebarDatabaseTable>();
}

std::unique_ptr<kyComputeKForm> kyConcreteToolHost::MakeComputeK(kyComputeKInput& input)
{
    return std::make_unique<kyComputeKForm>(input);
}

std::unique_ptr<kyComputeRectAsForm> kyConcreteToolHost::MakeComputeRectAs(kyComputeRectAsInput& input)
{
    return std::make_unique<kyComputeRectAsForm>(input);
}

std::unique_ptr<kyComputeTeeAsForm> kyConcreteToolHost::MakeComputeTeeAs(kyComputeTeeAsInput& input)
{
    return std::make_unique<kyComputeTeeAsForm>(input);
}

bool IsConcreteToolCommand(int id)
{
    return std::find(std::begin(kCommandIds), std::end(kCommandIds), id) != std::end(kCommandIds);
}

bool RunConcreteToolCommand(CMainDoc& doc, int id, kyConcreteToolHost& host)
{
    switch (id) {
    case ID_rcsection:
        RunSections(doc, host);
        return true;
    case ID_pmx_plus:
        RunInteraction(doc, kPMxPlus, host);
        return true;
    case ID_pmx_minus:
        RunInteraction(doc, kPMxMinus, host);
        return true;
    case ID_pmy_plus:
        RunInteraction(doc, kPMyPlus, host);
        return true;
    case ID_pmy_minus:
        RunInteraction(doc, kPMyMinus, host);
        return true;
    case ID_pmxmy:
        RunInteraction(doc, kPMxMy, host);
        return true;
    case ID_rebardatabase:
        RunRebarDatabase(doc, host);
        return true;
    case ID_kfactor: {
        // This calculator gets neither the unit setup nor a rebar database, so it does not go
        // through RunBeamCalculator.
        auto form = host.MakeComputeK(doc.m_ComputeKDlg);
        host.ShowForm(*form);
        return true;
    }
    case ID_rcrectas:
        RunBeamCalculator(doc, host, doc.m_ComputeRectAsDlg, &kyConcreteToolHost::MakeComputeRectAs);
        return true;
    case ID_rcteeas:
        RunBeamCalculator(doc, host, doc.m_ComputeTeeAsDlg, &kyConcreteToolHost::MakeComputeTeeAs);
        return true;
    default:
        return false;
    }
}

void AddConcreteToolCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyConcreteToolHost>()> host)
{
    // The host lives for one run: it is made inside the callback and destroyed when the tool
    // closes.
    for (int id : kCommandIds)
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kyConcreteToolHost> h = host();
                              RunConcreteToolCommand(doc, id, *h);
                          },
                          {}});
}
