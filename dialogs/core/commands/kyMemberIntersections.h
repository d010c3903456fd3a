// Edit > Insert Nodes At Intersections of Selected Members: a node wherever two selected members cross inside
// both their lengths. The members are not split; the command suggests exploding them at the new nodes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "app/commands/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "tools/kyPoint.h"

class CkyStruct;

struct kyBox {
    kyPoint min, max;
};

// A uniform grid of cubic cells hashed into a fixed table of buckets, so that only members sharing a cell
// are tested against each other. Buckets may be shared by distant cells; that only adds candidates.
class SpatialHashGrid {
public:
    static constexpr int kBuckets = 4243;

    explicit SpatialHashGrid(double cellSize);

    double CellSize() const { return m_dCell; }
    // The member goes into the bucket of every cell its box touches, once per cell.
    void Insert(int member, const kyBox& box);
    // Ascending member numbers, without repeats, held in the buckets of the cells the box touches.
    std::vector<int> Query(const kyBox& box) const;
    // The cell of a coordinate on one axis, held within 32 bits for coordinates far from the origin.
    int Cell(double v) const;
    static int Bucket(int ix, int iy, int iz);
    // The cells a box touches.
    double CellCount(const kyBox& box) const;

private:
    template <typename F> void ForEachCell(const kyBox& box, F&& f) const;

    double m_dCell;
    std::vector<std::vector<int>> m_Buckets;
};

// The cell size for these boxes: 0.95 of the average member length, but never zero, and widened until all
// the boxes together touch at most CellCap(count) cells, so that one very long member cannot make the grid
// walk a cube of cells.
double HashCellSize(const std::vector<kyBox>& boxes, double averageLength);
double CellCap(std::size_t members);

// Adds the crossing nodes of the selected members to the model, numbered after its last node, and returns
// their count (coincident ones are left for the merge). Throws kyException when a member's node is missing.
int InsertNodesAtIntersections(CkyStruct& model);

void AddIntersectionCommand(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
