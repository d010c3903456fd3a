/*
 * Runs the annotation commands from one constant table, where a row ties a command id to a menu,
 * an action and a switch in the view's settings. Lookups by id go through FindAnnotateCommand, and
 * a menu's rows are cut from the table by the ranges in kMenuStart. RunAnnotateCommand changes the
 * switches first, then rebuilds the annotation lists from them and repaints. The groups name the
 * switches that None, All and an item chosen without Control act upon.
 */
#include "app/view/kyAnnotateCommands.h"

#include <iterator>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kvsDisplayLayer.h"

using namespace kvsCmd;

namespace {

using M = kyAnnotateMenu;
using A = kyAnnotateAction;

// Menu order is the order of the typed words, which is not that of the ids.
constexpr kyAnnotateCommand kCommands[] = {
    {ID_an0, "an0", "None", M::Nodes, A::None, -1},
    {ID_an1, "an1", "All", M::Nodes, A::All, -1},
    {ID_an2, "an2", "Node Number", M::Nodes, A::Item, 0},
    {ID_an3, "an3", "Nodal Coordinates", M::Nodes, A::Item, 1},
    {ID_an4, "an4", "Support Reactions", M::Nodes, A::Item, 14},
    {ID_an5, "an5", "Membrane Nodal Resultants", M::Nodes, A::Item, 15},
    {ID_an6, "an6", "Bending Nodal Resultants", M::Nodes, A::Item, 16},

    {ID_am0, "am0", "None", M::Members, A::None, -1},
    {ID_am1, "am1", "All", M::Members, A::All, -1},
    {ID_am2, "am2", "Member Number", M::Members, A::Item, 2},
    {ID_am3, "am3", "Member Length", M::Members, A::Item, 3},
    {ID_am4, "am4", "Material Set", M::Members, A::Item, 5},
    {ID_am5, "am5", "Section Set", M::Members, A::Item, 4},
    {ID_am6, "am6", "Local Axes", M::Members, A::Item, 6},
    {ID_am7, "am7", "Concrete Design Criteria", M::Members, A::Item, 17},
    {ID_am8, "am8", "Steel Design Criteria", M::Members, A::Item, 20},
    {ID_am9, "am9", "Tension Only / Compression Only", M::Members, A::Item, 21},
    {ID_am10, "am10", "Self Weight Exclusion", M::Members, A::Item, 22},
    {ID_am11, "am11", "Activation", M::Members, A::Item, 25},

    {ID_as0, "as0", "None", M::Shells, A::None, -1},
    {ID_as1, "as1", "All", M::Shells, A::All, -1},
    {ID_as2, "as2", "Shell4 Number", M::Shells, A::Item, 7},
    {ID_as3, "as3", "Material Set", M::Shells, A::Item, 9},
    {ID_as4, "as4", "Shell4 Thickness", M::Shells, A::Item, 8},
    {ID_as5, "as5", "Local Axes", M::Shells, A::Item, 10},
    {ID_as6, "as6", "Concrete Design Criteria", M::Shells, A::Item, 18},
    {ID_as7, "as7", "Self Weight Exclusion", M::Shells, A::Item, 23},
    {ID_as8, "as8", "Activation", M::Shells, A::Item, 26},

    {ID_annotatemeshregion, "annotatemeshregion", "Annotate Mesh Regions", M::MeshModel, A::Toggle, 28},
    {ID_annotatemeshhole, "annotatemeshhole", "Annotate Mesh Holes", M::MeshModel, A::Toggle, 29},
    {ID_annotatemeshinternalpoint, "annotatemeshinternalpoint", "Annotate Mesh Internal Points", M::MeshModel,
     A::Toggle, 30},
    {ID_annotatemeshtree, "annotatemeshtree", "Annotate Mesh Trees", M::MeshModel, A::Toggle, 31},
    {ID_annotatemeshline, "annotatemeshline", "Annotate Mesh Lines", M::MeshModel, A::Toggle, 32},
    {ID_annotatemeshpoint, "annotatemeshpoint", "Annotate Mesh Points", M::MeshModel, A::Toggle, 33},
    {ID_annotatemeshpointcoordinate, "annotatemeshpointcoordinate", "Annotate Mesh Point Coordinates", M::MeshModel,
     A::Toggle, 34},
};

// The first row and the count of each menu, in the order of kyAnnotateMenu.
constexpr std::size_t kMenuStart[] = {0, 7, 19, 28, 35};

// Checked by the compiler: the last start must equal the number of rows, 7 + 12 + 9 + 7 = 35, and
// each row must lie in the range of its own menu. A row added to a menu therefore means raising
// all the later starts by one.
constexpr bool MenusContiguous()
{
    if (std::size(kCommands) != kMenuStart[4])
        return false;
    for (std::size_t m = 0; m < 4; ++m)
        for (std::size_t i = kMenuStart[m]; i < kMenuStart[m + 1]; ++i)
            if (static_cast<std::size_t>(kCommands[i].menu) != m)
                return false;
    return true;
}
static_assert(MenusContiguous(), "each menu's rows follow one another in kMenuStart's ranges");

// These hold the same switches as the Item rows of each menu. A new Item row needs its switch here
// as well, or None and All would pass it by and it would stay on when another item replaces it.
// The check above does not compare the two.
constexpr int kNodeGroup[] = {0, 1, 14, 15, 16};
constexpr int kMemberGroup[] = {2, 3, 4, 5, 6, 17, 20, 21, 22, 25};
constexpr int kShellGroup[] = {7, 8, 9, 10, 18, 23, 26};

void SetGroup(CViewSetting& v, kyAnnotateMenu menu, int value)
{
    // The mesh model has an empty group, so nothing is set for it.
    for (int item : AnnotateGroupItems(menu))
        v.m_nAnnotate[item] = value;
}

} // namespace

