// Rectangles and points of the drawing layer: storage and argument order,
// normalising operations, touching and overlapping, pinning, fitting,
// resizing by handle and the integer rectangle's text form.
#include "GIntRect.h"
#include "GRealRect.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
std::string Describe(const GRealRect& r)
{
    std::ostringstream text;
    text << "(l " << r.left << ", t " << r.top << ", r " << r.right << ", b " << r.bottom << ")";
    return text.str();
}

std::string Describe(const GIntRect& r)
{
    std::ostringstream text;
    text << "(l " << r.left << ", t " << r.top << ", r " << r.right << ", b " << r.bottom << ")";
    return text.str();
}

#define EXPECT_RECT(expected, actual) EXPECT_EQ(Describe(expected), Describe(actual))
} // namespace

TEST(RealRect, ArgumentsComeLeftTopRightBottom)
{
    const GRealRect r(1, 2, 3, 4);
    EXPECT_EQ(2, r.top);
    EXPECT_EQ(1, r.left);
    EXPECT_EQ(4, r.bottom);
    EXPECT_EQ(3, r.right);
    EXPECT_EQ(2, r.Width());
    EXPECT_EQ(2, r.Height());
    EXPECT_EQ(r, GRealRect(GRealPoint(1, 2), GRealPoint(3, 4)));
    GRealRect set;
    EXPECT_EQ(r, set.Set(1, 2, 3, 4));
    EXPECT_EQ(r, set);
    EXPECT_NE(r, GRealRect(1, 2, 3, 4.0000001));
    EXPECT_EQ(GRealPoint(2, 3), r.Center());
    EXPECT_EQ(GRealPoint(-1, 1.5), r.GetOffsetFrom(GRealRect(2, 0.5, 9, 9)));
}

TEST(RealRect, AnInvertedRectangleActsAsItsNormalisedForm)
{
    const GRealRect inverted(3, 4, 1, 2);
    EXPECT_EQ(2, inverted.Width());
    EXPECT_EQ(2, inverted.Height());
    EXPECT_FALSE(inverted.IsEmpty());
    EXPECT_TRUE(GRealRect(1, 0, 1, 5).IsEmpty());
    EXPECT_TRUE(GRealRect(0, 2, 5, 2).IsEmpty());

    GRealRect normal = inverted;
    normal.Normalize();
    EXPECT_RECT(GRealRect(1, 2, 3, 4), normal);

    EXPECT_TRUE(inverted.Contains(GRealPoint(1, 2)));
    EXPECT_TRUE(inverted.Contains(GRealPoint(3, 4)));
    EXPECT_FALSE(inverted.Contains(GRealPoint(3.01, 3)));
    EXPECT_TRUE(GRealPoint(2, 3).IsInRect(inverted));
    EXPECT_TRUE(GRealRect(1.5, 2.5, 2.5, 3.5).IsInside(inverted));
    EXPECT_TRUE(inverted.IsInside(GRealRect(3, 4, 1, 2)));
    EXPECT_FALSE(GRealRect(0.5, 2.5, 2.5, 3.5).IsInside(inverted));
    EXPECT_RECT(GRealRect(0, 2, 3, 4), inverted.Union(GRealRect(0, 3, 0.5, 2.5)));
    EXPECT_RECT(GRealRect(2, 2, 3, 3), inverted.Intersect(GRealRect(5, 3, 2, 0)));

    GRealRect scaled = inverted;
    scaled.ScaleAboutCenter(2, 3);
    EXPECT_RECT(GRealRect(4, 6, 0, 0), scaled);
}

TEST(RealRect, TouchingIsNotIntersecting)
{
    struct Case
    {
        GRealRect a, b, common;
        bool intersects;
    } cases[] = {
        {{0, 0, 1, 1}, {1, 0, 2, 1}, {1, 0, 1, 1}, false},                 // a shared right edge
        {{0, 0, 1, 1}, {0, 1, 1, 2}, {0, 1, 1, 1}, false},                 // a shared bottom edge
        {{0, 0, 1, 1}, {1, 1, 2, 2}, {1, 1, 1, 1}, false},                 // a shared corner
        {{0, 0, 1, 1}, {2, 0, 3, 1}, {0, 0, 0, 0}, false},                 // apart sideways
        {{0, 0, 1, 1}, {0, 3, 1, 4}, {0, 0, 0, 0}, false},                 // apart vertically
        {{0, 0, 2, 2}, {1, 1, 3, 3}, {1, 1, 2, 2}, true},                  // overlapping
        {{0, 0, 4, 4}, {1, 1, 2, 2}, {1, 1, 2, 2}, true},                  // one inside the other
        {{2, 2, 0, 0}, {3, 3, 1, 1}, {1, 1, 2, 2}, true},                  // both inverted
        {{0, 0, 1, 1}, {0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}, false}, // an empty one inside
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Describe(c.a) + " with " + Describe(c.b));
        EXPECT_RECT(c.common, c.a.Intersect(c.b));
        EXPECT_RECT(c.common, c.b.Intersect(c.a));
        EXPECT_EQ(c.intersects, c.a.Intersects(c.b));
        EXPECT_EQ(c.intersects, c.b.Intersects(c.a));
    }
}

