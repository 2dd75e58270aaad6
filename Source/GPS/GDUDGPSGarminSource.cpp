/*
 * Connects one Garmin receiver to the program by pairing a transport, chosen from the port, with a
 * replaceable protocol core. InitDevice makes the transport, and DUDTestConnection opens it and
 * swaps in a Garmin core, falling back to the plain core on failure. After that, positions flow
 * from the core through UpdateLocation into mCurrentPosition, which the channel getters read.
 * Stored data takes another path: the core is stepped until its transfer ends, the user picks from
 * its lists, and the chosen points become the columns of one run. Replacing the core clears the
 * remote-data flag but keeps the running total of position reports.
 */
#include "GDUDGPSGarminSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDUDGPSCore.h"
#include "GDUDGPSCoreGarmin.h"
#include "GDUDGPSCoreNMEA.h"
#include "GDialogsGPS.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GProgressMonitor.h"
#include "GSerialDevice.h"
#include "GTextUtils.h"
#include "GUSBGarminDevice.h"
#include "GUtils.h"
#include "SGPSRetrieveSelection.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerGPSGarmin.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVARemoteDataInfo.h"

#include <algorithm>
#include <cmath>

namespace
{
const int kControllerObject = 4;

// The receiver's line: 8 data bits, no parity, one stop bit.
const int kNoParity = 0;
// A setting code for SetLineParams, not a count: eight data bits are 3, and one stop bit is 0
// below.
const int kEightDataBits = 3;
const int kOneStopBit = 0;
const int kQueueSize = 10000;

// The three texts are string keys, looked up at each call. The time, graph and geographic settings
// are left for the caller to fill in.
ZIVARemoteColumnInfo Column(const wchar_t* name, const wchar_t* shortName, const wchar_t* units, int precision)
{
    ZIVARemoteColumnInfo column;
    column.name = GTextUtils::GetStringByKey(name);
    column.shortName = GTextUtils::GetStringByKey(shortName);
    column.units = GTextUtils::GetStringByKey(units);
    column.precision = precision;
    return column;
}
} // namespace

GDUDGPSGarminSource::GDUDGPSGarminSource(GStdObject* parent) : GDUDGPSSource(kGarminSourceType, parent)
{
    // A core is in place from the start, so GPSCore has something to return before any connection
    // test.
    InstallPlainCore();
    // Holds until a connection test succeeds and supplies the receiver's version.
    SetFirmwareVersion(-1.0);
}

GDUDGPSGarminSource::~GDUDGPSGarminSource()
{
    // The handler's worker reads this source's position through the core.
    ShutDownActivity();
}

GDUDGPSCore* GDUDGPSGarminSource::GPSCore() const
{
    // The pointer is returned even when this assertion fails, so callers still test it for null.
    GUtils::Assert(mCore != nullptr, __FILE__, "GDUDGPSGarminSource::GPSCore", __LINE__);
    return mCore.get();
}

// --- Cores ---

void GDUDGPSGarminSource::InstallCore(std::unique_ptr<GDUDGPSCore> core)
{
    // The count must be read before the assignment below destroys the old core. If that core had
    // 12 reports and the new one has 0, GetPositionsReceived still gives 12 and goes on from
    // there.
    if (mCore)
        mEarlierReports += mCore->GetPositionReports();
    // This deletes the previous core, so a pointer obtained earlier from GPSCore must not be used
    // after an install.
    mCore = std::move(core);
    // The next question about stored data goes to the new core.
    mRemoteDataChecked = false;
}

void GDUDGPSGarminSource::InstallPlainCore()
{
    InstallCore(std::make_unique<GDUDGPSCore>(this));
}

void GDUDGPSGarminSource::InstallGarminCore()
{
    InstallCore(std::make_unique<GDUDGPSCoreGarmin>(this));
}

void GDUDGPSGarminSource::InstallNMEACore()
{
    InstallCore(std::make_unique<GDUDGPSCoreNMEA>(this));
}

void GDUDGPSGarminSource::GPSStartCollect()
{
    if (GDUDGPSCore* core = GPSCore())
        core->StartLiveReadouts();
}

void GDUDGPSGarminSource::StartGPSLiveReadouts()
{
    if (GDUDGPSCore* core = GPSCore())
        core->StartLiveReadouts();
}

void GDUDGPSGarminSource::StopGPSLiveReadouts()
{
    if (GDUDGPSCore* core = GPSCore())
        core->StopLiveReadouts();
}

