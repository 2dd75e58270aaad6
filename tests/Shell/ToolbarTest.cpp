// The toolbars: the base's counts, labels, pictures and hover tips, the
// standard toolbar's buttons, page list and temperature button, the
// collection toolbar's Collect/Stop and Keep buttons, and the frame's page
// button, bands, smallest size and accelerator tables.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "ModalDialogs.h"

#include "COwnerDrawMenu.h"
#include "CWinCalcColumnDefDlg.h"
#include "CWinCalcColumnMultiDlg.h"
#include "CWinChildView.h"
#include "CWinCollectionToolbar.h"
#include "CWinFloatingDlg.h"
#include "CWinMainFrame.h"
#include "CWinSmartRichEdit.h"
#include "CWinSmartToolbar.h"
#include "CWinStandardToolbar.h"
#include "CWinTarn.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "PlatformMeasureItem.h"
#include "SToolBarItem.h"
#include "WUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Resolves a menu code to its command ID at run time, so a test that uses it names no number and
// keeps working if the IDs are assigned differently.
int CommandOf(const wchar_t* code)
{
    return GDynamicMenus::OSGetCommandIDFromMenuCode(code);
}

// Runs the event loop until the condition holds or the time is up.
template <typename Condition> bool WaitFor(Condition condition, int milliseconds)
{
    // The condition is tested before each pass, so one that already holds returns without running
    // the event loop, and it is tested once more at the end, so one that comes true in the last
    // pass still counts. It is called many times and must have no side effects. A condition that
    // stays false turns this into a plain delay during which timers and events still run.
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < milliseconds)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return condition();
}

// --- The base ---

TEST(SmartToolbar, TheIdealWidthCountsButtonsSeparatorsExtraWidthAndAPixelPerButton)
{
    CWinSmartToolbar toolbar;
    // The toolbar is new and its count is already zero, so this call tries to go to -1.
    toolbar.UncountButton();
    EXPECT_EQ(0, toolbar.GetButtonCount()) << "never below zero";
    toolbar.mStoredButtonWidth = 24;
    for (int i = 0; i < 5; ++i)
        toolbar.CountButton();
    toolbar.CountSeparator();
    toolbar.CountSeparator();
    // Cleared here so that the flag read a few lines below was raised after this point and not by
    // the counting above.
    toolbar.SetLayoutChanged(false);
    // Worked out: 5 buttons of 24 are 120, 2 separators of 6 are 12, there is no extra width yet,
    // and one pixel for each button adds 5, which makes 137. The extra width of 10 set next brings
    // it to 147.
    EXPECT_EQ(5 * 24 + 2 * 6 + 0 + 5, toolbar.GetIdealWidth());
    toolbar.SetExtraWidth(10);
    EXPECT_TRUE(toolbar.IsLayoutChanged());
    EXPECT_EQ(147, toolbar.GetIdealWidth());

    // Without a stored width the control's button width counts.
    toolbar.SetButtonSize(30, 28);
    // The stored width of 24 wins over the control's 30 as long as it is set; -1 stands for no
    // stored width, and then the control's own 30 is used.
    EXPECT_EQ(24, toolbar.GetButtonWidth());
    toolbar.mStoredButtonWidth = -1;
    EXPECT_EQ(30, toolbar.GetButtonWidth());
    EXPECT_EQ(28, toolbar.GetButtonHeight());
}

TEST(SmartToolbar, LabelsShowOnlyOnScreensWiderThan800Pixels)
{
    CWinSmartToolbar toolbar;
    // The limit itself is excluded: 800 gives no labels and 801 does. The flag must be set as
    // well, so a screen of 1920 without it still shows none.
    const struct
    {
        bool flag;
        int screen;
        bool shown;
    } cases[] = {{true, 800, false}, {true, 801, true}, {true, 640, false}, {false, 1920, false}};
    for (const auto& c : cases)
    {
        toolbar.mShowLabels = c.flag;
        toolbar.mScreenWidth = c.screen;
        EXPECT_EQ(c.shown, toolbar.ShowTextLabels()) << c.screen;
    }
    toolbar.mShowLabels = true;
    // Setting the size clears the label flag and asks for a rebuild, so a caller that wants labels
    // has to set them after this call. The helpers Standard and Collection further down keep to
    // that order.
    toolbar.SetLargeButtons(true);
    EXPECT_FALSE(toolbar.mShowLabels) << "the frame sets the labels again after the size";
    EXPECT_EQ(32, toolbar.GetImageWidth());
    EXPECT_TRUE(toolbar.NeedsBuild());
}

TEST(SmartToolbar, AMissingPictureGivesAnEmptyPictureAndKeepsTheLaterIndices)
{
    CWinSmartToolbar toolbar;
    // Only the colour depth is passed in; the list adds the mask flag by itself, which the next
    // line checks.
    toolbar.CreateImageLists(32, 32, CWinSmartToolbar::ILC_COLOR24, 2);
    EXPECT_EQ(CWinSmartToolbar::ILC_COLOR24 | CWinSmartToolbar::ILC_MASK, toolbar.GetNormalImages().flags);
    // A picture number without a file (the start would have ended here).
    EXPECT_EQ(0, toolbar.AddImageToList(999999, 1195, 999998));
    // The second picture gets index 1 although the first had no file for its normal picture. Had
    // the missing one taken no place, later pictures would move down by one and buttons would show
    // their neighbour's picture.
    EXPECT_EQ(1, toolbar.AddImageToList(1196, 1195, 1196));
    // One index selects a picture in all three lists, so they have to grow together, whatever was
    // missing in one of them.
    for (const auto* list : {&toolbar.GetNormalImages(), &toolbar.GetHotImages(), &toolbar.GetDisabledImages()})
    {
        ASSERT_EQ(2u, list->images.size());
        EXPECT_EQ(QSize(32, 32), list->images[0].size());
    }
    EXPECT_EQ(0, qAlpha(toolbar.GetNormalImages().images[0].pixel(16, 16))) << "an empty picture";
    // The first call gave an existing number, 1195, for the hot picture only. The hot list
    // therefore holds a real picture at index 0 while the normal list holds a transparent one: a
    // missing file empties its own place and does not spoil the others.
    EXPECT_NE(0, qAlpha(toolbar.GetHotImages().images[0].pixel(16, 16)));
    // Light grey is see-through: the corner of the new-page picture.
    EXPECT_EQ(0, qAlpha(toolbar.GetNormalImages().images[1].pixel(0, 0)));
    EXPECT_NE(0, qAlpha(toolbar.GetNormalImages().images[1].pixel(16, 16)));
}

// A toolbar whose cursor the test moves.
class HoverToolbar : public CWinSmartToolbar
{
public:
    // The place the toolbar believes the cursor to be. It stays at rest until a test changes it,
    // so the real mouse of the machine has no influence on the hover tests.
    QPoint mCursor{500, 500};

protected:
    // The base asks for the cursor through this virtual method, which is what lets a test pretend
    // that the mouse has left between the last move and the end of the delay.
    QPoint GetCursorScreenPos() const override { return mCursor; }
};

