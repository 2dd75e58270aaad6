// The media tags: written and read back (also under a comma locale), the
// states of older documents, the older single-series tags, and counts that
// promise more values than the text holds.
#include "MediaFixture.h"

#include "GUIQuickTimeMovie.h"
#include "GTextUtils.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// Fixture for writing a media object's tags to text, changing that text as an older or damaged
// document would have it, and reading it into a second object. The helpers look for the plain form
// <name> without attributes and work on its first occurrence. Replaced and Removed take the text
// by value, so the caller's copy stays as written.
class MediaTags : public MediaFixture
{
protected:
    // The element's content as written, empty when absent.
    static std::wstring Element(const std::wstring& text, const std::wstring& name)
    {
        const std::wstring open = L"<" + name + L">";
        const auto start = text.find(open);
        if (start == std::wstring::npos)
            return std::wstring();
        // The search for the closing tag starts at the opening one. In <A>12</A> the opening tag
        // is at 0 with length 3 and the closing one at 5, which leaves 5 - 0 - 3 = 2 characters of
        // content.
        const auto end = text.find(L"</" + name + L">", start);
        return text.substr(start + open.size(), end - start - open.size());
    }
    // The element must be in the text, as the position found is used unchecked. The tags stay and
    // just what lies between them is exchanged.
    static std::wstring Replaced(std::wstring text, const std::wstring& name, const std::wstring& content)
    {
        const std::wstring open = L"<" + name + L">";
        const auto start = text.find(open);
        const auto end = text.find(L"</" + name + L">", start);
        return text.replace(start + open.size(), end - start - open.size(), content);
    }
    // Takes the tags away together with the content, so the reader meets a document that never had
    // the element. An element left empty would still be seen as present.
    static std::wstring Removed(std::wstring text, const std::wstring& name)
    {
        const auto start = text.find(L"<" + name + L">");
        const std::wstring close = L"</" + name + L">";
        const auto end = text.find(close, start);
        return text.erase(start, end + close.size() - start);
    }
};

// Compares field by field, so that a value landing in the wrong field of a record is noticed.
bool SameSeries(const SVAPointSeries& a, const SVAPointSeries& b)
{
    return a.dataSetID == b.dataSetID && a.baseColumnID == b.baseColumnID && a.xColumnID == b.xColumnID &&
           a.yColumnID == b.yColumnID && a.extraColumnID == b.extraColumnID && a.isStandard == b.isStandard;
}

// The parameter says whether the user's decimal sign is a comma.
class MediaRoundTrip : public MediaTags, public ::testing::WithParamInterface<bool>
{
};

