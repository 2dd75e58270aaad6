// The dialog factories and their pairs, run with the real windows offscreen:
// the shared run (OK alone accepts, the window goes on every path, the
// dialog-id stack and live readouts), the save-changes question, the
// remembered sheet page, and the select-names, sort, one-line entry and page
// information dialogs. A stand-in takes the place of one factory's dialog.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinDialogTemplate.h"
#include "CWinHelpViewer.h"
#include "CWinOptionsPropertySheet.h"
#include "CWinSmartPropertyPage.h"
#include "CWinTarn.h"
#include "GDialogs.h"
#include "GDialogsRun_Linux.h"
#include "GHelp.h"
#include "GMessenger.h"
#include "GRememberedSheetPage.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GXPlatformDlg.h"
#include "SColumnOptions.h"
#include "SDataSetOptions.h"
#include "SSelectNamesDlgData.h"
#include "SSimpleEditDlgData.h"
#include "SSortDataSetOptions.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The pointer is dereferenced without a check, so the application object has to exist before a
// test calls this. The tests read the dialog-id stack through it.
CWinTarn& App()
{
    return *CWinTarn::GetApp();
}

// Gives null when the dialog has no control with the id. Some tests rely on that to prove that a
// control is absent altogether and not merely hidden.
QWidget* Control(QWidget* dialog, int id)
{
    return CWinDialogTemplate::FindControl(dialog, id);
}

// Null covers two cases, a missing control and a control that is not a button, since qobject_cast
// passes null through and answers null for another class.
QAbstractButton* Button(QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(Control(dialog, id));
}

// Shown on its window (the dialog itself is not on a screen offscreen).
bool Shown(QWidget* dialog, int id)
{
    QWidget* control = Control(dialog, id);
    return control && control->isVisibleTo(dialog);
}

// A missing button reads as an empty caption, so a comparison with a real name fails in the test
// instead of crashing inside the modal loop.
std::wstring Text(QWidget* dialog, int id)
{
    QAbstractButton* button = Button(dialog, id);
    return button ? button->text().toStdWString() : std::wstring();
}

// A missing button counts as unchecked. A false answer therefore does not prove that the row
// exists, and a test that cares also asks Shown for the same id.
bool Checked(QWidget* dialog, int id)
{
    QAbstractButton* button = Button(dialog, id);
    return button && button->isChecked();
}

// The assertion returns from this helper alone, so the calling action goes on with its next step.
// QAbstractButton::click does nothing on a disabled button: a click on a greyed OK leaves the
// dialog open. Id 1 is OK and id 2 is Cancel in the dialogs here.
void Click(QWidget* dialog, int id)
{
    QAbstractButton* button = Button(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// The number in each name is its position in the list, so a row's caption tells which list entry
// it shows. Names(12) runs from "Name 0" to "Name 11".
std::vector<std::wstring> Names(int count)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i)
        names.push_back(L"Name " + std::to_wstring(i));
    return names;
}

// First of the eight check box rows, 2483 to 2490. Row n has the id kCheck + n, and the ids just
// after the rows are the extra button 2491, the prompt 2492 and the scroll bar 2493.
constexpr int kCheck = 2483;
// First radio button of the one-name form of the dialog, which has no check boxes. Row n has the
// id kRadio + n.
constexpr int kRadio = 2494;

// The user interface on, and the help pages the dialogs open.
class Factories : public BrainFixture
{
protected:
    // Holds for the whole test. A test that wants the interface off puts a second, local
    // ScopedUserInterface over this one.
    ScopedUserInterface mUserInterface{true};
    std::vector<std::wstring> mOpened;
    // Takes the place of the desktop's opener, so a help page is noted down instead of being
    // opened outside the test. It must stay declared after mOpened: members go in reverse order,
    // and the callback writes into that vector.
    ScopedDialogDouble<void, const std::wstring&> mOpener{
        &GDialogs::OSOpenURL, [this](const std::wstring& address) { mOpened.push_back(address); }};

