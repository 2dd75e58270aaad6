// The replay and movie-synchronisation dialogs as the user meets them: keys,
// clicks, typing and the speed bar's actions reach the portable windows only
// when those can take them, and neither dialog ends itself.
#include "FloatingWindowFixture.h"

#include "CWinHelpViewer.h"
#include "DialogDoubles.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GMessenger.h"
#include "GReplaySource.h"
#include "GReplayWindow.h"
#include "GUIQuickTimeMovie.h"
#include "GUtils.h"
#include "GVideoSyncWindow.h"
#include "ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <cmath>
#include <filesystem>

namespace
{
using R = GReplayWindow;
using S = GVideoSyncWindow;

// Keys as the user presses them, each with its text.
void Keys(QWidget* widget, const QString& text)
{
    // One press per character and no release, so a handler that runs on each keystroke runs once
    // per character: "25" would give it "2" and then "25".
    for (QChar c : text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent delivers at once and leaves ownership with the caller, so the event can live
        // on the stack and its effects can be checked on the next line.
        QCoreApplication::sendEvent(widget, &press);
    }
}

// For keys known by their code, such as Return and Escape. The event carries no text, so it types
// nothing into an edit.
void Key(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

template <typename Widget = QWidget> Widget* Control(QWidget* dialog, int id)
{
    auto* control = qobject_cast<Widget*>(CWinDialogTemplate::FindControl(dialog, id));
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. The
    // id is printed, and a control that is absent or of another widget class comes back as null.
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// The accessors dereference what the brain holds at the time of the call. The dialogs mReplay and
// mSync come from the fixture's FloatingDialogs base, so a test can act on the dialog and read the
// result from the portable window.
class FloatingDialogsTest : public FloatingWindowFixture
{
protected:
    GReplayWindow& Replay() { return *mBrain.GetReplayWindow(); }
    GVideoSyncWindow& Sync() { return *mBrain.GetVideoSyncWindow(); }
};

TEST_F(FloatingDialogsTest, TheReplayDialogIsBuiltFromItsTemplate)
{
    // ASSERT here, since without the templates the checks below would mean nothing. The control
    // loops use EXPECT, so one run names all the ids that are absent.
    ASSERT_NE(nullptr, CWinDialogTemplate::Find(3011));
    ASSERT_NE(nullptr, CWinDialogTemplate::Find(3071));
    for (int id : {2465, 2466, 2467, 2468, 2469, 2470, 2471, 2153, 2})
        EXPECT_NE(nullptr, CWinDialogTemplate::FindControl(mReplay, id)) << id;
    for (int id : {2825, 2826, 2827, 2828, 2829, 2830, 2831, 2832, 2153, 1, 2})
        EXPECT_NE(nullptr, CWinDialogTemplate::FindControl(mSync, id)) << id;
    EXPECT_EQ(QStringLiteral("Replay"), mReplay->windowTitle());
    EXPECT_EQ(QStringLiteral("Movie Synchronization"), mSync->windowTitle());
}

TEST_F(FloatingDialogsTest, EnterDoesNothingAndEscapeClosesTheReplayWindowWithoutEndingIt)
{
    GDataSet* run = Run(L"Run", {0.0, 0.1});
    Replay().SetDataSetID(run->GetID());
    // Message 173 brings the dialog up. The ASSERT matters, because the later checks that it is
    // hidden would otherwise pass for a dialog that never showed.
    Replay().Message(173, nullptr);
    ASSERT_TRUE(mReplay->isVisible());
    auto* speed = Control(mReplay, R::kSpeedEdit);
    speed->setFocus();
    // Return must neither close the dialog nor press a button for the user: a start would leave a
    // replay source behind.
    Key(speed, Qt::Key_Return);
    EXPECT_TRUE(mReplay->isVisible());
    EXPECT_EQ(nullptr, Replay().GetReplaySource());

    Key(speed, Qt::Key_Escape);
    EXPECT_FALSE(mReplay->isVisible());
    EXPECT_FALSE(mPage->IsReplayWindowShown()) << "closed through the replay window";
    // The address is taken while the dialog is closed and compared after Show. Equal pointers mean
    // the controls outlived the closing and were not built again.
    QWidget* combo = Control(mReplay, R::kDataSetCombo);
    Replay().Show();
    EXPECT_TRUE(mReplay->isVisible());
    EXPECT_EQ(combo, Control(mReplay, R::kDataSetCombo)) << "the same window again";

    Control<QAbstractButton>(mReplay, R::kCloseButton)->click();
    EXPECT_FALSE(mReplay->isVisible());
}

TEST_F(FloatingDialogsTest, TheReplayDialogsControlsDriveTheReplayWindow)
{
    GDataSet* run = Run(L"Run", {0.0, 0.1, 0.2});
    Run(L"Other", {0.0, 1.0});
    Replay().SetDataSetID(run->GetID());
    Replay().Show();

    auto* combo = Control<QComboBox>(mReplay, R::kDataSetCombo);
    ASSERT_EQ(2, combo->count());
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it by hand after moving the index. Index 1 is "Other", the second data set made.
    combo->setCurrentIndex(1);
    combo->activated(1);
    EXPECT_EQ(mBrain.GetDataWorld()->GetDataSetID(L"Other"), Replay().GetDataSetID());
    combo->setCurrentIndex(0);
    combo->activated(0);

    Control<QAbstractButton>(mReplay, R::kRepeatCheck)->click();
    EXPECT_TRUE(Replay().GetLoop());

    auto* speed = Control<QLineEdit>(mReplay, R::kSpeedEdit);
    // With the old text selected the digit replaces it; without this, "4" would be added to the
    // speed already there.
    speed->selectAll();
    Keys(speed, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(4.0, Replay().GetSpeed());
    // A typed speed also moves the bar: 4 puts it at position 112.
    EXPECT_EQ(112, Control<QScrollBar>(mReplay, R::kSpeedScrollBar)->value());

    // One button starts and stops: the first click makes the replay source, and the click after
    // the pause and resume takes it away again.
    Control<QAbstractButton>(mReplay, R::kStartStopButton)->click();
    ASSERT_NE(nullptr, Replay().GetReplaySource());
    Control<QAbstractButton>(mReplay, R::kPauseResumeButton)->click();
    EXPECT_TRUE(Replay().IsPaused());
    Control<QAbstractButton>(mReplay, R::kPauseResumeButton)->click();
    EXPECT_FALSE(Replay().IsPaused());
    Control<QAbstractButton>(mReplay, R::kStartStopButton)->click();
    EXPECT_EQ(nullptr, Replay().GetReplaySource());

    // Counted just before the click, so that hiding the data must add exactly one undo step,
    // whatever the earlier steps added.
    const int undos = UndoSteps();
    Control<QAbstractButton>(mReplay, R::kHideDataButton)->click();
    EXPECT_FALSE(run->IsVisible());
    EXPECT_EQ(undos + 1, UndoSteps());

    // A collection: the seven working controls go, Help and Close stay.
    Replay().Message(308, nullptr);
    for (int id : {2465, 2467, 2471, 2470, 2468, 2466, 2469})
        EXPECT_FALSE(Control(mReplay, id)->isEnabled()) << id;
    EXPECT_TRUE(Control(mReplay, 2153)->isEnabled());
    EXPECT_TRUE(Control(mReplay, 2)->isEnabled());
    Replay().Message(309, nullptr);
    // Message 309 gives the controls back. 2468 is absent from this list although 308 disabled it,
    // so its state here is left unchecked.
    for (int id : {2465, 2467, 2471, 2470, 2466, 2469})
        EXPECT_TRUE(Control(mReplay, id)->isEnabled()) << id;
}

TEST_F(FloatingDialogsTest, TheSpeedBarsActionsEndAtAClampedPositionAndShowItsSpeed)
{
    Replay().Show();
    auto* bar = Control<QScrollBar>(mReplay, R::kSpeedScrollBar);
    auto* speed = Control<QLineEdit>(mReplay, R::kSpeedEdit);
    // The steps below count from here: a single step goes from 90 to 91, and a page back goes from
    // 91 to 83, which is 8 positions.
    ASSERT_EQ(90, bar->value());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(91, bar->value());
    EXPECT_EQ(QStringLiteral("1.15200"), speed->text());
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(83, bar->value());
    EXPECT_DOUBLE_EQ(0.607, Replay().GetSpeed());
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->maximum(), bar->value());
    // The bar's value is an index into kSpeeds, so the bar's maximum must also be a valid index of
    // that table.
    EXPECT_DOUBLE_EQ(R::kSpeeds[static_cast<std::size_t>(bar->maximum())], Replay().GetSpeed());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->maximum(), bar->value()) << "clamped";
    // The thumb dragged to the start.
    bar->setSliderDown(true);
    // The slider has to be down for Qt to emit sliderMoved for the new position; letting go then
    // emits sliderReleased, as at the end of a real drag.
    bar->setSliderPosition(0);
    bar->setSliderDown(false);
    EXPECT_EQ(0, bar->value());
    EXPECT_EQ(QStringLiteral("0.00100"), speed->text());
    EXPECT_DOUBLE_EQ(0.001, Replay().GetSpeed());
}

TEST_F(FloatingDialogsTest, TypingInTheSyncWindowReachesItOnlyWhileItShows)
{
    Run(L"Run", {0.0, 1.0});
    auto* movie = new GUIQuickTimeMovie(mPage);
    ASSERT_TRUE(mPage->InsertObject(movie, 0, false));
    SVideoSync record;
    record.dataSetName = L"Run";
    record.graphTime = 1.0;
    record.movieTime = 1.0;
    record.movie = movie;
    Sync().SetSyncData(record);
    // The dialog must know its sync window before anything is typed. Otherwise the hidden case
    // below would pass merely because there was no window to reach.
    ASSERT_EQ(&Sync(), mSync->GetSyncWindow());

    auto* graphTime = Control<QLineEdit>(mSync, S::kGraphTimeEdit);
    graphTime->selectAll();
    Keys(graphTime, QStringLiteral("x"));
    EXPECT_EQ(1.0, Sync().GetSyncData().graphTime) << "hidden: nothing reached it";
    EXPECT_TRUE(Control(mSync, S::kOKButton)->isEnabled());

    Sync().Show();
    graphTime->selectAll();
    Keys(graphTime, QStringLiteral("x"));
    // Text that is no number is stored as NaN, and the OK button is disabled while it stands.
    EXPECT_TRUE(std::isnan(Sync().GetSyncData().graphTime));
    EXPECT_FALSE(Control(mSync, S::kOKButton)->isEnabled());
    graphTime->selectAll();
    Keys(graphTime, QStringLiteral("2"));
    EXPECT_EQ(2.0, Sync().GetSyncData().graphTime);
    // No selectAll this time: the 5 goes after the 2, so the time reads 25.
    Keys(graphTime, QStringLiteral("5"));
    EXPECT_EQ(25.0, Sync().GetSyncData().graphTime) << "each keystroke";
    auto* movieTime = Control<QLineEdit>(mSync, S::kMovieTimeEdit);
    movieTime->selectAll();
    Keys(movieTime, QStringLiteral("7"));
    EXPECT_EQ(7.0, Sync().GetSyncData().movieTime);

    // The none entry, then the data set again: the graphs follow the choice.
    auto* combo = Control<QComboBox>(mSync, S::kDataSetCombo);
    // Entry 0 stands for no data set, which leaves the graph time nothing to refer to, so its edit
    // is disabled. Entry 1 is "Run" and enables it again.
    combo->setCurrentIndex(0);
    combo->activated(0);
    EXPECT_FALSE(Control(mSync, S::kGraphTimeEdit)->isEnabled());
    combo->setCurrentIndex(1);
    combo->activated(1);
    EXPECT_TRUE(Control(mSync, S::kGraphTimeEdit)->isEnabled());

    // Cancel and Escape go to the window, which hides; the dialog lives on.
    Control<QAbstractButton>(mSync, S::kCancelButton)->click();
    EXPECT_FALSE(mSync->isVisible());
    // Cancel leaves the movie without a data set, although the record named one. The same record
    // confirmed with OK below links the movie to "Run".
    EXPECT_EQ(0, movie->GetMovieDataSetID());
    Sync().SetSyncData(record);
    Sync().Show();
    Control<QAbstractButton>(mSync, S::kOKButton)->click();
    EXPECT_FALSE(mSync->isVisible());
    EXPECT_EQ(mBrain.GetDataWorld()->GetDataSetID(L"Run"), movie->GetMovieDataSetID());
}

TEST_F(FloatingDialogsTest, HelpOpensEachWindowsTopic)
{
    ScopedMessageBoxLog boxes;
    std::vector<std::wstring> opened;
    // Records addresses handed to OSOpenURL. The list must stay empty, which shows that the help
    // came up in the program's own viewer.
    ScopedDialogDouble<void, const std::wstring&> opener{
        &GDialogs::OSOpenURL, [&opened](const std::wstring& address) { opened.push_back(address); }};
    const auto viewed = []
    {
        CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
        // No viewer, or a hidden one, gives an empty path, so the comparison fails with a message
        // instead of dereferencing null.
        return viewer && viewer->isVisible() ? viewer->GetPagePath() : std::wstring();
    };
    const std::wstring folder = GUtils::OSGetExecutableFolder() + L"en-US/Support/Help/";
    Control<QAbstractButton>(mReplay, 2153)->click();
    EXPECT_EQ(folder + GHelp::GetTopicPageName(66), viewed());
    Control<QAbstractButton>(mSync, 2153)->click();
    EXPECT_EQ(folder + GHelp::GetTopicPageName(64), viewed());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(boxes.Texts().empty());
    if (CWinHelpViewer* viewer = CWinHelpViewer::GetViewer())
        viewer->close();
    // Deletions asked for with deleteLater wait for an event loop, and the test runs none, so they
    // are carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FloatingDialogsTest, ALookAtBothWindows)
{
    GDataSet* run = Run(L"Run", {0.0, 0.5, 1.0});
    Replay().SetDataSetID(run->GetID());
    Replay().Show();
    SVideoSync record;
    record.dataSetName = L"Run";
    record.graphTime = 0.5;
    record.movieTime = 1.25;
    Sync().SetSyncData(record);
    Sync().Show();
    // The pictures go to the working directory under fixed names, so each run overwrites the last.
    // Only the saving is checked; what they show is for a person to judge.
    const std::filesystem::path folder = std::filesystem::current_path();
    EXPECT_TRUE(mReplay->grab().save(QString::fromStdString((folder / "replay-window.png").string())));
    EXPECT_TRUE(mSync->grab().save(QString::fromStdString((folder / "movie-sync-window.png").string())));
}
} // namespace

// Without a brain, the replay dialog's controls do nothing.
TEST(ReplayDialogAlone, EveryControlEventIsIgnored)
{
    CWinReplayWindowDlg dialog;
    for (int id : {2466, 2467, 2468, 2469, 2})
        if (auto* button = qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(&dialog, id)))
            button->click();
    auto* speed = qobject_cast<QLineEdit*>(CWinDialogTemplate::FindControl(&dialog, 2471));
    ASSERT_NE(nullptr, speed);
    // Keys are used up unseen without a main frame: the edit's signal stands
    // for them.
    speed->setText(QStringLiteral("3"));
    // setText emits textChanged but not textEdited, so the signal for a user's edit is emitted by
    // hand.
    speed->textEdited(QStringLiteral("3"));
    auto* bar = qobject_cast<QScrollBar*>(CWinDialogTemplate::FindControl(&dialog, 2470));
    ASSERT_NE(nullptr, bar);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Key(speed, Qt::Key_Escape);
    Key(speed, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    // Still "3" after the bar's step: with a replay window bound, the step would have written the
    // new position's speed into the edit.
    EXPECT_EQ(QStringLiteral("3"), speed->text());
}
