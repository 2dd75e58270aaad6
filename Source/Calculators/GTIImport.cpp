/*
 * Turns lists, data tables and saved experiments held by a calculator or Tarvik into the columns
 * of a data set. Import reads the preferences, runs the dialog and hands the choice to
 * MakeDataSet, whose Transfer asks the source for one item at a time by message and has the data
 * set made on demand. sCurrentSourceID is the shared state: ScanForCalculator sets it,
 * RequestCatalog and GetCalculatorName read it, DeleteCurrentSource clears it. A catalogue can be
 * requested only after a source has become current, and that source must live until the transfer
 * ends, because an item's values are fetched only then.
 */
#include "GTIImport.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPortRef.h"
#include "GPreferences.h"
#include "GProgressMonitor.h"
#include "GSerialDevice.h"
#include "GSourceServer.h"
#include "GStdObject.h"
#include "GTIUSBSilver.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDataBrowserSelection.h"
#include "StStopDUDActivity.h"
#include "StWaitCursor.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>

namespace
{
// Kept as an ID and not as a pointer, so each use looks the object up again and no pointer to a
// deleted source is held between calls.
int sCurrentSourceID = 0;

// The pauses before a scan and before each catalogue message, as the
// calculator sources pause (a test's clock can take them).
const unsigned kScanPauseMs = 100;
const unsigned kCatalogPauseMs = 50;

// The catalogue's names are narrow strings, so the localised headings and the time label are
// converted before they join or are compared with them.
std::string Narrow(const wchar_t* key)
{
    return GTextUtils::ConvertWideToNarrow(GTextUtils::GetStringByKey(key));
}

bool BeginsWithL(const std::string& name)
{
    return !name.empty() && (name[0] == 'L' || name[0] == 'l');
}

// A new column of the data set, emptied, with the values and units; none
// when the data set refuses the name.
void AddColumn(GDataSet& dataSet, const std::wstring& name, const std::vector<double>& values,
               const std::wstring& units)
{
    GColumn* column = dataSet.CreateColumn(name);
    if (!column)
        return;
    // Cleared before the loop so that the appended values start at the first row, whatever cells a
    // new column comes with.
    GMessenger::SendMessageToObject(column->GetID(), Msg::kClearColumn, nullptr);
    for (const double value : values)
        column->AppendValue(value);
    column->SetUnits(units);
}

// Null when the ID finds no object or the object is of another class, since dynamic_cast passes a
// null on and answers null for a wrong type. Callers test the result before use.
GTICalculatorSource* CurrentSource()
{
    return dynamic_cast<GTICalculatorSource*>(GStdObject::GetObjectPtrFromID(sCurrentSourceID));
}
} // namespace

int GTIImport::GetCurrentSourceID()
{
    return sCurrentSourceID;
}

// Only replaces the ID. The source it named before is not deleted, so a caller that wants it gone
// calls DeleteCurrentSource first.
void GTIImport::SetCurrentSourceID(int id)
{
    sCurrentSourceID = id;
}

void GTIImport::DeleteCurrentSource()
{
    if (sCurrentSourceID == 0)
        return;
    // The message carries the address of a copy, and the shared ID is cleared only after the
    // server has been told which child to delete. A second call then returns at once.
    int id = sCurrentSourceID;
    GMessenger::SendMessageToObject(kSourceServerID, Msg::kDeleteChild, &id);
    sCurrentSourceID = 0;
}

std::wstring GTIImport::GetCalculatorName(std::uint8_t model)
{
    std::wstring name;
    // The name stays empty when there is no current source or the source leaves it unset; both
    // cases fall through to the name that goes with the model.
    if (sCurrentSourceID != 0)
        GMessenger::SendMessageToObject(sCurrentSourceID, Msg::kGetCalculatorName, &name);
    if (name.empty())
        name = GTICalculatorSource::GetModelName(model);
    return name;
}

// --- Ports and the calculator ---

