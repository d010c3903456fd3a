/*
 * Builds the two dialogs over the view's display settings: the graphic scales and the render
 * options. Each form is filled by Load from a CViewSetting, edited through the fields that
 * Describe binds to its members, and written back by Store. One fixed order of 17 scales ties
 * Scale to the view's settings, so Load and Store can be plain loops, and a new scale has to take
 * the same place on both sides. The render form copies member by member and turns the view's
 * fractions into percentages and back.
 */
#include "dialogs/core/forms/kyScaleForms.h"

#include "app/shell/CViewSetting.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

namespace {

// The block holds the ids of two dialogs, split by the blank line. An id has to be unique only
// within its own dialog: 3244 is the member width of the scales and also the brick percentage of
// the render options.
enum {
    IDC_AREA_FORCE = 3246,
    IDC_POINT_FORCE = 3068,
    IDC_LINEAR_FORCE = 3236,
    IDC_LINEAR_MOMENT = 3238,
    IDC_POINT_MOMENT = 3234,
    IDC_NODE = 3243,
    IDC_SUPPORT = 3245,
    IDC_LOCAL_AXES = 3247,
    IDC_RELEASE = 3248,
    IDC_SAVE_DEFAULTS = 3350,
    IDC_MEMBER_WIDTH = 3244,
    IDC_MASS = 3430,
    IDC_INERTIA = 3235,
    IDC_REINF_AREA = 3249,
    IDC_STIRRUP = 3250,
    IDC_RIGID_LINK = 3251,
    IDC_FORCE_DIAGRAM = 3069,
    IDC_MOMENT_DIAGRAM = 3237,
    IDC_RESET = 8080,

    IDC_RENDER_THICKNESS = 3215,
    IDC_MEMBER_PERCENT = 3216,
    IDC_BRICK_PERCENT = 3244,
    IDC_SHELL_PERCENT = 3241,
    IDC_RENDER = 3428,
    IDC_MEMBER_SLIDER = 1292,
    IDC_SHELL_SLIDER = 1284,
    IDC_BRICK_SLIDER = 1285,
};

// The edits that the Reset button refills. The save-defaults flag is left out, so its tick
// survives a Reset. Each id here needs a field in kyScaleForm::Describe, because the button looks
// up its text with at().
const int kScaleIds[] = {IDC_AREA_FORCE,    IDC_POINT_FORCE,   IDC_LINEAR_FORCE, IDC_LINEAR_MOMENT, IDC_POINT_MOMENT,
                         IDC_NODE,          IDC_SUPPORT,       IDC_LOCAL_AXES,   IDC_RELEASE,       IDC_MEMBER_WIDTH,
                         IDC_MASS,          IDC_INERTIA,       IDC_REINF_AREA,   IDC_STIRRUP,       IDC_RIGID_LINK,
                         IDC_FORCE_DIAGRAM, IDC_MOMENT_DIAGRAM};

} // namespace

double& kyScaleForm::Scale(int i)
{
    // The position carries the meaning: index 5 has to be the node size here and in CViewSetting
    // alike, so swapping or inserting entries on one side would load values into the wrong
    // members. The index is not checked and has to be 0 to 16.
    double* const scales[] = {&m_dAreaForceScale,    &m_dPointForceScale,     &m_dLinearForceScale,
                              &m_dLinearMomentScale, &m_dPointMomentScale,    &m_dNodeSize,
                              &m_dSupportSize,       &m_dLocalAxesSize,       &m_dReleaseSize,
                              &m_dMemberWidth,       &m_dMassScale,           &m_dInertiaScale,
                              &m_dReinfAreaScale,    &m_dStirrupSpacingScale, &m_dRigidLinkWidth,
                              &m_dForceDiagramScale, &m_dMomentDiagramScale};
    return *scales[i];
}

void kyScaleForm::Load(const CViewSetting& v)
{
    // Writes through the reference that Scale returns. kScaleCount must not exceed the entries of
    // the table in Scale, or the loop would run past its end.
    for (int i = 0; i < CViewSetting::kScaleCount; ++i)
        Scale(i) = v.Scale(i);
}

void kyScaleForm::Store(CViewSetting& v) const
{
    // Scale is non-const because Load writes through it. The cast serves reading alone; the form
    // stays unchanged.
    for (int i = 0; i < CViewSetting::kScaleCount; ++i)
        v.Scale(i) = const_cast<kyScaleForm*>(this)->Scale(i);
}

