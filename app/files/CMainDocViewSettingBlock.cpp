// "[View_Setting]": the display settings of the document's first view.
#include <ostream>

#include "app/files/CMainDocBlocks.h"
#include "app/files/kyModelFileReader.h"
#include "app/shell/CMainDoc.h"

namespace {
// Writes the display settings of a view as text lines and reads them back. The writer puts out
// eight lines of fixed fields, each closed by the reserved tail, then one line per load case. The
// reader takes the fields in the same order, so a field added or moved on one side has to be added
// or moved on the other. It fills a copy, replaces values that are zero or out of range, follows
// an older layout when the version asks for it, and hands the copy over only at the end.
const char* const kEol = "\r\n";
// Reserved for later fields; ends lines 1 to 8.
const char* const kTail = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ";

template <class T> void Put(std::ostream& os, const T& value)
{
    os << value << ' ';
}
// Chosen over the template for a bool, so a switch is written as 1 or 0 even on a stream set to
// boolalpha; the reader extracts it as a number.
void Put(std::ostream& os, bool value)
{
    os << (value ? 1 : 0) << ' ';
}
void EndLine(std::ostream& os)
{
    os << kTail << kEol;
}

// A zero graphic scale in a file means "not set"; take the one that was meant.
double ScaleForZero(const CViewSetting& vs, int i)
{
    // Cases 15 and 16 take the load scales that vs holds at the moment of the call, so the result
    // depends on what has been read by then.
    switch (i) {
    case 14:
        return 8.0; // rigid link width
    case 15:
        return vs.m_dPointForceScale; // force diagram
    case 16:
        return vs.m_dPointMomentScale; // moment diagram
    default:
        return 1.0;
    }
}
} // namespace

std::ostream& WriteViewSetting(std::ostream& os, const CViewSetting& vs, double /*version: always the current layout*/)
{
    // Ten significant digits for the doubles below; the setting stays on the stream after the
    // return.
    os.precision(10);

    Put(os, vs.m_bDrawingGrid);
    Put(os, vs.m_bGlobalAxes);
    Put(os, vs.m_bContourLegend);
    Put(os, vs.m_nContourColors);
    Put(os, vs.m_nContourSign);
    Put(os, vs.m_nContourMode);
    Put(os, vs.m_nContourItem);
    Put(os, vs.m_nDiagramItem);
    Put(os, vs.m_bDiagramValues);
    Put(os, vs.m_bDiagramUnits);
    Put(os, vs.m_nComb);
    // Written as unsigned to match the reader, which extracts an unsigned and casts back: with a
    // 32-bit int, -1 goes out as 4294967295 and returns as -1.
    Put(os, static_cast<unsigned>(vs.m_nDiagramMode));
    Put(os, vs.m_bContourSelectedOnly);
    Put(os, vs.m_bUnityCheck);
    Put(os, vs.m_nContourSurface);
    Put(os, vs.m_nMode);
    Put(os, vs.m_bModeShape);
    Put(os, vs.m_bCenterEndValues);
    Put(os, vs.m_nPlateResult);
    Put(os, vs.m_nPlateItem);
    Put(os, vs.m_bPlateEnvelopeShown);
    Put(os, vs.m_bRcEnvelopeShown);
    Put(os, vs.m_nContourPalette);
    Put(os, vs.m_bDiaphragmRender);
    Put(os, vs.m_nDiagramScale);
    Put(os, vs.m_nLoadScale);
    Put(os, vs.m_bMeshModel);
    EndLine(os);

    for (double d : {vs.m_dPanX, vs.m_dPanY, vs.m_dRotX, vs.m_dRotY, vs.m_dRotZ, vs.m_dZoom, vs.m_dModelSize})
        Put(os, d);
    EndLine(os);

    Put(os, vs.m_nRcEnvelopeItem);
    EndLine(os);

    Put(os, vs.m_nAnnotateScope);
    for (int a : vs.m_nAnnotate)
        Put(os, a);
    EndLine(os);

    // No count is written with the scales. When kScaleCount grows, the reader meets a reserved 0
    // of an older line in the new place, and ScaleForZero turns it into a usable scale.
    for (int i = 0; i < CViewSetting::kScaleCount; ++i)
        Put(os, vs.Scale(i));
    EndLine(os);

    Put(os, vs.m_dMemberShrink);
    Put(os, vs.m_dShellShrink);
    Put(os, vs.m_bRenderThickness);
    Put(os, vs.m_dBrickShrink);
    Put(os, vs.m_dDeflectionScale);
    Put(os, vs.m_nLocalDeflection);
    Put(os, vs.m_bDeflectionValues);
    Put(os, vs.m_bDeflectionUnits);
    Put(os, vs.m_bHideUndeformed);
    Put(os, vs.m_bRender);
    Put(os, vs.m_bHideDeformed);
    Put(os, vs.m_dModeShapeScale);
    Put(os, vs.m_nMemberTransparency);
    Put(os, vs.m_nShellTransparency);
    Put(os, vs.m_nBrickTransparency);
    Put(os, vs.m_nLoadTransparency);
    Put(os, vs.m_nAreaLoadTransparency);
    EndLine(os);

    // The count comes first on its line because the reader needs it to know how many load case
    // lines follow the load types.
    Put(os, static_cast<int>(vs.m_vLoadCaseShown.size()));
    Put(os, vs.m_bLoadUnits);
    Put(os, vs.m_bLoadValues);
    Put(os, vs.m_nLineLoadIntervals);
    Put(os, vs.m_dAreaLoadSize);
    EndLine(os);

    for (int t : vs.m_bLoadTypeShown)
        Put(os, t);
    EndLine(os);

    // One value per line and no reserved tail, unlike the eight lines above; the reader asks for a
    // new line before each of them.
    for (int shown : vs.m_vLoadCaseShown) {
        Put(os, shown);
        os << kEol;
    }
    return os;
}

