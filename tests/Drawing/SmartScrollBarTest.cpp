// The owner-drawn scroll bar of page objects: where its pieces go, how long
// and where the thumb is, what a press on each piece does, the repeat while
// an arrow or the track is held (driven through the main view's timer 100
// tick by tick, never by waiting), dragging the thumb, and what its owner
// hears. Drawn at one logical unit per pixel.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CPainterDC.h"
#include "CWinChildView.h"
#include "CWinSmartScrollBar.h"
#include "GUIRect.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "GXScrollBar.h"
#include "RecordingDC.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
// The page object owning the bar: it lists each change it hears, with the
// bar's position at that moment.
class Owner : public GUIRect
{
public:
    using GUIRect::GUIRect;
    void XScrollBarChanged(int scrollBarID) override
    {
        mHeard.emplace_back(scrollBarID, mBar ? mBar->GetPosition() : 0u);
    }
    CWinSmartScrollBar* mBar = nullptr;
    std::vector<std::pair<int, std::uint32_t>> mHeard;
};

constexpr int kRepeatTimer = CWinChildView::kScrollRepeatTimerID;

class SmartScrollBar : public BrainFixture
{
protected:
    SmartScrollBar()
    {
        Brain();
        mOwner = std::make_unique<Owner>(nullptr);
        mBar = std::make_unique<CWinSmartScrollBar>();
        mOwner->mBar = mBar.get();
        mBar->SetOwner(mOwner.get());
        mBar->SetID(100);
        mContext.SetTransformation(GRealRect(0, 0, 720, 540), GRealRect(0, 0, 720, 540));
        mContext.mDeviceContext = &mDevice;
    }
    ~SmartScrollBar() override
    {
        mBar.reset();
        CWinChildView::KillTimer(kRepeatTimer);
        CWinChildView::SetScrollRepeatTarget(nullptr);
    }

    // A bar of the bounds and range, drawn once so that its pieces are
    // placed.
    void Place(const GRealRect& bounds, bool horizontal, std::int32_t maximum, std::int32_t page,
               std::uint32_t position)
    {
        mBar->SetHorizontal(horizontal);
        mBar->SetBounds(bounds);
        mBar->SetRange(0, maximum, page);
        mBar->SetPosition(position);
        mBar->Draw(&mContext);
    }
    GXMouseEvent At(double x, double y) const
    {
        GXMouseEvent event;
        event.position = GRealPoint(x, y);
        event.buttonDown = true;
        return event;
    }
    static void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            CWinChildView::OnTimer(kRepeatTimer);
    }
    // The bar drawn into a white image at one logical unit per pixel.
    QImage Drawn(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0, 0, width, height), GRealRect(0, 0, width, height));
        context.mDeviceContext = &device;
        mBar->Draw(&context);
        painter.end();
        return image;
    }

    RecordingDC mDevice;
    GXDrawingContext mContext{true};
    std::unique_ptr<Owner> mOwner;
    std::unique_ptr<CWinSmartScrollBar> mBar;
};

TEST(SmartScrollBarStart, InitialValues)
{
    CWinSmartScrollBar bar;
    EXPECT_EQ(nullptr, bar.GetOwner());
    EXPECT_EQ(0u, bar.GetMinimum());
    EXPECT_EQ(0u, bar.GetMaximum());
    EXPECT_EQ(0u, bar.GetPageSize());
    EXPECT_EQ(0u, bar.GetPosition());
    EXPECT_TRUE(bar.IsEnabled());
    EXPECT_TRUE(bar.IsHorizontal());
    EXPECT_EQ(GRealRect(), bar.GetThumbRect());
    EXPECT_EQ(GRealRect(), bar.GetFirstArrowRect());
    EXPECT_EQ(CWinSmartScrollBar::kNoPart, bar.GetActivePart());
    EXPECT_FALSE(bar.IsTracking());
}

// The range keeps page <= maximum - minimum; the position is taken as it
// comes and widens the maximum, telling nobody.
TEST_F(SmartScrollBar, TheRangeKeepsItsPageInsideAndThePositionWidensTheMaximum)
{
    const struct
    {
        std::int32_t minimum, maximum, page;
        std::uint32_t wantMinimum, wantMaximum, wantPage;
    } cases[] = {{0, 99, 10, 0, 99, 10},
                 {0, 99, 500, 0, 99, 99},
                 {5, 2, 1, 5, 5, 0},
                 {0, -1, -1, 0, 0, 0},
                 {-3, 10, 4, 0, 10, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maximum);
        mBar->SetRange(c.minimum, c.maximum, c.page);
        EXPECT_EQ(c.wantMinimum, mBar->GetMinimum());
        EXPECT_EQ(c.wantMaximum, mBar->GetMaximum());
        EXPECT_EQ(c.wantPage, mBar->GetPageSize());
    }
    mBar->SetRange(0, 10, 4);
    mBar->SetPosition(4000000000u);
    EXPECT_EQ(4000000000u, mBar->GetMaximum());
    EXPECT_EQ(4000000000u, mBar->GetPosition());
    EXPECT_TRUE(mOwner->mHeard.empty());
}

