// The wireless sensor's dialogs over a real source and the simulated sensor
// (its link one end of a socket pair, as in the remote tests): the remote
// set-up dialog and its stop-button option, the list of logged runs with its
// rows, scroll bar and memory line, the lost-link dialog's three ways on,
// the wait for a disconnection, and the interface window with its model.
#include "BrainFixture.h"
#include "BrightwingPeer.h"
#include "DialogControls.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "TableBluetooth.h"
#include "TestFolder.h"

#include "CWinBrightwingLostSignalDlg.h"
#include "CWinBrightwingRemoteSetupDlg.h"
#include "CWinBrightwingRetrieveRemoteDataDlg.h"
#include "CWinChildView.h"
#include "CWinDUDBrightwingInterfaceDlg.h"
#include "CWinWaitForDisconnectDlg.h"
#include "GBrightwingDevice.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "SBrightwingRemoteRunList.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingInterface.h"
#include "ZIVABrightwingSource.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;
using Retrieve = GBrightwingRetrieveRemoteDataDlg;
using Setup = GBrightwingRemoteSetupDlg;
using Lost = GBrightwingLostSignalDlg;
using Model = ZIVABrightwingInterface;

// The same path serves twice, as the key of the simulated stack's table and as the address bytes
// inside the port. Both uses have to match, or a connection through SensorPort() would name a
// device the table does not hold. Its last six parts are also the address in Sensor() and the
// location text 001122334455.
const char kSensorPath[] = "/org/bluez/hci0/dev_00_11_22_33_44_55";

PlatformBluetoothDevice Sensor()
{
    PlatformBluetoothDevice sensor;
    sensor.objectPath = kSensorPath;
    sensor.address = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    sensor.name = "HalvornTMRS 0042";
    sensor.paired = true;
    // This is the standard Bluetooth service class of the Serial Port Profile, so the simulated
    // device offers a serial link.
    sensor.uuids = {"00001101-0000-1000-8000-00805f9b34fb"};
    return sensor;
}

GPortRef SensorPort()
{
    const std::string path = kSensorPath;
    // The port's address block is the path's characters followed by a terminating zero, so its
    // size is the path's length plus one.
    std::vector<unsigned char> block(path.begin(), path.end());
    block.push_back(0);
    // The location and 0042 turn up again in later expectations: the reconnected source must have
    // the same location, and the question about a missing sensor must name 0042.
    return GPortRef(GPortRef::kStackAddress, L"001122334455", L"", L"0042", block.data(),
                    static_cast<uint32_t>(block.size()));
}

// Expected texts are looked up in the same string table by key, so a changed wording does not
// break a test, while the wrong key still does.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The placeholder is itself a string looked up by key, and ReplaceAll swaps it for the value. The
// text is taken by value so that it can be moved on and one call's result can be fed to the next.
std::wstring Fill(std::wstring text, const wchar_t* subKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(std::move(text), Key(subKey), value);
}

// The brain the tests run on. It opens no interface windows by itself and does not wait, so a test
// decides what is on screen and runs at full speed.
class WirelessController : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}
    // The flag can only add a collection to what the base class reports. Setting it back to false
    // does not hide one that the base class knows of.
    bool IsCollecting() const override { return collecting || ZIVABrain::IsCollecting(); }
    bool collecting = false;

protected:
    void WaitMilliseconds(unsigned) override {}
};

// Stands in for the source's pause between steps, so that nothing sleeps while a sensor is
// simulated.
void NoPause(unsigned) {}

// Common ground for the tests: a brain, a simulated Bluetooth stack and one peer for each link. A
// test connects a source, works a dialog, then checks the source's state and the commands the peer
// has logged.
class BrightwingDialogs : public BrainFixture
{
protected:
    // Hands the brain fixture a WirelessController and remembers it for C(). The pointer is only
    // an observer, and it is mutable because the creating method is const.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override
        {
            return controller = new WirelessController;
        }
        mutable WirelessController* controller = nullptr;
    };

    BrightwingDialogs()
    {
        // The pause, the known devices and the stack choice are static settings that outlive a
        // test, so they are put into a known state here and reset again in the destructor.
        ZIVABrightwingSource::SetPauseForTesting(NoPause);
        ZIVABrightwingSource::SetKnownDevices({});
        GBrightwingDevice::ResetStackChoiceForTesting();
        // The sensor goes into the table and the earlier stack choice is cleared before
        // OSInitialize, so the start-up already finds the stack as the test wants it.
        mStack.table[kSensorPath] = Sensor();
        EXPECT_TRUE(GBrightwingDevice::OSInitialize(false));
        MakeBrain(mFactory);
        // The sensor map must be loaded before any test attaches a sensor by an id name such as
        // QJX-FS.
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        // A default collection record is made only if the brain came up without one, since the
        // remote set-up works from the record.
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        // Drops the messages queued while the brain was built, which would otherwise be delivered
        // inside the first dialog's event loop.
        GMessenger::ClearPendingMessages();
    }
    ~BrightwingDialogs() override
    {
        // The brain goes before the peers, so that none of its sources is left running against a
        // peer that has already been destroyed. The static settings follow once nothing uses them.
        DeleteBrain();
        mPeers.clear();
        ZIVABrightwingSource::SetPauseForTesting(nullptr);
        ZIVABrightwingSource::SetKnownDevices({});
        GBrightwingDevice::ResetStackChoiceForTesting();
        GMessenger::ClearPendingMessages();
    }

    // Valid from MakeBrain until DeleteBrain. The factory's pointer is not cleared, so C() must
    // not be used after the brain is deleted.
    WirelessController& C() { return *mFactory.controller; }

    // The controller makes a source for the sensor's port and connects it.
    ZIVABrightwingSource* Connect(std::vector<std::string> options = {})
    {
        // Each sensor connected here gets this option after the test's own ones.
        options.push_back("nvm=erased");
        mPeers.push_back(std::make_unique<BrightwingPeer>(options));
        // The host end of the socket pair has to be waiting in the stack before CreateDUDSource,
        // because that call opens the link and takes it.
        mStack.SetNextSocket(mPeers.back()->TakeHostEnd());
        const int id = C().CreateDUDSource(41, SensorPort());
        // The live readouts the connection asks for would start in the
        // dialogs' event loops and talk to the sensor beside the test.
        GMessenger::ClearPendingMessages();
        // The cast gives null when no source was made or it is of another class, which is why each
        // test asserts on the result before using it.
        return dynamic_cast<ZIVABrightwingSource*>(C().GetSourceByID(id, false));
    }
    // Picks the commands of one type from a peer's log, in the order they arrived. Peer 0 is the
    // first one connected, and at() throws for a peer that does not exist. In these tests 46
    // carries a remote set-up, 47 asks for the stored one, 49 deletes a run and 39 reads a
    // sensor's memory.
    std::vector<PeerCommand> Received(int type, size_t peer = 0)
    {
        std::vector<PeerCommand> found;
        for (const PeerCommand& command : mPeers.at(peer)->Commands())
            if (command.type == type)
                found.push_back(command);
        return found;
    }
    // Attaches the sensor through the controller and returns what the controller then holds for
    // the channel. A failure is reported with the channel number, but the test goes on and may get
    // null.
    ZIVASensor* SensorOn(ZIVASource* source, int channel, const std::wstring& idName)
    {
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, idName, 0, false)) << channel;
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }
    // Lists the sources of type 41, the type Connect() asks for, so a test can count how many
    // exist after a reconnection or a removal.
    std::vector<int> SourceIDs()
    {
        std::vector<int> ids;
        C().GetDUDSourceIDs(ids, 41);
        return ids;
    }

    Factory mFactory;
    TableBluetooth mStack;
    // Kept in order of connection, which is the index Received() takes. Holding them by pointer
    // keeps each peer at its address when the vector grows.
    std::vector<std::unique_ptr<BrightwingPeer>> mPeers;
};

