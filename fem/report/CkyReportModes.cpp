// The report's frequency and response spectrum results: eigenvalues, mode shapes, participation factors,
// and the modal displacements and inertial forces of each spectrum direction.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/report/CkyReport.h"
#include "fem/report/kvsReportText.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kyUnit.h"

using namespace kvsReport;

namespace {

// 2 pi as the frequency analysis rounds it.
constexpr double kTwoPi = 6.283185308;

// A mode without a positive finite eigenvalue has no period or frequency: none is printed rather than inf
// or nan.
bool vibrates(double eigenvalue)
{
    // The first test already rejects zero, negative values and NaN, since a comparison with NaN is
    // false. isfinite is there for positive infinity.
    return eigenvalue > 0.0 && std::isfinite(eigenvalue);
}

// The eigenvalue is the circular frequency squared, hence the root. An eigenvalue of 4 gives 2
// rad/sec and a period of about 3.142 sec. Callers check vibrates first, as zero would divide by
// zero.
double period_of(double eigenvalue)
{
    return kTwoPi / std::sqrt(eigenvalue);
}

std::string four(double value)
{
    return format_number(value, 4);
}

// The period has four significant digits here: mode 1 with eigenvalue 4 gives "Mode-1:
// (Period=3.142 sec)", and with eigenvalue 0 just "Mode-1:".
std::string mode_title(int mode, double eigenvalue)
{
    return vibrates(eigenvalue) ? kyFormat("Mode-%d: (Period=%.4g sec)", mode, period_of(eigenvalue))
                                : kyFormat("Mode-%d:", mode);
}

} // namespace

void CkyReport::list_eigen_values()
{
    result_heading("eigen_values", "Eigenvalues",
                   "Units: Period [sec]; Frequency [cycle/sec]; Circular Frequency [rad/sec]; Eigenvalue "
                   "[(rad/sec)^2]");
    // Each column has a title, a percentage for HTML and a character width for text. The
    // percentages add up to 100, and the widths 8 and 14 match the runs of dashes.
    const kyReportLayout layout{{{"Mode", 16, 8},
                                 {"Period", 16, 14},
                                 {"Frequency", 17, 14},
                                 {"Circular Freq", 17, 14},
                                 {"Eigenvalue", 17, 14},
                                 {"Error Measure", 17, 14}},
                                "    Mode         Period      Frequency  Circular Freq     Eigenvalue  Error Measure",
                                "-------- -------------- -------------- -------------- -------------- --------------"};
    table_open(layout);
    int row = 0;
    const std::vector<kyEigenResult>& modes = m_pStruct->m_EigenResults;
    for (std::size_t k = 0; k < modes.size(); ++k) {
        const double lambda = modes[k].eigenvalue;
        // These stay empty for a mode that does not vibrate, so its row still has six cells and
        // shows the eigenvalue and error measure under the right titles.
        std::string T, f, omega;
        if (vibrates(lambda)) {
            // All three quantities come from one root. For an eigenvalue of 4, w is 2, the period
            // about 3.142 and the frequency about 0.318.
            const double w = std::sqrt(lambda);
            T = four(kTwoPi / w);
            f = four(w / kTwoPi);
            omega = four(w);
        }
        result_row(layout,
                   {kyFormat("%d", static_cast<int>(k + 1)), T, f, omega, four(lambda), four(modes[k].errorMeasure)},
                   row);
    }
    table_close();
    result_end(true);
}

// Shared by eigenvectors, modal displacements and inertial forces: one heading, then a titled
// table per mode. Each pair holds the eigenvalue for the title and a pointer to the nodal values.
// The pointers are borrowed and dereferenced unchecked, so they must be non-null and outlive the
// call. Callers pass the translational or force category as c1 and the rotational or moment
// category as c2.
void CkyReport::mode_tables(const char* anchor, const char* title, const std::string& units,
                            const std::vector<std::pair<double, const std::vector<kyResult6Val>*>>& modes,
                            const char* const (&names)[7], const char* header, int c1, int c2)
{
    result_heading(anchor, title, units);
    const kyReportLayout layout = six_value_layout(names, header);
    for (std::size_t k = 0; k < modes.size(); ++k) {
        if (html())
            m_File << "<p>" << '\n';
        m_File << mode_title(static_cast<int>(k + 1), modes[k].first) << '\n';
        table_open(layout);
        // Declared inside the loop, so the row count starts again at zero for each mode's table.
        int row = 0;
        six_value_rows(layout, *modes[k].second, c1, c2, true, row);
        table_close();
        if (!html())
            m_File << '\n';
    }
    result_end(true);
}