// The values differ from one another and mostly from a new object's, so a swapped or skipped tag
// shows. The numbers compared exactly, such as 0.125 and 2.75, have exact binary forms and come
// through text unchanged. The bounds go through the frame margins and get a tolerance.
TEST_P(MediaRoundTrip, RestoresContentBoundsStatesAndEveryAnalysisValue)
{
    // Held by pointer because it exists in one of the two runs only. It lasts to the end of the
    // test, so writing and reading both happen under the comma.
    std::unique_ptr<ScopedCommaUser> comma;
    if (GetParam())
        comma = std::make_unique<ScopedCommaUser>(*mBrain.GetPreferences());
    auto* media = AddMedia(GRealRect(1, 1, 4, 3));
    media->absolutePath = L"/films/clip.mov";
    media->deinterlace = true;
    media->movieDataSetID = 77;
    media->movieControlsState = kControlBarShown;
    media->topControlsState = kControlBarShown;
    media->CreateVAControls();
    media->CreateTopControls();
    media->CreateMovieControls();
    media->vaInitialised = true;
    // Out of numerical order on purpose, so that sorting the IDs on the way would be noticed.
    media->linkedIDs = {31, 30};
    GVideoAnalysis& va = media->videoAnalysis;
    va.SetVAType(1);
    va.state.mCurrentState = kVAState7;
    va.data.scaleStartPoint = GRealPoint(0.125, 1.5);
    va.data.scaleEndPoint = GRealPoint(2.75, 0.5);
    va.data.actualDistance = 12.5;
    va.data.pixelDistance = 2.5;
    va.data.origin = GRealPoint(0.25, 1.75);
    // The two records share no value, and one has its flag set and the other its extra ID at 0.
    // Values shifted from one record into the next would therefore show.
    va.data.pointSeries = {{1, 2, 3, 4, 5, true}, {6, 7, 8, 9, 0, false}};
    va.data.graphID = 12;
    va.data.mode = 2;
    va.data.showTrails = false;
    va.data.showAxis = true;
    va.data.showScale = true;
    va.data.scaleUnits = L"cm";
    va.data.synchWithMovieOffset = false;
    va.data.offsetTime = 1.25;
    va.data.multiplePointsPerFrame = true;
    va.data.rotationAngle = -0.5;
    va.data.rotationAngleParameterName = L"Angle 2";
    // The bounds as they were before the three strips made the object larger. These are what the
    // reader must arrive at, so the strips' margins are taken off when writing.
    const GRealRect content(1, 1, 4, 3);

    const std::wstring text = WrittenElements(*media);
    EXPECT_EQ(L"1", Element(text, L"VAMovieData"));
    // Starts from other bounds, so that values which were never read cannot pass for the right
    // ones.
    auto* read = AddMedia(GRealRect(0, 0, 1, 1));
    ReadElements(*read, text);

    EXPECT_NEAR(content.left, read->GetXBounds().left, 1e-9);
    EXPECT_NEAR(content.top, read->GetXBounds().top, 1e-9);
    EXPECT_NEAR(content.right, read->GetXBounds().right, 1e-9);
    EXPECT_NEAR(content.bottom, read->GetXBounds().bottom, 1e-9);
    // Reading restores the states of the strips but does not build them. The margins stay empty
    // until the controls are created.
    EXPECT_EQ(GRealRect(), read->controlMargins);
    EXPECT_EQ(kControlBarShown, read->vaControlsState);
    EXPECT_EQ(kControlBarShown, read->topControlsState);
    EXPECT_EQ(kControlBarShown, read->movieControlsState);
    EXPECT_EQ(L"/films/clip.mov", read->absolutePath);
    EXPECT_TRUE(read->deinterlace);
    EXPECT_FALSE(read->correctAspectRatio);
    EXPECT_EQ(77, read->movieDataSetID);
    EXPECT_EQ((std::vector<int>{31, 30}), read->linkedIDs);
    EXPECT_FALSE(read->needsVAOriginInit);
    const GVideoAnalysis& back = read->videoAnalysis;
    EXPECT_EQ(1, back.vaType);
    EXPECT_TRUE(back.flipY);
    EXPECT_EQ(kVAState7, back.state.mCurrentState);
    EXPECT_EQ(GRealPoint(0.125, 1.5), back.data.scaleStartPoint);
    // This field was not set above. The reader fills it from the scale point, so both start out
    // equal, and the same holds for the end point.
    EXPECT_EQ(GRealPoint(0.125, 1.5), back.data.lastScaleStartPoint);
    EXPECT_EQ(GRealPoint(2.75, 0.5), back.data.scaleEndPoint);
    EXPECT_EQ(GRealPoint(2.75, 0.5), back.data.lastScaleEndPoint);
    EXPECT_EQ(12.5, back.data.actualDistance);
    EXPECT_EQ(2.5, back.data.pixelDistance);
    EXPECT_EQ(GRealPoint(0.25, 1.75), back.data.origin);
    ASSERT_EQ(2u, back.data.pointSeries.size());
    EXPECT_TRUE(SameSeries(va.data.pointSeries[0], back.data.pointSeries[0]));
    EXPECT_TRUE(SameSeries(va.data.pointSeries[1], back.data.pointSeries[1]));
    EXPECT_EQ(12, back.data.graphID);
    EXPECT_EQ(2, back.data.mode);
    EXPECT_FALSE(back.data.showTrails);
    EXPECT_TRUE(back.data.showAxis);
    EXPECT_TRUE(back.data.showScale);
    EXPECT_EQ(L"cm", back.data.scaleUnits);
    EXPECT_FALSE(back.data.synchWithMovieOffset);
    EXPECT_EQ(1.25, back.data.offsetTime);
    EXPECT_TRUE(back.data.multiplePointsPerFrame);
    EXPECT_EQ(-0.5, back.data.rotationAngle);
    EXPECT_EQ(L"Angle 2", back.data.rotationAngleParameterName);
}