// --- Remote set-up ---

TEST_F(BrightwingDialogs, OldFirmwareHidesTheStopButtonOptionAndOKLeavesIt)
{
    // The option 7:1 gives firmware 1.07, which is too old for the stop-button setting. The peer
    // still has the option set, so a dialog that asked for it anyway would leave a command 47 in
    // the log.
    ZIVABrightwingSource* source = Connect({"firmware=7:1", "option=1"});
    ASSERT_NE(nullptr, source);
    SensorOn(source, 5, L"QJX-3DX");
    source->SetDisableStopButton(true);
    const ScopedUserInterface userInterface(true);
    std::wstring instructions, sensors;
    bool hidden = false;
    // The handler has to be set before the dialog is opened, because the opening call blocks in
    // its event loop until something closes the window.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            instructions = DialogControls::TextOf(dialog, Setup::kInstructionsID);
            sensors = DialogControls::TextOf(dialog, Setup::kSensorsID);
            hidden = DialogControls::Item(dialog, Setup::kDisableStopButtonID)->isHidden();
            // OK ends the modal loop. Without a closing click the call below would not return.
            DialogControls::Click(dialog, CWinSmartDialog::kIDOK);
        });
    EXPECT_TRUE(GDialogs::DoBrightwingRemoteSetupDlg(source));
    EXPECT_TRUE(hidden);
    std::wstring expected;
    // The source writes both texts itself, so the test checks that the dialog passes them on
    // unchanged, not how they are worded.
    source->GetRemoteSetupInstructions(&expected);
    EXPECT_EQ(expected, instructions);
    // Emptied so that nothing of the instructions can remain in the sensor description.
    expected.clear();
    source->GetRemoteSensorsDescription(&expected);
    EXPECT_EQ(expected, sensors);
    // The source's option was set before the dialog opened. OK must not overwrite it from a box
    // the user could not see.
    EXPECT_TRUE(source->GetDisableStopButton()) << "firmware 1.07 has no option to store";
    EXPECT_TRUE(Received(47).empty()) << "the stored set-up is not asked for";
}

TEST_F(BrightwingDialogs, TheStoredOptionStartsCheckedAndUncheckingSendsItClear)
{
    ZIVABrightwingSource* source = Connect({"firmware=8:1", "option=1"});
    ASSERT_NE(nullptr, source);
    SensorOn(source, 7, L"QJX-FS");
    // The record gets fixed settings, with no trigger, an interval of 0.05 and a duration of 10,
    // so that DoRemoteSetup has a plain collection to send.
    GCollectionRecord& record = *C().GetCollectionRecord(true);
    record.SetCollectMode(0);
    record.SetTriggerEnabled(false);
    record.SetDeltaT(0.05);
    record.SetDuration(10.0);
    source->SetDisableStopButton(true);
    const ScopedUserInterface userInterface(true);
    bool startedChecked = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // The picture is saved under a fixed name for a person to look at. No check depends on
            // it.
            dialog->grab().save(QStringLiteral("brightwing-remote-setup.png"));
            // Read before the click, because the click toggles the box.
            startedChecked = DialogControls::IsChecked(dialog, Setup::kDisableStopButtonID);
            DialogControls::Click(dialog, Setup::kDisableStopButtonID);
            DialogControls::Click(dialog, CWinSmartDialog::kIDOK);
        });
    EXPECT_TRUE(GDialogs::DoBrightwingRemoteSetupDlg(source));
    EXPECT_TRUE(startedChecked);
    EXPECT_FALSE(source->GetDisableStopButton());
    // OK has only changed the source. The sensor hears of the new option when the set-up is sent.
    ASSERT_TRUE(source->DoRemoteSetup());
    const std::vector<PeerCommand> setups = Received(46);
    ASSERT_EQ(1u, setups.size());
    // The size is asserted first so that reading byte 7 stays within the data. Only its lowest bit
    // is the option: a value of 6 would pass and 7 would fail, whatever the other bits say.
    ASSERT_EQ(30u, setups[0].data.size());
    EXPECT_EQ(0, setups[0].data[7] & 0x01);
}

TEST_F(BrightwingDialogs, ExamineMemoryListsNoRunsForDeletionAndCancelSendsNothing)
{
    ZIVABrightwingSource* source = Connect({"firmware=8:1"});
    ASSERT_NE(nullptr, source);
    source->SetDisableStopButton(true);
    std::vector<std::size_t> listed;
    bool manage = false;
    // Replaces the run list for the length of the test, so the Examine Memory button calls this
    // function and no second window opens. Returning false stands for Cancel.
    ScopedDialogDouble retrieve(&GDialogs::DoBrightwingRetrieveRemoteDataDlg,
                                [&](SBrightwingRemoteRunList* runs)
                                {
                                    listed.push_back(runs->sampleCounts.size());
                                    manage = !runs->retrieveMode;
                                    return false;
                                });
    const ScopedUserInterface userInterface(true);
    bool stillOpen = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // Unticked, then left with Cancel.
            DialogControls::Click(dialog, Setup::kDisableStopButtonID);
            DialogControls::Click(dialog, Setup::kExamineMemoryID);
            // Taken between the two clicks, to show that examining the memory returns to the
            // set-up dialog and does not close it.
            stillOpen = dialog->isVisible();
            DialogControls::Click(dialog, CWinSmartDialog::kIDCancel);
        });
    EXPECT_FALSE(GDialogs::DoBrightwingRemoteSetupDlg(source));
    // The braces make a vector with one element of value zero, not an empty one: the list was
    // asked for once, and it held no runs.
    EXPECT_EQ(std::vector<std::size_t>{0}, listed);
    EXPECT_TRUE(manage);
    EXPECT_TRUE(stillOpen);
    // The box was unticked, yet the source still has the option, so the dialog may write it back
    // only on OK.
    EXPECT_TRUE(source->GetDisableStopButton()) << "Cancel keeps the option";
    EXPECT_TRUE(Received(46).empty());
    EXPECT_TRUE(Received(49).empty());
}

