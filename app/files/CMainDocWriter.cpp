// The model file writer: every block in its fixed order, each line ended by CR LF.
#include <locale>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "CMainDoc.h"
#include "CMainDocBlocks.h"
#include "kyModelFileBlocks.h"
#include "kyRecordLine.h"

namespace {

// Passes text on to another buffer with every line feed that is not already preceded by a carriage
// return written as CR LF, so that the record writers may end their lines with std::endl.
class kyCrLfBuf : public std::streambuf {
public:
    explicit kyCrLfBuf(std::streambuf* dest) : m_pDest(dest) { setp(m_Buf, m_Buf + sizeof(m_Buf)); }
    ~kyCrLfBuf() override { sync(); }

protected:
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
    int sync() override
    {
        if (!drain())
            return -1;
        return m_pDest->pubsync() == -1 ? -1 : 0;
    }

private:
    bool drain()
    {
        if (m_bFailed)
            return false;
        m_Out.clear();
        for (const char* p = pbase(); p != pptr(); ++p) {
            if (*p == '\n' && m_cLast != '\r')
                m_Out.push_back('\r');
            m_Out.push_back(*p);
            m_cLast = *p;
        }
        setp(m_Buf, m_Buf + sizeof(m_Buf));
        const auto n = static_cast<std::streamsize>(m_Out.size());
        if (n > 0 && m_pDest->sputn(m_Out.data(), n) != n)
            m_bFailed = true;
        return !m_bFailed;
    }

    std::streambuf* m_pDest;
    char m_Buf[1 << 16];
    std::string m_Out;
    char m_cLast = '\0';
    bool m_bFailed = false;
};

template <typename R>
void WriteRecordBlock(std::ostream& os, const char* header, std::initializer_list<const char*> comments,
                      const std::vector<R>& records)
{
    os << header << std::endl;
    for (const char* c : comments)
        os << c << std::endl;
    for (const R& r : records)
        os << r;
    os << "End " << header << std::endl;
}

void WriteLabelField(std::ostream& os, const std::string& label)
{
    put_text_field(os, label, kLabelChars);
}

void WriteCaseCombo(std::ostream& os, const CMainDoc& doc)
{
    os << kyModelFileBlocks::kCaseCombo << std::endl;
    os << doc.m_LoadCases.size() << std::endl;
    for (const kyLoadCase& c : doc.m_LoadCases)
        os << c;
    os << doc.m_LoadCombs.size() << std::endl;
    for (const kyLoadComb& comb : doc.m_LoadCombs) {
        WriteLabelField(os, comb.label);
        os << comb.pDelta << ' ' << comb.steelDesign << ' ' << comb.concreteDesign << ' ' << comb.inReport << ' '
           << comb.sustainedLoadFactor << ' ' << comb.checkTotalLoadDeflection << ' ' << comb.checkLiveLoadDeflection
           << ' ' << comb.responseSpectrumFactor << ' ';
        write_reserved_tail(os, 11);
        os << comb.items.size() << std::endl;
        for (const kyLoadCombItem& item : comb.items) {
            WriteLabelField(os, item.caseLabel);
            os << item.factor << ' ';
            write_reserved_tail(os, 11);
        }
    }
    os << "End " << kyModelFileBlocks::kCaseCombo << std::endl;
}

void WriteCaseLoad(std::ostream& os, const kyCaseLoad& loads)
{
    using namespace kyModelFileBlocks;
    static const char* const kBeamComment = "//beam_no, coordinate_type(local, global, projected), distance_type\t=>";
    WriteRecordBlock(os, kNodalLoad, {"//node_no, direction, value"}, loads.ndLoads);
    WriteRecordBlock(os, kPointLoad, {kBeamComment, "//direction, distance, value"}, loads.ptLoads);
    WriteRecordBlock(os, kLineLoad, {kBeamComment, "//direction, distance1, distance2, value1, value2"}, loads.lnLoads);
    WriteRecordBlock(os, kShell3Load, {"//shell3_no, coordinate_type(local, global), =>", "//direction, value"},
                     loads.shell3Loads);
    WriteRecordBlock(os, kShell4Load, {"//shell4_no, coordinate_type(local, global), =>", "//direction, value"},
                     loads.shell4Loads);
    WriteRecordBlock(os, kAreaLoad, {"//nodes, coordinate_type(local, global), =>", "//direction, distribution, value"},
                     loads.areaLoads);
    WriteRecordBlock(os, kMemberThermalLoad, {"//beams, temperature increase"}, loads.memberThermalLoads);
    WriteRecordBlock(os, kShell4ThermalLoad, {"//shell4, temperature increase"}, loads.shell4ThermalLoads);
    WriteRecordBlock(os, kBrickThermalLoad, {"//brick, temperature increase"}, loads.brickThermalLoads);
}

void WriteLoadBlock(std::ostream& os, const CMainDoc& doc)
{
    os << kyModelFileBlocks::kLoad << std::endl;
    for (const kyCaseLoad& loads : doc.m_CaseLoads)
        WriteCaseLoad(os, loads);
    // The reader takes one set of sub-blocks per load case; a case without its kyCaseLoad gets an empty set.
    const kyCaseLoad none;
    for (std::size_t i = doc.m_CaseLoads.size(); i < doc.m_LoadCases.size(); ++i)
        WriteCaseLoad(os, none);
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
    os << "1800.0 2  0 0 0 0 0" << std::endl;
    os << "End " << kyModelFileBlocks::kVersion << std::endl;
}

void WriteAllBlocks(std::ostream& os, CMainDoc& doc)
{
    using namespace kyModelFileBlocks;
    WriteVersionBlock(os);
    WriteUnitBlock(os, doc);
    WriteGridBlock(os, doc);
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
    if (doc.m_CaseLoads.empty())
        doc.m_CaseLoads.emplace_back();
    WriteLoadBlock(os, doc);
    WriteRecordBlock(os, kMass, {"//node, direction, mass or mass-moment-of-inertia"}, doc.m_Masses);
    WriteConcreteDesignBlock(os, doc);
    WriteSteelDesignBlock(os, doc);
    WriteResponseSpectrumBlock(os, doc);
    WriteMiscellaneousBlock(os, doc);
    WriteEnvelopeReportBlock(os, doc);
    WriteViewSettingBlock(os, doc);
    WriteReportBlock(os, doc);
    WriteNamedSelections(os, doc);
    WriteCommentBlock(os, doc);
    WriteRecordBlock(os, kNamedView, {"//name, Tx, Ty, Rx, Ry, Rz, Zoom"}, doc.m_NamedViews);
    WriteColorBlock(os, doc);
    WriteViewImageBlock(os, doc);
    WriteSteelCheckBlock(os, doc);
    WriteSteelDesignCalcBlock(os, doc);
    WriteConcreteToolBlock(os, doc);
    WriteMeshBlock(os, doc);
    WriteMeshParameterBlock(os, doc);
    os << "//end of file" << std::endl;
}

} // namespace

int CMainDoc::WriteModelFile(std::ostream& target)
{
    if (!target || !target.rdbuf())
        return 0;
    kyCrLfBuf lines(target.rdbuf());
    std::ostream os(&lines);
    os.imbue(std::locale::classic());
    os.precision(10);
    WriteAllBlocks(os, *this);
    // A record writer fails the stream on a line that would not read back (an empty or blank label);
    // such a file is not a model and must not be reported as saved.
    const bool written = os.flush() && lines.pubsync() == 0 && target.flush();
    if (!written) {
        target.setstate(std::ios::failbit);
        return 0;
    }
    return 1;
}
