// The factories of the modal dialogs and the bridge through which the portable
// dialog logic reaches the platform. Called on the main thread.
#pragma once

#include "GXPlatformWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

struct SAddNewPageDlgOptions;
struct SBrightwingRemoteRunList;
struct SCalcColumnMultiDlgOptions;
struct SColumnDisplayOptions;
struct SColumnOptions;
struct SDataSetOptions;
struct SFileSettingsDlgOptions;
struct SGUIConstantDlgOptions;
struct SGCPeakIntegralSummaryOptions;
struct SMathConstant;
struct SPageInfo;
struct SPrintOptions;
struct SGAppErrorDlgOptions;
struct SSelectNamesDlgData;
struct SSimpleEditDlgData;
struct SSortDataSetOptions;
class GCollectionRecord;
class ZIVABrightwingSource;
class ZIVAMiniGCSource;
struct SGTIImportSettings;
class ZIVASource;
struct SCollectWarning;
struct SSensorConflictDlgData;
class ZIVABrain;

namespace GDialogs
{
// --- Application dialogs ---
// The About box of the application and the box about its maker; OK always
// closes them.
void DoAboutDlg();
void DoAboutHalvornDlg();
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
// and a question mark. 0 Yes, 1 No, 2 Cancel (also for the box closed any
// other way); Yes without user interface.
int DoSaveChangesDlg(const std::wstring& displayName);
// The File Settings dialog on the document's record; true on OK.
bool DoFileSettingsDlg(SFileSettingsDlgOptions* options);
// The math-constants editor on the list (a copy of the document's); true
// on OK, the list then holding the edited constants.
bool DoEditMathConstantsDlg(std::vector<SMathConstant>* constants);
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
// and its preselection their positions. The record's extra button closes it
// with OK too, the names as given and the button's flag set.
bool DoSelectNamesDlg(SSelectNamesDlgData* data);
// The one-line entry under the record's title; on OK the record holds the
// line typed.
bool DoSimpleEditDlg(SSimpleEditDlgData* data);

// --- Analysis dialogs ---
// The peak integration dialog on the record's peaks of its column: it adds,
// splits and removes peaks (deleting those it removes) and on OK leaves the
// resulting peaks in the record's list. True on OK.
bool DoGCPeakIntegrationDlg(SGCPeakIntegralSummaryOptions* options);

// --- Page dialogs ---
// The Add Page dialog on the document's record: what the new page starts
// with, where it goes and its attributes. True on OK.
bool DoAddNewPageDlg(SAddNewPageDlgOptions* options);
// Shows a page's information text (read only); true on OK, false when it
// was closed otherwise.
bool DoPageShowInfoDlg(std::wstring* text);
// The Page Options dialog on the page's record: title, background and, in
// the fuller layout, graph paper and page information. True on OK.
bool DoPageOptionsDlg(SPageInfo* options);
// The parameter control options on the record of the selected parameter
// controls; a changed parameter is stored in the document (one undo step).
// True on OK.
bool DoConstantOptsDlg(SGUIConstantDlgOptions* options);

// --- Device dialogs ---
// The wireless sensor's lost-signal dialog for its source; true on OK.
bool DoBrightwingLostSignalDlg(ZIVASource* source);
// The wireless sensor's remote set-up dialog for its source; true on OK.
bool DoBrightwingRemoteSetupDlg(ZIVABrightwingSource* source);
// The wireless sensor's logged runs: the user marks runs to retrieve
// (retrieve mode only) and to delete in the record; true on OK.
bool DoBrightwingRetrieveRemoteDataDlg(SBrightwingRemoteRunList* runs);
// Asks the user to unplug the source's device, showing the text with a
// Cancel button; true when it closed because the device went away.
bool DoWaitForDisconnectDlg(ZIVASource* source, const std::wstring& text);

// --- Collection dialogs ---
// The erase-data question before a collection: an answer button stores its
// choice in the record and ends with OK (true); Cancel leaves the preset
// choice (false). The append is offered only when the record allows it;
// without user interface the latest run is stored first.
bool DoCollectWarningDlg(SCollectWarning* warning);
// The collection-settings dialog on a working copy of the settings; true
// on OK, the copy then holding the user's choices.
bool DoDataCollectMultiDlg(GCollectionRecord* record);
// Waits until the chromatograph reports ready; true when the user went on.
bool DoMiniGCWaitForCollectDlg(ZIVAMiniGCSource* source);
// The calculator import's port, calculator and item choice, on the settings
// the import read from the preferences; true on OK.
bool DoTIImportDlg(SGTIImportSettings* settings);
// The sensor confirmation over the controller's set-up and the record's
// match list, which it empties and refills with the rows it resolved; the
// controller's conflict-dialog-running flag is set while it shows. True
// when every undetected sensor was resolved; Continue Without Data
// Collection (and the close without user interface) leaves the list empty
// and answers false.
bool DoSensorConflictDlg(ZIVABrain* controller, SSensorConflictDlgData* data);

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

class GXColor;
struct SFontStyle;

namespace GDialogs
{
// --- Control bridge ---
// The only code that touches a dialog's controls. A control is named by the
// platform window that holds it (a dialog, a property page or sheet, a
// floating window) and its template id. A null window, or one without a
// control of the id, makes the control missing: the operation does nothing,
// answers false (or nothing) and leaves every output as it was. The
// operations said to assert check the window or the outputs named (a failed
// check is fatal), never the control. Changes made here send no change
// notification. Main thread only.

// Titles, texts and buttons.
// Asserts the window.
void OSSetDialogTitle(GXPlatformWindow* window, const std::wstring& title);
// Asserts the window and the output.
void OSGetDialogTitle(GXPlatformWindow* window, std::wstring* title);
// A rich edit gets the text with each character that needs the Unicode font
// in that face (the selection left on the last of them) and is shown, also
// when it was hidden; any other control gets its window text.
bool OSSetControlText(GXPlatformWindow* window, int controlID, const std::wstring& text);
// A rich edit's plain text, an owner-drawn combo box's selected entry (empty
// without one), any other control's window text.
bool OSGetControlText(GXPlatformWindow* window, int controlID, std::wstring* text);
// Asserts the window.
void OSSetButtonChecked(GXPlatformWindow* window, int controlID, bool checked);
// Asserts the window. True only for the checked state (an indeterminate box
// reads false); a null output reads nothing.
bool OSIsButtonChecked(GXPlatformWindow* window, int controlID, bool* checked);
// A three-state box: checked or unchecked by the value when determinate,
// indeterminate otherwise.
bool OSSetTriStateCheck(GXPlatformWindow* window, int controlID, bool determinate, bool checked);
// Determinate becomes true, then the state is read: indeterminate sets it
// false and leaves checked as it was.
bool OSGetTriStateCheck(GXPlatformWindow* window, int controlID, bool* determinate, bool* checked);
// The box was clicked: an indeterminate one becomes unchecked and stops
// offering the indeterminate state; determinate becomes true.
void OSResolveTriStateCheck(GXPlatformWindow* window, int controlID, bool* determinate);
// The push button becomes the dialog's default button.
bool OSSetDefaultButton(GXPlatformWindow* window, int controlID);

// Enabling, showing, focus and painting.
bool OSEnableControl(GXPlatformWindow* window, int controlID, bool enable);
// The control's own state (a control of a disabled window keeps its own).
bool OSIsControlEnabled(GXPlatformWindow* window, int controlID, bool* enabled);
bool OSShowControl(GXPlatformWindow* window, int controlID, bool show);
bool OSSetFocus(GXPlatformWindow* window, int controlID);
// The control is the window's focus child (also while another window is active).
bool OSIsFocused(GXPlatformWindow* window, int controlID, bool* focused);
bool OSInvalidateControl(GXPlatformWindow* window, int controlID);

// Edit controls; positions are characters.
bool OSGetEditSelection(GXPlatformWindow* window, int controlID, int* start, int* end);
// Selects start to end (end -1: to the end of the text), the caret in view.
bool OSSetEditSelection(GXPlatformWindow* window, int controlID, int start, int end);
// Replaces the selection with the text; false also for a control that is no
// edit.
bool OSReplaceEditSelection(GXPlatformWindow* window, int controlID, const std::wstring& text);
// A rich edit: the character before the selection takes the Unicode font
// face; the selection stays.
void OSApplyUnicodeFontBeforeCaret(GXPlatformWindow* window, int controlID);

// List boxes and combo boxes (isCombo: true for a combo box, false for a
// list box). Filling selects as WUtils::AddStrings: a combo box the entry at
// a selection index of 0 or more, else the entry equal to a non-empty
// selection text; a list box the entry equal to the text, else the index.
void OSSetListContents(GXPlatformWindow* window, int controlID, const std::vector<std::wstring>& texts,
                       const std::wstring& selectionText, int selectionIndex, bool isCombo);
void OSAddListStrings(GXPlatformWindow* window, int controlID, const std::vector<std::wstring>& texts,
                      const std::wstring& selectionText, int selectionIndex, bool isCombo);
// The same for an owner-drawn combo box that draws its entries from the texts.
void OSSetUnicodeComboContents(GXPlatformWindow* window, int controlID,
                               const std::vector<std::wstring>& texts, const std::wstring& selectionText,
                               int selectionIndex, bool isCombo);
// Asserts the window; -1 clears the selection.
void OSSetCurSel(GXPlatformWindow* window, int controlID, int index, bool isCombo);
// Asserts the window; -1 when nothing is selected.
void OSGetCurSel(GXPlatformWindow* window, int controlID, int* index, bool isCombo);
// A multiple-selection list box: the selected entries in ascending order
// (the output emptied first). Asserts the window.
void OSGetMultiListSelection(GXPlatformWindow* window, int controlID, std::vector<int>* indices);
// The same, asserting the output too; a missing control gives an empty list.
void OSGetMultiSelection(GXPlatformWindow* window, int controlID, std::vector<int>* indices);
// The number of selected entries (also written out); 0 when missing.
int OSGetListSelectionCount(GXPlatformWindow* window, int controlID, int* count);
// Asserts the window and the output.
void OSIsListItemSelected(GXPlatformWindow* window, int controlID, int entry, bool* selected);
// Asserts the window.
void OSSetListItemSelected(GXPlatformWindow* window, int controlID, int entry, bool select);
// Appends the sorted names of the installed font families.
void OSGetFontNames(std::vector<std::wstring>* names);

// Scroll bars, sliders and up-down controls.
// A scroll bar's range and page: the last position reachable is
// maximum - page + 1 (not below the minimum).
bool OSSetScrollRange(GXPlatformWindow* window, int controlID, int minimum, int maximum, int page);
// Asserts the minimum and maximum outputs; the page is optional.
bool OSGetScrollRange(GXPlatformWindow* window, int controlID, int* minimum, int* maximum, int* page);
bool OSSetScrollPosition(GXPlatformWindow* window, int controlID, int position);
// Asserts the output.
void OSGetScrollPosition(GXPlatformWindow* window, int controlID, int* position);
bool OSSetScrollBarValue(GXPlatformWindow* window, int controlID, int position);
void OSGetScrollBarValue(GXPlatformWindow* window, int controlID, int* position);
// A slider; a vertical one is mirrored in its range, so that larger values
// stand higher.
bool OSSetSliderValue(GXPlatformWindow* window, int controlID, int value);
// Asserts the window.
void OSGetNewSliderValue(GXPlatformWindow* window, int controlID, int* value);
// An up-down control; these never assert.
void OSSetSpinRange(GXPlatformWindow* window, int controlID, int lower, int upper);
void OSSetSpinPosition(GXPlatformWindow* window, int controlID, int position);
void OSGetSpinPosition(GXPlatformWindow* window, int controlID, int* position);

// Colour controls: a combo box of colour names beside a colour button.
// Fills the combo box with the names of the standard-colour indices (-2
// Transparent, -1 Custom, 0 to 46 the colours), no selection.
void OSSetColorComboContents(GXPlatformWindow* window, int controlID, const std::vector<int>& indices);
// The button keeps the colour's high byte of each channel and repaints.
bool OSSetColorButtonColor(GXPlatformWindow* window, int controlID, const GXColor& color);
// Each kept byte times 257, standard index -1.
bool OSGetColorButtonColor(GXPlatformWindow* window, int controlID, GXColor* color);
// The system colour dialog preset to the colour; on OK (true) the chosen
// colour replaces it. Without user interface it closes with OK at once.
bool OSChooseColor(GXColor* color);

// The data-object list (data sets and their columns), by object IDs; IDs
// that name nothing the list may show are dropped, and the list is rebuilt.
bool OSSetDataObjectList(GXPlatformWindow* window, int controlID, const std::vector<int>& listedIDs,
                         const std::vector<int>& expandedIDs, const std::vector<int>& chosenIDs);
bool OSSetDataObjectListIDs(GXPlatformWindow* window, int controlID, const std::vector<int>& listedIDs);
bool OSSetDataObjectListSelection(GXPlatformWindow* window, int controlID, const std::vector<int>& chosenIDs);
bool OSGetDataObjectListSelection(GXPlatformWindow* window, int controlID, std::vector<int>* chosenIDs);
// Off draws the names in dark grey (standard colour 44).
bool OSSetDataObjectListColored(GXPlatformWindow* window, int controlID, bool colored);
// The items drawn normally, or greyed.
bool OSSetDataObjectListActive(GXPlatformWindow* window, int controlID, bool active);

// Menus, pages, dialogs and the shell.
// A popup menu of the texts at the screen point, the entries with
// consecutive commands from the first (entries among the checked texts
// checked; a text with the submenu marker opens a submenu); the chosen
// command reaches the window's command handler. The ints are not used.
void OSShowPopupMenu(GXPlatformWindow* window, const std::vector<std::wstring>& texts, int firstCommandID,
                     int x, int y, int unused, const std::vector<std::wstring>& checkedTexts, int unused2);
void OSShowSimplePopupMenu(GXPlatformWindow* window, int firstCommandID,
                           const std::vector<std::wstring>& texts, int x, int y, int unused);
// A property sheet's active page; asserts the sheet (-1 for a window that is
// no sheet).
int OSGetActivePageIndex(GXPlatformWindow* sheet);
// Activates the page; asserts the sheet; false when there is no such page.
bool OSSetActivePageIndex(GXPlatformWindow* sheet, int index);
// Ends the modal dialog (or sheet) with OK, else Cancel; asserts the dialog.
// False for a window that runs no modal loop.
bool OSEndDialog(GXPlatformWindow* dialog, bool ok);
// The same with a result code: 1 (OK) ends with OK, any other with Cancel.
bool OSEndDialog(GXPlatformWindow* dialog, int result);
// Opens a web address or a file with the desktop's opener. A failure is
// only written to the diagnostic log.
void OSOpenURL(const std::wstring& address);

// Without effect on this platform: the dialogs here have no such controls
// or settings.
void OSSetTextFieldEditable(GXPlatformWindow* window, int controlID, bool editable);
void OSSetListBoxOption(GXPlatformWindow* window, int controlID, bool flag);
void OSSetComboOption(GXPlatformWindow* window, int controlID, int value);
void OSSetStatusTextState(GXPlatformWindow* window, int controlID, int state);
void OSSetFontControl(GXPlatformWindow* window, int controlID, const std::wstring& fontName, int size,
                      const SFontStyle& styles);
void OSGetFontControl(GXPlatformWindow* window, int controlID, std::wstring* fontName, int* size,
                      SFontStyle* styles);

// --- Shared dialog helpers ---
// They act on controls through the bridge and hold no state; a missing
// control leaves their outputs as they were.

// The colour combo in one of three layouts: long (Custom, then the standard
// colours 0 to 46), long with Transparent first, or short (Custom, then the
// colours 46, 44, 42, 43, 41; never with Transparent).
void FillColorCombo(GXPlatformWindow* window, int comboID, bool withTransparent, bool shortList);
// Selects the entry of the standard colour equal to the colour, else Custom
// (never Transparent).
void SetColorComboSelection(GXPlatformWindow* window, int comboID, const GXColor& color, bool withTransparent,
                            bool shortList);
// The user picked an entry: a colour goes to the button (Transparent shows
// dark grey), Custom asks for a colour.
void HandleColorComboChange(GXPlatformWindow* window, int comboID, int buttonID, bool withTransparent,
                            bool shortList);
// The system colour dialog from black; on OK the button shows the colour and
// the combo its entry; Cancel changes nothing.
void ChooseCustomColor(GXPlatformWindow* window, int comboID, int buttonID, bool withTransparent,
                       bool shortList);
// The button's colour (the colour output asserted) and, when asked, whether
// the combo's entry 0 is selected; true when the button exists.
bool GetColor(GXPlatformWindow* window, int comboID, int buttonID, GXColor* color,
              bool* transparent = nullptr);

// Appends a display text per math constant of the document (asserts the
// list): its name, value at its decimal places and units. The list position
// of the constant of that name, -1 without one.
int GetMathConstantStrings(std::vector<std::wstring>* texts, const std::wstring& name);
// The same with the record shown in place of the document's constant of its
// name; that constant's position among the constants, -1 without one.
int GetMathConstantStrings(std::vector<std::wstring>* texts, const SMathConstant& constant);
// The constants combo's edit entry was chosen: the user edits the document's
// constants (one undo step, message 613), then the combo lists them again
// with the edit entry last, the named one (else the first) selected, and the
// value edit shows its value. Asserts the application brain and document.
void BrowseConstants(GXPlatformWindow* window, int comboID, int valueEditID, const std::wstring& name);

// The displayed-precision combo: the string-table texts from ZUZI_AUTOMATIC
// (ZUZI_0 without Automatic, ZUZI_1 without 0) to ZUZI_MAX_PRECISION, the
// current text selected (without 0, Automatic and 0 become 1); without keep
// selection nothing stays selected.
void FillPrecisionCombo(GXPlatformWindow* window, int comboID, const std::wstring& currentText,
                        bool allowAutomatic, bool keepSelection, bool allowZero);
// Fills a list or combo box with the string-table texts from index first up
// to, not including, end.
void SetListContentsFromStringTable(GXPlatformWindow* window, int controlID, unsigned first, unsigned end,
                                    const std::wstring& selectionText, int selectionIndex, bool isCombo);

// The first character that keeps the text from being (the beginning of) a
// non-negative number with the preferences' decimal point and, when allowed,
// an exponent; -1 when there is none.
int FindInvalidNumericCharacter(const std::wstring& text, bool allowExponent);
// Removes that character, writes the text back with the caret in its place
// and answers true; otherwise the output is the text and the answer false.
bool FilterNumericEditText(GXPlatformWindow* window, int editID, const std::wstring& text,
                           std::wstring* filtered, bool allowExponent);

// The symbol menu (ZUZI_INSERT_SYMBOL_DISPLAY01 up to, not including,
// ZUZI_INSERT_SYMBOL_DISPLAY_LAST) at the point, its commands from the first.
void ShowInsertSymbolMenu(GXPlatformWindow* window, int firstCommandID, int x, int y, int unused);
// The symbol of the menu entry (from ZUZI_INSERT_SYMBOL01 on) replaces the
// edit's selection, the caret after it, in the Unicode font in a rich edit.
void InsertSymbol(GXPlatformWindow* window, int editID, int symbolIndex);
// A sheet's refused entry: its page comes to the front and its control takes
// the focus; selectText selects the text again (a page opened only now has
// just been filled).
void ShowProblemOnPage(GXPlatformWindow* sheet, int pageIndex, GXPlatformWindow* page, int controlID,
                       bool selectText);
void InsertTextAtSelection(GXPlatformWindow* window, int editID, const std::wstring& text);
// Checks the chosen id of the group and unchecks the others, in list order.
void SetRadioGroup(GXPlatformWindow* window, const std::vector<int>& group, int chosenID);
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
} // namespace GDialogs

namespace GDialogs
{
// The curve-fit dialog (fit mode) or the model dialog on the record; true
// only when it ended with OK and the record's box holds a valid fit.
bool DoCurveFitDlg(SCurveFitDlgOptions* options, bool fitMode);
} // namespace GDialogs

struct SSetDistanceLengthDlgData;
struct SSetValueDlgData;

namespace GDialogs
{
// --- Sensor value dialogs of the channel menus ---
// Each runs its modal dialog on the record; true on OK, the record then
// holding the values the user entered.
bool DoSetDistanceLengthDlg(SSetDistanceLengthDlgData* data);
// The count interval (units: time unit), the air temperature (0 Celsius,
// 1 Fahrenheit, 2 Kelvin) and the motion detector's offset (0 feet,
// 1 meters); after Cancel the record may hold what was typed.
bool DoSetRadiationIntervalDlg(SSetValueDlgData* data);
bool DoSetTemperatureDlg(SSetValueDlgData* data);
bool DoSetOffsetDlg(SSetValueDlgData* data);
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

struct SEventsWithEntryDlgData;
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
bool DoEventsWithEntryDlg(SEventsWithEntryDlgData* record);
} // namespace GDialogs

struct SGUIGraphCartesianMultiDlgOptions;

namespace GDialogs
{
// --- Graph options dialogs ---
// Each edits the record of cartesian graphs; the dialog checks what it
// edits before it accepts. True on OK.
// The options sheet of the graphs edited together: the graph page and the
// axes page.
bool DoGraphCartesianOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options);
// The single-axis dialogs of one graph: the X axis, the left Y axis, and
// the right Y axis (checked against the left one).
bool DoXOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options);
bool DoYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options);
bool DoDoubleYOptionsDlg(SGUIGraphCartesianMultiDlgOptions* options);
} // namespace GDialogs

