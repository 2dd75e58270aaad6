/*
 * Answers each process request on this platform with a trace entry and false, through one shared
 * helper. No process is started, signalled or queried, so a false from OSIsRunning says nothing
 * about whether the process runs, and callers have to treat the other requests as not carried out.
 */
#include "GProcess.h"

#include "GUtils.h"

namespace
{
// The caller passes its own name and line, because __LINE__ used in here would give the same place
// for every method.
bool NotImplemented(const char* function, int line)
{
    GUtils::Trace(L"Function not implemented.", __FILE__, function, line);
    return false;
}
} // namespace

bool GProcess::OSIsRunning()
{
    return NotImplemented("GProcess::OSIsRunning", __LINE__);
}

bool GProcess::OSSendQuitMessage()
{
    return NotImplemented("GProcess::OSSendQuitMessage", __LINE__);
}

bool GProcess::OSKillProcess()
{
    return NotImplemented("GProcess::OSKillProcess", __LINE__);
}

bool GProcess::OSLaunchWithFlags(const std::wstring&)
{
    return NotImplemented("GProcess::OSLaunchWithFlags", __LINE__);
}

bool GProcess::OSOpenFile(const std::wstring&)
{
    return NotImplemented("GProcess::OSOpenFile", __LINE__);
}

bool GProcess::OSOrderFront()
{
    return NotImplemented("GProcess::OSOrderFront", __LINE__);
}

bool GProcess::OSHide()
{
    return NotImplemented("GProcess::OSHide", __LINE__);
}

bool GProcess::OSHideAllOtherProcesses()
{
    return NotImplemented("GProcess::OSHideAllOtherProcesses", __LINE__);
}

bool GProcess::OSRefresh()
{
    return NotImplemented("GProcess::OSRefresh", __LINE__);
}

bool GProcess::OSInit()
{
    return NotImplemented("GProcess::OSInit", __LINE__);
}

bool GProcess::OSDeInit()
{
    return NotImplemented("GProcess::OSDeInit", __LINE__);
}
