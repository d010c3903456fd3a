// The menu items of the multi-DOF constraint and local-axis commands.
#pragma once

class wxMenu;

// Geometry > Multi-DOF Constraints and Geometry > 3-Point Member Orientation.
void AppendConstraintItems(wxMenu& geometry);
// Edit > Match/Align Local Axes For Shells and Edit > 3-Point Member Orientation.
void AppendLocalAxesItems(wxMenu& edit);