    // The viewer outlives a single dialog, so one left visible would be counted by HelpShown in
    // the next test.
    ~Factories() override
    {
        if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
            viewer->close();
        // No event loop runs between tests, so objects waiting on deleteLater would pile up. This
        // carries out those deletions now, for all receivers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The help pages shown: the program's viewer first, the desktop's opener
    // for a page the viewer could not show.
    std::vector<std::wstring> HelpShown() const
    {
        // Either route adds its own entry, so one press of Help is expected to give a list of
        // exactly one page, whichever route showed it. A viewer that exists but is hidden adds
        // nothing.
        std::vector<std::wstring> shown;
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        if (viewer && viewer->isVisible())
            shown.push_back(viewer->GetPagePath());
        shown.insert(shown.end(), mOpened.begin(), mOpened.end());
        return shown;
    }
};

// --- The shared run ---

TEST_F(Factories, CancelIsNeverOKAndTheRecordStaysAsGiven)
{
    SSelectNamesDlgData several;
    several.names = {L"a", L"b"};
    several.preselected = {1};
    // Copied before the mode changes, so both forms of the dialog start from the same names and
    // the same preselected position.
    SSelectNamesDlgData one = several;
    one.allowSeveral = false;
    SSortDataSetOptions sort;
    sort.columnNames = {L"Time", L"Position"};
    SSimpleEditDlgData line{L"New Folder", L"Lab 3"};
    std::wstring info = L"Read me";

    auto cancel = [](QWidget* dialog) { Click(dialog, 2); };
    // The action has to be armed before the factory is called, because the call does not return
    // until the dialog has closed. It is armed anew for each dialog.
    WhenModalShows(cancel);
    EXPECT_FALSE(GDialogs::DoSelectNamesDlg(&several));
    WhenModalShows(cancel);
    EXPECT_FALSE(GDialogs::DoSelectNamesDlg(&one));
    WhenModalShows(cancel);
    EXPECT_FALSE(GDialogs::DoSortDataSetDlg(&sort));
    WhenModalShows(cancel);
    EXPECT_FALSE(GDialogs::DoSimpleEditDlg(&line));
    // Page information has no Cancel button: Escape.
    WhenModalShows([](QWidget* dialog) { PressKey(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(GDialogs::DoPageShowInfoDlg(&info));

    // An accepted OK would have cut the names down to the chosen ones, here {"b"} for position 1.
    // Both names still being there shows that Cancel wrote nothing back.
    EXPECT_EQ(several.names, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(several.preselected, std::vector<int>{1});
    EXPECT_EQ(sort.sortColumnName, L"");
    EXPECT_EQ(line.text, L"Lab 3");
    // A null record gives the same answer as Cancel. No action is armed for these calls, so a
    // window that opened here would have nobody to close it.
    EXPECT_FALSE(GDialogs::DoSelectNamesDlg(nullptr));
    EXPECT_FALSE(GDialogs::DoSortDataSetDlg(nullptr));
    EXPECT_FALSE(GDialogs::DoSimpleEditDlg(nullptr));
}

TEST_F(Factories, WithoutUserInterfaceEachEndsWithOKAtOnceAndStoresNothing)
{
    // Lies over the fixture's own switch, which is on, until the end of this test.
    ScopedUserInterface off(false);
    const int depth = App().GetDialogIDCount();
    SSelectNamesDlgData names;
    names.names = {L"a", L"b", L"c"};
    names.preselected = {2};
    SSortDataSetOptions sort;
    sort.columnNames = {L"Time", L"Position"};
    SSimpleEditDlgData line{L"New Folder", L"Lab 3"};
    std::wstring info = L"Read me";
    // No action is armed: true has to come back without any window. The caller sees the same
    // answer as after a real OK, but the record has not been through the dialog.
    EXPECT_TRUE(GDialogs::DoSelectNamesDlg(&names));
    EXPECT_TRUE(GDialogs::DoSortDataSetDlg(&sort));
    EXPECT_TRUE(GDialogs::DoSimpleEditDlg(&line));
    EXPECT_TRUE(GDialogs::DoPageShowInfoDlg(&info));
    // OnOK never ran: all the names stay, no column was written.
    EXPECT_EQ(names.names, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(names.preselected, std::vector<int>{2});
    EXPECT_EQ(sort.sortColumnName, L"");
    EXPECT_EQ(line.text, L"Lab 3");
    EXPECT_EQ(App().GetDialogIDCount(), depth);
}

// A window whose opening throws.
class ThrowingDialog : public CWinSmartDialog
{
public:
    // The counter belongs to the caller, because the window itself is gone by the time the test
    // can look at it.
    explicit ThrowingDialog(int* destroyed) : CWinSmartDialog(4401, nullptr, false), mDestroyed(destroyed) {}
    ~ThrowingDialog() override { ++*mDestroyed; }
    void OnHelp() override {}
    bool OnInitDialog() override { throw std::runtime_error("opening failed"); }

private:
    int* mDestroyed;
};

TEST_F(Factories, TheTemplateIsOnTheStackWhileOpenAndGoesOnEveryPath)
{
    const int depth = App().GetDialogIDCount();
    // The two modes of one factory use different templates, 3015 with check boxes for several
    // names and 3016 with radio buttons for one. The pairs run the same check on both.
    for (const auto& [several, templateID] : {std::pair{true, 3015}, std::pair{false, 3016}})
    {
        SSelectNamesDlgData data;
        data.names = {L"a", L"b"};
        data.preselected = {0};
        data.allowSeveral = several;
        // Starts at a value that matches neither template, so the comparison below also fails when
        // the action never ran.
        int top = 0;
        WhenModalShows(
            [&](QWidget* dialog)
            {
                // Read while the dialog is open, since the id has left the stack again once the
                // factory returns.
                top = App().GetTopDialogID();
                Click(dialog, 1);
            });
        GDialogs::DoSelectNamesDlg(&data);
        EXPECT_EQ(top, templateID);
        EXPECT_EQ(App().GetDialogIDCount(), depth);
    }
    int destroyed = 0;
    // The argument is handed on to the window's constructor. The exception must reach the caller,
    // and on its way out the window is destroyed exactly once and its id leaves the stack, which
    // the next two lines check.
    EXPECT_THROW(GDialogs::Detail::RunModalDialog<ThrowingDialog>(&destroyed), std::runtime_error);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(App().GetDialogIDCount(), depth);
}

// The brain with the controller double as object 4.
class NestedFactories : public Factories
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // The creating method is const, so the pointer it notes is mutable. The tests use it to
        // set the double's answers and read the messages it received.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new TestDUDBrain; }
        mutable TestDUDBrain* made = nullptr;
    };
    // Building the brain may leave messages waiting. They are delivered first and then cleared
    // from the record, in that order, so that a later count holds just what the dialogs caused.
    NestedFactories()
    {
        MakeBrain(mFactory);
        GMessenger::DeliverAllPendingMessages();
        mFactory.made->mMessages.clear();
    }
    // Runs in the destructor's body, while mFactory is still alive. Members go after the body.
    ~NestedFactories() override { DeleteBrain(); }
    // Counts the times the controller was sent message 300, the one that sets the live readouts
    // going again. Messages are queued, so deliver the pending ones before asking.
    int Restarts() const
    {
        const auto& seen = mFactory.made->mMessages;
        return static_cast<int>(std::count(seen.begin(), seen.end(), 300));
    }
    Factory mFactory;
};

TEST_F(NestedFactories, AnInnerDialogLeavesTheReadoutsPausedUntilTheOuterCloses)
{
    // The controller double answers query 279 with yes: the readouts are live when the outer
    // dialog opens, so that dialog pauses them and owes the restart.
    mFactory.made->mQueryAnswers[279] = true;
    const int depth = App().GetDialogIDCount();
    SSelectNamesDlgData outer;
    outer.names = {L"a", L"b"};
    outer.preselected = {0};
    SSimpleEditDlgData inner{L"New Folder", L""};
    // Starts at -1 so that an action that never ran cannot pass for the expected count of 0.
    int restartsAfterInner = -1;
    std::vector<int> stackInside;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            // The outer dialog stopped them.
            mFactory.made->mQueryAnswers[279] = false;
            // Armed from within the outer dialog's action, which gives a second modal loop inside
            // the first. The inner dialog now hears that the readouts are not live, so it has
            // nothing to pause and nothing to restart.
            WhenModalShows(
                [&](QWidget* innerDialog)
                {
                    stackInside = {App().GetTopDialogID(), App().GetDialogIDCount()};
                    Click(innerDialog, 1);
                });
            EXPECT_TRUE(GDialogs::DoSimpleEditDlg(&inner));
            // A restart wrongly sent by the inner dialog would still be in the queue here. Without
            // this delivery the count of 0 would prove nothing.
            GMessenger::DeliverAllPendingMessages();
            restartsAfterInner = Restarts();
            Click(dialog, 2);
        });
    EXPECT_FALSE(GDialogs::DoSelectNamesDlg(&outer));
    // The one-line entry's template 3047 is on top, and the stack is two deeper than at the start,
    // one id for each open dialog.
    EXPECT_EQ(stackInside, (std::vector<int>{3047, depth + 2}));
    EXPECT_EQ(restartsAfterInner, 0);
    GMessenger::DeliverAllPendingMessages();
    // One restart for two dialogs, and it comes although the outer one ended with Cancel: the
    // readouts resume however the dialog is left.
    EXPECT_EQ(Restarts(), 1);
}

// --- The save-changes question ---

TEST_F(Factories, SaveChangesAnswersZeroOneTwoAndClosingIsCancel)
{
    // NoButton marks the case where the window is closed without pressing anything. It must give
    // 2, the same answer as Cancel, so that closing the question never counts as a decision to
    // save or to discard.
    struct Case
    {
        const char* name;
        QMessageBox::StandardButton button;
        int answer;
    } cases[] = {
        {"yes", QMessageBox::Yes, 0},
        {"no", QMessageBox::No, 1},
        {"cancel", QMessageBox::Cancel, 2},
        {"closed", QMessageBox::NoButton, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Copied out of the box during the action, because the box cannot be read once the factory
        // has returned.
        std::wstring text;
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                text = box->text().toStdWString();
                if (c.button == QMessageBox::NoButton)
                    box->close();
                else
                    box->button(c.button)->click();
            });
        EXPECT_EQ(GDialogs::DoSaveChangesDlg(L"Lab 4.dun"), c.answer);
        // The question is put together from the text in the string table, the name in quotation
        // marks and a question mark.
        EXPECT_EQ(text, GTextUtils::GetStringByKey(L"ZUZI_SAVE_CHANGES_TO") + L"\"Lab 4.dun\"?");
    }
    ScopedUserInterface off(false);
    // With the interface off nobody is asked and the answer is 0, the same as Yes. A caller
    // running without windows therefore goes down its saving path.
    EXPECT_EQ(GDialogs::DoSaveChangesDlg(L"Lab 4.dun"), 0);
}

// --- The remembered page of a sheet kind ---

// A sheet logic that remembers its page on an accepted OK.
class RememberingLogic : public GXPlatformDlg
{
public:
    explicit RememberingLogic(GRememberedSheetPage::Kind kind) : mKind(kind) {}
    // Cancel does not come through here, which is why it leaves the remembered page alone. The
    // page is read from the sheet while it is still open, and true lets the sheet close.
    bool OnOK() override
    {
        GRememberedSheetPage::StoreActivePage(mKind, mPlatformDialog);
        return true;
    }
    void OnHelp() override { ++mHelps; }
    int mHelps = 0;

private:
    GRememberedSheetPage::Kind mKind;
};

class TestSheet : public CWinOptionsPropertySheet
{
public:
    // The remembered page is read once, at construction, so reopening means building a new sheet.
    // The base is constructed before mLogic, so its constructor can take the address but must not
    // call through it. The three pages have the templates 4410 to 4412.
    explicit TestSheet(GRememberedSheetPage::Kind kind)
        : CWinOptionsPropertySheet(L"ZUZI_SORTDATASET", GRememberedSheetPage::Get(kind), &mLogic), mLogic(kind)
    {
        for (int i = 0; i < 3; ++i)
            AddPage(new CWinSmartPropertyPage(4410 + i));
    }
    RememberingLogic mLogic;
};

class RememberedPages : public Factories
{
protected:
    // The remembered pages belong to the program and not to a sheet, so they would carry over from
    // test to test. They are cleared on both sides, whatever ran before or comes next.
    RememberedPages() { GRememberedSheetPage::Reset(); }
    ~RememberedPages() override { GRememberedSheetPage::Reset(); }