// --- The list of logged runs ---

class BrightwingRunList : public BrightwingDialogs
{
protected:
    // Runs of 100 samples of force and x, 400 bytes each.
    static SBrightwingRemoteRunList Runs(int count, bool retrieveMode = true)
    {
        // Builds a list by hand, with no sensor involved. The vectors run in parallel, so each of
        // them must get one entry per run for an index to mean the same run in all.
        SBrightwingRemoteRunList runs;
        runs.sensorName = L"0042";
        runs.retrieveMode = retrieveMode;
        runs.totalMemory = ZIVABrightwingSource::kLoggingMemory;
        for (int run = 0; run < count; ++run)
        {
            runs.sampleCounts.push_back(100);
            runs.force.push_back(true);
            runs.x.push_back(true);
            runs.y.push_back(false);
            runs.z.push_back(false);
            // Every second run also has the altimeter. Run 1 then has two channels and shows 200
            // points, and run 2 has three and shows 300. The memory size stays at 400 for both, so
            // points and memory are seen to come from different fields.
            runs.altimeter.push_back(run % 2 == 1);
            runs.memorySizes.push_back(400);
        }
        return runs;
    }
    // The window as it opens.
    std::unique_ptr<CWinBrightwingRetrieveRemoteDataDlg> Open(SBrightwingRemoteRunList* runs)
    {
        // Calling OnInitDialog directly fills the controls without entering a modal loop. The
        // dialog writes its marks through the pointer, so the list must outlive it.
        auto dialog = std::make_unique<CWinBrightwingRetrieveRemoteDataDlg>(runs);
        dialog->OnInitDialog();
        return dialog;
    }
    // The dialogs from Open() are mostly never shown, and isVisible() would then be false for
    // every control. isHidden() tells whether the control itself was hidden.
    static bool Hidden(QWidget* dialog, int id) { return DialogControls::Item(dialog, id)->isHidden(); }
    static std::wstring Status(QWidget* dialog)
    {
        return DialogControls::TextOf(dialog, Retrieve::kMemoryStatusID);
    }
    // Builds the expected memory line from a template: free and total points, the free share in
    // percent, then the same free values as they would be after the deletion.
    static std::wstring Status(const wchar_t* key, const std::wstring& free, const std::wstring& total,
                               const std::wstring& percent, const std::wstring& after,
                               const std::wstring& percentAfter)
    {
        std::wstring text = Fill(Key(key), L"ZUZI_QJX_MEMSTATUS_SUB_POINTSAVAIL", free);
        text = Fill(text, L"ZUZI_QJX_MEMSTATUS_SUB_TOTAL", total);
        text = Fill(text, L"ZUZI_QJX_MEMSTATUS_SUB_TOTAL_PER", percent);
        text = Fill(text, L"ZUZI_QJX_MEMSTATUS_SUB_AFTER_DELETE", after);
        return Fill(text, L"ZUZI_QJX_MEMSTATUS_SUB_AFTER_DELETE_PER", percentAfter);
    }

    // As a member it holds for the whole test, from before the body until after it. A test can
    // still put a narrower one inside.
    const ScopedUserInterface mUserInterface{true};
};

TEST_F(BrightwingRunList, NoRunsHideEveryRowAndTheScrollBarAndDisableDeletionAndOK)
{
    SBrightwingRemoteRunList runs = Runs(0);
    auto dialog = Open(&runs);
    // Each number is the id of a column's control in the first row, and the rows below count up
    // from it, so first + row reaches every cell of the table.
    for (int row = 0; row < Retrieve::kRows; ++row)
        for (const int first : {1620, 1608, 1575, 1598, 1587, 1535, 1545, 1555, 1565})
            EXPECT_TRUE(Hidden(dialog.get(), first + row)) << first + row;
    EXPECT_TRUE(Hidden(dialog.get(), Retrieve::kScrollBarID));
    EXPECT_FALSE(DialogControls::IsEnabled(dialog.get(), Retrieve::kDeleteHeadingID));
    EXPECT_FALSE(DialogControls::IsEnabled(dialog.get(), Retrieve::kDeleteAllNoneID));
    EXPECT_FALSE(DialogControls::IsEnabled(dialog.get(), Retrieve::kOKID));
    EXPECT_EQ(Key(L"ZUZI_BRIGHTWING_RETRIEVE_TITLE"), dialog->windowTitle().toStdWString());
    EXPECT_EQ(L"0042", DialogControls::TextOf(dialog.get(), Retrieve::kSensorNameID));
    // An empty list has a template of its own. The 245,760 points are all free, shown as 245K
    // because the rest of the division by 1,000 is dropped, and the values after deletion are the
    // same.
    EXPECT_EQ(Status(L"ZUZI_QJX_MEMSTATUS_2", L"245K", L"245K", L"100", L"245K", L"100"),
              Status(dialog.get()));
}

