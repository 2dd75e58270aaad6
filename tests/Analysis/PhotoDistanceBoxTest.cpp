// The photo-distance box on a picture of the page of PageFixture: the
// points as fractions of the picture's content, the distance in the
// picture's scale and its text, the lines drawn on the picture, the
// document elements, and boxes read onto owners they cannot have.
#include "../Brain/PageFixture.h"

#include "AssertionTesting.h"
#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUIHelperPhotoDistance.h"
#include "GUIQuickTimePicture.h"
#include "GUITable.h"
#include "GXDrawing.h"
#include "ImageDrawing.h"
#include "ScopedCommaUser.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A picture whose content area and video-analysis scale the test gives,
// whatever the picture's own layout makes of its bounds.
class ScaledPicture : public GUIQuickTimePicture
{
public:
    // Its file is shown (the overlay of a picture without it draws nothing).
    explicit ScaledPicture(GStdObject* parent) : GUIQuickTimePicture(parent) { fileFound = true; }
    // Keeps the rectangle as well as setting the area, because a later layout has to put it back.
    void SetContent(const GRealRect& rect)
    {
        mContent = rect;
        GXElementArea area(2, 53, 9);
        area.rect = rect;
        SetElementArea(L"GXE_PictureContent", area);
    }
    void ResizeElementAreas(GXDrawingContext* context) override
    {
        // The picture's own layout comes first and may replace the content area, so the test's
        // rectangle is set again after it.
        GUIQuickTimePicture::ResizeElementAreas(context);
        SetContent(mContent);
    }
    // These three overrides replace the scale of a real video analysis with the fields below,
    // which tests change directly.
    double GetVAPixelDistance() const override { return mPixelDistance; }
    double GetVAActualDistance() const override { return mActualDistance; }
    std::wstring GetVAScaleUnits() const override { return mUnits; }

    // Both lengths start at 1, a scale that leaves distances as they are.
    double mPixelDistance = 1.0;
    double mActualDistance = 1.0;
    std::wstring mUnits;
    GRealRect mContent;
};

// Puts one picture on the page with a known content area and scale, so the expected numbers can be
// worked out by hand. Coordinates are local to the picture unless its corner at (1, 1) is added.
class PhotoDistance : public PageFixture
{
protected:
    PhotoDistance() : mSavedPixelsPerInch(GDrawing::sScreenPixelsPerInch)
    {
        GDrawing::sScreenPixelsPerInch = 96.0;
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mPicture = new ScaledPicture(mPage);
        EXPECT_TRUE(mPage->InsertObject(mPicture, 0, false));
        // The bounds are 4.2 by 3.2, the content's 4 by 3 plus the frame of 0.1 on both sides.
        mPicture->SetXBounds(GRealRect(1, 1, 5.2, 4.2));
        // A 4 by 3 inch picture inside a frame of 0.1.
        mPicture->SetContent(GRealRect(0.1, 0.1, 4.1, 3.1));
        // A length of 2 on the picture stands for 10 cm, so distances are multiplied by 10 / 2 =
        // 5.
        mPicture->mPixelDistance = 2;
        mPicture->mActualDistance = 10;
        mPicture->mUnits = L"cm";
        GMessenger::ClearPendingMessages();
    }
    ~PhotoDistance() override
    {
        GMessenger::ClearPendingMessages();
        GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch;
    }

    // A box between two element-local points, as the picture adds one.
    GUIHelperPhotoDistance* Box(const GRealPoint& a, const GRealPoint& b)
    {
        // The box is made by the picture, as when a user adds one, so attaching it and recording
        // the undo step are part of what is tested.
        mPicture->AddPhotoDistance(a.x, a.y, b.x, b.y);
        std::vector<GUIObject*> boxes;
        mPicture->GetSubordinateObjects(boxes, 91);
        EXPECT_FALSE(boxes.empty());
        // The last box in the list is taken as the one just added. Null is returned when there is
        // none, so callers check before using it.
        auto* box = boxes.empty() ? nullptr : dynamic_cast<GUIHelperPhotoDistance*>(boxes.back());
        if (box)
        {
            ImageDrawing drawing;
            // One layout is done here, because the box's text and its place beside the points are
            // read right after.
            box->ResizeElementAreas(&drawing.context);
        }
        return box;
    }

