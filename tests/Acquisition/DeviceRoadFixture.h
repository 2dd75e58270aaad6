// A brain with a controller whose device waits take no time, and device
// sources whose logged data, firmware and port the test sets: the ground of
// the tests of remotely logged data, firmware updates and sleep and wake.
#pragma once

#include "BrainFixture.h"
#include "FakeTransport.h"
#include "TestDeviceSource.h"

#include "GApplicationBrain.h"
#include "GDeviceIDs.h"
#include "GDocument.h"
#include "GFirmwareUpdateStatusList.h"
#include "GFirmwareUpdater.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVARemoteDataInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace road
{
constexpr int kTarvik = 32;
constexpr int kTyndrel = 36;
constexpr int kOhaus = 37;
constexpr int kSpectrometer = 38;
constexpr int kBrightwing = 41;
constexpr int kSolvanta = 43;

// A device source that opens on any port through a transport of no device,
// with the logged-data answers of its family (the table of the families),
// the firmware the test gives it, and a record of what the controller asked.
class RoadSource : public TestDeviceSource
{
public:
    RoadSource(int type, GStdObject* parent) : TestDeviceSource(type, parent)
    {
        // The families' logged-data answers; the others keep the base's.
        if (type == kTarvik)
        {
            mKind = 0;
            mKeeps = false;
            mLists = true;
        }
        else if (type == kTyndrel)
        {
            mKind = 0;
            mKeeps = false;
        }
        else if (type == kSolvanta)
        {
            mClears = true;
            mLists = true;
        }
    }
    ~RoadSource() override
    {
        FinishFirmwareUpdate();
        DeleteDevice();
    }

    int InitDevice(const GPortRef* portRef) override
    {
        DeleteDevice();
        mDeviceIO = new FakeTransport(this, portRef, mDevice);
        SetDeviceNumber(1);
        return 0;
    }
    // Online on a port of the type, as a connection leaves it.
    void GoOnline(int portType = GPortRef::kUSB, int vendorID = GDeviceIDs::GetMakerUSBVendorID(),
                  const std::wstring& location = L"1-1")
    {
        const GPortRef port(portType, location, location, vendorID, 0);
        SetPortRef(port);
        OpenDevice(&port);
        SetFirmwareVersion(mVersion);
    }

    int GetLastChannelIndex() override { return 4; }

    // --- Logged data ---
    void CheckRemoteDataAvailable() override
    {
        mRemoteDataChecked = true;
        mRemoteDataAvailable = mLogged;
    }
    int GetRemoteRetrievalKind() override { return mKind; }
    bool KeepsRemoteDataAfterRetrieval() override { return mKeeps; }
    bool ClearsRemoteDataAfterRetrieval() override { return mClears; }
    bool ListsRemoteSensorChoice() override { return mLists; }
    bool IncludesRemoteCalibrations() override { return GetType() == kBrightwing; }
    void ProtectRemoteData() override { mEvents.push_back("protect"); }
    void ClearRemoteData() override { mEvents.push_back("clear"); }
    void DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message) override
    {
        mEvents.push_back("retrieve");
        for (const ZIVARemoteDataInfo& run : mRuns)
            runs.push_back(new ZIVARemoteDataInfo(run));
        message = mMessage;
    }

    // --- Firmware ---
    bool CanUpdateFirmware() override { return mCanUpdate; }
    double GetFirmwareFileVersion() override { return mFileVersion; }
    std::wstring GetFirmwareFileNamePattern() override { return L"hvuri-do*.hex"; }
    GFirmwareUpdater* CreateFirmwareUpdater() override;
    // As when the updater's thread cannot be made: the flag was set, no
    // thread runs.
    bool StartFirmwareUpdate() override
    {
        if (!mStartFails)
            return ZIVASource::StartFirmwareUpdate();
        mUpdatingFirmware = true;
        return false;
    }

    // --- Sleep ---
    bool CanStoreDeviceID() override { return GetType() == kTarvik; }
    void SetDeviceID(const std::wstring& id) override { mStoredDeviceIDs.push_back(id); }

    bool mLogged = false;
    int mKind = 1;
    bool mKeeps = true;
    bool mClears = false;
    bool mLists = false;
    std::vector<ZIVARemoteDataInfo> mRuns;
    std::wstring mMessage;
    std::vector<std::string> mEvents;

    bool mCanUpdate = false;
    double mVersion = 1.0;
    double mFileVersion = 0.0;
    // The updater runs until the source's thread is told to stop (or the
    // test releases it).
    bool mUpdaterHangs = false;
    // What the updater's family work answers.
    int mUpdaterCode = 0;
    bool mStartFails = false;
    std::atomic<bool> mRelease{false};
    // What the updater saw when it ended: whether the device was still there.
    std::atomic<bool> mUpdaterEnded{false};
    std::atomic<bool> mDeviceAtUpdaterEnd{false};

    std::vector<std::wstring> mStoredDeviceIDs;
    FakeDevice mDevice;
};

