// The parameter dialogs of the geometry edits on the selection that belong to the view and the document:
// the delete list, rigid end offsets, shell local axes toward a reference point and a new origin. They only
// return values; the commands make the edit.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"

struct kyUnit;

// The 21 kinds of the view's Delete in a check list (DependentGroupNames). The capital lines head groups
// (nodes 1-4, members 6-10, shells 12-14, bricks 16); the last four lines belong to none.
class kyDeleteListModel {
public:
    std::array<int, 21> m_bDelete{};

    static std::string Caption() { return "Delete Selected Items"; }
    static std::string Prompt() { return "Select types of items to delete:"; }
    static std::vector<std::string> Lines();
    // Line `line` became the current one: a ticked head ticks its group, an unticked member unticks its head.
    static void LineChosen(std::array<int, 21>& checks, int line);
    // The head of a line's group; -1 for a head or a line of no group.
    static int HeadOf(int line);
};

class kyRigidOffsetForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_bMerge = 1;
    double m_dStartOffset = 0.0, m_dEndOffset = 0.0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

// Local y (or z) of each selected shell toward its centre from the reference point.
class kyAlignShellLocalForm : public kyFormModel {
public:
    static constexpr int kPickPoint = 4;

    explicit kyAlignShellLocalForm(char axis = 'z') : m_cAxis(axis) {}
    const kyUnit* m_pUnit = nullptr;
    double m_dBaseX = 0.0, m_dBaseY = 0.0, m_dBaseZ = 0.0;

    kyFormDesc Describe() override;

private:
    char m_cAxis;
};

class kyOriginForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    const std::vector<kyNd>* m_pNodes = nullptr;
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;

    kyFormDesc Describe() override;
    // Per axis half the sum of the smallest and largest coordinate of the nodes; the origin without any.
    static kyPoint ModelCenter(const std::vector<kyNd>* nodes);
};
