// All results of one load combination. Every vector is sorted by the number of its records.
#pragma once

#include <vector>

#include "tools/kyResultRecords.h"

struct kyCombResult {
    std::vector<kyResult6Val> displacements;
    std::vector<kyResult6Val> reactions;
    std::vector<kyMultiDofConstraintForce> constraintForces;
    std::vector<kyResult6Val> nodalSpringReactions;
    std::vector<kyResult6Val> coupledSpringReactions;
    std::vector<kyResult6Val> lineSpringReactions;   // per unit length, by member
    std::vector<kyResult6Val> shell3SpringReactions; // per unit area
    std::vector<kyResult6Val> shell4SpringReactions;
    std::vector<kyShellStress> shell3Stresses;
    std::vector<kyShellStress> shell4Stresses;
    std::vector<kyBrickStress> brickStresses;
    std::vector<kyFEM> fixedEndForces;       // by member
    std::vector<kyBmEndVMD> memberEndForces; // by member
    std::vector<kyBmVMD> memberDiagrams;     // by member, each with its own stations
    // The run gave up on the combination: its lists are empty on purpose, and envelopes leave it out.
    bool unsolved = false;

    // Empties every vector and leaves unsolved as it is. The flat ones keep their capacity for the next
    // combination; the diagrams, which own storage of their own, are released.
    void clear();
};
