// ZIVASolvantaSource: construction, the document block, the connection, the
// built-in sensors and their conflicts, the collect handler, stand-alone
// collection, the device identity, the function-generator window and the
// audio child.
#include "ZIVASolvantaSource.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GFunctionGeneratorWindow.h"
#include "GMessageIds.h"
#include "GSolvantaBrowser.h"
#include "GSolvantaDevice.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "StWaitCursor.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerSolvantaAudio.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

namespace
{
const wchar_t* const kMicrophoneIDName = L"ZJQMIC";

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::vector<ZIVASensor*> SensorsOf(int sourceID)
{
    std::vector<ZIVASensor*> sensors;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(sensors, 0, sourceID);
    return sensors;
}
} // namespace

std::wstring ZIVASolvantaSource::ROOT_FOLDER;
std::wstring ZIVASolvantaSource::DATA_FOLDER;
std::wstring ZIVASolvantaSource::VQ_ABSTRACT_ROOT;
std::wstring ZIVASolvantaSource::EXTERNAL_DRIVES_NAME;
std::wstring ZIVASolvantaSource::EXTERNAL_DRIVES_FOLDER;
std::wstring ZIVASolvantaSource::VQ_ABSTRACT_EXTERNAL_DRIVE_NAME;
std::wstring ZIVASolvantaSource::REMOTE_FOLDER;
std::wstring ZIVASolvantaSource::REMOTE_RETRIEVAL_NAME;
std::wstring ZIVASolvantaSource::REMOTE_SETUP_NAME;
std::wstring ZIVASolvantaSource::SYSTEM_FOLDER;
std::wstring ZIVASolvantaSource::SYSTEM_BUILTIN;
std::wstring ZIVASolvantaSource::SYSTEM_DEVICEID;

ZIVASolvantaSource::ZIVASolvantaSource(GStdObject* parent) : ZIVASolvantaBaseSource(kTypeCode, parent)
{
    if (ROOT_FOLDER.empty())
        ReadFolderNames();
    ResetBuiltInSensorDefaults();
    mBrowserFolder = L"/" + VQ_ABSTRACT_ROOT + L"/";
    for (EFGenPlayState state : {kFGenStopped, kFGenPlaying, kFGenPaused})
        mPlayState.AddState(state, std::wstring());
    mPlayState.AddTransition(kFGenStopped, kFGenPlaying);
    mPlayState.AddTransition(kFGenPlaying, kFGenStopped);
    mPlayState.AddTransition(kFGenPlaying, kFGenPaused);
    mPlayState.AddTransition(kFGenPaused, kFGenPlaying);
    mPlayState.mCurrentState = kFGenStopped;
}

ZIVASolvantaSource::~ZIVASolvantaSource()
{
    DeleteFunctionGeneratorWindow();
}

void ZIVASolvantaSource::ReadFolderNames()
{
    const auto read = [](const wchar_t* name) { return Text((L"ZUZI_SOLVANTA_FILE_BROWSER_" + std::wstring(name)).c_str()); };
    ROOT_FOLDER = read(L"ROOT_FOLDER");
    DATA_FOLDER = read(L"DATA_FOLDER");
    VQ_ABSTRACT_ROOT = read(L"VQ_ABSTRACT_ROOT");
    EXTERNAL_DRIVES_NAME = read(L"EXTERNAL_DRIVES_NAME");
    EXTERNAL_DRIVES_FOLDER = read(L"EXTERNAL_DRIVES_FOLDER");
    VQ_ABSTRACT_EXTERNAL_DRIVE_NAME = read(L"VQ_ABSTRACT_EXTERNAL_DRIVE_NAME");
    REMOTE_FOLDER = read(L"REMOTE_FOLDER");
    REMOTE_RETRIEVAL_NAME = read(L"REMOTE_RETRIEVAL_NAME");
    REMOTE_SETUP_NAME = read(L"REMOTE_SETUP_NAME");
    SYSTEM_FOLDER = read(L"SYSTEM_FOLDER");
    SYSTEM_BUILTIN = read(L"SYSTEM_BUILTIN");
    SYSTEM_DEVICEID = read(L"SYSTEM_DEVICEID");
}

// --- Document and messages ---

void ZIVASolvantaSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDSolvantaSource, true);
    ZIVASource::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDSolvantaSource, true);
}