struct SGUIGraphFFTOptions;
struct SGUIGraphHistogramMultiDlgOptions;

namespace GDialogs
{
// The FFT graph options dialog on the record of the FFT graphs edited
// together; it checks the record before it accepts. True on OK.
bool DoGraphFFTOptionsDlg(SGUIGraphFFTOptions* options);
// The histogram options sheet (the graph page and the bin and frequency
// page) on the record of the histograms edited together; it checks the
// record before it accepts. True on OK.
bool DoGraphHistogramOptionsDlg(SGUIGraphHistogramMultiDlgOptions* options);
} // namespace GDialogs

struct SRemoteDataDetectedDlgData;
struct SRemoteRetrieveDlgData;

namespace GDialogs
{
// --- Remotely logged data ---
// The question that logged data was found: Yes (answer 0), No (1) and,
// when the record offers it, Cancel (2); the record's description below
// it. Without user interface the answer is Yes.
void DoRemoteDataDetectedDlg(SRemoteDataDetectedDlgData* data);
// Where the retrieved data goes and whether the device keeps it; true on OK.
bool DoRemoteRetrieveDlg(SRemoteRetrieveDlgData* data);
} // namespace GDialogs

struct SSolvantaFileTransportDlgData;
class ZIVASolvantaSource;

namespace GDialogs
{
// --- The handheld's files ---
// The file transport dialog on the record (several entries may be chosen
// in delete mode); true when the user ended it with OK, the record then
// holding the choice.
bool DoSolvantaFileTransportDlg(SSolvantaFileTransportDlgData* data);
// The command terminal of the handheld; true when it ended with OK.
bool DoVQTerminalDlg(ZIVASolvantaSource* source);
} // namespace GDialogs

