/*
 * Answers channel queries, sample periods and signal grading for a GPS source from virtual
 * position getters that a receiver family overrides, and builds the merged port list. Live data
 * depends on call order: the query for channel 1 triggers the read, and the queries for channels 2
 * to 5 return what that read left behind. The static port functions all work from GetPortParts,
 * which puts Garmin entries before HGPS ones, so an index alone tells the source type. The signal
 * cutoffs are shared by all sources and loaded at the first grading.
 */
#include "GDUDGPSSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GDUDGPSGarminSource.h"
#include "GDUDHGPSSource.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <set>

namespace
{
// Indexed by channel minus one: channel 3 has ID 107.
const int kAutoIDValues[5] = {105, 106, 107, 108, 109};
const double kDefaultSynchronization = 500.0;

// The signal cutoffs, from the best level down; -1 until loaded.
double sCutoff1 = -1.0;
double sCutoff2 = -1.0;
double sCutoff3 = -1.0;
double sCutoff4 = -1.0;
} // namespace

GDUDGPSSource::GDUDGPSSource(int type, GStdObject* parent) : ZIVASource(type, parent) {}

std::wstring GDUDGPSSource::GetSensorIDNameFromChannelIndex(int channel)
{
    switch (channel)
    {
    case 1:
        return L"GPS_LAT";
    case 2:
        return L"GPS_LONG";
    case 3:
        return L"GPS_ALT";
    case 4:
        return L"GPS_SPEED";
    case 5:
        return L"GPS_DIRECTION";
    default:
        GUtils::Assert(false, __FILE__, "GDUDGPSSource::GetSensorIDNameFromChannelIndex", __LINE__);
        return std::wstring();
    }
}

void GDUDGPSSource::AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool)
{
    values.clear();
    for (int channel = 1; channel <= 5; ++channel)
    {
        SAutoIDValue value;
        value.channel = channel;
        value.sensorIDName = GetSensorIDNameFromChannelIndex(channel);
        QueryChannelForID(channel, &value.autoIDValue);
        values.push_back(value);
    }
}

// All three arguments are ignored; the answer is GetMinimumPeriod, 1.0 unless a subclass overrides
// it.
double GDUDGPSSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return GetMinimumPeriod();
}

int GDUDGPSSource::GetSynchronizationClass()
{
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_GPS",
                                            static_cast<int>(kDefaultSynchronization));
}

bool GDUDGPSSource::QueryForLiveData(int channel, double* value)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "GDUDGPSSource::QueryForLiveData", __LINE__))
        return false;
    ZIVABrain* controller = GetDUDBrain(false);
    // A channel without a sensor leaves the value untouched; on channel 1 it also means that no
    // new position is read.
    if (!controller || !controller->GetSensorForChannelIndex(GetID(), channel))
        return false;
    switch (channel)
    {
    case 1:
        // Reading only here keeps the five channels of one tick on the same position; a read in
        // the other cases would mix positions.
        UpdatePosition();
        *value = GetLatitude();
        break;
    case 2:
        *value = GetLongitude();
        break;
    case 3:
        *value = GetAltitude();
        break;
    case 4:
        *value = GetSpeed();
        break;
    case 5:
        *value = GetDirection();
        break;
    default:
        *value = NAN;
        break;
    }
    // True means that the channel has a sensor, not that the value is a number: a missing reading
    // comes back as NAN.
    return true;
}

bool GDUDGPSSource::QueryChannelForID(int channel, int* autoID)
{
    const bool known = channel >= 1 && channel <= 5;
    // The caller may pass null to ask only whether the channel exists. An unknown channel gets 0,
    // and the range test above keeps the table index within bounds.
    if (autoID)
        *autoID = known ? kAutoIDValues[channel - 1] : 0;
    return known;
}

double GDUDGPSSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    const double minimum = GetMinimumSamplePeriod(0.0, nullptr, false);
    // With a minimum of 1.0, a record interval of 0.2 gives 1.0 and one of 5.0 stays 5.0.
    return record ? std::max(record->GetDeltaT(), minimum) : minimum;
}

double GDUDGPSSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    // The record's interval goes back as it is, without the lower limit of GetCollectionPeriod;
    // NAN means there is no record.
    return record ? record->GetDeltaT() : NAN;
}

int GDUDGPSSource::GetSignalLevel()
{
    // The fourth cutoff doubles as the loaded flag for all four, so its initial -1 must match this
    // test.
    if (sCutoff4 == -1.0)
    {
        sCutoff4 = GTextUtils::GetNumberByKey(L"ZUZI_GPS_SIG_4_CUTOFF", 10.0);
        sCutoff3 = GTextUtils::GetNumberByKey(L"ZUZI_GPS_SIG_3_CUTOFF", 35.0);
        sCutoff2 = GTextUtils::GetNumberByKey(L"ZUZI_GPS_SIG_2_CUTOFF", 100.0);
        sCutoff1 = GTextUtils::GetNumberByKey(L"ZUZI_GPS_SIG_1_CUTOFF", 200.0);
    }
    const double error = GetPositionError();
    // The finite test is needed because a NAN error fails each comparison below and would end up
    // at level 5. kNoPositionError is finite and gets level 1 only through the cutoff, which must
    // therefore stay below 99999.
    if (!std::isfinite(error) || error > sCutoff1)
        return 1;
    if (error > sCutoff2)
        return 2;
    // With the default cutoffs 200, 100, 35 and 10, an error of 50 passes the first two tests and
    // gives 3 here. An error of exactly 10 is not above the last cutoff and gives 5.
    if (error > sCutoff3)
        return 3;
    if (error > sCutoff4)
        return 4;
    return 5;
}

