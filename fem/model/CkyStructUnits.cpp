// Unit conversion of the whole model and its results, the copy an analysis run works on, the input kept
// around a design run, and the suppressed degrees of freedom of the model types.
#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kyRunCopy.h"
#include "fem/system/kySolverThreads.h"
#include "tools/kvsListText.h"
#include "tools/kvsParallel.h"

namespace {

// The category factors with the powers of "Dimension" that sections need.
struct kyFactors {
    double f[kUnitCategoryCount];
    double D2 = 1.0, D4 = 1.0, D6 = 1.0;

    kyFactors(const kyUnit& from, const kyUnit& to)
    {
        GetConversionFactors(f, from, to);
        const double d = f[UC_DIMENSION];
        D2 = d * d;
        D4 = D2 * D2;
        D6 = D4 * D2;
    }
    double operator[](kyUnitCategory k) const { return f[k]; }
};

void scale(double* v, int n, double factor)
{
    for (int i = 0; i < n; ++i)
        v[i] *= factor;
}

// The fields of the input list that are lengths; another type there would not compile.
void scale_length(double& v, double factor)
{
    v *= factor;
}

void scale_length(kyPoint& p, double factor)
{
    p.x *= factor;
    p.y *= factor;
    p.z *= factor;
}

// The texts of the three grid spans.
using kySpanTexts = std::array<std::string, 3>;

// Translations (forces) first, rotations (moments) after.
void scale6(double (&v)[6], double first, double last)
{
    scale(v, 3, first);
    scale(v + 3, 3, last);
}

// An envelope that nothing has reached yet holds +-DBL_MAX; scaled, it would overflow and no longer read
// as empty.
void scale_bound(double& v, double factor)
{
    if (std::fabs(v) != DBL_MAX)
        v *= factor;
}

// Steel areas and stirrup spacings are -1 where the section is too small: a flag, not a quantity.
void scale_unless_flag(double& v, double factor)
{
    if (!(v < 0.0))
        v *= factor;
}

void scale_vmd(kyVMD& p, const kyFactors& k)
{
    p.Fx *= k[UC_FORCE];
    p.Fy *= k[UC_FORCE];
    p.Fz *= k[UC_FORCE];
    p.Mx *= k[UC_MOMENT];
    p.My *= k[UC_MOMENT];
    p.Mz *= k[UC_MOMENT];
    p.Dy *= k[UC_TRANSLATIONAL_DISPLACEMENT];
    p.Dz *= k[UC_TRANSLATIONAL_DISPLACEMENT];
}

void scale_results6(std::vector<kyResult6Val>& results, double first, double last)
{
    for (kyResult6Val& r : results)
        scale6(r.values, first, last);
}

// Direction 0-2 a force (or mass), above a moment (or mass moment of inertia).
double by_direction(int direction, double translational, double rotational)
{
    return direction > 2 ? rotational : translational;
}

double read_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)ptr;
    return ec == std::errc() ? value : 0.0;
}