TEST_F(BrightwingRunList, ElevenRunsScrollByOneRow)
{
    SBrightwingRemoteRunList runs = Runs(11);
    auto dialog = Open(&runs);
    EXPECT_FALSE(Hidden(dialog.get(), Retrieve::kScrollBarID));
    // The values start at -1, which no correct answer contains, so an output left unset shows up.
    int minimum = -1, maximum = -1, page = -1;
    ASSERT_TRUE(GDialogs::OSGetScrollRange(dialog.get(), Retrieve::kScrollBarID, &minimum, &maximum, &page));
    EXPECT_EQ(0, minimum);
    // The maximum is the last run's index, not the last scroll position. With a page of 10 the bar
    // can move to 10 - 10 + 1 = 1, which is one row down.
    EXPECT_EQ(10, maximum);
    EXPECT_EQ(10, page);
    // Runs() leaves both flag vectors empty, so the marks seen here were written by opening the
    // dialog.
    EXPECT_EQ(std::vector<bool>(11, true), runs.deleteFlags) << "every run marked as the dialog opens";
    EXPECT_EQ(std::vector<bool>(11, true), runs.retrieveFlags);
    EXPECT_EQ(L"1", DialogControls::TextOf(dialog.get(), Retrieve::kFirstRunNumberID));
    EXPECT_EQ(L"200", DialogControls::TextOf(dialog.get(), Retrieve::kFirstPointsID)) << "two channels";
    EXPECT_EQ(L"300", DialogControls::TextOf(dialog.get(), Retrieve::kFirstPointsID + 1)) << "three";
    EXPECT_EQ(Key(L"ZUZI_ON"), DialogControls::TextOf(dialog.get(), Retrieve::kFirstForceID));
    // The first run has no altimeter, and a channel that was not logged shows an empty cell.
    EXPECT_EQ(L"", DialogControls::TextOf(dialog.get(), Retrieve::kFirstAltitudeID));
    dialog->show();
    dialog->grab().save(QStringLiteral("brightwing-retrieve-eleven.png"));

    // The user moves the bar one line down.
    auto* bar = qobject_cast<QScrollBar*>(DialogControls::Item(dialog.get(), Retrieve::kScrollBarID));
    ASSERT_NE(nullptr, bar);
    // Calls the scroll handler as the bar would. The position argument of 0 does not matter for a
    // step of one line.
    dialog->OnVScroll(CWinSmartDialog::kLineDown, 0, bar);
    EXPECT_EQ(1, dialog->GetLogic().GetScrollOffset());
    for (int row = 0; row < Retrieve::kRows; ++row)
    {
        // With an offset of 1 the first row shows run 2 and the tenth row shows run 11.
        EXPECT_EQ(std::to_wstring(row + 2),
                  DialogControls::TextOf(dialog.get(), Retrieve::kFirstRunNumberID + row));
        EXPECT_FALSE(Hidden(dialog.get(), Retrieve::kFirstDeleteID + row)) << row;
    }
    // A box of the scrolled rows is its run's.
    DialogControls::Click(dialog.get(), Retrieve::kFirstDeleteID + 9);
    // The tenth box stands for index 9 + 1 = 10. Had the offset been forgotten, flag 9 would have
    // changed, which the next line rules out.
    EXPECT_FALSE(runs.deleteFlags[10]);
    EXPECT_TRUE(runs.deleteFlags[9]);
}

TEST_F(BrightwingRunList, UntickingTheLastMarkedRunSwitchesTheStatusTemplate)
{
    SBrightwingRemoteRunList runs = Runs(2);
    // 245,760 points in all, 400 in use.
    auto dialog = Open(&runs);
    // The two runs take 800 bytes, or 400 points at two bytes each. That leaves 245,360 of 245,760
    // free, which shows as 245K and, at 99.8 percent, rounds to 100. The figures hardly change in
    // this part, so it is the template that tells the cases apart.
    EXPECT_EQ(Status(L"ZUZI_QJX_MEMSTATUS_1", L"245K", L"245K", L"100", L"245K", L"100"),
              Status(dialog.get()));
    DialogControls::Click(dialog.get(), Retrieve::kFirstDeleteID);
    EXPECT_EQ(Status(L"ZUZI_QJX_MEMSTATUS_1", L"245K", L"245K", L"100", L"245K", L"100"),
              Status(dialog.get()))
        << "one run is still marked";
    // Now there are runs but none is marked, which calls for template 3. Template 1 needs at least
    // one mark, and template 2 is for an empty list.
    DialogControls::Click(dialog.get(), Retrieve::kFirstDeleteID + 1);
    EXPECT_EQ(Status(L"ZUZI_QJX_MEMSTATUS_3", L"245K", L"245K", L"100", L"245K", L"100"),
              Status(dialog.get()));

    // A nearly full memory: 20,000 points, 10,001 of them in use.
    runs = Runs(1);
    // 40,000 bytes are 20,000 points, and 20,002 bytes are 10,001 of them. The 9,999 left stay
    // below the limit for thousands and are shown in full, and 49.995 percent rounds to 50.
    runs.totalMemory = 40000;
    runs.memorySizes = {20002};
    dialog = Open(&runs);
    EXPECT_EQ(Status(L"ZUZI_QJX_MEMSTATUS_1", L"9999", L"20K", L"50", L"20K", L"100"), Status(dialog.get()));
    DialogControls::Click(dialog.get(), Retrieve::kFirstDeleteID);
    // With nothing marked, the values after deletion equal the present ones. With the mark they
    // were 20K and 100 percent.
    EXPECT_EQ(Status(L"ZUZI_QJX_MEMSTATUS_3", L"9999", L"20K", L"50", L"9999", L"50"), Status(dialog.get()));
}

TEST_F(BrightwingRunList, PointsFromTenThousandShowInThousands)
{
    const struct
    {
        // The cases sit on both sides of the limit. 9,999 is written out, 10,000 becomes 10, and
        // 10,999 is still 10 because the thousands are cut off and not rounded.
        std::uint32_t points;
        const wchar_t* shown;
    } cases[] = {{0, L"0"}, {9999, L"9999"}, {10000, L"10"}, {10999, L"10"}, {245760, L"245"}};
    for (const auto& c : cases)
    {
        // From 10,000 on, the number is set into its own template, which adds the unit. The table
        // therefore holds only the bare number.
        const std::wstring expected =
            c.points < 10000 ? std::wstring(c.shown)
                             : Fill(Key(L"ZUZI_QJX_MEMSTATUS_K"), L"ZUZI_QJX_MEMSTATUS_K_SUB", c.shown);
        EXPECT_EQ(expected, Retrieve::PointsText(c.points)) << c.points;
    }
}

// The list opens for deleting only, so everything to do with retrieving is disabled, while its
// ticks are set just as in the other mode.
TEST_F(BrightwingRunList, ManageModeOffersOnlyDeletion)
{
    SBrightwingRemoteRunList runs = Runs(3, false);
    auto dialog = Open(&runs);
    EXPECT_EQ(Key(L"ZUZI_BRIGHTWING_MANAGE_MEMORY_TITLE"), dialog->windowTitle().toStdWString());
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_FALSE(DialogControls::IsEnabled(dialog.get(), Retrieve::kFirstRetrieveID + row)) << row;
        EXPECT_TRUE(DialogControls::IsChecked(dialog.get(), Retrieve::kFirstRetrieveID + row))
            << "keeps its tick";
        EXPECT_TRUE(DialogControls::IsEnabled(dialog.get(), Retrieve::kFirstDeleteID + row)) << row;
    }
    EXPECT_FALSE(DialogControls::IsEnabled(dialog.get(), Retrieve::kRetrieveHeadingID));
    EXPECT_FALSE(DialogControls::IsEnabled(dialog.get(), Retrieve::kRetrieveAllNoneID));
    EXPECT_TRUE(DialogControls::IsEnabled(dialog.get(), Retrieve::kDeleteAllNoneID));
}

