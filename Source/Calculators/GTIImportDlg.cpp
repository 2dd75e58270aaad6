/*
 * Runs the import dialog on one settings object, which Initialize stores and the later steps read
 * and change. A scan carries the controls' state into the settings, hands them to GTIImport and
 * brings back catalogue rows, which ShowRows puts both in mRows and in the list control. The two
 * must agree row for row, because the selection handler and OnOK turn row numbers into sections
 * and names through mRows. Until Initialize has been given settings, scanning, timer ticks, port
 * and cable changes and OnOK do nothing.
 */
#include "GTIImportDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StWaitCursor.h"

#include <string>

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The answer starts as false, so a call that leaves it unwritten reads as not checked.
bool Checked(GXPlatformWindow* window, int id)
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(window, id, &checked);
    return checked;
}
} // namespace

GTIImportDlg::GTIImportDlg() : mTimerTarget(this) {}

GTIImportDlg::~GTIImportDlg()
{
    // Stopped before the members go, since the timer was given the address of mTimerTarget, which
    // in turn holds this dialog.
    mTimer.Stop();
}

// Decided from the model alone, so whatever sets the model to 0 would also turn a Tarvik dialog
// into the calculator one. False without settings.
bool GTIImportDlg::IsTarvik() const
{
    return mSettings && mSettings->model == GTICalculatorSource::kStandAloneTarvik;
}

// The row number indexes mPortLinkTypes. It starts at -1 for no selection, so callers must check
// the range before using it.
int GTIImportDlg::SelectedPort() const
{
    int index = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kPortID, &index, true);
    return index;
}

void GTIImportDlg::SetStatus(const wchar_t* key)
{
    GDialogs::OSSetControlText(mPlatformDialog, kStatusID, Key(key));
}

// Rows and list control are emptied together; otherwise a row number from the control could be
// looked up in rows of an earlier catalogue.
void GTIImportDlg::ClearCatalog()
{
    mRows = STICatalogRows();
    GDialogs::OSSetListContents(mPlatformDialog, kCatalogID, {}, L"", -1, false);
}

// The names stay narrow in mRows, where OnOK reads them, and are widened only for display. Each
// row is then deselected explicitly, because OnCatalogListChange takes a selected heading for a
// click.
void GTIImportDlg::ShowRows(const STICatalogRows& rows)
{
    mRows = rows;
    std::vector<std::wstring> texts;
    for (const std::string& item : rows.items)
        texts.push_back(GTextUtils::ConvertNarrowToWide(item));
    GDialogs::OSSetListContents(mPlatformDialog, kCatalogID, texts, L"", -1, false);
    for (std::size_t row = 0; row < texts.size(); ++row)
        GDialogs::OSSetListItemSelected(mPlatformDialog, kCatalogID, static_cast<int>(row), false);
}