    // The unit is the cm the constructor sets; a test that changes mUnits cannot use this.
    std::wstring Line(const std::wstring& number) const { return L"Distance: " + number + L" cm"; }

    double mSavedPixelsPerInch;
    ScaledPicture* mPicture = nullptr;
};
} // namespace

TEST_F(PhotoDistance, PointsAreFractionsOfTheContentAndTheDistanceIsInTheScale)
{
    // Element-local points (1.1, 1.6) and (3.1, 1.6): a quarter and three
    // quarters across, halfway down.
    GUIHelperPhotoDistance* box = Box({1.1, 1.6}, {3.1, 1.6});
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(mPicture->GetID(), box->GetSubordinateToID());
    // The frame is taken off before dividing: (1.1 - 0.1) / 4 = 0.25 across, (1.6 - 0.1) / 3 = 0.5
    // down, and (3.1 - 0.1) / 4 = 0.75 for the second point.
    EXPECT_DOUBLE_EQ(0.25, box->GetRatio(0).x);
    EXPECT_DOUBLE_EQ(0.5, box->GetRatio(0).y);
    EXPECT_DOUBLE_EQ(0.75, box->GetRatio(1).x);
    EXPECT_NEAR(2.0,
                std::hypot(box->GetPoint(1).x - box->GetPoint(0).x, box->GetPoint(1).y - box->GetPoint(0).y),
                1e-12);
    // The points lie 2 apart, and 2 * 10 / 2 = 10.
    EXPECT_NEAR(10.0, box->GetDistance(), 1e-12);
    // Four figures, the default precision, give 10.00.
    EXPECT_EQ((std::vector<std::wstring>{Line(L"10.00")}), box->GetContentLines());
    EXPECT_EQ(1u, mBrain.mUndoLabels.size());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_UNDO_ADD_PHOTO_DISTANCE"), mBrain.mUndoLabels.back());

    // Beside the middle of the two points, 0.1 right and up.
    const GRealRect bounds = box->GetXBounds();
    // The picture's left edge 1, the middle between the points at 2.1, and the gap of 0.1. Upwards
    // means a smaller y, so the gap is subtracted for the top.
    EXPECT_NEAR(1 + 2.1 + 0.1, bounds.left, 1e-9);
    EXPECT_NEAR(1 + 1.6 - 0.1, bounds.top, 1e-9);

    // The picture grows: the points stretch with its content.
    mPicture->SetContent(GRealRect(0.1, 0.1, 8.1, 6.1));
    // The fractions stay while the content is now 8 wide, so the points are (0.75 - 0.25) * 8 = 4
    // apart, and 4 * 10 / 2 = 20.
    EXPECT_NEAR(20.0, box->GetDistance(), 1e-12);
    // A new scale shows after the picture tells of it.
    mPicture->mActualDistance = 5;
    EXPECT_EQ(0, box->Message(188, nullptr));
    box->ResizeElementAreas(nullptr);
    // With the points still 4 apart the new scale gives 4 * 5 / 2 = 10.
    EXPECT_EQ((std::vector<std::wstring>{Line(L"10.00")}), box->GetContentLines());
}

