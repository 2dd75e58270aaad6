// The main frame: its creation, the menu bar and accelerators made from the
// menu description, closing, the commands' first step, the owner-drawn
// menus, the string lists with submenus, the popup lookup and the font-size
// and insert-character popups.
#include "BrainFixture.h"

#include "COwnerDrawMenu.h"
#include "CPainterDC.h"
#include "CWinChildView.h"
#include "CWinDataBrowserDlg.h"
#include "CWinFileDialogs.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIText.h"
#include "GXColor.h"
#include "RecordingDC.h"
#include "WUtils.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Expected texts are fetched by key from the same string table the menus are built from, so the
// expectations follow the wording in use instead of repeating it.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A frame that lists the commands it is given.
class CommandFrame : public CWinMainFrame
{
public:
    // The command is listed before the base class sees it, so a command that the frame then
    // refuses or ignores is listed as well. An empty list therefore means that no command arrived
    // at all.
    void OnMenuCommand(int commandID, int dynamicIndex) override
    {
        mCommands.emplace_back(commandID, dynamicIndex);
        CWinMainFrame::OnMenuCommand(commandID, dynamicIndex);
    }
    // Pairs of command ID and dynamic index. The tests expect -1 as the index for accelerators and
    // for plain menu items, which have no place in a dynamic list.
    std::vector<std::pair<int, int>> mCommands;
};

// A brain that lists its messages with the font sizes and texts it is sent.
class ListeningBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // The cast of the data depends on the message number: 32 is sent with a pointer to an int, 33
    // with a pointer to a wide string. Message 33 stops here and answers 0, so no text needs to be
    // open for an insertion. The others, 32 included, go on to the real brain, which is why a quit
    // still quits.
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 32)
            mSizes.push_back(*static_cast<int*>(data));
        if (message == 33)
        {
            mTexts.push_back(*static_cast<std::wstring*>(data));
            return 0;
        }
        return GApplicationBrain::Message(message, data);
    }
    bool Got(int message) const { return std::find(mMessages.begin(), mMessages.end(), message) != mMessages.end(); }
    std::vector<int> mMessages;
    std::vector<int> mSizes;
    std::vector<std::wstring> mTexts;
};

// The tests look at both sides of the menus: the records a COwnerDrawMenu keeps and the Qt actions
// a user sees. Most call WriteMenus, if at all, and any brain maker before OnCreate, since
// creation is what builds the menus and the accelerator table.
class MainFrame : public BrainFixture
{
protected:
    MainFrame()
    {
        // The fixture's frame gives way to one that lists its commands.
        auto frame = std::make_unique<CommandFrame>();
        // The plain pointer is taken before the frame is moved into mFrame, which knows it only as
        // a main frame. The application is pointed at the new frame before the move, because the
        // move destroys the fixture's first frame and the application would otherwise hold a dead
        // pointer for a moment.
        mCommandFrame = frame.get();
        mView = new CWinChildView(frame.get());
        frame->setCentralWidget(mView);
        frame->SetActiveView(mView);
        frame->resize(800, 600);
        CWinTarn::GetApp()->SetMainFrame(frame.get());
        mFrame = std::move(frame);
    }
    ~MainFrame() override
    {
        // The file answerer and the tracking flag are static and outlive the frame, so a test that
        // ended early would pass them on to the next one. The brain is deleted here because
        // mFrame, a member of the base class, still exists while this body runs; after it, the
        // frame goes too.
        CWinFileDialogs::SetAnswerer({});
        WUtils::SetTrackingPopupMenu(false);
        DeleteBrain();
    }

    // The menu description the frame reads instead of the program's.
    void WriteMenus(const std::string& body)
    {
        // Creation reads this file, so a test writes it before calling OnCreate. The body holds
        // just the children of the Menus element, as the head and the closing tag are added here.
        std::ofstream file(std::filesystem::path(SupportFolder()) / "Menus.xml", std::ios::binary | std::ios::trunc);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Menus>\n" << body << "</Menus>\n";
    }
    // Turns a four-letter menu code into the ID the menus and accelerators carry, so that no test
    // has to spell out a command number.
    static int CommandOf(const wchar_t* code) { return GDynamicMenus::OSGetCommandIDFromMenuCode(code); }
    static std::vector<std::wstring> Labels(const COwnerDrawMenu& menu)
    {
        std::vector<std::wstring> labels;
        for (const COwnerDrawMenuItem& record : menu.GetRecords())
            labels.push_back(record.separator ? L"-" : record.label);
        return labels;
    }
    // Reads the Qt actions, where Labels reads the stored records. The two lists agree just for
    // texts without a tab: an action keeps "Word\tCtrl+W" whole, while the record's label is
    // "Word". The tests that compare them therefore use bar titles or plain items.
    static std::vector<std::wstring> Texts(const QWidget& widget)
    {
        std::vector<std::wstring> texts;
        for (const QAction* action : widget.actions())
            texts.push_back(action->isSeparator() ? L"-" : action->text().toStdWString());
        return texts;
    }

    // Not owned: the same frame as mFrame, kept under its own type to reach mCommands.
    CommandFrame* mCommandFrame = nullptr;
};

// --- Creation and accelerators ---

TEST(MainFrameKeys, KnownNamesAndSingleCharactersGiveKeyCodesAndNothingElseDoes)
{
    // A single character stands for its own code, "N" for 0x4E and "+" for 0x2B. Longer names must
    // match a known name exactly, case included, so "vk_f1" fails where "VK_F1" gives 0x70. The
    // known names stop at some point: VK_F11 is one, VK_F12 is not.
    const struct
    {
        const wchar_t* name;
        bool known;
        std::uint16_t code;
    } cases[] = {
        {L"N", true, 0x4E},          {L"VK_NUMPAD0", true, 0x60}, {L"VK_F11", true, 0x7A},
        {L"VK_F1", true, 0x70},      {L"VK_DELETE", true, 0x2E},  {L"VK_SUBTRACT", true, 0x6D},
        {L"+", true, 0x2B},          {L"vk_f1", false, 0},        {L"VK_F12", false, 0},
        {L"NN", false, 0},           {L"", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.name));
        // Starts at a value that no case expects, so a call that answers true without writing the
        // code is noticed. After a refusal the value is not looked at.
        std::uint16_t code = 0xFFFF;
        EXPECT_EQ(c.known, CWinMainFrame::KeyCodeFromName(c.name, &code));
        if (c.known)
        {
            EXPECT_EQ(c.code, code);
        }
    }
    // The values are those of the Win32 accelerator flags. They are bits that add up in one byte:
    // Ctrl+N as a virtual key is 0x08 + 0x02 + 0x01 = 0x0B.
    EXPECT_EQ(0x10, CWinMainFrame::FALT);
    EXPECT_EQ(0x08, CWinMainFrame::FCONTROL);
    EXPECT_EQ(0x04, CWinMainFrame::FSHIFT);
    EXPECT_EQ(0x02, CWinMainFrame::FNOINVERT);
    EXPECT_EQ(0x01, CWinMainFrame::FVIRTKEY);
}

