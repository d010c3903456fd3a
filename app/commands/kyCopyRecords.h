// Copies of the selected part of the model with the records that hang on it (Duplicate, Array, Mirror,
// Append), and the sweeps of the selection into the next higher element (Extrude, Revolve). Copies of a kind
// are numbered from the kind's last number + 1 keeping the gaps between their sources, so every vector stays
// sorted. None of these notifies; the commands do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyPoint.h"
#include "tools/kyPropertyRecords.h"

class CkyStruct;

// Sets bit 0 of every existing node of every selected element; numbers naming no node are skipped.
void SelectNodesOfSelectedMembers(std::vector<kyNd>& nodes, const std::vector<kyBm>& members);
void SelectNodesOfSelectedShell3s(std::vector<kyNd>& nodes, const std::vector<kyShell3>& shells);
void SelectNodesOfSelectedShell4s(std::vector<kyNd>& nodes, const std::vector<kyShell4>& shells);
void SelectNodesOfSelectedBricks(std::vector<kyNd>& nodes, const std::vector<kyBrick>& bricks);

// Each appends to `to` an exact copy of every record of `from` with bit 0 set, its own number shifted by the
// first offset and the nodes it names by nodeOffset; `from` is left alone.
void CopySelectedMembers(std::vector<kyBm>& to, const std::vector<kyBm>& from, int memberOffset, int nodeOffset);
void CopySelectedShell3s(std::vector<kyShell3>& to, const std::vector<kyShell3>& from, int shellOffset, int nodeOffset);
void CopySelectedShell4s(std::vector<kyShell4>& to, const std::vector<kyShell4>& from, int shellOffset, int nodeOffset);
void CopySelectedBricks(std::vector<kyBrick>& to, const std::vector<kyBrick>& from, int brickOffset, int nodeOffset);
// Their own numbers are kept; every node field is shifted, so the caller gives only records whose nodes are
// all copied.
void CopyMarkedDiaphragms(std::vector<kyDiaphragm>& to, const std::vector<kyDiaphragm>& from, int nodeOffset);
void CopyMarkedConstraints(std::vector<kyMultiDofConstraint>& to, const std::vector<kyMultiDofConstraint>& from,
                           int nodeOffset);
void CopyMarkedAreaLoads(std::vector<kyAreaload>& to, const std::vector<kyAreaload>& from, int nodeOffset);
// The number is the node's, member's or element's the record hangs on.
void CopyMarkedCoupledSprings(std::vector<kyCoupledSpring>& to, const std::vector<kyCoupledSpring>& from,
                              int nodeOffset);
void CopyMarkedReleases(std::vector<kyRels>& to, const std::vector<kyRels>& from, int memberOffset);
void CopyMarkedNodalLoads(std::vector<kyNdLoad>& to, const std::vector<kyNdLoad>& from, int offset);
void CopyMarkedNodalLoads(std::vector<kyShellLoad>& to, const std::vector<kyShellLoad>& from, int offset);
void CopyMarkedPointLoads(std::vector<kyPtLoad>& to, const std::vector<kyPtLoad>& from, int memberOffset);
void CopyMarkedLineLoads(std::vector<kyLnLoad>& to, const std::vector<kyLnLoad>& from, int memberOffset);
void CopyMarkedThermalLoads(std::vector<kyThermalLoad>& to, const std::vector<kyThermalLoad>& from, int offset);
void CopyMarkedSupports(std::vector<kySupt>& to, const std::vector<kySupt>& from, int nodeOffset);
void CopyMarkedSprings(std::vector<kySpring>& to, const std::vector<kySpring>& from, int offset);

struct kyCopyOffsets {
    int node = 0, member = 0, shell3 = 0, shell4 = 0, brick = 0;
};

// The copies of a model's selected elements and marked records, made before any goes into a model.
struct kyCopiedRecords {
    std::vector<kyBm> members;
    std::vector<kyShell3> shell3s;
    std::vector<kyShell4> shell4s;
    std::vector<kyBrick> bricks;
    std::vector<kySupt> supports;
    std::vector<kyDiaphragm> diaphragms;
    std::vector<kyMultiDofConstraint> constraints;
    std::vector<kySpring> nodalSprings, lineSprings, shell3Springs, shell4Springs;
    std::vector<kyCoupledSpring> coupled;
    std::vector<kyRels> releases;
    std::vector<kyCaseLoad> loads; // one per load case, with copyLoads
    std::vector<kyNdLoad> masses;
};

// Everything but the nodes, numbered by the offsets; the loads and masses only with copyLoads.
kyCopiedRecords CopyMarkedRecords(const CkyStruct& model, const kyCopyOffsets& offsets, bool copyLoads);
// At the ends of the model's lists; the loads of copied case i go to the model's case caseOf(i) (i without it).
void AppendCopiedRecords(CkyStruct& model, const kyCopiedRecords& copies,
                         const std::function<std::size_t(std::size_t)>& caseOf = {});

// Marks what a copy of the selected nodes and elements takes along: supports, springs and releases, diaphragms
// and constraints whose nodes are all selected and, with copyLoads, the loads of every case and the masses.
void MarkDependentRecords(CkyStruct& model, bool copyLoads);

// The selected nodes and elements, with the supports, springs, releases, diaphragms and constraints of what
// the user selected and, with copyLoads, its loads and additional masses, copied once: translated by delta
// (Copy) or reflected in the plane (Mirror: 0 XY at Z = c, 1 YZ at X = c, 2 XZ at Y = c). A mirrored shell,
// brick or area load has its corners in the opposite order, so that its normal, its local-z loads and its
// volume are the mirror image of its source's, and a multi-DOF constraint's factors take the signs the
// reflection gives the components they tie. Records that hang on a node count only for nodes selected directly, not
// for those an element brings. Throws kyException, before anything is added, when a selected element names a node the
// model lacks.
void CopySelectedEntities(CkyStruct& model, kyPoint delta, bool copyLoads);
void MirrorSelectedEntities(CkyStruct& model, int plane, double c, bool copyLoads);
// Copies of the selection at 1, 2, ... steps times the step; every step copies the selection as it was (its
// shell3s left out) and numbers after all that exists by then. Leaves the selection cleared.
void ArraySelectedEntities(CkyStruct& model, int steps, kyPoint step, bool copyLoads);

// The sweeps add new nodes and default elements only; the swept elements are removed with their releases,
// springs and loads when asked. Each returns true when something was swept. Throws kyException, having
// added nothing, when a swept element names a node the model lacks, or when the model lacks the material,
// section or thickness that a new element takes.
// Nodes to members (kind 0), members to shell4s (1), shell4s to bricks (2), by the running sums of the
// distances along the unit direction.
bool ExtrudeSelected(CkyStruct& model, int kind, const std::vector<double>& distances, kyPoint direction,
                     bool deleteSelected);
// Members to shell4s (kind 0) or shell4s to bricks (1) about global Y from the start to the end angle
// (degrees) in equal segments.
bool RevolveSelected(CkyStruct& model, int kind, double startAngle, double endAngle, int segments, bool deleteSelected);
