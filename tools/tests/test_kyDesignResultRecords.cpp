/*
 * Checks the starting values of the design result records and how they copy, move and order.
 * Factors have to start at 1 and forces, lengths and ratios at 0, while a steel result made
 * without a number gets -1. The ordering checks use records that differ in their number alone.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tools/kyDesignResultRecords.h"

TEST(DesignResultRecords, FactorsStartNeutral)
{
    // Magnification, moment and buckling factors start at 1 so that an unset factor changes nothing.
    const kyColRcResult col(3);
    EXPECT_EQ(col.number, 3);
    EXPECT_TRUE(col.section.empty());
    for (double f : {col.MzFactor, col.MyFactor, col.BetaD, col.Cmx, col.Cmy})
        EXPECT_EQ(f, 1.0);
    EXPECT_EQ(col.unityCheck, 0.0);
    EXPECT_EQ(col.status, 0);

    const kySteelSectionResult candidate;
    EXPECT_TRUE(candidate.section.empty());
    EXPECT_EQ(candidate.Cmx, 1.0);
    EXPECT_EQ(candidate.Cmy, 1.0);
    EXPECT_EQ(candidate.Cb, 1.0);
    for (double v : {candidate.position, candidate.Pu, candidate.phiPn, candidate.criticalRatio,
                     candidate.totalDeflectionLimit, candidate.liveDeflectionRatio, candidate.reserved3[1]})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(candidate.combination, 0);

    const kySteelLoad load(2);
    EXPECT_EQ(load.number, 2);
    EXPECT_EQ(load.Cmx, 1.0);
    EXPECT_EQ(load.Cmy, 1.0);
    EXPECT_EQ(load.Pu + load.Mux + load.Muy + load.Vux + load.Vuy, 0.0);
}

TEST(DesignResultRecords, SteelResultParametersAndCandidates)
{
    kySteelResult r(7);
    EXPECT_EQ(r.number, 7);
    EXPECT_TRUE(r.considerB1);
    EXPECT_FALSE(r.directDesign);
    EXPECT_EQ(r.Kx, 1.0);
    EXPECT_EQ(r.Ky, 1.0);
    EXPECT_EQ(r.Kz, 1.0);
    for (double len : {r.length, r.Lux, r.Luy, r.Luz, r.Lb, r.connectorDistance})
        EXPECT_EQ(len, 0.0);
    EXPECT_EQ(kySteelResult().number, -1);

    r.sections.resize(3);
    r.sections[1].section = "W12X26";
    // The copy needs candidates of its own: if both records shared one list, renaming the section
    // in the copy would change W12X26 in r as well.
    kySteelResult copy = r;
    copy.sections[1].section = "W14X30";
    EXPECT_EQ(r.sections[1].section, "W12X26");

    kySteelResult moved = std::move(r);
    EXPECT_EQ(moved.sections.size(), 3u);
    // Reading r here is well defined, as a std::vector is empty once another has been
    // move-constructed from it. A record that fell back to copying would still hold three
    // sections.
    EXPECT_TRUE(r.sections.empty());
}

TEST(DesignResultRecords, ConcreteResultsByNumber)
{
    const kyBmRcResult beam(4);
    EXPECT_EQ(beam.number, 4);
    EXPECT_EQ(beam.supportFaceStart + beam.supportFaceEnd, 0.0);
    EXPECT_TRUE(beam.stations.empty());

    const kyPlateRcResult plate(8);
    EXPECT_EQ(plate.extraThickness, 0.0);
    for (int p = 0; p < 5; ++p)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(plate.status[p][k] + plate.As[p][k], 0.0);

    EXPECT_TRUE(kyRcShearResult(5) == kyRcShearResult(5));
    EXPECT_TRUE(kyRcShearResult(-1) < kyRcShearResult(0));
    // Equal numbers must not count as less, since std::sort requires a strict ordering.
    EXPECT_FALSE(kyBmRcResult(2) < kyBmRcResult(2));
}
