// The power meter's remote logging set-up dialog on a connected simulated
// meter: its logic on a window of the dialog's own layout, then the modal
// dialog as the user meets it.
#include "WattsUpFixture.h"

#include "CWinDialogTemplate.h"
#include "CWinSmartDialog.h"
#include "CWinWURemoteSetupDlg.h"
#include "DialogControls.h"
#include "GDialogsWattsUp.h"
#include "GHelp.h"
#include "GWURemoteSetupDlg.h"
#include "ModalDialogs.h"
#include "SWURemoteSetupRecord.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <functional>
#include <map>

using namespace wattsup_test;

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Fills %1% first and then %2% over the result, so a first value that itself held "%2%" would be
// replaced too. A %3% is left in place for the caller to fill.
std::wstring Filled(const wchar_t* key, const std::wstring& first, const std::wstring& second)
{
    return GTextUtils::ReplaceAll(GTextUtils::ReplaceAll(Key(key), L"%1%", first), L"%2%", second);
}

// Builds the channel command as the peer logs it, with the line end spelled out as backslash
// characters. Each argument brings its own leading comma: ",0,1,1", then fourteen zeros, then ",1"
// make the 18 fields announced in the prefix. The first three channels of the record sit in the
// first three fields, the fourth in the last one.
std::string Selection(const std::string& first, const std::string& last)
{
    std::string text = "#C,W,18" + first;
    for (int k = 0; k < 14; ++k)
        text += ",0";
    return text + last + ";\\n\\r";
}

// Runs the action once the set-up dialog is the modal window.
void WhenSetupDialogShows(std::function<void(CWinSmartDialog*)> action)
{
    // The modal call blocks its caller, so the action has to be queued before the dialog opens;
    // the timer then fires inside the dialog's own event loop.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, action]
                     {
                         auto* dialog = dynamic_cast<CWinSmartDialog*>(QApplication::activeModalWidget());
                         // With no modal widget, or another one on top, the tick is skipped and
                         // the next one looks again.
                         if (!dialog || !dialog->isVisible() ||
                             dialog->GetTemplateID() != GWURemoteSetupDlg::kTemplateID)
                             return;
                         // Stopped before the action runs, because the action may spin the event
                         // loop and a further tick would run it a second time. Deletion is
                         // deferred since the timer is still emitting its signal here.
                         timer->stop();
                         timer->deleteLater();
                         action(dialog);
                     });
    timer->start();
}
} // namespace

// Drives the dialog's logic without a modal loop: mWindow carries the real controls, the helpers
// act as the user, and mRecord and the peer's log show what came of it.
class WURemoteSetupDialog : public WattsUpSources
{
protected:
    WURemoteSetupDialog() : mPeer({"records=4000"})
    {
        mSource = Connect(mPeer);
        // A constructor cannot use the ASSERT macros, so a failed connection is only noted here
        // and each test asserts mSource again before going on.
        EXPECT_NE(nullptr, mSource);
        if (mSource)
            mRecord.sourceID = mSource->GetID();
        mRecord.memoryFullMode = 0;
        mRecord.interval = 60.0;
        for (std::size_t k = 0; k < 4; ++k)
            mRecord.channelMap[k] = true;
        // Four names against the five channel boxes of the layout; the tests of hidden boxes and
        // of scrolling rest on that difference.
        mRecord.channelNames = {L"Power", L"Line Voltage", L"Line Current", L"Apparent Power"};
        const CWinDialogTemplate* layout = CWinDialogTemplate::Find(GWURemoteSetupDlg::kTemplateID);
        EXPECT_NE(nullptr, layout);
        std::map<int, QPointer<QWidget>> controls;
        if (layout)
            layout->Build(&mWindow, &controls);
    }

    QWidget* Item(int id) { return CWinDialogTemplate::FindControl(&mWindow, id); }
    std::wstring TextOf(int id)
    {
        std::wstring text;
        GDialogs::OSGetControlText(&mWindow, id, &text);
        return text;
    }
    // Asks for the explicit hidden flag, because mWindow is not shown and isVisible would be false
    // for its children whatever the logic did.
    bool Shown(int id) { return !Item(id)->isHidden(); }
    bool Checked(int id) { return qobject_cast<QAbstractButton*>(Item(id))->isChecked(); }
    // The user clicks box i: it toggles, and the window tells the logic.
    void Click(int box)
    {
        // The argument is the box's place on screen, not a channel: once the list is scrolled, the
        // logic adds the offset.
        qobject_cast<QAbstractButton*>(Item(GWURemoteSetupDlg::kFirstChannelBoxID + box))->click();
        mLogic.OnChannelBox(box);
    }
    // The user types the interval.
    void Type(const std::wstring& text)
    {
        qobject_cast<QLineEdit*>(Item(GWURemoteSetupDlg::kIntervalID))->setText(QString::fromStdWString(text));
        // Setting text from code does not count as a user's edit in Qt, so the handler is called
        // by hand.
        mLogic.OnIntervalEdited();
    }
    std::vector<std::string> Since(std::size_t before)
    {
        const std::vector<std::string> all = mPeer.Received();
        // The start is clamped to the log's size, so a count that is too large gives an empty list
        // instead of an iterator past the end.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
    }

