/*
 * Shows the generator's options and, on OK, runs the generator on the open document. The
 * registered command obtains a new host for each run and passes it to GenerateCalcyonSourceCode,
 * which proposes the names before the form opens and reads the user's choices after it closes.
 */
#include "dialogs/core/commands/kyCodeGenCommand.h"

#include <string>

#include "app/codegen/CCalcyonCodeGenerator.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/forms/kyFileForms.h"
#include "tools/kvsHost.h"

void GenerateCalcyonSourceCode(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyGenerateCalcyonSourceCodeForm form;
    form.m_strNamespace = "kvsCalcyonTestCSharp";
    // An unnamed model has only its base path.
    form.m_strClassName = ProposedClassName(doc.GetPathName().empty() ? doc.m_strPath : doc.GetPathName());
    if (host.ShowForm(form) != kyIDOK)
        return;
    // Made only after OK, so Cancel generates nothing. It gets a pointer to the document, which
    // the caller keeps alive throughout the call.
    CCalcyonCodeGenerator generator(&doc, form.m_bIncludeStatic, form.m_bIncludeFrequency, form.m_bIncludeSpectrum,
                                    form.m_bIncludeReport, form.m_strNamespace, form.m_strClassName);
    generator.Generate();
}

void AddCodeGenCommand(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    // Enabled also while the model is locked: it changes nothing.
    commands.Add(kvsCmd::ID_generatecalcyonsourcecode, {[host](CMainDoc& doc) {
                                                            // Held in a local so that the host outlives the
                                                            // dialog.
                                                            const std::unique_ptr<kySelectionCommandHost> h = host();
                                                            GenerateCalcyonSourceCode(doc, *h);
                                                        },
                                                        [](const CMainDoc&) {
                                                            return kyCommandUI{true, true, -1, {}};
                                                        }});
}
