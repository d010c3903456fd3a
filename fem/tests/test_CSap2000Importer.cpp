// The .s2k importer: tables into records, the imported frame's analysis, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "fem/import/CSap2000Importer.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"

namespace {

// Doubles as the index into the six-value displacement, reaction and spring arrays and as the
// direction code of loads, so the order must stay as it is.
enum { UX, UY, UZ, RX, RY, RZ };
const double kPi = std::numbers::pi;

// A new model's contents: one material, section, thickness and load case, each numbered 1.
std::unique_ptr<CkyStruct> newModel()
{
    // OnAddMoreLoadCase comes last because the load case list has to be in place and the old case
    // loads gone before the records are matched up. The importer adds to this model, so what it
    // reads starts at number 2 in each of these lists.
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    ClearLinksAndElements(*m);
    m->m_Nodes.clear();
    m->m_Members.clear();
    m->m_Supports.clear();
    m->m_Materials = {kyMat(1)};
    m->m_Sections = {kySect(1)};
    m->m_Thicknesses = {kyThick(1)};
    m->m_LoadCases = {kyLoadCase(1)};
    m->m_CaseLoads.clear();
    m->OnAddMoreLoadCase();
    return m;
}

// One small frame that touches each table the importer is checked on. Joints, restraints and
// frames are out of numerical order on purpose, and Joint 5 runs over two lines. Some rows lead
// nowhere by design: W14 has a shape that is not imported, THIN and NOPAT are not defined, and
// frame 4 is curved. The expected values below are worked out from these rows, so a change here
// has to be followed there.
const char* const kEveryTable = R"(File C:\models\frame.s2k was saved on m/d/yy at h:mm:ss

TABLE:  "PROGRAM CONTROL"
   ProgramName=SAP2000   Version=15.0.0   ProgLevel=Advanced   CurrUnits="Kip, in, F"

TABLE:  "MATERIAL PROPERTIES 02 - BASIC MECHANICAL PROPERTIES"
   Material=Steel   UnitWeight=0.000284   UnitMass=7.3E-07   E1=29000   G12=11153.8   U12=0.3   A1=6.5E-06
   Material=Concrete   UnitWeight=8.7E-05   E1=3600   U12=0.2   A1=5.5E-06

TABLE:  "FRAME SECTION PROPERTIES 01 - GENERAL"
   SectionName=RECT   Material=Steel   Shape=Rectangular   t3=20   t2=10
   SectionName=W14   Material=Steel   Shape="I/Wide Flange"   t3=14   t2=10
   SectionName=ROUND   Material=Concrete   Shape=Circle   t3=10

TABLE:  "AREA SECTION PROPERTIES"
   Section=SLAB   Material=Concrete   AreaType=Shell   Thickness=6

TABLE:  "LOAD PATTERN DEFINITIONS"
   LoadPat=DEAD   DesignType=Dead   SelfWtMult=1
   LoadPat="Live Load"   DesignType=Live   SelfWtMult=0
   LoadPat=WIND   DesignType=Wind

TABLE:  "JOINT COORDINATES"
   Joint=1   CoordSys=GLOBAL   CoordType=Cartesian   GlobalX=0   GlobalY=0   GlobalZ=0
   Joint=2   CoordSys=GLOBAL   CoordType=Cartesian   GlobalX=0   GlobalY=0   GlobalZ=120
   Joint=3   CoordSys=GLOBAL   CoordType=Cartesian   GlobalX=120   GlobalY=0   GlobalZ=120
   Joint=4   CoordSys=GLOBAL   CoordType=Cartesian   GlobalX=120   GlobalY=0   GlobalZ=0
   Joint=6   CoordSys=GLOBAL   CoordType=Cartesian   GlobalX=0   GlobalY=60   GlobalZ=120
   Joint=5   CoordSys=GLOBAL   CoordType=Cartesian   GlobalX=120   GlobalY=60 _
      GlobalZ=120

TABLE:  "JOINT RESTRAINT ASSIGNMENTS"
   Joint=4   U1=Yes   U2=Yes   U3=Yes   R1=No   R2=No   R3=No
   Joint=1   U1=Yes   U2=Yes   U3=Yes   R1=Yes   R2=Yes   R3=Yes

TABLE:  "JOINT SPRING ASSIGNMENTS 1 - UNCOUPLED"
   Joint=5   CoordSys=GLOBAL   U1=0   U2=0   U3=100   R1=0   R2=0   R3=2

TABLE:  "CONNECTIVITY - FRAME"
   Frame=3   JointI=4   JointJ=3   IsCurved=No
   Frame=1   JointI=1   JointJ=2   IsCurved=No   Length=120
   Frame=2   JointI=2   JointJ=3   IsCurved=No
   Frame=4   JointI=2   JointJ=6   IsCurved=Yes

TABLE:  "FRAME SECTION ASSIGNMENTS"
   Frame=1   SectionType=Rectangular   AnalSect=RECT   MatProp=Default
   Frame=2   AnalSect=ROUND   MatProp=Steel
   Frame=3   AnalSect=W14   MatProp=Default

TABLE:  "FRAME LOCAL AXES ASSIGNMENTS 1 - TYPICAL"
   Frame=2   Angle=30   AdvanceAxes=No

TABLE:  "CONNECTIVITY - AREA"
   Area=1   NumJoints=4   Joint1=2   Joint2=3   Joint3=5   Joint4=6
   Area=2   NumJoints=3   Joint1=3   Joint2=5   Joint3=6

TABLE:  "AREA SECTION ASSIGNMENTS"
   Area=1   Section=SLAB   MatProp=Default
   Area=2   Section=THIN   MatProp=Default

TABLE:  "JOINT PATTERN ASSIGNMENTS"
   Joint=2   Pattern=P   Value=1
   Joint=3   Pattern=P   Value=1

TABLE:  "JOINT LOADS - FORCE"
   Joint=3   LoadPat=DEAD   CoordSys=GLOBAL   F1=0   F2=0   F3=-10   M1=0   M2=0   M3=0

TABLE:  "FRAME LOADS - POINT"
   Frame=2   LoadPat="Live Load"   CoordSys=GLOBAL   Type=Force   Dir=Gravity   DistType=RelDist   RelDist=0.5   Force=5
   Frame=2   LoadPat=WIND   Type=Force   Dir=2   DistType=AbsDist   AbsDist=30   Force=3
   Frame=1   LoadPat=NOPAT   Type=Moment   Dir=3   DistType=RelDist   RelDist=0.25   Moment=7

TABLE:  "FRAME LOADS - DISTRIBUTED"
   Frame=2   LoadPat=DEAD   Type=Force   Dir=Gravity   DistType=RelDist   RelDistA=0   RelDistB=1   FOverLA=0.1   FOverLB=0.2
   Frame=2   LoadPat=DEAD   Type=Moment   Dir=3   DistType=RelDist   RelDistA=0   RelDistB=1   MOverLA=1   MOverLB=1

TABLE:  "AREA LOADS - UNIFORM"
   Area=1   LoadPat=DEAD   CoordSys=GLOBAL   Dir=Gravity   UnifLoad=0.01
   Area=2   LoadPat=DEAD   CoordSys=Local   Dir=x   UnifLoad=0.02

TABLE:  "AREA LOADS - SURFACE PRESSURE"
   Area=1   LoadPat=WIND   Face=Top   Pressure=2   JtPattern=P

END TABLE DATA
)";