    // Opens a sheet of the kind, notes the page it opened at, goes to the
    // page and ends with OK or Cancel.
    int Run(GRememberedSheetPage::Kind kind, int page, bool ok)
    {
        // A new sheet for each run, since the page to open at is taken in its constructor.
        TestSheet sheet(kind);
        int opened = -1;
        WhenModalShows(
            [&](QWidget*)
            {
                // The opening page has to be noted before the next line changes it.
                opened = GDialogs::OSGetActivePageIndex(&sheet);
                EXPECT_TRUE(GDialogs::OSSetActivePageIndex(&sheet, page));
                // The button ids 1 and 2 are also the results DoModal returns, as the check after
                // the run expects.
                sheet.GetButton(ok ? 1 : 2)->click();
            });
        EXPECT_EQ(sheet.DoModal(), ok ? 1 : 2);
        return opened;
    }
};

TEST_F(RememberedPages, EachKindReopensAtThePageLastAcceptedWithOK)
{
    using Kind = GRememberedSheetPage::Kind;
    EXPECT_EQ(Run(Kind::GraphCartesian, 1, true), 0) << "the first page at first";
    EXPECT_EQ(Run(Kind::GraphCartesian, 2, false), 1) << "accepted on page 1";
    EXPECT_EQ(Run(Kind::GraphCartesian, 0, true), 1) << "Cancel kept page 1";
    EXPECT_EQ(Run(Kind::GraphHistogram, 2, true), 0) << "another kind keeps its own";
    // Both kinds opened at 0 in their last runs, so the opening page alone cannot tell them apart.
    // The proof is here: storing 2 for the histogram left the Cartesian graph at 0, and a kind
    // that never ran is still at 0.
    EXPECT_EQ(GRememberedSheetPage::Get(Kind::GraphCartesian), 0);
    EXPECT_EQ(GRememberedSheetPage::Get(Kind::GraphHistogram), 2);
    EXPECT_EQ(GRememberedSheetPage::Get(Kind::ManualColumn), 0);
}

TEST_F(RememberedPages, TheSheetTakesItsCaptionFromTheKeyAndHelpFromItsLogic)
{
    TestSheet sheet(GRememberedSheetPage::Kind::ManualColumn);
    WhenModalShows(
        [&](QWidget*)
        {
            // Help does not end the sheet, so Cancel has to follow or the run would not return.
            sheet.GetHelpButton()->click();
            sheet.GetButton(2)->click();
        });
    sheet.DoModal();
    EXPECT_EQ(sheet.windowTitle().toStdWString(), GTextUtils::GetStringByKey(L"ZUZI_SORTDATASET"));
    EXPECT_EQ(sheet.mLogic.mHelps, 1);
}

// --- Select names ---

// Runs the select-names dialog on the record, with the action inside it.
template <class Action> bool RunSelectNames(SSelectNamesDlgData* data, Action action)
{
    WhenModalShows(action);
    return GDialogs::DoSelectNamesDlg(data);
}

TEST_F(Factories, APreselectedNameFurtherDownOpensOnTheLastRow)
{
    SSelectNamesDlgData data;
    data.names = Names(12);
    // Of twelve names eight fit, so the bar runs from 0 to 4. Position 10 lies below the first
    // eight, and the list opens scrolled just far enough to show it in the bottom row: 10 - 7 = 3,
    // which puts "Name 3" at the top and "Name 10" in row 7.
    data.preselected = {10};
    RunSelectNames(&data,
                   [](QWidget* dialog)
                   {
                       EXPECT_TRUE(Shown(dialog, 2493));
                       EXPECT_EQ(Text(dialog, kCheck), L"Name 3");
                       EXPECT_EQ(Text(dialog, kCheck + 7), L"Name 10");
                       EXPECT_TRUE(Checked(dialog, kCheck + 7));
                       EXPECT_EQ(qobject_cast<QScrollBar*>(Control(dialog, 2493))->value(), 3);
                       // The user scrolls to the top: the rows follow.
                       qobject_cast<QScrollBar*>(Control(dialog, 2493))
                           ->triggerAction(QAbstractSlider::SliderToMinimum);
                       EXPECT_EQ(Text(dialog, kCheck), L"Name 0");
                       // The check belongs to the name and not to the row. Row 7 now shows "Name
                       // 7", which is unchecked, while "Name 10" stays chosen out of view and is
                       // what OK returns.
                       EXPECT_FALSE(Checked(dialog, kCheck + 7));
                       qobject_cast<QScrollBar*>(Control(dialog, 2493))
                           ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                       EXPECT_EQ(Text(dialog, kCheck), L"Name 1");
                       Click(dialog, 1);
                   });
    EXPECT_EQ(data.names, std::vector<std::wstring>{L"Name 10"});
    EXPECT_EQ(data.preselected, std::vector<int>{10});
}

// A caller's stale position outside the list is no choice at all.
TEST_F(Factories, APreselectedPositionOutsideTheListIsIgnored)
{
    SSelectNamesDlgData data;
    data.names = Names(12);
    // Position 20 is past the last one, 11. It must neither scroll the list nor count as a choice,
    // and with nothing chosen OK stays disabled.
    data.preselected = {20};
    RunSelectNames(&data,
                   [](QWidget* dialog)
                   {
                       EXPECT_EQ(Text(dialog, kCheck), L"Name 0");
                       for (int row = 0; row < 8; ++row)
                       {
                           EXPECT_TRUE(Shown(dialog, kCheck + row));
                           EXPECT_FALSE(Checked(dialog, kCheck + row));
                       }
                       EXPECT_FALSE(Button(dialog, 1)->isEnabled());
                       Click(dialog, 2);
                   });
}

TEST_F(Factories, FiveNamesHideTheLastRowsAndTheScrollBar)
{
    SSelectNamesDlgData data;
    data.names = Names(5);
    RunSelectNames(&data,
                   [](QWidget* dialog)
                   {
                       // Five names fill rows 0 to 4, and rows 5 to 7 are hidden. Everything fits
                       // into the eight rows, so there is no scroll bar either.
                       for (int row = 0; row < 8; ++row)
                           EXPECT_EQ(Shown(dialog, kCheck + row), row < 5) << row;
                       EXPECT_FALSE(Shown(dialog, 2493));
                       EXPECT_FALSE(Shown(dialog, 2491)) << "no extra button asked for";
                       Click(dialog, 2);
                   });
}

TEST_F(Factories, SeveralNamesNeedACheckForOKAndKeepTheChosenInListOrder)
{
    SSelectNamesDlgData data;
    data.names = {L"a", L"b", L"c", L"d"};
    const bool ok = RunSelectNames(&data,
                                   [](QWidget* dialog)
                                   {
                                       QAbstractButton* ok = Button(dialog, 1);
                                       EXPECT_FALSE(ok->isEnabled());
                                       // The choice is switched on, off and on again to show that
                                       // OK follows the number of checks and not the mere fact of
                                       // a click.
                                       Click(dialog, kCheck + 3);
                                       EXPECT_TRUE(ok->isEnabled());
                                       Click(dialog, kCheck + 3);
                                       EXPECT_FALSE(ok->isEnabled()) << "the last check went";
                                       Click(dialog, kCheck + 3);
                                       Click(dialog, kCheck + 1);
                                       EXPECT_TRUE(Checked(dialog, kCheck + 1));
                                       EXPECT_TRUE(Checked(dialog, kCheck + 3));
                                       Click(dialog, 1);
                                   });
    EXPECT_TRUE(ok);
    EXPECT_EQ(data.names, (std::vector<std::wstring>{L"b", L"d"}));
    // The positions refer to the list as it was given, with four names. The names have meanwhile
    // shrunk to two, so position 3 no longer fits the list in the same record.
    EXPECT_EQ(data.preselected, (std::vector<int>{1, 3}));

    SSelectNamesDlgData optional;
    optional.names = {L"a", L"b"};
    // With this off, OK is enabled from the start, and accepting with no check gives empty lists.
    // The caller then has to tell "nothing chosen" from Cancel by the return value.
    optional.okNeedsSelection = false;
    EXPECT_TRUE(RunSelectNames(&optional,
                               [](QWidget* dialog)
                               {
                                   EXPECT_TRUE(Button(dialog, 1)->isEnabled());
                                   Click(dialog, 1);
                               }));
    EXPECT_TRUE(optional.names.empty());
    EXPECT_TRUE(optional.preselected.empty());
}

TEST_F(Factories, OneNameModeKeepsExactlyOneChosen)
{
    SSelectNamesDlgData data;
    data.names = {L"a", L"b", L"c"};
    data.allowSeveral = false;
    data.preselected = {0};
    RunSelectNames(&data,
                   [](QWidget* dialog)
                   {
                       EXPECT_EQ(dialog->windowTitle().toStdWString(), L"Select One Item");
                       // The one-name form comes from its own template, so the check boxes do not
                       // exist there at all. The extra button does exist and is hidden.
                       EXPECT_EQ(Control(dialog, kCheck), nullptr);
                       ASSERT_NE(Control(dialog, 2491), nullptr);
                       EXPECT_FALSE(Control(dialog, 2491)->isVisible()) << "no extra button asked for";
                       Click(dialog, kRadio + 2);
                       Click(dialog, kRadio + 2);
                       EXPECT_FALSE(Checked(dialog, kRadio));
                       EXPECT_FALSE(Checked(dialog, kRadio + 1));
                       EXPECT_TRUE(Checked(dialog, kRadio + 2)) << "a second click keeps it";
                       Click(dialog, 1);
                   });
    EXPECT_EQ(data.names, std::vector<std::wstring>{L"c"});
    EXPECT_EQ(data.preselected, std::vector<int>{2});
}

TEST_F(Factories, TheExtraButtonClosesWithOKAndLeavesTheNames)
{
    // The record holds the address of this struct and the dialog writes the press into it, so it
    // has to outlive the call.
    SSelectNamesDlgData::ExtraButton all{L"All of Them", false};
    SSelectNamesDlgData data;
    data.names = {L"a", L"b"};
    data.title = L"Choose Runs";
    data.prompt = L"Which runs?";
    data.extraButton = &all;
    const bool ok = RunSelectNames(&data,
                                   [](QWidget* dialog)
                                   {
                                       EXPECT_EQ(dialog->windowTitle().toStdWString(), L"Choose Runs");
                                       EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog, 2492))->text().toStdWString(),
                                                 L"Which runs?");
                                       EXPECT_TRUE(Shown(dialog, 2491));
                                       EXPECT_EQ(Text(dialog, 2491), L"All of Them");
                                       // The checked row makes the difference visible: OK would
                                       // have returned {"a"} and position 0, whereas the extra
                                       // button drops that choice.
                                       Click(dialog, kCheck);
                                       Click(dialog, 2491);
                                   });
    EXPECT_TRUE(ok);
    // The factory returns true for the extra button as for OK, so a caller has to look at this
    // flag before it takes the names as the user's choice.
    EXPECT_TRUE(all.pressed);
    EXPECT_EQ(data.names, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_TRUE(data.preselected.empty());
}

