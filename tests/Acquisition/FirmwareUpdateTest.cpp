// Firmware updates of the interfaces: which are offered, the updaters and
// their status entries, the firmware-update window and the held-back queue.
#include "DeviceRoadFixture.h"

#include "CWinFirmwareUpdateDlg.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "TraceCapture.h"

#include "GDialogs.h"
#include "GFirmwareUpdateStatusList.h"
#include "GFirmwareUpdater.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "SSelectNamesDlgData.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>
#include <thread>
#include <memory>
#include <chrono>

namespace
{
using namespace road;

class Firmware : public DeviceRoad
{
protected:
    RoadSource* Updatable(double version, double fileVersion, double required = 6.0626)
    {
        RoadSource* source = AddSource(kTarvik);
        source->mVersion = version;
        source->mFileVersion = fileVersion;
        source->mRequiredFirmwareVersion = required;
        source->mCanUpdate = true;
        source->GoOnline(GPortRef::kUSB, GDeviceIDs::GetMakerUSBVendorID(), L"port-" + std::to_wstring(source->GetID()));
        return source;
    }
    CWinFirmwareUpdateDlg* Window() { return static_cast<CWinFirmwareUpdateDlg*>(C().GetFirmwareUpdateWindow()); }

    // The select-names question: its lines are kept; it chooses the
    // positions given, or is cancelled.
    std::vector<std::wstring> mLines;
    std::vector<int> mChosen;
    bool mChoose = true;
    ScopedDialogDouble<bool, SSelectNamesDlgData*> mSelect{&GDialogs::DoSelectNamesDlg,
                                                           [this](SSelectNamesDlgData* data)
                                                           {
                                                               mLines = data->names;
                                                               EXPECT_TRUE(data->allowSeveral);
                                                               EXPECT_TRUE(data->preselected.empty());
                                                               data->preselected = mChosen;
                                                               return mChoose;
                                                           }};
};

// The automatic set-up's check lists a Tarvik below the required version
// with its three versions; cancelled, it keeps running and the set-up goes on.
TEST_F(Firmware, ATarvikBelowTheRequiredVersionIsOfferedAndMayBeDeclined)
{
    RoadSource* tarvik = Updatable(6.05, 6.07);
    mChoose = false;
    EXPECT_TRUE(C().UpdateFirmware(0, true));
    ASSERT_EQ(1u, mLines.size());
    for (const wchar_t* version : {L"6.05", L"6.06", L"6.07"})
        EXPECT_NE(std::wstring::npos, mLines[0].find(version)) << mLines[0];
    EXPECT_NE(std::wstring::npos, mLines[0].find(tarvik->GetSourceDescription(false)));
    EXPECT_FALSE(tarvik->IsUpdatingFirmware());
    EXPECT_EQ(nullptr, C().GetFirmwareUpdateWindow());
    EXPECT_TRUE(GMessenger::sDeliveryEnabled);
}

// The user's command at the latest version lists nothing and shows
// nothing.
TEST_F(Firmware, TheLatestVersionIsNotOffered)
{
    RoadSource* tarvik = Updatable(6.07, 6.07);
    EXPECT_TRUE(C().UpdateFirmware(tarvik->GetID(), false));
    EXPECT_EQ(0, mSelect.Calls());
}

// The debug setting offers it anyway.
TEST_F(Firmware, TheDebugSettingForcesTheOffer)
{
    SetSetting("ZUZI_FORCE_DEBUG_UPGRADE", "yes");
    RoadSource* tarvik = Updatable(6.07, 6.07);
    mChoose = false;
    EXPECT_TRUE(C().UpdateFirmware(tarvik->GetID(), false));
    EXPECT_EQ(1u, mLines.size());
}

// Two interfaces offered, none ticked at first; the ticked one gets an
// entry, a row and an updater, the other keeps its firmware. The updater's
// reports reach the window; once it has ended the window stays with OK
// enabled (the default), the entries are gone and the queue flows again.
TEST_F(Firmware, EachTickedInterfaceGetsAnEntryARowAndAnUpdater)
{
    RoadSource* first = Updatable(6.05, 6.07);
    RoadSource* second = Updatable(6.05, 6.07);
    second->mUpdaterHangs = true;
    mChosen = {1};
    EXPECT_FALSE(C().UpdateFirmware(0, false));
    EXPECT_EQ(2u, mLines.size());
    EXPECT_FALSE(first->IsUpdatingFirmware());
    EXPECT_TRUE(second->IsUpdatingFirmware());
    EXPECT_FALSE(GMessenger::sDeliveryEnabled);
    ASSERT_NE(nullptr, Window());
    ASSERT_EQ(1u, Window()->GetRows().size());
    EXPECT_EQ(second->GetID(), Window()->GetRows()[0].sourceID);
    EXPECT_FALSE(Window()->IsOKEnabled());
    EXPECT_EQ(0, C().GetFirmwareUpdateStatusList().FindSource(second->GetID()));
    EXPECT_EQ(-1, C().GetFirmwareUpdateStatusList().FindSource(first->GetID()));
    ASSERT_NE(nullptr, C().GetFirmwareStatusTimer());

    // While it runs: 274 says so, and the live readouts do not start.
    bool updating = false;
    C().Message(274, &updating);
    EXPECT_TRUE(updating);
    EXPECT_FALSE(C().AllSourcesHaveRequiredFirmware());
    ASSERT_TRUE(WaitForMessage(second->GetID(), L"Updating"));
    C().CheckFirmwareUpdates();
    EXPECT_NE(nullptr, C().GetFirmwareStatusTimer());
    EXPECT_EQ(QString("Updating"), Window()->GetStatusLine(0));
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
    {
        Window()->show();
        Window()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/firmware-update-window.png"));
    }

    second->mRelease = true;
    ASSERT_TRUE(WaitForUpdateEnd(*second));
    C().CheckFirmwareUpdates();
    EXPECT_EQ(nullptr, C().GetFirmwareStatusTimer());
    ASSERT_NE(nullptr, Window());
    EXPECT_TRUE(Window()->IsOKEnabled());
    // 10 of 10: the bar is full and its text is the progress.
    EXPECT_EQ(100, Window()->GetProgressValue(0));
    EXPECT_EQ(QStringLiteral("10"), Window()->GetProgressText(0));
    // The updater's end replaces its phase with the result, which empties
    // the info line.
    const std::wstring success =
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_SUCCESS"),
                               GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_SUCCESS_SUB"),
                               second->GetSourceDescription(false));
    EXPECT_EQ(QString::fromStdWString(success), Window()->GetStatusLine(0));
    EXPECT_EQ(QString(), Window()->GetInfoLine(0));
    EXPECT_EQ(0u, C().GetFirmwareUpdateStatusList().GetCount());
    EXPECT_TRUE(GMessenger::sDeliveryEnabled);
    EXPECT_EQ(0, Brain().GetPreventSleepCount());
    C().CloseFirmwareUpdateWindow();
    EXPECT_EQ(nullptr, Window());
}

