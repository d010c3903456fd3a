// Models brought in from other programs' files.
#include <memory>
#include <string>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "fem/import/CSap2000Importer.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

void CMainDoc::OnFileImportS2k()
{
    // The program has no units dialog: the units a user can choose are those of a model file he opens.
    const char* const question =
        "This command offers limited support to import SAP2000 V15 or later .s2k file.  The current Ostrel model "
        "will be cleared, but its units are kept and the values in .s2k file are taken in them without "
        "conversion.  You must first open (File->Open) an Ostrel model whose units are consistent with those in "
        ".s2k file.\n\nDo you want to continue?";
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
    // In the model's units before the defaults are made, so that the default records are in them too.
    imported->m_Unit = m_Unit;
    imported->DeleteContents();
    imported->m_bInteractive = m_bInteractive;
    const int zVertical = imported->m_bZVertical;
    try {
        CSap2000Importer importer(path, imported.get());
        if (!importer.Process())
            return false;
    } catch (const kyException& e) {
        GetHost().MessageBox(e.message, "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return false;
    }
    // The file's vertical axis: the new model's grid stands on it, and the views turn about it.
    if (imported->m_bZVertical != zVertical) {
        imported->m_strGridSpan = {};
        imported->DefaultDrawingGrid();
    }
    DeleteContents();
    copy_input(*imported);
    m_bZVertical = imported->m_bZVertical;
    if (m_pFrame)
        m_pFrame->OnModelReplaced();
    OnAddMoreLoadCase(); // the case colours and the views' case flags follow
    NotifyModelEdited(-1);
    return true;
}

void AddImportCommands(kyCommandRegistry& commands)
{
    commands.Add(kvsCmd::ID_imports2k, DocCommand(&CMainDoc::OnFileImportS2k));
}
