// The model view without its window: the view's display settings and camera, the displayed node
// positions, the display-list dispatcher with the builders of the model's geometry and boundary data, and
// the paint pass, all drawn through a kyDrawSink. The window (the wx view, or a test) supplies the sink,
// the repaint and the few things that need the frame.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "app/shell/CViewSetting.h"
#include "app/view/kvsDisplayLayer.h"
#include "app/view/kyDrawSink.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"

struct kyOverlay;
class CMainDoc;
struct kyCombResult;

// What the view logic needs of its window.
class kyViewWindow {
public:
    virtual ~kyViewWindow() = default;
    // Whether the window exists yet (the camera fits only then).
    virtual bool HasWindow() const = 0;
    // Paints now.
    virtual void Repaint() = 0;
    // Makes the view's rendering context current for a list build and returns the sink to compile into;
    // null when there is no context. EndDrawing releases it.
    virtual kyDrawSink* BeginDrawing() = 0;
    virtual void EndDrawing() = 0;
    // The main frame's active view is this one: the toolbar then shows its load combinations.
    virtual bool IsActiveView() const = 0;
    virtual void FillLoadCombinationBox() = 0;
    // A line in the command pane's history.
    virtual void AddHistoryLine(const std::string& line) = 0;
    // A message in pane 0 of the main frame's status bar.
    virtual void SetMessageText(const std::string& text) { (void)text; }
};

// A window position: client pixels with y down, and the window depth (smaller is nearer).
struct kyWinPoint {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A drawing-grid point with its window position (for snapping).
struct kyProjectedGridPoint {
    kyNd node;
    kyWinPoint win;
};

enum class kyPresetView { Front, Back, Left, Right, Top, Bottom, Isometric };

// The objects Zoom > Object can find, in the order of its dialog's list.
enum class kyZoomObject { Node = 0, Member = 1, Shell = 2, Brick = 3 };

// The status-bar texts of a view: model type, load combination (with the diagram component), solved state.
struct kyViewStatus {
    std::string modelType;
    std::string combination;
    std::string solved;
};

// The largest zoom factor: the largest single-precision float.
inline constexpr double kMaxZoom = 3.4028234663852886e38;

class CMainViewCore {
public:
    CMainViewCore(CMainDoc& doc, kyViewWindow* window);

    CMainDoc& Doc() { return m_Doc; }
    const CMainDoc& Doc() const { return m_Doc; }

    // Settings and camera (CMainViewCamera.cpp).
    // Takes the settings of another view of the document when given, else the document's; fits the camera
    // when the model has no nodes or the camera was never fitted.
    void InitViewSetting(const CViewSetting* otherView);
    // The start view of a model from a link file: turned and fitted.
    void ApplyLinkedStartView();
    void SetClientSize(int width, int height);
    int ClientWidth() const { return m_nClientWidth; }
    int ClientHeight() const { return m_nClientHeight; }
    // Projection and camera into the saved matrices; projected grid points.
    void SetupProjection();
    // A model point in the window by the saved matrices.
    kyWinPoint Project(const kyPoint& p) const;
    // Fits the camera to the model as seen with the current rotations.
    void ZoomExtent();
    void PushPreviousView();
    void ZoomAndCenter(double factor, const kyWinPoint& target, const kyWinPoint& point);
    // View menu commands. Each marks the document modified and repaints.
    void OnZoomExtent();
    void OnZoomPrevious();
    void OnZoomIn();
    void OnZoomOut();
    void OnPresetView(kyPresetView view);
    // axis 0 X, 1 Y, 2 Z; sign +1 or -1: five degrees.
    void OnRotate(int axis, int sign);
    // dx, dy -1, 0 or +1: a twentieth of the half-size.
    void OnPanStep(int dx, int dy);
    // Zoom > Object after its dialog: false (and the camera as it was) when the object does not exist,
    // the lookup's text then shown.
    bool OnZoomObject(kyZoomObject type, int id);
    void OnRestoreModel();
    // Mouse.
    void OnMouseWheel(int delta, int cursorX, int cursorY);
    // A dragged rectangle (any two corners) of the zoom window mode.
    void ZoomWindow(int x1, int y1, int x2, int y2);
    // A drag of the pan window mode.
    void PanWindow(int startX, int startY, int endX, int endY);
    // The real-time modes 2 pan, 3 zoom and 4 rotate: button down, then each move with the button held.
    void BeginRealTime(int x, int y);
    void RealTimeMove(int mode, int x, int y);
    // Middle-button pan in every mode.
    void BeginMiddlePan(int x, int y);
    void MiddlePanMove(int x, int y);
    void EndMiddlePan() { m_bMiddlePan = false; }
    bool IsMiddlePan() const { return m_bMiddlePan; }

