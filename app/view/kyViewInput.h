// What the left button, the keys and the pointer do in a model view beyond the camera: the mouse modes of
// drawing, query, distance and point pick, the snaps of point entry (nodes, grid points, fractions of
// members, perpendicular feet), the element made when enough points are entered, and the feedback drawn
// over the picture (rubber lines, snap marker, coordinates of the point under the pointer).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/CPoint.h"
#include "tools/kyElementRecords.h"

class CMainDoc;
class CMainViewCore;
class CkvsCommandPane;

namespace ViewMouseMode {
inline constexpr int ZoomWindow = 0;
inline constexpr int PanWindow = 1;
inline constexpr int Select = 5;
inline constexpr int DrawNode = 8;
inline constexpr int DrawMember = 9;
inline constexpr int DrawShell4 = 10;
inline constexpr int DrawBrick = 11;
inline constexpr int Query = 12;
inline constexpr int DrawAreaLoad = 13;
inline constexpr int DrawDiaphragm = 14;
inline constexpr int LineSelect = 15;
inline constexpr int Distance = 30;
inline constexpr int PointPick = 31;
} // namespace ViewMouseMode

inline constexpr const char* kNodePrompt = "Enter nodal coordinates: ";
inline constexpr const char* kPointPrompt = "Enter node ID or nodal coordinates: ";

// What the input needs of its window.
class kyViewInputWindow {
public:
    virtual ~kyViewInputWindow() = default;
    virtual CkvsCommandPane* Pane() = 0;
    virtual void AddHistoryLine(const std::string& line) = 0;
    // Pane 0 and pane 2 of the status bar.
    virtual void SetMessageText(const std::string& text) = 0;
    virtual void SetCoordinateText(const std::string& text) = 0;
    // A command to the main frame, run after the current event.
    virtual void PostCommand(int id) = 0;
    // The results grid's information lines of one entity (code 29 node, 30 member, 31 shell4, 32 brick).
    virtual void ShowQuery(int code, int entity) = 0;
    virtual void Repaint() = 0;
    // The area-load dialog: the load each area drawn gets (system, direction, distribution, value) and the
    // index of its load case. False when cancelled.
    virtual bool AskAreaLoad(kyAreaload& load, int& loadCase)
    {
        (void)load, (void)loadCase;
        return false;
    }
    // The diaphragm dialog: four picked nodes per diaphragm, or one level diaphragm per selected node in the
    // plane (0 XZ, 1 YZ, 2 XY). False when cancelled.
    virtual bool AskDiaphragm(bool& picked, int& plane)
    {
        (void)picked, (void)plane;
        return false;
    }
};

// A point the pointer snaps to.
struct kySnap {
    enum class Kind { Node, Grid, Fraction, Perpendicular } kind = Kind::Node;
    kyNd node; // the node hit (Node), else number -1 and the point
    int numerator = 0, denominator = 0;
    CPoint win;
};

// The view's rubber lines and snap marker in window pixels (y down), drawn over the picture.
struct kyInputOverlay {
    std::vector<std::pair<CPoint, CPoint>> lines;
    std::optional<CPoint> snapMarker;
    double markerSize = 8.0;
};

// A new element of the document's current material (and section or thickness) on the first nodes given,
// in their order.
kyBm DrawnMember(const CMainDoc& doc, int number, const std::vector<kyNd>& nodes);
kyShell4 DrawnShell4(const CMainDoc& doc, int number, const std::vector<kyNd>& nodes);
kyBrick DrawnBrick(const CMainDoc& doc, int number, const std::vector<kyNd>& nodes);

// One level diaphragm of the type (1 XZ, 2 YZ, 3 XY) for each selected node, which is unselected; how many.
int AddLevelDiaphragms(CMainDoc& doc, int type);

// The element made, or the distance measured, when the entered points are enough for the mode.
// The created flag says that the last point made a new node.
void CompleteDrawStep(CMainDoc& doc, int mode, bool created, const std::function<void(const std::string&)>& status);

class kyViewInput {
public:
    kyViewInput(CMainViewCore& view, kyViewInputWindow& window, int& mouseMode);

    // The mode commands and snap switches; false for any other id. CheckOf: -1 no check mark, else 0 or 1.
    bool RunCommand(int id);
    int CheckOf(int id) const;
    static bool IsInputCommand(int id);

    // The left button in the modes of point entry, query, distance and point pick; false in the others.
    bool OnLButtonDown(int x, int y);
    // A deformed shape is on screen and the mode is not a camera mode: the question; true when the click
    // should go no further.
    bool RefusedInDeformedShape();
    // The coordinates under the pointer, the snap marker and the rubber lines.
    void OnMouseMove(int x, int y);
    // Escape: in the select mode the selection goes (Unselect All); elsewhere back to select.
    void OnEscape();
    // The right button: true when the context menu is to open.
    bool OnRButtonDown();

    kyInputOverlay Overlay() const;
    std::optional<kySnap> FindSnap(int x, int y) const;

    std::array<bool, 8> m_bSnapFraction{};
    bool m_bSnapPerpendicular = false;

private:
    void EnterPoint(int x, int y);
    void Distance(int x, int y);
    void Query(int x, int y);
    void PointPick(int x, int y);
    void SetPrompt(const char* prompt);
    CkvsCommandPane* Pane();
    CMainDoc& Doc();
    kyNd Entered(const kyNd& n);

    CMainViewCore& m_View;
    kyViewInputWindow& m_Window;
    int& m_Mode;
    CPoint m_ptCursor;
    bool m_bCursorIn = false;
    std::optional<kySnap> m_Snap;
};
