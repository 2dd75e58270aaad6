// A page element's bounds: the minimum size enforced about the centre, the
// resize-handle size on screens of different density, and non-finite edges
// refused.
#include "GDrawing.h"
#include "GUIObject.h"
#include "GXDrawing.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class Element : public GUIObject
{
public:
    Element() : GUIObject(82, nullptr) {}
    void GetMinimumSize(double& width, double& height) const override
    {
        width = mMinWidth;
        height = mMinHeight;
    }
    double mMinWidth = 1.0;
    double mMinHeight = 0.5;
};

class ScreenDensity : public ::testing::Test
{
protected:
    ScreenDensity() : mSaved(GDrawing::sScreenPixelsPerInch) {}
    ~ScreenDensity() override { GDrawing::sScreenPixelsPerInch = mSaved; }
    double mSaved;
};

TEST(PageElementBounds, SetBoundsNormalisesAndGrowsToTheMinimumAboutTheCentre)
{
    const struct
    {
        GRealRect given;
        bool enforce;
        GRealRect expected;
    } cases[] = {
        {{1, 1, 3, 2}, true, {1, 1, 3, 2}},             // large enough
        {{3, 2, 1, 1}, false, {1, 1, 3, 2}},            // inverted: normalised
        {{2, 2, 2.4, 2.1}, true, {1.7, 1.8, 2.7, 2.3}}, // both too small
        {{2, 2, 2.4, 4}, true, {1.7, 2, 2.7, 4}},       // only the width
        {{2, 2, 2.4, 2.1}, false, {2, 2, 2.4, 2.1}},    // not enforced
        {{2.4, 2.1, 2, 2}, true, {1.7, 1.8, 2.7, 2.3}}, // inverted and small
    };
    for (const auto& c : cases)
    {
        Element element;
        element.SetBounds(c.given, c.enforce);
        const GRealRect r = element.GetXBounds();
        EXPECT_NEAR(c.expected.left, r.left, 1e-12);
        EXPECT_NEAR(c.expected.top, r.top, 1e-12);
        EXPECT_NEAR(c.expected.right, r.right, 1e-12);
        EXPECT_NEAR(c.expected.bottom, r.bottom, 1e-12);
        EXPECT_TRUE(element.IsContentDirty());
    }
    // The base minimum is 0.1 by 0.1.
    GUIObject plain(82, nullptr);
    double w = 0;
    double h = 0;
    plain.GetMinimumSize(w, h);
    EXPECT_EQ(0.1, w);
    EXPECT_EQ(0.1, h);
}

TEST_F(ScreenDensity, HandleSizeAndScreenLengthsFollowThePixelsPerInch)
{
    GUIObject element(82, nullptr);
    GDrawing::sScreenPixelsPerInch = 72.0;
    EXPECT_DOUBLE_EQ(0.12, element.GetHandleSize());
    GDrawing::sScreenPixelsPerInch = 96.0;
    EXPECT_DOUBLE_EQ(0.09, element.GetHandleSize());
    EXPECT_DOUBLE_EQ(72.0, GXDrawing::ScreenPixelsToPoints(96.0));
    // An unmeasured screen counts as 72 per inch.
    GDrawing::sScreenPixelsPerInch = 0.0;
    EXPECT_DOUBLE_EQ(0.12, element.GetHandleSize());
}

// Mouse arithmetic and other subsystems can hand over such edges: the
// element keeps its place.
TEST(PageElementBounds, NonFiniteEdgesLeaveTheBoundsUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const GRealRect refused[] = {{0, 0, nan, 1}, {0, -inf, 1, 1}, {inf, 0, 1, 1}, {0, 0, 1, -inf}};
    for (const GRealRect& edges : refused)
    {
        Element element;
        element.SetXBounds(GRealRect(1, 1, 2, 2));
        element.SetContentDirty(false);
        element.SetXBounds(edges);
        element.SetBounds(edges, true);
        EXPECT_EQ(GRealRect(1, 1, 2, 2), element.GetXBounds());
        EXPECT_FALSE(element.IsContentDirty());
    }
}
} // namespace
