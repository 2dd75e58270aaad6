// The main frame's command map: the messages the commands send and how they
// prepare, paste, quit and print, the dynamic lists of the menu bar with
// their choosers, and opening a recent file.
#include "BrainFixture.h"

#include "COwnerDrawMenu.h"
#include "CWinChildView.h"
#include "CWinDataBrowserDlg.h"
#include "CWinFileDialogs.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "DialogDoubles.h"
#include "FakeSoundOutput.h"
#include "GColumn.h"
#include "GDataBrowser.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIGraph.h"
#include "GUIMeter.h"
#include "GUIObject.h"
#include "GUITable.h"
#include "GUIText.h"
#include "GXEdit.h"
#include "ModalDialogs.h"
#include "PlatformMeasureItem.h"
#include "SPrintOptions.h"
#include "SSelectNamesDlgData.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPoint>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Labels are compared with the text the key gives at run time, so the tests do not depend on the
// wording of the interface texts.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The brain records this message and answers it without passing it on. Posted before a command, it
// shows whether the command delivered the waiting messages, and when.
constexpr int kQueued = 9901;

// A brain that lists its messages with their data; the messages it is told
// to keep go no further.
class RecordingBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // Recording comes before anything else, so a message that is kept, or that ends in an
    // exception, is listed too. Messages the base class sends while handling one appear after it.
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        mData.push_back(data);
        // The text is copied at once, because the pointer in mData may no longer be good after the
        // call.
        if (message == 195 || message == 194)
            mNames.push_back(*static_cast<std::wstring*>(data));
        // Message 127 without data is the Open command that asks for a file; "(asked)" keeps it
        // apart from one that names a path.
        if (message == 127)
            mOpened.push_back(data ? static_cast<GFileRef*>(data)->GetPath() : L"(asked)");
        if (message == 66 && data)
            mColumns = *static_cast<std::vector<int>*>(data);
        // These messages must carry an int: the pointer is read without a test for null.
        if (message == 416 || message == 595 || message == 70 || message == 71 || message == 65)
            mValues.push_back(*static_cast<int*>(data));
        // This stands before the test for kept messages, so a printing test can list 136 as kept
        // and still have it throw.
        if (message == 136 && mThrowOnPrint)
            throw std::runtime_error("printer gone");
        // A kept message is answered with 0 and never reaches the real brain, so the command's
        // message can be checked without its effect.
        if (message == kQueued || std::find(mKept.begin(), mKept.end(), message) != mKept.end())
            return 0;
        return GApplicationBrain::Message(message, data);
    }
    // Filled by each test after Recording(). A message not listed here, such as 581, has its real
    // effect.
    std::vector<int> mKept;
    std::vector<int> mMessages;
    // The raw pointers serve for comparison with null only; what they point to may be gone by
    // then, hence the copies below.
    std::vector<void*> mData;
    std::vector<std::wstring> mNames;
    std::vector<std::wstring> mOpened;
    std::vector<int> mValues;
    std::vector<int> mColumns;
    bool mThrowOnPrint = false;
};

class MainFrameCommands : public BrainFixture
{
protected:
    // The file dialog's answerer is set through a static function and may hold references to a
    // test's local variables, so it is cleared here. The brain goes while the frame in the base
    // fixture still exists.
    ~MainFrameCommands() override
    {
        CWinFileDialogs::SetAnswerer({});
        DeleteBrain();
    }
    RecordingBrain& Recording()
    {
        // The brain is made before the frame's OnCreate(). EXPECT is used because GoogleTest's
        // ASSERT macros cannot stand in a function that returns a value.
        RecordingBrain& brain = MakeBrainOf<RecordingBrain>();
        EXPECT_EQ(0, mFrame->OnCreate());
        return brain;
    }
    // The data set "name", shown in the data browser and visible or not.
    GDataSet* AddDataSet(const std::wstring& name, bool visible)
    {
        GDataSet* set = Brain().GetDataWorld()->CreateDataSet(name);
        EXPECT_NE(nullptr, set);
        set->SetName(name);
        set->SetShowInDataBrowser(true);
        // A set that is not visible is what the "show data set" popup lists, so tests of that
        // popup pass false here.
        set->SetVisible(visible);
        return set;
    }
    COwnerDrawMenu* Popup(const wchar_t* key)
    {
        // The submenu is looked up by its displayed text. Callers assert the result before use, as
        // a label that is not found leaves nothing to test.
        return CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(key));
    }
    // The first name the sort popup listed, null when it listed none.
    const std::wstring* GetListedSortName()
    {
        // A popup's remembered list is asked for by the command of its first entry, here 3624. The
        // pointer returned leads into that list, so it holds only until the popup is filled again.
        const std::vector<std::wstring>* names = mFrame->GetListedNames(3624);
        return names && !names->empty() ? &names->front() : nullptr;
    }
    static std::vector<int> Commands(const COwnerDrawMenu& menu)
    {
        // The IDs come in menu order, so one comparison checks both which entries there are and
        // how they are arranged.
        std::vector<int> ids;
        for (const COwnerDrawMenuItem& record : menu.GetRecords())
            ids.push_back(static_cast<int>(record.command));
        return ids;
    }
};

// Each case compares the whole list of messages, so an extra preparation, a missing one or a
// different order fails it.
TEST_F(MainFrameCommands, EachCommandPreparesAsItsEntrySaysAndSendsItsMessage)
{
    RecordingBrain& brain = Recording();
    // With these messages kept, no case saves, opens or changes anything that a later case would
    // meet. 581 is not among them and is really carried out.
    brain.mKept = {126, 127, 130, 131, 28, 26, 365, 24, 416, 473, 62};
    constexpr int E = 581; // ending the local edits
    const struct
    {
        const char* name;
        int id;
        std::vector<int> messages;
        // False for the two commands that leave the waiting messages in the queue; for them the
        // marker must not appear.
        bool delivers;
    } cases[] = {
        {"New", 4316, {E, 126}, true},
        {"Open asks for the file", 4317, {E, 127}, true},
        {"Save keeps the edit", 4341, {130}, true},
        {"Save As keeps the edit", 4342, {131}, true},
        {"Bold keeps the edit", 3653, {28}, true},
        {"Strike ends it", 3669, {E, 26}, true},
        {"Select All keeps it", 3668, {24}, true},
        {"Analyze-all graphs without preparing", 3575, {365}, false},
        {"Match graphs", 3098, {E, 365}, true},
        {"Going to a page", 5658, {416}, false},
        {"Prediction, off so far", 3100, {E, 473}, true},
        {"New data set", 3599, {E, 62}, true},
    };
    const int brainID = brain.GetID();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A case that does not deliver leaves its marker in the queue. Emptying the queue first
        // keeps that marker from arriving in the next case, which would then see two.
        GMessenger::DeliverAllPendingMessages();
        GMessenger::PostMessageToObject(brainID, kQueued, __func__, __FILE__, __LINE__);
        // Cleared after the delivery above, so a marker left by an earlier case is not counted in
        // this one.
        brain.mMessages.clear();
        brain.mData.clear();
        EXPECT_TRUE(mFrame->OnCommand(c.id));
        std::vector<int> expected;
        // The marker must come first, since delivery precedes the other preparations: "New" gives
        // 9901, 581, 126, while going to a page gives 416 alone.
        if (c.delivers)
            expected.push_back(kQueued);
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(expected, brain.mMessages);
        // Going to a page names the page; a new data set asks for its set.
        EXPECT_EQ(nullptr, brain.mData.empty() || c.id == 5658 || c.id == 3599 ? nullptr : brain.mData.back());
    }
    GMessenger::DeliverAllPendingMessages();
    EXPECT_FALSE(mFrame->OnCommand(57000)) << "no handler claims an unknown ID";
}

