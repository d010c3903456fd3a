#include "app/shell/kvsColorDefaults.h"

#include <array>
#include <cstddef>

namespace {
constexpr std::array<COLORREF, 54> kGeneralDefaults = {
    0x302821, // Background
    0xD3D3D3, // Grid
    0x00FFFF, // Node
    0x000080, // Selected-Node
    0xD3D3D3, // Member
    0xFF00FF, // Selected-Member
    0xFFFF00, // Shell
    0xE22B8A, // Selected-Shell
    0x008080, // Brick
    0x8B0000, // Selected-Brick
    0x8B0000, // Spring
    0x8B0000, // Support
    0x00FFFF, // Release
    0xA9A9A9, // Node-Annotation
    0x00FF00, // Member-Annotation
    0xFF901E, // Shell-Annotation
    0x20A5DA, // Brick-Annotation
    0x8B8B00, // Nodal-Resultant-Annotation
    0xFF0000, // Shear-Diagram
    0x0000FF, // Moment-Diagram
    0x00FF00, // Deflection-Diagram
    0xB3DEF5, // Shadow
    0xD3D3D3, // Rubber-Band
    0xA5A5A5, // Member Render Face-1
    0x727272, // Member Render Face-2
    0xCCCCCC, // Member Render Face-3
    0xA500A5, // Selected-Member Render Face-1
    0x720072, // Selected-Member Render Face-2
    0xCC00CC, // Selected-Member Render Face-3
    0xB2B23F, // Shell Render Face-1
    0xCCCC7F, // Shell Render Face-2
    0x9999BF, // Shell Render Face-3
    0x59007F, // Selected-Shell Render Face-1
    0x660000, // Selected-Shell Render Face-2
    0x4C0000, // Selected-Shell Render Face-3
    0x663300, // Brick Render Face-1
    0x994C00, // Brick Render Face-2
    0xCC6600, // Brick Render Face-3
    0x330033, // Selected-Brick Render Face-1
    0x4C004C, // Selected-Brick Render Face-2
    0x660066, // Selected-Brick Render Face-3
    0x990000, // Support Render Face-1
    0xCC0000, // Support Render Face-2
    0x660000, // Support Render Face-3
    0x007DFF, // Mass
    0xFF0000, // Member Envelope Minimum
    0x0000FF, // Member Envelope Maximum
    0xFFFFFF, // Legend
    0xFFFFE8, // Spreadsheet Alternate BackColor
    0xFFFFE8, // Comments
    0xC08080, // Diaphragm
    0x008080, // Multi DOF Constraint
    0x0080FF, // Mesh
    0x808080, // Inactive Mesh
};

constexpr std::array<COLORREF, 30> kCaseDefaults = {
    0xFFFF00, 0x000080, 0xFF0000, 0x006400, 0x008080, 0x00FFFF, 0x8B0000, 0x800080, 0xD4FF7F, 0xD3D3D3,
    0x0000FF, 0xF0FAFF, 0x0045FF, 0x2FFFAD, 0xD1CE00, 0x00A5FF, 0x00FF00, 0xCD5A6A, 0x20A5DA, 0x8B8B00,
    0xFF00FF, 0x8CB4D2, 0xFF901E, 0x9314FF, 0xE22B8A, 0xB3DEF5, 0xA9A9A9, 0x7AA0FF, 0x00D7FF, 0xE6D8AD,
};
} // namespace

void CColorDataDlg::GetGeneralDefaults(int& whiteBackground, int& materialColorCue, COLORREF colors[54])
{
    whiteBackground = 1;
    materialColorCue = 1;
    for (std::size_t i = 0; i < kGeneralDefaults.size(); ++i)
        colors[i] = kGeneralDefaults[i];
}

void CColorDataDlg::GetCaseDefaults(std::vector<COLORREF>& colors)
{
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = kCaseDefaults[i % kCaseDefaults.size()];
}