    MeterPeer mPeer;
    TestMeter* mSource = nullptr;
    SWURemoteSetupRecord mRecord;
    QWidget mWindow;
    // Declared last and so destroyed first, before the window and the record whose addresses
    // Initialize was given.
    GWURemoteSetupDlg mLogic;
};

TEST_F(WURemoteSetupDialog, OpensWithTheTextsTheMetersCapacityAndTheDurationItGives)
{
    ASSERT_NE(nullptr, mSource);
    mRecord.memoryFullMode = 5;
    // Counted after the connection, so that the commands exchanged while connecting stay out of
    // the comparison below.
    const std::size_t before = mPeer.Received().size();
    mLogic.Initialize(&mWindow, &mRecord);
    EXPECT_FALSE(mLogic.HasFailed());
    EXPECT_EQ(0, mRecord.memoryFullMode) << "an unknown mode opens on stop";
    int selected = -1;
    GDialogs::OSGetCurSel(&mWindow, GWURemoteSetupDlg::kFullMemoryListID, &selected, true);
    EXPECT_EQ(0, selected);
    EXPECT_EQ(3, qobject_cast<QComboBox*>(Item(GWURemoteSetupDlg::kFullMemoryListID))->count());
    EXPECT_EQ(Key(L"ZUZI_WU_RS_OKAY_BUTTON_TITLE"), TextOf(1));
    EXPECT_EQ(Key(L"ZUZI_WU_RS_INFO"), TextOf(GWURemoteSetupDlg::kInfoID));
    EXPECT_EQ(Key(L"ZUZI_WU_RS_INTERVAL_PREFIX"), TextOf(GWURemoteSetupDlg::kIntervalPrefixID));
    EXPECT_EQ(Key(L"ZUZI_WU_RS_CHANNEL_BOX_NAME"), TextOf(GWURemoteSetupDlg::kChannelGroupID));
    EXPECT_EQ(L"60", TextOf(GWURemoteSetupDlg::kIntervalID));

    // 4000 readings over four channels, one every minute.
    EXPECT_EQ(1000u, mLogic.GetCapacity());
    // 1000 readings 60 seconds apart last 60000 seconds, which is 16.67 hours.
    EXPECT_EQ(Filled(L"ZUZI_WU_RS_DURATION_SUMMARY_STOP", L"1000", L"16.67"), TextOf(GWURemoteSetupDlg::kDurationID));
    EXPECT_EQ(GTextUtils::ReplaceAll(Filled(L"ZUZI_WU_RS_SETTINGS_SUMMARY", Key(L"ZUZI_WU_MODEL_PRO"), L"32"),
                                     L"%3%", L"4"),
              TextOf(GWURemoteSetupDlg::kSummaryID));

    // Four names: the fifth box is hidden.
    for (int box = 0; box < 5; ++box)
    {
        const int id = GWURemoteSetupDlg::kFirstChannelBoxID + box;
        EXPECT_EQ(box < 4, Shown(id)) << box;
        if (box < 4)
        {
            EXPECT_TRUE(Checked(id));
            EXPECT_EQ(mRecord.channelNames[static_cast<std::size_t>(box)], TextOf(id));
        }
    }
    const std::vector<std::string> sent = Since(before);
    // Comparing the whole list also shows that opening the dialog writes no channel selection to
    // the meter.
    EXPECT_EQ((std::vector<std::string>{"#N,R,0;\\n\\r", "#L,W,3,I,0,100;\\n\\r"}), sent);

    // The memory-full choice changes the duration's wording.
    qobject_cast<QComboBox*>(Item(GWURemoteSetupDlg::kFullMemoryListID))->setCurrentIndex(2);
    mLogic.OnMemoryFullHandlerPopup();
    EXPECT_EQ(2, mRecord.memoryFullMode);
    EXPECT_EQ(Filled(L"ZUZI_WU_RS_DURATION_SUMMARY_AUTOCONDENSE", L"1000", L"16.67"),
              TextOf(GWURemoteSetupDlg::kDurationID));
    EXPECT_EQ(L"WattsUpRemote.html", GHelp::GetTopicPageName(GWURemoteSetupDlg::kHelpTopic));
}

