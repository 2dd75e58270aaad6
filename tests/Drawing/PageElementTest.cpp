// A page element's named areas and its mouse: the standard areas and the
// hit test, classification of events for the page, and moving and resizing
// by the mouse within the page.
#include "PageElementFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Edges are compared one by one to within 1e-9, since the areas and bounds are sums and quotients
// of doubles that need not be bit-equal. A NaN edge fails too, because no difference with NaN lies
// within the tolerance. The label is narrowed character by character, so it reads properly only
// for plain ASCII names.
void ExpectRect(const GRealRect& expected, const GRealRect& actual, const std::wstring& what = L"")
{
    EXPECT_NEAR(expected.left, actual.left, 1e-9) << std::string(what.begin(), what.end());
    EXPECT_NEAR(expected.top, actual.top, 1e-9) << std::string(what.begin(), what.end());
    EXPECT_NEAR(expected.right, actual.right, 1e-9) << std::string(what.begin(), what.end());
    EXPECT_NEAR(expected.bottom, actual.bottom, 1e-9) << std::string(what.begin(), what.end());
}

// Areas and hit points are in the element's own units, with its top left corner at (0, 0),
// whatever its place on the page. The rectangles follow the bounds only once ResizeElementAreas
// has run, so tests that need real handles call it after Add.
class PageElementAreas : public PageElementFixture
{
};

TEST_F(PageElementAreas, ANewElementHasTheTenStandardAreas)
{
    // It has no parent and is never laid out, so what is read here comes from construction alone.
    TestElement element(nullptr);
    const struct
    {
        const wchar_t* name;
        int priority;
        int cursor;
        int kind;
    } standard[] = {
        {L"GXE_ResizeTopLeft", 0, 1, 0},     {L"GXE_ResizeTop", 0, 11, 2},    {L"GXE_ResizeTopRight", 0, 2, 1},
        {L"GXE_ResizeRight", 0, 6, 7},       {L"GXE_ResizeBottomRight", 0, 4, 4},
        {L"GXE_ResizeBottom", 0, 12, 5},     {L"GXE_ResizeBottomLeft", 0, 3, 3},
        {L"GXE_ResizeLeft", 0, 5, 6},        {L"GXE_Move", 4, 16, -1},        {L"GXE_Background", 6, 0, -2},
    };
    // The count together with the lookup of ten different names shows that there are no further
    // areas.
    ASSERT_EQ(10u, element.GetElementAreas().size());
    for (const auto& s : standard)
    {
        ASSERT_EQ(1u, element.GetElementAreas().count(s.name)) << s.name;
        const GXElementArea area = element.GetElementArea(s.name);
        EXPECT_EQ(s.priority, area.priority);
        EXPECT_EQ(s.cursor, area.cursor);
        EXPECT_EQ(s.kind, area.kind);
        EXPECT_TRUE(area.multiClick);
        EXPECT_EQ(GRealRect(), area.rect);
    }
    // All rectangles are zero: only the origin lies in any, and the first
    // priority-0 name in order wins there.
    EXPECT_EQ(L"GXE_ResizeBottom", element.FindAreaAt(GRealPoint(0, 0)));
    // No rectangle holds these points, so the hit test falls back to the background instead of
    // returning an empty name. The last one, 0.001 below the origin, shows that a zero rectangle
    // has no tolerance around it.
    for (const GRealPoint& p : {GRealPoint(0.5, 0.5), GRealPoint(-1, 3), GRealPoint(0, 0.001)})
        EXPECT_EQ(L"GXE_Background", element.FindAreaAt(p));
}