// An update whose Numerine program was not sent ends with a text longer
// than one line: the window shows it whole. An interface whose firmware is
// too old for live readouts, found while the window shows the update's end,
// is told of only once the window is closed, one message at a time.
TEST_F(Firmware, TheWindowShowsAnUpdatesLongEndWholeAndAnOldFirmwareNoticeWaitsForItsClose)
{
    ScopedMessageBoxLog boxes;
    RoadSource* source = Updatable(6.05, 6.07);
    const int id = source->GetID();
    source->mUpdaterCode = 2;
    mChosen = {0};
    EXPECT_FALSE(C().UpdateFirmware(0, false));
    ASSERT_NE(nullptr, Window());
    // The failed interface goes (267) as the update ends.
    for (int round = 0; round < 1000 && !(Window() && Window()->IsOKEnabled()); ++round)
    {
        GMessenger::DeliverAllPendingMessages();
        C().CheckFirmwareUpdates();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(nullptr, Window());
    ASSERT_TRUE(Window()->IsOKEnabled());
    EXPECT_EQ(nullptr, C().GetSourceByID(id, false)) << "the failed interface is removed, to be found again";
    const QString numerine = QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_NUMERINE_FAILED"));
    EXPECT_EQ(numerine, Window()->GetStatusLine(0));
    Window()->show();
    auto* line = qobject_cast<QLabel*>(Window()->GetDlgItem(CWinFirmwareUpdateDlg::kFirstStatusID));
    ASSERT_NE(nullptr, line);
    EXPECT_LE(line->heightForWidth(line->width()), line->height()) << "the status line shows its text whole";
    EXPECT_LE(line->geometry().bottom(), Window()->GetDlgItem(CWinFirmwareUpdateDlg::kFirstProgressID)->geometry().top())
        << "above the progress bar";
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        Window()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/firmware-update-numerine.png"));

    // The interface is found again, its firmware as old as before.
    RoadSource* again = Updatable(6.05, 6.07);
    C().WantLiveReadouts();
    C().ZIVABrain::StartLiveReadouts();
    GMessenger::DeliverAllPendingMessages();
    // The failed interface was removed, without a word over the window (it
    // did not stop answering: the window says how the update ended).
    EXPECT_TRUE(boxes.Texts().empty()) << "nothing over the update's window";
    auto* ok = qobject_cast<QAbstractButton*>(Window()->GetDlgItem(1));
    ASSERT_NE(nullptr, ok);
    ok->click();
    QCoreApplication::processEvents();
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, Window());
    ASSERT_EQ(1u, boxes.Texts().size()) << "the notice, once the window is closed";
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(again->GetSourceDescription(false)));
    C().ZIVABrain::StartLiveReadouts();
    EXPECT_EQ(1u, boxes.Texts().size()) << "once a connection";
}

