// The media object base: the copy of its file on save, its messages, the
// sizes of content and control sets, arrowhead anchors and its helpers.
#include "MediaFixture.h"

#include "CWinFileDialogs.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GUIArrowhead.h"
#include "GXColor.h"
#include "GXMovieController.h"
#include "GXStPen.h"
#include "GXTopController.h"
#include "GXVAController.h"
#include "MessageRecords.h"
#include "ModalDialogs.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;

// Fixture for tests that run media objects against real files and against the page, document and
// data world that MediaFixture sets up. A test adds objects with AddMedia, sets their public
// fields by hand, then calls Save, Message or a method and checks the object, the disk or a
// recording. The list GUIQuickTime::copiedMediaFiles belongs to the class, not to one object, and
// tests here compare it whole, so entries left over from an earlier test would fail them.
class MediaObject : public MediaFixture
{
protected:
    // Sends the save's message 132 to each object, for a document at the path.
    void Save(const std::wstring& documentPath, int kind, std::initializer_list<GUIQuickTime*> objects)
    {
        // The purpose has to be on the document before the first message goes out, because the
        // message carries just the document's file reference and no save kind.
        Document().SetSavePurpose(kind);
        GFileRef document(documentPath, 0);
        for (GUIQuickTime* media : objects)
            media->Message(132, &document);
    }
    TestFolder mFolder;
};

// --- Copy on save ---

TEST_F(MediaObject, SavedIntoANewFolderTwoObjectsOfOneFileCopyItOnceAndBothNameTheCopy)
{
    // The objects are saved in two separate calls so that the test can change the copy in between.
    // What joins the two saves is copiedMediaFiles, which outlives the first call.
    fs::create_directories(mFolder.Path() / "movies");
    TestFolder::WriteBytes(mFolder.Path() / "movies" / "clip.mov", "frames");
    auto* first = AddMedia(GRealRect(1, 1, 3, 3));
    auto* second = AddMedia(GRealRect(4, 1, 6, 3));
    for (GUIQuickTime* media : {first, second})
    {
        // Both path fields start filled, so the checks below can tell that the save rewrote the
        // absolute path and emptied the relative one.
        media->absolutePath = mFolder.Wide("movies/clip.mov");
        media->relativePath = L"../movies/clip.mov";
    }
    Save(mFolder.Wide("new/doc.xdud"), 0, {first});
    // Had the second object copied again, it would overwrite this.
    TestFolder::WriteBytes(mFolder.Path() / "new" / "clip.mov", "marker");
    // The file in new/ now holds "marker" and no longer equals its source, so comparing contents
    // would take it for a different movie. The second object can end up at new/clip.mov just by
    // the record that this source was already copied there.
    Save(mFolder.Wide("new/doc.xdud"), 0, {second});

    EXPECT_EQ("marker", TestFolder::ReadBytes(mFolder.Path() / "new" / "clip.mov"));
    for (GUIQuickTime* media : {first, second})
    {
        EXPECT_EQ(mFolder.Wide("new/clip.mov"), media->absolutePath);
        EXPECT_TRUE(media->relativePath.empty());
    }
    // One entry after two saves: the second object used the recorded copy and did not add the path
    // again.
    EXPECT_EQ(std::vector<std::wstring>{mFolder.Wide("new/clip.mov")}, GUIQuickTime::copiedMediaFiles);
}

// One save kind with the outcome expected of it. The two flags are separate because a copy can be
// made without the object moving over to it, as copyElsewhere shows.
struct CopyCase
{
    // Used as the last part of the generated test name, so it must be unique among the cases and
    // made of letters, digits or underscores.
    const char* name;
    int kind;
    // The document's folder, inside the test folder.
    const char* documentFolder;
    // Whether the save puts a new file beside the document. It is false as well when the media
    // already lies in that folder.
    bool copied;
    // Whether the object names the file beside the document afterwards, with its relative path
    // emptied.
    bool pathsFollow;
};

