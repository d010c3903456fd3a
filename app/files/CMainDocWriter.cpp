// The model file writer: every block in its fixed order, each line ended by CR LF.
#include <cmath>
#include <functional>
#include <locale>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/files/CMainDocBlocks.h"
#include "app/files/kyModelFileBlocks.h"
#include "app/shell/CMainDoc.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyRecordLine.h"
#include "tools/kyRecordLineFormats.h"

namespace {

// Passes text on to another buffer with every line feed that is not already preceded by a carriage
// return written as CR LF, so that the record writers may end their lines with std::endl.
class kyCrLfBuf : public std::streambuf {
public:
    // The whole array is the put area. The destination buffer is borrowed, not owned, and has to
    // outlive this object because the destructor still writes to it.
    explicit kyCrLfBuf(std::streambuf* dest) : m_pDest(dest) { setp(m_Buf, m_Buf + sizeof(m_Buf)); }
    // Sends on what is still buffered. The result is lost here, so a caller who needs to know
    // about failure calls pubsync first, as WriteModelFile does.
    ~kyCrLfBuf() override { sync(); }

protected:
    // Called when the put area is full: drain empties it, then the character that did not fit is
    // stored at its start and goes out with the next drain. An end-of-file argument means there is
    // no character to store, only text to drain, and success is then reported by a value other
    // than eof.
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    // Every std::endl of the record writers ends up here through the stream's flush, so text
    // reaches the destination line by line. A result of -1 makes the stream set its badbit, which
    // the final test in WriteModelFile sees.
    int sync() override
    {
        if (!drain())
            return -1;
        return m_pDest->pubsync() == -1 ? -1 : 0;
    }

private:
    bool drain()
    {
        // A failure is permanent: carrying on after a lost piece would leave a gap in the middle
        // of the file.
        if (m_bFailed)
            return false;
        m_Out.clear();
        for (const char* p = pbase(); p != pptr(); ++p) {
            // m_cLast survives from one drain to the next, so a pair split between two of them is
            // still recognised. The text "a\nb\r\n" becomes "a\r\nb\r\n": the first line feed
            // gains a carriage return, the second already has one.
            if (*p == '\n' && m_cLast != '\r')
                m_Out.push_back('\r');
            m_Out.push_back(*p);
            m_cLast = *p;
        }
        // The text is now in m_Out, so the put area can be reused; without the reset the next
        // drain would send the same characters again.
        setp(m_Buf, m_Buf + sizeof(m_Buf));
        const auto n = static_cast<std::streamsize>(m_Out.size());
        // A short write counts as a failure as well, since the rest of the piece is not retried.
        if (n > 0 && m_pDest->sputn(m_Out.data(), n) != n)
            m_bFailed = true;
        return !m_bFailed;
    }

