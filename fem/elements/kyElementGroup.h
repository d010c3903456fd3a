// What a run asks of every kind of element, the same way for members, shells and bricks: the stiffness of
// its active elements into the global system, the element loads of a combination into its load vector, and
// each element's own results of a solved combination into the combination's results.
#pragma once

struct kySolutionData;

class kyElementGroup {
public:
    virtual ~kyElementGroup() = default;

    // comb is the combination index, -1 for the linear phase; only members read it.
    virtual void ProcessStiffness(kySolutionData& data, int comb) = 0;
    virtual void ProcessElemLoads(int comb) = 0;
    // One record per element in element order, zeros for an inactive one: member end forces, shell
    // resultants and surface stresses, brick stresses. Averaging at the nodes comes after.
    virtual void ProcessStresses(int comb) = 0;
};
