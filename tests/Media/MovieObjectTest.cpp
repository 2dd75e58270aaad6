// The movie object: loading generated movies, inserting and reloading them,
// refusing what is no movie, its states, options and document tag.
#include "MovieFixture.h"

#include "CWinFileDialogs.h"
#include "GDialogs.h"
#include "DialogDoubles.h"
#include "GTextUtils.h"
#include "GUIMoviePlayer.h"
#include "ModalDialogs.h"
#include "PlatformMovie.h"
#include "SMovieOptions.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace
{
using MovieObject = MovieFixture;

// One row of the loading table. The name serves twice: as the file written into the test's folder
// and, with its dot replaced, as the end of the test's name, so two rows may not share one.
struct LoadCase
{
    const char* name;
    MovieSpec spec;
    // Ticks per second the loaded movie has to report. At 25 the AVI clock counts frames, so time
    // value 7 is frame 7; at 12800 an MP4 frame lasts 12800 / 25 = 512 ticks.
    std::int32_t timeScale;
};

// Joins the movie fixture with gtest's parameter interface, so the test body has the page and
// folder helpers as well as GetParam().
class MovieLoading : public MovieFixture, public ::testing::WithParamInterface<LoadCase>
{
};

// Sets what the loading cases vary and leaves the rest at MovieSpec's defaults, on which the test
// below relies: 64 by 48 pixels, 30 frames, 25 per second.
MovieSpec Spec(const char* container, const char* codec, int bFrames = 0, int gop = 12)
{
    MovieSpec spec;
    spec.container = container;
    spec.codec = codec;
    spec.maxBFrames = bFrames;
    spec.gop = gop;
    return spec;
}

TEST_P(MovieLoading, SizesClockAndFramesAreThoseTheFileWasWrittenWith)
{
    const LoadCase& c = GetParam();
    GUIQuickTimeMovie* movie = Insert(Movie(c.name, c.spec));
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(kQTMoviePlayerReady, movie->GetState());
    EXPECT_TRUE(movie->fileFound);
    EXPECT_TRUE(movie->hasPicture);
    EXPECT_TRUE(movie->IsVisible());
    EXPECT_EQ(64, movie->pixelWidth);
    EXPECT_EQ(48, movie->pixelHeight);
    // Sizes are in inches at 72 pixels an inch: 64 / 72 = 0.889 and 48 / 72 = 0.667. The
    // comparison is exact, so the quotient is rounded to float first; the double would differ in
    // its last digits.
    EXPECT_EQ(static_cast<float>(64.0 / 72.0), movie->naturalWidth);
    EXPECT_EQ(static_cast<float>(48.0 / 72.0), movie->naturalHeight);
    EXPECT_EQ(c.timeScale, movie->timeScale);
    // 30 frames at 25 per second: the last starts at 29 / 25 s, which is
    // the movie's length, and is frame 29 counted from 0.
    EXPECT_NEAR(29.0 / 25.0, movie->GetDuration(), 1e-9);
    // The rate is the last frame's index over its start: 29 / 1.16 s = 25. Dividing all 30 frames
    // by the same time would give 25.86.
    EXPECT_NEAR(25.0, movie->GetNaturalFrameRate(), 1e-9);
    EXPECT_EQ(29, movie->GetFrameCount());
    EXPECT_DOUBLE_EQ(1.0, movie->GetTimeFactor());
    // Fitted to the 280 by 210 pixel box, proportions kept.
    const GRealRect content = movie->GetContentAreaRect();
    // The tolerance is for the frame margin, which the content area includes. An equal margin on
    // both axes pulls a wide shape's ratio a little below 4 / 3.
    EXPECT_NEAR(4.0 / 3.0, content.Width() / content.Height(), 0.05);
    EXPECT_FALSE(movie->deinterlace);
}

// The last row has two B-frames in groups of four, so its pictures are stored in another order
// than they are shown; its length and frame count must come out the same as for the others.
INSTANTIATE_TEST_SUITE_P(
    Movies, MovieLoading,
    ::testing::Values(LoadCase{"mpeg4.avi", Spec("avi", "mpeg4"), 25}, LoadCase{"mjpeg.avi", Spec("avi", "mjpeg"), 25},
                      LoadCase{"mpeg4.mp4", Spec("mp4", "mpeg4"), 12800},
                      LoadCase{"mjpeg.mp4", Spec("mp4", "mjpeg"), 12800},
                      LoadCase{"bframes.mp4", Spec("mp4", "mpeg4", 2, 4), 12800}),
    [](const auto& info)
    {
        std::string name = info.param.name;
        // gtest takes only letters, digits and underscores in a parameter's name, so "mpeg4.avi"
        // becomes "mpeg4_avi". Keeping the extension tells it from "mpeg4_mp4".
        for (char& ch : name)
            if (ch == '.')
                ch = '_';
        return name;
    });

TEST_F(MovieObject, UnevenFrameTimesAreFoundFrameByFrame)
{
    MovieSpec spec = Spec("mp4", "mpeg4");
    spec.frames = 6;
    spec.timeBase = 1000;
    // Frame starts in milliseconds, since the time base is 1000. The gaps run from 10 to 160 ms,
    // so an index worked out from an average rate would miss some frames.
    spec.times = {0, 40, 120, 140, 300, 310};
    GUIQuickTimeMovie* movie = Insert(Movie("uneven.mp4", spec));
    ASSERT_NE(nullptr, movie);
    // The times below are turned into seconds or scaled by this value, so the test does not depend
    // on which time scale the container picks.
    const double ts = movie->timeScale;
    ASSERT_GT(ts, 0.0);
    EXPECT_NEAR(0.310, movie->LastFrameTime() / ts, 1e-9);
    EXPECT_EQ(5, movie->GetFrameCount());
    // With uneven frames the natural rate is an average: 5 steps in 0.310 s, about 16.1 per
    // second.
    EXPECT_NEAR(5 / 0.310, movie->GetNaturalFrameRate(), 1e-9);
    // Asked from the last frame back, at the exact start of each: 140 ms has to give frame 3
    // already, not frame 2. Going backwards also shows that the lookup does not need rising times.
    for (int frame = 5; frame >= 0; --frame)
        EXPECT_EQ(frame, movie->FrameIndexAtTime(spec.times[frame] * ts / 1000.0)) << frame;
    // 150 ms falls inside frame 3, which lasts from 140 to 300 ms, so the next start is frame 4's.
    EXPECT_NEAR(0.300, movie->NextFrameStart(0.150 * ts) / ts, 1e-9);
}

TEST_F(MovieObject, AMovieWithoutPictureIsThreeInchesWideNeverFittedAndWithoutFrame)
{
    // A sound file of one second: it loads and gets a player like a movie, but has no size in
    // pixels from which a shape could be fitted.
    ASSERT_TRUE(MovieFixtures::WriteSoundOnly(mFolder.Narrow("sound.wav"), 1.0));
    GUIQuickTimeMovie* movie = Insert(mFolder.Wide("sound.wav"));
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(kQTMoviePlayerReady, movie->GetState());
    EXPECT_FALSE(movie->hasPicture);
    EXPECT_FALSE(movie->IsVisible());
    EXPECT_EQ(3.0, movie->naturalWidth);
    EXPECT_EQ(0.0, movie->naturalHeight);
    EXPECT_EQ(0.0, movie->GetFrameMargin());
    // Not fitted: the bounds are the page's, less the control margins.
    EXPECT_EQ(2.0, movie->GetXBounds().Width());
    // With no last frame to measure by, the length is that of the sound.
    EXPECT_NEAR(1.0, movie->GetDuration(), 1e-9);
    EXPECT_EQ(0, movie->GetFrameCount());
}

TEST_F(MovieObject, AWideMovieIsFittedFromItsOwnSizeThenScaled)
{
    const std::wstring path = Movie("wide.avi");
    GUIQuickTimeMovie* plain = Insert(path);
    ASSERT_NE(nullptr, plain);
    // Set between the two insertions, so the first movie is the measure for the second. The same
    // file, 64 pixels wide, is now twice the limit of 32.
    SetSetting("ZUZI_MOVEIMAGE_MAX_WIDTH", "32");
    GUIQuickTimeMovie* wide = Insert(path);
    ASSERT_NE(nullptr, wide);
    // The bounds agree although the natural size is halved, from 64 / 72 to 32 / 72 inch. Were the
    // limit applied before the fitting, the wide movie would be fitted from the smaller size.
    EXPECT_EQ(plain->GetXBounds().Width(), wide->GetXBounds().Width());
    EXPECT_EQ(plain->GetXBounds().Height(), wide->GetXBounds().Height());
    EXPECT_DOUBLE_EQ(plain->naturalWidth / 2.0, wide->naturalWidth);
    EXPECT_DOUBLE_EQ(plain->naturalHeight / 2.0, wide->naturalHeight);
}

TEST_F(MovieObject, ADVWideMovieIsDeinterlacedAndShownAtFourThirds)
{
    // The setting names the width that marks a movie as DV, here the 64 pixels of the generated
    // file. It has to be in place before the insertion, which is when the movie's width is looked
    // at.
    SetSetting("ZUZI_VIDEOCAPTURE_RESOLUTION_FOR_DV", "64");
    MovieSpec spec;
    // 64 by 64 is square, so the 4 to 3 shape checked below can come only from the aspect
    // correction and not from the picture itself.
    spec.height = 64;
    GUIQuickTimeMovie* movie = Insert(Movie("dv.avi", spec));
    ASSERT_NE(nullptr, movie);
    EXPECT_TRUE(movie->deinterlace);
    EXPECT_TRUE(movie->correctAspectRatio);
    // The frame lies around the content on every side.
    const GRealRect content = movie->GetContentAreaRect();
    // One margin on each side, taken off both dimensions. The bare picture has to be exactly 4 to
    // 3, hence the tight tolerance that the loading test, comparing with the margin included,
    // cannot use.
    const double frame = 2.0 * movie->GetFrameMargin();
    EXPECT_NEAR(4.0 / 3.0, (content.Width() - frame) / (content.Height() - frame), 1e-9);
    // The deinterlaced hint asks for deinterlacing and high quality.
    EXPECT_EQ(PlatformMovie::kHintDeinterlace | PlatformMovie::kHintHighQuality, movie->movie->GetPlayHints());
}

TEST_F(MovieObject, ItsAreasLieAroundTheContentWithTheirKindsAndFlags)
{
    GUIQuickTimeMovie* movie = Insert(Movie("areas.avi"));
    ASSERT_NE(nullptr, movie);
    // The bar's state comes first because the areas are laid out for the controls shown at that
    // moment. The assertion after it makes sure that all three strips are there to be measured.
    movie->vaControlsState = kControlBarShown;
    movie->ResizeElementAreas(&mPage->GetDrawingContext());
    ASSERT_TRUE(movie->HasVAControls() && movie->HasTopControls() && movie->HasMovieControls());
    struct Expected
    {
        const wchar_t* name;
        int cursor;
        bool control;
    };
    // The content and the top strip share cursor 53, the other two strips have 0; the priority
    // follows from whether the area is a control.
    for (const Expected& e : {Expected{L"GXE_PictureContent", 53, false}, Expected{L"PictureVAControl", 0, true},
                              Expected{L"PictureTopControl", 53, true}, Expected{L"PictureMovieControl", 0, true}})
    {
        const GXElementArea area = movie->GetElementArea(e.name);
        EXPECT_EQ(e.control ? 1 : 2, area.priority) << e.name;
        EXPECT_EQ(e.cursor, area.cursor) << e.name;
        EXPECT_EQ(9, area.kind) << e.name;
        EXPECT_EQ(e.control, GUIQuickTimeMovie::IsControlArea(e.name)) << e.name;
    }
    // The object's bounds moved to the origin, since the areas are given relative to the object
    // and not to the page.
    const GRealRect b(0.0, 0.0, movie->GetXBounds().Width(), movie->GetXBounds().Height());
    const GRealRect m = movie->controlMargins;
    // Margins are taken off at the top, right and bottom, where the strips lie. There is no strip
    // on the left, so the content starts at 0 there.
    EXPECT_EQ(GRealRect(0.0, m.top, b.right - m.right, b.bottom - m.bottom), movie->GetContentAreaRect());
    // The strips keep off the ring of the handles, where nothing of the
    // object is drawn, over the content's margin: the frame lies clear of
    // them.
    const GRealRect d = movie->GetBackgroundAreaRect();
    ASSERT_TRUE(d.IsInside(b) && d != b);
    // The strips are measured from the background area, which lies inside the bounds. If it began
    // 0.1 in and the top margin were 0.3, the top strip would end at 0.4 while the content begins
    // at 0.3: they share 0.1. The intersection check below keeps that overlap off the frame.
    EXPECT_EQ(GRealRect(d.right - m.right, d.top, d.right, d.bottom), movie->GetElementAreaRect(L"PictureVAControl"));
    EXPECT_EQ(GRealRect(d.left, d.top, d.right - m.right, d.top + m.top), movie->GetElementAreaRect(L"PictureTopControl"));
    EXPECT_EQ(GRealRect(d.left, d.bottom - m.bottom, d.right - m.right, d.bottom),
              movie->GetElementAreaRect(L"PictureMovieControl"));
    for (const wchar_t* strip : {L"PictureVAControl", L"PictureTopControl", L"PictureMovieControl"})
        EXPECT_FALSE(movie->GetElementAreaRect(strip).Intersects(movie->GetFrameRect()));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_RMB_MOVIE"), movie->GetContextualMenuKey());
}

TEST_F(MovieObject, InsertMoviePutsTheChosenMovieOnThePageAsOneUndoStep)
{
    const std::wstring path = Movie("menu.avi");
    bool accept = false;
    // The answerer holds path and accept by reference, so setting accept later changes the answer
    // without installing another one. It hands over the path even when cancelled, which shows that
    // the return value alone decides.
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            *chosen = path;
            return accept;
        });
    // Insert > Movie, cancelled: nothing on the page.
    Page().OnInsertObject(402, nullptr);
    EXPECT_TRUE(mPage->GetObjectIDsByTypeVector({74}).empty());
    accept = true;
    // Counted after the cancelled attempt, so the one label more at the end belongs to the
    // accepted insertion.
    const std::size_t undos = mBrain.mUndoLabels.size();
    Page().OnInsertObject(402, nullptr);
    const std::vector<int> ids = mPage->GetObjectIDsByTypeVector({74});
    ASSERT_EQ(1u, ids.size());
    auto* movie = dynamic_cast<GUIQuickTimeMovie*>(mPage->GetDeepChildPtrFromID(ids[0]));
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(kQTMoviePlayerReady, movie->GetState());
    EXPECT_EQ(path, movie->absolutePath);
    EXPECT_EQ(undos + 1, mBrain.mUndoLabels.size());
    // The answerer is shared by all file dialogs and refers to this test's locals, so it has to be
    // taken out before they go.
    CWinFileDialogs::SetAnswerer(nullptr);
}

