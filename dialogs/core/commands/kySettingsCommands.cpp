/*
 * Runs the units, colours, drawing grid and unit converter commands. The three that edit the
 * document follow one path: its values are copied into a dialog model, the command host shows that
 * model, and only kyIDOK lets the edited values be written back. Defaults for later use go to the
 * profile through GetHost(), which is separate from the command host passed in.
 * AddSettingsCommands ties each command id to a handler that asks the factory for a host each time
 * it runs.
 */
#include "dialogs/core/commands/kySettingsCommands.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/commands/kyUnitChange.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsLabelTables.h"
#include "dialogs/core/forms/kyColorForms.h"
#include "dialogs/core/forms/kyGenerateForms.h"
#include "dialogs/core/forms/kyUnitForms.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {
// The views' display list of the drawing grid.
constexpr int kGridPointsChanged = 0x20000;
} // namespace

void kySettingsCommandHost::Message(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
}

void RunUnitsCommand(CMainDoc& doc, kySettingsCommandHost& host)
{
    kyUnitsModel model;
    model.m_unit = doc.m_Unit;
    model.m_bLocked = doc.IsLocked();
    if (host.ShowUnits(model) != kyIDOK)
        return;
    try {
        // The last argument is the reverse of the lock flag as the dialog left it, which may
        // differ from the document's state when the dialog opened.
        ChangeModelUnits(doc, model.m_unit, !model.m_bLocked);
    } catch (const kyException& e) {
        // A damaged unit index of the old system: nothing was converted and the model keeps its units.
        host.Message(e.message);
        // Leaving here also skips the profile, so units that could not be applied are not saved as
        // defaults.
        return;
    }
    if (!model.m_bSaveAsDefaults)
        return;
    kyHost& profile = GetHost();
    // Each category has its own pair of keys, "Unit0" and "Prec0" for the first. The number is the
    // category's index, so reordering the categories would attach stored defaults to another
    // quantity.
    for (int i = 0; i < kUnitCategoryCount; ++i) {
        profile.WriteProfileInt("Units", kyFormat("Unit%d", i), model.m_unit.unitIndex[i]);
        profile.WriteProfileInt("Units", kyFormat("Prec%d", i), model.m_unit.precision[i]);
    }
    host.Message("It is a good idea to save graphic scales also at this time.\nTo do that, go to menu Setting | "
                 "Graphic Scales...");
}

void RunColorsCommand(CMainDoc& doc, kySettingsCommandHost& host)
{
    // Case colours run parallel to the load cases, and the dialog gets both, so their sizes must
    // agree before it opens. With 3 colours and 5 cases the list grows to 5 and the whole list is
    // then passed for defaults.
    if (doc.m_LoadCaseColors.size() != doc.m_LoadCases.size()) {
        doc.m_LoadCaseColors.resize(doc.m_LoadCases.size());
        CColorDataDlg::GetCaseDefaults(doc.m_LoadCaseColors);
    }
    kyColorDataModel model;
    model.m_bWhiteBackground = doc.m_nPrintBackground;
    model.m_bMaterialColorCue = doc.m_bUseMaterialColorCue;
    // The copy back after OK runs over the model's length, this one over the document's, so both
    // colour arrays must hold the same number of entries.
    std::copy(doc.m_Colors.begin(), doc.m_Colors.end(), model.m_crColors.begin());
    model.m_vCaseColors = doc.m_LoadCaseColors;
    model.m_pLoadCases = &doc.m_LoadCases;
    if (host.ShowColors(model) != kyIDOK)
        return;
    doc.m_nPrintBackground = model.m_bWhiteBackground;
    doc.m_bUseMaterialColorCue = model.m_bMaterialColorCue;
    std::copy(model.m_crColors.begin(), model.m_crColors.end(), doc.m_Colors.begin());
    doc.m_LoadCaseColors = model.m_vCaseColors;
    kyHost& profile = GetHost();
    // These two switches are written on every OK; the colours themselves wait for m_bSaveColors.
    profile.WriteProfileInt("Colors", "PrintBackground", doc.m_nPrintBackground);
    profile.WriteProfileInt("Colors", "UseMaterialColorCue", doc.m_bUseMaterialColorCue);
    if (model.m_bSaveColors) {
        // ColorItemNames supplies the keys by position, so it must keep the order of m_Colors and
        // be at least as long.
        for (std::size_t i = 0; i < doc.m_Colors.size(); ++i)
            profile.WriteProfileInt("Colors", ColorItemNames[i], static_cast<int>(doc.m_Colors[i]));
        // Case keys count from 1: the colour at index 0 is stored as "LoadCase1".
        for (std::size_t i = 0; i < doc.m_LoadCaseColors.size(); ++i)
            profile.WriteProfileInt("Colors", kyFormat("LoadCase%d", static_cast<int>(i + 1)),
                                    static_cast<int>(doc.m_LoadCaseColors[i]));
    }
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews(-1);
}

