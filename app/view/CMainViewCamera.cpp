/*
 * Keeps the camera of the view as pan, three angles, zoom and model size, and turns it into
 * matrices and window coordinates. Commands change these values, and many first push the old
 * camera so that OnZoomPrevious can bring it back. SetupProjection builds the matrices and
 * viewport from the current values, and Project reads what it left, so it must run after a camera
 * change before points are projected. Pan is counted in model sizes and applied after zoom, which
 * is why zooming commands scale the pan by the same factor.
 */
#include <algorithm>
#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The queue of earlier cameras keeps this many; a long session of wheel turns would grow it without end.
constexpr std::size_t kMaxPreviousViews = 1000;

// Matrices are stored by columns: the element at a row and column is m[column * 4 + row], so a
// translation sits in 12, 13 and 14.
kyMatrix4 identity()
{
    kyMatrix4 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0;
    return m;
}

// Gives a times b, which acts on a point with b first and a second.
kyMatrix4 multiply(const kyMatrix4& a, const kyMatrix4& b)
{
    kyMatrix4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = s;
        }
    return r;
}

// Maps l to -1 and r to 1, and likewise for the other two pairs. The two values of a pair must
// differ, or the division has a zero divisor.
kyMatrix4 ortho(double l, double r, double b, double t, double n, double f)
{
    kyMatrix4 m{};
    m[0] = 2.0 / (r - l);
    m[5] = 2.0 / (t - b);
    m[10] = -2.0 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1.0;
    return m;
}

kyMatrix4 translation(double x, double y, double z)
{
    kyMatrix4 m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

kyMatrix4 scaling(double s)
{
    kyMatrix4 m = identity();
    m[0] = m[5] = m[10] = s;
    return m;
}

// Right-handed turn by degrees about a global axis, as the fixed-function pipeline turns.
kyMatrix4 rotation(double degrees, int axis)
{
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    kyMatrix4 m = identity();
    // The two axes that turn follow the given one in cyclic order: axis 2 gives i = 0 and j = 1,
    // so 90 degrees takes X to Y.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m[i * 4 + i] = c;
    m[j * 4 + j] = c;
    m[i * 4 + j] = s;
    m[j * 4 + i] = -s;
    return m;
}

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

} // namespace

// Only stores the size; the matrices and viewport take it up at the next SetupProjection.
void CMainViewCore::SetClientSize(int width, int height)
{
    m_nClientWidth = width;
    m_nClientHeight = height;
}

// Pixel distances are divided by this, so it never drops below 1, even for a window of zero size.
int CMainViewCore::SmallerSide() const
{
    return std::max(1, std::min(m_nClientWidth, m_nClientHeight));
}

void CMainViewCore::Repaint()
{
    if (m_pWindow)
        m_pWindow->Repaint();
}

void CMainViewCore::MarkModified()
{
    m_Doc.SetModifiedFlag(true);
}

// Changes the zoom and returns the factor that was really applied. At half the limit, a request
// for 4 sets the limit and returns 2. Callers that scale the pan must use the returned value, or
// the picture would shift once the limit is reached.
double CMainViewCore::LimitedZoom(double k)
{
    double& zoom = m_ViewSetting.m_dZoom;
    if (zoom * k > kMaxZoom) {
        k = kMaxZoom / zoom;
        zoom = kMaxZoom;
    } else {
        zoom *= k;
    }
    return k;
}

