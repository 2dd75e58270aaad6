// The small live graphs that dialogs show: ordinary cartesian graphs that
// belong to no page but to the application's temporary objects, drawn by
// the dialog's graph button and deleted with the other temporary objects
// when that button goes away.
#pragma once

#include "GRealRect.h"

#include <vector>

class GXPlatformDlg;
class GUIGraph2D;
class QWidget;
struct SColumnOptions;

class GPreviewGraphs
{
public:
    // A new cartesian preview graph of the value lists: the first list is
    // the base column, each further one a trace against it. Record i of
    // the options goes to column i; a column without a record takes the
    // default column options. The axes are then autoscaled by the mode.
    static GUIGraph2D* CreatePreviewGraph(const std::vector<std::vector<double>>& valueLists,
                                          const std::vector<SColumnOptions>& columnOptions,
                                          const GRealRect& bounds, QWidget* hostControl, GXPlatformDlg* host,
                                          int autoscaleMode);
    // A preview copy of an existing two-dimensional graph; with a column ID
    // it shows that column alone (on the right Y axis with onRightAxis).
    // Null when the ID names no two-dimensional graph.
    static GUIGraph2D* CreatePreviewGraph(int graphID, int columnID, bool onRightAxis, const GRealRect& bounds,
                                          QWidget* hostControl, GXPlatformDlg* host);
    // Deletes every temporary object, the preview graphs and their data
    // among them, and tells the application (47).
    static void DestroyPreviewGraph();
    // Deletes the graph with what is its own among the temporary objects:
    // the objects that hang on it and the data set of its base column, when
    // that was made for it; other dialogs' previews stay. Then tells the
    // application (47). A graph that is no longer a temporary object (or
    // none) deletes nothing.
    static void DestroyPreviewGraph(GUIGraph2D* graph);
    // What both creators do: the graph becomes a preview of the host in the
    // control, with no readouts, legend or title, and joins the temporary
    // objects with its broadcasting enabled again.
    static void CommonPreviewGraphInit(GUIGraph2D* graph, const GRealRect& bounds, QWidget* hostControl,
                                       GXPlatformDlg* host);
};