// With the window preference at 0 the window closes by itself.
TEST_F(Firmware, TheWindowClosesByItselfWhenThePreferenceSaysSo)
{
    GetAppPrefs()->mFirmwareUpdateWindowMode = 0;
    RoadSource* tarvik = Updatable(6.05, 6.07);
    mChosen = {0};
    EXPECT_FALSE(C().UpdateFirmware(0, false));
    ASSERT_TRUE(WaitForUpdateEnd(*tarvik));
    C().CheckFirmwareUpdates();
    EXPECT_EQ(nullptr, Window());
    GetAppPrefs()->mFirmwareUpdateWindowMode = 2;
}

// Without a firmware file the box names the pattern, also when another
// interface is updated; a device that never told its version is passed over
// with a trace.
TEST_F(Firmware, MissingFilesAndVersionsArePassedOver)
{
    ScopedMessageBoxLog boxes;
    TraceCapture traces;
    Updatable(6.05, 0.0);
    RoadSource* silent = Updatable(-1.0, 6.07);
    RoadSource* updated = Updatable(6.05, 6.07);
    mChosen = {0};
    EXPECT_FALSE(C().UpdateFirmware(0, false));
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"hvuri-do*.hex"));
    EXPECT_EQ(1u, mLines.size());
    EXPECT_FALSE(silent->IsUpdatingFirmware());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Invalid firmware version"));
    ASSERT_TRUE(WaitForUpdateEnd(*updated));
    C().CheckFirmwareUpdates();
}

// The automatic set-up's check of a connection says nothing of a missing
// firmware file: only the user's update command does.
TEST_F(Firmware, OnlyTheUsersCommandReportsAMissingFirmwareFile)
{
    ScopedMessageBoxLog boxes;
    RoadSource* tarvik = Updatable(6.05, 0.0);
    EXPECT_TRUE(C().UpdateFirmware(0, true));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(0, mSelect.Calls());
    int id = tarvik->GetID();
    C().Message(314, &id);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"hvuri-do*.hex"));
}

// An updater that cannot start leaves no flag set and no queue held: its row
// says it failed, and the status tick ends the update.
TEST_F(Firmware, AnUpdaterThatDoesNotStartHoldsNothingBack)
{
    RoadSource* tarvik = Updatable(6.05, 6.07);
    mChosen = {0};
    tarvik->mStartFails = true;
    EXPECT_FALSE(C().UpdateFirmware(0, false));
    EXPECT_FALSE(tarvik->IsUpdatingFirmware());
    EXPECT_TRUE(GMessenger::sDeliveryEnabled);
    ASSERT_NE(nullptr, Window());
    ASSERT_EQ(1u, Window()->GetRows().size());
    C().CheckFirmwareUpdates();
    EXPECT_TRUE(Window()->IsOKEnabled());
    EXPECT_EQ(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_NOT_STARTED")),
              Window()->GetStatusLine(0));
}

