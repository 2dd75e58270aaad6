// A collecting device family for tests and benchmarks: a source over the
// fake transport and a handler whose worker delivers rows of a known pattern
// in batches, in step with the main thread. The main thread lets the worker
// deliver a number of batches (AllowBatches) and waits until it has
// (WaitForBatches): the worker never sleeps and never runs ahead, so a run
// is the same every time. Header only: the benchmarks include it too.
#pragma once

#include "FakeTransport.h"
#include "TestDeviceSource.h"
#include "ZIVACollectHandler.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CollectionSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;

    int InitDevice(const GPortRef* portRef) override
    {
        mDeviceIO = new FakeTransport(this, portRef, mDevice);
        return 0;
    }
    void OpenDevice(const GPortRef* portRef) override
    {
        TestDeviceSource::OpenDevice(portRef);
        if (mDevice.open)
            SetDeviceNumber(1);
    }
    // Opens a USB device on the fake transport.
    void Connect()
    {
        const GPortRef port(GPortRef::kUSB, L"1-1", L"test");
        SetPortRef(port);
        OpenDevice(&port);
    }
    double GetMinimumSamplePeriod(double, const GCollectionRecord*, bool) override { return mMinimumPeriod; }
    int GetOversampleCount(double period) override { return period > 0.0 ? mOversample : 0; }
    unsigned GetStartSynchronizationDelay() override { return mDelay; }

    FakeDevice mDevice;
    unsigned mDelay = 0;
    double mMinimumPeriod = 0.0;
    int mOversample = 1;
};

class CollectionHandler : public ZIVACollectHandler
{
public:
    explicit CollectionHandler(CollectionSource* source) : ZIVACollectHandler(source) {}
    ~CollectionHandler() override { EndWorker(); }

    // Row k, sensor j: the value the worker delivers (k * 10 + j unless told).
    std::function<double(std::uint64_t, std::uint32_t)> mValue = [](std::uint64_t row, std::uint32_t sensor)
    { return static_cast<double>(row) * 10.0 + static_cast<double>(sensor); };
    // Row k's device time, when the rows carry one.
    std::function<double(std::uint64_t)> mDeviceTime;
    bool mTimeIncluded = false;
    bool mTimeIsDelta = false;
    std::uint64_t mRowsPerBatch = 4;
    // The worker ends after this many rows (0: never).
    std::uint64_t mTotalRows = 0;

    // The batch of rows first .. first + count - 1, as the worker delivers it.
    std::vector<double> MakeBatch(std::uint64_t first, std::uint64_t count) const
    {
        std::vector<double> batch;
        const std::uint32_t sensors = GetNumSensors();
        batch.reserve(static_cast<std::size_t>(count) * (sensors + 1));
        for (std::uint64_t k = first; k < first + count; ++k)
        {
            if (mTimeIncluded)
                batch.push_back(mDeviceTime ? mDeviceTime(k) : static_cast<double>(k) * GetSamplePeriod());
            for (std::uint32_t j = 0; j < sensors; ++j)
                batch.push_back(mValue(k, j));
        }
        return batch;
    }

    // Main thread: the worker may deliver batches until it has delivered n.
    void AllowBatches(std::uint64_t n)
    {
        {
            const std::lock_guard<std::mutex> guard(mPaceMutex);
            mAllowed = n;
        }
        mPace.notify_all();
    }
    // Main thread: waits until n batches were delivered or the worker ended.
    bool WaitForBatches(std::uint64_t n)
    {
        std::unique_lock<std::mutex> lock(mPaceMutex);
        return mPace.wait_for(lock, std::chrono::seconds(60), [&] { return mDelivered >= n || mEnded; });
    }
    std::uint64_t Delivered()
    {
        const std::lock_guard<std::mutex> guard(mPaceMutex);
        return mDelivered;
    }

    int DoRetrieveData() override
    {
        std::uint64_t row = 0;
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(mPaceMutex);
                // The short bound only lets a quit request through.
                while (mDelivered >= mAllowed)
                {
                    if (mThread && mThread->IsQuitting())
                    {
                        mEnded = true;
                        mPace.notify_all();
                        return -1;
                    }
                    mPace.wait_for(lock, std::chrono::milliseconds(1));
                }
                row = mDelivered * mRowsPerBatch;
            }
            if (mTotalRows != 0 && row >= mTotalRows)
                break;
            std::uint64_t count = mRowsPerBatch;
            if (mTotalRows != 0 && row + count > mTotalRows)
                count = mTotalRows - row;
            DoProcessMultiplePoints(MakeBatch(row, count), mTimeIncluded, mTimeIsDelta);
            {
                const std::lock_guard<std::mutex> guard(mPaceMutex);
                ++mDelivered;
            }
            mPace.notify_all();
        }
        {
            const std::lock_guard<std::mutex> guard(mPaceMutex);
            mEnded = true;
        }
        mPace.notify_all();
        return -1;
    }

    std::wstring CheckDigitalTimeBasedConfig(const GCollectionRecord*) override { return mTimeBasedObjection; }
    // What the family's own time-based check answers.
    std::wstring mTimeBasedObjection;

protected:
    void SleepMs(unsigned) override { std::this_thread::yield(); }

private:
    std::mutex mPaceMutex;
    std::condition_variable mPace;
    std::uint64_t mAllowed = 0;
    std::uint64_t mDelivered = 0;
    bool mEnded = false;
};