void kyScaleForm::Reset()
{
    // The constants below are stated in the English set, so the factors run from it to the model's
    // units. Without a unit record the target is that same set.
    kyUnit english;
    english.SetEnglish();
    // Every quantity converted: the model's convert boxes tell how its data followed a change of units.
    kyUnit target = m_pUnit ? *m_pUnit : english;
    for (int& c : target.convert)
        c = 1;
    double f[kUnitCategoryCount] = {};
    GetConversionFactors(f, english, target);
    const double length = f[UC_LENGTH], dimension = f[UC_DIMENSION], force = f[UC_FORCE];
    // Pixel sizes and the stirrup spacing scale take no factor; they come out the same in every
    // unit system.
    m_dNodeSize = 4.0;
    m_dMemberWidth = 1.0;
    m_dStirrupSpacingScale = 1.0;
    m_dRigidLinkWidth = 8.0;
    // A scale is the quantity drawn as one length unit, so its factor is the quantity's divided by
    // the length's. With a force factor of 4.448 and a length factor of 0.3048, the point force
    // scale becomes 4.448 * 5 / 0.3048, about 72.97.
    m_dAreaForceScale = f[UC_SURFACE_PRESSURE] * 60 / length;
    m_dPointForceScale = m_dForceDiagramScale = force * 5 / length;
    m_dLinearForceScale = f[UC_LINEAR_FORCE] * 0.2 / length;
    m_dPointMomentScale = m_dMomentDiagramScale = f[UC_MOMENT] * 30 / length;
    m_dLinearMomentScale = f[UC_LINEAR_MOMENT] / length;
    // These symbols are sized in model lengths, not pixels, so they take the length factor alone.
    m_dSupportSize = m_dLocalAxesSize = length;
    m_dReleaseSize = length * 0.5;
    // Length divides twice: once within the mass unit, force-sec^2 per length, and once for the
    // length that the mass is drawn as.
    m_dMassScale = force * 0.15544041450777205 / length / length;
    m_dInertiaScale = force * 12 / length * length;
    m_dReinfAreaScale = dimension * dimension;
}

kyFormDesc kyScaleForm::Describe()
{
    // The label is empty without a unit record; the dialog can still be described then, only with
    // blank units.
    auto unit = [this](int category) {
        return m_pUnit ? std::string(UnitNames[m_pUnit->unitIndex[category]]) : std::string();
    };
    const std::string length = unit(UC_LENGTH);
    // Reads as "this much is drawn as one length": with kip and ft it gives "[kip] = ft".
    auto per = [&](int category) { return "[" + unit(category) + "] = " + length; };
    auto scale = [](int id, const char* label, double* value, const std::string& u, double low, double high) {
        return Ranged(RealField(id, label, value, u), low, high);
    };
    kyFormDesc d;
    d.caption = "Graphic Scales";
    // The fields point straight at the members, so the form has to outlive the description. The
    // stirrup spacing scale starts at 1e-20 and the model-sized symbols at 1e-5, which keeps zero
    // out of them.
    d.fields = {
        GroupField("Load Scales"),
        scale(IDC_AREA_FORCE, "Area force:", &m_dAreaForceScale, per(UC_SURFACE_PRESSURE), 0, 1e10),
        scale(IDC_POINT_FORCE, "Point force:", &m_dPointForceScale, per(UC_FORCE), 0, 1e10),
        scale(IDC_LINEAR_FORCE, "Linear force:", &m_dLinearForceScale, per(UC_LINEAR_FORCE), 0, 1e10),
        scale(IDC_LINEAR_MOMENT, "Linear moment:", &m_dLinearMomentScale, per(UC_LINEAR_MOMENT), 0, 1e10),
        scale(IDC_POINT_MOMENT, "Point moment:", &m_dPointMomentScale, per(UC_MOMENT), 0, 1e10),
        scale(IDC_MASS, "Mass:", &m_dMassScale,
              kyFormat("[%s-sec^2/%s] = %s", unit(UC_FORCE).c_str(), length.c_str(), length.c_str()), 0, 1e20),
        scale(IDC_INERTIA, "Mass moment of inertia:", &m_dInertiaScale,
              kyFormat("[%s-sec^2-%s] = %s", unit(UC_FORCE).c_str(), length.c_str(), length.c_str()), 0, 1e20),
        scale(IDC_FORCE_DIAGRAM, "Force diagram:", &m_dForceDiagramScale, per(UC_FORCE), 0, 1e10),
        scale(IDC_MOMENT_DIAGRAM, "Moment diagram:", &m_dMomentDiagramScale, per(UC_MOMENT), 0, 1e10),
        scale(IDC_REINF_AREA, "Reinf. area:", &m_dReinfAreaScale, "[" + unit(UC_DIMENSION) + "^2] = " + length, 0,
              1e20),
        scale(IDC_STIRRUP, "Stirrup spacing:", &m_dStirrupSpacingScale, "", 1e-20, 1e20),
        EndGroupField(),
        ColumnField(),
        GroupField("Other Scales"),
        scale(IDC_NODE, "Node:", &m_dNodeSize, "Pixels", 1, 100),
        scale(IDC_MEMBER_WIDTH, "Member width:", &m_dMemberWidth, "Pixels", 1, 100),
        scale(IDC_RIGID_LINK, "Rigid link width:", &m_dRigidLinkWidth, "pixels", 1, 100),
        scale(IDC_SUPPORT, "Support/spring:", &m_dSupportSize, length, 1e-5, 1e20),
        scale(IDC_LOCAL_AXES, "Local axes:", &m_dLocalAxesSize, length, 1e-5, 1e20),
        scale(IDC_RELEASE, "Member release:", &m_dReleaseSize, length, 1e-5, 1e20),
        EndGroupField(),
        FlagField(IDC_SAVE_DEFAULTS, "Save as defaults for future use", &m_bSaveDefaults),
        ButtonField(IDC_RESET, "Reset",
                    [this](kyFormTexts& texts, kyDialogPort&) {
                        // Changes the members at once, before OK is pressed. The texts are then
                        // made from the members, so this call has to come before Texts().
                        Reset();
                        const kyFormTexts fresh = Texts();
                        for (const int id : kScaleIds)
                            texts[id] = fresh.at(id);
                    }),
    };
    // Differs from the layout above. It names the 17 scales and the save-defaults flag once each;
    // the Reset button holds no value and is absent.
    d.exchangeOrder = {IDC_AREA_FORCE,   IDC_POINT_FORCE,   IDC_LINEAR_FORCE,  IDC_LINEAR_MOMENT, IDC_POINT_MOMENT,
                       IDC_NODE,         IDC_SUPPORT,       IDC_LOCAL_AXES,    IDC_RELEASE,       IDC_SAVE_DEFAULTS,
                       IDC_MEMBER_WIDTH, IDC_MASS,          IDC_INERTIA,       IDC_REINF_AREA,    IDC_STIRRUP,
                       IDC_RIGID_LINK,   IDC_FORCE_DIAGRAM, IDC_MOMENT_DIAGRAM};
    return d;
}