// The table comes from the ACCELERATORS element alone: three of its four entries have no menu item
// here and still work. The second entry spells its key in lower case, which KeyCodeFromName
// refuses. The third one sets AccelNoInvert to 0, while the others leave it out and so get the
// flag by default.
TEST_F(MainFrame, TheAcceleratorsTakeTheirFlagsAndKeysAndAnUnknownKeyNameRunsNothing)
{
    WriteMenus(R"(  <MenuBar>
    <MENUPOPUP MenuName="ZUZI_MENU_FILE" MenuResourceID="FILE">
      <MENUITEM MenuName="ZUZI_MENU_FILE_NEW" MenuResourceID="FNew" MenuHotKey="Ctrl+N" />
    </MENUPOPUP>
  </MenuBar>
  <ACCELERATORS>
    <ACCEL MenuResourceID="FNew" AccelKey="N" AccelVirtkey="1" AccelCtrl="1" />
    <ACCEL MenuResourceID="FOpN" AccelKey="vk_f1" AccelVirtkey="1" />
    <ACCEL MenuResourceID="FSav" AccelKey="VK_NUMPAD0" AccelVirtkey="1" AccelAlt="1" AccelShift="1" AccelNoInvert="0" />
    <ACCEL MenuResourceID="FSas" AccelKey="VK_F11" AccelVirtkey="1" />
  </ACCELERATORS>
)");
    ASSERT_EQ(0, mFrame->OnCreate());
    // The table exists although one of its entries was dropped: a bad key name costs that entry
    // and not the whole table.
    ASSERT_TRUE(mFrame->HasAcceleratorTable());
    const std::vector<CWinMainFrame::AcceleratorEntry>& keys = mFrame->GetAcceleratorKeys();
    ASSERT_EQ(3u, keys.size()) << "the unknown key name is left out";
    const struct
    {
        std::uint8_t flags;
        std::uint16_t key;
        int command;
    } expected[] = {
        {0x08 | 0x02 | 0x01, 0x4E, CommandOf(L"FNew")},
        {0x10 | 0x04 | 0x01, 0x60, CommandOf(L"FSav")},
        {0x02 | 0x01, 0x7A, CommandOf(L"FSas")},
    };
    // The order of the description is kept, with the dropped entry closing up: FSav, third in the
    // text, is at index 1. Its flags are 0x10 + 0x04 + 0x01 = 0x15, without 0x02 because of its
    // AccelNoInvert. The length was asserted before, so the index stays inside both arrays.
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].flags, keys[i].flags);
        EXPECT_EQ(expected[i].key, keys[i].key);
        EXPECT_EQ(expected[i].command, keys[i].command);
    }

    // Keys pressed in a floating window reach the frame's table.
    const struct
    {
        // The modifiers have to match exactly, so N without Ctrl runs nothing. Qt reports the
        // digit 0 with the same key for the keypad and the main keys, and KeypadModifier is what
        // tells VK_NUMPAD0 from the other.
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int command;
    } presses[] = {
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, CommandOf(L"FNew")},
        {"N alone", Qt::Key_N, Qt::NoModifier, 0},
        {"Alt+Shift+keypad 0", Qt::Key_0, Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier,
         CommandOf(L"FSav")},
        {"Alt+Shift+0 of the main keys", Qt::Key_0, Qt::AltModifier | Qt::ShiftModifier, 0},
        {"F11", Qt::Key_F11, Qt::NoModifier, CommandOf(L"FSas")},
        {"F1, whose name was not known", Qt::Key_F1, Qt::NoModifier, 0},
    };
    for (const auto& p : presses)
    {
        SCOPED_TRACE(p.name);
        mCommandFrame->mCommands.clear();
        QKeyEvent press(QEvent::KeyPress, p.key, p.modifiers);
        // The answer tells the caller whether the key was used up. It must be false for a key the
        // table does not know, so that the floating window can still handle the key itself.
        EXPECT_EQ(p.command != 0, mFrame->TranslateFrameAccelerators(&press));
        if (p.command != 0)
            EXPECT_EQ((std::vector<std::pair<int, int>>{{p.command, -1}}), mCommandFrame->mCommands);
        else
            EXPECT_TRUE(mCommandFrame->mCommands.empty());
    }
}

// The shipped keys: Redo answers Ctrl+Shift+Z as it answers Ctrl+Y, both
// as a window shortcut and as a key the frame's tables translate.
TEST_F(MainFrame, RedoAnswersCtrlShiftZAsItAnswersCtrlY)
{
    ASSERT_EQ(0, mFrame->OnCreate());
    const int redo = CommandOf(L"Redo");
    // An unknown code would give 0, and the expectations below would then compare against a
    // command that does not exist.
    ASSERT_NE(0, redo);
    const struct
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        int key;
    } presses[] = {
        {"Ctrl+Y", Qt::ControlModifier, Qt::Key_Y},
        {"Ctrl+Shift+Z", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z},
    };
    // The shortcuts are children of the frame and are made by OnCreate, so they can be collected
    // only after it. A key takes one of two ways: as a QShortcut when the main window has the
    // focus, or through TranslateFrameAccelerators from a floating window. Both must know the two
    // Redo keys.
    const QList<QShortcut*> shortcuts = mFrame->findChildren<QShortcut*>();
    for (const auto& p : presses)
    {
        SCOPED_TRACE(p.name);
        mCommandFrame->mCommands.clear();
        QKeyEvent press(QEvent::KeyPress, p.key, p.modifiers);
        EXPECT_TRUE(mFrame->TranslateFrameAccelerators(&press));
        EXPECT_EQ((std::vector<std::pair<int, int>>{{redo, -1}}), mCommandFrame->mCommands);
        const QKeySequence sequence(QKeyCombination(p.modifiers, static_cast<Qt::Key>(p.key)));
        EXPECT_TRUE(std::any_of(shortcuts.begin(), shortcuts.end(),
                                [&](const QShortcut* shortcut) { return shortcut->key() == sequence; }));
    }
    // Ctrl+Z stays Undo.
    mCommandFrame->mCommands.clear();
    // Z is shared by two commands, told apart by Shift alone. A match that overlooked extra
    // modifiers would let one of them take the other's key.
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(mFrame->TranslateFrameAccelerators(&undo));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{CommandOf(L"Undo"), -1}}), mCommandFrame->mCommands);
}

TEST_F(MainFrame, CreationBuildsTheMenuBarOfTheDescriptionAndPlacesTheHiddenWindowInsideTheDesktop)
{
    ASSERT_EQ(0, mFrame->OnCreate());
    EXPECT_FALSE(mFrame->isVisible());
    GDynamicMenus* model = mFrame->GetMenuModel();
    ASSERT_NE(nullptr, model);
    // The expected titles come from the model, leaving out hidden entries, and must then appear in
    // the same order in the owner-drawn menu and in the Qt menu bar.
    std::vector<std::wstring> titles;
    for (const auto& entry : model->GetMenuBar())
        if (!entry->hidden)
            titles.push_back(entry->text);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles, Labels(*mFrame->GetMenuBar()));
    EXPECT_EQ(titles, Texts(*mFrame->menuBar()));
    // The items show their hot keys after a tab: "&New...\tCtrl+N".
    COwnerDrawMenu* file = mFrame->GetMenuBar()->GetSubMenu(0);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(L"Ctrl+N", file->GetRecords()[0].shortcut);
    // Each action carries its command ID as its data.
    EXPECT_EQ(CommandOf(L"FNew"), file->GetItemAction(0)->data().toInt());
    EXPECT_FALSE(mFrame->GetAcceleratorKeys().empty());

    // A chosen item runs its command through the frame.
    file->GetItemAction(0)->trigger();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{CommandOf(L"FNew"), -1}}), mCommandFrame->mCommands);
    // An open menu of the bar is a tracked menu, and its items were brought
    // up to date as it opened.
    file->SetEnable(0, !GDynamicMenus::IsMenuItemEnabled(L"FNew"));
    file->popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(WUtils::IsTrackingPopupMenu());
    // The state stored just before the popup was the wrong one on purpose. This can hold only if
    // opening the menu asked the menu rules again and overwrote it.
    EXPECT_EQ(!GDynamicMenus::IsMenuItemEnabled(L"FNew"), file->IsItemGrayed(0));
    file->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(WUtils::IsTrackingPopupMenu());

    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // The window keeps 72 pixels from each edge of the primary screen. On a screen of 1920 by 1080
    // it would start at (72, 72) and measure 1776 by 936. The geometry is set while the window is
    // still hidden.
    EXPECT_EQ(desktop.adjusted(72, 72, -72, -72), mFrame->geometry());
}