TEST_F(MainFrameCommands, TheAcceleratorsAndMenuItemsReachTheCommandMap)
{
    RecordingBrain& brain = Recording();
    brain.mKept = {126, 130};
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(mFrame->TranslateFrameAccelerators(&press));
    // Searched for in the list, not taken from its end, because the command's preparation is
    // recorded as well.
    EXPECT_NE(brain.mMessages.end(), std::find(brain.mMessages.begin(), brain.mMessages.end(), 126));
    // The four-letter menu code is turned into the command ID, so this covers the way from a menu
    // item to the message.
    mFrame->OnMenuCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"FSav"), -1);
    EXPECT_EQ(130, brain.mMessages.back());
}

// A table whose cell edit is open or not, as the test says.
class EditedTable : public GUITable
{
public:
    // Only the answer to whether an edit is open is replaced; no editor is opened, so the test
    // does not depend on how a cell edit starts.
    EditedTable(GStdObject* parent, bool editing) : GUITable(parent), mEditing(editing) {}
    bool IsLocalEditActive() const override { return mEditing; }

private:
    bool mEditing;
};

TEST_F(MainFrameCommands, PasteTypesTheTableKeyFirstOnlyWhileATableCellIsEdited)
{
    RecordingBrain& brain = Recording();
    // Kept, so that neither the key nor the paste changes the table that the case has just set up.
    brain.mKept = {15, 595};
    GPage* page = brain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    // Escape ends an open cell edit first; without one it would take the
    // table's chosen cells away, and the paste would have nowhere to go.
    const struct
    {
        const char* name;
        int type;
        bool editing;
        std::vector<int> messages;
    } cases[] = {{"a table editing a cell", 73, true, {595, 15}},
                 {"a table with a cell chosen", 73, false, {15}},
                 {"a graph", 70, false, {15}}};
    GUIObject* selected = nullptr;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Objects of earlier cases stay on the page. Without this the first selected object would
        // still be the old one, and the assertion below would stop the test.
        if (selected)
            selected->SetSelected(false);
        // The table double is used for both table cases, so the only difference between them is
        // the answer to IsLocalEditActive().
        selected = c.type == 73
                       ? new EditedTable(page, c.editing)
                       : dynamic_cast<GUIObject*>(brain.GetDocument()->CreateGUIObjectOfType(c.type, page));
        ASSERT_NE(nullptr, selected);
        ASSERT_TRUE(page->InsertObject(selected, 0, false));
        selected->SetSelected(true);
        // The paste decides by the selected object, so the case means something only if that is
        // the object just made.
        ASSERT_EQ(selected, brain.GetFirstSelectedObject());
        brain.mMessages.clear();
        brain.mValues.clear();
        mFrame->OnCommand(3662);
        EXPECT_EQ(c.messages, brain.mMessages);
        // The 6 is the value message 595 carries. Without an open edit 595 is not sent, and no
        // value is recorded.
        EXPECT_EQ(c.editing ? std::vector<int>{6} : std::vector<int>{}, brain.mValues);
    }
}

TEST_F(MainFrameCommands, PasteWithoutABrainOrPageDoesNothing)
{
    // The frame is created directly, because Recording() would also make the brain that must be
    // absent here.
    ASSERT_EQ(0, mFrame->OnCreate());
    ASSERT_EQ(nullptr, GetAppBrain());
    // Both ways in are tried: the handler itself, and the menu command that leads to it.
    mFrame->OnEditPaste();
    mFrame->OnMenuCommand(3662, -1);
    SUCCEED() << "no brain, no paste, no end of the program";
}

TEST_F(MainFrameCommands, QuitWithARefusingDocumentLeavesTheKeysWorking)
{
    RecordingBrain& brain = Recording();
    brain.mKept = {126};
    // A modified document makes quitting ask about the changes; the double then answers that
    // question with 2, the refusal.
    brain.GetDocument()->SetModified(true);
    // The count is taken before the attempt to quit, so a table that was rebuilt with fewer keys
    // would show as well as one that was lost.
    const std::size_t keys = mFrame->GetAcceleratorKeys().size();
    ScopedDialogDouble cancel(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 2; });
    mFrame->OnCommand(4294);
    EXPECT_EQ(1, cancel.Calls());
    EXPECT_EQ(&brain, GetAppBrain());
    // Message 1 must not go out once the user has refused, and the brain must still be the
    // application's.
    EXPECT_EQ(brain.mMessages.end(), std::find(brain.mMessages.begin(), brain.mMessages.end(), 1));
    EXPECT_TRUE(mFrame->HasAcceleratorTable());
    EXPECT_EQ(keys, mFrame->GetAcceleratorKeys().size());
    // A key press is put through at the end, since a table can be present and still not work.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(mFrame->TranslateFrameAccelerators(&press));
    EXPECT_EQ(126, brain.mMessages.back());
}