// Writes its progress through the controller's status list, then ends, or
// waits until its thread is told to stop.
class ScriptedUpdater : public GFirmwareUpdater
{
public:
    explicit ScriptedUpdater(RoadSource* source) : GFirmwareUpdater(source), mRoad(source) {}
    int DoFirmwareUpdate() override
    {
        const int id = mRoad->GetID();
        if (ZIVABrain* controller = GetDUDBrain(false))
        {
            GFirmwareUpdateStatusList& list = controller->GetFirmwareUpdateStatusList();
            list.SetStatusText(id, L"Updating");
            list.SetTotal(id, 10);
            list.SetStatus(id, 10);
            list.SetInfoText(id, L"written");
            list.SetState(id, 0);
        }
        while (mRoad->mUpdaterHangs && !mRoad->IsFirmwareUpdateStopRequested() && !mRoad->mRelease)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        mRoad->mDeviceAtUpdaterEnd = mRoad->GetDeviceIO() != nullptr;
        mRoad->mUpdaterEnded = true;
        return mRoad->mUpdaterCode;
    }

private:
    RoadSource* mRoad;
};

inline GFirmwareUpdater* RoadSource::CreateFirmwareUpdater()
{
    return new ScriptedUpdater(this);
}

// The controller with waits that take no time, the live readouts and the
// collection reduced to flags, and hooks for what waking finds again.
class RoadController : public ZIVABrain
{
public:
    void WaitMilliseconds(unsigned) override {}
    bool AreDeviceInstallationsPending() override { return false; }
    bool InitializeBluetooth() override { return true; }
    bool IsCollecting() const override { return mCollecting; }
    bool AreLiveReadoutsRunning() const override { return mLiveReadouts; }
    void StartLiveReadouts() override
    {
        ++mLiveReadoutStarts;
        mLiveReadouts = true;
    }
    void StopDUDActivity(int sourceID) override
    {
        ZIVABrain::StopDUDActivity(sourceID);
        if (sourceID == 0)
        {
            mCollecting = false;
            mLiveReadouts = false;
            ++mActivityStops;
        }
    }
    void ConnectOrCreateUSBDevices(bool normal) override
    {
        if (mOnUSBSearch)
            mOnUSBSearch();
        else
            ZIVABrain::ConnectOrCreateUSBDevices(normal);
    }
    void ReconnectWirelessSourcesAfterWakeup() override
    {
        if (mOnWirelessSearch)
            mOnWirelessSearch();
    }

    bool mCollecting = false;
    bool mLiveReadouts = false;
    int mLiveReadoutStarts = 0;
    int mActivityStops = 0;
    std::function<void()> mOnUSBSearch;
    std::function<void()> mOnWirelessSearch;
};

// The brain keeps the new-column lists (85) and the graph requests.
class RoadBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        if (message == 85 && data)
            mNewColumnLists.push_back(*static_cast<const std::vector<int>*>(data));
        // The test's sources have no interface windows to hide.
        if (message == 550)
        {
            ++mHideInterfaceWindows;
            return 0;
        }
        return GApplicationBrain::Message(message, data);
    }
    void EnsureColumnsAreGraphed(const std::vector<std::pair<int, int>>& pairs, bool mayCreateGraph) override
    {
        mGraphRequests.emplace_back(pairs, mayCreateGraph);
    }
    std::vector<std::vector<int>> mNewColumnLists;
    int mHideInterfaceWindows = 0;
    std::vector<std::pair<std::vector<std::pair<int, int>>, bool>> mGraphRequests;
};

class DeviceRoad : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new RoadController; }
        mutable RoadController* made = nullptr;
    };

    DeviceRoad() : mRoadBrain(MakeBrainOf<RoadBrain>(mFactory)) { GMessenger::ClearPendingMessages(); }
    ~DeviceRoad() override
    {
        GMessenger::sDeliveryEnabled = true;
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    RoadController& C() { return *mFactory.made; }
    GDocument& Document() { return *Brain().GetDocument(); }
    RoadSource* AddSource(int type)
    {
        auto* source = new RoadSource(type, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return source;
    }
    RoadSource* AddOnline(int type, int portType = GPortRef::kUSB, int vendorID = GDeviceIDs::GetMakerUSBVendorID())
    {
        RoadSource* source = AddSource(type);
        source->GoOnline(portType, vendorID, L"port-" + std::to_wstring(source->GetID()));
        return source;
    }
    static std::vector<int> Pending()
    {
        std::vector<int> posted;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            posted.push_back(record.message);
        return posted;
    }
    // Delivers the queue until the source's updater has ended and its
    // end (312) has been handled; false after five seconds.
    static bool WaitForUpdateEnd(RoadSource& source)
    {
        for (int round = 0; round < 1000; ++round)
        {
            GMessenger::DeliverAllPendingMessages();
            if (!source.IsUpdatingFirmware() && !source.HasFirmwareUpdaterThread())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Waits until the source's entry has the message; false after five seconds.
    bool WaitForMessage(int sourceID, const std::wstring& text)
    {
        for (int round = 0; round < 1000; ++round)
        {
            if (C().GetFirmwareUpdateStatusList().GetStatus(sourceID).statusText == text)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    Factory mFactory;
    RoadBrain& mRoadBrain;
};
} // namespace road