    std::streambuf* m_pDest;
    char m_Buf[1 << 16];
    // Kept as a member so that its storage can be reused from one drain to the next.
    std::string m_Out;
    char m_cLast = '\0';
    bool m_bFailed = false;
};

// Notes every number the stream formats that is not finite: written as the stream prints it ("nan", "inf"),
// it is a value the reader refuses, and the saved model would not open again.
class kyFiniteCheck : public std::num_put<char> {
public:
    // The flag belongs to the caller and must live as long as numbers are formatted through this
    // facet. It is reached by pointer because do_put is const.
    explicit kyFiniteCheck(bool* seen) : m_pSeen(seen) {}

protected:
    // Only takes note and then formats as usual; CheckFinite does the throwing, where the name of
    // the record is known. A float arrives here too, as the stream converts it to double, while
    // integers use other overloads.
    iter_type do_put(iter_type out, std::ios_base& str, char_type fill, double v) const override
    {
        if (!std::isfinite(v))
            *m_pSeen = true;
        return std::num_put<char>::do_put(out, str, fill, v);
    }
    iter_type do_put(iter_type out, std::ios_base& str, char_type fill, long double v) const override
    {
        if (!std::isfinite(v))
            *m_pSeen = true;
        return std::num_put<char>::do_put(out, str, fill, v);
    }

private:
    bool* m_pSeen;
};

// A slot number unique in the program, under which a stream carries the address of its own flag.
// CheckFinite can thus find the flag from the stream alone, without a further parameter in each
// writer.
const int kNonFiniteSlot = std::ios_base::xalloc();

// Throws, naming what was just written, when it held a number that is not finite.
void CheckFinite(std::ostream& os, const std::function<std::string()>& what)
{
    // The slot is null on a stream that was never given a flag, and the check then does nothing.
    // The flag is never cleared, which is enough because the first hit throws. The name is built
    // by a callback so that the text is put together only for the message.
    const bool* seen = static_cast<const bool*>(os.pword(kNonFiniteSlot));
    if (seen && *seen)
        throw kyException(
            kyFormat("%s holds a value that is not a finite number: the model file is not written.", what().c_str()));
}

template <typename R> std::string RecordName(const R& r)
{
    // Decided at compile time: a record type with a number is named by it, another one must have a
    // label or the template does not compile.
    if constexpr (requires { r.number; })
        return kyFormat("%d", static_cast<int>(r.number));
    else
        return r.label;
}

// within: what holds the block, for the message ("of load case DL").
template <typename R>
void WriteRecordBlock(std::ostream& os, const char* header, std::initializer_list<const char*> comments,
                      const std::vector<R>& records, const std::string& within = {})
{
    os << header << std::endl;
    for (const char* c : comments)
        os << c << std::endl;
    // No record count is written; the "End" line closes the list, and an empty list still gets its
    // header, comments and end.
    for (const R& r : records) {
        os << r;
        // Checked after each record, so that the message can name the very one that holds the
        // value, for example "record 12 of load case DL" after the header.
        CheckFinite(os, [&] { return std::string(header) + " record " + RecordName(r) + within; });
    }
    os << "End " << header << std::endl;
}

void WriteLabelField(std::ostream& os, const std::string& label)
{
    put_text_field(os, label, kLabelChars);
}

void WriteCaseCombo(std::ostream& os, const CMainDoc& doc)
{
    os << kyModelFileBlocks::kCaseCombo << std::endl;
    // Unlike the record blocks, this one gives its counts: the load cases, the combinations, and
    // the items of each combination, each ahead of the entries it counts.
    os << doc.m_LoadCases.size() << std::endl;
    for (const kyLoadCase& c : doc.m_LoadCases)
        os << c;
    os << doc.m_LoadCombs.size() << std::endl;
    // One check for all load cases together, made before the first combination so that a bad value
    // among the cases is not blamed on a combination.
    CheckFinite(os, [] { return std::string(kyModelFileBlocks::kCaseCombo) + " load cases"; });
    for (const kyLoadComb& comb : doc.m_LoadCombs) {
        kyLine::write(os, comb, kyLine::LineOf<kyLoadComb>::line);
        os << comb.items.size() << std::endl;
        for (const kyLoadCombItem& item : comb.items)
            kyLine::write(os, item, kyLine::LineOf<kyLoadCombItem>::line);
        // Covers the combination's own line and its items.
        CheckFinite(os, [&] { return std::string(kyModelFileBlocks::kCaseCombo) + " combination " + comb.label; });
    }
    os << "End " << kyModelFileBlocks::kCaseCombo << std::endl;
}

void WriteCaseLoad(std::ostream& os, const kyCaseLoad& loads, const std::string& loadCase)
{
    using namespace kyModelFileBlocks;
    const std::string within = " of load case " + loadCase;
    static const char* const kBeamComment = "//beam_no, coordinate_type(local, global, projected), distance_type\t=>";
    // All nine sub-blocks are written in this order for every load case, including those with no
    // loads. The load case is named in the message because the same record number can occur in
    // several cases.
    WriteRecordBlock(os, kNodalLoad, {"//node_no, direction, value"}, loads.ndLoads, within);
    WriteRecordBlock(os, kPointLoad, {kBeamComment, "//direction, distance, value"}, loads.ptLoads, within);
    WriteRecordBlock(os, kLineLoad, {kBeamComment, "//direction, distance1, distance2, value1, value2"}, loads.lnLoads,
                     within);
    WriteRecordBlock(os, kShell3Load, {"//shell3_no, coordinate_type(local, global), =>", "//direction, value"},
                     loads.shell3Loads, within);
    WriteRecordBlock(os, kShell4Load, {"//shell4_no, coordinate_type(local, global), =>", "//direction, value"},
                     loads.shell4Loads, within);
    WriteRecordBlock(os, kAreaLoad, {"//nodes, coordinate_type(local, global), =>", "//direction, distribution, value"},
                     loads.areaLoads, within);
    WriteRecordBlock(os, kMemberThermalLoad, {"//beams, temperature increase"}, loads.memberThermalLoads, within);
    WriteRecordBlock(os, kShell4ThermalLoad, {"//shell4, temperature increase"}, loads.shell4ThermalLoads, within);
    WriteRecordBlock(os, kBrickThermalLoad, {"//brick, temperature increase"}, loads.brickThermalLoads, within);
}

void WriteLoadBlock(std::ostream& os, const CMainDoc& doc)
{
    os << kyModelFileBlocks::kLoad << std::endl;
    auto caseName = [&doc](std::size_t i) {
        // There may be more load sets than load cases. A set without a case is named by its
        // position counted from 1: with two cases, the third set (i = 2) is called "3".
        return i < doc.m_LoadCases.size() ? doc.m_LoadCases[i].label : kyFormat("%d", static_cast<int>(i + 1));
    };
    for (std::size_t i = 0; i < doc.m_CaseLoads.size(); ++i)
        WriteCaseLoad(os, doc.m_CaseLoads[i], caseName(i));
    // The reader takes one set of sub-blocks per load case; a case without its kyCaseLoad gets an empty set.
    const kyCaseLoad none;
    // Starts where the loop above stopped: with three load cases and one kyCaseLoad, it writes two
    // empty sets.
    for (std::size_t i = doc.m_CaseLoads.size(); i < doc.m_LoadCases.size(); ++i)
        WriteCaseLoad(os, none, caseName(i));
    os << "End " << kyModelFileBlocks::kLoad << std::endl;
}

void WriteSectionPool(std::ostream& os, const CMainDoc& doc)
{
    os << kyModelFileBlocks::kSteelSectionPool << std::endl;
    os << doc.m_SectionPool.size() << std::endl;
    for (const std::string& name : doc.m_SectionPool)
        os << name << std::endl;
    os << "End " << kyModelFileBlocks::kSteelSectionPool << std::endl;
}

void WriteNamedSelections(std::ostream& os, const CMainDoc& doc)
{
    os << kyModelFileBlocks::kNamedSelection << std::endl;
    os << doc.m_NamedSelections.size() << std::endl;
    for (const kyNamedSelection& s : doc.m_NamedSelections) {
        // The same array drives the counts and the ids, which keeps both in one order. A selection
        // of two nodes and one shell4 gives the counts 2 0 0 1 0, then the two node ids and the
        // shell4 id, with nothing to mark where one list ends.
        const std::vector<int>* lists[] = {&s.nodes, &s.members, &s.shell3s, &s.shell4s, &s.bricks};
        WriteLabelField(os, s.label);
        for (const std::vector<int>* list : lists)
            os << list->size() << ' ';
        write_reserved_tail(os, 11);
        for (const std::vector<int>* list : lists)
            for (int id : *list) {
                os << id;
                write_reserved_tail(os, 3);
            }
    }
    os << "End " << kyModelFileBlocks::kNamedSelection << std::endl;
}

void WriteVersionBlock(std::ostream& os)
{
    os << kyModelFileBlocks::kVersion << std::endl;
    os << OstrelProgramName() << std::endl;
    // Written as text, because a double 1800.0 would be printed as 1800. The number lies above
    // 461.0 and 1621.0, the versions at which ReadViewSetting changes its layout, as the current
    // view setting lines require.
    os << "1800.0 2  0 0 0 0 0" << std::endl;
    os << "End " << kyModelFileBlocks::kVersion << std::endl;
}

void WriteAllBlocks(std::ostream& os, CMainDoc& doc)
{
    using namespace kyModelFileBlocks;
    // The order of the calls is the order of the blocks in the file. Each CheckFinite directly
    // follows the block it names, since a value noted earlier but not yet checked would be
    // reported under the next name. A throw can come after part of the text has already reached
    // the target, so the caller has to discard what was written.
    WriteVersionBlock(os);
    WriteUnitBlock(os, doc);
    CheckFinite(os, [] { return std::string(kUnit); });
    WriteGridBlock(os, doc);
    CheckFinite(os, [] { return std::string(kGrid); });
    WriteRecordBlock(os, kNode, {"//node_id, x, y, z coordinates"}, doc.m_Nodes);
    WriteRecordBlock(os, kBeam, {"//beam_no, node1, node2, mat, sect"}, doc.m_Members);
    WriteRecordBlock(os, kShell3, {"// shell3_no, node1, node2, node3, thickness, mat"}, doc.m_Shell3s);
    WriteRecordBlock(os, kShell4, {"// shell4_no, node1, node2, node3, node4, thickness, mat"}, doc.m_Shell4s);
    WriteRecordBlock(os, kBrick, {"// brick_no, node1, node2, ... node8, mat"}, doc.m_Bricks);
    WriteRecordBlock(os, kMaterial, {"//material_no, label, E, Poisson, Density, Alpha"}, doc.m_Materials);
    WriteRecordBlock(os, kSection, {"//section_no, label, A, Ax, Ay, Ix, Iy, J, Cw"}, doc.m_Sections);
    WriteRecordBlock(os, kThickness, {"//thick_no, label, fThick"}, doc.m_Thicknesses);
    WriteRecordBlock(os, kLevel, {"//level_no, label, fElevation"}, doc.m_Levels);
    WriteRecordBlock(os, kBeamRcCrit, {"//crit_no, label, top cover, bottom cover, stirrupLegs, stirrupBarIndex"},
                     doc.m_BmRcCrits);
    WriteRecordBlock(os, kColumnRcCrit,
                     {"//crit_no, label, sway[2], Lu[2], K[2], Cm[2], cover, stirruplegs, stirrupBarIndex, "
                      "barLayout, colBarStartIndex, colBarEndIndex, confinement"},
                     doc.m_ColRcCrits);
    WriteRecordBlock(os, kPlateRcCrit, {"//crit_no, label, cover_x_bottom, _y_bottom, _x_top, _y_top"},
                     doc.m_PlateRcCrits);
    WriteRecordBlock(os, kSteelCrit, {"//crit_no, label, sway[2], Lb, Cb, Lu[3], K[3], Cm[2]"}, doc.m_SteelCrits);
    WriteSectionPool(os, doc);
    WriteRecordBlock(os, kSupport, {"//support_no, Flag, 6-components of displacement"}, doc.m_Supports);
    WriteRecordBlock(os, kDiaphragm, {"//node "}, doc.m_Diaphragms);
    WriteRecordBlock(os, kMultiDofConstraint, {"//node "}, doc.m_MultiDofConstraints);
    const char* const springComment = "//spring_no, K coefficients, non-linearity";
    WriteRecordBlock(os, kNodalSpring, {springComment}, doc.m_NodalSprings);
    WriteRecordBlock(os, kNodalCoupledSpring, {springComment}, doc.m_CoupledSprings);
    WriteRecordBlock(os, kLineSpring, {springComment}, doc.m_LineSprings);
    WriteRecordBlock(os, kShell3Spring, {springComment}, doc.m_Shell3Springs);
    WriteRecordBlock(os, kShell4Spring, {springComment}, doc.m_Shell4Springs);
    WriteRecordBlock(os, kRelease, {"//beam_no, end1_Flag, end2_Flag, end1_coef, end2_coef"}, doc.m_Releases);
    WriteCaseCombo(os, doc);
    // Gives even a document without load cases one set of load sub-blocks. This changes the
    // document itself, which is why doc is not const here, and it has to happen before
    // WriteLoadBlock.
    if (doc.m_CaseLoads.empty())
        doc.m_CaseLoads.emplace_back();
    WriteLoadBlock(os, doc);
    WriteRecordBlock(os, kMass, {"//node, direction, mass or mass-moment-of-inertia"}, doc.m_Masses);
    WriteConcreteDesignBlock(os, doc);
    CheckFinite(os, [] { return std::string(kConcreteDesign); });
    WriteSteelDesignBlock(os, doc);
    CheckFinite(os, [] { return std::string(kSteelDesign); });
    WriteResponseSpectrumBlock(os, doc);
    CheckFinite(os, [] { return std::string(kResponseSpectrum); });
    WriteMiscellaneousBlock(os, doc);
    CheckFinite(os, [] { return std::string(kMiscellaneous); });
    WriteEnvelopeReportBlock(os, doc);
    CheckFinite(os, [] { return std::string(kEnvelopeReport); });
    WriteViewSettingBlock(os, doc);
    CheckFinite(os, [] { return std::string(kViewSetting); });
    WriteReportBlock(os, doc);
    CheckFinite(os, [] { return std::string(kReport); });
    // Needs no check of its own: it writes labels and integers only.
    WriteNamedSelections(os, doc);
    WriteCommentBlock(os, doc);
    CheckFinite(os, [] { return std::string(kComment); });
    WriteRecordBlock(os, kNamedView, {"//name, Tx, Ty, Rx, Ry, Rz, Zoom"}, doc.m_NamedViews);
    WriteColorBlock(os, doc);
    CheckFinite(os, [] { return std::string(kColor); });
    WriteViewImageBlock(os, doc);
    CheckFinite(os, [] { return std::string(kViewImage); });
    WriteSteelCheckBlock(os, doc);
    CheckFinite(os, [] { return std::string(kSteelCheck); });
    WriteSteelDesignCalcBlock(os, doc);
    CheckFinite(os, [] { return std::string(kSteelDesignCalc); });
    WriteConcreteToolBlock(os, doc);
    CheckFinite(os, [] { return std::string(kConcreteTool); });
    WriteMeshBlock(os, doc);
    CheckFinite(os, [] { return std::string(kMesh); });
    WriteMeshParameterBlock(os, doc);
    CheckFinite(os, [] { return std::string(kMeshParameter); });
    // Reached only when no block has thrown, so the end marker is missing from a file broken off
    // by a value that is not finite.
    os << kEndOfFile << std::endl;
}

} // namespace