// Takes its folder, recording host and static run from kyRunTest.
class Sap2000Import : public kyRunTest {
protected:
    // The name is fixed, so a second call overwrites the first file. A test that uses several
    // texts must finish one import before writing the next.
    std::string file(const std::string& text) { return m_Folder.write("model.s2k", text).string(); }
};

TEST_F(Sap2000Import, EveryTableGivesItsRecords)
{
    auto m = newModel();
    CSap2000Importer importer(file(kEveryTable), m.get());
    ASSERT_TRUE(importer.Process());

    // Records the file makes are numbered on after the new model's own.
    ASSERT_EQ(numbers(m->m_Materials), (std::vector<int>{1, 2, 3}));
    // Index 0 is the new model's own material, so the file's first one is at index 1 with number
    // 2.
    EXPECT_EQ(m->m_Materials[1].label, "Steel");
    EXPECT_EQ(m->m_Materials[1].E, 29000.0);
    EXPECT_EQ(m->m_Materials[1].Density, 0.000284);
    EXPECT_EQ(m->m_Materials[2].Poisson, 0.2);
    EXPECT_EQ(m->m_Materials[2].Alpha, 5.5e-6);

    // The I shape makes no section; the circle takes the next number.
    ASSERT_EQ(numbers(m->m_Sections), (std::vector<int>{1, 2, 3}));
    // t3 = 20 is the depth d and t2 = 10 the width b. Iz uses the depth cubed, 10 * 8000 / 12 =
    // 6666.7, and Iy the width cubed, 1666.7; swapping the two dimensions would leave A right and
    // both inertias wrong.
    const kySect& rect = m->m_Sections[1];
    EXPECT_EQ(rect.label, "RECT");
    EXPECT_DOUBLE_EQ(rect.A, 200.0);
    EXPECT_DOUBLE_EQ(rect.Ay, 200.0 / 1.2);
    EXPECT_DOUBLE_EQ(rect.Iz, 10.0 * 20 * 20 * 20 / 12);
    EXPECT_DOUBLE_EQ(rect.Iy, 20.0 * 10 * 10 * 10 / 12);
    EXPECT_DOUBLE_EQ(rect.J, calc_rect_J(10, 20));
    EXPECT_EQ(rect.b, 10.0);
    EXPECT_EQ(rect.d, 20.0);
    // For diameter 10 the area is 78.54, the inertia pi * 10^4 / 64 = 490.9, and J is twice that.
    const kySect& round = m->m_Sections[2];
    EXPECT_NEAR(round.A, kPi * 100 / 4, 1e-12);
    EXPECT_NEAR(round.Iz, kPi * 1e4 / 64, 1e-9);
    EXPECT_NEAR(round.J, 2 * kPi * 1e4 / 64, 1e-9);
    ASSERT_EQ(m->m_Thicknesses.size(), 2u);
    EXPECT_EQ(m->m_Thicknesses[1].fThick, 6.0);

    // The model's own case plus the three patterns, in file order. m_CaseLoads runs parallel to
    // this list, one record per case, which is what lets the load checks below index it by
    // position.
    ASSERT_EQ(m->m_LoadCases.size(), 4u);
    EXPECT_EQ(m->m_LoadCases[2].label, "Live Load");
    EXPECT_EQ(m->m_LoadCases[2].type, "Live-L");
    EXPECT_EQ(m->m_LoadCases[3].type, "Wind-W");
    ASSERT_EQ(m->m_CaseLoads.size(), 4u);

    // The file gives joint 6 before joint 5; the records come out sorted by number, and so do
    // supports and members.
    ASSERT_EQ(numbers(m->m_Nodes), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m->m_Nodes[4].z, 120.0); // from the row's continuation line
    EXPECT_EQ(m->m_Nodes[5].y, 60.0);
    ASSERT_EQ(numbers(m->m_Supports), (std::vector<int>{1, 4}));
    EXPECT_EQ(m->m_Supports[1].dofFlags, "111000");
    ASSERT_EQ(m->m_NodalSprings.size(), 1u);
    // U1 to R3 map to K[0] to K[5], so U3 lands in UZ and R3 in RZ.
    EXPECT_EQ(m->m_NodalSprings[0].K[UZ], 100.0);
    EXPECT_EQ(m->m_NodalSprings[0].K[RZ], 2.0);

    // The curved frame is passed over. Frame 1 takes its section's material, frame 2 the one named, frame 3's
    // shape was not imported.
    ASSERT_EQ(numbers(m->m_Members), (std::vector<int>{1, 2, 3}));
    // These are record numbers, not indices. Frame 2 names Steel itself, so it gets material 2
    // although its section ROUND is Concrete, number 3. Frame 3 falls back to the model's section
    // 1 and material 1.
    EXPECT_EQ(m->m_Members[0].sect, 2);
    EXPECT_EQ(m->m_Members[0].mat, 2);
    EXPECT_EQ(m->m_Members[1].sect, 3);
    EXPECT_EQ(m->m_Members[1].mat, 2);
    EXPECT_EQ(m->m_Members[2].sect, 1);
    EXPECT_EQ(m->m_Members[2].mat, 1);
    // SAP2000's angle, plus the quarter turn between its local 2 and local y here.
    EXPECT_NEAR(m->m_Members[1].angle, 120 * kPi / 180, 1e-15);
    EXPECT_NEAR(m->m_Members[0].angle, kPi / 2, 1e-15);

    // SLAB is thickness 2, after the model's own, and brings its material Concrete, number 3. THIN
    // is not defined, so the triangle below falls back to thickness 1.
    ASSERT_EQ(m->m_Shell4s.size(), 1u);
    EXPECT_EQ(m->m_Shell4s[0].thickness, 2);
    EXPECT_EQ(m->m_Shell4s[0].mat, 3);
    ASSERT_EQ(m->m_Shell3s.size(), 1u); // a three-joint area is a three-node shell
    EXPECT_EQ(m->m_Shell3s[0].node3, 6);
    EXPECT_EQ(m->m_Shell3s[0].thickness, 1);

    // Same order as m_LoadCases: the model's own case first, then DEAD, Live Load and WIND.
    const kyCaseLoad &none = m->m_CaseLoads[0], &dead = m->m_CaseLoads[1], &live = m->m_CaseLoads[2],
                     &wind = m->m_CaseLoads[3];
    ASSERT_EQ(dead.ndLoads.size(), 1u);
    EXPECT_EQ(dead.ndLoads[0].direction, UZ);
    EXPECT_EQ(dead.ndLoads[0].value, -10.0);
    ASSERT_EQ(live.ptLoads.size(), 1u);
    // 1 stands for global directions and 0 for the member's own. Gravity counts positive downward
    // in the file, so a force of 5 becomes -5 along global Z.
    EXPECT_EQ(live.ptLoads[0].coordinate_type, 1);
    EXPECT_EQ(live.ptLoads[0].direction, UZ);
    EXPECT_EQ(live.ptLoads[0].value, -5.0);
    ASSERT_EQ(wind.ptLoads.size(), 1u);
    EXPECT_EQ(wind.ptLoads[0].coordinate_type, 0);
    EXPECT_EQ(wind.ptLoads[0].direction, UY);
    // The file gives an absolute distance of 30 on a member 120 long; the record holds the
    // fraction 30 / 120.
    EXPECT_DOUBLE_EQ(wind.ptLoads[0].distance, 0.25);
    ASSERT_EQ(none.ptLoads.size(), 1u); // an undefined pattern's load goes to the first case
    EXPECT_EQ(none.ptLoads[0].direction, RZ);
    EXPECT_EQ(none.ptLoads[0].value, 7.0);
    ASSERT_EQ(dead.lnLoads.size(), 1u); // the distributed moment is dropped
    // Both ends of the trapezoid change sign, as the point load did.
    EXPECT_EQ(dead.lnLoads[0].value1, -0.1);
    EXPECT_EQ(dead.lnLoads[0].value2, -0.2);
    // Gravity on an area acts down global Z as it does on a frame.
    ASSERT_EQ(dead.shell4Loads.size(), 1u);
    EXPECT_EQ(dead.shell4Loads[0].coordinate_type, 1);
    EXPECT_EQ(dead.shell4Loads[0].direction, UZ);
    EXPECT_EQ(dead.shell4Loads[0].value, -0.01);
    ASSERT_EQ(dead.shell3Loads.size(), 1u);
    EXPECT_EQ(dead.shell3Loads[0].coordinate_type, 0);
    // Dir=x in the area's local system becomes direction 0 with local coordinates, and the value
    // is not tied to gravity.
    EXPECT_EQ(dead.shell3Loads[0].direction, 0);
    // Pressure 2 on the top face times the mean pattern value of the corners, 1, 1, 0, 0.
    ASSERT_EQ(wind.shell4Loads.size(), 1u);
    EXPECT_EQ(wind.shell4Loads[0].direction, 2);
    // -2 * (1 + 1 + 0 + 0) / 4 = -1: joints 5 and 6 have no pattern row and count as 0, and
    // pressure on the top face acts against the local normal.
    EXPECT_DOUBLE_EQ(wind.shell4Loads[0].value, -1.0);

    // What the file names but does not define is reported by name, in one message.
    ASSERT_EQ(m_Host.messages.size(), 1u);
    const std::string& report = m_Host.messages[0].text;
    for (const char* name :
         {"frame section \"W14\"", "area section \"THIN\"", "load pattern \"NOPAT\"", "Curved frames not read: 4"})
        EXPECT_NE(report.find(name), std::string::npos) << name << " in " << report;
}