TEST_F(Factories, TheRecordsHelpTopicHidesOrOpensHelp)
{
    SSelectNamesDlgData hidden;
    hidden.names = {L"a"};
    // Topic 28 is the record's default and means no help: the button is hidden. Another topic,
    // such as 118 below, shows the button and opens that topic's page.
    EXPECT_EQ(hidden.helpTopic, 28);
    RunSelectNames(&hidden,
                   [](QWidget* dialog)
                   {
                       EXPECT_FALSE(Shown(dialog, 2153));
                       Click(dialog, 2);
                   });
    SSelectNamesDlgData helped;
    helped.names = {L"a"};
    helped.helpTopic = 118;
    RunSelectNames(&helped,
                   [](QWidget* dialog)
                   {
                       EXPECT_TRUE(Shown(dialog, 2153));
                       Click(dialog, 2153);
                       Click(dialog, 2);
                   });
    const std::vector<std::wstring> shown = HelpShown();
    ASSERT_EQ(shown.size(), 1u);
    const std::wstring page = GHelp::GetTopicPageName(118);
    // Searched for as a part, because what was shown can be a whole path or address with the page
    // name inside it.
    EXPECT_NE(shown.front().find(page), std::wstring::npos) << GTextUtils::ConvertWideToNarrow(shown.front());
}

