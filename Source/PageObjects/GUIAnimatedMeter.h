// The animated meter (page-object type 79): a rectangular two-dimensional
// space in which a point moves and arrows attached to it grow, shrink and
// turn, driven by columns (or fixed numbers). It follows new values during a
// collection, the examined row of a graph and a movie's video analysis, and
// can draw the point's path (trace), snapshots every k-th row (footprints),
// the arrows' components, names and values, and the axes of the space.
#pragma once

#include "GUIObject.h"
#include "GVectorUtils.h"
#include "SGUIAnimatedMeterDlgOptions.h"

#include <cstdint>
#include <string>
#include <vector>

class GColumn;
class GXDrawingContext;

class GUIAnimatedMeter : public GUIObject
{
public:
    explicit GUIAnimatedMeter(GStdObject* parent);
    ~GUIAnimatedMeter() override;

    const char* GetClassName() const override { return "GUIAnimatedMeter"; }

    // Its PageAnimatedMeter element around the common elements; nothing while
    // writing is off. The origin code is brought up to date first.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // A range of no width read from a document keeps the range the meter
    // had before the read.
    void ReadFromFile(GFileIO& reader) override;
    // 92, 94, 95, 104 new values; 147 a document was opened; 247 a graph's
    // examine position changed; 258, 552, 560, 578 the transform; 289
    // ignored; 486 (data: {dx, dy}) shifts the space; 553 (data: an ID) a
    // deleted column.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    void SetSize(double width, double height) override;
    // 3.0 by 3.0.
    void GetDefaultSize(double& width, double& height) const override;
    bool HasValueScale() const override { return true; }
    void UserCreated() override;

    void SetBounds(GRealRect bounds, bool enforceMinimum) override;
    // 0.25 by 0.25.
    void GetMinimumSize(double& width, double& height) const override;
    std::wstring GetContextualMenuKey() const override;
    void XDrawSelf(GXDrawingContext* context) override;

    // --- Options ---
    // Ranges -50 to 50 both ways, a white opaque background, the point in
    // black fixed at (0, 0), arrows "A", "B" and "C" not yet defined.
    static SGUIAnimatedMeterDlgOptions GetDefaultSGUIAnimatedMeterDlgOptions();
    SGUIAnimatedMeterDlgOptions GetSGUIAnimatedMeterDlgOptions() const;
    // Applies the set values; arrows the record does not define are dropped.
    // A range of no width (or not a number) keeps that direction's range.
    void SetSGUIAnimatedMeterDlgOptions(const SGUIAnimatedMeterDlgOptions& options);

    // --- Columns ---
    // The point's x (y) column when x (y) is not fixed, or any arrow's x or
    // y column.
    bool UsesColumn(int columnID) const;
    // A finite value goes to every coordinate the column drives.
    void SetValueForColumn(int columnID, double value);
    // Joins (or leaves) the broadcasts of every column used; joining takes
    // each column's last valid value.
    void UpdateColumnLinks(bool link);
    void RebuildLinkedColumnIDs();
    const std::vector<int>& GetLinkedColumnIDs() const { return mLinkedColumnIDs; }
    // The name the dialogs offer for the column: its plain name while fewer
    // than two data sets are shown, else its qualified name; the text of
    // ZUZI_FIXED_COMPONENT when the ID names no column.
    static std::wstring GetColumnChoiceName(int columnID);
    // The column of that full name, 0 for none.
    static int GetColumnIDFromName(const std::wstring& name);
    // The same under the names the animated display's dialogs use.
    static std::wstring GetComponentName(int columnID) { return GetColumnChoiceName(columnID); }
    static int GetComponentColumnID(const std::wstring& name) { return GetColumnIDFromName(name); }
    // The point keeps its other coordinate; an arrow on the column loses both
    // columns and stands fixed at (0, 0).
    void ColumnDeleted(int columnID);

    // --- Movies ---
    // Links to every movie on the meter's page whose video analysis has a
    // series with the point's two columns; whether any was linked.
    bool LinkToMovie();
    void UnlinkMovie();
    int GetLinkedMovieID() const { return mLinkedMovieID; }