INSTANTIATE_TEST_SUITE_P(Locales, MediaRoundTrip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("comma") : std::string("plain"); });

TEST_F(MediaTags, StatesOfOlderDocumentsAndWhatIsWrittenForAbsentControls)
{
    auto* media = AddMedia(GRealRect(1, 1, 4, 3));
    // The state is unknown while the strip itself exists, so what is written for this pair can be
    // checked below.
    media->movieControlsState = kControlBarUnknown;
    media->CreateMovieControls();
    // A margin without its strip is not written.
    media->controlMargins.top = 0.5;
    media->mTime = -3.0;
    const std::wstring text = WrittenElements(*media);
    const std::wstring offsets = Element(text, L"QTMovieControlOffsets");
    // The element holds several numbers divided by spaces, and the second is the top margin. It
    // has to be 0 although the field says 0.5, because no top strip stands behind it.
    EXPECT_EQ(0.0, std::stod(offsets.substr(offsets.find(L' ') + 1))) << offsets;
    // A time before the start is raised to 0 on writing. The reader does the same on its own, as
    // the -3 put into the text below shows.
    EXPECT_EQ(L"0", Element(text, L"QTMovieCurrentMovieTime"));
    // The list starts with its count, so no linked objects gives a 0 and the space that follows
    // each number.
    EXPECT_EQ(L"0 ", Element(text, L"AnimateMeterLinkIDs"));
    EXPECT_EQ(L"0", Element(text, L"QTMovieControllerVisible"));
    // Neither initialised nor shown: no analysis group.
    EXPECT_EQ(std::wstring::npos, text.find(L"VAMovieData"));

    auto* read = AddMedia(GRealRect(0, 0, 1, 1));
    // Set away from 0 beforehand, so the 0.0 found later must come from the tag.
    read->mTime = 5.0;
    ReadElements(*read, Replaced(text, L"QTMovieCurrentMovieTime", L"-3"));
    // The state went out as unknown, written 0, and comes back as shown. That is the meaning 0 has
    // in an older document.
    EXPECT_EQ(kControlBarShown, read->movieControlsState);
    EXPECT_EQ(0.0, read->mTime);

    // An unknown state number reads as unknown.
    ReadElements(*read, L"<QTMovieControllerVisible>7</QTMovieControllerVisible>");
    EXPECT_EQ(kControlBarUnknown, read->movieControlsState);

    // Shown but never started: the group is written and says so.
    media->vaControlsState = kControlBarShown;
    EXPECT_EQ(L"1", Element(WrittenElements(*media), L"VAMovieData"));
}

