/*
 * Checks the program against reference values and writes the outcome into a manual.
 * ReadVerificationProblems turns a text list into problems with their checks,
 * RunVerificationProblem opens each model in a CMainDoc, makes the listed runs and fills in the
 * value of every check, and the table functions turn the filled problems into Markdown.
 * WriteVerificationDocument joins the text files of a folder and replaces their marker lines with
 * these tables. The problems are the shared state, so they have to be read, then run, then
 * written. Errors come back as text beside a false return or inside the problem.
 */
#include "tests/verification/kyVerification.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <istream>
#include <locale>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/shell/CMainDoc.h"
#include "tools/kvsHost.h"

namespace fs = std::filesystem;

namespace {

// Removing '\r' as well lets files with Windows line ends read the same. Text made of blanks alone
// gives an empty string.
std::string trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// An empty part after the last separator is not counted: "a|b|" gives two parts, not three.
// Callers that test the number of fields therefore reject a line whose last field is empty. There
// is no escape for the separator.
std::vector<std::string> split(const std::string& s, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream is(s);
    while (std::getline(is, part, by))
        parts.push_back(trim(part));
    return parts;
}

std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> w;
    std::istringstream is(s);
    for (std::string t; is >> t;)
        w.push_back(t);
    return w;
}

// The whole text as a number in the "C" locale, else false.
bool number(const std::string& text, double& v)
{
    std::istringstream is(text);
    is.imbue(std::locale::classic());
    is >> v;
    // The failure test comes first because reading std::ws at the end of the text can itself set
    // the fail state. "12 " is accepted and "12kN" refused, since characters remain; v may have
    // been overwritten even when the result is false.
    return !is.fail() && (is >> std::ws).eof() && std::isfinite(v);
}

bool integer(const std::string& text, int& v)
{
    double d = 0.0;
    // "3.0" and "1e3" count as integers. The bound of 1e9 keeps the cast below within a 32-bit
    // int, and v is left untouched on failure.
    if (!number(text, d) || d != std::floor(d) || std::fabs(d) > 1e9)
        return false;
    v = static_cast<int>(d);
    return true;
}

// The returned position is used directly as an array index by the callers, so the order of the
// names must match the order of the values they stand for. An unknown word gives -1.
int index_of(const std::string& word, std::initializer_list<const char*> names)
{
    int i = 0;
    for (const char* n : names) {
        if (word == n)
            return i;
        ++i;
    }
    return -1;
}

// Each name needs its branch in RunVerificationProblem. The chain there has no final else, so a
// name added here alone would be accepted by the reader and then run nothing.
const std::vector<std::string> kRuns = {"static", "freq", "spectrum", "steel", "concrete"};

// The message boxes of the runs, kept for the report: a run that went wrong says so there.
class kyVerificationHost : public kyHeadlessHost {
public:
    std::string said;
    int MessageBox(const std::string& text, const std::string&, int, int, int nonInteractive) override
    {
        said += text + "\n";
        // Answering with the caller's non-interactive choice lets a run continue unattended.
        return nonInteractive;
    }
};

// Gives the first record with this number, or null. The pointer refers into the vector and holds
// as long as the vector is not changed.
template <typename T> const T* by_number(const std::vector<T>& v, int n)
{
    auto it = std::find_if(v.begin(), v.end(), [n](const T& r) { return r.number == n; });
    return it == v.end() ? nullptr : &*it;
}

// The station at `position` (a fraction of the length), within rounding.
template <typename S> const S* at_position(const std::vector<S>& stations, double position)
{
    for (const S& s : stations)
        if (std::fabs(s.position - position) < 1e-6)
            return &s;
    return nullptr;
}

double vmd_component(const kyVMD& f, int c)
{
    // The order follows the component names listed in evaluate: forces and moments at 0 to 5,
    // deflections at 6 and 7. The index is not checked here.
    const double v[] = {f.Fx, f.Fy, f.Fz, f.Mx, f.My, f.Mz, f.Dy, f.Dz};
    return v[c];
}