TEST_F(BrightwingRunList, TheAllOrNoneButtonsClearFirstAndOKNeedsAMark)
{
    SBrightwingRemoteRunList runs = Runs(3);
    auto dialog = Open(&runs);
    // The button's text names what the next press does. All runs are marked on opening, so it
    // offers none at first and all once the marks are gone.
    EXPECT_EQ(Key(L"ZUZI_DELETE_NONE"), DialogControls::TextOf(dialog.get(), Retrieve::kDeleteAllNoneID));
    EXPECT_EQ(Key(L"ZUZI_RETRIEVE_NONE"), DialogControls::TextOf(dialog.get(), Retrieve::kRetrieveAllNoneID));
    DialogControls::Click(dialog.get(), Retrieve::kDeleteAllNoneID);
    EXPECT_EQ(std::vector<bool>(3, false), runs.deleteFlags);
    EXPECT_EQ(Key(L"ZUZI_DELETE_ALL"), DialogControls::TextOf(dialog.get(), Retrieve::kDeleteAllNoneID));
    // OK needs one mark in either list, so clearing the deletions alone does not disable it.
    EXPECT_TRUE(DialogControls::IsEnabled(dialog.get(), Retrieve::kOKID)) << "the retrieval is still marked";
    DialogControls::Click(dialog.get(), Retrieve::kRetrieveAllNoneID);
    EXPECT_EQ(std::vector<bool>(3, false), runs.retrieveFlags);
    EXPECT_FALSE(DialogControls::IsChecked(dialog.get(), Retrieve::kFirstRetrieveID + 2));
    EXPECT_FALSE(DialogControls::IsEnabled(dialog.get(), Retrieve::kOKID));
    // A single tick is enough to bring OK back.
    DialogControls::Click(dialog.get(), Retrieve::kFirstRetrieveID + 1);
    EXPECT_EQ((std::vector<bool>{false, true, false}), runs.retrieveFlags);
    EXPECT_TRUE(DialogControls::IsEnabled(dialog.get(), Retrieve::kOKID));
    // No run is marked for deletion at this point, so the press marks all three.
    DialogControls::Click(dialog.get(), Retrieve::kDeleteAllNoneID);
    EXPECT_EQ(std::vector<bool>(3, true), runs.deleteFlags);
}

TEST_F(BrightwingRunList, WithoutUserInterfaceRunsAreRetrievedAndNothingIsDeleted)
{
    // Overrides the fixture's switch until the end of the test, so the call answers by itself and
    // opens no window.
    const ScopedUserInterface noUser(false);
    SBrightwingRemoteRunList runs = Runs(2);
    EXPECT_TRUE(GDialogs::DoBrightwingRetrieveRemoteDataDlg(&runs));
    EXPECT_EQ(std::vector<bool>(2, true), runs.retrieveFlags);
    // With nobody to ask, the data is fetched but stays on the sensor. An unattended retrieval
    // must not delete runs.
    EXPECT_EQ(std::vector<bool>(2, false), runs.deleteFlags);
    runs = Runs(2, false);
    EXPECT_FALSE(GDialogs::DoBrightwingRetrieveRemoteDataDlg(&runs)) << "managing ends as cancelled";
}

TEST_F(BrightwingRunList, TheSourceDeletesWhatTheDialogMarked)
{
    // The sensor holds two runs whose options begin with 11 and 12. That first number is what
    // tells them apart in the deletion command below.
    ZIVABrightwingSource* source = Connect({"run=11:5:8:10:0:0", "run=12:5:8:10:0:0"});
    ASSERT_NE(nullptr, source);
    WhenModalShows(
        [](QWidget* dialog)
        {
            // Keep the first run, delete the second.
            DialogControls::Click(dialog, Retrieve::kFirstDeleteID);
            DialogControls::Click(dialog, CWinSmartDialog::kIDOK);
        });
    // The source reads the runs, opens the list and then carries out the marks. Both runs start
    // out marked, so unticking the first leaves only the second to delete.
    source->DoRetrieve(false, nullptr, nullptr);
    const std::vector<PeerCommand> deletions = Received(49);
    ASSERT_EQ(1u, deletions.size());
    // The last four bytes are the number 12 with the lowest byte first, so it is the second run
    // that was deleted.
    EXPECT_EQ((Bytes{1, 12, 0, 0, 0}), deletions[0].data);
}

// --- Lost signal ---

TEST_F(BrightwingDialogs, ASensorBackInRangeIsReconnectedByOnePress)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    // Remembered so that the old source can be told from the new one afterwards.
    const int oldID = source->GetID();
    C().collecting = false;
    // The sensor answers again on a new link.
    mPeers.push_back(std::make_unique<BrightwingPeer>(std::vector<std::string>{"nvm=erased"}));
    const ScopedUserInterface userInterface(true);
    WhenModalShows(
        [&](QWidget* dialog)
        {
            dialog->grab().save(QStringLiteral("brightwing-lost-signal.png"));
            EXPECT_EQ(source->GetSourceDescription(false), dialog->windowTitle().toStdWString());
            // The new link is put in place just before the press, since the reconnection takes the
            // next socket from the stack.
            mStack.SetNextSocket(mPeers.back()->TakeHostEnd());
            DialogControls::Click(dialog, Lost::kAttemptReconnectionID);
        });
    // A successful reconnection closes the dialog by itself, so the handler needs no further
    // click.
    EXPECT_TRUE(GDialogs::DoBrightwingLostSignalDlg(source));
    const std::vector<int> ids = SourceIDs();
    // Reconnecting makes a second source and does not revive the old one. The count is asserted
    // before both ids are read.
    ASSERT_EQ(2u, ids.size());
    EXPECT_EQ(GPortRef::kNoPort, C().GetSourceByID(oldID, false)->GetPortRef().GetPortType())
        << "the old source stays disconnected";
    // The order of the list is not relied on. The new source is whichever id is not the old one.
    const int newID = ids[0] == oldID ? ids[1] : ids[0];
    EXPECT_EQ(L"001122334455", C().GetSourceByID(newID, false)->GetPortRef().GetLocation());
}