std::vector<std::wstring> GTIImport::GetPortList(bool forTarvik, std::vector<int>* linkTypes)
{
    std::vector<std::wstring> names;
    auto add = [&](const std::wstring& name, int linkType)
    {
        names.push_back(name);
        if (linkTypes)
            linkTypes->push_back(linkType);
    };
    // With no controller there is nothing to hold a port, so each serial port is listed; otherwise
    // the ports it has in use are left out.
    const ZIVABrain* controller = GetDUDBrain(false);
    for (const std::wstring& port : GSerialDevice::GetAvailableDevices())
        if (!controller || !controller->IsPortInUse(port))
            add(port, 0);
    if (forTarvik)
    {
        std::vector<std::wstring> tarviks;
        for (const std::wstring& tarvik : ZIVABrain::GetAvailableTarvikUSBDevices(tarviks))
            add(tarvik, 2);
    }
    else
    {
        add(GTextUtils::GetStringByKey(L"ZUZI_TI_GRAPH_LINK_USB_PORT_NAME"), 1);
        add(GTextUtils::GetStringByKey(L"ZUZI_USB_DIRECT"), 2);
    }
    return names;
}

bool GTIImport::ScanForCalculator(SGTIImportSettings* settings)
{
    if (!settings)
        return false;
    // The old source goes before the new port is tried, so that two sources are never current in
    // turn on one scan. From here on a failed scan leaves the previous source gone.
    DeleteCurrentSource();
    GTICalculatorSource::Pause(kScanPauseMs);

    // The link kind says which transport opens the port. A calculator's port
    // is of the settings' type: by name (the serial ports and the USB link
    // cable) or the calculator's own USB port. A Tarvik's goes by its
    // serial port or its USB reference.
    int portType = settings->portType;
    if (settings->linkType == SGTIImportSettings::kTarvikSerial)
        portType = GPortRef::kSerial;
    else if (settings->linkType == SGTIImportSettings::kTarvikUSB)
        portType = GPortRef::kUSB;
    GPortRef port(portType, settings->portName, settings->portName);
    port.SetLinkKind(settings->linkType);
    // The device kind is set for a stand-alone Tarvik alone; a calculator's port gets 0, whatever
    // model the settings remember from an earlier scan.
    port.SetDeviceKind(settings->model == GTICalculatorSource::kStandAloneTarvik ? settings->model : 0);

    GApplicationBrain* brain = GetAppBrain();
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    if (!GUtils::Assert(server != nullptr, "GTIImport", "GTIImport::ScanForCalculator", 487))
        return false;
    sCurrentSourceID = server->FindAndCreateCalculator(&port);
    // Success needs both a source object and its device link. A source without a link makes the
    // scan fail but stays current until the next scan or the end of Import deletes it.
    GTICalculatorSource* source = CurrentSource();
    if (!source || !source->GetDeviceIO())
        return false;
    settings->model = source->GetMachineID();
    return true;
}

bool GTIImport::RequestCatalog(STICatalogLists* catalog, bool scanForExperiments)
{
    GTICalculatorSource* source = CurrentSource();
    if (!source || !catalog)
        return false;
    GTICalculatorSource::Pause(kCatalogPauseMs);
    bool scan = scanForExperiments;
    // The two messages report differently: the update must answer exactly 0, while reading the
    // catalogue fails only on -1. The update has to come first, as it refreshes what the second
    // message reads.
    if (GMessenger::SendMessageToObject(sCurrentSourceID, Msg::kUpdateCalculatorCatalog, &scan) != 0)
        return false;
    GTICalculatorSource::Pause(kCatalogPauseMs);
    if (GMessenger::SendMessageToObject(sCurrentSourceID, Msg::kGetCalculatorCatalog, catalog) ==
        -1)
        return false;
    if (!catalog->lists.empty() || !catalog->dataTables.empty() || !catalog->experiments.empty())
        return true;
    // A CBL 2 or Tarvik asked for no saved experiments offers its live
    // channels only, whatever its catalogue holds.
    source = CurrentSource();
    // The source is looked up again because messages have run since the first lookup; if it has
    // gone, the model counts as 0 and the answer is false. For example, an empty catalogue from
    // model 0x42 gives true with scanForExperiments false, and false with it true.
    const std::uint8_t model = source ? source->GetMachineID() : 0;
    return !scanForExperiments && (model == kCBL2 || model == GTICalculatorSource::kStandAloneTarvik);
}