struct SCalibrateDlgData;
struct SCalibrateDropCounterDlgData;
struct SBurnSmartSensorDlgData;

namespace GDialogs
{
// --- Calibration dialogs of the channel menus ---
// The calibration dialog on the record's copies: it opens on the record's
// start page (the calibration pages only for a sensor whose catalogue entry
// allows user calibration); true on OK, the record then holding what the
// pages decided.
bool DoCalibrateMultiDlg(SCalibrateDlgData* data);
// The smart-sensor page-write dialog of the calibration sheet's storage
// page; true on OK (labelled Set), the record then naming the page to
// write, the page count and the default page.
bool DoBurnSmartSensorDlg(SBurnSmartSensorDlgData* data);
// The drop-counter dialog: counts drops with the controller's short
// collection and, on OK, leaves the drops per millilitre in the record.
bool DoCalibrateDropCounterDlg(SCalibrateDropCounterDlgData* data);
} // namespace GDialogs

struct SGUIDigitalMeterDlgOptions;
struct SGUIGaugeDlgOptions;
struct SGUIThermometerDlgOptions;
struct SGUITextDlgOptions;
struct SGUITextAnnotationDlgOptions;
struct SGUITableDlgOptions;
struct SGUIOvalAndRectDlgOptions;
struct SPictureOptions;
struct SMovieOptions;
struct SVAScaleOptions;

