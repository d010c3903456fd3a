// The model's text comments, all at once, in their stored order: position, alignment and text.
#pragma once

#include <vector>

#include "app/shell/CMainDoc.h"
#include "dialogs/core/kyTableBinding.h"

inline constexpr std::size_t kCommentTextChars = 255;

class kyCommentTable : public kyTableBinding {
public:
    std::vector<CommentEntry>* m_pComments = nullptr;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    void Committed(kyDialogPort& port) override;
    void RowsAdded(int first) override;

private:
    int DataRows() const;
    bool m_bTruncated = false;
};
