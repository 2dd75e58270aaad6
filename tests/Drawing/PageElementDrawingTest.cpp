// A page element's cached drawing, rendered as the page window paints it at
// 72 pixels per inch: when the content is redrawn, the selection frame and
// handles, the drop highlight, the opaque parts, attached objects, the
// delayed redraw, and the platform side (bitmaps, mouse capture, repaints).
#include "PageElementFixture.h"

#include "CWinXOffscreenBitmap.h"
#include "CWinXPage.h"
#include "WinXPage.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class PageElementDrawing : public PageElementFixture
{
protected:
    // The element (1, 1, 3, 2) covers the pixels 72 to 215 by 72 to 143;
    // handles are 0.12 in (9 pixels), so the band outside the background
    // area is 4 pixels wide.
    static constexpr int kBandY = 73;
    static constexpr int kBandX = 112;
    // The centres of the eight handles, clockwise from the top-left.
    static constexpr int kHandles[8][2] = {{76, 76},   {144, 76},  {211, 76},  {211, 108},
                                           {211, 139}, {144, 139}, {76, 139},  {76, 108}};
    QRgb PagePixel(const QImage& image) const { return At(image, 600, 450); }
};

TEST_F(PageElementDrawing, OnlyAChangeOfDeviceSizeOrATransparentBackgroundMakesTheContentStale)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    const struct
    {
        bool transparent;
        int kind;
        GRealPoint delta;
        bool stale;
    } cases[] = {
        {false, -1, {1, 0.5}, false}, // a move by whole pixels
        {false, -1, {1.0 / 72, 2.0 / 72}, false},
        {true, -1, {1, 0.5}, true},
        {false, 4, {1, 0.5}, true}, // any resize
        {false, 4, {0, 0}, true},
    };
    for (const auto& c : cases)
    {
        element->SetBackgroundTransparent(c.transparent);
        element->SetXBounds(GRealRect(1, 1, 3, 2));
        element->SetContentDirty(false);
        element->XMoveOrResizeInMouseEvent(c.kind, c.delta, false);
        EXPECT_EQ(c.stale, element->IsContentDirty()) << c.kind << " " << c.delta.x;
    }
}

TEST_F(PageElementDrawing, OnlyAStaleContentIsRedrawnButTheOverlayIsDrawnOnEveryPaint)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    element->SetContentDirty(true);
    QImage image = Render();
    EXPECT_EQ(1, element->mDrawSelfCount);
    EXPECT_EQ(1, element->mOverlayCount);
    EXPECT_FALSE(element->IsContentDirty());
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 144, 108));

    // The kept content is painted again without being drawn.
    image = Render();
    EXPECT_EQ(1, element->mDrawSelfCount);
    EXPECT_EQ(2, element->mOverlayCount);
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 144, 108));

    element->mFill = GXColor(0, 0xFFFF, 0);
    element->SetContentDirty(true);
    image = Render();
    EXPECT_EQ(2, element->mDrawSelfCount);
    EXPECT_EQ(qRgb(0, 255, 0), At(image, 144, 108));
}

TEST_F(PageElementDrawing, ASelectedElementShowsTheGrayBandAndEightRaisedHandles)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    element->SetContentDirty(true);
    element->SetSelected(true);
    QImage image = Render();
    const QRgb gray = Rgb(GXColor::GetStandardColor(43));
    EXPECT_EQ(gray, At(image, kBandX, kBandY));
    EXPECT_EQ(gray, At(image, 73, 120));
    for (const auto& h : kHandles)
        EXPECT_EQ(Rgb(gDarkDisplayGray), At(image, h[0], h[1])) << h[0] << ", " << h[1];
    // The light edge along a handle's left side.
    EXPECT_EQ(Rgb(gLightDisplayGray), At(image, 72, 78));
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 144, 108));

    // Deselected, only the background area is copied: the band is the page.
    element->SetSelected(false);
    image = Render();
    EXPECT_EQ(PagePixel(image), At(image, kBandX, kBandY));
    EXPECT_EQ(PagePixel(image), At(image, 73, 120));
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 76, 76));
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 144, 108));

    // Locked and selected: the band, no handles.
    element->SetSelected(true);
    element->SetLocked(true);
    image = Render();
    EXPECT_EQ(gray, At(image, kBandX, kBandY));
    for (const auto& h : kHandles)
        EXPECT_NE(Rgb(gDarkDisplayGray), At(image, h[0], h[1])) << h[0] << ", " << h[1];
}

