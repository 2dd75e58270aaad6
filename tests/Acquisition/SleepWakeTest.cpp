// The computer's sleep and wake: what stops, which interfaces are
// disconnected and kept or destroyed, the interrupted-collection notice and
// the settings of before.
#include "DeviceRoadFixture.h"

#include "ModalDialogs.h"

#include "GCollectionRecord.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

namespace
{
using namespace road;

class SleepWake : public DeviceRoad
{
protected:
    bool Exists(int id) { return C().GetSourceByID(id, false) != nullptr; }
    bool Online(const RoadSource* source) { return source->GetPortRef().GetPortType() != GPortRef::kNoPort; }
};

// Idle with live readouts running: they run again after waking, no notice.
TEST_F(SleepWake, LiveReadoutsRunAgainAfterWaking)
{
    ScopedMessageBoxLog boxes;
    C().mLiveReadouts = true;
    C().HandleSleepDemand();
    EXPECT_FALSE(C().mLiveReadouts);
    EXPECT_EQ(1, C().mActivityStops);
    C().HandleWakeup();
    EXPECT_TRUE(C().mLiveReadouts);
    EXPECT_EQ(1, C().mLiveReadoutStarts);
    EXPECT_TRUE(boxes.Texts().empty());
}

// A collection is stopped and the notice shows once; a later sleep without a
// collection shows nothing and leaves the live readouts off.
TEST_F(SleepWake, AnInterruptedCollectionIsToldOnce)
{
    ScopedMessageBoxLog boxes;
    C().mCollecting = true;
    C().HandleSleepDemand();
    EXPECT_FALSE(C().mCollecting);
    C().HandleWakeup();
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_SLEEP_COLLECTION_WAS_INTERRUPTED")}),
              boxes.Texts());
    boxes.Clear();
    C().HandleSleepDemand();
    C().HandleWakeup();
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(0, C().mLiveReadoutStarts);
}

// Another vendor's USB interface and a serial Tarvik stay connected; the
// maker's USB interface and a wireless one are disconnected and kept when
// they come back; a spectrometer that does not come back is destroyed.
TEST_F(SleepWake, ShortLivedConnectionsAreDroppedAndKeptOnlyWhenTheyComeBack)
{
    RoadSource* otherVendor = AddOnline(kSolvanta, GPortRef::kUSB, 0x1234);
    RoadSource* serialTarvik = AddOnline(kTarvik, GPortRef::kSerial, 0);
    RoadSource* makers = AddOnline(kSolvanta);
    RoadSource* wireless = AddOnline(kBrightwing, GPortRef::kStackAddress, 0);
    RoadSource* spectrometer = AddOnline(kSpectrometer, GPortRef::kUSB, 0x2457);
    RoadSource* offline = AddSource(kSpectrometer);
    const int spectrometerID = spectrometer->GetID();

    C().HandleSleepDemand();
    EXPECT_TRUE(Online(otherVendor));
    EXPECT_TRUE(Online(serialTarvik));
    EXPECT_FALSE(Online(makers));
    EXPECT_FALSE(Online(wireless));
    EXPECT_FALSE(Online(spectrometer));
    EXPECT_TRUE(makers->IsAsleep());
    EXPECT_FALSE(offline->IsAsleep());

    C().mOnUSBSearch = [makers] { makers->GoOnline(); };
    C().mOnWirelessSearch = [wireless] { wireless->GoOnline(GPortRef::kStackAddress, 0); };
    C().HandleWakeup();
    EXPECT_TRUE(Online(makers));
    EXPECT_TRUE(Online(wireless));
    EXPECT_FALSE(makers->IsAsleep());
    EXPECT_FALSE(Exists(spectrometerID));
    EXPECT_TRUE(Exists(offline->GetID()));
    EXPECT_TRUE(Exists(otherVendor->GetID()));
}

// The Tarvik keeps its source ID as its device ID, so that it is known again.
TEST_F(SleepWake, TheTarvikIsGivenItsSourceIDAsDeviceID)
{
    RoadSource* tarvik = AddOnline(kTarvik, GPortRef::kSerial, 0);
    RoadSource* other = AddOnline(kSolvanta, GPortRef::kSerial, 0);
    C().HandleSleepDemand();
    const std::wstring id = std::to_wstring(tarvik->GetID());
    EXPECT_EQ((std::vector<std::wstring>{id}), tarvik->mStoredDeviceIDs);
    EXPECT_EQ(id, tarvik->GetSerialNumber());
    EXPECT_TRUE(other->mStoredDeviceIDs.empty());
}

// 623, posted by the wake-up, brings back the settings kept at the sleep
// demand.
TEST_F(SleepWake, TheSettingsOfBeforeSleepComeBack)
{
    C().GetCollectionRecord(true)->SetDeltaT(0.5);
    C().HandleSleepDemand();
    C().GetCollectionRecord(true)->SetDeltaT(2.0);
    C().HandleWakeup();
    EXPECT_EQ((std::vector<int>{623}), Pending());
    GMessenger::DeliverAllPendingMessages();
    EXPECT_DOUBLE_EQ(0.5, C().GetCollectionRecord(true)->GetDeltaT());
}

// An update still running at the sleep demand is ended, and its thread
// waited for, before its interface is disconnected; the queue flows again.
TEST_F(SleepWake, ARunningFirmwareUpdaterEndsBeforeItsInterfaceIsDisconnected)
{
    RoadSource* tarvik = AddOnline(kTarvik);
    tarvik->mUpdaterHangs = true;
    GMessenger::sDeliveryEnabled = false;
    ASSERT_TRUE(tarvik->StartFirmwareUpdate());
    C().HandleSleepDemand();
    EXPECT_TRUE(tarvik->mUpdaterEnded);
    EXPECT_TRUE(tarvik->mDeviceAtUpdaterEnd);
    EXPECT_FALSE(tarvik->HasFirmwareUpdaterThread());
    EXPECT_FALSE(tarvik->IsUpdatingFirmware());
    EXPECT_FALSE(Online(tarvik));
    EXPECT_TRUE(GMessenger::sDeliveryEnabled);
}
} // namespace
