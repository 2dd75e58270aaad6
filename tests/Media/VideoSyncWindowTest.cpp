// The movie-synchronisation window on its dialog: the data sets it lists,
// the offset text, clicks on the graphs of the current page that it
// registers, the movie's time, the typed times that gate OK, and the record
// OK hands the movie.
#include "FloatingWindowFixture.h"

#include "CPainterDC.h"
#include "GDocument.h"
#include "GPreferences.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIQuickTimeMovie.h"
#include "GVideoSyncWindow.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"

#include <QImage>
#include <QPainter>

namespace
{
using W = GVideoSyncWindow;

// Each test gets a page holding one movie, which Record() puts into the record for SetSyncData().
// The tests then act on the window's controls through mSync, calling the window's handlers
// themselves, and check the record, the controls, the graphs and the movie.
class VideoSync : public FloatingWindowFixture
{
protected:
    VideoSync()
    {
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mMovie = new GUIQuickTimeMovie(mPage);
        EXPECT_TRUE(mPage->InsertObject(mMovie, 0, false));
        // With 1000 units to the second, a movie time value of 2345.678 shows in the window as
        // 2.3457 seconds.
        mMovie->timeScale = 1000;
    }

    GVideoSyncWindow& Window() { return *mBrain.GetVideoSyncWindow(); }

    // The record the movie bar hands over, for the data set named.
    SVideoSync Record(const std::wstring& dataSetName, double graphTime, double movieTime)
    {
        SVideoSync record;
        record.dataSetName = dataSetName;
        record.graphTime = graphTime;
        record.movieTime = movieTime;
        record.movie = mMovie;
        return record;
    }
    // The record goes in before the window shows. A failed ASSERT_TRUE leaves only this helper, so
    // the calling test would still run on.
    void Open(const SVideoSync& record)
    {
        Window().SetSyncData(record);
        Window().Show();
        ASSERT_TRUE(Window().OSIsVisible());
    }
    // Builds the expected sentence from the same string table entries, by putting the number in
    // place of the placeholder. The number must be given exactly as the window formats it, for
    // example 2.5000.
    static std::wstring Offset(const wchar_t* key, const std::wstring& number)
    {
        return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key),
                                      GTextUtils::GetStringByKey(L"ZUZI_VIDEOSYNC_INFO_MOVIE_SUB"), number);
    }
    // Sets the text and then calls the change handler directly. Any id other than kGraphTimeEdit
    // goes to the movie time handler, so pass only one of the two time edits.
    void Type(int id, const std::wstring& text)
    {
        GDialogs::OSSetControlText(mSync, id, text);
        if (id == W::kGraphTimeEdit)
            Window().OnGraphTimeChanged();
        else
            Window().OnMovieTimeChanged();
    }

    // A graph of the column against the base column, laid out on a 6 by 4
    // inch image, its x axis from 0 to 2.
    GUIGraphCartesian* Graph(GColumn* base, GColumn* plotted)
    {
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        graph->AddTrace(plotted->GetID(), base->GetID());
        graph->SetXMin(0);
        graph->SetXMax(2);
        graph->SetValueAxisMin(0);
        graph->SetValueAxisMax(4);
        QImage image(600, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        // The graph's bounds from (1, 1) to (7, 5) are 6 by 4, and 600 by 400 pixels make 100
        // pixels per inch, which the resolution below has to match.
        context.SetTransformation(GRealRect(0, 0, 6, 4), GRealRect(0, 0, 600, 400));
        context.mResolution = 100;
        context.mDeviceContext = &device;
        // The graph is laid out and drawn once here because Click() later asks it to convert data
        // points to local positions. The context points at the local device, so it must not be
        // used after this method returns.
        graph->ResizeElementAreas(&context);
        graph->XDrawSelf(&context);
        return graph;
    }
    // A press and release at the graph's data point, as the page hands them.
    static void Click(GUIGraph2D* graph, const GRealPoint& data)
    {
        GXMouseEvent event;
        event.position = graph->DataToLocal(data, false);
        event.buttonDown = true;
        event.button = 1;
        event.clickCount = 1;
        graph->XHandleMouseEvent(event);
        // The same event is reused, so the release falls on exactly the point of the press.
        event.buttonDown = false;
        event.clickCount = 0;
        graph->XHandleMouseEvent(event);
    }

    // Owned by the page while it is inserted. A test that deletes the movie sets this to null, so
    // that a later Record() cannot hand out the stale pointer.
    GUIQuickTimeMovie* mMovie = nullptr;
};