// Three decimals as a span list has always been written, unless they would change the spacing (a small
// spacing in metres would become "0.000"): then the shortest text that reads back exactly.
std::string format_spacing(double value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    if (r.ec == std::errc()) {
        const double back = read_number(std::string_view(buf, r.ptr - buf));
        if (std::fabs(back - value) <= 1e-12 * std::fabs(value))
            return std::string(buf, r.ptr);
    }
    // Plain decimals read best in a list; an extreme value that would need too many falls back to an exponent.
    r = std::to_chars(buf, buf + 32, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string convert_span(const std::string& span, double factor)
{
    std::vector<std::string> counts, values;
    if (!ParseList(counts, values, span) || values.empty())
        return span;
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        if (!counts[i].empty())
            out += counts[i] + "@";
        // An empty entry reads as nothing, not as a spacing of 0.
        if (values[i].find_first_not_of(" \t") != std::string::npos)
            out += format_spacing(read_number(values[i]) * factor);
    }
    return out;
}

void convert_case_load(kyCaseLoad& c, const kyFactors& k)
{
    for (kyNdLoad& l : c.ndLoads)
        l.value *= by_direction(l.direction, k[UC_FORCE], k[UC_MOMENT]);
    // Absolute positions are lengths; left alone, a model in feet would load its members at the wrong place.
    for (kyPtLoad& l : c.ptLoads) {
        l.value *= by_direction(l.direction, k[UC_FORCE], k[UC_MOMENT]);
        if (l.distance_type != 0)
            l.distance *= k[UC_LENGTH];
    }
    for (kyLnLoad& l : c.lnLoads) {
        const double f = by_direction(l.direction, k[UC_LINEAR_FORCE], k[UC_LINEAR_MOMENT]);
        l.value1 *= f;
        l.value2 *= f;
        if (l.distance_type != 0) {
            l.distance1 *= k[UC_LENGTH];
            l.distance2 *= k[UC_LENGTH];
        }
    }
    for (auto* loads : {&c.memberThermalLoads, &c.shell4ThermalLoads, &c.brickThermalLoads})
        for (kyThermalLoad& l : *loads)
            l.temperature *= k[UC_TEMPERATURE];
    for (auto* loads : {&c.shell3Loads, &c.shell4Loads})
        for (kyShellLoad& l : *loads)
            l.value *= k[UC_SURFACE_PRESSURE];
    for (kyAreaload& l : c.areaLoads)
        l.value *= k[UC_SURFACE_PRESSURE];
}

void convert_masses(std::vector<kyNdLoad>& masses, const kyFactors& k)
{
    const double mass = k[UC_FORCE] / k[UC_LENGTH];
    const double inertia = k[UC_FORCE] * k[UC_LENGTH];
    for (kyNdLoad& m : masses)
        m.value *= by_direction(m.direction, mass, inertia);
}

void convert_shell_stress(kyShellStress& s, const kyFactors& k)
{
    for (auto& point : s.membrane)
        scale(point, 3, k[UC_LINEAR_FORCE]);
    for (auto& point : s.plate) {
        scale(point, 3, k[UC_LINEAR_MOMENT]);
        scale(point + 3, 2, k[UC_LINEAR_FORCE]);
    }
    for (auto& surface : s.stress)
        for (auto& point : surface)
            scale(point, 6, k[UC_STRESS]);
    for (auto& node : s.membraneNodal)
        scale(node, 2, k[UC_FORCE]);
    for (auto& node : s.plateNodal) {
        node[0] *= k[UC_FORCE];
        scale(node + 1, 2, k[UC_MOMENT]);
    }
}

void convert_comb_result(kyCombResult& r, const kyFactors& k)
{
    const double T = k[UC_TRANSLATIONAL_DISPLACEMENT], R = k[UC_ROTATIONAL_DISPLACEMENT];
    const double F = k[UC_FORCE], M = k[UC_MOMENT], L = k[UC_LENGTH];
    scale_results6(r.displacements, T, R);
    scale_results6(r.reactions, F, M);
    scale_results6(r.nodalSpringReactions, F, M);
    scale_results6(r.coupledSpringReactions, F, M);
    // Rotational line and surface springs give moments per length and per area.
    scale_results6(r.lineSpringReactions, k[UC_LINEAR_FORCE], k[UC_LINEAR_MOMENT]);
    scale_results6(r.shell3SpringReactions, k[UC_SURFACE_PRESSURE], k[UC_LINEAR_MOMENT] / L);
    scale_results6(r.shell4SpringReactions, k[UC_SURFACE_PRESSURE], k[UC_LINEAR_MOMENT] / L);
    for (kyMultiDofConstraintForce& c : r.constraintForces) {
        c.value1 *= by_direction(c.dof1, F, M);
        c.value2 *= by_direction(c.dof2, F, M);
    }
    // A plate of many shells has a long list: each thread scales its own range.
    for (auto* stresses : {&r.shell3Stresses, &r.shell4Stresses})
        ParallelRanges(stresses->size(), ProfileSolverThreads(), [&](std::size_t first, std::size_t end) {
            for (std::size_t i = first; i < end; ++i)
                convert_shell_stress((*stresses)[i], k);
        });
    for (kyBrickStress& s : r.brickStresses)
        for (auto& point : s.stress)
            scale(point, 6, k[UC_STRESS]);
    for (kyFEM& f : r.fixedEndForces)
        for (auto& end : f.fixedEndForces) {
            scale(end, 3, F);
            scale(end + 3, 3, M);
        }
    for (kyBmEndVMD& e : r.memberEndForces) {
        scale_vmd(e.startForces, k);
        scale_vmd(e.endForces, k);
    }
    for (kyBmVMD& d : r.memberDiagrams)
        for (kyVMD& p : d.stations)
            scale_vmd(p, k);
}

void convert_concrete_section(kyConcreteSection& s, const kyFactors& k)
{
    const double D = k[UC_DIMENSION];
    for (double* v : {&s.width, &s.height, &s.webWidth, &s.flangeHeight, &s.cover, &s.clearSpacing})
        *v *= D;
    scale(s.centroid.data(), 2, D);
    for (kyRcPoint& p : s.outline) {
        p.x *= D;
        p.y *= D;
    }
    for (auto& opening : s.openings)
        for (kyRcPoint& p : opening) {
            p.x *= D;
            p.y *= D;
        }
    for (kyLineBar& b : s.lineBars)
        for (double* v : {&b.x1, &b.y1, &b.x2, &b.y2})
            *v *= D;
    s.steelArea *= k.D2;
    s.grossArea *= k.D2;
    scale(s.inertia.data(), 3, k.D4);
    scale(s.steelInertia.data(), 2, k.D4);
    s.fc *= k[UC_MODULUS];
    s.fy *= k[UC_MODULUS];
}

void convert_pm(P_M& p, const kyFactors& k)
{
    p.c *= k[UC_DIMENSION];
    p.P *= k[UC_FORCE];
    p.Mx *= k[UC_MOMENT];
    p.My *= k[UC_MOMENT];
}

void convert_steel_result(kySteelResult& r, const kyFactors& k)
{
    for (double* v : {&r.length, &r.Lux, &r.Luy, &r.Luz, &r.connectorDistance, &r.Lb})
        *v *= k[UC_LENGTH];
    r.Fy *= k[UC_MODULUS];
    for (kySteelSectionResult& s : r.sections) {
        for (double* v : {&s.Pu, &s.Vux, &s.Vuy, &s.phiPn, &s.phiVnx, &s.phiVny})
            *v *= k[UC_FORCE];
        for (double* v : {&s.Mux, &s.Muy, &s.phiMnx, &s.phiMny})
            *v *= k[UC_MOMENT];
        for (double* v : {&s.totalDy, &s.liveDy, &s.totalDeflectionLimit, &s.liveDeflectionLimit})
            *v *= k[UC_TRANSLATIONAL_DISPLACEMENT];
    }
}

} // namespace

