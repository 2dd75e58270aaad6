// Message boxes: the answers without user interface, the buttons' answers,
// the open-box count, the custom box's buttons and keys, and boxes raised on
// worker threads.
#include "CWinTarn.h"
#include "GUtils.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <thread>

namespace
{
CWinTarn& App()
{
    // The pointer is dereferenced without a check, so the application object must exist before a
    // test here calls this.
    return *CWinTarn::GetApp();
}

// Answers the next standard box with the button, recording what it showed.
struct BoxSeen
{
    // Starts at -1, a count no open box can report, so a callback that did not run fails the
    // expectation of 1.
    int openBoxes = -1;
    std::wstring caption;
    std::wstring text;
    bool onMainThread = false;
};

// Prepares the answer and returns at once; the callback runs later, while the box is open. Call it
// before the question is asked, and keep the pointed-to BoxSeen alive until the box has closed.
void AnswerNextBox(QMessageBox::StandardButton button, BoxSeen* seen)
{
    WhenModalShows(
        [button, seen](QWidget* widget)
        {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            // Read before the click below, because the count is back at 0 once the box has closed.
            seen->openBoxes = App().GetOpenMessageBoxCount();
            seen->caption = box->windowTitle().toStdWString();
            seen->text = box->text().toStdWString();
            // Two conditions: the box belongs to the main thread, and this callback is running
            // there too.
            seen->onMainThread = box->thread() == QCoreApplication::instance()->thread() &&
                                 QThread::currentThread() == box->thread();
            // QMessageBox::Escape is a flag and not a button of the box, so box->button would give
            // null for it. The table uses it to ask for the key press.
            if (button == QMessageBox::Escape)
                PressKey(box, Qt::Key_Escape);
            else
                box->button(button)->click();
        });
}
} // namespace

TEST(MessageBox, WithoutUserInterfaceTheStandardBoxesAnswerYesOrOKAtOnce)
{
    // With the interface on, the calls below would open modal boxes that nobody answers.
    ASSERT_FALSE(App().IsUIEnabled());
    GUtils::MessageBoxW(L"Nothing is shown");
    EXPECT_TRUE(GUtils::YesNo(L"Yes?"));
    EXPECT_TRUE(GUtils::OKCancel(L"OK?"));
    // YesNoCancel numbers its answers 0 for yes, 1 for no and 2 for cancel, so 0 is the yes here,
    // unlike the true of YesNo.
    EXPECT_EQ(GUtils::YesNoCancel(L"Yes, no or cancel?"), 0);
    EXPECT_EQ(App().GetOpenMessageBoxCount(), 0);
}

TEST(MessageBox, WithoutUserInterfaceTheCustomBoxClosesWithItsSecondButton)
{
    // Answers are zero-based, so 1 is the second button. An empty list gives 1 as well, while a
    // list of one is held to its last index, 0.
    EXPECT_EQ(GUtils::CustomButtonsMessageBox(L"Title", L"Which one?", {L"First", L"Second", L"Third"}), 1);
    EXPECT_EQ(GUtils::CustomButtonsMessageBox(L"Title", L"No buttons", {}), 1);
    EXPECT_EQ(GUtils::CustomButtonsMessageBox(L"Title", L"One button", {L"Only"}), 0) << "never a missing button";
    EXPECT_EQ(App().GetDialogIDCount(), 0);
}

