// The binary result side files beside the model: ".rst" static results, ".dyn" modes and spectrum
// results, ".rcd" concrete design, ".rsd" steel design, as lists of the record images of
// kySideFileImages.h. There is no header: the reader takes the version of the model file and checks every count
// against the model and against the bytes the file has left before anything is sized.
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <new>

#include <algorithm>

#include "app/files/kvsBinaryIO.h"
#include "app/files/kySideFileImages.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsReplaceFile.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

using kyImageFormat::kBytes;

// ---------------------------------------------------------------------------------------------------------
// Lists

template <class R> void write_image(kyBinaryWriter& w, const R& r)
{
    w.image(kyImageFormat::put(r));
}

template <class R> void read_image(kyBinaryReader& rd, R& r)
{
    kyImage<kBytes<R>> img;
    rd.image(img);
    kyImageFormat::get(img, r);
}

// The images of a list without its count.
template <class R> void write_images(kyBinaryWriter& w, const std::vector<R>& list)
{
    for (const auto& r : list)
        write_image(w, r);
}

// A count and the images.
template <class R> void write_list(kyBinaryWriter& w, const std::vector<R>& list)
{
    w.i32(static_cast<std::int32_t>(list.size()));
    write_images(w, list);
}

// n images into a list of n records built as their default constructor does; the caller has checked
// that n images are left.
template <class R> void read_images(kyBinaryReader& rd, std::vector<R>& list, std::size_t n)
{
    rd.need(n, kBytes<R>);
    list.assign(n, R{});
    for (auto& r : list)
        read_image(rd, r);
}

template <class R> void read_list(kyBinaryReader& rd, std::vector<R>& list)
{
    read_images(rd, list, rd.count(kBytes<R>));
}

template <class R> void read_list_equal(kyBinaryReader& rd, std::vector<R>& list, std::size_t expected)
{
    read_images(rd, list, rd.count_equal(kBytes<R>, expected));
}

// ---------------------------------------------------------------------------------------------------------
// Files

// Writes through a temporary file beside the target that replaces it only when everything was written.
// body returns false when there is nothing to keep: the target is then removed. A failure removes the
// target too, so that no results older than the model are left to be read back with it.
// body writes the file and returns false when there is nothing to keep, which removes the file. A failed
// write removes the old file too: stale results could pass the count checks of the model.
template <class Body> bool write_side_file(const std::string& path, Body body)
{
    const kyReplaceResult r = ReplaceFile(path, true, [&body](std::ostream& os) {
        kyBinaryWriter w(os);
        const bool keep = body(w);
        if (!w.flush())
            return kyReplaceBody::Failed;
        return keep ? kyReplaceBody::Keep : kyReplaceBody::NothingToKeep;
    });
    // The caller's message takes the cause from errno.
    if (r == kyReplaceResult::NotRegular)
        errno = 0;
    return r == kyReplaceResult::Replaced || r == kyReplaceResult::Removed;
}

