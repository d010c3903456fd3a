/*
 * Empties the result lists of one load combination.
 */
#include "fem/model/kyCombResult.h"

void kyCombResult::clear()
{
    displacements.clear();
    reactions.clear();
    constraintForces.clear();
    nodalSpringReactions.clear();
    coupledSpringReactions.clear();
    lineSpringReactions.clear();
    shell3SpringReactions.clear();
    shell4SpringReactions.clear();
    shell3Stresses.clear();
    shell4Stresses.clear();
    brickStresses.clear();
    fixedEndForces.clear();
    memberEndForces.clear();
    // Swapping with an empty temporary also frees the vector's own buffer, which clear() would
    // keep.
    std::vector<kyBmVMD>().swap(memberDiagrams);
}
