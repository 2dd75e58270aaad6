// The gauge (page-object type 78): a column's latest value as a needle on a
// dial. A light-grey panel with the column's name across the top, a dial
// scale below it and a white half-ellipse face; the needle pivots at the
// middle of the face's bottom edge. The range follows the user, the sensor
// or the graph of the column, linked graphs and meters, unit changes and,
// with autoscale, the values shown.
#pragma once

#include "GUIScaleMeter.h"
#include "SGUIGaugeDlgOptions.h"

#include <string>
#include <utility>

class GUIGraph2D;

class GUIGauge : public GUIScaleMeter
{
public:
    explicit GUIGauge(GStdObject* parent);
    ~GUIGauge() override;

    const char* GetClassName() const override { return "GUIGauge"; }

    // 258 picks the default column and its range; the rest as every scale
    // meter.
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

    void ShowValue(double value) override;
    // The needle stays where the last value put it.
    void ClearValue() override {}
    void SetDefaultRange() override;

    // --- Mouse: a press on the dial's ends takes the dial ---
    void XMouseDown(const GXMouseEvent& event) override;
    std::wstring GetContextualMenuKey() const override;

    // --- Layout and drawing ---
    void ResizeElementAreas(GXDrawingContext* context) override;
    // Panel, column name, dial scale and face.
    void XDrawSelf(GXDrawingContext* context) override;
    // The needle and its pivot on every paint, then the base overlay.
    void XDrawAfterCachedBitmap(GXDrawingContext* context) override;

    // --- Range ---
    void SetAxisLog(bool log) override;
    // Widens the range to tick-aligned ends when the value falls outside it:
    // only the end on the value's side moves.
    void AutoscaleToValue(double value);
    // The first cartesian graph on the current page that plots the column;
    // null for none.
    GUIGraph2D* FindGraphOfOurColumn() const;

    // --- Options ---
    static SGUIGaugeDlgOptions GetDefaultOptions();
    SGUIGaugeDlgOptions GetOptions() const;
    void SetOptions(const SGUIGaugeDlgOptions& options);

    // The needle's angle (radians, as the dial's) for the shown value: a
    // value outside the range points at the end on its side; NaN draws no
    // needle.
    double GetNeedleAngle() const;
    using GUIScaleMeter::GetAxis;
    GAxis& GetAxis() { return mAxis; }
    bool IsAutoscale() const { return mAutoscale; }
    int GetColumnNameFontSize() const { return mColumnNameFontSize; }

protected:
    GAxis* InteractingAxis() override { return mAxisInteraction ? &mAxis : nullptr; }
    void ApplyAxisEnds(double minimum, double maximum) override;
    const wchar_t* GetScaleChangeUndoKey() const override { return L"ZUZI_GAUGECHANGE"; }

private:
    // The largest size from 4 points (3 when not even 4 fits) at which the
    // text fits the area, by bisection; the last answer is kept for the
    // same text and area, since the gauge lays out on every content change.
    int FitColumnNameFontSize(GXDrawingContext* measure, const std::wstring& text, const GRealRect& area);

    bool mAxisInteraction = false;
    bool mAutoscale = false;
    int mColumnNameFontSize = 9;
    std::wstring mFittedNameText;
    double mFittedNameWidth = -1.0;
    double mFittedNameHeight = -1.0;
    int mFittedNameSize = 0;
};