TEST_F(MainFrame, TheDebugMenuIsOnTheBarOnlyWhenTheCommandLineAsksAndHelpOffersNoTips)
{
    CWinTarn& app = *CWinTarn::GetApp();
    // Reads the titles again on each call, as the bar is rebuilt during the test, and checks each
    // time that the Qt bar agrees with the records.
    const auto titles = [this]
    {
        std::vector<std::wstring> shown = Labels(*mFrame->GetMenuBar());
        EXPECT_EQ(shown, Texts(*mFrame->menuBar())) << "the bar shows what the menu holds";
        return shown;
    };
    const auto has = [](const std::vector<std::wstring>& labels, const wchar_t* key)
    { return std::find(labels.begin(), labels.end(), Key(key)) != labels.end(); };

    // The command line belongs to the shared application object, so it is set to a known state
    // before the first bar is built.
    app.ApplyCommandLine({});
    ASSERT_EQ(0, mFrame->OnCreate());
    const std::vector<std::wstring> plain = titles();
    EXPECT_TRUE(has(plain, L"ZUZI_MENU_HELP"));
    EXPECT_FALSE(has(plain, L"ZUZI_MENU_DEBUG")) << "a student's menu bar";
    EXPECT_EQ(nullptr, CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_DEBUG")));
    // Help > Tips has nothing to show: it is not offered.
    COwnerDrawMenu* help = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_HELP"));
    ASSERT_NE(nullptr, help);
    EXPECT_FALSE(has(Labels(*help), L"ZUZI_MENU_HELP_TIPS"));
    EXPECT_TRUE(has(Labels(*help), L"ZUZI_MENU_HELP_ABOUT"));

    // "/debug" brings it, last on the bar.
    app.ApplyCommandLine({L"/debug"});
    // The bar already built has to be made again to follow the new command line: first the menu is
    // loaded, then the window's bar is filled from it, in that order.
    mFrame->LoadMenuBar();
    mFrame->FillMenuBar();
    std::vector<std::wstring> developer = titles();
    ASSERT_FALSE(developer.empty());
    EXPECT_EQ(Key(L"ZUZI_MENU_DEBUG"), developer.back());
    // With the last title taken off, the rest must equal the plain bar. This shows that the switch
    // adds one menu and neither moves nor drops another.
    developer.pop_back();
    EXPECT_EQ(plain, developer);
    // The application outlives this test, so the switch is taken back for those that follow.
    app.ApplyCommandLine({});
}

TEST_F(MainFrame, OnlyTheExactTextTrueLaysTheWindowOutRightToLeft)
{
    const struct
    {
        const char* text;
        bool rightToLeft;
    } cases[] = {{"true", true}, {"True", false}, {"false", false}, {"TRUE", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The setting is read during PreCreateWindow and OnCreate, so it is written before both.
        // The comparison minds the case: "True" and "TRUE" leave the layout left to right.
        SetSetting("ZUZI_RTL_LAYOUT_FOR_MAINFRAME", c.text);
        CWinMainFrame::CreateParams params;
        ASSERT_TRUE(mFrame->PreCreateWindow(params));
        EXPECT_EQ(c.rightToLeft, params.rightToLeft);
        EXPECT_FALSE(params.visible);
        EXPECT_FALSE(params.addDocumentToTitle);
        // A new frame is made for each case, since the direction is given to the window while it
        // is created. The parameters can be asked of the fixture's frame without creating it.
        CWinMainFrame frame;
        ASSERT_EQ(0, frame.OnCreate());
        EXPECT_EQ(c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, frame.layoutDirection());
    }
}

// A frame whose window cannot be made.
class WindowlessFrame : public CWinMainFrame
{
protected:
    // OnCreate calls this hook to make the window and takes false as failure.
    bool CreateFrameWindow() override { return false; }
};

// The failure is reported as -1, the value by which a Windows creation handler refuses a window.
// The plain frame created after it shows that the override is the cause and that one failed
// creation does not spoil the next.
TEST_F(MainFrame, AFrameWhoseWindowCannotBeMadeFailsItsCreation)
{
    WindowlessFrame frame;
    EXPECT_EQ(-1, frame.OnCreate());
    CWinMainFrame made;
    EXPECT_EQ(0, made.OnCreate());
}

// --- Closing and the commands' first step ---

TEST_F(MainFrame, ClosingWithoutADocumentQuitsWithoutAQuestion)
{
    // The double answers 2, which cancels. If the question were asked after all, the window would
    // stay open, so both checks below would fail.
    ScopedDialogDouble ask(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 2; });
    mFrame->show();
    mFrame->close();
    EXPECT_FALSE(mFrame->isVisible());
    EXPECT_EQ(0, ask.Calls());
}

// Cancel must leave no trace: the brain is the same object, the document is still modified, and no
// quit message (1) was sent. Menus and keys are tested as well, since closing takes the
// accelerator table away and a close that is given up must not have started on that.
TEST_F(MainFrame, ClosingAModifiedDocumentAsksAndCancelKeepsEverythingWorking)
{
    auto& brain = MakeBrainOf<ListeningBrain>();
    ASSERT_EQ(0, mFrame->OnCreate());
    // Counted before the close, so that the later comparison does not depend on how many menus the
    // description has.
    const int menus = mFrame->GetMenuBar()->GetMenuItemCount();
    mFrame->show();
    brain.GetDocument()->SetModified(true);
    ScopedDialogDouble cancel(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 2; });
    EXPECT_FALSE(mFrame->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(1, cancel.Calls());
    EXPECT_TRUE(mFrame->isVisible());
    EXPECT_EQ(&brain, GetAppBrain());
    EXPECT_FALSE(brain.Got(1));
    EXPECT_TRUE(brain.GetDocument()->IsModified());
    // Menus and accelerators as before.
    EXPECT_EQ(menus, mFrame->GetMenuBar()->GetMenuItemCount());
    EXPECT_EQ(menus, mFrame->menuBar()->actions().size());
    mCommandFrame->mCommands.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(mFrame->TranslateFrameAccelerators(&press));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{CommandOf(L"FNew"), -1}}), mCommandFrame->mCommands);
}

// Follows the whole way of a close with saving: the question (0 stands for yes), the request for a
// file, the written file, the quit message and at last the window's disappearance.
TEST_F(MainFrame, ClosingAModifiedDocumentWithYesSavesItAndQuits)
{
    auto& brain = MakeBrainOf<ListeningBrain>();
    ASSERT_EQ(0, mFrame->OnCreate());
    mFrame->show();
    brain.GetDocument()->SetModified(true);
    const std::wstring saved = TemporaryFolder() + L"closing.tvrk";
    int asked = 0;
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            ++asked;
            *chosen = saved;
            // True means that a file was chosen; the path was written to the output just before.
            return true;
        });
    ScopedDialogDouble yes(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 0; });
    EXPECT_FALSE(mFrame->close()) << "the window goes with the brain's quit message";
    EXPECT_EQ(1, asked);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(saved)));
    EXPECT_TRUE(brain.Got(1));
    // The window is closed by events that were posted while the message was handled. One round may
    // post further events for the next, hence several rounds.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(mFrame->isVisible());
    // The table goes with the window, in contrast to the cancelled close, after which the keys
    // still work.
    EXPECT_FALSE(mFrame->HasAcceleratorTable());
}