    // Display lists (CMainViewLists.cpp, CMainViewBoundaryLists.cpp).
    void BuildDisplayLists(int mask);
    // The paint pass after the window's own steps (CMainViewPaint.cpp).
    void Paint(kyDrawSink& sink);
    // While the camera moves, frames leave out what costs most and shows least at speed: line smoothing, the
    // label lists and the lists' texts. The window turns it off when the camera rests, and paints again.
    void SetCameraMoving(bool on) { m_bCameraMoving = on; }
    bool CameraMoving() const { return m_bCameraMoving; }
    static bool DrawnWhileMoving(DisplayListSlot slot);
    // On, the lists of the model draw every element unselected and the selection is a layer of its own drawn
    // over the picture, which a change of the selection alone draws again over the picture kept; off, the
    // selected elements are drawn in their lists and a selection change builds those lists again (the
    // reference that the layer is measured and compared against).
    void SetSelectionLayer(bool on);
    bool SelectionLayer() const { return m_bSelectionLayer; }
    // The lists a change of the mask's kinds' selection builds (the mask itself without its Selection bit).
    int LayersOfSelectionChange(int mask) const;
    // Status texts of the frame's panes 1, 3 and 4.
    kyViewStatus StatusTexts() const;

    // A document colour as drawn: the background colour becomes its complement.
    kyRGB ColorOf(int index) const;
    kyRGBA ColorOf(int index, float alpha) const;
    // Index of a colour by its name (ColorItemNames); kyException for an unknown name.
    static int ColorIndex(const char* name);

public:
    CViewSetting m_ViewSetting;
    std::vector<kyNd> m_DeformedNodes;
    double m_dAnimationFactor = 1.0;
    int m_MouseMode = 5;
    std::array<int, 4> m_Viewport{};
    kyMatrix4 m_ModelviewMatrix{};
    kyMatrix4 m_ProjectionMatrix{};
    std::vector<kyProjectedGridPoint> m_ProjectedGridPoints;
    std::deque<kyNamedView> m_PreviousViews;
    int m_ptLastMouse[2] = {0, 0};

    // Paints the window now (commands that change what is shown end with it).
    void Repaint();

private:
    void Fit();
    void MarkModified();
    // Zoom by k, limited so the zoom stays within kMaxZoom; returns the factor applied.
    double LimitedZoom(double k);
    int SmallerSide() const;

    // Dispatcher steps.
    void MakeDeformedNodes();
    struct kyBuildFailure {
        std::string text;
        bool model = false; // a record of the model names a missing one
    };
    void RunBuilders(kyDrawSink& sink, int mask, kyBuildFailure& failure);
    void BuildGridPointList(kyDrawSink& sink);
    void BuildPathList(kyDrawSink& sink);
    void BuildCommentList(kyDrawSink& sink);
    void EmptyList(kyDrawSink& sink, DisplayListSlot slot);
    // The highlight of the selection (CMainViewSelection.cpp).
    void BuildSelectionLists(kyDrawSink& sink);
    void DrawSelection(kyDrawSink& sink);
    void DrawSeeThrough(kyDrawSink& sink);
    // The solids of a render pass: lit and offset, then outlined.
    static void DrawSolids(kyDrawSink& sink, DisplayListSlot slot, const kyRGB& outline);
    // The kinds of highlight, in the order of their lists in the paint pass (the sink's cover marks).
    enum kyHighlight { kShellLines, kBrickLines, kNodes, kMemberLines, kMemberSolids, kShellSolids, kBrickSolids };

public:
    // Builders: each compiles one list into the sink.
    void BuildNodeList(kyDrawSink& sink);
    void BuildMemberLineList(kyDrawSink& sink);
    void BuildShellLineList(kyDrawSink& sink);
    void BuildShellSolidList(kyDrawSink& sink);
    void BuildBrickLineList(kyDrawSink& sink);
    void BuildBrickSolidList(kyDrawSink& sink);
    // Members as section solids (CMainViewSolidLists.cpp).
    void BuildMemberSolidList(kyDrawSink& sink);
    void BuildSupportList(kyDrawSink& sink);
    void BuildSpringList(kyDrawSink& sink);
    void BuildConstraintList(kyDrawSink& sink);
    void BuildDiaphragmList(kyDrawSink& sink);
    void BuildReleaseList(kyDrawSink& sink);
    void BuildMeshModelList(kyDrawSink& sink);
    // Results along members (CMainViewDiagramLists.cpp).
    void BuildMemberForceDiagramList(kyDrawSink& sink);
    void BuildDeflectedShapeList(kyDrawSink& sink);
    void BuildRcEnvelopeList(kyDrawSink& sink);
    // Loads (CMainViewLoadLists.cpp).
    void BuildNodalLoadList(kyDrawSink& sink);
    void BuildMemberLoadList(kyDrawSink& sink);
    void BuildShellLoadList(kyDrawSink& sink);
    // The lists drawn only while the camera moves, when the lists they thin were built after them: the first
    // frame of a move builds them, not the first frame of the model.
    void BuildMovingLists(kyDrawSink& sink);
    void BuildAreaLoadList(kyDrawSink& sink);
    void BuildThermalLoadList(kyDrawSink& sink);
    // Annotations (CMainViewAnnotationLists.cpp).
    void BuildNodeAnnotationList(kyDrawSink& sink);
    void BuildMemberAnnotationList(kyDrawSink& sink);
    void BuildShellAnnotationList(kyDrawSink& sink);
    void BuildBrickAnnotationList(kyDrawSink& sink);
    void BuildMembraneResultantList(kyDrawSink& sink);
    void BuildBendingResultantList(kyDrawSink& sink);
    void BuildReactionList(kyDrawSink& sink);
    void BuildMeshAnnotationList(kyDrawSink& sink);
    // Result contours and design colouring (CMainViewContourLists.cpp).
    void BuildContourList(kyDrawSink& sink);
    void BuildPlateRcContourList(kyDrawSink& sink);
    void BuildUnityCheckList(kyDrawSink& sink);
    void BuildRcCheckList(kyDrawSink& sink);