std::wstring GDUDGPSSource::GetPositionErrorText()
{
    return GTextUtils::ConvertNumberToString(GetPositionError(), 1, 1, false) + L" m";
}

std::wstring GDUDGPSSource::GetSatelliteCountText()
{
    const int count = GetSatelliteCount();
    // The unknown count must be caught before the cast below, which would turn -1 into a huge
    // unsigned number.
    if (count == -1)
        return GTextUtils::GetStringByKey(L"ZUZI_NOT_APPLICABLE_ABBREV");
    return GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(count));
}

// --- Port lists ---

void GDUDGPSSource::GetPortParts(std::vector<std::wstring>& names, std::vector<unsigned>& kinds,
                                 std::size_t* garminCount)
{
    std::vector<std::wstring> garminNames;
    std::vector<unsigned> garminKinds;
    GDUDGPSGarminSource::GetUnusedPorts(true, &garminNames, &garminKinds);
    std::vector<std::wstring> hgpsNames;
    std::vector<unsigned> hgpsKinds;
    std::set<std::wstring> hgpsSerialPorts;
    // Both lists are fetched before either is merged, because this call supplies the serial ports
    // to leave out of the Garmin part.
    GDUDHGPSSource::GetUnusedPorts(true, &hgpsNames, &hgpsKinds, &hgpsSerialPorts);
    names.clear();
    kinds.clear();
    // A device the system also offers as a serial port is offered once, as
    // the HGPS device.
    for (std::size_t i = 0; i < garminNames.size(); ++i)
        if (!hgpsSerialPorts.count(garminNames[i]))
        {
            names.push_back(garminNames[i]);
            // Names and kinds must stay the same length, so a name without a kind of its own
            // counts as a serial port.
            kinds.push_back(i < garminKinds.size() ? garminKinds[i] : kGarminSerialKind);
        }
    // Taken after the filtering and before the first HGPS entry, so it is the index where the HGPS
    // part starts. With Garmin ports COM3 and COM4, and COM4 belonging to an HGPS device, the
    // count is 1 and index 1 is that device.
    if (garminCount)
        *garminCount = names.size();
    for (std::size_t i = 0; i < hgpsNames.size(); ++i)
        if (!hgpsSerialPorts.count(hgpsNames[i]))
        {
            names.push_back(hgpsNames[i]);
            kinds.push_back(i < hgpsKinds.size() ? hgpsKinds[i] : kHGPSKind);
        }
}

void GDUDGPSSource::GetConsolidatedUnusedPorts(bool, std::vector<std::wstring>* names, std::vector<unsigned>* kinds)
{
    std::vector<std::wstring> allNames;
    std::vector<unsigned> allKinds;
    GetPortParts(allNames, allKinds, nullptr);
    if (names)
        *names = allNames;
    if (kinds)
        *kinds = allKinds;
}

void GDUDGPSSource::GetIndexSelectionForConsolidatedPorts(int index, int* portIndex, int* sourceType)
{
    if (!GUtils::Assert(portIndex != nullptr && sourceType != nullptr, __FILE__,
                        "GDUDGPSSource::GetIndexSelectionForConsolidatedPorts", __LINE__))
        return;
    std::vector<std::wstring> names;
    std::vector<unsigned> kinds;
    std::size_t garminCount = 0;
    // The list is built afresh, so the index must refer to the ports as they are now.
    GetPortParts(names, kinds, &garminCount);
    *sourceType = index >= 0 && static_cast<std::size_t>(index) >= garminCount ? kHGPSSourceType : kGarminSourceType;
    *portIndex = index;
}

void GDUDGPSSource::GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                            std::vector<std::wstring>* remoteNames,
                                            std::vector<int>* remoteSourceIDs, bool genericNames)
{
    if (!GUtils::Assert(remoteNames != nullptr, __FILE__, "GDUDGPSSource::GetRemoteRetrievalNames", __LINE__))
        return;
    remoteNames->clear();
    if (remoteSourceIDs)
        remoteSourceIDs->clear();
    // Done before the brain is looked up, so the port lists are filled even without a brain, while
    // the remote lists stay empty.
    GetConsolidatedUnusedPorts(genericNames, names, familyIndices);
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    std::vector<int> ids;
    controller->GetDUDSourceIDs(ids, kGarminSourceType);
    for (const int id : ids)
    {
        ZIVASource* source = controller->GetSourceByID(id, true);
        if (!GUtils::Assert(source != nullptr, __FILE__, "GDUDGPSSource::GetRemoteRetrievalNames", __LINE__))
            continue;
        if (!source->IsRemoteDataAvailable())
            continue;
        remoteNames->push_back(source->GetSourceDescription(false));
        // Pushed together with the name, so that an index into the names also finds the source ID.
        if (remoteSourceIDs)
            remoteSourceIDs->push_back(id);
    }
}

void GDUDGPSSource::SetUpCollectionForBuiltInSensor()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    for (int channel = 1; channel <= 5; ++channel)
    {
        const std::wstring name = GetSensorIDNameFromChannelIndex(channel);
        if (!name.empty())
            controller->ConnectSensorToChannel(GetID(), channel, name, 0, false);
    }
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    GCollectionRecord* record = controller->GetCollectionRecord(false);
    // The defaults come after the loop because they are taken from the sensors just connected.
    // Without a document or a record, or in another collect mode, the existing settings stay.
    if (document && document->IsAutomaticSetupEnabled() && record &&
        record->GetCollectMode() == GCollectionRecord::kFullSpectrum)
        controller->SetUpCollectionUsingSensorDefaults();
}