TEST_F(MovieObject, ACancelledFileChoiceGivesUpTheInsertion)
{
    CWinFileDialogs::SetAnswerer([](const CWinFileDialogs::Request&, std::wstring*) { return false; });
    // This movie stays on the stack and is not put on the page, which would otherwise hold a
    // pointer to it. Message 258 asks for a file through the dialog, where 259 is handed its path.
    GUIQuickTimeMovie movie(mPage);
    EXPECT_EQ(-1, movie.Message(258, nullptr));
    // A cancelled choice leaves the movie empty, not failed: no load was tried. The same object
    // can therefore be asked again below and then loads.
    EXPECT_EQ(kQTMovieEmpty, movie.GetState());
    const std::wstring path = Movie("chosen.avi");
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            *chosen = path;
            return true;
        });
    EXPECT_EQ(0, movie.Message(258, nullptr));
    EXPECT_EQ(kQTMoviePlayerReady, movie.GetState());
    EXPECT_EQ(path, movie.absolutePath);
    CWinFileDialogs::SetAnswerer(nullptr);
}

TEST_F(MovieObject, WhatIsNoMovieIsRefusedWithTheRightMessage)
{
    TestFolder::WriteBytes(mFolder.Path() / "text.avi", "This is no movie at all.\n");
    // An ordinary open for reading waits on a pipe until someone writes to it. Nobody does here,
    // so the loader has to turn the pipe away by its kind.
    ASSERT_EQ(0, ::mkfifo(mFolder.Narrow("pipe.avi").c_str(), 0600));
    const std::wstring notFound = GTextUtils::GetStringByKey(L"ZUZI_QT_FILENOTFOUND");
    const std::wstring invalid = GTextUtils::GetStringByKey(L"ZUZI_QT_INVALIDIMAGEFILE");
    const std::pair<std::wstring, std::wstring> cases[] = {
        {mFolder.Wide("absent.avi"), notFound},
        {mFolder.Wide("text.avi"), invalid},
        // Protocols and lists are file names like any other.
        {L"concat:" + mFolder.Wide("a.avi") + L"|" + mFolder.Wide("b.avi"), notFound},
        {L"http://127.0.0.1/x", notFound},
        {mFolder.Wide("pipe.avi"), notFound},
        {mFolder.Wide(""), notFound},
    };
    // Both parts of the "concat:" name above exist, so that case is refused because the whole
    // string is taken as one file name, not because a part is missing.
    Movie("a.avi");
    Movie("b.avi");
    for (const auto& [path, text] : cases)
    {
        ScopedMessageBoxLog boxes;
        // A new movie for each case, so that the state, the player and the found flag checked
        // below cannot be left over from the case before.
        GUIQuickTimeMovie movie(mPage);
        std::wstring given = path;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(-1, movie.Message(259, &given)) << path;
        // The bound is for names that could make a loader wait, such as the pipe or the web
        // address; it is generous so that a slow machine does not fail it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << path;
        EXPECT_EQ(kQTMovieLoadFailed, movie.GetState()) << path;
        EXPECT_EQ(std::vector<std::wstring>{text}, boxes.Texts()) << path;
        EXPECT_EQ(nullptr, movie.player);
        // Only a regular file of the name counts as found.
        EXPECT_EQ(text == invalid, movie.fileFound) << path;
    }
}