    // Overlays at the end of the paint pass (CMainViewLegend.cpp).
    void DrawResultLegend(kyDrawSink& sink);
    void DrawPlateRcLegend(kyDrawSink& sink);
    // Lines 1 to 4 of the result legend, empty where a line is not shown (all when the shown combination has
    // no results to caption); m_nComb is kept within the results.
    std::array<std::string, 4> ResultCaptionLines();

private:
    // The active magnification is not 0: a deformed shape is shown.
    bool DeformedShown() const;
    // Which elements the drawing helpers draw, and in which pass (0 unselected colour, 1 selected).
    enum class kyPassMode {
        BySelection, // each by its flag: the selection drawn in the model's lists
        Unselected,  // all in the unselected colour: the model under the selection layer
        Selected,    // the selected only: the highlight
    };
    int Pass(int status) const;
    kyPassMode ListMode() const { return m_bSelectionLayer ? kyPassMode::Unselected : kyPassMode::BySelection; }
    void DrawNodes(kyDrawSink& sink);
    void DrawMemberSolids(kyDrawSink& sink);
    void DrawShellSolids(kyDrawSink& sink);
    void DrawBrickSolids(kyDrawSink& sink);
    void DrawMemberLines(kyDrawSink& sink, const std::vector<kyNd>& nodes, const kyRGB& c0, const kyRGB& c1);
    void DrawShellEdges(kyDrawSink& sink, const std::vector<kyNd>& nodes, const kyRGB& c0, const kyRGB& c1);
    void DrawBrickEdges(kyDrawSink& sink, const std::vector<kyNd>& nodes, const kyRGB& c0, const kyRGB& c1);
    void DrawMeshCurve(kyDrawSink& sink, const std::string& curveName);
    // The colour bar with its tick values at the left of the overlay.
    void DrawColourBar(kyDrawSink& sink, double lower, double upper);
    // What the colours of the design check mean.
    void DrawUnityKey(kyDrawSink& sink, const kyOverlay& o);
    // Labels at element centroids in the legend colour, over everything.
    void DrawContourLabels(kyDrawSink& sink, const std::vector<std::pair<kyPoint, double>>& labels, int category);
    // Inactive, hidden, or left out by "selected only".
    bool ContourSkips(int inactive, int status) const;
    kyPoint Displayed(int node) const;
    // The result of the view's load combination, which is brought within the results; null when none.
    const kyCombResult* CurrentCombResult();
    // One curve per member of the envelope kind (0 moment, 1 shear, 2 flexural and 3 shear reinforcement).
    void DrawRcEnvelopeCurves(kyDrawSink& sink, const kyRGB& color, double k, int kind, bool maximum);
    // Loads and annotations.
    bool LoadsHidden() const;
    kyRGBA LoadCaseColor(int index, int transparency);
    bool Annotated(int item) const { return m_ViewSetting.m_nAnnotate[item] != 0; }
    bool InAnnotateScope(int status) const;
    // The combination shown, when it has results; null otherwise.
    const kyCombResult* ShownResult() const;
    void DrawAxisLabels(kyDrawSink& sink, const std::array<kyPoint, 3>& tips);
    void AnnotateMeshCurve(kyDrawSink& sink, const std::string& curveName);
    void BuildShellResultantList(kyDrawSink& sink, DisplayListSlot slot, bool bending);
    template <typename CaseBegins, typename Load> void EachSurfaceLoad(CaseBegins&& caseBegins, Load&& load);

    CMainDoc& m_Doc;
    kyViewWindow* m_pWindow;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    bool m_bMiddlePan = false;
    // A failed build is being mended: another failure only reports.
    bool m_bRepairing = false;
    // The failure said last, and of which state of the model's undo history.
    std::string m_strSaidFailure;
    unsigned long m_nSaidState = 0;
    int m_nBuilds = 0;
    bool m_bCameraMoving = false;

    bool m_bMovingLoadsStale = false;
    bool m_bSelectionLayer = true;
    kyPassMode m_PassMode = kyPassMode::Unselected;
    // What a picture was drawn of: a kept picture serves a paint of the same.
    struct kyFrameKey {
        kyMatrix4 projection{}, modelview{};
        int width = 0, height = 0;
        CViewSetting settings;
        std::vector<unsigned long> colors;
        unsigned long lists = 0; // m_nListBuilds
        bool operator==(const kyFrameKey&) const = default;
    };
    kyFrameKey FrameKey() const;
    // Builds of any list but the selection's.
    unsigned long m_nListBuilds = 0;
    bool m_bFrameKept = false;
    kyFrameKey m_KeptFrame;
};