// The end of an update: the entry's state and final text follow the
// family's code, which also goes out through the pointer; a source without
// a device writes nothing and fails.
TEST_F(Firmware, TheEntryEndsWithTheStateAndTextOfTheCode)
{
    struct Case
    {
        const char* name;
        int deviceNumber;
        int familyCode;
        int code;
        int state;
        const wchar_t* textKey;
        const wchar_t* placeholderKey;
    };
    const Case cases[] = {
        {"updated", 1, 0, 0, 1, L"ZUZI_FIRMWAREUPDATER_SUCCESS", L"ZUZI_FIRMWAREUPDATER_SUCCESS_SUB"},
        {"firmware failed", 1, 1, 1, 2, L"ZUZI_FIRMWAREUPDATER_FAILED", L"ZUZI_FIRMWAREUPDATER_FAILED_SUB"},
        {"Numerine failed", 1, 2, 2, 2, L"ZUZI_FIRMWAREUPDATER_NUMERINE_FAILED", nullptr},
        {"no device", -1, 0, 1, 2, L"ZUZI_FIRMWAREUPDATER_FAILED", L"ZUZI_FIRMWAREUPDATER_FAILED_SUB"},
    };
    GFirmwareUpdateStatusList& list = C().GetFirmwareUpdateStatusList();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RoadSource* source = AddOnline(kTarvik);
        const int id = source->GetID();
        source->SetDeviceNumber(c.deviceNumber);
        source->mUpdaterCode = c.familyCode;
        ASSERT_TRUE(list.AddSource(id));
        std::unique_ptr<GFirmwareUpdater> updater(source->CreateFirmwareUpdater());
        std::int32_t code = -7;
        EXPECT_EQ(c.code == 0, updater->UpdateFirmware(&code));
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.deviceNumber != -1, source->mUpdaterEnded.load());
        const SFirmwareUpdateStatus entry = list.GetStatus(id);
        EXPECT_EQ(c.state, entry.state);
        std::wstring text = GTextUtils::GetStringByKey(c.textKey);
        if (c.placeholderKey)
            text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(c.placeholderKey),
                                          source->GetSourceDescription(false));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text, entry.statusText);
        EXPECT_TRUE(entry.infoText.empty());
        // No pointer for the code is fine.
        EXPECT_EQ(c.code == 0, updater->UpdateFirmware(nullptr));
    }
}

// A worker that cannot take the device within its second ends the update
// itself: the entry fails, the source is told the update ended (312) and is
// removed (267), and the queue flows again, so that 312 can arrive.
TEST_F(Firmware, AWorkerThatCannotTakeTheDeviceEndsTheUpdateAsFailed)
{
    RoadSource* tarvik = Updatable(6.05, 6.07);
    const int id = tarvik->GetID();
    // The main thread keeps the device after the start has given one hold up.
    ASSERT_TRUE(tarvik->GetDeviceIO()->Lock(1));
    mChosen = {0};
    EXPECT_FALSE(C().UpdateFirmware(0, false));
    bool ended = false;
    for (int round = 0; round < 1000 && !ended; ++round)
    {
        ended = GMessenger::sDeliveryEnabled && GMessenger::IsMessagePending(267);
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(ended);
    // 312 goes in front of what the controller had queued (275).
    const std::vector<int> pending = Pending();
    EXPECT_EQ(312, pending.front());
    EXPECT_EQ(267, pending.back());
    EXPECT_EQ(1, std::count(pending.begin(), pending.end(), 312));
    const SPendingMessage& removal = GMessenger::sPendingMessages.back();
    EXPECT_EQ(4, removal.target);
    ASSERT_NE(nullptr, removal.data);
    EXPECT_EQ(id, *static_cast<const int*>(removal.data));
    EXPECT_TRUE(removal.ownsData);
    EXPECT_EQ(id, GMessenger::sPendingMessages.front().target);
    const SFirmwareUpdateStatus entry = C().GetFirmwareUpdateStatusList().GetStatus(id);
    EXPECT_EQ(2, entry.state);
    EXPECT_EQ(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_FAILED"),
                                     GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_FAILED_SUB"),
                                     tarvik->GetSourceDescription(false)),
              entry.statusText);
    EXPECT_FALSE(tarvik->mUpdaterEnded);

    tarvik->GetDeviceIO()->Unlock();
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(nullptr, C().GetSourceByID(id, false));
    EXPECT_FALSE(C().IsAnySourceUpdatingFirmware());
    C().CheckFirmwareUpdates();
    ASSERT_NE(nullptr, Window());
    EXPECT_TRUE(Window()->IsOKEnabled());
}