class HoverTips : public BrainFixture
{
protected:
    // Sets up three places: button 4331, a separator with ID 0, and button 4341. That is the
    // smallest row in which a position and a count of buttons differ, so a tip looked up by the
    // wrong one would show.
    HoverTips()
    {
        mToolbar.SetButtons(3);
        mToolbar.SetButtonInfo(0, 4331, CWinSmartToolbar::TBSTYLE_BUTTON, -1);
        mToolbar.SetButtonInfo(1, 0, CWinSmartToolbar::TBSTYLE_SEP, 6);
        mToolbar.SetButtonInfo(2, 4341, CWinSmartToolbar::TBSTYLE_BUTTON, -1);
        mToolbar.SetButtonSize(40, 40);
        mToolbar.AddToolTipKey(L"ZUZI_TOOLBAR_PRINT_TIP");
        // The separator needs a key too, though an empty one. Tip keys are found by position, and
        // without this entry the save tip would land on position 1 and button 4341 would have
        // none.
        mToolbar.AddToolTipKey(L"");
        mToolbar.AddToolTipKey(L"ZUZI_TOOLBAR_SAVE_TIP");
        mToolbar.resize(300, 50);
        mToolbar.show();
        // Button rectangles are valid only after the shown toolbar has been laid out. Inside()
        // reads them, so the fixture runs the event loop until the last button has one.
        WaitFor([&] { return mToolbar.GetItemRectByID(4341).isValid(); }, 2000);
    }
    ~HoverTips() override { mToolbar.hide(); }
    QPoint Inside(int id) const { return mToolbar.GetItemRectByID(id).center(); }
    bool TipShown() { return mToolbar.GetToolTipWnd()->isVisible(); }

    HoverToolbar mToolbar;
};

TEST_F(HoverTips, ATipShowsAfterTheMouseRests500MsOnAButton)
{
    // The hit test returns the position in the row with the separator counted, so the second
    // button is at 2 and not at 1.
    ASSERT_EQ(2, mToolbar.HitTest(Inside(4341)));
    QElapsedTimer clock;
    clock.start();
    mToolbar.OnMouseMove(0, Inside(4341));
    EXPECT_TRUE(mToolbar.IsHoverTimerRunning());
    ASSERT_TRUE(WaitFor([&] { return TipShown(); }, 5000));
    // The clock was started before the move, so the elapsed time can't come out shorter than the
    // delay. Only the lower bound is checked here, because a busy machine may show the tip late;
    // the 5000 above is the limit for that.
    EXPECT_GE(clock.elapsed(), CWinSmartToolbar::kHoverDelayMs);
    EXPECT_EQ(Key(L"ZUZI_TOOLBAR_SAVE_TIP"), mToolbar.GetToolTipWnd()->GetText());
    // The hover timer fires once for a rest of the mouse. If it kept running, the tip would be
    // raised again and again.
    EXPECT_FALSE(mToolbar.IsHoverTimerRunning());
    // It hides by itself three seconds later.
    const int remaining = mToolbar.GetToolTipWnd()->GetHideTimeRemaining();
    EXPECT_GT(remaining, 0);
    EXPECT_LE(remaining, 3000 + 150) << "three seconds, give or take the timer's slack";
    // A move hides it at once.
    mToolbar.OnMouseMove(0, Inside(4341) + QPoint(1, 0));
    EXPECT_FALSE(TipShown());
}

TEST_F(HoverTips, AOnePixelMoveStartsThe500MsAgainAndLeavingShowsNothing)
{
    QElapsedTimer clock;
    clock.start();
    mToolbar.OnMouseMove(0, Inside(4331));
    // The condition is never true, so this is a plain wait of 300 ms. It is shorter than the hover
    // delay, so the timer of the first move is still running when the second move arrives.
    WaitFor([] { return false; }, 300);
    mToolbar.OnMouseMove(0, Inside(4331) + QPoint(0, 1));
    // The time of the second move is the reference. Without a restart, the first timer would bring
    // the tip about 200 ms after this moment instead of a full 500 ms, and the check below would
    // fail.
    const qint64 moved = clock.elapsed();
    ASSERT_TRUE(WaitFor([&] { return TipShown(); }, 5000));
    EXPECT_GE(clock.elapsed() - moved, CWinSmartToolbar::kHoverDelayMs);
    EXPECT_EQ(Key(L"ZUZI_TOOLBAR_PRINT_TIP"), mToolbar.GetToolTipWnd()->GetText());
    mToolbar.GetToolTipWnd()->HideToolTip();

    // The same point again changes nothing.
    mToolbar.OnMouseMove(0, Inside(4331) + QPoint(0, 1));
    // The tip was hidden by hand, so a timer running now could only have been started by the
    // repeated point. Ignoring such moves keeps a tip from coming back while the mouse rests.
    EXPECT_FALSE(mToolbar.IsHoverTimerRunning());

    // The mouse left before the time was up: the cursor is elsewhere.
    mToolbar.OnMouseMove(0, Inside(4341));
    mToolbar.mCursor += QPoint(200, 0);
    // Waits for the timer to stop and not for a tip, because the expected outcome is that no tip
    // appears. Once the timer has stopped the decision has been made, and the next line can look
    // at it.
    WaitFor([&] { return !mToolbar.IsHoverTimerRunning(); }, 5000);
    EXPECT_FALSE(TipShown());

    // A separator and a place without a button show nothing.
    for (const QPoint point : {mToolbar.GetItemRectByID(0).center(), QPoint(290, 45)})
    {
        mToolbar.OnMouseMove(0, point);
        // Calls the timer's handler directly instead of waiting for the delay. The move has just
        // recorded the point, and the handler finds no button there whose tip it could show.
        mToolbar.OnTimer(CWinSmartToolbar::kHoverTimerID);
        EXPECT_FALSE(TipShown());
    }
}

// --- The standard and collection toolbars ---

// The controller double with temperature sensors and units of the test's choosing.
class TemperatureController : public TestDUDBrain
{
public:
    // The list is emptied first, so the caller gets one sensor or none, whatever it passed in. The
    // pointer handed out still belongs to this controller and is valid only as long as the
    // controller lives.
    void GetTemperatureSensors(std::vector<ZIVASensor*>& sensors, int) const override
    {
        sensors.clear();
        if (mHasTemperatureSensor)
            sensors.push_back(mSensor.get());
    }
    int GetNextTemperatureSetting() const override { return mMenuState; }

    bool mHasTemperatureSensor = true;
    // The answer the menus get about the temperature switch. With 0 they grey the command, which
    // the test of a running collection uses; the other tests leave the 2.
    int mMenuState = 2;
    std::unique_ptr<ZIVASensor> mSensor = std::make_unique<ZIVASensor>();
};

