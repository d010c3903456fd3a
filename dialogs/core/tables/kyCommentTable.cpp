/*
 * Shows the model's text comments in a grid and rebuilds the whole list from it on Commit.
 * RowsAdded preselects an alignment in new rows, so DataRows leaves that column out when it
 * decides how many rows hold data; Validate and Commit both use this count. Commit also notes
 * whether a text was cut, and Committed reports it.
 */
#include "dialogs/core/tables/kyCommentTable.h"

#include <algorithm>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyLoadTables.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

static const kyStringTableEntries s_Strings{{1534, "Comment Data"}};

namespace {

// The alignment choices in the order of the comment's codes (0 left, 1 right, 2 centre).
const char* const kAlignments = "Left\tRight\tCenter";

} // namespace

kyTableDesc kyCommentTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1534;
    d.caption = "Comment Data";
    d.columns = {RealColumn(UnitHeader("X", m_pUnit, UC_LENGTH), 8), RealColumn(UnitHeader("Y", m_pUnit, UC_LENGTH), 8),
                 RealColumn(UnitHeader("Z", m_pUnit, UC_LENGTH), 8),
                 ComboColumn("Alignment", 10, MakeChoiceList(kAlignments)), TextColumn("Comment", 50)};
    d.entityWord = "Comment";
    d.rowsByPosition = true;
    d.fillable = {1, 2, 3, 4, 5};
    d.printTitle = "Comment Data";
    d.canCutRows = true;
    d.numberNewRows = false;
    return d;
}

int kyCommentTable::RecordCount() const
{
    return m_pComments ? static_cast<int>(m_pComments->size()) : 0;
}

void kyCommentTable::LoadRows()
{
    if (!m_pComments)
        return;
    int row = 0;
    for (const CommentEntry& c : *m_pComments) {
        ++row;
        m_Grid.SetNumber(row, 1, c.x);
        m_Grid.SetNumber(row, 2, c.y);
        m_Grid.SetNumber(row, 3, c.z);
        // Codes other than 0 and 1 show as Center; Commit maps the same way, so a stored code of 7
        // comes back as 2.
        m_Grid.SetChoiceIndex(row, 4, c.alignment == 0 || c.alignment == 1 ? c.alignment : 2);
        m_Grid.SetText(row, 5, c.text);
    }
}

void kyCommentTable::RowsAdded(int first)
{
    for (int row = first; row <= m_Grid.Rows(); ++row)
        m_Grid.SetChoiceIndex(row, 4, 0);
}

// A row counts when coordinates or text are entered: counts of 3 for columns 1 to 3 and 5 for
// column 5 give 5. Counting column 4 would turn untouched new rows into data.
int kyCommentTable::DataRows() const
{
    return std::min(std::max(CountDataRows(m_Grid, 1, 3), CountDataRows(m_Grid, 5, 5)), m_Grid.Rows());
}

std::optional<kyTableFailure> kyCommentTable::Validate()
{
    const int n = DataRows();
    // All five cells are required, so coordinates without text are refused; row 0 supplies the
    // heading for the message.
    for (int row = 1; row <= n; ++row)
        for (int col = 1; col <= 5; ++col)
            if (m_Grid.Text(row, col).empty())
                return kyTableFailure{row, 1,
                                      kyFormat("Invalid empty input for %s on %s %d, %s", "Comment", "No. ", row,
                                               m_Grid.Text(0, col).c_str())};
    return std::nullopt;
}

void kyCommentTable::Commit()
{
    // Cleared before the null test, so that a warning from an earlier Commit can't come back.
    m_bTruncated = false;
    if (!m_pComments)
        return;
    const int n = DataRows();
    std::vector<CommentEntry> comments;
    for (int row = 1; row <= n; ++row) {
        CommentEntry c;
        c.x = m_Grid.RealValue(row, 1);
        c.y = m_Grid.RealValue(row, 2);
        c.z = m_Grid.RealValue(row, 3);
        const int choice = m_Grid.ChoiceIndex(row, 4);
        c.alignment = choice == 0 || choice == 1 ? choice : 2;
        const std::string& text = m_Grid.Text(row, 5);
        c.text = cut_text(text, kCommentTextChars);
        // Once set it stays set, so one cut text among many is enough for the warning.
        m_bTruncated = m_bTruncated || c.text.size() < text.size();
        comments.push_back(std::move(c));
    }
    *m_pComments = std::move(comments);
}

void kyCommentTable::Committed(kyDialogPort& port)
{
    if (m_bTruncated)
        port.Message("Comment(s) having more than 255 characters will be truncated.", kyMB_OK, kyMB_ICONWARNING);
}