void CkyStruct::FindSuppressedDofs()
{
    m_bSuppressedDof.fill(0);
    auto suppress = [this](std::initializer_list<int> dofs) {
        for (int d : dofs)
            m_bSuppressedDof[d] = 1;
    };
    enum { UX, UY, UZ, RX, RY, RZ };
    switch (m_nModelType) {
    case 1:
        suppress({UZ, RX, RY});
        break;
    case 2:
    case 6:
        suppress({RX, RY, RZ});
        break;
    case 3:
    case 5:
        suppress({UZ, RX, RY, RZ});
        break;
    case 4:
        suppress({UX, UY, RZ});
        break;
    case 7:
        suppress({UX, UZ, RY});
        break;
    default:
        break;
    }
}

std::unique_ptr<CkyStruct> CkyStruct::SaveInputData()
{
    // copy_input alone: the copy reads no rebar database. Its rows go to this model's log; paths stay empty,
    // so that nothing done to the copy can reach this model's side files.
    std::unique_ptr<CkyStruct> run(new CkyStruct(kyNoFileInput, *this));
    run->copy_input(*this);
    run->m_bInteractive = m_bInteractive;
    run->m_bSolverWnds = m_bSolverWnds;
    run->m_bEmptyDocument = m_bEmptyDocument;
    run->m_nUndoLevels = m_nUndoLevels;
    run->m_bLocked = m_bLocked;
    run->m_bZVertical = m_bZVertical;
    run->m_bResponseSpectrumRequested = m_bResponseSpectrumRequested;
    run->m_bInertiaConverted = m_bInertiaConverted;
    return run;
}