// Reads one quantity; an empty string when found, else why not.
std::string evaluate(const CMainDoc& d, const std::string& quantity, double& value)
{
    const std::vector<std::string> w = words(quantity);
    if (w.empty())
        return "no quantity";
    const std::string& kind = w[0];
    // n runs parallel to w: n[i] holds the integer read from word i, and words not passed through
    // ints stay 0. The range given to ints excludes its end, so ints(1, 3) reads words 1 and 2.
    std::vector<int> n(w.size(), 0);
    auto ints = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < w.size(); ++i)
            if (!integer(w[i], n[i]))
                return false;
        return true;
    };
    auto comb = [&](int c) -> const kyCombResult* {
        // Combinations are numbered from 1 in the text and from 0 in the vector. An unsolved
        // combination is treated like an absent one, so its values cannot enter a check.
        if (c < 1 || c > static_cast<int>(d.m_CombResults.size()) ||
            d.m_CombResults[static_cast<std::size_t>(c - 1)].unsolved)
            return nullptr;
        return &d.m_CombResults[static_cast<std::size_t>(c - 1)];
    };
    const auto dofs = {"UX", "UY", "UZ", "RX", "RY", "RZ"};

    if (kind == "disp" || kind == "react" || kind == "spring") {
        // disp COMB NODE DOF
        const int dof = w.size() == 4 ? index_of(w[3], dofs) : -1;
        // A wrong word count also makes dof -1, and the short circuit then protects the indexing
        // that follows. "disp 1 12 UZ" gives dof 2, combination 1 and node 12, and reads values[2]
        // of that node.
        if (dof < 0 || !ints(1, 3))
            return "expected: " + kind + " COMBINATION NODE UX|UY|UZ|RX|RY|RZ";
        const kyCombResult* r = comb(n[1]);
        if (!r)
            return "combination " + w[1] + " has no results";
        const auto& list = kind == "disp" ? r->displacements : kind == "react" ? r->reactions : r->nodalSpringReactions;
        const kyResult6Val* v = by_number(list, n[2]);
        if (!v)
            return "node " + w[2] + " has no result";
        value = v->values[dof];
        return {};
    }
    if (kind == "sumreact") {
        // sumreact COMB DOF: what every support carries, for the equilibrium of the whole model
        const int dof = w.size() == 3 ? index_of(w[2], dofs) : -1;
        if (dof < 0 || !ints(1, 2))
            return "expected: sumreact COMBINATION UX|UY|UZ|RX|RY|RZ";
        const kyCombResult* r = comb(n[1]);
        // Without this test an empty list would sum to 0 and look like a found value.
        if (!r || r->reactions.empty())
            return "combination " + w[1] + " has no reactions";
        value = 0.0;
        for (const kyResult6Val& v : r->reactions)
            value += v.values[dof];
        return {};
    }
    if (kind == "end" || kind == "at") {
        // end COMB MEMBER i|j COMPONENT; at COMB MEMBER POSITION COMPONENT
        const int c = w.size() == 5 ? index_of(w[4], {"Fx", "Fy", "Fz", "Mx", "My", "Mz", "Dy", "Dz"}) : -1;
        // Only the combination and the member are read as integers here; the fourth word is an end
        // letter or a fractional position and is examined further down.
        if (c < 0 || !ints(1, 3))
            return "expected: " + kind + " COMBINATION MEMBER " + (kind == "end" ? "i|j" : "POSITION") +
                   " Fx|Fy|Fz|Mx|My|Mz" + (kind == "at" ? "|Dy|Dz" : "");
        const kyCombResult* r = comb(n[1]);
        if (!r)
            return "combination " + w[1] + " has no results";
        if (kind == "end") {
            const kyBmEndVMD* f = by_number(r->memberEndForces, n[2]);
            // Components 6 and 7 are the deflections Dy and Dz, which this quantity does not offer
            // at a member end.
            if (!f || c > 5 || (w[3] != "i" && w[3] != "j"))
                return "member " + w[2] + " has no end force " + w[3] + " " + w[4];
            value = vmd_component(w[3] == "i" ? f->startForces : f->endForces, c);
            return {};
        }
        double position = 0.0;
        const kyBmVMD* diagram = by_number(r->memberDiagrams, n[2]);
        // A member without a diagram, a position that is not a number and a position without a
        // station all end in the same null pointer and the same message. Nothing is interpolated
        // between stations.
        const kyVMD* s = diagram && number(w[3], position) ? at_position(diagram->stations, position) : nullptr;
        if (!s)
            return "member " + w[2] + " has no station at " + w[3];
        value = vmd_component(*s, c);
        return {};
    }
    if (kind == "shell" || kind == "brick") {
        // shell COMB SHELL POINT COMPONENT (point 0 the centre, then the nodes)
        const bool shell = kind == "shell";
        const int c = w.size() == 5 ? (shell ? index_of(w[4], {"Fxx", "Fyy", "Fxy", "Mxx", "Myy", "Mxy", "Vxx", "Vyy"})
                                             : index_of(w[4], {"Sx", "Sy", "Sz", "Sxy", "Syz", "Sxz"}))
                                    : -1;
        if (c < 0 || !ints(1, 4) || n[3] < 0 || n[3] > (shell ? 4 : 8))
            return shell ? "expected: shell COMBINATION SHELL 0..4 Fxx|Fyy|Fxy|Mxx|Myy|Mxy|Vxx|Vyy"
                         : "expected: brick COMBINATION BRICK 0..8 Sx|Sy|Sz|Sxy|Syz|Sxz";
        const kyCombResult* r = comb(n[1]);
        if (!r)
            return "combination " + w[1] + " has no results";
        if (shell) {
            const kyShellStress* s = by_number(r->shell4Stresses, n[2]);
            if (!s)
                return "shell " + w[2] + " has no result";
            // The eight names cover two arrays: the first three index the membrane values, and the
            // rest are shifted by 3 into the plate values. Vxx, for example, is name 6 and
            // therefore plate component 3.
            value = c < 3 ? s->membrane[n[3]][c] : s->plate[n[3]][c - 3];
        } else {
            const kyBrickStress* s = by_number(r->brickStresses, n[2]);
            if (!s)
                return "brick " + w[2] + " has no result";
            value = s->stress[n[3]][c];
        }
        return {};
    }
    if (kind == "freq" || kind == "period") {
        if (w.size() != 2 || !ints(1, 2))
            return "expected: " + kind + " MODE";
        if (n[1] < 1 || n[1] > static_cast<int>(d.m_EigenResults.size()))
            return "mode " + w[1] + " was not found";
        // The eigenvalue is the square of the circular frequency. A value of 39.478 gives omega
        // 6.283, hence a frequency of 1 and a period of 1. An eigenvalue of 0 gives an infinite
        // period, which Passes refuses.
        const double omega = std::sqrt(d.m_EigenResults[static_cast<std::size_t>(n[1] - 1)].eigenvalue);
        value = kind == "freq" ? omega / (2.0 * M_PI) : 2.0 * M_PI / omega;
        return {};
    }
    if (kind == "baseshear") {
        const int dof = w.size() == 2 ? index_of(w[1], dofs) : -1;
        if (dof < 0)
            return "expected: baseshear UX|UY|UZ|RX|RY|RZ";
        if (d.m_SpectrumResults.empty())
            return "no response spectrum results";
        // The sign is dropped, so the reference of such a check has to be entered as a positive
        // number.
        value = std::fabs(d.m_SpectrumBaseShear.values[dof]);
        return {};
    }
    if (kind == "steel") {
        // steel MEMBER FIELD, of the member's own section (checked first)
        const int c =
            w.size() == 3
                ? index_of(w[2], {"phiPn", "phiMnx", "phiMny", "phiVnx", "phiVny", "ratio", "Pu", "Mux", "Cb"})
                : -1;
        if (c < 0 || !ints(1, 2))
            return "expected: steel MEMBER phiPn|phiMnx|phiMny|phiVnx|phiVny|ratio|Pu|Mux|Cb";
        const kySteelResult* s = by_number(d.m_SteelResults, n[1]);
        if (!s || s->sections.empty())
            return "member " + w[1] + " has no steel result";
        const kySteelSectionResult& r = s->sections.front();
        const double v[] = {r.phiPn, r.phiMnx, r.phiMny, r.phiVnx, r.phiVny, r.criticalRatio, r.Pu, r.Mux, r.Cb};
        value = v[c];
        return {};
    }
    if (kind == "rcbeam" || kind == "rcshear") {
        // rcbeam MEMBER POSITION topAs|bottomAs|topMu|bottomMu; rcshear MEMBER POSITION phiVc|spacing|Vu
        const bool flexure = kind == "rcbeam";
        // Both kinds share the member and position syntax but have their own component names and
        // result lists, so c is meaningful only together with flexure.
        const int c = w.size() == 4 ? (flexure ? index_of(w[3], {"topAs", "bottomAs", "topMu", "bottomMu"})
                                               : index_of(w[3], {"phiVc", "spacing", "Vu"}))
                                    : -1;
        double position = 0.0;
        if (c < 0 || !ints(1, 2) || !number(w[2], position))
            return flexure ? "expected: rcbeam MEMBER POSITION topAs|bottomAs|topMu|bottomMu"
                           : "expected: rcshear MEMBER POSITION phiVc|spacing|Vu";
        if (flexure) {
            const kyBmRcResult* r = by_number(d.m_BmRcResults, n[1]);
            const kyBmReinf* s = r ? at_position(r->stations, position) : nullptr;
            if (!s)
                return "member " + w[1] + " has no beam design at " + w[2];
            const double v[] = {s->topAs, s->bottomAs, s->topMoment, s->bottomMoment};
            value = v[c];
        } else {
            const kyRcShearResult* r = by_number(d.m_RcShearResults, n[1]);
            const kyShearReinf* s = r ? at_position(r->stations, position) : nullptr;
            if (!s)
                return "member " + w[1] + " has no shear design at " + w[2];
            const double v[] = {s->phiVc, s->spacing, s->shear};
            value = v[c];
        }
        return {};
    }
    if (kind == "rcplate") {
        // rcplate SHELL POINT BotAsx|BotAsy|TopAsx|TopAsy
        const int c = w.size() == 4 ? index_of(w[3], {"BotAsx", "BotAsy", "TopAsx", "TopAsy"}) : -1;
        if (c < 0 || !ints(1, 3) || n[2] < 0 || n[2] > 4)
            return "expected: rcplate SHELL 0..4 BotAsx|BotAsy|TopAsx|TopAsy";
        const kyPlateRcResult* r = by_number(d.m_PlateRcResults, n[1]);
        if (!r)
            return "shell " + w[1] + " has no plate design";
        // Point 0 to 4 picks the row and the component name the column. No combination is named,
        // as the design results are kept per shell.
        value = r->As[n[2]][c];
        return {};
    }
    return "unknown quantity \"" + kind + "\"";
}