TEST_F(Sap2000Import, VersionCodePageAndMissingFile)
{
    auto m = newModel();
    // The first table ends its lines with a bare newline and the second with carriage return and
    // newline, so both endings are read in one file. Version 14.2.0 only brings a warning; the
    // import goes on.
    CSap2000Importer old(file("TABLE:  \"PROGRAM CONTROL\"\n   ProgramName=SAP2000   Version=14.2.0\n\n"
                              "TABLE:  \"MATERIAL PROPERTIES 02 - BASIC MECHANICAL PROPERTIES\"\r\n"
                              "   Material=B\xe9ton   E1=3600\r\n"),
                         m.get());
    ASSERT_TRUE(old.Process());
    ASSERT_EQ(m_Host.messages.size(), 2u);
    EXPECT_EQ(m_Host.messages[0].text,
              "Your .s2k file version number is older than 15.  Data may not be imported correctly");
    // Nothing to combine, and the user is told so rather than given a combination of nothing.
    EXPECT_EQ(m_Host.messages[1].text,
              "The file defines no load patterns and no loads, so the model has no load combination.");
    EXPECT_TRUE(m->m_LoadCombs.empty());
    ASSERT_EQ(m->m_Materials.size(), 2u);
    EXPECT_EQ(m->m_Materials[1].label, "B\xc3\xa9ton"); // a Windows code page byte read as such

    // Cleared so that the count below covers the second import alone.
    m_Host.messages.clear();
    CSap2000Importer missing((m_Folder.path() / "none.s2k").string(), m.get());
    // A file that cannot be opened gives false and a message, whereas damaged contents make
    // Process throw.
    EXPECT_FALSE(missing.Process());
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text, "Error opening file " + (m_Folder.path() / "none.s2k").string() + ".");
}