class MediaCopyCases : public MediaObject, public ::testing::WithParamInterface<CopyCase>
{
};

// Traced for copyElsewhere: kind 2 leaves a copy in new/, yet the object still names
// movies/clip.mov and keeps the relative path clip.mov. For ordinary, kind 0 makes the same copy
// and the object moves to new/clip.mov with an empty relative path.
TEST_P(MediaCopyCases, CopiesAndRenamesAsTheSaveKindSays)
{
    const CopyCase& c = GetParam();
    fs::create_directories(mFolder.Path() / "movies");
    TestFolder::WriteBytes(mFolder.Path() / "movies" / "clip.mov", "frames");
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    media->absolutePath = mFolder.Wide("movies/clip.mov");
    media->relativePath = L"clip.mov";
    Save(mFolder.Wide(std::string(c.documentFolder) + "/doc.xdud"), c.kind, {media});

    const fs::path copy = mFolder.Path() / c.documentFolder / "clip.mov";
    // For besideTheFile the copy's path is the source itself, which exists in any case. The
    // comparison of the folder name keeps that from counting as a copy.
    EXPECT_EQ(c.copied, std::string(c.documentFolder) != "movies" && fs::exists(copy));
    if (c.copied)
    {
        EXPECT_EQ("frames", TestFolder::ReadBytes(copy));
    }
    // With documentFolder "movies" both branches give the same path, so for besideTheFile this
    // check cannot tell whether the paths were rewritten. The relative path below decides it.
    EXPECT_EQ(c.pathsFollow ? mFolder.Wide(std::string(c.documentFolder) + "/clip.mov")
                            : mFolder.Wide("movies/clip.mov"),
              media->absolutePath);
    EXPECT_EQ(c.pathsFollow ? L"" : L"clip.mov", media->relativePath);
}