TEST(RealRect, InsetOffsetAndScale)
{
    GRealRect r(4, 3, 0, 1);
    r.Inset(0.5);
    EXPECT_RECT(GRealRect(0.5, 1.5, 3.5, 2.5), r);
    r = GRealRect(10, 10, 0, 0);
    r.InsetByMargins(GRealRect(1, 2, 3, 4));
    EXPECT_RECT(GRealRect(1, 2, 7, 6), r);
    r.Offset(-1, 0.5);
    EXPECT_RECT(GRealRect(0, 2.5, 6, 6.5), r);
    r.Scale(2, -1);
    EXPECT_RECT(GRealRect(0, -2.5, 12, -6.5), r);
    r = GRealRect(0, 0, 4, 2);
    r.ScaleAboutCenter(0.5, 2);
    EXPECT_RECT(GRealRect(1, -1, 3, 3), r);
}

TEST(RealRect, PinningMovesNeverResizes)
{
    const GRealRect bounds(0, 0, 3, 3);
    struct Case
    {
        GRealRect rect, pinned;
    } cases[] = {
        {{1, 1, 2, 2}, {1, 1, 2, 2}},      // already inside
        {{-1, 1, 0.5, 2}, {0, 1, 1.5, 2}}, // from the left
        {{2, 1, 4, 2}, {1, 1, 3, 2}},      // from the right
        {{1, -2, 2, -1}, {1, 0, 2, 1}},    // from above
        {{1, 2.5, 2, 3.5}, {1, 2, 2, 3}},  // from below
        {{-1, -1, 3, 4}, {-1, -2, 3, 3}},  // 4 wide and 5 high: flush right and bottom
        {{5, 5, 9, 6}, {-1, 2, 3, 3}},     // larger, from the far side
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Describe(c.rect));
        const GRealRect pinned = c.rect.PinInside(bounds);
        EXPECT_RECT(c.pinned, pinned);
        EXPECT_EQ(c.rect.Width(), pinned.Width());
        EXPECT_EQ(c.rect.Height(), pinned.Height());
    }

    const GRealRect r(1, 2, 3, 4);
    EXPECT_EQ(GRealPoint(2, 3), r.PinPoint(2, 3));
    EXPECT_EQ(GRealPoint(1, 4), r.PinPoint(-5, 9));
    EXPECT_EQ(GRealPoint(3, 2), r.PinPoint(7, 0));
    EXPECT_EQ(GRealPoint(1, 2), r.PinPoint(1, 2));
}

TEST(RealRect, FitCenteredKeepsTheAspectInsideTheMargins)
{
    struct Case
    {
        GRealRect space, content, margins, fitted;
    } cases[] = {
        // Wider than the space: the width limits, centred vertically.
        {{0, 0, 10, 10}, {0, 0, 4, 2}, {0, 0, 0, 0}, {0, 2.5, 10, 7.5}},
        // Taller: the height limits, centred horizontally.
        {{0, 0, 10, 10}, {5, 5, 6, 9}, {0, 0, 0, 0}, {3.75, 0, 6.25, 10}},
        // Margins first, and a small content grows.
        {{0, 0, 12, 8}, {0, 0, 1, 1}, {1, 1, 1, 1}, {3, 1, 9, 7}},
        // An inverted space is normalised.
        {{10, 10, 0, 0}, {0, 0, 2, 2}, {0, 0, 0, 0}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Describe(c.space) + " " + Describe(c.content));
        EXPECT_RECT(c.fitted, c.space.FitCentered(c.content, c.margins));
    }
}

TEST(RealRect, ResizeByHandleMovesOnlyTheDraggedEdges)
{
    // A drag of (1, 1) on a 2 x 2 rectangle at (10, 10), without minimum or aspect.
    const GRealRect start(10, 10, 12, 12);
    struct Case
    {
        int handle;
        GRealRect result;
    } cases[] = {
        {0, {10, 10, 13, 13}},       // bottom-right
        {1, {9.5, 9.5, 13.5, 13.5}}, // every edge, twice the drag in size
        {2, {10, 10, 12, 13}},       // bottom: dx ignored
        {3, {10, 10, 13, 12}},       // right: dy ignored
        {4, {10, 11, 12, 12}},       // top moves down: smaller
        {5, {11, 10, 12, 12}},       // left moves right: smaller
        {6, {11, 10, 12, 13}},       // bottom-left
        {7, {10, 11, 13, 12}},       // top-right
        {8, {11, 11, 12, 12}},       // top-left
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.handle);
        GRealRect r = start;
        r.ResizeByHandle(1, 1, c.handle, 0, 0, false);
        EXPECT_RECT(c.result, r);
    }
}