// A steel cantilever 120 long along X, 20 deep in Z and 10 wide in Y, fixed at joint 1, with the given load
// patterns and joint loads.
std::string cantileverFile(double unitWeight, const std::string& patterns, const std::string& jointLoads)
{
    // Each inserted text must end its own lines. Because jointLoads comes last, it may carry
    // further tables after a blank line, as kCantilever does with its point load.
    return kyFormat(R"(TABLE:  "MATERIAL PROPERTIES 02 - BASIC MECHANICAL PROPERTIES"
   Material=Steel   UnitWeight=%g   E1=29000   U12=0.3   A1=6.5E-06

TABLE:  "FRAME SECTION PROPERTIES 01 - GENERAL"
   SectionName=RECT   Material=Steel   Shape=Rectangular   t3=20   t2=10

TABLE:  "LOAD PATTERN DEFINITIONS"
%s
TABLE:  "JOINT COORDINATES"
   Joint=1   GlobalX=0   GlobalY=0   GlobalZ=0
   Joint=2   GlobalX=120   GlobalY=0   GlobalZ=0

TABLE:  "JOINT RESTRAINT ASSIGNMENTS"
   Joint=1   U1=Yes   U2=Yes   U3=Yes   R1=Yes   R2=Yes   R3=Yes

TABLE:  "CONNECTIVITY - FRAME"
   Frame=1   JointI=1   JointJ=2   IsCurved=No

TABLE:  "FRAME SECTION ASSIGNMENTS"
   Frame=1   AnalSect=RECT   MatProp=Default

TABLE:  "JOINT LOADS - FORCE"
%s)",
                    unitWeight, patterns.c_str(), jointLoads.c_str());
}

// The cantilever's values for the closed-form checks. They repeat what cantileverFile writes (E1,
// GlobalX of joint 2, t2 and t3), so the two have to change together. kIz is the inertia for
// bending in the vertical plane.
const double kE = 29000, kL = 120, kA = 200, kIz = 10.0 * 20 * 20 * 20 / 12;

