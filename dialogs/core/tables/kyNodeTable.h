// The node table: number, coordinates and status of every node (or of the selected ones).
#pragma once

#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "tools/kyElementRecords.h"

enum kyNodeTableControl : int { kyIDC_ROUND_OFF = 8010, kyIDC_EPSILON_TEXT = 1299 };

class kyNodeTable : public kyTableBinding {
public:
    std::vector<kyNd>* m_pNodes = nullptr; // sorted by number
    double m_dEpsilon = 1e-10;             // tolerance of Round-off Coordinates

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;

    // Coordinates below the tolerance become 0 in the grid; the records change on OK.
    void RoundOffCoordinates();
};
