// The Steel Design menu's input commands: each shows its dialog over the model's steel design data and, on
// OK, writes the answer back, mends what it left behind and clears only the steel results.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/commands/kySteelDesignDialogs.h"
#include "app/commands/kySteelToolDialogs.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

// The plain class answers kyIDCANCEL for its dialogs and leaves the arguments alone. With the
// object that AddSteelDesignCommands makes for a null pointer, a command therefore returns before
// it changes the model or notifies anyone.
int kySteelDesignDialogs::ShowSteelMaterials(const CMainDoc&, std::vector<kyMat>&)
{
    return kyIDCANCEL;
}
int kySteelDesignDialogs::ShowDesignOptions(const CMainDoc&, kySteelDesignOptions&)
{
    return kyIDCANCEL;
}
int kySteelDesignDialogs::ShowDesignCriteria(const CMainDoc&, kySteelCriteriaEdit&)
{
    return kyIDCANCEL;
}
int kySteelDesignDialogs::ShowSectionPool(const CMainDoc&, kySectionPoolEdit&)
{
    return kyIDCANCEL;
}
int kySteelDesignDialogs::ShowExcludeElements(const CMainDoc&, int&)
{
    return kyIDCANCEL;
}
int kySteelDesignDialogs::ShowMemberInput(const CMainDoc&, std::vector<kyBm>&)
{
    return kyIDCANCEL;
}
void kySteelDesignDialogs::Message(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

// Fills the dialog's structure from the model, and StoreSteelDesignOptions copies the same fields
// back. A setting added here has to be added there as well, or the user's answer to it is lost on
// OK.
kySteelDesignOptions SteelDesignOptionsOf(const CkyStruct& model)
{
    kySteelDesignOptions o;
    o.m_nCode = 0; // the position of the only code
    o.m_bCmOne = model.m_bSteelCmOne;
    o.m_bColumnEndsOnly = model.m_bSteelColumnEndsOnly;
    o.m_dConnectorDistance = model.m_dConnectorDistance;
    o.m_bMomentMagnification = model.m_bConsiderB1;
    o.m_nMaxCandidates = model.m_nMaxCandidates;
    o.m_dTotalDeflectionDenominator = model.m_dTotalDeflectionRatio;
    o.m_dLiveDeflectionDenominator = model.m_dLiveDeflectionRatio;
    o.m_bDirectDesign = model.m_bDirectDesign;
    o.m_bPoolOnly = model.m_bPoolSectionsOnly;
    o.m_bAdjustDeflection = model.m_bAdjustDeflectionRatios;
    return o;
}

void StoreSteelDesignOptions(CkyStruct& model, const kySteelDesignOptions& o)
{
    // Only position 0 stands for a code. Another position leaves the model's code as it was, while
    // the remaining options are still stored.
    if (o.m_nCode == 0)
        model.m_nSteelCode = 0;
    model.m_bSteelCmOne = o.m_bCmOne;
    model.m_bSteelColumnEndsOnly = o.m_bColumnEndsOnly;
    model.m_dConnectorDistance = o.m_dConnectorDistance;
    model.m_bConsiderB1 = o.m_bMomentMagnification;
    model.m_nMaxCandidates = o.m_nMaxCandidates;
    model.m_dTotalDeflectionRatio = o.m_dTotalDeflectionDenominator;
    model.m_dLiveDeflectionRatio = o.m_dLiveDeflectionDenominator;
    model.m_bDirectDesign = o.m_bDirectDesign;
    model.m_bPoolSectionsOnly = o.m_bPoolOnly;
    model.m_bAdjustDeflectionRatios = o.m_bAdjustDeflection;
}

// Gives one name per line, each ended by CR LF, the last one too. ReadSectionPoolText takes this
// text back after the user has edited it.
std::string SectionPoolText(const CkyStruct& model)
{
    std::string text;
    for (const std::string& name : model.m_SectionPool)
        text += name + "\r\n";
    return text;
}

// Replaces the whole pool, so a name the user deleted from the text is gone and an empty text
// empties the pool. CR and LF each end a line: in " W8X10 \r\nW10X12" the first line ends at
// position 7 and gives "W8X10", the empty piece between CR and LF is skipped, and reading goes on
// at position 9.
void ReadSectionPoolText(CkyStruct& model, const std::string& text)
{
    model.m_SectionPool.clear();
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = text.size();
        // A blank around a name would keep it from ever matching its shape in the design run.
        const std::size_t first = text.find_first_not_of(" \t", begin);
        // On a blank line the search runs on to the line end or past it, or gives npos, the
        // largest value, so one comparison rejects all three.
        if (first < end) {
            // Searching backwards from end - 1 keeps the next lines out of the name. A character
            // that is not blank is known to exist from first on, so last is never below first.
            const std::size_t last = text.find_last_not_of(" \t", end - 1);
            model.m_SectionPool.insert(text.substr(first, last - first + 1));
        }
        // After a last line without a line end this is text.size() + 1, which ends the loop.
        begin = end + 1;
    }
}

