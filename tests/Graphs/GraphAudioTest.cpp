// Audio graphs (a trace heard as a run of tones, through a recording tone
// player: nothing is heard) and the rainbow background's colours and strip.
#include "BrainFixture.h"
#include "CWinMainFrame.h"
#include "CWinDialogTemplate.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "ControllerDouble.h"
#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUtils.h"
#include "GXMouseEvent.h"
#include "ModalDialogs.h"
#include "PlatformTonePlayer.h"
#include "SSelectNamesDlgData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Tones = std::vector<std::pair<int, int>>;
// The same value serves as a data point in a curve and as a wavelength, two inputs that range
// comparisons alone would not catch, because a comparison with NaN is false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Keeps the tones asked for instead of playing them.
class RecordingTonePlayer : public PlatformTonePlayer
{
public:
    // Install hands back the player it replaces, and the destructor puts that one back, so
    // recorders must end in the reverse order of their creation. mTones is declared before
    // mPrevious and is therefore ready by the time this object is made known as the player.
    RecordingTonePlayer() : mPrevious(PlatformTonePlayer::Install(this)) {}
    ~RecordingTonePlayer() override { PlatformTonePlayer::Install(mPrevious); }
    // Returns at once without waiting out the duration, so a sequence worth more than five seconds
    // is recorded immediately. A frequency of -1 is a silent stretch and is kept like any other
    // entry.
    void PlayTone(int frequency, int milliseconds) override { mTones.emplace_back(frequency, milliseconds); }
    // Holds pitch and milliseconds in the order they were asked for. It grows over a whole test,
    // so a test that plays twice and wants to look at the second run has to clear it in between.
    Tones mTones;

private:
    PlatformTonePlayer* mPrevious;
};

// The whole sequence of one trace with the default settings: the range
// tones, a pause, the strips, a pause and the closing click.
Tones Sequence(int low, int high, const std::vector<int>& strips)
{
    // Three entries come before the strips and two after, so 100 strips make 105 entries and strip
    // i is found at index i + 3. The tests below count on both numbers.
    Tones tones{{low, 25}, {high, 25}, {-1, 100}};
    for (int f : strips)
        tones.emplace_back(f, 50);
    tones.emplace_back(-1, 100);
    // The closing click has the pitch of the low range tone and is told from it by its length, 10
    // against 25 milliseconds.
    tones.emplace_back(low, 10);
    return tones;
}

// Gives count evenly spaced values with both ends included: Steps(0, 10, 101) is 0, 0.1, up to 10.
// The count must be at least 2, since with 1 the division is zero by zero and the value is not a
// number.
std::vector<double> Steps(double from, double to, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from + (to - from) * i / (count - 1));
    return values;
}

// Gives each test a document whose current page is empty and a data set for its columns, with the
// recorder already installed. Tests add their graphs to that page and then call the static audio
// functions of GUIGraph2D.
class AudioGraphs : public BrainFixture
{
protected:
    AudioGraphs()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        // The page's index is looked up by its ID after the insertion, because the document can
        // only give an index to a page it already holds.
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run 1");
        // Messages queued while the page and the data set were built are dropped, so a test starts
        // with an empty queue.
        GMessenger::ClearPendingMessages();
    }
    ~AudioGraphs() override
    {
        // The queue is emptied before the brain is deleted, so that no message is left waiting for
        // an object that has gone.
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }
    GColumn* Column(const std::wstring& name, const std::vector<double>& values, GDataSet* set = nullptr)
    {
        // Without a set the column goes into Run 1. The graphs refer to columns by ID, so two
        // columns may both be asked for as "Time" within one test.
        GColumn* column = (set ? set : mRun)->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    // A graph of the columns against the base, X 0 to 10 and Y lo to hi.
    GUIGraphCartesian* Graph(GColumn* base, const std::vector<GColumn*>& traces, double lo = 0, double hi = 10)
    {
        // The graph is put on the page before its bounds, traces and axes are set. The axis limits
        // come last, after the traces, so that the limits the test asked for are the ones in force
        // when the graph is played.
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        for (GColumn* trace : traces)
            graph->AddTrace(trace->GetID(), base->GetID());
        graph->SetXMin(0);
        graph->SetXMax(10);
        graph->SetValueAxisMin(lo);
        graph->SetValueAxisMax(hi);
        return graph;
    }
    // y against x = 0, 0.1, ..., 10.
    GUIGraphCartesian* FlatGraph(double y, double lo = 0, double hi = 10)
    {
        // The 101 points lie 0.1 apart, which is also the width of one of the 100 strips over 0 to
        // 10. Every strip therefore has a point of its own and the result does not hang on
        // connecting lines.
        GColumn* x = Column(L"Time", Steps(0, 10, 101));
        GColumn* value = Column(L"Level", std::vector<double>(101, y));
        return Graph(x, {value}, lo, hi);
    }

    // As a member it is installed before the fixture's constructor body runs and removed after the
    // destructor body has deleted the brain, so the recorder is in place for the whole life of the
    // document.
    RecordingTonePlayer mPlayer;
    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
};

