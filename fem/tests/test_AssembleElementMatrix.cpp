#include <gtest/gtest.h>

#include <vector>

#include "fem/system/AssembleElementMatrix.h"
#include "testsupport/fem/kySkylineTesting.h"

namespace {

// Two elements on three equations: a spring k1 between equations 1 and 2, and a 3 x 3 element on
// equations 2, (none), 3 whose middle degree of freedom has no equation.
constexpr double k1 = 5.0;
const int lvSpring[3] = {0, 1, 2};
const double keSpring[4] = {k1, -k1, -k1, k1};
const int lvPlate[4] = {0, 2, 0, 3};
const double kePlate[9] = {2.0,  7.0, -3.0, //
                           7.0,  9.0, 8.0,  //
                           -3.0, 8.0, 4.0};
// The middle row and column of the plate fall away.
const std::vector<double> kExpected = {k1,  -k1,      0.0,  //
                                       -k1, k1 + 2.0, -3.0, //
                                       0.0, -3.0,     4.0};

void assemble_both(kySparseStore* store, kySolutionData& data)
{
    AssembleElementMatrix(store, data.stiffness.data(), data.maxa.data(), lvSpring, keSpring, 2);
    AssembleElementMatrix(store, data.stiffness.data(), data.maxa.data(), lvPlate, kePlate, 3);
}

TEST(AssembleElementMatrix, SkylineAndSparseStoreHoldTheSameGlobalMatrix)
{
    kySolutionData data;
    MakeFullSkyline(data, 3);
    assemble_both(nullptr, data);
    EXPECT_EQ(DenseFromSkyline(data.stiffness, data.maxa, 3), kExpected);

    kySparseStore store;
    assemble_both(&store, data);
    EXPECT_EQ(DenseFromSparse(store, 3), kExpected);
    // The skyline was not touched by the store pass, and the store holds the upper triangle only.
    EXPECT_EQ(DenseFromSkyline(data.stiffness, data.maxa, 3), kExpected);
    for (const auto& [row, columns] : store)
        for (const auto& [column, v] : columns)
            EXPECT_LE(row, column);
    EXPECT_FALSE(store.at(0).count(2)); // no coupling of equations 1 and 3: no entry made
}

TEST(AssembleElementMatrix, SecondPassDoublesEveryEntry)
{
    kySolutionData data;
    kySparseStore store;
    assemble_both(&store, data);
    assemble_both(&store, data);
    std::vector<double> twice = kExpected;
    for (double& v : twice)
        v *= 2.0;
    EXPECT_EQ(DenseFromSparse(store, 3), twice);
}

} // namespace
