// Models brought in from other programs' files.
#include <memory>
#include <string>

#include "CMainDoc.h"
#include "CSap2000Importer.h"
#include "kvsHost.h"
#include "kyException.h"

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