// The flag that holds back screen drawing is static, so a print command that left it set would
// stop drawing for every later use. It is checked after a printing, a cancel and an exception.
TEST_F(MainFrameCommands, PrintingAsksForTheOptionsWhenWantedAndShowsTheScreenAgainOnEveryExit)
{
    RecordingBrain& brain = Recording();
    brain.mKept = {136, 162, 163};
    const struct
    {
        const char* name;
        int id;
        bool always;
        bool answer;
        int message; // 0: nothing sent
        int asked;
    } cases[] = {
        {"print, options confirmed", 4331, true, true, 136, 1},
        {"print, options cancelled", 4331, true, false, 0, 1},
        {"the framework's print", 57607, false, false, 136, 0},
        {"data table", 4338, true, true, 162, 1},
        {"graph, cancelled", 4336, true, false, 0, 1},
        {"graph, not asked", 4336, false, false, 163, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The preference alone decides whether the dialog appears: with it on, the double is
        // called once, and with it off, not at all.
        brain.GetPreferences()->mPrintOptions.mAlwaysShowDialog = c.always;
        ScopedDialogDouble options(&GDialogs::DoPrintOptionsDlg, [&](SPrintOptions*) { return c.answer; });
        brain.mMessages.clear();
        // The framework's own print command, 57607, must lead to the same message 136 as the
        // menu's 4331.
        mFrame->OnCommand(c.id);
        EXPECT_EQ(c.asked, options.Calls());
        const bool sent = c.message && std::find(brain.mMessages.begin(), brain.mMessages.end(), c.message) !=
                                           brain.mMessages.end();
        EXPECT_EQ(c.message != 0, sent);
        EXPECT_FALSE(CWinChildView::sSuppressScreenDraw);
    }
    // A printing that fails by an exception brings the screen back too.
    brain.GetPreferences()->mPrintOptions.mAlwaysShowDialog = false;
    // The double throws from within the message, in the middle of the printing, although 136 is on
    // the list of kept messages.
    brain.mThrowOnPrint = true;
    // The exception has to leave OnFilePrint(): the flag is reset on the way out, but the error is
    // not swallowed.
    EXPECT_THROW(mFrame->OnFilePrint(), std::runtime_error);
    EXPECT_FALSE(CWinChildView::sSuppressScreenDraw);
}

TEST_F(MainFrameCommands, DataSetPopupsListTwentyNamesThenTheMoreEntry)
{
    RecordingBrain& brain = Recording();
    COwnerDrawMenu* show = Popup(L"ZUZI_MENU_DATA_SHOW_DATASET");
    ASSERT_NE(nullptr, show);
    std::vector<std::wstring> names;
    // The popup is updated after each new set, so the same menu is filled 21 times; entries left
    // from an earlier filling would make the lists too long.
    for (int n = 1; n <= 21; ++n)
    {
        names.push_back(L"Hidden " + std::to_wstring(n));
        AddDataSet(names.back(), false);
        mFrame->OnUpdateDataShowDataSet01();
        // Only the two sides of the limit are checked: 20 names that just fit, and 21, where the
        // More entry appears.
        if (n != 20 && n != 21)
            continue;
        SCOPED_TRACE(n);
        std::vector<int> expected;
        // The names take commands 3601 to 3620 in order, and the More entry follows with 3621.
        for (int i = 0; i < 20; ++i)
            expected.push_back(3601 + i);
        if (n == 21)
            expected.push_back(3621);
        EXPECT_EQ(expected, Commands(*show));
        for (int i = 0; i < show->GetMenuItemCount(); ++i)
            EXPECT_TRUE(show->IsEnabled(i)) << i;
        // With 20 sets the last entry is the name "Hidden 20", which is names[19]; with 21 the
        // extra name is not listed and More stands in its place.
        EXPECT_EQ(n == 21 ? Key(L"ZUZI_MORE") : names[19], show->GetRecords().back().label);
    }
    // An entry shows its data set.
    brain.mKept = {195};
    // An entry's place is its command minus 3601, so 3605 is the fifth name.
    mFrame->OnCommand(3601 + 4);
    EXPECT_EQ((std::vector<std::wstring>{L"Hidden 5"}), brain.mNames);

    // No deletable data set: one grey entry.
    brain.GetDataWorld()->DeleteAllDataSets();
    COwnerDrawMenu* remove = Popup(L"ZUZI_MENU_DATA_DELETE_DATASET");
    ASSERT_NE(nullptr, remove);
    mFrame->OnUpdateDataDeleteDataSet01();
    // The grey entry fills the popup when there is nothing to list, so it holds one item and not
    // none. Its label is the general "no item" text.
    ASSERT_EQ(1, remove->GetMenuItemCount());
    EXPECT_EQ(3549, static_cast<int>(remove->GetRecords()[0].command));
    EXPECT_EQ(Key(L"ZUZI_MENU_NO_ITEM"), remove->GetRecords()[0].label);
    EXPECT_FALSE(remove->IsEnabled(0));
}

TEST_F(MainFrameCommands, AnEntryPastTheListItsMenuShowedDoesNothing)
{
    RecordingBrain& brain = Recording();
    ASSERT_NE(nullptr, brain.GetDataWorld()->AddNewColumn(AddDataSet(L"Run A", false)->GetName(), L"Time"));
    mFrame->OnUpdateDataShowDataSet01();
    brain.mKept = {195};
    // One set is listed, so 3601 is the only entry filled. 3602 is just past the end and 3620 is
    // the last command of the range; neither may read beyond the list.
    mFrame->OnCommand(3602);
    mFrame->OnCommand(3601 + 19);
    EXPECT_TRUE(brain.mNames.empty());
    mFrame->OnCommand(3601);
    EXPECT_EQ((std::vector<std::wstring>{L"Run A"}), brain.mNames);

    // A sort or options entry whose data set went since is passed over.
    mFrame->OnUpdateDataSortDataSet01();
    mFrame->OnUpdateDataDataSetOptions01();
    ASSERT_NE(nullptr, GetListedSortName());
    // The sets go without another update, so the popups still remember a name that no longer leads
    // to a data set.
    brain.GetDataWorld()->DeleteAllDataSets();
    brain.mMessages.clear();
    mFrame->OnCommand(3624);
    mFrame->OnCommand(3502);
    // Each command sends its preparation 581 and stops there: the sort message 70 is not sent for
    // a set that cannot be found.
    EXPECT_EQ((std::vector<int>{581, 581}), brain.mMessages) << "only the preparations";
}

TEST_F(MainFrameCommands, TheMoreEntryOpensTheChooserOnTheFirstNameWithoutRoom)
{
    RecordingBrain& brain = Recording();
    brain.mKept = {195, 573, 70};
    std::vector<std::wstring> names;
    for (int n = 1; n <= 25; ++n)
    {
        names.push_back(L"Set " + std::to_wstring(n));
        AddDataSet(names.back(), false);
    }
    // Declared outside the blocks, so the copy of the dialog's data can still be checked after the
    // dialog has returned.
    SSelectNamesDlgData seen;
    {
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* data)
                                  {
                                      // Copied before the names are replaced, so "seen" holds what
                                      // was offered and not what was chosen.
                                      seen = *data;
                                      data->names = {L"Set 2", L"Set 21", L"Set 24"};
                                      return true;
                                  });
        mFrame->OnCommand(3621);
        EXPECT_EQ(1, choose.Calls());
    }
    EXPECT_EQ(names, seen.names);
    // The popup has room for 20 names, so the chooser starts on index 20, "Set 21", the first name
    // the popup could not show.
    EXPECT_EQ(std::vector<int>{20}, seen.preselected);
    EXPECT_TRUE(seen.allowSeveral) << "\"Select Items\"";
    EXPECT_EQ(121, seen.helpTopic);
    std::wstring title;
    GTextUtils::FindStringByKey(L"ZUZI_CHOOSE_SHOW_DATASET", &title);
    EXPECT_EQ(title, seen.title);
    // Message 195 goes out once for each chosen name, and 573 follows once after the last, however
    // many were chosen.
    EXPECT_EQ((std::vector<int>{195, 195, 195, 573}), brain.mMessages);
    EXPECT_EQ((std::vector<std::wstring>{L"Set 2", L"Set 21", L"Set 24"}), brain.mNames);

    // Cancel does nothing; the sort chooser takes one name only.
    brain.mMessages.clear();
    {
        ScopedDialogDouble cancel(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
        mFrame->OnCommand(3621);
        // 3644 opens the chooser of the sort popup. Both choosers are cancelled here, and neither
        // may send even a preparation.
        mFrame->OnCommand(3644);
    }
    EXPECT_TRUE(brain.mMessages.empty());
    {
        ScopedDialogDouble sort(&GDialogs::DoSelectNamesDlg,
                                [&](SSelectNamesDlgData* data)
                                {
                                    seen = *data;
                                    data->names = {L"Set 3"};
                                    return true;
                                });
        mFrame->OnCommand(3644);
    }
    EXPECT_FALSE(seen.allowSeveral) << "\"Select One Item\"";
    EXPECT_EQ(135, seen.helpTopic);
    EXPECT_EQ((std::vector<int>{70}), brain.mMessages);
    // Message 70 carries the ID of the data set, unlike 195, which carries its name; the chosen
    // name is therefore looked up before sending.
    EXPECT_EQ((std::vector<int>{brain.GetDataWorld()->GetDataSet(L"Set 3")->GetID()}), brain.mValues);
}