void GTIImportDlg::Initialize(GXPlatformWindow* window, SGTIImportSettings* settings)
{
    mPlatformDialog = window;
    mSettings = settings;
    if (!mSettings)
        return;
    // Only set up here: ScanAndRefreshCatalog starts it, for the models that must send their lists
    // themselves.
    mTimer.Initialize(kTimerMs, &mTimerTarget, Msg::kTimerTick);
    ClearCatalog();
    GDialogs::OSSetDialogTitle(mPlatformDialog, Key(IsTarvik() ? L"ZUZI_FILEIMPORTTARVIK" : L"ZUZI_FILEIMPORTTI"));

    mPortLinkTypes.clear();
    const std::vector<std::wstring> ports = GTIImport::GetPortList(IsTarvik(), &mPortLinkTypes);
    // Both lists are indexed by the same row number, here and in ReadPortAndLinkType, so they must
    // be equally long.
    GUtils::Assert(ports.size() == mPortLinkTypes.size(), "GTIImportDlg", "GTIImportDlg::Initialize", 63);
    int chosen = -1;
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (ports[i] == mSettings->portName)
        {
            chosen = static_cast<int>(i);
            break;
        }
    // Remembered before the fallback to the first port changes chosen, so that it still tells
    // whether the settings' own port is in the list.
    const bool found = chosen >= 0;
    // A port unplugged since the list was first made leaves nothing to
    // choose: nothing is selected and nothing can be imported.
    if (!found && !ports.empty())
    {
        chosen = 0;
        mSettings->portName = ports.front();
    }
    GDialogs::OSSetListContents(mPlatformDialog, kPortID, ports, L"", chosen, true);
    if (IsTarvik())
        mSettings->linkType = found && mPortLinkTypes[chosen] == 0 ? SGTIImportSettings::kTarvikSerial
                                                                    : SGTIImportSettings::kTarvikUSB;

    // Must follow the filling of the port list, as it reads the port's text back from the control.
    UpdateCableControls();
    GDialogs::OSSetButtonChecked(mPlatformDialog, kExperimentsID, mSettings->scanForExperiments);
    UpdateModelAndScanButton();

    // Only a calculator whose model is already known is looked for at once. With model 0, no ports
    // or a Tarvik, the user is told to press the scan button.
    if (!ports.empty() && mSettings->model != 0 && !IsTarvik())
        ScanAndRefreshCatalog();
    else
    {
        GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
        SetStatus(IsTarvik() ? L"ZUZI_PRESS_SCAN_TARVIK" : L"ZUZI_PRESS_SCAN");
    }
}

void GTIImportDlg::UpdateCableControls()
{
    if (IsTarvik())
    {
        GDialogs::OSShowControl(mPlatformDialog, kGraySerialID, false);
        GDialogs::OSShowControl(mPlatformDialog, kBlackLinkID, false);
        return;
    }
    std::wstring port;
    GDialogs::OSGetControlText(mPlatformDialog, kPortID, &port);
    // The port is judged by its displayed text: all but the two USB names count as serial, and
    // only a serial port leaves a choice between gray and black cable.
    const bool serial = port != Key(L"ZUZI_TI_GRAPH_LINK_USB_PORT_NAME") && port != Key(L"ZUZI_USB_DIRECT");
    GDialogs::OSEnableControl(mPlatformDialog, kGraySerialID, serial);
    GDialogs::OSEnableControl(mPlatformDialog, kBlackLinkID, serial);
    // Any link type other than the black cable checks the gray button, so one of the two is
    // checked whatever the settings hold.
    const bool black = mSettings->linkType == SGTIImportSettings::kBlackLinkCable;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kGraySerialID, !black);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kBlackLinkID, black);
}

// Copies the controls into the settings. It runs at the start of a scan and again in OnOK, so the
// settings follow what the user sees even if no scan came after the last change.
void GTIImportDlg::ReadPortAndLinkType()
{
    std::wstring port;
    GDialogs::OSGetControlText(mPlatformDialog, kPortID, &port);
    mSettings->portName = port;
    mSettings->portType = SGTIImportSettings::kPortByName;
    if (IsTarvik())
    {
        const int index = SelectedPort();
        // With link types {0, 1}, row 1 gives USB and row 0 serial; no selection (-1) fails the
        // range check and gives serial as well.
        const bool usb = index >= 0 && index < static_cast<int>(mPortLinkTypes.size()) && mPortLinkTypes[index] != 0;
        mSettings->linkType = usb ? SGTIImportSettings::kTarvikUSB : SGTIImportSettings::kTarvikSerial;
        return;
    }
    // The USB names are tested before the buttons, because the cable buttons keep a checked state
    // even while a USB port disables them. If no branch applies, the link type stays as it was.
    if (port == Key(L"ZUZI_USB_DIRECT"))
    {
        mSettings->portType = SGTIImportSettings::kPortDirectUSB;
        mSettings->linkType = SGTIImportSettings::kDirectUSB;
    }
    else if (port == Key(L"ZUZI_TI_GRAPH_LINK_USB_PORT_NAME"))
        mSettings->linkType = SGTIImportSettings::kGraphLinkUSB;
    else if (Checked(mPlatformDialog, kGraySerialID))
        mSettings->linkType = SGTIImportSettings::kGraySerialCable;
    else if (Checked(mPlatformDialog, kBlackLinkID))
        mSettings->linkType = SGTIImportSettings::kBlackLinkCable;
}