// The names give tests such as
// SaveKinds/MediaCopyCases.CopiesAndRenamesAsTheSaveKindSays/autosave, which can be picked out
// with a filter.
INSTANTIATE_TEST_SUITE_P(SaveKinds, MediaCopyCases,
                         ::testing::Values(CopyCase{"ordinary", 0, "new", true, true},
                                           CopyCase{"autosave", 1, "new", false, false},
                                           CopyCase{"copyElsewhere", 2, "new", true, false},
                                           CopyCase{"besideTheFile", 0, "movies", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaObject, AFailedCopyIsReportedTwiceAndTheObjectKeepsItsFile)
{
    // The source is readable here, so what fails is the target side of the copy alone.
    fs::create_directories(mFolder.Path() / "movies");
    TestFolder::WriteBytes(mFolder.Path() / "movies" / "clip.mov", "frames");
    // The document's folder cannot be made: a file stands in its place.
    TestFolder::WriteBytes(mFolder.Path() / "blocked", "not a folder");
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    media->absolutePath = mFolder.Wide("movies/clip.mov");
    // Takes the message boxes for as long as it is in scope, so it has to stand before the save
    // whose texts are to be counted.
    ScopedMessageBoxLog boxes;
    Save(mFolder.Wide("blocked/doc.xdud"), 0, {media});

    // An assertion that ends the test, because the next line reads the second text by its index.
    ASSERT_EQ(2u, boxes.Texts().size());
    EXPECT_NE(std::wstring::npos, boxes.Texts()[1].find(mFolder.Wide("blocked/clip.mov")));
    EXPECT_EQ(mFolder.Wide("movies/clip.mov"), media->absolutePath);
    // A failed copy must not be recorded. As the first test shows, a later object of the same file
    // takes its path from this list, and here it would point at a file that was never made.
    EXPECT_TRUE(GUIQuickTime::copiedMediaFiles.empty());
    EXPECT_EQ("not a folder", TestFolder::ReadBytes(mFolder.Path() / "blocked"));
}

TEST_F(MediaObject, AnotherFileOfTheNameBesideTheDocumentIsKeptAndTheCopyTakesAFreeName)
{
    // The two files share a name but not their bytes, which is what separates this case from the
    // identical file further down.
    for (const char* folder : {"movies", "new"})
        fs::create_directories(mFolder.Path() / folder);
    TestFolder::WriteBytes(mFolder.Path() / "movies" / "clip.mov", "frames");
    TestFolder::WriteBytes(mFolder.Path() / "new" / "clip.mov", "another movie");
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    media->absolutePath = mFolder.Wide("movies/clip.mov");
    Save(mFolder.Wide("new/doc.xdud"), 0, {media});

    EXPECT_EQ("another movie", TestFolder::ReadBytes(mFolder.Path() / "new" / "clip.mov"));
    // Only a name other than clip.mov is required. The form of the free name is left open, so the
    // file is found through absolutePath below.
    ASSERT_NE(mFolder.Wide("new/clip.mov"), media->absolutePath);
    // GetFolderPath ends with the slash, hence "new/" and not "new".
    EXPECT_EQ(mFolder.Wide("new/"), GFileRef(media->absolutePath, 0).GetFolderPath());
    EXPECT_EQ("frames", TestFolder::ReadBytes(GTextUtils::ConvertWideToNarrow(media->absolutePath)));
}

TEST_F(MediaObject, TwoMoviesOfOneNameFromTwoFoldersStayTwoMovies)
{
    // Each file holds the name of its own folder, so the bytes of a copy tell which movie it came
    // from.
    for (const char* folder : {"a", "b"})
    {
        fs::create_directories(mFolder.Path() / folder);
        TestFolder::WriteBytes(mFolder.Path() / folder / "clip.mov", folder);
    }
    auto* first = AddMedia(GRealRect(1, 1, 3, 3));
    auto* second = AddMedia(GRealRect(4, 1, 6, 3));
    first->absolutePath = mFolder.Wide("a/clip.mov");
    second->absolutePath = mFolder.Wide("b/clip.mov");
    // Both objects go through one save, so the second meets a name that was taken moments before
    // by the first. Matching the recorded copy by file name alone would give both objects movie a.
    Save(mFolder.Wide("new/doc.xdud"), 0, {first, second});

    ASSERT_NE(first->absolutePath, second->absolutePath);
    EXPECT_EQ("a", TestFolder::ReadBytes(GTextUtils::ConvertWideToNarrow(first->absolutePath)));
    EXPECT_EQ("b", TestFolder::ReadBytes(GTextUtils::ConvertWideToNarrow(second->absolutePath)));
}

TEST_F(MediaObject, AnIdenticalFileBesideTheDocumentIsUsedAsItStands)
{
    // The same bytes stand in both folders before the save, and nothing has been recorded as
    // copied yet. The match therefore has to come from comparing the files.
    for (const char* folder : {"movies", "new"})
        fs::create_directories(mFolder.Path() / folder);
    TestFolder::WriteBytes(mFolder.Path() / "movies" / "clip.mov", "frames");
    TestFolder::WriteBytes(mFolder.Path() / "new" / "clip.mov", "frames");
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    media->absolutePath = mFolder.Wide("movies/clip.mov");
    Save(mFolder.Wide("new/doc.xdud"), 0, {media});

    EXPECT_EQ(mFolder.Wide("new/clip.mov"), media->absolutePath);
    // No second, numbered copy.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(mFolder.Path() / "new"), fs::directory_iterator()));
}

TEST_F(MediaObject, AFifoNamedAsTheMediaIsLeftAloneAndTheSaveGoesOn)
{
    fs::create_directories(mFolder.Path() / "movies");
    // Opening a pipe for reading waits until someone writes to it. A save that tried to read this
    // file would hang the test instead of failing it, so the kind of file has to be checked before
    // it is opened.
    ASSERT_EQ(0, ::mkfifo(mFolder.Narrow("movies/pipe.mov").c_str(), 0600));
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    media->absolutePath = mFolder.Wide("movies/pipe.mov");
    ScopedMessageBoxLog boxes;
    Save(mFolder.Wide("new/doc.xdud"), 0, {media});

    // Unlike the blocked folder above, this counts as nothing to copy and not as a failure, so no
    // message is shown.
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(mFolder.Wide("movies/pipe.mov"), media->absolutePath);
    EXPECT_FALSE(fs::exists(mFolder.Path() / "new" / "pipe.mov"));
}

// --- Messages ---

TEST_F(MediaObject, ASynchronisedDataSetFollowsOnlyItsOwnRenumbering)
{
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    media->movieDataSetID = 5;
    // The pair holds the old ID and then the new one. The object is bound to 5, so 4 to 9 passes
    // it by, a null pair is answered with 0, and 5 to 9 moves it to 9.
    GStdObject::IDPair other{4, 9};
    EXPECT_EQ(0, media->Message(359, &other));
    EXPECT_EQ(5, media->movieDataSetID);
    EXPECT_EQ(0, media->Message(359, nullptr));
    GStdObject::IDPair own{5, 9};
    media->Message(359, &own);
    EXPECT_EQ(9, media->movieDataSetID);
}

TEST_F(MediaObject, RemappingChangesOnlyTheFirstMatchingFieldOfEachSeries)
{
    // Message 557 carries an old and a new column or data set ID. For each record the fields are
    // tried in a fixed order and the search stops at the first match, so one message changes at
    // most one field of a record.
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    // Fields in record order: data set, base, X, Y, extra.
    const std::vector<SVAPointSeries> before = {
        {7, 7, 7, 7, 7, false}, // X is checked first
        {7, 7, 1, 7, 7, false}, // then Y
        {7, 7, 1, 2, 7, false}, // then base
        {7, 3, 1, 2, 7, false}, // then extra
        {7, 3, 1, 2, 4, true},  // the data set last
        {1, 2, 3, 4, 5, false}, // nothing matches
    };
    // Worked through for the second record, {7, 7, 1, 7, 7}, and the pair 7 to 8: X is 1 and does
    // not match, Y is 7 and becomes 8, and the data set, base and extra fields keep their 7.
    const std::vector<SVAPointSeries> after = {
        {7, 7, 8, 7, 7, false}, {7, 7, 1, 8, 7, false}, {7, 8, 1, 2, 7, false},
        {7, 3, 1, 2, 8, false}, {8, 3, 1, 2, 4, true},  {1, 2, 3, 4, 5, false},
    };
    // Compares the lists field by field and in order, since the order of the series must survive
    // the message as well.
    auto same = [](const std::vector<SVAPointSeries>& a, const std::vector<SVAPointSeries>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].dataSetID != b[i].dataSetID || a[i].baseColumnID != b[i].baseColumnID ||
                a[i].xColumnID != b[i].xColumnID || a[i].yColumnID != b[i].yColumnID ||
                a[i].extraColumnID != b[i].extraColumnID || a[i].isStandard != b[i].isStandard)
                return false;
        return true;
    };
    media->videoAnalysis.data.pointSeries = before;
    // Neither a null pair nor one whose old ID is 0 may touch the list. Both go first, so that the
    // real pair below still starts from the untouched records.
    EXPECT_EQ(0, media->Message(557, nullptr));
    GStdObject::IDPair zero{0, 8};
    media->Message(557, &zero);
    EXPECT_TRUE(same(before, media->GetVAPointSeries()));
    GStdObject::IDPair pair{7, 8};
    media->Message(557, &pair);
    EXPECT_TRUE(same(after, media->GetVAPointSeries()));
}

