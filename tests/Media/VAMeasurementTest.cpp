// Video analysis measures what is in the movie. A generated movie of a
// projectile (a ball on x = 1.0 t m, y = 3.0 t - 1.0 t^2 m, 150 pixels to the
// metre, two dots 150 pixels apart for the scale) is inserted on the page
// and analysed through the page's own mouse path, at screen points found in
// the drawn page as a user finds them: the ball's and the dots' centres in
// the picture. The values must be those of the movie, and every mark, the
// origin and the scale line must stay on the movie pixel they were set on
// through undo and redo, saving and opening, and a resize.
#include "MovieFixture.h"

#include "CPainterDC.h"
#include "CWinFileDialogs.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GXControl.h"
#include "GXMouseEvent.h"
#include "GXMovieController.h"
#include "GUIDigitalMeter.h"
#include "GUIGraphCartesian.h"
#include "GUIQuickTimePicture.h"
#include "GXTraceCache.h"
#include "GXVAController.h"
#include "SMovieOptions.h"
#include "SNewPictureInfo.h"
#include "STracePair.h"
#include "SVAScaleOptions.h"
#include "TestFolder.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace MovieFixtures::Projectile;
// Half a movie pixel, in metres.
constexpr double kHalfPixel = 0.5 / kPixelsPerMetre;
// Frames marked.
constexpr int kMarked = 23;
// The view of the program's window, whose page window shows the 12 by 9
// inch page at 288 screen pixels an inch: a movie at its natural size (72
// pixels an inch), its strips beside it, has four screen pixels to each of
// its own. The spots'
// centres are found to a tenth of a movie pixel, and a click, at a whole
// screen pixel, lands within an eighth of one; the scale line, whose ends
// are a whole number of screen pixels apart, is as long as its dots are.
constexpr int kViewWidth = 3456;
constexpr int kViewHeight = 2592;

double TrueX(double t)
{
    return X(t);
}
double TrueY(double t)
{
    return Y(t);
}

// A bright spot of the drawn page, device pixels (pixel centres at n + 0.5).
struct Spot
{
    GRealPoint centre;
    int pixels = 0;
};

// The spots of the drawn page.
struct Sighting
{
    GRealPoint ball;
    GRealPoint dots[2];
    bool found = false;
};

// The bright spots inside the area, by their brightness-weighted centres.
Sighting FindSpots(const QImage& image, const QRect& area)
{
    const QRect region = area & image.rect();
    const int width = region.width();
    const int height = region.height();
    // The region's brightness, row by row.
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
    {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(region.top() + y)) + region.left();
        for (int x = 0; x < width; ++x)
            grey[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(qGray(line[x]));
    }
    auto at = [&grey, width](int x, int y) { return static_cast<int>(grey[static_cast<std::size_t>(y) * width + x]); };
    std::vector<bool> seen(grey.size(), false);
    std::vector<Spot> spots;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::size_t start = static_cast<std::size_t>(y) * width + x;
            if (grey[start] <= 128 || seen[start])
                continue;
            // One spot: its pixels, then its centre over a border of two
            // pixels around them (the soft edge below the threshold).
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[start] = true;
            int left = x, right = x, top = y, bottom = y;
            int count = 0;
            while (!stack.empty())
            {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++count;
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
                const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& q : next)
                {
                    if (q[0] < 0 || q[1] < 0 || q[0] >= width || q[1] >= height)
                        continue;
                    const std::size_t index = static_cast<std::size_t>(q[1]) * width + q[0];
                    if (grey[index] <= 128 || seen[index])
                        continue;
                    seen[index] = true;
                    stack.push_back({q[0], q[1]});
                }
            }
            double sum = 0.0;
            double sx = 0.0;
            double sy = 0.0;
            for (int v = std::max(0, top - 2); v <= std::min(height - 1, bottom + 2); ++v)
                for (int u = std::max(0, left - 2); u <= std::min(width - 1, right + 2); ++u)
                {
                    const double weight = std::max(0, at(u, v) - 110);
                    sum += weight;
                    sx += weight * (region.left() + u + 0.5);
                    sy += weight * (region.top() + v + 0.5);
                }
            if (sum > 0.0)
                spots.push_back(Spot{GRealPoint(sx / sum, sy / sum), count});
        }
    std::erase_if(spots, [](const Spot& spot) { return spot.pixels < 8; });
    Sighting sighting;
    if (spots.size() != 3)
        return sighting;
    // The dots are the two lowest, the ball the other.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.centre.y < b.centre.y; });
    sighting.ball = spots[0].centre;
    sighting.dots[0] = spots[1].centre.x < spots[2].centre.x ? spots[1].centre : spots[2].centre;
    sighting.dots[1] = spots[1].centre.x < spots[2].centre.x ? spots[2].centre : spots[1].centre;
    sighting.found = true;
    return sighting;
}

