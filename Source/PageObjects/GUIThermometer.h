// The thermometer (page-object type 77): a temperature column's latest value
// as the red liquid of a drawn thermometer, with a scale in the column's
// units on its left and, optionally, a second scale in another temperature
// unit (Celsius, Fahrenheit or Kelvin) on its right. It docks beside the
// graph that plots its column, draws its scale level with that graph's plot
// area and follows linked ranges, log flags and unit changes.
#pragma once

#include "GRealPoint.h"
#include "GUIScaleMeter.h"
#include "SGUIThermometerDlgOptions.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GUIGraph2D;

class GUIThermometer : public GUIScaleMeter
{
public:
    explicit GUIThermometer(GStdObject* parent);
    // A thermometer docked beside its graph gives the graph its room back.
    ~GUIThermometer() override;

    const char* GetClassName() const override { return "GUIThermometer"; }

    // 94 is ignored (the liquid follows 92, 104 and the rest); 196 and 253
    // redraw; the rest as every scale meter.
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

    // Redraws, links with the graph of its column and takes its range.
    void DependentDataChanged() override;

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

    // --- Page element ---
    // After the new bounds the cached drawing is stale.
    void SetXBounds(const GRealRect& bounds) override;
    // A press on a scale's ends takes that scale.
    void XMouseDown(const GXMouseEvent& event) override;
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
    // The left scale's ends are the scale meter's; the right scale's end
    // follows them in its units.
    // An end of the right scale, in its units: the left scale follows with
    // broadcast.
    void SetSecondAxisMin(double value) { SetSecondAxisEnd(true, value); }
    void SetSecondAxisMax(double value) { SetSecondAxisEnd(false, value); }
    // Both scales take the flag (broadcast, 255); turning logarithmic raises
    // ends at or below 0 to 1.
    void SetAxisLog(bool log) override;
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

    // --- Options ---
    static SGUIThermometerDlgOptions GetDefaultOptions();
    SGUIThermometerDlgOptions GetOptions() const;
    void SetOptions(const SGUIThermometerDlgOptions& options);

    const GAxis& GetSecondAxis() const { return mSecondAxis; }
    // Closed outlines, element-local: the glass (stem cap, stem and bulb,
    // 41 points) and the bulb (31 points).
    const std::vector<GRealPoint>& GetGlassOutline() const { return mGlassOutline; }
    const std::vector<GRealPoint>& GetBulbOutline() const { return mBulbOutline; }
    // The liquid's top for the shown value (element-local y): held between
    // the cap's side and the stem's bottom; NaN when the value has no place
    // on the scale.
    double GetLiquidLevel() const;

protected:
    // The scale that took the last press (1 left, 2 right); null for none.
    GAxis* InteractingAxis() override;
    // In that scale's units.
    void ApplyAxisEnds(double minimum, double maximum) override;
    const wchar_t* GetScaleChangeUndoKey() const override { return L"ZUZI_THERMOMETERCHANGE"; }
    // The right scale's end follows in its units.
    void AxisEndChanged(bool isMinimum, double value) override;

private:
    void SetSecondAxisEnd(bool isMinimum, double value);
    // Draws the units text at the point, clipped to the rectangle.
    static void DrawUnitsName(GXDrawingContext* context, const std::wstring& text, const GRealPoint& at,
                              const GRealRect& clip);

    std::vector<GRealPoint> mBulbOutline;
    std::vector<GRealPoint> mGlassOutline;
    std::int32_t mSecondAxisUnits = 0;
    bool mSecondAxisPending = false;
    GAxis mSecondAxis;
    std::int32_t mAxisInteraction = 0;
};