// 100 x 10: a frame, inside it 98 x 8 with an 8 x 8 arrow at each end and a
// track of 82 between them; a vertical bar the same turned.
TEST_F(SmartScrollBar, TheArrowsAreSquaresAtTheEndsOfTheInnerRectangle)
{
    const struct
    {
        const char* name;
        bool horizontal;
        GRealRect bounds, first, second;
    } cases[] = {
        {"horizontal", true, GRealRect(0, 0, 100, 10), GRealRect(1, 1, 9, 9), GRealRect(91, 1, 99, 9)},
        {"vertical", false, GRealRect(0, 0, 10, 100), GRealRect(1, 1, 9, 9), GRealRect(1, 91, 9, 99)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Place(c.bounds, c.horizontal, 99, 10, 0);
        EXPECT_EQ(c.first, mBar->GetFirstArrowRect());
        EXPECT_EQ(c.second, mBar->GetSecondArrowRect());
        // The thumb, 8.2 long, lies in the 82-long track between them.
        const GRealRect thumb = mBar->GetThumbRect();
        const double across[2] = {c.horizontal ? thumb.top : thumb.left,
                                  c.horizontal ? thumb.bottom : thumb.right};
        const double along[2] = {c.horizontal ? thumb.left : thumb.top,
                                 c.horizontal ? thumb.right : thumb.bottom};
        EXPECT_DOUBLE_EQ(82.0, c.horizontal ? c.second.left - c.first.right : c.second.top - c.first.bottom);
        EXPECT_DOUBLE_EQ(1.0, across[0]);
        EXPECT_DOUBLE_EQ(9.0, across[1]);
        EXPECT_DOUBLE_EQ(10.0, along[0]);
        EXPECT_DOUBLE_EQ(18.2, along[1]);
    }

    // What a person sees: a dark grey frame round light grey, grey arrow
    // pieces with black triangles, a grey thumb.
    Place(GRealRect(0, 0, 118, 10), true, 99, 10, 0);
    const QImage image = Drawn(130, 20);
    const QRgb darkGray = qRgb(128, 128, 128), lightGray = qRgb(218, 218, 218), gray = qRgb(192, 192, 192),
               black = qRgb(0, 0, 0);
    EXPECT_EQ(darkGray, image.pixel(0, 5));
    EXPECT_EQ(darkGray, image.pixel(50, 0));
    EXPECT_EQ(lightGray, image.pixel(50, 5)) << "the track";
    EXPECT_EQ(gray, image.pixel(15, 5)) << "the thumb";
    EXPECT_EQ(gray, image.pixel(3, 3)) << "the left arrow's face";
    EXPECT_EQ(black, image.pixel(5, 5)) << "the left arrow's triangle";
    EXPECT_EQ(black, image.pixel(113, 5)) << "the right arrow's triangle";
}

TEST_F(SmartScrollBar, ADisabledBarOrOneWithoutRoomDrawsNoThumbAndKeepsTheLastOne)
{
    Place(GRealRect(0, 0, 118, 10), true, 99, 10, 0);
    const GRealRect last = mBar->GetThumbRect();
    mBar->SetEnabled(false);
    mBar->SetPosition(50);
    const QImage image = Drawn(130, 20);
    EXPECT_EQ(last, mBar->GetThumbRect());
    EXPECT_EQ(qRgb(218, 218, 218), image.pixel(15, 5)) << "no thumb where it was";
    EXPECT_EQ(qRgb(218, 218, 218), image.pixel(68, 5)) << "nor where it would be";

    // The arrows of a 16-wide bar meet: no track, no thumb.
    mBar->SetEnabled(true);
    Place(GRealRect(0, 0, 18, 10), true, 99, 10, 0);
    EXPECT_EQ(last, mBar->GetThumbRect());
}

// The thumb is the page's share of the track, never under 6 pixels, one
// pixel inside the track at either end.
TEST_F(SmartScrollBar, TheThumbIsThePagesShareOfTheTrackOnePixelInsideIt)
{
    const struct
    {
        const char* name;
        std::int32_t maximum;
        std::uint32_t position;
        double start, end;
    } cases[] = {{"at the start", 99, 0, 10, 20},
                 {"in the middle", 99, 40, 50, 60},
                 {"at the end", 99, 90, 98, 108},
                 {"past the end", 99, 99, 98, 108},
                 {"a huge range", 999999, 0, 10, 16}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The track runs from 9 to 109.
        Place(GRealRect(0, 0, 118, 10), true, c.maximum, 10, c.position);
        EXPECT_DOUBLE_EQ(c.start, mBar->GetThumbRect().left);
        EXPECT_DOUBLE_EQ(c.end, mBar->GetThumbRect().right);
        EXPECT_DOUBLE_EQ(1.0, mBar->GetThumbRect().top);
        EXPECT_DOUBLE_EQ(9.0, mBar->GetThumbRect().bottom);
    }
    Place(GRealRect(0, 0, 10, 118), false, 99, 10, 90);
    EXPECT_EQ(GRealRect(1, 98, 9, 108), mBar->GetThumbRect());
}

TEST_F(SmartScrollBar, DrawingWithoutAnOwnerIsAnInternalError)
{
    mBar->SetOwner(nullptr);
    mBar->SetBounds(GRealRect(0, 0, 118, 10));
    EXPECT_ASSERTION(mBar->Draw(&mContext), "CWinSmartScrollBar::DrawEndPiece");
    EXPECT_ASSERTION(mBar->DrawThumb(&mContext, GRealRect(9, 1, 109, 9)), "CWinSmartScrollBar::DrawThumb");
}

// Holding the right arrow: a step at once, the next on the fourth tick,
// then one a tick up to maximum - page + 1, where the owner still hears
// every tick. The release ends it.
TEST_F(SmartScrollBar, HoldingAnArrowStepsAtOnceThenRepeatsUpToTheLastPosition)
{
    Place(GRealRect(0, 0, 118, 10), true, 99, 10, 0);
    mBar->MouseDown(At(113, 5));
    EXPECT_EQ(CWinSmartScrollBar::kRightArrow, mBar->GetActivePart());
    EXPECT_EQ(1u, mBar->GetPosition());
    ASSERT_EQ(1u, mOwner->mHeard.size());
    EXPECT_EQ(std::make_pair(100, 1u), mOwner->mHeard[0]);
    EXPECT_TRUE(mBar->IsTracking());
    EXPECT_EQ(mBar.get(), CWinChildView::sScrollRepeatTarget);
    EXPECT_TRUE(CWinChildView::IsTimerRunning(kRepeatTimer));

    Tick(3);
    EXPECT_EQ(1u, mBar->GetPosition());
    EXPECT_EQ(1u, mOwner->mHeard.size()) << "nothing heard while waiting";
    Tick();
    EXPECT_EQ(2u, mBar->GetPosition());
    Tick();
    EXPECT_EQ(3u, mBar->GetPosition());
    Tick(87);
    EXPECT_EQ(90u, mBar->GetPosition());
    EXPECT_EQ(90u, mOwner->mHeard.size());
    Tick(5);
    EXPECT_EQ(90u, mBar->GetPosition());
    ASSERT_EQ(95u, mOwner->mHeard.size()) << "heard at the limit too";
    EXPECT_EQ(std::make_pair(100, 90u), mOwner->mHeard.back());

    mBar->MouseDrag(At(113, 5));
    mBar->MouseUp(At(113, 5));
    EXPECT_FALSE(mBar->IsTracking());
    EXPECT_EQ(nullptr, CWinChildView::sScrollRepeatTarget);
    EXPECT_FALSE(CWinChildView::IsTimerRunning(kRepeatTimer));
    Tick(10);
    EXPECT_EQ(95u, mOwner->mHeard.size());
    EXPECT_EQ(90u, mBar->GetPosition());
}

// Each held piece: its part, the step at once and the step on the fourth
// tick, stopping at the minimum or at maximum - page + 1 (90).
TEST_F(SmartScrollBar, EachArrowAndEachSideOfTheTrackStepsItsWay)
{
    const struct
    {
        const char* name;
        bool horizontal;
        std::uint32_t from;
        GRealPoint press;
        int part;
        std::uint32_t once, repeated;
    } cases[] = {
        {"left arrow", true, 5, {4, 5}, CWinSmartScrollBar::kLeftArrow, 4, 3},
        {"left arrow at the minimum", true, 0, {4, 5}, CWinSmartScrollBar::kLeftArrow, 0, 0},
        {"track left of the thumb", true, 50, {20, 5}, CWinSmartScrollBar::kTrackLeft, 40, 30},
        {"track left near the start", true, 15, {10, 5}, CWinSmartScrollBar::kTrackLeft, 5, 0},
        {"track right of the thumb", true, 50, {100, 5}, CWinSmartScrollBar::kTrackRight, 60, 70},
        {"track right near the end", true, 75, {105, 5}, CWinSmartScrollBar::kTrackRight, 85, 90},
        {"up arrow", false, 5, {5, 4}, CWinSmartScrollBar::kUpArrow, 4, 3},
        {"down arrow", false, 89, {5, 113}, CWinSmartScrollBar::kDownArrow, 90, 90},
        {"track above the thumb", false, 50, {5, 20}, CWinSmartScrollBar::kTrackAbove, 40, 30},
        {"track below the thumb", false, 0, {5, 100}, CWinSmartScrollBar::kTrackBelow, 10, 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mOwner->mHeard.clear();
        Place(c.horizontal ? GRealRect(0, 0, 118, 10) : GRealRect(0, 0, 10, 118), c.horizontal, 99, 10,
              c.from);
        mBar->MouseDown(At(c.press.x, c.press.y));
        EXPECT_EQ(c.part, mBar->GetActivePart());
        EXPECT_EQ(c.once, mBar->GetPosition());
        Tick(4);
        EXPECT_EQ(c.repeated, mBar->GetPosition());
        EXPECT_EQ(2u, mOwner->mHeard.size());
        mBar->MouseUp(At(c.press.x, c.press.y));
        EXPECT_FALSE(CWinChildView::IsTimerRunning(kRepeatTimer));
    }
}

// Dragging the thumb: the grab point stays under the mouse, the position
// follows the travel (rounded, halves up) within minimum ... maximum -
// page + 1, and only a change is heard.
TEST_F(SmartScrollBar, DraggingTheThumbFollowsTheMouseWithinTheRange)
{
    for (const bool horizontal : {true, false})
    {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        mOwner->mHeard.clear();
        // The track runs from 9 to 109; the thumb, 10 long, from 10; the
        // travel is 90 and the grab point 5 into the thumb.
        Place(horizontal ? GRealRect(0, 0, 118, 10) : GRealRect(0, 0, 10, 118), horizontal, 99, 10, 0);
        auto along = [horizontal, this](double d) { return horizontal ? At(d, 5) : At(5, d); };
        mBar->MouseDown(along(15));
        EXPECT_EQ(CWinSmartScrollBar::kThumb, mBar->GetActivePart());
        EXPECT_FALSE(mBar->IsTracking());
        EXPECT_EQ(nullptr, CWinChildView::sScrollRepeatTarget);
        EXPECT_EQ(0u, mBar->GetPosition());
        EXPECT_TRUE(mOwner->mHeard.empty());

        const struct
        {
            double at;
            std::uint32_t position;
        } moves[] = {{500, 90},        // past the end
                     {-50, 0},         // before the start
                     {59, 50},         // the middle of the travel
                     {16.25, 3},       // 2.5 rounds up
                     {16.2, 2},        // 2.44 rounds down
                     {14 + 89.1, 90}}; // 99.5 is past the last position
        for (const auto& m : moves)
        {
            mBar->MouseDrag(along(m.at));
            EXPECT_EQ(m.position, mBar->GetPosition()) << m.at;
        }
        ASSERT_EQ(6u, mOwner->mHeard.size());
        EXPECT_EQ(std::make_pair(100, 90u), mOwner->mHeard.back());

        // No change, nothing heard.
        mBar->MouseDrag(along(14 + 89.1));
        mBar->MouseDrag(along(500));
        EXPECT_EQ(6u, mOwner->mHeard.size());
        mBar->MouseUp(along(500));
        // Moves after the release of an arrow do nothing.
        mBar->MouseDown(along(4));
        mBar->MouseUp(along(4));
        const std::size_t heard = mOwner->mHeard.size();
        mBar->MouseDrag(along(50));
        EXPECT_EQ(heard, mOwner->mHeard.size());
    }
}

TEST_F(SmartScrollBar, AThumbThatFillsItsTrackStaysPut)
{
    // A track of 4 and a thumb of at least 6: no travel.
    Place(GRealRect(0, 0, 22, 10), true, 99, 10, 3);
    EXPECT_EQ(GRealRect(6, 1, 12, 9), mBar->GetThumbRect());
    mBar->MouseDown(At(11, 5));
    ASSERT_EQ(CWinSmartScrollBar::kThumb, mBar->GetActivePart());
    for (const double x : {-100.0, 11.0, 100.0})
        mBar->MouseDrag(At(x, 5));
    EXPECT_EQ(3u, mBar->GetPosition());
    EXPECT_TRUE(mOwner->mHeard.empty());
}

TEST_F(SmartScrollBar, PressesThatDoNothing)
{
    // On the frame above the thumb: no part.
    Place(GRealRect(0, 0, 118, 10), true, 99, 10, 0);
    mBar->MouseDown(At(15, 0));
    EXPECT_EQ(CWinSmartScrollBar::kNoPart, mBar->GetActivePart());
    EXPECT_FALSE(mBar->IsTracking());
    Tick(5);
    EXPECT_EQ(0u, mBar->GetPosition());
    EXPECT_FALSE(CWinChildView::IsTimerRunning(kRepeatTimer));

    // On a disabled bar: nothing at all, the last part stays.
    mBar->MouseDown(At(15, 5));
    ASSERT_EQ(CWinSmartScrollBar::kThumb, mBar->GetActivePart());
    mBar->MouseUp(At(15, 5));
    mBar->SetEnabled(false);
    mBar->MouseDown(At(113, 5));
    EXPECT_EQ(CWinSmartScrollBar::kThumb, mBar->GetActivePart());
    EXPECT_FALSE(mBar->IsTracking());
    EXPECT_EQ(nullptr, CWinChildView::sScrollRepeatTarget);
    EXPECT_EQ(0u, mBar->GetPosition());
    EXPECT_TRUE(mOwner->mHeard.empty());
}

// A bar deleted while its arrow is held takes itself out of the main
// view's slot and stops the timer: a later tick reaches nothing.
TEST_F(SmartScrollBar, DeletingAHeldBarEmptiesTheViewsSlot)
{
    Place(GRealRect(0, 0, 118, 10), true, 99, 10, 0);
    mBar->MouseDown(At(113, 5));
    ASSERT_EQ(mBar.get(), CWinChildView::sScrollRepeatTarget);
    mBar.reset();
    mOwner->mBar = nullptr;
    EXPECT_EQ(nullptr, CWinChildView::sScrollRepeatTarget);
    EXPECT_FALSE(CWinChildView::IsTimerRunning(kRepeatTimer));
    Tick(10);
    EXPECT_EQ(1u, mOwner->mHeard.size());

    // A bar that is not held leaves another's repeat alone.
    auto held = std::make_unique<CWinSmartScrollBar>();
    held->SetOwner(mOwner.get());
    mBar = std::make_unique<CWinSmartScrollBar>();
    mOwner->mBar = mBar.get();
    mBar->SetOwner(mOwner.get());
    held->SetBounds(GRealRect(0, 0, 118, 10));
    held->SetRange(0, 99, 10);
    held->Draw(&mContext);
    held->MouseDown(At(113, 5));
    mBar.reset();
    EXPECT_EQ(held.get(), CWinChildView::sScrollRepeatTarget);
    EXPECT_TRUE(CWinChildView::IsTimerRunning(kRepeatTimer));
    held.reset();
    EXPECT_EQ(nullptr, CWinChildView::sScrollRepeatTarget);
}
} // namespace

namespace
{
// Through the page element's bar: a bar disabled while its arrow is held
// (the table disables a bar it no longer needs) still hears the release.
TEST_F(SmartScrollBar, ABarDisabledWhileHeldStillEndsItsRepeatOnTheRelease)
{
    GXScrollBar bar;
    bar.OSCreate(mOwner.get(), 101, true);
    CWinSmartScrollBar* platform = bar.GetPlatformBar();
    ASSERT_NE(nullptr, platform);
    mOwner->mBar = platform;
    EXPECT_TRUE(platform->IsHorizontal());
    EXPECT_EQ(101, platform->GetID());
    bar.OSSetBounds(&mContext, GRealRect(0, 0, 118, 10));
    bar.OSSetRange(0, 99, 10);
    bar.OSDraw(&mContext);
    bar.OSMouseDown(At(113, 5));
    ASSERT_EQ(platform, CWinChildView::sScrollRepeatTarget);
    EXPECT_EQ(std::make_pair(101, 1u), mOwner->mHeard.back());

    bar.OSSetEnabled(false);
    bar.OSMouseUp(At(113, 5));
    EXPECT_EQ(nullptr, CWinChildView::sScrollRepeatTarget);
    EXPECT_FALSE(CWinChildView::IsTimerRunning(kRepeatTimer));
    mOwner->mBar = nullptr;
}
} // namespace