TEST_F(AudioGraphs, AFlatCurveAtTheMiddleSoundsOnePitchFramedByTheRangeTones)
{
    FlatGraph(5);
    EXPECT_TRUE(GUIGraph2D::IsEnableAudioGraphsMenu());
    GUIGraph2D::OnAudioGraphs();
    // The middle of the range sounds 439, close to the geometric mean of 220 and 879 (about 439.8)
    // and far from their arithmetic mean of about 549. Pitch therefore does not rise linearly with
    // the value.
    EXPECT_EQ(Sequence(220, 879, std::vector<int>(100, 439)), mPlayer.mTones);
    // Adds up the durations: 25 + 25 + 100 for the opening, 100 strips of 50, then 100 + 10 for
    // the end, which makes 5260 milliseconds.
    const int total = std::accumulate(mPlayer.mTones.begin(), mPlayer.mTones.end(), 0,
                                      [](int sum, const std::pair<int, int>& tone) { return sum + tone.second; });
    EXPECT_EQ(5260, total);
}

TEST_F(AudioGraphs, ValuesOutsideTheYRangeOrAnEmptyRangeAreSilent)
{
    struct Case
    {
        const char* what;
        double y, lo, hi;
        Tones expected;
    };
    // A curve above the maximum silences the strips but leaves the range tones and the click
    // audible. With equal Y ends there is no scale to place a pitch on, so these turn to -1 as
    // well. In both cases the sequence keeps its 105 entries and its timing.
    const Case cases[] = {
        {"above the maximum", 15, 0, 10, Sequence(220, 879, std::vector<int>(100, -1))},
        {"equal Y ends", 5, 5, 5, Sequence(-1, -1, std::vector<int>(100, -1))},
    };
    for (const Case& c : cases)
    {
        // The graph of the first case is still on the page during the second, so the trace is
        // played directly by its column ID and graph instead of through the menu command, which
        // looks for graphs itself.
        GUIGraphCartesian* graph = FlatGraph(c.y, c.lo, c.hi);
        mPlayer.mTones.clear();
        GUIGraph2D::PlayAudioGraph(graph->GetPlottedColumnIDs(false).front(), graph);
        EXPECT_EQ(c.expected, mPlayer.mTones) << c.what;
    }
}

