/*
 * Counts the requests in one counter shared by the whole process.
 */
#include "WinNetworkInstallation.h"

namespace
{
int sRequests = 0;
} // namespace

void WinShowNetworkInstallationInfo()
{
    ++sRequests;
}

int WinGetNetworkInstallationInfoRequests()
{
    return sRequests;
}