void GTIImportDlg::UpdateModelAndScanButton()
{
    if (IsTarvik())
    {
        GDialogs::OSShowControl(mPlatformDialog, kModelID, false);
        GDialogs::OSSetControlText(mPlatformDialog, kScanID, Key(L"ZUZI_REFRESH_CATALOG"));
        GDialogs::OSEnableControl(mPlatformDialog, kExperimentsID, true);
        return;
    }
    // Disabled first and enabled again only for a fitting model, so the box cannot stay enabled
    // from a model found earlier.
    GDialogs::OSEnableControl(mPlatformDialog, kExperimentsID, false);
    std::wstring name;
    if (mSettings->model != 0)
    {
        name = GTIImport::GetCalculatorName(mSettings->model);
        GDialogs::OSSetControlText(mPlatformDialog, kScanID, Key(L"ZUZI_REFRESH_CATALOG"));
        if (mSettings->model == GTIImport::kCBL2 || mSettings->model == GTICalculatorSource::kStandAloneTarvik)
            GDialogs::OSEnableControl(mPlatformDialog, kExperimentsID, true);
    }
    else
    {
        name = Key(L"ZUZI_UNKNOWN");
        GDialogs::OSSetControlText(mPlatformDialog, kScanID, Key(L"ZUZI_SCAN_FOR_CALCULATOR"));
    }
    GDialogs::OSSetControlText(mPlatformDialog, kModelID, Key(L"ZUZI_MODEL") + L":   " + name);
    GDialogs::OSInvalidateControl(mPlatformDialog, kScanID);
}

// Works in a fixed order: controls into settings, old rows out, scan, then the catalogue. The scan
// may change the model, so the model line and button are updated after it and before the model
// decides how the lists are fetched.
void GTIImportDlg::ScanAndRefreshCatalog()
{
    if (!mSettings)
        return;
    StWaitCursor waitCursor;
    ReadPortAndLinkType();
    ClearCatalog();
    SetStatus(IsTarvik() ? L"ZUZI_SCANNING_FOR_TARVIK" : L"ZUZI_SCANNING_FOR_CALCULATOR");

    // For the calculator's own USB port the scan runs only if such a calculator is present; other
    // links are always scanned.
    const bool direct = mSettings->portType == SGTIImportSettings::kPortDirectUSB &&
                        mSettings->linkType == SGTIImportSettings::kDirectUSB;
    bool found = false;
    if (!direct || GTIImport::IsUSBCalculatorPresent())
        found = GTIImport::ScanForCalculator(mSettings);
    if (!found)
    {
        // The model is reset only for a calculator on a cable. For a Tarvik it must survive, since
        // IsTarvik depends on it; a failed direct USB scan keeps it too.
        if (IsTarvik())
            SetStatus(L"ZUZI_TI_COULD_NOT_FIND_TARVIK");
        else if (mSettings->linkType == SGTIImportSettings::kDirectUSB)
            SetStatus(L"ZUZI_TI_COULD_NOT_FIND_CARS_CALCULATOR");
        else
        {
            SetStatus(L"ZUZI_TI_COULD_NOT_FIND_CALCULATOR");
            mSettings->model = 0;
        }
    }
    UpdateModelAndScanButton();

    // These two models are not asked for a catalogue: the timer starts and OnTimer fills the rows
    // once names have arrived.
    if (found && (mSettings->model == GTIImport::kTI82 || mSettings->model == GTIImport::kTI85))
    {
        SetStatus(L"ZUZI_WAITING_FOR_XMIT");
        mTimer.Start();
    }
    else if (found)
    {
        SetStatus(L"ZUZI_REFRESHING_CATALOG");
        // The checkbox may still be checked from another model while disabled, so the model is
        // tested as well.
        const bool experiments =
            Checked(mPlatformDialog, kExperimentsID) &&
            (mSettings->model == GTIImport::kCBL2 || mSettings->model == GTICalculatorSource::kStandAloneTarvik);
        STICatalogLists catalog;
        if (GTIImport::RequestCatalog(&catalog, experiments))
        {
            ShowRows(GTIImport::BuildCatalogList(catalog.lists, catalog.dataTables, catalog.experiments));
            SetStatus(L"ZUZI_READY_TO_IMPORT");
        }
        else
        {
            SetStatus(L"ZUZI_TI_ERROR_UPDATING_CATALOG");
            if (!IsTarvik())
                mSettings->model = 0;
        }
    }
    // Fresh rows start without a selection, so OK stays disabled until OnCatalogListChange counts
    // one.
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
}