TEST_F(MediaObject, SmallMessagesAnswerAsTheObjectStands)
{
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    media->absolutePath = L"/films/clip.mov";
    // Message 134 hands its answer back through the pointer, while the return value stays 0.
    std::wstring path;
    EXPECT_EQ(0, media->Message(134, &path));
    EXPECT_EQ(L"/films/clip.mov", path);
    media->videoAnalysis.seriesMenuOpen = true;
    EXPECT_EQ(0, media->Message(487, nullptr));
    EXPECT_FALSE(media->videoAnalysis.seriesMenuOpen);
    EXPECT_EQ(0, media->Message(141, nullptr));

    // A delete request takes the selected point only.
    EXPECT_EQ(0, media->Message(21, nullptr));
    // With no point selected the request is answered with 0 and leaves no undo step, so the label
    // found below comes from the second request alone.
    EXPECT_TRUE(mBrain.mUndoLabels.empty());
    media->videoAnalysis.data.pointSelected = true;
    EXPECT_EQ(1, media->Message(21, nullptr));
    // The label is looked up by its key and not spelled out, so the test holds whatever text the
    // string table gives.
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_VAMOVIEDELETEPOINT")},
              mBrain.mUndoLabels);
    EXPECT_FALSE(media->videoAnalysis.data.pointSelected);
}