TEST_F(MainFrame, ACommandGivenAfterTheDataBrowserHadTheFocusGivesItBackFirst)
{
    Brain();
    // The browser is a static pointer shared by the views. One is made only if there is none yet,
    // and just that one is deleted at the end.
    const bool ownBrowser = CWinChildView::sDataBrowser == nullptr;
    if (ownBrowser)
        CWinChildView::sDataBrowser = new CWinDataBrowserDlg;
    CWinDataBrowserDlg* browser = CWinChildView::sDataBrowser;
    mFrame->show();
    browser->show();
    const struct
    {
        const char* name;
        // The widget that loses the focus as the frame gets it; null when the focus comes from
        // outside the application.
        QWidget* lost;
        bool refocus;
    } cases[] = {{"from the data browser", browser, true}, {"from the view", mView, false}, {"from outside", nullptr, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mFrame->activateWindow();
        // Activation is asynchronous, so events are run until the window system has answered.
        // Without the assertion after the loop, a frame that never became active could pass for
        // one that kept the focus.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(mFrame.get(), QApplication::activeWindow());
        // One frame runs all three cases, so the second and third also show that the note left by
        // the data browser does not linger.
        mFrame->OnSetFocus(c.lost);
        EXPECT_EQ(c.refocus, mFrame->TookFocusFromDataBrowser());
        mFrame->OnMenuCommand(3668, -1);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The first step of a command hands the activation back to the browser, and this is seen
        // only once the events have run. In the other cases the browser must not become the active
        // window, although it is visible all the time.
        EXPECT_EQ(c.refocus, QApplication::activeWindow() == browser);
    }
    browser->hide();
    if (ownBrowser)
    {
        delete CWinChildView::sDataBrowser;
        // The pointer is static and is tested against null by whoever needs a browser, so it must
        // not keep the address of the deleted one.
        CWinChildView::sDataBrowser = nullptr;
    }
}

// An acquisition controller whose collection and firmware states the test sets.
class StateController : public ZIVABrain
{
public:
    bool IsCollecting() const override { return sCollecting; }
    bool IsAnySourceUpdatingFirmware() const override { return sUpdatingFirmware; }
    // Static because the brain has the controller made by the factory and the test never holds the
    // object. The states can so be set from outside, before or after it is made.
    static inline bool sCollecting = false;
    static inline bool sUpdatingFirmware = false;
};

class StateFactory : public GTopLevelObjectFactory
{
public:
    // A new controller replaces the one the brain would get by default; IsCommandAllowed then
    // finds its answers in the static states above.
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return new StateController; }
};

// Firmware being taken refuses a command in any case. A running collection refuses it unless the
// caller says that it may run meanwhile. So collecting alone gives false without that permission
// and true with it, while collecting together with firmware gives false even with it. Without a
// brain, nothing is allowed.
TEST_F(MainFrame, CommandsWaitWhileFirmwareIsTakenAndOthersThanCollectingOnesWhileACollectionRuns)
{
    EXPECT_FALSE(mFrame->IsCommandAllowed(true)) << "no brain";
    MakeBrain(StateFactory());
    const struct
    {
        bool collecting;
        bool updatingFirmware;
        bool allowedWhileCollecting;
        bool allowed;
    } cases[] = {
        {false, false, false, true}, {true, false, false, false}, {true, false, true, true},
        {false, true, true, false},  {true, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.collecting << c.updatingFirmware << c.allowedWhileCollecting);
        StateController::sCollecting = c.collecting;
        StateController::sUpdatingFirmware = c.updatingFirmware;
        EXPECT_EQ(c.allowed, mFrame->IsCommandAllowed(c.allowedWhileCollecting));
    }
    // The states outlive the controller, so they are put back for later tests.
    StateController::sCollecting = false;
    StateController::sUpdatingFirmware = false;
}

// --- Owner-drawn menus ---

TEST_F(MainFrame, AnItemTextSplitsAtItsFirstTabIntoLabelAndShortcut)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* label;
        const wchar_t* shortcut;
    } cases[] = {
        {L"Word\tCtrl+W", L"Word", L"Ctrl+W"},
        {L"Two\tTabs\tHere", L"Two", L"Tabs\tHere"},
        {L"Plain", L"Plain", L""},
        {L"Trailing\t", L"Trailing", L""},
        {nullptr, L"", L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text ? GTextUtils::ConvertWideToNarrow(c.text) : std::string("null"));
        COwnerDrawMenu menu;
        menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, 7, c.text, std::wstring());
        EXPECT_EQ(c.label, menu.GetRecords()[0].label);
        EXPECT_EQ(c.shortcut, menu.GetRecords()[0].shortcut);
        // A text with a shortcut is set in between, so that leftovers would show: setting "Plain"
        // after "Other\tF2" must also clear the F2. Null counts as an empty text both here and in
        // AppendMenu.
        menu.SetText(0, L"Other\tF2");
        menu.SetText(0, c.text);
        EXPECT_EQ(c.label, menu.GetRecords()[0].label);
        EXPECT_EQ(c.shortcut, menu.GetRecords()[0].shortcut);
        // The split concerns the record only. The action keeps the full text with its tabs.
        EXPECT_EQ(c.text ? std::wstring(c.text) : std::wstring(), menu.GetItemAction(0)->text().toStdWString());
    }
}

// For an item with a code, the menu rules decide at the moment it is appended and again each time
// IsEnabled is asked. The grey flag counts for an item without a code.
TEST_F(MainFrame, AnItemWithACommandCodeFollowsTheMenuRulesWhateverItsOwnFlag)
{
    Brain();
    // The table below rests on these two answers of the rules for a fresh brain: one code enabled,
    // the other disabled.
    ASSERT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"UEnW"));
    ASSERT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"Lock"));
    const struct
    {
        const char* name;
        std::uint32_t flags;
        const wchar_t* code;
        bool enabled;
    } cases[] = {
        {"greyed, enabled by its code", COwnerDrawMenu::MF_GRAYED, L"UEnW", true},
        {"not greyed, disabled by its code", 0, L"Lock", false},
        {"greyed without a code", COwnerDrawMenu::MF_GRAYED, L"", false},
        {"plain", 0, L"", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        COwnerDrawMenu menu;
        menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | c.flags, 7, L"Item", c.code);
        EXPECT_EQ(c.enabled, menu.GetRecords()[0].enabled);
        EXPECT_EQ(c.enabled, menu.IsEnabled(0));
        // The stored flag and the menu's own state change; a coded item
        // still answers what the rules say.
        menu.SetEnable(0, !c.enabled);
        // Three answers are kept apart. For the first case, created enabled, SetEnable(0, false)
        // makes the record disabled and the item grey, yet IsEnabled still says true, because it
        // asks the rules. Without a code IsEnabled returns the stored flag, now reversed.
        EXPECT_EQ(!c.enabled, menu.GetRecords()[0].enabled);
        EXPECT_EQ(c.enabled, menu.IsItemGrayed(0));
        EXPECT_EQ(std::wstring(c.code).empty() ? !c.enabled : c.enabled, menu.IsEnabled(0));
    }
}

