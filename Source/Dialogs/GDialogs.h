// The factories of the modal dialogs and the bridge through which the portable
// dialog logic reaches the platform. Called on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

struct SAddNewPageDlgOptions;
struct SCalcColumnMultiDlgOptions;
struct SColumnDisplayOptions;
struct SColumnOptions;
struct SDataSetOptions;
struct SFileSettingsDlgOptions;
struct SGCPeakIntegralSummaryOptions;
struct SMathConstant;
struct SPrintOptions;
struct SGAppErrorDlgOptions;
struct SSelectNamesDlgData;
struct SSortDataSetOptions;
class CWinSmartDialog;
class GCollectionRecord;
class ZIVAMiniGCSource;
class ZIVASource;
struct SCollectWarning;
struct SSensorConflictDlgData;
class ZIVABrain;
class GXColor;

namespace GDialogs
{
// --- Application dialogs ---
// Runs the modal application-error dialog; true when it was closed with OK.
// Called from another thread, the dialog is handed to the main thread; it is
// skipped (false) when no user-interface thread can take it.
bool DoAppErrorDlg(SGAppErrorDlgOptions* options);
// The preferences dialog on the application's preferences; true when it was
// closed with OK.
bool DoPrefsDlg();

// --- Document dialogs ---
// The Yes/No/Cancel question before the document named displayName is closed
// or replaced: the text of ZUZI_SAVE_CHANGES_TO, the name in double quotes
// and a question mark. 0 Yes, 1 No, 2 Cancel; Yes without user interface.
int AskSaveChanges(const std::wstring& displayName);
// The File Settings dialog on the document's record; true on OK.
bool DoFileSettingsDialog(SFileSettingsDlgOptions* options);
// The math-constants dialog on a copy of the document's list; true on OK,
// the list then holding the edited constants.
bool EditMathConstants(std::vector<SMathConstant>* constants);
// The Printing Options dialog on a copy of the preferences' printing record;
// true on OK, the record then holding the choices.
bool DoPrintOptionsDlg(SPrintOptions* options);

// --- Data dialogs ---
// Each runs its dialog modally on the caller's record: true when the user
// pressed OK, the record then holding the user's choices; on false the
// caller drops the record.
// The manual-column sheet, titled for editing when the record's existing
// columns flag is set, else for a new column.
bool DoManualColumnDlg(SColumnOptions* options);
// The calculated-column sheet, titled the same way.
bool DoCalcColumnDlg(SCalcColumnMultiDlgOptions* options);
// The options of FFT and histogram columns: colour, precision, error bars.
bool DoFFTHistColumnOptsDlg(SColumnDisplayOptions* options);
bool DoDataSetOptionsDlg(SDataSetOptions* options);
// The sort dialog: titled with ZUZI_SORT and the data set's name, one
// button per column name of the record and a choice of ascending or
// descending order; on OK the record holds the chosen column name.
bool DoSortDataSetDlg(SSortDataSetOptions* options);

// The select-names dialog: one name, or several when the record allows it,
// from the record's names; on OK the record's list holds only the names chosen
// and its preselection their positions.
bool DoSelectNamesDlg(SSelectNamesDlgData* data);

// --- Analysis dialogs ---
// The peak integration dialog on the record's peaks of its column: it adds,
// splits and removes peaks (deleting those it removes) and on OK leaves the
// resulting peaks in the record's list. True on OK.
bool DoGCPeakIntegrationDlg(SGCPeakIntegralSummaryOptions* options);

// --- Page dialogs ---
// The Add Page dialog on the document's record: what the new page starts
// with, where it goes and its attributes. True on OK.
bool DoAddNewPageDlg(SAddNewPageDlgOptions* options);
// Shows a page's information text (read only); true on OK.
bool DoPageShowInfoDlg(std::wstring* text);

// --- Device dialogs ---
// The wireless sensor's lost-signal dialog for its source; true on OK.
bool DoBrightwingLostSignalDlg(ZIVASource* source);
// Asks the user to unplug the source's device, showing the text with a
// Cancel button; true when it closed because the device went away.
bool DoWaitForDisconnectDlg(ZIVASource* source, const std::wstring& text);

// --- Collection dialogs ---
// The erase-data question before a collection: stores the answer in the
// record (store the latest run without user interface) and offers the
// append only when the record allows it.
void DoCollectWarningDlg(SCollectWarning* warning);
// The collection-settings dialog on a working copy of the settings; true
// on OK, the copy then holding the user's choices.
bool DoDataCollectMultiDlg(GCollectionRecord* record);
// Waits until the chromatograph reports ready; true when the user went on.
bool DoMiniGCWaitForCollectDlg(ZIVAMiniGCSource* source);
// The sensor-conflict dialog over the controller's set-up and the record;
// the controller's conflict-dialog-running flag is set while it shows. True
// when the user accepted the set-up it shows (the match list may then be
// rebuilt); without user interface it accepts the list as it is.
bool DoSensorConflictDlg(ZIVABrain* controller, SSensorConflictDlgData* data);

// --- Platform bridge ---
// Opens a web address or a file with the desktop's opener.
void OSOpenURL(const std::wstring& address);
// The system colour dialog preset to the colour; on OK (true) the chosen
// colour replaces it. Without user interface it closes with OK at once.
bool OSChooseColor(GXColor* color);

// --- Control bridge ---
// Controls are named by the dialog and their id; a missing dialog or
// control is harmless (nothing happens, nothing is chosen).
// Shows the texts as a popup menu at the control and calls back with the
// position of the text chosen; no call when nothing is chosen.
void OSShowControlPopupList(CWinSmartDialog* dialog, int controlID, const std::vector<std::wstring>& texts,
                            std::function<void(int choice)> chosen);
// Gives the control the keyboard focus.
void OSSetControlFocus(CWinSmartDialog* dialog, int controlID);
// The control's selection as character positions; false without a text control.
bool OSGetControlSelection(CWinSmartDialog* dialog, int controlID, int* start, int* end);
// Replaces the selection of a text control with the text, the caret after it.
void OSReplaceControlSelection(CWinSmartDialog* dialog, int controlID, const std::wstring& text);
// What a rich-edit control needs after its text was changed by the program.
void OSRichEditFollowUp(CWinSmartDialog* dialog, int controlID);
// A control's text: set (no change notification follows) and read (empty
// for a missing control).
void OSSetControlText(CWinSmartDialog* dialog, int controlID, const std::wstring& text);
void OSGetControlText(CWinSmartDialog* dialog, int controlID, std::wstring* text);
void OSEnableControl(CWinSmartDialog* dialog, int controlID, bool enable);
// A slider's position, and its new one when it moved; a vertical slider is
// mirrored, so that its top is the maximum.
void OSSetSliderValue(CWinSmartDialog* dialog, int controlID, int position);
void OSGetNewSliderValue(CWinSmartDialog* dialog, int controlID, int* position);
// A stepper's range and position (0 from a missing one).
void OSSetStepperRange(CWinSmartDialog* dialog, int controlID, int lower, int upper);
void OSSetStepperPosition(CWinSmartDialog* dialog, int controlID, int position);
void OSGetStepperPosition(CWinSmartDialog* dialog, int controlID, int* position);

// --- Stand-ins ---
// A stand-in takes the place of one factory's dialog: the factory hands it
// its arguments and returns its answer, and no window opens. Tests answer
// dialogs this way. A factory is named by its address, so factories that
// share a record type stay apart; an empty function removes the stand-in.
template <class Result, class... Args> using StandIn = std::function<Result(Args...)>;

namespace Detail
{
void StoreStandIn(std::uintptr_t factory, std::shared_ptr<void> standIn);
std::shared_ptr<void> FindStandIn(std::uintptr_t factory);

template <class Result, class... Args> std::uintptr_t KeyOf(Result (*factory)(Args...))
{
    return reinterpret_cast<std::uintptr_t>(factory);
}
} // namespace Detail

template <class Result, class... Args>
void SetStandIn(Result (*factory)(Args...), std::type_identity_t<StandIn<Result, Args...>> standIn)
{
    Detail::StoreStandIn(Detail::KeyOf(factory),
                         standIn ? std::make_shared<StandIn<Result, Args...>>(std::move(standIn)) : nullptr);
}

// The factory's stand-in, null when it has none. Kept alive by the answer,
// so that a stand-in may replace itself while it runs.
template <class Result, class... Args>
std::shared_ptr<StandIn<Result, Args...>> GetStandIn(Result (*factory)(Args...))
{
    return std::static_pointer_cast<StandIn<Result, Args...>>(Detail::FindStandIn(Detail::KeyOf(factory)));
}
} // namespace GDialogs