bool GTIImport::IsUSBCalculatorPresent()
{
    return !GetTIUSBDeviceNames(true).empty();
}

// --- The catalogue's rows ---

std::string GTIImport::SplitCommonFolder(std::vector<std::string>& names)
{
    // The names are changed only after all of them have passed, so an empty answer leaves them
    // untouched. "main\a" and "main\b" become "a" and "b" with the folder "main\" answered.
    // "x\y\a" and "x\b" share nothing here, because whole folders are compared and not their
    // common beginning. A single name with a folder is cut too.
    if (names.empty())
        return std::string();
    std::string folder;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const std::size_t slash = names[i].rfind('\\');
        if (slash == std::string::npos)
            return std::string();
        const std::string own = names[i].substr(0, slash + 1);
        if (i == 0)
            folder = own;
        else if (own != folder)
            return std::string();
    }
    for (std::string& name : names)
        name.erase(0, folder.size());
    return folder;
}

int GTIImport::ListNumber(const std::string& name)
{
    // The first character is skipped without a test, so the caller makes sure that it is the L. A
    // name of one character leaves an empty rest, which ends as 0.
    const std::string rest = name.size() > 1 ? name.substr(1) : std::string();
    // A subscript digit: U+2080 to U+2089.
    if (rest.size() >= 3 && static_cast<unsigned char>(rest[0]) == 0xE2 &&
        static_cast<unsigned char>(rest[1]) == 0x82)
    {
        // The subscript's third UTF-8 byte carries the digit: E2 82 83 gives 0x83 - 0x80 = 3. The
        // casts to unsigned char matter because a plain char may be signed, and 0xE2 would then
        // compare as a negative number.
        const unsigned digit = static_cast<unsigned char>(rest[2]);
        if (digit >= 0x80 && digit <= 0x89)
            return static_cast<int>(digit - 0x80);
    }
    int number = 0;
    const char* end = rest.data() + rest.size();
    const auto [at, error] = std::from_chars(rest.data(), end, number);
    // The whole rest must be a number that fits an int: "L12" gives 12, while "L1A" stops early
    // and gives 0. An empty or overflowing number also gives 0.
    return error == std::errc() && at == end ? number : 0;
}

bool GTIImport::ListNumberLess(const std::string& a, const std::string& b)
{
    const bool aList = BeginsWithL(a);
    const bool bList = BeginsWithL(b);
    // When just one of the two is an L name, it comes first. Two L names compare by number, so
    // "L2" precedes "L10", which text order would reverse. L names without a readable number count
    // as 0 and precede "L1"; those with equal numbers are equivalent, which is why the callers use
    // a stable sort.
    if (aList != bList)
        return aList;
    if (!aList)
        return a < b;
    return ListNumber(a) < ListNumber(b);
}