int ZIVASolvantaSource::Message(int message, void* data)
{
    if (message == Msg::kRunTerminal)
    {
        GSolvantaBrowser::RunTerminal();
        return 1;
    }
    return ZIVASolvantaBaseSource::Message(message, data);
}

// --- Connection ---

void ZIVASolvantaSource::OpenDevice(const GPortRef* portRef)
{
    ZIVASolvantaBaseSource::OpenDevice(portRef);
    if (!IsDeviceOpen())
        return;
    const std::wstring system = ROOT_FOLDER + SYSTEM_FOLDER;
    if (VQCreateFolder(ROOT_FOLDER, SYSTEM_FOLDER) && VQCreateFolder(system, SYSTEM_BUILTIN) &&
        VQCreateFolder(system, SYSTEM_DEVICEID) && VQCreateFolder(ROOT_FOLDER, REMOTE_FOLDER))
        ReadBuiltInSensorMarkers();
}

// --- Built-in sensors ---

void ZIVASolvantaSource::ResetBuiltInSensorDefaults()
{
    mBuiltInSensors.clear();
    mBuiltInSensors[kTemperatureChannel] = Text(L"ZUZI_SOLVANTA_DEFAULT_BUILTIN_TEMP") == L"on";
    mBuiltInSensors[kMicrophoneChannel] = Text(L"ZUZI_SOLVANTA_DEFAULT_BUILTIN_AUDIO") == L"on";
}

std::wstring ZIVASolvantaSource::BuiltInSensorIDName(int channel)
{
    // The catalogue's ID name, not its localized long name: the markers on
    // the unit and the connection both need a name that never changes.
    int autoID = 0;
    if (!QueryChannelForID(channel, &autoID))
        return std::wstring();
    SSensorRecord record;
    if (!ZIVASensorMap::FindSensorRecordByAutoID(autoID, IsDigitalChannel(channel), &record))
        return std::wstring();
    return record.idName;
}

std::wstring ZIVASolvantaSource::MarkerFolderOf(int channel)
{
    return ROOT_FOLDER + SYSTEM_FOLDER + SYSTEM_BUILTIN + BuiltInSensorIDName(channel);
}

void ZIVASolvantaSource::ReadBuiltInSensorMarkers()
{
    std::vector<SVQFolderEntry> entries;
    const bool listed = ListSingleVQFolderContents(ROOT_FOLDER + SYSTEM_FOLDER + SYSTEM_BUILTIN, entries);
    const std::vector<SVQFolderEntry> folders = FilterFolderEntries(entries, false, true);
    for (auto& [channel, present] : mBuiltInSensors)
    {
        present = false;
        if (!listed)
            continue;
        const std::wstring name = BuiltInSensorIDName(channel);
        for (const SVQFolderEntry& folder : folders)
            if (!name.empty() && folder.name == name)
                present = true;
    }
}

void ZIVASolvantaSource::ClearBuiltInSensorMarkers()
{
    for (const auto& entry : mBuiltInSensors)
        VQDeleteFolderOrFile(1, MarkerFolderOf(entry.first));
}

void ZIVASolvantaSource::UpdateBuiltInSensorsFromSetup()
{
    const StStopDUDActivity stopped;
    mBuiltInSensors.clear();
    mBuiltInSensors[kTemperatureChannel] = false;
    mBuiltInSensors[kMicrophoneChannel] = false;
    for (const ZIVASensor* sensor : SensorsOf(GetID()))
        if (IsBuiltInChannel(sensor->GetChannelIndex()))
            mBuiltInSensors[sensor->GetChannelIndex()] = true;
    ClearBuiltInSensorMarkers();
}

void ZIVASolvantaSource::SetBuiltInSensorPresent(int channel, bool present)
{
    if (!IsBuiltInChannel(channel))
        return;
    const StStopDUDActivity stopped;
    mBuiltInSensors[channel] = present;
    ClearBuiltInSensorMarkers();
}

bool ZIVASolvantaSource::IsBuiltInSensorPresent(int channel)
{
    return mBuiltInSensors[channel];
}

void ZIVASolvantaSource::DUDSensorRemovedFromChannel(int channel)
{
    if (IsBuiltInChannel(channel))
        mBuiltInSensors[channel] = false;
}

bool ZIVASolvantaSource::IsBuiltInChannelAvailable(int channel)
{
    if (channel == kTemperatureChannel)
        return true;
    if (channel == kMicrophoneChannel)
        return IsBuiltInMicrophoneAvailable();
    return false;
}

