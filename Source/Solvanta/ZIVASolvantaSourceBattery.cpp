// ZIVASolvantaSource: the battery, read by a program on the unit, and the
// system-version check of the connection test.
#include "ZIVASolvantaSource.h"

#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <mutex>

namespace
{
const int kBatteryProgramMs = 1000;

struct SBatterySettings
{
    std::wstring command;
    std::wstring percentParameters;
    std::wstring percentParse;
    std::wstring chargeParameters;
    std::wstring notCharging;
    double cutOff = 20.0;
};

std::mutex& BatteryLock()
{
    static std::mutex lock;
    return lock;
}

bool& BatteryRead()
{
    static bool read = false;
    return read;
}

// Read once per process, on first use.
SBatterySettings Battery()
{
    static SBatterySettings settings;
    std::lock_guard<std::mutex> lock(BatteryLock());
    if (!BatteryRead())
    {
        settings.command = GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_BATTERY_STATUS_CMD");
        settings.percentParameters = GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_BATTERY_STATUS_PARAMETERS");
        settings.percentParse = GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_BATTERY_STATUS_PARSE");
        settings.chargeParameters = GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_BATTERY_CHARGE_PARAMETERS");
        settings.notCharging = GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_BATTERY_NOT_CHARGING");
        settings.cutOff = GTextUtils::GetNumberByKey(L"ZUZI_SOLVANTA_BATTERY_OK_CUTTOFF", 20.0);
        BatteryRead() = true;
    }
    return settings;
}

// Set once the update box was shown: at most once per run.
bool sUpdateOffered = false;
} // namespace

void ZIVASolvantaSource::ForgetCachedSettings()
{
    ZIVASolvantaBaseSource::ForgetCachedSettings();
    ROOT_FOLDER.clear();
    {
        std::lock_guard<std::mutex> lock(BatteryLock());
        BatteryRead() = false;
    }
    sUpdateOffered = false;
    ForgetAudioLivePeriod();
}

bool ZIVASolvantaSource::GetBatteryChargePercent(double* percent)
{
    if (CollectsAudio())
        return false;
    if (!GUtils::Assert(percent != nullptr, __FILE__, "ZIVASolvantaSource::GetBatteryChargePercent", __LINE__))
        return false;
    *percent = 0.0;
    if (mDeviceNumber == -1 || TroubleReported())
        return false;
    const SBatterySettings settings = Battery();
    int exitCode = 0;
    std::wstring output;
    if (!VQExecute(settings.command, settings.percentParameters, &exitCode, &output, false, true, kBatteryProgramMs))
        return false;
    if (exitCode != 0)
    {
        GUtils::Trace(L"WTF? VQExecute returns error: " + std::to_wstring(exitCode), __FILE__,
                      "ZIVASolvantaSource::GetBatteryChargePercent", __LINE__);
        return false;
    }
    const std::size_t at = settings.percentParse.empty() ? std::wstring::npos : output.find(settings.percentParse);
    if (at == std::wstring::npos)
        return false;
    *percent = GTextUtils::ConvertStringToNumber(output.substr(at + settings.percentParse.size()));
    return true;
}

bool ZIVASolvantaSource::IsBatteryStatusOK()
{
    if (CollectsAudio())
        return true;
    const SBatterySettings settings = Battery();
    int exitCode = 0;
    std::wstring output;
    if (!VQExecute(settings.command, settings.chargeParameters, &exitCode, &output, false, true, kBatteryProgramMs))
        return true;
    if (exitCode != 0)
    {
        GUtils::Trace(L"WTF? VQExecute returns error: " + std::to_wstring(exitCode), __FILE__,
                      "ZIVASolvantaSource::IsBatteryStatusOK", __LINE__);
        return true;
    }
    GUtils::Trace(output, __FILE__, "ZIVASolvantaSource::IsBatteryStatusOK", __LINE__);
    double percent = 0.0;
    if (!settings.notCharging.empty() && output.find(settings.notCharging) != std::wstring::npos &&
        GetBatteryChargePercent(&percent))
        return !(settings.cutOff > percent);
    return true;
}

std::wstring ZIVASolvantaSource::GetBatteryStatusText()
{
    double percent = 0.0;
    if (!GetBatteryChargePercent(&percent))
        return GTextUtils::GetStringByKey(L"ZUZI_SOLVANTA_BATTERY_STATUS_UNKNOWN");
    return GTextUtils::GetStringByKey(IsBatteryStatusOK() ? L"ZUZI_SOLVANTA_BATTERY_STATUS_OK"
                                                          : L"ZUZI_SOLVANTA_BATTERY_STATUS_LOW");
}

bool ZIVASolvantaSource::CheckVersionInNeedOfUpdate()
{
    const bool forced = GTextUtils::GetStringByKey(L"ZUZI_ZJQ_FORCE_UPDATE_ON_DOWNGRADE_UMBRELLA_VERSION") == L"1";
    GVersion version;
    if (!VQGetUmbrellaVersion(version))
    {
        GUtils::Trace(L"*** Could not get proper version.", __FILE__, "ZIVASolvantaSource::CheckVersionInNeedOfUpdate",
                      __LINE__);
        return !forced;
    }
    mSystemVersion = version;
    SetFirmwareVersion(0.0);
    mFirmwareVersionText = mSystemVersion.ToString(1);
    GVersion required;
    required.FromString(GTextUtils::GetStringByKey(L"ZUZI_ZJQ_UMBRELLA_VERSION_REQUIRED"));
    const bool older = !(mSystemVersion == required) && !(mSystemVersion > required);
    if (older && forced && !sUpdateOffered)
    {
        sUpdateOffered = true;
        const std::wstring placeholder = GTextUtils::GetStringByKey(L"ZUZI_VQ_UPDATE_DLG_SUB_NAME");
        std::wstring message = GTextUtils::GetStringByKey(L"ZUZI_VQ_UPDATE_DLG_ALT_MSG");
        if (!placeholder.empty())
            message = GTextUtils::ReplaceAll(message, placeholder, GetNameWithSerialNumber());
        const int choice = GUtils::CustomButtonsMessageBox(
            std::wstring(), message,
            {GTextUtils::GetStringByKey(L"ZUZI_VQ_UPDATE_USER_CONTINUE_ALT"),
             GTextUtils::GetStringByKey(L"ZUZI_VQ_UPDATE_USER_INFO")});
        if (choice == 1)
            GDialogs::OSOpenURL(GTextUtils::GetStringByKey(L"ZUZI_VQ_UPDATE_INFO_URL"));
    }
    return true;
}