void CMainViewCore::SetupProjection()
{
    const CViewSetting& v = m_ViewSetting;
    const double a = v.m_dModelSize > 0.0 ? v.m_dModelSize : 2.0;
    const double w = std::max(1, m_nClientWidth), h = std::max(1, m_nClientHeight);
    // Half the depth range grows with the zoom, because the model is scaled before projection and
    // would otherwise be cut by the near and far planes.
    double e = v.m_dZoom * a * 100.0;
    const double zmax = std::max(std::fabs(m_Doc.m_ptBoxMin[2]), std::fabs(m_Doc.m_ptBoxMax[2]));
    e = std::max(e, 2.0 * v.m_dZoom * zmax);
    // The shorter side always spans -a to a and the longer one is widened to keep proportions: a
    // window of 800 by 400 shows -2a to 2a across.
    m_ProjectionMatrix =
        h < w ? ortho(-a * w / h, a * w / h, -a, a, -e, e) : ortho(-a, a, -a * h / w, a * h / w, -e, e);
    // The viewport reaches one pixel beyond the client area on each side.
    m_Viewport = {-1, -1, static_cast<int>(w) + 2, static_cast<int>(h) + 2};
    // The order matters: a point is turned about Z, then Y, then X, then scaled and last moved.
    // Pan therefore runs along the screen axes whatever the angles are.
    kyMatrix4 m = translation(a * v.m_dPanX, a * v.m_dPanY, 0.0);
    m = multiply(m, scaling(v.m_dZoom));
    m = multiply(m, rotation(v.m_dRotX, 0));
    m = multiply(m, rotation(v.m_dRotY, 1));
    m = multiply(m, rotation(v.m_dRotZ, 2));
    m_ModelviewMatrix = m;
    // The grid points are projected with the matrices just set, so this has to stay at the end.
    m_ProjectedGridPoints.clear();
    if (v.m_bDrawingGrid)
        for (const kyNd& g : m_Doc.m_GridPoints)
            m_ProjectedGridPoints.push_back({g, Project(kyPoint(g.x, g.y, g.z))});
}

// Returns window coordinates with y counted downwards from the top and depth from 0 to 1 between
// the near and far planes. In a client 800 wide, a clip x of 0 gives -1 + 802 / 2 = 400, the
// middle.
kyWinPoint CMainViewCore::Project(const kyPoint& p) const
{
    const double in[4] = {p.x, p.y, p.z, 1.0};
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r) {
        eye[r] = 0.0;
        for (int k = 0; k < 4; ++k)
            eye[r] += m_ModelviewMatrix[k * 4 + r] * in[k];
    }
    for (int r = 0; r < 4; ++r) {
        clip[r] = 0.0;
        for (int k = 0; k < 4; ++k)
            clip[r] += m_ProjectionMatrix[k * 4 + r] * eye[k];
    }
    const double w = clip[3] != 0.0 ? clip[3] : 1.0;
    kyWinPoint out;
    out.x = m_Viewport[0] + m_Viewport[2] * (clip[0] / w + 1.0) / 2.0;
    const double up = m_Viewport[1] + m_Viewport[3] * (clip[1] / w + 1.0) / 2.0;
    out.y = m_nClientHeight - up;
    out.z = (clip[2] / w + 1.0) / 2.0;
    return out;
}

void CMainViewCore::Fit()
{
    if (!m_pWindow || !m_pWindow->HasWindow())
        return;
    CViewSetting& v = m_ViewSetting;
    // The box is measured under the current angles, so a caller that turns the model must set them
    // before calling Fit.
    m_Doc.CalcRotatedBoundingBox(v.m_dRotX, v.m_dRotY, v.m_dRotZ);
    const auto& lo = m_Doc.m_ptBoxMin;
    const auto& hi = m_Doc.m_ptBoxMax;
    // The larger of width and height rules. Depth is used only when both are zero, as for a line
    // seen end on.
    double c = std::max(std::fabs(hi[0] - lo[0]), std::fabs(hi[1] - lo[1]));
    if (c == 0.0)
        c = std::fabs(hi[2] - lo[2]);
    // A single point has no size: give it one so that it is centred rather than sent to infinity.
    if (!(c > 0.0) || !std::isfinite(c))
        c = 1.0;
    v.m_dModelSize = c;
    // Pan cancels the scaled centre: with centre 10 and size 20 it is -0.9, and 10 * 1.8 - 20 *
    // 0.9 = 0. The 1.8 here must match the zoom set below.
    v.m_dPanX = -(lo[0] + hi[0]) / 2.0 / c * 1.8;
    v.m_dPanY = -(lo[1] + hi[1]) / 2.0 / c * 1.8;
    // The shorter window side spans two model sizes, so 1.8 fills nine tenths of it.
    v.m_dZoom = 1.8;
}

