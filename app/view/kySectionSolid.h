// What a member's section is drawn as in the solid view: the shape chosen from the section's label and
// properties, with the AISC shapes that the model's labels name read from the shape table.
#pragma once

#include <string>
#include <vector>

#include "app/view/kyMemberSolidShape.h"
#include "tools/kyPropertyRecords.h"
#include "tools/sections/kySect_AISC.h"

// The colours a solid takes: the member face colours, or those tinted for timber or for sections the user
// described by keyword.
enum class kySolidColors { Plain, Timber, User };

struct kySectionSolid {
    kyMemberSolidShape shape; // None: no solid
    kySolidColors colors = kySolidColors::Plain;
    bool rigidLink = false; // drawn as a thick centre line instead
};

// The AISC shapes that the labels of the sections name, in model length units, sorted by name.
class kyAiscShapeList {
public:
    // Reads the shape table the program reads (GetAiscTablePath); g is model length units per inch. A
    // table or index that is missing leaves the list empty and says nothing: the shapes are then drawn as
    // equivalent rectangles.
    void Load(const std::vector<kySect>& sections, double g);
    // The shape whose name is the label, case ignored; null when the list has none.
    const kySect_AISC* Find(const std::string& label) const;
    std::size_t size() const { return m_Shapes.size(); }

private:
    std::vector<kySect_AISC> m_Shapes;
};

// f converts the section's dimension unit to model length, g inches to model length.
kySectionSolid SectionShape(const kySect& section, const kyAiscShapeList& aisc, double f, double g);
