// The envelope definition dialogs without a window: which load combinations form the envelope and, for the
// printed charts, its name, the selected-only flag and the two charted components. Both work on a copy of
// the model's selection that the caller stores only on OK.
#pragma once

#include <string>
#include <vector>

#include "tools/kyLoadRecords.h"
#include "tools/kyReport.h"

struct kyEnvelopeChoice {
    kyEnvelopeReport selection;
    std::vector<std::string> labels; // one entry per load combination, in model order
    std::vector<bool> ticked;

    // The entries, ticked where the selection names the label without regard to case.
    void Open(const kyEnvelopeReport& report, const std::vector<kyLoadComb>& combs);
    void SelectAll(bool tick);
    // The ticked labels in list order become the selection's list; false with the message when none is
    // ticked (the emptied list stays in the copy).
    bool OK(std::string& message);
    // The report dialog's OK: the charts are checked first (0 to 5), then the name (at most 80 characters)
    // and the combinations; nothing is copied when a check fails.
    bool ReportOK(const std::string& name, int selectedOnly, int chartOne, int chartTwo, std::string& message);
};

// "Vx - Axial Force" ... "Mz - Moment (Major)", by chart index.
extern const char* const kEnvelopeChartNames[6];
