// Reads a model written by SAP2000 as a .s2k text file (its tabular database text, version 15 or later): the
// materials, rectangular and circular frame sections, area sections, load patterns, joints with restraints and
// springs, straight frames, three- and four-joint areas, their assignments and the joint, frame and area loads.
// Every other table, column and line is passed over. Numbers are taken in the model's units as they stand.
// As in SAP2000, global Z is the vertical axis and gravity acts down it; each load pattern gets a combination of
// its own at factor 1, as Unit Cases makes them, and the first pattern with a self-weight multiplier carries
// the self weight.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"

class CSap2000Importer {
public:
    // The model is not owned; the caller has reset it to a new model's contents.
    CSap2000Importer(const std::string& path, CkyStruct* model);

    // False, with "Error opening file %s." shown, when the file cannot be opened. A damaged file throws
    // kyException naming the line; the model is then as it was, since the file is read into a copy that
    // replaces the model's input only when all of it was read.
    bool Process();

    // One row of a table: its items Name=Value in file order. A value may be quoted to hold blanks.
    struct kyRow {
        int line = 0;
        std::vector<std::pair<std::string, std::string>> items;
    };

private:
    // The value of the named item (case matters), or null when the row lacks it; the first one wins.
    static const std::string* GetSap2000LineItem(const kyRow& row, const char* name);
    // The item as text, "" when missing.
    static std::string GetText(const kyRow& row, const char* name);
    // A number; 0 when missing, kyException naming the line when the text is not a number.
    static double GetSap2000LineItemDouble(const kyRow& row, const char* name);
    // Joint, frame and area names, which must be whole numbers; kyException when missing or not one.
    static int GetSap2000LineItemInt(const kyRow& row, const char* name);
    bool ConvertAbsDistance2RelDistance(double& relative, int member, double absolute, const kyRow& row) const;
    int LoadCasePosition(const kyRow& row);
    kyCaseLoad& CaseLoadOf(const kyRow& row);

    void ReadTable(const std::string& table, const kyRow& row);
    void EndTable(const std::string& table);

    void Read_PROGRAM_CONTROL(const kyRow& row);
    void Read_MATERIAL_PROPERTIES_02_BASIC_MECHANICAL_PROPERTIES(const kyRow& row);
    void Read_FRAME_SECTION_PROPERTIES_01_GENERAL(const kyRow& row);
    void Read_AREA_SECTION_PROPERTIES(const kyRow& row);
    void Read_JOINT_PATTERN_ASSIGNMENTS(const kyRow& row);
    void Read_LOAD_PATTERN_DEFINITIONS(const kyRow& row);
    void Read_JOINT_COORDINATES(const kyRow& row);
    void Read_JOINT_RESTRAINT_ASSIGNMENTS(const kyRow& row);
    void Read_JOINT_SPRING_ASSIGNMENTS_1_UNCOUPLED(const kyRow& row);
    void Read_CONNECTIVITY_FRAME(const kyRow& row);
    void Read_FRAME_SECTION_ASSIGNMENTS(const kyRow& row);
    void Read_FRAME_LOCAL_AXES_ASSIGNMENTS_1_TYPICAL(const kyRow& row);
    void Read_CONNECTIVITY_AREA(const kyRow& row);
    void Read_AREA_SECTION_ASSIGNMENTS(const kyRow& row);
    void Read_JOINT_LOADS_FORCE(const kyRow& row);
    void Read_FRAME_LOADS_POINT(const kyRow& row);
    void Read_FRAME_LOADS_DISTRIBUTED(const kyRow& row);
    void Read_AREA_LOADS_UNIFORM(const kyRow& row);
    void Read_AREA_LOADS_SURFACE_PRESSURE(const kyRow& row);

    // A joint, frame or area that earlier rows defined; kyException naming the line otherwise.
    void RequireJoint(int joint, const kyRow& row) const;
    // Whether the frame (area) was read; false for one passed over (curved, or of more than four joints),
    // kyException naming the line for one the file never defined.
    bool KnownFrame(int frame, const kyRow& row) const;
    bool KnownArea(int area, const kyRow& row) const;
    void Unresolved(const char* kind, const std::string& name);

    std::string m_Path;
    CkyStruct* m_Model;
    CkyStruct* m_Target = nullptr; // the copy being filled
    std::map<std::string, kyMat> m_MaterialsByName;
    std::map<std::string, kySect> m_SectionsByName;
    std::map<std::string, std::string> m_SectionMaterialNames;
    std::map<std::string, kyThick> m_AreaSectionsByName;
    std::map<std::string, std::string> m_AreaSectionMaterialNames;
    std::map<std::string, double> m_JointPatternValues; // joint "***" pattern
    std::map<std::string, int> m_LoadCaseIndex;
    int m_nVersion = 0;

    int m_nNextMaterial = 1, m_nNextSection = 1, m_nNextThickness = 1, m_nNextLoadCase = 1;
    std::size_t m_nFirstImportedCase = 0;                     // the model's own cases come before
    std::vector<std::size_t> m_ImportedCases;                 // positions of the file's patterns
    std::set<std::string, CStringCompareNoCase> m_CaseLabels; // the file's, as combinations find them
    std::string m_SelfWeightPattern;                          // the one that carries the self weight
    std::vector<std::string> m_SelfWeightNotTaken;            // the others that asked for it

    std::set<int> m_Joints, m_Frames, m_Areas, m_SkippedFrames, m_SkippedAreas, m_Restrained, m_Sprung;
    int m_nReplacedLines = 0; // lines that gave a joint, frame or area again, the later one taken
    std::map<int, std::pair<std::string, std::string>> m_FrameSections; // frame: section, material
    std::map<int, std::pair<std::string, std::string>> m_AreaSections;  // area: section, material
    std::map<int, double> m_FrameAngles;                                // degrees
    std::set<std::string> m_Unresolved;                                 // "material \"A\"" and the like
};