TEST_F(PhotoDistance, PrecisionCountsFiguresOrDecimalPlaces)
{
    GUIHelperPhotoDistance* box = Box({1.1, 1.6}, {3.1, 1.6});
    ASSERT_NE(nullptr, box);
    // The points are 2 apart and the scale length is 2, so the distance is exactly this number and
    // only the formatting differs between the cases.
    mPicture->mActualDistance = 12.345678;
    struct Case
    {
        int precision;
        bool decimal;
        std::wstring number;
    } cases[] = {{4, false, L"12.35"}, {4, true, L"12.3457"}, {2, false, L"12"}};
    // The same precision of 4 gives 12.35 as figures and 12.3457 as decimal places. The last case
    // leaves 2 figures set, which the checks after the loop rely on.
    for (const Case& c : cases)
    {
        SGUIHelperPhotoDistanceDlgOptions options = box->GetDlgOptions();
        options.precision = c.precision;
        options.precisionDecimal = c.decimal;
        box->SetDlgOptions(options);
        box->RebuildContent();
        EXPECT_EQ((std::vector<std::wstring>{Line(c.number)}), box->GetContentLines()) << c.number;
    }
    // A cleared flag leaves its value.
    SGUIHelperPhotoDistanceDlgOptions untouched = box->GetDlgOptions();
    // With the flag cleared the 9 must be ignored, and the 2 from the last case stays.
    untouched.applyPrecision = false;
    untouched.precision = 9;
    box->SetDlgOptions(untouched);
    EXPECT_EQ(2, box->GetPrecision());

    // A new box takes the newest one's options.
    const SGUIHelperPhotoDistanceDlgOptions defaults = GUIHelperPhotoDistance::GetDefaultDlgOptions();
    EXPECT_EQ(4, defaults.precision);
    EXPECT_FALSE(defaults.precisionDecimal);
    EXPECT_EQ(9, defaults.textSize);
    auto* second = new GUIHelperPhotoDistance(mPage);
    ASSERT_TRUE(mPage->InsertObject(second, 0, false));
    // Still the default, so the 2 found after the copy must come from the first box.
    EXPECT_EQ(4, second->GetPrecision());
    second->CopyFromMostRecentlyCreated(box);
    EXPECT_EQ(2, second->GetPrecision());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_RMB_HELPER_PHOTODISTANCE"), second->GetContextualMenuKey());
}

