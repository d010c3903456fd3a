/*
 * Describes the preferences dialog and the data options dialog, and copies the preferences between
 * the form's members and a kyPreferences record. Load clamps what it reads to limits that repeat
 * those given in Describe, and Store writes the members back. The data options form has no such
 * pair, so its members are set and read directly. Each form's Init loads its caption by string id.
 */
#include "dialogs/core/forms/kyPreferencesForm.h"

#include <algorithm>

#include "app/shell/kvsStartup.h"
#include "dialogs/core/kvsStringTable.h"
#include "tools/kyUnit.h"

// These ids are the ones used as captionStringId and passed to LoadDlgCaption; the texts repeat
// the captions set in the two Describe functions.
static const kyStringTableEntries s_Strings{{130, "Preferences"}, {3137, "Data Options"}};

kyFormDesc kyPreferencesForm::Describe()
{
    kyFormDesc d;
    d.caption = "Preferences";
    d.captionStringId = 130;
    d.fields = {
        Ranged(UnsignedField(3380, "Automatic file backup period:", &m_nBackupMinutes, "minutes"), 0, 200),
        FlagField(1010, "Lock model after analysis is performed successfully.", &m_bLockModel),
        FlagField(1011, "Use the external HTML viewer (e.g. Internet Explorer)", &m_bExternalViewer),
        FlagField(1013, "Use rubber-banding while drawing elements", &m_bRubberBanding),
        FlagField(1015, "Use traditional selection rectangle\n(may not work on some newer systems)",
                  &m_bTraditionalSelection),
        TextField(1339, "Data Folder:", &m_strDataFolder),
        GroupField("Response Animation"),
        Ranged(RealField(3382, "Duration per frame:", &m_dFrameDuration, "second(s)"), 0.01, 100),
        Ranged(UnsignedField(3381, "Number of frames:", &m_nFrames), 3, 100),
        EndGroupField(),
        GroupField("Spreadsheet Settings"),
        FlagField(1012, "Show row headers in spreadsheets", &m_bShowRowHeaders),
        UnsignedField(3383, "Row height:", &m_nRowHeight),
        UnsignedField(3384, "Font size:", &m_nSpreadFontSize),
        FlagField(1014, "Append to existing file when saving spreadsheet to htm/txt format", &m_bAppendSave),
        EndGroupField(),
        ColumnField(),
        GroupField("Graphics"),
        TextField(1338, "Font name:", &m_strGraphicsFont),
        Ranged(UnsignedField(3387, "Font size:", &m_nGraphicsFontSize), 2, 100),
        FlagField(1016, "Save drawing grid settings", &m_bSaveDrawingGrid),
        FlagField(1017, "Fill moment and shear diagrams", &m_bFillDiagrams),
        Ranged(RealField(3388, "Fill transparency value [0 - 1.0]:", &m_dFillTransparency), 0, 1),
        EndGroupField(),
        GroupField("Sparse Solver"),
        Ranged(UnsignedField(3385, "Maximum memory for out-of-core solver (MB):", &m_nOocMemory), 20, 100000),
        Ranged(UnsignedField(3386, "Number of CPUs for sparse solver:", &m_nSolverCPUs), 1, 10000),
        EndGroupField(),
    };
    // The font name and the data folder start as plain text fields. This pass turns the first into
    // a font field and gives the second a folder chooser. It finds them by control id, so moving
    // them in the list above does no harm, but changing an id there means changing it here.
    for (kyFormField& f : d.fields) {
        if (f.controlId == 1338)
            f.kind = kyFieldKind::Font;
        if (f.controlId == 1339) {
            kyFileRequest folder;
            folder.title = "Data Folder";
            folder.chooseFolder = true;
            f.browse = folder;
        }
    }
    // Each control that holds a value is named once, in an order that differs from the layout: the
    // transparency, 3388, comes fifth here but stands near the end of the dialog. An id changed in
    // the list above must change here too.
    d.exchangeOrder = {3380, 1010, 1011, 3382, 3388, 3381, 1012, 3383, 3384, 1013,
                       1015, 1014, 1016, 1017, 3385, 3386, 1339, 3387, 1338};
    return d;
}

void kyPreferencesForm::Init(kyDialogPort& port)
{
    LoadDlgCaption(port, 130);
}