TEST_F(PageElementAreas, HandlesBackgroundAndMoveFollowTheSize)
{
    // Set before the layout, which derives the handle size from it; the fixture's destructor puts
    // the old value back.
    GDrawing::sScreenPixelsPerInch = 96.0; // handles of 0.09 in
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    element->ResizeElementAreas(&mPage->GetDrawingContext());
    const double s = 0.09;
    // The element is 2 x 1, so the top handle is centred on x = 1 and spans 0.955 to 1.045, while
    // corner handles lie wholly inside. The background is inset by half a handle, 0.045 on each
    // side, but the move area covers the full size.
    ExpectRect(GRealRect(0, 0, s, s), element->GetElementAreaRect(L"GXE_ResizeTopLeft"));
    ExpectRect(GRealRect(1 - s / 2, 0, 1 + s / 2, s), element->GetElementAreaRect(L"GXE_ResizeTop"));
    ExpectRect(GRealRect(2 - s, 0.5 - s / 2, 2, 0.5 + s / 2), element->GetElementAreaRect(L"GXE_ResizeRight"));
    ExpectRect(GRealRect(0, 1 - s, s, 1), element->GetElementAreaRect(L"GXE_ResizeBottomLeft"));
    ExpectRect(GRealRect(s / 2, s / 2, 2 - s / 2, 1 - s / 2), element->GetBackgroundAreaRect());
    ExpectRect(GRealRect(0, 0, 2, 1), element->GetElementAreaRect(L"GXE_Move"));

    // Both points lie in several areas and the lowest priority number wins: at the centre the move
    // area (4) beats the background (6), and near the corner the handle (0) beats the move area.
    EXPECT_EQ(L"GXE_Move", element->FindAreaAt(GRealPoint(1.0, 0.5)));
    EXPECT_EQ(L"GXE_ResizeBottomRight", element->FindAreaAt(GRealPoint(1.99, 0.99)));

    // The page gets the event classified, with the element as its target;
    // Control (or the second modifier) makes any press a move.
    const struct
    {
        bool control;
        bool modifierB;
        const wchar_t* area;
        int kind;
        int cursor;
    } cases[] = {
        {false, false, L"GXE_ResizeBottomRight", 4, 4},
        {true, false, L"GXE_Move", -1, 16},
        {false, true, L"GXE_Move", -1, 16},
    };
    // The same point is pressed each time, so only the modifiers can change the result. The page
    // merely records the event, because mPassOn is false.
    for (const auto& c : cases)
    {
        GXMouseEvent event;
        event.position = GRealPoint(1.99, 0.99);
        event.buttonDown = true;
        event.clickCount = 1;
        event.control = c.control;
        event.modifierB = c.modifierB;
        element->XHandleMouseEvent(event);
        ASSERT_FALSE(mPage->mEvents.empty());
        const GXMouseEvent& seen = mPage->mEvents.back();
        EXPECT_EQ(c.area, seen.areaName);
        EXPECT_EQ(c.kind, seen.areaKind);
        EXPECT_EQ(c.cursor, seen.cursor);
        EXPECT_EQ(static_cast<GXMouseResponder*>(element), seen.target);
    }
}

TEST_F(PageElementAreas, AnElementThatCannotBeResizedHasPointHandlesOfNoKind)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    // IsResizable returns this flag, so it has to be cleared before the areas are laid out.
    element->mResizable = false;
    element->ResizeElementAreas(&mPage->GetDrawingContext());
    const struct
    {
        const wchar_t* name;
        GRealPoint at;
    } handles[] = {
        {L"GXE_ResizeTopLeft", {0, 0}},     {L"GXE_ResizeTop", {1, 0}},        {L"GXE_ResizeTopRight", {2, 0}},
        {L"GXE_ResizeRight", {2, 0.5}},     {L"GXE_ResizeBottomRight", {2, 1}}, {L"GXE_ResizeBottom", {1, 1}},
        {L"GXE_ResizeBottomLeft", {0, 1}}, {L"GXE_ResizeLeft", {0, 0.5}},
    };
    for (const auto& h : handles)
    {
        // Kind -2 is the one the background has, so not even a hit on the point itself is
        // classified as a resize.
        EXPECT_EQ(-2, element->GetElementArea(h.name).kind);
        ExpectRect(GRealRect(h.at, h.at), element->GetElementAreaRect(h.name), h.name);
    }
    ExpectRect(GRealRect(0, 0, 2, 1), element->GetBackgroundAreaRect());
    // A press near a corner moves it.
    EXPECT_EQ(L"GXE_Move", element->FindAreaAt(GRealPoint(0.01, 0.01)));
    // The mouse cannot resize it.
    element->XMoveOrResizeInMouseEvent(4, GRealPoint(1, 1), false);
    ExpectRect(GRealRect(1, 1, 3, 2), element->GetXBounds());
}

// These tests mostly call XMoveOrResizeInMouseEvent directly with an area kind and a delta in page
// units. Events sent through an element end in the page's record and start no drag, since mPassOn
// stays false.
class PageElementMouse : public PageElementFixture
{
};

TEST_F(PageElementMouse, AnAreaWithoutMultipleClicksPassesADoublePressAsASingleOne)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2));
    element->ResizeElementAreas(&mPage->GetDrawingContext());
    for (const bool multiClick : {false, true})
    {
        // This is a copy, so the change counts only after SetElementArea stores it; the area's
        // rectangle and priority are carried along unchanged.
        GXElementArea move = element->GetElementArea(L"GXE_Move");
        move.multiClick = multiClick;
        element->SetElementArea(L"GXE_Move", move);
        GXMouseEvent event;
        event.position = GRealPoint(1.0, 0.5);
        event.buttonDown = true;
        event.clickCount = 2;
        element->XHandleMouseEvent(event);
        ASSERT_FALSE(mPage->mEvents.empty());
        EXPECT_EQ(multiClick ? 2 : 1, mPage->mEvents.back().clickCount);
        EXPECT_EQ(static_cast<GXMouseResponder*>(element), mPage->mEvents.back().target);
        // The caller's event is not changed.
        EXPECT_EQ(2, event.clickCount);
        // The reduced click count and the target are therefore set in the event the page receives,
        // not in the one passed in.
        EXPECT_EQ(nullptr, event.target);
    }
}

