// The data browser's portable half: binding to the main view's dialog, its
// message table (refresh, selection record, edit commands, rename, showing),
// which edit commands it enables, and the main-window model that owns it and
// hands it the application's messages.
#include "DataTestSupport.h"

#include "CWinChildView.h"
#include "CWinDataBrowserDlg.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GDataBrowser.h"
#include "GMainWindow.h"
#include "GMessenger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The dialog's list: what the browser asks of it.
class ListDouble : public CWinDBListBox
{
public:
    // Counts just the calls that pass an empty list, which is how a test sees the list being told
    // to forget its data sets. The ids still go on to the base class, so the list itself behaves
    // as usual.
    void SetDataSetIDs(const std::vector<int>& ids) override
    {
        mForgotten += ids.empty() ? 1 : 0;
        CWinDBListBox::SetDataSetIDs(ids);
    }
    std::vector<int> GetSelectedIDs() const override { return mSelection; }
    void BeginRename(int id) override { mRenamed.push_back(id); }
    // Notes the commit flag before answering, so a refused end of a rename is recorded too.
    // Setting mEndAccepted to false plays a list that refuses.
    bool EndRename(bool commit) override
    {
        mEnded.push_back(commit);
        return mEndAccepted;
    }
    std::vector<int> mSelection;
    int mForgotten = 0;
    std::vector<int> mRenamed;
    std::vector<bool> mEnded;
    bool mEndAccepted = true;
};

// The main view's data browser dialog; records the calls in order.
class DialogDouble : public CWinDataBrowserDlg
{
public:
    // Notes the call and leaves mList alone, so a refresh of this double does not change
    // mForgotten. What the counter shows is what the browser asked of the list directly.
    void UpdateDataBrowser(const SDataBrowserSelection* selection) override
    {
        mCalls.push_back(selection ? "refresh with a record" : "refresh");
    }
    SDataBrowserSelection GetSelectionState() override
    {
        mCalls.push_back("get");
        SDataBrowserSelection selection;
        selection.selected = mSelected;
        selection.expanded = mExpanded;
        return selection;
    }
    // Keeps a copy of the record, because the pointer need not outlive the call. Tests read
    // mRestored afterwards to see what was handed back, while a null record leaves just its entry
    // in mCalls.
    void SetSelectionState(const SDataBrowserSelection* selection) override
    {
        mCalls.push_back(selection ? "restore" : "restore without a record");
        if (selection)
            mRestored.push_back(*selection);
    }
    CWinDBListBox& GetDataList() override { return mList; }

    std::vector<std::string> mCalls;
    std::vector<std::int32_t> mSelected;
    std::vector<std::int32_t> mExpanded;
    std::vector<SDataBrowserSelection> mRestored;
    ListDouble mList;
};

// A data world whose clipboard and copy answer as the test tells and which
// records the edit messages the browser sends it.
class EditWorld : public GDataWorld
{
public:
    using GDataWorld::GDataWorld;
    bool OSIsClipDataAvailable() override { return mClipData; }
    // The three edit messages stop here and do not reach GDataWorld, so the data set and column
    // survive a delete and can serve the next case. Their data must be null or point to a vector
    // of int. Null is noted as an empty vector, so the two look the same in mEdits.
    int Message(int message, void* data) override
    {
        if (message == 109 || message == 112 || message == 113)
        {
            mEdits.emplace_back(message,
                                data ? *static_cast<const std::vector<int>*>(data) : std::vector<int>{});
            return message == 112 ? mCopyResult : 0;
        }
        return GDataWorld::Message(message, data);
    }
    bool mClipData = false;
    // The answer to message 112 alone; 109 and 113 get 0. A test sets -1 to play a copy that
    // failed.
    int mCopyResult = 0;
    std::vector<std::pair<int, std::vector<int>>> mEdits;
};

class BrainWithMainWindow : public TestAppBrain
{
public:
    BrainWithMainWindow() : TestAppBrain(TopLevelObjects::kMainWindow | TopLevelObjects::kTemporaryObjects) {}
};