// --- Sort ---

TEST_F(Factories, SortOpensOnTheFirstColumnTitledWithTheDataSet)
{
    SSortDataSetOptions options;
    options.columnNames = {L"Time", L"Position", L"Velocity"};
    options.dataSetName = L"Run 2";
    WhenModalShows(
        [](QWidget* dialog)
        {
            // The caption text holds a placeholder, itself kept in the string table, which is
            // replaced by the data set's name.
            EXPECT_EQ(dialog->windowTitle().toStdWString(),
                      GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_SORT"),
                                             GTextUtils::GetStringByKey(L"ZUZI_SORT_SUB"), L"Run 2"));
            // The column rows are 1861 to 1868, the scroll bar is 1869, and 2610 and 2611 are
            // ascending and descending. Three columns leave the fourth row, 1864, and the bar
            // hidden.
            EXPECT_TRUE(Checked(dialog, 1861));
            EXPECT_TRUE(Checked(dialog, 2610));
            EXPECT_FALSE(Shown(dialog, 1869));
            EXPECT_FALSE(Shown(dialog, 1864));
            Click(dialog, 2611);
            EXPECT_FALSE(Checked(dialog, 2610));
            EXPECT_TRUE(Checked(dialog, 2611));
            Click(dialog, 2611);
            EXPECT_TRUE(Checked(dialog, 2611)) << "a second click keeps it";
            Click(dialog, 1);
        });
    EXPECT_TRUE(GDialogs::DoSortDataSetDlg(&options));
    // No column was clicked: the first one, preset when the dialog opened, is written on OK.
    EXPECT_EQ(options.sortColumnName, L"Time");
    EXPECT_FALSE(options.ascending);
}

