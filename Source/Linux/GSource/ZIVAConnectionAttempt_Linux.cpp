#include "ZIVAConnectionAttempt.h"

#include "CWinBusyWait.h"
#include "CWinTarn.h"
#include "GTextUtils.h"
#include "GUtils.h"

void ZIVAConnectionAttempt::OSWait(const std::wstring& deviceName, const std::function<bool()>& finished,
                                   const std::function<void()>& cancel)
{
    // Only the window's thread has windows to keep painted; another waits plainly.
    if (!CWinTarn::GetApp() || !CWinTarn::IsMainThread())
    {
        while (!finished())
            GUtils::Sleep(10);
        return;
    }
    const std::wstring text =
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CONNECTING_TO_DEVICE"),
                               GTextUtils::GetStringByKey(L"ZUZI_COULD_NOT_CONNECT_DEVICE"), deviceName);
    CWinBusyWait::Run(QString::fromStdWString(text), finished, cancel);
}
