// The geometry of turning one area load into member line loads: the nodes and members that lie in the
// footprint, the closed faces those members enclose, and the share of the pressure each bounding member takes.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyPoint.h"

class CkyStruct;

class kvsAreaLoad {
public:
    // One closed loop of footprint members. Member i is the i-th side in walking order and ends at node i;
    // both lists start at the loop's smallest node number.
    struct SubArea {
        std::vector<int> nodes;
        std::vector<int> members;
    };

    // Which ways a member has been walked: first node 1 to node 2, second node 2 to node 1.
    using WalkMarks = std::map<int, std::pair<bool, bool>>;

    // k turns pressure times length in the model's units into the model's linear force unit.
    explicit kvsAreaLoad(double k) : loadFactor(k) {}
    virtual ~kvsAreaLoad() = default;

    // Checks the footprint and collects its nodes (in load-plane coordinates) and members. Throws kyException
    // for a missing corner node, an invalid load or a footprint that is colinear, of no area or not planar.
    bool Setup(CkyStruct* pModel, const kyAreaload& areaLoad);
    void BuildSubAreas(std::vector<SubArea>& subAreas);
    // Appends the line loads of one sub-area and adds its area to loaded; a zero pressure does neither.
    void DistributeSubArea(std::vector<kyLnLoad>& out, double& loaded, const SubArea& subArea) const;

    void AddTriangularLoad(std::vector<kyLnLoad>& out, int member, double span) const;
    void AddTrapezoidalLoad(std::vector<kyLnLoad>& out, int member, double length, double width) const;
    void AddUniformLoad(std::vector<kyLnLoad>& out, int member, double span) const;
    // False, adding nothing, unless exactly two sides are parallel to reference.
    bool DistributeToParallelSides(std::vector<kyLnLoad>& out, const SubArea& subArea, double subAreaArea,
                                   const kyPoint& reference) const;
    void DistributeByCentroid(std::vector<kyLnLoad>& out, const SubArea& subArea) const;
    void DistributeByCircumference(std::vector<kyLnLoad>& out, const SubArea& subArea, double subAreaArea) const;

    // Walks from member start, arriving at startNode, until the walk reaches targetNode; a closed face is
    // appended to subAreas.
    void TraceSubArea(std::vector<SubArea>& subAreas, WalkMarks& marks, const kyBm& start, int startNode,
                      int targetNode);
    // The member at currentNode that turns furthest to the left of the travel along current; null at a dead end.
    const kyBm* FindNextMember(const kyBm& current, int currentNode) const;

    std::vector<kyNd> nodes;   // footprint nodes by number, holding load-plane coordinates (z = 0)
    std::vector<kyBm> members; // footprint members by number
    kyPoint corners[4];        // A, B, C, D in load-plane coordinates
    kyPoint axes[3];           // the load plane's unit axes in global components
    std::map<int, std::vector<int>> nodeMembers;
    CkyStruct* model = nullptr;
    kyAreaload load;
    double loadFactor = 1.0;
    int openSubArea = 0;
    int duplicateNode = 0;
    double footprintArea = 0.0;

private:
    kyPoint LocalPoint(int node) const;
    double MemberLength(const kyBm& member) const;
    const kyBm& FootprintMember(int number) const;
    // One record per global component of the load direction: value1 = w1 q, value2 = w2 q.
    void AddRecords(std::vector<kyLnLoad>& out, int member, double start, double end, double w1, double w2) const;
};