TEST_F(MainFrame, InsertingAndDeletingKeepTheRecordsInStepWithTheItems)
{
    auto three = []
    {
        auto menu = std::make_unique<COwnerDrawMenu>();
        // All three items share the command 1, so the lookups below can succeed through the item
        // ID and not through the command.
        for (const wchar_t* text : {L"A", L"B", L"C"})
            menu->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, 1, text, std::wstring());
        return menu;
    };
    const struct
    {
        const char* name;
        // In both columns -1 means that the step is left out.
        int insertAt;
        int deleteAt;
        std::vector<std::wstring> labels;
    } cases[] = {
        {"delete the first", -1, 0, {L"B", L"C"}},
        {"delete past the end", -1, 5, {L"A", L"B", L"C"}},
        {"insert at 1", 1, -1, {L"A", L"New", L"B", L"C"}},
        {"insert at the end", 3, -1, {L"A", L"B", L"C", L"New"}},
        {"insert past the end", 9, -1, {L"A", L"B", L"C", L"New"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<COwnerDrawMenu> menu = three();
        // MF_BYPOSITION makes the first argument a place in the menu instead of a command ID. A
        // place past the end appends the item, whereas a deletion past the end does nothing.
        if (c.insertAt >= 0)
            menu->InsertMenu(c.insertAt, COwnerDrawMenu::MF_BYPOSITION | COwnerDrawMenu::MF_OWNERDRAW, 2, L"New",
                             std::wstring());
        if (c.deleteAt >= 0)
            menu->DeleteMenu(c.deleteAt);
        // The records and the actions are two lists kept side by side. An insertion or deletion
        // done to just one of them would shift the labels against the items that users click.
        EXPECT_EQ(c.labels, Labels(*menu));
        EXPECT_EQ(c.labels, Texts(*menu));
        // Each item finds its own record by its item id.
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            EXPECT_EQ(i, menu->FindItemIndex(menu->GetItemAction(i)->property(COwnerDrawMenu::kItemIDProperty).toUInt()));
    }
    // No item has this ID, and the answer for that is -1.
    EXPECT_EQ(-1, three()->FindItemIndex(0xFFFFFFFFu));
}

TEST_F(MainFrame, AMenuBarEntryIsGreyedWhenItsPopupHoldsNothingEnabled)
{
    const struct
    {
        const char* name;
        bool enabledItem;
        bool nested;
        bool enabled;
    } cases[] = {
        {"separators and greyed items", false, false, false},
        {"an enabled item", true, false, true},
        {"an enabled item one level down", true, true, true},
        {"only greyed items one level down", false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        COwnerDrawMenu bar;
        COwnerDrawMenu popup;
        COwnerDrawMenu nested;
        COwnerDrawMenu& holder = c.nested ? nested : popup;
        // The popup always starts with a separator and a greyed item, neither of which may count
        // as enabled. The result therefore depends on the item added to the holder.
        popup.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_SEPARATOR, 0, nullptr, std::wstring());
        popup.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_GRAYED, 1, L"Greyed", std::wstring());
        if (c.nested)
            popup.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_POPUP, COwnerDrawMenu::Handle(&nested),
                             L"More", std::wstring());
        holder.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_SEPARATOR, 0, nullptr, std::wstring());
        holder.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | (c.enabledItem ? 0u : COwnerDrawMenu::MF_GRAYED), 2,
                          L"Item", std::wstring());
        // A submenu is passed by its handle in the place where an ordinary item has its command
        // ID.
        bar.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_POPUP, COwnerDrawMenu::Handle(&popup),
                       L"Menu", std::wstring());
        // The search goes down into nested popups. The entry "More" is itself not greyed, yet with
        // nothing enabled below it the bar entry turns grey. The call returns the state and also
        // stores it, in the item and in the record.
        EXPECT_EQ(c.enabled, bar.TestAndSetEnabledState(0));
        EXPECT_EQ(!c.enabled, bar.IsItemGrayed(0));
        EXPECT_EQ(c.enabled, bar.GetRecords()[0].enabled);
    }
}

// The text colour changes and texts drawn, in order.
std::vector<std::string> TextCalls(const RecordingDC& dc)
{
    std::vector<std::string> calls;
    // The opening quote of a "draw text" call is at index 10, so the search for the closing one
    // starts at 11. For "Off" it is found at 14 and the first 15 characters are kept. What
    // follows, such as the place of the text, is cut off and plays no part in the comparison.
    for (const std::string& call : dc.mCalls)
        if (call.rfind("text color", 0) == 0)
            calls.push_back(call);
        else if (call.rfind("draw text", 0) == 0)
            calls.push_back(call.substr(0, call.find('"', 11) + 1));
    return calls;
}

std::string Colour(int standard)
{
    // Spells a standard colour the way the recording context writes it, so the expected calls can
    // be built from colour numbers: 41 is white, 42 light grey, 44 dark grey and 46 black.
    const PlatformRGB c = WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(standard));
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

TEST_F(MainFrame, ItemsDrawTheirCheckMarkSeparatorAndDisabledLook)
{
    COwnerDrawMenu menu;
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, 1, L"Checked", std::wstring());
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_SEPARATOR, 0, nullptr, std::wstring());
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_GRAYED, 2, L"O&ff\tF4", std::wstring());
    // The expected coordinates follow from this size: with a height of 20, the middle is at y =
    // 10, and the separator runs from x = 1 to 199, one pixel short of each side.
    const PlatformRect rect{0, 0, 200, 20};
    auto draw = [&](int position, unsigned state)
    {
        // Each drawing gets its own context, so its calls are not mixed with earlier ones. The
        // menu finds the record by the item ID in itemData and not by a position.
        auto dc = std::make_unique<RecordingDC>();
        dc->SelectFont(COwnerDrawMenu::GetMenuFont());
        PlatformDrawItem item;
        item.dc = dc.get();
        item.item = rect;
        item.state = state;
        item.itemData = menu.GetRecords()[static_cast<std::size_t>(position)].itemID;
        menu.DrawItem(item);
        return dc;
    };

    // Check state 1 draws a black mark and shows checked; 2 a dark grey mark
    // and shows unchecked.
    const struct
    {
        int state;
        bool shownChecked;
        const char* pen;
    } checks[] = {{1, true, "pen " }, {2, false, "pen "}, {0, false, nullptr}};
    for (const auto& c : checks)
    {
        SCOPED_TRACE(c.state);
        menu.SetCheck(0, c.state);
        EXPECT_EQ(c.state, menu.GetRecords()[0].checkState);
        EXPECT_EQ(c.shownChecked, menu.IsItemChecked(0));
        const auto dc = draw(0, 0);
        // The pen, the three strokes (x0 = 5, y0 = 10), the pen put back.
        std::vector<std::string> marks;
        // The pen is set right before the first stroke, so the call in front of the first polyline
        // is kept as the pen. This also means that a polyline is never the first call and i - 1 is
        // valid.
        for (std::size_t i = 0; i < dc->mCalls.size(); ++i)
            if (dc->mCalls[i].rfind("polyline", 0) == 0)
            {
                if (marks.empty())
                    marks.push_back(dc->mCalls[i - 1]);
                marks.push_back(dc->mCalls[i]);
            }
        if (c.state == 0)
        {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        // The three strokes are the same hook, each one pixel lower, which makes the mark three
        // pixels thick. States 1 and 2 differ in the pen colour alone.
        EXPECT_EQ((std::vector<std::string>{"pen " + Colour(c.state == 1 ? 46 : 44) + " 1",
                                            "polyline (5,10) (7,12) (12,7)", "polyline (5,11) (7,13) (12,8)",
                                            "polyline (5,12) (7,14) (12,9)"}),
                  marks);
    }

    // The separator: dark grey, then white one pixel lower.
    {
        const auto dc = draw(1, 0);
        std::vector<std::string> lines;
        // The separator has two lines in different colours, so here each line is kept together
        // with the pen set just before it.
        for (std::size_t i = 0; i < dc->mCalls.size(); ++i)
            if (dc->mCalls[i].rfind("polyline", 0) == 0)
                lines.push_back(dc->mCalls[i - 1] + " " + dc->mCalls[i]);
        EXPECT_EQ((std::vector<std::string>{"pen " + Colour(44) + " 1 polyline (1,10) (199,10)",
                                            "pen " + Colour(41) + " 1 polyline (1,11) (199,11)"}),
                  lines);
        for (const std::string& call : dc->mCalls)
            EXPECT_EQ(std::string::npos, call.find("draw text"));
    }

    // A disabled item: embossed (white one pixel off, then dark grey), or
    // light grey once while selected. The key mark "&" is not drawn.
    {
        const auto dc = draw(2, PlatformDrawItem::ODS_DISABLED);
        // The last colour change puts the context's colour back.
        std::vector<std::string> calls = TextCalls(*dc);
        // Six calls make the embossed look and one more restores the colour, hence at least seven.
        // Calls before these six are left open; only the end of the list is compared.
        ASSERT_GE(calls.size(), 7u);
        calls.pop_back();
        const std::vector<std::string> tail(calls.end() - 6, calls.end());
        EXPECT_EQ((std::vector<std::string>{"text color " + Colour(41), "draw text \"Off\"", "draw text \"F4\"",
                                            "text color " + Colour(44), "draw text \"Off\"", "draw text \"F4\""}),
                  tail);
    }
    {
        const auto dc = draw(2, PlatformDrawItem::ODS_DISABLED | PlatformDrawItem::ODS_SELECTED);
        std::vector<std::string> calls = TextCalls(*dc);
        ASSERT_GE(calls.size(), 4u);
        calls.pop_back();
        EXPECT_EQ((std::vector<std::string>{"text color " + Colour(42), "draw text \"Off\"", "draw text \"F4\""}),
                  std::vector<std::string>(calls.end() - 3, calls.end()));
        // Two texts in all, label and shortcut once each. An embossed item would give four, so
        // this rules out a second pass hidden in front of the compared calls.
        EXPECT_EQ(2, std::count(calls.begin(), calls.end(), std::string("draw text \"Off\"")) +
                         std::count(calls.begin(), calls.end(), std::string("draw text \"F4\"")));
    }
}

