// Edit > Insert Nodes At Intersections of Selected Members: a node wherever two selected members cross inside
// both their lengths. The members are not split; the command suggests exploding them at the new nodes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "app/shell/kyCommandRegistry.h"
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
    // The member goes into the bucket of every cell its box touches (once into a bucket that several of its
    // cells share, which only spares repeats).
    void Insert(int member, const kyBox& box);
    // Ascending members, without repeats, held in the buckets of the cells the box touches.
    std::vector<int> Query(const kyBox& box) const;
    // The cells all inserts have walked.
    double CellsInserted() const { return m_dInserted; }
    // The cell of a coordinate on one axis, held within 32 bits for coordinates far from the origin.
    int Cell(double v) const;
    static int Bucket(int ix, int iy, int iz);
    // The cells a box touches.
    double CellCount(const kyBox& box) const;

private:
    template <typename F> void ForEachCell(const kyBox& box, F&& f) const;

    double m_dCell;
    double m_dInserted = 0.0;
    std::vector<std::vector<int>> m_Buckets;
    // Buckets a query has already taken, by query.
    mutable std::vector<unsigned> m_Taken;
    mutable unsigned m_nQuery = 0;
};

double CellCap(std::size_t members);
// A member whose box touches more cells than this stays out of the grid and is tested against every other:
// one very long member neither walks a cube of cells nor widens every cell until all fall into one.
constexpr double kMaxMemberCells = 4096.0;

// The members' grid: cells of 0.95 times the average length of the members kept in it (never zero), widened
// until those touch at most CellCap(count) cells together; `oversized` lists, ascending, the members left out.
struct kyMemberGrid {
    SpatialHashGrid grid;
    std::vector<int> oversized;
};
kyMemberGrid BuildMemberGrid(const std::vector<kyBox>& boxes, const std::vector<double>& lengths);

// Adds the crossing nodes of the selected members to the model, numbered after its last node, and returns
// their count (coincident ones are left for the merge). Throws kyException when a member's node is missing.
int InsertNodesAtIntersections(CkyStruct& model);

void AddIntersectionCommand(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