// The main frame with its active view and the view's data browser dialog,
// then the brain with its main-window model (which makes the browser) and a
// data world holding the data set "Run 1" with the column "Time".
class DataBrowser : public ::testing::Test
{
protected:
    // The order matters: the browser binds to the dialog when the brain makes its main-window
    // model, so the frame, its active view and the dialog pointer must be in place before the
    // brain is built.
    DataBrowser()
    {
        GFileIO::InitTagTypes();
        mFrame = std::make_unique<CWinMainFrame>();
        mFrame->SetActiveView(new CWinChildView(mFrame.get()));
        CWinTarn::GetApp()->SetMainFrame(mFrame.get());
        CWinChildView::sDataBrowser = &mDialog;
        mBrain = std::make_unique<BrainWithMainWindow>();
        // The world, data set and column are put into their parents with InsertObject, and the
        // fixture keeps plain pointers that it does not delete. A test that resets mBrain should
        // not use them afterwards.
        mWorld = new EditWorld(mBrain.get());
        mBrain->InsertObject(mWorld, 0, false);
        mDataSet = mWorld->CreateDataSet(L"Run 1");
        mColumn = new GColumn(mDataSet);
        mDataSet->InsertObject(mColumn, 0, false);
        mBrowser = mBrain->GetDataBrowser();
    }
    // The brain goes first, while the dialog and frame its browser is bound to still exist. Then
    // the two global pointers are cleared, since they outlive the fixture and would otherwise
    // point at destroyed objects when the next test starts.
    ~DataBrowser() override
    {
        mBrain.reset();
        CWinChildView::sDataBrowser = nullptr;
        CWinTarn::GetApp()->SetMainFrame(nullptr);
    }

    // Shows the window directly instead of through the browser, then empties the record of calls.
    // A test that starts with this has a visible dialog, whose selection the browser will read,
    // and sees just the calls it causes itself.
    void ShowDialog()
    {
        mDialog.show();
        mDialog.mCalls.clear();
    }
    int Send(int message, void* data = nullptr) { return mBrowser->Message(message, data); }

    // Declared before the frame and the brain, so it is destroyed after both.
    DialogDouble mDialog;
    std::unique_ptr<CWinMainFrame> mFrame;
    std::unique_ptr<BrainWithMainWindow> mBrain;
    EditWorld* mWorld;
    GDataSet* mDataSet;
    GColumn* mColumn;
    GDataBrowser* mBrowser;
};

using Calls = std::vector<std::string>;

TEST_F(DataBrowser, IsObjectEightOfTheMainWindowAndBindsTheViewsDialog)
{
    ASSERT_NE(nullptr, mBrowser);
    EXPECT_EQ(8, mBrowser->GetID());
    EXPECT_EQ(mBrowser, mBrain->GetMainWindow()->GetDataBrowser());
    EXPECT_EQ(&mDialog, mBrowser->GetPlatformWindow());

    // Without a main frame there is no dialog: nothing is shown or refreshed
    // and the selection stays empty.
    mBrain.reset();
    // sDataBrowser still points to the dialog here, so the null main frame alone is what leaves
    // the new browser unbound. The brain has to be built anew because the old browser was already
    // bound.
    CWinTarn::GetApp()->SetMainFrame(nullptr);
    mBrain = std::make_unique<BrainWithMainWindow>();
    GDataBrowser* unbound = mBrain->GetDataBrowser();
    EXPECT_EQ(nullptr, unbound->GetPlatformWindow());
    for (int message : {164, 172, 85, 120, 121, 581})
        EXPECT_EQ(0, unbound->Message(message, nullptr));
    EXPECT_FALSE(unbound->OSIsVisible());
    SDataBrowserSelection selection;
    unbound->Message(117, &selection);
    // Both the record's id lists and its numbers are filled in by the browser when there is no
    // dialog to ask; -1 marks that case, where a visible dialog gives 0.
    EXPECT_EQ(-1, selection.firstNumber);
    EXPECT_TRUE(mDialog.mCalls.empty());
    EXPECT_EQ(0, mDialog.mList.mForgotten);
}

