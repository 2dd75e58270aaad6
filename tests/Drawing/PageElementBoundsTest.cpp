// A page element's bounds: the minimum size enforced about the centre, the
// resize-handle size on screens of different density, and non-finite edges
// refused.
#include "AssertionTesting.h"
#include "GDrawing.h"
#include "GXDrawing.h"
#include "GXPageElement.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class Element : public GXPageElement
{
public:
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
    GXPageElement plain;
    double w = 0;
    double h = 0;
    plain.GetMinimumSize(w, h);
    EXPECT_EQ(0.1, w);
    EXPECT_EQ(0.1, h);
}

TEST_F(ScreenDensity, HandleSizeAndScreenLengthsFollowThePixelsPerInch)
{
    GXPageElement element;
    GDrawing::sScreenPixelsPerInch = 72.0;
    EXPECT_DOUBLE_EQ(0.12, element.GetResizeHandleSize());
    GDrawing::sScreenPixelsPerInch = 96.0;
    EXPECT_DOUBLE_EQ(0.09, element.GetResizeHandleSize());
    EXPECT_DOUBLE_EQ(72.0, GXDrawing::ScreenPixelsToPoints(96.0));
    // An unmeasured screen counts as 72 per inch.
    GDrawing::sScreenPixelsPerInch = 0.0;
    EXPECT_DOUBLE_EQ(0.12, element.GetResizeHandleSize());
}

TEST(PageElementBounds, NonFiniteEdgesAreAnInternalError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_ASSERTION(Element().SetXBounds(GRealRect(0, 0, nan, 1)), "GXPageElement::SetXBounds");
    EXPECT_ASSERTION(Element().SetBounds(GRealRect(0, -inf, 1, 1), true), "GXPageElement::SetXBounds");
}
} // namespace
