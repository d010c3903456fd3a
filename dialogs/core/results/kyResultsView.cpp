/*
 * Builds the table of one result code through BuildResultTable and copies it into the grid. The
 * constructor sets up just the frame, the first selection and the caption, so the grid has no
 * content until Refresh runs; the two setters store their value and then go through Refresh as
 * well.
 */
#include "dialogs/core/results/kyResultsView.h"

#include "fem/model/CkyStruct.h"
#include "tools/kyException.h"

kyResultsView::kyResultsView(CkyStruct& model, int code, int entity)
    : m_Model(model), m_nCode(code), m_nEntity(entity), m_Frame(ResultFrame(model, code))
{
    m_nCombination = m_Frame.entries.empty() ? -1 : 0;
    m_strCaption = m_Frame.caption;
}

bool kyResultsView::ShowSelected() const
{
    return m_Model.m_bShowSelected != 0;
}

bool kyResultsView::Refresh(std::string& error)
{
    kyGridFreeze freeze(m_Grid);
    // Cleared before the build, so a throw leaves an empty table rather than the previous one.
    m_Table = kyResultTable();
    try {
        m_Table = BuildResultTable(m_Model, m_nCode, m_nCombination, m_nEntity);
    } catch (const kyException& e) {
        error = e.message;
        FillResultGrid(m_Grid, kyResultTable());
        return false;
    }
    // Without a selection only a table that does not need one sets its caption.
    if (m_nCombination >= 0 || m_Table.built) {
        const std::string caption = ResultCaption(m_Model, m_nCode, m_nCombination);
        if (!caption.empty())
            m_strCaption = caption;
    }
    FillResultGrid(m_Grid, m_Table);
    return true;
}

bool kyResultsView::SelectCombination(int index, std::string& error)
{
    // With three entries -1 to 2 pass; anything else is ignored and still reports success.
    if (index < -1 || index >= static_cast<int>(m_Frame.entries.size()))
        return true;
    m_nCombination = index;
    return m_Frame.followsSelection ? Refresh(error) : true;
}

bool kyResultsView::SetShowSelected(bool on, std::string& error)
{
    m_Model.m_bShowSelected = on ? 1 : 0;
    return Refresh(error);
}

int ScaledColumnWidth(int design, int width, int initialWidth)
{
    // Avoids a division by zero. Otherwise 75 in a grid grown from 500 to 510 gives 76.5, returned
    // as 76.
    if (initialWidth <= 0)
        return design;
    return static_cast<int>(static_cast<double>(design) * (static_cast<double>(width) / initialWidth));
}
