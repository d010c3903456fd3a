/*
 * Tests the shape table manager through lookups by name, candidate lists and a missing table file.
 * The fixture resets the manager before each test, so the table is read at the first Instance()
 * call inside the test, and a host setting must be made before that call to count. The recorded
 * host messages show whether loading or searching reported anything.
 */
#include "steel/CAiscDesignI.h"
#include "steel/tests/kySteelTesting.h"

using SteelManager = SteelTest;

TEST_F(SteelManager, ShapesByNameInAnyCase)
{
    CSteelDesignManager* m = CSteelDesignManager::Instance();
    // Tied to the shape table of the build; another table needs a new count here and in the test
    // that checks every shape.
    EXPECT_EQ(m->GetShapeCount(), 1995u);
    kySect_AISC s;
    EXPECT_TRUE(m->IsValidAiscSection("w18x50"));
    ASSERT_TRUE(m->GetAiscSection(s, "w18x50"));
    EXPECT_EQ(s.AISC_Manual_Label, "W18X50");
    EXPECT_FALSE(m->GetAiscSection(s, "W18X51"));
    EXPECT_EQ(s.AISC_Manual_Label, "W18X50") << "a miss leaves the record alone";

    auto d = make("hp14x73");
    ASSERT_TRUE(d);
    EXPECT_NE(dynamic_cast<CAiscDesignI*>(d.get()), nullptr);
    EXPECT_EQ(d->GetShapeType(), kyAISC_HP);
    EXPECT_EQ(d->GetSectionRecord().AISC_Manual_Label, "HP14X73");
    EXPECT_EQ(m->CreateAiscDesign("W18X51"), nullptr);
    m->DeleteAiscDesign(nullptr);

    // A name that is not in the table clears a section set before.
    EXPECT_EQ(d->SetSection("W18X51"), -1);
    EXPECT_EQ(d->GetShapeType(), -1);
}

TEST_F(SteelManager, CandidatesBySizeAndPrefixLightestFirst)
{
    CSteelDesignManager* m = CSteelDesignManager::Instance();
    std::vector<kySect_AISC> w;
    // The zeros leave the width unlimited; both depth limits are inclusive.
    m->GenerateSections(w, kyAISC_W, 0, 0, 12, 14);
    ASSERT_FALSE(w.empty());
    for (std::size_t i = 0; i < w.size(); ++i) {
        EXPECT_GE(w[i].d, 12);
        EXPECT_LE(w[i].d, 14);
        if (i) {
            EXPECT_LE(w[i - 1].A, w[i].A);
        }
    }
    EXPECT_EQ(w.front().AISC_Manual_Label, "W12X16"); // W12X14 is lighter but 11.9 in deep

    std::vector<kySect_AISC> all;
    m->GenerateSections(all, kyAISC_MC, "MC18,");
    EXPECT_EQ(all.size(), 40u) << "an empty last item takes every shape of the family";

    std::vector<kySect_AISC> hss;
    m->GenerateSections(hss, "HSS");
    // Rectangular and round HSS are separate families, and a list without a type must return both.
    EXPECT_EQ(hss.size(), 367u + 128u);
    // Starts with one record so that appending instead of replacing would give 496, not 495.
    std::vector<kySect_AISC> again = {kySect_AISC()};
    // Served from the cache, whatever the case, and replacing what the vector held.
    m->GenerateSections(again, "hss");
    EXPECT_EQ(again.size(), hss.size());

    std::vector<kySect_AISC> mixed;
    // The tee check shows that the blank after a comma does not spoil a prefix, and ZZ, which
    // matches nothing, must not raise a message.
    m->GenerateSections(mixed, "W8X, WT4X, ZZ");
    ASSERT_FALSE(mixed.empty());
    bool tee = false;
    for (std::size_t i = 1; i < mixed.size(); ++i) {
        EXPECT_LE(mixed[i - 1].A, mixed[i].A);
        tee = tee || get_shape(mixed[i].AISC_Manual_Label) == kyAISC_WT;
    }
    EXPECT_TRUE(tee);
    EXPECT_TRUE(host.messages.empty()) << messages();
}

TEST_F(SteelManager, MissingTableIsReportedOnceAndNothingIsFound)
{
    host.programData = folder.path() / "empty";
    std::filesystem::create_directories(host.programData);
    CSteelDesignManager* m = CSteelDesignManager::Instance();
    // A second call must reuse the instance even though its loading failed; reading again would
    // record a second message.
    CSteelDesignManager::Instance();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error opening file " + (host.programData / "aisc14u.tbl").string());
    EXPECT_FALSE(m->IsValidAiscSection("W18X50"));
    EXPECT_EQ(m->CreateAiscDesign("W18X50"), nullptr);
}
