// The parameter dialogs of the editing commands that act on the selection: array, mirror, move, switch and
// scale coordinates, renumbering, automatic node renumbering, elements by their nodes and one comment. They
// only return values; the commands make the edit.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyElementRecords.h"

struct kyUnit;

class kyArrayForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_nSteps = 1;
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;
    int m_bCopyLoads = 1;
    int m_bMerge = 1;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyMirrorForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_nMirrorPlane = 0; // 0 XY (at Z), 1 YZ (at X), 2 XZ (at Y)
    int m_bMerge = 1;
    double m_dPlaneCoordinate = 0.0;
    int m_bCopyLoads = 1;

    kyFormDesc Describe() override;
    // Every opening starts on the XY plane.
    void Init(kyDialogPort& port) override;
    static std::string PlaneLabel(int plane);
};

class kyMoveForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_bMerge = 1;
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;

    kyFormDesc Describe() override;
};

class kySwitchCoordinatesForm : public kyFormModel {
public:
    int m_nSwitch = 0;

    kyFormDesc Describe() override;
    // The selected node's coordinates after the switch of the list's index.
    static void Apply(int index, kyNd& node);
};

class kyScaleCoordinateForm : public kyFormModel {
public:
    static constexpr int kPickPoint = 4;

    const kyUnit* m_pUnit = nullptr;
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0; // base point
    double m_dScaleX = 1.0, m_dScaleY = 1.0, m_dScaleZ = 1.0;

    kyFormDesc Describe() override;
};

// Kept by the document for its lifetime, so that the axis, angle and merge choice outlive a point pick.
class kyRotateForm : public kyFormModel {
public:
    static constexpr int kPickPoint = 4;

    const kyUnit* m_pUnit = nullptr;
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0; // base point
    int m_nAxis = 2;                           // 0 Global X, 1 Global Y, 2 Global Z
    double m_dAngle = 0.0;                     // degrees
    int m_bMerge = 1;

    kyFormDesc Describe() override;
};

class kyRenumberForm : public kyFormModel {
public:
    int m_nEntity = 0; // 0 nodes, 1 members, 2 shell4s, 3 bricks
    int m_nBy = 1;
    int m_nStep = 1;
    int m_nMode = 0; // 0 increment by, 1 renumber from a start in steps
    int m_nStart = 1;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
};

class kyAutoRenumberNodeForm : public kyFormModel {
public:
    int m_nFirstAxis = 0, m_nThenAxis = 1, m_nLastAxis = 2; // 0 X, 1 Y, 2 Z

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kySelectElementsByNodesForm : public kyFormModel {
public:
    int m_bMembers = 1, m_bShells = 1, m_bBricks = 1;

    kyFormDesc Describe() override;
};

class kyCommentForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;
    std::string m_strComment; // at most 255 characters
    int m_nAlignment = 0;     // 0 Left, 1 Right, 2 Center

    kyFormDesc Describe() override;
    // Every opening starts on "Left".
    void Init(kyDialogPort& port) override;
};

// Each member of the list shares an end node with the next; a missing number throws the lookup's
// kyException. True for fewer than two members.
bool AreMembersConnectedInSequence(const std::vector<kyBm>& members, const std::vector<int>& ids);
