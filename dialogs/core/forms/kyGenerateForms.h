// The parameter dialogs of the Geometry > Generate commands: rectangular and cylindrical frames, arcs of
// members, rectangular and circular fields of shell4s, non-prismatic members, and the copies of selected
// members, shell4s or bricks onto existing nodes. They create nothing; the commands read the members back.
#pragma once

#include <array>
#include <string>

#include "dialogs/core/kyFormModel.h"

struct kyUnit;

// "Global X", "Global Y", "Global Z".
const std::vector<std::string>& GlobalAxisItems();
// "No Supports", "Pinned", "Fixed".
const std::vector<std::string>& SupportKindItems();

// The insertion point and the rotation that every field generator shares.
struct kyGeneratePlacement {
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;
    double m_dAngle = 0.0; // degrees
    int m_nAxis = 2;       // about global X, Y, Z
};

class kyGenerateFrameForm : public kyFormModel, public kyGeneratePlacement {
public:
    const kyUnit* m_pUnit = nullptr;
    // Set by the caller: the form edits the drawing grid and has no supports.
    int m_bGenerateGrids = 0;
    std::string m_strXList = "5@1", m_strYList = "5@1", m_strZList = "5@1";
    int m_nSupports = 0;

    kyFormDesc Describe() override;
};

class kyGenerateCylindricalFrameForm : public kyFormModel, public kyGeneratePlacement {
public:
    kyGenerateCylindricalFrameForm() { m_nAxis = 0; }

    const kyUnit* m_pUnit = nullptr;
    std::string m_strRadialList = "20,10";
    std::string m_strAngleList = "0, 2@30"; // increments in degrees, the first the start angle
    std::string m_strYList;                 // storey heights
    int m_nSupports = 0;
    int m_bGenerateMembers = 1;
    // Set by the caller when Z is the model's vertical axis: the storey heights then run along Z.
    int m_bZVertical = 0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyGenerateCircularBeamsForm : public kyFormModel, public kyGeneratePlacement {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dStartAngle = 0.0, m_dEndAngle = 180.0; // degrees
    double m_dRadius = 10.0;
    unsigned m_nSegments = 10;

    kyFormDesc Describe() override;
};

class kyGenerateShellRectangleForm : public kyFormModel, public kyGeneratePlacement {
public:
    const kyUnit* m_pUnit = nullptr;
    std::string m_strXList = "5@1", m_strYList = "5@1";

    kyFormDesc Describe() override;
};

class kyGenerateShellCircularForm : public kyFormModel, public kyGeneratePlacement {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dRadius = 12.0;
    unsigned m_nSegments = 8; // along the edge
    int m_nSupports = 1;      // along the edge

    kyFormDesc Describe() override;
};

class kyGenerateNonPrismaticForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_nType = 0; // 0 linear, 1 parabolic, 2 straight haunches
    std::string m_strDistanceList = "20@0.05";
    double m_dLeftDepth = 16.0, m_dLeftLengthRatio = 0.4;
    double m_dMiddleDepth = 10.0;
    double m_dRightDepth = 20.0, m_dRightLengthRatio = 0.3;
    double m_dWidth = 10.0;

    kyFormDesc Describe() override;
};

// Members (2 node deltas), shell4s (4) or bricks (8) by nodes.
class kyGenerateByNodesForm : public kyFormModel {
public:
    explicit kyGenerateByNodesForm(int nodes = 2);

    int Nodes() const { return m_nNodes; }
    std::array<int, 8> m_nNodeDelta = {1, 1, 1, 1, 1, 1, 1, 1};
    int m_nQuantities = 1;

    kyFormDesc Describe() override;
    // A new Node-1 delta is copied into every other delta.
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;

    static int DeltaControl(int node) { return 3450 + node; }

private:
    int m_nNodes;
};