TEST_F(AudioGraphs, StripsBetweenWidelySpacedPointsSoundOnlyWhenTheGraphConnectsThem)
{
    // Two points at the very ends of the X axis leave 98 of the 100 strips without data, so what
    // those strips sound depends on the connecting line alone.
    GColumn* x = Column(L"Time", {0, 10});
    GColumn* y = Column(L"Level", {2, 8});
    GUIGraphCartesian* graph = Graph(x, {y});
    graph->SetConnectLines(false);
    GUIGraph2D::OnAudioGraphs();
    // This has to stop the test when it fails, because the loop below reads indexes up to 102.
    ASSERT_EQ(105u, mPlayer.mTones.size());
    std::vector<int> strips;
    for (std::size_t i = 3; i < 103; ++i)
        strips.push_back(mPlayer.mTones[i].first);
    EXPECT_EQ(GUtils::GetAudioGraphFrequency(2, 0, 10), strips.front()) << "the first point";
    // The point at x = 10 lies exactly on the axis end and still counts as part of the last strip.
    EXPECT_EQ(GUtils::GetAudioGraphFrequency(8, 0, 10), strips.back()) << "the last point";
    // Leaving out the first and last strip gives the 98 between them, which must be silent and not
    // hold the previous pitch.
    EXPECT_EQ(std::vector<int>(98, -1), std::vector<int>(strips.begin() + 1, strips.end() - 1));

    graph->SetConnectLines(true);
    mPlayer.mTones.clear();
    GUIGraph2D::OnAudioGraphs();
    ASSERT_EQ(105u, mPlayer.mTones.size());
    for (std::size_t i = 3; i < 103; ++i)
        strips[i - 3] = mPlayer.mTones[i].first;
    // Strip 50 spans 5 to 5.1: the line there is 2 + 0.6 * 5.05.
    EXPECT_EQ(GUtils::GetAudioGraphFrequency(2 + 0.6 * 5.05, 0, 10), strips[50]);
    for (std::size_t i = 1; i < strips.size(); ++i)
        EXPECT_LE(strips[i - 1], strips[i]) << "a rising line rises in pitch, strip " << i;
    // With the line drawn from one end of the axis to the other, no strip may stay silent.
    EXPECT_EQ(strips.end(), std::find(strips.begin(), strips.end(), -1));
}

TEST_F(AudioGraphs, AValueThatIsNoNumberIsLeftOut)
{
    std::vector<double> ys(101, 5);
    // Point 50 is the one at x = 5. The others are all 5, which sounds 439, so a strip at 220
    // could come from this point alone.
    ys[50] = kNaN;
    GColumn* x = Column(L"Time", Steps(0, 10, 101));
    GColumn* y = Column(L"Level", ys);
    GUIGraphCartesian* graph = Graph(x, {y});
    graph->SetConnectLines(false);
    GUIGraph2D::OnAudioGraphs();
    ASSERT_EQ(105u, mPlayer.mTones.size());
    // The loop starts behind the range tones, since the low one is rightly 220. What strip 50 does
    // sound is left open; it must just not pass for a value at the bottom of the axis.
    for (std::size_t i = 3; i < 103; ++i)
        EXPECT_NE(220, mPlayer.mTones[i].first) << "strip " << i - 3 << " would sound the lowest note";
}