TEST_F(BrightwingDialogs, AMissingSensorIsAskedForByNameAndNoKeepsTheDialog)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    // Remove destroys the source, so its id is kept for the checks that come after the dialog.
    const int id = source->GetID();
    // With the table empty the search finds no sensor, which leads to the question.
    mStack.table.clear();
    // Answers the questions in turn: Yes to the first, which searches again, and No to the second,
    // which goes back to the dialog.
    ScopedMessageBoxLog boxes({true, false});
    bool keptOpen = false;
    bool offline = false;
    bool buttonsBack = false;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            DialogControls::Click(dialog, Lost::kAttemptReconnectionID);
            keptOpen = dialog->isVisible();
            // A failed attempt still leaves the source disconnected, because the old link is given
            // up before the search.
            offline = source->GetPortRef().GetPortType() == GPortRef::kNoPort;
            // The buttons are disabled during the search and must come back, or the user could not
            // leave the dialog another way.
            buttonsBack = DialogControls::IsEnabled(dialog, Lost::kRemoveID) &&
                          DialogControls::IsEnabled(dialog, Lost::kAttemptReconnectionID);
            DialogControls::Click(dialog, Lost::kRemoveID);
        });
    EXPECT_TRUE(GDialogs::DoBrightwingLostSignalDlg(source));
    const std::wstring question =
        Fill(Key(L"ZUZI_COULD_NOT_CONNECT_BLUETOOTH"), L"ZUZI_COULD_NOT_CONNECT_DEVICE", L"0042");
    EXPECT_EQ((std::vector<std::wstring>{question, question}), boxes.Texts()) << "Yes searched again";
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(offline);
    EXPECT_TRUE(buttonsBack);
    EXPECT_EQ(nullptr, C().GetSourceByID(id, false)) << "Remove destroyed the source";
    EXPECT_TRUE(SourceIDs().empty());
}

TEST_F(BrightwingDialogs, APressDuringTheSearchStartsNoSecondReconnection)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    mStack.table.clear();
    // Built directly and not run modally, so the modal window the handler meets is the question
    // box and not this dialog.
    CWinBrightwingLostSignalDlg dialog(source);
    dialog.OnInitDialog();
    int questions = 0;
    bool disabled = false;
    const ScopedUserInterface userInterface(true);
    // While the question shows, the user presses every button of the dialog.
    WhenModalShows(
        [&](QWidget* box)
        {
            ++questions;
            disabled = !DialogControls::IsEnabled(&dialog, Lost::kAttemptReconnectionID) &&
                       !DialogControls::IsEnabled(&dialog, Lost::kRemoveID) &&
                       !DialogControls::IsEnabled(&dialog, Lost::kTakeOfflineID);
            // These calls go past the disabled buttons straight to the logic. They show that the
            // logic itself refuses while a search is running, not only the look of the buttons.
            dialog.GetLogic().OnAttemptReconnection();
            dialog.GetLogic().OnRemove();
            dialog.GetLogic().OnTakeOffline();
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(nullptr, message);
            // No ends the question, and with it the attempt that is still waiting further up the
            // call stack.
            message->button(QMessageBox::No)->click();
        });
    dialog.GetLogic().OnAttemptReconnection();
    EXPECT_EQ(1, questions);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(1u, SourceIDs().size()) << "the source was neither removed nor doubled";
    // The running state must be cleared on the way out, or every later press would be refused.
    EXPECT_FALSE(dialog.GetLogic().IsReconnecting());
}

// Unlike Remove, this leaves the source in place without a port, so the pointer may still be used
// after the dialog.
TEST_F(BrightwingDialogs, TakeOfflineDisconnectsAndKeepsTheSource)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    const ScopedUserInterface userInterface(true);
    WhenModalShows([](QWidget* dialog) { DialogControls::Click(dialog, Lost::kTakeOfflineID); });
    EXPECT_TRUE(GDialogs::DoBrightwingLostSignalDlg(source));
    ASSERT_EQ(1u, SourceIDs().size());
    EXPECT_EQ(GPortRef::kNoPort, source->GetPortRef().GetPortType());
}

// --- Wait for disconnect ---

TEST_F(BrightwingDialogs, AnOfflineDeviceEndsTheWaitAtTheFirstTick)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    const ScopedUserInterface userInterface(true);
    const std::wstring text = Key(L"ZUZI_DEVICE_IS_STILL_ONLINE_REMOTE_SETUP");
    {
        // The dialog is worked by hand, without a modal loop. Its block ends before the second
        // dialog of the test opens.
        CWinWaitForDisconnectDlg dialog(source, text);
        dialog.OnInitDialog();
        EXPECT_EQ(Fill(text, L"ZUZI_DEVICE_IS_STILL_ONLINE_SUB", source->GetSourceDescription(false)),
                  DialogControls::TextOf(&dialog, GWaitForDisconnectDlg::kMessageID));
        GQZTTimer& timer = dialog.GetLogic().GetTimer();
        EXPECT_EQ(300, timer.GetInterval());
        // Sets a known value, so that a tick which ends the dialog can be seen by the change.
        dialog.setResult(0);
        // Delivers the tick directly by the timer's id, so the test does not wait the 300
        // milliseconds.
        CWinChildView::OnTimer(timer.GetTimerID());
        EXPECT_EQ(0, dialog.result()) << "the sensor still answers";
        dialog.grab().save(QStringLiteral("brightwing-wait-disconnect.png"));

        C().DisconnectDUDSource(source->GetID());
        CWinChildView::OnTimer(timer.GetTimerID());
        EXPECT_EQ(CWinSmartDialog::kIDOK, dialog.result());
        // Once the wait is over the timer must stop, or it would go on ticking for a dialog that
        // has ended.
        EXPECT_FALSE(CWinChildView::IsTimerRunning(timer.GetTimerID()));
    }
    // Cancel answers false.
    WhenModalShows([](QWidget* dialog) { DialogControls::Click(dialog, CWinSmartDialog::kIDCancel); });
    // The source is already offline here, so a tick would end the wait as OK. False shows that
    // Cancel was pressed before that.
    EXPECT_FALSE(GDialogs::DoWaitForDisconnectDlg(source, text));
}

// --- The interface window's model ---

