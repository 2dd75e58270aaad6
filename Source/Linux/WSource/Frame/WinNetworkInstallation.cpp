#include "WinNetworkInstallation.h"

#include "CWinNetworkInstallationInfoDlg.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GUtils.h"
#include "Registry.h"
#include "WUtils.h"

#include <filesystem>
#include <mutex>

namespace
{
const wchar_t* const kValueName = L"ShowNetworkInstallationInfoAtStartup";

int sRequests = 0;
std::mutex sTracesMutex;
std::vector<std::wstring> sTestTraces;

bool AnyTracePresent()
{
    for (const std::wstring& path : WinGetNetworkInstallationTraces())
    {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(path), error))
            return true;
    }
    return false;
}
} // namespace

std::vector<std::wstring> WinGetNetworkInstallationTraces()
{
    {
        std::lock_guard<std::mutex> lock(sTracesMutex);
        if (!sTestTraces.empty())
            return sTestTraces;
    }
    // Where scripts/setup installs the rule, then where a package would.
    const std::filesystem::path installed(L"" DUNMAR_UDEV_RULE_PATH);
    const std::wstring name = installed.filename().wstring();
    return {installed.wstring(), L"/usr/lib/udev/rules.d/" + name, L"/lib/udev/rules.d/" + name};
}

void WinSetNetworkInstallationTracesForTesting(const std::vector<std::wstring>& paths)
{
    std::lock_guard<std::mutex> lock(sTracesMutex);
    sTestTraces = paths;
}

void WinShowNetworkInstallationInfo()
{
    ++sRequests;
    if (AnyTracePresent())
        return;

    // The user's own answer, in the preferences' first section.
    const std::wstring key = GApplicationBrain::OSGetRegistryRoot() + GPreferences::GetSubkeyName(0);
    std::wstring setting;
    Registry::ReadString(Registry::kCurrentUser, key, kValueName, &setting);
    if (setting == L"0")
        return;

    CWinNetworkInstallationInfoDlg dialog(nullptr);
    if (dialog.DoModal() != CWinSmartDialog::kIDOK || dialog.GetShowAgain())
        return;
    // The write is one batch so that a store that cannot be finished is
    // known; the choice is then simply asked again at the next start.
    Registry::BeginBatch();
    WUtils::RegSetStringValue(Registry::kCurrentUser, key, kValueName, L"0");
    if (!Registry::EndBatch() && GUtils::IsLogging())
        GUtils::WriteToLog(L"Failed to close the Registry", "WinNetworkInstallationInfoDlg",
                           "WinShowNetworkInstallationInfo", __LINE__);
}

int WinGetNetworkInstallationInfoRequests()
{
    return sRequests;
}