// Stores no earlier camera itself; OnZoomExtent and OnPresetView push one before they call it.
void CMainViewCore::ZoomExtent()
{
    MarkModified();
    Fit();
    Repaint();
}

void CMainViewCore::InitViewSetting(const CViewSetting* otherView)
{
    m_ViewSetting = otherView ? *otherView : m_Doc.m_ViewSetting;
    // A stored camera that was never fitted (no model size) would show an arbitrary piece of the model.
    if (m_Doc.m_Nodes.empty() || !(m_ViewSetting.m_dModelSize > 0.0))
        Fit();
}

// Acts only when the creator text contains the marker. The angles are set before Fit because the
// box depends on them.
void CMainViewCore::ApplyLinkedStartView()
{
    if (m_Doc.m_strCreator.find("Revit-Link") == std::string::npos)
        return;
    m_ViewSetting.m_dRotX = 45.0;
    m_ViewSetting.m_dRotY = -30.0;
    Fit();
}

// Stores the camera values alone, not the display options. The newest is at the back, and once the
// limit is passed the oldest leaves from the front.
void CMainViewCore::PushPreviousView()
{
    const CViewSetting& v = m_ViewSetting;
    kyNamedView n;
    n.Tx = v.m_dPanX;
    n.Ty = v.m_dPanY;
    n.Rx = v.m_dRotX;
    n.Ry = v.m_dRotY;
    n.Rz = v.m_dRotZ;
    n.Zoom = v.m_dZoom;
    n.extent = v.m_dModelSize;
    m_PreviousViews.push_back(n);
    if (m_PreviousViews.size() > kMaxPreviousViews)
        m_PreviousViews.pop_front();
}

// Moves the window point towards the target and zooms. The shorter side equals two pan units, so
// 100 pixels of 400 add 0.5; y has the opposite sign because window y runs down. The point meets
// the target when the target is the window centre or the factor is 1.
void CMainViewCore::ZoomAndCenter(double factor, const kyWinPoint& target, const kyWinPoint& point)
{
    factor = LimitedZoom(factor);
    const double m = SmallerSide();
    CViewSetting& v = m_ViewSetting;
    v.m_dPanX = (v.m_dPanX + (target.x - point.x) / m * 2.0) * factor;
    v.m_dPanY = (v.m_dPanY - (target.y - point.y) / m * 2.0) * factor;
}

void CMainViewCore::OnZoomExtent()
{
    PushPreviousView();
    ZoomExtent();
}

void CMainViewCore::OnZoomPrevious()
{
    if (m_PreviousViews.empty()) {
        if (m_pWindow)
            m_pWindow->AddHistoryLine("There is no previous zoom");
        return;
    }
    // Copied before the pop, which destroys the stored element. The camera being left is not
    // pushed, so this step cannot be taken forward again.
    const kyNamedView n = m_PreviousViews.back();
    m_PreviousViews.pop_back();
    CViewSetting& v = m_ViewSetting;
    v.m_dPanX = n.Tx;
    v.m_dPanY = n.Ty;
    v.m_dRotX = n.Rx;
    v.m_dRotY = n.Ry;
    v.m_dRotZ = n.Rz;
    v.m_dZoom = n.Zoom;
    v.m_dModelSize = n.extent;
    MarkModified();
    Repaint();
}

void CMainViewCore::OnZoomIn()
{
    MarkModified();
    PushPreviousView();
    // Scaling the pan with the zoom keeps the middle of the picture in place; at the zoom limit
    // the factor is 1 and nothing moves.
    const double k = LimitedZoom(1.25);
    m_ViewSetting.m_dPanX *= k;
    m_ViewSetting.m_dPanY *= k;
    Repaint();
}