TEST_F(WURemoteSetupDialog, ScrollingShowsTheLaterChannelsInTheFirstBoxes)
{
    ASSERT_NE(nullptr, mSource);
    mLogic.Initialize(&mWindow, &mRecord);
    // A page of one lets the bar reach the second channel.
    GDialogs::OSSetScrollRange(&mWindow, GWURemoteSetupDlg::kScrollBarID, 0, 3, 1);
    GDialogs::OSSetScrollPosition(&mWindow, GWURemoteSetupDlg::kScrollBarID, 1);
    mLogic.OnScroll();
    EXPECT_EQ(1, mLogic.GetScrollOffset());
    for (int box = 0; box < 5; ++box)
    {
        const int id = GWURemoteSetupDlg::kFirstChannelBoxID + box;
        // With an offset of 1, boxes 0 to 2 hold channels 1 to 3 counted from zero; boxes 3 and 4
        // have no channel left and are hidden.
        EXPECT_EQ(box < 3, Shown(id)) << box;
        if (box < 3)
        {
            EXPECT_EQ(mRecord.channelNames[static_cast<std::size_t>(box + 1)], TextOf(id));
        }
    }
    // Box 0 is now channel 2.
    Click(0);
    EXPECT_FALSE(mRecord.channelMap[1]);
    // The first channel, now scrolled out of view, must keep its setting; a click that ignored the
    // offset would have cleared it.
    EXPECT_TRUE(mRecord.channelMap[0]);
    // Past the channels nothing happens.
    const std::size_t before = mPeer.Received().size();
    // Box 3 plus the offset of 1 is index 4, one past the last channel.
    mLogic.OnChannelBox(3);
    EXPECT_EQ(before, mPeer.Received().size());
}

TEST_F(WURemoteSetupDialog, ChannelChangesGoToTheMeterAndTheCapacityFollows)
{
    ASSERT_NE(nullptr, mSource);
    mLogic.Initialize(&mWindow, &mRecord);
    std::size_t before = mPeer.Received().size();
    Click(0);
    EXPECT_FALSE(mRecord.channelMap[0]);
    // The selection is written before the capacity is read again, since the capacity depends on
    // how many channels are logged.
    EXPECT_EQ((std::vector<std::string>{Selection(",0,1,1", ",1"), "#N,R,0;\\n\\r"}), Since(before));
    // 4000 / 3 is 1333.33, and the fraction of a reading is dropped.
    EXPECT_EQ(1333u, mLogic.GetCapacity()) << "4000 readings over three channels";
    EXPECT_NE(std::wstring::npos, TextOf(GWURemoteSetupDlg::kDurationID).find(L"1333"));

    // The last channel off: nothing is written and OK refuses.
    Click(1);
    Click(2);
    // Taken after two more boxes are cleared, so only the click that empties the selection is
    // measured.
    before = mPeer.Received().size();
    Click(3);
    // The record and the box do change, but the meter keeps the last selection that had a channel
    // in it.
    EXPECT_EQ(before, mPeer.Received().size());
    EXPECT_EQ(0, mRecord.channelMap.CountSelected());
    EXPECT_FALSE(Checked(GWURemoteSetupDlg::kFirstChannelBoxID + 3));
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(mLogic.OnOK());
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_WU_REMOTE_SETUP_NO_CHANNELS_SELECTED")}, boxes.Texts());
    // Refusing OK is not a failure: the user can still choose a channel and go on.
    EXPECT_FALSE(mLogic.HasFailed());
}

TEST_F(WURemoteSetupDialog, IntervalsBelowASecondShowAsWholeSecondsAndBecomeOneOnOK)
{
    ASSERT_NE(nullptr, mSource);
    mRecord.interval = 0.5;
    mLogic.Initialize(&mWindow, &mRecord);
    // Only the display loses the fraction; the record is raised to one second by OnOK.
    EXPECT_EQ(L"0", TextOf(GWURemoteSetupDlg::kIntervalID));
    EXPECT_TRUE(mLogic.OnOK());
    EXPECT_EQ(1.0, mRecord.interval);

    Type(L"30");
    EXPECT_EQ(30.0, mRecord.interval);
    // 1000 readings 30 seconds apart last 30000 seconds, or 8.33 hours.
    EXPECT_EQ(Filled(L"ZUZI_WU_RS_DURATION_SUMMARY_STOP", L"1000", L"8.33"), TextOf(GWURemoteSetupDlg::kDurationID));
    // Not a number: missing until edited again, and OK lets it pass.
    Type(L"soon");
    // NaN is unequal even to itself, so an equality check could not be used here.
    EXPECT_TRUE(std::isnan(mRecord.interval));
    EXPECT_TRUE(mLogic.OnOK());
}