TEST_F(MovieObject, AFileCutInHalfLoadsWhatItHoldsOrIsRefused)
{
    // What half a file still offers depends on where its container keeps its index, so both
    // outcomes are accepted, but no mixture: either a ready movie without a message, or no movie
    // and exactly one message.
    for (const char* name : {"cut.avi", "cut.mp4"})
    {
        MovieSpec spec = Spec(std::string(name).ends_with("mp4") ? "mp4" : "avi", "mpeg4");
        Movie(std::string("whole-") + name, spec);
        const std::string bytes = TestFolder::ReadBytes(mFolder.Path() / ("whole-" + std::string(name)));
        TestFolder::WriteBytes(mFolder.Path() / name, bytes.substr(0, bytes.size() / 2));
        ScopedMessageBoxLog boxes;
        int answer = 0;
        GUIQuickTimeMovie* movie = Insert(mFolder.Wide(name), &answer);
        if (movie)
        {
            EXPECT_EQ(kQTMoviePlayerReady, movie->GetState());
            // The whole movie counts 29, so a smaller number shows that the frames were counted
            // from the data present and not taken from the header.
            EXPECT_LT(movie->GetFrameCount(), 29);
            EXPECT_TRUE(boxes.Texts().empty());
        }
        else
            EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_QT_INVALIDIMAGEFILE")}, boxes.Texts());
    }
}