// Gives each test a started brain with the controller double in it, and helpers that build
// toolbars without a parent, separate from the frame's own. The tests change the document or the
// controller's answers and then call the toolbar's update themselves.
class Toolbars : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // Remembers the controller it hands out so that Controller() can reach it. The factory
        // never deletes it, and each new brain overwrites the pointer, which matters in
        // FrameToolbars, where a second brain is made from the same factory.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new TemperatureController; }
        // Mutable because the creating method is const. It is null until a brain has been made, so
        // Controller() may be used only after MakeBrain.
        mutable TemperatureController* made = nullptr;
    };
    Toolbars()
    {
        MakeBrain(mFactory);
        // Delivers what the start has left in the queue, so that a late message can't change a
        // button in the middle of a test.
        GMessenger::DeliverAllPendingMessages();
    }
    ~Toolbars() override { DeleteBrain(); }
    TemperatureController& Controller() { return *mFactory.made; }
    GDocument& Document() { return *GetAppBrain()->GetDocument(); }
    const GDynamicMenus::ToolBarItemList* Items() { return mFrame->GetMenuModel()->GetDunmarLiteToolBar(); }

    // The order of the steps matters. The screen width and the menu items must be set before the
    // buttons are built, since the build decides from them whether the pages get a button or a
    // gap, and the labels come after the size, which clears them.
    std::unique_ptr<CWinStandardToolbar> Standard(int screenWidth, bool large = true, bool labels = false)
    {
        auto toolbar = std::make_unique<CWinStandardToolbar>();
        EXPECT_TRUE(toolbar->Create(nullptr, CWinSmartToolbar::kStandardToolbarID));
        toolbar->mScreenWidth = screenWidth;
        toolbar->SetMenus(Items());
        toolbar->SetLargeButtons(large);
        toolbar->mShowLabels = labels;
        EXPECT_TRUE(toolbar->BuildButtons());
        return toolbar;
    }
    // Follows the same order as Standard but takes the menu model's secondary list. Labels are on
    // by default here, because several tests compare the texts of Collect and Stop.
    std::unique_ptr<CWinCollectionToolbar> Collection(int screenWidth, bool labels = true)
    {
        auto toolbar = std::make_unique<CWinCollectionToolbar>();
        EXPECT_TRUE(toolbar->Create(nullptr, CWinSmartToolbar::kStandardToolbarID));
        toolbar->mScreenWidth = screenWidth;
        toolbar->SetMenus(mFrame->GetMenuModel()->GetSecondaryToolBar());
        toolbar->SetLargeButtons(true);
        toolbar->mShowLabels = labels;
        EXPECT_TRUE(toolbar->BuildButtons());
        return toolbar;
    }
    // Only adds pages: a document that already has the number or more is left as it is. A fresh
    // document has one page, so a count of 3 inserts two.
    void PagesUpTo(int count)
    {
        while (Document().GetPageCount() < count)
        {
            GPage* page = Document().CreatePage();
            Document().InsertObject(page, 0, false);
        }
    }
    // Returns the positions of all checked items and not just the first, so comparing with a list
    // of one position also proves that no second item is checked.
    static std::vector<int> CheckedItems(const COwnerDrawMenu& menu)
    {
        std::vector<int> checked;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (menu.IsItemChecked(i))
                checked.push_back(i);
        return checked;
    }

    Factory mFactory;
};

// The page button is there from 800 on, with the limit included, whereas the text labels need more
// than 800. On a screen of exactly 800 the toolbar therefore has the page list but no texts.
TEST_F(Toolbars, OnAScreenOf800PixelsThePageItemIsADropDownButtonAndBelowAGap)
{
    auto narrow = Standard(799);
    auto wide = Standard(800);
    // Counted from zero with the gap included: New 0, Open 1, Save 2, Print 3, the gap 4, the
    // pages 5. On the narrow screen the same place holds a separator, so later positions stay the
    // same.
    const int pagePosition = 5; // New, Open, Save, Print, a gap, the pages
    EXPECT_EQ(-1, narrow->CommandToIndex(CWinStandardToolbar::kPageButton));
    EXPECT_TRUE(narrow->GetItems()[pagePosition].style & CWinSmartToolbar::TBSTYLE_SEP);
    EXPECT_EQ(nullptr, narrow->GetPageMenu());
    ASSERT_EQ(pagePosition, wide->CommandToIndex(CWinStandardToolbar::kPageButton));
    EXPECT_TRUE(wide->GetButtonStyle(CWinStandardToolbar::kPageButton) & CWinSmartToolbar::BTNS_DROPDOWN);
    EXPECT_TRUE(wide->GetExtendedStyle() & CWinSmartToolbar::TBSTYLE_EX_DRAWDDARROWS);
    ASSERT_NE(nullptr, wide->GetPageMenu());

    const int w = wide->GetButtonWidth();
    ASSERT_EQ(w, narrow->GetButtonWidth());
    EXPECT_EQ(w, wide->GetButtonHeight()) << "square buttons";
    // The room for the list is a button and a half and three separator widths, in whole numbers.
    // For a button of 40 pixels it would be 40 + 20 + 18 = 78.
    EXPECT_EQ(w + w / 2 + 3 * 6, wide->GetExtraWidth());
    // One button (and its pixel) and two separators in place of one gap, and the room of the list.
    EXPECT_EQ((w + 1) + 2 * 6 - 6 + (w + w / 2 + 3 * 6), wide->GetIdealWidth() - narrow->GetIdealWidth());

    // Every button shows its own pictures: the pages' pictures stay unused
    // on the narrow screen.
    for (const auto* toolbar : {narrow.get(), wide.get()})
    {
        // Pictures are counted without gaps: New 0, Open 1, Save 2, Print 3, the pages 4, so
        // Autoscale has 5. The narrow toolbar must add the pages' picture as well, or everything
        // after it would show the picture of its neighbour.
        const CWinSmartToolbar::Item& autoscale = toolbar->GetItems()[toolbar->CommandToIndex(CommandOf(L"AScg"))];
        EXPECT_EQ(5, autoscale.image) << "after New, Open, Save, Print and the pages";
    }
}

TEST_F(Toolbars, ItemsWithoutPicturesOfTheSizeTakeNoPlaceAndEveryButtonKeepsItsLabelAndTip)
{
    // Small buttons: New, Open, Save, Print, Predict, Store and the
    // temperature switch have no small pictures.
    auto toolbar = Standard(1024, false, true);
    const std::vector<CWinSmartToolbar::Item>& placed = toolbar->GetItems();
    ASSERT_EQ(static_cast<std::size_t>(toolbar->GetItemCount()), placed.size());
    // Tip keys and items run in parallel, separators included. If a skipped item left its key
    // behind, every later button would show the wrong tip.
    ASSERT_EQ(placed.size(), toolbar->GetToolTipKeys().size());
    EXPECT_EQ(-1, toolbar->CommandToIndex(CommandOf(L"FNew")));
    int buttons = 0;
    for (std::size_t position = 0; position < placed.size(); ++position)
    {
        const int id = placed[position].id;
        if (id == 0)
            continue;
        ++buttons;
        // Looks the menu item up by its command, because positions in the menu's list and in the
        // toolbar drift apart as soon as an item without a picture is left out.
        const auto own = std::find_if(Items()->begin(), Items()->end(),
                                      [id](const auto& item) { return item->commandID == id; });
        ASSERT_NE(own, Items()->end());
        SCOPED_TRACE((*own)->tooltipKey);
        EXPECT_EQ((*own)->tooltipKey, toolbar->GetToolTipKeys()[position]);
        EXPECT_EQ((*own)->label, placed[position].text);
    }
    // Keeps the loop above from passing with little or nothing compared, as it would if most of
    // the items had been skipped.
    EXPECT_GE(buttons, 12);
}