void RunDrawingGridCommand(CMainDoc& doc, kySettingsCommandHost& host)
{
    kyGenerateFrameForm form;
    form.m_pUnit = &doc.m_Unit;
    form.m_bGenerateGrids = 1;
    form.m_strXList = doc.m_strGridSpan[0];
    form.m_strYList = doc.m_strGridSpan[1];
    form.m_strZList = doc.m_strGridSpan[2];
    form.m_dX = doc.m_GridOrigin.x;
    form.m_dY = doc.m_GridOrigin.y;
    form.m_dZ = doc.m_GridOrigin.z;
    form.m_nAxis = doc.m_nGridAxis;
    form.m_dAngle = doc.m_dGridAngle;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // GenerateGridPoints takes no arguments and works on the document, so the new values have to
    // be stored before they can be tried. These copies are what the handler puts back if they are
    // refused.
    const std::array<std::string, 3> oldSpans = doc.m_strGridSpan;
    const kyPoint oldOrigin = doc.m_GridOrigin;
    const int oldAxis = doc.m_nGridAxis;
    const double oldAngle = doc.m_dGridAngle;
    doc.m_strGridSpan = {form.m_strXList, form.m_strYList, form.m_strZList};
    doc.m_GridOrigin = kyPoint(form.m_dX, form.m_dY, form.m_dZ);
    doc.m_nGridAxis = form.m_nAxis;
    doc.m_dGridAngle = form.m_dAngle;
    try {
        doc.GenerateGridPoints();
    } catch (const kyException& e) {
        // A list that gives no grid: the one the user had stays, and so does the profile.
        doc.m_strGridSpan = oldSpans;
        doc.m_GridOrigin = oldOrigin;
        doc.m_nGridAxis = oldAxis;
        doc.m_dGridAngle = oldAngle;
        try {
            // The failed attempt may have disturbed the points, so they are built again from the
            // restored values. If those throw too, the points are cleared so that none remain from
            // the refused lists.
            doc.GenerateGridPoints();
        } catch (const kyException&) {
            doc.m_GridPoints.clear();
        }
        host.Message(e.message);
        return;
    }
    kyHost& profile = GetHost();
    // A missing entry counts as 1, so the spans are saved unless the profile says 0. Origin, axis
    // and angle are not written; they stay with the document.
    if (profile.GetProfileInt("Preferences", "SaveDrawingGrid", 1) != 0) {
        profile.WriteProfileString("Preferences", "GridSpanX", doc.m_strGridSpan[0]);
        profile.WriteProfileString("Preferences", "GridSpanY", doc.m_strGridSpan[1]);
        profile.WriteProfileString("Preferences", "GridSpanZ", doc.m_strGridSpan[2]);
    }
    // Reached only when the grid was generated, so a refused list neither marks the document as
    // modified nor refreshes the views.
    doc.CheckPoint();
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews(kGridPointsChanged);
}

void RunUnitConversionCommand(kySettingsCommandHost& host)
{
    kyUnitConversionForm form;
    // The answer is ignored because the converter has nothing to store.
    host.ShowForm(form);
}

void AddSettingsCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySettingsCommandHost>()> host)
{
    using namespace kvsCmd;
    // The temporary host lives until the end of the full expression, so it outlasts the whole
    // command, including messages shown after the dialog closes.
    commands.Add(ID_unit, {[host](CMainDoc& doc) { RunUnitsCommand(doc, *host()); }, {}});
    commands.Add(ID_color, {[host](CMainDoc& doc) { RunColorsCommand(doc, *host()); }, {}});
    commands.Add(ID_grid, {[host](CMainDoc& doc) { RunDrawingGridCommand(doc, *host()); }, {}});
    commands.Add(ID_unitconversion, {[host](CMainDoc&) { RunUnitConversionCommand(*host()); }, {}});
}
