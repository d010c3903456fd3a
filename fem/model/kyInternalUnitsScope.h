// Holds a model in the design units for the length of a design run, which reads the static results in place
// (analysis runs work on a copy instead, kyRunCopy.h). On entry the input is saved and the whole model
// converted; on leaving, however the run ends (a return, a failed check, an exception, an abort), the results
// are converted back to the user's units and the input is copied back exactly as it was.
#pragma once

#include <memory>

#include "fem/model/CkyStruct.h"

class CkyStruct::kyInternalUnitsScope {
public:
    // Does nothing when the model is already in internal units: the scope that converted it restores it.
    // Throws, leaving the model as it was, when the model's unit system holds an invalid unit index.
    explicit kyInternalUnitsScope(CkyStruct& model) : kyInternalUnitsScope(model, kyUnit()) {}
    // Holds the model in the given system instead (the design runs compute in kips and kip-feet).
    kyInternalUnitsScope(CkyStruct& model, const kyUnit& internal);
    ~kyInternalUnitsScope();

    kyInternalUnitsScope(const kyInternalUnitsScope&) = delete;
    kyInternalUnitsScope& operator=(const kyInternalUnitsScope&) = delete;

    // Leaves internal units now; later calls and the destructor do nothing. Results that cannot be
    // converted back are cleared rather than left in internal units, and the error is thrown on.
    void Restore();
    // True from a converting construction until Restore.
    bool IsActive() const { return m_bActive; }

private:
    CkyStruct& m_Model;
    kyUnit m_UserUnit; // the model's units with every category converted
    kyUnit m_Internal;
    std::unique_ptr<CkyStruct> m_pSaved; // the input as entered, while active
    bool m_bActive = false;
};