TEST_F(Toolbars, ARebuildMeasuresTheBandAfresh)
{
    auto toolbar = Standard(1024);
    const int width = toolbar->GetIdealWidth();
    toolbar->SetMenus(Items());
    toolbar->SetLargeButtons(true);
    toolbar->BuildButtons();
    // The build has to start its counts from zero. If the buttons and separators of the first
    // build stayed counted, the ideal width would grow with every rebuild.
    EXPECT_EQ(width, toolbar->GetIdealWidth());
}

TEST_F(Toolbars, ThePageListFollowsThePagesAndChecksTheCurrentOne)
{
    PagesUpTo(3);
    Document().SetCurrentPageIndex(1, false);
    auto toolbar = Standard(1024);
    COwnerDrawMenu* menu = toolbar->GetPageMenu();
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(3, menu->GetMenuItemCount());
    EXPECT_EQ(std::vector<int>{1}, CheckedItems(*menu));
    // Page items get the commands from 5658 on, one for each index, so the page with index 1 has
    // 5659.
    EXPECT_EQ(5659u, menu->GetRecords()[1].command);
    EXPECT_EQ(Document().GetPageMenuName(1), menu->GetRecords()[1].label);
    // Kept to tell the two kinds of update apart: moving the check mark must leave this count
    // alone, while a changed page name must raise it by exactly one.
    const int builds = toolbar->GetPageMenuBuildCount();

    Document().SetCurrentPageIndex(2, false);
    toolbar->UpdateButtons();
    EXPECT_EQ(builds, toolbar->GetPageMenuBuildCount()) << "checked again, not rebuilt";
    EXPECT_EQ(std::vector<int>{2}, CheckedItems(*menu));

    SPageSettings settings = Document().GetPagePtr(0)->GetPageSettings();
    settings.title = L"Motion";
    Document().GetPagePtr(0)->SetPageSettings(settings);
    toolbar->UpdateButtons();
    // One more build and no second one, although the title is the only thing that changed. The
    // check mark has to survive it, which the last line of the test makes sure of.
    EXPECT_EQ(builds + 1, toolbar->GetPageMenuBuildCount());
    EXPECT_EQ(Document().GetPageMenuName(0), menu->GetRecords()[0].label);
    EXPECT_EQ(std::vector<int>{2}, CheckedItems(*menu));
}

TEST_F(Toolbars, TwentyFivePagesGiveTwentyItemsAndMore)
{
    PagesUpTo(25);
    // Index 21 lies beyond the last listed index, 19, so a page is current that the menu can't
    // check.
    Document().SetCurrentPageIndex(21, false);
    auto toolbar = Standard(1024);
    COwnerDrawMenu* menu = toolbar->GetPageMenu();
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(21, menu->GetMenuItemCount());
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(static_cast<std::uintptr_t>(5658 + k), menu->GetRecords()[k].command);
    // The pages take 5658 to 5677, and the item for more pages follows directly with 5678. Its
    // record index, 20, is the same as the number of pages listed.
    EXPECT_EQ(5678u, menu->GetRecords()[20].command);
    EXPECT_EQ(Key(L"ZUZI_MORE"), menu->GetRecords()[20].label);
    EXPECT_TRUE(CheckedItems(*menu).empty()) << "the 22nd page has no item";
}

TEST_F(Toolbars, TheDocumentsSettingsAndTheControllerShowAndHideButtons)
{
    auto toolbar = Standard(1024);
    const int zero = CommandOf(L"ZERO");
    const struct
    {
        int id;
    } hiddenAtFirst[] = {{zero}, {CommandOf(L"GraM")}, {4067}, {4066}, {4286}};
    for (const auto& c : hiddenAtFirst)
        EXPECT_TRUE(toolbar->IsButtonHidden(c.id)) << c.id;
    // The width with all five buttons hidden is the base for the sums below: hidden buttons take
    // no room, and each one that appears adds its width and one pixel.
    const int width = toolbar->GetIdealWidth();
    const int button = toolbar->GetButtonWidth() + 1;

    Document().SetShowZeroOnToolbar(true, false);
    toolbar->UpdateButtons();
    EXPECT_FALSE(toolbar->IsButtonHidden(zero));
    EXPECT_EQ(width + button, toolbar->GetIdealWidth());
    Document().SetShowZeroOnToolbar(false, false);
    toolbar->UpdateButtons();
    EXPECT_TRUE(toolbar->IsButtonHidden(zero));
    EXPECT_EQ(width, toolbar->GetIdealWidth());

    // Two answers of the controller change before a single update, and both buttons must appear in
    // it. Button 4066 stays hidden, so the update goes by the separate answers and does not show
    // the whole group.
    Controller().mQueryAnswers[348] = true;
    Controller().mQueryAnswers[352] = true;
    toolbar->UpdateButtons();
    EXPECT_FALSE(toolbar->IsButtonHidden(4067));
    EXPECT_FALSE(toolbar->IsButtonHidden(4286));
    EXPECT_TRUE(toolbar->IsButtonHidden(4066));
    EXPECT_EQ(width + 2 * button, toolbar->GetIdealWidth());
}

TEST_F(Toolbars, DuringACollectionTheTemperatureButtonKeepsItsEnabledState)
{
    auto toolbar = Standard(1024);
    Controller().mMenuState = 0; // the menus disable the switch
    // Enabled by hand against what the menus would say. Only so can a state that was kept be told
    // from one that was worked out again: an update that followed the menus would disable the
    // button.
    toolbar->EnableButton(4288, true);
    toolbar->EnableButton(4331, true);
    Controller().mCollecting = true;
    toolbar->UpdateButtons();
    EXPECT_TRUE(toolbar->IsButtonEnabled(4288));
    // The expected value is asked from the menus at this moment instead of being written down,
    // since the point is that the print button agrees with them, whichever state that is.
    EXPECT_EQ(GDynamicMenus::IsMenuItemEnabled(L"Prin"), toolbar->IsButtonEnabled(4331)) << "the others still follow";
    Controller().mCollecting = false;
    toolbar->UpdateButtons();
    EXPECT_FALSE(toolbar->IsButtonEnabled(4288));
}

