// The ground of the interface-window model's tests: the real brain with its
// data world, document and source server, a controller that records the
// requests whose work belongs to other steps, device sources of the test
// family, and interface windows with a real floating dialog whose
// Identify and firmware-update buttons the test can read.
#pragma once

#include "../Acquisition/SensorChannelFixture.h"

#include "CWinFloatingDlg.h"
#include "GMessenger.h"
#include "SSourceChannel.h"
#include "ZIVAInterface.h"

#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

// The channel controller; the interface windows' requests are recorded,
// and the removal answers as the test says.
class InterfaceController : public ChannelController
{
public:
    bool UserRemoveSensor(int sourceID, int channel) override
    {
        mRemoveRequests.push_back(channel);
        return mRemoveAnswer && ZIVABrain::UserRemoveSensor(sourceID, channel);
    }
    void UpdateForSingleSensor(int sourceID) override { mSingleSensorSetups.push_back(sourceID); }
    void SetUpCollectionUsingSensorDefaults() override { ++mDefaultSetups; }
    void ZeroSensorAtChannel(const SSourceChannel* address) override
    {
        mZeroed.push_back(address ? address->channel : -1);
    }
    void UserAnalogOut(int sourceID) override { mAnalogOut.push_back(sourceID); }
    void UserDigitalOut(int, int channel) override { mDigitalOut.push_back(channel); }
    bool IsAnySourceUpdatingFirmware() const override
    {
        return mAnyUpdating || ZIVABrain::IsAnySourceUpdatingFirmware();
    }
    int Message(int message, void* data) override
    {
        if ((message == 331 || message == 332) && data)
            mChannelMessages.push_back({message, static_cast<SSourceChannel*>(data)->channel});
        if (message == 607 && data)
            mIdentified.push_back(*static_cast<int*>(data));
        return ZIVABrain::Message(message, data);
    }

    bool mRemoveAnswer = true;
    bool mAnyUpdating = false;
    std::vector<int> mRemoveRequests;
    std::vector<int> mSingleSensorSetups;
    int mDefaultSetups = 0;
    std::vector<int> mZeroed;
    std::vector<int> mAnalogOut;
    std::vector<int> mDigitalOut;
    std::vector<std::pair<int, int>> mChannelMessages;
    std::vector<int> mIdentified;
};

// An interface window over the model's own floating dialog, with the two
// buttons the model reaches by id; it counts its hooks.
class TestInterface : public ZIVAInterface
{
public:
    TestInterface(GStdObject* parent, int sourceID) : ZIVAInterface(parent, sourceID)
    {
        OSInitialize();
        identify = new QPushButton(GetPlatformWindow());
        firmware = new QPushButton(GetPlatformWindow());
        GetPlatformWindow()->ReplaceDlgItem(kIdentifyButtonID, identify);
        GetPlatformWindow()->ReplaceDlgItem(kFirmwareUpdateButtonID, firmware);
    }
    bool OSInitialize() override { return OSCreateInterfaceDialog(); }
    void OSUpdateControls() override { ++controlUpdates; }
    void RefreshSensorSites() override { ++siteRefreshes; }
    void UpdateReadouts() override { ++readoutUpdates; }

    QPushButton* identify;
    QPushButton* firmware;
    int controlUpdates = 0;
    int siteRefreshes = 0;
    int readoutUpdates = 0;
};

// A source of the test family whose firmware, identify and channels the
// test sets.
class InterfaceSource : public ScriptedSource
{
public:
    using ScriptedSource::ScriptedSource;
    bool CanUpdateFirmware() override { return mCanUpdate; }
    double GetFirmwareFileVersion() override { return mFileVersion; }
    void Identify() override { ++mIdentifies; }
    bool HasBuiltInSensor(int channel) override { return channel == mFixedChannel; }
    int GetLastChannelIndex() override { return mLastChannel; }
    void GoOnline() { SetPortRef(GPortRef(GPortRef::kUSB, L"usb-1", L"Interface")); }

    bool mCanUpdate = true;
    double mFileVersion = 0.0;
    int mIdentifies = 0;
    int mFixedChannel = -1;
    int mLastChannel = 4;
};

class InterfaceWindowFixture : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new InterfaceController; }
        mutable InterfaceController* made = nullptr;
    };

    InterfaceWindowFixture()
    {
        MakeBrain(mFactory);
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GetAppPrefs()->mAutomaticNewFileEnabled = true;
        GetAppPrefs()->mAutomaticOpenedFileEnabled = true;
        GMessenger::ClearPendingMessages();
    }
    ~InterfaceWindowFixture() override
    {
        mWindows.clear();
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    InterfaceController& C() { return *mFactory.made; }
    InterfaceSource* AddSource(int type = 41)
    {
        auto* source = new InterfaceSource(type, Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        return source;
    }
    TestInterface& WindowFor(const ZIVASource* source)
    {
        mWindows.push_back(std::make_unique<TestInterface>(nullptr, source->GetID()));
        return *mWindows.back();
    }
    ZIVASensor* SensorOn(const ZIVASource* source, int channel)
    {
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }

    Factory mFactory;
    std::vector<std::unique_ptr<TestInterface>> mWindows;
};