TEST_F(PhotoDistance, LinesOnThePictureShowOnlyWithADistance)
{
    // With equal points or a scale length of 0 there is no distance to show, and then text, lines
    // and height must all be missing together.
    struct Case
    {
        const char* name;
        GRealPoint a, b;
        double pixelDistance;
        bool shown;
    } cases[] = {
        {"two points", {1.1, 1.6}, {3.1, 1.6}, 2, true},
        {"the same point", {1.1, 1.6}, {1.1, 1.6}, 2, false},
        {"a scale of no length", {1.1, 1.6}, {3.1, 1.6}, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the box is made, since Box already lays out the text with the scale.
        mPicture->mPixelDistance = c.pixelDistance;
        GUIHelperPhotoDistance* box = Box(c.a, c.b);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(c.shown, !box->GetContentLines().empty());
        ImageDrawing drawing;
        box->XDrawSubordinateData(&drawing.context);
        // Local to the picture: the middle of the segment.
        EXPECT_EQ(c.shown, DarkNear(drawing.image, GRealPoint(2.1, 1.6)));
        double width = 0;
        double height = 0;
        // Without text the box takes up no height.
        box->XComputeNewExtents(&drawing.context, width, height);
        EXPECT_EQ(c.shown, height > 0);
        // Removed so that the lines of this round's box cannot darken the picture of the next.
        mPage->DeleteGUIObjects({box->GetID()});
    }
}

TEST_F(PhotoDistance, WhileThePagePrintsTheTextStays)
{
    GUIHelperPhotoDistance* box = Box({1.1, 1.6}, {3.1, 1.6});
    ASSERT_NE(nullptr, box);
    // Switching the page's backgrounds off is what makes the brain report printing; the next line
    // makes sure of it, as the test would otherwise pass through the wrong state.
    mPage->GetDrawingContext().mDrawBackgrounds = false;
    ASSERT_TRUE(mBrain.IsPrintingCurrentPage());
    mPicture->mActualDistance = 5;
    // The new scale would give 5, but the text must not change in the middle of printing.
    box->RebuildContent();
    EXPECT_EQ((std::vector<std::wstring>{Line(L"10.00")}), box->GetContentLines());
    mPage->GetDrawingContext().mDrawBackgrounds = true;
    box->RebuildContent();
    // Once printing is over the same call takes up the new scale: 2 * 5 / 2 = 5, in four figures.
    EXPECT_EQ((std::vector<std::wstring>{Line(L"5.000")}), box->GetContentLines());
}

TEST_F(PhotoDistance, WrittenAndReadBackUnderACommaUser)
{
    ScopedCommaUser comma(*mBrain.GetPreferences());
    GUIHelperPhotoDistance* box = Box({1.1, 1.6}, {3.1, 2.35});
    ASSERT_NE(nullptr, box);
    SGUIHelperPhotoDistanceDlgOptions options = box->GetDlgOptions();
    options.precision = 3;
    options.precisionDecimal = true;
    box->SetDlgOptions(options);
    // These are the fractions the two points already work out to, such as (2.35 - 0.1) / 3 = 0.75
    // for the last. Setting them directly keeps rounding from the division out of the text.
    box->SetRatio(0, 0.25, 0.5);
    box->SetRatio(1, 0.75, 0.75);
    std::wostringstream out;
    out.imbue(GFileNumberFacet::GetFileLocale());
    // The caller sets the precision of the stream, which applies to the fractions written to it.
    out.precision(12);
    GFileIO::sNestingDepth = 0;
    EXPECT_EQ(0, box->Message(551, &out));
    const std::wstring text = out.str();
    EXPECT_NE(std::wstring::npos,
              text.find(GFileIO::FormatStartTag(GFileIO::kTagPageHelperPhotoDistanceRatio1) + L"0.75 0.75"))
        << "numbers with a point, whatever the user's decimal mark";

    auto* read = new GUIHelperPhotoDistance(mPage);
    ASSERT_TRUE(mPage->InsertObject(read, 0, false));
    std::wistringstream in(text);
    GFileIO reader(in, 0, L"test");
    ASSERT_EQ(GFileIO::kTagPageHelperPhotoDistance, reader.GetNextTag());
    read->ReadFromFile(reader);
    EXPECT_DOUBLE_EQ(0.25, read->GetRatio(0).x);
    EXPECT_DOUBLE_EQ(0.5, read->GetRatio(0).y);
    EXPECT_DOUBLE_EQ(0.75, read->GetRatio(1).x);
    EXPECT_DOUBLE_EQ(0.75, read->GetRatio(1).y);
    // Both values differ from the defaults of 4 figures, so they must have been read from the
    // text.
    EXPECT_EQ(3, read->GetPrecision());
    EXPECT_TRUE(read->IsPrecisionDecimal());
}

TEST_F(PhotoDistance, AnIndexOfTwoIsRefused)
{
    auto* box = new GUIHelperPhotoDistance(mPage);
    ASSERT_TRUE(mPage->InsertObject(box, 0, false));
    // There are two points, so 0 and 1 are the valid indexes, and 2 must raise the assertion named
    // after the method called.
    EXPECT_ASSERTION(box->GetRatio(2), "GUIHelperPhotoDistance::GetRatio");
    EXPECT_ASSERTION(box->SetRatio(2, 0.5, 0.5), "GUIHelperPhotoDistance::SetRatio");
    EXPECT_ASSERTION(box->GetPoint(2), "GUIHelperPhotoDistance::GetPoint");
    // Without a picture there is no distance.
    EXPECT_TRUE(std::isnan(box->GetDistance()));
    // A valid index without a picture is no error: the point is simply 0.
    EXPECT_DOUBLE_EQ(0.0, box->GetPoint(1).x);
}

// A stored document in which the summary names a data table and the
// photo-distance box a graph: it opens, both boxes go with a trace, and
// nothing else changes.
TEST_F(PhotoDistance, BoxesReadOntoOwnersTheyCannotHaveGoQuietly)
{
    auto* graph = new GUIGraphCartesian(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    graph->SetXBounds(GRealRect(5.5, 1, 9.5, 4));
    auto* table = Add<GUITable>(GRealRect(1, 5, 3, 6));
    auto* summary = new GUIHelperGCPeakIntegralSummary(mPage);
    ASSERT_TRUE(mPage->InsertObject(summary, 0, false));
    // The owner is named by ID alone, which lets the summary be stored on a table, an owner it
    // cannot have once it is read.
    summary->SetSubordinateToID(table->GetID());
    summary->SetXBounds(GRealRect(1, 6.2, 4, 7));
    auto* photo = new GUIHelperPhotoDistance(mPage);
    ASSERT_TRUE(mPage->InsertObject(photo, 0, false));
    photo->SetRatio(0, 0.1, 0.1);
    photo->SetRatio(1, 0.9, 0.9);
    photo->SetSubordinateToID(graph->GetID());
    // The page is written while the four objects exist. They are then deleted, which frees their
    // IDs for the copies that are read.
    const std::wstring page = DocumentFixture::Written(Page());
    // The document's objects come back under the IDs they were saved with.
    mPage->DeleteGUIObjects({graph->GetID(), table->GetID(), summary->GetID(), photo->GetID()});
    GMessenger::ClearPendingMessages();

    // Must exist before the page is read, so that no trace of a removal is missed.
    TraceCapture traces;
    GPage* read = ReadPage(page);
    // Counted before the queue is delivered, while both boxes are still children of the page.
    const int before = read->GetChildCount();
    std::vector<int> boxes;
    for (int i = 0; i < before; ++i)
    {
        auto* object = dynamic_cast<GUIObject*>(read->GetChildPtrFromIndex(i));
        if (dynamic_cast<GUIHelper*>(object))
            boxes.push_back(object->GetID());
        // Laid out and drawn before the check runs: nothing ends the program.
        ImageDrawing drawing;
        object->ResizeElementAreas(&drawing.context);
        object->XDrawSelf(&drawing.context);
        object->XDrawAfterCachedBitmap(&drawing.context);
        object->XDrawSubordinateData(&drawing.context);
    }
    // Reading, layout and drawing have not removed the boxes; that has to wait for the messages
    // delivered next.
    ASSERT_EQ(2u, boxes.size());

    GMessenger::DeliverAllPendingMessages();
    // The boxes are looked up by ID, since pointers kept from the loop would dangle by now.
    for (int id : boxes)
        EXPECT_EQ(nullptr, GStdObject::GetObjectPtrFromID(id));
    EXPECT_EQ(before - 2, read->GetChildCount()) << "the graph, the picture and the table stay";
    std::size_t removals = 0;
    // Counts how often the text occurs by searching on from one past the last hit. Two boxes must
    // leave two traces, so neither goes without one and neither is reported twice.
    for (std::size_t at = traces.Text().find(L"is removed"); at != std::wstring::npos;
         at = traces.Text().find(L"is removed", at + 1))
        ++removals;
    EXPECT_EQ(2u, removals);
}

TEST_F(PhotoDistance, TheBoxAndItsLinesDrawOverThePicture)
{
    // Set DUNMAR_RENDER_DIR to keep the picture for a look.
    GUIHelperPhotoDistance* box = Box({0.6, 2.6}, {3.6, 0.6});
    ASSERT_NE(nullptr, box);
    ImageDrawing drawing;
    GXDrawingContext& context = drawing.context;
    // The picture comes first and the box second, as the later one is drawn over the earlier.
    for (GUIObject* object : std::vector<GUIObject*>{mPicture, box})
    {
        object->ResizeElementAreas(&context);
        // Objects draw in their own coordinates, so the origin is moved to the object's corner
        // before it draws.
        context.mOriginOffset = GRealPoint(object->GetXBounds().left, object->GetXBounds().top);
        object->XDrawSelf(&context);
        object->XDrawAfterCachedBitmap(&context);
    }
    if (const char* folder = std::getenv("DUNMAR_RENDER_DIR"))
        drawing.image.save(QString::fromUtf8(folder) + "/photo_distance.png");
    // The segment's middle, on the page.
    EXPECT_TRUE(DarkNear(drawing.image, GRealPoint(1 + 2.1, 1 + 1.6)));
}