TEST_F(Factories, SortScrollsPastEightColumnsAndTakesTheOneChosen)
{
    SSortDataSetOptions options;
    options.columnNames = Names(10);
    options.ascending = false;
    WhenModalShows(
        [](QWidget* dialog)
        {
            EXPECT_TRUE(Checked(dialog, 2611));
            EXPECT_TRUE(Shown(dialog, 1869));
            auto* bar = qobject_cast<QScrollBar*>(Control(dialog, 1869));
            // Ten columns in eight rows let the bar go no further than 2, so a page step ends
            // there. Row 1861 then shows "Name 2", row 1867 "Name 8" and row 1868 "Name 9".
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            EXPECT_EQ(Text(dialog, 1861), L"Name 2");
            EXPECT_FALSE(Checked(dialog, 1861)) << "the first column is out of view";
            Click(dialog, 1868);
            // Choosing "Name 8" takes the choice from "Name 9", clicked just before. It also holds
            // after scrolling back to the top, where "Name 8" is out of view, and is the column OK
            // writes.
            Click(dialog, 1867);
            EXPECT_FALSE(Checked(dialog, 1868));
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            EXPECT_FALSE(Checked(dialog, 1861)) << "one column at a time";
            Click(dialog, 2610);
            Click(dialog, 1);
        });
    EXPECT_TRUE(GDialogs::DoSortDataSetDlg(&options));
    EXPECT_EQ(options.sortColumnName, L"Name 8");
    EXPECT_TRUE(options.ascending);
}

