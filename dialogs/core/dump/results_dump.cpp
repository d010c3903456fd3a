// Developer tool: one result table of a model as tab-separated text, for golden tests and for reading
// results without the program. The model is analysed first (static; frequency for the modal tables,
// the response spectrum analysis for the spectrum tables, the concrete design for its tables); the run's
// log and side files go beside the model.
//
//   results_dump CODE COMBINATION MODEL.kxm [ENTITY]
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/shell/CMainDoc.h"
#include "dialogs/core/results/kyResultTableBuilder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

int Fail(const std::string& message)
{
    std::cerr << "results_dump: " << message << '\n';
    return 1;
}

bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < -1000000 || v > 1000000)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool needs_modes(int code)
{
    return code == 20 || code == 21;
}

bool needs_spectrum(int code)
{
    return (code >= 34 && code <= 50) || code == 52 || code == 54;
}

bool needs_concrete(int code)
{
    return code >= 22 && code <= 27;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
        return Fail("usage: results_dump CODE COMBINATION MODEL.kxm [ENTITY]");
    int code = 0, comb = 0, entity = 0;
    if (!ParseInt(argv[1], code) || code < 0 || code > 57)
        return Fail(std::string("invalid result code ") + argv[1]);
    if (!ParseInt(argv[2], comb))
        return Fail(std::string("invalid combination ") + argv[2]);
    if (argc == 5 && !ParseInt(argv[4], entity))
        return Fail(std::string("invalid entity ") + argv[4]);

    kyHeadlessHost host; //: messages to stderr, questions answered as a batch run does
    kyScopedHost scope(host);
    CMainDoc doc;
    doc.m_bBatchMode = 1;
    doc.m_bInteractive = false;
    if (!doc.OpenModelFile(argv[3]))
        return Fail(std::string("cannot read ") + argv[3]);
    doc.ClearResult();
    try {
        if (code != 28) {
            if (needs_modes(code)) {
                doc.RunFrequencyAnalysis({});
            } else if (needs_spectrum(code)) {
                doc.RunFrequencyAnalysis({});
                doc.RunResponseSpectrumAnalysis(false);
                doc.GetResponseSpectrumResults();
            } else {
                doc.RunStaticAnalysis(false);
                if (needs_concrete(code))
                    doc.RunConcreteDesign();
            }
        }
        std::cout << ResultTableToTsv(BuildResultTable(doc, code, comb, entity));
    } catch (const kyException& e) {
        return Fail(e.message);
    }
    return 0;
}
