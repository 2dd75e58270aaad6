#include "ZIVACollectHandler.h"

#include "GUtils.h"

ZIVACollectHandler::ZIVACollectHandler(ZIVASource* source)
    : mSource(source), mDeferredCommandsMutex(GQZTThread::OSCreateMutex(std::wstring()))
{
}

ZIVACollectHandler::~ZIVACollectHandler()
{
    if (mDeferredCommandsMutex)
        GQZTThread::OSDestroyMutex(mDeferredCommandsMutex);
}

void ZIVACollectHandler::StopCollection()
{
    mCollecting = false;
}

void ZIVACollectHandler::StopLiveReadouts()
{
    mLiveReading = false;
}

double ZIVACollectHandler::GetRealDeltaT()
{
    GUtils::Assert(false, __FILE__, "ZIVACollectHandler::GetRealDeltaT", __LINE__);
    return 0.0;
}

bool ZIVACollectHandler::IsOutputSyncedToSampling()
{
    return false;
}

void ZIVACollectHandler::PostDeferredCommand(const SDeferredCommand& command)
{
    if (!LockDeferredCommands(100))
        return;
    mDeferredCommands.push_back(command);
    UnlockDeferredCommands();
}

std::vector<SDeferredCommand> ZIVACollectHandler::GetDeferredCommands() const
{
    if (!LockDeferredCommands(100))
        return {};
    std::vector<SDeferredCommand> commands = mDeferredCommands;
    UnlockDeferredCommands();
    return commands;
}

bool ZIVACollectHandler::LockDeferredCommands(int timeoutMs) const
{
    if (!mDeferredCommandsMutex)
        return false;
    if (timeoutMs < 0)
        GUtils::Trace(L"Someone is trying to lock deferred commands forever -- please use timeout to avoid deadlock",
                      __FILE__, "ZIVACollectHandler::LockDeferredCommands", __LINE__);
    return GQZTThread::OSTryLockMutex(mDeferredCommandsMutex, timeoutMs);
}

void ZIVACollectHandler::UnlockDeferredCommands() const
{
    if (mDeferredCommandsMutex)
        GQZTThread::OSReleaseMutex(mDeferredCommandsMutex);
}
