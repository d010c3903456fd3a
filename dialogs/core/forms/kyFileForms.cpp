/*
 * Describes the dialogs for appending a model, importing DXF, generating source code, general
 * information and the about box, and checks the input of two of them. Each Describe returns fields
 * that point at the form's members, so the form has to outlive the description. Init prepares
 * opening values, and Check returns nothing or the control at fault with a message. The name
 * helpers serve the code generation: one proposes a class name from a model's path, the others
 * test names.
 */
#include "dialogs/core/forms/kyFileForms.h"

#include <filesystem>
#include <fstream>

#include "app/codegen/CCalcyonCodeGenerator.h"
#include "app/shell/kvsVersion.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

namespace {

std::string LengthLabel(const kyUnit* unit)
{
    // The null test comes first, as the others read through the pointer, and the index is checked
    // before it reaches UnitNames. No usable unit gives an empty label, not an error.
    if (!unit || unit->unitIndex[UC_LENGTH] < 0 || unit->unitIndex[UC_LENGTH] >= kUnitCount)
        return std::string();
    return UnitNames[unit->unitIndex[UC_LENGTH]];
}

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    // A character other than a blank or tab exists here, so the second search cannot fail. For "
    // ab " the positions are 2 and 3, giving length 3 - 2 + 1 = 2.
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

// Append file.

enum {
    IDC_APPEND_X = 3001,
    IDC_APPEND_Y,
    IDC_APPEND_Z,
    IDC_COPY_LOADS,
    IDC_MERGE,
    IDC_START_NODE,
    IDC_START_MEMBER,
    IDC_START_SHELL,
    IDC_START_BRICK,
    IDC_FILE_NAME
};

kyFormDesc kyAppendFileForm::Describe()
{
    const std::string u = LengthLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Append File";
    kyFormField file = TextField(IDC_FILE_NAME, "File name:", &m_strFileName);
    kyFileRequest open;
    open.title = "Append File";
    open.save = false;
    open.filters = {{"Ostrel Files (*.kxm)", "*.kxm"}, {"All files (*.*)", "*"}};
    file.browse = open;
    d.fields = {
        file,
        GroupField("Insertion Point"),
        RealField(IDC_APPEND_X, "X:", &m_dX, u),
        RealField(IDC_APPEND_Y, "Y:", &m_dY, u),
        RealField(IDC_APPEND_Z, "Z:", &m_dZ, u),
        EndGroupField(),
        FlagField(IDC_COPY_LOADS, "Copy attached loads", &m_bCopyLoads),
        GroupField("Node and Element Numbering"),
        FlagField(IDC_MERGE, "Merge nodes and elements", &m_bMerge),
        Ranged(IntField(IDC_START_NODE, "Start Node Id:", &m_nStartNodeId), 1, 1000000000),
        Ranged(IntField(IDC_START_MEMBER, "Start Member Id:", &m_nStartMemberId), 1, 1000000000),
        Ranged(IntField(IDC_START_SHELL, "Start Shell Id:", &m_nStartShellId), 1, 1000000000),
        Ranged(IntField(IDC_START_BRICK, "Start Brick Id:", &m_nStartBrickId), 1, 1000000000),
        EndGroupField(),
        LabelField("Note:\nThe following items in the input file will not be processed:\n   Analysis Options\n   "
                   "Concrete Model Design Criteria\n   Steel Model Design Criteria"),
    };
    return d;
}

std::optional<kyFormFailure> kyAppendFileForm::Check()
{
    // Tested in the order node, member, shell, brick, so the first number below its minimum is the
    // one reported. With a minimum of 101, 100 is refused and 101 passes. The ranges in Describe
    // hold only the fixed floor of 1; these minimums come from the form's members.
    const struct {
        int value, minimum, id;
        const char* word;
    } starts[] = {{m_nStartNodeId, m_nMinNodeId, IDC_START_NODE, "Node"},
                  {m_nStartMemberId, m_nMinMemberId, IDC_START_MEMBER, "Member"},
                  {m_nStartShellId, m_nMinShellId, IDC_START_SHELL, "Shell"},
                  {m_nStartBrickId, m_nMinBrickId, IDC_START_BRICK, "Brick"}};
    for (const auto& s : starts)
        if (s.value < s.minimum)
            return kyFormFailure{s.id, kyFormat("Start %s Id must be greater than or equal to %d", s.word, s.minimum)};
    std::error_code ec;
    std::ifstream in;
    // A directory can open as a stream on some platforms, so only a regular file is tried. The
    // error_code overload returns false where the other would throw, which sends an unreachable
    // path to the failure below.
    if (std::filesystem::is_regular_file(m_strFileName, ec))
        in.open(m_strFileName, std::ios::binary);
    if (!in.is_open())
        return kyFormFailure{IDC_FILE_NAME, "Invalid file name specified"};
    return std::nullopt;
}

// DXF import.

enum { IDC_DXF_UNIT = 3101, IDC_DXF_X, IDC_DXF_Y, IDC_DXF_Z };

kyFormDesc kyImportDXFForm::Describe()
{
    const std::string u = LengthLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Import from DXF File";
    std::vector<std::string> units;
    // Init accepts the same five indexes, 0 to 4, so the two limits have to change together.
    for (int i = 0; i < 5; ++i)
        units.push_back(UnitNames[i]);
    d.fields = {
        ChoiceField(IDC_DXF_UNIT, "Length unit in DXF file:", &m_nLengthUnit, units),
        GroupField("Insertion Point Coordinates"),
        RealField(IDC_DXF_X, "X:", &m_dX, u),
        RealField(IDC_DXF_Y, "Y:", &m_dY, u),
        RealField(IDC_DXF_Z, "Z:", &m_dZ, u),
        EndGroupField(),
    };
    return d;
}

void kyImportDXFForm::Init(kyDialogPort&)
{
    // The caller names the drawing's unit; "in" when it named none of the list.
    if (m_nLengthUnit < 0 || m_nLengthUnit > 4)
        m_nLengthUnit = 0;
}

// Source code generation.

enum {
    IDC_GEN_STATIC = 3201,
    IDC_GEN_FREQUENCY,
    IDC_GEN_SPECTRUM,
    IDC_GEN_REPORT,
    IDC_GEN_NAMESPACE,
    IDC_GEN_CLASS,
    IDC_GEN_SELECT_ALL,
    IDC_GEN_CLEAR_ALL
};

kyFormDesc kyGenerateCalcyonSourceCodeForm::Describe()
{
    // Builds the action for both buttons. It writes the dialog's texts, not the members, and
    // captures only a pointer to a literal, which stays valid after Describe returns. A further
    // include box has to join the list of numbers.
    auto setAll = [](const char* value) {
        return [value](kyFormTexts& texts, kyDialogPort&) {
            for (int id : {IDC_GEN_STATIC, IDC_GEN_FREQUENCY, IDC_GEN_SPECTRUM, IDC_GEN_REPORT})
                texts[id] = value;
        };
    };
    kyFormDesc d;
    d.caption = "Generate Calcyon Source Code";
    d.fields = {
        FlagField(IDC_GEN_STATIC, "Include Static Analysis", &m_bIncludeStatic),
        FlagField(IDC_GEN_FREQUENCY, "Include Frequency Analysis", &m_bIncludeFrequency),
        FlagField(IDC_GEN_SPECTRUM, "Include Response Spectrum Analysis", &m_bIncludeSpectrum),
        FlagField(IDC_GEN_REPORT, "Include Report", &m_bIncludeReport),
        ButtonField(IDC_GEN_SELECT_ALL, "Select All", setAll("1")),
        ButtonField(IDC_GEN_CLEAR_ALL, "Clear All", setAll("0")),
        TextField(IDC_GEN_NAMESPACE, "Namespace name:", &m_strNamespace),
        TextField(IDC_GEN_CLASS, "Class name:", &m_strClassName),
    };
    return d;
}

bool IsIdentifier(const std::string& name)
{
    return IsCSharpIdentifier(name);
}

bool IsDottedIdentifier(const std::string& name)
{
    return IsDottedCSharpIdentifier(name);
}

// The order of steps matters: replace characters one by one, then mend the start, then test the
// whole name. "my-model (2).v1.kxm" loses its last extension, becomes "my_model_2_.v1" and ends as
// "my_model_2__v1".
std::string ProposedClassName(const std::string& modelPath)
{
    std::string name;
    for (char c : std::filesystem::path(modelPath).stem().string()) {
        if (c == ' ')
            continue;
        name += (c == '-' || c == '(' || c == ')') ? '_' : c;
    }
    // Whatever else the file name holds, the proposal is an identifier the check accepts.
    for (char& c : name)
        if (!IsIdentifier(std::string("_") + c))
            c = '_';
    // The test above puts "_" before the character, so digits pass it wherever they stand; one at
    // the front is dealt with here. "3span" becomes "_3span", and an empty name becomes "_".
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        name.insert(name.begin(), '_');
    if (!IsIdentifier(name)) // a keyword: new.kxm
        name += '_';
    return name;
}

std::optional<kyFormFailure> kyGenerateCalcyonSourceCodeForm::Check()
{
    // Trimming has to come first, as a blank at either end would fail the tests. Dots are accepted
    // in the namespace only.
    m_strNamespace = Trim(m_strNamespace);
    m_strClassName = Trim(m_strClassName);
    if (!IsDottedIdentifier(m_strNamespace))
        return kyFormFailure{IDC_GEN_NAMESPACE, "Invalid namespace name"};
    if (!IsIdentifier(m_strClassName))
        return kyFormFailure{IDC_GEN_CLASS, "Invalid class name"};
    return std::nullopt;
}

// General information.

enum { IDC_INFO_ENGINEERS = 3301, IDC_INFO_MODEL, IDC_INFO_NOTES, IDC_INFO_COMPANY };

kyFormDesc kyGeneralInfoForm::Describe()
{
    kyFormDesc d;
    d.caption = "General Information";
    kyFormField notes = TextField(IDC_INFO_NOTES, "", &m_strNotes, 1020);
    notes.multiLine = true;
    d.fields = {
        TextField(IDC_INFO_ENGINEERS, "Engineer(s) :", &m_strEngineers, 80),
        TextField(IDC_INFO_MODEL, "Model Name :", &m_strModelName, 80),
        TextField(IDC_INFO_COMPANY, "Company:", &m_strCompany, 80),
        notes,
    };
    d.exchangeOrder = {IDC_INFO_ENGINEERS, IDC_INFO_MODEL, IDC_INFO_NOTES, IDC_INFO_COMPANY};
    return d;
}

void kyGeneralInfoForm::Init(kyDialogPort&)
{
    // The text goes in as ordinary notes, with nothing to mark it as a placeholder. Notes that
    // were cleared get it back the next time Init runs.
    if (m_strNotes.empty())
        m_strNotes = "Write your notes here";
}

// About.

enum { IDC_ABOUT_VERSION = 3401, IDC_ABOUT_DISPLAY };

kyFormDesc kyAboutForm::Describe()
{
    kyFormDesc d;
    d.caption = "About Ostrel";
    kyFormField version = LabelField("", IDC_ABOUT_VERSION);
    // The label shows a member that Init puts together from m_strProduct, so the product name has
    // to be set before Init runs.
    version.pText = &m_strVersion;
    kyFormField display = LabelField("", IDC_ABOUT_DISPLAY);
    display.pText = &m_strDisplay;
    d.fields = {
        version,
        LabelField("Three-dimensional linear and P-delta analysis and code design of structures."),
        LabelField("Free software under the GNU General Public License, version 3 or later."),
        display,
    };
    d.okLabel = "Close";
    d.hasCancel = false;
    return d;
}

void kyAboutForm::Init(kyDialogPort&)
{
    m_strVersion = m_strProduct + "  " + OstrelVersionText();
}