void CkyReport::list_eigen_vectors()
{
    std::vector<std::pair<double, const std::vector<kyResult6Val>*>> modes;
    // r must remain a reference: the address of r.shape then points into the model and stays valid
    // for mode_tables. A copy would leave a dangling pointer after each pass.
    for (const kyEigenResult& r : m_pStruct->m_EigenResults)
        modes.emplace_back(r.eigenvalue, &r.shape);
    mode_tables("eigen_vectors", "Eigenvectors",
                "Units: Displacements Dx, Dy, Dz [" + unit(UC_TRANSLATIONAL_DISPLACEMENT) + "]; " + "Dox, Doy, Doz [" +
                    unit(UC_ROTATIONAL_DISPLACEMENT) + "]",
                modes, kDisplacementNames, kDisplacementHeader, UC_TRANSLATIONAL_DISPLACEMENT,
                UC_ROTATIONAL_DISPLACEMENT);
}

// Modes are numbered from 1 in stored order. A mode without a period gets an empty cell there, but
// its three participation factors are still printed.
void CkyReport::list_participation_factors()
{
    result_heading("participation_factors", "Participation Factors", "Units: Period [sec]");
    // The text widths include the wider gap before the SX column: 21 characters there against 17
    // for SY and SZ, with one space between columns.
    const kyReportLayout layout{{{"Mode", 20, 8},
                                 {"Period", 20, 14},
                                 {"SX-Participation", 20, 21},
                                 {"SY-Participation", 20, 17},
                                 {"SZ-Participation", 20, 17}},
                                "    Mode         Period      SX-Participation  SY-Participation  SZ-Participation",
                                "    ----         ------      ----------------  ----------------  ----------------"};
    table_open(layout);
    int row = 0;
    const std::vector<kyResponseSpectrumResult>& modes = m_pStruct->m_SpectrumResults;
    for (std::size_t k = 0; k < modes.size(); ++k) {
        const kyResponseSpectrumResult& r = modes[k];
        result_row(layout,
                   {kyFormat("%d", static_cast<int>(k + 1)),
                    vibrates(r.eigenvalue) ? four(period_of(r.eigenvalue)) : "", four(r.participation[0]),
                    four(r.participation[1]), four(r.participation[2])},
                   row);
    }
    table_close();
    result_end(true);
}

namespace {

// These four arrays are indexed by spectrum direction, 0 to 2 for SX, SY and SZ, so anchors and
// titles must keep the same order.
const char* const kAnchorDisplacements[3] = {"modal_displacements_x", "modal_displacements_y", "modal_displacements_z"};
const char* const kTitleDisplacements[3] = {"Modal Displacements (SX)", "Modal Displacements (SY)",
                                            "Modal Displacements (SZ)"};
const char* const kAnchorForces[3] = {"inertial_forces_x", "inertial_forces_y", "inertial_forces_z"};
const char* const kTitleForces[3] = {"Inertial Forces (SX)", "Inertial Forces (SY)", "Inertial Forces (SZ)"};

} // namespace

void CkyReport::list_modal_displacements(int direction)
{
    // An out-of-range direction falls back to X, so -1 and 3 both list the SX results. The same d
    // picks anchor, title and data, which keeps them consistent.
    const int d = direction >= 0 && direction < 3 ? direction : 0;
    std::vector<std::pair<double, const std::vector<kyResult6Val>*>> modes;
    for (const kyResponseSpectrumResult& r : m_pStruct->m_SpectrumResults)
        modes.emplace_back(r.eigenvalue, &r.modalDisplacements[d]);
    mode_tables(kAnchorDisplacements[d], kTitleDisplacements[d],
                "Units: Displacements Dx, Dy, Dz [" + unit(UC_TRANSLATIONAL_DISPLACEMENT) + "]; " + "Dox, Doy, Doz [" +
                    unit(UC_ROTATIONAL_DISPLACEMENT) + "]",
                modes, kDisplacementNames, kDisplacementHeader, UC_TRANSLATIONAL_DISPLACEMENT,
                UC_ROTATIONAL_DISPLACEMENT);
}

// Works like list_modal_displacements, including the fallback to X, but takes the inertial forces
// and formats them with the force and moment categories.
void CkyReport::list_inertial_forces(int direction)
{
    // mode_tables takes a reference to an array of exactly seven names, the node column and six
    // components, so the size is part of the type.
    static const char* const names[7] = {"Node", "Fx", "Fy", "Fz", "Mx", "My", "Mz"};
    const int d = direction >= 0 && direction < 3 ? direction : 0;
    std::vector<std::pair<double, const std::vector<kyResult6Val>*>> modes;
    for (const kyResponseSpectrumResult& r : m_pStruct->m_SpectrumResults)
        modes.emplace_back(r.eigenvalue, &r.inertialForces[d]);
    mode_tables(kAnchorForces[d], kTitleForces[d],
                "Units: Force Fx, Fy, Fz [" + unit(UC_FORCE) + "]; " + "Mx, My, Mz [" + unit(UC_MOMENT) + "]", modes,
                names, "    Node           Fx           Fy           Fz           Mx           My           Mz",
                UC_FORCE, UC_MOMENT);
}