// Returns 1 when the whole model was written and flushed, 0 when the stream failed. A number that
// is not finite is reported by the kyException from CheckFinite instead.
int CMainDoc::WriteModelFile(std::ostream& target)
{
    // A stream without a buffer has to be turned away here, because kyCrLfBuf uses its destination
    // without a null test.
    if (!target || !target.rdbuf())
        return 0;
    kyCrLfBuf lines(target.rdbuf());
    // A separate stream over the filter, so that the locale, precision and slot set below do not
    // alter the caller's stream.
    std::ostream os(&lines);
    bool nonFinite = false;
    // The facet takes the place of the standard number formatter in a copy of the classic locale,
    // which owns and deletes it. The classic locale also keeps the decimal point a dot, with no
    // digit grouping, whatever the global locale is. It must be in place before the first number
    // is written.
    os.imbue(std::locale(std::locale::classic(), new kyFiniteCheck(&nonFinite)));
    os.pword(kNonFiniteSlot) = &nonFinite;
    os.precision(10);
    WriteAllBlocks(os, *this);
    // A record writer fails the stream on a line that would not read back (an empty or blank label);
    // such a file is not a model and must not be reported as saved.
    const bool written = os.flush() && lines.pubsync() == 0 && target.flush();
    if (!written) {
        // The caller's stream may know nothing of a failure inside os, so it is marked as failed
        // too, for callers who test the stream and not the result.
        target.setstate(std::ios::failbit);
        return 0;
    }
    return 1;
}
