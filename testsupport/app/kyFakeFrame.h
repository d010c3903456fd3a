// The document's frame without any window, for tests: it keeps every title and view-update hint it is sent,
// counts the load-case changes and gives the view setting it holds as the first view's. A test that wants
// another answer overrides that one call.
#pragma once

#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"

struct kyFakeFrame : CMainDocFrame {
    std::vector<std::string> titles;
    std::vector<int> hints;
    int casesChanged = 0;
    const CViewSetting* first = nullptr;

    void SetTitle(const std::string& title) override { titles.push_back(title); }
    void UpdateAllViews(int hint) override { hints.push_back(hint); }
    const CViewSetting* FirstViewSetting() override { return first; }
    void OnLoadCasesChanged() override { ++casesChanged; }
};