bool ZIVASolvantaSource::IsBuiltInMicrophoneAvailable()
{
    GVersion required;
    required.FromString(Text(L"ZUZI_ZJQ_UMBRELLA_VERSION_REQUIRED"));
    return mSystemVersion == required || mSystemVersion > required;
}

void ZIVASolvantaSource::SetUpCollectionForBuiltInSensor()
{
    ResetBuiltInSensorDefaults();
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    // A copy: connecting may come back here through the controller.
    const std::map<int, bool> present = mBuiltInSensors;
    for (const auto& [channel, on] : present)
    {
        if (!on)
            continue;
        const std::wstring name = BuiltInSensorIDName(channel);
        if (!name.empty())
            controller->ConnectSensorToChannel(GetID(), channel, name, 0, false);
    }
}

bool ZIVASolvantaSource::IsConflictingSensors(int channel, const std::wstring& sensorIDName)
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return false;
    const std::vector<ZIVASensor*> sensors = SensorsOf(GetID());
    bool conflict = false;
    if (sensorIDName != kMicrophoneIDName)
    {
        const ZIVASensor* microphone = nullptr;
        for (const ZIVASensor* sensor : sensors)
            if (sensor->GetIDName() == kMicrophoneIDName)
            {
                microphone = sensor;
                break;
            }
        if (!microphone)
            return false;
        conflict = true;
        const int microphoneChannel = microphone->GetChannelIndex();
        const StStopDUDActivity stopped;
        SSensorRecord record;
        const bool known = ZIVASensorMap::FindSensorRecordByName(sensorIDName, &record);
        GUtils::Assert(known, __FILE__, "ZIVASolvantaSource::IsConflictingSensors", __LINE__);
        const std::wstring placeholder = Text(L"ZUZI_CANT_CONNECT_SENSOR_SUB");
        const std::wstring name = record.longName;
        const auto fill = [&](const wchar_t* key)
        { return placeholder.empty() ? Text(key) : GTextUtils::ReplaceAll(Text(key), placeholder, name); };
        const int choice = GUtils::CustomButtonsMessageBox(
            Text(L"ZUZI_CANT_CONNECT_SENSOR_TITLE"), fill(L"ZUZI_CANT_CONNECT_SENSOR"),
            {fill(L"ZUZI_CANT_CONNECT_SENSOR_BUTTON_DISCONNECT"),
             Text(L"ZUZI_CANT_CONNECT_SENSOR_BUTTON_DISCONNECT_INTERNAL_MIC")});
        if (choice == 1)
        {
            controller->RemoveSensorFromChannel(GetID(), microphoneChannel, false, false);
            conflict = false;
        }
        return conflict;
    }
    bool elsewhere = false;
    for (const ZIVASensor* sensor : sensors)
        if (sensor->GetChannelIndex() != channel)
        {
            elsewhere = true;
            break;
        }
    if (!elsewhere)
        return false;
    conflict = true;
    const StStopDUDActivity stopped;
    const int choice = GUtils::CustomButtonsMessageBox(
        Text(L"ZUZI_CANT_CONNECT_MICROPHONE_TITLE"), Text(L"ZUZI_CANT_CONNECT_MICROPHONE"),
        {Text(L"ZUZI_CANT_CONNECT_MICROPHONE_BUTTON_DISCONNECT_OTHER"),
         Text(L"ZUZI_CANT_CONNECT_MICROPHONE_BUTTON_DISCONNECT_INTERNAL_MIC")});
    if (choice == 0)
    {
        controller->RemoveAllSensorsOfSource(GetID());
        conflict = false;
    }
    return conflict;
}

// --- The collect handler ---