TEST(RealRect, ResizeByHandleKeepsTheMinimumAndTheAspect)
{
    struct Case
    {
        const char* what;
        GRealRect start;
        double dx, dy;
        int handle;
        double minWidth, minHeight;
        bool keepAspect;
        GRealRect result;
    } cases[] = {
        {"top-left grows left and up", {1, 1, 3, 3}, -1, -1, 8, 0, 0, false, {0, 0, 3, 3}},
        {"top-left stops at the minimum, right edge kept",
         {1, 1, 3, 3},
         1.8,
         0,
         8,
         0.5,
         0,
         false,
         {2.5, 1, 3, 3}},
        {"right edge dragged past the left edge", {1, 1, 3, 3}, -5, 0, 3, 0.5, 0.25, false, {1, 1, 1.5, 3}},
        {"bottom edge with a minimum height", {0, 0, 2, 2}, 0, -1.9, 2, 0, 0.5, false, {0, 0, 2, 0.5}},
        {"left edge with a minimum keeps the right edge",
         {0, 0, 2, 2},
         1.9,
         0,
         5,
         0.5,
         0,
         false,
         {1.5, 0, 2, 2}},
        {"right edge with aspect keeps the vertical centre",
         {0, 0, 2, 1},
         1,
         0,
         3,
         0,
         0,
         true,
         {0, -0.25, 3, 1.25}},
        {"left edge with aspect", {0, 0, 2, 1}, -1, 0, 5, 0, 0, true, {-1, -0.25, 2, 1.25}},
        {"bottom edge with aspect keeps the horizontal centre",
         {0, 0, 2, 1},
         0,
         1,
         2,
         0,
         0,
         true,
         {-1, 0, 3, 2}},
        {"corners follow the vertical drag", {0, 0, 2, 1}, 5, 1, 0, 0, 0, true, {0, 0, 4, 2}},
        {"top-left corner with aspect", {0, 0, 2, 1}, 0, -1, 8, 0, 0, true, {-2, -1, 2, 1}},
        {"the page's arrangement area",
         {0, 0, 10, 7.5},
         -0.25,
         -0.25,
         1,
         0,
         0,
         false,
         {0.125, 0.125, 9.625, 7.125}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GRealRect r = c.start;
        r.ResizeByHandle(c.dx, c.dy, c.handle, c.minWidth, c.minHeight, c.keepAspect);
        EXPECT_RECT(c.result, r);
    }
}

TEST(IntRect, ArgumentsComeLeftTopRightBottom)
{
    const GIntRect r(1, 2, 3, 5);
    EXPECT_EQ(2, r.top);
    EXPECT_EQ(1, r.left);
    EXPECT_EQ(5, r.bottom);
    EXPECT_EQ(3, r.right);
    EXPECT_EQ(2, GIntRect(3, 0, 1, 0).Width());
    EXPECT_EQ(3, r.Height());
    GIntRect set;
    EXPECT_EQ(r, set.Set(1, 2, 3, 5));
    EXPECT_NE(r, GIntRect(1, 2, 3, 4));
    EXPECT_EQ(1, r.TopLeft().x);
    EXPECT_EQ(2, r.TopLeft().y);
    EXPECT_EQ(3, r.BottomRight().x);
    EXPECT_EQ(5, r.BottomRight().y);
}

TEST(IntRect, TouchingEdgesIntersect)
{
    struct Case
    {
        GIntRect a, b;
        bool intersects;
    } cases[] = {
        {{0, 0, 1, 1}, {1, 0, 2, 1}, true},  // a shared edge
        {{0, 0, 1, 1}, {1, 1, 2, 2}, true},  // a shared corner
        {{0, 0, 1, 1}, {2, 0, 3, 1}, false}, // apart
        {{0, 0, 1, 1}, {0, 2, 1, 3}, false}, // apart vertically
        {{0, 0, 4, 4}, {1, 1, 2, 2}, true},  // one inside the other
        {{0, 0, 4, 4}, {1, 1, 1, 2}, false}, // an empty one inside
        {{0, 0, 0, 0}, {0, 0, 0, 0}, false}, // both empty
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Describe(c.a) + " with " + Describe(c.b));
        EXPECT_EQ(c.intersects, c.a.Intersects(c.b));
        EXPECT_EQ(c.intersects, c.b.Intersects(c.a));
    }
    // Where the real rectangle differs.
    EXPECT_FALSE(GRealRect(0, 0, 1, 1).Intersects(GRealRect(1, 0, 2, 1)));
}