// An AVI of 40 frames cut inside its 39th picture: 38 frames can be shown
// (0 to 37), and the movie offers those and no more. Its counter ends at
// 37/37, a step from there goes to the end, and the last frame shown is 37.
TEST_F(MovieObject, AMovieCutInsideAPictureOffersOnlyTheFramesItHoldsWhole)
{
    for (const char* codec : {"mjpeg", "mpeg4"})
    {
        SCOPED_TRACE(codec);
        MovieSpec spec = Spec("avi", codec);
        spec.frames = 40;
        // One group for the whole movie: in mpeg4 the pictures after the first build on earlier
        // ones, while each mjpeg picture stands alone. The cut must give the same count for both.
        spec.gop = 40;
        const std::string whole = std::string("whole-") + codec + ".avi";
        Movie(whole, spec);
        const auto packets = MovieFixtures::PicturePackets(mFolder.Narrow(whole));
        ASSERT_EQ(40u, packets.size());
        const std::string bytes = TestFolder::ReadBytes(mFolder.Path() / whole);
        const std::string name = std::string("cut-") + codec + ".avi";
        // Index 38 is the 39th picture. The file is kept up to the middle of its data: for a
        // picture at byte 50000 of 600 bytes, the first 50300 bytes remain.
        const auto [at, size] = packets[38];
        TestFolder::WriteBytes(mFolder.Path() / name, bytes.substr(0, static_cast<std::size_t>(at + size / 2)));
        GUIQuickTimeMovie* movie = Insert(mFolder.Wide(name));
        ASSERT_NE(nullptr, movie);
        // The count is the last frame's index, so it is one less than the number of frame starts:
        // 37 against 38. The length is that frame's start, 37 / 25 = 1.48 s.
        EXPECT_EQ(37, movie->GetFrameCount());
        EXPECT_EQ(38u, movie->movie->GetFrameStarts().size());
        EXPECT_NEAR(37 / 25.0, movie->GetDuration(), 1e-9);
        // The AVI clock counts frames, so 36 is the last but one. The first step shows frame 37;
        // the second finds no later frame and moves to the end, where the index stays 37.
        movie->SetCurrentTimeValue(36);
        movie->player->StepForward();
        EXPECT_EQ(37, movie->GetCurrentFrameIndex());
        movie->player->StepForward();
        EXPECT_TRUE(movie->IsAtEnd());
        EXPECT_EQ(37, movie->GetCurrentFrameIndex());
    }
}