TEST(MessageBox, StandardBoxesAnswerWithTheChosenButtonAndCountAsOpen)
{
    ScopedUserInterface ui(true);
    const auto Yes = QMessageBox::Yes;
    const auto No = QMessageBox::No;
    const auto Ok = QMessageBox::Ok;
    const auto Cancel = QMessageBox::Cancel;
    struct Case
    {
        QMessageBox::StandardButton button;
        // Brings bool, int and discarded results to one int. Yes is therefore 1 when YesNo is
        // asked but 0 when YesNoCancel is asked, and the 7 of the last case shows that MessageBoxW
        // came back.
        std::function<int()> ask;
        int expected;
    } cases[] = {
        {Yes, [] { return int(GUtils::YesNo(L"Save?")); }, 1},
        {No, [] { return int(GUtils::YesNo(L"Save?")); }, 0},
        {Ok, [] { return int(GUtils::OKCancel(L"Go on?")); }, 1},
        {Cancel, [] { return int(GUtils::OKCancel(L"Go on?")); }, 0},
        {Yes, [] { return GUtils::YesNoCancel(L"Save?"); }, 0},
        {No, [] { return GUtils::YesNoCancel(L"Save?"); }, 1},
        {Cancel, [] { return GUtils::YesNoCancel(L"Save?"); }, 2},
        {QMessageBox::Escape, [] { return GUtils::YesNoCancel(L"Save?"); }, 2},
        {Ok, [] { return (GUtils::MessageBoxW(L"Done"), 7); }, 7},
    };
    for (const Case& c : cases)
    {
        BoxSeen seen;
        AnswerNextBox(c.button, &seen);
        EXPECT_EQ(c.ask(), c.expected) << int(c.button);
        EXPECT_EQ(seen.openBoxes, 1);
        EXPECT_EQ(seen.caption, L"Dunmar Rozo");
        EXPECT_EQ(App().GetOpenMessageBoxCount(), 0);
    }
}

TEST(MessageBox, CustomBoxShowsOnlyTheGivenButtonsAndAnswersTheirIndex)
{
    ScopedUserInterface ui(true);
    struct Case
    {
        // An empty text hides its button without moving the others: with One, empty and Three, two
        // buttons show and Three still answers 2.
        std::vector<std::wstring> buttons;
        int action; // 0-2: click that button; 3: Enter; 4: Escape
        // Enter gives the first index and Escape the last one given, so 2 for three buttons and 1
        // for two. With no buttons at all the answers are 1 for Enter and 2 for Escape.
        int expected;
        int visible;
    } cases[] = {
        {{L"Keep", L"Replace", L"Cancel"}, 0, 0, 3},
        {{L"Keep", L"Replace", L"Cancel"}, 2, 2, 3},
        {{L"Keep", L"Replace", L"Cancel"}, 3, 0, 3},
        {{L"Keep", L"Replace", L"Cancel"}, 4, 2, 3},
        {{L"Keep", L"Replace"}, 4, 1, 2},
        {{L"Only"}, 0, 0, 1},
        {{L"One", L"", L"Three"}, 2, 2, 2},
        {{}, 3, 1, 0},
        {{}, 4, 2, 0},
    };
    for (const Case& c : cases)
    {
        int visible = -1;
        int topDialog = -1;
        std::wstring caption;
        std::wstring message;
        // Capturing the locals by reference works because the callback runs inside the
        // CustomButtonsMessageBox call below, while they still exist.
        WhenModalShows(
            [&](QWidget* dialog)
            {
                topDialog = App().GetTopDialogID();
                caption = dialog->windowTitle().toStdWString();
                message = dialog->findChild<QLabel*>(QStringLiteral("1764"))->text().toStdWString();
                visible = 0;
                QPushButton* buttons[3];
                for (int i = 0; i < 3; ++i)
                {
                    // Child widgets are found by number: 1764 is the message, 1765 to 1767 are the
                    // buttons. All three buttons must exist even when fewer texts are given, since
                    // the pointers are used unchecked.
                    buttons[i] = dialog->findChild<QPushButton*>(QString::number(1765 + i));
                    // isVisibleTo asks about the button's own state within the dialog, whether or
                    // not the dialog itself is on screen.
                    visible += buttons[i]->isVisibleTo(dialog) ? 1 : 0;
                    // A default button would be pressed by Enter, which must also work when no
                    // button is shown.
                    EXPECT_FALSE(buttons[i]->isDefault());
                }
                if (c.action < 3)
                    buttons[c.action]->click();
                else
                    PressKey(dialog, c.action == 3 ? Qt::Key_Return : Qt::Key_Escape);
            });
        EXPECT_EQ(
            GUtils::CustomButtonsMessageBox(L"Replace the file?", L"A file of that name exists.", c.buttons),
            c.expected);
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(topDialog, 2930);
        EXPECT_EQ(caption, L"Replace the file?");
        EXPECT_EQ(message, L"A file of that name exists.");
        EXPECT_EQ(App().GetDialogIDCount(), 0);
        EXPECT_EQ(App().GetOpenMessageBoxCount(), 0);
    }
}

