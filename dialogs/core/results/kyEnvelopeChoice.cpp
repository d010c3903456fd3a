/*
 * Holds a working copy of an envelope definition while it is edited. Open fills the matching lists
 * of labels and ticks and so must run first; SelectAll rewrites the ticks, and OK turns them back
 * into the copy's list of combinations. ReportOK checks and stores the chart settings, then ends
 * in OK.
 */
#include "dialogs/core/results/kyEnvelopeChoice.h"

#include "tools/kvsText.h"

const char* const kEnvelopeChartNames[6] = {"Vx - Axial Force", "Vy - Shear Force (Major)", "Vz - Shear Force (Minor)",
                                            "Mx - Torsion",     "My - Moment (Minor)",      "Mz - Moment (Major)"};

namespace {

const char* const kNoCombination = "Envelope must include at least one load combination.";

} // namespace

void kyEnvelopeChoice::Open(const kyEnvelopeReport& report, const std::vector<kyLoadComb>& combs)
{
    selection = report;
    labels.clear();
    ticked.clear();
    for (const kyLoadComb& c : combs) {
        labels.push_back(c.label);
        bool named = false;
        for (const std::string& l : report.combinations)
            named = named || EqualNoCase(l, c.label);
        ticked.push_back(named);
    }
}

void kyEnvelopeChoice::SelectAll(bool tick)
{
    ticked.assign(labels.size(), tick);
}

bool kyEnvelopeChoice::OK(std::string& message)
{
    // The list is rebuilt from the ticks alone, so names that matched no combination in Open drop
    // out here.
    selection.combinations.clear();
    for (std::size_t i = 0; i < labels.size() && i < ticked.size(); ++i)
        if (ticked[i])
            selection.combinations.push_back(labels[i]);
    if (selection.combinations.empty()) {
        message = kNoCombination;
        return false;
    }
    return true;
}

bool kyEnvelopeChoice::ReportOK(const std::string& name, int selectedOnly, int chartOne, int chartTwo,
                                std::string& message)
{
    if (utf8_length(name) > 80) {
        message = "Enter no more than 80 characters.";
        return false;
    }
    if (chartOne < 0 || chartOne > 5) {
        message = "Invalid diagram for chart one";
        return false;
    }
    if (chartTwo < 0 || chartTwo > 5) {
        message = "Invalid diagram for chart two";
        return false;
    }
    // These four fields are stored before OK looks at the ticks, so they stay changed in the copy
    // even when OK returns false.
    selection.label = name;
    selection.selectedOnly = selectedOnly;
    selection.chartOne = chartOne;
    selection.chartTwo = chartTwo;
    return OK(message);
}
