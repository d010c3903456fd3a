// Coordinates typed or picked for a drawing command become a node: an existing one within the model's
// distance tolerance, else a new one.
#include <climits>

#include "app/shell/CMainDoc.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

void CMainDoc::RequestPointPick(std::function<void()> picked)
{
    m_fnPointPicked = std::move(picked);
    if (m_pFrame)
        m_pFrame->StartPointPick();
}

int CMainDoc::FindOrAddNode(kyNd& nd, bool& added, double x, double y, double z)
{
    const kyPoint point(x, y, z);
    double best = m_dTolerance;
    const kyNd* found = nullptr;
    // "<=": a node at exactly the tolerance counts, and of equally near nodes the last one wins.
    for (const kyNd& n : m_Nodes) {
        const double d = calc_distance(kyPoint(n.x, n.y, n.z), point);
        if (d <= best) {
            best = d;
            found = &n;
        }
    }
    if (found) {
        nd = *found;
        added = false;
        return !m_EnteredNodes.empty() && m_EnteredNodes.back().number == found->number ? 0 : 1;
    }
    const int last = m_Nodes.empty() ? 0 : m_Nodes.back().number;
    if (last == INT_MAX)
        throw kyException(kyFormat("No node can be added after node %ld", static_cast<long>(last)));
    nd.number = last + 1;
    nd.x = x;
    nd.y = y;
    nd.z = z;
    m_Nodes.push_back(nd);
    added = true;
    return 1;
}
