// The dialog host: templates placed in dialog units, the dialog base's part
// in the rest of the program (in-place edits, live readouts, the dialog-id
// stack, the close without user interface, the Help button, the wheel), the
// floating windows and the property sheets.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "ModalDialogs.h"
#include "PlainDialog.h"

#include "CWinDataBrowserDlg.h"
#include "CWinDialogTemplate.h"
#include "CWinFloatingDlg.h"
#include "CWinSmartPropertyPage.h"
#include "CWinSmartPropertySheet.h"
#include "CWinTarn.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Puts real dialogs and property sheets inside a test brain and reads the traces they leave:
// messages logged by the brain and by the controller double, the application's stack of dialog
// ids, and the codes DoModal returns. The fixture drains and clears whatever the brain's startup
// caused, so a test sees what its own dialogs did. Readouts restart through a posted message, so a
// test delivers pending messages before it looks for the restart. Tests with user interface
// register a callback first, since DoModal returns only once that callback has closed the dialog.
// The template tests walk the whole template table and build the controls without a dialog class.
CWinTarn& App()
{
    // The pointer is dereferenced without a check, so the application object has to exist before a
    // fixture or test calls this.
    return *CWinTarn::GetApp();
}

// A brain that lists the messages it is sent.
class ListeningBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // Logged before the base class handles it, so a message sent from within that handling
        // appears after the one that caused it.
        mMessages.push_back(message);
        return GApplicationBrain::Message(message, data);
    }
    std::vector<int> mMessages;
};

// The brain with the controller double as object 4.
class DialogHost : public BrainFixture
{
protected:
    // Hands the brain a controller double and keeps a plain pointer to it for the tests. The
    // factory doesn't delete the double.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new TestDUDBrain; }
        // Mutable because CreateDUDBrain is const and still has to note what it made. It is null
        // until the brain asks for its controller.
        mutable TestDUDBrain* made = nullptr;
    };
    // The order matters: the brain creates the controller, the delivery lets messages posted at
    // startup arrive, and only then are both logs emptied. Without the delivery those messages
    // would turn up at a test's own DeliverAllPendingMessages and spoil its expected lists.
    DialogHost()
    {
        mBrain = &MakeBrainOf<ListeningBrain>(mFactory);
        GMessenger::DeliverAllPendingMessages();
        Controller().mMessages.clear();
        mBrain->mMessages.clear();
    }
    // The brain goes in the body of this destructor, while mFactory, which it was made with, is
    // still alive. Members are destroyed only after the body has run.
    ~DialogHost() override { DeleteBrain(); }
    TestDUDBrain& Controller() { return *mFactory.made; }
    // The controller's messages of the dialogs (279, 300, 301), in order.
    std::vector<int> ReadoutMessages()
    {
        std::vector<int> seen;
        for (int message : Controller().mMessages)
            if (message == 279 || message == 300 || message == 301)
                seen.push_back(message);
        return seen;
    }
    // True if the message came at least once since the log was last cleared. It tells nothing of
    // order or number.
    bool BrainGot(int message) const
    {
        return std::count(mBrain->mMessages.begin(), mBrain->mMessages.end(), message) > 0;
    }
    Factory mFactory;
    ListeningBrain* mBrain = nullptr;
};

