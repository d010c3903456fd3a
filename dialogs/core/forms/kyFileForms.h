// The small dialogs around files and model information: append another model, import DXF, generate the
// solver library's source code, the model's general information and the about box.
#pragma once

#include <string>

#include "dialogs/core/kyFormModel.h"

struct kyUnit;

class kyAppendFileForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;
    int m_bCopyLoads = 0;
    int m_bMerge = 0;
    int m_nStartNodeId = 0, m_nStartMemberId = 0, m_nStartShellId = 0, m_nStartBrickId = 0;
    int m_nMinNodeId = 0, m_nMinMemberId = 0, m_nMinShellId = 0, m_nMinBrickId = 0;
    std::string m_strFileName;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyImportDXFForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_nLengthUnit = 0; // "in", "ft", "mm", "cm", "m"; the list opens on the one the caller sets
    double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
};

class kyGenerateCalcyonSourceCodeForm : public kyFormModel {
public:
    int m_bIncludeStatic = 0;
    int m_bIncludeFrequency = 0;
    int m_bIncludeSpectrum = 0;
    int m_bIncludeReport = 0;
    std::string m_strNamespace;
    std::string m_strClassName;

    kyFormDesc Describe() override;
    // Trims both names in place; refuses an empty or malformed namespace (dotted identifiers) or class name.
    std::optional<kyFormFailure> Check() override;
};

// The class name proposed for a model file: its name without folder, blanks removed, "-", "(" and ")"
// made "_"; a name that would still be no identifier gets a leading "_" or its other characters made "_".
std::string ProposedClassName(const std::string& modelPath);
// [A-Za-z_][A-Za-z0-9_]*, and dot-separated runs of it.
bool IsIdentifier(const std::string& name);
bool IsDottedIdentifier(const std::string& name);

class kyGeneralInfoForm : public kyFormModel {
public:
    std::string m_strEngineers;
    std::string m_strModelName;
    std::string m_strNotes = "Write your notes here";
    std::string m_strCompany;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
};

class kyAboutForm : public kyFormModel {
public:
    std::string m_strProduct;
    std::string m_strVersion;
    std::string m_strDisplay;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
};
