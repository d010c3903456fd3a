// The small option dialogs of the model view: the vertical axis of the model, the object that Zoom >
// Object zooms to, and the third point that orients members. The callers act on what they return.
#pragma once

#include <string>

#include "dialogs/core/kyFormModel.h"

class CkyStruct;
class kyHost;
struct kyUnit;

class kyVerticalAxisForm : public kyFormModel {
public:
    int m_nVerticalAxis = 0; // 0 global Y, 1 global Z
    int m_bSaveSetting = 0;

    kyFormDesc Describe() override;
    // The model's choice into the form, and the form's back into the model: the profile keeps it for
    // later runs when asked.
    void Load(const CkyStruct& model);
    void Store(CkyStruct& model, kyHost& host) const;
};

class kyZoomObjectForm : public kyFormModel {
public:
    int m_nObjectType = 0; // 0 node, 1 member, 2 shell, 3 brick
    int m_nId = 0;

    kyFormDesc Describe() override;
};

class kyThreePointMemberOrientationForm : public kyFormModel {
public:
    // The button that asks for the point on the model; the dialog ends with it after the exchange.
    static constexpr int kPickPoint = 4;

    const kyUnit* m_pUnit = nullptr;
    double m_dY = 0.0;
    double m_dZ = 0.0;
    double m_dX = 0.0;

    kyFormDesc Describe() override;
};
