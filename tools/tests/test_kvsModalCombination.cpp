/*
 * Checks how the results of several vibration modes are combined into one value by absolute sum,
 * by square root of the sum of squares (SRSS) and by correlated combination (CQC). The
 * plain-number versions are checked first against hand-worked values. The record versions are then
 * compared, component by component, with the plain-number ones, so they are only as well checked
 * as those. The last argument of a combination picks the mode whose sign the result takes, and an
 * index outside the list gives a positive result. The final test covers the factored sum over
 * directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tools/kvsModalCombination.h"
#include "tools/kyException.h"

namespace {

// Stands in where frequencies play no part: the absolute sum, SRSS, and CQC when the damping is
// not positive.
const std::vector<double> kNoOmega;

// Der Kiureghian's correlation for equal damping, written out independently of the code.
double rho(double r, double z)
{
    // At r = 1 the first term below the line vanishes and 16 z^2 / 16 z^2 leaves 1, but with z = 0
    // as well it would be 0 / 0, so z must be positive here. Swapping the pair, r to 1 / r, gives
    // the same value.
    return 8 * z * z * std::pow(r, 1.5) * (1 + r) / (std::pow(1 - r * r, 2) + 4 * z * z * r * std::pow(1 + r, 2));
}

} // namespace

TEST(ModalCombination, Sign)
{
    EXPECT_EQ(get_sign(0.0), 1.0);
    // The sign comes from a comparison and not from the sign bit, so negative zero counts as
    // positive. A not-a-number fails any comparison with zero and ends up on the negative side.
    EXPECT_EQ(get_sign(-0.0), 1.0);
    EXPECT_EQ(get_sign(2.5), 1.0);
    EXPECT_EQ(get_sign(-1e-300), -1.0);
    EXPECT_EQ(get_sign(std::numeric_limits<double>::quiet_NaN()), -1.0);
}

TEST(ModalCombination, CqcCorrelation)
{
    struct Case {
        double r, zeta, expected;
    };
    const Case cases[] = {
        {0.5, 0.05, 0.018486}, // 0.0106066 / 0.57375
        {2.0, 0.05, 0.018486}, // symmetric in the order of the pair
        {0.1, 0.05, 7.0895e-4}, {1.0, 0.05, 1.0}, {1.0, 0.20, 1.0}, {0.8, 0.02, rho(0.8, 0.02)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // The tolerance allows for the rounded table values: 0.018486 is already about 4.5e-7 away
        // from 0.0184864518.
        EXPECT_NEAR(cqc_correlation(c.r, c.zeta), c.expected, 5e-7);
    }
}

TEST(ModalCombination, AbsoluteSumAndSrssFollowTheReferenceSign)
{
    const std::vector<double> modal{3.0, -4.0};
    struct Case {
        int reference;
        double abssum, srss;
    };
    // The sizes are 3 + 4 = 7 and sqrt(9 + 16) = 5. Only reference 1, the mode of -4, turns them
    // negative; -1 and 2 lie outside the two modes and leave them positive.
    const Case cases[] = {{-1, 7.0, 5.0}, {0, 7.0, 5.0}, {1, -7.0, -5.0}, {2, 7.0, 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_DOUBLE_EQ(calc_modal_abssum(modal, kNoOmega, 0.05, c.reference), c.abssum);
        EXPECT_DOUBLE_EQ(calc_modal_srss(modal, kNoOmega, 0.05, c.reference), c.srss);
        // get_sign_r returns the reference mode's own value rather than 1 or -1, and 0.0 for an
        // index outside the list. As get_sign(0.0) is 1, that zero leads to the positive sign.
        EXPECT_EQ(get_sign_r(modal, c.reference), c.reference == 0 ? 3.0 : c.reference == 1 ? -4.0 : 0.0);
    }
    EXPECT_DOUBLE_EQ(calc_modal_srss({1.0, 2.0, 2.0, 4.0}, kNoOmega, 0.0, -1), 5.0);
    EXPECT_DOUBLE_EQ(calc_modal_abssum({1.5, -2.0, 0.25}, kNoOmega, 0.0, -1), 3.75);
}

TEST(ModalCombination, EmptyModesGiveZero)
{
    const std::vector<double> none;
    EXPECT_EQ(calc_modal_abssum(none, none, 0.05, -1), 0.0);
    // Reference 0 names no mode in an empty list, so this also checks that the reference is not
    // read without a look at the size.
    EXPECT_EQ(calc_modal_srss(none, none, 0.05, 0), 0.0);
    EXPECT_EQ(calc_modal_cqc(none, none, 0.05, -1), 0.0);
}

TEST(ModalCombination, Cqc)
{
    struct Case {
        const char* name;
        std::vector<double> modal, omega;
        double zeta;
        int reference;
        double expected;
    };
    // Equal frequencies have a correlation of 1, so 3 and -4 give sqrt(9 + 16 - 24) = 1 where SRSS
    // would give 5. At a ratio of 10 the correlation is only 7.0895e-4, and sqrt(2 + 2 *
    // 7.0895e-4) = 1.414715 is close to SRSS. The cross terms keep the signs of the modes, which
    // is why the second case subtracts.
    const Case cases[] = {
        // x = 4 + 1 + 2 * rho(0.5) * 2 * 1
        {"two modes, r = 0.5", {2.0, 1.0}, {1.0, 2.0}, 0.05, -1, std::sqrt(5.0 + 4.0 * 0.0184864518)},
        {"two modes, reference negative", {2.0, -1.0}, {1.0, 2.0}, 0.05, 1, -std::sqrt(5.0 - 4.0 * 0.0184864518)},
        {"well separated", {1.0, 1.0}, {1.0, 10.0}, 0.05, -1, 1.414715},
        {"one mode", {-2.5}, {3.0}, 0.05, -1, 2.5},
        {"one mode, its own sign", {-2.5}, {3.0}, 0.05, 0, -2.5},
        {"equal frequencies add algebraically", {3.0, -4.0}, {2.0, 2.0}, 0.05, -1, 1.0},
        {"equal frequencies, reference sign", {3.0, -4.0}, {2.0, 2.0}, 0.05, 1, -1.0},
        {"three modes",
         {1.0, -0.5, 0.25},
         {1.0, 1.2, 3.0},
         0.05,
         -1,
         std::sqrt(1.0 + 0.25 + 0.0625 +
                   2 * (rho(1 / 1.2, 0.05) * -0.5 + rho(1 / 3.0, 0.05) * 0.25 + rho(1.2 / 3.0, 0.05) * -0.125))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(calc_modal_cqc(c.modal, c.omega, c.zeta, c.reference), c.expected, 1e-6);
    }
}

TEST(ModalCombination, CqcWithoutDampingIsSrss)
{
    const std::vector<double> modal{3.0, -4.0, 1.5};
    const std::vector<double> omega{1.0, 1.01, 1.02}; // close modes: CQC with damping would differ a lot
    for (double zeta : {0.0, -0.05}) {
        SCOPED_TRACE(zeta);
        // Compared for exact equality: without positive damping the result must be the SRSS value
        // itself, not one that comes near it through the correlation formula.
        EXPECT_EQ(calc_modal_cqc(modal, omega, zeta, 1), calc_modal_srss(modal, omega, zeta, 1));
        // The empty frequency list must not raise the exception that the next test expects,
        // because the frequencies are not needed here.
        EXPECT_EQ(calc_modal_cqc(modal, kNoOmega, zeta, -1), calc_modal_srss(modal, kNoOmega, zeta, -1));
    }
}

TEST(ModalCombination, CqcRefusesMissingFrequencies)
{
    EXPECT_THROW(calc_modal_cqc({1.0, 2.0}, {1.0}, 0.05, -1), kyException);
    // The record version has to make the same check on the number of frequencies as the
    // plain-number one.
    std::vector<kyResult6Val> modes(2);
    EXPECT_THROW(calc_modal_cqc(modes, {1.0}, 0.05, -1), kyException);
}

// Each component of a record is combined as its own column of numbers, with the sign of the reference
// record's component.
TEST(ModalCombination, RecordsCombineEveryComponent)
{
    // The first two modes are close, with a ratio of 0.8, so their cross term counts and CQC
    // differs from SRSS.
    const std::vector<double> omega{2.0, 2.5, 7.0};
    const double zeta = 0.05;
    const int reference = 1;

    std::vector<kyShellStress> shells(3);
    std::vector<kyBrickStress> bricks(3);
    for (int m = 0; m < 3; ++m) {
        shells[m].number = 10 + m;
        bricks[m].number = 20 + m;
        double v = 1.0 + m;
        // distinct values with mixed signs, so a skipped or swapped component shows
        auto next = [&v]() { return v = -v * 1.07 + 0.3; };
        for (auto& a : shells[m].membrane)
            for (double& x : a)
                x = next();
        for (auto& a : shells[m].plate)
            for (double& x : a)
                x = next();
        for (auto& s : shells[m].stress)
            for (auto& a : s)
                for (double& x : a)
                    x = next();
        for (auto& a : shells[m].membraneNodal)
            for (double& x : a)
                x = next();
        for (auto& a : shells[m].plateNodal)
            for (double& x : a)
                x = next();
        for (auto& a : bricks[m].stress)
            for (double& x : a)
                x = next();
    }

    // Takes one component out of each mode, in mode order, as the list of numbers the plain
    // versions expect.
    auto column = [](const auto& modes, auto member) {
        std::vector<double> c;
        for (const auto& r : modes)
            c.push_back(member(r));
        return c;
    };
    // forEach calls its argument once per component with a getter. The same getter reads the modes
    // and the combined record, so both sides of a comparison refer to the same component.
    auto expectAll = [&](const auto& modes, auto forEach) {
        const auto cqc = calc_modal_cqc(modes, omega, zeta, reference);
        const auto srss = calc_modal_srss(modes, omega, zeta, reference);
        const auto abssum = calc_modal_abssum(modes, omega, zeta, reference);
        // A combined record belongs to no single mode, so it takes over none of the numbers given
        // above and keeps -1.
        EXPECT_EQ(cqc.number, -1);
        EXPECT_EQ(srss.number, -1);
        EXPECT_EQ(abssum.number, -1);
        forEach([&](auto get) {
            const std::vector<double> c = column(modes, get);
            // The last components reach some hundred thousand, where neighbouring doubles lie
            // further apart than 1e-12. There the two versions must agree to the last bit, so a
            // change in the order of operations in one of them can fail this check.
            EXPECT_NEAR(get(cqc), calc_modal_cqc(c, omega, zeta, reference), 1e-12);
            EXPECT_NEAR(get(srss), calc_modal_srss(c, omega, zeta, reference), 1e-12);
            EXPECT_NEAR(get(abssum), calc_modal_abssum(c, omega, zeta, reference), 1e-12);
            EXPECT_EQ(get_sign(get(srss)), get_sign(c[reference]));
        });
    };

    // These loops visit 15 + 25 + 60 + 8 + 12 = 120 components. An array added to the record needs
    // both a fill above and a loop here, or it goes unchecked.
    expectAll(shells, [](auto check) {
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 3; ++j)
                check([=](const kyShellStress& s) { return s.membrane[i][j]; });
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                check([=](const kyShellStress& s) { return s.plate[i][j]; });
        for (int f = 0; f < 2; ++f)
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 6; ++j)
                    check([=](const kyShellStress& s) { return s.stress[f][i][j]; });
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 2; ++j)
                check([=](const kyShellStress& s) { return s.membraneNodal[i][j]; });
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                check([=](const kyShellStress& s) { return s.plateNodal[i][j]; });
    });
    expectAll(bricks, [](auto check) {
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 6; ++j)
                check([=](const kyBrickStress& s) { return s.stress[i][j]; });
    });
}

TEST(ModalCombination, RecordIdentityFields)
{
    const std::vector<double> omega{1.0, 2.0};

    std::vector<kyVMD> vmd(2);
    vmd[0].position = 0.25;
    vmd[1].position = 0.75;
    vmd[0].Fx = 3.0;
    vmd[1].Fx = -4.0;
    vmd[0].Dz = -6.0;
    vmd[1].Dz = 8.0;
    // Each component takes the sign of its own value in mode 1: Fx is 5 with the sign of -4, while
    // Dz is 10 with the sign of 8.
    const kyVMD v = calc_modal_srss(vmd, omega, 0.05, 1);
    EXPECT_EQ(v.position, 0.0);
    EXPECT_DOUBLE_EQ(v.Fx, -5.0);
    EXPECT_DOUBLE_EQ(v.Dz, 10.0);
    EXPECT_EQ(v.Fy, 0.0);

    std::vector<kyMultiDofConstraintForce> mdc(2);
    // The modes agree in all these identity fields, and still the combined record must not take
    // them over.
    for (auto& m : mdc) {
        m.number = 4;
        m.dof1 = 2;
        m.dof2 = 5;
        m.node1 = 7;
        m.node2 = 9;
    }
    mdc[0].value1 = 3.0;
    mdc[1].value1 = 4.0;
    mdc[0].value2 = -1.0;
    mdc[1].value2 = -2.0;
    for (const kyMultiDofConstraintForce& c :
         {calc_modal_abssum(mdc, omega, 0.05, 0), calc_modal_cqc(mdc, omega, 0.05, 0)}) {
        EXPECT_EQ(c.number, -1);
        EXPECT_EQ(c.dof1, 0);
        EXPECT_EQ(c.dof2, 0);
        EXPECT_EQ(c.node1, -1);
        EXPECT_EQ(c.node2, -1);
        EXPECT_GT(c.value1, 0.0);
        EXPECT_LT(c.value2, 0.0);
    }
    EXPECT_DOUBLE_EQ(calc_modal_abssum(mdc, omega, 0.05, 0).value2, -3.0);

    std::vector<kyResult6Val> nodes(2, kyResult6Val(3));
    nodes[0].values[5] = 1.0;
    const kyResult6Val ref = get_sign_r(nodes, 0);
    EXPECT_EQ(ref.number, 3);
    EXPECT_EQ(ref.values[5], 1.0);
    // Index 2 is one past the two modes, so a default record comes back instead of a copy of a
    // mode.
    const kyResult6Val none = get_sign_r(nodes, 2);
    EXPECT_EQ(none.number, -1);
    EXPECT_EQ(none.values[5], 0.0);
    EXPECT_EQ(calc_modal_abssum(std::vector<kyResult6Val>(), omega, 0.05, -1).number, -1);
}

TEST(ModalCombination, DirectionalSum)
{
    const double factors[3] = {1.0, 0.3, 0.0};

    kyVMD total;
    total.position = 0.5;
    kyVMD part;
    part.position = 0.9;
    part.Fx = 10.0;
    part.Mz = -4.0;
    part.Dy = 2.0;
    // The last argument picks the factor, so Fx becomes 10 * (1.0 + 0.3 + 0.0) = 13. Values are
    // added with their signs, and the position of the total stays as it was.
    addDirectionalStress(total, part, factors, 0);
    addDirectionalStress(total, part, factors, 1);
    addDirectionalStress(total, part, factors, 2);
    EXPECT_EQ(total.position, 0.5);
    EXPECT_DOUBLE_EQ(total.Fx, 13.0);
    EXPECT_DOUBLE_EQ(total.Mz, -5.2);
    EXPECT_DOUBLE_EQ(total.Dy, 2.6);

    kyShellStress shell(12), shellPart(99);
    shellPart.membrane[0][0] = 2.0;
    // The last element of its array, as is stress[8][5] below, so a loop that stops one short
    // would show.
    shellPart.plateNodal[3][2] = -1.0;
    addDirectionalStress(shell, shellPart, factors, 1);
    EXPECT_EQ(shell.number, 12);
    EXPECT_DOUBLE_EQ(shell.membrane[0][0], 0.6);
    EXPECT_DOUBLE_EQ(shell.plateNodal[3][2], -0.3);

    kyBrickStress brick(5), brickPart;
    brickPart.stress[8][5] = 4.0;
    addDirectionalStress(brick, brickPart, factors, 1);
    EXPECT_EQ(brick.number, 5);
    EXPECT_DOUBLE_EQ(brick.stress[8][5], 1.2);
}
