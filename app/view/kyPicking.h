// Hit tests of the model view in window pixels (y down): the nodes projected with the view's saved
// matrices, the pick box of a click, window and crossing rectangles, lines, and the select and line-select
// gestures that turn them into selection flags. Frozen entities are never hit and never change.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/view/kvsDisplayLayer.h"
#include "tools/CPoint.h"
#include "tools/kyElementRecords.h"

class CMainDoc;
class CMainViewCore;
class CkyStruct;

enum class SelectOp { Select = 0, Unselect = 1, Toggle = 2 };

namespace PickMask {
inline constexpr int Nodes = 1;
inline constexpr int Members = 2;
inline constexpr int Shell3s = 4;
inline constexpr int Shell4s = 8;
inline constexpr int Bricks = 16;
inline constexpr int All = 31;
} // namespace PickMask

// The update hint of a kind whose selection changed: its layer, marked as a change of the selection alone.
namespace PickHint {
inline constexpr int Nodes = DisplayLayer::Selection | DisplayLayer::Nodes;
inline constexpr int Members = DisplayLayer::Selection | DisplayLayer::Members;
inline constexpr int Shell3s = DisplayLayer::Selection | DisplayLayer::Shell3s;
inline constexpr int Shell4s = DisplayLayer::Selection | DisplayLayer::Shells;
inline constexpr int Bricks = DisplayLayer::Selection | DisplayLayer::Bricks;
} // namespace PickHint

// A rectangle in window pixels. As dragged, (left, top) is the press point, so right < left means the
// drag went right to left.
struct kyPickRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    kyPickRect Normalised() const;
    bool Contains(double x, double y) const; // half open, on the truncated point; normalised rectangles only
};

// The 10 x 10 box about a click.
kyPickRect PickBox(int x, int y);

// The model's nodes with x, y their window pixels and z the window depth (smaller is nearer).
std::vector<kyNd> ProjectNodes(const CMainViewCore& view);

bool SelectNodesInRect(const std::vector<kyNd>& projected, std::vector<kyNd>& nodes, const kyPickRect& rect,
                       SelectOp op);
// The rectangle as dragged: its direction chooses window (left to right) or crossing (right to left).
bool SelectMembersInRect(const std::vector<kyNd>& projected, std::vector<kyBm>& members, const kyPickRect& rect,
                         SelectOp op);
bool SelectShell3sInRect(const std::vector<kyNd>& projected, std::vector<kyShell3>& shells, const kyPickRect& rect,
                         SelectOp op);
bool SelectShell4sInRect(const std::vector<kyNd>& projected, std::vector<kyShell4>& shells, const kyPickRect& rect,
                         SelectOp op);
bool SelectBricksInRect(const std::vector<kyNd>& projected, std::vector<kyBrick>& bricks, const kyPickRect& rect,
                        SelectOp op);

// The hit nearest the viewer (the earlier record on equal depth) gets op; its number, or -1.
int PickNearestNode(const std::vector<kyNd>& projected, std::vector<kyNd>& nodes, const kyPickRect& box, SelectOp op);
int PickNearestMember(const std::vector<kyNd>& projected, std::vector<kyBm>& members, const kyPickRect& box,
                      SelectOp op);
int PickNearestShell3(const std::vector<kyNd>& projected, std::vector<kyShell3>& shells, const kyPickRect& box,
                      SelectOp op);
int PickNearestShell4(const std::vector<kyNd>& projected, std::vector<kyShell4>& shells, const kyPickRect& box,
                      SelectOp op);
int PickNearestBrick(const std::vector<kyNd>& projected, std::vector<kyBrick>& bricks, const kyPickRect& box,
                     SelectOp op);

// The twelve edges of a brick by its eight corners.
int GetBrickEdges(const kyNd (&corners)[8], std::array<std::pair<kyNd, kyNd>, 12>& edges);

// The unfrozen member whose projected segment touches the box, nearest the viewer; -1 when none. No flag
// changes.
int FindMemberInRectangle(const std::vector<kyNd>& projected, const std::vector<kyBm>& members, const kyPickRect& box);

// A click at (x, y) over the kinds of `mask` in the order nodes, members, shell3s, shell4s, bricks: the
// first kind hit ends the search. The hint of the kind hit, or 0.
int PickAtPoint(CkyStruct& model, const std::vector<kyNd>& projected, int x, int y, SelectOp op,
                int mask = PickMask::All);

// The select gesture once its rubber band is done: a drag wider or higher than 10 pixels selects by
// rectangle, anything smaller is a click at the press point. Control adds, else toggles. Every view is
// updated with the kinds that changed and the result layers, also when the gesture stopped on a damaged
// record (which then throws on).
int SelectGesture(CMainDoc& doc, const std::vector<kyNd>& projected, bool dragged, const kyPickRect& rect,
                  bool control);
// The line-select gesture: a line longer than 5 pixels flips (or with Control sets) every element one of
// whose edges it crosses; a shorter one is a click at its start.
int LineSelectGesture(CMainDoc& doc, const std::vector<kyNd>& projected, bool dragged, CPoint start, CPoint end,
                      bool control);

// "%d nodes selected; " ... trimmed, or "No relevant objects are selected.".
std::string SelectionCountsText(const CkyStruct& model);
