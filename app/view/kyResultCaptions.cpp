/*
 * Builds the legend texts and the window overlay they are placed in. The caption functions choose
 * a name by item number and add units through unit_name; a number out of range gives an empty text
 * or a default, depending on the function.
 */
#include "app/view/kyResultCaptions.h"

#include <algorithm>
#include <cmath>

#include "app/shell/kvsLabelTables.h"
#include "app/view/kyContourValues.h"
#include "tools/kvsConstants.h"
#include "tools/kvsText.h"

namespace {

// Gives an empty name when the stored index does not belong to the category, so no unit of another
// quantity is shown.
const char* unit_name(const kyUnit& u, int category)
{
    const int i = u.unitIndex[category];
    return is_unit_of_category(category, i) ? UnitNames[i] : "";
}

constexpr std::array<const char*, 4> WoodArmerItemNames = {"Wood-Armer Bot-Mux", "Wood-Armer Bot-Muy",
                                                           "Wood-Armer Top-Mux", "Wood-Armer Top-Muy"};
constexpr std::array<const char*, 4> PlateAsItemNames = {"Plate Bot-Asx", "Plate Bot-Asy", "Plate Top-Asx",
                                                         "Plate Top-Asy"};
// Each suffix closes the bracket that ContourCaption opens.
constexpr std::array<const char*, 4> SignSuffixes = {" + and -]", " absolute]", " + only]", " - only]"};

} // namespace

kyOverlay LegendOverlay(int width, int height)
{
    const double w = std::max(1, width), h = std::max(1, height);
    // A 1000 x 500 window gives X = 2 and Y = 1: x from 0 to 2 and y from 0 to 1 fill it, and the
    // anchor is (1.98, 0.99).
    const double X = h < w ? w / h : 1.0, Y = h < w ? 1.0 : h / w;
    kyOverlay o;
    o.projection[0] = 2.0 / X;
    o.projection[5] = 2.0 / Y;
    o.projection[10] = -1.0;
    o.projection[12] = -1.0;
    o.projection[13] = -1.0;
    o.projection[15] = 1.0;
    o.modelview[0] = o.modelview[5] = o.modelview[10] = o.modelview[15] = 1.0;
    // One pixel wider than the window on every side.
    o.viewport = {-1, -1, static_cast<int>(w) + 2, static_cast<int>(h) + 2};
    const double m = std::min(w, h);
    o.anchor = kyPoint(0.99 * w / m, 0.99 * h / m, 0.0);
    return o;
}

int CaptionLineFlags(int line)
{
    // Lines below 1 use the first entry, lines above 4 the last.
    static constexpr int flags[4] = {12, 260, 516, 1028};
    return flags[std::clamp(line, 1, 4) - 1];
}

std::string ModeCaption(int mode, double eigenvalue)
{
    // A rigid-body or unstable mode has no period to show.
    if (!(eigenvalue > 0.0) || !std::isfinite(eigenvalue))
        return {};
    // The eigenvalue is omega squared, so T = 2 pi / sqrt(eigenvalue): 39.478 gives about 1 sec.
    // Mode index 0 is shown as Mode-1.
    return kyFormat("Mode-%d: [T=%.4f sec]", mode + 1, 6.283185308 / std::sqrt(eigenvalue));
}

std::string MemberDiagramCaption(int item)
{
    static constexpr std::array<const char*, 5> names = {"Member Axial Forces", "Member y Forces (Major)",
                                                         "Member z Forces (Minor)", "Member Torsion Moments",
                                                         "Member y Bending Moments (Minor)"};
    // Item 5 and any number out of range get the major bending caption.
    return item >= 0 && item < 5 ? names[item] : "Member z Bending Moments (Major)";
}

std::string ContourCaption(const kyUnit& unit, int item, int surface, int sign)
{
    if (item < 0 || item >= kContourItemCount)
        return {};
    const char* suffix = SignSuffixes[sign >= 0 && sign < 4 ? sign : 0];
    const char* u = unit_name(unit, ContourItemCategory(item));
    // Only these items name a surface; any surface other than 1 reads as Top.
    if ((item >= 14 && item <= 19) || item >= 28)
        return kyFormat("%s-%s [%s,", ContourItemNames[item], surface == 1 ? "Bottom" : "Top", u) + suffix;
    return kyFormat("%s [%s,", ContourItemNames[item], u) + suffix;
}

std::string PlateRcCaption(const kyUnit& unit, int kind, int item)
{
    if (item < 0 || item > 3)
        return {};
    if (kind == 0)
        return kyFormat("%s [%s]", WoodArmerItemNames[item], unit_name(unit, UC_LINEAR_MOMENT));
    // Reinforcement is an area per length, hence the squared dimension unit over the length unit.
    // Every kind but 0 ends here.
    return kyFormat("%s [%s^2/%s]", PlateAsItemNames[item], unit_name(unit, UC_DIMENSION), unit_name(unit, UC_LENGTH));
}
