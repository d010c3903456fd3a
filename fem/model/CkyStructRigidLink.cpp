// The rigid-link section derived from the real sections.
#include <algorithm>

#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"

namespace {

// Far above every real section, yet finite, so that the members stay well inside double range.
constexpr double kRigidLinkScale = 100000.0;

bool is_rigid_link(const kySect& s)
{
    return EqualNoCase(s.label, "RIGID_LINK");
}

} // namespace

bool CkyStruct::SafeCreateRigidLinkSection()
{
    int highest = 0;
    for (const kySect& s : m_Sections) {
        if (is_rigid_link(s))
            return false;
        highest = std::max(highest, s.number);
    }
    // Above every number in use, so the new section is unique and the vector stays sorted.
    kySect rigid(-1);
    rigid.number = highest + 1;
    rigid.label = "RIGID_LINK";
    rigid.A = rigid.Ay = rigid.Az = 0.0;
    rigid.Iz = rigid.Iy = rigid.J = 0.0;
    rigid.Cw = rigid.b = rigid.d = rigid.tf = rigid.tw = 0.0;
    m_Sections.insert(std::upper_bound(m_Sections.begin(), m_Sections.end(), rigid), rigid);
    return true;
}

kySect CkyStruct::GetRigidLinkSection() const
{
    kySect result(-1);
    double maxArea = 0.0;
    double maxInertia = 0.0;
    for (const kySect& s : m_Sections) {
        if (is_rigid_link(s)) {
            result = s;
            continue;
        }
        maxArea = std::max(maxArea, s.A);
        maxInertia = std::max({maxInertia, s.Iz, s.Iy});
    }
    result.A = result.Ay = result.Az = kRigidLinkScale * maxArea;
    result.Iz = result.Iy = result.J = kRigidLinkScale * maxInertia;
    return result;
}