TEST_F(MainFrameCommands, ThePagePopupNamesEveryPageAsThePagesListDoesAndChecksOnlyTheCurrentOne)
{
    RecordingBrain& brain = Recording();
    GDocument& document = *brain.GetDocument();
    document.AddNewPage();
    document.AddNewPage();
    // The document starts with one page, so two more make the three that the expected names and
    // commands below count on.
    ASSERT_EQ(3, document.GetPageCount());
    // Only the second page has a title.
    GPage* second = document.GetPagePtr(1);
    // The settings are a copy; the title takes effect only when the copy is handed back with
    // SetPageSettings().
    SPageSettings settings = second->GetPageSettings();
    settings.title = L"Graphs";
    second->SetPageSettings(settings);
    // Page indexes start at 0, so this is the second page. It is the one that must carry the check
    // mark in both menus.
    document.SetCurrentPageIndex(1, false);
    // An untitled page shows as "Page" and its number, a titled one as its number, a colon and the
    // title.
    const std::vector<std::wstring> expected = {L"Page 1", L"2: Graphs", L"Page 3"};

    // Page > Go To Page.
    COwnerDrawMenu* pages = Popup(L"ZUZI_MENU_PAGE_GOTO_PAGE");
    ASSERT_NE(nullptr, pages);
    // The popup is filled by its update handler, so this has to run before its entries are read.
    mFrame->OnUpdatePageGoTo01();
    ASSERT_EQ(3, pages->GetMenuItemCount());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(i == 1, pages->IsItemChecked(i)) << i;
        EXPECT_EQ(expected[static_cast<std::size_t>(i)],
                  pages->GetRecords()[static_cast<std::size_t>(i)].label);
        EXPECT_EQ(document.GetPageMenuName(static_cast<unsigned>(i)),
                  pages->GetRecords()[static_cast<std::size_t>(i)].label)
            << "as the Pages toolbar list names it";
    }
    EXPECT_EQ((std::vector<int>{5658, 5659, 5660}), Commands(*pages));

    // The page's right-click menu.
    const std::unique_ptr<QMenu> rightClick(second->OS_XGetContextualMenuPtr());
    ASSERT_NE(nullptr, rightClick);
    // The same submenu text is looked for below the page entry of the right-click menu, so the
    // menu bar's own popup cannot be found by mistake.
    COwnerDrawMenu* rightPages = CWinMainFrame::GetSubMenuByKey(rightClick.get(), Key(L"ZUZI_RMB_PAGE"),
                                                                Key(L"ZUZI_MENU_PAGE_GOTO_PAGE"));
    ASSERT_NE(nullptr, rightPages);
    ASSERT_EQ(3, rightPages->GetMenuItemCount());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[static_cast<std::size_t>(i)],
                  rightPages->GetRecords()[static_cast<std::size_t>(i)].label);
        EXPECT_EQ(i == 1, rightPages->IsItemChecked(i)) << i;
    }

    // The chooser of the More entry offers the same names and goes to the
    // page chosen, an untitled one too.
    SSelectNamesDlgData seen;
    {
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* data)
                                  {
                                      seen = *data;
                                      // The dialog hands back a name only, so the choice has to be
                                      // turned into a page index again: "Page 3" becomes 2.
                                      data->names = {L"Page 3"};
                                      return true;
                                  });
        // Emptied first, so that the single value expected below can only come from the chooser.
        brain.mValues.clear();
        mFrame->OnPageGoToChoose();
        EXPECT_EQ(1, choose.Calls());
    }
    EXPECT_EQ(expected, seen.names);
    EXPECT_EQ(std::vector<int>{2}, brain.mValues) << "message 416 to the third page";
}

TEST_F(MainFrameCommands, TheRecentFilePopupFollowsThePreferenceAndTheCollection)
{
    RecordingBrain& brain = Recording();
    GPreferences* preferences = brain.GetPreferences();
    preferences->SetRecentFileList({L"/tmp/a.tvrk", L"/tmp/b.tvrk"});
    COwnerDrawMenu* recent = Popup(L"ZUZI_MENU_FILE_OPEN_RECENT");
    ASSERT_NE(nullptr, recent);

    mFrame->OnUpdateFileOpenRecent01();
    // The entries are numbered from 4318 in the order of the preference's list.
    EXPECT_EQ((std::vector<int>{4318, 4319}), Commands(*recent));
    EXPECT_TRUE(recent->IsEnabled(0));
    EXPECT_TRUE(recent->IsEnabled(1));

    // The list still holds two paths. With the preference off the popup leaves them out and shows
    // the one grey entry instead.
    preferences->mShowMostRecentFiles = false;
    mFrame->OnUpdateFileOpenRecent01();
    ASSERT_EQ(1, recent->GetMenuItemCount());
    EXPECT_EQ(Key(L"ZUZI_MENU_NO_ITEM"), recent->GetRecords()[0].label);
    EXPECT_FALSE(recent->IsEnabled(0));
    preferences->mShowMostRecentFiles = true;
}