double MenuTextWidth(const std::wstring& text)
{
    double width = 0.0;
    double height = 0.0;
    CPainterDC::MeasureTextInFont(COwnerDrawMenu::GetMenuFont(), text, &width, &height);
    // Rounded up to whole pixels, as the menu does it for each text.
    return std::ceil(width);
}

TEST_F(MainFrame, ItemsAndSubmenuEntriesAreMeasuredByTheirTextsAndBothMargins)
{
    COwnerDrawMenu menu;
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, 1, L"Word", std::wstring());
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, 2, L"Word\tCtrl+W", std::wstring());
    PlatformMeasureItem measure;
    // MeasureItem sets the width and leaves the height as given. The 17 is there to show that it
    // comes back unchanged.
    measure.itemHeight = 17;
    measure.itemData = menu.GetRecords()[0].itemID;
    menu.MeasureItem(&measure);
    // If "Word" measured 30.2 pixels, the width would be 31 + 36 = 67.
    EXPECT_EQ(static_cast<unsigned>(MenuTextWidth(L"Word")) + 36, measure.itemWidth);
    EXPECT_EQ(17u, measure.itemHeight);
    measure.itemData = menu.GetRecords()[1].itemID;
    menu.MeasureItem(&measure);
    // Label and shortcut are rounded up separately, and the shortcut is measured with a space in
    // front. With 30.2 and 40.5 pixels this gives 31 + 41 + 36 = 108, one more than rounding the
    // sum would.
    EXPECT_EQ(static_cast<unsigned>(MenuTextWidth(L"Word") + MenuTextWidth(L" Ctrl+W")) + 36, measure.itemWidth);

    // A submenu reused under a later label is measured by that label.
    COwnerDrawMenu sub;
    COwnerDrawMenu other;
    // The same submenu hangs in two menus, and the later label wins. The entry is looked up by the
    // submenu's handle, which is why itemID is filled here, in place of the itemData used above.
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_POPUP, COwnerDrawMenu::Handle(&sub), L"S",
                    std::wstring());
    other.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_POPUP, COwnerDrawMenu::Handle(&sub),
                     L"A much longer label", std::wstring());
    PlatformMeasureItem entry;
    entry.itemID = COwnerDrawMenu::Handle(&sub);
    EXPECT_TRUE(WUtils::MeasurePopupMenuItem(&entry));
    EXPECT_EQ(static_cast<unsigned>(MenuTextWidth(L"A much longer label")) + 36, entry.itemWidth);
    PlatformMeasureItem unknown;
    unknown.itemID = COwnerDrawMenu::Handle(&menu);
    unknown.itemWidth = 5;
    // This menu was never attached as a submenu, so no entry is known for its handle. The call
    // answers false and must leave the width of 5 alone.
    EXPECT_FALSE(WUtils::MeasurePopupMenuItem(&unknown));
    EXPECT_EQ(5u, unknown.itemWidth);
}

TEST_F(MainFrame, TheTrackingFlagIsSetOnlyWhileAPopupIsShown)
{
    Brain();
    COwnerDrawMenu menu;
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, 4321, L"Item", std::wstring());
    bool trackedMeanwhile = false;
    // TrackPopupMenu does not return before the menu is closed. The timer is therefore started
    // first and fires inside the menu's own event loop, the one place from which the flag can be
    // seen set and the menu closed.
    QTimer::singleShot(0, &menu,
                       [&]
                       {
                           trackedMeanwhile = WUtils::IsTrackingPopupMenu();
                           menu.close();
                       });
    // Closing without a choice gives 0.
    EXPECT_EQ(0, WUtils::TrackPopupMenu(&menu, 10, 10, WUtils::TPM_RETURNCMD));
    EXPECT_TRUE(trackedMeanwhile);
    EXPECT_FALSE(WUtils::IsTrackingPopupMenu());

    // A chosen item comes back and is not run.
    QTimer::singleShot(0, &menu,
                       [&]
                       {
                           // Return chooses the active item, so the item must be made active
                           // before the key is sent.
                           menu.setActiveAction(menu.GetItemAction(0));
                           QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                           QCoreApplication::sendEvent(&menu, &enter);
                       });
    // TPM_RETURNCMD makes the chosen command the return value. The caller has to run it, so the
    // frame's list stays empty.
    EXPECT_EQ(4321, WUtils::TrackPopupMenu(&menu, 10, 10, WUtils::TPM_RETURNCMD));
    EXPECT_FALSE(WUtils::IsTrackingPopupMenu());
    EXPECT_TRUE(mCommandFrame->mCommands.empty());
}

// --- Strings with submenus ---