TEST_F(AudioGraphs, SeveralTracesAreOfferedByNameAndTheChosenPlayInListOrder)
{
    GDataSet* run2 = Brain().GetDataWorld()->CreateDataSet(L"Run 2");
    GColumn* x1 = Column(L"Time", Steps(0, 10, 101));
    GColumn* a = Column(L"A", std::vector<double>(101, 5));
    GColumn* b = Column(L"B", std::vector<double>(101, 2.5));
    GColumn* x2 = Column(L"Time", Steps(0, 10, 101), run2);
    GColumn* c = Column(L"C", std::vector<double>(101, 7.5), run2);
    GColumn* d = Column(L"D", std::vector<double>(101, 1), run2);
    // The two selected graphs plot different data sets, so the choice has to gather traces across
    // graphs and the names need their data set to tell them apart.
    GUIGraphCartesian* first = Graph(x1, {a, b});
    GUIGraphCartesian* second = Graph(x2, {c, d});
    // A third graph, not selected, stays out of the choice.
    Graph(x1, {a});
    first->SetSelected(true);
    second->SetSelected(true);

    std::vector<std::wstring> offered;
    std::vector<int> preselected;
    // Stands in for the real dialog while it is in scope: it notes what was offered, then writes
    // an answer into the same data structure and returns true, as OK would.
    ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                              [&](SSelectNamesDlgData* data)
                              {
                                  offered = data->names;
                                  preselected = data->preselected;
                                  EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_AUDIO_GRAPH_CHOOSE_COLUMN_TITLE"),
                                            data->title);
                                  EXPECT_TRUE(data->allowSeveral);
                                  // The answer is given back to front, entry 3 before entry 1, in
                                  // both the names and the indexes. The playing order checked
                                  // below can then come from the list and not from the order of
                                  // the answer.
                                  data->names = {offered[3], offered[1]};
                                  data->preselected = {3, 1};
                                  return true;
                              });
    GUIGraph2D::OnAudioGraphs();
    // Without a call offered would be empty, and the indexing further down would run past its end,
    // so the test stops here.
    ASSERT_EQ(1, choose.Calls());
    std::vector<std::wstring> names;
    for (GColumn* column : {a, b, c, d})
        names.push_back(column->GetQualifiedName());
    // A sorted copy is compared because the order of the offer is not fixed by this test. The
    // offer itself stays as it was, since the indexes 1 and 3 refer to its original order.
    std::vector<std::wstring> sorted = offered;
    EXPECT_EQ(4u, offered.size());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted) << "the selected graphs' four traces";
    EXPECT_TRUE(preselected.empty()) << "nothing preselected";
    // Each chosen trace is one sequence, the earlier in the list first.
    auto pitchOf = [&](const std::wstring& name)
    {
        // These levels run parallel to names, that is to the columns a, b, c and d. A name that is
        // none of the four gives 0.
        const double levels[] = {5, 2.5, 7.5, 1};
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return GUtils::GetAudioGraphFrequency(levels[i], 0, 10);
        return 0;
    };
    // Two chosen traces of 105 entries each. The first half must belong to entry 1 and the second
    // to entry 3, with the full frame of range tones and click repeated for each.
    ASSERT_EQ(210u, mPlayer.mTones.size());
    EXPECT_EQ(Sequence(220, 879, std::vector<int>(100, pitchOf(offered[1]))),
              Tones(mPlayer.mTones.begin(), mPlayer.mTones.begin() + 105));
    EXPECT_EQ(Sequence(220, 879, std::vector<int>(100, pitchOf(offered[3]))),
              Tones(mPlayer.mTones.begin() + 105, mPlayer.mTones.end()));
}

TEST_F(AudioGraphs, CancelPlaysNothing)
{
    GColumn* x = Column(L"Time", Steps(0, 10, 101));
    // Two traces are needed here, because a single one is played without asking.
    Graph(x, {Column(L"A", std::vector<double>(101, 5)), Column(L"B", std::vector<double>(101, 3))});
    ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return false; });
    GUIGraph2D::OnAudioGraphs();
    // Shows that the choice was really offered, so the silence checked next comes from the cancel
    // and not from a command that did nothing.
    EXPECT_EQ(1, choose.Calls());
    EXPECT_TRUE(mPlayer.mTones.empty());
}

TEST_F(AudioGraphs, TheMenuIsOffWithoutTracesAndDuringACollection)
{
    // The graph without traces stays on the page throughout. Later it is first outweighed by a
    // graph with a trace and then, once selected, decides the answer alone.
    auto* empty = new GUIGraphCartesian(mPage);
    ASSERT_TRUE(mPage->InsertObject(empty, 0, false));
    EXPECT_FALSE(GUIGraph2D::IsEnableAudioGraphsMenu()) << "a graph without traces";
    FlatGraph(5);
    EXPECT_TRUE(GUIGraph2D::IsEnableAudioGraphsMenu());
    empty->SetSelected(true);
    // A selection narrows the command to the selected graphs: the unselected graph with a trace no
    // longer counts.
    EXPECT_FALSE(GUIGraph2D::IsEnableAudioGraphsMenu()) << "the selected graph has no trace";
    empty->SetSelected(false);

    TestDUDBrain controller;
    // Declared after the controller, so it is destroyed first and the controller outlives its time
    // as the installed one.
    ScopedDUDBrain scope(&controller);
    controller.mCollecting = true;
    EXPECT_FALSE(GUIGraph2D::IsEnableAudioGraphsMenu());
    controller.mCollecting = false;
    // Switching the flag back shows that the collection alone had turned the menu off, not the
    // presence of the controller.
    EXPECT_TRUE(GUIGraph2D::IsEnableAudioGraphsMenu());
}