TEST(IntRect, NormalisingOperations)
{
    const GIntRect inverted(4, 6, 0, 2);
    EXPECT_TRUE(inverted.Contains(0, 2));
    EXPECT_TRUE(inverted.Contains(4, 6));
    EXPECT_FALSE(inverted.Contains(5, 3));
    EXPECT_TRUE(GIntRect(1, 3, 3, 5).IsInside(inverted));
    EXPECT_FALSE(GIntRect(1, 3, 5, 5).IsInside(inverted));
    EXPECT_EQ(GIntRect(-1, 2, 4, 6), inverted.Union(GIntRect(0, 3, -1, 3)));
    GIntRect r = inverted;
    r.Normalize();
    EXPECT_EQ(GIntRect(0, 2, 4, 6), r);
    r.Offset(-2, 3);
    EXPECT_EQ(GIntRect(-2, 5, 2, 9), r);
}

TEST(IntRect, ScaleAboutCenterTruncates)
{
    struct Case
    {
        GIntRect start;
        double xFactor, yFactor;
        GIntRect result;
    } cases[] = {
        {{0, 0, 10, 20}, 2, 0.5, {-5, 5, 15, 15}},
        {{0, 0, 5, 5}, 1.5, 1, {-1, 0, 5, 4}},    // middle 2 and half 2, both in integers
        {{0, 0, 5, 5}, 1.25, 1.25, {0, 0, 4, 4}}, // 2 -/+ 2.5 truncated towards zero
        {{-3, -3, 0, 0}, 3, 3, {-4, -4, 2, 2}},   // middle -1 (truncated), half 1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Describe(c.start));
        GIntRect r = c.start;
        r.ScaleAboutCenter(c.xFactor, c.yFactor);
        EXPECT_EQ(Describe(c.result), Describe(r));
    }
}

TEST(IntRect, ResizeByHandleMovesTheDraggedEdges)
{
    const GIntRect start(10, 10, 20, 20);
    struct Case
    {
        int handle;
        GIntRect result;
    } cases[] = {
        {0, {10, 10, 23, 25}}, {1, {9, 8, 21, 22}},    {2, {10, 10, 20, 25}}, {3, {10, 10, 23, 20}},
        {4, {10, 15, 20, 20}}, {5, {13, 10, 20, 20}},  {6, {13, 10, 20, 25}}, {7, {10, 15, 23, 20}},
        {8, {13, 15, 20, 20}}, {-1, {10, 10, 20, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.handle);
        GIntRect r = start;
        r.ResizeByHandle(3, 5, c.handle);
        EXPECT_EQ(Describe(c.result), Describe(r));
    }
    // No minimum: a rectangle may turn inside out.
    GIntRect r(0, 0, 2, 2);
    r.ResizeByHandle(-5, 0, 3);
    EXPECT_EQ(Describe(GIntRect(0, 0, -3, 2)), Describe(r));
}

TEST(IntRect, TextFormReadsBack)
{
    std::wostringstream out;
    out << GIntRect(10, 20, 300, 400);
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    EXPECT_EQ(L"10" + space + L"20" + space + L"300" + space + L"400", out.str());

    std::wistringstream in(out.str());
    GIntRect read;
    in >> read;
    EXPECT_EQ(GIntRect(10, 20, 300, 400), read);

    // White space of any kind between the numbers; negative edges.
    std::wistringstream loose(L"  -5\t7\n 1200   -3");
    loose >> read;
    EXPECT_EQ(GIntRect(-5, 7, 1200, -3), read);
}

TEST(IntRect, TheSkipPassesOverWhiteSpaceAndQuestionMarks)
{
    const struct
    {
        const wchar_t* text;
        wchar_t next; // 0: the stream has ended
    } cases[] = {
        {L"  ??\n<Element>", L'<'}, {L"<", L'<'}, {L"\t?x", L'x'}, {L"  ??\n", 0}, {L"", 0}, {L"? ?1 ?", L'1'},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.text));
        std::wistringstream in(c.text);
        in >> SkipBlanksAndQuestionMarks;
        if (c.next == 0)
        {
            EXPECT_TRUE(in.eof());
            continue;
        }
        EXPECT_TRUE(in.good());
        EXPECT_EQ(c.next, in.get());
    }
}
