/*
 * Checks the unit tables, the conversion factors computed from them and the standard unit systems.
 * Labels and factors share one index, so the table tests pin the position of each unit first, and
 * the conversion tests then look units up by label. A factor is the source unit's table value
 * divided by the target's, taken per category and only where the target system asks for
 * conversion. The remaining tests cover rejected indices and how a system is set, recognised and
 * copied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "tools/kvsConstants.h"
#include "tools/kyException.h"
#include "tools/kyUnit.h"

namespace {
// Scans the whole table instead of stopping at the first hit, so that a label listed twice fails
// as well as a missing one.
int unit_index(const char* label)
{
    int found = -1;
    for (int i = 0; i < kUnitCount; ++i) {
        if (std::strcmp(UnitNames[i], label) == 0) {
            EXPECT_EQ(found, -1) << "label " << label << " appears twice";
            found = i;
        }
    }
    EXPECT_NE(found, -1) << "no unit " << label;
    return found;
}

// Factor of one category between two systems that differ only in that category.
double factor(int category, const char* fromLabel, const char* toLabel)
{
    // Both systems start from the same default, which has every conversion flag set, so the chosen
    // category is converted without further setup and the others keep equal units.
    kyUnit from, to;
    from.unitIndex[category] = unit_index(fromLabel);
    to.unitIndex[category] = unit_index(toLabel);
    double f[kUnitCategoryCount];
    GetConversionFactors(f, from, to);
    return f[category];
}

// Exact definitions, independent of the table: 1 in = 25.4 mm, 1 lbf = 4.4482216152605 N, 1 kgf = 9.80665 N.
constexpr double kInch = 0.0254, kFoot = 12 * kInch, kLbf = 4.4482216152605, kKgf = 9.80665;
} // namespace

// The force-based groups share one order of force and length units; check every label against it.
TEST(UnitTables, ForceBasedGroupsFollowOneOrder)
{
    // Entry i of both arrays forms one pair: i = 3 is kip with ft, i = 7 is kN with mm. US units
    // pair only with in and ft, the others only with mm, cm and m.
    const char* const forces[16] = {"lb", "lb", "kip", "kip", "N",  "N",   "N",   "kN",
                                    "kN", "kN", "MT",  "MT",  "MT", "Kgf", "Kgf", "Kgf"};
    const char* const lengths[16] = {"in", "ft", "in", "ft", "mm", "cm", "m",  "mm",
                                     "cm", "m",  "mm", "cm", "m",  "mm", "cm", "m"};
    struct Group {
        int base;
        const char* pattern;
    };
    // Each base is the index of a group's first label, and each group spans 16 entries. The first
    // five fill 21 to 100 without gaps, 101 to 104 hold the angle and temperature units, and the
    // last two run from 105 to 136.
    const Group groups[] = {{21, "%F-%L"},   {37, "%F/%L"},      {53, "%F-%L/%L"},  {69, "%F/%L^2"},
                            {85, "%F/%L^3"}, {105, "%F-%L/rad"}, {121, "%F-%L/deg"}};
    for (const auto& g : groups) {
        for (int i = 0; i < 16; ++i) {
            std::string expected;
            // The extra step inside a placeholder branch moves onto its letter and the loop's own
            // step moves past it. For i = 3, "%F-%L/%L" becomes "kip-ft/ft".
            for (const char* p = g.pattern; *p; ++p) {
                if (p[0] == '%' && p[1] == 'F')
                    expected += forces[i], ++p;
                else if (p[0] == '%' && p[1] == 'L')
                    expected += lengths[i], ++p;
                else
                    expected += *p;
            }
            EXPECT_EQ(UnitNames[g.base + i], expected) << "unit index " << g.base + i;
        }
    }
    // Indices 0 to 20: five lengths, their squares and cubes in the same order, then six forces.
    // The factor test relies on this layout when it adds 5 or 10 to a length index.
    const char* const others[] = {"in",   "ft",   "mm",   "cm",  "m",  "in^2", "ft^2", "mm^2", "cm^2", "m^2", "in^3",
                                  "ft^3", "mm^3", "cm^3", "m^3", "lb", "kip",  "N",    "kN",   "MT",   "Kgf"};
    for (int i = 0; i < 21; ++i)
        EXPECT_STREQ(UnitNames[i], others[i]);
    EXPECT_STREQ(UnitNames[101], "rad");
    EXPECT_STREQ(UnitNames[102], "deg");
    EXPECT_STREQ(UnitNames[103], "F");
    EXPECT_STREQ(UnitNames[104], "C");
}

TEST(UnitTables, VocabulariesAndFormats)
{
    EXPECT_STREQ(SelectModeNames[2], "Reverse Select");
    EXPECT_STREQ(IncludeExcludeNames[1], "Excluded");
    EXPECT_STREQ(LinearityNames[1], "Tension only");
    EXPECT_STREQ(LinearityNames[2], "Compression Only");
    EXPECT_STREQ(AiscIndexFileName, "aisc14u.idx");
    EXPECT_STREQ(AiscTableFileName, "aisc14u.tbl");
    EXPECT_STREQ(NdsTableFileName, "nds.tbl");
    for (int i = 0; i < 3; ++i) {
        // The keys must be the upper-case form of the names, index by index. The cast to unsigned
        // char is needed because toupper is undefined for negative values other than EOF.
        std::string upper = NdsKindNames[i];
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(upper, NdsKindKeys[i]);
    }
    EXPECT_STREQ(UnitCategoryNames[UC_TRANSLATIONAL_DISPLACEMENT], "Translational Displacement");
    EXPECT_STREQ(UnitCategoryNames[UC_SURFACE_TRANSLATIONAL_SPRING], "Surface Translational Spring");
    // Fixed notation for 0-5, exponent notation for 6-11, 1 to 6 decimals each.
    for (int k = 0; k < kNumberFormatCount; ++k) {
        // For k = 8 this gives 8 % 6 + 1 = 3 zeros and the exponent suffix, so "#.000E+00".
        std::string expected = "#." + std::string(k % 6 + 1, '0') + (k < 6 ? "" : "E+00");
        EXPECT_EQ(NumberFormats[k], expected) << "format " << k;
    }
}

// Derived entries are the products and quotients of the base factors, bit for bit, as pow gives them.
TEST(UnitTables, DerivedFactorsAreExact)
{
    // Each entry is the unit's size in base units, with inch and pound as 1: a foot is 12, a kip
    // 1000. Exact comparison is intended here, so changing how a derived entry is computed can
    // fail the test even if the value differs only in its last bit.
    const double* f = UnitFactors;
    for (int l = 0; l < 5; ++l) {
        EXPECT_EQ(f[5 + l], std::pow(f[l], 2)) << UnitNames[5 + l];
        EXPECT_EQ(f[10 + l], std::pow(f[l], 3)) << UnitNames[10 + l];
    }
    // These give the table indices of the force and length for each of the 16 pairs. For i = 3
    // they are 16 and 1, kip and ft, the same order as the labels.
    const int force[16] = {15, 15, 16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20};
    const int length[16] = {0, 1, 0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4};
    for (int i = 0; i < 16; ++i) {
        const double F = f[force[i]], L = f[length[i]];
        SCOPED_TRACE(UnitNames[21 + i]);
        EXPECT_EQ(f[21 + i], F * L);
        EXPECT_EQ(f[37 + i], F / L);
        // Moment per length: the two lengths cancel, leaving the force alone.
        EXPECT_EQ(f[53 + i], F);
        EXPECT_EQ(f[69 + i], F / std::pow(L, 2));
        EXPECT_EQ(f[85 + i], F / std::pow(L, 3));
        EXPECT_EQ(f[105 + i], F * L);
        // A stiffness per degree is larger per radian by the number of degrees in a radian, hence
        // the multiplication.
        EXPECT_EQ(f[121 + i], F * L * 57.29577951);
    }
    EXPECT_EQ(f[19], 2204.622622); // metric ton is its own constant, not 1000 Kgf
    EXPECT_NE(f[19], 1000 * f[20]);
}

TEST(UnitConversion, FactorsAgreeWithIndependentValues)
{
    struct Case {
        int category;
        const char* from;
        const char* to;
        double expected;
    };
    // The expected value is what one source unit amounts to in target units. For kip/in^2 to
    // N/mm^2 that is 1000 * 4.44822 / 0.0254^2 / 1e6, about 6.8948. In the linear moment case the
    // lengths cancel and only the force ratio 1/4.44822 remains.
    const Case cases[] = {
        {UC_LENGTH, "ft", "in", 12.0},
        {UC_LENGTH, "in", "ft", 1.0 / 12.0},
        {UC_DIMENSION, "m", "mm", 1000.0},
        {UC_REINFORCEMENT_AREA, "in^2", "mm^2", 645.16},
        {UC_FORCE, "kip", "kN", kLbf},
        {UC_FORCE, "Kgf", "N", kKgf},
        {UC_FORCE, "MT", "kN", kKgf},
        {UC_MODULUS, "kip/in^2", "N/mm^2", 1000 * kLbf / (kInch * kInch) / 1e6},
        {UC_STRESS, "N/mm^2", "lb/in^2", 1e6 * kInch * kInch / kLbf},
        {UC_LINEAR_FORCE, "kN/m", "lb/ft", 1000 / kLbf * kFoot},
        {UC_MOMENT, "kip-ft", "kN-m", kLbf * kFoot},
        {UC_LINEAR_MOMENT, "kN-m/m", "kip-ft/ft", 1 / kLbf},
        {UC_SURFACE_PRESSURE, "kN/m^2", "lb/ft^2", 1000 / kLbf * kFoot * kFoot},
        {UC_WEIGHT_DENSITY, "lb/ft^3", "Kgf/m^3", kLbf / (kFoot * kFoot * kFoot) / kKgf},
        {UC_SURFACE_TRANSLATIONAL_SPRING, "N/mm^3", "lb/in^3", 1e9 * kInch * kInch * kInch / kLbf},
        {UC_NODAL_TRANSLATIONAL_SPRING, "kip/in", "kN/m", kLbf / kInch},
        {UC_NODAL_ROTATIONAL_SPRING, "kN-m/rad", "kip-ft/rad", 1 / (kLbf * kFoot)},
        {UC_NODAL_ROTATIONAL_SPRING, "kN-m/deg", "kN-m/rad", 180 / std::numbers::pi},
        {UC_LINE_TRANSLATIONAL_SPRING, "kip/in^2", "kN/m^2", kLbf / (kInch * kInch)},
        {UC_ROTATIONAL_DISPLACEMENT, "deg", "rad", std::numbers::pi / 180},
        {UC_TEMPERATURE, "C", "F", 1.8},
    };
    // The tolerance is relative, so it is equally strict for 1/12 and for 1000.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // The table's newton is 1/4.448222 lb, 8.7e-8 off the exact one.
        EXPECT_NEAR(factor(c.category, c.from, c.to), c.expected, 1e-7 * c.expected);
    }
}

TEST(UnitConversion, FactorsThatAreExact)
{
    EXPECT_EQ(factor(UC_LENGTH, "ft", "in"), 12.0);
    // One step of double precision below 1.8, so this pins the rounding that the tolerance in the
    // previous test lets through.
    EXPECT_EQ(factor(UC_TEMPERATURE, "C", "F"), 1.7999999999999998); // a difference, no offset
    EXPECT_EQ(factor(UC_ROTATIONAL_DISPLACEMENT, "deg", "rad"), 0.017453292520882225);
    // The source entry is 1000 lb/in^2; the divisor is one N/mm^2 in lb/in^2, about 145.04.
    EXPECT_EQ(factor(UC_MODULUS, "kip/in^2", "N/mm^2"),
              1000 / (0.22480892365533914 / std::pow(0.03937007874015748, 2)));
}

TEST(UnitConversion, SameSystemGivesOnes)
{
    // Entry 0 stays at the default, so five systems are covered. Dividing a factor by itself gives
    // exactly 1, which allows the comparison without a tolerance.
    kyUnit systems[5];
    systems[1].SetEnglish();
    systems[2].SetMetric();
    systems[3].SetConsistentEnglish();
    systems[4].SetConsistentMetric();
    for (const kyUnit& u : systems) {
        double f[kUnitCategoryCount];
        GetConversionFactors(f, u, u);
        for (int k = 0; k < kUnitCategoryCount; ++k)
            EXPECT_EQ(f[k], 1.0) << UnitCategoryNames[k];
    }
}

TEST(UnitConversion, OnlyTheTargetFlagsDecide)
{
    kyUnit english, metric;
    english.SetEnglish();
    metric.SetMetric();
    double f[kUnitCategoryCount];

    // With every target flag cleared, all factors are 1 even though the units differ.
    std::fill(std::begin(metric.convert), std::end(metric.convert), 0);
    GetConversionFactors(f, english, metric);
    for (int k = 0; k < kUnitCategoryCount; ++k)
        EXPECT_EQ(f[k], 1.0) << UnitCategoryNames[k];

    // Flags of the source are ignored; one target flag converts its category alone.
    std::fill(std::begin(english.convert), std::end(english.convert), 0);
    metric.convert[UC_LENGTH] = 1;
    GetConversionFactors(f, english, metric);
    // Feet to metres gives 0.3048, while force stays at 1 although kN was set on the target.
    EXPECT_NEAR(f[UC_LENGTH], kFoot, 1e-15);
    EXPECT_EQ(f[UC_FORCE], 1.0);
}

TEST(UnitConversion, UnitIndexOutsideItsGroupIsRejected)
{
    struct Case {
        const char* name;
        int category;
        int index;
        bool source;
    };
    // The last valid index is 136, so 137 is the first past the table. Index 15 exists but is
    // "lb", which shows that membership of the category's group is checked and not just the table
    // range. The flag picks which system gets the bad index, since both sides are validated.
    const Case cases[] = {
        {"past the table", UC_FORCE, 137, true},
        {"negative", UC_LENGTH, -1, false},
        {"a force for a length", UC_LENGTH, 15, true},
        {"past the per-degree springs", UC_NODAL_ROTATIONAL_SPRING, 137, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyUnit from, to;
        (c.source ? from : to).unitIndex[c.category] = c.index;
        double f[kUnitCategoryCount];
        // A marker value no conversion would produce; finding it intact in every slot after the
        // exception shows that all checks run before the first write.
        std::fill(std::begin(f), std::end(f), -5.0);
        try {
            GetConversionFactors(f, from, to);
            ADD_FAILURE() << "no exception";
        } catch (const kyException& e) {
            // The message has to name both the category and the offending index.
            EXPECT_NE(e.message.find(UnitCategoryNames[c.category]), std::string::npos) << e.message;
            EXPECT_NE(e.message.find(std::to_string(c.index)), std::string::npos) << e.message;
        }
        for (double v : f)
            EXPECT_EQ(v, -5.0); // nothing written
    }

    // A category that is not converted does not look at its units.
    kyUnit from, to;
    // The index is far outside the table, yet the cleared target flag makes the factor 1 without
    // an exception.
    from.unitIndex[UC_FORCE] = 9999;
    to.convert[UC_FORCE] = 0;
    double f[kUnitCategoryCount];
    GetConversionFactors(f, from, to);
    EXPECT_EQ(f[UC_FORCE], 1.0);

    // Edges of the ranges: 136 is the last per-degree spring, while 21 is "lb-in", one past the
    // last force.
    EXPECT_TRUE(is_unit_of_category(UC_NODAL_ROTATIONAL_SPRING, 136));
    EXPECT_FALSE(is_unit_of_category(UC_FORCE, 21));
    EXPECT_FALSE(is_unit_of_category(18, 0));
}

TEST(UnitSystems, StandardSystems)
{
    struct Case {
        const char* name;
        void (kyUnit::*set)();
    };
    // The setters here and the predicates below are in the same order, so after setter c only
    // predicate c may answer true. This also proves that no two standard systems have the same
    // units.
    const Case cases[] = {{"English", &kyUnit::SetEnglish},
                          {"metric", &kyUnit::SetMetric},
                          {"consistent English", &kyUnit::SetConsistentEnglish},
                          {"consistent metric", &kyUnit::SetConsistentMetric}};
    bool (kyUnit::*const is[4])()
        const = {&kyUnit::IsEnglish, &kyUnit::IsMetric, &kyUnit::IsConsistentEnglish, &kyUnit::IsConsistentMetric};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(cases[c].name);
        kyUnit u;
        // Cleared before the setter runs, so a setter that reset the flags would be caught below.
        u.convert[UC_MOMENT] = 0;
        (u.*cases[c].set)();
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ((u.*is[j])(), j == c) << cases[j].name;
        EXPECT_EQ(u.convert[UC_MOMENT], 0); // set operations leave the flags
        for (int k = 0; k < kUnitCategoryCount; ++k) {
            EXPECT_TRUE(is_unit_of_category(k, u.unitIndex[k])) << UnitCategoryNames[k];
            // A precision has to stay within the number of available formats, from 0 up to but not
            // including that count.
            EXPECT_GE(u.precision[k], 0);
            EXPECT_LT(u.precision[k], kNumberFormatCount);
        }
        // Precisions are not part of the comparison.
        u.precision[UC_LENGTH] = 11;
        EXPECT_TRUE((u.*is[c])());
    }

    kyUnit english;
    english.SetEnglish();
    EXPECT_STREQ(UnitNames[english.unitIndex[UC_LENGTH]], "ft");
    EXPECT_STREQ(UnitNames[english.unitIndex[UC_SURFACE_PRESSURE]], "lb/ft^2");
    kyUnit metric;
    metric.SetMetric();
    EXPECT_STREQ(UnitNames[metric.unitIndex[UC_FORCE]], "kN");
    EXPECT_STREQ(UnitNames[metric.unitIndex[UC_WEIGHT_DENSITY]], "Kgf/m^3");
}

TEST(UnitSystems, DefaultIsConsistentEnglishConvertingEverything)
{
    const kyUnit u;
    // The default counts as consistent English even though its precisions differ, because the
    // predicate does not look at them.
    EXPECT_TRUE(u.IsConsistentEnglish());
    EXPECT_FALSE(u.IsEnglish());
    for (int k = 0; k < kUnitCategoryCount; ++k)
        EXPECT_EQ(u.convert[k], 1);
    EXPECT_STREQ(UnitNames[u.unitIndex[UC_FORCE]], "lb");
    EXPECT_EQ(u.precision[UC_TEMPERATURE], 4); // precisions differ from the consistent English ones
    kyUnit ce;
    ce.SetConsistentEnglish();
    EXPECT_EQ(ce.precision[UC_TEMPERATURE], 0);

    kyUnit copy;
    copy.SetMetric();
    // Makes the source differ from any freshly set system, so the assignment has to carry the
    // flags as well as the units.
    copy.convert[3] = 0;
    kyUnit assigned;
    assigned = copy;
    // Compares raw bytes, so units, flags and precisions are all covered at once. This works only
    // while kyUnit holds plain values; a member that owns memory, or padding, would make the
    // comparison unreliable.
    EXPECT_EQ(std::memcmp(&assigned, &copy, sizeof(kyUnit)), 0);
}
