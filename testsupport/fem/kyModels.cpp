/*
 * Builds the load case, combination and section that small models share, and empties their
 * optional tables.
 */
#include "testsupport/fem/kyModels.h"

void SetOneCase(CkyStruct& m)
{
    kyLoadCase lc(1);
    lc.label = "L1";
    m.m_LoadCases = {lc};
    m.m_CaseLoads.clear();
    // Sizes the loads from the case list, so the new case must already be in place and the old
    // loads gone.
    m.OnAddMoreLoadCase();
    kyLoadComb c("C1");
    // The combination finds its case by label, so this text must match the label above.
    c.items = {kyLoadCombItem("L1", 1.0)};
    m.m_LoadCombs = {c};
    m.m_CombResults.clear();
    m.OnAddMoreLoadCombination();
}

kySect FrameSection(int n, double A, double As, double I, double J)
{
    kySect s(n);
    s.A = A;
    s.Ay = s.Az = As;
    s.Iz = s.Iy = I;
    s.J = J;
    return s;
}

void ClearLinksAndElements(CkyStruct& m)
{
    m.m_Releases.clear();
    m.m_Levels.clear();
    m.m_Masses.clear();
    m.m_Diaphragms.clear();
    m.m_MasterSlaves.clear();
    m.m_MultiDofConstraints.clear();
    m.m_NodalSprings.clear();
    m.m_LineSprings.clear();
    m.m_Shell3s.clear();
    m.m_Shell4s.clear();
    m.m_Bricks.clear();
}