void CkyStruct::RestoreInputData(const CkyStruct& saved)
{
    copy_input(saved);
}

void CkyStruct::RestoreResults(CkyStruct& run, kyRunKind kind)
{
    // Whatever allocates comes first, so that a failure leaves this model as it was; clearing and moving
    // cannot fail. The count alone of the solver data: the equation table and the load vectors were the
    // run's own and went with it.
    const int equations = run.m_nEquations;
    if (kind == kyRunKind::SteelDesign) {
        m_SteelResults = std::move(run.m_SteelResults);
        return;
    }
    if (kind == kyRunKind::ConcreteDesign) {
        m_BmRcResults = std::move(run.m_BmRcResults);
        m_ColumnSections = std::move(run.m_ColumnSections);
        m_PMSections = std::move(run.m_PMSections);
        m_ColRcResults = std::move(run.m_ColRcResults);
        m_RcShearResults = std::move(run.m_RcShearResults);
        m_PlateRcResults = std::move(run.m_PlateRcResults);
        return;
    }
    if (kind == kyRunKind::Static) {
        // As ClearStaticResult, with the run's results in place of the empty ones.
        const std::string side = m_strPath.empty() ? std::string() : m_strPath + ".uni";
        const bool removeSideFile = !side.empty() && !NamesModelFile(side);
        const std::filesystem::path sideFile(side);
        if (run.m_CombResults.size() < m_LoadCombs.size())
            run.m_CombResults.resize(m_LoadCombs.size());
        ClearSolverData();
        m_BmRcResults.clear();
        m_PlateRcResults.clear();
        m_ColRcResults.clear();
        m_RcShearResults.clear();
        m_ColumnSections.clear();
        m_PMSections.clear();
        m_SteelResults.clear();
        m_CombResults = std::move(run.m_CombResults);
        m_RcEnvelopes = std::move(run.m_RcEnvelopes);
        m_WoodArmerMoments = std::move(run.m_WoodArmerMoments);
        m_WorkResult = std::move(run.m_WorkResult);
        m_SpectrumBaseShear = run.m_SpectrumBaseShear;
        m_SpectrumCombSettings = run.m_SpectrumCombSettings;
        if (removeSideFile) {
            std::error_code ec;
            std::filesystem::remove(sideFile, ec);
        }
    } else {
        // The mass combination's own results are those of the run's last iteration, when it iterated; a linear
        // one the run only read.
        const int comb = run.m_nFrequencyComb;
        if (m_CombResults.size() < run.m_CombResults.size())
            m_CombResults.resize(run.m_CombResults.size());
        const bool inRange = comb >= 0 && comb < static_cast<int>(run.m_CombResults.size()) &&
                             comb < static_cast<int>(run.m_LoadCombs.size());
        const std::size_t c = static_cast<std::size_t>(comb);
        ClearSolverData();
        m_LoadMasses = std::move(run.m_LoadMasses);
        if (inRange && kind == kyRunKind::Frequency && (run.m_LoadCombs[c].pDelta || run.m_bNonlinearElements))
            m_CombResults[c] = std::move(run.m_CombResults[c]);
        if (kind == kyRunKind::Frequency) {
            m_EigenResults = std::move(run.m_EigenResults);
            m_SpectrumResults = std::move(run.m_SpectrumResults);
            m_WorkResult = std::move(run.m_WorkResult);
        }
    }
    m_nEquations = equations;
}