// With a point load besides the joint load.
const std::string kCantilever = cantileverFile(0, "   LoadPat=DEAD   DesignType=Dead\n",
                                               "   Joint=2   LoadPat=DEAD   F3=-10\n\n"
                                               "TABLE:  \"FRAME LOADS - POINT\"\n"
                                               "   Frame=1   LoadPat=DEAD   Type=Force   Dir=Gravity   "
                                               "DistType=AbsDist   AbsDist=60   Force=5\n");

// A load case and a combination of it at factor 1 for a model whose cases the import made.
void combineCase(CkyStruct& m, int position)
{
    // Replaces whatever combinations the import made, so that result 0 belongs to this case. The
    // old results are cleared before OnAddMoreLoadCombination, which has to see the new list. The
    // position counts from 0, where the model's own case sits.
    kyLoadComb c("C1");
    c.items = {kyLoadCombItem(m.m_LoadCases[static_cast<std::size_t>(position)].label, 1.0)};
    m.m_LoadCombs = {c};
    m.m_CombResults.clear();
    m.OnAddMoreLoadCombination();
}

TEST_F(Sap2000Import, ImportedCantileverMatchesTheSameFrameBuiltInCode)
{
    auto imported = newModel();
    // Shear deformation is off because the closed-form tip deflection below covers bending only.
    imported->m_bShearDeformation = 0;
    CSap2000Importer importer(file(kCantilever), imported.get());
    ASSERT_TRUE(importer.Process());
    // Position 1 is DEAD, the first case made from the file.
    combineCase(*imported, 1);

    auto built = newModel();
    built->m_bShearDeformation = 0;
    // Numbers 2 for material and section repeat what the importer assigns after the model's own
    // records.
    kyMat steel(2);
    steel.E = 29000;
    steel.Density = 0;
    built->m_Materials.push_back(steel);
    kySect rect = FrameSection(2, 200, 200 / 1.2, 0, calc_rect_J(10, 20));
    // Set by hand because the strong axis has to be local z: with the quarter turn of b.angle,
    // local y points up and vertical loads bend the member about z.
    rect.Iz = 10.0 * 20 * 20 * 20 / 12; // deep way up
    rect.Iy = 20.0 * 10 * 10 * 10 / 12;
    built->m_Sections.push_back(rect);
    built->m_Nodes = {node(1, 0), node(2, 120)};
    kyBm b = member(1, 1, 2);
    b.mat = b.sect = 2;
    b.angle = kPi / 2; // local y up global Z
    built->m_Members = {b};
    built->m_Supports = {support(1, "111111")};
    // Has to precede the loads, which go into the case record at index 0.
    SetOneCase(*built);
    built->m_CaseLoads[0].ndLoads = {nodal(2, UZ, -10)};
    kyPtLoad p(1);
    p.coordinate_type = 1;
    p.direction = UZ;
    // The 60 that the file gives as an absolute distance, as a fraction of the 120 length.
    p.distance = 0.5;
    p.value = -5;
    built->m_CaseLoads[0].ptLoads = {p};

    ASSERT_EQ(runStatic(*imported), 1);
    ASSERT_EQ(runStatic(*built), 1);
    const auto& a = imported->m_CombResults[0].displacements;
    const auto& c = built->m_CombResults[0].displacements;
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(c.size(), 2u);
    // Tip load plus a point load at x: with EI = 1.933e8 the parts are -0.02979 and -0.00466,
    // together -0.03445.
    const double EI = 29000.0 * 10 * 20 * 20 * 20 / 12, L = 120, x = 60;
    const double tip = -10 * L * L * L / (3 * EI) - 5 * x * x * (3 * L - x) / (6 * EI);
    EXPECT_NEAR(a[1].values[UZ], tip, 1e-4 * std::fabs(tip));
    // Import and hand-built model must agree far more closely than either does with the formula.
    // The six freedoms share one tolerance scaled by the tip deflection, since some are zero and
    // have no scale of their own.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(a[1].values[k], c[1].values[k], 1e-9 * std::fabs(tip)) << "freedom " << k;
}

