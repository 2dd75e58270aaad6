// ZIVABrain: the routing of numbered messages. Each id the controller
// answers itself has one row, naming its handler; the handlers sit in the
// files of their topics. Any other id goes to the sensors (the first
// non-zero answer), then to the base.
#include "ZIVABrain.h"

#include "GUtils.h"

#include <unordered_map>

int ZIVABrain::Message(int message, void* data)
{
    static const std::unordered_map<int, MessageHandler> table = {
        {19, &ZIVABrain::MsgShowTarvikErrors},
        {93, &ZIVABrain::MsgClearLatestRun},
        {135, &ZIVABrain::MsgKeepCalibrations},
        {147, &ZIVABrain::MsgDocumentOpened},
        {148, &ZIVABrain::MsgNewDocument},
        {230, &ZIVABrain::MsgConstantRenamed},
        {232, &ZIVABrain::MsgDocumentNotice},
        {266, &ZIVABrain::MsgDestroyAllSources},
        {267, &ZIVABrain::MsgSourceTrouble},
        {269, &ZIVABrain::MsgStartCollection},
        {270, &ZIVABrain::MsgStopCollection},
        {271, &ZIVABrain::MsgToggleCollection},
        {272, &ZIVABrain::MsgKeyboardTrigger},
        {273, &ZIVABrain::MsgIsCollecting},
        {274, &ZIVABrain::MsgFirmwareUpdating},
        {275, &ZIVABrain::MsgWantLiveReadouts},
        {276, &ZIVABrain::MsgDontWantLiveReadouts},
        {277, &ZIVABrain::MsgToggleLiveReadouts},
        {278, &ZIVABrain::MsgLiveReadoutsWanted},
        {279, &ZIVABrain::MsgLiveReadoutsRunning},
        {281, &ZIVABrain::MsgStoreLatestRun},
        {282, &ZIVABrain::MsgKeepValue},
        {284, &ZIVABrain::MsgRemoteSetup},
        {286, &ZIVABrain::MsgUseRemoteData},
        {287, &ZIVABrain::MsgUseRemoteDataInSavedFile},
        {288, &ZIVABrain::MsgOpenRemoteDocument},
        {290, &ZIVABrain::MsgNothing},
        {291, &ZIVABrain::MsgNothing},
        {292, &ZIVABrain::MsgNothing},
        {293, &ZIVABrain::MsgNothing},
        {294, &ZIVABrain::MsgLiveReadoutTick},
        {295, &ZIVABrain::MsgCollectionTick},
        {296, &ZIVABrain::MsgBatteryCheck},
        {298, &ZIVABrain::MsgKeepValueTick},
        {299, &ZIVABrain::MsgLatestDataSet},
        {300, &ZIVABrain::MsgModalDialogClosed},
        {301, &ZIVABrain::MsgModalDialogOpens},
        {302, &ZIVABrain::MsgAutoSetup},
        {303, &ZIVABrain::MsgSetupSettled},
        {304, &ZIVABrain::MsgStartSettleTimer},
        {305, &ZIVABrain::MsgOpenAutoIDFile},
        {306, &ZIVABrain::MsgStopAutoIDFileTimer},
        {310, &ZIVABrain::MsgDocumentReset},
        {313, &ZIVABrain::MsgCheckFirmware},
        {314, &ZIVABrain::MsgUpdateFirmware},
        {315, &ZIVABrain::MsgAcceptDeviceNotifications},
        {316, &ZIVABrain::MsgDevicePlugged},
        {317, &ZIVABrain::MsgDeviceUnplugged},
        {319, &ZIVABrain::MsgDeviceUnplugged},
        {320, &ZIVABrain::MsgReadBlock},
        {321, &ZIVABrain::MsgExtendCollection},
        {322, &ZIVABrain::MsgAnySourceHasPort},
        {323, &ZIVABrain::MsgSetupChanged},
        {324, &ZIVABrain::MsgNoText},
        {325, &ZIVABrain::MsgTimeColumnRange},
        {326, &ZIVABrain::MsgSetUpCollection},
        {327, &ZIVABrain::MsgSwitchUnits},
        {328, &ZIVABrain::MsgUnitsConverted},
        {331, &ZIVABrain::MsgCalibrate},
        {332, &ZIVABrain::MsgCalibrateOnPage},
        {333, &ZIVABrain::MsgCalibrateOnPage},
        {335, &ZIVABrain::MsgStorageChanged},
        {345, &ZIVABrain::MsgLatestRunHasData},
        {347, &ZIVABrain::MsgEntryReady},
        {348, &ZIVABrain::MsgEntryMode},
        {349, &ZIVABrain::MsgHasHeatPulser},
        {350, &ZIVABrain::MsgHasHeatPulser},
        {351, &ZIVABrain::MsgHasSpectrometer},
        {352, &ZIVABrain::MsgHasSpectrometer},
        {353, &ZIVABrain::MsgCanZero},
        {357, &ZIVABrain::MsgColumnFilledByCollection},
        {361, &ZIVABrain::MsgStartHeatPulses},
        {362, &ZIVABrain::MsgSpectrometer},
        {363, &ZIVABrain::MsgZeroSensors},
        {366, &ZIVABrain::MsgReadingDocument},
        {367, &ZIVABrain::MsgReadingDocument},
        {408, &ZIVABrain::MsgThermometerUnits},
        {516, &ZIVABrain::MsgShowDefaultText},
        {551, &ZIVABrain::MsgWriteBlock},
        {553, &ZIVABrain::MsgObjectDeleted},
        {557, &ZIVABrain::MsgObjectRenumbered},
        {571, &ZIVABrain::MsgSaveSensorColumns},
        {572, &ZIVABrain::MsgRestoreSensorColumns},
        {607, &ZIVABrain::MsgIdentifySource},
        {613, &ZIVABrain::MsgMathConstantsChanged},
        {623, &ZIVABrain::MsgWoke},
    };
    if (const auto found = table.find(message); found != table.end())
        return (this->*found->second)(message, data);
    const int answer = MessageToAllChildren(message, data, false);
    return answer != 0 ? answer : GStdObject::Message(message, data);
}

bool ZIVABrain::CheckMessage(bool condition, const char* file, int line)
{
    return GUtils::Assert(condition, file, "ZIVABrain::Message", line);
}

// Ids the controller takes and does nothing with.
int ZIVABrain::MsgNothing(int, void*)
{
    return 0;
}
