// A model view without a window for the view tests: the view logic over a small document, drawing into a
// recording sink.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/kvsColorDefaults.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyRecordingSink.h"
#include "testsupport/app/kyBatchModels.h"

struct kyTestViewWindow : kyViewWindow {
    kyRecordingSink sink;
    bool exists = true;
    bool active = true;
    bool context = true;
    int repaints = 0;
    int comboFills = 0;
    std::vector<std::string> history;
    std::vector<std::string> messages; // status pane 0

    bool HasWindow() const override { return exists; }
    void Repaint() override { ++repaints; }
    kyDrawSink* BeginDrawing() override { return context ? &sink : nullptr; }
    void EndDrawing() override {}
    bool IsActiveView() const override { return active; }
    void FillLoadCombinationBox() override { ++comboFills; }
    void AddHistoryLine(const std::string& line) override { history.push_back(line); }
    void SetMessageText(const std::string& text) override { messages.push_back(text); }
};

// A bare document (one case, one combination, one material, section and thickness) with the default
// colours, no grid points, and a view of 800 x 600 pixels on it.
struct kyTestView {
    batch_models::Doc doc = batch_models::bare("view test");
    kyTestViewWindow window;
    std::unique_ptr<CMainViewCore> view;

    explicit kyTestView(int width = 800, int height = 600)
    {
        int white = 0, cue = 0;
        CColorDataDlg::GetGeneralDefaults(white, cue, doc->m_Colors.data());
        doc->m_GridPoints.clear();
        view = std::make_unique<CMainViewCore>(*doc, &window);
        view->SetClientSize(width, height);
    }
    kyRecordingSink& sink() { return window.sink; }
};