void CkyStruct::ConvertUnits(const kyUnit& from, const kyUnit& to)
{
    // Everything that can fail (bad unit indexes, allocations) happens before the first value changes,
    // so a throw leaves the model as it was.
    const kyFactors k(from, to);
    const double L = k[UC_LENGTH], D = k[UC_DIMENSION], F = k[UC_FORCE], M = k[UC_MOMENT];
    const double T = k[UC_TRANSLATIONAL_DISPLACEMENT], R = k[UC_ROTATIONAL_DISPLACEMENT];
    const double nodalK = k[UC_NODAL_TRANSLATIONAL_SPRING], nodalKr = k[UC_NODAL_ROTATIONAL_SPRING];

    // Span texts are rewritten into copies first: formatting can fail, and nothing may change before it.
    std::vector<std::pair<kySpanTexts*, kySpanTexts>> lengthLists;
    ForEachInputField([&](const char*, auto member, auto unit) {
        if constexpr (decltype(unit)::value == kyFieldUnit::LengthList) {
            kySpanTexts& texts = this->*member;
            kySpanTexts converted;
            for (std::size_t i = 0; i < texts.size(); ++i)
                converted[i] = convert_span(texts[i], L);
            lengthLists.emplace_back(&texts, std::move(converted));
        }
    });

    // Several nodes may share one equation (constrained nodes); its term is scaled once.
    std::vector<double> equationFactors;
    if (!m_ppEquationNumbers.empty() && !m_LoadVectors.empty() && m_nEquations > 0) {
        equationFactors.assign(static_cast<std::size_t>(m_nEquations) + 1, 0.0);
        const int low = m_ppEquationNumbers.low();
        const int lastRow = low + m_ppEquationNumbers.rows() - 1;
        const int lastColumn = low + m_ppEquationNumbers.columns() - 1;
        for (int dof = std::max(1, low); dof <= std::min(6, lastRow); ++dof)
            for (int node = low; node <= lastColumn; ++node) {
                const int eq = m_ppEquationNumbers[dof][node];
                if (eq >= 1 && eq <= m_nEquations && equationFactors[eq] == 0.0)
                    equationFactors[eq] = dof <= 3 ? T : R;
            }
    }

    // Settings and drawing grid: the unit of each stands beside it in the input field list.
    for (auto& [texts, converted] : lengthLists)
        texts->swap(converted);
    ForEachInputField([&](const char*, auto member, auto unit) {
        if constexpr (decltype(unit)::value == kyFieldUnit::Length)
            scale_length(this->*member, L);
    });

    // Model tables, record by record (the fields the list marks as records).
    for (kyNd& p : m_GridPoints) {
        p.x *= L;
        p.y *= L;
        p.z *= L;
    }
    for (kyMat& m : m_Materials) {
        m.E *= k[UC_MODULUS];
        m.Density *= k[UC_WEIGHT_DENSITY];
        m.Alpha /= k[UC_TEMPERATURE];
        m.fc *= k[UC_MODULUS];
        m.fy *= k[UC_MODULUS];
        m.fys *= k[UC_MODULUS];
    }
    for (kySect& s : m_Sections) {
        for (double* v : {&s.A, &s.Ay, &s.Az})
            *v *= k.D2;
        for (double* v : {&s.Iz, &s.Iy, &s.J})
            *v *= k.D4;
        s.Cw *= k.D6;
        for (double* v : {&s.b, &s.d, &s.tf, &s.tw})
            *v *= D;
    }
    for (kyThick& t : m_Thicknesses)
        t.fThick *= D;
    for (kyLevel& l : m_Levels)
        l.fElevation *= L;
    for (kySupt& s : m_Supports)
        scale6(s.displacement, T, R);
    for (kyBmRcCrit& c : m_BmRcCrits) {
        c.topCover *= D;
        c.bottomCover *= D;
    }
    for (kyColRcCrit& c : m_ColRcCrits) {
        scale(c.Lu, 2, L);
        c.cover *= D;
    }
    for (kyPlateRcCrit& c : m_PlateRcCrits)
        for (double* v : {&c.cover_x_bottom, &c.cover_y_bottom, &c.cover_x_top, &c.cover_y_top})
            *v *= D;
    for (kySteelCrit& c : m_SteelCrits) {
        c.Lb *= L;
        scale(c.Lu, 3, L);
    }
    for (kyNd& n : m_Nodes) {
        n.x *= L;
        n.y *= L;
        n.z *= L;
    }
    for (kyBm& b : m_Members)
        b.axialForce *= F;
    for (kySpring& s : m_NodalSprings)
        scale6(s.K, nodalK, nodalKr);
    for (kyCoupledSpring& s : m_CoupledSprings) {
        // Upper triangle row by row: the term of (row, col) couples those two freedoms.
        int t = 0;
        for (int row = 0; row < 6; ++row)
            for (int col = row; col < 6; ++col, ++t)
                s.K[t] *= col < 3 ? nodalK : row < 3 ? F / R : nodalKr;
    }
    // Rotational stiffness per length of member and per area of shell.
    for (kySpring& s : m_LineSprings)
        scale6(s.K, k[UC_LINE_TRANSLATIONAL_SPRING], nodalKr / L);
    for (auto* springs : {&m_Shell3Springs, &m_Shell4Springs})
        for (kySpring& s : *springs)
            scale6(s.K, k[UC_SURFACE_TRANSLATIONAL_SPRING], nodalKr / (L * L));
    for (kyCaseLoad& c : m_CaseLoads)
        convert_case_load(c, k);
    convert_masses(m_Masses, k);
    convert_masses(m_LoadMasses, k);
    for (auto& [name, p] : m_Mesh.points) {
        p.x *= L;
        p.y *= L;
        p.z *= L;
    }
    for (auto& [name, c] : m_Mesh.curves)
        c.step *= L;
    for (auto& [number, region] : m_Mesh.regions)
        for (kyMeshInternalPoint& p : region.internalPoints)
            for (double* v : {&p.x, &p.y, &p.z, &p.step, &p.radius})
                *v *= L;

    // Results.
    if (!equationFactors.empty())
        for (std::vector<double128>& v : m_LoadVectors) {
            const std::size_t last = std::min(equationFactors.size(), v.size());
            ParallelRanges(last, ProfileSolverThreads(), [&](std::size_t first, std::size_t end) {
                for (std::size_t eq = std::max<std::size_t>(first, 1); eq < end; ++eq)
                    if (equationFactors[eq] != 0.0)
                        v[eq] *= equationFactors[eq];
            });
        }
    for (kyCombResult& r : m_CombResults)
        convert_comb_result(r, k);
    convert_comb_result(m_WorkResult, k);
    // Eigenvalues are 1/s^2 in any system; the shapes follow the displacements they are read as.
    for (kyEigenResult& r : m_EigenResults)
        scale_results6(r.shape, T, R);
    for (kyResponseSpectrumResult& r : m_SpectrumResults)
        for (int dir = 0; dir < 3; ++dir) {
            scale_results6(r.modalDisplacements[dir], T, R);
            scale_results6(r.inertialForces[dir], F, M);
        }
    scale6(m_SpectrumBaseShear.values, F, M);
    for (kyMaxBmVMD& e : m_RcEnvelopes)
        for (kyMaxVMD& p : e.stations) {
            scale6(p.max, F, M);
            scale6(p.min, F, M);
        }
    for (kyEnvelopeBmVMD& e : m_EnvelopeDiagrams)
        for (kyEnvelopeVMD& p : e.stations)
            for (int i = 0; i < 6; ++i) {
                scale_bound(p.max[i], i < 3 ? F : M);
                scale_bound(p.min[i], i < 3 ? F : M);
            }
    for (kyBmRcResult& r : m_BmRcResults) {
        r.supportFaceStart *= L;
        r.supportFaceEnd *= L;
        for (kyBmReinf& s : r.stations) {
            s.topMoment *= M;
            s.bottomMoment *= M;
            scale_unless_flag(s.topAs, k.D2);
            scale_unless_flag(s.bottomAs, k.D2);
        }
    }
    for (kyColRcResult& r : m_ColRcResults) {
        r.P *= F;
        r.Mz *= M;
        r.My *= M;
    }
    for (kyRcShearResult& r : m_RcShearResults)
        for (kyShearReinf& s : r.stations) {
            scale_unless_flag(s.spacing, D);
            s.phiVc *= F;
            s.shear *= F;
            s.axial *= F;
        }
    for (kyConcreteSection& s : m_ColumnSections)
        convert_concrete_section(s, k);
    for (P_M_Sect& s : m_PMSections)
        for (auto& surface : s.surfaces)
            for (P_M_Int& curve : surface) {
                for (P_M& p : curve.keyPoints)
                    convert_pm(p, k);
                for (P_M& p : curve.points)
                    convert_pm(p, k);
            }
    for (kyWoodArmerMoment& w : m_WoodArmerMoments)
        for (auto& point : w.moment)
            scale(point, 4, k[UC_LINEAR_MOMENT]);
    for (kyPlateRcResult& r : m_PlateRcResults) {
        r.extraThickness *= D;
        for (auto& point : r.As)
            for (double& as : point)
                scale_unless_flag(as, k.D2 / L);
    }
    for (kySteelResult& r : m_SteelResults)
        convert_steel_result(r, k);
}

