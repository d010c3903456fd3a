/*
 * Checks default values, copying and ordering of the concrete records: the markers of a fresh
 * section, the independence of a copy's nested lists, and comparison by a single key field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rc/P_M_Sect.h"
#include "rc/kyConcreteSection.h"
#include "rc/kySectionLoad.h"

TEST(ConcreteSection, DefaultsMarkAnUndesignedSection)
{
    const kyConcreteSection s(7);
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(kyConcreteSection().id, -1);
    EXPECT_EQ(s.name, "Default");
    EXPECT_EQ(s.barSize, -1);
    EXPECT_EQ(s.ratio, 99.9);
    EXPECT_EQ(s.governingLoad, 0);
    EXPECT_STREQ(kyConcreteSection::recordName(), "concrete section");
}

TEST(ConcreteSection, CopyIsDeep)
{
    kyConcreteSection source(1);
    source.shape = kRcGeneric;
    source.outline = {{0, 0}, {12, 0}, {12, 24}, {0, 24}};
    source.openings[2] = {{4, 4}, {8, 4}, {8, 8}};
    source.lineBars.push_back({2.5, 2.5, 9.5, 2.5, 3, 4});

    // The edits below touch the copy's outline, openings and bars, so sharing any of these lists
    // with the source would show.
    kyConcreteSection copy = source;
    copy.outline[1].x = 99.0;
    copy.openings[2].clear();
    copy.lineBars[0].count = 1;
    EXPECT_EQ(source.outline[1].x, 12.0);
    EXPECT_EQ(source.openings[2].size(), 3u);
    EXPECT_EQ(source.lineBars[0].count, 4);
}

TEST(ConcreteRecords, CompareByTheirKey)
{
    // P and phi differ while c is 5 in both, so equality must rest on c alone.
    P_M a;
    a.c = 5.0;
    a.P = 100.0;
    P_M b;
    b.c = 5.0;
    b.P = -20.0;
    b.phi = 0.65;
    EXPECT_TRUE(a == b);
    b.c = 6.0;
    EXPECT_TRUE(a < b);
    EXPECT_EQ(P_M().phi, 1.0);
    EXPECT_EQ(P_M_Int().keyPoints[kPM_MaxAxial].phi, 1.0);

    std::vector<kySectionLoad> loads{kySectionLoad(3), kySectionLoad(-1), kySectionLoad(2)};
    // Marks the load with id 3, which starts first; sorting to -1, 2, 3 must carry its P along.
    loads[0].P = 1.0;
    std::sort(loads.begin(), loads.end());
    EXPECT_EQ(loads[0].id, -1);
    EXPECT_EQ(loads[2].id, 3);
    EXPECT_EQ(loads[2].P, 1.0);
    EXPECT_FALSE(loads[2].withinCapacity);
    EXPECT_STREQ(kySectionLoad::name(), "kySectionLoad load");
}
