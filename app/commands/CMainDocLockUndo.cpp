// Locking a solved model, undo and redo, and the commands that clear results, history or the whole model,
// repair it, or limit the tables to the selected entities.
#include <algorithm>
#include <exception>
#include <optional>
#include <sstream>
#include <string>

#include "app/commands/kvsDocCommandIds.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// The result layers of the views; the display lists of the model itself stay.
constexpr int kResultLayersHint = 0x3F80000;

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

// The input as the model file holds it; nothing when it cannot be written.
std::optional<std::string> model_text(CMainDoc& doc)
{
    std::ostringstream os;
    try {
        if (doc.WriteModelFile(os) != 1)
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return os.str();
}

} // namespace

void CMainDoc::OnLockModel()
{
    const bool staticResults = std::any_of(m_CombResults.begin(), m_CombResults.end(),
                                           [](const kyCombResult& r) { return !r.displacements.empty(); });
    if (IsLocked() && staticResults &&
        GetHost().MessageBox("By running this command, results will no longer be protected.\nDo you want to continue?",
                             "Ostrel", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO) != kyIDYES)
        return;
    m_bLocked = IsLocked() ? 0 : 1;
}

void CMainDoc::OnUndo()
{
    if (IsLocked() || !CanUndo())
        return;
    try {
        Undo();
    } catch (const std::exception& e) {
        // The stack keeps its place; the model may hold part of the snapshot, so its results go.
        show(e.what());
    }
    SetModifiedFlag(true);
    ClearResult();
    if (m_pFrame)
        m_pFrame->ResetMouseModes();
    m_EnteredNodes.clear();
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

void CMainDoc::OnRedo()
{
    if (IsLocked() || !CanRedo())
        return;
    try {
        Redo();
    } catch (const std::exception& e) {
        show(e.what());
    }
    SetModifiedFlag(true);
    ClearResult();
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

void CMainDoc::OnClearUndoRedo()
{
    SetUndoLevels(0);
    CheckPoint();
    SetUndoLevels(m_nUndoLevels);
}

void CMainDoc::OnClearResults()
{
    NotifyModelEdited(kResultLayersHint);
}

void CMainDoc::OnClearEverything()
{
    try {
        DeleteContents();
    } catch (const kyException& e) {
        show(e.message);
    }
    // Also after a failure: whatever was cleared is one undo step away from the model before.
    NotifyModelEdited(-1);
}

void CMainDoc::OnModelIntegrity()
{
    // A repair that drops or adds records is an edit the user can save and undo; one that finds nothing to
    // mend leaves the model as it was, only without results.
    const std::optional<std::string> before = model_text(*this);
    try {
        RepaireData();
    } catch (const kyException& e) {
        show(e.message);
    }
    const std::optional<std::string> after = model_text(*this);
    if (!before || !after || *before != *after) {
        SetModifiedFlag(true);
        CheckPoint();
    }
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

void CMainDoc::OnToggleShowSelected()
{
    m_bShowSelected = m_bShowSelected ? 0 : 1;
    if (m_bShowSelected)
        show("By turning on 'show only selected entities in spreadsheet', you will not be able to modify data in "
             "some spreadsheets.  You can turn it off from Settings->Data Options.");
    SetModifiedFlag(true);
    if (m_pFrame)
        m_pFrame->UpdateAllViews(kResultLayersHint);
}

void AddLockUndoCommands(kyCommandRegistry& commands)
{
    using namespace kvsCmd;
    commands.Add(ID_lock, DocCommand(&CMainDoc::OnLockModel, [](const CMainDoc& doc) {
                     kyCommandUI ui;
                     ui.text = doc.IsLocked() ? "Unlock Model" : "Lock Model";
                     return ui;
                 }));
    commands.Add(ID_undo, DocCommand(&CMainDoc::OnUndo, [](const CMainDoc& doc) {
                     kyCommandUI ui;
                     ui.enabled = !doc.IsLocked() && doc.CanUndo();
                     return ui;
                 }));
    commands.Add(ID_redo, DocCommand(&CMainDoc::OnRedo, [](const CMainDoc& doc) {
                     kyCommandUI ui;
                     ui.enabled = !doc.IsLocked() && doc.CanRedo();
                     return ui;
                 }));
    commands.Add(ID_clearundo, DocCommand(&CMainDoc::OnClearUndoRedo));
    commands.Add(ID_clearresult, DocCommand(&CMainDoc::OnClearResults));
    commands.Add(ID_clear, DocCommand(&CMainDoc::OnClearEverything));
    commands.Add(ID_integrity, DocCommand(&CMainDoc::OnModelIntegrity));
    commands.Add(ID_ToggleShowSelected, DocCommand(&CMainDoc::OnToggleShowSelected, [](const CMainDoc& doc) {
                     kyCommandUI ui;
                     ui.checked = doc.m_bShowSelected != 0 ? 1 : 0;
                     return ui;
                 }));
}