TEST_F(Sap2000Import, EachPatternIsACombinationThatSolvesWithItsOwnLoads)
{
    auto m = newModel();
    m->m_bShearDeformation = 0;
    CSap2000Importer importer(file(cantileverFile(0,
                                                  "   LoadPat=DEAD   DesignType=Dead\n"
                                                  "   LoadPat=LIVE   DesignType=Live\n",
                                                  "   Joint=2   LoadPat=DEAD   F3=-10\n"
                                                  "   Joint=2   LoadPat=LIVE   F1=5\n")),
                              m.get());
    ASSERT_TRUE(importer.Process());
    // Every pattern, section and material named in this file is defined, so there is nothing to
    // report.
    EXPECT_TRUE(m_Host.messages.empty());

    // The new model's empty default case gets no combination: solving it would give nothing at all.
    ASSERT_EQ(m->m_LoadCombs.size(), 2u);
    ASSERT_EQ(m->m_CombResults.size(), 2u);
    const char* const patterns[] = {"DEAD", "LIVE"};
    for (int k = 0; k < 2; ++k) {
        const kyLoadComb& c = m->m_LoadCombs[static_cast<std::size_t>(k)];
        // Combinations follow the order of the patterns in the file, one item each at factor 1.
        // The results used further down rely on that order.
        EXPECT_EQ(c.label, std::string("Comb_") + patterns[k]);
        ASSERT_EQ(c.items.size(), 1u);
        EXPECT_EQ(c.items[0].caseLabel, patterns[k]);
        EXPECT_EQ(c.items[0].factor, 1.0);
    }

    std::string log;
    ASSERT_EQ(runStatic(*m, &log), 1) << log;
    // DEAD bends the tip by -10 * L^3 / (3EI) = -0.0298, while LIVE stretches the member by 5L /
    // (EA) = 1.03e-4.
    const double tipDead = -10 * kL * kL * kL / (3 * kE * kIz), tipLive = 5 * kL / (kE * kA);
    struct Expected {
        const char* name;
        double ux, uz;
    };
    // Each case has a zero in the other's direction, so a load that slipped into the wrong
    // combination would be seen. The tolerances come from the non-zero case for the same reason.
    const Expected expected[] = {{"DEAD", 0, tipDead}, {"LIVE", tipLive, 0}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(expected[k].name);
        const auto& d = m->m_CombResults[static_cast<std::size_t>(k)].displacements;
        ASSERT_EQ(d.size(), 2u);
        EXPECT_NEAR(d[1].values[UX], expected[k].ux, 1e-5 * std::fabs(tipLive));
        EXPECT_NEAR(d[1].values[UZ], expected[k].uz, 1e-5 * std::fabs(tipDead));
    }
}

TEST_F(Sap2000Import, LoadsOfAnUndefinedPatternAndAPatternNamedAsTheDefaultCaseAreSolved)
{
    // "default" is the new model's own case, ignoring case: that case becomes the file's, so that its loads are
    // what the combination finds. NOPAT's load goes there too, and is named.
    auto m = newModel();
    // DesignType is left out here, so the pattern row carries nothing but its name.
    CSap2000Importer importer(file(cantileverFile(0, "   LoadPat=default\n",
                                                  "   Joint=2   LoadPat=default   F1=5\n"
                                                  "   Joint=2   LoadPat=NOPAT   F1=3\n")),
                              m.get());
    ASSERT_TRUE(importer.Process());
    ASSERT_EQ(m->m_LoadCases.size(), 1u);
    // The label takes the file's spelling, and the combination name is built from it.
    EXPECT_EQ(m->m_LoadCases[0].label, "default");
    ASSERT_EQ(m->m_LoadCombs.size(), 1u);
    EXPECT_EQ(m->m_LoadCombs[0].label, "Comb_default");
    ASSERT_EQ(runStatic(*m), 1);
    // Both loads act in the one case: 5 + 3 = 8 along X.
    EXPECT_NEAR(m->m_CombResults[0].displacements[1].values[UX], 8 * kL / (kE * kA), 1e-9);
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_NE(m_Host.messages[0].text.find("load pattern \"NOPAT\""), std::string::npos);
}

TEST_F(Sap2000Import, GravityAndTheSelfWeightActDownGlobalZ)
{
    auto m = newModel();
    // Checked first, so that the value 1 after the import is known to be the importer's doing.
    ASSERT_EQ(m->m_bZVertical, 0);
    m->m_bShearDeformation = 0;
    const double w = 0.01; // weight per volume
    // Three kinds of pattern: one that carries the self weight, one with factor 0 that must not be
    // mentioned, and one at 0.5 that asks for it but comes too late.
    CSap2000Importer importer(file(cantileverFile(w,
                                                  "   LoadPat=DEAD   DesignType=Dead   SelfWtMult=1\n"
                                                  "   LoadPat=LIVE   DesignType=Live   SelfWtMult=0\n"
                                                  "   LoadPat=SDL   DesignType=Dead   SelfWtMult=0.5\n",
                                                  "")),
                              m.get());
    ASSERT_TRUE(importer.Process());
    EXPECT_EQ(m->m_bZVertical, 1);
    EXPECT_EQ(m->m_nGravityAxis, 2);
    // A position counted from 0: the model's own case is 0 and DEAD is 1.
    EXPECT_EQ(m->m_nSelfWeightCase, 1);
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text,
              "Only load pattern DEAD carries the self weight; these patterns ask for it too and get none:\nSDL");

    ASSERT_EQ(runStatic(*m), 1);
    // 0.01 * 200 gives 2 per unit length, so the support must carry 240 upward.
    const double q = w * kA; // per length, down
    // The empty default case has no combination, so result 0 is DEAD and result 1 is LIVE.
    const auto& dead = m->m_CombResults[0];
    ASSERT_EQ(dead.reactions.size(), 1u);
    EXPECT_NEAR(dead.reactions[0].values[UZ], q * kL, 1e-9 * q * kL);
    EXPECT_NEAR(dead.reactions[0].values[UX], 0, 1e-9 * q * kL);
    EXPECT_NEAR(dead.reactions[0].values[UY], 0, 1e-9 * q * kL);
    // Uniform load on a cantilever: -2 * 120^4 / (8EI) = -0.268.
    const double tip = -q * std::pow(kL, 4) / (8 * kE * kIz);
    EXPECT_NEAR(dead.displacements[1].values[UZ], tip, 1e-4 * std::fabs(tip));
    // LIVE has no joint load and no share of the self weight, so its reaction shows whether the
    // weight leaked into other cases.
    EXPECT_NEAR(m->m_CombResults[1].reactions[0].values[UZ], 0, 1e-12);
}