void ReadViewSetting(kyModelFileReader& in, CViewSetting& target, double version)
{
    // Filled in a copy, so that a damaged block leaves the caller's settings as they were.
    CViewSetting vs = target;
    std::istream& s = in.Stream();

    in.RequireLine();
    // Extracted as unsigned, since a value such as 4294967295 would fail the stream if read
    // straight into an int.
    unsigned diagramMode = 0;
    s >> vs.m_bDrawingGrid >> vs.m_bGlobalAxes >> vs.m_bContourLegend >> vs.m_nContourColors >> vs.m_nContourSign >>
        vs.m_nContourMode >> vs.m_nContourItem >> vs.m_nDiagramItem >> vs.m_bDiagramValues >> vs.m_bDiagramUnits >>
        vs.m_nComb >> diagramMode >> vs.m_bContourSelectedOnly >> vs.m_bUnityCheck >> vs.m_nContourSurface >>
        vs.m_nMode >> vs.m_bModeShape >> vs.m_bCenterEndValues >> vs.m_nPlateResult >> vs.m_nPlateItem >>
        vs.m_bPlateEnvelopeShown >> vs.m_bRcEnvelopeShown >> vs.m_nContourPalette >> vs.m_bDiaphragmRender >>
        vs.m_nDiagramScale >> vs.m_nLoadScale >> vs.m_bMeshModel;
    vs.m_nDiagramMode = static_cast<int>(diagramMode);
    if (version < 1621.0)
        vs.m_bMeshModel = 1; // older files kept the mesh model switch elsewhere
    // The cast folds both range checks into one: -1 becomes a huge unsigned number and fails the
    // test just as 6 does. Values 0 to 5 are kept.
    if (static_cast<unsigned>(vs.m_nDiagramItem) > 5u)
        vs.m_nDiagramItem = 5;
    // The range is 1 to 100 inclusive; 0 or 101, for example, becomes 50.
    if (vs.m_nDiagramScale < 1 || vs.m_nDiagramScale > 100)
        vs.m_nDiagramScale = 50;
    if (vs.m_nLoadScale < 1 || vs.m_nLoadScale > 100)
        vs.m_nLoadScale = 50;

    in.RequireLine();
    s >> vs.m_dPanX >> vs.m_dPanY >> vs.m_dRotX >> vs.m_dRotY >> vs.m_dRotZ >> vs.m_dZoom >> vs.m_dModelSize;

    if (version >= 461.0) {
        in.RequireLine();
        s >> vs.m_nRcEnvelopeItem;
        in.RequireLine();
        s >> vs.m_nAnnotateScope;
        for (int& a : vs.m_nAnnotate)
            s >> a;
    } else {
        // One line: scope, annotations 0 to 13 and 15 to 18, the envelope kind.
        in.RequireLine();
        s >> vs.m_nAnnotateScope;
        for (int i = 0; i <= 13; ++i)
            s >> vs.m_nAnnotate[i];
        // Index 14 has no place on the old line, so that entry keeps the value copied from target.
        // Reading it here would shift the fields after it by one.
        for (int i = 15; i <= 18; ++i)
            s >> vs.m_nAnnotate[i];
        s >> vs.m_nRcEnvelopeItem;
    }

    in.RequireLine();
    for (int i = 0; i < CViewSetting::kScaleCount; ++i) {
        // A reference into the copy, so both the extraction and the replacement of a zero land in
        // vs. A 0 at index 14 becomes 8.0, one at index 3 becomes 1.0.
        double& scale = vs.Scale(i);
        s >> scale;
        if (scale == 0.0)
            scale = ScaleForZero(vs, i);
    }

    in.RequireLine();
    s >> vs.m_dMemberShrink >> vs.m_dShellShrink >> vs.m_bRenderThickness >> vs.m_dBrickShrink >>
        vs.m_dDeflectionScale >> vs.m_nLocalDeflection >> vs.m_bDeflectionValues >> vs.m_bDeflectionUnits >>
        vs.m_bHideUndeformed >> vs.m_bRender >> vs.m_bHideDeformed >> vs.m_dModeShapeScale >>
        vs.m_nMemberTransparency >> vs.m_nShellTransparency >> vs.m_nBrickTransparency >> vs.m_nLoadTransparency >>
        vs.m_nAreaLoadTransparency;

    in.RequireLine();
    const int n = in.ReadCount();
    s >> vs.m_bLoadUnits >> vs.m_bLoadValues >> vs.m_nLineLoadIntervals >> vs.m_dAreaLoadSize;
    in.CheckLine();
    // Zero counts as "not set" here too, as it does for the graphic scales.
    if (vs.m_dAreaLoadSize == 0.0)
        vs.m_dAreaLoadSize = 0.98;

    in.RequireLine();
    for (int& t : vs.m_bLoadTypeShown)
        s >> t;

    // With a count of 0 no load case lines follow, and the list stays as it was copied from
    // target.
    if (n != 0) {
        // The line is checked before the count is used to size the list.
        in.CheckLine();
        vs.m_vLoadCaseShown.resize(static_cast<std::size_t>(n));
        for (int& shown : vs.m_vLoadCaseShown) {
            in.RequireLine();
            s >> shown;
        }
    }
    // The last check comes before the assignment, so target changes only after the whole block has
    // been read.
    in.CheckLine();
    target = vs;
}

void WriteViewSettingBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[View_Setting]" << kEol;
    // The version argument is not used by WriteViewSetting, which has one layout; only reading
    // depends on the version.
    WriteViewSetting(os, doc.m_ViewSetting, 1800.0);
    os << "End [View_Setting]" << kEol;
}

void ReadViewSettingBlock(kyModelFileReader& in, CMainDoc& doc)
{
    ReadViewSetting(in, doc.m_ViewSetting, in.m_dVersion);
}