TEST_F(DataBrowser, TheSelectionComesFromTheDialogOnlyWhileItShows)
{
    // The dialog has a selection to give from the start, so an empty answer while it is hidden
    // proves that the browser did not take it over.
    mDialog.mSelected = {mColumn->GetID()};
    mDialog.mExpanded = {mDataSet->GetID()};
    SDataBrowserSelection hidden;
    // A leftover id shows that the browser empties the record it is given, rather than leaving it
    // untouched.
    hidden.selected = {99};
    EXPECT_EQ(0, Send(117, &hidden));
    EXPECT_TRUE(hidden.selected.empty());
    EXPECT_TRUE(hidden.expanded.empty());
    EXPECT_EQ(-1, hidden.firstNumber);
    EXPECT_EQ(-1, hidden.secondNumber);

    ShowDialog();
    SDataBrowserSelection shown;
    // Through the application, as the data commands ask for it.
    GMessenger::SendMessage(117, &shown);
    EXPECT_EQ(std::vector<std::int32_t>{mColumn->GetID()}, shown.selected);
    EXPECT_EQ(std::vector<std::int32_t>{mDataSet->GetID()}, shown.expanded);
    EXPECT_EQ(0, shown.firstNumber);
    EXPECT_EQ(0, shown.secondNumber);
}