namespace {

using Dialogs = std::shared_ptr<kySteelDesignDialogs>;

// The dialog works on the document's own material list, not on a copy. Nothing here restores the
// list, so a dialog that returns anything but kyIDOK has to leave it as it found it.
void SteelMaterials(CMainDoc& doc, kySteelDesignDialogs& dialogs)
{
    if (dialogs.ShowSteelMaterials(doc, doc.m_Materials) == kyIDOK)
        doc.NotifySteelInputEdited(kySteelHint::kMemberInput);
}

void ModelDesignCriteria(CMainDoc& doc, kySteelDesignDialogs& dialogs)
{
    // The dialog edits a copy, so a cancel needs no undoing.
    kySteelDesignOptions options = SteelDesignOptionsOf(doc);
    if (dialogs.ShowDesignOptions(doc, options) != kyIDOK)
        return;
    StoreSteelDesignOptions(doc, options);
    doc.NotifySteelInputEdited(kySteelHint::kOptions);
}

// The members of removed criteria fall back to the first; the selected members get the active criteria when
// asked, and the active row becomes the current criteria.
void MemberDesignCriteria(CMainDoc& doc, kySteelDesignDialogs& dialogs)
{
    // Counted before the dialog opens, because the dialog adds and removes criteria in the
    // document's list itself, through the pointer in edit.
    const std::size_t before = doc.m_SteelCrits.size();
    kySteelCriteriaEdit edit;
    edit.m_pCriteria = &doc.m_SteelCrits;
    // The dialog counts the active criteria from 1, as the members do, while the document keeps a
    // position from 0: position 2 goes in as 3 and is turned back after OK.
    edit.m_nActiveCriteria = doc.m_nCurrentSteelCrit + 1;
    if (dialogs.ShowDesignCriteria(doc, edit) != kyIDOK)
        return;
    const int count = static_cast<int>(doc.m_SteelCrits.size());
    if (doc.m_SteelCrits.size() < before) {
        dialogs.Message("Some steel design criteria have been deleted.\nInvalid steel criteria in elements are "
                        "assigned to defaults.");
        // Only numbers outside the shortened list are mended. When four criteria become two, a
        // member with criteria 3 or 4 gets 1, and a member with 2 keeps it. This has to come
        // before the assignment below, which sets numbers the user has just chosen.
        for (kyBm& m : doc.m_Members)
            if (m.steelCriteria < 1 || m.steelCriteria > count)
                m.steelCriteria = 1;
    }
    // An active number of 0 or less means that no row is active, so there is nothing to assign.
    if (edit.m_bAssignToSelected && edit.m_nActiveCriteria > 0)
        for (kyBm& m : doc.m_Members)
            if (m.status & 1) {
                m.steelCriteria = edit.m_nActiveCriteria;
                // Bit 1 of the status is the selection mark. Members that received the criteria
                // are unselected, and the other status bits stay.
                m.status &= ~1;
            }
    // Back to a position from 0. With no active row this gives -1, which the check below turns
    // into 0, as it does for a position past the end of the list.
    doc.m_nCurrentSteelCrit = edit.m_nActiveCriteria - 1;
    if (doc.m_nCurrentSteelCrit < 0 || doc.m_nCurrentSteelCrit >= count)
        doc.m_nCurrentSteelCrit = 0;
    doc.NotifySteelInputEdited(kySteelHint::kCriteria);
}

void SectionPool(CMainDoc& doc, kySteelDesignDialogs& dialogs)
{
    kySectionPoolEdit edit;
    edit.m_strPool = SectionPoolText(doc);
    edit.m_bPoolOnly = doc.m_bPoolSectionsOnly;
    if (dialogs.ShowSectionPool(doc, edit) != kyIDOK)
        return;
    doc.m_bPoolSectionsOnly = edit.m_bPoolOnly;
    ReadSectionPoolText(doc, edit.m_strPool);
    // The pool is stored and announced before the check below, which only warns: the user's input
    // stays in force whatever the message says.
    doc.NotifySteelInputEdited(kySteelHint::kMemberInput);
    // The run takes candidates only from the shapes of a criteria's section prefix, which the pool thins out:
    // with no prefix anywhere the pool would silently change nothing.
    const auto prefixed = [&doc](const kyBm& m) {
        // The criteria are looked up by their number and not by their position in the list. A
        // member whose number is not found counts as one without a prefix.
        const auto c = std::find_if(doc.m_SteelCrits.begin(), doc.m_SteelCrits.end(),
                                    [&m](const kySteelCrit& k) { return k.number == m.steelCriteria; });
        if (c == doc.m_SteelCrits.end())
            return false;
        const std::string& p = c->sectionPrefix;
        const std::size_t first = p.find_first_not_of(" \t");
        // The npos test has to come first, since substr would throw on a prefix that is empty or
        // blank. The rest is compared without its outer blanks and without regard to case, so "
        // default " counts as no prefix too.
        return first != std::string::npos &&
               !EqualNoCase(std::string_view(p).substr(first, p.find_last_not_of(" \t") - first + 1), "Default");
    };
    // The warning is for a pool that is switched on and holds names. The member list is tested for
    // being empty because none_of is true on an empty range, and a model without members would get
    // the message.
    if (doc.m_bPoolSectionsOnly && !doc.m_SectionPool.empty() && !doc.m_Members.empty() &&
        std::none_of(doc.m_Members.begin(), doc.m_Members.end(), prefixed))
        dialogs.Message("The section pool gives no candidates yet: the design takes candidate sections only from "
                        "the section prefix of a member's steel design criteria, and the criteria of every member "
                        "have the prefix \"Default\". Give the criteria a prefix (W, for example) in Steel Design > "
                        "Design Criteria > Member Design Criteria, and the design then tries the pool's sections of "
                        "that prefix.");
}

void ExcludeElements(CMainDoc& doc, kySteelDesignDialogs& dialogs)
{
    // The dialog opens with exclusion chosen. An answer of 0 takes the selected members back into
    // the design, and any other value is stored as 1.
    int exclusion = 1;
    if (dialogs.ShowExcludeElements(doc, exclusion) != kyIDOK)
        return;
    for (kyBm& m : doc.m_Members)
        if (m.status & 1) {
            m.steelExcluded = exclusion != 0 ? 1 : 0;
            // As with the criteria, the members that were changed lose their selection, while the
            // rest of the status is kept.
            m.status &= ~1;
        }
    doc.NotifySteelInputEdited(kySteelHint::kCriteria);
}

// Like the materials, the members are edited in place, so only the notification is left to do on
// OK.
void SteelMemberInput(CMainDoc& doc, kySteelDesignDialogs& dialogs)
{
    if (dialogs.ShowMemberInput(doc, doc.m_Members) == kyIDOK)
        doc.NotifySteelInputEdited(kySteelHint::kMemberInput);
}

void DesignResult(CMainDoc& doc, kySteelToolDialogs& dialogs)
{
    kySteelResultHandBack handBack;
    int end = kyIDCANCEL;
    // Only the dialog is covered by this try. An exception from ApplySteelSectionUpdates below
    // goes on to whoever ran the command.
    try {
        end = dialogs.ShowDesignResult(doc, handBack);
    } catch (const kyException& e) {
        // A result of a member the model no longer has: said, and the model left as it is.
        GetHost().MessageBox(e.message, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
        return;
    }
    if (end == kyIDOK)
        ApplySteelSectionUpdates(doc, handBack.m_mapUpdatedSections, handBack.m_bAddToSectionPool != 0);
}

// The calculators send no notification: nothing they change is a result's input. The model file carries
// their inputs, so a change marks it modified.
template <class Input>
void Calculator(CMainDoc& doc, Input& input, int (kySteelToolDialogs::*show)(const CMainDoc&, Input&),
                kySteelToolDialogs& dialogs)
{
    // The dialog changes input in place, so the earlier values have to be kept for the comparison.
    // Its return value is not used: an OK without a change leaves the document unmodified, and a
    // change that remains after a cancel still marks it.
    const Input before = input;
    (dialogs.*show)(doc, input);
    if (!SameCalculatorInput(before, input))
        doc.SetModifiedFlag(true);
}

// The command holds its own share of the dialogs, which therefore live as long as the command
// does. Since run is a plain function pointer, a lambda passed here may not capture anything.
kyDocCommand Steel(const Dialogs& dialogs, void (*run)(CMainDoc&, kySteelDesignDialogs&))
{
    return {[dialogs, run](CMainDoc& doc) { run(doc, *dialogs); }, {}};
}

} // namespace

// Registers the menu's commands over one shared dialogs object. A caller may pass its own object,
// and a null pointer gives the plain one, whose dialogs answer with a cancel.
void AddSteelDesignCommands(kyCommandRegistry& commands, Dialogs dialogs)
{
    using namespace kvsCmd;
    if (!dialogs)
        dialogs = std::make_shared<kySteelDesignDialogs>();
    commands.Add(ID_smaterial, Steel(dialogs, SteelMaterials));
    commands.Add(ID_smodel, Steel(dialogs, ModelDesignCriteria));
    commands.Add(ID_smember, Steel(dialogs, MemberDesignCriteria));
    commands.Add(ID_sectionpool, Steel(dialogs, SectionPool));
    commands.Add(ID_sexclude, Steel(dialogs, ExcludeElements));
    commands.Add(ID_smemberdata, Steel(dialogs, SteelMemberInput));
    // Shows the message and nothing else: no notification is sent, so the steel results and the
    // modified flag stay as they are.
    commands.Add(ID_steel, Steel(dialogs, [](CMainDoc&, kySteelDesignDialogs& d) {
                     d.Message("This feature has not been implemented");
                 }));
}

void AddSteelToolCommands(kyCommandRegistry& commands, std::shared_ptr<kySteelToolDialogs> dialogs)
{
    using namespace kvsCmd;
    // A null pointer is replaced before the lambdas below copy it, because they dereference it
    // without a test.
    if (!dialogs)
        dialogs = std::make_shared<kySteelToolDialogs>();
    commands.Add(ID_sresult, {[dialogs](CMainDoc& doc) { DesignResult(doc, *dialogs); }, {}});
    // The inputs live in the document, so the calculator opens with what was last entered. The
    // type of the field and the parameter of the Show method must agree, as Calculator deduces
    // Input from both.
    commands.Add(ID_qtally, {[dialogs](CMainDoc& doc) {
                                 Calculator(doc, doc.m_SteelBeamColumnCheckDlg, &kySteelToolDialogs::ShowSectionCheck,
                                            *dialogs);
                             },
                             {}});
    commands.Add(ID_sdesign, {[dialogs](CMainDoc& doc) {
                                  Calculator(doc, doc.m_SteelBeamColumnDesignDlg,
                                             &kySteelToolDialogs::ShowSectionDesign, *dialogs);
                              },
                              {}});
}