namespace GDialogs
{
// --- Page-object options dialogs ---
// Each edits the record of the selected objects of one kind in place; a
// setting the objects differ in opens undecided and stays unapplied unless
// the user touches it. True on OK; the caller drops the record on false.
bool DoDigitalMeterOptionsDlg(SGUIDigitalMeterDlgOptions* options);
bool DoGaugeOptionsDlg(SGUIGaugeDlgOptions* options);
bool DoThermometerOptionsDlg(SGUIThermometerDlgOptions* options);
bool DoTextOptionsDlg(SGUITextDlgOptions* options);
bool DoTextAnnotationOptionsDlg(SGUITextAnnotationDlgOptions* options);
bool DoTableOptionsDlg(SGUITableDlgOptions* options);
// Titled and helped for ovals or rectangles by the record.
bool DoOvalAndRectOptionsDlg(SGUIOvalAndRectDlgOptions* options);
// The picture and movie dialogs change the record only on OK.
bool DoPictureOptionsDlg(SPictureOptions* options);
bool DoMovieOptionsDlg(SMovieOptions* options);
// The real length and units of a scale line just drawn on a movie or
// picture; true on OK, when the record holds the answer.
bool DoVAScaleDlg(SVAScaleOptions* options);
// Fills the colour combo (the long list, with Transparent first when asked)
// and, when the objects agree on the colour, shows it: Transparent (a dark
// grey button) when it is transparent, else the colour on the button and
// its entry. Otherwise nothing is selected.
void ShowColorChoice(GXPlatformWindow* window, int comboID, int buttonID, bool withTransparent, bool known,
                     const GXColor& color, bool transparent);
// The name chosen in a combo of the names: no choice makes the name not
// known and leaves it; a choice makes it known and takes its name.
void GetNameChoice(GXPlatformWindow* window, int comboID, const std::vector<std::wstring>& names, bool* known,
                   std::wstring* name);
// The open dialog for a picture (ZUZI_IMAGE_FILE_FILTER) or a movie
// (ZUZI_MOVIE_FILE_FILTER) to show; true with the path of a readable file.
bool OSChooseMediaFile(bool movie, std::wstring* path);
} // namespace GDialogs

struct SGUIAnimatedMeterDlgOptions;

namespace GDialogs
{
// --- Animated display dialogs ---
// All three edit one record of the selected animated displays. The options
// dialog opens the other two from its buttons; the point dialog and the
// set flags of the vector dialog write into the record as the user acts,
// the vector itself only on OK (vector 1, 2 or 3; any other number is 1).
// True on OK; the caller drops the record when the options dialog is
// cancelled.
bool DoAnimatedMeterOptionsDlg(SGUIAnimatedMeterDlgOptions* options);
bool DoAnimatedPointDlg(SGUIAnimatedMeterDlgOptions* options);
bool DoAnimatedVectorDlg(SGUIAnimatedMeterDlgOptions* options, int vector);
} // namespace GDialogs