// A bare '|' inside a label or title would start a new column in a Markdown table, so it is
// escaped.
std::string markdown_cell(const std::string& s)
{
    std::string out;
    for (char c : s)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// Differences in fixed figures, so that rounding noise reads as 0.0000 %; tolerances as entered.
std::string percent(double fraction, bool fixed = true)
{
    char buf[40];
    // Without the cut-off a difference of -3e-7 would print as "-0.0000 %". A tolerance skips it
    // and keeps its short form: 0.005 gives "0.5 %".
    const double p = fixed && std::fabs(fraction) < 5e-7 ? 0.0 : fraction * 100.0;
    std::snprintf(buf, sizeof buf, fixed ? "%.4f %%" : "%.3g %%", p);
    return buf;
}

} // namespace

// Dividing by the magnitude keeps the sign meaningful for negative references: a value of -49
// against -50 gives +0.02, meaning algebraically larger. The reader refuses a reference of 0,
// which would make the division meaningless.
double kyVerificationCheck::Difference() const
{
    return (value - reference) / std::fabs(reference);
}

// A difference equal to the tolerance still passes. The finite test is needed because a quantity
// can be found and yet be infinite or NaN.
bool kyVerificationCheck::Passes() const
{
    return found && std::isfinite(value) && std::fabs(Difference()) <= tolerance;
}