TEST_F(MainFrame, AMarkerStringOpensASubmenuForTheNextNStringsOrForAllTheRest)
{
    const std::wstring marker = Key(L"ZUZI_FLOATING_MENU_SPECIAL_CHAR");
    // With an empty marker the third string would be nothing but an ordinary text, and no submenu
    // could be expected.
    ASSERT_FALSE(marker.empty());
    const struct
    {
        const char* name;
        int count;
        std::vector<std::wstring> menu;
        std::vector<std::wstring> sub;
    } cases[] = {
        {"four", 4, {L"s1", L"s2", L"Greek", L"s8", L"s9", L"s10"}, {L"s4", L"s5", L"s6", L"s7"}},
        {"none: all the rest", 0, {L"s1", L"s2", L"Greek"}, {L"s4", L"s5", L"s6", L"s7", L"s8", L"s9", L"s10"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The third string has the form marker, count, marker, title. With the count 4 it takes s4
        // to s7 into the submenu and s8 goes on in the outer menu; the count 0 takes all up to
        // s10.
        std::vector<std::wstring> strings;
        for (int i = 1; i <= 10; ++i)
            strings.push_back(i == 3 ? marker + std::to_wstring(c.count) + marker + L"Greek" : L"s" + std::to_wstring(i));
        COwnerDrawMenu menu;
        const std::vector<std::wstring> checks{L"s5"};
        // The submenus come back as owning pointers, while the menu just refers to them. The
        // caller has to keep the list as long as the menu is in use.
        std::vector<std::unique_ptr<COwnerDrawMenu>> made = WUtils::AppendStringsToMenu(&menu, strings, 100, &checks);
        ASSERT_EQ(1u, made.size());
        EXPECT_EQ(c.menu, Labels(menu));
        EXPECT_EQ(c.sub, Labels(*made[0]));
        EXPECT_EQ(made[0].get(), menu.GetSubMenu(2));
        // The IDs run over the nine ordinary strings in order.
        std::vector<std::uintptr_t> ids;
        // Collects the IDs in the order of the strings: the outer items before the submenu, then
        // the submenu, then the outer items after it. Index 2, the submenu entry itself, is
        // skipped because it uses up no ID: s2 has 101 and s4 has 102. When the submenu took all
        // the rest, the last range is empty.
        auto collect = [&](const COwnerDrawMenu& m, std::size_t from, std::size_t to)
        {
            for (std::size_t i = from; i < to && i < m.GetRecords().size(); ++i)
                ids.push_back(m.GetRecords()[i].command);
        };
        collect(menu, 0, 2);
        collect(*made[0], 0, made[0]->GetRecords().size());
        collect(menu, 3, menu.GetRecords().size());
        EXPECT_EQ((std::vector<std::uintptr_t>{100, 101, 102, 103, 104, 105, 106, 107, 108}), ids);
        // The check is found by text and also reaches into the submenu: s5 is its second item.
        EXPECT_EQ(1, made[0]->GetRecords()[1].checkState) << "s5";
        EXPECT_EQ(0, made[0]->GetRecords()[0].checkState);
    }
}

// --- Lookup and the menu bar's dynamic popups ---

TEST_F(MainFrame, APopupIsFoundByItsPlaceInTheDescriptionNotByTheTextAnItemShows)
{
    ASSERT_EQ(0, mFrame->OnCreate());
    COwnerDrawMenu* bar = mFrame->GetMenuBar();
    const std::wstring fontSizes = Key(L"ZUZI_MENU_FONTSIZE_TEXT");
    COwnerDrawMenu* popup = CWinMainFrame::GetSubMenuByKey(bar, L"", fontSizes);
    ASSERT_NE(nullptr, popup);
    const int position = CWinMainFrame::GetSubMenuPositionByKey(bar, L"", fontSizes);
    ASSERT_GE(position, 0);
    std::vector<int> path;
    ASSERT_TRUE(mFrame->GetMenuModel()->GetSubMenuPath(fontSizes, &path));
    COwnerDrawMenu* parent = bar;
    // The path gives a position for each level, the last one being the popup's own. Walking all
    // but the last ends at its parent: a path of 3 and 2 would step into submenu 3 and look there
    // for position 2.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        parent = parent->GetSubMenu(path[i]);
    ASSERT_NE(nullptr, parent);
    EXPECT_EQ(popup, parent->GetSubMenu(position));
    EXPECT_EQ(fontSizes, parent->GetRecords()[static_cast<std::size_t>(position)].label);

    // An item (not a popup) of the description, and a popup the description
    // does not have, are not found.
    const std::wstring item = Key(L"ZUZI_MENU_FILE_NEW");
    // The key is in the description, but it names a command and has no menu below it.
    EXPECT_EQ(nullptr, CWinMainFrame::GetSubMenuByKey(bar, L"", item));
    COwnerDrawMenu extra;
    bar->GetSubMenu(0)->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_POPUP,
                                   COwnerDrawMenu::Handle(&extra), L"Not described", std::wstring());
    // The popup now hangs in the File menu under this very label. The lookup goes through the
    // description and not through the labels, so it is still not found, and the position is -1.
    EXPECT_EQ(nullptr, CWinMainFrame::GetSubMenuByKey(bar, L"", L"Not described"));
    EXPECT_EQ(-1, CWinMainFrame::GetSubMenuPositionByKey(bar, L"", L"Not described"));
    // A null menu gives null instead of a crash, so callers can pass on the result of an earlier
    // lookup.
    EXPECT_EQ(nullptr, CWinMainFrame::GetSubMenuByKey(nullptr, L"", fontSizes));

    // Below a right-mouse menu, which the caller owns.
    const std::unique_ptr<COwnerDrawMenu> page(mFrame->BuildPopupMenu(Key(L"ZUZI_RMB_PAGE")));
    ASSERT_NE(nullptr, page);
    COwnerDrawMenu* pages =
        CWinMainFrame::GetSubMenuByKey(page.get(), Key(L"ZUZI_RMB_PAGE"), Key(L"ZUZI_MENU_PAGE_GOTO_PAGE"));
    ASSERT_NE(nullptr, pages);
    EXPECT_EQ(pages, page->GetSubMenu(CWinMainFrame::GetSubMenuPositionByKey(page.get(), Key(L"ZUZI_RMB_PAGE"),
                                                                             Key(L"ZUZI_MENU_PAGE_GOTO_PAGE"))));
    EXPECT_EQ(nullptr, mFrame->BuildPopupMenu(L"No such menu"));
}

// Hidden entries take no place, so positions must be counted among the shown ones. Import is at
// index 4 in the description, but with New and Save hidden it stands at index 2 in the menu, and
// the lookup by key has to arrive at the same submenu.
TEST_F(MainFrame, HiddenEntriesAreLeftOutAndTheOthersKeepTheirOrder)
{
    WriteMenus(R"(  <MenuBar>
    <MENUPOPUP MenuName="ZUZI_MENU_FILE" MenuResourceID="FILE">
      <MENUITEM MenuName="ZUZI_MENU_FILE_NEW" MenuResourceID="FNew" MenuHidden="1" />
      <MENUITEM MenuName="ZUZI_MENU_FILE_OPEN" MenuResourceID="FOpN" />
      <MENUITEM MenuName="ZUZI_MENU_FILE_SAVE" MenuResourceID="FSav" MenuHidden="1" />
      <MENUITEM_SEPARATOR />
      <MENUPOPUP MenuName="ZUZI_MENU_FILE_IMPORT" MenuResourceID="ImSb">
        <MENUITEM MenuName="ZUZI_MENU_FILE_IMPORT_CALCULATOR" MenuResourceID="ImTI" />
      </MENUPOPUP>
      <MENUITEM MenuName="ZUZI_MENU_FILE_SAVE_AS" MenuResourceID="FSas" />
    </MENUPOPUP>
  </MenuBar>
)");
    ASSERT_EQ(0, mFrame->OnCreate());
    COwnerDrawMenu* file = mFrame->GetMenuBar()->GetSubMenu(0);
    ASSERT_NE(nullptr, file);
    const std::vector<std::wstring> shown{Key(L"ZUZI_MENU_FILE_OPEN"), L"-", Key(L"ZUZI_MENU_FILE_IMPORT"),
                                          Key(L"ZUZI_MENU_FILE_SAVE_AS")};
    EXPECT_EQ(shown, Labels(*file));
    COwnerDrawMenu* import = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_FILE_IMPORT"));
    ASSERT_NE(nullptr, import);
    EXPECT_EQ(file->GetSubMenu(2), import);
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_MENU_FILE_IMPORT_CALCULATOR")}), Labels(*import));

}

TEST_F(MainFrame, TheFontSizePopupListsTheSizesWithTheEditedTextsSizeChecked)
{
    ListeningBrain& brain = MakeBrainOf<ListeningBrain>();
    ASSERT_EQ(0, mFrame->OnCreate());
    COwnerDrawMenu* popup =
        CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_FONTSIZE_TEXT"));
    ASSERT_NE(nullptr, popup);
    const std::vector<std::wstring> before = Labels(*popup);

    // No text being edited: the items stay.
    mFrame->OnUpdateFontSizeMenu(nullptr, -1);
    EXPECT_EQ(before, Labels(*popup));

    // The popup takes its check mark from a text that is being edited. So the object needs a place
    // on the page, has to be inserted, selected and opened for editing before it has a font size
    // to offer.
    GPage* page = brain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    auto* text = dynamic_cast<GUIText*>(brain.GetDocument()->CreateGUIObjectOfType(80, page));
    ASSERT_NE(nullptr, text);
    text->SetXBounds(GRealRect(1, 1, 4, 2));
    ASSERT_TRUE(page->InsertObject(text, 0, false));
    text->SetText(L"Twelve");
    page->SelectObjectsByID({text->GetID()});
    ASSERT_EQ(text, brain.GetFirstSelectedObject());
    ASSERT_TRUE(text->ActivateLocalEditInArea(std::wstring()));
    // From 0 to -1 selects the whole text, so the size applies to all of it and the selection has
    // a single size.
    text->GetLocalEdit().OSSetSelection(0, -1);
    int twelve = 12;
    text->GetLocalEdit().OSApplyStyle(GXEdit::kSize, &twelve);
    // Makes sure the editor really has size 12, so that a wrong check mark below can be blamed on
    // the menu.
    ASSERT_EQ(12, text->GetLocalEdit().OSGetSelectionFontSize());

    // The same popup object is filled again, so the pointer found before the update stays valid.
    mFrame->OnUpdateFontSizeMenu(nullptr, -1);
    std::vector<std::wstring> sizes;
    std::vector<std::wstring> checked;
    for (const COwnerDrawMenuItem& record : popup->GetRecords())
    {
        sizes.push_back(record.label);
        if (record.checkState == 1)
            checked.push_back(record.label);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"8", L"9", L"10", L"11", L"12", L"14", L"16", L"18", L"20", L"22", L"24",
                                         L"26", L"28", L"36", L"48", L"72"}),
              sizes);
    EXPECT_EQ((std::vector<std::wstring>{L"12"}), checked);
    text->DeactivateLocalEdit(true);

    // The first and last sizes are sent; the block's IDs past the sizes send nothing.
    brain.mSizes.clear();
    // For a dynamic menu the command ID is the same and the index chooses the entry: index 0 is
    // size 8, and index 15, the last of the 16 sizes, is 72.
    mFrame->OnMenuCommand(CWinMainFrame::kFirstFontSizeCommand, 0);
    mFrame->OnMenuCommand(CWinMainFrame::kFirstFontSizeCommand, 15);
    EXPECT_EQ((std::vector<int>{8, 72}), brain.mSizes);
    // OnFontSize takes the place from the ID itself. There are 16 sizes, so the first ID without
    // one is the first plus 16. The loop runs one past the end of the block, and the call after it
    // tries the ID just below the block.
    for (int id = CWinMainFrame::kFirstFontSizeCommand + 16; id <= CWinMainFrame::kLastFontSizeCommand + 1; ++id)
        mFrame->OnFontSize(id);
    mFrame->OnFontSize(CWinMainFrame::kFirstFontSizeCommand - 1);
    EXPECT_EQ((std::vector<int>{8, 72}), brain.mSizes);
}

