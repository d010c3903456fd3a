// The report window: a document that only names the report file and a browser view of it, made through the
// application's report template in a child frame of its own, with its own menus. Reports never enter the
// recent-file list; a model's reports close with the model.
#pragma once

#include <functional>
#include <string>

#include <wx/docview.h>

class wxWebView;

class CReportDoc : public wxDocument {
public:
    bool OnNewDocument() override { return wxDocument::OnNewDocument(); }
    bool OnOpenDocument(const wxString& path) override;
    // The model whose report this is; its closing closes this window.
    const wxDocument* m_pModel = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(CReportDoc);
};

class CReportView : public wxView {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    bool OnClose(bool deleteWindow) override;
    wxWebView* Browser() { return m_pBrowser; }

private:
    void OnSaveAs();
    wxWebView* m_pBrowser = nullptr;
    wxDECLARE_DYNAMIC_CLASS(CReportView);
};

// Shows the report file of `model`: in a new report window, or with the desktop's browser when the profile's
// "Preferences"/"ExternalViewer" is non-zero. False, with a message, when neither could be done.
bool OpenReport(const std::string& path, const wxDocument* model);
// Closes the report windows of `model`.
void CloseReports(const wxDocument* model);
// Tests see the file URL here instead of the desktop's browser starting; empty: the real one.
extern std::function<bool(const std::string& url)> g_TestExternalViewer;
