// The display lists of a model view: the layer bits that say which lists to rebuild (the hint of every
// edit, -1 for all) and the slot of each list in the view's block of names.
#pragma once

namespace DisplayLayer {
inline constexpr int All = -1;
inline constexpr int Nodes = 0x1;
inline constexpr int Members = 0x2;
inline constexpr int Shell3s = 0x4; // no list: three-node shells are not drawn
inline constexpr int Shells = 0x8;
inline constexpr int Bricks = 0x10;
inline constexpr int NodalLoads = 0x20;
inline constexpr int MemberPointLoads = 0x40;
inline constexpr int MemberLineLoads = 0x80;
inline constexpr int SurfaceLoads = 0x100;
inline constexpr int AreaLoads = 0x200;
inline constexpr int ThermalLoads = 0x400;
inline constexpr int Supports = 0x800;
inline constexpr int Releases = 0x1000;
inline constexpr int Springs = 0x2000;
inline constexpr int Diaphragms = 0x4000;
inline constexpr int Constraints = 0x8000;
inline constexpr int DrawPath = 0x10000;
inline constexpr int GridPoints = 0x20000;
inline constexpr int Annotations = 0x40000;
inline constexpr int MemberDiagrams = 0x80000;
inline constexpr int Deflection = 0x100000;
inline constexpr int ResultContours = 0x200000;
inline constexpr int UnityCheck = 0x400000;
inline constexpr int RcEnvelopes = 0x800000;
inline constexpr int RcPlateContours = 0x1000000;
inline constexpr int RcColouring = 0x2000000;
inline constexpr int MeshModel = 0x4000000;
// Only the selection flags of the kinds named beside it changed: the view draws its highlight again over the
// picture it kept, and builds only the lists that the view's settings make follow the selection.
inline constexpr int Selection = 0x8000000;
// Result display may follow the selection (diagrams and contours of the selected elements only).
inline constexpr int Results = 0x3F80000;
inline constexpr int Loads = 0x7E0;
// After a change of the render options.
inline constexpr int Elements = 30;
} // namespace DisplayLayer

enum class DisplayListSlot : int {
    GridPoints = 0,
    Nodes = 1,
    MemberLines = 2,
    MemberSolids = 3,
    DrawPath = 5,
    ShellLines = 6,
    ShellSolids = 7,
    BrickLines = 8,
    BrickSolids = 9,
    Supports = 10,
    Springs = 11,
    NodalLoads = 12,
    MemberLoads = 13,
    Releases = 15,
    SurfaceLoads = 16,
    NodeLabels = 17,
    MemberLabels = 18,
    ShellLabels = 20,
    BrickLabels = 21,
    MemberDiagrams = 22,
    Deflection = 23,
    ResultContours = 24,
    MembraneResultantLabels = 25,
    BendingResultantLabels = 26,
    UnityCheck = 27,
    RcEnvelopes = 28,
    RcPlateContours = 29,
    RcColouring = 30,
    ReactionLabels = 31,
    Comments = 32,
    AreaLoads = 33,
    Diaphragms = 34,
    ThermalLoads = 35,
    Constraints = 36,
    MeshCurves = 37,
    MeshLabels = 38,
    // The surface loads thinned, drawn instead while the camera moves.
    SurfaceLoadsMoving = 39,
    // The highlight of the selection, drawn over the model: the selected edges, the nodes with the members
    // about them that were drawn over those edges, and the selected solids.
    SelectedShellLines = 40,
    SelectedBrickLines = 41,
    SelectedNodes = 42,
    SelectedMemberLines = 43,
    SelectedMemberSolids = 44,
    SelectedShellSolids = 45,
    SelectedBrickSolids = 46,
};
// Slots 4, 14 and 19 are never compiled; the block keeps their names so that the numbers stay.
inline constexpr int kDisplayListCount = 47;