// What a button's action shows in a mode, as plain pixels.
QImage Shown(const CWinSmartToolbar::Item& item, QIcon::Mode mode, int size)
{
    // Brings the picture to a fixed pixel format, because QImage treats images of different
    // formats as unequal even when they look the same. The other side of each comparison is
    // converted in the same way.
    return item.action->icon().pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The frame brings every button up to date after each command, and a
// button's icon is made once: whatever the button went through, it shows
// the pictures of its own picture and state, of the size built.
TEST_F(Toolbars, EveryButtonShowsItsOwnPicturesInEveryStateAndAfterARebuild)
{
    auto toolbar = Standard(1024);
    // Takes the caller's line, because a failure inside the lambda is reported with the lambda's
    // own line and would not tell which of the calls found it. An ASSERT in here leaves the lambda
    // only, not the test.
    const auto expectOwnPictures = [&](int size, int line)
    {
        for (const CWinSmartToolbar::Item& item : toolbar->GetItems())
        {
            if ((item.style & CWinSmartToolbar::TBSTYLE_SEP) || item.image < 0 || !item.action)
                continue;
            const std::size_t at = static_cast<std::size_t>(item.image);
            const QImage normal = toolbar->GetNormalImages().images[at].convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(QSize(size, size), normal.size()) << "line " << line;
            EXPECT_EQ(normal, Shown(item, QIcon::Normal, size)) << item.id << " at line " << line;
            QStyleOption option;
            // Qt passes a disabled icon through the widget's style. The expected picture is
            // therefore the one from the disabled list after the toolbar's own style has worked on
            // it, not the plain list picture.
            const QImage greyed =
                toolbar->style()
                    ->generatedIconPixmap(QIcon::Disabled,
                                          QPixmap::fromImage(toolbar->GetDisabledImages().images[at]), &option)
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(greyed, Shown(item, QIcon::Disabled, size)) << item.id << " at line " << line;
            // A hidden action counts as disabled.
            EXPECT_EQ(item.enabled && !item.hidden, item.action->isEnabled()) << item.id << " at line " << line;
            EXPECT_EQ(!item.hidden, item.action->isVisible()) << item.id << " at line " << line;
        }
    };
    expectOwnPictures(32, __LINE__);

    // Disabled, enabled, asked again in the same state, hidden and shown.
    const int print = 4331;
    // The repeated values check that asking for the state a button already has changes nothing.
    // The row ends with false, so the comparison after the loops is made with this button
    // disabled.
    for (const bool enabled : {false, false, true, true, false})
    {
        toolbar->EnableButton(print, enabled);
        EXPECT_EQ(enabled, toolbar->GetItems()[static_cast<std::size_t>(toolbar->CommandToIndex(print))]
                               .action->isEnabled());
    }
    // Hidden twice and shown once: hiding is a state and not a count, so a single call brings the
    // button back.
    for (const bool hidden : {true, true, false})
        toolbar->HideButton(print, hidden);
    expectOwnPictures(32, __LINE__);

    // The temperature button takes another picture with the units.
    GDataSet* run = GetAppBrain()->GetDataWorld()->CreateDataSet(L"Run");
    run->CreateColumn(L"Temperature")->SetUnits(GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_FARENHEIT"));
    toolbar->UpdateTemperatureButton();
    const int temperature = toolbar->CommandToIndex(4288);
    ASSERT_GE(temperature, 0);
    // Makes sure that the picture really has changed before the pictures are compared. Otherwise
    // the next check could pass with the button still on its first picture.
    ASSERT_EQ(toolbar->GetFahrenheitImage(), toolbar->GetItems()[static_cast<std::size_t>(temperature)].image);
    expectOwnPictures(32, __LINE__);

    // Built again with small buttons: the pictures of the new size.
    toolbar->SetLargeButtons(false);
    // Setting the size only marks the toolbar for a rebuild; the lists are filled with 20 pixel
    // pictures here. An icon kept from the first build would show up as a mismatch in the check
    // that follows.
    ASSERT_TRUE(toolbar->BuildButtons());
    expectOwnPictures(20, __LINE__);
}

TEST_F(Toolbars, TheTemperatureButtonShowsTheUnitsOfTheTemperatureData)
{
    auto toolbar = Standard(1024);
    ASSERT_TRUE(toolbar->HasTemperatureImages());
    const int position = toolbar->CommandToIndex(4288);
    ASSERT_GE(position, 0);
    // Reads the item anew at each call, since the update replaces the picture index in place while
    // the button's position stays the same.
    auto image = [&] { return toolbar->GetItems()[static_cast<std::size_t>(position)].image; };
    const int own = image();
    const int width = toolbar->GetIdealWidth();

    // The units of the document's own columns, changed as a user changes them.
    const std::wstring celsius = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_CELSIUS");
    const std::wstring fahrenheit = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_FARENHEIT");
    const std::wstring kelvin = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_KELVIN");
    GDataSet* run = GetAppBrain()->GetDataWorld()->CreateDataSet(L"Run");
    GColumn* first = run->CreateColumn(L"Temperature");
    // Kelvin shares the picture and state of Celsius, and a unit that is no temperature, such as
    // m, gives the neutral picture and state 1. Each step changes the units of the same column, so
    // the button must also find its way from one state to the next.
    const struct
    {
        std::wstring units;
        int image;
        int state;
    } steps[] = {
        {fahrenheit, toolbar->GetFahrenheitImage(), 3},
        {celsius, toolbar->GetCelsiusImage(), 2},
        {kelvin, toolbar->GetCelsiusImage(), 2},
        {L"m", toolbar->GetNeutralImage(), 1},
    };
    for (const auto& step : steps)
    {
        first->SetUnits(step.units);
        toolbar->UpdateTemperatureButton();
        EXPECT_EQ(step.image, image()) << GTextUtils::ConvertWideToNarrow(step.units);
        EXPECT_EQ(step.state, toolbar->GetTemperatureButtonState());
    }
    // The last step has left the neutral picture, so this shows that the button starts out with a
    // picture different from that one.
    EXPECT_NE(own, image());

    // Mixed units hide it (a new column of others); units agreeing again
    // (that column deleted) show it and give the band its width back.
    first->SetUnits(celsius);
    toolbar->UpdateTemperatureButton();
    GColumn* second = run->CreateColumn(L"Outside");
    second->SetUnits(fahrenheit);
    toolbar->UpdateTemperatureButton();
    EXPECT_TRUE(toolbar->IsButtonHidden(4288));
    // A hidden button gives back its width and its one pixel, and its return below must restore
    // the starting width exactly.
    EXPECT_EQ(width - toolbar->GetButtonWidth() - 1, toolbar->GetIdealWidth());
    // Deleted with undo on, the column lives on for the undo step.
    GetAppBrain()->GetPreferences()->mUndoLevels = 3;
    // The deleted column still exists with its Fahrenheit units, held for undo. The button must
    // count only the columns still in the data set; otherwise the units would stay mixed and it
    // would never come back.
    run->DeleteDataObject(L"Outside");
    toolbar->UpdateTemperatureButton();
    EXPECT_FALSE(toolbar->IsButtonHidden(4288));
    EXPECT_EQ(toolbar->GetCelsiusImage(), image());
    EXPECT_EQ(width, toolbar->GetIdealWidth());

    // Without temperature sensors nothing changes.
    Controller().mHasTemperatureSensor = false;
    // The column now says Fahrenheit, yet the Celsius picture must stay: without a sensor the
    // update leaves before it looks at the units.
    first->SetUnits(fahrenheit);
    toolbar->UpdateTemperatureButton();
    EXPECT_EQ(toolbar->GetCelsiusImage(), image());
}

TEST_F(Toolbars, CollectBecomesStopWhileACollectionRuns)
{
    auto toolbar = Collection(1024);
    const int collect = toolbar->CommandToIndex(CWinCollectionToolbar::kCollectButton);
    ASSERT_EQ(0, collect);
    EXPECT_EQ(2, toolbar->GetItems()[0].image) << "the first update sets Collect up";
    EXPECT_EQ(toolbar->GetCollectLabel(), toolbar->GetItems()[0].text);
    EXPECT_EQ(L"ZUZI_START_COLLECT_TOOLTIP", toolbar->GetToolTipKeys()[0]);
    EXPECT_TRUE(toolbar->IsShowingCollect());

    Controller().mCollecting = true;
    toolbar->Update();
    // Picture 2 is Collect and 3 is Stop. Picture, text and tip key have to change together, and
    // the next line but two checks that the neighbouring Keep button's key is left alone.
    EXPECT_EQ(3, toolbar->GetItems()[0].image);
    EXPECT_EQ(toolbar->GetStopLabel(), toolbar->GetItems()[0].text);
    EXPECT_EQ(L"ZUZI_STOP_COLLECT_TOOLTIP", toolbar->GetToolTipKeys()[0]);
    EXPECT_EQ(L"ZUZI_KEEP_TOOLTIP", toolbar->GetToolTipKeys()[1]);

    // Set up while a collection runs: Stop at once.
    auto running = Collection(1024);
    EXPECT_EQ(3, running->GetItems()[0].image);
}

TEST_F(Toolbars, KeepShowsInEntryModeAndIsEnabledWhenAValueCanBeKept)
{
    auto toolbar = Collection(1024);
    // Measured while Keep is hidden, so it is the width to which the toolbar must return at the
    // end.
    const int width = toolbar->GetIdealWidth();
    EXPECT_TRUE(toolbar->IsButtonHidden(CWinCollectionToolbar::kKeepButton)) << "time based";
    Controller().mQueryAnswers[348] = true;
    toolbar->Update();
    EXPECT_FALSE(toolbar->IsButtonHidden(CWinCollectionToolbar::kKeepButton));
    EXPECT_FALSE(toolbar->IsButtonEnabled(CWinCollectionToolbar::kKeepButton));
    EXPECT_EQ(width + toolbar->GetButtonWidth() + 1, toolbar->GetIdealWidth());
    // The two answers act separately: 348 shows the button and 347 enables it. At the end 347 is
    // still true and the button is hidden all the same, so being able to keep a value doesn't show
    // it.
    Controller().mQueryAnswers[347] = true;
    toolbar->Update();
    EXPECT_TRUE(toolbar->IsButtonEnabled(CWinCollectionToolbar::kKeepButton));
    Controller().mQueryAnswers[348] = false;
    toolbar->Update();
    EXPECT_TRUE(toolbar->IsButtonHidden(CWinCollectionToolbar::kKeepButton));
    EXPECT_EQ(width, toolbar->GetIdealWidth());
}

TEST_F(Toolbars, ADisabledCollectCommandDisablesTheButtonAndKeepsItsPicture)
{
    // A precondition and not the subject of the test: if the command were enabled, the
    // expectations below would say nothing about a disabled one.
    ASSERT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"Coll")) << "no interface: nothing to collect";
    auto toolbar = Collection(1024);
    toolbar->Update();
    EXPECT_FALSE(toolbar->IsButtonEnabled(CWinCollectionToolbar::kCollectButton));
    EXPECT_EQ(2, toolbar->GetItems()[0].image);
    // The toolbar remembers the last state it has set; 0 is the disabled one.
    EXPECT_EQ(0, toolbar->GetCachedEnable());
}

