// The "Axes Options" page of the cartesian graph sheet: the base column and
// X scaling, the left Y axis's columns, label and scaling, and the right Y
// axis. It edits the axes part of the sheet's record for every graph edited
// together; a setting the graphs disagree on shows undecided and stays
// unapplied until the user sets it. It serves every control of the fuller
// layout (the log boxes and the right axis); the page shown lacks some, and
// the bridge passes over those.
//
// The static helpers are shared with the single-axis dialogs, which behave
// like the matching parts of this page.
#pragma once

#include "GXPlatformDlg.h"
#include "SAxisLimitPairs.h"

#include <string>
#include <vector>

struct SGraphXAxisOptions;
struct SGraphYAxisOptions;
struct SNumberFormat;

class GGraphCartesianAxesPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2963,
        kFullTemplateID = 2962,
        kYColumnsID = 1389,
        kRightAxisID = 1390,
        kRightColumnsID = 1391,
        kRightColumnsLabelID = 1392,
        kRightScalingID = 1393,
        kRightScalingLabelID = 1394,
        kRightTopID = 1395,
        kRightTopLabelID = 1396,
        kRightBottomID = 1397,
        kRightBottomLabelID = 1398,
        kRightLabelID = 1399,
        kRightLabelLabelID = 1400,
        kRightLogID = 1401,
        kXScalingID = 1402,
        kXColumnID = 1403,
        kXLogID = 1404,
        kXRightID = 1405,
        kXRightLabelID = 1406,
        kXLeftID = 1407,
        kXLeftLabelID = 1408,
        kRotationID = 1409,
        kAllMajorID = 1410,
        kYScalingID = 1411,
        kYLogID = 1412,
        kYTopID = 1413,
        kYBottomID = 1414,
        kYLabelID = 1415,
        kHelpTopic = 2
    };
    // The X scale mode whose left field is the strip chart's width.
    static constexpr int kStripChartMode = 4;

    GGraphCartesianAxesPanel() = default;
    ~GGraphCartesianAxesPanel() override = default;

    // The page and the three axis records are borrowed for the sheet's life.
    void Attach(GXPlatformWindow* page, SGraphXAxisOptions* x, SGraphYAxisOptions* left,
                SGraphYAxisOptions* right);

    void OnHelp() override;
    // Stores the controls into the records; run when the page is left.
    void GetControls() override;
    // Fills the controls from the records; run when the page is shown.
    void SetControls() override;

    // --- Control handlers ---
    void OnXScaling();
    void OnYScaling();
    void OnRightYScaling();
    void OnXColumn();
    void OnXLog();
    void OnYLog();
    void OnRightYLog();
    void OnRightYAxisClicked();
    void OnRightYAxisChanged();
    void OnAllMajorClicked();
    void OnYLabelEdited();
    void OnXLeftTextChanged();
    void OnXRightTextChanged();
    void OnYBottomTextChanged();
    void OnYTopTextChanged();
    void OnRightBottomTextChanged();
    void OnRightTopTextChanged();

    bool AreControlsReady() const { return mControlsReady; }
    double GetStripWidth() const { return mStripWidth; }

    // --- Shared with the axis dialogs ---
    // A limit as the page fills itself: in the axis's number format.
    static std::wstring FormatLimit(double value, const SNumberFormat& format);
    // A limit redisplayed by a log box or the scaling: three places, general.
    static std::wstring FormatPlain(double value);
    // A typed limit under the axis's number format; the fall-back serves
    // formats that keep it for text they cannot read.
    static double ParseLimit(const std::wstring& text, const SNumberFormat& format, double fallBack);
    // The string-table list from firstKey up to, not including, lastKey,
    // selecting the position (nothing for -1).
    static void FillRangeCombo(GXPlatformWindow* window, int comboID, const wchar_t* firstKey,
                               const wchar_t* lastKey, int selection);
    // The tick-label angles; the entry showing the angle is selected when
    // the angle is known.
    static void FillRotationCombo(GXPlatformWindow* window, int comboID, double angle, bool known);
    // A Y column list: the data sets that hold a column labelled as the X
    // column when more than one does, else all; the axis's columns, when
    // known, are chosen and their data sets open (all open when none is).
    static void FillColumnList(GXPlatformWindow* window, int listID, const SGraphYAxisOptions& axis,
                               const std::wstring& xColumnLabel);
    // The list's choice replaces the axis's columns when they were known or
    // when the choice differs from them, so an untouched undecided list
    // stays undecided.
    static void StoreListSelection(GXPlatformWindow* window, int listID, SGraphYAxisOptions* axis);
    // The same rules on any (known, column IDs) pair; the FFT and histogram
    // dialogs offer their own data sets.
    static void FillDataObjectList(GXPlatformWindow* window, int listID, const std::vector<int>& offered,
                                   bool known, const std::vector<int>& columnIDs);
    static void StoreListSelection(GXPlatformWindow* window, int listID, bool* known,
                                   std::vector<int>* columnIDs);
    // The data sets a column list offers for the base column label: those
    // holding a column of the label when more than one does, else every
    // data set of the world, in child order.
    static std::vector<int> DataSetsForBaseLabel(const std::wstring& label);
    // Whether the column of the label exists and holds plain numbers.
    static bool ColumnAllowsLog(const std::wstring& label);
    // Whether the columns hold plain numbers: a column that does not ends
    // the scan with false; a missing one is passed over, or with strict
    // ends it too; the answer stays start when no column decides.
    static bool ColumnsAllowLog(const std::vector<int>& columnIDs, bool strict, bool start);
    // A three-state box into its (known, value) pair: an undecided box
    // leaves the value; a missing box changes nothing.
    static void ReadTriState(GXPlatformWindow* window, int boxID, bool* known, bool* value);
    // Scaling positions that take typed limits.
    static bool UsesTypedLimits(int scaleMode) { return scaleMode == 2 || scaleMode == 3; }

private:
    // The panel's own writes are no typing of the user's.
    void WriteText(int controlID, const std::wstring& text);
    std::wstring ReadText(int controlID, bool* present) const;
    // A typed limit into the value; an undecided value becomes decided
    // when the text is a number.
    void ReadLimit(int editID, const SNumberFormat& format, double* value, bool* known);
    void ShowPair(SAxisLimitPairs* pairs, bool log, int bottomID, int topID);
    void StoreTypedLimit(int editID, SAxisLimitPairs* pairs, bool log, int index,
                         const SNumberFormat& format);
    void ReadYAxis(SGraphYAxisOptions* axis, int listID, int scalingID, int bottomID, int topID, int labelID);
    void SetYAxis(SGraphYAxisOptions* axis, SAxisLimitPairs* pairs, int labelID, int scalingID, int bottomID,
                  int topID);
    std::wstring SelectedXColumn() const;

    SGraphXAxisOptions* mX = nullptr;
    SGraphYAxisOptions* mLeft = nullptr;
    SGraphYAxisOptions* mRight = nullptr;
    SAxisLimitPairs mXPairs;
    SAxisLimitPairs mLeftPairs;
    SAxisLimitPairs mRightPairs;
    double mStripWidth = 0.0;
    // Cleared while the panel writes the X edits itself, so that their
    // text updates are not taken for the user's.
    bool mControlsReady = true;
};