// The model with its window, shown.
class TestInterface : public ZIVABrightwingInterface
{
public:
    using ZIVABrightwingInterface::ZIVABrightwingInterface;
    QWidget* Window() const { return GetPlatformWindow(); }
    // Needs a model that has been shown and whose window is of this class, because the result of
    // the cast is used directly.
    CWinDUDBrightwingInterfaceDlg& W() const
    {
        return *dynamic_cast<CWinDUDBrightwingInterfaceDlg*>(GetPlatformWindow());
    }
};

// Once the pop-up menu shows: where it opened and its entries; then it
// closes with nothing chosen.
void AnswerMenu(QPoint* shown, std::vector<std::wstring>* entries)
{
    // Must be called before the click that opens the menu. The click blocks in the menu's own
    // event loop, and that loop runs this function. Both pointers have to stay valid until then.
    QTimer::singleShot(0,
                       [shown, entries]
                       {
                           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           // Without a menu the outputs stay as they were, so the caller's
                           // comparison fails and the test does not hang.
                           if (!menu)
                               return;
                           *shown = menu->pos();
                           for (QAction* action : menu->actions())
                               if (!action->isSeparator())
                                   entries->push_back(action->text().toStdWString());
                           // Closing the menu ends its event loop and lets the click return.
                           menu->close();
                       });
}

class BrightwingWindow : public BrightwingDialogs
{
protected:
    std::unique_ptr<TestInterface> Make(ZIVASource* source)
    {
        // Show() creates and fills the window, so the helpers below have controls to look at.
        auto model = std::make_unique<TestInterface>(nullptr, source->GetID());
        model->Show();
        return model;
    }
    static bool Enabled(const TestInterface& model, int id)
    {
        return DialogControls::IsEnabled(model.Window(), id);
    }
    static bool Checked(const TestInterface& model, int id)
    {
        return DialogControls::IsChecked(model.Window(), id);
    }
    // The user clicks the box.
    void Toggle(TestInterface& model, const Model::SChannelControls& box)
    {
        // The click goes to the real control, so the path from window to model is tested along
        // with the model's own reaction.
        DialogControls::Click(model.Window(), box.boxID);
    }
};

TEST_F(BrightwingWindow, TheFillShowsTheSourceAndAnOfflineSourceKeepsOnlyItsBoxes)
{
    ZIVABrightwingSource* source = Connect({"firmware=8:1"});
    ASSERT_NE(nullptr, source);
    SensorOn(source, 7, L"QJX-FS");
    auto model = Make(source);
    EXPECT_EQ(source->GetName(), DialogControls::TextOf(model->Window(), Model::kNameID));
    EXPECT_EQ(Fill(Key(L"ZUZI_BRIGHTWING_OS_VERSION"), L"ZUZI_BRIGHTWING_OS_VERSION_SUB",
                   source->GetFirmwareVersionText()),
              DialogControls::TextOf(model->Window(), Model::kVersionID));
    EXPECT_EQ(source->GetBatteryStatusText(), DialogControls::TextOf(model->Window(), Model::kBatteryID));
    for (const Model::SChannelControls& box : Model::kChannels)
    {
        const bool force = box.channel == 7;
        // Only the force channel has a sensor. Any box may be ticked, but a Configure button is
        // enabled only where there is a sensor to configure.
        EXPECT_EQ(force, Checked(*model, box.boxID)) << box.boxID;
        EXPECT_TRUE(Enabled(*model, box.boxID)) << box.boxID;
        EXPECT_EQ(force, Enabled(*model, box.configureID)) << box.configureID;
    }
    EXPECT_TRUE(Enabled(*model, Model::kManageMemoryID));
    EXPECT_TRUE(Enabled(*model, ZIVAInterface::kIdentifyButtonID));

    C().DisconnectDUDSource(source->GetID());
    model->RefreshControls();
    // 2584 and 2577 are the boxes of channels 7 and 3. Sensors can be assigned without a link,
    // while managing the memory and identifying the device need one.
    EXPECT_TRUE(Enabled(*model, 2584));
    EXPECT_TRUE(Enabled(*model, 2577));
    EXPECT_FALSE(Enabled(*model, Model::kManageMemoryID));
    EXPECT_FALSE(Enabled(*model, ZIVAInterface::kIdentifyButtonID));

    // A collection's start and end refresh the window.
    C().collecting = true;
    // The flag alone changes nothing on screen. Message 308 makes the window refresh and disable
    // its controls, and 309 brings them back.
    EXPECT_EQ(0, model->Message(308, nullptr));
    for (const Model::SChannelControls& box : Model::kChannels)
    {
        EXPECT_FALSE(Enabled(*model, box.boxID)) << box.boxID;
        EXPECT_FALSE(Enabled(*model, box.configureID)) << box.configureID;
    }
    C().collecting = false;
    EXPECT_EQ(0, model->Message(309, nullptr));
    EXPECT_TRUE(Enabled(*model, 2584));
}

TEST_F(BrightwingWindow, UntickingRemovesTheSensorAndTickingAttachesItAndReadsItsMemory)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    SensorOn(source, 7, L"QJX-FS");
    auto model = Make(source);
    const Model::SChannelControls& force = Model::kChannels[0];
    // The rest of the test relies on the first entry being the force channel, so that is asserted.
    ASSERT_EQ(7, force.channel);
    Toggle(*model, force);
    EXPECT_EQ(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    // Unticking has to remove the sensor and also switch the channel off in the source.
    EXPECT_FALSE(source->IsChannelActive(7));
    EXPECT_FALSE(Enabled(*model, force.configureID));
    EXPECT_FALSE(Checked(*model, force.boxID));

    // Connecting and attaching may already have read memories, so only commands logged after this
    // count are looked at.
    const std::size_t reads = Received(39).size();
    Toggle(*model, force);
    ZIVASensor* sensor = C().GetSensorForChannelIndex(source->GetID(), 7);
    ASSERT_NE(nullptr, sensor);
    EXPECT_EQ(L"QJX-FS", sensor->GetIDName());
    EXPECT_TRUE(source->IsChannelActive(7));
    EXPECT_TRUE(Enabled(*model, force.configureID));
    bool memoryRead = false;
    const std::vector<PeerCommand> after = Received(39);
    // Looks for a read whose first byte is channel 7. Empty data is ruled out first, so the index
    // is valid.
    for (std::size_t i = reads; i < after.size(); ++i)
        memoryRead = memoryRead || (!after[i].data.empty() && after[i].data[0] == 7);
    EXPECT_TRUE(memoryRead) << "the force sensor's smart memory was read";

    // Offline, ticking attaches the sensor without asking the device.
    Toggle(*model, force);
    // The box was unticked while the link was still up. The tick that follows therefore has to
    // attach a new sensor with no device to ask.
    C().DisconnectDUDSource(source->GetID());
    Toggle(*model, force);
    EXPECT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
}

