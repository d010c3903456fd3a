/*
 * Sets a view's starting display settings and reaches its graphic scales by index. The constructor
 * changes only what differs from the header's initializers, and both Scale overloads share one
 * table of member pointers.
 */
#include "app/shell/CViewSetting.h"

#include "tools/kvsHost.h"

namespace {
// Row i must stay the scale of profile key i: row 0 is the area force, row 16 the moment.
constexpr double CViewSetting::*kScales[CViewSetting::kScaleCount] = {
    &CViewSetting::m_dAreaForceScale,  &CViewSetting::m_dPointForceScale,  &CViewSetting::m_dLineForceScale,
    &CViewSetting::m_dLineMomentScale, &CViewSetting::m_dPointMomentScale, &CViewSetting::m_dNodeSize,
    &CViewSetting::m_dSupportSize,     &CViewSetting::m_dLocalAxesSize,    &CViewSetting::m_dReleaseSize,
    &CViewSetting::m_dMemberWidth,     &CViewSetting::m_dMassScale,        &CViewSetting::m_dMassInertiaScale,
    &CViewSetting::m_dAsScale,         &CViewSetting::m_dShearReinfScale,  &CViewSetting::m_dRigidLinkWidth,
    &CViewSetting::m_dForceScale,      &CViewSetting::m_dMomentScale,
};
} // namespace

CViewSetting::CViewSetting()
{
    m_nAnnotate[0] = 1;  // node numbers
    m_nAnnotate[19] = 1; // comments
    for (int i = 28; i <= 31; ++i)
        m_nAnnotate[i] = 1; // mesh regions, holes, internal points, trees
    if (GetHost().GetProfileInt("Preferences", "bUseZAsVertical", 0) != 0)
        m_dRotX = -90.0;
}

double& CViewSetting::Scale(int i)
{
    // i must be 0 to 16; it indexes the table directly.
    return this->*kScales[i];
}
double CViewSetting::Scale(int i) const
{
    return this->*kScales[i];
}
