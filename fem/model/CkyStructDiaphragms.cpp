// Rigid diaphragms turned into stiff links between their nodes before the stiffness is assembled.
#include <cmath>
#include <utility>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsDiaphragm.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/system/kySolutionData.h"
#include "tools/kyException.h"

namespace {

const kyPoint kGlobalAxes[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

double coordinate(const kyNd& n, int axis)
{
    return axis == 0 ? n.x : axis == 1 ? n.y : n.z;
}

// A link between nodes that the model takes as one point has no direction and an unbounded stiffness.
void check_link_lengths(const kyDiaphragm& d, const std::vector<kyNd>& nodes, double tolerance)
{
    const std::size_t n = nodes.size();
    for (std::size_t a = 0; a < 3 && a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b) {
            const double length =
                calc_distance(kyPoint(nodes[a].x, nodes[a].y, nodes[a].z), kyPoint(nodes[b].x, nodes[b].y, nodes[b].z));
            if (length <= tolerance || length == 0.0)
                throw kyException(kyFormat("Invalid diaphragm %d: nodes %d and %d are coincident", d.number,
                                           nodes[a].number, nodes[b].number));
        }
}

} // namespace

void CkyStruct::CreateDiaphragmLinks()
{
    m_DiaphragmLinks.clear();
    if (!m_bRigidDiaphragms)
        return;
    try {
        int linkCount = 0;
        for (const kyDiaphragm& d : m_Diaphragms) {
            std::vector<kyNd> nodes;
            kyPoint normal;
            if (d.type == 0) {
                kvsDiaphragm general(this);
                general.Setup(d);
                nodes = std::move(general.nodes);
                normal = general.axes[2];
            } else {
                kyNd reference;
                int axis = 0;
                GetRegularDiaphragmNodes(nodes, reference, axis, d);
                normal = kGlobalAxes[axis];
            }
            check_link_lengths(d, nodes, m_dTolerance);
            CreateLinks(nodes, linkCount, normal);
        }
    } catch (...) {
        // Half a set of links would tie some diaphragms and not others.
        m_DiaphragmLinks.clear();
        throw;
    }
}

void CkyStruct::GetRegularDiaphragmNodes(std::vector<kyNd>& nodes, kyNd& reference, int& axis,
                                         const kyDiaphragm& d) const
{
    GetRecordById(reference, m_Nodes, d.node1);
    switch (d.type) {
    case 1:
        axis = 1;
        break;
    case 2:
        axis = 0;
        break;
    case 3:
        axis = 2;
        break;
    default:
        throw kyException(kyFormat("Invalid diaphragm %d: type %d is not a plane diaphragm", d.number, d.type));
    }
    // An absolute band: a tolerance relative to the elevation would reach the next floor of a tall building.
    const double level = coordinate(reference, axis);
    for (const kyNd& n : m_Nodes)
        if (std::fabs(coordinate(n, axis) - level) <= m_dTolerance)
            nodes.push_back(n);
}

void CkyStruct::CreateLinks(const std::vector<kyNd>& nodes, int& linkCount, const kyPoint& normal)
{
    const int n = static_cast<int>(nodes.size());
    if (n < 2)
        return;
    // Every node is tied to the first three, which keeps the number of links linear in the nodes.
    for (int a = 0; a < 3 && a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            kyLink link(-1);
            link.number = ++linkCount;
            link.node1 = nodes[a].number;
            link.node2 = nodes[b].number;
            link.linkPoint = normal;
            m_DiaphragmLinks.push_back(link);
        }
}

void CkyStruct::ProcessDiaphragmStiffness(kySolutionData& data)
{
    if (!m_bRigidDiaphragms)
        return;
    kvsDiaphragm diaphragm(this);
    diaphragm.AssembleLinkStiffness(data);
}
