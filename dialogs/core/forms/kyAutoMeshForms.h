// The dialogs of Geometry > Auto-Mesh Shell4s: add, edit, delete and activate regions, holes, trees and
// internal points, and the mesh generator's limits. They read a copy of the mesh model (or the region names)
// and return what was chosen; the commands change the document's mesh model.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyMesh.h"

struct kyUnit;

// The step shown for a region, hole or tree: its first curve's; 0 when that curve is missing, nothing when
// the object has no curves.
std::optional<double> FirstCurveStep(const kyMesh& mesh, const std::vector<std::string>& curves);
// The region labels in region-number order, as every region list shows them.
std::vector<std::string> RegionNames(const kyMesh& mesh);
// "Select All" and "Clear All" under a check list.
void AddCheckAllButtons(std::vector<kyFormField>& fields, int selectAllId, int clearAllId, int listId);

class kyMeshActivateRegionsForm : public kyFormModel {
public:
    kyMesh m_mesh;
    std::vector<int> m_arrRegionIds;
    std::set<int> m_setActiveIds; // the result: the checked regions

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;

private:
    std::vector<int> m_bChecked;
};

class kyMeshAddRegionForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    std::string m_strName;
    double m_dCurveStep = 1.0;
    double m_dRef = 0.0;
    int m_nMemberAction = 0; // 0 none, 1 inactivate the selected members, 2 delete them

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

// Add Mesh Hole and Add Mesh Tree: one form; the tree's holds the step before the name.
class kyMeshAddHoleForm : public kyFormModel {
public:
    explicit kyMeshAddHoleForm(bool tree = false) : m_bTree(tree) {}

    std::vector<std::string> m_arrRegionNames;
    const kyUnit* m_pUnit = nullptr;
    int m_nRegion = 0;
    std::string m_strName;
    double m_dCurveStep = 1.0;
    int m_nMemberAction = 0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
    bool IsTree() const { return m_bTree; }

private:
    bool m_bTree;
};

class kyMeshAddTreeForm : public kyMeshAddHoleForm {
public:
    kyMeshAddTreeForm() : kyMeshAddHoleForm(true) {}
};

class kyMeshAddInternalPointsForm : public kyFormModel {
public:
    std::vector<std::string> m_arrRegionNames;
    const kyUnit* m_pUnit = nullptr;
    int m_nRegion = 0;
    double m_dStep = 0.0;
    double m_dRadius = 0.0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyMeshDeleteRegionForm : public kyFormModel {
public:
    kyMesh m_mesh;
    std::vector<int> m_arrRegionIds;
    int m_nRegion = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
};

// Delete Mesh Holes, Trees or Internal Points: the checked objects of one region.
enum class kyMeshItemKind { Hole, Tree, InternalPoint };

class kyMeshDeleteItemsForm : public kyFormModel {
public:
    explicit kyMeshDeleteItemsForm(kyMeshItemKind kind = kyMeshItemKind::Hole) : m_Kind(kind) {}

    kyMesh m_mesh;
    std::vector<int> m_arrRegionIds;
    std::vector<int> m_arrItemIds;
    std::vector<int> m_arrDeleteIds; // the result, in list order
    int m_nRegion = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
    // The list of the objects of the region at `index` of the region list; m_arrItemIds follows it.
    std::vector<std::string> RefreshCheckList(int index);
    kyMeshItemKind Kind() const { return m_Kind; }

private:
    kyMeshItemKind m_Kind;
    std::vector<std::string> m_Items;
    std::vector<int> m_bChecked;
};

class kyMeshDeleteHoleForm : public kyMeshDeleteItemsForm {
public:
    kyMeshDeleteHoleForm() : kyMeshDeleteItemsForm(kyMeshItemKind::Hole) {}
};
class kyMeshDeleteTreeForm : public kyMeshDeleteItemsForm {
public:
    kyMeshDeleteTreeForm() : kyMeshDeleteItemsForm(kyMeshItemKind::Tree) {}
};
class kyMeshDeleteInternalPointsForm : public kyMeshDeleteItemsForm {
public:
    kyMeshDeleteInternalPointsForm() : kyMeshDeleteItemsForm(kyMeshItemKind::InternalPoint) {}
};

class kyMeshEditRegionForm : public kyFormModel {
public:
    kyMesh m_mesh;
    std::vector<int> m_arrRegionIds;
    const kyUnit* m_pUnit = nullptr;
    int m_nRegion = 0;
    double m_dCurveStep = 1.0;
    double m_dRef = 0.0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
};

// Edit Mesh Hole and Edit Mesh Tree; the tree's adds "Apply to all trees".
class kyMeshEditHoleForm : public kyFormModel {
public:
    explicit kyMeshEditHoleForm(bool tree = false) : m_bTree(tree) {}

    kyMesh m_mesh;
    std::vector<int> m_arrRegionIds;
    std::vector<int> m_arrItemIds;
    const kyUnit* m_pUnit = nullptr;
    int m_nRegion = 0;
    double m_dCurveStep = 1.0;
    int m_nItem = -1; // the hole's or the tree's index in the second list
    int m_bApplyToAll = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
    bool IsTree() const { return m_bTree; }

private:
    std::vector<std::string> ItemNames(int regionIndex);
    std::optional<double> ItemStep(int regionIndex, int item) const;

    bool m_bTree;
    std::vector<std::string> m_Items;
};

class kyMeshEditTreeForm : public kyMeshEditHoleForm {
public:
    kyMeshEditTreeForm() : kyMeshEditHoleForm(true) {}
};

class kyMeshEditInternalPointsForm : public kyFormModel {
public:
    kyMesh m_mesh;
    std::vector<int> m_arrRegionIds;
    std::vector<int> m_arrItemIds;
    const kyUnit* m_pUnit = nullptr;
    int m_nRegion = 0;
    double m_dStep = 1.0;
    double m_dRadius = 0.0;
    int m_nPoint = 0; // index in the region's internal points
    int m_bApplyToAll = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;

private:
    std::vector<std::string> PointNames(int regionIndex);
    const kyMeshInternalPoint* Point(int regionIndex, int point) const;

    std::vector<std::string> m_Items;
};

// The generator's limits; "Generate Mesh" ends the dialog with 4 after the same checks as OK.
class kyMeshGenerationForm : public kyFormModel {
public:
    int m_nMaxSubRegions = 0;
    int m_nMaxCurvesPerTree = 0;
    int m_nMaxPointsPerTree = 0;
    int m_nMaxMeshNodes = 0;
    std::string m_strNamedSelection;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};