TEST_F(BrightwingWindow, AClickDuringACollectionChangesNothing)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    SensorOn(source, 7, L"QJX-FS");
    auto model = Make(source);
    // The flag is set without the message that refreshes the window, so the box still takes the
    // click. What is tested is the refusal in the model.
    C().collecting = true;
    Toggle(*model, Model::kChannels[0]);
    EXPECT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), 7));
    EXPECT_TRUE(source->IsChannelActive(7));
    ScopedDialogDouble retrieve(&GDialogs::DoBrightwingRetrieveRemoteDataDlg,
                                [](SBrightwingRemoteRunList*) { return false; });
    model->OnManageMemory();
    // The double counts its calls, and during a collection the list must not even be opened.
    EXPECT_EQ(0, retrieve.Calls());
    C().collecting = false;
    model->OnManageMemory();
    EXPECT_EQ(1, retrieve.Calls()) << "Manage Memory lists the runs";
}

TEST_F(BrightwingWindow, ClosingHidesAndShowingRefreshes)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    SensorOn(source, 3, L"QJX-ALT");
    auto model = Make(source);
    EXPECT_TRUE(model->Window()->isVisible());
    EXPECT_TRUE(Checked(*model, 2577));
    // Closing only hides the window. The model keeps it, so it can be shown again.
    model->Window()->close();
    EXPECT_FALSE(model->Window()->isVisible());
    EXPECT_NE(nullptr, model->Window()) << "hidden, not destroyed";
    // The sensor is removed while the window is hidden. The tick disappears because Show() reads
    // the source anew.
    C().UserRemoveSensor(source->GetID(), 3);
    model->Show();
    EXPECT_TRUE(model->Window()->isVisible());
    EXPECT_FALSE(Checked(*model, 2577));
}
} // namespace

namespace
{
// Goes through the five rows one at a time and checks that box, button, channel and sensor name
// belong together.
TEST_F(BrightwingWindow, EachBoxAndConfigureButtonWorksOnItsOwnChannel)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    const int id = source->GetID();
    auto model = Make(source);
    ScopedMessageBoxLog boxes;
    // Written out in full and not taken from the model's own table, so an exchanged id there is
    // noticed. The box and button numbers follow no common step, as 2584 goes with 2583 but 2577
    // with 2582.
    const struct
    {
        int boxID;
        int configureID;
        int channel;
        const wchar_t* idName;
    } table[] = {
        {2584, 2583, 7, L"QJX-FS"},  {2577, 2582, 3, L"QJX-ALT"}, {2574, 2579, 5, L"QJX-3DX"},
        {2575, 2580, 4, L"QJX-3DY"}, {2576, 2581, 6, L"QJX-3DZ"},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.boxID);
        // Only the box's channel gets a sensor.
        for (const auto& any : table)
            C().UserRemoveSensor(id, any.channel);
        model->RefreshControls();
        DialogControls::Click(model->Window(), row.boxID);
        // Messages queued by attaching the sensor are dropped, so they do not run inside the
        // menu's event loop below.
        GMessenger::ClearPendingMessages();
        for (const auto& any : table)
        {
            ZIVASensor* sensor = C().GetSensorForChannelIndex(id, any.channel);
            EXPECT_EQ(any.channel == row.channel, sensor != nullptr) << any.channel;
            if (sensor)
            {
                EXPECT_EQ(row.idName, sensor->GetIDName());
            }
        }
        EXPECT_TRUE(Enabled(*model, row.configureID));
        // Its Configure menu opens at the button with its channel's entries
        // (an empty channel's menu differs).
        std::vector<std::wstring> items, emptyItems;
        std::vector<bool> enabled, ticked;
        int defaultIndex = 0;
        ZIVAInterface::GetCalibrationMenuForChannel(id, row.channel, &items, &enabled, &ticked,
                                                    &defaultIndex);
        // Any other channel is empty at this point. Channel 3 serves, except in its own round,
        // where 4 takes its place.
        const int empty = row.channel == 3 ? 4 : 3;
        ZIVAInterface::GetCalibrationMenuForChannel(id, empty, &emptyItems, &enabled, &ticked, &defaultIndex);
        // If the two menus were equal, the comparison at the end could not show that the button
        // opened the menu of its own channel.
        ASSERT_NE(items, emptyItems);
        const std::wstring separator = Key(L"ZUZI_MENU_SEPARATOR");
        // The calibration list marks separators with a text of its own, while AnswerMenu() skips
        // them, so they are taken out before comparing.
        std::erase(items, separator);
        QPoint shown;
        std::vector<std::wstring> entries;
        AnswerMenu(&shown, &entries);
        DialogControls::Click(model->Window(), row.configureID);
        const QWidget* button = DialogControls::Item(model->Window(), row.configureID);
        // The menu opens at the button's top left corner, compared in screen coordinates.
        EXPECT_EQ(button->mapToGlobal(QPoint(0, 0)), shown);
        EXPECT_EQ(items, entries);
    }
    model->W().grab().save(QStringLiteral("brightwing-interface.png"));

    // Manage Memory lists the runs for deletion.
    ScopedDialogDouble retrieve(&GDialogs::DoBrightwingRetrieveRemoteDataDlg,
                                [](SBrightwingRemoteRunList* runs)
                                {
                                    EXPECT_FALSE(runs->retrieveMode);
                                    return false;
                                });
    DialogControls::Click(model->Window(), Model::kManageMemoryID);
    EXPECT_EQ(1, retrieve.Calls());
}

TEST_F(BrightwingWindow, WithoutABrainTheWindowOnlyKeepsItsModel)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    auto model = Make(source);
    const std::wstring name = DialogControls::TextOf(model->Window(), Model::kNameID);
    CWinDUDBrightwingInterfaceDlg window;
    // The second window gets its model while the brain still exists, and is only filled after the
    // brain is gone.
    window.SetInterface(model.get());
    // This ends the source as well, so neither source nor C() may be used from here on. The
    // fixture's destructor calls DeleteBrain() again.
    DeleteBrain();
    window.InitDUDControls(model.get());
    EXPECT_EQ(model.get(), window.GetBrightwingInterface());
    // The name field still has the text it was created with, so the fill stopped before it looked
    // for the source.
    EXPECT_EQ(L"runtime (Name)", DialogControls::TextOf(&window, Model::kNameID)) << "nothing filled";
}
} // namespace