TEST(MessageBox, ABoxAskedOnAWorkerThreadIsShownOnTheMainThread)
{
    ScopedUserInterface ui(true);
    BoxSeen seen;
    AnswerNextBox(QMessageBox::No, &seen);
    // Atomic because the worker writes it while the main thread is handling events; -1 tells an
    // absent answer from a no.
    std::atomic<int> answer{-1};
    // The main thread has to keep handling events here, since the worker's question is handed over
    // to it. A plain join would leave the box unshown.
    RunOnWorkerWithEvents([&] { answer = GUtils::YesNo(L"Asked by a worker") ? 1 : 0; });
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(seen.onMainThread);
    EXPECT_EQ(seen.text, L"Asked by a worker");
}

TEST(MessageBox, WithoutUserInterfaceAWorkersBoxAnswersWithoutTheMainThread)
{
    // The main thread is blocked in join and takes nothing over.
    bool yes = false;
    int custom = -1;
    std::thread worker(
        [&]
        {
            yes = GUtils::YesNo(L"Asked by a worker");
            custom = GUtils::CustomButtonsMessageBox(L"", L"Asked by a worker", {L"A", L"B"});
        });
    // The join orders the worker's writes before the reads below, so plain variables are enough.
    worker.join();
    EXPECT_TRUE(yes);
    EXPECT_EQ(custom, 1);
}

TEST(MessageBox, AQuestionThatCannotReachTheMainThreadIsAnsweredWithTheChoiceThatChangesNothing)
{
    // Each result starts at a value other than the expected one, so an answer that was not stored
    // is noticed.
    bool yes = true;
    bool ok = true;
    int yesNoCancel = -1;
    int custom = -1;
    {
        ScopedUserInterface ui(true);
        const int previousTimeout = CWinTarn::GetHandOffTimeout();
        // The worker asks its questions one after another, so a long time-out would add up over
        // them.
        CWinTarn::SetHandOffTimeout(50);
        // The main thread is blocked in join and takes nothing over: nobody
        // sees these questions, so none of them may go ahead.
        std::thread worker(
            [&]
            {
                yes = GUtils::YesNo(L"Delete the data?");
                ok = GUtils::OKCancel(L"Overwrite the file?");
                yesNoCancel = GUtils::YesNoCancel(L"Save the changes?");
                custom =
                    GUtils::CustomButtonsMessageBox(L"Recovered data", L"Open it?", {L"Open", L"Delete"});
                GUtils::MessageBoxW(L"Nothing to choose");
            });
        worker.join();
        // Put back after the join, so the worker's last call still runs under the short time-out.
        CWinTarn::SetHandOffTimeout(previousTimeout);
    }
    // The hand-offs that were given up on are dropped, never shown late.
    QCoreApplication::processEvents();
    // The same call answers true when the interface is off. Here the interface is on but the
    // question reached nobody, so it counts as refused.
    EXPECT_FALSE(yes);
    EXPECT_FALSE(ok);
    EXPECT_EQ(yesNoCancel, 2);
    EXPECT_EQ(custom, 1) << "as with Escape: the last button";
    EXPECT_EQ(App().GetOpenMessageBoxCount(), 0);
}