STICatalogRows GTIImport::BuildCatalogList(std::vector<std::string> lists, std::vector<std::string> dataTables,
                                           std::vector<std::string> experiments)
{
    STICatalogRows rows;
    if (lists.empty() && dataTables.empty() && experiments.empty())
        return rows;
    // The counts are of items and leave out the heading rows. An empty section adds no heading, so
    // code that finds a row by position must allow for a heading only where the count is above 0.
    rows.listCount = static_cast<int>(lists.size());
    rows.dataTableCount = static_cast<int>(dataTables.size());
    rows.experimentCount = static_cast<int>(experiments.size());
    // The arguments are copies, so cutting folders here does not alter the caller's names. It must
    // come before the sorting below, which looks at the first letter: "main\L1" would otherwise
    // not count as an L name.
    rows.listFolder = SplitCommonFolder(lists);
    rows.dataTableFolder = SplitCommonFolder(dataTables);
    rows.experimentFolder = SplitCommonFolder(experiments);

    if (!lists.empty())
    {
        rows.items.push_back(Narrow(L"ZUZI_TI_LIST_SEPARATOR"));
        const std::string time = Narrow(L"ZUZI_CBLTARVIK_TIME");
        std::vector<std::string> numbered;
        std::vector<std::string> others;
        // The time list goes straight into the rows and so stands directly under the heading,
        // ahead of the sorted names. "B", "L10", "L2" and the time list come out as time, "L2",
        // "L10", "B".
        for (const std::string& name : lists)
            if (name == time)
                rows.items.push_back(name);
            else if (BeginsWithL(name))
                numbered.push_back(name);
            else
                others.push_back(name);
        std::stable_sort(numbered.begin(), numbered.end(), &ListNumberLess);
        std::sort(others.begin(), others.end());
        rows.items.insert(rows.items.end(), numbered.begin(), numbered.end());
        rows.items.insert(rows.items.end(), others.begin(), others.end());
    }
    if (!dataTables.empty())
    {
        rows.items.push_back(Narrow(L"ZUZI_TI_CBLDATA_SEPARATOR"));
        std::vector<std::string> numbered;
        std::vector<std::string> others;
        for (const std::string& name : dataTables)
            (BeginsWithL(name) ? numbered : others).push_back(name);
        std::stable_sort(numbered.begin(), numbered.end(), &ListNumberLess);
        std::sort(others.begin(), others.end());
        rows.items.insert(rows.items.end(), numbered.begin(), numbered.end());
        rows.items.insert(rows.items.end(), others.begin(), others.end());
    }
    if (!experiments.empty())
    {
        rows.items.push_back(Narrow(L"ZUZI_TI_ARCHIVE_SEPARATOR"));
        std::sort(experiments.begin(), experiments.end());
        rows.items.insert(rows.items.end(), experiments.begin(), experiments.end());
    }
    return rows;
}

// --- The import ---