// The menu command through the main frame with the real choice dialog, and
// an axis end edited in place after Tab moved the editor (audio-graphs-
// choice.png, graph-axis-edit.png and graph-axis-edited.png in the working
// folder).
TEST_F(AudioGraphs, ScreenshotOfTheChoiceAndOfAnAxisEndEditedInPlace)
{
    // This flag belongs to the application and would outlast the test, so it is set back on the
    // last line.
    CWinTarn::GetApp()->SetInitialised(true);
    ScopedUserInterface ui(true);
    GColumn* x = Column(L"Time", Steps(0, 10, 101));
    GColumn* a = Column(L"Rising", Steps(1, 9, 101));
    GColumn* b = Column(L"Level", std::vector<double>(101, 3));
    GUIGraphCartesian* graph = Graph(x, {a, b});
    graph->OS_XInitializeOSUIObject(mPage);
    mFrame->resize(900, 600);
    mFrame->show();
    mPage->ShowPage();
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    window->setGeometry(0, 0, 800, 600);
    // Runs the event loop for half a second, flushing the page's invalidations on each pass, so
    // that queued painting is done before a picture is taken or the layout is asked for.
    auto settle = [&]
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500)
        {
            mPage->OS_XFlushInvalidation();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    };
    settle();

    QString title;
    // The handler has to be in place before the command is sent, because the command does not
    // return until the modal dialog has closed.
    WhenModalShows(
        [&](QWidget* dialog)
        {
            QApplication::processEvents();
            title = dialog->windowTitle();
            // The picture is taken before the clicks and so shows the dialog as it first opens.
            EXPECT_TRUE(dialog->grab().save(QStringLiteral("audio-graphs-choice.png")));
            auto* second = qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(dialog, 2484));
            auto* ok = qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(dialog, 1));
            ASSERT_NE(nullptr, second);
            ASSERT_NE(nullptr, ok);
            // Picks the second name and confirms. The tones checked after the command must then be
            // those of Level at 3, not those of Rising.
            second->click();
            ok->click();
        });
    EXPECT_TRUE(mFrame->OnCommand(4292));
    EXPECT_EQ(QString::fromStdWString(GTextUtils::GetStringByKey(L"ZUZI_AUDIO_GRAPH_CHOOSE_COLUMN_TITLE")), title);
    EXPECT_EQ(Sequence(220, 879, std::vector<int>(100, GUtils::GetAudioGraphFrequency(3, 0, 10))), mPlayer.mTones)
        << "the second trace, Level";

    // The X maximum's editor, then Tab to the left maximum and a new value.
    auto mouse = [&](const GRealPoint& local, bool down)
    {
        GXMouseEvent event;
        event.buttonDown = down;
        event.button = 1;
        // A press carries a click count of 1 and the release 0. Both go to the graph at the same
        // point, so together they make one plain click.
        event.clickCount = down ? 1 : 0;
        event.position = local;
        graph->XHandleMouseEvent(event);
    };
    const GRealRect editMax = graph->GetElementAreaRect(L"GXE_AxisEditMaxX");
    ASSERT_FALSE(editMax.IsEmpty());
    const GRealPoint centre((editMax.left + editMax.right) / 2, (editMax.top + editMax.bottom) / 2);
    mouse(centre, true);
    mouse(centre, false);
    graph->XKeyCommand(8);
    // The Tab command must have moved the editor on to axis 2. The next lines work on that axis's
    // own edit field, so a wrong axis ends the test here.
    ASSERT_EQ(2, graph->GetEditedAxis());
    GAxis& axis = graph->GetYAxis();
    ASSERT_TRUE(axis.edit.HasEditWindow());
    // Selects the whole text so that the new digits replace the old maximum instead of joining it.
    axis.edit.OSSetSelection(0, -1);
    axis.edit.OSInsertText(L"20");
    settle();
    EXPECT_TRUE(mFrame->grab().save(QStringLiteral("graph-axis-edit.png")));
    // Command 7 ends the editing and takes the text over: the maximum is read as 20 afterwards.
    graph->XKeyCommand(7);
    settle();
    EXPECT_DOUBLE_EQ(20, graph->GetYMax());
    EXPECT_TRUE(mFrame->grab().save(QStringLiteral("graph-axis-edited.png")));
    mPage->HidePage();
    mFrame->hide();
    CWinTarn::GetApp()->SetInitialised(false);
}