TEST_F(PageElementDrawing, TheDropHighlightFramesItsAreaInTheDarkDisplayGray)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    element->SetContentDirty(true);
    element->SetDropHighlight(L"GXE_Background");
    // Asking for the drop highlight repaints the element.
    ASSERT_FALSE(mPage->mInvalidated.empty());
    EXPECT_EQ(element->GetXBounds(), mPage->mInvalidated.back());
    QImage image = Render();
    const QRgb dark = Rgb(gDarkDisplayGray);
    // The frame is 0.04 in (about 3 pixels) on the background area's edge
    // (4 pixels in).
    EXPECT_EQ(dark, At(image, 76, 108));
    EXPECT_EQ(dark, At(image, 144, 76));
    EXPECT_NE(dark, At(image, 82, 108));
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 144, 108));

    element->ClearDropHighlight();
    image = Render();
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 76, 108));
}

// The repaint rectangle is in page units; taken as element-local, it clipped
// the overlay of every element away from the page's top-left corner.
TEST_F(PageElementDrawing, APartialRepaintKeepsTheOverlayOfAnElementAwayFromTheCorner)
{
    TestElement* element = Add(GRealRect(4, 3, 6, 4));
    element->SetContentDirty(true);
    Render();
    element->SetDropHighlight(L"GXE_Background");
    QImage image = Render(GRealRect(4, 3, 6, 4));
    EXPECT_EQ(Rgb(gDarkDisplayGray), At(image, 292, 252));
    // A repaint elsewhere leaves the overlay out.
    const int overlays = element->mOverlayCount;
    image = Render(GRealRect(7, 5, 8, 6));
    EXPECT_EQ(overlays + 1, element->mOverlayCount);
}

// Printed, no bitmap bounds the overlay: the clip alone keeps the data of an
// attached object on its parent.
TEST_F(PageElementDrawing, APrintedOverlayStaysInsideItsElement)
{
    TestElement* parent = Add(GRealRect(2, 2, 4, 3));
    TestElement* attached = Add(GRealRect(7, 5, 8, 6));
    attached->SetSubordinateToID(parent->GetID());
    attached->SetSubordinateOffset(GRealPoint(5, 3));
    attached->mSubordinateData = [](GXDrawingContext* context)
    {
        const GXColor green(0, 0xFFFF, 0);
        GXStPen pen(context, green, 0.0, 1, green, 0);
        pen.OSRectangle(GRealRect(0, 0, 3, 1)); // a curve running past the graph
    };
    QImage sheet(720, 540, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        WinXPage::DrawPageToDC(&painter, GRealRect(0, 0, 10, 7.5), GIntRect(0, 0, 720, 540), {parent, attached},
                               &mPage->GetDrawingContext(), 72, std::wstring(), false);
    }
    EXPECT_EQ(qRgb(0, 255, 0), At(sheet, 250, 200));
    EXPECT_EQ(qRgb(255, 255, 255), At(sheet, 324, 200));
    EXPECT_EQ(qRgb(255, 255, 255), At(sheet, 400, 200));
    // The objects themselves are printed where they lie.
    EXPECT_EQ(qRgb(255, 0, 0), At(sheet, 540, 400));
}

