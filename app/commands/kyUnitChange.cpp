#include "app/commands/kyUnitChange.h"

#include "app/shell/CMainDoc.h"

void ScaleGraphicScales(CViewSetting& v, const double f[kUnitCategoryCount])
{
    // A scale is a value of its quantity per model length; node size, member width, rigid link width and
    // stirrup spacing are drawn in pixels or as ratios and stay.
    const double length = f[UC_LENGTH];
    v.m_dAreaForceScale *= f[UC_SURFACE_PRESSURE] / length;
    v.m_dPointForceScale *= f[UC_FORCE] / length;
    v.m_dLineForceScale *= f[UC_LINEAR_FORCE] / length;
    v.m_dLineMomentScale *= f[UC_LINEAR_MOMENT] / length;
    v.m_dPointMomentScale *= f[UC_MOMENT] / length;
    v.m_dMassScale *= f[UC_FORCE] / length / length;
    v.m_dMassInertiaScale *= f[UC_FORCE] / length * length;
    v.m_dForceScale *= f[UC_FORCE] / length;
    v.m_dMomentScale *= f[UC_MOMENT] / length;
    v.m_dSupportSize *= length;
    v.m_dLocalAxesSize *= length;
    v.m_dReleaseSize *= length;
    v.m_dAsScale *= f[UC_DIMENSION] * f[UC_DIMENSION];
}

bool ChangeModelUnits(CMainDoc& doc, const kyUnit& next, bool mayConvert)
{
    const kyUnit old = doc.m_Unit;
    // What is converted: nothing of a locked model, else the categories the user ticked.
    kyUnit target = next;
    if (!mayConvert)
        for (int& c : target.convert)
            c = 0;
    bool clear = false;
    for (int k = 0; k < kUnitCategoryCount; ++k)
        if ((next.convert[k] != 0) != (old.convert[k] != 0) ||
            (target.convert[k] == 0 && next.unitIndex[k] != old.unitIndex[k]))
            clear = true;

    double factors[kUnitCategoryCount];
    GetConversionFactors(factors, old, target); // throws before anything is touched
    doc.ConvertUnits(old, target);
    doc.m_Unit = next;

    ScaleGraphicScales(doc.m_ViewSetting, factors);
    if (CMainDocFrame* frame = doc.Frame())
        frame->ForEachViewSetting([&factors](CViewSetting& v) { ScaleGraphicScales(v, factors); });

    doc.CheckPoint();
    doc.SetModifiedFlag(true);
    if (clear) {
        doc.ClearResult();
        doc.ClearConcreteResult();
        doc.ClearSteelResult();
    }
    doc.UpdateAllViews(-1);
    return clear;
}