// Reading stops at the first bad line. The error then names that line, and problems keeps what was
// read before it, so the list is to be used only after a true return.
bool ReadVerificationProblems(std::istream& is, std::vector<kyVerificationProblem>& problems, std::string& error)
{
    problems.clear();
    std::string text;
    int line = 0;
    // Returning false lets each error leave the reader in one statement. The current value of line
    // goes into the message, with blank and comment lines counted too.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    };
    while (std::getline(is, text)) {
        ++line;
        const std::string t = trim(text);
        if (t.empty() || t[0] == '#')
            continue;
        const std::vector<std::string> f = split(t, '|');
        const std::vector<std::string> head = words(f[0]);
        if (head.size() == 2 && head[0] == "problem") {
            // problem ID | title | model.kxm | runs
            if (f.size() != 4 || f[1].empty() || f[2].empty())
                return fail("expected: problem ID | title | model | runs");
            kyVerificationProblem p;
            p.line = line;
            p.id = head[1];
            p.title = f[1];
            p.model = f[2];
            p.runs = words(f[3]);
            for (const std::string& r : p.runs)
                if (std::find(kRuns.begin(), kRuns.end(), r) == kRuns.end())
                    return fail("unknown run \"" + r + "\"");
            for (const kyVerificationProblem& q : problems)
                if (q.id == p.id)
                    return fail("problem " + p.id + " is listed twice");
            problems.push_back(p);
        } else if (head.size() == 1 && head[0] == "check") {
            // check | label | quantity | reference | tolerance %
            if (problems.empty())
                return fail("a check before any problem");
            if (f.size() != 5)
                return fail("expected: check | label | quantity | reference | tolerance %");
            kyVerificationCheck c;
            c.line = line;
            c.label = f[1];
            c.quantity = f[2];
            std::string tol = f[4];
            if (!number(f[3], c.reference) || c.reference == 0.0)
                return fail("the reference must be a number other than 0");
            // The sign is required so that a bare number cannot be mistaken for a fraction. For
            // "0.5 %" the last character is cut off, the rest is trimmed to 0.5, and the division
            // below stores 0.005.
            if (tol.empty() || tol.back() != '%' || !number(trim(tol.substr(0, tol.size() - 1)), c.tolerance) ||
                c.tolerance <= 0.0)
                return fail("the tolerance must be a positive percentage");
            c.tolerance /= 100.0;
            problems.back().checks.push_back(c);
        } else {
            return fail("expected a problem or a check");
        }
    }
    // Checks follow their problem, so a missing one shows only after the whole text is read. The
    // line is set back so that the message points at the problem, not at the end of the file.
    for (const kyVerificationProblem& p : problems)
        if (p.checks.empty()) {
            line = p.line;
            return fail("problem " + p.id + " has no check");
        }
    return true;
}

