// Results drawn along members: the plot-scale slider's factor and the deflected polyline of one member,
// which the result diagrams, the load lists and the member solids share. No drawing happens here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"
#include "tools/kyResultRecords.h"
#include "tools/kyUnit.h"

class CMainViewCore;

// The factor of a plot-scale slider value from 0 to 100: 0.1 at 0, exactly 1 at 50, 10 at 100. Values
// outside the slider (a hand-edited model file) are taken at the nearer end.
double PlotScaleFactor(int slider);

// Which local deflection a deflected member shows (the view's m_nLocalDeflection).
enum class kyLocalDeflection : int { None = 0, YandZ = 1, YOnly = 2, ZOnly = 3 };

// What the deflected curve of one member is made from.
struct kyDeflectedCurveInput {
    // End points of the undeformed member, which give its local axes with its angle (radians).
    kyPoint undeformed[2];
    double angle = 0.0;
    // End points where the member is drawn (deformed when a deflected shape is shown).
    kyPoint displayed[2];
    // 2 and 3 draw Dy along local y and Dz along local z with their signs; any other the resultant.
    int kind = 1;
    // Model length per displacement unit of the stations' Dy and Dz.
    double scale = 1.0;
    // The member shrink factor the shrink indexes keep the central part of.
    double shrink = 1.0;
};

struct kyDeflectedCurve {
    // The first displayed end, one point per station, the second displayed end.
    std::vector<kyPoint> points;
    // Relative position along the member of each point: 0, each station's, 1.
    std::vector<double> positions;
    // Polyline index and value of the largest deflection (signed for one component, the resultant's
    // magnitude otherwise); index 0 when no station exceeds the first.
    int maxIndex = 0;
    double maxValue = 0.0;
    // The unit direction of the offsets: local y or z, for the resultant that of the last station.
    kyPoint direction;
    // The central shrink part of the polyline runs from point firstShrink to point lastShrink.
    int firstShrink = 0;
    int lastShrink = 1;
};

kyDeflectedCurve ComputeDeflectedMemberCurve(const kyDeflectedCurveInput& in, const std::vector<kyVMD>& stations);

// The same for a member of a view: its undeformed and displayed ends, angle, local deflection kind and
// shrink factor come from the view. A missing end node throws "error finding %s %ld".
kyDeflectedCurve ComputeDeflectedMemberCurve(const CMainViewCore& view, const kyBm& member,
                                             const std::vector<kyVMD>& stations, double scale);

// Model length per displacement unit of the view's deflected shape: the translational-displacement unit
// in length units, times the deflection scale and the animation factor.
double DeflectionScaleFactor(const CMainViewCore& view);

// One point of a member's force diagram: where it is drawn and the value it stands for. The base points
// on the member axis have the value 0.
struct kyDiagramPoint {
    kyPoint p;
    double value = 0.0;
};

// The filled lobes of a diagram: a zero crossing is put between two points of opposite signs, and the
// sequence is cut at every point of value 0, so each polygon is bounded by the member axis and lies on
// one side of it. Runs of fewer than three points fill nothing.
std::vector<std::vector<kyPoint>> DiagramLobes(const std::vector<kyDiagramPoint>& points);

// The alpha of the filled lobes for the transparency preference (0 opaque, 1 clear), clamped to 0..1;
// none when the transparency is 1, which means outlines only. Unreadable text is the default 0.5.
std::optional<float> DiagramFillAlpha(const std::string& transparency);

// A result value as the view labels it: rounded off below the model's tolerance, in the number format of
// its quantity category, with a blank and the unit name when asked; suffix follows the unit ("^2").
std::string DiagramValueText(const kyUnit& units, int category, double value, double roundOff, bool withUnit,
                             const char* suffix = "");