TEST_F(VideoSync, TheNoneEntryStepsAsideFromDataSetsOfItsNameAndOnlyTimedDataSetsAreListed)
{
    const std::wstring none = GTextUtils::GetStringByKey(L"ZUZI_NONE");
    Run(none, {0, 1});
    // Its only column is X, with no time column, so the list expected below leaves it out.
    GDataSet* untimed = mBrain.GetDataWorld()->CreateDataSet(L"Untimed");
    untimed->CreateColumn(L"X");
    Run(L"Run", {0, 1});
    Window().SetSyncData(Record(L"", 0, 0));
    EXPECT_EQ((std::vector<std::wstring>{none + L".", none, L"Run"}), Entries(mSync, W::kDataSetCombo));
    EXPECT_EQ(0, Selected(mSync, W::kDataSetCombo)) << "no data set chosen: the none entry";
    // Until OK is pressed the record carries the entry's text, not the empty name that was passed
    // in.
    EXPECT_EQ(none + L".", Window().GetSyncData().dataSetName);

    // Now both the plain name and the name with one dot are taken, so the none entry needs two
    // dots. It stays first, which puts Run at index 2.
    Run(none + L".", {0, 1});
    Window().SetSyncData(Record(L"Run", 0, 0));
    EXPECT_EQ((std::vector<std::wstring>{none + L"..", none, L"Run", none + L"."}),
              Entries(mSync, W::kDataSetCombo));
    EXPECT_EQ(2, Selected(mSync, W::kDataSetCombo));
}

