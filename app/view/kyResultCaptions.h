// The texts and the window overlay of the result legends: what the view shows (combination, member
// diagram, mode, design check) in up to four caption lines at the top right, and the caption of the
// contour colour bar. Every result display shares them.
#pragma once

#include <array>
#include <string>

#include "app/view/kyDrawSink.h"
#include "tools/kyUnit.h"

// The overlay in window coordinates: the shorter side of the window spans 1 unit from the lower left
// corner; the anchor of the caption lines lies 1% in from the right and the top edge.
struct kyOverlay {
    kyMatrix4 projection{};
    kyMatrix4 modelview{};
    std::array<int, 4> viewport{};
    kyPoint anchor;
};
kyOverlay LegendOverlay(int width, int height);
// How far up from the window's lower edge, in pixels, the colour bar of a legend starts at the least: the axis
// triad fills the corner below.
inline constexpr double kLegendClearPixels = 130.0;

// Text placement flags of caption line 1 to 4: right-aligned at the anchor, one line under the other.
int CaptionLineFlags(int line);

// "Mode-%d: [T=%.4f sec]" of mode index `mode`; empty when omega^2 gives no period (not above 0).
std::string ModeCaption(int mode, double eigenvalue);
// The caption of a member diagram component (m_nDiagramItem).
std::string MemberDiagramCaption(int item);
// The caption of the colour bar: item name, unit and sign mode.
std::string ContourCaption(const kyUnit& unit, int item, int surface, int sign);
// The caption of the concrete plate bar: kind 0 Wood-Armer moments, 1 plate reinforcement.
std::string PlateRcCaption(const kyUnit& unit, int kind, int item);
