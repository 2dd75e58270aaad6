// The gauge (page-object type 78): a column's latest value as a needle on a
// dial. A light-grey panel with the column's name across the top, a dial
// scale below it and a white half-ellipse face; the needle pivots at the
// middle of the face's bottom edge. The range follows the user, the sensor
// or the graph of the column, linked graphs and meters, unit changes and,
// with autoscale, the values shown.
#pragma once

#include "GAxis.h"
#include "GUIMeter.h"
#include "SGUIGaugeDlgOptions.h"

#include <string>
#include <utility>

class GUIGraph2D;

class GUIGauge : public GUIMeter
{
public:
    explicit GUIGauge(GStdObject* parent);
    ~GUIGauge() override;

    const char* GetClassName() const override { return "GUIGauge"; }

    // 57 traces, 254 and 255 follow linked ranges and log flags, 258 picks
    // the default column and its range, 328 converts the range to new
    // units, 551 writes the gauge.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Its PageGauge element around the meter's elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Keeps the column message 258 gave it (with its default range) and
    // takes the rest from the newest gauge.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // A gauge's dial stays round.
    bool KeepsAspectRatio() const override { return true; }
    // 3.7 by 2.183 inches: a dial radius of 1.85.
    void GetDefaultSize(double& width, double& height) const override;
    // 1.6 by 0.8 inches.
    void GetMinimumSize(double& width, double& height) const override;
    // Narrower or lower than 1.75 inches; wider or higher than 5.
    bool IsSmall() const override;
    bool IsLarge() const override;
    // The dial labels grow and shrink with the height: the height over the
    // default height, 0.5 to 1.5.
    bool XHasFontScale() const override { return true; }
    double XGetFontScale() const override;

    bool HasValueScale() const override { return true; }
    double GetValueAxisMin() const override { return mAxis.minimum; }
    double GetValueAxisMax() const override { return mAxis.maximum; }
    bool IsValueAxisLog() const override { return mAxis.logarithmic; }
    void SetValueAxisMin(double value) override { SetAxisMin(value, true); }
    void SetValueAxisMax(double value) override { SetAxisMax(value, true); }
    void SetValueAxisLog(bool log) override { SetAxisLog(log); }
    bool IsColumnOnValueAxis(int columnID) const override;

    void ShowValue(double value) override;
    // The needle stays where the last value put it.
    void ClearValue() override {}
    void SetDefaultRange() override;
    std::pair<double, double> GetValueRange() override { return {mAxis.minimum, mAxis.maximum}; }

    // --- Mouse and in-place editing of the dial's ends ---
    void XMouseDown(const GXMouseEvent& event) override;
    int XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                            bool firstMove) override;
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    // 6 ends a running edit without committing; 7, 8 and 14 commit it.
    void XHandleKeyCommand(std::int32_t command) override;
    bool ActivateLocalEdit(const std::wstring& areaName) override;
    bool DeactivateLocalEdit(bool commit) override;
    std::wstring GetContextualMenuKey() const override;

    // --- Layout and drawing ---
    void ResizeElementAreas(GXDrawingContext* context) override;
    // Panel, column name, dial scale and face.
    void XDrawSelf(GXDrawingContext* context) override;
    // The needle and its pivot on every paint, then the base overlay.
    void XDrawAfterCachedBitmap(GXDrawingContext* context) override;

    // --- Range ---
    // An end limited in magnitude; a value that is no number, or an end at
    // or below 0 of a logarithmic dial, which has no place on it, is not
    // taken (a logarithmic end becomes 1). An unchanged end does nothing;
    // a changed one is broadcast (254) when asked.
    void SetAxisMin(double value, bool broadcast) { SetAxisEnd(true, value, broadcast); }
    void SetAxisMax(double value, bool broadcast) { SetAxisEnd(false, value, broadcast); }
    // Broadcasts the new flag (255); a dial turning logarithmic raises its
    // ends at or below 0 to 1.
    void SetAxisLog(bool log);
    // Widens the range to tick-aligned ends when the value falls outside it:
    // only the end on the value's side moves.
    void AutoscaleToValue(double value);
    // The first cartesian graph on the current page that plots the column;
    // null for none.
    GUIGraph2D* FindGraphOfOurColumn() const;
    // The range in new units, without broadcast.
    void HandleUserChangedUnits(const SUnitChange& change);

    // --- Options ---
    static SGUIGaugeDlgOptions GetDefaultOptions();
    SGUIGaugeDlgOptions GetOptions() const;
    void SetOptions(const SGUIGaugeDlgOptions& options);

    // The needle's angle (radians, as the dial's) for the shown value: a
    // value outside the range points at the end on its side; NaN draws no
    // needle.
    double GetNeedleAngle() const;
    const GAxis& GetAxis() const { return mAxis; }
    GAxis& GetAxis() { return mAxis; }
    bool IsColumnNameHidden() const { return mHideColumnName; }
    bool IsAutoscale() const { return mAutoscale; }
    int GetColumnNameFontSize() const { return mColumnNameFontSize; }

private:
    void SetAxisEnd(bool isMinimum, double value, bool broadcast);
    // The ends the dial computed for a drag or an edit; those that are
    // numbers are set with broadcast.
    void ApplyAxisEnds(double minimum, double maximum);
    // The largest size from 4 points (3 when not even 4 fits) at which the
    // text fits the area, by bisection; the last answer is kept for the
    // same text and area, since the gauge lays out on every content change.
    int FitColumnNameFontSize(GXDrawingContext* measure, const std::wstring& text, const GRealRect& area);

    GAxis mAxis;
    bool mAxisInteraction = false;
    bool mHideColumnName = false;
    bool mAutoscale = false;
    int mColumnNameFontSize = 9;
    std::wstring mFittedNameText;
    double mFittedNameWidth = -1.0;
    double mFittedNameHeight = -1.0;
    int mFittedNameSize = 0;
};
