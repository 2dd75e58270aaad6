// The digital meter (page-object type 76): the latest value of a column in
// large digits under the column's name, with an alarm past a limit.
#pragma once

#include "GUIMeter.h"
#include "SGUIDigitalMeterDlgOptions.h"

#include <string>
#include <vector>

class GUIDigitalMeter : public GUIMeter
{
public:
    explicit GUIDigitalMeter(GStdObject* parent);
    ~GUIDigitalMeter() override;

    const char* GetClassName() const override { return "GUIDigitalMeter"; }

    // 84, 91 and 101 choose the layout again; 328 converts the alarm limit
    // of a column whose units change (announced by 329).
    int Message(int message, void* data) override;
    void DebugTrace() override;
    // Its PageMeter element: the meter's elements, then its own; nothing
    // while writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Keeps the column message 258 gave it and takes the rest from the
    // newest digital meter.
    void CopyFromMostRecentlyCreated(GUIObject* newest) override;
    std::wstring GetJAWSText() const override;
    void GetDefaultSize(double& width, double& height) const override;
    void GetMinimumSize(double& width, double& height) const override;
    std::wstring GetContextualMenuKey() const override;
    // A new width or height chooses the layout again.
    void SetXBounds(const GRealRect& bounds) override;
    void XDrawSelf(GXDrawingContext* context) override;

    void ShowValue(double value) override;
    void ClearValue() override { mShownText.clear(); }

    static SGUIDigitalMeterDlgOptions GetDefaultOptions();
    SGUIDigitalMeterDlgOptions GetOptions() const;
    void SetOptions(const SGUIDigitalMeterDlgOptions& options);

    // Raises the alarm while the shown value is past the limit; the warning
    // sounds once as it begins.
    void CheckAlarm();
    // The column's name (or short name) and the value with units; none
    // without a column.
    std::vector<std::wstring> GetLines() const;
    std::wstring GetValueWithUnits() const;
    GXColor GetTextColor() const;
    // The background, or red (cobalt on a red background) in alarm.
    GXColor GetFillColor() const;

    const std::wstring& GetShownText() const { return mShownText; }
    bool IsAlarmActive() const { return mAlarmActive; }
    double GetAlarmValue() const { return mAlarmValue; }
    int GetLayout() const { return mLayout; }

private:
    bool mBlackText = false;
    bool mAlarmEnabled = false;
    std::wstring mShownText;
    bool mAlarmAbove = true;
    double mAlarmValue = 0.0;
    bool mAlarmActive = false;
    bool mAlertSound = false;
    bool mUseShortName = false;
    // 2 chooses at the next drawing, 0 two lines, 1 one line.
    int mLayout = 2;
};