// An element far larger than the page (to 10,000 inches) or reaching past
// its top-left keeps bitmaps of the part the page shows, no more, and that
// part shows what a whole drawing would: its fill, a mark where the element
// puts it, a selection band along the edges in view.
TEST_F(PageElementDrawing, AnElementLargerThanThePageDrawsThePartThePageShows)
{
    const GXColor blue(0, 0, 0xFFFF);
    const auto mark = [blue](GXDrawingContext* context)
    {
        GXStPen pen(context, blue, 0.0, 1, blue, 0);
        pen.OSRectangle(GRealRect(1, 1, 1.5, 1.5));
    };
    TestElement* small = Add(GRealRect(1, 1, 3, 2));
    small->SetContentDirty(true);
    const long long before = CWinXOffscreenBitmap::GetElementBudgetBytesUsed();
    const QRgb page = At(Render(), 300, 250);
    const struct
    {
        const char* name;
        GRealRect bounds;
        // A pixel of the fill and one of the mark (element (1, 1) to (1.5, 1.5)).
        int fillX, fillY, markX, markY;
        // The bytes of a bitmap of the part shown.
        long long shownBytes;
    } cases[] = {
        {"far larger", GRealRect(5, 4, 10000, 10000), 400, 320, 450, 378, 4LL * (720 - 360) * (540 - 288)},
        {"past the top-left", GRealRect(-0.5, -0.5, 2, 1.5), 20, 100, 54, 54, 4LL * 144 * 108},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestElement* large = Add(c.bounds);
        large->mFill = GXColor(0, 0, 0);
        large->mContent = mark;
        large->SetContentDirty(true);
        QImage image = Render();
        EXPECT_EQ(1, large->mDrawSelfCount);
        EXPECT_EQ(qRgb(0, 0, 0), At(image, c.fillX, c.fillY));
        EXPECT_EQ(Rgb(blue), At(image, c.markX, c.markY));
        EXPECT_EQ(page, At(image, 300, 250));
        EXPECT_LE(CWinXOffscreenBitmap::GetElementBudgetBytesUsed() - before,
                  2 * c.shownBytes + 2 * 4LL * 144 * 72)
            << "the content and composition of each element, of the part shown";

        large->SetSelected(true);
        image = Render();
        EXPECT_EQ(Rgb(blue), At(image, c.markX, c.markY));
        if (c.bounds.left < 0)
        {
            EXPECT_EQ(Rgb(GXColor::GetStandardColor(43)), At(image, 142, 60)) << "the band along the right edge";
        }
        ASSERT_TRUE(GStdObject::DeleteChildByID(mPage, large->GetID()));
    }
    EXPECT_EQ(qRgb(255, 0, 0), At(Render(), 144, 108));
}

// Moved by whole pixels, an element shown whole keeps its content; one
// shown in part shows another part, which is drawn for it.
TEST_F(PageElementDrawing, AnotherPartShownIsDrawnAnew)
{
    TestElement* element = Add(GRealRect(-1, 1, 2, 2));
    element->mContent = [](GXDrawingContext* context)
    {
        const GXColor blue(0, 0, 0xFFFF);
        GXStPen pen(context, blue, 0.0, 1, blue, 0);
        pen.OSRectangle(GRealRect(0.5, 0.25, 1, 0.75));
    };
    element->SetContentDirty(true);
    QImage image = Render();
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 10, 100));
    element->XMoveOrResizeInMouseEvent(-1, GRealPoint(1, 0), false);
    EXPECT_FALSE(element->IsContentDirty()) << "a move by whole pixels";
    image = Render();
    EXPECT_EQ(2, element->mDrawSelfCount);
    // The mark at element (0.5, 0.25) to (1, 0.75): page (0.5, 1.25) to (1, 1.75).
    EXPECT_EQ(qRgb(0, 0, 255), At(image, 54, 108));
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 20, 100));
    EXPECT_EQ(qRgb(255, 0, 0), At(image, 200, 100));
    // Whole in view, it moves with its content.
    element->XMoveOrResizeInMouseEvent(-1, GRealPoint(2, 1), false);
    image = Render();
    EXPECT_EQ(2, element->mDrawSelfCount);
    EXPECT_EQ(qRgb(0, 0, 255), At(image, 198, 180));
}

