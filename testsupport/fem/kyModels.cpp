#include "kyModels.h"

void SetOneCase(CkyStruct& m)
{
    kyLoadCase lc(1);
    lc.label = "L1";
    m.m_LoadCases = {lc};
    m.m_CaseLoads.clear();
    m.OnAddMoreLoadCase();
    kyLoadComb c("C1");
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