TEST_F(MainFrame, TheInsertCharacterItemsShowTheDisplayTextsAndInsertTheSymbols)
{
    ListeningBrain& brain = MakeBrainOf<ListeningBrain>();
    ASSERT_EQ(0, mFrame->OnCreate());
    // The items are made by this update, so the popup is filled before its records are looked at.
    mFrame->OnUpdateInsertCharacterMenu(nullptr, -1);
    COwnerDrawMenu* popup =
        CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_INSERT_CHARACTER_TEXT"));
    ASSERT_NE(nullptr, popup);
    ASSERT_GT(popup->GetMenuItemCount(), 1);
    EXPECT_EQ(Key(L"ZUZI_INSERT_SYMBOL_DISPLAY01"), popup->GetRecords()[0].label);
    EXPECT_EQ(static_cast<std::uintptr_t>(CWinMainFrame::kFirstInsertCharacterCommand), popup->GetRecords()[0].command);
    const int count = popup->GetMenuItemCount();
    // Opening it again does not add to it.
    mFrame->OnUpdateInsertCharacterMenu(nullptr, -1);
    EXPECT_EQ(count, popup->GetMenuItemCount());

    // With the index -1 the ID alone selects the symbol: the first ID plus n stands for symbol n,
    // counted from 0.
    mFrame->OnMenuCommand(CWinMainFrame::kFirstInsertCharacterCommand, -1);
    // The last symbol, and one past it, which has none.
    mFrame->OnMenuCommand(CWinMainFrame::kFirstInsertCharacterCommand + count - 1, -1);
    mFrame->OnMenuCommand(CWinMainFrame::kFirstInsertCharacterCommand + count, -1);
    // The symbols lie one after the other in the string table, in the order of the display texts.
    // The last one is therefore found count - 1 places after the first. Exactly two texts may
    // arrive, since the ID past the end sends nothing.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL01");
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_INSERT_SYMBOL01"),
                                         GTextUtils::GetStringByIndex(first + static_cast<unsigned>(count) - 1)}),
              brain.mTexts);
}

// The texts shown run up to a closing key in the string table. Strings put in front of that key
// lengthen the list beyond the block of command IDs, and the popup must then stop at the end of
// the block.
TEST_F(MainFrame, MoreCharactersToInsertThanCommandIDsTakeNoIDsOfOtherCommands)
{
    // 120 display texts in place of the program's.
    const std::filesystem::path strings = std::filesystem::path(SupportFolder()) / "LocalizableStrings.txt";
    std::string table;
    {
        // The block closes the file before it is opened again for writing. Binary mode keeps the
        // bytes and line ends of the table as they are.
        std::ifstream in(strings, std::ios::binary);
        table.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string last = "ZUZI_INSERT_SYMBOL_DISPLAY_LAST";
    const std::size_t at = table.find(last);
    // Without the key there would be no place to insert at, and the insertion would throw.
    ASSERT_NE(std::string::npos, at);
    std::string added;
    for (int i = 0; i < 120; ++i)
        added += "ZUZI_TEST_DISPLAY_" + std::to_string(i) + " \"t" + std::to_string(i) + "\"\n";
    table.insert(at, added);
    {
        std::ofstream out(strings, std::ios::binary | std::ios::trunc);
        out << table;
    }
    // The tables are kept in memory once read. They are dropped here, before the brain and the
    // menus are made, so that the next lookup reads the changed file.
    GTextUtils::DiscardStringTables();

    ListeningBrain& brain = MakeBrainOf<ListeningBrain>();
    ASSERT_EQ(0, mFrame->OnCreate());
    mFrame->OnUpdateInsertCharacterMenu(nullptr, -1);
    COwnerDrawMenu* popup =
        CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"", Key(L"ZUZI_MENU_INSERT_CHARACTER_TEXT"));
    ASSERT_NE(nullptr, popup);
    // The block has 99 IDs, so the 99th item carries the last one and the remaining texts are left
    // out. One item more would answer to an ID of another command.
    EXPECT_EQ(99, popup->GetMenuItemCount());
    EXPECT_EQ(static_cast<std::uintptr_t>(CWinMainFrame::kLastInsertCharacterCommand),
              popup->GetRecords().back().command);
    // The symbols run out before the texts: an ID without one inserts nothing.
    brain.mTexts.clear();
    mFrame->OnInsertCharacter(CWinMainFrame::kLastInsertCharacterCommand);
    EXPECT_TRUE(brain.mTexts.empty());
}
} // namespace
