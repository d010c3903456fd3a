/*
 * Holds the choices of the report contents dialog between opening and OK. Open copies the record's
 * flags and the case and combination flags into parallel label and tick lists, SelectAll and
 * ReadWidth change the copies, and Store writes them back by position. Open and Store walk the
 * same table of spans, which ties each section list to its run of flags in kyReport.
 * SelectAllForBatchProcess goes round the copies and sets the flags directly.
 */
#include "dialogs/core/results/kyReportChoice.h"

#include "dialogs/core/kyFormModel.h"

const char* const kReportListHeadings[kyReportChoice::kListCount] = {
    "General:", "Geometry:", "Loads cases:", "Loads", "Loads combinations:", "Output items:"};

namespace {

// Where each section list starts in the record's flags, and how many it holds.
struct SectionSpan {
    kyReportChoice::List list;
    int first;
    int count;
};
// The spans lie end to end: 0 + 8 = 8, 8 + 12 = 20, 20 + 7 = 27. The assertion compares the last
// sum, 47, with the flag count; a flag added to one list shifts the starts of the later ones.
constexpr SectionSpan kSpans[] = {{kyReportChoice::kGeneral, 0, 8},
                                  {kyReportChoice::kGeometry, 8, 12},
                                  {kyReportChoice::kLoads, 20, 7},
                                  {kyReportChoice::kOutput, 27, 20}};
static_assert(27 + 20 == kyReport::kFlagCount);

} // namespace

void kyReportChoice::Open(const kyReport& record, const std::vector<kyLoadCase>& cases,
                          const std::vector<kyLoadComb>& combs)
{
    report = record;
    selectedOnly = record.bSelectedOnly;
    tableWidth = record.nTableWidth < 0 ? 0u : static_cast<unsigned>(record.nTableWidth);
    textFormat = record.bHtml;
    // Emptied first, since the loops below append and a second Open would otherwise double the
    // entries.
    for (int l = 0; l < kListCount; ++l) {
        labels[l].clear();
        ticked[l].clear();
    }
    for (const SectionSpan& s : kSpans)
        for (int k = s.first; k < s.first + s.count; ++k) {
            labels[s.list].push_back(kyReport::flagTexts[k]);
            ticked[s.list].push_back(record.*kyReport::flagFields[k] != 0);
        }
    for (const kyLoadCase& c : cases) {
        labels[kLoadCases].push_back(c.label);
        ticked[kLoadCases].push_back(c.inReport != 0);
    }
    for (const kyLoadComb& c : combs) {
        labels[kLoadCombs].push_back(c.label);
        ticked[kLoadCombs].push_back(c.inReport != 0);
    }
}

void kyReportChoice::SelectAll(bool tick)
{
    for (int l = 0; l < kListCount; ++l)
        ticked[l].assign(labels[l].size(), tick);
}

bool kyReportChoice::ReadWidth(const std::string& text, std::string& message)
{
    // Parsed into a local, so a refused text leaves tableWidth as it was.
    unsigned width = tableWidth;
    const kyFormField field = Ranged(UnsignedField(3414, "", &width), 300, 3000);
    if (auto failure = StoreFieldText(field, text)) {
        message = *failure;
        return false;
    }
    tableWidth = width;
    return true;
}

void kyReportChoice::Store(kyReport& record, std::vector<kyLoadCase>& cases, std::vector<kyLoadComb>& combs) const
{
    // The copy taken in Open goes back first and the edited choices on top; the other order would
    // undo them. Changes made to the record since Open are overwritten.
    record = report;
    record.bSelectedOnly = selectedOnly;
    record.nTableWidth = static_cast<int>(tableWidth);
    record.bHtml = textFormat;
    for (const SectionSpan& s : kSpans)
        for (int k = 0; k < s.count && k < static_cast<int>(ticked[s.list].size()); ++k)
            record.*kyReport::flagFields[s.first + k] = ticked[s.list][k] ? 1 : 0;
    // Matched by position, so the cases must keep their order between Open and Store. Cases beyond
    // the ticked list are left untouched.
    for (std::size_t i = 0; i < cases.size() && i < ticked[kLoadCases].size(); ++i)
        cases[i].inReport = ticked[kLoadCases][i] ? 1 : 0;
    for (std::size_t i = 0; i < combs.size() && i < ticked[kLoadCombs].size(); ++i)
        combs[i].inReport = ticked[kLoadCombs][i] ? 1 : 0;
}

void kyReportChoice::SelectAllForBatchProcess(kyReport& record, std::vector<kyLoadCase>& cases,
                                              std::vector<kyLoadComb>& combs, unsigned tableWidth)
{
    for (auto field : kyReport::flagFields)
        record.*field = 1;
    record.bSelectedOnly = 0;
    record.nTableWidth = static_cast<int>(tableWidth);
    record.bHtml = 0;
    for (kyLoadCase& c : cases)
        c.inReport = 1;
    for (kyLoadComb& c : combs)
        c.inReport = 1;
}
