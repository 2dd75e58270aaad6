// ZIVABrain: the routing of numbered messages. Each id the controller
// answers itself has one row, naming its handler; the handlers sit in the
// files of their topics. Any other id goes to the sensors (the first
// non-zero answer), then to the base.
#include "ZIVABrain.h"

#include "GMessageIds.h"
#include "GUtils.h"

#include <unordered_map>

// A handler's answer is final, even when it is 0: an id with a row never reaches the sensors or
// the base from here. Giving a row to an id that the sensors answer today would therefore cut them
// off from it. A handler that wants them to see the message has to pass it on itself.
int ZIVABrain::Message(int message, void* data)
{
    // Built on the first call and shared by every later one, so a row must not depend on the state
    // of a particular object. Keys are unique: if two rows had the same id, only one would be kept
    // and the compiler would not object. Several ids may share a handler, as kDeviceUnplugged and
    // kDeviceLinkDropped do; since the id is passed along as the first argument, such a handler
    // can still tell them apart.
    static const std::unordered_map<int, MessageHandler> table = {
        {Msg::kShowTarvikErrors, &ZIVABrain::MsgShowTarvikErrors},
        {Msg::kClearLatestRun, &ZIVABrain::MsgClearLatestRun},
        {Msg::kKeepCalibrations, &ZIVABrain::MsgKeepCalibrations},
        {Msg::kDocumentOpened, &ZIVABrain::MsgDocumentOpened},
        {Msg::kNewDocumentMade, &ZIVABrain::MsgNewDocument},
        {Msg::kConstantRenamed, &ZIVABrain::MsgConstantRenamed},
        {Msg::kTidyUserParameters, &ZIVABrain::MsgDocumentNotice},
        {Msg::kDestroyAllSources, &ZIVABrain::MsgDestroyAllSources},
        {Msg::kSourceTrouble, &ZIVABrain::MsgSourceTrouble},
        {Msg::kStartCollection, &ZIVABrain::MsgStartCollection},
        {Msg::kStopCollection, &ZIVABrain::MsgStopCollection},
        {Msg::kToggleCollection, &ZIVABrain::MsgToggleCollection},
        {Msg::kKeyboardTrigger, &ZIVABrain::MsgKeyboardTrigger},
        {Msg::kIsCollecting, &ZIVABrain::MsgIsCollecting},
        {Msg::kIsUpdatingFirmware, &ZIVABrain::MsgFirmwareUpdating},
        {Msg::kWantLiveReadouts, &ZIVABrain::MsgWantLiveReadouts},
        {Msg::kDontWantLiveReadouts, &ZIVABrain::MsgDontWantLiveReadouts},
        {Msg::kToggleLiveReadouts, &ZIVABrain::MsgToggleLiveReadouts},
        {Msg::kAreLiveReadoutsWanted, &ZIVABrain::MsgLiveReadoutsWanted},
        {Msg::kAreLiveReadoutsRunning, &ZIVABrain::MsgLiveReadoutsRunning},
        {Msg::kStoreLatestRun, &ZIVABrain::MsgStoreLatestRun},
        {Msg::kKeepValue, &ZIVABrain::MsgKeepValue},
        {Msg::kRemoteSetup, &ZIVABrain::MsgRemoteSetup},
        {Msg::kUseRemoteData, &ZIVABrain::MsgUseRemoteData},
        {Msg::kUseRemoteDataInSavedFile, &ZIVABrain::MsgUseRemoteDataInSavedFile},
        {Msg::kOpenRemoteDocument, &ZIVABrain::MsgOpenRemoteDocument},
        {Msg::kUnused290, &ZIVABrain::MsgNothing},
        {Msg::kUnused291, &ZIVABrain::MsgNothing},
        {Msg::kUnused292, &ZIVABrain::MsgNothing},
        {Msg::kUnused293, &ZIVABrain::MsgNothing},
        {Msg::kLiveReadoutTick, &ZIVABrain::MsgLiveReadoutTick},
        {Msg::kCollectionTick, &ZIVABrain::MsgCollectionTick},
        {Msg::kBatteryCheck, &ZIVABrain::MsgBatteryCheck},
        {Msg::kKeepValueTick, &ZIVABrain::MsgKeepValueTick},
        {Msg::kGetLatestDataSet, &ZIVABrain::MsgLatestDataSet},
        {Msg::kRestartLiveReadouts, &ZIVABrain::MsgModalDialogClosed},
        {Msg::kPauseLiveReadouts, &ZIVABrain::MsgModalDialogOpens},
        {Msg::kAutoSetup, &ZIVABrain::MsgAutoSetup},
        {Msg::kSetupSettled, &ZIVABrain::MsgSetupSettled},
        {Msg::kStartSettleTimer, &ZIVABrain::MsgStartSettleTimer},
        {Msg::kOpenAutoIDFile, &ZIVABrain::MsgOpenAutoIDFile},
        {Msg::kStopAutoIDFileTimer, &ZIVABrain::MsgStopAutoIDFileTimer},
        {Msg::kDocumentReset, &ZIVABrain::MsgDocumentReset},
        {Msg::kFirmwareStatusTick, &ZIVABrain::MsgCheckFirmware},
        {Msg::kUpdateFirmware, &ZIVABrain::MsgUpdateFirmware},
        {Msg::kAcceptDeviceNotifications, &ZIVABrain::MsgAcceptDeviceNotifications},
        {Msg::kDevicePlugged, &ZIVABrain::MsgDevicePlugged},
        {Msg::kDeviceUnplugged, &ZIVABrain::MsgDeviceUnplugged},
        {Msg::kDeviceLinkDropped, &ZIVABrain::MsgDeviceUnplugged},
        {Msg::kReadControllerBlock, &ZIVABrain::MsgReadBlock},
        {Msg::kExtendCollection, &ZIVABrain::MsgExtendCollection},
        {Msg::kAnySourceHasPort, &ZIVABrain::MsgAnySourceHasPort},
        {Msg::kSensorSetupChanged, &ZIVABrain::MsgSetupChanged},
        {Msg::kGetNoText, &ZIVABrain::MsgNoText},
        {Msg::kGetStripChartWindow, &ZIVABrain::MsgTimeColumnRange},
        {Msg::kSetUpCollection, &ZIVABrain::MsgSetUpCollection},
        {Msg::kSwitchUnits, &ZIVABrain::MsgSwitchUnits},
        {Msg::kUnitsConverted, &ZIVABrain::MsgUnitsConverted},
        {Msg::kCalibrate, &ZIVABrain::MsgCalibrate},
        {Msg::kShowSensorInformation, &ZIVABrain::MsgCalibrateOnPage},
        {Msg::kCalibrateOnThirdPage, &ZIVABrain::MsgCalibrateOnPage},
        {Msg::kSensorStorageChanged, &ZIVABrain::MsgStorageChanged},
        {Msg::kLatestRunHasData, &ZIVABrain::MsgLatestRunHasData},
        {Msg::kIsEntryReady, &ZIVABrain::MsgEntryReady},
        {Msg::kIsEntryMode, &ZIVABrain::MsgEntryMode},
        {Msg::kHasHeatPulser, &ZIVABrain::MsgHasHeatPulser},
        {Msg::kHasHeatPulserButton, &ZIVABrain::MsgHasHeatPulser},
        {Msg::kCanUseSpectrometer, &ZIVABrain::MsgHasSpectrometer},
        {Msg::kHasSpectrometer, &ZIVABrain::MsgHasSpectrometer},
        {Msg::kCanZero, &ZIVABrain::MsgCanZero},
        {Msg::kIsColumnFilledByCollection, &ZIVABrain::MsgColumnFilledByCollection},
        {Msg::kStartHeatPulses, &ZIVABrain::MsgStartHeatPulses},
        {Msg::kSpectrometerButton, &ZIVABrain::MsgSpectrometer},
        {Msg::kZeroSensors, &ZIVABrain::MsgZeroSensors},
        {Msg::kReadingDocument, &ZIVABrain::MsgReadingDocument},
        {Msg::kDocumentRead, &ZIVABrain::MsgReadingDocument},
        {Msg::kSwitchTemperatureScale, &ZIVABrain::MsgThermometerUnits},
        {Msg::kShowDefaultText, &ZIVABrain::MsgShowDefaultText},
        {Msg::kWriteBlock, &ZIVABrain::MsgWriteBlock},
        {Msg::kObjectDeleted, &ZIVABrain::MsgObjectDeleted},
        {Msg::kObjectRenumbered, &ZIVABrain::MsgObjectRenumbered},
        {Msg::kSaveSensorColumns, &ZIVABrain::MsgSaveSensorColumns},
        {Msg::kRestoreSensorColumns, &ZIVABrain::MsgRestoreSensorColumns},
        {Msg::kIdentifySource, &ZIVABrain::MsgIdentifySource},
        {Msg::kMathConstantsChanged, &ZIVABrain::MsgMathConstantsChanged},
        {Msg::kWoke, &ZIVABrain::MsgWoke},
    };
    // The lookup uses find, which adds nothing for an unknown id. The parentheses around the
    // member pointer expression are required, because a call binds more tightly than the ->*
    // operator.
    if (const auto found = table.find(message); found != table.end())
        return (this->*found->second)(message, data);
    // Here 0 means that no sensor answered, so a sensor cannot give 0 as a real answer: the base
    // would be asked as well. If a sensor returns 5, then 5 goes back to the sender and the base
    // is not called; if they all return 0, the base decides.
    const int answer = MessageToAllChildren(message, data, false);
    // The class name in front of the call matters: it runs the base version directly. An
    // unqualified call would come back to this method and, for an id without a row, repeat without
    // end.
    return answer != 0 ? answer : GStdObject::Message(message, data);
}

// Lets handlers in other files report a failed condition under the one name ZIVABrain::Message.
// They pass their own file and line, since taken here those would always point to this helper. The
// result is returned so that the handler can decide whether to go on.
bool ZIVABrain::CheckMessage(bool condition, const char* file, int line)
{
    return GUtils::Assert(condition, file, "ZIVABrain::Message", line);
}

// Ids the controller takes and does nothing with.
int ZIVABrain::MsgNothing(int, void*)
{
    // Message returns this 0 at once, so the four unused ids stop here. Without their rows they
    // would travel on to the sensors and the base, which might act on them.
    return 0;
}
