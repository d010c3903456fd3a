#include "dialogs/core/commands/kyEditOnCopy.h"

#include <string>
#include <utility>

#include "app/shell/CMainDoc.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "tools/kyException.h"

std::string EditFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const kyException& e) {
        return e.message;
    } catch (const std::exception& e) {
        return std::string("*ERROR*: ") + e.what();
    } catch (...) {
        return "*ERROR*: unknown failure";
    }
}

kyEditOutcome EditOnCopy(CMainDoc& doc, kySelectionCommandHost& host, const std::function<bool(CkyStruct&)>& edit,
                         int hint, const std::function<void()>& committed)
{
    try {
        CkyStruct work(kyNoFileInput);
        work.copy_input(doc);
        // Derived from the diaphragms and not part of the input, but renumbering and merging keep it in step.
        work.m_DiaphragmLinks = doc.m_DiaphragmLinks;
        if (!edit(work))
            return kyEditOutcome::Unchanged;
        // Swapped field by field, which cannot fail half way as a copy back could.
        CkyStruct::ForEachInputField([&doc, &work](const char*, auto member, auto) {
            using std::swap;
            swap(doc.*member, work.*member);
        });
        doc.m_DiaphragmLinks.swap(work.m_DiaphragmLinks);
    } catch (...) {
        host.Message(EditFailureText(std::current_exception()) + "\nThe model is left as it was.");
        return kyEditOutcome::Failed;
    }
    try {
        if (committed)
            committed();
        doc.NotifyModelEdited(hint);
    } catch (...) {
        // The edit is in: whatever part of the notice failed, no result of the model before it may stay.
        doc.ClearResult();
        doc.SetModifiedFlag(true);
        host.Message(EditFailureText(std::current_exception()) +
                     "\nThe edit was made, but the undo step and the views may not show it.");
        return kyEditOutcome::Failed;
    }
    return kyEditOutcome::Committed;
}