TEST_F(Toolbars, OnAScreenOf800PixelsTheCollectionToolbarSetsNoTexts)
{
    auto toolbar = Collection(800, true);
    for (const CWinSmartToolbar::Item& item : toolbar->GetItems())
        EXPECT_TRUE(item.text.empty());
    Controller().mCollecting = true;
    // The switch to Stop sets a text of its own, so it must respect the screen limit as well. A
    // check made only while building would let the word appear here.
    toolbar->Update();
    EXPECT_TRUE(toolbar->GetItems()[0].text.empty());
}

TEST(ToolbarLabels, AnEnglishOrUnnamedInterfaceHasLabelsAndGermanHasNone)
{
    EXPECT_TRUE(CWinMainFrame::IsEnglishInterface(L""));
    EXPECT_TRUE(CWinMainFrame::IsEnglishInterface(L"en-US"));
    EXPECT_FALSE(CWinMainFrame::IsEnglishInterface(L"de"));
    // The comparison is not on the language part alone: en-US and an empty name give labels, en-GB
    // does not.
    EXPECT_FALSE(CWinMainFrame::IsEnglishInterface(L"en-GB"));
}

// --- The frame ---

class HelplessFloatingWindow : public CWinFloatingDlg
{
public:
    HelplessFloatingWindow() : CWinFloatingDlg(4325) {}
    // Does nothing, as the test needs this window only for the way it passes on its keys.
    void OnHelp() override {}
};

// A frame that lists the commands it runs.
class ListingFrame : public CWinMainFrame
{
public:
    // Notes the command before passing it on, so the list is complete even if running one command
    // starts another, and the command still has its real effect. The start may already have run
    // commands, so a test empties the list first.
    void OnMenuCommand(int commandID, int dynamicIndex) override
    {
        mCommands.push_back(commandID);
        CWinMainFrame::OnMenuCommand(commandID, dynamicIndex);
    }
    std::vector<int> mCommands;
};

class FrameToolbars : public Toolbars
{
protected:
    FrameToolbars()
    {
        // The base fixture has already started a brain with its own frame. That brain has to go
        // before the frame is replaced, and a new one is made at the end, because it is the
        // brain's start that builds the toolbars on the frame.
        DeleteBrain();
        auto frame = std::make_unique<ListingFrame>();
        // Taken before the frame is moved into mFrame, which owns it from then on. This pointer
        // gives access to the command list without a cast.
        mListing = frame.get();
        mView = new CWinChildView(frame.get());
        frame->setCentralWidget(mView);
        frame->SetActiveView(mView);
        // The application must know the new frame before the brain is made, or the start would not
        // find it to put the toolbars on.
        CWinTarn::GetApp()->SetMainFrame(frame.get());
        mFrame = std::move(frame);
        EXPECT_EQ(0, mFrame->OnCreate());
        mFrame->resize(1200, 700);
        MakeBrain(mFactory);
        GMessenger::DeliverAllPendingMessages();
    }
    // The flag for an open popup menu is shared by the whole program. Resetting it keeps a test
    // that stopped halfway from affecting the next one.
    ~FrameToolbars() override { WUtils::SetTrackingPopupMenu(false); }
    ListingFrame* mListing = nullptr;
};