void CMainViewCore::OnZoomOut()
{
    MarkModified();
    PushPreviousView();
    // 0.8 is the inverse of 1.25, so this undoes one full step of OnZoomIn. Shrinking needs no
    // check against the upper limit.
    m_ViewSetting.m_dZoom *= 0.8;
    m_ViewSetting.m_dPanX *= 0.8;
    m_ViewSetting.m_dPanY *= 0.8;
    Repaint();
}

void CMainViewCore::OnPresetView(kyPresetView view)
{
    struct Angles {
        double x, y, z;
    };
    // By view: Z vertical, then Y vertical.
    static const Angles table[7][2] = {
        {{-90, 0, 0}, {0, 0, 0}},     {{-90, 0, 180}, {0, 180, 0}}, {{-90, 0, 90}, {0, 90, 0}},
        {{-90, 0, -90}, {0, -90, 0}}, {{0, 0, 0}, {90, 0, 0}},      {{180, 0, 0}, {-90, 0, 0}},
        {{-70, 0, 20}, {45, -30, 0}},
    };
    PushPreviousView();
    // The enum value is the row number, so the rows must keep the order of kyPresetView and a new
    // view needs a new row.
    const Angles& a = table[static_cast<int>(view)][m_Doc.m_bZVertical ? 0 : 1];
    m_ViewSetting.m_dRotX = a.x;
    m_ViewSetting.m_dRotY = a.y;
    m_ViewSetting.m_dRotZ = a.z;
    ZoomExtent();
}

void CMainViewCore::OnRotate(int axis, int sign)
{
    MarkModified();
    PushPreviousView();
    // An axis outside 0 to 2 is clamped to the nearest valid one, and each call turns by 5
    // degrees.
    double* angles[3] = {&m_ViewSetting.m_dRotX, &m_ViewSetting.m_dRotY, &m_ViewSetting.m_dRotZ};
    *angles[std::clamp(axis, 0, 2)] += sign * 5.0;
    Repaint();
}

void CMainViewCore::OnPanStep(int dx, int dy)
{
    MarkModified();
    PushPreviousView();
    // A step of 0.05 is 2.5 percent of the shorter side, or 10 pixels of 400.
    m_ViewSetting.m_dPanX += dx * 0.05;
    m_ViewSetting.m_dPanY += dy * 0.05;
    Repaint();
}