TEST_F(MovieObject, AReloadLoadsSeeksTheStoredTimeAndKeepsTheWrittenBounds)
{
    GUIQuickTimeMovie* movie = Named(Movie("stored.avi"));
    // The time is stored before anything is loaded, as when a document is read. The load has to
    // seek there instead of starting at 0: 10 ticks at 25 a second are 0.4 s.
    movie->SetCurrentTimeValue(10.0);
    // Set by hand so that the check further down shows the load clearing it.
    movie->needsVAOriginInit = true;
    const GRealRect before = movie->GetXBounds();
    movie->Message(147, nullptr);
    EXPECT_EQ(kQTMoviePlayerReady, movie->GetState());
    ASSERT_NE(nullptr, movie->player);
    EXPECT_DOUBLE_EQ(10.0, movie->GetCurrentTimeValue());
    EXPECT_NEAR(0.4, movie->GetCurrentTime(), 1e-12);
    // The bounds were written with the frame: they stay, and the content
    // lies within the frame.
    const double frame = movie->GetFrameMargin();
    EXPECT_GT(frame, 0.0);
    EXPECT_EQ(before, movie->GetXBounds());
    // The background is narrower than the bounds by one frame margin in all: the room for the
    // frame was taken from inside, so the bounds did not have to grow.
    EXPECT_DOUBLE_EQ(before.Width() - frame, movie->GetBackgroundAreaRect().Width());
    EXPECT_FALSE(movie->needsVAOriginInit);

    // The broadcasts reach loaded movies too: they stay as they are.
    for (int message : {147, 148, 149, 150})
    {
        movie->Message(message, nullptr);
        EXPECT_EQ(kQTMoviePlayerReady, movie->GetState()) << message;
        EXPECT_EQ(before, movie->GetXBounds()) << message;
    }
}