TEST_F(FrameToolbars, TheBrainsStartBuildsBothToolbarsSideBySideWithTheirIdealWidths)
{
    CWinStandardToolbar* standard = mFrame->GetStandardToolbar();
    CWinCollectionToolbar* collection = mFrame->GetCollectionToolbar();
    ASSERT_NE(nullptr, standard);
    ASSERT_NE(nullptr, collection);
    EXPECT_EQ(Items(), standard->GetMenus());
    EXPECT_FALSE(standard->NeedsBuild());
    EXPECT_FALSE(collection->NeedsBuild());
    EXPECT_TRUE(standard->HasLargeButtons());
    EXPECT_EQ(0, standard->mBandIndex);
    EXPECT_EQ(1, collection->mBandIndex);
    EXPECT_EQ(Qt::TopToolBarArea, mFrame->toolBarArea(standard));
    EXPECT_EQ(Qt::TopToolBarArea, mFrame->toolBarArea(collection));
    EXPECT_FALSE(mFrame->toolBarBreak(collection)) << "one row";
    EXPECT_EQ(standard->GetIdealWidth(), standard->GetBandWidth());
    EXPECT_EQ(collection->GetIdealWidth(), collection->GetBandWidth());

    // A refresh measures a band again after its counts changed.
    Document().SetShowZeroOnToolbar(true, false);
    // The message makes the frame refresh its bands. That the band's width matches again and the
    // layout flag is cleared shows that the new count was both noticed and dealt with.
    GMessenger::SendMessage(186, nullptr);
    EXPECT_FALSE(standard->IsButtonHidden(CommandOf(L"ZERO")));
    EXPECT_EQ(standard->GetIdealWidth(), standard->GetBandWidth());
    EXPECT_FALSE(standard->IsLayoutChanged());

    // A pressed button runs its command like the menu's.
    QToolButton* print = standard->GetButtonWidget(4331);
    ASSERT_NE(nullptr, print);
    mListing->mCommands.clear();
    // A disabled action ignores trigger(), so the command can be expected only if the button is
    // enabled at the moment.
    if (print->isEnabled())
    {
        print->defaultAction()->trigger();
        EXPECT_EQ(std::vector<int>{4331}, mListing->mCommands);
    }
}

TEST_F(FrameToolbars, ThePageButtonGoesToTheNextPageAndFromTheLastToTheFirst)
{
    PagesUpTo(3);
    Document().SetCurrentPageIndex(2, false);
    mFrame->OnNextPage();
    EXPECT_EQ(0, Document().GetCurrentPageIndex());
    // The same step taken through the command that the button sends, so the direct call and the
    // command path are both covered: from index 2 to 0, then to 1.
    mFrame->OnMenuCommand(CWinStandardToolbar::kPageButton, -1);
    EXPECT_EQ(1, Document().GetCurrentPageIndex());
}

TEST_F(FrameToolbars, TheAnalysisButtonsFollowAGraphSelectedWithoutARefresh)
{
    GApplicationBrain& brain = *GetAppBrain();
    CWinStandardToolbar* toolbar = mFrame->GetStandardToolbar();
    ASSERT_NE(nullptr, toolbar);
    GPage* page = brain.GetCurrentPage();
    ASSERT_NE(nullptr, page);
    GDataSet* run = brain.GetDataWorld()->CreateDataSet(L"Run");
    GColumn* time = run->CreateColumn(L"Time");
    GColumn* position = run->CreateColumn(L"Position");
    for (double v : {1.0, 2.0, 3.0})
    {
        time->AppendValue(v);
        position->AppendValue(2 * v);
    }
    auto* graph = new GUIGraphCartesian(page);
    ASSERT_TRUE(page->InsertObject(graph, 0, false));
    graph->SetXBounds(GRealRect(1, 1, 7, 5));
    graph->AddTrace(position->GetID(), time->GetID());
    const int statistics = GDynamicMenus::OSGetCommandIDFromMenuCode(L"Stat");
    // Without this button on the toolbar, the enable calls below would have nothing to act on and
    // the test would prove nothing.
    ASSERT_TRUE(std::any_of(toolbar->GetItems().begin(), toolbar->GetItems().end(),
                            [statistics](const CWinSmartToolbar::Item& item) { return item.id == statistics; }));
    // Forced off, so that the enabled state found at the end can only come from the heartbeat.
    toolbar->EnableButton(statistics, false);
    graph->SetSelected(true);
    ASSERT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"Stat"));
    // Selected as a click on its margin does, with no message of its own:
    // the next idle beat brings the button to the menu's state.
    CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
    EXPECT_TRUE(toolbar->IsButtonEnabled(statistics));
    // For a person to look at: DUNMAR_SHOT_DIR names a folder to keep it in.
    if (const char* folder = std::getenv("DUNMAR_SHOT_DIR"))
    {
        // The window is shown and its events are run first, because a frame that was never laid
        // out would give an unfinished picture. Without the variable set, the test shows no
        // window.
        mFrame->show();
        QCoreApplication::processEvents();
        mFrame->grab().save(QString::fromStdString(std::string(folder) + "/170b-toolbar-graph-selected.png"));
    }
}

TEST_F(FrameToolbars, TheSaveButtonFollowsFileSaveAfterEveryChange)
{
    GApplicationBrain& brain = *GetAppBrain();
    CWinStandardToolbar* toolbar = mFrame->GetStandardToolbar();
    ASSERT_NE(nullptr, toolbar);
    const int save = GDynamicMenus::OSGetCommandIDFromMenuCode(L"FSav");
    ASSERT_NE(nullptr, toolbar->GetButtonWidget(save));
    GDataSet* run = brain.GetDataWorld()->CreateDataSet(L"Run");
    GColumn* time = run->CreateColumn(L"Time");
    for (double v : {1.0, 2.0, 3.0})
        time->AppendValue(v);
    // Runs one idle beat directly, so the test doesn't depend on a real timer.
    const auto beat = [] { CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID); };
    // Creating the data has touched the document, so the mark is cleared to give a known start
    // with nothing to save.
    Document().SetModified(false);
    beat();
    ASSERT_FALSE(GDynamicMenus::IsMenuItemEnabled(L"FSav"));
    EXPECT_FALSE(toolbar->IsButtonEnabled(save));

    // A calculated column made through its sheet: the document is changed,
    // File > Save is enabled, and no toolbar refresh is asked for.
    ScopedUserInterface ui(true);
    bool shown = false;
    // Must be set up before the column is asked for: the sheet is modal, and the call that opens
    // it returns only after this handler has filled it in and clicked the button that closes it.
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* sheet = dynamic_cast<CWinCalcColumnMultiDlg*>(modal);
            ASSERT_NE(nullptr, sheet);
            shown = true;
            auto field = [sheet](int id)
            { return dynamic_cast<CWinSmartRichEdit*>(sheet->GetDefinitionPage()->GetDlgItem(id)); };
            field(GCalcColumnDefPanel::kEquationID)->setPlainText(QStringLiteral("\"Time\"*2"));
            field(GCalcColumnDefPanel::kNameID)->setPlainText(QStringLiteral("Doubled"));
            sheet->GetButton(1)->click();
        });
    brain.GetDataWorld()->NewCalculatedColumn();
    // An ASSERT inside the handler leaves only the handler, and if no sheet had opened it would
    // not have run at all. This flag brings either case to light in the test itself.
    ASSERT_TRUE(shown);
    ASSERT_NE(nullptr, run->GetColumnByName(L"Doubled"));
    ASSERT_TRUE(Document().IsModified());
    ASSERT_TRUE(GDynamicMenus::IsMenuItemEnabled(L"FSav"));
    beat();
    EXPECT_TRUE(toolbar->IsButtonEnabled(save)) << "as File > Save";

    // Saved (the mark gone): grey again at the next beat.
    Document().SetModified(false);
    beat();
    EXPECT_FALSE(toolbar->IsButtonEnabled(save));
}

