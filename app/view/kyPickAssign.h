// Pick-assign in the model view: a mouse mode per assignment dialog, in which every press picks the entities
// of the dialog's kinds (a click, or a window or crossing rectangle) so that the dialog's entries can be given
// to them; and the merges that make a support, spring or release template replace what the picked entities had.
#pragma once

#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyPropertyRecords.h"

class CkyStruct;
struct kyPickRect;

namespace ViewMouseMode {
inline constexpr int AssignSupports = 16;
inline constexpr int AssignSprings = 17;
inline constexpr int AssignMemberProperties = 18;
inline constexpr int AssignShellProperties = 19;
inline constexpr int AssignNodalLoads = 20;
inline constexpr int AssignPointLoads = 21;
inline constexpr int AssignLineLoads = 22;
inline constexpr int AssignSurfaceLoads = 23;
inline constexpr int AssignNodalMasses = 24;
inline constexpr int AssignDeletion = 25;
inline constexpr int AssignSteelDesign = 26;
inline constexpr int AssignConcreteBeam = 27;
inline constexpr int AssignConcreteColumn = 28;
inline constexpr int AssignConcretePlate = 29;
} // namespace ViewMouseMode

inline bool IsPickAssignMode(int mode)
{
    return mode >= ViewMouseMode::AssignSupports && mode <= ViewMouseMode::AssignConcretePlate;
}

// The kinds a pick of the mode takes (PickMask); springs by the dialog's kind (0 nodes, 1 members, 2 shells).
// Shell3s never: they change only when selected before an assignment to the selection. 0 for other modes.
int PickAssignMask(int mode, int springKind = 0);

// The gesture once its band is done, on a model whose selection was cleared at the press: a drag wider or
// higher than 10 pixels selects every kind of the mask by window or crossing rectangle, anything smaller
// picks at the press point the first kind hit in the order nodes, members, shell3s, shell4s, bricks. The
// hint of the kinds selected, 0 when nothing was.
int PickForAssign(CkyStruct& model, const std::vector<kyNd>& projected, bool dragged, const kyPickRect& rect, int mask);

// A copy of the template per selected entity, numbered after it, ahead of the records there were; sorted by
// number keeping the first of each number, so the new record replaces the entity's old one. The entities'
// selected bits are cleared.
void AssignSupportToSelectedNodes(std::vector<kySupt>& supports, std::vector<kyNd>& nodes, const kySupt& support);
void AssignSpringToSelectedNodes(std::vector<kySpring>& springs, std::vector<kyNd>& nodes, const kySpring& spring);
void AssignSpringToSelectedMembers(std::vector<kySpring>& springs, std::vector<kyBm>& members, const kySpring& spring);
void AssignSpringToSelectedShell3s(std::vector<kySpring>& springs, std::vector<kyShell3>& shells,
                                   const kySpring& spring);
void AssignSpringToSelectedShell4s(std::vector<kySpring>& springs, std::vector<kyShell4>& shells,
                                   const kySpring& spring);
void AssignCoupledSpringToSelectedNodes(std::vector<kyCoupledSpring>& springs, std::vector<kyNd>& nodes,
                                        const kyCoupledSpring& spring);
// The same merge for releases; the members stay selected.
void AssignReleaseToSelectedMembers(std::vector<kyRels>& releases, const std::vector<kyBm>& members,
                                    const kyRels& release);
// Releases that release nothing go; the rest sorted by member.
void RemoveEmptyReleases(std::vector<kyRels>& releases);
