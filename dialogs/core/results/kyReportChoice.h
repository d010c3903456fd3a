// The report contents dialog without a window: six ticked lists (general, geometry, load cases, loads, load
// combinations, output items), the selected-only flag, the table width and the text format. It works on
// copies; the record and the model's case and combination flags change only in Store, after OK.
#pragma once

#include <string>
#include <vector>

#include "tools/kyLoadRecords.h"
#include "tools/kyReport.h"

struct kyReportChoice {
    enum List { kGeneral, kGeometry, kLoadCases, kLoads, kLoadCombs, kOutput, kListCount };

    kyReport report;
    std::vector<std::string> labels[kListCount];
    std::vector<bool> ticked[kListCount];
    int selectedOnly = 0;
    unsigned tableWidth = 700;
    int textFormat = 1; // 0 plain text, 1 HTML

    void Open(const kyReport& record, const std::vector<kyLoadCase>& cases, const std::vector<kyLoadComb>& combs);
    // Every entry of all six lists; the three other controls stay as they are.
    void SelectAll(bool tick);
    // The width as typed, checked 300 to 3000; false with the framework's message, nothing changed.
    bool ReadWidth(const std::string& text, std::string& message);
    // The lists, flag and options back into the record and the model's case and combination flags.
    void Store(kyReport& record, std::vector<kyLoadCase>& cases, std::vector<kyLoadComb>& combs) const;

    // The batch report: plain text, every section, case and combination, the given width.
    static void SelectAllForBatchProcess(kyReport& record, std::vector<kyLoadCase>& cases,
                                         std::vector<kyLoadComb>& combs, unsigned tableWidth = 700);
};

// The six lists' headings, in list order.
extern const char* const kReportListHeadings[kyReportChoice::kListCount];
