// The model view's display commands on the menus: result diagrams, contours, mode shapes, load diagrams,
// annotations and the concrete member envelope.
#pragma once

#include <wx/menu.h>

// View > Annotate..., Load Diagram..., Result Diagrams and the two fast toggles.
void AppendResultDisplayItems(wxMenu& view);
// Concrete Design > Diagrams > RC Member Envelope Diagram...
void AppendRcDiagramItems(wxMenu& concrete);