std::span<const kyAnnotateCommand> AnnotateCommands()
{
    // The span looks into a constant table that lives as long as the program, so callers may keep
    // it.
    return kCommands;
}

std::span<const kyAnnotateCommand> AnnotateCommands(kyAnnotateMenu menu)
{
    const auto m = static_cast<std::size_t>(menu);
    // The enum's value serves as the index, so its order must match kMenuStart. Members is 1 and
    // gives 12 rows from row 7.
    return std::span<const kyAnnotateCommand>(kCommands).subspan(kMenuStart[m], kMenuStart[m + 1] - kMenuStart[m]);
}

const kyAnnotateCommand* FindAnnotateCommand(int id)
{
    for (const kyAnnotateCommand& c : kCommands)
        if (c.id == id)
            return &c;
    // Null stands for an id outside the table; the functions below test for it before reading the
    // row.
    return nullptr;
}

bool IsAnnotateCommand(int id)
{
    return FindAnnotateCommand(id) != nullptr;
}

const char* AnnotateMenuTitle(kyAnnotateMenu menu)
{
    switch (menu) {
    case M::Nodes:
        return "Annotate Nodes";
    case M::Members:
        return "Annotate Members";
    case M::Shells:
        return "Annotate Shell4s";
    case M::MeshModel:
        // Leaves the switch for the return below, so that the function also ends with a title for
        // a value outside the enum.
        break;
    }
    return "Annotate Mesh Model";
}

std::span<const int> AnnotateGroupItems(kyAnnotateMenu menu)
{
    switch (menu) {
    case M::Nodes:
        return kNodeGroup;
    case M::Members:
        return kMemberGroup;
    case M::Shells:
        return kShellGroup;
    case M::MeshModel:
        break;
    }
    return {};
}

bool AnnotateCommandCheckable(int id)
{
    const kyAnnotateCommand* c = FindAnnotateCommand(id);
    // None and All carry -1 and have no single switch whose state a check mark could show.
    return c && c->item >= 0;
}

bool RunAnnotateCommand(CMainViewCore& view, int id, bool bControl)
{
    const kyAnnotateCommand* c = FindAnnotateCommand(id);
    // Left before anything is touched, so an unknown id neither marks the document modified nor
    // causes a repaint.
    if (!c)
        return false;
    CViewSetting& v = view.m_ViewSetting;
    switch (c->action) {
    case A::None:
        SetGroup(v, c->menu, 0);
        break;
    case A::All:
        SetGroup(v, c->menu, 1);
        break;
    case A::Item:
        // The group must be cleared before the item is set, or the item would be switched off
        // again. With switches 0 and 14 on, choosing item 1 leaves 1 alone; with Control held 0, 1
        // and 14 are on. Choosing an item already shown keeps it on.
        if (!bControl)
            SetGroup(v, c->menu, 0);
        v.m_nAnnotate[c->item] = 1;
        break;
    case A::Toggle:
        // Any value other than zero counts as on and becomes 0. Control makes no difference here,
        // nor for None and All.
        v.m_nAnnotate[c->item] = v.m_nAnnotate[c->item] ? 0 : 1;
        break;
    }
    // The first view's settings are saved with the model.
    view.Doc().SetModifiedFlag(true);
    // The lists are built from the switches, so this has to follow the changes above and come
    // before the repaint.
    view.BuildDisplayLists(DisplayLayer::Annotations);
    view.Repaint();
    return true;
}

bool AnnotateCommandChecked(const CMainViewCore& view, int id)
{
    const kyAnnotateCommand* c = FindAnnotateCommand(id);
    // The item is tested before it is used as an index, because -1 would read in front of the
    // array.
    return c && c->item >= 0 && view.m_ViewSetting.m_nAnnotate[c->item] != 0;
}