void kyRenderForm::Load(const CViewSetting& v)
{
    m_bRender = v.m_bRender;
    m_bRenderThickness = v.m_bRenderThickness;
    // A fraction of 0.85 in the view shows as 85 in the edit.
    m_dMemberPercent = v.m_dMemberShrink * 100.0;
    m_dShellPercent = v.m_dShellShrink * 100.0;
    m_dBrickPercent = v.m_dBrickShrink * 100.0;
    m_nMemberTransparency = v.m_nMemberTransparency;
    m_nShellTransparency = v.m_nShellTransparency;
    m_nBrickTransparency = v.m_nBrickTransparency;
}

void kyRenderForm::Store(CViewSetting& v) const
{
    v.m_bRender = m_bRender;
    v.m_bRenderThickness = m_bRenderThickness;
    // Undoes the factor of Load, so 85 goes back as 0.85. The transparencies are whole numbers
    // from 0 to 100 and pass unscaled both ways.
    v.m_dMemberShrink = m_dMemberPercent / 100.0;
    v.m_dShellShrink = m_dShellPercent / 100.0;
    v.m_dBrickShrink = m_dBrickPercent / 100.0;
    v.m_nMemberTransparency = m_nMemberTransparency;
    v.m_nShellTransparency = m_nShellTransparency;
    v.m_nBrickTransparency = m_nBrickTransparency;
}

kyFormDesc kyRenderForm::Describe()
{
    // The 0 to 100 limit on the edit keeps the fraction that Store writes between 0 and 1.
    auto percent = [](int id, const char* label, double* value, const char* unit) {
        return Ranged(RealField(id, label, value, unit), 0, 100);
    };
    auto slider = [](int id, const char* label, int* value) { return Ranged(SliderField(id, label, value), 0, 100); };
    kyFormDesc d;
    d.caption = "Render Options";
    d.fields = {
        FlagField(IDC_RENDER, "Render", &m_bRender),
        FlagField(IDC_RENDER_THICKNESS, "Render thickness", &m_bRenderThickness),
        GroupField("Rendering Percentages"),
        percent(IDC_MEMBER_PERCENT, "Members:", &m_dMemberPercent, "% of length"),
        percent(IDC_SHELL_PERCENT, "Shells:", &m_dShellPercent, "% of size"),
        percent(IDC_BRICK_PERCENT, "Bricks:", &m_dBrickPercent, "% of size"),
        EndGroupField(),
        GroupField("Transparency"),
        slider(IDC_MEMBER_SLIDER, "Members:", &m_nMemberTransparency),
        slider(IDC_SHELL_SLIDER, "Shells:", &m_nShellTransparency),
        slider(IDC_BRICK_SLIDER, "Bricks:", &m_nBrickTransparency),
        EndGroupField(),
    };
    // Bricks come before shells among the percentages here, while the layout and the sliders have
    // shells first.
    d.exchangeOrder = {IDC_RENDER_THICKNESS, IDC_MEMBER_PERCENT, IDC_BRICK_PERCENT, IDC_SHELL_PERCENT,
                       IDC_RENDER,           IDC_MEMBER_SLIDER,  IDC_SHELL_SLIDER,  IDC_BRICK_SLIDER};
    return d;
}
