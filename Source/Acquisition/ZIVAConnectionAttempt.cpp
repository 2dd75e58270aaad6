#include "ZIVAConnectionAttempt.h"

#include "GDeviceIO.h"
#include "GQZTThread.h"
#include "ZIVASource.h"

namespace
{
// How long the worker waits to take the device this thread lets go of.
constexpr int kTakeDeviceMs = 1000;
} // namespace

ZIVAConnectionAttempt::ZIVAConnectionAttempt(ZIVASource& source, const GPortRef& port)
    : mSource(source), mPort(port)
{
}

ZIVAConnectionAttempt::EResult ZIVAConnectionAttempt::Run()
{
    // Opened here: the thread that opens a port holds its lock for the
    // port's life, as every later user of the device expects.
    if (!mSource.IsDeviceOpen())
        mSource.OpenDevice(&mPort);
    if (!mSource.IsDeviceOpen())
        return kNotOpened;
    mOpened.store(true, std::memory_order_release);
    GDeviceIO* device = mSource.GetDeviceIO();
    // The worker takes the device for the exchange and this thread takes it
    // back after; a device this thread cannot let go of is asked here.
    if (!mSource.CanConnectOffWindowThread() || !device || !device->Unlock())
    {
        Work(this);
        return mResult;
    }
    mHandedOver = true;
    GQZTThread worker(&Work, nullptr, nullptr, nullptr, nullptr, this, 0, true);
    if (!worker.OSStart(GQZTThread::kPriorityNormal))
        Work(this);
    else
    {
        OSWait(
            mPort.GetDisplayName(),
            [this]
            {
                if (WasCancelled())
                    EndReads();
                return mFinished.load(std::memory_order_acquire);
            },
            [this]
            {
                mCancelled.store(true, std::memory_order_release);
                EndReads();
            });
        // The work has ended (it said so last); its thread is gone with it.
        worker.StopAndWait();
    }
    device->Lock(kTakeDeviceMs);
    return mResult;
}

int ZIVAConnectionAttempt::Work(void* attempt)
{
    auto& self = *static_cast<ZIVAConnectionAttempt*>(attempt);
    ZIVASource& source = self.mSource;
    GDeviceIO* device = source.GetDeviceIO();
    const bool held = !self.mHandedOver || (device && device->Lock(kTakeDeviceMs));
    self.mResult = kNoAnswer;
    if (held && !self.WasCancelled())
    {
        source.ConfigureSerialDevice();
        if (device)
            device->ClearIO();
        if (!self.WasCancelled() && source.DUDTestConnection() != -1)
            self.mResult = kAnswered;
    }
    if (held && self.mHandedOver && device)
        device->Unlock();
    self.mFinished.store(true, std::memory_order_release);
    return -1;
}

void ZIVAConnectionAttempt::EndReads()
{
    if (!mOpened.load(std::memory_order_acquire))
        return;
    if (GDeviceIO* device = mSource.GetDeviceIO())
        device->SetReadTimeoutMs(0);
}