TEST_F(MovieObject, AFailedReloadIsTracedAndStaysFailed)
{
    for (int message : {147, 148, 149, 150})
    {
        // Each message gets a movie of its own, since one that has already failed would not show
        // which message tried the load. The trace begins after the object is made, so it holds the
        // reload's output.
        GUIQuickTimeMovie* movie = Named(mFolder.Wide("gone.avi"));
        const GRealRect before = movie->GetXBounds();
        TraceCapture trace;
        movie->Message(message, nullptr);
        EXPECT_EQ(kQTMovieLoadFailed, movie->GetState()) << message;
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"LoadQTObject failed!")) << message;
        // Unlike a refused insertion, a failed reload leaves the object on the page, with its
        // place unchanged.
        EXPECT_EQ(before, movie->GetXBounds()) << message;
        EXPECT_FALSE(movie->fileFound);
    }
}

TEST_F(MovieObject, ResettingWalksBackToEmptyAndTwiceChangesNothing)
{
    GUIQuickTimeMovie* movie = Insert(Movie("reset.avi"));
    ASSERT_NE(nullptr, movie);
    // A speed other than the normal one, so that the 1.0 checked after the reset proves it was put
    // back.
    movie->SetReplaySpeed(2.0);
    movie->ResetMedia();
    EXPECT_EQ(kQTMovieEmpty, movie->GetState());
    EXPECT_EQ(nullptr, movie->player);
    EXPECT_EQ(nullptr, movie->playback);
    EXPECT_EQ(nullptr, movie->movie);
    EXPECT_EQ(1.0, movie->GetReplaySpeed());
    // The written elements are compared as text, which covers the saved fields at once; a second
    // reset that changed one of them would show here.
    const std::wstring once = WrittenElements(*movie);
    const GRealRect bounds = movie->GetXBounds();
    movie->ResetMedia();
    EXPECT_EQ(kQTMovieEmpty, movie->GetState());
    EXPECT_EQ(once, WrittenElements(*movie));
    EXPECT_EQ(bounds, movie->GetXBounds());
}

TEST_F(MovieObject, NewOptionsWithAnotherFileReloadAndMakeAPlayerOnlyOnSuccess)
{
    GUIQuickTimeMovie* movie = Insert(Movie("first.avi"));
    ASSERT_NE(nullptr, movie);
    SMovieOptions options;
    // Filled from the movie itself, so the file path is the one option that differs when they are
    // applied.
    movie->GetMovieOptions(options);
    options.filePath = mFolder.Wide("missing.avi");
    movie->ApplyMovieOptions(options);
    EXPECT_EQ(kQTMovieLoadFailed, movie->GetState());
    EXPECT_EQ(nullptr, movie->player);

    MovieSpec spec;
    // Eleven frames give a count of 10, where the first file gives 29, so the check shows that the
    // new file's frames are in use. This load also starts from the failed state the missing file
    // left behind.
    spec.frames = 11;
    options.filePath = Movie("second.avi", spec);
    movie->ApplyMovieOptions(options);
    EXPECT_EQ(kQTMoviePlayerReady, movie->GetState());
    EXPECT_NE(nullptr, movie->player);
    EXPECT_EQ(10, movie->GetFrameCount());
}

TEST_F(MovieObject, TheOverrideIsOnWhenTheRatesDifferByMoreThanATenThousandth)
{
    GUIQuickTimeMovie* movie = Insert(Movie("rates.avi"));
    ASSERT_NE(nullptr, movie);
    const double natural = movie->GetNaturalFrameRate();
    // Around the movie's 25 per second: 25.00005 differs by half the threshold of 0.0001 and
    // counts as the same rate, 25.001 is past it, and 50 is far past.
    const std::pair<double, bool> cases[] = {
        {natural, false}, {natural + 0.00005, false}, {natural + 0.001, true}, {natural * 2.0, true}};
    for (const auto& [rate, on] : cases)
    {
        movie->SetOverrideFrameRate(rate);
        SMovieOptions options;
        movie->GetMovieOptions(options);
        EXPECT_EQ(on, options.overrideOn) << rate;
        EXPECT_DOUBLE_EQ(rate, options.frameRate);
        EXPECT_DOUBLE_EQ(natural, options.naturalFrameRate);
    }
    // Switching the override off applies the movie's own rate.
    SMovieOptions options;
    movie->GetMovieOptions(options);
    // The last case left the rate at 50, so there is an override here to take away.
    options.overrideOn = false;
    movie->ApplyMovieOptions(options);
    EXPECT_DOUBLE_EQ(1.0, movie->GetTimeFactor());
}