TEST_F(MainFrameCommands, ARecentFileEntryOpensThePathItShowedEvenWhenTheListChangedSince)
{
    RecordingBrain& brain = Recording();
    // Message 127 is kept, so the path is only noted down; the files named here need not exist.
    brain.mKept = {127};
    GPreferences* preferences = brain.GetPreferences();
    preferences->SetRecentFileList({L"/tmp/first.tvrk", L"/tmp/second.tvrk"});
    mFrame->OnUpdateFileOpenRecent01();
    // A save puts another file first after the popup was filled.
    preferences->SetRecentFileList({L"/tmp/saved.tvrk"});
    // 4319 is the second entry. The list now has a single path, so the right answer can come only
    // from the paths remembered when the popup was filled.
    mFrame->OnCommand(4319);
    EXPECT_EQ(std::vector<std::wstring>{L"/tmp/second.tvrk"}, brain.mOpened);
    // An entry the popup did not show opens nothing.
    mFrame->OnCommand(4325);
    EXPECT_EQ(1u, brain.mOpened.size());
}

TEST_F(MainFrameCommands, NewSaveAsNewAndOpenRecentBringTheTextBoxBack)
{
    // Nothing is kept in this test: saving, clearing and opening run for real, with a file in the
    // temporary folder.
    RecordingBrain& brain = Recording();
    GDocument* document = brain.GetDocument();
    const std::wstring path = TemporaryFolder() + L"round trip.tvrk";
    // The answerer gives the same path to every request, so Save As needs no window. It refers to
    // a local variable and is cleared by the fixture's destructor.
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            *chosen = path;
            return true;
        });
    // The answer 1 lets the document go without saving when New or Open finds it modified.
    ScopedDialogDouble dontSave(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 1; });

    mFrame->OnCommand(4316);
    // Fetched after New, because the text must go onto the page that is current from then on.
    GPage* page = brain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* text = dynamic_cast<GUIText*>(document->CreateGUIObjectOfType(80, page));
    ASSERT_NE(nullptr, text);
    text->SetXBounds(GRealRect(1, 1, 4, 2));
    ASSERT_TRUE(page->InsertObject(text, 0, false));
    text->SetText(L"Kept across the round trip");

    mFrame->OnCommand(4342);
    // Checked at once, so a save that failed is not taken later for a failure to open.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(path)));
    mFrame->OnCommand(4316);
    auto count = [&]
    {
        int found = 0;
        // The current page is asked for at each call, since New and Open both change which page
        // that is. Without a page the count stays 0.
        GPage* current = brain.GetCurrentPage();
        for (int i = 0; current && i < current->GetChildCount(); ++i)
            if (auto* box = dynamic_cast<GUIText*>(current->GetChildPtrFromIndex(i)))
                found += box->GetText() == L"Kept across the round trip";
        return found;
    };
    // Finding no text box now shows that New really cleared the page, so the one found at the end
    // must have come from the file.
    EXPECT_EQ(0, count());

    mFrame->OnUpdateFileOpenRecent01();
    COwnerDrawMenu* recent = Popup(L"ZUZI_MENU_FILE_OPEN_RECENT");
    ASSERT_NE(nullptr, recent);
    // The first record is read next, so the popup must have at least one entry.
    ASSERT_GE(recent->GetMenuItemCount(), 1);
    // No one adds the path to the recent files by hand: Save As has to put it first in the list.
    EXPECT_EQ(std::filesystem::path(path).wstring(), recent->GetRecords()[0].label);
    mFrame->OnCommand(4318);
    EXPECT_EQ(1, count());
}

TEST_F(MainFrameCommands, APopupItemFollowsWhetherItsListHasAnEntryAtEachUpdate)
{
    RecordingBrain& brain = Recording();
    COwnerDrawMenu* file = mFrame->GetMenuBar()->GetSubMenu(0);
    ASSERT_NE(nullptr, file);
    // The position is counted within the menu that holds the submenu, so it can be used on the
    // File menu below.
    const int position =
        CWinMainFrame::GetSubMenuPositionByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_FILE_OPEN_RECENT"));
    ASSERT_GE(position, 0);
    brain.GetPreferences()->SetRecentFileList({});
    // The item's state is worked out when its menu is about to open. Changing the list alone does
    // nothing, so each change of the list is followed by this call.
    mFrame->OnInitMenuPopup(file);
    EXPECT_FALSE(file->IsEnabled(position)) << "only the grey no-item entry";
    brain.GetPreferences()->SetRecentFileList({L"/tmp/one.tvrk"});
    mFrame->OnInitMenuPopup(file);
    EXPECT_TRUE(file->IsEnabled(position));
}

TEST_F(MainFrameCommands, AButtonAsksTheMenuRulesWhileTheMenuItemKeepsItsStoredState)
{
    Recording();
    const int copy = GDynamicMenus::OSGetCommandIDFromMenuCode(L"ECpy");
    // If copying were possible here, the button below would be enabled either way and the test
    // would show nothing.
    ASSERT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"ECpy")) << "nothing is selected to copy";
    // No menu is given, which marks the request as coming from a button. It starts as enabled, so
    // the false found afterwards was set by the rules.
    CWinMainFrame::SCommandUpdate button;
    button.commandID = copy;
    button.enabled = true;
    ASSERT_TRUE(mFrame->OnUpdateCommand(button));
    EXPECT_FALSE(button.enabled);

    COwnerDrawMenu menu;
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(copy), L"Copy", std::wstring());
    // With a menu and a position the request is for a menu item. It stays enabled for the same
    // command, because the stored state of the item is used and not the rules.
    CWinMainFrame::SCommandUpdate item;
    item.commandID = copy;
    item.menu = &menu;
    item.position = 0;
    ASSERT_TRUE(mFrame->OnUpdateCommand(item));
    EXPECT_TRUE(item.enabled);
    EXPECT_TRUE(menu.IsEnabled(0));

    // The always-enabled ranges win over the menu rules.
    for (int id : {4176, 4185, 4195, 3448, 3469})
    {
        SCOPED_TRACE(id);
        // Greyed first, so that an enabled item afterwards is the work of the update.
        menu.SetEnable(0, false);
        CWinMainFrame::SCommandUpdate remote;
        remote.commandID = id;
        remote.menu = &menu;
        remote.position = 0;
        ASSERT_TRUE(mFrame->OnUpdateCommand(remote));
        EXPECT_TRUE(menu.IsEnabled(0));
    }
}