TEST_F(MediaObject, TheRotationFollowsItsMathConstantInOppositeDegrees)
{
    // The test follows one point at (1, 0) through a turn. The angle comes from a named constant
    // of the document, and message 613 makes the object read that constant again.
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    media->mStill = true;
    GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run");
    GColumn* x = run->CreateColumn(L"X");
    GColumn* y = run->CreateColumn(L"Y");
    x->AppendValue(1.0);
    y->AppendValue(0.0);
    // The series ties the point to its columns by ID. This is how the message reaches the values
    // in the data world that it has to turn.
    media->videoAnalysis.data.pointSeries = {SVAPointSeries{run->GetID(), 0, x->GetID(), y->GetID(), 0, false}};
    // AddMathConstant returns the name of the constant, and the object stores this name, not a
    // pointer or the value. It looks the value up when the message comes.
    media->videoAnalysis.data.rotationAngleParameterName =
        Document().AddMathConstant(L"Angle", 30.0, 1.0, std::wstring());

    media->Message(613, nullptr);
    // 30 degrees times pi / 180 is pi / 6, stored with the sign reversed.
    EXPECT_DOUBLE_EQ(-std::numbers::pi / 6.0, media->videoAnalysis.data.rotationAngle);
    // The point keeps its place on the page: its coordinates turn with the axes.
    EXPECT_NEAR(std::cos(std::numbers::pi / 6.0), x->GetValueAt(0), 1e-9);
    EXPECT_NEAR(-0.5, y->GetValueAt(0), 1e-9);

    // The same value again changes nothing.
    x->SetValue(0, 5.0);
    // The 5.0 stands in for a coordinate changed since the last turn. Turning again by the full
    // angle would alter it, so the columns may be touched just when the angle differs from the
    // stored one.
    media->Message(613, nullptr);
    EXPECT_EQ(5.0, x->GetValueAt(0));
}

// --- Sizes ---

TEST_F(MediaObject, DoubleToFixedKeepsASignBitAndSixteenBitHalves)
{
    // Bit 31 is the sign, the next 15 bits the whole part, the low 16 the fraction times 65535,
    // cut off. For 2.25 the fraction gives 16383.75, so 0x3FFF, below a whole part of 2. This is
    // not two's complement: -1.0 is the pattern of 1.0 with the top bit set. The sign bit is clear
    // just for values above zero, so 0.0 and a NaN both give 0x80000000.
    const std::pair<double, std::uint32_t> cases[] = {
        {0.0, 0x80000000u},     {2.25, 0x00023FFFu},     {1.0, 0x00010000u},
        {0.5, 0x00007FFFu},     {-1.0, 0x80010000u},     {-32767.5, 0xFFFF7FFFu},
        // Past the 15 bits of the whole part: the largest the field holds.
        {32768.0, 0x7FFFFFFFu}, {1e20, 0x7FFFFFFFu},     {-40000.0, 0xFFFFFFFFu},
        {-1e20, 0xFFFFFFFFu},   {std::numeric_limits<double>::infinity(), 0x7FFFFFFFu},
        {std::numeric_limits<double>::quiet_NaN(), 0x80000000u},
    };
    // The results are compared as unsigned bits, so the expected patterns can be written as they
    // stand in the field. The streamed value names the failing case.
    for (const auto& [value, bits] : cases)
        EXPECT_EQ(bits, static_cast<std::uint32_t>(GUIQuickTime::DoubleToFixed(value))) << value;
}

