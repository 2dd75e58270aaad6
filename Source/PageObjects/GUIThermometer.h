// The thermometer (page-object type 77): a temperature column's latest value
// as the red liquid of a drawn thermometer, with a scale in the column's
// units on its left and, optionally, a second scale in another temperature
// unit (Celsius, Fahrenheit or Kelvin) on its right. It docks beside the
// graph that plots its column, draws its scale level with that graph's plot
// area and follows linked ranges, log flags and unit changes.
#pragma once

#include "GAxis.h"
#include "GRealPoint.h"
#include "GUIMeter.h"
#include "SGUIThermometerDlgOptions.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GUIGraph2D;

class GUIThermometer : public GUIMeter
{
public:
    explicit GUIThermometer(GStdObject* parent);
    // A thermometer docked beside its graph gives the graph its room back.
    ~GUIThermometer() override;

    const char* GetClassName() const override { return "GUIThermometer"; }

    // 57 traces; 94 is ignored (the liquid follows 92, 104 and the rest);
    // 196 and 253 redraw; 254 and 255 follow linked ranges and log flags;
    // 328 converts the range to new units; 551 writes the thermometer.
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Its PageThermometer element around the meter's elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Keeps the column message 258 gave it (with its default range) and
    // takes the rest from the newest thermometer.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    // 1.2 by 6.0 inches.
    void GetDefaultSize(double& width, double& height) const override;
    // 0.5 by 1.0 inches.
    void GetMinimumSize(double& width, double& height) const override;

    bool HasValueScale() const override { return true; }
    double GetValueAxisMin() const override { return mAxis.minimum; }
    double GetValueAxisMax() const override { return mAxis.maximum; }
    bool IsValueAxisLog() const override { return mAxis.logarithmic; }
    void SetValueAxisMin(double value) override { SetAxisMin(value, true); }
    void SetValueAxisMax(double value) override { SetAxisMax(value, true); }
    void SetValueAxisLog(bool log) override { SetAxisLog(log); }
    // Redraws, links with the graph of its column and takes its range.
    void DependentDataChanged() override;
    bool IsColumnOnValueAxis(int columnID) const override;

    // Stores a changed value and repaints; the liquid is drawn over the
    // cached drawing, which stays.
    void ShowValue(double value) override;
    // The liquid stays where the last value put it.
    void ClearValue() override {}
    // A temperature sensor's first column.
    bool IsSuitableColumn(int columnID) override;
    // A linked graph's range when it is not empty or reversed (else the
    // range stays); without one the sensor's display range.
    void SetDefaultRange() override;
    // Takes the graph's left 1.2 inches and moves the graph's left edge
    // just right of it.
    void AttachToGraph() override;
    std::pair<double, double> GetValueRange() override { return {mAxis.minimum, mAxis.maximum}; }

    // --- Page element ---
    // After the new bounds the cached drawing is stale.
    void SetXBounds(const GRealRect& bounds) override;
    void XMouseDown(const GXMouseEvent& event) override;
    int XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                            bool firstMove) override;
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    // 6 ends a running edit without committing; 7, 8 and 14 commit it.
    void XHandleKeyCommand(std::int32_t command) override;
    bool ActivateLocalEdit(const std::wstring& areaName) override;
    bool DeactivateLocalEdit(bool commit) override;
    std::wstring GetContextualMenuKey() const override;
    void ResizeElementAreas(GXDrawingContext* context) override;
    // Panel, column name, glass and bulb, unit names and scales.
    void XDrawSelf(GXDrawingContext* context) override;
    // The liquid on every paint, then the base overlay.
    void XDrawAfterCachedBitmap(GXDrawingContext* context) override;

    // --- Units ---
    // Temperature units codes: 1 Celsius, 2 Fahrenheit, 3 Kelvin, 0 any
    // other. The value converted between two codes (the Kelvin offset is
    // 273); unchanged for equal codes or code 0.
    static double ConvertTemperature(int from, int to, double value);
    // The code of the column's units; 0 without a column.
    int GetColumnTemperatureUnits() const;
    // The units text of the code; empty for 0.
    static std::wstring GetTemperatureUnitsText(int code);

    // --- Scales ---
    // An end of the left scale, limited in magnitude; the right scale's end
    // follows in its units. A value that is no number, or an end at or below
    // 0 of a logarithmic scale, which has no place on it, is not taken (a
    // logarithmic end becomes 1). An unchanged end does nothing; a changed
    // one is broadcast (254) when asked.
    void SetAxisMin(double value, bool broadcast) { SetAxisEnd(true, value, broadcast); }
    void SetAxisMax(double value, bool broadcast) { SetAxisEnd(false, value, broadcast); }
    // An end of the right scale, in its units: the left scale follows with
    // broadcast.
    void SetSecondAxisMin(double value) { SetSecondAxisEnd(true, value); }
    void SetSecondAxisMax(double value) { SetSecondAxisEnd(false, value); }
    // Both scales take the flag (broadcast, 255); turning logarithmic raises
    // ends at or below 0 to 1.
    void SetAxisLog(bool log);
    // The right scale's units code (0: none). While the column does not
    // exist yet the right scale waits for the next drawing.
    void SetSecondAxisUnits(int code);
    int GetSecondAxisUnits() const { return mSecondAxisUnits; }
    bool IsSecondAxisPending() const { return mSecondAxisPending; }
    // The first Y-linked cartesian graph; null for none.
    GUIGraph2D* GetLinkedGraph();
    // Gives the linked graph (and the objects between) the room the
    // thermometer took: its width and 0.05 inch.
    void DetachFromGraph();
    // The range in new units, without broadcast.
    void HandleUserChangedUnits(const SUnitChange& change);

    // --- Options ---
    static SGUIThermometerDlgOptions GetDefaultOptions();
    SGUIThermometerDlgOptions GetOptions() const;
    void SetOptions(const SGUIThermometerDlgOptions& options);

    const GAxis& GetAxis() const { return mAxis; }
    const GAxis& GetSecondAxis() const { return mSecondAxis; }
    bool IsColumnNameHidden() const { return mHideColumnName; }
    // Closed outlines, element-local: the glass (stem cap, stem and bulb,
    // 41 points) and the bulb (31 points).
    const std::vector<GRealPoint>& GetGlassOutline() const { return mGlassOutline; }
    const std::vector<GRealPoint>& GetBulbOutline() const { return mBulbOutline; }
    // The liquid's top for the shown value (element-local y): held between
    // the cap's side and the stem's bottom; NaN when the value has no place
    // on the scale.
    double GetLiquidLevel() const;

private:
    void SetAxisEnd(bool isMinimum, double value, bool broadcast);
    void SetSecondAxisEnd(bool isMinimum, double value);
    // The scale that took the last press (1 left, 2 right); null for none.
    GAxis* InteractingAxis();
    // The ends a scale computed for a drag or an edit; those that are
    // numbers are set in that scale's units.
    void ApplyAxisEnds(int which, double minimum, double maximum);
    // Draws the units text at the point, clipped to the rectangle.
    static void DrawUnitsName(GXDrawingContext* context, const std::wstring& text, const GRealPoint& at,
                              const GRealRect& clip);

    std::vector<GRealPoint> mBulbOutline;
    std::vector<GRealPoint> mGlassOutline;
    std::int32_t mSecondAxisUnits = 0;
    bool mHideColumnName = false;
    bool mSecondAxisPending = false;
    GAxis mAxis;
    GAxis mSecondAxis;
    std::int32_t mAxisInteraction = 0;
};