    // --- The space ---
    // Which edge, corner or centre holds the origin, from the ranges; left
    // as it is when none fits.
    void UpdateOriginCode();
    // The space of an older document, which stored only a minimum, a maximum
    // and the origin code, shaped to the box.
    void SetRangesFromOrigin();
    // From space to element-local coordinates over the background area.
    void ComputeTransform();
    GRealPoint SpaceToLocal(const GRealPoint& point) const
    {
        return GRealPoint(mScaleX * point.x + mOffsetX, mScaleY * point.y + mOffsetY);
    }
    int GetOriginCode() const { return mOriginCode; }
    double GetHorizontalMin() const { return mHMin; }
    double GetHorizontalMax() const { return mHMax; }
    double GetVerticalMin() const { return mVMin; }
    double GetVerticalMax() const { return mVMax; }
    bool IsSymmetricSpace() const { return mSymmetricSpace; }
    bool RangesFollowTheBox() const { return mRangesFollowBox; }
    int GetFootprintInterval() const { return mFootprintInterval; }
    // A movie's overlay keeps an interval below 1 at 1, as the meter does.
    void SetFootprintInterval(int interval) { mFootprintInterval = interval; }
    bool ShowsFootprints() const { return mShowFootprints; }
    bool ShowsComponents() const { return mShowComponents; }
    bool ShowsValues() const { return mShowXYValues; }
    bool ShowsNames() const { return mShowNames; }
    const GPoint& GetPoint() const { return mPoint; }
    const std::vector<GArrow>& GetArrows() const { return mArrows; }

    // --- Drawing ---
    // A filled circle of size device pixels across at the point.
    void DrawPoint(GXDrawingContext* context, const GPoint& point, int size);
    // The arrow with its tail at the space point, with its name, values and
    // components as the meter shows them.
    void DrawArrow(GXDrawingContext* context, const GArrow& arrow, const GRealPoint& tail);
    // The arrow's name beside the middle of the vector from start to end
    // (element-local), in its colour; clipped to clip when given, else
    // only by the context.
    void DrawArrowName(GXDrawingContext* context, const std::wstring& name, const GXColor& color,
                       const GRealPoint& end, const GRealPoint& start, const GRealRect* clip = nullptr);
    // The arrow's two components, "(x , y)", beside its end.
    void DrawArrowValues(GXDrawingContext* context, const GArrow& arrow, const GRealPoint& end,
                         const GRealRect* clip = nullptr);
    // A filled vector from tail to tip (element-local) in one colour: a
    // shaft of a third of the head's half-width each side, and a head of
    // half-width w (0: 0.025) unless noHead is set or the vector is shorter
    // than 2w. Nothing for a vector of no length. The video analysis draws
    // its vectors with it too.
    static void DrawVectorArrow(GXDrawingContext* context, const GRealPoint& tip, const GRealPoint& tail,
                                double headHalfWidth, const GXColor& color, bool noHead);

protected:
    // Follows renumbered columns and movies.
    void RemapReferencedID(int oldID, int newID) override;

private:
    // Takes each direction's new range unless it has no width or is not a
    // number, which keeps the old one (traced); then the transform.
    void SetRanges(double hMin, double hMax, double vMin, double vMax);
    // Row i of the columns that drive the record's coordinates; a cell
    // without a valid number keeps the coordinate as it was.
    static void TakeRow(GMob& mob, const GColumn* xColumn, const GColumn* yColumn, std::uint32_t row);
    void DrawTraceAndFootprints(GXDrawingContext* context);

    GPoint mPoint;
    std::vector<GArrow> mArrows;
    bool mSymmetricSpace = true;
    double mVMin = -50.0;
    double mVMax = 50.0;
    double mHMin = -50.0;
    double mHMax = 50.0;
    // local x = mScaleX * x + mOffsetX; local y likewise.
    double mScaleX = 1.0;
    double mScaleY = 1.0;
    double mOffsetX = 0.0;
    double mOffsetY = 0.0;
    bool mShowNames = false;
    bool mShowComponents = false;
    bool mShowFootprints = false;
    bool mShowXYValues = false;
    int mFootprintInterval = 10;
    bool mTrace = false;
    bool mShowAxes = false;
    std::vector<int> mLinkedColumnIDs;
    int mLinkedMovieID = 0;
    // Device pixels across.
    int mPointSize = 12;
    bool mRangesFollowBox = true;
    int mOriginCode = 0;
    // AnimatedMeterMin and AnimatedMeterMax of older documents.
    double mLegacyMin = 0.0;
    double mLegacyMax = 0.0;
};