struct SCurveFitDlgOptions;
struct SCustomCurveFitDlgOptions;
struct SGUIHelperDataCurveFitDlgOptions;
struct SGUIHelperDlgOptions;
struct SSetDeltaDlgOptions;

namespace GDialogs
{
// --- Curve-fit dialogs ---
// The user-defined function dialog; true on OK, the record then holding the
// equation typed (without its prefix) and the description.
bool DoCustomCurveFitDlg(SCustomCurveFitDlgOptions* options);
// The manual curve-fit options of a box (no parent window); true on OK.
bool DoManualCurveFitOptsDlg(SGUIHelperDataCurveFitDlgOptions* options);
// The step of a coefficient's Up and Down buttons; true on OK, the record
// then holding a finite step other than 0.
bool DoSetDeltaDlg(SSetDeltaDlgOptions* options);
// The appearance dialog of the kind on the record (kind 2: analysis boxes);
// true on OK.
bool DoAppearanceDlg(int kind, SGUIHelperDlgOptions* options);

// --- Control bridge: buttons, lists and edits ---
void OSShowControl(CWinSmartDialog* dialog, int controlID, bool show);
bool OSIsControlFocused(CWinSmartDialog* dialog, int controlID);
void OSSetButtonChecked(CWinSmartDialog* dialog, int controlID, bool checked);
// Writes whether the check box or radio button is checked (left as it is
// for a missing control).
void OSIsButtonChecked(CWinSmartDialog* dialog, int controlID, bool* checked);
// Checks the chosen radio button of the group and unchecks the others.
void SetRadioGroup(CWinSmartDialog* dialog, const std::vector<int>& group, int chosenID);
// A check box that may be left undecided: checked or unchecked by the value
// when defined, indeterminate otherwise.
void OSSetTriStateCheck(CWinSmartDialog* dialog, int controlID, bool defined, bool value);
// Reads it back: indeterminate gives defined = false (value left as it is).
void OSGetTriStateCheck(CWinSmartDialog* dialog, int controlID, bool* defined, bool* value);
// The user clicked the box: an indeterminate one becomes unchecked, the box
// stops offering the indeterminate state and *defined becomes true.
void OSResolveTriStateCheck(CWinSmartDialog* dialog, int controlID, bool* defined);
// Selects characters start to end of an edit (0 to -1: all of it).
void OSSetEditSelection(CWinSmartDialog* dialog, int controlID, int start, int end);
// Fills a displayed-precision combo box with the automatic entry
// (ZUZI_AUTOMATIC) and the digit counts of the mode (decimal places 0 to 10,
// significant figures 1 to 10) and selects the precision when it is defined
// and offered, else the automatic entry.
void SetPrecisionCombo(CWinSmartDialog* dialog, int controlID, const std::wstring& precision,
                       bool precisionDefined, bool decimalPlaces);
} // namespace GDialogs