// False means that the model could not be copied or opened and no check was evaluated. True means
// that the runs were attempted, not that they succeeded: runError then holds whatever they
// reported, and each check has its own error.
bool RunVerificationProblem(kyVerificationProblem& p, const fs::path& models, const fs::path& work)
{
    std::error_code ec;
    fs::create_directories(work, ec);
    // The document opens this copy, overwritten on each call, and not the file in the models
    // folder. A failure to create the work folder surfaces here as a failed copy.
    const fs::path copy = work / p.model;
    if (!fs::copy_file(models / p.model, copy, fs::copy_options::overwrite_existing, ec)) {
        p.runError = "cannot copy " + (models / p.model).string() + ": " + ec.message();
        return false;
    }
    kyVerificationHost host;
    // The order of these declarations matters: the document is destroyed first, then the scope,
    // then the host, so a message raised while the document closes still finds a live host.
    kyScopedHost scope(host);
    auto doc = std::make_unique<CMainDoc>();
    doc->m_bBatchMode = 1;
    if (!doc->OpenModelFile(copy.string())) {
        p.runError = "cannot open " + copy.string() + "\n" + host.said;
        return false;
    }
    // Clearing before the runs means that the checks cannot be answered by results that came in
    // with the opened model.
    doc->ClearResult();
    // Runs are made in the order listed, on the same document, so a run that builds on another has
    // to come after it in the problem's line.
    for (const std::string& run : p.runs) {
        if (run == "static")
            doc->RunStaticAnalysis(false);
        else if (run == "freq")
            doc->RunFrequencyAnalysis({});
        else if (run == "spectrum")
            doc->RunResponseSpectrumAnalysis(false);
        else if (run == "steel")
            doc->RunSteelDesign();
        else if (run == "concrete")
            doc->RunConcreteDesign();
    }
    p.runError = host.said;
    for (kyVerificationCheck& c : p.checks) {
        c.error = evaluate(*doc, c.quantity, c.value);
        c.found = c.error.empty();
    }
    return true;
}