// Asks the current source what has arrived. A result of 0 with nothing received changes nothing,
// and the next tick asks again; names end the listening, and -1 drops the source and the model.
void GTIImportDlg::OnTimer()
{
    if (!mSettings || GTIImport::GetCurrentSourceID() == 0)
        return;
    STIReceivedNames received;
    const int result = GMessenger::SendMessageToObject(GTIImport::GetCurrentSourceID(),
                                                       Msg::kCalculatorNamesReceived, &received);
    if (result == 0 && received.received > 0)
    {
        ShowRows(GTIImport::BuildCatalogList(received.names, {}, {}));
        SetStatus(L"ZUZI_READY_TO_IMPORT");
        mTimer.Stop();
    }
    else if (result == -1)
    {
        GTIImport::DeleteCurrentSource();
        mSettings->model = 0;
    }
}

void GTIImportDlg::ToggleSection(int first, int last)
{
    // The first loop stops at the first unselected row. With rows 1 to 3 and only row 2 selected,
    // all becomes false at row 1 and the three are selected; a second click finds them all
    // selected and clears them.
    bool all = true;
    for (int row = first; row <= last && all; ++row)
    {
        bool selected = false;
        GDialogs::OSIsListItemSelected(mPlatformDialog, kCatalogID, row, &selected);
        all = selected;
    }
    for (int row = first; row <= last; ++row)
        GDialogs::OSSetListItemSelected(mPlatformDialog, kCatalogID, row, !all);
}

// A heading the user clicked is selected, since a heading never stays
// selected: that selection is the click that toggles its section.
void GTIImportDlg::OnCatalogListChange()
{
    // Reports the click and clears it in one go, so the heading is ready for the next click and is
    // not counted as a selection below.
    auto headingClicked = [this](int row)
    {
        bool selected = false;
        GDialogs::OSIsListItemSelected(mPlatformDialog, kCatalogID, row, &selected);
        if (selected)
            GDialogs::OSSetListItemSelected(mPlatformDialog, kCatalogID, row, false);
        return selected;
    };
    if (mRows.listCount > 0 && headingClicked(0))
        ToggleSection(1, mRows.listCount);
    // A section without items has no heading row. With 3 lists, 2 tables and 2 experiments the
    // headings are rows 0, 4 and 7, and the items rows 1 to 3, 5 to 6 and 8 to 9.
    const int table = mRows.listCount > 0 ? mRows.listCount + 1 : 0;
    if (mRows.dataTableCount > 0 && headingClicked(table))
        ToggleSection(table + 1, table + mRows.dataTableCount);
    const int experiment = mRows.listCount + mRows.dataTableCount + (mRows.listCount > 0 ? 1 : 0) +
                           (mRows.dataTableCount > 0 ? 1 : 0);
    if (mRows.experimentCount > 0 && headingClicked(experiment))
        ToggleSection(experiment + 1, experiment + mRows.experimentCount);
    // Counted last, after the headings are cleared and the sections toggled, so OK is enabled only
    // by what remains selected.
    int count = 0;
    GDialogs::OSGetListSelectionCount(mPlatformDialog, kCatalogID, &count);
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, count > 0);
}