TEST_F(WURemoteSetupDialog, AMeterThatStopsAnsweringIsReportedOnceAtTheNextChannelChange)
{
    ASSERT_NE(nullptr, mSource);
    mLogic.Initialize(&mWindow, &mRecord);
    // Silenced only after Initialize, which needs the meter's replies to succeed.
    mPeer.Silence();
    // Cuts the wait for the missing reply from 2000 ms to 50 ms.
    mSource->mReplyTimeoutMs = 50;
    ScopedMessageBoxLog boxes;
    Click(2);
    EXPECT_TRUE(mLogic.HasFailed());
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_WU_REMOTE_SETUP_FAIL")}, boxes.Texts());

    // Without a meter source at all the dialog fails as it opens, once.
    boxes.Clear();
    SWURemoteSetupRecord orphan = mRecord;
    // No source has the ID 0 here, so the logic finds no meter. The copy leaves mRecord as it was.
    orphan.sourceID = 0;
    GWURemoteSetupDlg logic;
    logic.Initialize(&mWindow, &orphan);
    EXPECT_TRUE(logic.HasFailed());
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_WU_REMOTE_SETUP_FAIL")}, boxes.Texts());
}

TEST_F(WURemoteSetupDialog, TheModalDialogForwardsTheUsersActionsAndEndsWithTheirAnswer)
{
    ASSERT_NE(nullptr, mSource);
    const ScopedUserInterface userInterface(true);
    // Without this flag the test could pass with the action, and every expectation in it, not run
    // at all.
    bool seen = false;
    WhenSetupDialogShows(
        [&](CWinSmartDialog* dialog)
        {
            seen = true;
            EXPECT_EQ(L"Watts Up Remote Setup", dialog->windowTitle().toStdWString());
            for (const int id : {2849, 2850, 2851, 2852, 2853, 2854, 2855, 2856, 2857, 2858, 2859, 2860, 2861,
                                 2862, 2863, 2864, 1, 2, 2153})
                EXPECT_NE(nullptr, dialog->GetDlgItem(id)) << id;
            // 2850 is the first channel box, so 2854 is the fifth, which has no name to show.
            EXPECT_FALSE(dialog->GetDlgItem(2854)->isVisibleTo(dialog));
            const std::size_t before = mPeer.Received().size();
            DialogControls::Click(dialog, 2851);
            // Box 2851 is the second channel, hence the zero in the second field.
            EXPECT_EQ(Selection(",1,0,1", ",1"), Since(before).at(0));
            DialogControls::Type(dialog, GWURemoteSetupDlg::kIntervalID, L"0.25");
            dialog->grab().save(QString::fromStdString(::testing::TempDir() + "wattsup-remote-setup.png"));
            // Control 1 is the OK button; this click ends the modal loop and lets the call below
            // return.
            DialogControls::Click(dialog, 1);
        });
    EXPECT_TRUE(GDialogs::DoWURemoteSetupDlg(&mRecord));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(mRecord.channelMap[1]);
    EXPECT_EQ(1.0, mRecord.interval) << "raised on OK";

    // A meter that stops answering closes it with Cancel.
    ScopedMessageBoxLog boxes;
    seen = false;
    WhenSetupDialogShows(
        [&](CWinSmartDialog* dialog)
        {
            seen = true;
            mPeer.Silence();
            mSource->mReplyTimeoutMs = 50;
            DialogControls::Click(dialog, 2850);
        });
    // The action clicks only a channel box, so the false result comes from the failure itself
    // closing the dialog.
    EXPECT_FALSE(GDialogs::DoWURemoteSetupDlg(&mRecord));
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_WU_REMOTE_SETUP_FAIL")}, boxes.Texts());
}

TEST_F(WURemoteSetupDialog, WithoutUserInterfaceItEndsAsOKWouldAndFailsWithoutAMeter)
{
    ASSERT_NE(nullptr, mSource);
    // With the user interface off, no dialog is shown and nothing has to be queued to answer it.
    const ScopedUserInterface userInterface(false);
    mRecord.interval = 0.5;
    EXPECT_TRUE(GDialogs::DoWURemoteSetupDlg(&mRecord));
    EXPECT_EQ(1.0, mRecord.interval);
    EXPECT_FALSE(GDialogs::DoWURemoteSetupDlg(nullptr));
    mRecord.sourceID = 0;
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(GDialogs::DoWURemoteSetupDlg(&mRecord));
}
