// The verification problems: a list of models with the runs each needs and the quantities checked on it, each
// against a reference worked out by hand with its tolerance; the run of the program on them and the tables of
// the verification manual made from that run.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct kyVerificationCheck {
    int line = 0;         // in the problem list, for messages
    std::string label;    // what is compared, with its unit
    std::string quantity; // the program's result to read, e.g. "disp 1 2 UY"
    double reference = 0.0;
    double tolerance = 0.0; // relative, as a fraction
    // Filled by the run.
    bool found = false;
    std::string error; // why the quantity could not be read
    double value = 0.0;

    double Difference() const; // relative to the reference, signed
    bool Passes() const;
};

struct kyVerificationProblem {
    int line = 0;
    std::string id; // "VM01"
    std::string title;
    std::string model;             // file name inside the models folder
    std::vector<std::string> runs; // static, freq, spectrum, steel, concrete, in this order of use
    std::vector<kyVerificationCheck> checks;
    std::string runError; // what the runs said went wrong
};

// Reads the problem list; false with `error` naming the line when it is not well formed.
bool ReadVerificationProblems(std::istream& is, std::vector<kyVerificationProblem>& problems, std::string& error);

// Copies the model into `work`, runs it and reads every check's value. False when the model could not be
// opened; a quantity that cannot be read fails its check with the reason.
bool RunVerificationProblem(kyVerificationProblem& p, const std::filesystem::path& models,
                            const std::filesystem::path& work);

// Six significant figures; whole numbers from 100,000 on, exponents below 0.001 and from 1e9 on.
std::string FormatVerificationNumber(double v);

// The table of one problem's checks, and the summary of all, in Markdown.
std::string VerificationTable(const kyVerificationProblem& p);
std::string VerificationSummary(const std::vector<kyVerificationProblem>& problems);

// The manual: the texts of `texts` (*.md in name order) with "<!-- results ID -->" replaced by that problem's
// table, "<!-- summary -->" by the summary and "<!-- version -->" by a sentence naming the program's `version`;
// a heading "## ID title" is followed by the sketch `sketches`/ID.png where there is one. False with `error`
// when a text names no known problem, or a problem has no text or two.
bool WriteVerificationDocument(const std::vector<kyVerificationProblem>& problems, const std::filesystem::path& texts,
                               const std::string& version, std::ostream& os, std::string& error,
                               const std::filesystem::path& sketches = {});