// Every limit here that has a counterpart in Describe must stay equal to it; widening one alone
// would let the dialog open on a value outside its range.
void kyPreferencesForm::Load(const kyPreferences& p)
{
    // The clamp works on signed values before the cast. A stored -5 becomes the lower limit, where
    // a direct cast to unsigned would make it a huge number. With limits 0 and 200, a stored 500
    // becomes 200.
    auto clampU = [](int v, unsigned lo, unsigned hi) {
        return static_cast<unsigned>(std::clamp<long>(v, static_cast<long>(lo), static_cast<long>(hi)));
    };
    m_nBackupMinutes = clampU(p.autoSave, 0, 200);
    // The comparison turns any non-zero stored value into 1, here and for the other flags.
    m_bLockModel = p.lockModel != 0;
    m_bExternalViewer = p.externalViewer != 0;
    m_dFrameDuration = std::clamp(p.animationDuration, 0.01, 100.0);
    m_nFrames = clampU(p.animationFrames, 3, 100);
    m_bShowRowHeaders = p.showGridRowHeader != 0;
    // Describe gives the row height and the spreadsheet font size no range, so these limits stand
    // only here.
    m_nRowHeight = clampU(p.spreadRowHeight, 0, 100000);
    m_nSpreadFontSize = clampU(p.spreadFontSize, 0, 100000);
    m_bRubberBanding = p.rubberBanding != 0;
    m_bTraditionalSelection = p.useTraditionalSelectionRectangle != 0;
    m_bAppendSave = p.spreadsheetAppendSave != 0;
    m_nOocMemory = clampU(p.oocMaxCore, 20, 100000);
    m_nSolverCPUs = clampU(p.solverCPUs, 1, 10000);
    m_strDataFolder = p.dataFolder;
    m_nGraphicsFontSize = clampU(p.graphicsFontSize, 2, 100);
    m_strGraphicsFont = p.graphicsFontName;
    m_bSaveDrawingGrid = p.saveDrawingGrid != 0;
    m_bFillDiagrams = p.fillMomentAndShearDiagrams != 0;
    m_dFillTransparency = std::clamp(p.momentAndShearFillTransparency, 0.0, 1.0);
}

// The counterpart of Load, field by field; a preference added to one needs its line in the other,
// or it is lost between opening and saving. The unsigned members go back to int, and nothing is
// clamped here.
void kyPreferencesForm::Store(kyPreferences& p) const
{
    p.autoSave = static_cast<int>(m_nBackupMinutes);
    p.lockModel = m_bLockModel;
    p.externalViewer = m_bExternalViewer;
    p.animationDuration = m_dFrameDuration;
    p.animationFrames = static_cast<int>(m_nFrames);
    p.showGridRowHeader = m_bShowRowHeaders;
    p.spreadRowHeight = static_cast<int>(m_nRowHeight);
    p.spreadFontSize = static_cast<int>(m_nSpreadFontSize);
    p.rubberBanding = m_bRubberBanding;
    p.useTraditionalSelectionRectangle = m_bTraditionalSelection;
    p.spreadsheetAppendSave = m_bAppendSave;
    p.oocMaxCore = static_cast<int>(m_nOocMemory);
    p.solverCPUs = static_cast<int>(m_nSolverCPUs);
    p.dataFolder = m_strDataFolder;
    p.graphicsFontSize = static_cast<int>(m_nGraphicsFontSize);
    p.graphicsFontName = m_strGraphicsFont;
    p.saveDrawingGrid = m_bSaveDrawingGrid;
    p.fillMomentAndShearDiagrams = m_bFillDiagrams;
    p.momentAndShearFillTransparency = m_dFillTransparency;
}

kyFormDesc kyDataSettingsForm::Describe()
{
    std::string length;
    // The index is tested against the bounds of UnitNames before it is used. Without a unit, or
    // with an index outside the table, the tolerance is shown with no unit.
    if (m_pUnit && m_pUnit->unitIndex[UC_LENGTH] >= 0 && m_pUnit->unitIndex[UC_LENGTH] < kUnitCount)
        length = UnitNames[m_pUnit->unitIndex[UC_LENGTH]];
    kyFormDesc d;
    d.caption = "Data Options";
    d.captionStringId = 3137;
    // Control ids count only within one dialog: 3382 is the round-off epsilon here but the frame
    // duration in the preferences, and 3383 to 3385 are shared in the same way. The lower limits
    // of the epsilon and the shell factor keep both above zero. The diaphragm factor may be
    // anything from 0 to 1e20, so the 1e3 to 1e10 in its note is advice and is not enforced.
    d.fields = {
        FlagField(3379, "Show only selected entities in spreadsheets.", &m_bShowSelectedOnly),
        Ranged(RealField(3377, "Distance tolerance:", &m_dDistanceTolerance, length), 0, 1e30),
        Ranged(UnsignedField(3378, "Undo/redo levels:", &m_nUndoLevels), 50, 1000),
        ChoiceField(3213, "Show finite elements stresses at:", &m_nStressLocation,
                    {"Center only", "Nodes only", "Both nodes and center"}),
        Ranged(RealField(3382, "Round-off epsilon:", &m_dRoundOffEpsilon), 1e-300, 1e-6),
        Ranged(RealField(3384, "Fictitious oz stiffness factor for shell element:", &m_dShellOzFactor), 1e-12, 0.001),
        LabelField("Note: A value of 1e-5 or less is recommended for very thin, curved shell structure.  However, too "
                   "small value may cause numerical difficulties during solution."),
        Ranged(RealField(3385, "Diaphragm stiffness factor:", &m_dDiaphragmFactor), 0, 1e20),
        LabelField("Note:  A value between 1e3 and 1e10 is recommended.  The bigger the value, the stronger the rigid "
                   "diaphragm action.  A smaller value may be needed for solution stability or convergency."),
        FlagField(3383, "Save results when the document is saved", &m_bSaveResults),
    };
    return d;
}

void kyDataSettingsForm::Init(kyDialogPort& port)
{
    LoadDlgCaption(port, 3137);
}