// --- One-line entry and page information ---

TEST_F(Factories, TheOneLineEntryReturnsTheTypedLine)
{
    SSimpleEditDlgData data{L"New Folder", L"Untitled"};
    WhenModalShows(
        [](QWidget* dialog)
        {
            EXPECT_EQ(dialog->windowTitle().toStdWString(), L"New Folder");
            auto* edit = qobject_cast<QLineEdit*>(Control(dialog, 2608));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text().toStdWString(), L"Untitled");
            // Unlike in the select-names dialog, where the Help button is there but hidden, this
            // dialog has none.
            EXPECT_EQ(Control(dialog, 2153), nullptr) << "no help";
            // The dash lies outside ASCII, so the text also shows that the entry comes back in
            // wide characters unharmed.
            edit->setText(QStringLiteral("Lab 5 – Pendulum"));
            Click(dialog, 1);
        });
    EXPECT_TRUE(GDialogs::DoSimpleEditDlg(&data));
    EXPECT_EQ(data.text, L"Lab 5 – Pendulum");
    EXPECT_EQ(data.title, L"New Folder");
}

TEST_F(Factories, PageInformationShowsTheTextReadOnlyAndOKAccepts)
{
    std::wstring text = L"Measure the period.\nThen change the length.";
    WhenModalShows(
        [](QWidget* dialog)
        {
            auto* edit = qobject_cast<QPlainTextEdit*>(Control(dialog, 2369));
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->isReadOnly());
            EXPECT_EQ(edit->toPlainText().toStdWString(), L"Measure the period.\nThen change the length.");
            // Help leaves the dialog open, and OK after it still accepts. The page shown is that
            // of topic 15.
            Click(dialog, 2153);
            Click(dialog, 1);
        });
    EXPECT_TRUE(GDialogs::DoPageShowInfoDlg(&text));
    const std::vector<std::wstring> shown = HelpShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find(GHelp::GetTopicPageName(15)), std::wstring::npos);
}