namespace GDialogs
{
// The curve-fit dialog (fit mode) or the model dialog on the record; true
// only when it ended with OK and the record's box holds a valid fit.
bool DoCurveFitDlg(SCurveFitDlgOptions* options, bool fitMode);
} // namespace GDialogs

namespace GDialogs
{
// The dialog's title.
void OSSetWindowTitle(CWinSmartDialog* dialog, const std::wstring& title);
// A scroll bar's range (lower to upper, both reachable as the first shown
// row) and the rows one page shows.
void OSSetScrollBarRange(CWinSmartDialog* dialog, int controlID, int lower, int upper, int page);
void OSSetScrollBarPosition(CWinSmartDialog* dialog, int controlID, int position);
// Repaints the control (a hosted graph shows its new state).
void OSInvalidateControl(CWinSmartDialog* dialog, int controlID);
} // namespace GDialogs

struct SSetDistanceLengthDlgData;
struct SSetOffsetDlgData;
struct SSetRadiationIntervalDlgData;
struct SSetTemperatureDlgData;

namespace GDialogs
{
// --- Sensor value dialogs of the channel menus ---
// Each runs its modal dialog on the record; true on OK, the record then
// holding the values the user entered.
bool DoSetDistanceLengthDlg(SSetDistanceLengthDlgData* data);
bool DoSetRadiationIntervalDlg(SSetRadiationIntervalDlgData* data);
bool DoSetTemperatureDlg(SSetTemperatureDlgData* data);
bool DoSetOffsetDlg(SSetOffsetDlgData* data);

// --- Control bridge: windows named by their platform window ---
// The window's title.
void OSSetDialogTitle(CWinSmartDialog* dialog, const std::wstring& title);
// False for a missing window or control.
bool OSIsControlEnabled(CWinSmartDialog* dialog, int controlID);
} // namespace GDialogs