namespace {

bool is_design(CkyStruct::kyRunKind kind)
{
    return kind == CkyStruct::kyRunKind::SteelDesign || kind == CkyStruct::kyRunKind::ConcreteDesign;
}

} // namespace

CkyStruct::kyRunCopy::kyRunCopy(CkyStruct& document, kyRunKind kind, const kyUnit& internal)
    : m_Doc(document), m_Kind(kind), m_UserUnit(document.m_Unit), m_Internal(internal),
      m_bConvert(!document.m_bInternalUnits)
{
    // Results must come back in the model's units even where the user switched converting a category off.
    std::fill(std::begin(m_UserUnit.convert), std::end(m_UserUnit.convert), 1);
    m_pRun = m_Doc.SaveInputData();
}

void CkyStruct::kyRunCopy::ReturnCheckedInput()
{
    m_Doc.copy_input(*m_pRun);
    m_pRun.reset();
}

void CkyStruct::kyRunCopy::ToInternalUnits()
{
    // The results the run reads, copied: the document keeps its own until the run's replace them.
    CkyStruct& run = *m_pRun;
    if (is_design(m_Kind)) {
        // Of the combinations, the designs read the member diagrams and whether there is a solution.
        run.m_CombResults.resize(m_Doc.m_CombResults.size());
        for (std::size_t c = 0; c < run.m_CombResults.size(); ++c) {
            run.m_CombResults[c].memberDiagrams = m_Doc.m_CombResults[c].memberDiagrams;
            run.m_CombResults[c].unsolved = m_Doc.m_CombResults[c].unsolved;
        }
        if (m_Kind == kyRunKind::ConcreteDesign) {
            run.m_RcEnvelopes = m_Doc.m_RcEnvelopes;
            run.m_WoodArmerMoments = m_Doc.m_WoodArmerMoments;
            run.m_BarDatabases = m_Doc.m_BarDatabases;
        }
    } else if (m_Kind == kyRunKind::Static) {
        run.m_SpectrumResults = m_Doc.m_SpectrumResults;
        run.m_SpectrumBaseShear = m_Doc.m_SpectrumBaseShear;
        run.m_SpectrumCombSettings = m_Doc.m_SpectrumCombSettings;
    } else {
        // The mass combination (as the check left its index) starts from its last static solution: spring
        // states, fixed-end forces.
        const int comb = run.m_nFrequencyComb;
        run.m_CombResults.resize(m_Doc.m_CombResults.size());
        if (comb >= 0 && comb < static_cast<int>(m_Doc.m_CombResults.size()))
            run.m_CombResults[static_cast<std::size_t>(comb)] = m_Doc.m_CombResults[static_cast<std::size_t>(comb)];
    }
    if (m_bConvert)
        m_pRun->ConvertUnits(m_UserUnit, m_Internal);
    m_pRun->m_bInternalUnits = true;
    m_bConverted = true;
}

CkyStruct::kyRunCopy::~kyRunCopy() = default;

void CkyStruct::kyRunCopy::HandBack()
{
    CkyStruct& run = *m_pRun;
    // Not handed back: freed before the conversion, which would only scale them.
    const int equations = run.m_nEquations;
    run.ClearSolverData();
    run.m_nEquations = equations;
    if (is_design(m_Kind)) {
        // What the design only read goes with the copy, unconverted.
        run.m_CombResults.clear();
        run.m_RcEnvelopes.clear();
        run.m_WoodArmerMoments.clear();
    }
    if (m_bConvert && m_bConverted)
        run.ConvertUnits(m_Internal, m_UserUnit);
    m_Doc.RestoreResults(run, m_Kind);
    m_pRun.reset();
}