TEST_F(MediaObject, ANewContentIsFittedToTheBoxOrShownAtItsNaturalSize)
{
    auto* media = AddMedia(GRealRect(1, 1, 2, 2));
    const double f = media->GetFrameMargin();
    // 100 by 50 points grow by 4.2 to 420 by 210, which keeps the 2 to 1 shape. The height of 210
    // is also the least one GetMinimumSize gives for an object without strips. The bounds hold the
    // content plus a frame margin on each side, hence 2 * f.
    media->FitContentToSize(100.0 / 72, 50.0 / 72);
    EXPECT_NEAR(420.0 / 72 + 2 * f, media->GetXBounds().Width(), 1e-9);
    EXPECT_NEAR(210.0 / 72 + 2 * f, media->GetXBounds().Height(), 1e-9);
    EXPECT_EQ(1.0, media->GetXBounds().left);

    // Here the content asked for equals the natural size, so it is taken as it is, with no
    // scaling.
    media->naturalWidth = 320.0 / 72;
    media->naturalHeight = 240.0 / 72;
    media->FitContentToSize(320.0 / 72, 240.0 / 72);
    EXPECT_NEAR(320.0 / 72 + 2 * f, media->GetXBounds().Width(), 1e-9);
    EXPECT_NEAR(240.0 / 72 + 2 * f, media->GetXBounds().Height(), 1e-9);
}

TEST_F(MediaObject, ContentSizeAndControlSetsMoveOnlyTheirEdge)
{
    auto* media = AddMedia(GRealRect(1, 1, 5, 4));
    const double f = media->GetFrameMargin();
    // The left and top edges stay at 1, so the right edge lands at 1 + 3 + 2f and the bottom at 1
    // + 2 + 2f.
    media->SetContentSize(3.0, 2.0);
    EXPECT_EQ(1.0, media->GetXBounds().left);
    EXPECT_EQ(1.0, media->GetXBounds().top);
    EXPECT_DOUBLE_EQ(4 + 2 * f, media->GetXBounds().right);
    EXPECT_DOUBLE_EQ(3 + 2 * f, media->GetXBounds().bottom);

    // The bounds before any strip exists. The later checks measure from here, so each strip's
    // share can be read off on its own.
    const GRealRect start = media->GetXBounds();
    media->CreateVAControls();
    ASSERT_TRUE(media->HasVAControls());
    EXPECT_GT(media->controlMargins.right, 0.0);
    // The column's width is held twice, by the controller and as the right margin, and the two
    // have to agree for the bounds to come out right.
    EXPECT_EQ(media->vaController->GetWidth(), media->controlMargins.right);
    EXPECT_EQ(start.left, media->GetXBounds().left);
    EXPECT_EQ(start.top, media->GetXBounds().top);
    EXPECT_EQ(start.bottom, media->GetXBounds().bottom);
    EXPECT_DOUBLE_EQ(start.right + media->controlMargins.right, media->GetXBounds().right);

    media->CreateTopControls();
    ASSERT_TRUE(media->HasTopControls());
    // Kept in a local because the margin itself changes when the strip is removed below. The strip
    // lies above the content, but the object makes room for it by moving its bottom edge down, not
    // its top edge up.
    const double top = media->controlMargins.top;
    EXPECT_GT(top, 0.0);
    EXPECT_DOUBLE_EQ(start.bottom + top, media->GetXBounds().bottom);

    media->CreateMovieControls();
    const double bottom = media->controlMargins.bottom;
    EXPECT_GT(bottom, 0.0);
    EXPECT_DOUBLE_EQ(start.bottom + top + bottom, media->GetXBounds().bottom);

    double width = 0;
    double height = 0;
    // The least content is 280 by 210 points. The column adds to the width, the top strip and the
    // movie bar to the height.
    media->GetMinimumSize(width, height);
    EXPECT_DOUBLE_EQ(280.0 / 72 + media->controlMargins.right, width);
    EXPECT_DOUBLE_EQ(top + bottom + 210.0 / 72, height);

    // The top strip goes before the column and the bar, though it was not the last one made. Each
    // removal takes back just its own margin, so the order does not matter here.
    media->RemoveTopControls();
    EXPECT_FALSE(media->HasTopControls());
    EXPECT_DOUBLE_EQ(start.bottom + bottom, media->GetXBounds().bottom);
    media->RemoveVAControls();
    EXPECT_FALSE(media->HasVAControls());
    EXPECT_EQ(0.0, media->controlMargins.right);
    EXPECT_DOUBLE_EQ(start.right, media->GetXBounds().right);
    EXPECT_EQ(start.left, media->GetXBounds().left);

    // The margins the page keeps unscaled carry half a frame each.
    EXPECT_DOUBLE_EQ(bottom + f / 2, media->GetFixedMargins().bottom);
    EXPECT_DOUBLE_EQ(f / 2, media->GetFixedMargins().left);
}