class ZIVATyndrelSource;

namespace GDialogs
{
// The motion detector's remote set-up dialog, which arms the detector as it
// opens; true when it ended with OK.
bool DoTyndrelRemoteSetupDlg(ZIVATyndrelSource* source);
} // namespace GDialogs

class ZIVATarvikSource;

namespace GDialogs
{
// The Tarvik's remote set-up dialog: the instructions and the settings the
// interface will log with; true when it ended with OK.
bool DoTarvikRemoteSetupDlg(ZIVATarvikSource* source);
} // namespace GDialogs

struct GEventsWithEntryDlg;
struct SAnalogOutSettings;
struct SDCUSettings;

namespace GDialogs
{
// --- Output dialogs of the channel menus ---
// Each edits the record in its modal dialog; true on OK. The dialogs
// refuse values out of range themselves.
bool DoAnalogOutDlg(SAnalogOutSettings* settings);
bool DoDigitalOutDlg(SDCUSettings* settings);
// The Keep prompt of an events-with-entry run: the user types the value of
// each entry column; true on OK.
bool DoEventsWithEntryDlg(GEventsWithEntryDlg* record);
} // namespace GDialogs

struct SGUIGraphCartesianMultiDlgOptions;
struct SGraphXAxisOptions;
struct SGraphYAxisOptions;

namespace GDialogs
{
// --- Graph options dialogs ---
// Each edits the record (or its axis sections) of a cartesian graph; the
// dialog checks the record before it accepts. True on OK.
bool DoGraphCartesianOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options);
bool DoXOptionsDlg(SGraphXAxisOptions* options);
bool DoYOptionsDlg(SGraphYAxisOptions* options);
// The right and the left Y axis together.
bool DoDoubleYOptionsDlg(SGraphYAxisOptions* right, SGraphYAxisOptions* left);
} // namespace GDialogs

struct SRemoteDataDetectedDlgData;
struct SRemoteRetrieveDlgData;

namespace GDialogs
{
// --- Remotely logged data ---
// The question that logged data was found: Yes (choice 0), No (1) and,
// when the record offers it, Cancel (2); the record's text below it.
void DoRemoteDataDetectedDlg(SRemoteDataDetectedDlgData* data);
// Where the retrieved data goes and whether the device keeps it; true on OK.
bool DoRemoteRetrieveDlg(SRemoteRetrieveDlgData* data);
} // namespace GDialogs

struct SCalibrateDlgData;
struct SCalibrateDropCounterDlgData;

namespace GDialogs
{
// --- Calibration dialogs of the channel menus ---
// The calibration dialog on the record's copies: it opens on the record's
// start page (the calibration pages only for a sensor whose catalogue entry
// allows user calibration); true on OK, the record then holding what the
// pages decided.
bool DoCalibrateDlg(SCalibrateDlgData* data);
// The drop-counter dialog: counts drops with the controller's short
// collection and, on OK, leaves the drops per millilitre in the record.
bool DoCalibrateDropCounterDlg(SCalibrateDropCounterDlgData* data);
} // namespace GDialogs
