// The floating-window base: showing and hiding only when needed, the
// messages, enabling, and placing the window with a fixed size and on the
// screen; a window whose platform window was never made does nothing.
#include "CWinDataBrowserDlg.h"
#include "CWinFloatingDlg.h"
#include "CWinTarn.h"
#include "CWinVideoSyncWindowDlg.h"
#include "GDrawing.h"
#include "GUtilityWindow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace
{
GIntRect Rect(int left, int top, int right, int bottom)
{
    GIntRect rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

// Rectangles are compared as text, so a mismatch prints the four edges of both, such as "(10, 20,
// 110, 220)", and GIntRect needs neither an equality nor a stream operator.
std::string Describe(const GIntRect& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

#define EXPECT_RECT(expected, actual) EXPECT_EQ(Describe(expected), Describe(actual))

// A utility window that makes its floating dialog when asked to and counts
// the platform's show and hide calls.
class FloatingWindow : public GUtilityWindow
{
public:
    FloatingWindow() : GUtilityWindow(10, nullptr) {}
    // Frees the dialog OSInitialize made; a window that never ran it deletes a null pointer, which
    // does nothing. OSInitialize overwrites the pointer, so call it at most once per window.
    ~FloatingWindow() override { delete mPlatformWindow; }
    bool OSInitialize() override
    {
        mPlatformWindow = new CWinVideoSyncWindowDlg();
        return true;
    }
    void OSShow() override
    {
        // Counted before the base class does the real work, so the dialog still appears and
        // isVisible can be checked next to the count.
        ++mShows;
        GUtilityWindow::OSShow();
    }
    void OSHide() override
    {
        ++mHides;
        GUtilityWindow::OSHide();
    }
    int mShows = 0;
    int mHides = 0;
};

TEST(UtilityWindow, WithoutAPlatformWindowNothingHappens)
{
    FloatingWindow window;
    EXPECT_EQ(10, window.GetID());
    for (int message : {164, 165, 166, 167, 168, 171, 338, 575, 576, 900})
        EXPECT_EQ(0, window.Message(message, nullptr)) << message;
    window.ActivateAndShow();
    window.Enable();
    window.SetBounds(Rect(10, 20, 110, 220));
    EXPECT_FALSE(window.OSIsVisible());
    // The expected rectangle is a default one, not the one just given to SetBounds: without a
    // dialog there is nothing to keep it in.
    EXPECT_RECT(GIntRect(), window.GetBounds());
    EXPECT_EQ(nullptr, window.GetPlatformWindow());
}

TEST(UtilityWindow, ShowsAndHidesOnlyWhenNeeded)
{
    FloatingWindow window;
    window.OSInitialize();
    CWinFloatingDlg* dialog = window.GetPlatformWindow();
    struct Step
    {
        const char* what;
        int message;
        bool visible;
        int shows;
        int hides;
    };
    // The steps run in order on one window and the counts add up. 166 on the hidden window makes
    // the second show, and 166 again makes the second hide.
    const Step steps[] = {
        {"show", 164, true, 1, 0},
        {"show when shown", 575, true, 1, 0},
        {"activate does nothing", 167, true, 1, 0},
        {"deactivate does nothing", 168, true, 1, 0},
        {"update the activation", 171, true, 1, 0},
        {"update the controls", 338, true, 1, 0},
        {"hide", 165, false, 1, 1},
        {"hide when hidden", 576, false, 1, 1},
        {"toggle", 166, true, 2, 1},
        {"toggle back", 166, false, 2, 2},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(0, window.Message(s.message, nullptr));
        EXPECT_EQ(s.visible, window.OSIsVisible());
        EXPECT_EQ(s.visible, dialog->isVisible());
        EXPECT_EQ(s.shows, window.mShows);
        EXPECT_EQ(s.hides, window.mHides);
    }
    window.Show();
    window.ActivateAndShow();
    // The table ends with the window hidden after two shows. These two calls add two more,
    // although the window is already visible at the second.
    EXPECT_EQ(4, window.mShows);

    window.Disable();
    EXPECT_FALSE(dialog->isEnabled());
    window.Enable();
    EXPECT_TRUE(dialog->isEnabled());
}

TEST(UtilityWindow, RectanglesArePulledBackOntoTheScreen)
{
    FloatingWindow window;
    const GIntRect screen = GDrawing::OSGetScreenRect();
    // The cases use r and b as the width and height of the screen as well as its edges, which
    // holds only with the origin at 0, 0.
    ASSERT_EQ(0, screen.left);
    ASSERT_EQ(0, screen.top);
    const int b = screen.bottom;
    const int r = screen.right;
    struct Case
    {
        const char* what;
        GIntRect asked;
        GIntRect placed;
    };
    // Passing the right or bottom edge moves a rectangle without resizing it: "past the bottom" is
    // 40 high and goes up by 30, to end at b. In the last two cases the moved top or left would
    // lie below INT_MIN and stops there.
    const Case cases[] = {
        {"at the top left corner", Rect(0, 0, 100, 50), Rect(0, 0, 100, 50)},
        {"inside", Rect(10, 20, r - 1, b - 1), Rect(10, 20, r - 1, b - 1)},
        {"reaching the bottom row", Rect(10, b - 40, 110, b), Rect(10, b - 40, 110, b)},
        {"past the bottom", Rect(10, b - 10, 110, b + 30), Rect(10, b - 40, 110, b)},
        {"past the right", Rect(r - 50, 5, r + 50, 55), Rect(r - 100, 5, r, 55)},
        {"past both", Rect(r, b, r + 20, b + 10), Rect(r - 20, b - 10, r, b)},
        {"above and left stay", Rect(-50, -20, 50, 30), Rect(-50, -20, 50, 30)},
        {"larger than the screen", Rect(0, 0, r + 101, b + 1), Rect(-101, -1, r, b)},
        {"taller than an int spans", Rect(0, -2000000000, 0, INT_MAX), Rect(0, INT_MIN, 0, b)},
        {"wider than an int spans", Rect(INT_MIN, 0, INT_MAX, 10), Rect(INT_MIN, 0, r, 10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // No dialog has been made yet, so the placing must work from the screen and the asked
        // rectangle alone.
        EXPECT_RECT(c.placed, window.ConstrainBounds(c.asked));
    }

    // A real window given such a rectangle takes a size it can have.
    window.OSInitialize();
    window.SetBounds(Rect(INT_MIN, 0, INT_MAX, 10));
    const GIntRect placed = window.GetBounds();
    // Subtracted in 64 bits, because right minus left overflows an int if the window kept an edge
    // near INT_MIN.
    const std::int64_t width = std::int64_t(placed.right) - placed.left;
    EXPECT_GE(width, 0);
    EXPECT_LE(width, QWIDGETSIZE_MAX);
}

TEST(UtilityWindow, AWindowOfFixedSizeKeepsIt)
{
    FloatingWindow window;
    window.OSInitialize();
    window.SetBounds(Rect(10, 20, 210, 120));
    EXPECT_RECT(Rect(10, 20, 210, 120), window.GetBounds());
    EXPECT_TRUE(window.IsResizable());

    // The size is frozen as it stands now, 200 by 100. From here on only the left and top of a
    // rectangle count: (50, 60, 70, 61) becomes (50, 60, 250, 160).
    window.SetResizable(false);
    EXPECT_FALSE(window.IsResizable());
    EXPECT_RECT(Rect(50, 60, 250, 160), window.ConstrainBounds(Rect(50, 60, 70, 61)));
    window.SetBounds(Rect(30, 40, 1000, 1000));
    EXPECT_RECT(Rect(30, 40, 230, 140), window.GetBounds());
}

TEST(UtilityWindow, FloatingDialogsAreNeverOpenModalDialogs)
{
    CWinTarn* app = CWinTarn::GetApp();
    // The application object outlives this test, so the count is compared with its value on entry
    // and not with 0.
    const int open = app->GetDialogIDCount();
    {
        // The inner block destroys the dialog before the last check, so that closing it is seen to
        // leave the count alone too.
        CWinDataBrowserDlg dialog;
        EXPECT_EQ(open, app->GetDialogIDCount());
        dialog.ShowFloatingWindow();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isModal());
    }
    EXPECT_EQ(open, app->GetDialogIDCount());
}
} // namespace
