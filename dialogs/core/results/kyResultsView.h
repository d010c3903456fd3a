// The results window without a window: the frame of one result code over a model, the selected combination
// or mode, the "Show selected only" setting and the table in a read-only grid. The wx dialog shows it.
#pragma once

#include <string>

#include "dialogs/core/kyGridModel.h"
#include "dialogs/core/results/kyResultTableBuilder.h"

class CkyStruct;

class kyResultsView {
public:
    // code 29-32 with the entity's number; the first entry of the combination list is selected.
    kyResultsView(CkyStruct& model, int code, int entity = 0);

    const kyResultFrame& Frame() const { return m_Frame; }
    int Code() const { return m_nCode; }
    // The index of the combination or mode, -1 when the list is empty.
    int Combination() const { return m_nCombination; }
    bool ShowSelected() const;
    // The window text: the frame's until a table with a caption of its own is built.
    const std::string& Caption() const { return m_strCaption; }
    const kyResultTable& Table() const { return m_Table; }
    kyGridModel& Grid() { return m_Grid; }

    // Rebuilds the table. False when a record is missing: the message is in error, the grid is left empty,
    // and the window closes.
    bool Refresh(std::string& error);
    // Another entry of the list; the tables that do not follow the selection stay as they are.
    bool SelectCombination(int index, std::string& error);
    // The model's show-only-selected setting takes the box's state, then the table is rebuilt.
    bool SetShowSelected(bool on, std::string& error);

private:
    CkyStruct& m_Model;
    int m_nCode;
    int m_nEntity;
    int m_nCombination;
    kyResultFrame m_Frame;
    std::string m_strCaption;
    kyResultTable m_Table;
    kyGridModel m_Grid;
};

// A column designed `design` wide in a grid now `width` wide that opened `initialWidth` wide: the design
// width times the growth, truncated.
int ScaledColumnWidth(int design, int width, int initialWidth);
