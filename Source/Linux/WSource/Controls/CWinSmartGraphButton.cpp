/*
 * Keeps one preview graph by pointer and ID and serves as its screen and its mouse. Both forms of
 * CreatePreviewGraph size the graph from GetPreviewBounds and store it through SetPreviewGraph.
 * Painting, mouse handling and destruction then fetch it through GetPreviewGraph, which gives null
 * once the graph has gone. DrawItem scales the graph's bounds to the button's pixels, and
 * SendMouseEvent scales pixels back to graph units.
 */
#include "CWinSmartGraphButton.h"

#include "CPainterDC.h"
#include "GPreviewGraphs.h"
#include "GUIGraph2D.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "SColumnOptions.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CWinSmartGraphButton::CWinSmartGraphButton(QWidget* parent) : CButton(true, parent)
{
    // Moves without a button pressed reach the graph too.
    setMouseTracking(true);
    // No keyboard focus either: a Space key would click it.
    setFocusPolicy(Qt::NoFocus);
}

CWinSmartGraphButton::~CWinSmartGraphButton()
{
    // A graph already deleted elsewhere comes back as null here, so the stale pointer is not
    // passed on.
    GPreviewGraphs::DestroyPreviewGraph(GetPreviewGraph());
}

GRealRect CWinSmartGraphButton::GetPreviewBounds() const
{
    // A button of 144 by 72 pixels gives 2.0 by 1.0 units. The size is read at the call, so the
    // button needs its final size before a graph is created.
    return GRealRect(0.0, 0.0, width() / kPixelsPerUnit, height() / kPixelsPerUnit);
}

GUIGraph2D* CWinSmartGraphButton::CreatePreviewGraph(GXPlatformDlg* host,
                                                     const std::vector<std::vector<double>>& valueLists,
                                                     const std::vector<SColumnOptions>& columnOptions,
                                                     int autoscaleMode)
{
    SetPreviewGraph(
        GPreviewGraphs::CreatePreviewGraph(valueLists, columnOptions, GetPreviewBounds(), this, host, autoscaleMode));
    return mPreviewGraph;
}

GUIGraph2D* CWinSmartGraphButton::CreatePreviewGraph(GXPlatformDlg* host, int graphID, int columnID, bool flag)
{
    SetPreviewGraph(GPreviewGraphs::CreatePreviewGraph(graphID, columnID, flag, GetPreviewBounds(), this, host));
    return mPreviewGraph;
}

void CWinSmartGraphButton::SetPreviewGraph(GUIGraph2D* graph)
{
    mPreviewGraph = graph;
    mPreviewGraphID = graph ? graph->GetID() : 0;
}

GUIGraph2D* CWinSmartGraphButton::GetPreviewGraph() const
{
    // The kept pointer is compared with what the ID finds, not followed, since its object may be
    // gone.
    if (!mPreviewGraph || GStdObject::GetObjectPtrFromID(mPreviewGraphID) != mPreviewGraph)
        return nullptr;
    return mPreviewGraph;
}

void CWinSmartGraphButton::DrawItem(const PlatformDrawItem& item)
{
    GUIGraph2D* graph = GetPreviewGraph();
    const int w = width();
    const int h = height();
    if (!graph || !item.dc || w <= 0 || h <= 0)
        return;
    // Bounds without width or height give no scale to map to the button.
    const GRealRect bounds = graph->GetXBounds();
    if (bounds.Width() == 0.0 || bounds.Height() == 0.0)
        return;
    // Drawn off-screen first, so that the graph appears at once.
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so parts the graph leaves bare need this fill.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is used as a source below.
        QPainter painter(&image);
        CPainterDC memory(&painter);
        GXDrawingContext context(true);
        context.mDeviceContext = &memory;
        context.SetTransformation(bounds, GRealRect(0.0, 0.0, w, h));
        graph->ResizeElementAreas(&context);
        graph->XDrawSelf(&context);
    }
    item.dc->DrawImage(PlatformRect{0, 0, w, h}, image);
}

void CWinSmartGraphButton::SendMouseEvent(unsigned, int x, int y, int button, bool buttonDown, int clickCount)
{
    GUIGraph2D* graph = GetPreviewGraph();
    const int w = width();
    const int h = height();
    // A button of no size has no point to map to.
    if (!graph || w <= 0 || h <= 0)
        return;
    GXMouseEvent event;
    const GRealRect bounds = graph->GetXBounds();
    // On a button 144 pixels wide with bounds 2.0 wide, x = 72 scales to 1.0 before the edge is
    // taken off.
    event.position.x = x * std::fabs(bounds.Width()) / w - bounds.left;
    event.position.y = y * std::fabs(bounds.Height()) / h - bounds.top;
    event.button = button;
    event.buttonDown = buttonDown;
    event.clickCount = clickCount;
    const QPoint screen = mapToGlobal(QPoint(x, y));
    event.screenX = screen.x();
    event.screenY = screen.y();
    event.target = graph;
    graph->XHandleMouseEvent(event);
    // The graph's handling may have deleted it.
    if (GUIGraph2D* still = GetPreviewGraph())
        still->OS_XInvalidate();
}

void CWinSmartGraphButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A move is reported with no button and not down, even while the left button is held.
    SendMouseEvent(0, point.x(), point.y(), kNoButton, false, 0);
    event->accept();
}

void CWinSmartGraphButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        const QPoint point = event->position().toPoint();
        SendMouseEvent(0, point.x(), point.y(), kLeftButton, true, 1);
    }
    // Other buttons do not reach the graph, but accepting them keeps them from going on to the
    // parent widget.
    event->accept();
}

void CWinSmartGraphButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        const QPoint point = event->position().toPoint();
        SendMouseEvent(0, point.x(), point.y(), kLeftButton, false, 0);
    }
    event->accept();
}
