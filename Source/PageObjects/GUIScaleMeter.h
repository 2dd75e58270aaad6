// The base of the meters that show a column's latest value on a scale of
// their own: gauges and thermometers. It keeps the scale (its ends follow
// the user, linked objects and unit changes) and the dragging and in-place
// editing of its ends; each kind says which scale a press took, how the ends
// it computed are set and what the undo step is called.
#pragma once

#include "GAxis.h"
#include "GUIMeter.h"

#include <cstdint>
#include <string>
#include <utility>

class GUIScaleMeter : public GUIMeter
{
public:
    GUIScaleMeter(int type, GStdObject* parent);
    ~GUIScaleMeter() override;

    // 57 traces, 254 and 255 follow linked ranges and log flags, 328
    // converts the range to new units, 551 writes the meter.
    int Message(int message, void* data) override;

    bool HasValueScale() const override { return true; }
    double GetValueAxisMin() const override { return mAxis.minimum; }
    double GetValueAxisMax() const override { return mAxis.maximum; }
    bool IsValueAxisLog() const override { return mAxis.logarithmic; }
    void SetValueAxisMin(double value) override { SetAxisMin(value, true); }
    void SetValueAxisMax(double value) override { SetAxisMax(value, true); }
    void SetValueAxisLog(bool log) override { SetAxisLog(log); }
    bool IsColumnOnValueAxis(int columnID) const override;
    std::pair<double, double> GetValueRange() override { return {mAxis.minimum, mAxis.maximum}; }

    // --- Mouse and in-place editing of the scale's ends ---
    int XMouseMoveWhileDown(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last,
                            bool firstMove) override;
    void XMouseUp(const GXMouseEvent& event, const GRealPoint& point, const GRealPoint& last) override;
    // 6 ends a running edit without committing; 7, 8 and 14 commit it.
    void XHandleKeyCommand(std::int32_t command) override;
    bool ActivateLocalEdit(const std::wstring& areaName) override;
    bool DeactivateLocalEdit(bool commit) override;

    // --- Range ---
    // An end limited in magnitude; a value that is no number, or an end at
    // or below 0 of a logarithmic scale, which has no place on it, is not
    // taken (a logarithmic end becomes 1). An unchanged end does nothing;
    // a changed one is broadcast (254) when asked.
    void SetAxisMin(double value, bool broadcast) { SetAxisEnd(true, value, broadcast); }
    void SetAxisMax(double value, bool broadcast) { SetAxisEnd(false, value, broadcast); }
    // Broadcasts the new flag (255); a scale turning logarithmic raises its
    // ends at or below 0 to 1.
    virtual void SetAxisLog(bool log) = 0;
    // The range in new units, without broadcast.
    void HandleUserChangedUnits(const SUnitChange& change);

    const GAxis& GetAxis() const { return mAxis; }
    bool IsColumnNameHidden() const { return mHideColumnName; }

protected:
    // The scale that took the last press; null for none.
    virtual GAxis* InteractingAxis() = 0;
    // The ends that scale computed for a drag or an edit; those that are
    // numbers are set, with broadcast.
    virtual void ApplyAxisEnds(double minimum, double maximum) = 0;
    // The undo step of a drag or an edit of the ends.
    virtual const wchar_t* GetScaleChangeUndoKey() const = 0;
    // A scale end changed, before it is broadcast.
    virtual void AxisEndChanged(bool isMinimum, double value);

    void SetAxisEnd(bool isMinimum, double value, bool broadcast);

    GAxis mAxis;
    bool mHideColumnName = false;
};
