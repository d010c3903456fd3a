// The input field list against the members CkyStruct and its base CkyModelData declare: a member added to
// either class and to neither the list nor the members that are not input would be lost by every undo step
// without a sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"

namespace {

// Members that are not input: copy_input leaves them alone, so undo and the copy a run works on never
// carry them.
const char* const kNotInput[] = {
    // Response spectrum run state, set by the command and the combination cache.
    "m_bResponseSpectrumRequested",
    "m_SpectrumCombSettings",
    // Run state and bookkeeping of this object, not of the model.
    "m_bInteractive",
    "m_NodeMembers", // rebuilt on demand
    "m_bSolverWnds",
    "m_bEmptyDocument",
    "m_strPath",
    "m_strModelFile",
    "m_Log",
    "m_OwnLog",
    // The user's settings, kept by undo: undo never changes them.
    "m_nUndoLevels",
    "m_bLocked",
    "m_bZVertical",
    // Derived from the input or made by a run.
    "m_DiaphragmLinks",
    "m_LoadMasses",
    // Read from the program's data files.
    "m_BarDatabases",
    // Belongs to the spectrum results it was made from.
    "m_bInertiaConverted",
    // Analysis state of the solver code.
    "m_Penalty",
    "m_nEquations",
    "m_ppEquationNumbers",
    "m_LoadVectors",
    "m_bNonlinearElements",
    "m_nLinearCombs",
    "m_bNonlinearFailed",
    "m_pSparseSolver",
    // Results.
    "m_CombResults",
    "m_RcEnvelopes",
    "m_BmRcResults",
    "m_ColumnSections",
    "m_PMSections",
    "m_ColRcResults",
    "m_RcShearResults",
    "m_WoodArmerMoments",
    "m_PlateRcResults",
    "m_EigenResults",
    "m_SpectrumResults",
    "m_EnvelopeReport",
    "m_EnvelopeDiagrams",
    "m_SteelResults",
    "m_WorkResult",
    "m_SpectrumBaseShear",
};

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// The text without comments, and with string and character literals emptied.
std::string strip_comments(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
        } else if (text[i] == '"' || text[i] == '\'') {
            const char quote = text[i];
            out += quote;
            for (++i; i < text.size() && text[i] != quote; ++i)
                if (text[i] == '\\')
                    ++i;
            out += quote;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The data members named m_... that class `name` declares directly, in declaration order: the statements
// of the class body outside nested braces whose declarator, before any initialiser, is such a name.
std::vector<std::string> declared_members(const std::string& header, const std::string& name)
{
    const std::string text = strip_comments(header);
    std::smatch head;
    if (!std::regex_search(text, head, std::regex("\\bclass " + name + "\\b[^;{]*\\{")))
        return {};
    const std::size_t start = static_cast<std::size_t>(head.position(0));
    static const std::regex access(R"(\b(public|protected|private)\s*:)");
    static const std::regex member(R"(\b(m_\w+)\s*(\[[^\]]*\])?\s*$)");
    std::vector<std::string> members;
    std::string statement;
    int depth = 0;
    bool inInitialiser = false;
    for (std::size_t i = text.find('{', start); i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (--depth == 0)
                break;
            // The end of a function body or a nested type at class level ends its statement.
            if (depth == 1 && statement.find('(') != std::string::npos) {
                statement.clear();
                inInitialiser = false;
            }
            continue;
        }
        if (depth != 1)
            continue;
        if (c == ';') {
            std::smatch m;
            const std::string s = std::regex_replace(statement, access, " ");
            if (std::regex_search(s, m, member))
                members.push_back(m[1]);
            statement.clear();
            inInitialiser = false;
        } else if (c == '=') {
            inInitialiser = true;
        } else if (!inInitialiser) {
            statement += c;
        }
    }
    return members;
}

std::vector<std::string> input_fields()
{
    std::vector<std::string> names;
    CkyStruct::ForEachInputField([&names](const char* n, auto, auto) { names.emplace_back(n); });
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

TEST(CkyStructFieldList, ParsesTheMembersOfAClassBody)
{
    const std::string header = R"(
class CkyStruct : public CkyModelData {
public:
    int GetSolver() const { return m_nSolver; }
    void Run(int m_notAMember);
    struct Nested {
        int m_nNested = 0;
    };
    Nested m_Nested; // "m_inAComment;"
    std::array<double, 3> m_dFactors{1.0, 0.0, 0.3};
    int m_nArray[4];
    std::string m_strText = "a { b; c";
protected:
    kyMesh m_Mesh{-1};
};
int m_nOutside;
)";
    EXPECT_EQ(joined(declared_members(header, "CkyStruct")), "m_Nested, m_dFactors, m_nArray, m_strText, m_Mesh");
    EXPECT_EQ(
        joined(declared_members("class CkyModelData;\nclass CkyModelData {\n    int m_nOne = 1;\n};", "CkyModelData")),
        "m_nOne");
}

TEST(CkyStructFieldList, EveryDeclaredMemberIsInputOrListedAsNotInput)
{
    const std::string basePath = std::string(OSTREL_SOURCE_DIR) + "/fem/model/CkyModelData.h";
    const std::string path = std::string(OSTREL_SOURCE_DIR) + "/fem/model/CkyStruct.h";
    const std::vector<std::string> base = declared_members(read_text(basePath), "CkyModelData");
    const std::vector<std::string> own = declared_members(read_text(path), "CkyStruct");
    ASSERT_GT(base.size(), 20u) << "no members read from " << basePath;
    ASSERT_GT(own.size(), 100u) << "no members read from " << path;
    std::vector<std::string> declared = base;
    declared.insert(declared.end(), own.begin(), own.end());
    const std::vector<std::string> input = input_fields();
    const std::set<std::string> inputSet(input.begin(), input.end());
    const std::set<std::string> notInput(std::begin(kNotInput), std::end(kNotInput));
    const std::set<std::string> declaredSet(declared.begin(), declared.end());

    std::vector<std::string> unlisted, stale, both;
    for (const std::string& m : declared)
        if (!inputSet.count(m) && !notInput.count(m))
            unlisted.push_back(m);
    for (const std::set<std::string>* names : {&inputSet, &notInput})
        for (const std::string& m : *names)
            if (!declaredSet.count(m))
                stale.push_back(m);
    for (const std::string& m : input)
        if (notInput.count(m))
            both.push_back(m);
    EXPECT_TRUE(unlisted.empty()) << "CkyStruct declares " << joined(unlisted)
                                  << ": add each to CkyStruct::ForEachInputField when it is input (undo and the "
                                     "saved input carry it), else to kNotInput in this test";
    EXPECT_TRUE(stale.empty()) << "listed but not declared in CkyStruct or CkyModelData: " << joined(stale);
    EXPECT_TRUE(both.empty()) << "listed as input and as not input: " << joined(both);
    EXPECT_EQ(inputSet.size(), input.size()) << "an input field is listed twice: " << joined(input);

    // The list reads like each class: the fields of one class come in its declaration order.
    for (const std::vector<std::string>* members : {&base, &own}) {
        const std::set<std::string> inClass(members->begin(), members->end());
        std::vector<std::string> declaredInput, listed;
        std::copy_if(members->begin(), members->end(), std::back_inserter(declaredInput),
                     [&](const std::string& m) { return inputSet.count(m) > 0; });
        std::copy_if(input.begin(), input.end(), std::back_inserter(listed),
                     [&](const std::string& m) { return inClass.count(m) > 0; });
        EXPECT_EQ(joined(listed), joined(declaredInput)) << "the input field list is not in declaration order";
    }
}

} // namespace