// The fuzzer starts from these; a seed the importer refuses would only explore its error paths.
TEST_F(Sap2000Import, FuzzSeedsAreWholeModels)
{
    int seeds = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(OSTREL_SOURCE_DIR) / "fuzz" / "seeds" / "s2k")) {
        SCOPED_TRACE(entry.path().string());
        // A fresh model per seed, because an import adds to what is there.
        auto m = newModel();
        CSap2000Importer importer(entry.path().string(), m.get());
        EXPECT_EQ(thrown_by([&] { EXPECT_TRUE(importer.Process()); }), "");
        EXPECT_FALSE(m->m_Nodes.empty());
        EXPECT_FALSE(m->m_LoadCombs.empty());
        ++seeds;
    }
    // Guards against passing without having read anything, should the folder lose its seeds.
    EXPECT_GE(seeds, 2);
    // The host gathers messages over the whole loop, so one complaint about any seed fails here.
    EXPECT_TRUE(m_Host.messages.empty());
}

// Files of the format give an object's later line the last word: a joint, its restraints or springs, a frame or an
// area given again replaces what the earlier line gave, and the summary counts the lines replaced.
TEST_F(Sap2000Import, ALaterLineOfAJointFrameOrAreaReplacesTheEarlierOne)
{
    // One repeated line for each of the five kinds, with the later values differing from the
    // earlier: joint 2 moves from 99 to 120, the restraint gains its rotations, the spring goes
    // from 5 to 7, frame 1 ends at joint 2 instead of 3, and area 4 swaps two corners. The load
    // pattern is there because a file without patterns and loads brings a message of its own.
    const std::string text = "TABLE:  \"JOINT COORDINATES\"\n"
                             "   Joint=1   GlobalX=0   GlobalY=0   GlobalZ=0\n"
                             "   Joint=2   GlobalX=99   GlobalY=0   GlobalZ=0\n"
                             "   Joint=3   GlobalX=120   GlobalY=120   GlobalZ=0\n"
                             "   Joint=2   GlobalX=120   GlobalY=0   GlobalZ=0\n"
                             "\n"
                             "TABLE:  \"JOINT RESTRAINT ASSIGNMENTS\"\n"
                             "   Joint=1   U1=Yes   U2=Yes   U3=Yes   R1=No   R2=No   R3=No\n"
                             "   Joint=1   U1=Yes   U2=Yes   U3=Yes   R1=Yes   R2=Yes   R3=Yes\n"
                             "\n"
                             "TABLE:  \"JOINT SPRING ASSIGNMENTS 1 - UNCOUPLED\"\n"
                             "   Joint=2   U1=0   U2=0   U3=5\n"
                             "   Joint=2   U1=0   U2=0   U3=7\n"
                             "\n"
                             "TABLE:  \"CONNECTIVITY - FRAME\"\n"
                             "   Frame=1   JointI=1   JointJ=3   IsCurved=No\n"
                             "   Frame=1   JointI=1   JointJ=2   IsCurved=No\n"
                             "\n"
                             "TABLE:  \"CONNECTIVITY - AREA\"\n"
                             "   Area=4   NumJoints=3   Joint1=1   Joint2=3   Joint3=2\n"
                             "   Area=4   NumJoints=3   Joint1=1   Joint2=2   Joint3=3\n"
                             "\n"
                             "TABLE:  \"LOAD PATTERN DEFINITIONS\"\n"
                             "   LoadPat=DEAD\n";
    auto m = newModel();
    CSap2000Importer importer(file(text), m.get());
    EXPECT_EQ(thrown_by([&] { EXPECT_TRUE(importer.Process()); }), "");
    // Still three nodes: the second line for joint 2 overwrites its record rather than adding one.
    ASSERT_EQ(numbers(m->m_Nodes), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(m->m_Nodes[1].x, 120.0);
    ASSERT_EQ(m->m_Supports.size(), 1u);
    EXPECT_EQ(m->m_Supports[0].dofFlags, "111111");
    ASSERT_EQ(m->m_NodalSprings.size(), 1u);
    EXPECT_EQ(m->m_NodalSprings[0].K[2], 7.0);
    ASSERT_EQ(m->m_Members.size(), 1u);
    EXPECT_EQ(m->m_Members[0].node2, 2);
    ASSERT_EQ(m->m_Shell3s.size(), 1u);
    // The earlier line had joint 3 in this place, so a 2 shows that the later corner order was
    // kept.
    EXPECT_EQ(m->m_Shell3s[0].node2, 2);
    ASSERT_EQ(m_Host.messages.size(), 1u);
    // Joint, restraint, spring, frame and area, one each, make the five.
    EXPECT_EQ(m_Host.messages[0].text, "5 lines gave a joint, restraint, spring, frame or area that an earlier line "
                                       "gave; the later line was taken.");
}

TEST_F(Sap2000Import, DamagedFileNamesTheLineAndLeavesTheModelAsItWas)
{
    const std::string head = "TABLE:  \"MATERIAL PROPERTIES 02 - BASIC MECHANICAL PROPERTIES\"\n"
                             "   Material=Steel   E1=29000\n"
                             "\n"
                             "TABLE:  \"JOINT COORDINATES\"\n"
                             "   Joint=1   GlobalX=0   GlobalY=0   GlobalZ=0\n";
    const std::string twoJoints = "   Joint=2   GlobalX=120   GlobalY=0   GlobalZ=0\n\n";
    struct DamageCase {
        const char* name;
        std::string tail;
        std::string message;
    };
    // Each entry appends one fault to an otherwise readable start. A row that runs on past the end
    // is reported under the line it began on, and the second of two equal load patterns under its
    // own line, 10. In the four-joint area both joints occur twice, yet the message names just
    // joint 2, so the order in which corners are compared is part of what is checked.
    const DamageCase cases[] = {
        {"truncated row", "   Joint=2   GlobalX=120   GlobalY=0\n",
         "Line 6 of the .s2k file: the item GlobalZ is missing"},
        {"unknown joint",
         "   Joint=2   GlobalX=120   GlobalY=0   GlobalZ=0\n\nTABLE:  \"CONNECTIVITY - FRAME\"\n"
         "   Frame=1   JointI=1   JointJ=9   IsCurved=No\n",
         "Line 9 of the .s2k file: joint 9 is not in the JOINT COORDINATES table"},
        {"100 000-byte line", "   Joint=2   GlobalX=" + std::string(100000, '1') + "\n",
         "Line 6 of the .s2k file is longer than 25499 characters"},
        {"joint named by text", "   Joint=A2   GlobalX=120   GlobalY=0   GlobalZ=0\n",
         "Line 6 of the .s2k file: Joint=A2 is not a number"},
        {"row continued past the end", "   Joint=2   GlobalX=120 _",
         "Line 6 of the .s2k file continues past the end of the file"},
        {"joint 0", "   Joint=0   GlobalX=120   GlobalY=0   GlobalZ=0\n",
         "Line 6 of the .s2k file: Joint=0: joints, frames and areas are numbered from 1"},
        {"joint -1", "   Joint=-1   GlobalX=120   GlobalY=0   GlobalZ=0\n",
         "Line 6 of the .s2k file: Joint=-1: joints, frames and areas are numbered from 1"},
        {"frame 0", twoJoints + "TABLE:  \"CONNECTIVITY - FRAME\"\n   Frame=0   JointI=1   JointJ=2   IsCurved=No\n",
         "Line 9 of the .s2k file: Frame=0: joints, frames and areas are numbered from 1"},
        {"frame from a joint to itself",
         twoJoints + "TABLE:  \"CONNECTIVITY - FRAME\"\n   Frame=1   JointI=2   JointJ=2   IsCurved=No\n",
         "Line 9 of the .s2k file: frame 1 joins joint 2 to itself"},
        {"four-joint area naming a joint twice",
         twoJoints + "TABLE:  \"CONNECTIVITY - AREA\"\n   Area=1   NumJoints=4   Joint1=1   Joint2=2   Joint3=2   "
                     "Joint4=1\n",
         "Line 9 of the .s2k file: area 1 names joint 2 twice"},
        {"three-joint area naming a joint twice",
         twoJoints + "TABLE:  \"CONNECTIVITY - AREA\"\n   Area=1   Joint1=1   Joint2=2   Joint3=1\n",
         "Line 9 of the .s2k file: area 1 names joint 1 twice"},
        {"area of joint 0", twoJoints + "TABLE:  \"CONNECTIVITY - AREA\"\n   Area=1   Joint1=1   Joint2=2   Joint3=0\n",
         "Line 9 of the .s2k file: Joint3=0: joints, frames and areas are numbered from 1"},
        {"load at joint 0", twoJoints + "TABLE:  \"JOINT LOADS - FORCE\"\n   Joint=0   LoadPat=DEAD   F3=-10\n",
         "Line 9 of the .s2k file: Joint=0: joints, frames and areas are numbered from 1"},
        {"load pattern defined twice, in another case",
         twoJoints + "TABLE:  \"LOAD PATTERN DEFINITIONS\"\n   LoadPat=DEAD\n   LoadPat=dead\n",
         "Line 10 of the .s2k file: load pattern dead is defined twice"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = newModel();
        // A node that cannot come from the file, so its survival shows that the node list was not
        // touched.
        m->m_Nodes = {node(77, 1, 2, 3)};
        CSap2000Importer importer(file(head + c.tail), m.get());
        // Process reports damage by throwing, and the text has to match in full, line number
        // included.
        EXPECT_EQ(thrown_by([&] { importer.Process(); }), c.message);
        EXPECT_EQ(numbers(m->m_Nodes), (std::vector<int>{77}));
        // The Steel row stands before the damage and reads correctly, yet it must not reach the
        // model: records are handed over only when the whole file has been read.
        EXPECT_EQ(numbers(m->m_Materials), (std::vector<int>{1}));
        EXPECT_TRUE(m->m_Members.empty());
    }
}

} // namespace
