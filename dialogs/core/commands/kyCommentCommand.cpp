#include "dialogs/core/commands/kyCommentCommand.h"

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyDataTableCommands.h"
#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/core/tables/kyCommentTable.h"
#include "tools/kvsText.h"

void RunCommentCommand(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyCommentForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // A blank comment shows nothing, and the comment table would refuse its row.
    if (form.m_strComment.find_first_not_of(" \t") == std::string::npos)
        return;
    CommentEntry c;
    c.text = cut_text(form.m_strComment, kCommentTextChars);
    c.x = form.m_dX;
    c.y = form.m_dY;
    c.z = form.m_dZ;
    c.alignment = form.m_nAlignment; // the list's order is the record's: left, right, center
    doc.m_Comments.push_back(c);
    // Comments are saved with the model: closing it must not lose one unasked.
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews(kyTableHint::kComments);
}

void AddCommentCommand(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    commands.Add(kvsCmd::ID_comment, {[host](CMainDoc& doc) { RunCommentCommand(doc, *host()); }, {}});
}