// The three cases separate the two conditions. With readouts running, opening gives 279 and 301,
// and closing posts 300. With readouts stopped, 279 and 301 still come but no 300 follows. With
// the no-pause flag the controller hears none of the three, yet the brain still gets 581 and the
// id still goes on the stack.
TEST_F(DialogHost, ADialogPausesRunningReadoutsAndQueuesTheirRestart)
{
    struct Case
    {
        const char* name;
        bool noPause;
        bool running;
        std::vector<int> whileOpen;
        // The full log after delivery, not just what was added: the log isn't cleared in between,
        // so this list starts with the messages of whileOpen.
        std::vector<int> afterDelivery;
    } cases[] = {
        {"running", false, true, {279, 301}, {279, 301, 300}},
        {"stopped", false, false, {279, 301}, {279, 301}},
        {"no pause", true, true, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller().mMessages.clear();
        mBrain->mMessages.clear();
        // Set before the dialog is made, because its constructor already asks with 279 and settles
        // there whether readouts count as paused.
        Controller().mQueryAnswers[279] = c.running;
        // The stack is compared with its depth at the start, so the test needs no empty stack.
        const int depth = App().GetDialogIDCount();
        {
            // The block around the dialog ends its life before the checks below. Its destructor
            // takes the id off the stack and posts the restart.
            PlainDialog dialog(4321, nullptr, c.noPause);
            EXPECT_TRUE(BrainGot(581)) << "in-place edits end";
            EXPECT_EQ(App().GetTopDialogID(), 4321);
            EXPECT_EQ(App().GetDialogIDCount(), depth + 1);
            EXPECT_EQ(dialog.AreLiveReadoutsPaused(), c.running && !c.noPause);
            EXPECT_EQ(ReadoutMessages(), c.whileOpen);
        }
        EXPECT_EQ(App().GetDialogIDCount(), depth);
        EXPECT_EQ(ReadoutMessages(), c.whileOpen) << "the restart is posted, not sent";
        GMessenger::DeliverAllPendingMessages();
        EXPECT_EQ(ReadoutMessages(), c.afterDelivery);
    }
}

// Without user interface a dialog ends at once with OK, its record unchanged.
TEST_F(DialogHost, WithoutUserInterfaceADialogEndsWithOKAndStoresNothing)
{
    // A precondition of the whole test: with user interface on, DoModal would show the dialog and
    // wait for somebody to close it.
    ASSERT_FALSE(App().IsUIEnabled());
    struct RecordDialog : PlainDialog
    {
        RecordDialog(std::wstring* record) : PlainDialog(4322, nullptr, true), mRecord(record)
        {
            mEdit = new QLineEdit(this);
            SetControlID(mEdit, 1000);
        }
        bool OnInitDialog() override
        {
            PlainDialog::OnInitDialog();
            mEdit->setText(QString::fromStdWString(*mRecord));
            return true;
        }
        // Writes a marker into the record, so a call of accept during DoModal would be visible in
        // the text checked at the end.
        void accept() override
        {
            *mRecord = L"stored";
            PlainDialog::accept();
        }
        std::wstring* mRecord;
        QLineEdit* mEdit;
    };
    std::wstring record = L"as given";
    RecordDialog dialog(&record);
    // OK comes back although accept wasn't run: the record still reads "as given" and not
    // "stored". A caller may therefore take OK here as "go on with the values you had".
    EXPECT_EQ(dialog.DoModal(), CWinSmartDialog::kIDOK);
    EXPECT_EQ(record, L"as given");
}

TEST_F(DialogHost, EscapeEndsWithCancelAndTheHelpButtonReachesOnHelp)
{
    // Needed so that DoModal really shows the dialog. Without user interface it would return OK at
    // once and the callback would have nothing to act on.
    ScopedUserInterface ui(true);
    PlainDialog dialog(4323, nullptr, true);
    auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
    CWinSmartDialog::SetControlID(help, CWinSmartDialog::kHelpButtonID);
    // A Help button of a template is connected as the dialog is made; this
    // one is connected as a template's would be.
    QObject::connect(help, &QPushButton::clicked, &dialog, [&] { dialog.OnHelp(); });
    // Registered before DoModal, which doesn't return until the dialog closes. Help is clicked
    // first because Escape ends the dialog. The single help call counted afterwards and the Cancel
    // result together show that Help left it open.
    WhenModalShows(
        [&](QWidget* shown)
        {
            help->click();
            PressKey(shown, Qt::Key_Escape);
        });
    EXPECT_EQ(dialog.DoModal(), CWinSmartDialog::kIDCancel);
    EXPECT_EQ(dialog.mHelpCalls, 1);
}

// A notch is a delta of 120 and stands for three lines here, so -240 gives six steps. A step of 1
// goes down and 0 goes up. The row count limits the movement: with two rows the same -240 gives
// two steps, and with one row or none a notch still moves by one.
TEST_F(DialogHost, TheWheelScrollsWholeNotchesOfLinesWithinTheArea)
{
    PlainDialog dialog(4324, nullptr, true);
    dialog.setGeometry(100, 100, 300, 200);
    auto* area = new QWidget(&dialog);
    area->setGeometry(10, 10, 200, 150);
    CWinSmartDialog::SetControlID(area, 1500);
    auto* bar = new QScrollBar(&dialog);
    CWinSmartDialog::SetControlID(bar, 1501);
    const QPoint inside = area->mapToGlobal(QPoint(20, 20));
    // The area is 200 wide, so x 250 lies to the right of it. The point is still within the
    // dialog, whose width is 300, so what is refused is the area and not the window.
    const QPoint outside = area->mapToGlobal(QPoint(250, 20));
    const int previousLines = QApplication::wheelScrollLines();
    // This setting belongs to the whole application, so the old value is kept and put back at the
    // end. Fixing it at three makes the step counts independent of the machine.
    QApplication::setWheelScrollLines(3);
    struct Case
    {
        const char* name;
        int area;
        int bar;
        int rows;
        unsigned keys;
        int delta;
        QPoint at;
        // Tells whether the wheel was taken, not whether anything moved: half a notch is taken and
        // gives no step. The refused cases return false and give no step either.
        bool scrolled;
        // The steps expected in order. Half a notch leaves no remainder behind: the -240 that
        // follows the +60 still gives its full six.
        std::vector<int> steps;
    } cases[] = {
        {"half a notch", 1500, 1501, 10, 0, 60, inside, true, {}},
        {"two notches down", 1500, 1501, 10, 0, -240, inside, true, std::vector<int>(6, 1)},
        {"two notches, two rows", 1500, 1501, 2, 0, -240, inside, true, {1, 1}},
        {"one notch up", 1500, 1501, 10, 0, 120, inside, true, {0, 0, 0}},
        {"one row still moves", 1500, 1501, 1, 0, -120, inside, true, {1}},
        {"no rows still moves down", 1500, 1501, 0, 0, -120, inside, true, {1}},
        {"the whole dialog", 0, 1501, 10, 0, 120, dialog.mapToGlobal(QPoint(290, 190)), true, {0, 0, 0}},
        {"shift", 1500, 1501, 10, CWinSmartDialog::kWheelShift, 120, inside, false, {}},
        {"control", 1500, 1501, 10, CWinSmartDialog::kWheelControl, 120, inside, false, {}},
        {"outside the area", 1500, 1501, 10, 0, 120, outside, false, {}},
        {"no such area", 1599, 1501, 10, 0, 120, inside, false, {}},
        {"no scroll bar", 1500, 1598, 10, 0, 120, inside, false, {}},
        {"no turn", 1500, 1501, 10, 0, 0, inside, false, {}},
    };
    for (const Case& c : cases)
    {
        // All cases share one dialog, so its list of steps is emptied before each turn.
        dialog.mScrolls.clear();
        EXPECT_EQ(dialog.ScrollOnMouseWheel(c.area, c.bar, c.rows, c.keys, c.delta, c.at.x(), c.at.y()), c.scrolled)
            << c.name;
        EXPECT_EQ(dialog.mScrolls, c.steps) << c.name;
    }
    QApplication::setWheelScrollLines(previousLines);
}

// Checks the conversion from dialog units to pixels on one known template. The font comes first,
// since the same number of units gives other pixels in another font.
TEST_F(DialogHost, ATemplateIsPlacedInDialogUnitsWithItsFontAndIDs)
{
    const CWinDialogTemplate* network = CWinDialogTemplate::Find(2992);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(CWinDialogTemplate::Find(4711), nullptr);
    PlainDialog dialog(2992, nullptr, true);
    const QFont font = network->MakeFont();
    EXPECT_EQ(dialog.font(), font);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Network Installation Info"));
    EXPECT_EQ(dialog.width(), CWinDialogTemplate::HorizontalPixels(font, 296));
    EXPECT_EQ(dialog.height(), CWinDialogTemplate::VerticalPixels(font, 85));
    // Dialog units follow the font: a quarter of its average character
    // width across, an eighth of its height down.
    const QFontMetrics metrics(font);
    // 400 units across are 100 average characters. The tolerance is a quarter of that value, while
    // the height below must match exactly: 800 units down are 100 font heights.
    EXPECT_NEAR(CWinDialogTemplate::HorizontalPixels(font, 400), metrics.averageCharWidth() * 100,
                metrics.averageCharWidth() * 25);
    EXPECT_EQ(CWinDialogTemplate::VerticalPixels(font, 800), metrics.height() * 100);

    auto* check = qobject_cast<QCheckBox*>(dialog.GetDlgItem(2343));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Do &not show this message again."));
    EXPECT_EQ(check->x(), CWinDialogTemplate::HorizontalPixels(font, 6));
    EXPECT_EQ(check->y(), CWinDialogTemplate::VerticalPixels(font, 70));
    // The width is the right edge less the left edge, each converted by itself: 192 units less 6
    // units. Converting a width of 186 units directly could differ by a pixel through rounding.
    EXPECT_EQ(check->width(), CWinDialogTemplate::HorizontalPixels(font, 192) - check->x());
    auto* ok = qobject_cast<QPushButton*>(dialog.GetDlgItem(1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog.findChildren<QLabel*>().size(), 2) << "the two texts without ids";
    // The two labels without ids can't be looked up: asking for kStaticID finds no control
    // although both exist.
    EXPECT_EQ(dialog.GetDlgItem(CWinDialogTemplate::kStaticID), nullptr);
}

// Every template, built: no control the user clicks lies under a later
// sibling, which is on top of it and takes the mouse where they meet
// (a group box made after its check box hid the check box from clicks).
// Controls of the very same place, and the pairs below, are alternatives
// that their dialogs never show together.
TEST_F(DialogHost, NoTemplateControlLiesUnderALaterSibling)
{
    using Kind = CWinDialogTemplate::Kind;
    // Each entry is tied to one template and to one order of the two controls, the lower one
    // first. The same two ids the other way round, or in another template, aren't excused.
    const struct
    {
        int templateID;
        int under;
        int over;
    } alternatives[] = {
        // The calibration list or the single quantity's label; typed units
        // with their symbol button, or the units list.
        {3043, 2599, 2600},
        {3043, 2602, 2603},
        {3043, 2603, 2037},
        // A generated column's start: a number, or a name of the list.
        {2989, 2264, 2263},
        // Hide Data Set and the source's name are both kept hidden.
        {2933, 1857, 1859},
    };
    const auto alternative = [&](int templateID, int under, int over)
    {
        for (const auto& pair : alternatives)
            if (pair.templateID == templateID && pair.under == under && pair.over == over)
                return true;
        return false;
    };
    // These four kinds aren't examined as the covered control, since the user doesn't click them.
    // They are still examined as the covering one, which is how a group box lying over a check box
    // is found.
    const auto clicked = [](Kind kind)
    {
        return kind != Kind::Static && kind != Kind::GroupBox && kind != Kind::FrameEdit &&
               kind != Kind::ProgressBar;
    };
    int templates = 0;
    for (const CWinDialogTemplate& dialogTemplate : CWinDialogTemplate::All())
    {
        QWidget window;
        dialogTemplate.Build(&window, nullptr);
        // Direct children in the order they were made, which matches the order of the template's
        // controls. The loops below use one index for both lists.
        std::vector<QWidget*> built;
        for (QObject* child : window.children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                built.push_back(widget);
        // Stops the test on a difference, since with unequal lists the shared index would pair a
        // widget with the wrong control or run past the end.
        ASSERT_EQ(dialogTemplate.controls.size(), built.size()) << dialogTemplate.id;
        ++templates;
        for (std::size_t under = 0; under < built.size(); ++under)
        {
            if (!clicked(dialogTemplate.controls[under].kind))
                continue;
            const QRect place = built[under]->geometry();
            // Starts after the lower control, because a later sibling lies on top of an earlier
            // one. Each pair is thus looked at once, in the direction that matters.
            for (std::size_t over = under + 1; over < built.size(); ++over)
            {
                const QRect top = built[over]->geometry();
                // Only an identical rectangle counts as the same place; one that is a pixel off
                // goes on to the check below, unless the pair is listed or the upper control lets
                // the mouse through.
                if (top == place || built[over]->testAttribute(Qt::WA_TransparentForMouseEvents) ||
                    alternative(dialogTemplate.id, dialogTemplate.controls[under].id,
                                dialogTemplate.controls[over].id))
                    continue;
                // Controls that merely touch pass: one at x 0 with width 10 and one at x 10 share
                // no pixel, so QRect doesn't count them as intersecting.
                EXPECT_FALSE(top.intersects(place))
                    << "template " << dialogTemplate.id << ": control " << under << " (id "
                    << dialogTemplate.controls[under].id << ", \""
                    << QString::fromStdWString(dialogTemplate.controls[under].caption).toStdString()
                    << "\") lies under control " << over << " (id " << dialogTemplate.controls[over].id << ", \""
                    << QString::fromStdWString(dialogTemplate.controls[over].caption).toStdString() << "\")";
            }
        }
    }
    // Guards against a pass without any work, should the table be empty or nearly so.
    EXPECT_GT(templates, 100);
}

// Every one-line field of every template: Tab moves the focus on to
// another control, and Enter presses the dialog's default button, its OK
// where it declares none, and types nothing.
TEST_F(DialogHost, InEveryFieldTabMovesOnAndEnterPressesTheDefaultButton)
{
    using Kind = CWinDialogTemplate::Kind;
    int fields = 0;
    for (const CWinDialogTemplate& dialogTemplate : CWinDialogTemplate::All())
    {
        const auto declared = std::find_if(dialogTemplate.controls.begin(), dialogTemplate.controls.end(),
                                           [](const auto& c) { return c.kind == Kind::DefaultPushButton; });
        const auto ok = std::find_if(dialogTemplate.controls.begin(), dialogTemplate.controls.end(),
                                     [](const auto& c) { return c.id == 1 && c.kind == Kind::PushButton; });
        // A declared default button wins over a plain push button with id 1. With neither the
        // value is 0, which marks a template without buttons of its own to press.
        const int expected = declared != dialogTemplate.controls.end() ? declared->id
                             : ok != dialogTemplate.controls.end()     ? 1
                                                                       : 0;
        // A property page's template: its sheet has the buttons.
        if (expected == 0)
            continue;
        QDialog dialog;
        dialogTemplate.Build(&dialog, nullptr);
        std::vector<int> pressed;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
        {
            // Pressed buttons are only noted: the dialog stays open.
            button->disconnect();
            // Read now and captured by value, so the handler notes the id of its own button.
            const int id = CWinDialogTemplate::GetControlID(button);
            QObject::connect(button, &QPushButton::clicked, [&pressed, id] { pressed.push_back(id); });
        }
        // Shown before the fields are visited, because a field in a hidden dialog isn't visible
        // and the loop below would skip every one.
        dialog.show();
        dialog.activateWindow();
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
        {
            if (!field->isEnabled() || field->isReadOnly() || !field->isVisible())
                continue;
            ++fields;
            SCOPED_TRACE("template " + std::to_string(dialogTemplate.id) + ", field " +
                         std::to_string(CWinDialogTemplate::GetControlID(field)));
            // A known text, so that a tab or a line break typed into the field would show in the
            // final comparison.
            field->setText(QStringLiteral("12"));
            field->setFocus(Qt::OtherFocusReason);
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QApplication::sendEvent(field, &tab);
            EXPECT_NE(field, dialog.focusWidget()) << "Tab moves on";
            // The tab has moved the focus away, so the field gets it back before Enter is tried.
            field->setFocus(Qt::OtherFocusReason);
            pressed.clear();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(field, &enter);
            // Comparing the whole list demands exactly one press: a second button, or the right
            // one pressed twice, fails too.
            EXPECT_EQ(std::vector<int>{expected}, pressed) << "Enter presses the default button";
            EXPECT_EQ(QStringLiteral("12"), field->text());
        }
        dialog.hide();
    }
    EXPECT_GT(fields, 50);
}

// The Digital Output dialog's "Turn ON When" check box takes a click: the
// window gives a click to the control on top where it lands, and that is
// the check box, not its group box.
TEST_F(DialogHost, TheDigitalOutputCheckBoxTakesAClick)
{
    PlainDialog dialog(2942, nullptr, true);
    auto* check = qobject_cast<QCheckBox*>(dialog.GetDlgItem(1874));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isChecked());
    // Six pixels from the left edge and halfway down, so the click lands on the left part of the
    // check box. The point is in the dialog's coordinates.
    const QPoint at(check->x() + 6, check->y() + check->height() / 2);
    QWidget* target = dialog.childAt(at);
    // Stops here if something else is on top, since the events below go straight to this widget
    // and would prove nothing about the check box.
    ASSERT_EQ(target, check);
    const QPoint local = target->mapFrom(&dialog, at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    {
        // The list of buttons held differs between the two events: the left button is down during
        // the press and no longer during the release. The box is checked once both have arrived.
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    EXPECT_TRUE(check->isChecked());
    // With this environment variable set, a picture of the dialog is saved to the folder it names.
    // Otherwise nothing is written, and the checks are the same either way.
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
        dialog.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/digital-output.png"));
}

// The frame double: its accelerator table knows Ctrl+K.
class AcceleratorFrame : public CWinMainFrame
{
public:
    bool TranslateFrameAccelerators(QKeyEvent* event) override
    {
        // The modifiers have to match exactly, so Ctrl+Shift+K isn't taken. Returning false leaves
        // the key to the control.
        if (event->key() != Qt::Key_K || event->modifiers() != Qt::ControlModifier)
            return false;
        ++mCommands;
        return true;
    }
    int mCommands = 0;
};

// A floating window with one edit field for keys to land in. Its Help handler does nothing.
class FloatingWindow : public CWinFloatingDlg
{
public:
    FloatingWindow() : CWinFloatingDlg(4325) { mEdit = new QLineEdit(this); }
    void OnHelp() override {}
    QLineEdit* mEdit;
};

// Opens and closes several floating windows over one modal dialog. Readouts are set as running, so
// a floating window that paused them would add its own messages to the log.
TEST_F(DialogHost, FloatingWindowsNeverHoldTheStackNorPauseReadouts)
{
    Controller().mQueryAnswers[279] = true;
    const int depth = App().GetDialogIDCount();
    {
        PlainDialog modal(4326, nullptr, false);
        std::vector<std::unique_ptr<FloatingWindow>> windows;
        for (int i = 0; i < 3; ++i)
        {
            windows.push_back(std::make_unique<FloatingWindow>());
            windows.back()->ShowFloatingWindow();
            EXPECT_TRUE(windows.back()->isVisible());
            EXPECT_EQ(App().GetTopDialogID(), 4326) << "the modal dialog's entry holds";
        }
        // Removes the middle window while its neighbours live and then makes another. The depth
        // must stay at one above the start, whatever the order of closing and opening.
        windows.erase(windows.begin() + 1);
        windows.push_back(std::make_unique<FloatingWindow>());
        EXPECT_EQ(App().GetDialogIDCount(), depth + 1);
    }
    EXPECT_EQ(App().GetDialogIDCount(), depth);
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(ReadoutMessages(), (std::vector<int>{279, 301, 300})) << "only the modal dialog paused";
}

// The brain's main window takes the frame double as the application's frame.
class FloatingKeys : public BrainFixture
{
protected:
    FloatingKeys()
    {
        // Comes before MakeBrain, because the main window picks up its frame while the brain is
        // built.
        App().SetMainFrame(&mAccelerators);
        MakeBrain();
    }
    // Undoes the constructor in reverse: the brain goes first, then the application gets the
    // fixture's own frame back. Both happen before mAccelerators is destroyed, so the application
    // isn't left pointing to it.
    ~FloatingKeys() override
    {
        DeleteBrain();
        App().SetMainFrame(mFrame.get());
    }
    AcceleratorFrame mAccelerators;
};

TEST_F(FloatingKeys, AnAcceleratorInAFloatingWindowRunsTheFramesCommand)
{
    ASSERT_EQ(GetAppBrain()->GetMainWindow()->GetFrame(), &mAccelerators);
    FloatingWindow floating;
    floating.ShowFloatingWindow();
    QKeyEvent accelerator(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QStringLiteral("k"));
    // Sent to the edit field, where the focus would be when a user types. The command counter
    // shows that the key still got to the frame.
    QApplication::sendEvent(floating.mEdit, &accelerator);
    EXPECT_EQ(mAccelerators.mCommands, 1);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(floating.mEdit, &letter);
    EXPECT_EQ(floating.mEdit->text(), QStringLiteral("a")) << "other keys reach the control";
    EXPECT_EQ(mAccelerators.mCommands, 1);
}

// Uses no fixture, so there is no brain. The same letter that reaches the edit field in the test
// above is swallowed here, and the field stays empty.
TEST(FloatingWindowKeys, WithoutTheBrainAKeyIsUsedUpUnseen)
{
    ASSERT_EQ(GetAppBrain(), nullptr);
    FloatingWindow floating;
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(floating.mEdit, &letter);
    EXPECT_TRUE(floating.mEdit->text().isEmpty());
}

class Page : public CWinSmartPropertyPage
{
public:
    // The page keeps the pointer to the log and doesn't own it, so the log has to outlive the
    // page. Pages of one sheet can share a log, which then shows the order of their calls.
    explicit Page(std::vector<std::string>* log) : CWinSmartPropertyPage(4330), mLog(log)
    {
        resize(300, 200);
        setWindowTitle(QStringLiteral("Timing"));
        auto* label = new QLabel(QStringLiteral("Rate (samples/s):"), this);
        label->setGeometry(12, 16, 140, 20);
        auto* edit = new QLineEdit(QStringLiteral("20"), this);
        edit->setGeometry(160, 14, 80, 24);
    }
    bool OnInitDialog() override
    {
        mLog->push_back("init");
        return CWinSmartPropertyPage::OnInitDialog();
    }
    // Notes the call in place of the base class's work, so "store" in the log means that the page
    // was asked to store.
    void OnOK() override { mLog->push_back("store"); }
    std::vector<std::string>* mLog;
};

class Sheet : public CWinSmartPropertySheet
{
public:
    Sheet() : CWinSmartPropertySheet(L"Settings", nullptr, 0) {}
    void OnHelp() override { ++mHelpCalls; }
    int mHelpCalls = 0;
};

// The sheet is only constructed, not run: the constructor alone puts its id on the stack, ends
// in-place edits and pauses readouts. The destructor reverses this, with the restart posted as for
// a dialog.
TEST_F(DialogHost, ASheetCountsAsDialogOneAndPausesReadouts)
{
    Controller().mQueryAnswers[279] = true;
    const int depth = App().GetDialogIDCount();
    {
        Sheet sheet;
        EXPECT_EQ(App().GetTopDialogID(), CWinSmartPropertySheet::kSheetDialogID);
        EXPECT_TRUE(BrainGot(581));
        EXPECT_TRUE(sheet.AreLiveReadoutsPaused());
        EXPECT_EQ(ReadoutMessages(), (std::vector<int>{279, 301}));
    }
    EXPECT_EQ(App().GetDialogIDCount(), depth);
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(ReadoutMessages(), (std::vector<int>{279, 301, 300}));
}

TEST_F(DialogHost, WithoutUserInterfaceASheetEndsWithOKAndNoPageStores)
{
    ASSERT_FALSE(App().IsUIEnabled());
    std::vector<std::string> log;
    Sheet sheet;
    sheet.AddPage(new Page(&log));
    sheet.AddPage(new Page(&log));
    EXPECT_EQ(sheet.DoModal(), CWinSmartPropertySheet::kIDOK);
    // One "init" for two pages: the first page is initialised, the second isn't opened, and no
    // page is asked to store although the result is OK.
    EXPECT_EQ(log, (std::vector<std::string>{"init"}));
}

TEST_F(DialogHost, TheSheetsButtonsGetTheirTextsAndOneHelpButton)
{
    ScopedUserInterface ui(true);
    std::vector<std::string> log;
    Sheet sheet;
    sheet.AddPage(new Page(&log));
    sheet.AddPage(new Page(&log));
    WhenModalShows(
        [&](QWidget*)
        {
            // Opening the second page initialises it. This is why the log ends with two of each
            // entry; OK stores the pages that were opened.
            ASSERT_TRUE(sheet.SetActivePage(1));
            EXPECT_EQ(sheet.findChildren<QPushButton*>(QStringLiteral("2153")).size(), 1);
            EXPECT_EQ(sheet.GetButton(1)->text().toStdWString(), GTextUtils::GetStringByKey(L"ZUZI_DONE"));
            EXPECT_EQ(sheet.GetButton(2)->text().toStdWString(), GTextUtils::GetStringByKey(L"ZUZI_CANCEL"));
            QPushButton* help = sheet.GetHelpButton();
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->text().toStdWString(), GTextUtils::GetStringByKey(L"ZUZI_HELP"));
            EXPECT_EQ(help->font().family(), sheet.font().family());
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                sheet.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/property-sheet.png"));
            // Help comes before OK, because OK closes the sheet. Were Help to close it, the result
            // and the log below would differ.
            help->click();
            sheet.GetButton(1)->click();
        });
    EXPECT_EQ(sheet.DoModal(), CWinSmartPropertySheet::kIDOK);
    EXPECT_EQ(sheet.mHelpCalls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "init", "store", "store"})) << "OK stores every opened page";
}

// The Help button lies on the far side of the row from Cancel: 4 button
// widths from Cancel's left edge; at a fixed place without Cancel.
TEST_F(DialogHost, TheHelpButtonTakesTheFarSideOfTheButtonRow)
{
    ScopedUserInterface ui(true);
    struct Case
    {
        const char* name;
        Qt::LayoutDirection direction;
        bool withCancel;
    } cases[] = {
        {"left to right", Qt::LeftToRight, true},
        {"right to left", Qt::RightToLeft, true},
        {"without Cancel", Qt::LeftToRight, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Sheet sheet;
        sheet.setLayoutDirection(c.direction);
        sheet.AddPage(new Page(&log));
        // Done before the sheet runs, so that the Help button is placed with Cancel already gone.
        if (!c.withCancel)
            sheet.RemoveButton(CWinSmartPropertySheet::kIDCancel);
        // Filled in while the sheet is on screen and compared after it has closed. Without Cancel
        // its rectangle stays empty, as GetButton gives null.
        QRect cancel;
        QRect help;
        int height = 0;
        WhenModalShows(
            [&](QWidget*)
            {
                if (QPushButton* button = sheet.GetButton(CWinSmartPropertySheet::kIDCancel))
                    cancel = button->geometry();
                help = sheet.GetHelpButton() ? sheet.GetHelpButton()->geometry() : QRect();
                height = sheet.height();
                sheet.done(CWinSmartPropertySheet::kIDCancel);
            });
        sheet.DoModal();
        if (!c.withCancel)
        {
            // From x 96 to x 176, so 80 wide and 23 high, with the top 55 above the sheet's bottom
            // edge.
            EXPECT_EQ(help, QRect(QPoint(96, height - 55), QSize(176 - 96, 23)));
            continue;
        }
        const int w = cancel.width();
        EXPECT_EQ(help.size(), cancel.size());
        EXPECT_EQ(help.top(), cancel.top());
        if (c.direction == Qt::RightToLeft)
        {
            EXPECT_LT(cancel.left(), sheet.width() / 2) << "Cancel sits at the left";
            // The mirror image of the other direction, with three button widths of space between
            // the two in both. With a width of 80 and Cancel at 10, Help starts at 330; left to
            // right, Cancel at 400 puts Help at 80.
            EXPECT_EQ(help.left(), cancel.left() + cancel.width() + 3 * w);
        }
        else
            EXPECT_EQ(help.left(), cancel.left() - 4 * w);
    }
}
} // namespace