// All elements' bitmaps share one budget. Past it (taken here by a bitmap of
// the test's own, never touched) an element draws straight onto the page as
// its bitmaps would have shown it: selected or not, transparent or opaque,
// partly off the page, with no room for its content or for its composition.
TEST_F(PageElementDrawing, PastTheElementsBudgetAnElementDrawsAsItsBitmapsWould)
{
    const struct
    {
        const char* name;
        GRealRect bounds;
        bool selected;
        bool transparent;
        // A bitmap of the part shown.
        long long shownBytes;
    } cases[] = {
        {"opaque", GRealRect(1, 1, 3, 2), false, false, 4LL * 144 * 72},
        {"selected", GRealRect(1, 1, 3, 2), true, false, 4LL * 144 * 72},
        {"transparent", GRealRect(1, 1, 3, 2), false, true, 4LL * 144 * 72},
        {"transparent and selected", GRealRect(1, 1, 3, 2), true, true, 4LL * 144 * 72},
        {"partly off the page", GRealRect(-1, -0.5, 1, 0.5), true, false, 4LL * 72 * 36},
    };
    for (const auto& c : cases)
        for (const long long room : {c.shownBytes / 2, c.shownBytes + c.shownBytes / 2})
        {
            SCOPED_TRACE(testing::Message() << c.name << ", room for " << room << " bytes");
            TestElement* below = Add(GRealRect(0, 0, 4, 3));
            below->mFill = GXColor(0, 0xFFFF, 0);
            TestElement* element = Add(c.bounds);
            element->mFilled = !c.transparent;
            element->SetBackgroundTransparent(c.transparent);
            element->mContent = [](GXDrawingContext* context)
            {
                const GXColor blue(0, 0, 0xFFFF);
                GXStPen pen(context, blue, 0.02, 1, blue, 1);
                pen.OSRectangle(GRealRect(0.25, 0.25, 1.5, 0.75));
            };
            element->SetSelected(c.selected);
            element->SetContentDirty(true);
            const QImage withBitmaps = Render();
            {
                element->OS_XFreeOffscreenBitmaps();
                CWinXOffscreenBitmap filler;
                filler.SetInElementBudget(true);
                const long long left =
                    CWinXOffscreenBitmap::kElementBudgetBytes - CWinXOffscreenBitmap::GetElementBudgetBytesUsed();
                ASSERT_FALSE(filler.GetImage(1024, static_cast<int>((left - room) / 4096)).isNull());
                element->SetContentDirty(true);
                const int drawn = element->mDrawSelfCount;
                const QImage without = Render();
                EXPECT_EQ(drawn + 1, element->mDrawSelfCount);
                EXPECT_LE(CWinXOffscreenBitmap::GetElementBudgetBytesUsed(),
                          CWinXOffscreenBitmap::kElementBudgetBytes);
                EXPECT_TRUE(without == withBitmaps);
                // Without room for its content it draws it at every paint;
                // with room for the content alone it keeps that.
                EXPECT_TRUE(Render() == withBitmaps);
                EXPECT_EQ(drawn + (room < c.shownBytes ? 2 : 1), element->mDrawSelfCount);
            }
            ASSERT_TRUE(GStdObject::DeleteChildByID(mPage, element->GetID()));
            ASSERT_TRUE(GStdObject::DeleteChildByID(mPage, below->GetID()));
        }
}

TEST_F(PageElementDrawing, TheOpaquePartsFollowSelectionTransparencyAndForce)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    element->ResizeElementAreas(&mPage->GetDrawingContext());
    const GRealRect background = element->GetBackgroundAreaRect();
    const GRealRect whole(0, 0, 2, 1);
    const struct
    {
        bool selected;
        bool transparent;
        bool force;
        std::vector<GRealRect> expected;
    } cases[] = {
        {false, false, false, {background}}, {false, true, false, {}},       {false, true, true, {}},
        {true, false, false, {whole}},       {true, true, false, {whole}},   {true, true, true, {}},
        {true, false, true, {background}},
    };
    for (const auto& c : cases)
    {
        element->SetSelected(c.selected);
        element->SetBackgroundTransparent(c.transparent);
        std::vector<GRealRect> rects{GRealRect(9, 9, 9, 9)};
        element->XGetOpaqueClippingRectangles(&rects, c.force);
        EXPECT_EQ(c.expected.size(), rects.size());
        if (c.expected.size() == 1 && rects.size() == 1)
        {
            EXPECT_EQ(c.expected[0], rects[0]);
        }
    }
}

TEST_F(PageElementDrawing, AnAttachedObjectFollowsItsParentAndStaysOnThePage)
{
    const struct
    {
        GRealRect parent;
        GRealPoint offset;
        GRealRect expected;
    } cases[] = {
        {{1, 1, 5, 4}, {0.5, 0.25}, {1.5, 1.25, 3.5, 2.25}},
        {{7, 6, 9, 7}, {1.5, 1}, {8, 6.5, 10, 7.5}},
    };
    for (const auto& c : cases)
    {
        TestElement* parent = Add(c.parent);
        TestElement* attached = Add(GRealRect(0, 0, 2, 1));
        attached->SetSubordinateToID(parent->GetID());
        attached->SetSubordinateOffset(c.offset);
        GMessenger::ClearPendingMessages();
        attached->ResizeElementAreas(&mPage->GetDrawingContext());
        EXPECT_EQ(c.expected, attached->GetXBounds());
        EXPECT_TRUE(attached->GetXBounds().IsInside(mPage->GetXBounds()));
        EXPECT_TRUE(GMessenger::IsMessagePending(622));
        mPage->DeleteAllChildren();
    }
}