bool CMainViewCore::OnZoomObject(kyZoomObject type, int id)
{
    std::vector<kyPoint> corners;
    // All lookups come before the first change, so a record that cannot be found leaves the camera
    // and the modified flag untouched. The corners come from the undeformed nodes.
    try {
        auto add = [&](const auto& nodes) {
            for (const kyNd& n : nodes)
                corners.emplace_back(n.x, n.y, n.z);
        };
        switch (type) {
        case kyZoomObject::Node: {
            kyNd n;
            GetRecordById(n, m_Doc.m_Nodes, id);
            corners.emplace_back(n.x, n.y, n.z);
            break;
        }
        case kyZoomObject::Member: {
            kyBm b;
            GetRecordById(b, m_Doc.m_Members, id);
            kyNd nodes[2];
            GatherElementNodes(nodes, m_Doc.m_Nodes, b);
            add(nodes);
            break;
        }
        case kyZoomObject::Shell: {
            kyShell4 s;
            GetRecordById(s, m_Doc.m_Shell4s, id);
            kyNd nodes[4];
            GatherElementNodes(nodes, m_Doc.m_Nodes, s);
            add(nodes);
            break;
        }
        case kyZoomObject::Brick: {
            kyBrick b;
            GetRecordById(b, m_Doc.m_Bricks, id);
            kyNd nodes[8];
            GatherElementNodes(nodes, m_Doc.m_Nodes, b);
            add(nodes);
            break;
        }
        }
    } catch (const kyException& e) {
        show(e.message);
        return false;
    }
    MarkModified();
    const kyWinPoint centre{static_cast<double>(m_nClientWidth / 2), static_cast<double>(m_nClientHeight / 2), 0.0};
    if (type == kyZoomObject::Node) {
        // Project needs matrices that fit the current camera, so they are rebuilt first. A node
        // has no size, hence the factor of 1.
        SetupProjection();
        ZoomAndCenter(1.0, centre, Project(corners[0]));
    } else {
        // Each round projects the corners afresh, zooms and centres, and the loop ends early once
        // their mean lies within two pixels of the window centre in both directions.
        for (int round = 0; round < 5; ++round) {
            SetupProjection();
            std::vector<kyWinPoint> win;
            kyWinPoint mean;
            for (const kyPoint& p : corners) {
                win.push_back(Project(p));
                mean.x += win.back().x / corners.size();
                mean.y += win.back().y / corners.size();
            }
            if (std::fabs(mean.x - centre.x) < 2.0 && std::fabs(mean.y - centre.y) < 2.0)
                break;
            auto dist = [&](int i, int j) { return std::hypot(win[i].x - win[j].x, win[i].y - win[j].y); };
            // The size on screen is the length of a member, the longer diagonal of a shell, or for
            // a brick the larger distance from corner 7 to corners 0 and 1.
            double L = 0.0;
            if (type == kyZoomObject::Member)
                L = dist(0, 1);
            else if (type == kyZoomObject::Shell)
                L = std::max(dist(0, 2), dist(1, 3));
            else
                L = std::max(dist(7, 0), dist(7, 1));
            // Cut to whole pixels: with a side of 400, a length of 100.7 becomes 100 and the
            // factor 4. Below one pixel, as for a member seen end on, the factor stays 1 and no
            // division by zero occurs.
            const int whole = static_cast<int>(L);
            const double factor = whole > 0 ? static_cast<double>(SmallerSide()) / whole : 1.0;
            ZoomAndCenter(factor, centre, mean);
        }
    }
    Repaint();
    return true;
}

// Resets the display options and fits the model again, but leaves the rotation angles as they are.
void CMainViewCore::OnRestoreModel()
{
    CViewSetting& v = m_ViewSetting;
    v.m_nContourMode = 3;
    v.m_dDeflectionScale = 0.0;
    v.m_nLocalDeflection = 0;
    v.m_bHideUndeformed = 0;
    v.m_bHideDeformed = 0;
    v.m_dModeShapeScale = 0.0;
    v.m_nDiagramMode = 2;
    v.m_nAnnotate.fill(0);
    v.m_nAnnotateScope = 0;
    v.m_nRcEnvelopeItem = 0;
    v.m_dMemberShrink = 0.0;
    v.m_dShellShrink = 0.0;
    v.m_bRenderThickness = 0;
    v.m_dBrickShrink = 0.0;
    v.m_bRender = 0;
    v.m_nMemberTransparency = 0;
    v.m_nShellTransparency = 0;
    v.m_nBrickTransparency = 0;
    v.m_nLoadTransparency = 0;
    v.m_nAreaLoadTransparency = 20;
    v.m_bUnityCheck = 0;
    v.m_bDiaphragmRender = 1;
    v.m_bMeshModel = 1;
    ZoomExtent();
    // Builders read the settings while they run, so the lists must be rebuilt after the resets and
    // painted again.
    BuildDisplayLists(DisplayLayer::All);
    Repaint();
}

void CMainViewCore::OnMouseWheel(int delta, int cursorX, int cursorY)
{
    MarkModified();
    PushPreviousView();
    double k = delta > 0 ? 1.1 : 1.0 / 1.1;
    const double d = delta > 0 ? 0.1 : -0.1;
    k = LimitedZoom(k);
    const double m = SmallerSide();
    const double cx = m_nClientWidth / 2, cy = m_nClientHeight / 2;
    CViewSetting& v = m_ViewSetting;
    // Shifts the pan so that the point under the cursor stays nearly in place. With a side of 400,
    // pan 0 and the cursor 100 pixels right of centre, a forward turn gives -0.055; the point at
    // 0.5 lands at 0.55 - 0.055 = 0.495, one pixel off.
    v.m_dPanX = (v.m_dPanX + (cx - cursorX) * d / m * 2.0) * k;
    v.m_dPanY = (v.m_dPanY - (cy - cursorY) * d / m * 2.0) * k;
    Repaint();
}

