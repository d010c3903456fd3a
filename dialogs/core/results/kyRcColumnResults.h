// The concrete column results without their windows: the interaction curve or surface of one column section
// as a read-only grid, and the list of the sections that the concrete design generated with the data of the
// one in focus. Both read the model's sections and the interaction results paired with them by position.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "dialogs/core/kyTableBinding.h"

class CkyStruct;
struct kyBarDatabase;
struct kyConcreteSection;
struct P_M_Sect;

// Result types of the viewer.
enum kyPmResultType { kPMxPlus = 0, kPMxMinus = 1, kPMyPlus = 2, kPMyMinus = 3, kPMxMy = 4 };

// The curve shown for a uniaxial type among n curves around the circle, starting with compression on top.
int PmCurveIndex(int resultType, int curveCount);

class kyRcColumnResultView : public kyTableBinding {
public:
    int m_nResultType = -1; // -1: nothing shown
    CkyStruct* m_pStruct = nullptr;
    int m_nSection = 0; // -1 when the model has no sections

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override { return std::nullopt; }
    void Commit() override {}
    void Opened(kyDialogPort& port) override;

    // Another section from the list; the grid follows.
    int ChooseSection(kyDialogPort& port, int index);

private:
    // The caption of the result type, empty for a type that shows nothing.
    std::string TypeCaption() const;
    void LoadCurve(const P_M_Sect& sect);
    void LoadSurface(const P_M_Sect& sect);
    const P_M_Sect* Shown() const;

    std::string m_strError; // of the last fill
};

// The column sections list: one item per section, and the fields of the focused one as the dialog shows them.
class kyRcSectionsView {
public:
    virtual ~kyRcSectionsView() = default;
    const kyUnit* m_pUnit = nullptr;
    const kyBarDatabase* m_pBarDatabase = nullptr;
    std::vector<kyConcreteSection>* m_pSections = nullptr;
    // The interaction results paired with the sections; a deleted section takes its own with it.
    std::vector<P_M_Sect>* m_pPMSections = nullptr;
    int m_nSelected = 0;
    bool m_bDeleted = false; // a section was deleted: the model has changed

    struct Item {
        std::string number, label;
    };
    std::vector<Item> Items() const;

    struct Fields {
        bool round = false; // the height and the left and right bars are hidden
        std::string widthLabel, barsLabel;
        std::string barSize, width, height, cover, fc, fy, topBottomBars, leftRightBars, As, Ag, ratio;
    };
    // The fields of section `index`; empty texts when it is out of range.
    Fields FieldsOf(int index) const;
    // The unit labels of the width, height and cover (Dimension), fc and fy (Modulus), As and Ag (Dimension^2).
    std::string LengthUnit() const;
    std::string ModulusUnit() const;
    std::string AreaUnit() const;

    // Removes the sections at `indexes` with their interaction results; true (and m_bDeleted) when any was removed.
    bool Delete(const std::set<int>& indexes);
};