TEST_F(MovieObject, TheOptionsDialogWorksOnACopyThatCancelLeavesUnused)
{
    SMovieOptions options;
    options.replaySpeed = 2.0;
    bool accept = false;
    ScopedDialogDouble dialog(&GDialogs::DoMovieOptionsDlg,
                              [&](SMovieOptions* shown)
                              {
                                  // Checked in both runs: the second dialog still starts from 2.0,
                                  // as the 4.0 typed into the cancelled one went no further than
                                  // the copy.
                                  EXPECT_EQ(2.0, shown->replaySpeed);
                                  shown->replaySpeed = 4.0;
                                  return accept;
                              });
    EXPECT_FALSE(GUIQuickTimeMovie::RunMovieOptionsDialog(options));
    EXPECT_EQ(2.0, options.replaySpeed);
    accept = true;
    EXPECT_TRUE(GUIQuickTimeMovie::RunMovieOptionsDialog(options));
    EXPECT_EQ(4.0, options.replaySpeed);
    EXPECT_EQ(2, dialog.Calls());
}

TEST_F(MovieObject, TheWrittenRateReadBackBeforeLoadingGivesTheMovieItsOwnClock)
{
    const std::wstring path = Movie("saved.avi");
    GUIQuickTimeMovie* saved = Insert(path);
    ASSERT_NE(nullptr, saved);
    const std::wstring text = WrittenElements(*saved);
    // The closing tag is left out of the search, so it does not matter whether decimals follow the
    // 25.
    ASSERT_NE(std::wstring::npos, text.find(L"<QTMovieOverrideRate>25"));

    GUIQuickTimeMovie* read = Named(path);
    // The rate arrives before the movie has measured its own, so it cannot yet be told whether it
    // is an override. After the load, 25 against a measured 25 gives the factor 1.
    ReadElements(*read, L"<QTMovieOverrideRate>25</QTMovieOverrideRate>");
    EXPECT_EQ(25.0, read->GetFrameRate());
    // Read before any data or measurement: the time factor waits for them.
    EXPECT_EQ(1.0, read->GetTimeFactor());
    read->Message(147, nullptr);
    EXPECT_NEAR(1.0, read->GetTimeFactor(), 1e-12);
    EXPECT_NEAR(29.0 / 25.0, read->GetDuration(), 1e-9);
}

TEST_F(MovieObject, AMovieSavedWhileItsFileIsMissingKeepsNoStandInRate)
{
    GUIQuickTimeMovie* lost = Named(mFolder.Wide("later.avi"));
    lost->Message(147, nullptr);
    ASSERT_EQ(kQTMovieLoadFailed, lost->GetState());
    // A rate written without a measurement would be read back as an override once the file is
    // found again: 30, say, on a movie of 25 frames a second would change its speed.
    EXPECT_EQ(std::wstring::npos, WrittenElements(*lost).find(L"QTMovieOverrideRate"));
    // An override read from the document is kept, file or not.
    GUIQuickTimeMovie* fast = Named(mFolder.Wide("later.avi"));
    ReadElements(*fast, L"<QTMovieOverrideRate>120</QTMovieOverrideRate>");
    fast->Message(147, nullptr);
    EXPECT_NE(std::wstring::npos, WrittenElements(*fast).find(L"<QTMovieOverrideRate>120"));
}

TEST_F(MovieObject, ARateOrSpeedThatIsNoPositiveNumberIsIgnored)
{
    GUIQuickTimeMovie* movie = Insert(Movie("bad.avi"));
    ASSERT_NE(nullptr, movie);
    // "nan" and "inf" can be read as numbers, so a check for unreadable text alone would let them
    // through; either would spoil the clock. The movie is kept from case to case, so no bad value
    // may leave a trace.
    for (const wchar_t* text : {L"0", L"-25", L"nan", L"inf", L"x"})
    {
        ReadElements(*movie, std::wstring(L"<QTMovieOverrideRate>") + text + L"</QTMovieOverrideRate>" +
                                 L"<QTMovieReplaySpeed>" + text + L"</QTMovieReplaySpeed>");
        EXPECT_DOUBLE_EQ(1.0, movie->GetTimeFactor()) << text;
        EXPECT_TRUE(std::isfinite(movie->GetDuration())) << text;
        EXPECT_EQ(1.0, movie->GetReplaySpeed()) << text;
    }
}

