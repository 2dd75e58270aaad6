// The examine and tangent box (page-object type 84) of a graph: for the
// examined x it lists the base column's value and each visible trace's value
// and slope, or the values of the fitted models while the graph
// interpolates, each line in its column's colour. It keeps the examined
// values for the meters linked to the columns and can report the examined
// rows to the page as a selection.
#pragma once

#include "GUIHelper.h"
#include "GXColor.h"
#include "SHelperTextOptions.h"

#include <limits>
#include <string>
#include <vector>

class GColumn;
class GUIGraph2D;
struct STracePair;

class GUIHelperPointsTangent : public GUIHelper
{
public:
    // Takes the default text options.
    explicit GUIHelperPointsTangent(GStdObject* parent);
    // Ends an in-place edit, committing it.
    ~GUIHelperPointsTangent() override;

    const char* GetClassName() const override { return "GUIHelperPointsTangent"; }

    // Its PageHelperPointsTangent element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The common elements, read without broadcasting.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 561 (data: the examined x) rebuilds at that x; 247 (data: a graph's
    // SExamineInfo) follows the examine line of this graph and of the graphs
    // X-linked to it; 250 (data: an x) reports the rows examined at x; 209
    // rebuilds without an examined x; 555 turns the graph's examine and
    // tangent off; 551 writes, 57 traces.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Takes the face and size of the given examine box.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // Rebuilds at the x last rebuilt with.
    void RebuildContent() override;
    // Rebuilds at *x; x must not be null.
    void RebuildContent(const double* x);
    // A new box sits 1.5 right of the graph's left edge, 0.4 below its top
    // under a title, else 0.25; it shows no examined x yet.
    void SetInitialBounds() override;
    // The lines, each in its own colour.
    void XDrawContent(GXDrawingContext* context) override;
    // The widest line and the lines' heights.
    void XComputeNewExtents(GXDrawingContext* context, double& width, double& height) override;
    // The text of ZUZI_RMB_HELPER_EXAMINE.
    std::wstring GetContextualMenuKey() const override;

    // Lines, colours, examined values and (in trace mode) the examined x for
    // the x the graph examines.
    void RebuildPointTangentStrings(double x);
    // Sends the page's objects (208) a selection of the rows of every trace
    // closest to x, with their base columns' rows.
    void BroadcastExaminedValues(double x);

    const std::vector<GXColor>& GetLineColors() const { return mLineColors; }
    const std::vector<double>& GetExaminedValues() const { return mExaminedValues; }
    double GetExaminedX() const { return mExaminedX; }

protected:
    // Only a two-dimensional graph can own it.
    bool IsAcceptableOwner(const GStdObject* owner) const override;

private:
    void AddLine(const std::wstring& line, const GXColor& color);
    // The lines of the fitted models while the graph interpolates.
    void BuildModelLines(GUIGraph2D& graph, const std::vector<STracePair>& pairs, const std::vector<int>& models,
                         double x);
    // The lines of the traces, each base column's x line first.
    void BuildTraceLines(GUIGraph2D& graph, const std::vector<STracePair>& pairs, double x);
    std::wstring BuildXLine(GUIGraph2D& graph, GColumn& base, std::int32_t row, bool hasPoint, double x);

    std::vector<GXColor> mLineColors;
    std::vector<double> mExaminedValues;
    double mExaminedX = std::numeric_limits<double>::quiet_NaN();
    // The x of the last rebuild, for a rebuild that is given none.
    double mLastX = std::numeric_limits<double>::quiet_NaN();
};