// --- Stand-ins ---

TEST(DialogStandIns, AStandInAnswersItsFactoryAloneAndNestedOnesUnwind)
{
    SColumnOptions manual;
    SDataSetOptions dataSet;
    {
        ScopedDialogDouble outer(&GDialogs::DoManualColumnDlg,
                                 [](SColumnOptions* options)
                                 {
                                     options->objectOptions.name = L"Outer";
                                     return false;
                                 });
        {
            ScopedDialogDouble inner(&GDialogs::DoManualColumnDlg,
                                     [](SColumnOptions* options)
                                     {
                                         options->objectOptions.name = L"Inner";
                                         return true;
                                     });
            EXPECT_TRUE(GDialogs::DoManualColumnDlg(&manual));
            EXPECT_EQ(L"Inner", manual.objectOptions.name);
            EXPECT_EQ(1, inner.Calls());
        }
        EXPECT_FALSE(GDialogs::DoManualColumnDlg(&manual));
        EXPECT_EQ(L"Outer", manual.objectOptions.name);
        EXPECT_EQ(1, outer.Calls());
        // Another factory keeps its own answer.
        EXPECT_TRUE(GDialogs::DoDataSetOptionsDlg(&dataSet));
    }
    manual.objectOptions.name = L"Mine";
    EXPECT_TRUE(GDialogs::DoManualColumnDlg(&manual));
    EXPECT_EQ(L"Mine", manual.objectOptions.name);
    EXPECT_EQ(nullptr, GDialogs::GetStandIn(&GDialogs::DoManualColumnDlg));
}

// --- For a person to look at ---

// Under an X server (QT_QPA_PLATFORM=xcb) with DUNMAR_RENDER_FOLDER set, the
// dialogs are saved as pictures there.
TEST_F(Factories, ScreenshotsOfTheDialogs)
{
    const char* folder = std::getenv("DUNMAR_RENDER_FOLDER");
    // Both conditions are needed, a real X server to draw on and a folder to save into. An
    // ordinary offscreen run skips here, before any dialog opens.
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || folder == nullptr)
        GTEST_SKIP() << "needs an X server and DUNMAR_RENDER_FOLDER";
    const QString base = QString::fromLocal8Bit(folder) + QStringLiteral("/178-");
    auto shoot = [&](const char* name)
    {
        // Captures by copy, because the action runs after shoot has returned and its parameter is
        // gone.
        return [=](QWidget* dialog)
        {
            // Lets pending layout and paint events run first, so that the picture shows the
            // finished dialog.
            QApplication::processEvents();
            dialog->grab().save(base + QString::fromLatin1(name) + QStringLiteral(".png"));
            Click(dialog, 2);
        };
    };
    SSelectNamesDlgData::ExtraButton all{L"All Runs", false};
    SSelectNamesDlgData names;
    names.names = Names(12);
    names.preselected = {10, 4};
    names.title = L"Show Data Sets";
    names.prompt = L"Choose the data sets to show.";
    names.helpTopic = 121;
    names.extraButton = &all;
    WhenModalShows(shoot("select-names"));
    GDialogs::DoSelectNamesDlg(&names);
    SSortDataSetOptions sort;
    sort.columnNames = Names(10);
    sort.dataSetName = L"Run 1";
    WhenModalShows(shoot("sort"));
    GDialogs::DoSortDataSetDlg(&sort);
    SSimpleEditDlgData line{L"New Folder", L"Pendulum"};
    WhenModalShows(shoot("one-line"));
    GDialogs::DoSimpleEditDlg(&line);
    std::wstring info = L"Measure the period of the pendulum for five lengths.";
    WhenModalShows(
        [&](QWidget* dialog)
        {
            QApplication::processEvents();
            dialog->grab().save(base + QStringLiteral("page-info.png"));
            // This dialog has no Cancel button, so the shared action from shoot, which clicks 2,
            // would not close it.
            Click(dialog, 1);
        });
    GDialogs::DoPageShowInfoDlg(&info);
}
} // namespace