namespace
{
void ReadSettings(const GPreferences& preferences, bool fromTarvik, SGTIImportSettings& settings)
{
    if (fromTarvik)
    {
        settings.portName = preferences.mTarvikPortName;
        settings.linkType = preferences.mTarvikLinkType;
        settings.model = GTICalculatorSource::kStandAloneTarvik;
        settings.scanForExperiments = preferences.mTarvikScanForExperiments;
    }
    else
    {
        settings.portName = preferences.mTIPortName;
        settings.linkType = preferences.mTILinkType;
        // The cast keeps the low eight bits, so a model such as 0x82 that was stored as a negative
        // char comes back as 0x82.
        settings.model = static_cast<std::uint8_t>(preferences.mTIModel);
        settings.scanForExperiments = preferences.mTIScanForExperiments;
    }
}

void StoreSettings(GPreferences& preferences, bool fromTarvik, const SGTIImportSettings& settings)
{
    if (fromTarvik)
    {
        // The Tarvik's model is not stored, since ReadSettings sets it to a constant. Neither
        // branch stores the port type or the chosen items.
        preferences.mTarvikPortName = settings.portName;
        preferences.mTarvikLinkType = settings.linkType;
        preferences.mTarvikScanForExperiments = settings.scanForExperiments;
    }
    else
    {
        preferences.mTIPortName = settings.portName;
        preferences.mTILinkType = settings.linkType;
        preferences.mTIModel = static_cast<char>(settings.model);
        preferences.mTIScanForExperiments = settings.scanForExperiments;
    }
    preferences.WritePreferences();
}

// The progress window's sub-text and value, shown at once.
void Progress(GProgressMonitor& monitor, const wchar_t* key, std::uint32_t value)
{
    monitor.mDetail = GTextUtils::GetStringByKey(key);
    monitor.SetValue(value);
    monitor.Update();
}

// Fills the data set from the chosen items; the name of the item that
// failed, or empty. The data set is asked for only once an item has come.
std::wstring Transfer(const SGTIImportSettings& settings, const std::function<GDataSet*()>& dataSet,
                      GProgressMonitor& monitor)
{
    const int sourceID = settings.catalog.sourceID;
    std::vector<std::string> lists = settings.catalog.lists;
    // The folder is cut so that columns bear the short name, and put back in each request below,
    // as the source knows a list by its full name. Data tables and experiments are requested by
    // the name as it stands.
    const std::string folder = GTIImport::SplitCommonFolder(lists);
    const std::size_t count =
        lists.size() + settings.catalog.dataTables.size() + settings.catalog.experiments.size();
    // Whole-number division, guarded against a count of 0. Three items give a step of 33, so the
    // bar shows 2, 35 and 68; above 100 items the step is 0 and the bar stays at 2.
    const std::uint32_t step = count ? static_cast<std::uint32_t>(100 / count) : 0;
    std::uint32_t value = 2;
    const std::wstring defaultUnits = GTextUtils::GetStringByKey(L"ZUZI_DEFAULT_UNITS");

    for (const std::string& name : lists)
    {
        Progress(monitor, L"ZUZI_TI_IMPORTING_LIST", value);
        STIListRecord record;
        record.name = folder + name;
        // The order of the two tests matters: dataSet() is what creates the data set, and it is
        // reached only when the request has not failed. Later calls return the same one. A failure
        // ends the whole transfer, and columns already added stay.
        if (GMessenger::SendMessageToObject(sourceID, Msg::kGetCalculatorList, &record) == -1 ||
            !dataSet())
            return GTextUtils::ConvertNarrowToWide(name);
        AddColumn(*dataSet(), GTextUtils::ConvertNarrowToWide(name), record.values, defaultUnits);
        value += step;
    }
    for (const std::string& name : settings.catalog.dataTables)
    {
        Progress(monitor, L"ZUZI_TI_IMPORTING_CBLDATA", value);
        STIDataTableRecord record;
        record.name = name;
        if (GMessenger::SendMessageToObject(sourceID, Msg::kGetCalculatorDataTable, &record) == -1 ||
            !dataSet())
            return GTextUtils::ConvertNarrowToWide(name);
        // columnNames decides how many columns are made. A name without matching values still gets
        // an empty column, and one without a title gets empty units; the titles serve as the units
        // here.
        for (std::size_t c = 0; c < record.columnNames.size(); ++c)
            AddColumn(*dataSet(), GTextUtils::ConvertNarrowToWide(record.columnNames[c]),
                      c < record.columnValues.size() ? record.columnValues[c] : std::vector<double>(),
                      c < record.columnTitles.size() ? GTextUtils::ConvertNarrowToWide(record.columnTitles[c])
                                                     : std::wstring());
        value += step;
    }
    for (const std::string& name : settings.catalog.experiments)
    {
        Progress(monitor, L"ZUZI_TI_IMPORTING_ARCHIVE", value);
        STIExperimentRecord record;
        record.name = name;
        if (GMessenger::SendMessageToObject(sourceID, Msg::kRestoreCalculatorExperiment, &record) ==
                -1 ||
            !dataSet())
            return GTextUtils::ConvertNarrowToWide(name);
        for (const STIListRecord& column : record.columns)
            AddColumn(*dataSet(), GTextUtils::ConvertNarrowToWide(column.name), column.values, defaultUnits);
        value += step;
    }
    return std::wstring();
}

// Everything after the dialog's OK: the data set and its columns. 0 when
// the data set was made.
int MakeDataSet(bool fromTarvik, SGTIImportSettings& settings)
{
    StWaitCursor waitCursor;
    GApplicationBrain* brain = GetAppBrain();
    if (!brain)
        return -1;
    // Stored before the transfer starts, so the chosen port and link are remembered even when the
    // import then fails.
    if (GPreferences* preferences = brain->GetPreferences())
        StoreSettings(*preferences, fromTarvik, settings);

    // The controller hears of the changed set-up before the undo step is
    // recorded: hearing of it empties the undo list, which would drop the
    // step that takes the import back.
    GMessenger::SendMessageToObject(GTIImport::kControllerID, Msg::kSensorSetupChanged, nullptr);
    // The browser's selection is taken before the import changes anything. The new data set's ID
    // is added to it later, and it is sent back at the end so that the browser shows the earlier
    // state with the new set expanded.
    SDataBrowserSelection selection;
    GMessenger::SendMessage(Msg::kGetBrowserSelection, &selection);
    brain->RecordComboUndo(GTextUtils::GetStringByKey(fromTarvik ? L"ZUZI_FILEIMPORTTARVIK" : L"ZUZI_FILEIMPORTTI"),
                           true, true);
    GDataWorld* world = brain->GetDataWorld();
    const std::wstring name = GTIImport::GetCalculatorName(settings.model);
    // The data set is made once the first item has come: an import of
    // nothing (a cut packet at the first list) leaves the world and the page
    // as they were.
    GDataSet* dataSet = nullptr;
    const auto target = [&]() -> GDataSet*
    {
        if (dataSet || !world)
            return dataSet;
        // The empty automatically created data set is removed before the new one is made, and so
        // only when an item has really arrived.
        world->DeleteEmptyAutoCreatedDataSet();
        dataSet = world->CreateDataSet(name);
        if (!dataSet)
            return nullptr;
        std::wstring sourceName = GTextUtils::GetStringByKey(L"ZUZI_PORT_AND_NAME");
        sourceName = GTextUtils::ReplaceAll(sourceName, GTextUtils::GetStringByKey(L"ZUZI_PORT_AND_NAME_SUB1"),
                                            settings.portName);
        sourceName = GTextUtils::ReplaceAll(sourceName, GTextUtils::GetStringByKey(L"ZUZI_PORT_AND_NAME_SUB2"),
                                            dataSet->GetName());
        dataSet->SetSourceName(sourceName);
        selection.expanded.push_back(dataSet->GetID());
        return dataSet;
    };
    int result = -1;
    std::wstring failed;
    if (world)
    {
        // The monitor belongs to this block, so its destructor runs before the notices and the
        // failure message below.
        auto monitor = std::make_unique<GProgressMonitor>(false);
        monitor->mHeading = GTextUtils::GetStringByKey(L"ZUZI_TI_PROGRESS_MAINTEXT");
        monitor->Show();
        Progress(*monitor, L"ZUZI_TI_PREPARING_DATA_SET", 1);

        failed = Transfer(settings, target, *monitor);

        Progress(*monitor, L"ZUZI_TI_ADDING_DATA_TO_DATA_SET", 99);
    }
    // Null when nothing arrived, and then no notice is sent and the result stays -1. If a later
    // item failed, both this block and the message box run: the result is 0, the columns received
    // are kept and the failed item is named.
    if (dataSet)
    {
        result = 0;
        std::vector<int> ids = {dataSet->GetID()};
        // The new object is announced before the page is asked for its default table and before
        // the browser gets a selection that contains its ID.
        GMessenger::SendMessage(Msg::kNewDataObjects, &ids);
        if (GPage* page = GetCurrentPage(false))
            GMessenger::SendMessageToObject(page->GetID(), Msg::kAddDefaultTable, nullptr);
        GMessenger::SendMessage(Msg::kDataSetsChanged, nullptr);
        GMessenger::SendMessage(Msg::kSetBrowserSelection, &selection);
        GMessenger::SendMessage(Msg::kSetDocumentModified, nullptr);
    }
    if (!failed.empty())
        GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_TI_IMPORT_FAILED"),
                                                   GTextUtils::GetStringByKey(L"ZUZI_TI_IMPORT_FAILED_SUB"), failed));
    return result;
}
} // namespace

int GTIImport::Import(bool fromTarvik)
{
    // Held until the function returns, so it covers the dialog, the transfer and the deletion of
    // the source.
    const StStopDUDActivity stopped;
    SGTIImportSettings settings;
    GApplicationBrain* brain = GetAppBrain();
    if (brain && brain->GetPreferences())
        ReadSettings(*brain->GetPreferences(), fromTarvik, settings);

    int result = -1;
    if (GetPortList(fromTarvik).empty())
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NO_PORTS_FOUND"));
    else if (GDialogs::DoTIImportDlg(&settings))
        result = MakeDataSet(fromTarvik, settings);
    // Runs after each of the outcomes above, including a cancelled dialog, so no source stays
    // current after an import. It must follow MakeDataSet, which still fetches from the source.
    DeleteCurrentSource();
    return result;
}