TEST_F(MediaObject, AnArrowheadAnchoredAtTheCentreStaysThereAndAFlatObjectRefusesIt)
{
    auto* media = AddMedia(GRealRect(1, 1, 3, 2));
    auto* arrowhead = new GUIArrowhead(mPage);
    ASSERT_TRUE(mPage->InsertObject(arrowhead, 0, false));
    arrowhead->SetXBounds(GRealRect(0, 0, 0.2, 0.2));
    // The anchor is stored as a fraction of the bounds: (2.0 - 1) / 2 and (1.5 - 1) / 1, which is
    // 0.5 both ways.
    ASSERT_TRUE(media->XSetArrowheadAnchorFromLogicalPoint(arrowhead, GRealPoint(2.0, 1.5)));
    EXPECT_EQ(GRealPoint(0.5, 0.5), arrowhead->GetAnchor());
    // One box is moved and the other is also of a new size and shape. Their centres are (3, 2.5)
    // and (4, 3.5), and the arrowhead's own centre must land there.
    for (const GRealRect& bounds : {GRealRect(2, 2, 4, 3), GRealRect(2, 2, 6, 5)})
    {
        media->SetXBounds(bounds);
        media->XSetArrowheadPositionFromAnchor(arrowhead);
        const GRealRect placed = arrowhead->GetXBounds();
        EXPECT_NEAR((bounds.left + bounds.right) / 2, (placed.left + placed.right) / 2, 1e-12);
        EXPECT_NEAR((bounds.top + bounds.bottom) / 2, (placed.top + placed.bottom) / 2, 1e-12);
    }
    // With a width of 0 there is no fraction to work out. The call must refuse and leave the
    // earlier anchor as it was.
    media->SetXBounds(GRealRect(1, 1, 1, 2));
    EXPECT_FALSE(media->XSetArrowheadAnchorFromLogicalPoint(arrowhead, GRealPoint(1.0, 1.1)));
    EXPECT_EQ(GRealPoint(0.5, 0.5), arrowhead->GetAnchor());
}

// --- Helpers ---

TEST_F(MediaObject, FindRowOfValueFindsTheFirstExactRow)
{
    GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Run");
    GColumn* column = run->CreateColumn(L"X");
    for (double v : {1.0, 2.0, 3.0, 2.0})
        column->AppendValue(v);
    // Rows count from zero and 2.0 stands in rows 1 and 3, so the first one is the answer. There
    // is no tolerance: a difference of 1e-7 already counts as not found.
    EXPECT_EQ(1, GUIQuickTime::FindRowOfValue(column->GetID(), 2.0));
    EXPECT_EQ(-1, GUIQuickTime::FindRowOfValue(column->GetID(), 2.0000001));
    // A data set's ID names no column, which gives the same -1 as a missing value.
    EXPECT_EQ(-1, GUIQuickTime::FindRowOfValue(run->GetID(), 1.0));
}

