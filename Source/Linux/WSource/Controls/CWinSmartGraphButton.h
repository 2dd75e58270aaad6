// An owner-drawn button that is a small live graph: it holds a temporary
// preview graph, draws it over its whole face through an off-screen image
// and hands it the mouse, so that the user can click, drag and select
// inside the graph of a dialog. The graph's logical unit is an inch of 72
// pixels, so the graph always fills the button.
//
// The button never captures the mouse and never reports a click to its
// dialog. Without a graph (before one is made, or when the graph named
// none) its face stays empty and it ignores the mouse. When it goes, it
// deletes its own graph with what belongs to it among the temporary
// objects; another dialog's preview stays.
#pragma once

#include "CButton.h"
#include "GRealRect.h"

#include <vector>

class GXPlatformDlg;
class GUIGraph2D;
struct SColumnOptions;

class CWinSmartGraphButton : public CButton
{
public:
    // Button kinds of SendMouseEvent.
    static constexpr int kNoButton = 0;
    static constexpr int kLeftButton = 1;
    // Pixels per logical unit.
    static constexpr double kPixelsPerUnit = 72.0;

    explicit CWinSmartGraphButton(QWidget* parent = nullptr);
    ~CWinSmartGraphButton() override;

    // A preview graph of the value lists (passed on unchanged), sized to the
    // button and hosted for the host object, autoscaled by the mode; kept
    // and returned.
    GUIGraph2D* CreatePreviewGraph(GXPlatformDlg* host, const std::vector<std::vector<double>>& valueLists,
                                   const std::vector<SColumnOptions>& columnOptions, int autoscaleMode);
    // A preview copy of the graph with the ID (with the column alone when
    // one is given, on the right axis with the flag); null, keeping none,
    // when the ID names no graph.
    GUIGraph2D* CreatePreviewGraph(GXPlatformDlg* host, int graphID, int columnID, bool flag);
    // The graph shown; null when there is none or it was deleted meanwhile.
    GUIGraph2D* GetPreviewGraph() const;
    // The bounds of a graph of this button: (0, 0) to the client size in
    // units of 72 pixels.
    GRealRect GetPreviewBounds() const;

    // Draws the graph over the whole face (the item's state is not used).
    void DrawItem(const PlatformDrawItem& item) override;
    // The mouse at (x, y) of the client area, as the graph's event: the
    // point scaled into the graph's units, the button kind, down flag and
    // click count given, the screen point; then the graph is redrawn. The
    // key flags are not used.
    void SendMouseEvent(unsigned keyFlags, int x, int y, int button, bool buttonDown, int clickCount);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Keeps the graph (its ID too, so that a graph deleted by others is
    // noticed).
    void SetPreviewGraph(GUIGraph2D* graph);

private:
    GUIGraph2D* mPreviewGraph = nullptr;
    int mPreviewGraphID = 0;
};