double Distance(const GRealPoint& a, const GRealPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class VAMeasurement : public MovieFixture
{
protected:
    VAMeasurement()
    {
        // The program has started: its page windows take the mouse.
        CWinTarn::GetApp()->SetInitialised(true);
        mPage->SetXBounds(GRealRect(0.0, 0.0, 12.0, 9.0));
        ResizeView(kViewWidth, kViewHeight);
        Repaint();
        mPath = Movie("projectile.mp4", Spec());
    }
    ~VAMeasurement() override
    {
        CWinFileDialogs::SetAnswerer(nullptr);
        CWinTarn::GetApp()->SetInitialised(false);
    }

    // The user resizes the program's window until its view is the size
    // given; the view fits the page windows into it. The frame is not shown,
    // so its layout and resize events are delivered as showing it would.
    void ResizeView(int width, int height)
    {
        for (int attempt = 0; attempt < 3 && (mView->width() != width || mView->height() != height); ++attempt)
        {
            mFrame->resize(mFrame->width() + width - mView->width(), mFrame->height() + height - mView->height());
            if (QLayout* layout = mFrame->layout())
                layout->activate();
            for (QWidget* widget : {static_cast<QWidget*>(mFrame.get()), static_cast<QWidget*>(mView)})
            {
                if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
                    continue;
                QResizeEvent event(widget->size(), QSize());
                QCoreApplication::sendEvent(widget, &event);
                widget->setAttribute(Qt::WA_PendingResizeEvent, false);
            }
        }
        ASSERT_EQ(QSize(width, height), mView->size());
    }

    // The current page's window, as the view placed it.
    QWidget* PageWindow()
    {
        CWinXPage* window = CurrentPage()->OSGetWindow();
        return window ? window->GetWindow() : nullptr;
    }
    // The screen pixels an inch of the page as its window shows it.
    double WindowPerInch()
    {
        QWidget* window = PageWindow();
        return window ? window->width() / CurrentPage()->GetXBounds().Width() : 0.0;
    }
    // The page window paints, as it does whenever it is shown changed: the
    // page lays its objects out at the window's scale.
    void Repaint()
    {
        QWidget* window = PageWindow();
        ASSERT_NE(nullptr, window);
        ASSERT_FALSE(window->grab().isNull());
    }

    GPage* CurrentPage() { return mBrain.GetCurrentPage(); }

    // The document's movie (objects are made anew by undo and by opening),
    // its page made the current one, as the user turns to it.
    GUIQuickTimeMovie* TheMovie()
    {
        const std::vector<int> ids = Document().GetObjectIDsOfType(74);
        if (ids.size() != 1)
            return nullptr;
        auto* movie = dynamic_cast<GUIQuickTimeMovie*>(GStdObject::GetObjectPtrFromID(ids[0]));
        if (movie && movie->GetParent() != CurrentPage())
            Document().SetCurrentPageIndex(Document().GetChildIndexFromID(movie->GetParent()->GetID()), false);
        return movie;
    }

    // Insert > Movie, the file chosen in the dialog.
    GUIQuickTimeMovie* InsertMovie()
    {
        CWinFileDialogs::SetAnswerer(
            [this](const CWinFileDialogs::Request&, std::wstring* chosen)
            {
                *chosen = mPath;
                return true;
            });
        CurrentPage()->OnInsertObject(402, nullptr);
        CWinFileDialogs::SetAnswerer(nullptr);
        return TheMovie();
    }

    // Draws the page's movie (or picture) at the frame of its time value
    // into a picture of the whole page at `perInch` pixels an inch, as the
    // screen shows it: with the analysis drawn over the frame, or the frame
    // alone.
    QImage Draw(GUIQuickTime* movie, double perInch, bool overlay)
    {
        GPage* page = CurrentPage();
        const GRealRect bounds = page->GetXBounds();
        QImage image(static_cast<int>(std::lround(bounds.Width() * perInch)),
                     static_cast<int>(std::lround(bounds.Height() * perInch)), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        CPainterDC device(&painter);
        // The page's own mapping (its window's) stays.
        GXDrawingContext& context = page->GetDrawingContext();
        context.Save();
        context.SetTransformation(bounds, GRealRect(0.0, 0.0, image.width(), image.height()));
        context.mDeviceContext = &device;
        const GRealRect at = movie->GetXBounds();
        context.mOriginOffset = GRealPoint(at.left, at.top);
        movie->XDrawSelf(&context);
        if (overlay)
            movie->XDrawAfterCachedBitmap(&context);
        context.Restore();
        painter.end();
        mPerInch = perInch;
        return image;
    }

    // The spots of the frame shown, inside the drawn frame, in the pixels
    // of the page window.
    Sighting Look(GUIQuickTime* movie)
    {
        // The page window paints; the spots are found in the frame drawn at
        // the window's scale without the marks over it.
        Repaint();
        const double perInch = WindowPerInch();
        const QImage image = Draw(movie, perInch, false);
        const GRealRect content = movie->LocalToPage(movie->GetFrameRect());
        const GRealRect page = CurrentPage()->GetXBounds();
        const QRect area(static_cast<int>((content.left - page.left) * perInch),
                         static_cast<int>((content.top - page.top) * perInch),
                         static_cast<int>(content.Width() * perInch), static_cast<int>(content.Height() * perInch));
        return FindSpots(image, area);
    }

    // A device point of the last drawing on the page, and back.
    GRealPoint PagePoint(const GRealPoint& device) const
    {
        const GRealRect page = mBrain.GetCurrentPage()->GetXBounds();
        return GRealPoint(page.left + device.x / mPerInch, page.top + device.y / mPerInch);
    }
    GRealPoint DevicePoint(const GRealPoint& pagePoint) const
    {
        const GRealRect page = mBrain.GetCurrentPage()->GetXBounds();
        return GRealPoint((pagePoint.x - page.left) * mPerInch, (pagePoint.y - page.top) * mPerInch);
    }

    // The mouse as the user moves it over the page window: at the window's
    // pixel under the page point, into the window, which finds the object
    // under it (or the one holding the mouse) and hands the event through
    // the page.
    void Mouse(const GRealPoint& pagePoint, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* window = PageWindow();
        ASSERT_NE(nullptr, window);
        const GRealRect page = CurrentPage()->GetXBounds();
        const QPointF at(std::round((pagePoint.x - page.left) * window->width() / page.Width()),
                         std::round((pagePoint.y - page.top) * window->height() / page.Height()));
        QMouseEvent event(type, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
    void Click(const GRealPoint& pagePoint)
    {
        Mouse(pagePoint, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        Mouse(pagePoint, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
    void Drag(const GRealPoint& from, const GRealPoint& to)
    {
        Mouse(from, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        Mouse(GRealPoint((from.x + to.x) / 2, (from.y + to.y) / 2), QEvent::MouseMove, Qt::NoButton,
              Qt::LeftButton);
        Mouse(to, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        Mouse(to, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
    // A button of a control set, clicked where the page window shows it
    // now: at its middle, or left of the middle where the selected object's
    // resize handle covers that.
    void ClickControl(GUIQuickTime* movie, GXController* set, std::int32_t id)
    {
        ASSERT_NE(nullptr, set);
        Repaint();
        set->PositionControls();
        GXControl* control = set->GetControl(id);
        ASSERT_NE(nullptr, control);
        Click(movie->LocalToPage(UncoveredPointOf(*movie, control->GetBounds())));
    }
    static GRealPoint UncoveredPointOf(const GUIQuickTime& media, const GRealRect& control)
    {
        const double y = (control.top + control.bottom) / 2;
        for (const double fx : {0.5, 0.3, 0.15})
        {
            const GRealPoint at(control.left + fx * control.Width(), y);
            if (media.FindAreaAt(at).rfind(L"GXE_Resize", 0) != 0)
                return at;
        }
        return GRealPoint(control.left + 0.15 * control.Width(), y);
    }

    void ShowFrame(GUIQuickTimeMovie* movie, int n)
    {
        movie->SetCurrentTimeValue(movie->timeScale * TimeOfFrame(n) / movie->GetTimeFactor());
    }

    // The analysis's marks: time, x and y of every marked row.
    struct Mark
    {
        double t;
        double x;
        double y;
        int row;
    };
    static std::vector<Mark> Marks(const GUIQuickTimeMovie* movie)
    {
        std::vector<Mark> marks;
        if (movie->videoAnalysis.data.pointSeries.empty())
            return marks;
        const SVAPointSeries& s = movie->videoAnalysis.data.pointSeries.front();
        auto* time = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(s.baseColumnID));
        auto* x = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(s.xColumnID));
        auto* y = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(s.yColumnID));
        if (!time || !x || !y)
            return marks;
        for (std::uint32_t row = 0; row < time->GetNumCells(); ++row)
        {
            Mark mark{0.0, 0.0, 0.0, static_cast<int>(row)};
            if (time->GetValue(row, mark.t, true) && x->GetValue(row, mark.x, true) && y->GetValue(row, mark.y, true))
                marks.push_back(mark);
        }
        return marks;
    }

    // Marks the movie as a student does: origin on the ball of frame 0, the
    // scale line from dot to dot (1 m), then the ball of each frame.
    void Analyse(GUIQuickTimeMovie* movie, int frames = kMarked)
    {
        ClickControl(movie, movie->movieController, GXMovieController::kAnalysisID);
        ASSERT_NE(nullptr, movie->vaController);
        ShowFrame(movie, 0);
        const Sighting first = Look(movie);
        ASSERT_TRUE(first.found);
        ClickControl(movie, movie->vaController, GXVAController::kSetOriginID);
        Click(PagePoint(first.ball));
        ClickControl(movie, movie->vaController, GXVAController::kSetScaleID);
        {
            ScopedDialogDouble scale(&GDialogs::DoVAScaleDlg,
                                     [](SVAScaleOptions* options)
                                     {
                                         options->value = 1.0;
                                         options->units = L"m";
                                         return true;
                                     });
            Drag(PagePoint(first.dots[0]), PagePoint(first.dots[1]));
            ASSERT_EQ(1, scale.Calls());
        }
        ClickControl(movie, movie->vaController, GXVAController::kAddPointID);
        ASSERT_EQ(kVAModeAddPoint, movie->videoAnalysis.data.mode);
        for (int n = 0; n < frames; ++n)
        {
            ASSERT_EQ(n, movie->GetCurrentFrameIndex());
            const Sighting seen = Look(movie);
            ASSERT_TRUE(seen.found) << n;
            Click(PagePoint(seen.ball));
        }
    }

    // Every mark reads the movie's values to half a movie pixel.
    static void ExpectTrueValues(const GUIQuickTimeMovie* movie, std::size_t count)
    {
        const std::vector<Mark> marks = Marks(movie);
        ASSERT_EQ(count, marks.size());
        for (std::size_t i = 0; i < marks.size(); ++i)
        {
            EXPECT_NEAR(TimeOfFrame(static_cast<int>(i)), marks[i].t, 1e-9) << i;
            EXPECT_NEAR(TrueX(marks[i].t), marks[i].x, kHalfPixel) << i;
            EXPECT_NEAR(TrueY(marks[i].t), marks[i].y, kHalfPixel) << i;
        }
    }

    // The acceleration of a quadratic least-squares fit of y against time.
    static double FittedAcceleration(const std::vector<Mark>& marks)
    {
        // Normal equations of y = A t^2 + B t + C.
        double s[5] = {0, 0, 0, 0, 0};
        double r[3] = {0, 0, 0};
        for (const Mark& m : marks)
        {
            double p = 1.0;
            for (int k = 0; k < 5; ++k)
            {
                s[k] += p;
                if (k < 3)
                    r[k] += p * m.y;
                p *= m.t;
            }
        }
        // [s4 s3 s2; s3 s2 s1; s2 s1 s0] (A B C) = (r2 r1 r0), by Cramer's rule.
        const double m[3][3] = {{s[4], s[3], s[2]}, {s[3], s[2], s[1]}, {s[2], s[1], s[0]}};
        const double v[3] = {r[2], r[1], r[0]};
        auto det = [](const double a[3][3])
        {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                   a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        double a[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                a[i][j] = j == 0 ? v[i] : m[i][j];
        return 2.0 * det(a) / det(m);
    }

    // Everything the analysis set on the picture stays on the movie pixel it
    // was set on: each mark on its frame's ball, the origin on the first
    // ball, the scale line's ends on the dots. Checked in the drawn page, to
    // half a movie pixel.
    void ExpectOnThePicture(GUIQuickTimeMovie* movie, const char* when)
    {
        SCOPED_TRACE(when);
        const GVideoAnalysis& va = movie->videoAnalysis;
        ShowFrame(movie, 0);
        const Sighting first = Look(movie);
        ASSERT_TRUE(first.found);
        // Half a movie pixel on the screen: half the dots' distance over the
        // pixels between them.
        const double half = 0.5 * Distance(first.dots[0], first.dots[1]) / kPixelsPerMetre;
        const GRealPoint k = movie->GetContentOrigin();
        const GRealPoint origin = DevicePoint(movie->LocalToPage(
            GRealPoint(k.x + va.data.origin.x, k.y + va.data.origin.y)));
        EXPECT_LT(Distance(first.ball, origin), half) << "the origin";
        for (int end = 0; end < 2; ++end)
        {
            const GRealPoint local = end == 0 ? va.data.scaleStartPoint : va.data.scaleEndPoint;
            const GRealPoint at = DevicePoint(movie->LocalToPage(GRealPoint(k.x + local.x, k.y + local.y)));
            EXPECT_LT(Distance(first.dots[end], at), half) << "scale line end " << end;
        }
        // Every fifth mark and the last (the values of all are checked
        // against the movie's by ExpectTrueValues).
        const std::vector<Mark> marks = Marks(movie);
        for (std::size_t i = 0; i < marks.size(); ++i)
        {
            if (i % 5 != 0 && i + 1 != marks.size())
                continue;
            const Mark& mark = marks[i];
            const int n = static_cast<int>(std::lround(mark.t * kRate));
            ShowFrame(movie, n);
            const Sighting seen = Look(movie);
            ASSERT_TRUE(seen.found) << n;
            const GRealPoint local = va.ConvertVAPointMovieToPage(va.data.origin, va.data.pixelDistance,
                                                                 va.data.actualDistance, va.data.rotationAngle,
                                                                 GRealPoint(mark.x, mark.y));
            EXPECT_LT(Distance(seen.ball, DevicePoint(movie->LocalToPage(local))), half) << "mark of frame " << n;
        }
    }

    bool SaveAndOpen(const std::wstring& path)
    {
        GFileRef file(path, 0);
        Document().SetFileRef(file);
        if (!Document().DoSaveCurrentFile(0, false, nullptr, L"", false, true))
            return false;
        ScopedDialogDouble keep(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 1; });
        return Document().OpenFile(&file, false, L"", false);
    }

    std::wstring mPath;
    double mPerInch = 0.0;
};

// What the graph plots (from its traces' drawing, not from the columns),
// and what its columns hold at the rows plotted.
struct Plotted
{
    std::vector<GRealPoint> drawn;
    std::vector<GRealPoint> held;
};

Plotted PlotOf(GUIGraphCartesian* graph, GXDrawingContext& context)
{
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC device(&painter);
    context.mDeviceContext = &device;
    const GRealRect at = graph->GetXBounds();
    context.mOriginOffset = GRealPoint(at.left, at.top);
    graph->ResizeElementAreas(&context);
    graph->XDrawSelf(&context);
    context.mOriginOffset = GRealPoint();
    context.mDeviceContext = nullptr;
    painter.end();
    Plotted plotted;
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    for (const STracePair& pair : pairs)
    {
        const GXTraceCache* cache = graph->GetTraceCaches().FindCache(pair);
        auto* base = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(pair.baseColumnID));
        auto* trace = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(pair.traceID));
        if (!cache || !base || !trace)
            continue;
        for (std::size_t i = 0; i < cache->dataPoints.size() && i < cache->rows.size(); ++i)
        {
            plotted.drawn.push_back(cache->dataPoints[i]);
            const auto row = static_cast<std::uint32_t>(cache->rows[i]);
            plotted.held.push_back(GRealPoint(base->GetValueAt(row), trace->GetValueAt(row)));
        }
    }
    return plotted;
}

TEST_F(VAMeasurement, TheGraphPlotsTheNewValuesAfterARotationARateTheOriginOrTheScaleChanges)
{
    GUIQuickTimeMovie* movie = InsertMovie();
    ASSERT_NE(nullptr, movie);
    Analyse(movie, 6);
    auto* graph = dynamic_cast<GUIGraphCartesian*>(
        CurrentPage()->GetDeepChildPtrFromID(movie->videoAnalysis.data.graphID));
    ASSERT_NE(nullptr, graph);
    GXDrawingContext& context = CurrentPage()->GetDrawingContext();
    Plotted before = PlotOf(graph, context);
    ASSERT_EQ(12u, before.drawn.size()) << "x and y of six marks";
    // Meters that follow the time and the Y column: they hear of a change
    // only from a column that names itself.
    const SVAPointSeries& series = movie->videoAnalysis.data.pointSeries.at(0);
    struct Follower
    {
        GUIDigitalMeter* meter;
        int column;
        double shown;
    };
    std::vector<Follower> meters;
    for (const int column : {series.baseColumnID, series.yColumnID})
    {
        ASSERT_EQ(0, CurrentPage()->OnInsertObject(404, nullptr));
        const std::vector<int> ids = CurrentPage()->GetObjectIDsOfType(76);
        ASSERT_EQ(meters.size() + 1, ids.size());
        auto* meter = dynamic_cast<GUIDigitalMeter*>(CurrentPage()->GetChildPtrFromID(ids.back()));
        ASSERT_NE(nullptr, meter);
        meter->SetColumn(column);
        meters.push_back({meter, column, meter->GetShownValue()});
    }
    // The movie in front again, as a click on it brings it.
    CurrentPage()->DeselectAllButOneObject(movie->GetID());
    movie->SetSelected(true);
    CurrentPage()->LayerSelectedObjects(433, false);

    struct Change
    {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the axes turned", [&] { movie->SetRotationAngle(0.3); }},
        {"the frame rate overridden",
         [&]
         {
             SMovieOptions options;
             movie->GetMovieOptions(options);
             options.overrideOn = true;
             options.frameRate = 60.0;
             movie->ApplyMovieOptions(options);
         }},
        {"the origin moved",
         [&]
         {
             ClickControl(movie, movie->vaController, GXVAController::kSetOriginID);
             const GRealRect frame = movie->LocalToPage(movie->GetFrameRect());
             Click(GRealPoint(frame.left + 0.5 * frame.Width(), frame.top + 0.5 * frame.Height()));
         }},
        {"the scale changed",
         [&]
         {
             ScopedDialogDouble scale(&GDialogs::DoVAScaleDlg,
                                      [](SVAScaleOptions* options)
                                      {
                                          options->value = 2.0;
                                          return true;
                                      });
             ClickControl(movie, movie->vaController, GXVAController::kSetScaleID);
             const GRealRect frame = movie->LocalToPage(movie->GetFrameRect());
             Drag(GRealPoint(frame.left + 0.2 * frame.Width(), frame.top + 0.9 * frame.Height()),
                  GRealPoint(frame.left + 0.6 * frame.Width(), frame.top + 0.9 * frame.Height()));
         }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        change.make();
        const Plotted after = PlotOf(graph, context);
        ASSERT_EQ(before.drawn.size(), after.drawn.size());
        bool moved = false;
        for (std::size_t i = 0; i < after.drawn.size(); ++i)
        {
            EXPECT_NEAR(after.held[i].x, after.drawn[i].x, 1e-12) << i;
            EXPECT_NEAR(after.held[i].y, after.drawn[i].y, 1e-12) << i;
            moved = moved || std::fabs(after.drawn[i].x - before.drawn[i].x) > 1e-6 ||
                    std::fabs(after.drawn[i].y - before.drawn[i].y) > 1e-6;
        }
        EXPECT_TRUE(moved) << "the change changed the values";
        before = after;
        // The meters show the values their columns hold now, one of them
        // a new one.
        bool shownAnew = false;
        for (auto& [meter, column, shown] : meters)
        {
            const auto* held = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(column));
            ASSERT_NE(nullptr, held);
            EXPECT_EQ(held->GetLatestValue(), meter->GetShownValue()) << "the meter of column " << column;
            shownAnew = shownAnew || meter->GetShownValue() != shown;
            shown = meter->GetShownValue();
        }
        EXPECT_TRUE(shownAnew);
    }
}

// A change told without naming its column, as the storing of a latest run
// tells the columns it filled: the graph reads every trace again.
TEST_F(VAMeasurement, TheGraphPlotsTheNewValuesOfAChangeToldWithoutItsColumn)
{
    GUIQuickTimeMovie* movie = InsertMovie();
    ASSERT_NE(nullptr, movie);
    Analyse(movie, 3);
    auto* graph = dynamic_cast<GUIGraphCartesian*>(
        CurrentPage()->GetDeepChildPtrFromID(movie->videoAnalysis.data.graphID));
    ASSERT_NE(nullptr, graph);
    GXDrawingContext& context = CurrentPage()->GetDrawingContext();
    const Plotted before = PlotOf(graph, context);
    ASSERT_EQ(6u, before.drawn.size()) << "x and y of three marks";
    const int yID = movie->videoAnalysis.data.pointSeries.at(0).yColumnID;
    auto* y = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(yID));
    ASSERT_NE(nullptr, y);
    for (std::uint32_t row = 0; row < y->GetNumCells(); ++row)
        y->SetValue(row, 2.0 * y->GetValueAt(row) + 0.5);
    y->Broadcast(94, nullptr);
    const Plotted after = PlotOf(graph, context);
    ASSERT_EQ(before.drawn.size(), after.drawn.size());
    int moved = 0;
    for (std::size_t i = 0; i < after.drawn.size(); ++i)
    {
        EXPECT_NEAR(after.held[i].x, after.drawn[i].x, 1e-12) << i;
        EXPECT_NEAR(after.held[i].y, after.drawn[i].y, 1e-12) << i;
        moved += std::fabs(after.drawn[i].y - before.drawn[i].y) > 1e-6 ? 1 : 0;
    }
    EXPECT_EQ(3, moved) << "the points of the Y trace";
}

// A still picture of the projectile's frame 12, analysed on the page: the
// origin on the left dot, the scale along the bar (1 m), then the ball
// marked, each at the point found in the drawn page. The ball's values are
// the picture's to half a pixel.
TEST_F(VAMeasurement, AStillPictureMarkedThroughTheDrawnPageGivesThePicturesValues)
{
    constexpr int kFrame = 12;
    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    Paint(kFrame, image.bits(), static_cast<int>(image.bytesPerLine()));
    const std::wstring path = mFolder.Wide("projectile.png");
    ASSERT_TRUE(image.save(QString::fromStdWString(path)));
    // Insert > Picture for motion analysis, the file chosen in the dialog.
    CWinFileDialogs::SetAnswerer(
        [path](const CWinFileDialogs::Request&, std::wstring* chosen)
        {
            *chosen = path;
            return true;
        });
    SNewPictureInfo info;
    info.m_analysisType = 0;
    CurrentPage()->OnInsertObject(401, &info);
    CWinFileDialogs::SetAnswerer(nullptr);
    const std::vector<int> ids = CurrentPage()->GetObjectIDsOfType(75);
    ASSERT_EQ(1u, ids.size());
    auto* picture = dynamic_cast<GUIQuickTimePicture*>(CurrentPage()->GetChildPtrFromID(ids[0]));
    ASSERT_NE(nullptr, picture);
    ASSERT_NE(nullptr, picture->vaController);
    // Made about as large as the page, as the user drags its corner, so
    // that a screen pixel is a fraction of a picture's.
    CurrentPage()->FitObjectsIntoRect(GRealRect(0.2, 0.2, 9.8, 7.3), {picture});
    Repaint();
    const GRealRect frame = picture->GetFrameRect();
    EXPECT_NEAR(static_cast<double>(kWidth) / kHeight, frame.Width() / frame.Height(), 1e-9);

    const Sighting seen = Look(picture);
    ASSERT_TRUE(seen.found);
    ClickControl(picture, picture->vaController, GXVAController::kSetOriginID);
    Click(PagePoint(seen.dots[0]));
    ClickControl(picture, picture->vaController, GXVAController::kSetScaleID);
    {
        ScopedDialogDouble scale(&GDialogs::DoVAScaleDlg,
                                 [](SVAScaleOptions* options)
                                 {
                                     options->value = 1.0;
                                     options->units = L"m";
                                     return true;
                                 });
        Drag(PagePoint(seen.dots[0]), PagePoint(seen.dots[1]));
        ASSERT_EQ(1, scale.Calls());
    }
    ClickControl(picture, picture->vaController, GXVAController::kAddPointID);
    ASSERT_EQ(kVAModeAddPoint, picture->videoAnalysis.data.mode);
    Click(PagePoint(seen.ball));

    const SVAPointSeries& series = picture->videoAnalysis.data.pointSeries.at(0);
    auto* x = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(series.xColumnID));
    auto* y = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(series.yColumnID));
    ASSERT_NE(nullptr, x);
    ASSERT_NE(nullptr, y);
    ASSERT_EQ(1u, x->GetNumCells());
    ASSERT_EQ(1u, y->GetNumCells());
    // Metres from the left dot, y up.
    const double t = TimeOfFrame(kFrame);
    const double ballX = (kBallX0 + kPixelsPerMetre * X(t) - kDotX0) / kPixelsPerMetre;
    const double ballY = (kDotY - (kBallY0 - kPixelsPerMetre * Y(t))) / kPixelsPerMetre;
    EXPECT_NEAR(ballX, x->GetValueAt(0), kHalfPixel);
    EXPECT_NEAR(ballY, y->GetValueAt(0), kHalfPixel);
}

TEST_F(VAMeasurement, MarkedThroughTheDrawnPageTheValuesAreTheMoviesAndSoIsTheAcceleration)
{
    GUIQuickTimeMovie* movie = InsertMovie();
    ASSERT_NE(nullptr, movie);
    Analyse(movie);
    ExpectTrueValues(movie, kMarked);
    const double a = FittedAcceleration(Marks(movie));
    EXPECT_NEAR(-2.0, a, 0.002 * 2.0);
    // The frame is drawn at one scale in both directions, at its natural
    // size.
    const GRealRect frame = movie->GetFrameRect();
    EXPECT_NEAR(kWidth / 72.0, frame.Width(), 1e-6);
    EXPECT_NEAR(static_cast<double>(kWidth) / kHeight, frame.Width() / frame.Height(), 1e-9);
}

TEST_F(VAMeasurement, UndoRedoSavingOpeningAndResizingKeepEverythingOnItsMoviePixel)
{
    GUIQuickTimeMovie* movie = InsertMovie();
    ASSERT_NE(nullptr, movie);
    Analyse(movie);
    ExpectOnThePicture(movie, "marked");

    mBrain.DoAppUndo();
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ExpectTrueValues(movie, kMarked - 1);
    ExpectOnThePicture(movie, "after undo");
    mBrain.DoAppRedo();
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ExpectTrueValues(movie, kMarked);
    ExpectOnThePicture(movie, "after redo");

    // A frame marked anew after an undo reads what the movie holds.
    mBrain.DoAppUndo();
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ASSERT_TRUE(movie->videoAnalysis.SetVAMode(kVAModeAddPoint));
    ShowFrame(movie, kMarked - 1);
    const Sighting last = Look(movie);
    ASSERT_TRUE(last.found);
    Click(PagePoint(last.ball));
    ExpectTrueValues(movie, kMarked);

    const std::wstring document = mFolder.Wide("projectile.tvrk");
    for (int cycle = 1; cycle <= 10; ++cycle)
    {
        ASSERT_TRUE(SaveAndOpen(document)) << cycle;
        movie = TheMovie();
        ASSERT_NE(nullptr, movie) << cycle;
        ExpectTrueValues(movie, kMarked);
        ExpectOnThePicture(movie, ("open " + std::to_string(cycle)).c_str());
    }

    // The window made shorter: the view shows the page whole at a smaller
    // scale.
    const double before = WindowPerInch();
    ResizeView(kViewWidth, kViewHeight * 5 / 6);
    EXPECT_LT(WindowPerInch(), 0.9 * before) << "the page shown smaller";
    ExpectOnThePicture(movie, "the window made shorter");
    // Page > Fit Objects to Window: the page takes the window's shape, its
    // width kept, and the objects are fitted into it; the movie keeps its
    // frame's proportions.
    const GRealRect page = CurrentPage()->GetXBounds();
    const GRealRect frame = movie->GetFrameRect();
    ASSERT_TRUE(mFrame->OnCommand(GDynamicMenus::OSGetCommandIDFromMenuCode(L"UEnW")));
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    Repaint();
    EXPECT_NEAR(page.Width(), CurrentPage()->GetXBounds().Width(), 1e-9);
    EXPECT_NEAR(page.Width() * 5 / 8, CurrentPage()->GetXBounds().Height(), 0.01) << "the window's shape";
    EXPECT_NEAR(before, WindowPerInch(), 0.01 * before) << "the page across the window again";
    EXPECT_LT(movie->GetFrameRect().Width(), 0.9 * frame.Width()) << "the movie fitted to the shorter page";
    ExpectOnThePicture(movie, "fitted to the window");
    ASSERT_TRUE(SaveAndOpen(document));
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ExpectOnThePicture(movie, "fitted, saved and opened");

    // The movie made smaller on the page, and saved before the page is
    // drawn again: the analysis goes with the bounds written.
    const GRealRect bounds = movie->GetXBounds();
    CurrentPage()->FitObjectsIntoRect(
        GRealRect(bounds.left, bounds.top, bounds.left + 0.7 * bounds.Width(), bounds.top + 0.7 * bounds.Height()),
        {movie});
    ASSERT_TRUE(SaveAndOpen(document));
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ExpectOnThePicture(movie, "resized, saved and opened");
    ExpectTrueValues(movie, kMarked);
}
} // namespace

namespace
{
// The text of the tag in a document written without compression.
std::wstring WrittenTag(const std::filesystem::path& document, int tag)
{
    const std::string bytes = TestFolder::ReadBytes(document);
    const std::wstring text = GTextUtils::ConvertNarrowToWide(bytes);
    const std::wstring start = GFileIO::FormatStartTag(tag);
    const std::size_t at = text.find(start);
    if (at == std::wstring::npos)
        return L"(none)";
    const std::size_t from = at + start.size();
    return text.substr(from, text.find(GFileIO::FormatEndTag(tag), from) - from);
}

TEST_F(VAMeasurement, TheRelativePathIsWrittenForWhereTheDocumentGoesAndACopiedFolderUsesItsOwnMovie)
{
    namespace fs = std::filesystem;
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    ASSERT_NE(nullptr, InsertMovie());
    fs::create_directories(mFolder.Path() / "docs1");
    fs::create_directories(mFolder.Path() / "docs2");
    auto saveAs = [this](const std::string& path)
    {
        const std::wstring chosen = mFolder.Wide(path);
        CWinFileDialogs::SetAnswerer(
            [chosen](const CWinFileDialogs::Request&, std::wstring* answer)
            {
                *answer = chosen;
                return true;
            });
        const bool saved = Document().SaveAs(0, 0, nullptr, L"", false);
        CWinFileDialogs::SetAnswerer(nullptr);
        return saved;
    };
    // The first save of the untitled document, then Save As into a sibling
    // folder: the movie goes along, and is named beside the document.
    for (const char* folder : {"docs1", "docs2"})
    {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(saveAs(std::string(folder) + "/lab.tvrk"));
        const fs::path written = mFolder.Path() / folder / "lab.tvrk";
        EXPECT_EQ(L"projectile.mp4", GTextUtils::TranslatePathFromFile(WrittenTag(written, GFileIO::kTagQTRelativePath)));
        EXPECT_EQ(mFolder.Wide(std::string(folder) + "/projectile.mp4"),
                  GTextUtils::TranslatePathFromFile(WrittenTag(written, GFileIO::kTagQTAbsolutePath)));
    }

    // The lab folder copied for another group, the original kept: the copy
    // shows its own movie.
    fs::copy(mFolder.Path() / "docs2", mFolder.Path() / "group2", fs::copy_options::recursive);
    GFileRef copy(mFolder.Wide("group2/lab.tvrk"), 0);
    ScopedDialogDouble keep(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 1; });
    ASSERT_TRUE(Document().OpenFile(&copy, false, L"", false));
    GUIQuickTimeMovie* movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    EXPECT_EQ(mFolder.Wide("group2/projectile.mp4"), movie->absolutePath);
    EXPECT_TRUE(movie->fileFound);
}
} // namespace

namespace
{
bool Overlap(const GRealRect& a, const GRealRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const GRealRect& inner, const GRealRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Insert > Movie on a page that already holds a graph, then Insert > Table:
// each new object lies wholly inside the page, the movie with its frame in
// its proportions, and the table, where there is room, over nothing else.
TEST_F(VAMeasurement, ObjectsInsertedOnAPageHoldingAGraphLieInsideItAndBesideTheOthers)
{
    GPage* page = CurrentPage();
    ASSERT_EQ(0, page->OnInsertObject(197, nullptr));
    const std::vector<int> graphs = page->GetObjectIDsOfType(70);
    ASSERT_EQ(1u, graphs.size());
    const GRealRect graph = dynamic_cast<GUIObject*>(page->GetChildPtrFromID(graphs[0]))->GetXBounds();

    GUIQuickTimeMovie* movie = InsertMovie();
    ASSERT_NE(nullptr, movie);
    const GRealRect bounds = movie->GetXBounds();
    EXPECT_TRUE(Inside(bounds, page->GetXBounds()));
    const GRealRect frame = movie->GetFrameRect();
    EXPECT_NEAR(static_cast<double>(kWidth) / kHeight, frame.Width() / frame.Height(), 1e-9);

    // On a larger page there is room beside the graph: the movie and then
    // the table take it.
    page->DeleteGUIObjects({movie->GetID()});
    page->SetXBounds(GRealRect(0.0, 0.0, 20.0, 15.0));
    movie = InsertMovie();
    ASSERT_NE(nullptr, movie);
    const GRealRect placed = movie->GetXBounds();
    EXPECT_TRUE(Inside(placed, page->GetXBounds()));
    EXPECT_FALSE(Overlap(placed, graph)) << "beside the graph, not over it";

    ASSERT_EQ(0, page->OnInsertObject(397, nullptr));
    const std::vector<int> tables = page->GetObjectIDsOfType(73);
    ASSERT_EQ(1u, tables.size());
    const GRealRect table = dynamic_cast<GUIObject*>(page->GetChildPtrFromID(tables[0]))->GetXBounds();
    EXPECT_TRUE(Inside(table, page->GetXBounds()));
    EXPECT_FALSE(Overlap(table, placed)) << "the table covers the movie";
    EXPECT_FALSE(Overlap(table, graph)) << "the table covers the graph";
}
} // namespace