void GTIImportDlg::OnPortChange()
{
    if (!mSettings)
        return;
    UpdateCableControls();
    GTIImport::DeleteCurrentSource();
    ClearCatalog();
    // The model is forgotten before the button is updated, so the button offers to scan for a
    // calculator again. A Tarvik keeps its model and is scanned at once below.
    if (!IsTarvik())
        mSettings->model = 0;
    UpdateModelAndScanButton();
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
    if (IsTarvik())
        ScanAndRefreshCatalog();
}

void GTIImportDlg::OnCableChange()
{
    // Without a source there is nothing found to drop. The cable itself is not stored here:
    // ReadPortAndLinkType takes it from the buttons at the next scan or OK.
    if (!mSettings || GTIImport::GetCurrentSourceID() == 0)
        return;
    GTIImport::DeleteCurrentSource();
    ClearCatalog();
    mSettings->model = 0;
    UpdateModelAndScanButton();
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, false);
}

void GTIImportDlg::OnBlackLinkCable()
{
    OnCableChange();
}

void GTIImportDlg::OnGraySerialCable()
{
    OnCableChange();
}

bool GTIImportDlg::OnOK()
{
    if (!mSettings)
        return false;
    ReadPortAndLinkType();
    STICatalogLists& chosen = mSettings->catalog;
    // Emptied on each call, so a second OK after a declined warning does not add the items twice.
    chosen.lists.clear();
    chosen.dataTables.clear();
    chosen.experiments.clear();
    // Rows per section including the heading, 0 for an empty one. With 3 lists, 2 tables and 2
    // experiments these are 4, 3 and 3: row 5 leaves 1 after the lists and is a table, row 8
    // leaves 1 after lists and tables and is an experiment.
    const int listRows = mRows.listCount > 0 ? mRows.listCount + 1 : 0;
    const int tableRows = mRows.dataTableCount > 0 ? mRows.dataTableCount + 1 : 0;
    const int experimentRows = mRows.experimentCount > 0 ? mRows.experimentCount + 1 : 0;
    std::vector<int> selected;
    GDialogs::OSGetMultiListSelection(mPlatformDialog, kCatalogID, &selected);
    int listsChosen = 0;
    bool experimentChosen = false;
    for (const int row : selected)
    {
        if (row < 0 || row >= static_cast<int>(mRows.items.size()))
            continue;
        const std::string& text = mRows.items[static_cast<std::size_t>(row)];
        if (row < listRows)
        {
            chosen.lists.push_back(mRows.listFolder + text);
            ++listsChosen;
        }
        else if (row - listRows < tableRows)
            chosen.dataTables.push_back(mRows.dataTableFolder + text);
        else if (row - listRows - tableRows < experimentRows)
        {
            chosen.experiments.push_back(mRows.experimentFolder + text);
            experimentChosen = true;
        }
        else
            GUtils::Assert(false, "GTIImportDlg", "GTIImportDlg::OnOK", 259);
    }
    chosen.sourceID = GTIImport::GetCurrentSourceID();
    mSettings->scanForExperiments = Checked(mPlatformDialog, kExperimentsID);
    // Asked only when an experiment is chosen and some list is not: with 3 lists, choosing 2 and
    // an experiment asks, choosing all 3 does not. Declining returns false with the settings
    // already filled.
    if (experimentChosen && listsChosen < mRows.listCount &&
        !GUtils::YesNo(Key(L"ZUZI_DESTROY_LISTS_WARNING")))
        return false;
    return true;
}

void GTIImportDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(IsTarvik() ? kTarvikHelpTopic : kCalculatorHelpTopic);
}
