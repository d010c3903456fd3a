#include "app/shell/kyUnfinishedSaves.h"

#include "app/shell/kvsReplaceFile.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

std::vector<std::string> FindUnfinishedSaves(const std::string& modelFile)
{
    return FindReplaceLeftovers(modelFile);
}

std::vector<std::string> OfferUnfinishedSaves(const std::string& modelFile, bool interactive)
{
    std::vector<std::string> found = FindUnfinishedSaves(modelFile);
    if (found.empty())
        return found;
    std::string files;
    for (const std::string& f : found)
        files += "\n" + f;
    const char* what = found.size() == 1 ? "An unfinished save of %s was found:%s\nIt may hold the only copy of "
                                           "the last edits of the model."
                                         : "Unfinished saves of %s were found:%s\nThey may hold the only copy of "
                                           "the last edits of the model.";
    const std::string told = kyFormat(what, modelFile.c_str(), files.c_str());
    kyHost& host = GetHost();
    if (!interactive) {
        host.MessageBox(
            told + (found.size() == 1 ? "\nIt is kept beside the model." : "\nThey are kept beside the model."),
            "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
        return found;
    }
    const std::string question = told + (found.size() == 1 ? "\n\nRemove it? No keeps it beside the model."
                                                           : "\n\nRemove them? No keeps them beside the model.");
    if (host.MessageBox(question, "Ostrel", kyMB_YESNO, kyMB_ICONWARNING, kyIDNO) != kyIDYES)
        return found;
    std::vector<std::string> kept;
    for (const std::string& f : found)
        if (!RemoveReplaceLeftover(f))
            kept.push_back(f);
    for (const std::string& f : kept)
        host.MessageBox(kyFormat("Error deleting file %s", f.c_str()), "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    return kept;
}