double GDUDGPSGarminSource::GetMinimumPeriod()
{
    GDUDGPSCore* core = GPSCore();
    return core ? core->GetMinimumSamplePeriod() : 1.0;
}

// --- Position ---

int GDUDGPSGarminSource::UpdateLocation(GPSPosition* out, bool wait)
{
    GDUDGPSCore* core = GPSCore();
    // A missing core or a null out also gives -1, but returns before the lost-receiver handling
    // below.
    if (!core || !GUtils::Assert(out != nullptr, __FILE__, "GDUDGPSGarminSource::UpdateLocation", __LINE__))
        return -1;
    const int result = core->GetCurrentPosition(*out, wait);
    // On a closed device -1 is just passed on. On an open one trouble is reported whether or not a
    // collection runs; only the stop message depends on collecting.
    if (result == -1 && IsDeviceOpen())
    {
        // Queued: this may run on the collection's worker, and the stop
        // belongs to the main thread.
        if (IsCollecting())
            GMessenger::PostMessageToObject(kControllerObject, Msg::kStopCollection,
                                            "GDUDGPSGarminSource::UpdateLocation", __FILE__, __LINE__);
        HandleTroubleCommunicating();
    }
    return result;
}

std::uint64_t GDUDGPSGarminSource::GetPositionsReceived()
{
    GDUDGPSCore* core = GPSCore();
    return mEarlierReports + (core ? core->GetPositionReports() : 0);
}

bool GDUDGPSGarminSource::UpdatePosition()
{
    // The result can be dropped because UpdateLocation has already dealt with a lost receiver.
    // Passing false asks the core not to wait for a fix.
    UpdateLocation(&mCurrentPosition, false);
    return true;
}

// --- Document ---

void GDUDGPSGarminSource::WriteToXDUDStream(std::wostream& stream)
{
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDGPSGarminSource, true);
    // The base class writes all the content; this class adds just the enclosing tag.
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDGPSGarminSource, true);
}

bool GDUDGPSGarminSource::ProcessTag(GFileIO& reader, int tag)
{
    // Lives until the function returns, so it covers the whole base call in the return statement.
    const StSuspendedBroadcasts quiet(*this);
    return ZIVASource::ProcessTag(reader, tag);
}

// --- Connection ---

int GDUDGPSGarminSource::InitDevice(const GPortRef* portRef)
{
    // A null reference leaves the present port and transport as they are.
    if (!portRef)
        return 0;
    // Works on a copy, so resolving the generic entry does not alter the caller's reference.
    GPortRef port = *portRef;
    // The generic entry stands for the first receiver no source uses.
    if (port.GetDisplayName() == GTextUtils::GetStringByKey(L"ZUZI_CONNECT_GPSGARMIN"))
    {
        ZIVABrain* controller = GetDUDBrain(false);
        std::vector<std::wstring> receivers;
        // Takes the first receiver not in use, or simply the first when there is no brain. If none
        // is free, port keeps the generic name and the test further down makes no transport.
        for (const std::wstring& name : GUSBGarminDevice::OSGetAvailableDevices(receivers))
            if (!controller || !controller->IsPortInUse(name))
            {
                port = GPortRef(port.GetPortType(), name, name, port.GetVendorID(), port.GetProductID());
                break;
            }
    }
    // Set before a transport is made, because the transports below are given the address of
    // mPortRef.
    mPortRef = port;
    DeleteDevice();
    if (port.GetPortType() != GPortRef::kNoPort && !port.GetDisplayName().empty() &&
        port.GetDisplayName() != GTextUtils::GetStringByKey(L"ZUZI_CONNECT_GPSGARMIN"))
    {
        if (port.GetPortType() == GPortRef::kSerial)
            mDeviceIO = new GSerialDevice(kSerialDeviceType, this, &mPortRef);
        else if (port.GetPortType() == GPortRef::kUSB)
            mDeviceIO = new GUSBGarminDevice(GUSBGarminDevice::kDeviceType, this, &mPortRef);
    }
    // The return value is 0 even when no transport was made; the device number of -1 is what tells
    // the two cases apart.
    mDeviceNumber = mDeviceIO ? 0 : -1;
    return 0;
}