void CMainViewCore::ZoomWindow(int x1, int y1, int x2, int y2)
{
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    // The corners may come in any order. A rectangle without width or height only repaints, which
    // also avoids a zero divisor below.
    if (right > left && bottom > top) {
        PushPreviousView();
        // The smaller ratio keeps the whole rectangle visible: 200 by 200 in a window of 800 by
        // 400 gives min(4, 2) = 2.
        double k = std::min(static_cast<double>(m_nClientWidth) / (right - left),
                            static_cast<double>(m_nClientHeight) / (bottom - top));
        k = LimitedZoom(k);
        const double m = SmallerSide();
        const int ccx = m_nClientWidth / 2, ccy = m_nClientHeight / 2;
        const int rcx = (left + right) / 2, rcy = (top + bottom) / 2;
        CViewSetting& v = m_ViewSetting;
        v.m_dPanX = ((ccx - rcx) / m * 2.0 + v.m_dPanX) * k;
        v.m_dPanY = (v.m_dPanY - (ccy - rcy) / m * 2.0) * k;
    }
    Repaint();
}

void CMainViewCore::PanWindow(int startX, int startY, int endX, int endY)
{
    // A drag without movement returns before the push, so it leaves no useless entry among the
    // earlier cameras.
    if (startX == endX && startY == endY)
        return;
    PushPreviousView();
    const double m = SmallerSide();
    m_ViewSetting.m_dPanX += (endX - startX) / m * 2.0;
    m_ViewSetting.m_dPanY += (startY - endY) / m * 2.0;
    Repaint();
}

// Pushes once for the whole drag; RealTimeMove pushes nothing, so one OnZoomPrevious takes back
// the entire movement.
void CMainViewCore::BeginRealTime(int x, int y)
{
    m_ptLastMouse[0] = x;
    m_ptLastMouse[1] = y;
    PushPreviousView();
}

void CMainViewCore::RealTimeMove(int mode, int x, int y)
{
    CViewSetting& v = m_ViewSetting;
    const double m = SmallerSide();
    const int lx = m_ptLastMouse[0], ly = m_ptLastMouse[1];
    if (mode == 2) {
        v.m_dPanX += (x - lx) / m * 2.0;
        v.m_dPanY -= (y - ly) / m * 2.0;
    } else if (mode == 3) {
        // A drag down past a fifth of the height would turn the factor negative and mirror the model.
        const double k = std::max(0.05, (ly - y) * 5.0 / std::max(1, m_nClientHeight) + 1.0);
        // Moving up 10 pixels in a height of 500 gives 10 * 5 / 500 + 1 = 1.1.
        LimitedZoom(k);
    } else if (mode == 4) {
        // A sideways drag turns the model about its own vertical axis, half a degree per pixel.
        if (m_Doc.m_bZVertical)
            v.m_dRotZ += (x - lx) * 0.5;
        else
            v.m_dRotY += (x - lx) * 0.5;
        v.m_dRotX += (y - ly) * 0.5;
    } else {
        return;
    }
    // The position is stored after each handled move, so the next call measures only the new
    // distance. An unknown mode returns earlier and leaves it alone.
    m_ptLastMouse[0] = x;
    m_ptLastMouse[1] = y;
    Repaint();
}

void CMainViewCore::BeginMiddlePan(int x, int y)
{
    m_bMiddlePan = true;
    m_ptLastMouse[0] = x;
    m_ptLastMouse[1] = y;
    PushPreviousView();
}

void CMainViewCore::MiddlePanMove(int x, int y)
{
    // Moves are ignored unless the flag set by BeginMiddlePan is on; mode 2 is the panning branch
    // of RealTimeMove.
    if (m_bMiddlePan)
        RealTimeMove(2, x, y);
}
