// What a run asks of every kind of element, the same way for members, shells and bricks: the stiffness of
// its active elements into the global system and the element loads of a combination into its load vector.
#pragma once

struct kySolutionData;

class kyElementGroup {
public:
    virtual ~kyElementGroup() = default;

    // comb is the combination index, -1 for the linear phase; only members read it.
    virtual void ProcessStiffness(kySolutionData& data, int comb) = 0;
    virtual void ProcessElemLoads(int comb) = 0;
};
