// The progress monitor: its estimate, its window and the main frame it may
// disable while it exists.
#include "CWinProgressDlg.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GProgressMonitor.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <memory>

namespace
{
// Checks the progress monitor from its arithmetic up to its window and the main frame. Texts,
// maximum and value are set on the monitor and then looked for in the window after Show and
// Update. The cases about the window and the frame first turn the user interface on with a guard
// object, declared ahead of the monitor so that it outlives it. A main window model with a fixed
// client rectangle gives the centring case known numbers.
class FixedMainWindow : public GMainWindow
{
public:
    explicit FixedMainWindow(GStdObject* parent) : GMainWindow(parent) {}
    GIntRect OSGetClientRect() override { return GIntRect(200, 100, 1000, 700); }
};

// The tests run without user interface; these cases turn it on.
class ScopedUserInterface
{
public:
    // The old setting is read before the body changes it, so the destructor puts back what was
    // there.
    ScopedUserInterface() : mWas(CWinTarn::GetApp()->IsUIEnabled())
    {
        CWinTarn::GetApp()->SetUIEnabled(true);
    }
    ~ScopedUserInterface() { CWinTarn::GetApp()->SetUIEnabled(mWas); }

private:
    bool mWas;
};

// Makes only the main-window model, one with a fixed client rectangle.
class FixedMainWindowOnly : public TopLevelObjects
{
public:
    FixedMainWindowOnly() : TopLevelObjects(kNone) {}
    GMainWindow* CreateMainWindow(GApplicationBrain& brain) const override
    {
        return new FixedMainWindow(&brain);
    }
};

class BrainWithMainWindow : public GApplicationBrain
{
public:
    BrainWithMainWindow() : GApplicationBrain(FixedMainWindowOnly()) {}
};
} // namespace

TEST(ProgressMonitor, EstimatesTheRemainingTimeFromTheTimeSpent)
{
    // The expected seconds follow elapsed x (maximum - value) / value, cut to whole seconds: 10 s
    // at 25 of 100 gives 10 x 75 / 25 = 30, and 5.999 s at 1 of 2 gives 5. A value of 0 gives the
    // same as 1 would, and one past the maximum goes negative: 10 x -100 / 200 = -5.
    struct Case
    {
        unsigned elapsedMs, value;
        int maximum, seconds;
    } cases[] = {
        {10000, 50, 100, 10}, {10000, 25, 100, 30}, {10000, 100, 100, 0},  {1000, 0, 100, 99},
        {0, 0, 100, 0},       {5999, 1, 2, 5},      {10000, 200, 100, -5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.seconds, GProgressMonitor::EstimateSecondsRemaining(c.elapsedMs, c.value, c.maximum))
            << c.elapsedMs << " ms, " << c.value << " of " << c.maximum;
    EXPECT_EQ(L"", GProgressMonitor::FormatTimeRemaining(42));
}

TEST(ProgressMonitor, TheFirstValueStartsTheClock)
{
    GProgressMonitor monitor(false);
    EXPECT_EQ(100, monitor.mMaximum);
    EXPECT_EQ(0u, monitor.GetStartTime());
    monitor.SetValue(5);
    std::uint32_t start = monitor.GetStartTime();
    // A later value must not move the start time, or the estimate would lose the time already
    // spent.
    monitor.SetValue(9);
    EXPECT_EQ(start, monitor.GetStartTime());
    EXPECT_EQ(9u, monitor.GetValue());
    EXPECT_GE(monitor.GetSecondsRemaining(), 0);
}

TEST(ProgressMonitor, TheWindowShowsTextsAndPercent)
{
    ScopedUserInterface ui;
    GProgressMonitor monitor(false);
    CWinProgressDlg* window = monitor.GetWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(window->isVisible());
    monitor.mHeading = L"Opening \x201CRun 1\x201D";
    monitor.mDetail = L"DataColumn";
    monitor.mMaximum = 3;
    monitor.OSSetMaximum();
    monitor.Show();
    monitor.SetValue(1);
    monitor.Update();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QString::fromStdWString(L"Opening \x201CRun 1\x201D"), window->GetHeadingText());
    EXPECT_EQ(QString("DataColumn"), window->GetDetailText());
    // 1 of 3 is 33.3 percent, cut to 33.
    EXPECT_EQ(33, window->GetBarPosition());
    monitor.mMaximum = 4000000;
    monitor.OSSetMaximum();
    monitor.SetValue(3000000);
    monitor.Update();
    EXPECT_EQ(75, window->GetBarPosition()) << "no overflow in value x 100";
    monitor.Hide();
    EXPECT_TRUE(window->isVisible()) << "the window stays until the monitor is deleted";
}

TEST(ProgressMonitor, IsCentredOverTheMainView)
{
    ScopedUserInterface ui;
    BrainWithMainWindow brain;
    GProgressMonitor monitor(false);
    CWinProgressDlg* window = monitor.GetWindow();
    ASSERT_NE(nullptr, window);
    // The rectangle's corners are (200, 100) and (1000, 700), so its centre is (600, 400).
    EXPECT_EQ(600 - window->width() / 2, window->x());
    EXPECT_EQ(400 - window->height() / 2, window->y());
}

TEST(ProgressMonitor, NeverShowsAWindowWithoutUserInterface)
{
    ASSERT_FALSE(CWinTarn::GetApp()->IsUIEnabled());
    GProgressMonitor monitor(false);
    EXPECT_EQ(nullptr, monitor.GetWindow());
    monitor.mHeading = L"Opening";
    monitor.Show();
    monitor.SetValue(10);
    monitor.Update();
    EXPECT_EQ(10u, monitor.GetValue());
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(nullptr, dynamic_cast<CWinProgressDlg*>(widget));
}

TEST(ProgressMonitor, DisablesTheMainFrameWhileItExists)
{
    ScopedUserInterface ui;
    QMainWindow frame;
    {
        GProgressMonitor monitor(true);
        // The frame is not handed to the monitor, which has to find it by itself. The inner block
        // ends the monitor's life, and that alone enables the frame again.
        EXPECT_FALSE(frame.isEnabled());
    }
    EXPECT_TRUE(frame.isEnabled());
    {
        GProgressMonitor monitor(false);
        EXPECT_TRUE(frame.isEnabled());
    }
}