TEST_F(PageElementDrawing, AnAttachedObjectIsPlacedEvenWithoutACurrentPage)
{
    DeleteBrain();
    TestElement parent(nullptr);
    parent.SetXBounds(GRealRect(8, 6, 9, 7));
    TestElement attached(nullptr);
    attached.SetXBounds(GRealRect(0, 0, 2, 1));
    attached.SetSubordinateToID(parent.GetID());
    attached.SetSubordinateOffset(GRealPoint(1.5, 1));
    GXDrawingContext context(true);
    attached.ResizeElementAreas(&context);
    EXPECT_EQ(GRealRect(9.5, 7, 11.5, 8), attached.GetXBounds());
}

TEST_F(PageElementDrawing, DelayedRedrawsBeforeAHeartbeatLeaveOneMessage)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    GMessenger::ClearPendingMessages();
    element->XDelayedInvalidate();
    element->XDelayedInvalidate();
    int count = 0;
    for (const SPendingMessage& pending : GMessenger::sPendingMessages)
        if (pending.message == 622)
        {
            ++count;
            EXPECT_EQ(2, pending.target);
            EXPECT_EQ(nullptr, pending.data);
        }
    EXPECT_EQ(1, count);
}

class PageElementPlatform : public PageElementFixture
{
};

TEST_F(PageElementPlatform, CaptureGrabsTheMouseForThePageWindowOrTheElementsOwn)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    ASSERT_NE(nullptr, mPage->OSGetWindow());
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    element->OS_XCaptureMouse(true);
    EXPECT_TRUE(element->OSHasCapturedMouse());
    EXPECT_EQ(window, QWidget::mouseGrabber());
    element->OS_XCaptureMouse(false);
    EXPECT_FALSE(element->OSHasCapturedMouse());
    EXPECT_EQ(nullptr, QWidget::mouseGrabber());

    QWidget own;
    element->SetOwnWindow(&own);
    element->OS_XCaptureMouse(true);
    EXPECT_EQ(&own, QWidget::mouseGrabber());
    element->OS_XCaptureMouse(false);
    EXPECT_EQ(nullptr, QWidget::mouseGrabber());
    element->SetOwnWindow(nullptr);
}

TEST_F(PageElementPlatform, RepaintsGoToTheCurrentPageUnlessTheElementHasAWindow)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    element->OS_XInvalidate();
    ASSERT_EQ(1u, mPage->mInvalidated.size());
    EXPECT_EQ(GRealRect(1, 1, 3, 2), mPage->mInvalidated[0]);

    QWidget own;
    element->SetOwnWindow(&own);
    element->OS_XInvalidate();
    EXPECT_EQ(1u, mPage->mInvalidated.size());
    element->SetOwnWindow(nullptr);

    // Without a current page nothing is asked.
    Brain().GetDocument()->SetCurrentPageIndex(-1, false);
    if (Brain().GetCurrentPage() == nullptr)
    {
        element->OS_XInvalidate();
        EXPECT_EQ(1u, mPage->mInvalidated.size());
    }
}

TEST_F(PageElementPlatform, WithoutItsBitmapsAnElementDrawsNothing)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    ASSERT_TRUE(element->OSHasOffscreenBitmaps());
    element->SetBackgroundTransparent(true);
    element->SetContentDirty(true);
    Render();
    EXPECT_TRUE(element->OSHoldsBitmapImages());

    element->OS_XDestroyOSUIObject();
    EXPECT_FALSE(element->OSHasOffscreenBitmaps());
    EXPECT_FALSE(element->OSHoldsBitmapImages());
    element->SetContentDirty(true);
    const QImage image = Render();
    EXPECT_EQ(1, element->mDrawSelfCount);
    EXPECT_EQ(At(image, 600, 450), At(image, 144, 108));
}

} // namespace