// body reads the whole file and throws kyException on anything it cannot accept.
template <class Body> bool read_side_file(const std::string& path, Body body)
{
    const kyFileKind kind = FileKindOf(path);
    if (kind == kyFileKind::Other)
        GetHost().MessageBox(kyFormat("Error opening file %s", path.c_str()) + kNotRegularFileNote, "Ostrel", kyMB_OK,
                             kyMB_ICONWARNING, kyIDOK);
    if (kind != kyFileKind::Regular)
        return false; // no results were saved with the model
    std::ifstream is(path, std::ios::binary);
    if (!is.is_open())
        return false; // no results were saved with the model
    std::string why;
    try {
        kyBinaryReader rd(is);
        body(rd);
        // Bytes beyond the layout mean the file was written with another layout than the version says.
        if (rd.left() == 0)
            return true;
        why = "bytes left over after the last record";
    } catch (const kyException& e) {
        why = e.message;
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    // A saved result that is dropped is said, so that no one takes the model for unsolved by mistake.
    GetHost().MessageBox(
        kyFormat("The results in %s were not read: they do not fit this model (%s).", path.c_str(), why.c_str()),
        "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    return false;
}

// Layout gates, by the version of the model file.
constexpr double kConstraintForcesFrom = 1305.0;
constexpr double kCoupledSpringsFrom = 1530.0;
constexpr double kEigenFrom = 326.0;
constexpr double kSpectrumFrom = 1117.0;
constexpr double kConcreteFrom = 375.0;
constexpr double kShearCombinationFrom = 1208.0;
constexpr double kSteelFrom = 950.0;

int lists_per_combination(double version)
{
    return 12 + (version >= kConstraintForcesFrom) + (version >= kCoupledSpringsFrom);
}

// A member's diagram as the run writes it: stations from the start (0) to the end (1) of the member, in order.
bool diagram_spans_member(const std::vector<kyVMD>& stations)
{
    if (stations.empty() || stations.front().position != 0.0 || stations.back().position != 1.0)
        return false;
    for (std::size_t k = 1; k < stations.size(); ++k)
        if (!(stations[k - 1].position <= stations[k].position))
            return false;
    return true;
}

// The design envelopes read every diagram of the concrete design's combinations between its stations. A
// damaged one is refused by its record before they are built: a station at no number (NaN) would not stop
// them, it would only spread into every envelope of its member.
void refuse_damaged_diagram(const CMainDoc& d)
{
    for (std::size_t j = 0; j < d.m_CombResults.size() && j < d.m_LoadCombs.size(); ++j) {
        if (!d.m_LoadCombs[j].concreteDesign || d.m_CombResults[j].unsolved)
            continue;
        for (const kyBmVMD& diagram : d.m_CombResults[j].memberDiagrams)
            if (!diagram_spans_member(diagram.stations))
                throw kyException(kyFormat("load combination %zu, member %d: the stations of its diagram do not run "
                                           "in order from the start of the member to its end",
                                           j + 1, diagram.number));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// ".rst"

bool CMainDoc::WriteStaticResultFile(const std::string& path, double version)
{
    return write_side_file(path, [&](kyBinaryWriter& w) {
        const std::size_t C = m_CombResults.size();
        w.i32(static_cast<std::int32_t>(C));
        // Nothing solved, nothing to keep; a first combination the run gave up on does not cost the
        // others their results.
        const bool solved = std::any_of(m_CombResults.begin(), m_CombResults.end(),
                                        [](const kyCombResult& r) { return !r.displacements.empty(); });
        if (C > 0 && !solved)
            return false;
        for (const kyCombResult& r : m_CombResults) {
            write_list(w, r.displacements);
            write_list(w, r.reactions);
            if (version >= kConstraintForcesFrom)
                write_list(w, r.constraintForces);
            write_list(w, r.nodalSpringReactions);
            if (version >= kCoupledSpringsFrom)
                write_list(w, r.coupledSpringReactions);
            write_list(w, r.lineSpringReactions);
            write_list(w, r.shell3SpringReactions);
            write_list(w, r.shell4SpringReactions);
            write_list(w, r.shell3Stresses);
            write_list(w, r.shell4Stresses);
            write_list(w, r.brickStresses);
            write_list(w, r.fixedEndForces);
            write_list(w, r.memberEndForces);
            w.i32(static_cast<std::int32_t>(r.memberDiagrams.size()));
            for (const kyBmVMD& d : r.memberDiagrams) {
                write_image(w, d);
                write_list(w, d.stations);
            }
        }
        return true;
    });
}

bool CMainDoc::ReadStaticResultFile(const std::string& path, double version)
{
    const bool accepted = read_side_file(path, [&](kyBinaryReader& rd) {
        const std::size_t C =
            rd.count_equal(4 * static_cast<std::size_t>(lists_per_combination(version)), m_LoadCombs.size());
        m_CombResults.clear();
        m_CombResults.resize(C);
        for (kyCombResult& r : m_CombResults) {
            // A combination the run gave up on was saved with every list empty: it comes back unsolved
            // instead of taking every other combination's results with it.
            const std::size_t nodes = rd.count(kBytes<kyResult6Val>);
            r.unsolved = nodes == 0 && !m_Nodes.empty();
            if (!r.unsolved && nodes != m_Nodes.size())
                throw kyException("node count");
            auto model = [&](std::size_t n) { return r.unsolved ? 0 : n; };
            read_images(rd, r.displacements, nodes);
            read_list_equal(rd, r.reactions, model(m_Supports.size()));
            if (version >= kConstraintForcesFrom)
                read_list_equal(rd, r.constraintForces, model(m_MultiDofConstraints.size()));
            read_list_equal(rd, r.nodalSpringReactions, model(m_NodalSprings.size()));
            if (version >= kCoupledSpringsFrom)
                read_list_equal(rd, r.coupledSpringReactions, model(m_CoupledSprings.size()));
            read_list_equal(rd, r.lineSpringReactions, model(m_LineSprings.size()));
            read_list_equal(rd, r.shell3SpringReactions, model(m_Shell3Springs.size()));
            read_list_equal(rd, r.shell4SpringReactions, model(m_Shell4Springs.size()));
            read_list_equal(rd, r.shell3Stresses, model(m_Shell3s.size()));
            read_list_equal(rd, r.shell4Stresses, model(m_Shell4s.size()));
            read_list_equal(rd, r.brickStresses, model(m_Bricks.size()));
            read_images(rd, r.fixedEndForces, rd.count_at_most(kBytes<kyFEM>, model(m_Members.size())));
            read_list_equal(rd, r.memberEndForces, model(m_Members.size()));
            const std::size_t m = rd.count_equal(kBytes<kyBmVMD> + 4, model(m_Members.size()));
            r.memberDiagrams.assign(m, kyBmVMD{});
            for (kyBmVMD& d : r.memberDiagrams) {
                read_image(rd, d);
                read_list(rd, d.stations);
            }
        }
        refuse_damaged_diagram(*this);
        CalcRcBeamEnvelop();
        CalcRcWoodArmerMoment();
    });
    if (!accepted) {
        // Nothing half read is left to look like a solution.
        m_CombResults.clear();
        m_CombResults.resize(m_LoadCombs.size());
        m_RcEnvelopes.clear();
        m_WoodArmerMoments.clear();
    }
    return accepted;
}

// ---------------------------------------------------------------------------------------------------------
// ".dyn"

bool CMainDoc::WriteFrequencyResultFile(const std::string& path, double version)
{
    const std::size_t nodes = m_Nodes.size();
    bool consistent = true; // the spectrum part has one node count for its six lists
    for (const kyEigenResult& e : m_EigenResults)
        consistent = consistent && e.shape.size() == nodes;
    for (const kyResponseSpectrumResult& s : m_SpectrumResults)
        for (int d = 0; d < 3; ++d)
            consistent = consistent && s.modalDisplacements[d].size() == nodes && s.inertialForces[d].size() == nodes;
    if (!consistent) {
        // Results of another node list cannot be read back; none is better than a file that is refused.
        if (IsRegularFile(path))
            std::remove(path.c_str());
        return false;
    }
    return write_side_file(path, [&](kyBinaryWriter& w) {
        if (m_EigenResults.empty())
            return false;
        if (version >= kEigenFrom) {
            w.i32(static_cast<std::int32_t>(m_EigenResults.size()));
            for (const kyEigenResult& e : m_EigenResults) {
                write_image(w, e);
                write_list(w, e.shape);
            }
        }
        if (version >= kSpectrumFrom) {
            w.i32(static_cast<std::int32_t>(m_SpectrumResults.size()));
            for (const kyResponseSpectrumResult& s : m_SpectrumResults) {
                write_image(w, s);
                w.i32(static_cast<std::int32_t>(nodes));
                for (const auto& list : s.modalDisplacements)
                    write_images(w, list);
                for (const auto& list : s.inertialForces)
                    write_images(w, list);
            }
        }
        return true;
    });
}

bool CMainDoc::ReadFrequencyResultFile(const std::string& path, double version)
{
    if (version < kEigenFrom)
        return true;
    const std::size_t nodes = m_Nodes.size();
    const bool accepted = read_side_file(path, [&](kyBinaryReader& rd) {
        m_EigenResults.clear();
        m_EigenResults.resize(rd.count(kBytes<kyEigenResult> + 4 + nodes * kBytes<kyResult6Val>));
        for (kyEigenResult& e : m_EigenResults) {
            read_image(rd, e);
            read_list_equal(rd, e.shape, nodes);
        }
        if (version >= kSpectrumFrom) {
            m_SpectrumResults.clear();
            m_SpectrumResults.resize(rd.count(kBytes<kyResponseSpectrumResult> + 4 + 6 * nodes * kBytes<kyResult6Val>));
            for (kyResponseSpectrumResult& s : m_SpectrumResults) {
                read_image(rd, s);
                const std::size_t n = rd.count_equal(6 * kBytes<kyResult6Val>, nodes);
                for (auto& list : s.modalDisplacements)
                    read_images(rd, list, n);
                for (auto& list : s.inertialForces)
                    read_images(rd, list, n);
            }
        }
    });
    if (!accepted) {
        m_EigenResults.clear();
        m_SpectrumResults.clear();
    }
    return accepted;
}

// ---------------------------------------------------------------------------------------------------------
// ".rcd"

bool CMainDoc::WriteConcreteResultFile(const std::string& path, double /*version*/)
{
    return write_side_file(path, [&](kyBinaryWriter& w) {
        if (m_BmRcResults.empty() && m_ColumnSections.empty() && m_PMSections.empty() && m_ColRcResults.empty() &&
            m_RcShearResults.empty() && m_PlateRcResults.empty())
            return false;

        w.i32(static_cast<std::int32_t>(m_BmRcResults.size()));
        for (const kyBmRcResult& b : m_BmRcResults) {
            write_image(w, b);
            write_list(w, b.stations);
        }

        w.i32(static_cast<std::int32_t>(m_ColumnSections.size()));
        for (const kyConcreteSection& s : m_ColumnSections) {
            write_image(w, s);
            write_list(w, s.outline);
            for (const auto& opening : s.openings)
                write_list(w, opening);
            write_list(w, s.lineBars);
        }

        w.i32(static_cast<std::int32_t>(m_PMSections.size()));
        for (const P_M_Sect& sect : m_PMSections)
            for (const std::vector<P_M_Int>& curves : sect.surfaces) {
                w.i32(static_cast<std::int32_t>(curves.size()));
                for (const P_M_Int& c : curves) {
                    w.i32(static_cast<std::int32_t>(c.keyPoints.size()));
                    for (const P_M& p : c.keyPoints)
                        write_image(w, p);
                    write_list(w, c.points);
                }
            }

        write_list(w, m_ColRcResults);

        w.i32(static_cast<std::int32_t>(m_RcShearResults.size()));
        for (const kyRcShearResult& s : m_RcShearResults) {
            write_image(w, s);
            write_list(w, s.stations);
        }

        write_list(w, m_PlateRcResults);
        return true;
    });
}

bool CMainDoc::ReadConcreteResultFile(const std::string& path, double version)
{
    if (version < kConcreteFrom)
        return true;
    const std::size_t members = m_Members.size();
    const bool accepted = read_side_file(path, [&](kyBinaryReader& rd) {
        m_BmRcResults.clear();
        m_ColumnSections.clear();
        m_PMSections.clear();
        m_ColRcResults.clear();
        m_RcShearResults.clear();
        m_PlateRcResults.clear();

        m_BmRcResults.resize(rd.count_at_most(kBytes<kyBmRcResult> + 4, members));
        for (kyBmRcResult& b : m_BmRcResults) {
            read_image(rd, b);
            read_list(rd, b.stations);
        }

        m_ColumnSections.resize(rd.count(kBytes<kyConcreteSection> + 5 * 4));
        for (kyConcreteSection& s : m_ColumnSections) {
            read_image(rd, s);
            read_list(rd, s.outline);
            for (auto& opening : s.openings)
                read_list(rd, opening);
            read_list(rd, s.lineBars);
        }

        m_PMSections.resize(rd.count_equal(3 * 4, m_ColumnSections.size()));
        for (P_M_Sect& sect : m_PMSections)
            for (std::vector<P_M_Int>& curves : sect.surfaces) {
                curves.resize(rd.count(4 + kPM_KeyCount * kBytes<P_M> + 4));
                for (P_M_Int& c : curves) {
                    // The key points are a fixed array: any other count is not this layout.
                    rd.count_equal(kBytes<P_M>, kPM_KeyCount);
                    for (P_M& p : c.keyPoints)
                        read_image(rd, p);
                    read_list(rd, c.points);
                }
            }

        read_images(rd, m_ColRcResults, rd.count_at_most(kBytes<kyColRcResult>, members));

        m_RcShearResults.resize(rd.count_at_most(kBytes<kyRcShearResult> + 4, members));
        for (kyRcShearResult& s : m_RcShearResults) {
            read_image(rd, s);
            read_list(rd, s.stations);
            // Older files kept no governing combination in the sixth double.
            if (version < kShearCombinationFrom)
                for (kyShearReinf& e : s.stations)
                    e.combination = -1.0;
        }

        read_images(rd, m_PlateRcResults, rd.count_at_most(kBytes<kyPlateRcResult>, m_Shell4s.size()));
    });
    if (!accepted) {
        m_BmRcResults.clear();
        m_ColumnSections.clear();
        m_PMSections.clear();
        m_ColRcResults.clear();
        m_RcShearResults.clear();
        m_PlateRcResults.clear();
    }
    return accepted;
}

// ---------------------------------------------------------------------------------------------------------
// ".rsd"

bool CMainDoc::WriteSteelResultFile(const std::string& path, double /*version*/)
{
    return write_side_file(path, [&](kyBinaryWriter& w) {
        if (m_SteelResults.empty())
            return false;
        w.i32(static_cast<std::int32_t>(m_SteelResults.size()));
        for (const kySteelResult& s : m_SteelResults) {
            write_image(w, s);
            write_list(w, s.sections);
        }
        return true;
    });
}

bool CMainDoc::ReadSteelResultFile(const std::string& path, double version)
{
    if (version < kSteelFrom)
        return true;
    const bool accepted = read_side_file(path, [&](kyBinaryReader& rd) {
        m_SteelResults.clear();
        m_SteelResults.resize(rd.count_at_most(kBytes<kySteelResult> + 4, m_Members.size()));
        for (kySteelResult& s : m_SteelResults) {
            read_image(rd, s);
            read_list(rd, s.sections);
        }
    });
    if (!accepted)
        m_SteelResults.clear();
    return accepted;
}
