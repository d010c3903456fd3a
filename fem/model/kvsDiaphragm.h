// A rigid diaphragm as stiff links: the nodes of a general (four-node) diaphragm, and the 12 x 12 link
// stiffness that is axially and in-plane rigid and free out of the plane.
#pragma once

#include <array>
#include <vector>

#include "qfloat128/double128.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"
#include "tools/kyPropertyRecords.h"

class CkyStruct;
struct kySolutionData;

class kvsDiaphragm {
public:
    using double128 = kvsDouble128NS::double128;

    explicit kvsDiaphragm(CkyStruct* pModel);
    virtual ~kvsDiaphragm() = default;

    // Checks a general diaphragm and collects its nodes; true, or kyException "Invalid diaphragm defined by
    // node (...): ..." (or the lookup's text for a missing corner).
    bool Setup(const kyDiaphragm& d);
    // Adds every link of the model to the global stiffness of the solution data, in the precision and
    // storage of the model's solver setting.
    void AssembleLinkStiffness(kySolutionData& data);
    // The local 12 x 12 stiffness (by rows) of the link from a to b with the chosen material and section.
    // Coincident ends throw kyException naming the link and its nodes.
    void LinkStiffness(double* k, const kyLink& link, const kyNd& a, const kyNd& b) const;
    void LinkStiffness(double128* k, const kyLink& link, const kyNd& a, const kyNd& b) const;

    std::vector<kyNd> nodes; // in node order, in local coordinates (z = 0)
    CkyStruct* model;
    kyDiaphragm diaphragm{-1};
    std::array<kyPoint, 4> corners; // local, z = 0
    double area = 0.0;
    std::array<kyPoint, 3> axes; // local x, y, z (the normal) in global components
    kyMat material{-1};
    kySect section{-1};
};