TEST_F(MainFrameCommands, UndoShowsTheMenuModelsTextAndKeepsItsKey)
{
    Recording();
    const int undo = GDynamicMenus::OSGetCommandIDFromMenuCode(L"Undo");
    COwnerDrawMenu menu;
    // The tab parts the label from the key. AppendMenu() stores the two separately, as the checks
    // of label and shortcut below show.
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(undo), L"Old\tCtrl+Z", std::wstring());
    CWinMainFrame::SCommandUpdate item;
    item.commandID = undo;
    item.menu = &menu;
    item.position = 0;
    ASSERT_TRUE(mFrame->OnUpdateCommand(item));
    const std::wstring text = mFrame->GetMenuModel()->GetTextForMenuItem(L"Undo");
    // Only the part before a tab is compared; when the text has no tab, find gives npos and the
    // whole text is used.
    EXPECT_EQ(text.substr(0, text.find(L'\t')), menu.GetRecords()[0].label);
    // The new text replaces the label alone; the shortcut from the old item must still be there.
    EXPECT_EQ(L"Ctrl+Z", menu.GetRecords()[0].shortcut);
    EXPECT_TRUE(item.hasText);
}

TEST_F(MainFrameCommands, ReplayAndTheDataBrowserAreCheckedOnlyWhileTheirWindowsShow)
{
    RecordingBrain& brain = Recording();
    // Both windows exist but are not shown, so the missing marks below come from their being
    // hidden and not from their absence.
    ASSERT_NE(nullptr, brain.GetReplayWindow());
    ASSERT_NE(nullptr, brain.GetDataBrowser());
    for (const int command : {3111, 3112, 3523})
    {
        SCOPED_TRACE(command);
        COwnerDrawMenu menu;
        menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(command), L"Item", std::wstring());
        // The mark is set beforehand, so an update that did nothing would leave it and fail the
        // check.
        menu.SetCheck(0, 1);
        CWinMainFrame::SCommandUpdate item;
        item.commandID = command;
        item.menu = &menu;
        item.position = 0;
        // Nothing shown and no replay running: no mark.
        ASSERT_TRUE(mFrame->OnUpdateCommand(item));
        EXPECT_FALSE(menu.IsItemChecked(0));
    }
}

// Analyze > Draw Prediction waits for a press on a graph: its item carries
// the mark while the current page is in prediction mode, on after the
// command, off after it again.
TEST_F(MainFrameCommands, DrawPredictionIsCheckedWhileThePageWaitsForThePrediction)
{
    RecordingBrain& brain = Recording();
    GPage* page = brain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    const int command = GDynamicMenus::OSGetCommandIDFromMenuCode(L"Pred");
    COwnerDrawMenu menu;
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(command), L"Item", std::wstring());
    // The same menu serves every call and keeps its mark between them, so in the second round the
    // update has to take away the mark set in the first.
    const auto checked = [&]
    {
        CWinMainFrame::SCommandUpdate item;
        item.commandID = command;
        item.menu = &menu;
        item.position = 0;
        EXPECT_TRUE(mFrame->OnUpdateCommand(item));
        // The stored state must be exactly 1 or 0, which rules out a third state that might be
        // shown as a grey mark.
        EXPECT_EQ(menu.IsItemChecked(0) ? 1 : 0, menu.GetRecords()[0].checkState);
        return menu.IsItemChecked(0);
    };
    EXPECT_FALSE(checked());
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on);
        // The same command is sent in both rounds: the first turns prediction mode on, the second
        // turns it off. The page's mode and the mark are compared each time.
        mFrame->OnMenuCommand(command, -1);
        EXPECT_EQ(on, page->GetPredictionMode());
        EXPECT_EQ(on, checked());
    }
}

TEST_F(MainFrameCommands, BoldIsCheckedByTheEditedTextAndTheMarkStaysWithoutOne)
{
    RecordingBrain& brain = Recording();
    const int bold = GDynamicMenus::OSGetCommandIDFromMenuCode(L"TxBd");
    COwnerDrawMenu menu;
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(bold), L"Bold", std::wstring());
    CWinMainFrame::SCommandUpdate item;
    item.commandID = bold;
    item.menu = &menu;
    item.position = 0;

    // The mark is set by hand; with no text selected the update has nothing to go by and must
    // leave it as it is.
    menu.SetCheck(0, 1);
    ASSERT_TRUE(mFrame->OnUpdateCommand(item));
    EXPECT_TRUE(menu.IsItemChecked(0)) << "no text selected: the mark stays";

    GPage* page = brain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* text = dynamic_cast<GUIText*>(brain.GetDocument()->CreateGUIObjectOfType(80, page));
    ASSERT_NE(nullptr, text);
    text->SetXBounds(GRealRect(1, 1, 4, 2));
    ASSERT_TRUE(page->InsertObject(text, 0, false));
    text->SetText(L"Heavy");
    text->SetSelected(true);
    // The style is read from the text's open editor, so the text has to be selected and in edit
    // before the style is set.
    ASSERT_TRUE(text->ActivateLocalEditInArea(std::wstring()));
    text->GetLocalEdit().OSSetSelection(0, -1);
    menu.SetCheck(0, 2);
    int on = 1;
    text->GetLocalEdit().OSApplyStyle(GXEdit::kBold, &on);
    // Asserted before the update, so a style that was not applied is not taken for a fault of the
    // menu.
    ASSERT_TRUE(text->GetLocalEdit().OSIsSelectionBold());
    mFrame->OnUpdateCommand(item);
    EXPECT_TRUE(menu.IsItemChecked(0));
    // The edit is ended here, before the fixture deletes the brain and its document.
    text->DeactivateLocalEdit(true);
}

