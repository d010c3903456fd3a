// Models brought in from other programs' files.
#include <memory>
#include <string>

#include "CMainDoc.h"
#include "CSap2000Importer.h"
#include "kvsHost.h"
#include "kyException.h"

void CMainDoc::OnFileImportS2k()
{
    const char* const question =
        "This command offers limited support to import SAP2000 V15 or later .s2k file.  The current Ostrel model "
        "will be cleared.  You must first set the units in Ostrel 'Settings->Units & Precisions' menu to be "
        "consistent with those in .s2k file.\n\nDo you want to continue?";
    if (GetHost().MessageBox(question, "Ostrel", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO) != kyIDYES)
        return;
    // The model goes only when a whole file has been read in its place: a cancelled chooser keeps it.
    const std::string path = m_pFrame ? m_pFrame->ChooseFileToOpen("Import SAP2000 s2k File",
                                                                   "SAP2000 Files (*.s2k)|*.s2k|All Files (*.*)|*")
                                      : std::string();
    if (!path.empty())
        ImportSap2000File(path);
}

bool CMainDoc::ImportSap2000File(const std::string& path)
{
    // The file is read into a new model of its own, so that a file that fails leaves this one untouched; only a
    // whole import replaces it.
    auto imported = std::make_unique<CMainDoc>();
    imported->DeleteContents();
    imported->m_Unit = m_Unit;
    imported->m_bInteractive = m_bInteractive;
    try {
        CSap2000Importer importer(path, imported.get());
        if (!importer.Process())
            return false;
    } catch (const kyException& e) {
        GetHost().MessageBox(e.message, "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return false;
    }
    DeleteContents();
    copy_input(*imported);
    OnAddMoreLoadCase(); // the case colours and the views' case flags follow
    NotifyModelEdited(-1);
    return true;
}
