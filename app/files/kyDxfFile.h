// DXF drawings in and out: the model's members and shell4s as LINE and 3DFACE entities of a file holding a
// HEADER section with its length unit and an ENTITIES section, and the LINE and 3DFACE entities of any drawing's
// ENTITIES section back as new members and shell4s, each on nodes of its own that a merge then joins.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/kyPoint.h"

class CkyStruct;

inline constexpr const char* kDxfBeamLayer = "Ostrel_Analysis_Beam";
inline constexpr const char* kDxfShellLayer = "Ostrel_Analysis_Shell";
// The longest line a drawing may hold, without its line end.
inline constexpr std::size_t kDxfMaxLine = 25499;

// The model's length unit as $INSUNITS and $MEASUREMENT, then every member and shell4 that is not frozen, in list
// order, each coordinate the shortest text that reads back to the same number, with CR LF line ends. Throws
// kyException naming the element when it names a node the model lacks.
void WriteDxfFile(std::ostream& os, const CkyStruct& model);

// One LINE (kind 0, points 0 and 1) or 3DFACE (kind 2, points 0 to 3), in model units.
struct kyDxfEntity {
    int kind = 0;
    std::array<kyPoint, 4> points{};
};

// Reads the next two lines into the group code and its value, each without its line end and trimmed of blanks.
// False at the end of the stream; throws kyException naming the line when one is longer than kDxfMaxLine.
// lineNumber counts the lines read so far.
bool ReadDxfPair(std::array<std::string, 2>& pair, std::istream& is, int& lineNumber);

// The LINE and 3DFACE entities of the ENTITIES sections, in file order, each coordinate times scale plus the
// insertion point. Throws kyException, naming the line, on a line too long to be a drawing's.
std::vector<kyDxfEntity> ReadDxfEntities(std::istream& is, double scale, kyPoint insertion);

// The drawing's length unit (0 in, 1 ft, 2 mm, 3 cm, 4 m) that $INSUNITS of its HEADER section names, or -1
// when it names none of those or the drawing has none.
int ReadDxfLengthUnit(std::istream& is);

// From the drawing's length unit (0 in, 1 ft, 2 mm, 3 cm, 4 m) to the model's length unit of the same list.
// Throws kyException for an index outside the list.
double DxfLengthScale(int drawingUnit, int modelUnit);

// A face whose corners are not four distinct points within the tolerance (a triangle drawn as a 3DFACE repeats
// one), which the merge after an import removes as a collapsed shell4.
bool IsCollapsedDxfFace(const kyDxfEntity& face, double tolerance);

// New nodes, members and shell4s after the model's last numbers, with the defaults of their records.
void AddDxfEntities(CkyStruct& model, const std::vector<kyDxfEntity>& entities);