TEST_F(MainFrameCommands, AnObjectsMoreEntryOffersItsColumnsByQualifiedName)
{
    RecordingBrain& brain = Recording();
    brain.mKept = {66, 65};
    GDataSet* set = AddDataSet(L"Run 1", true);
    std::vector<std::int32_t> ids;
    std::vector<std::wstring> qualified;
    // Two columns more than the popup's 20 places, so the More entry appears and has something to
    // offer.
    for (int n = 1; n <= 22; ++n)
    {
        GColumn* column = brain.GetDataWorld()->AddNewColumn(set->GetName(), L"C" + std::to_wstring(n));
        ASSERT_NE(nullptr, column);
        // The IDs and the qualified names are gathered in the same order, so one index stands for
        // the same column in both lists.
        ids.push_back(column->GetID());
        qualified.push_back(column->GetQualifiedDisplayName());
    }
    COwnerDrawMenu popup;
    // 3448 is the command of the first column and 3469 that of the More entry. The columns take
    // 3448 to 3467, so More is given its own number and does not simply follow on.
    mFrame->FillColumnsMenu(&popup, 3448, ids, true, true, 3469);
    // 20 columns and the More entry; the last two columns are left out.
    ASSERT_EQ(21, popup.GetMenuItemCount());
    EXPECT_EQ(qualified[0], popup.GetRecords()[0].label);
    EXPECT_EQ(3469, static_cast<int>(popup.GetRecords()[20].command));
    // All 22 IDs are remembered, not just the 20 that are listed. The chooser needs the rest, and
    // later commands are turned into columns through this list.
    EXPECT_EQ(ids, mFrame->GetRememberedColumnIDs());

    SSelectNamesDlgData seen;
    ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                              [&](SSelectNamesDlgData* data)
                              {
                                  seen = *data;
                                  // Chosen back to front, the 22nd before the 3rd, to show that
                                  // the order of the answer does not matter.
                                  data->names = {qualified[21], qualified[2]};
                                  return true;
                              });
    brain.mMessages.clear();
    brain.mData.clear();
    mFrame->OnCommand(3469);
    EXPECT_EQ(qualified, seen.names);
    EXPECT_EQ(std::vector<int>{20}, seen.preselected);
    // Several columns go out together in one message 66, not in one message for each.
    ASSERT_EQ((std::vector<int>{66}), brain.mMessages);
    EXPECT_EQ((std::vector<int>{ids[2], ids[21]}), brain.mColumns) << "in list order";

    // An entry of the list gives its own column.
    mFrame->OnCommand(3448 + 5);
    // 3453 is the sixth entry, so message 65 carries ids[5].
    EXPECT_EQ(ids[5], brain.mValues.back());
}

TEST_F(MainFrameCommands, TheAnalyzeItemsAreCheckedWhileAGraphShowsWhatTheySwitch)
{
    RecordingBrain& brain = Recording();
    GPage* page = brain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    // Each graph is two units high: the first runs from 1 to 3 and the second from 4 to 6, so they
    // do not overlap.
    const auto addGraph = [&](double top)
    {
        auto* graph = dynamic_cast<GUIGraph*>(brain.GetDocument()->CreateGUIObjectOfType(70, page));
        EXPECT_NE(nullptr, graph);
        graph->SetXBounds(GRealRect(1, top, 4, top + 2));
        EXPECT_TRUE(page->InsertObject(graph, 0, false));
        return graph;
    };
    GUIGraph* first = addGraph(1);
    GUIGraph* second = addGraph(4);
    // A new menu is made for each question, with the mark already set. An unchecked answer
    // therefore means that the update removed it.
    const auto checked = [&](int command)
    {
        COwnerDrawMenu menu;
        menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(command), L"Item", std::wstring());
        menu.SetCheck(0, 1);
        CWinMainFrame::SCommandUpdate item;
        item.commandID = command;
        item.menu = &menu;
        item.position = 0;
        EXPECT_TRUE(mFrame->OnUpdateCommand(item));
        // Unchecked shows no mark at all, not a grey one.
        EXPECT_EQ(menu.IsItemChecked(0) ? 1 : 0, menu.GetRecords()[0].checkState);
        return menu.IsItemChecked(0);
    };
    const struct
    {
        int command;
        // A pointer to the graph's own switch, so that the four items go through the same steps.
        void (GUIGraph::*show)(bool);
    } items[] = {{3101, &GUIGraph::SetExamineShown},
                 {3107, &GUIGraph::SetInterpolationShown},
                 {3108, &GUIGraph::SetLegendShown},
                 {3115, &GUIGraph::SetTangentShown}};
    for (const auto& c : items)
    {
        SCOPED_TRACE(c.command);
        EXPECT_FALSE(checked(c.command));
        // Nothing selected: every graph of the page counts.
        (second->*c.show)(true);
        EXPECT_TRUE(checked(c.command));
        // Selected graphs only, when there are any.
        first->SetSelected(true);
        // The second graph still shows the feature, but only the first is selected, so the second
        // no longer counts.
        EXPECT_FALSE(checked(c.command));
        second->SetSelected(true);
        // One of the two selected graphs shows it, and that is enough for the mark; they need not
        // agree.
        EXPECT_TRUE(checked(c.command));
        // Both selections are taken back, because the next item again begins with nothing
        // selected.
        first->SetSelected(false);
        second->SetSelected(false);
        (second->*c.show)(false);
    }
    // Match Graphs has no state to show.
    first->SetExamineShown(true);
    // A graph does show something now, so an update that took this command for one of the switches
    // above would set the mark.
    EXPECT_FALSE(checked(3098));
}

TEST_F(MainFrameCommands, NewDataSetSelectsTheNewSetInTheDataBrowserWhenItShows)
{
    // The window is held in a static pointer. One is made only if there is none, and only that one
    // is deleted at the end.
    const bool ownBrowser = CWinChildView::sDataBrowser == nullptr;
    if (ownBrowser)
        CWinChildView::sDataBrowser = new CWinDataBrowserDlg;
    // The window has to be there before Recording() makes the brain, whose data browser takes it
    // as its platform window; the assertion below confirms the link.
    CWinDataBrowserDlg* browser = CWinChildView::sDataBrowser;
    RecordingBrain& brain = Recording();
    ASSERT_EQ(browser, brain.GetDataBrowser()->GetPlatformWindow());
    // The last child ID is taken as the newest set, and 0 stands for no sets. Message 62 is not
    // kept in this test, so real sets are made.
    const auto newest = [&]
    {
        const std::vector<int> sets = brain.GetDataWorld()->GetChildIDVector();
        return sets.empty() ? 0 : sets.back();
    };

    const int before = newest();
    mFrame->OnCommand(3599);
    const int hidden = newest();
    EXPECT_NE(before, hidden) << "a data set was made";
    // A set was made while the window was hidden, and nothing may be selected in its list.
    EXPECT_TRUE(browser->GetDataList().GetSelectedIDs().empty());

    browser->show();
    mFrame->OnCommand(3599);
    const int shown = newest();
    EXPECT_NE(hidden, shown);
    // Just the new set is selected; the one made while the window was hidden is not added to it.
    EXPECT_EQ(std::vector<int>{shown}, browser->GetDataList().GetSelectedIDs());
    browser->hide();
    // The brain goes first, because its data browser still refers to the window that is deleted
    // next. The fixture's destructor calls DeleteBrain() once more, now with no brain left.
    DeleteBrain();
    if (ownBrowser)
    {
        delete CWinChildView::sDataBrowser;
        // Reset to null, so that a later test does not take the deleted window for a usable one.
        CWinChildView::sDataBrowser = nullptr;
    }
}