TEST_F(MediaTags, OlderSingleSeriesTagsGiveOneRecordPerPair)
{
    auto* media = AddMedia(GRealRect(1, 1, 4, 3));
    // Without this, and with no column shown, the analysis group would not be written and there
    // would be no tags to change.
    media->vaInitialised = true;
    media->videoAnalysis.data.pointSeries = {{1, 2, 3, 4, 0, false}};
    std::wstring text = Removed(WrittenElements(*media), L"VAMovieDataSetInfo");
    text = Replaced(text, L"VAMovieDataSetID", L"7");
    text = Replaced(text, L"VAMovieBaseColumnID", L"8");
    // A count of pairs comes first, then X and Y in turn: 2 pairs, (11, 12) and (13, 14). Each
    // becomes a record of its own with the shared data set 7 and base column 8, no extra column
    // and the flag off.
    text = Replaced(text, L"VAMovieIDXYPairs", L"2 11 12 13 14");
    auto* read = AddMedia(GRealRect(0, 0, 1, 1));
    ReadElements(*read, text);
    const auto& series = read->videoAnalysis.data.pointSeries;
    ASSERT_EQ(2u, series.size());
    EXPECT_TRUE(SameSeries(SVAPointSeries{7, 8, 11, 12, 0, false}, series[0]));
    EXPECT_TRUE(SameSeries(SVAPointSeries{7, 8, 13, 14, 0, false}, series[1]));

    // With the newer tag first, the older ones are passed over.
    auto* newer = AddMedia(GRealRect(0, 0, 1, 1));
    // The written text holds the newer tag as well as the older ones for the same series. Reading
    // both would give the series twice, so the count must be 1.
    ReadElements(*newer, WrittenElements(*media));
    ASSERT_EQ(1u, newer->videoAnalysis.data.pointSeries.size());
    EXPECT_TRUE(SameSeries(SVAPointSeries{1, 2, 3, 4, 0, false}, newer->videoAnalysis.data.pointSeries[0]));
}

TEST_F(MediaTags, CountsPromisingMoreThanTheTextHoldsReadOnlyWhatIsThere)
{
    // A record is six numbers. The second text promises 2147483647 records and holds two whole
    // ones, and the 11 left over is dropped. 4000000000 does not fit a signed 32-bit count and
    // gives nothing, and neither does a negative or empty count. The promised number must not be
    // used to reserve memory or as the end of the loop alone.
    const std::pair<const wchar_t*, std::size_t> infos[] = {
        {L"3 1 2 3 4 5 1", 1u},
        {L"2147483647 1 2 3 4 5 0 6 7 8 9 10 0 11", 2u},
        {L"4000000000 1 2 3 4 5 0", 0u},
        {L"-5 1 2 3 4 5 0", 0u},
        {L"", 0u},
    };
    for (const auto& [info, records] : infos)
    {
        auto* media = AddMedia(GRealRect(0, 0, 1, 1));
        ReadElements(*media, std::wstring(L"<VAMovieDataSetInfo>") + info + L"</VAMovieDataSetInfo>");
        EXPECT_EQ(records, media->videoAnalysis.data.pointSeries.size()) << info;
        // The flag is set even when no record came out. It marks that the newer tag was met, not
        // that it held anything.
        EXPECT_TRUE(media->dataSetInfoRead);
    }
    auto* media = AddMedia(GRealRect(0, 0, 1, 1));
    ReadElements(*media, L"<VAMovieDataSetID>7</VAMovieDataSetID><VAMovieIDXYPairs>2147483647 11 12 13"
                         L"</VAMovieIDXYPairs>");
    // The pair (11, 12) is whole and the 13 has no partner, so one record results.
    ASSERT_EQ(1u, media->videoAnalysis.data.pointSeries.size());
    EXPECT_EQ(11, media->videoAnalysis.data.pointSeries[0].xColumnID);
}

TEST_F(MediaTags, TheMovieWrapsItsElementsInPageMovie)
{
    auto* movie = AddMedia<GUIQuickTimeMovie>(GRealRect(1, 1, 4, 3));
    movie->absolutePath = L"/films/clip.mov";
    const std::wstring text = WrittenElements(*movie);
    // Must be at position 0: nothing may be written before the opening tag.
    EXPECT_EQ(0u, text.find(L"<PageMovie>")) << text.substr(0, 40);
    // The path goes through a translation before it is written, so the expected text is made the
    // same way instead of being spelled out.
    EXPECT_EQ(GTextUtils::TranslatePathToFile(L"/films/clip.mov"), Element(text, L"QTAbsolutePath"));
}
} // namespace