TEST_F(DataBrowser, RefreshingRestoringAndShowing)
{
    ShowDialog();
    mDialog.mSelected = {mColumn->GetID()};
    SDataBrowserSelection record;
    record.selected = {mDataSet->GetID()};
    struct Case
    {
        int message;
        void* data;
        Calls calls;
    };
    // The calls are compared in order. For 120 the selection must be taken before the refresh and
    // restored after it, or the refresh could lose it. An empty list means the dialog itself is
    // not called, as with 121, which goes to the dialog's list instead.
    const Case cases[] = {
        {85, nullptr, {"refresh"}},
        {174, nullptr, {"refresh"}},
        {120, nullptr, {"get", "refresh", "restore"}},
        {118, &record, {"restore"}},
        // The browser's show refreshes even when the window shows already.
        {164, nullptr, {"refresh", "restore without a record"}},
        {24, nullptr, {}},
        {573, nullptr, {}},
        {121, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        mDialog.mCalls.clear();
        mDialog.mRestored.clear();
        EXPECT_EQ(0, Send(c.message, c.data));
        EXPECT_EQ(c.calls, mDialog.mCalls);
    }
    // 120 gives back what it took; 121 lets the list forget its data sets.
    mDialog.mRestored.clear();
    // Sent once more because the loop clears mRestored before each case, so nothing is left of the
    // 120 it sent.
    Send(120);
    ASSERT_EQ(1u, mDialog.mRestored.size());
    EXPECT_EQ(std::vector<std::int32_t>{mColumn->GetID()}, mDialog.mRestored[0].selected);
    // The counter is not reset within the test, so 1 means that the single 121 in the loop emptied
    // the list and that none of the other messages did, the repeated 120 included.
    EXPECT_EQ(1, mDialog.mList.mForgotten);

    // Showing refreshes and restores even when the window shows already.
    mDialog.mCalls.clear();
    mBrowser->Show();
    EXPECT_EQ((Calls{"refresh", "restore without a record"}), mDialog.mCalls);
    EXPECT_TRUE(mDialog.isVisible());
}

// Starts with the dialog hidden, so the first 172 shows it and the second hides it again. 164 and
// 165 then show and hide it whatever toggling came before.
TEST_F(DataBrowser, ShowingAndHidingByMessage)
{
    EXPECT_EQ(0, Send(172));
    EXPECT_TRUE(mDialog.isVisible());
    EXPECT_EQ((Calls{"refresh", "restore without a record"}), mDialog.mCalls);
    EXPECT_EQ(0, Send(172));
    EXPECT_FALSE(mDialog.isVisible());
    EXPECT_EQ(0, Send(164));
    EXPECT_TRUE(mDialog.isVisible());
    EXPECT_EQ(0, Send(165));
    EXPECT_FALSE(mDialog.isVisible());
}

TEST_F(DataBrowser, SelectingOneObjectShowsTheHiddenWindow)
{
    mDialog.mSelected = {mDataSet->GetID()};
    mDialog.mExpanded = {mDataSet->GetID()};
    // Message 119 takes a pointer to one int id, not a selection record.
    int id = mColumn->GetID();
    EXPECT_EQ(0, Send(119, &id));
    EXPECT_TRUE(mDialog.isVisible());
    // Shown directly, not through the refreshing show.
    EXPECT_EQ((Calls{"get", "restore"}), mDialog.mCalls);
    // The restored record is the dialog's own with the selected ids replaced: {data set} becomes
    // {column}, while the expanded data set stays expanded. Building a fresh record instead would
    // collapse the tree.
    ASSERT_EQ(1u, mDialog.mRestored.size());
    EXPECT_EQ(std::vector<std::int32_t>{id}, mDialog.mRestored[0].selected);
    EXPECT_EQ(std::vector<std::int32_t>{mDataSet->GetID()}, mDialog.mRestored[0].expanded);
    EXPECT_EQ(0, mDialog.mRestored[0].firstNumber);
}

TEST_F(DataBrowser, EndingEditsEndsAnOpenRenameWithItsTextAndOpensNone)
{
    // 581 comes before every command and whenever the list takes the focus:
    // an editor opened by it would stand over the selection every time.
    mDialog.mList.mSelection = {mColumn->GetID(), mDataSet->GetID()};
    EXPECT_EQ(0, Send(581));
    EXPECT_EQ(std::vector<bool>{true}, mDialog.mList.mEnded);
    EXPECT_TRUE(mDialog.mList.mRenamed.empty());

    // The list now refuses to end the rename. The browser must still ask with commit set and must
    // not open another editor; mEnded is not cleared, so it holds the entries of both sends.
    mDialog.mList.mEndAccepted = false;
    Send(581);
    EXPECT_EQ((std::vector<bool>{true, true}), mDialog.mList.mEnded);
    EXPECT_TRUE(mDialog.mList.mRenamed.empty());
}

TEST_F(DataBrowser, EditCommandsGoToTheDataWorld)
{
    ShowDialog();
    const std::vector<int> selected = {mColumn->GetID()};
    mDialog.mSelected = {mColumn->GetID()};
    using Edits = std::vector<std::pair<int, std::vector<int>>>;
    struct Case
    {
        int message;
        int copyResult;
        Edits edits;
        bool refreshed;
    };
    // Cut is a copy followed by a delete: 13 sends 112 and then 109, both with the selected ids.
    // With a copy result of -1 it stops after 112, so mEdits holds one entry and no refresh
    // follows. Copy and paste do not refresh the dialog here; delete and cut do so once.
    const Case cases[] = {
        {14, 0, {{112, selected}}, false},
        {15, 0, {{113, {}}}, false},
        {21, 0, {{109, selected}}, true},
        {13, 0, {{112, selected}, {109, selected}}, true},
        // What could not be copied is not cut.
        {13, -1, {{112, selected}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        mWorld->mEdits.clear();
        mWorld->mCopyResult = c.copyResult;
        mDialog.mCalls.clear();
        EXPECT_EQ(0, Send(c.message));
        EXPECT_EQ(c.edits, mWorld->mEdits);
        EXPECT_EQ(c.refreshed, std::count(mDialog.mCalls.begin(), mDialog.mCalls.end(), "refresh") == 1);
    }

    // Deleting with nothing selected still asks the data world.
    mDialog.mSelected.clear();
    mWorld->mEdits.clear();
    Send(21);
    EXPECT_EQ((Edits{{109, {}}}), mWorld->mEdits);
}

TEST_F(DataBrowser, EnablingOfTheEditCommands)
{
    GDataSet* fft = mWorld->CreateDataSet(L"FFT");
    // These two data sets are the ones that may not be deleted, one marked as FFT and one as
    // latest. "Run 1" from the fixture carries neither mark.
    fft->SetFFT(true);
    auto* fftColumn = new GColumn(fft);
    fft->InsertObject(fftColumn, 0, false);
    GDataSet* latest = mWorld->CreateDataSet(L"Latest");
    latest->SetLatest(true);
    ShowDialog();

    struct Case
    {
        const char* what;
        std::vector<std::int32_t> selected;
        bool clipData;
        bool cut;
        bool paste;
        bool del;
    };
    // Cut and copy need just a selection, paste follows the clipboard, and delete needs at least
    // one deletable object. A column counts as its data set does, so the FFT column cannot be
    // deleted. In the last case the latest run alone would disable delete, but the column of "Run
    // 1" beside it enables it.
    const Case cases[] = {
        {"nothing selected", {}, false, false, false, false},
        {"a column of a deletable data set", {mColumn->GetID()}, false, true, false, true},
        {"a deletable data set", {mDataSet->GetID()}, true, true, true, true},
        {"a column of an FFT data set", {fftColumn->GetID()}, false, true, false, false},
        {"the latest run", {latest->GetID()}, false, true, false, false},
        {"one deletable among others", {latest->GetID(), mColumn->GetID()}, false, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mDialog.mSelected = c.selected;
        mWorld->mClipData = c.clipData;
        EXPECT_EQ(c.cut, mBrowser->IsEnabledForMessage(13));
        EXPECT_EQ(c.cut, mBrowser->IsEnabledForMessage(14));
        EXPECT_EQ(c.paste, mBrowser->IsEnabledForMessage(15));
        EXPECT_EQ(c.del, mBrowser->IsEnabledForMessage(21));
        EXPECT_TRUE(mBrowser->IsEnabledForMessage(24));
        EXPECT_FALSE(mBrowser->IsEnabledForMessage(16));
    }
    // Hidden, the browser has no selection.
    mDialog.hide();
    // The selection is set after hiding, so the commands are disabled because of the hidden window
    // and not for want of selected ids.
    mDialog.mSelected = {mColumn->GetID()};
    EXPECT_FALSE(mBrowser->IsEnabledForMessage(14));
    EXPECT_FALSE(mBrowser->IsEnabledForMessage(21));
}

// Sends to the main-window model instead of the browser and expects the same dialog calls as a
// direct send. Each list holds one round of calls, so a message handed on twice would fail.
TEST_F(DataBrowser, TheMainWindowHandsOnTheApplicationsMessages)
{
    GMainWindow* model = mBrain->GetMainWindow();
    struct Case
    {
        int message;
        Calls calls;
    };
    const Case cases[] = {
        {174, {"refresh"}},
        {120, {"get", "refresh", "restore"}},
        {85, {"refresh"}}, // offered to the children, then the browser
    };
    ShowDialog();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        mDialog.mCalls.clear();
        EXPECT_EQ(0, model->Message(c.message, nullptr));
        EXPECT_EQ(c.calls, mDialog.mCalls);
    }
    model->Message(172, nullptr);
    EXPECT_FALSE(mDialog.isVisible());
    mDialog.mList.mSelection = {mColumn->GetID()};
    // The dialog was hidden by the 172 just before, yet the open rename is still ended: 581 does
    // not depend on the window showing, unlike the reading of the selection.
    model->Message(581, nullptr);
    EXPECT_EQ(std::vector<bool>{true}, mDialog.mList.mEnded);
}

// Send passes null data by default. For these three messages that is a broken precondition and
// asserts, whereas 85, 120 or 164 carry no data and accept null.
TEST_F(DataBrowser, SelectionMessagesNeedARecord)
{
    EXPECT_ASSERTION(Send(117), "GDataBrowser::Message");
    EXPECT_ASSERTION(Send(118), "GDataBrowser::Message");
    EXPECT_ASSERTION(Send(119), "GDataBrowser::Message");
}
} // namespace