TEST_F(MainFrameCommands, AMenuBarTitleIsGreyedWhileNothingInItsMenuCanBeChosen)
{
    Recording();
    COwnerDrawMenu* bar = mFrame->GetMenuBar();
    ASSERT_GT(bar->GetMenuItemCount(), 0);
    mFrame->UpdateMenuBarTitles();
    int titles = 0;
    for (int position = 0; position < bar->GetMenuItemCount(); ++position)
    {
        COwnerDrawMenu* menu = bar->GetSubMenu(position);
        // An entry of the bar without a submenu has nothing to derive its state from and is passed
        // over.
        if (!menu)
            continue;
        ++titles;
        // Checked both ways: a title is grey exactly when its menu has no enabled item.
        EXPECT_EQ(menu->HasEnabledItem(), !bar->IsItemGrayed(position)) << position;
    }
    // Guards against a loop that passed because it found hardly any menus to compare.
    EXPECT_GT(titles, 1);

    // A menu whose items are all greyed greys its title, and an item
    // enabled again brings the title back at the next beat. The items lose
    // their codes, so that their stored state is what counts.
    COwnerDrawMenu* first = bar->GetSubMenu(0);
    ASSERT_NE(nullptr, first);
    // Held in a std::function because the lambda calls itself for the submenus.
    const std::function<void(COwnerDrawMenu*)> greyAll = [&](COwnerDrawMenu* menu)
    {
        for (int position = 0; position < menu->GetMenuItemCount(); ++position)
        {
            // The menu gives out its records for reading only; the cast lets the test change the
            // code in place.
            auto& record = const_cast<COwnerDrawMenuItem&>(menu->GetRecords()[static_cast<std::size_t>(position)]);
            record.commandCode.clear();
            menu->SetEnable(position, false);
            if (COwnerDrawMenu* sub = menu->GetSubMenu(position))
                greyAll(sub);
        }
    };
    greyAll(first);
    mFrame->UpdateMenuBarTitles();
    EXPECT_TRUE(bar->IsItemGrayed(0));
    int plain = 0;
    // Looks for the first item that is neither a separator nor a submenu, as enabling one of those
    // would not be the plain case meant here.
    while (plain < first->GetMenuItemCount() &&
           (first->GetRecords()[static_cast<std::size_t>(plain)].separator || first->GetSubMenu(plain)))
        ++plain;
    // When there is no such item the index equals the count, and enabling it would reach past the
    // end.
    ASSERT_LT(plain, first->GetMenuItemCount());
    first->SetEnable(plain, true);
    // Enabling an item does not touch the title by itself; the bar catches up when its titles are
    // updated.
    mFrame->UpdateMenuBarTitles();
    EXPECT_FALSE(bar->IsItemGrayed(0));
}

TEST(OwnerDrawMenuMeasure, AMenuIsAtLeastAsWideAsItsWidestMeasuredItem)
{
    COwnerDrawMenu menu;
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, 1, L"Short", std::wstring());
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, 2, L"An item label long enough to set the width\tCtrl+Shift+F12",
                    std::wstring());
    PlatformMeasureItem widest;
    // The long second item is measured, so its width is the lower limit for the whole menu.
    widest.itemData = menu.GetRecords()[1].itemID;
    menu.MeasureItem(&widest);
    // A width of 0 would let the comparisons below pass without any measuring.
    ASSERT_GT(widest.itemWidth, 0u);
    // Measuring a single item leaves the menu alone; its minimum width is raised only when it is
    // shown.
    EXPECT_EQ(0, menu.minimumWidth());
    // Showing measures every item first, as the system asks the owner.
    menu.popup(QPoint(0, 0));
    EXPECT_GE(menu.minimumWidth(), static_cast<int>(widest.itemWidth));
    // The short first item must be stretched to the full width too, not only the item that needed
    // it.
    EXPECT_GE(menu.actionGeometry(menu.GetItemAction(0)).width(), static_cast<int>(widest.itemWidth));
    menu.hide();
}
} // namespace

namespace
{
// File > Read Meters Aloud on a page with one meter: the item is checked
// while the meter reads aloud; turned on where no sound output opens, the
// user is told the values cannot be heard; turned off, nothing is said.
TEST_F(MainFrameCommands, ReadMetersAloudIsCheckedWhileAMeterReadsAndSaysWhenNoSoundCanBeHeard)
{
    ASSERT_EQ(0, mFrame->OnCreate());
    GPage* page = Brain().GetCurrentPage();
    ASSERT_NE(nullptr, page);
    // The meter is the only one on the page, so the menu item's mark depends on it alone.
    auto* meter = dynamic_cast<GUIMeter*>(GDocument::CreateGUIObjectOfType(76, page));
    ASSERT_NE(nullptr, meter);
    ASSERT_TRUE(page->InsertObject(meter, 0, false));
    COwnerDrawMenu* file = Popup(L"ZUZI_MENU_FILE");
    ASSERT_NE(nullptr, file);
    // Opens the menu as the frame would, which renews the states, and then finds the item by its
    // command 4293. It gives -1 when the item is missing, so the first call is followed by an
    // assertion.
    const auto item = [&]
    {
        mFrame->OnInitMenuPopup(file);
        for (int i = 0; i < file->GetMenuItemCount(); ++i)
            if (file->GetRecords()[static_cast<std::size_t>(i)].command == 4293)
                return i;
        return -1;
    };
    const std::wstring silent = Key(L"ZUZI_AUDIO_METER_NO_SOUND_OUTPUT");
    // The case without a sound output comes first. Each round ends with the meter turned off, so
    // the second starts unchecked as well.
    for (const bool present : {false, true})
    {
        SCOPED_TRACE(present ? "a sound output" : "no sound output");
        FakeSoundOutput output;
        output.SetPresent(present);
        ScopedMessageBoxLog boxes;
        int at = item();
        ASSERT_GE(at, 0);
        EXPECT_FALSE(file->IsItemGrayed(at));
        EXPECT_FALSE(file->IsItemChecked(at));
        // Triggering the menu's own action takes the way a click takes, from the item through the
        // frame to the meter.
        file->GetItemAction(at)->trigger();
        EXPECT_TRUE(meter->GetAudio());
        at = item();
        EXPECT_TRUE(file->IsItemChecked(at)) << "the meter reads aloud";
        // The meter is turned on in both cases; the missing output brings the message but does not
        // stop the switch.
        EXPECT_EQ(present ? std::vector<std::wstring>{} : std::vector<std::wstring>{silent}, boxes.Texts());
        // The log is emptied, so that the last check covers only what turning off would say.
        boxes.Clear();
        file->GetItemAction(at)->trigger();
        EXPECT_FALSE(meter->GetAudio());
        EXPECT_FALSE(file->IsItemChecked(item()));
        EXPECT_TRUE(boxes.Texts().empty()) << "turning it off says nothing";
    }
}
} // namespace