TEST_F(VideoSync, TheOffsetTextSaysByHowMuchTheMovieIsAheadOrBehind)
{
    Run(L"Run", {0, 1});
    struct Case
    {
        double movie;
        double graph;
        const wchar_t* key;
        const wchar_t* number;
    };
    // The offset is movie time minus graph time, shown without its sign: 8.0 - 10.0 gives 2.0000
    // behind. Equal times count as ahead, and the zero has no decimals.
    const Case cases[] = {
        {12.5, 10.0, L"ZUZI_VIDEOSYNC_INFO_MOVIE_AHEAD", L"2.5000"},
        {8.0, 10.0, L"ZUZI_VIDEOSYNC_INFO_MOVIE_BEHIND", L"2.0000"},
        {10.0, 10.0, L"ZUZI_VIDEOSYNC_INFO_MOVIE_AHEAD", L"0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.movie);
        Window().SetSyncData(Record(L"Run", c.graph, c.movie));
        EXPECT_EQ(Offset(c.key, c.number), Text(mSync, W::kOffsetText));
    }
    // Units count: 500 ms of graph time against 2 s of movie time.
    SVideoSync record = Record(L"Run", 500.0, 2.0);
    // Unit 0 is milliseconds, so 500 becomes 0.5 s and the offset is 2.0 - 0.5 = 1.5 s ahead. The
    // movie's unit keeps its default, 1, for seconds.
    record.graphTimeUnits = 0;
    Window().SetSyncData(record);
    EXPECT_EQ(Offset(L"ZUZI_VIDEOSYNC_INFO_MOVIE_AHEAD", L"1.5000"), Text(mSync, W::kOffsetText));
    EXPECT_EQ(GTimeUtils::GetTimeUnitString(0, false, true), Text(mSync, W::kGraphUnitsText));
    EXPECT_EQ(GTimeUtils::GetTimeUnitString(1, false, true), Text(mSync, W::kMovieUnitsText));
}

TEST_F(VideoSync, AClickOnARegisteredGraphSetsTheGraphTimeAndItsExamineLine)
{
    GDataSet* run = Run(L"Run", {0.0, 0.5, 1.0, 1.5, 2.0});
    GColumn* time = run->GetColumn(run->GetTimeColumnID());
    GColumn* position = run->GetColumn(run->GetColumnIDs(true).back());
    GUIGraphCartesian* timed = Graph(time, position);
    // The same two columns with the axes swapped, so time is plotted and is not the base column.
    GUIGraphCartesian* other = Graph(position, time);
    Open(Record(L"Run", 0, 0));
    EXPECT_EQ(&Window(), dynamic_cast<GVideoSyncWindow*>(timed->GetMouseUpListener()));
    EXPECT_EQ(nullptr, other->GetMouseUpListener()) << "its base column is labelled otherwise";
    // Showing the window has already registered the graph; registering again must leave the window
    // as its listener.
    Window().RegisterGraphs();
    EXPECT_EQ(&Window(), dynamic_cast<GVideoSyncWindow*>(timed->GetMouseUpListener()));

    Click(timed, GRealPoint(1.234567, 1.0));
    // The edit rounds to four decimals and the record takes the rounded value, while the examine
    // line stays at the unrounded click position.
    EXPECT_EQ(L"1.2346", Text(mSync, W::kGraphTimeEdit));
    EXPECT_EQ(1.2346, Window().GetSyncData().graphTime);
    EXPECT_TRUE(timed->IsExamineShown());
    EXPECT_NEAR(1.234567, timed->GetExaminePosition().x, 1e-9);
    EXPECT_EQ(Offset(L"ZUZI_VIDEOSYNC_INFO_MOVIE_BEHIND", L"1.2346"), Text(mSync, W::kOffsetText));

    // A click on a graph that is not registered changes nothing.
    Click(other, GRealPoint(0.5, 3.0));
    EXPECT_EQ(L"1.2346", Text(mSync, W::kGraphTimeEdit));

    Window().OnCancel();
    EXPECT_FALSE(Window().OSIsVisible());
    EXPECT_EQ(nullptr, timed->GetMouseUpListener());
    EXPECT_EQ(0, mMovie->GetMovieDataSetID()) << "Cancel leaves the movie as it was";
}

TEST_F(VideoSync, TheMovieTimeFollowsTheMovieAlsoWhileHidden)
{
    ASSERT_FALSE(Window().OSIsVisible());
    // No record has been set and the window was never shown, yet both its edit and its record must
    // follow the movie.
    mMovie->SetCurrentTimeValue(2345.678);
    EXPECT_EQ(L"2.3457", Text(mSync, W::kMovieTimeEdit));
    EXPECT_EQ(2.3457, Window().GetSyncData().movieTime);
}

TEST_F(VideoSync, TypedTimesGateOKAndOKAppliesTheRecordToTheMovie)
{
    GDataSet* run = Run(L"Run", {0.0, 1.0, 2.0});
    GColumn* time = run->GetColumn(run->GetTimeColumnID());
    GUIGraphCartesian* graph = Graph(time, run->GetColumn(run->GetColumnIDs(true).back()));
    Open(Record(L"Run", 1.0, 1.0));
    EXPECT_TRUE(Enabled(mSync, W::kOKButton));

    Type(W::kGraphTimeEdit, L"abc");
    EXPECT_FALSE(Enabled(mSync, W::kOKButton));
    Type(W::kMovieTimeEdit, L"3.5");
    EXPECT_TRUE(Enabled(mSync, W::kOKButton)) << "each edit gates OK by its own value";
    const int undos = UndoSteps();
    // The graph time still reads abc although the button is enabled, so OnOK() has to check both
    // times itself. It refuses by returning false, keeps the window open and adds no undo step.
    EXPECT_FALSE(Window().OnOK());
    EXPECT_TRUE(Window().OSIsVisible());
    EXPECT_EQ(undos, UndoSteps());

    Type(W::kGraphTimeEdit, L"1.25");
    EXPECT_EQ(Offset(L"ZUZI_VIDEOSYNC_INFO_MOVIE_AHEAD", L"2.2500"), Text(mSync, W::kOffsetText));
    GDialogs::OSSetButtonChecked(mSync, W::kUseInCaptureCheck, true);
    EXPECT_TRUE(Window().OnOK());
    EXPECT_FALSE(Window().OSIsVisible());
    EXPECT_EQ(nullptr, graph->GetMouseUpListener());
    // Data set and offset are applied to the movie as a single undo step. The offset is 3.5 - 1.25
    // = 2.25.
    EXPECT_EQ(undos + 1, UndoSteps());
    EXPECT_EQ(run->GetID(), mMovie->GetMovieDataSetID());
    EXPECT_DOUBLE_EQ(2.25, mMovie->GetTimeOffset());
    EXPECT_TRUE(mBrain.GetPreferences()->mVideoCaptureUseSync);
}

TEST_F(VideoSync, TheNoneEntryDisablesTheTimesAndOKUntiesTheMovie)
{
    GDataSet* run = Run(L"Run", {0.0, 1.0});
    // The movie starts out tied to the data set, so the zero ID at the end shows that OK cleared
    // it.
    mMovie->SetMovieDataSetID(run->GetID());
    Open(Record(L"Run", 0.0, 0.5));
    const int controls[] = {W::kSynchroniseVACheck, W::kGraphTimeEdit, W::kGraphUnitsText,
                            W::kMovieTimeEdit,      W::kMovieUnitsText, W::kUseInCaptureCheck};
    for (int id : controls)
        EXPECT_TRUE(Enabled(mSync, id)) << id;
    // Index 0 is the none entry. The handler is called by hand after the selection is set.
    GDialogs::OSSetCurSel(mSync, W::kDataSetCombo, 0, true);
    Window().OnDataSetChanged();
    for (int id : controls)
        EXPECT_FALSE(Enabled(mSync, id)) << id;
    EXPECT_TRUE(Window().OnOK());
    // OK turns the none entry's text into an empty name in the record.
    EXPECT_EQ(L"", Window().GetSyncData().dataSetName);
    EXPECT_EQ(0, mMovie->GetMovieDataSetID());
}

TEST_F(VideoSync, AMovieThatWentWhileTheWindowShowedIsLeftAlone)
{
    Run(L"Run", {0.0, 1.0});
    Open(Record(L"Run", 0.0, 0.5));
    // Removing the movie from the page does not free it, so the test deletes it as well. The
    // window's record was filled earlier with this pointer, and OnOK() must close without using it
    // or adding an undo step.
    mPage->RemoveChildByID(mMovie->GetID());
    delete mMovie;
    mMovie = nullptr;
    const int undos = UndoSteps();
    EXPECT_TRUE(Window().OnOK());
    EXPECT_FALSE(Window().OSIsVisible());
    EXPECT_EQ(undos, UndoSteps());
}
} // namespace