void GDUDGPSGarminSource::OpenDevice(const GPortRef* portRef)
{
    if (portRef && mDeviceIO &&
        portRef->GetDisplayName() == GTextUtils::GetStringByKey(L"ZUZI_CONNECT_GPSGARMIN"))
    {
        // A local copy of the transport's own port, which names the real receiver. The base class
        // is given this one instead of the generic entry. With no transport the generic reference
        // goes to the base class unchanged.
        const GPortRef chosen = mDeviceIO->GetPortRef();
        mPortRef = chosen;
        GDUDGPSSource::OpenDevice(&chosen);
        return;
    }
    GDUDGPSSource::OpenDevice(portRef);
}

void GDUDGPSGarminSource::ConfigureSerialDevice(GDeviceIO* device)
{
    // A USB transport fails this cast and is left alone, since it has no line settings.
    auto* serial = dynamic_cast<GSerialDevice*>(device);
    if (!serial)
        return;
    // Reads return at once with what has arrived: the core frames it.
    serial->SetReadTimeoutMs(0);
    serial->SetLineParams(kNoParity, kEightDataBits, kOneStopBit);
    serial->SetQueueSizes(kQueueSize);
    // The rate belongs to the core in place when this runs, for example 4800 for the NMEA core.
    // InstallCore itself does not touch the line.
    if (GDUDGPSCore* core = GPSCore())
        serial->SetBaudRate(core->GetBaudRate());
    // The transport is cleared and the core's read state reset together, since the rest of a
    // partly read message would be gone after the clear.
    serial->ClearIO();
    if (GDUDGPSCore* core = GPSCore())
        core->ResetReadState();
}

int GDUDGPSGarminSource::DUDTestConnection()
{
    // Without a transport nothing is tested and the present core stays.
    if (!mDeviceIO)
        return -1;
    // A device that is already open is used as it is, and this method does not close it after the
    // test.
    if (!mDeviceIO->IsOpen())
        mDeviceIO->Open(&mPortRef);
    int result = -1;
    if (mDeviceIO->IsOpen())
    {
        mDeviceIO->ClearIO();
        // A new core for each test, so nothing learned from an earlier receiver carries over.
        InstallGarminCore();
        double version = -1.0;
        result = mCore->TestConnection(mProductDescription, version);
        if (result == 0)
        {
            SetFirmwareVersion(version);
            mGPSSerialNumber = mCore->GetUnitIDText();
            DUDCreateCollectHandler();
        }
    }
    // Reached both when the device did not open and when the receiver did not answer properly.
    if (result != 0)
    {
        InstallPlainCore();
        mGPSSerialNumber.clear();
    }
    return result;
}

void GDUDGPSGarminSource::DUDCreateCollectHandler()
{
    // Data generation stops before the handlers it uses are deleted, and the old handlers go
    // before the new one is added, so repeated tests do not pile up handlers.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    auto* handler = new ZIVACollectHandlerGPSGarmin(this);
    if (GUtils::Assert(handler != nullptr, __FILE__, "GDUDGPSGarminSource::DUDCreateCollectHandler", __LINE__))
        DUDAddCollectHandler(handler);
}

// --- Ports ---

void GDUDGPSGarminSource::GetUnusedPorts(bool genericNames, std::vector<std::wstring>* names,
                                         std::vector<unsigned>* kinds)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "GDUDGPSGarminSource::GetUnusedPorts", __LINE__))
        return;
    // Both lists start empty and grow together, so kinds[i] describes names[i].
    names->clear();
    if (kinds)
        kinds->clear();
    ZIVABrain* controller = GetDUDBrain(false);
    const auto unused = [controller](const std::wstring& name)
    { return !controller || !controller->IsPortInUse(name); };
    const std::wstring tarvik = GTextUtils::GetStringByKey(L"ZUZI_TARVIK_USB");
    const std::wstring balance = GTextUtils::GetStringByKey(L"ZUZI_TYPE_NAME_SOURCE_DUD_OHAUSSCOUTPRO");
    // The check for an empty part matters: find reports an empty text at position 0 of every name,
    // which would exclude all serial ports.
    const auto contains = [](const std::wstring& name, const std::wstring& part)
    { return !part.empty() && name.find(part) != std::wstring::npos; };
    for (const std::wstring& port : GSerialDevice::GetAvailableDevices())
    {
        if (!unused(port) || contains(port, tarvik) || contains(port, balance))
            continue;
        names->push_back(port);
        if (kinds)
            kinds->push_back(kGarminSerialKind);
    }
    std::vector<std::wstring> receivers;
    for (const std::wstring& receiver : GUSBGarminDevice::OSGetAvailableDevices(receivers))
    {
        if (!unused(receiver))
            continue;
        // Under generic names two free receivers give the same text twice; InitDevice later
        // settles on the first free one.
        names->push_back(genericNames ? GTextUtils::GetStringByKey(L"ZUZI_CONNECT_GPSGARMIN") : receiver);
        if (kinds)
            kinds->push_back(kGarminUSBKind);
    }
}