TEST_F(MediaObject, DVResolutionIsTheWidthAlone)
{
    auto* media = AddMedia(GRealRect(1, 1, 3, 3));
    // The height of 1 shows that it plays no part in the answer.
    EXPECT_TRUE(media->IsDVResolution(720, 480));
    EXPECT_TRUE(media->IsDVResolution(720, 1));
    EXPECT_FALSE(media->IsDVResolution(640, 480));
}

TEST_F(MediaObject, TheMissingFileNoticeFillsFramesAndNamesTheFile)
{
    auto* media = AddMedia(GRealRect(1, 1, 3, 2));
    // The notice takes its place from the stored background area and not from the object's bounds,
    // so the area has to be set before it is drawn.
    GXElementArea background;
    background.rect = GRealRect(0, 0, 2, 1);
    media->SetElementArea(L"GXE_Background", background);
    media->absolutePath = L"/films/clip.mov";
    RecordedDrawing notice;
    media->DrawMissingFileNotice(&notice.context, media->GetMissingFileText());
    // The same fill and frame drawn by hand.
    RecordedDrawing expected;
    {
        // The pen lives in a block of its own, so it is gone before the two recordings are
        // compared.
        GXStPen pen(&expected.context, GXColor::GetStandardColor(46), 0.0, 1, GXColor::GetStandardColor(41), 0);
        pen.OSRectangle(GRealRect(0, 0, 2, 1));
    }
    const auto& calls = notice.device.mCalls;
    // The three-iterator std::equal reads as many calls from the notice as were expected, so a
    // shorter list would be read past its end. The notice may hold more calls, since its text
    // follows the frame.
    ASSERT_GE(calls.size(), expected.device.mCalls.size());
    EXPECT_TRUE(std::equal(expected.device.mCalls.begin(), expected.device.mCalls.end(), calls.begin()));
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.find("missing clip.mov") != std::string::npos; }));
}

TEST_F(MediaObject, TheMediaFileDialogAnswersOnlyForAFileThatOpens)
{
    TestFolder::WriteBytes(mFolder.Path() / "clip.mov", "frames");
    std::wstring answer;
    bool accept = false;
    std::wstring title;
    // The answerer stands in for the dialog. It holds references to the locals above, so changing
    // answer or accept steers the next call.
    CWinFileDialogs::SetAnswerer(
        [&](const CWinFileDialogs::Request& request, std::wstring* chosen)
        {
            title = request.title;
            *chosen = answer;
            return accept;
        });
    GFileRef file;
    // The first call is turned down by the user, which gives false whatever the path. It also
    // shows the title being cut from 300 characters to 255.
    EXPECT_FALSE(GUIQuickTime::OpenMediaFileDialog(&file, std::wstring(300, L't'), L"mov", L"Movies|*.mov||"));
    EXPECT_EQ(255u, title.size());
    accept = true;
    answer = mFolder.Wide("absent.mov");
    // Accepting is not enough: the named file does not exist, so it cannot be opened and the
    // answer is still false.
    EXPECT_FALSE(GUIQuickTime::OpenMediaFileDialog(&file, L"Open", L"mov", L"Movies|*.mov||"));
    answer = mFolder.Wide("clip.mov");
    EXPECT_TRUE(GUIQuickTime::OpenMediaFileDialog(&file, L"Open", L"mov", L"Movies|*.mov||"));
    EXPECT_EQ(mFolder.Wide("clip.mov"), file.GetPath());
    // The file is opened just to find out whether that works. The caller gets the path with the
    // stream closed again.
    EXPECT_FALSE(file.IsFStreamOpen());
    // The answerer must be taken out before the locals it refers to go away. The checks above are
    // all EXPECT, which do not leave the test early, so this line is reached after a failed check
    // too.
    CWinFileDialogs::SetAnswerer(nullptr);
}
} // namespace
