// The member a snap box finds: the unhidden one whose segment touches the box nearest the viewer, by the
// mean depth of its ends, the earlier on a tie; its index in the member vector, and no flag changes.
#include <gtest/gtest.h>

#include "app/view/kyPicking.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Window positions: x, y pixels and z the depth.
kyNd At(int n, double x, double y, double z)
{
    return node(n, x, y, z);
}

} // namespace

TEST(MemberInRectangle, NearestUnhiddenMemberTouchingTheBoxByItsIndex)
{
    // Three members cross the box about (100, 100); a fourth passes far away.
    const std::vector<kyNd> projected = {At(1, 50, 100, 0.6),  At(2, 150, 100, 0.6), At(3, 100, 50, 0.2),
                                         At(4, 100, 150, 0.4), At(5, 50, 50, 0.3),   At(6, 150, 150, 0.3),
                                         At(7, 400, 400, 0.0), At(8, 500, 400, 0.0)};
    const kyPickRect box = PickBox(100, 100);
    struct Case {
        const char* name;
        std::vector<kyBm> members;
        int hidden; // index of a hidden member, or -1
        int expected;
    };
    const Case cases[] = {
        {"the nearer by mean depth", {member(10, 1, 2), member(11, 3, 4), member(12, 7, 8)}, -1, 1},
        {"a tie keeps the earlier", {member(10, 5, 6), member(11, 3, 4)}, -1, 0},
        {"a hidden member is passed over", {member(10, 1, 2), member(11, 3, 4)}, 1, 0},
        {"nothing touches", {member(12, 7, 8)}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyBm> members = c.members;
        if (c.hidden >= 0)
            members[static_cast<std::size_t>(c.hidden)].status = 2;
        EXPECT_EQ(FindMemberInRectangle(projected, members, box), c.expected);
        for (std::size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ(members[i].status, static_cast<int>(i) == c.hidden ? 2 : 0);
    }
}