std::string FormatVerificationNumber(double v)
{
    // The buffer is large enough because the whole-number form is used below 1e9 only. For
    // example, 0.0005 prints as 5.00000e-04, 123456.7 as 123457 and 12.34567 as 12.3457; zero
    // takes the last form.
    char buf[40];
    const double a = std::fabs(v);
    if (a != 0.0 && (a < 1e-3 || a >= 1e9))
        std::snprintf(buf, sizeof buf, "%.5e", v);
    else if (a >= 1e5)
        std::snprintf(buf, sizeof buf, "%.0f", v); // forces of a building read best whole
    else
        std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string VerificationTable(const kyVerificationProblem& p)
{
    std::ostringstream os;
    os << "| Quantity | Reference | Ostrel | Difference | Tolerance | Result |\n";
    // The dashes set the columns' shares of the page's width.
    os << "|------------------------------|----------:|----------:|---------:|--------:|-------|\n";
    for (const kyVerificationCheck& c : p.checks) {
        os << "| " << markdown_cell(c.label) << " | " << FormatVerificationNumber(c.reference) << " | ";
        if (c.found)
            os << FormatVerificationNumber(c.value) << " | " << percent(c.Difference()) << " | ";
        else
            os << "none | | ";
        os << percent(c.tolerance, false) << " | " << (c.Passes() ? "passes" : "**FAILS**") << " |\n";
    }
    return os.str();
}

std::string VerificationSummary(const std::vector<kyVerificationProblem>& problems)
{
    std::ostringstream os;
    os << "| Problem | Title | Checks | Largest difference | Result |\n";
    os << "|-------|----------------------------------|------:|-----------:|-------|\n";
    for (const kyVerificationProblem& p : problems) {
        double largest = 0.0;
        bool passes = true;
        for (const kyVerificationCheck& c : p.checks) {
            passes = passes && c.Passes();
            // Checks without a value do not enter the largest difference, yet they still turn the
            // result to a failure above. A NaN difference also leaves largest unchanged, because
            // std::max keeps its first argument when the comparison is false.
            if (c.found)
                largest = std::max(largest, std::fabs(c.Difference()));
        }
        os << "| " << p.id << " | " << markdown_cell(p.title) << " | " << p.checks.size() << " | " << percent(largest)
           << " | " << (passes ? "passes" : "**FAILS**") << " |\n";
    }
    return os.str();
}

namespace {

// The sketches are drawn at about 150 pixels to the inch: "{width=Npx}" in CSS pixels of 1/96 in, from the
// width in the PNG's header; empty when it cannot be read.
std::string sketch_width(const fs::path& png)
{
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    // The width is stored as four bytes, highest first, right behind the chunk name tested here.
    // The multiplication below comes before the integer division: 1200 pixels give 1200 * 96 / 150
    // = 768.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::string(header + 12, header + 16) != "IHDR")
        return {};
    const unsigned long width = (header[16] << 24UL) | (header[17] << 16UL) | (header[18] << 8UL) | header[19];
    return "{width=" + std::to_string(width * 96 / 150) + "px}";
}

} // namespace

// The text is written to the stream as it is produced, so after a false return the stream already
// holds part of the document and should be discarded. An empty sketches path leaves the pictures
// out.
bool WriteVerificationDocument(const std::vector<kyVerificationProblem>& problems, const fs::path& texts,
                               const std::string& version, std::ostream& os, std::string& error,
                               const fs::path& sketches)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(texts, ec))
        if (e.is_regular_file() && e.path().extension() == ".md")
            files.push_back(e.path());
    if (ec) {
        error = "cannot read " + texts.string() + ": " + ec.message();
        return false;
    }
    // A directory is listed in no defined order, so the file names decide the order of the
    // chapters.
    std::sort(files.begin(), files.end());
    std::map<std::string, int> placed;
    const std::string results = "<!-- results ", summary = "<!-- summary -->", close = " -->";
    const std::string build = "<!-- version -->";
    for (const fs::path& f : files) {
        std::ifstream in(f);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::string t = trim(line);
            if (t == summary) {
                os << VerificationSummary(problems);
            } else if (t == build) {
                os << "The numbers of this manual are those of Ostrel " << version << ".\n";
            } else if (t.rfind(results, 0) == 0 && t.size() > results.size() + close.size() &&
                       t.compare(t.size() - close.size(), close.size(), close) == 0) {
                // The length test above was strict, so the prefix and the suffix cannot overlap
                // and at least one character remains for the ID.
                const std::string id = t.substr(results.size(), t.size() - results.size() - close.size());
                auto p = std::find_if(problems.begin(), problems.end(),
                                      [&](const kyVerificationProblem& q) { return q.id == id; });
                if (p == problems.end()) {
                    error = f.filename().string() + " names the unknown problem " + id;
                    return false;
                }
                os << VerificationTable(*p);
                ++placed[id];
            } else {
                os << line << '\n';
                // A problem's heading, "## ID title", is followed by its sketch where there is one.
                const std::string id = t.rfind("## ", 0) == 0 ? t.substr(3, t.find(' ', 3) - 3) : std::string();
                // "## B1 Cantilever" gives the ID "B1"; a heading of one word gives that word.
                // Other headings of this level are tried too and simply find no picture.
                const fs::path sketch = sketches / (id + ".png");
                if (!sketches.empty() && !id.empty() && fs::is_regular_file(sketch, ec))
                    os << "\n![The model of " << id << " with its supports and the loads of its first case, drawn by "
                       << "Ostrel](" << sketch.generic_string() << ")" << sketch_width(sketch) << "\n";
            }
        }
        // The blank line keeps the last paragraph of one file from running into the first line of
        // the next.
        os << '\n';
    }
    // Looking up an ID that was not placed creates a count of 0, so a forgotten table and a
    // repeated one are both refused.
    for (const kyVerificationProblem& p : problems)
        if (placed[p.id] != 1) {
            error = "problem " + p.id + " needs exactly one \"<!-- results " + p.id + " -->\" in " + texts.string();
            return false;
        }
    return true;
}