void ZIVASolvantaSource::DUDCreateCollectHandler()
{
    std::vector<ZIVASensor*> microphones;
    if (const ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(microphones, std::wstring(kMicrophoneIDName), GetID());
    if (microphones.empty())
    {
        ZIVASolvantaBaseSource::DUDCreateCollectHandler();
        return;
    }
    const StStopDUDActivity stopped;
    DUDDeleteCollectHandlers();
    // The library takes child services only on the thread that opened the
    // unit: this one, the main thread.
    if (GSolvantaDevice* device = GetSolvantaDevice();
        device && device->GetRKIOAudioDeviceHandle(false) == 0 && device->GetRKIODeviceHandle() != 0)
        if (device->Lock(1))
        {
            device->GetRKIOAudioDeviceHandle(true);
            device->Unlock();
        }
    DUDAddCollectHandler(new ZIVACollectHandlerSolvantaAudio(this));
    GUtils::Assert(GetCollectHandler(0) != nullptr, __FILE__, "ZIVASolvantaSource::DUDCreateCollectHandler",
                   __LINE__);
}

bool ZIVASolvantaSource::CollectsAudio() const
{
    return dynamic_cast<ZIVACollectHandlerSolvantaAudio*>(GetCollectHandler(0)) != nullptr;
}

// --- Stand-alone collection ---

bool ZIVASolvantaSource::DoRemoteSetup()
{
    const GFileRef local(GUtils::OSGetApplicationTemporaryFolder() + GetSourceDescription(true) + REMOTE_SETUP_NAME,
                         0);
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return false;
    // A set-up left here by an earlier run must never reach the unit in
    // place of this one: it goes first, and an unwritten set-up fails (the
    // save has told the user why, the controller tells that it failed).
    if (local.OSExists())
        local.OSDelete();
    if (!document->DoSaveCurrentFile(2, false, &local, Text(L"ZUZI_SOLVANTA_REMOTE_FILE_USER_NAME"), false, false))
    {
        GUtils::Trace(L"Could not write the remote set-up " + local.GetPath(), __FILE__,
                      "ZIVASolvantaSource::DoRemoteSetup", __LINE__);
        return false;
    }
    return VQCopyFileToSolvanta(local, ROOT_FOLDER + REMOTE_FOLDER + REMOTE_SETUP_NAME);
}

void ZIVASolvantaSource::CancelRemoteSetup()
{
    VQExecute(L"rm", ROOT_FOLDER + REMOTE_FOLDER + REMOTE_SETUP_NAME, nullptr, nullptr, false, true, 1000);
}

void ZIVASolvantaSource::CheckRemoteDataAvailable()
{
    mRemoteDataChecked = true;
    std::vector<SVQFolderEntry> entries;
    bool found = false;
    if (ListSingleVQFolderContents(ROOT_FOLDER + REMOTE_FOLDER, entries))
        for (const SVQFolderEntry& file : FilterFolderEntries(entries, true, false))
            found = found || file.name == REMOTE_RETRIEVAL_NAME;
    mRemoteDataAvailable = found;
}

void ZIVASolvantaSource::DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring&)
{
    const StWaitCursor waiting;
    const GFileRef local(
        GUtils::OSGetApplicationTemporaryFolder() + GetSourceDescription(true) + REMOTE_RETRIEVAL_NAME, 0);
    if (!VQCopyFileFromSolvanta(ROOT_FOLDER + REMOTE_FOLDER + REMOTE_RETRIEVAL_NAME, local, false))
        return;
    auto* run = new ZIVARemoteDataInfo;
    run->documentFile = local;
    runs.push_back(run);
}

void ZIVASolvantaSource::ClearRemoteData()
{
    VQDeleteFolderOrFile(0, ROOT_FOLDER + REMOTE_FOLDER + REMOTE_RETRIEVAL_NAME);
}

// --- Device identity ---

std::wstring ZIVASolvantaSource::GetDeviceID()
{
    std::vector<SVQFolderEntry> entries;
    if (!ListSingleVQFolderContents(ROOT_FOLDER + SYSTEM_FOLDER + SYSTEM_DEVICEID, entries) || entries.empty())
        return std::wstring();
    return entries.front().name;
}

void ZIVASolvantaSource::SetDeviceID(const std::wstring& id)
{
    const std::wstring folder = ROOT_FOLDER + SYSTEM_FOLDER + SYSTEM_DEVICEID;
    std::vector<SVQFolderEntry> entries;
    ListSingleVQFolderContents(folder, entries);
    for (const SVQFolderEntry& entry : entries)
        VQDeleteFolderOrFile(1, folder + entry.name);
    VQCreateFolder(folder, id);
}

// --- The function generator's window ---

GFunctionGeneratorWindow* ZIVASolvantaSource::GetFunctionGeneratorWindow(bool create)
{
    if (!mFunctionGeneratorWindow && create)
        mFunctionGeneratorWindow = new GFunctionGeneratorWindow(this);
    return mFunctionGeneratorWindow;
}

void ZIVASolvantaSource::DeleteFunctionGeneratorWindow()
{
    delete mFunctionGeneratorWindow;
    mFunctionGeneratorWindow = nullptr;
}