TEST_F(FrameToolbars, WithOnePageThePageButtonAndItsMenuItemAreDisabled)
{
    ASSERT_EQ(1, Document().GetPageCount());
    COwnerDrawMenu menu;
    menu.AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, CWinStandardToolbar::kPageButton, L"Next", std::wstring());
    // The same request is used twice, first with one page and then with two, so the answer must be
    // written both ways and not only when it is false.
    CWinMainFrame::SCommandUpdate update;
    update.commandID = CWinStandardToolbar::kPageButton;
    update.menu = &menu;
    update.position = 0;
    ASSERT_TRUE(mFrame->OnUpdateCommand(update));
    EXPECT_FALSE(update.enabled);
    EXPECT_TRUE(menu.IsItemGrayed(0));
    mFrame->UpdateToolbarBands();
    EXPECT_FALSE(mFrame->GetStandardToolbar()->IsButtonEnabled(CWinStandardToolbar::kPageButton));

    PagesUpTo(2);
    ASSERT_TRUE(mFrame->OnUpdateCommand(update));
    EXPECT_TRUE(update.enabled);
    EXPECT_FALSE(menu.IsItemGrayed(0));
    // Read before the bands are updated, so the second entry can only have come from answering the
    // command request.
    EXPECT_EQ(2, mFrame->GetStandardToolbar()->GetPageMenu()->GetMenuItemCount()) << "the list is refreshed first";
    mFrame->UpdateToolbarBands();
    EXPECT_TRUE(mFrame->GetStandardToolbar()->IsButtonEnabled(CWinStandardToolbar::kPageButton));
}

TEST_F(FrameToolbars, OnlyThePageButtonsArrowOpensThePageList)
{
    PagesUpTo(2);
    mFrame->show();
    mFrame->UpdateToolbarBands();
    QMenu* opened = nullptr;
    bool tracking = false;
    // The popup runs its own event loop and blocks the call that opens it. The timer therefore has
    // to be set beforehand; it fires inside that loop, notes what is open, and closes it so that
    // the call can return.
    auto watch = [&]
    {
        QTimer::singleShot(100,
                           [&]
                           {
                               opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               tracking = WUtils::IsTrackingPopupMenu();
                               if (opened)
                                   opened->close();
                           });
    };
    watch();
    mFrame->OnPageListDropDown(4331);
    // Waits longer than the 100 ms of the watcher, so that it has run before the result is read
    // and before a second one is set.
    WaitFor([&] { return false; }, 300);
    EXPECT_EQ(nullptr, opened) << "another button's drop-down does nothing";

    watch();
    mFrame->OnPageListDropDown(CWinStandardToolbar::kPageButton);
    EXPECT_EQ(mFrame->GetStandardToolbar()->GetPageMenu(), opened);
    EXPECT_TRUE(tracking);
    // The flag was true while the menu was open and must be false again as soon as the call
    // returns.
    EXPECT_FALSE(WUtils::IsTrackingPopupMenu());
    mFrame->hide();
}

TEST_F(FrameToolbars, TheFrameCannotBeMadeSmallerThanItsSetting)
{
    CWinMainFrame::SMinMaxInfo info;
    // A value the frame has no reason to touch, so a method that filled in the whole structure
    // would be noticed.
    info.maxWidth = 5000;
    mFrame->OnGetMinMaxInfo(&info);
    EXPECT_EQ(320, info.minTrackWidth);
    EXPECT_EQ(334, info.minTrackHeight);
    EXPECT_EQ(5000, info.maxWidth) << "the rest as the system filled it";
    // Asks for less than the minimum in both directions; the widget stops at 320 by 334, so the
    // limit also holds for a resize made by code.
    mFrame->resize(100, 100);
    EXPECT_EQ(320, mFrame->width());
    EXPECT_EQ(334, mFrame->height());
    // Read once: a changed setting takes effect at the next start.
    SetSetting("ZUZI_MIN_MAIN_WINDOW_WIDTH", "600");
    mFrame->OnGetMinMaxInfo(&info);
    EXPECT_EQ(320, info.minTrackWidth);
}

TEST_F(FrameToolbars, AKeyOfTheThirdAcceleratorTableReachesItsCommand)
{
    CWinMainFrame::AcceleratorEntry entry;
    // A key the menu description does not give.
    entry.flags = CWinMainFrame::FVIRTKEY | CWinMainFrame::FCONTROL | CWinMainFrame::FALT;
    entry.key = 0x78;
    entry.command = static_cast<std::uint16_t>(CWinStandardToolbar::kPageButton);
    // Tables are counted from zero, so 2 is the third one.
    mFrame->SetAcceleratorTable(2, {entry});
    mListing->mCommands.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(mFrame->PreTranslateMessage(&press));
    EXPECT_EQ(std::vector<int>{CWinStandardToolbar::kPageButton}, mListing->mCommands);
    // The same key with Alt but without Control must not match: the modifiers are part of the
    // entry.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F9, Qt::AltModifier);
    EXPECT_FALSE(mFrame->TranslateFrameAccelerators(&other));

    // Also from a floating window, which offers its keys to the frame first.
    mListing->mCommands.clear();
    HelplessFloatingWindow floating;
    auto* edit = new QLineEdit(&floating);
    floating.ShowFloatingWindow();
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
    // The event goes to a field inside the other window, not to the frame, and the command must
    // still be listed exactly once.
    QApplication::sendEvent(edit, &again);
    EXPECT_EQ(std::vector<int>{CWinStandardToolbar::kPageButton}, mListing->mCommands);
}

TEST_F(FrameToolbars, TheWindowProcedureMeasuresSubmenuItemsByTheirLabel)
{
    COwnerDrawMenu menu;
    COwnerDrawMenu sub;
    menu.AppendMenu(COwnerDrawMenu::MF_POPUP | COwnerDrawMenu::MF_OWNERDRAW, COwnerDrawMenu::Handle(&sub),
                    L"A rather long submenu label", std::wstring());
    PlatformMeasureItem measure;
    // For an item that opens a submenu, the measure request carries the submenu's handle as its ID
    // instead of a command number, and the menu has to be found by that.
    measure.itemID = COwnerDrawMenu::Handle(&sub);
    EXPECT_EQ(0, mFrame->WindowProc(CWinMainFrame::WM_MEASUREITEM, 0, reinterpret_cast<std::intptr_t>(&measure)));
    // Wider than its two margins alone, so the label's own width has been added.
    EXPECT_GT(measure.itemWidth, 2u * COwnerDrawMenu::kItemMargin);
    PlatformMeasureItem other;
    other.itemID = 12345;
    // An ID that belongs to no known menu gives -1 and leaves the structure as it was, with a
    // width of 0.
    EXPECT_EQ(-1, mFrame->WindowProc(CWinMainFrame::WM_MEASUREITEM, 0, reinterpret_cast<std::intptr_t>(&other)));
    EXPECT_EQ(0u, other.itemWidth);
}
} // namespace