// --- The rainbow ---

TEST(GraphRainbow, WavelengthsGiveTheColoursOfTheSpectrumDimmedAtItsEnds)
{
    struct Case
    {
        double nm;
        int r, g, b;
    };
    // The colours are written in steps of 0 to 255. At 700 red is still full, at 701 it has begun
    // to fade to 253, and at both ends, 380 and 780, it is down to 97. One step outside the range,
    // or for a value that is no number, the result is black.
    const Case cases[] = {{380, 97, 0, 97},  {440, 0, 0, 255},   {500, 0, 255, 146}, {550, 163, 255, 0},
                          {600, 255, 190, 0}, {700, 255, 0, 0},  {701, 253, 0, 0},   {780, 97, 0, 0},
                          {379, 0, 0, 0},     {781, 0, 0, 0},    {kNaN, 0, 0, 0}};
    for (const Case& c : cases)
    {
        const GXColor color = GUIGraph2D::WavelengthToColor(c.nm);
        // Multiplying by 257 stretches an 8-bit step over the 16-bit channel exactly: 255 * 257 is
        // 65535.
        EXPECT_EQ(c.r * 257, color.red) << c.nm;
        EXPECT_EQ(c.g * 257, color.green) << c.nm;
        EXPECT_EQ(c.b * 257, color.blue) << c.nm;
        // Black from outside the spectrum is marked as a custom colour too, not as a standard one.
        EXPECT_EQ(GXColor::kCustomColor, color.standardIndex) << c.nm;
    }
}

TEST_F(AudioGraphs, TheRainbowStripIsAShareOfThePlotAtLeastAShareOfTheScreen)
{
    GUIGraphCartesian* graph = FlatGraph(5);
    const double screen = std::fabs(GDrawing::GetUsableScreenRect().Height());
    // The defaults are 2 percent of the plot and 1 percent of the screen, and the larger wins. A
    // plot 100 high gives 2.0 for the first share.
    EXPECT_DOUBLE_EQ(std::max(2.0, screen / 100), graph->GetRainbowStripHeight(GRealRect(0, 0, 5, 100)));
    SetSetting("ZUZI_STRIP_RAINBOW_PCT_OF_GRAPH", "150");
    SetSetting("ZUZI_STRIP_RAINBOW_MIN_PCT_OF_SCREEN", "150");
    // The rectangle is also upside down here, with its top at 100 and its bottom at 0, and the
    // height must still come out positive.
    EXPECT_DOUBLE_EQ(std::max(2.0, screen / 100), graph->GetRainbowStripHeight(GRealRect(0, 100, 5, 0)))
        << "above 100 percent the defaults hold";
    SetSetting("ZUZI_STRIP_RAINBOW_MIN_PCT_OF_SCREEN", "50");
    // The graph share is still set to the refused 150, so its default of 2 percent applies: 0.02
    // for a plot 1 high, against half the screen.
    EXPECT_DOUBLE_EQ(std::max(0.02, screen / 2), graph->GetRainbowStripHeight(GRealRect(0, 0, 5, 1)))
        << "on a short plot the screen share wins";
}

TEST_F(AudioGraphs, PrintingHidesTheRainbowUnlessItIsPrinted)
{
    GUIGraphCartesian* graph = FlatGraph(5);
    EXPECT_FALSE(graph->ShouldDrawRainbow()) << "the option is off";
    graph->SetDrawRainbow(true);
    EXPECT_TRUE(graph->ShouldDrawRainbow());
    GPreferences* prefs = Brain().GetPreferences();
    // With backgrounds off in the drawing context, the graph's own option is no longer enough and
    // the print preference decides. With them on, that preference was not needed.
    mPage->GetDrawingContext().mDrawBackgrounds = false;
    prefs->mPrintOptions.mPrintRainbow = false;
    EXPECT_FALSE(graph->ShouldDrawRainbow());
    prefs->mPrintOptions.mPrintRainbow = true;
    EXPECT_TRUE(graph->ShouldDrawRainbow());
    mPage->GetDrawingContext().mDrawBackgrounds = true;
}
} // namespace
