#include "gui/CMainDocWxSteelTools.h"

#include "app/commands/kySteelSectionUpdate.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyDataTableCommands.h"
#include "dialogs/wx/CSteelToolDialogs.h"

namespace {

bool SameLoads(const std::vector<kySteelLoad>& a, const std::vector<kySteelLoad>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Pu != b[i].Pu || a[i].Mux != b[i].Mux || a[i].Muy != b[i].Muy || a[i].Cmx != b[i].Cmx ||
            a[i].Cmy != b[i].Cmy || a[i].Vux != b[i].Vux || a[i].Vuy != b[i].Vuy)
            return false;
    return true;
}

bool SameMember(const kySteelMemberInput& a, const kySteelMemberInput& b)
{
    return a.code == b.code && a.bDirectDesign == b.bDirectDesign && a.bMomentMagnification == b.bMomentMagnification &&
           a.length == b.length && a.Lux == b.Lux && a.Kx == b.Kx && a.Luy == b.Luy && a.Ky == b.Ky && a.Luz == b.Luz &&
           a.Kz == b.Kz && a.Cb == b.Cb && a.connectorDistance == b.connectorDistance && a.Fy == b.Fy && a.Lb == b.Lb &&
           SameLoads(a.loads, b.loads);
}

bool Same(const kySteelBeamColumnCheckInput& a, const kySteelBeamColumnCheckInput& b)
{
    return SameMember(a, b) && a.section == b.section;
}

bool Same(const kySteelBeamColumnDesignInput& a, const kySteelBeamColumnDesignInput& b)
{
    return SameMember(a, b) && a.prefixes == b.prefixes && a.minDepth == b.minDepth && a.maxDepth == b.maxDepth &&
           a.minWidth == b.minWidth && a.maxWidth == b.maxWidth && a.maxCandidates == b.maxCandidates &&
           a.shape == b.shape;
}

// The calculator edits the document's inputs; they travel with the model file, so a change marks it modified.
template <class Dialog, class Input> void RunCalculator(CMainDoc& doc, Input& input, wxWindow* parent)
{
    const Input before = input;
    Dialog dlg(parent);
    dlg.m_pInput = &input;
    dlg.m_pUnit = &doc.m_Unit;
    dlg.m_crEvenRow = TableAltRowColor(doc);
    dlg.DoModal();
    if (!Same(before, input))
        doc.SetModifiedFlag(true);
}

void RunDesignResult(CMainDoc& doc, wxWindow* parent)
{
    CSteelDesignResultDlg dlg(parent);
    dlg.m_pStruct = &doc;
    dlg.m_crAltRowColor = TableAltRowColor(doc);
    if (dlg.DoModal() != kyIDOK)
        return;
    ApplySteelSectionUpdates(doc, dlg.m_mapUpdatedSections, dlg.m_bAddToSectionPool != 0);
}

} // namespace

void AddSteelToolDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    commands.Add(kvsCmd::ID_qtally, {[parent](CMainDoc& doc) {
                                         RunCalculator<CSteelBeamColumnCheckDlg>(doc, doc.m_SteelBeamColumnCheckDlg,
                                                                                 parent());
                                     },
                                     {}});
    commands.Add(kvsCmd::ID_sdesign, {[parent](CMainDoc& doc) {
                                          RunCalculator<CSteelBeamColumnDesignDlg>(doc, doc.m_SteelBeamColumnDesignDlg,
                                                                                   parent());
                                      },
                                      {}});
    commands.Add(kvsCmd::ID_sresult, {[parent](CMainDoc& doc) { RunDesignResult(doc, parent()); }, {}});
}