// --- Stored data ---

void GDUDGPSGarminSource::CheckRemoteDataAvailable()
{
    // Records that the question was asked, whatever the answer. Installing another core clears it.
    mRemoteDataChecked = true;
    GDUDGPSCore* core = GPSCore();
    mRemoteDataAvailable = core && core->CheckRemoteDataAvailable();
}

void GDUDGPSGarminSource::DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message)
{
    GDUDGPSCore* core = GPSCore();
    if (!core)
        return;
    int result = 0;
    {
        // The monitor exists for this block only, so it is gone before the message box or the
        // selection dialog appears.
        GProgressMonitor monitor(false);
        monitor.mHeading = GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_REMOTE_PROGRESS"),
                                                GTextUtils::GetStringByKey(L"ZUZI_REMOTE_PROGRESS_SUB"),
                                                GetSourceDescription(false));
        monitor.Show();
        core->BeginRemoteRetrieval();
        do
        {
            std::wstring status;
            int received = 0;
            int total = 0;
            // A result of 1 means more steps are to come, 0 that the transfer is complete, and
            // anything else that it failed.
            result = core->RetrieveRemoteDataStep(status, received, total);
            monitor.mDetail = status;
            // While the total is still 0 the bar is left alone and just the status text changes.
            if (total > 0)
            {
                monitor.mMaximum = total;
                monitor.OSSetMaximum();
                monitor.SetValue(static_cast<std::uint32_t>(received));
            }
            monitor.Update();
        } while (result == 1);
    }
    core->EndRemoteRetrieval();

    // These refer to the core's own lists, and points below holds addresses inside them, so the
    // core must stay in place until the values are copied.
    const std::vector<GPSRecord>& waypoints = core->GetWaypoints();
    const std::vector<GPSRoute>& routes = core->GetRoutes();
    const std::vector<GPSRoute>& tracks = core->GetTracks();
    // Tested before the result, so a transfer that brought nothing shows this message even if it
    // failed. One that failed part way returns below with message untouched.
    if (waypoints.empty() && routes.empty() && tracks.empty())
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_GPS_NO_DATA_FOR_DOWNLOAD"));
        message = GTextUtils::GetStringByKey(L"ZUZI_CANCEL");
        return;
    }
    // A failed transfer adds nothing; the core has said why in its status.
    if (result != 0)
        return;

    SGPSRetrieveSelection selection;
    selection.kind = SGPSRetrieveSelection::kWaypoints;
    // Names are added in list order, so an index selected in the dialog is also an index into the
    // core's list.
    for (const GPSRecord& waypoint : waypoints)
        selection.waypointNames.push_back(waypoint.name);
    for (const GPSRoute& route : routes)
        selection.routeNames.push_back(route.name);
    for (const GPSRoute& track : tracks)
        selection.trackNames.push_back(track.name);
    if (!GDialogs::DoGPSGarminRetrieveRemoteDataDlg(&selection))
    {
        message = GTextUtils::GetStringByKey(L"ZUZI_CANCEL");
        return;
    }

    std::vector<int> chosen;
    for (const int index : selection.selected)
        chosen.push_back(index);
    // Puts the rows in the receiver's order however they were picked: 4, 1, 3 becomes 1, 3, 4.
    std::sort(chosen.begin(), chosen.end());
    std::vector<const GPSRecord*> points;
    std::vector<double> waypointNumbers;
    bool timed = false;
    std::int64_t timeBase = 0;
    // Routes and tracks are taken one at a time. Any other number of choices, or an index outside
    // the list, gives null, and the method then returns without adding a run.
    const auto oneOf = [&chosen](const std::vector<GPSRoute>& list) -> const GPSRoute*
    {
        if (!GUtils::Assert(chosen.size() == 1 && chosen.front() >= 0 &&
                                static_cast<std::size_t>(chosen.front()) < list.size(),
                            __FILE__, "GDUDGPSGarminSource::DoRetrieveRemoteData", __LINE__))
            return nullptr;
        return &list[static_cast<std::size_t>(chosen.front())];
    };
    switch (selection.kind)
    {
    case SGPSRetrieveSelection::kWaypoints:
        for (const int index : chosen)
        {
            if (index < 0 || static_cast<std::size_t>(index) >= waypoints.size())
                continue;
            const GPSRecord& waypoint = waypoints[static_cast<std::size_t>(index)];
            points.push_back(&waypoint);
            // A waypoint named by a number keeps it; others are numbered by
            // their place in the receiver's list.
            double number = GTextUtils::ConvertStringToNumber(waypoint.name);
            // For example, index 4 gets number 5 when its name does not convert to a finite
            // number.
            if (!std::isfinite(number))
                number = index + 1;
            waypointNumbers.push_back(number);
        }
        break;
    case SGPSRetrieveSelection::kRoutes:
        if (const GPSRoute* route = oneOf(routes))
            for (const GPSRecord& point : route->points)
                points.push_back(&point);
        else
            return;
        break;
    case SGPSRetrieveSelection::kTracks:
        if (const GPSRoute* track = oneOf(tracks))
        {
            for (const GPSRecord& point : track->points)
                points.push_back(&point);
            timeBase = track->timeBase;
            // A track without a positive time base is still delivered, but with start time 0 and
            // no time column.
            timed = timeBase > 0;
        }
        else
            return;
        break;
    default:
        return;
    }

    std::vector<double> times;
    std::vector<double> latitudes;
    std::vector<double> longitudes;
    std::vector<double> altitudes;
    // One pass fills all four lists, so row i of each column belongs to the same point.
    for (const GPSRecord* point : points)
    {
        times.push_back(static_cast<double>(point->time));
        latitudes.push_back(point->position.latitude);
        longitudes.push_back(point->position.longitude);
        altitudes.push_back(point->position.altitude);
    }

    auto* run = new ZIVARemoteDataInfo;
    // The start time keeps the low 32 bits of the 64-bit time base.
    run->startTime = timed ? static_cast<std::uint32_t>(timeBase & 0xFFFFFFFF) : 0;
    run->description = GetSourceDescription(false);
    // From here columns and values are added in pairs, and their order must match. A timed track
    // gives time, latitude, longitude, altitude; waypoints have their number in place of the time;
    // routes start with the latitude.
    if (timed)
    {
        ZIVARemoteColumnInfo time = Column(L"ZUZI_TIME", L"ZUZI_SHORT_TIME", L"ZUZI_SECONDS_ABBREVIATION", 0);
        time.timeColumn = true;
        run->columns.push_back(time);
        run->values.push_back(times);
    }
    if (selection.kind == SGPSRetrieveSelection::kWaypoints)
    {
        run->columns.push_back(Column(L"ZUZI_WAYPOINT", L"ZUZI_WAYPOINT_SHORT", L"ZUZI_WAYPOINT_UNITS", 0));
        run->values.push_back(waypointNumbers);
    }
    // The longitude is the horizontal axis and the latitude the vertical
    // one, so that the new graph draws the points as on a map.
    ZIVARemoteColumnInfo latitude = Column(L"ZUZI_LATITUDE", L"ZUZI_LATITUDE_SHORT", L"ZUZI_LATITUDE_UNITS", 5);
    latitude.graphThisColumn = true;
    // The role marks which coordinate a column holds: 1 latitude, 2 longitude, 3 altitude.
    latitude.geographicRole = 1;
    run->columns.push_back(latitude);
    run->values.push_back(latitudes);
    ZIVARemoteColumnInfo longitude =
        Column(L"ZUZI_LONGITUDE", L"ZUZI_LONGITUDE_SHORT", L"ZUZI_LONGITUDE_UNITS", 5);
    longitude.graphXColumn = true;
    longitude.geographicRole = 2;
    run->columns.push_back(longitude);
    run->values.push_back(longitudes);
    ZIVARemoteColumnInfo altitude = Column(L"ZUZI_ALTITUDE", L"ZUZI_ALTITUDE_SHORT", L"ZUZI_ALTITUDE_UNITS", 0);
    altitude.geographicRole = 3;
    run->columns.push_back(altitude);
    run->values.push_back(altitudes);
    // The run is handed over as a raw pointer and not deleted here. No return lies between its
    // creation and this line.
    runs.push_back(run);
}