TEST_F(MovieObject, AReplaySpeedPastWhatTheMediaLayerTakesIsHeldToItsFastest)
{
    const std::wstring path = Movie("speed.avi");
    const struct
    {
        const wchar_t* speed;
        std::uint32_t rate;
    } cases[] = {
        {L"2.25", 0x00023FFFu},     {L"32767.5", 0x7FFF7FFFu}, {L"32768", 0x7FFFFFFFu},
        {L"40000.25", 0x7FFFFFFFu}, {L"65536", 0x7FFFFFFFu},   {L"1e20", 0x7FFFFFFFu},
    };
    for (const auto& c : cases)
    {
        GUIQuickTimeMovie* movie = Named(path);
        // Read before the load, so the speed has to be passed on when the movie is opened.
        ReadElements(*movie, std::wstring(L"<QTMovieReplaySpeed>") + c.speed + L"</QTMovieReplaySpeed>");
        movie->Message(147, nullptr);
        ASSERT_EQ(kQTMoviePlayerReady, movie->GetState()) << c.speed;
        ASSERT_NE(nullptr, movie->movie) << c.speed;
        EXPECT_EQ(c.rate, static_cast<std::uint32_t>(movie->movie->GetPreferredRate())) << c.speed;
        // The document's speed itself is kept as it was written.
        EXPECT_EQ(std::stod(c.speed), movie->GetReplaySpeed()) << c.speed;
    }
}

TEST_F(MovieObject, AOneFrameMovieMeasuresNoRateAndKeepsAFiniteClock)
{
    MovieSpec spec;
    spec.frames = 1;
    GUIQuickTimeMovie* movie = Insert(Movie("still.avi", spec));
    ASSERT_NE(nullptr, movie);
    // The last frame is number 0 and starts at 0, so there is no step to measure and the rate is
    // not a number. The checks that follow make sure this does not spread: the time factor stays 1
    // and the frame rate reads 30.
    EXPECT_TRUE(std::isnan(movie->GetNaturalFrameRate()));
    EXPECT_EQ(1.0, movie->GetTimeFactor());
    EXPECT_EQ(30.0, movie->GetFrameRate());
    // The last frame's start would give a length of 0 here, so the movie lasts for its one frame:
    // 0.04 s. The seek to 0.5 s goes past that and still has to be accepted.
    EXPECT_NEAR(1.0 / 25.0, movie->GetDuration(), 1e-9);
    EXPECT_TRUE(movie->SeekSeconds(0.5));
    EXPECT_TRUE(std::isfinite(movie->GetCurrentTimeValue()));
}

TEST_F(MovieObject, DrawingAMissingMovieShowsItsName)
{
    GUIQuickTimeMovie* movie = Named(mFolder.Wide("lost.avi"));
    movie->Message(147, nullptr);
    ASSERT_FALSE(movie->fileFound);
    RecordedDrawing drawing;
    movie->XDrawSelf(&drawing.context);
    const auto& calls = drawing.device.mCalls;
    // The recording device keeps its calls as text, so the name may stand anywhere in a call,
    // whatever font or position goes with it.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.find("lost.avi") != std::string::npos; }));
}
} // namespace

// A movie written with its page and opened again keeps its size: the frame
// its load lays the picture out in is already in the bounds it was written
// with.
TEST_F(MovieObject, AReopenedMovieKeepsItsSize)
{
    GUIQuickTimeMovie* movie = Insert(Movie("kept.avi"));
    ASSERT_NE(nullptr, movie);
    // Without a margin the test would prove nothing, as laying out the frame a second time would
    // not change the size.
    ASSERT_GT(movie->GetFrameMargin(), 0.0);
    const GRealRect before = movie->GetXBounds();
    GPage* reopened = ReadPage(Written(Page()));
    const std::vector<int> ids = reopened->GetObjectIDsByTypeVector({74});
    ASSERT_EQ(1u, ids.size());
    auto* copy = dynamic_cast<GUIQuickTimeMovie*>(reopened->GetDeepChildPtrFromID(ids[0]));
    ASSERT_NE(nullptr, copy);
    // Reading the page names the file without loading it; this message does the load, which is the
    // step that could add the frame to the bounds again.
    copy->Message(147, nullptr);
    // (Its height takes the movie bar back when the page lays it out.)
    EXPECT_NEAR(before.Width(), copy->GetXBounds().Width(), 1e-9);
}
