/*
 * Builds small design models in memory, a concrete portal with a slab and a single steel beam, and
 * turns a model's input into text. Both builders start from a cleared model, fill in materials,
 * sections and geometry, set up one load case and then switch on design in its combination. The
 * text form gathers records in their stored order, so comparing it before and after an operation
 * shows whether the input changed.
 */
#include "testsupport/fem/kyDesignModels.h"

#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"

kyBarDatabase UsBars()
{
    kyBarDatabase db;
    db.name = "US";
    const double diameters[] = {0.375, 0.5, 0.625, 0.75, 0.875, 1.0, 1.128, 1.27, 1.41};
    const double areas[] = {0.11, 0.20, 0.31, 0.44, 0.60, 0.79, 1.00, 1.27, 1.56};
    // The two tables are paired by index, and bar numbers run from 3 to 11: i = 5 gives number 8,
    // diameter 1.0 and area 0.79.
    for (int i = 0; i < 9; ++i)
        db.bars.emplace_back(i + 3, diameters[i], areas[i]);
    return db;
}

std::unique_ptr<kyDesignModel> ConcretePortal()
{
    auto m = std::make_unique<kyDesignModel>();
    m->m_bInteractive = false;
    ClearLinksAndElements(*m);
    kyMat conc(1);
    conc.label = "Concrete";
    conc.E = 3.6e6;
    conc.Poisson = 0.2;
    conc.Density = 0.0;
    conc.fc = 4000.0;
    conc.fy = 60000.0;
    conc.fys = 60000.0;
    m->m_Materials = {conc};
    kySect column = FrameSection(1, 144.0, 120.0, 1728.0, 2920.0);
    column.label = "Rect12x12";
    column.b = 12.0;
    column.d = 12.0;
    // For 12 wide by 20 deep: area 240, shear area 5/6 of it = 200, and 12 * 20^3 / 12 = 8000
    // about the strong axis. The weak axis, 20 * 12^3 / 12 = 2880, is set separately below.
    kySect beam = FrameSection(2, 240.0, 200.0, 8000.0, 7900.0);
    beam.label = "Rect12x20";
    beam.Iy = 2880.0;
    beam.b = 12.0;
    beam.d = 20.0;
    m->m_Sections = {column, beam};
    kyThick slab(1);
    slab.fThick = 6.0;
    m->m_Thicknesses = {slab};
    m->m_Nodes = {node(1, 0, 0, 0),   node(2, 0, 120, 0),     node(3, 240, 120, 0),
                  node(4, 240, 0, 0), node(5, 240, 120, 120), node(6, 0, 120, 120)};
    // Both columns run from base to top, and the beam joins their tops at nodes 2 and 3.
    kyBm c1 = member(1, 1, 2), c2 = member(2, 4, 3), b3 = member(3, 2, 3);
    c1.sect = c2.sect = 1;
    b3.sect = 2;
    c1.rcClass = c2.rcClass = "C";
    b3.rcClass = "B";
    m->m_Members = {c1, c2, b3};
    // The slab shares nodes 2 and 3 with the beam, so its edge moves with the frame there.
    m->m_Shell4s = {shell4(1, 2, 3, 5, 6)};
    m->m_Supports = {support(1, "111111"), support(4, "111111"), support(5, "111000"), support(6, "111000")};
    // Must come before the lines that index the first combination and the first case.
    SetOneCase(*m);
    m->m_LoadCombs[0].concreteDesign = 1;
    m->m_CaseLoads[0].lnLoads = {uniform(3, -100.0)};
    m->m_BmRcCrits = {kyBmRcCrit(1)};
    m->m_ColRcCrits = {kyColRcCrit(1)};
    m->m_PlateRcCrits = {kyPlateRcCrit(1)};
    m->m_BarDatabases = {UsBars()};
    m->m_nBarDatabase = 0;
    return m;
}

// The load w goes in with its sign, so a negative value acts against the positive axis direction.
std::unique_ptr<kyDesignModel> SteelBeam(double w, const char* prefix)
{
    auto m = std::make_unique<kyDesignModel>();
    m->m_bInteractive = false;
    ClearLinksAndElements(*m);
    kyMat steel(1);
    steel.label = "A992";
    steel.E = 2.9e7;
    steel.Density = 0.0;
    steel.fy = steel.fys = 50000.0;
    m->m_Materials = {steel};
    kySect w12 = FrameSection(1, 7.65, 2.5, 204.0, 0.3);
    w12.label = "W12X26";
    w12.Iy = 17.3;
    m->m_Sections = {w12};
    m->m_Nodes = {node(1, 0), node(2, 240)};
    kyBm b = member(1, 1, 2);
    m->m_Members = {b};
    m->m_Supports = {support(1, "111100"), support(2, "011000")};
    SetOneCase(*m);
    m->m_LoadCombs[0].steelDesign = 1;
    m->m_CaseLoads[0].lnLoads = {uniform(1, w)};
    kySteelCrit crit(1);
    crit.sectionPrefix = prefix;
    crit.sway[0] = crit.sway[1] = 0;
    crit.Cb = 0.0; // computed from the diagram
    m->m_SteelCrits = {crit};
    return m;
}

std::string InputText(const CkyStruct& m)
{
    std::ostringstream os;
    // Seventeen significant digits tell any two different doubles apart, so even a last-bit change
    // can show.
    os.precision(17);
    const auto put = [&os](const auto& records) {
        for (const auto& r : records)
            os << r << '\n';
    };
    put(m.m_Materials);
    put(m.m_Sections);
    put(m.m_Thicknesses);
    put(m.m_Supports);
    put(m.m_Nodes);
    put(m.m_Members);
    put(m.m_Shell4s);
    put(m.m_BmRcCrits);
    put(m.m_ColRcCrits);
    put(m.m_PlateRcCrits);
    put(m.m_SteelCrits);
    for (const kyCaseLoad& c : m.m_CaseLoads) {
        put(c.ndLoads);
        put(c.ptLoads);
        put(c.lnLoads);
    }
    os << m.m_dConnectorDistance << ' ' << m.m_bInternalUnits << '\n';
    for (int k = 0; k < kUnitCategoryCount; ++k)
        os << m.m_Unit.unitIndex[k] << ',' << m.m_Unit.convert[k] << ' ';
    return os.str();
}
