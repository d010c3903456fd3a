// Runs the verification problems and compares each result with its reference; with --document, also writes the
// verification manual with the tables of this run.
//   ostrel-verify PROBLEMS MODELS [--document TEXTS OUT.md [--build-stamp FILE] [--sketches DIR]] [--keep-going]
// The document names the build by the version, the commit the stamp file names and the date of the run.
// Exit 0 when every check is within its tolerance, 1 when one is not (0 with --keep-going once the document
// is written), 2 when the problems, a model or the texts cannot be read.
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/shell/kvsVersion.h"
#include "tests/verification/kyVerification.h"

namespace fs = std::filesystem;

namespace {

int usage()
{
    std::cerr << "usage: ostrel-verify PROBLEMS MODELS [--document TEXTS OUT.md [--build-stamp FILE] [--sketches DIR]] "
                 "[--keep-going]\n";
    return 2;
}

// The document replaces its old copy only once it is complete.
// "Version 0.1 (Build 0.1.0), commit 1a2b3c4 of 2026-12-01, run on 2026-12-02": the stamp's line, when there
// is one, and today's date.
std::string build_text(const fs::path& stamp)
{
    std::string text = OstrelVersionText();
    std::ifstream in(stamp);
    std::string commit;
    if (!stamp.empty() && std::getline(in, commit) && !commit.empty())
        text += ", " + commit;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char date[16] = {};
    if (gmtime_r(&now, &utc) && std::strftime(date, sizeof date, "%Y-%m-%d", &utc) > 0)
        text += std::string(", run on ") + date;
    return text;
}

bool write_document(const std::vector<kyVerificationProblem>& problems, const fs::path& texts, const fs::path& out,
                    const fs::path& stamp, const fs::path& sketches)
{
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    const fs::path part = out.string() + ".part";
    std::string error;
    bool ok = false;
    {
        std::ofstream os(part, std::ios::binary);
        ok = os.is_open() && WriteVerificationDocument(problems, texts, build_text(stamp), os, error, sketches);
        os.close();
        ok = ok && !os.fail();
    }
    if (ok)
        fs::rename(part, out, ec);
    if (!ok || ec) {
        fs::remove(part, ec);
        std::cerr << "ostrel-verify: cannot write " << out.string() << (error.empty() ? "" : ": " + error) << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool keepGoing = false;
    fs::path texts, document, stamp, sketches;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--keep-going")
            keepGoing = true;
        else if (args[i] == "--document" && i + 2 < args.size()) {
            texts = args[i + 1];
            document = args[i + 2];
            i += 2;
        } else if (args[i] == "--build-stamp" && i + 1 < args.size()) {
            stamp = args[++i];
        } else if (args[i] == "--sketches" && i + 1 < args.size()) {
            sketches = args[++i];
        } else if (args[i].rfind("--", 0) == 0)
            return usage();
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2)
        return usage();

    std::ifstream list(positional[0]);
    std::vector<kyVerificationProblem> problems;
    std::string error;
    if (!list.is_open()) {
        std::cerr << "ostrel-verify: cannot open " << positional[0] << "\n";
        return 2;
    }
    if (!ReadVerificationProblems(list, problems, error)) {
        std::cerr << "ostrel-verify: " << positional[0] << ", " << error << "\n";
        return 2;
    }

    // The runs write their logs and result files, and read the spectrum library, in a folder of their own.
    const fs::path work = fs::temp_directory_path() / ("ostrel-verify-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(work, ec);
    setenv("XDG_DATA_HOME", work.c_str(), 1);
    setenv("XDG_CONFIG_HOME", work.c_str(), 1);

    int checks = 0, failed = 0;
    bool unreadable = false;
    std::cout << "Ostrel " << OstrelVersionText() << "\n";
    for (kyVerificationProblem& p : problems) {
        if (!RunVerificationProblem(p, positional[1], work / p.id)) {
            std::cerr << "ostrel-verify: " << p.id << ": " << p.runError << "\n";
            unreadable = true;
        }
        for (const kyVerificationCheck& c : p.checks) {
            ++checks;
            const bool passes = c.Passes();
            failed += passes ? 0 : 1;
            std::cout << p.id << " " << c.label << ": reference " << FormatVerificationNumber(c.reference);
            if (c.found)
                std::cout << ", program " << FormatVerificationNumber(c.value) << ", difference "
                          << FormatVerificationNumber(100.0 * c.Difference()) << " %";
            else
                std::cout << ", no result (" << c.error << ")";
            std::cout << ", tolerance " << FormatVerificationNumber(100.0 * c.tolerance)
                      << " %: " << (passes ? "passes" : "FAILS") << "\n";
        }
        if (!p.runError.empty() && !p.checks.empty() && !p.checks.front().Passes())
            std::cout << p.id << " the runs said:\n" << p.runError;
    }
    fs::remove_all(work, ec);

    if (failed == 0)
        std::cout << "All " << checks << " checks within their tolerance\n";
    else
        std::cout << failed << " of " << checks << " checks outside their tolerance\n";
    if (!document.empty() && !write_document(problems, texts, document, stamp, sketches))
        return 2;
    if (unreadable)
        return 2;
    return failed == 0 || (keepGoing && !document.empty()) ? 0 : 1;
}