TEST_F(PageElementMouse, ResizesAndMovesStayOnThePage)
{
    // A resize cuts only the dragged edges: (8, 6, 9, 7) by (2, 2) would reach (11, 9) and ends at
    // (10, 7.5). A move keeps the size: (7, 1, 9, 2) by (2, -2) would be (9, -1, 11, 0) and is
    // shifted back to (8, 0, 10, 1).
    const struct
    {
        int kind;
        GRealRect start;
        GRealPoint delta;
        GRealRect expected;
    } cases[] = {
        // The top-left handle: right and bottom stay.
        {0, {2, 2, 4, 3}, {-1, -1}, {1, 1, 4, 3}},
        // Cut at the page's edges.
        {0, {0.5, 0.5, 2.5, 1.5}, {-1, -1}, {0, 0, 2.5, 1.5}},
        {4, {8, 6, 9, 7}, {2, 2}, {8, 6, 10, 7.5}},
        // A move stops at the edge.
        {-1, {7, 1, 9, 2}, {2, -2}, {8, 0, 10, 1}},
        {-1, {1, 1, 3, 2}, {-3, 0.5}, {0, 1.5, 2, 2.5}},
    };
    BroadcastListener listener;
    for (const auto& c : cases)
    {
        TestElement* element = Add(c.start);
        element->AddBroadcastTarget(listener.GetID());
        listener.mMoved.clear();
        // Cleared first, so that a dirty content afterwards can only come from the resize.
        element->SetContentDirty(false);
        element->XMoveOrResizeInMouseEvent(c.kind, c.delta, false);
        ExpectRect(c.expected, element->GetXBounds());
        // One broadcast with the ID, and the old and new places repainted.
        EXPECT_EQ(std::vector<int>{element->GetID()}, listener.mMoved);
        ASSERT_FALSE(mPage->mInvalidated.empty());
        // Add empties the record, so the first entry belongs to this change. In the last case it
        // is (0, 1, 3, 2.5), one rectangle around both places.
        ExpectRect(c.start.Union(c.expected), mPage->mInvalidated.front());
        // A resize redraws the content.
        if (c.kind != -1)
        {
            EXPECT_TRUE(element->IsContentDirty());
        }
        // The next case starts with an empty page; element must not be used after this.
        mPage->DeleteAllChildren();
    }
}

TEST_F(PageElementMouse, AnAspectKeepingResizeLeavesTheFixedMarginsOutOfTheRatio)
{
    TestElement* element = Add(GRealRect(1, 1, 3, 2.5));
    element->mMargins = GRealRect(0, 0, 0, 0.5); // a strip below: the rest is 2 x 1
    element->XMoveOrResizeInMouseEvent(4, GRealPoint(0, 1), true);
    const GRealRect r = element->GetXBounds();
    // The untouched element already has the ratio 2 / (1.5 - 0.5) = 2, so this check is what
    // proves that the resize took place.
    EXPECT_GT(r.Width(), 2.5);
    EXPECT_NEAR(2.0, r.Width() / (r.Height() - 0.5), 1e-9);
    EXPECT_NEAR(1.0, r.left, 1e-9);
    EXPECT_NEAR(1.0, r.top, 1e-9);
}

// A height less its margins of zero or nearly zero gave an infinite minimum
// width, which made the bounds non-finite.
TEST_F(PageElementMouse, AnAspectKeepingResizeOfAnElementWithNoScalableHeightStaysFinite)
{
    // Margins of 0.04 above and below: the height they leave is 0, nearly
    // 0, or negative.
    for (const double bottom : {1.08, 1.0805, 1.07})
    {
        // With 0.08 of margins the scalable heights are about 0, 0.0005 and -0.01.
        TestElement* element = Add(GRealRect(1, 1, 3, bottom));
        element->mMargins = GRealRect(0, 0.04, 0, 0.04);
        element->XMoveOrResizeInMouseEvent(4, GRealPoint(0, 0.5), true);
        const GRealRect r = element->GetXBounds();
        EXPECT_TRUE(std::isfinite(r.right) && std::isfinite(r.bottom));
        // The right edge started at 3, so a resize that simply did nothing would be finite but
        // fail here.
        EXPECT_GT(r.right, 3.5) << bottom;
        mPage->DeleteAllChildren();
    }
}

TEST_F(PageElementMouse, ConstrainingMovesOnlyWhatSticksOut)
{
    // At 11 wide it cannot fit on a page of 10. It is moved left by 9 until its right edge is at
    // 10 and keeps its width, so the left edge ends at -1.
    TestElement* wide = Add(GRealRect(8, 1, 19, 2));
    wide->ConstrainToPage();
    ExpectRect(GRealRect(-1, 1, 10, 2), wide->GetXBounds());

    // Add clears the repaint record and the next line the dirty flag, so the checks below see only
    // what ConstrainToPage does.
    TestElement* inside = Add(GRealRect(1, 1, 2, 2));
    inside->SetContentDirty(false);
    inside->ConstrainToPage();
    ExpectRect(GRealRect(1, 1, 2, 2), inside->GetXBounds());
    EXPECT_TRUE(mPage->mInvalidated.empty());
    EXPECT_FALSE(inside->IsContentDirty());
}
} // namespace
