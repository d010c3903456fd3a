/*
 * Builds the input fields for duplicating, extruding and revolving the selection, each bound to a
 * member of the form that the caller reads afterwards. The mode, set before Describe runs, decides
 * the captions and the wording of the delete box. The segment count is the one input given a range
 * here.
 */
#include "dialogs/core/forms/kyCopyForms.h"

#include "dialogs/core/forms/kySelectionForms.h"

namespace {

enum {
    IDC_MERGE = 3136,
    IDC_COPY_LOADS = 3137,
    IDC_START_ANGLE = 3201,
    IDC_END_ANGLE = 3203,
    IDC_DISTANCES = 3219,
    IDC_DX = 3232,
    IDC_DY = 3233,
    IDC_DZ = 3235,
    IDC_SEGMENTS = 3312,
    IDC_DIRECTION = 3375,
    IDC_DELETE = 3410,
};

} // namespace

kyFormDesc kyCopyForm::Describe()
{
    const std::string length = LengthUnitLabel(m_pUnit);
    kyFormDesc d;
    d.caption = "Duplicate Selected Items";
    d.fields = {
        FlagField(IDC_MERGE, "Merge nodes and elements", &m_bMerge),
        RealField(IDC_DX, "Delta X:", &m_dX, length),
        RealField(IDC_DY, "Delta Y:", &m_dY, length),
        RealField(IDC_DZ, "Delta Z:", &m_dZ, length),
        FlagField(IDC_COPY_LOADS, "Copy attached loads", &m_bCopyLoads),
    };
    return d;
}

kyFormDesc kyExtrudeForm::Describe()
{
    static const char* const captions[] = {"Extrude Selected Nodes to Members", "Extrude Selected Members to Shells",
                                           "Extrude Selected Shells to Bricks"};
    // Modes other than 1 and 2 count as 0, which keeps the caption index inside the table: mode 7
    // gets the nodes caption. The member itself is left unchanged.
    const int mode = m_nMode == 1 || m_nMode == 2 ? m_nMode : 0;
    kyFormDesc d;
    d.caption = captions[mode];
    d.fields = {
        LabelField("Enter a distance list (e.g. 12, 3@20, 2@15)."),
        TextField(IDC_DISTANCES, "Distance list:", &m_strDistanceList),
        ChoiceField(IDC_DIRECTION, "Direction:", &m_nDirection, {"Global X", "Global Y", "Global Z"}),
        FlagField(IDC_MERGE, "Merge nodes and elements (recommended)", &m_bMerge),
    };
    // Index 1 is the distance list. A field inserted above it would take the unit label instead,
    // so change the index with the layout.
    d.fields[1].unit = LengthUnitLabel(m_pUnit);
    // Extruding nodes shows no delete box, so m_bDeleteSelected then keeps the value it had, 1 by
    // default.
    if (mode != 0)
        d.fields.push_back(
            FlagField(IDC_DELETE,
                      mode == 1 ? "Delete selected members after extrusion" : "Delete selected shells after extrusion",
                      &m_bDeleteSelected));
    return d;
}

kyFormDesc kyRevolveForm::Describe()
{
    kyFormDesc d;
    // Modes other than 1 are treated as members to shells.
    d.caption = m_nMode == 1 ? "Revolve Selected Shells to Bricks" : "Revolve Selected Members to Shells";
    d.fields = {
        GroupField("Revolve about Global Y"),
        RealField(IDC_START_ANGLE, "Start angle:", &m_dStartAngle, "deg"),
        RealField(IDC_END_ANGLE, "End angle:", &m_dEndAngle, "deg"),
        Ranged(UnsignedField(IDC_SEGMENTS, "Segments:", &m_nSegments), 1, 1000),
        EndGroupField(),
        FlagField(IDC_DELETE,
                  m_nMode == 1 ? "Delete selected shells after revolving" : "Delete selected members after revolving",
                  &m_bDeleteSelected),
        LabelField("Nodes will be merged automatically."),
    };
    // The end angle comes before the start angle here, the reverse of the layout.
    d.exchangeOrder = {IDC_END_ANGLE, IDC_START_ANGLE, IDC_SEGMENTS, IDC_DELETE};
    return d;
}