// The status entries: found by source, each setter storing its value and
// marking the entry changed, a copy for an unknown source fresh; the mutex
// is the process's own.
TEST(FirmwareStatusList, SettersStoreByBySourceAndCopiesAreFresh)
{
    GFirmwareUpdateStatusList list;
    ASSERT_TRUE(list.AddSource(7));
    ASSERT_TRUE(list.AddSource(9));
    EXPECT_EQ(1, list.FindSource(9));
    EXPECT_EQ(-1, list.FindSource(8));
    list.SetTotal(9, 40);
    list.SetStatus(9, 12);
    list.SetInfoText(9, L"block 3");
    list.SetState(9, 2);
    SFirmwareUpdateStatus entry = list.GetStatus(9);
    EXPECT_EQ(40, entry.total);
    EXPECT_EQ(12, entry.progress);
    EXPECT_EQ(L"block 3", entry.infoText);
    EXPECT_EQ(2, entry.state);
    EXPECT_EQ(L"HalvornFirmwareUpdateStatus9", entry.mutexName);
    list.SetStatusText(9, L"Done");
    entry = list.GetStatus(9);
    EXPECT_EQ(L"Done", entry.statusText);
    EXPECT_TRUE(entry.infoText.empty());
    list.SetStatus(8, 5);
    EXPECT_EQ(0, list.GetStatus(8).sourceID);
    EXPECT_EQ(100, list.GetStatus(8).total);

    std::vector<int> seen;
    list.TakeChangedEntries(200, [&seen](const SFirmwareUpdateStatus& e) { seen.push_back(e.sourceID); });
    EXPECT_EQ((std::vector<int>{7, 9}), seen);
    seen.clear();
    list.SetStatus(7, 1);
    list.TakeChangedEntries(200, [&seen](const SFirmwareUpdateStatus& e) { seen.push_back(e.sourceID); });
    EXPECT_EQ((std::vector<int>{7}), seen);
}

// Another running instance that updates a source of the same ID holds
// the mutex of that name: this instance's entry is not held up by it.
TEST(FirmwareStatusList, AnotherInstancesEntryOfTheSameIDDoesNotHoldThisOneUp)
{
    GQZTThread::OSMutex foreign = GQZTThread::OSCreateMutex(L"HalvornFirmwareUpdateStatus5");
    ASSERT_NE(nullptr, foreign);
    std::atomic<bool> held{false};
    std::atomic<bool> tried{false};
    std::atomic<bool> release{false};
    std::thread other(
        [&]
        {
            held = GQZTThread::OSTryLockMutex(foreign, 1000);
            tried = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (held)
                GQZTThread::OSReleaseMutex(foreign);
        });
    while (!tried)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(held);
    GFirmwareUpdateStatusList mine;
    ASSERT_TRUE(mine.AddSource(5));
    mine.SetStatus(5, 3);
    const int stored = mine.GetStatus(5).progress;
    release = true;
    other.join();
    GQZTThread::OSDestroyMutex(foreign);
    EXPECT_EQ(3, stored);
}

TEST(FirmwareVersionText, NaNAndInfinityGiveNoText)
{
    EXPECT_EQ(L"", ZIVABrain::FormatFirmwareVersion(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(L"", ZIVABrain::FormatFirmwareVersion(std::numeric_limits<double>::infinity()));
}
} // namespace
