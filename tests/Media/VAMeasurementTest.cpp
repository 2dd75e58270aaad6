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
#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GXControl.h"
#include "GXMouseEvent.h"
#include "GXMovieController.h"
#include "GUIGraphCartesian.h"
#include "GXTraceCache.h"
#include "GXVAController.h"
#include "SMovieOptions.h"
#include "STracePair.h"
#include "SVAScaleOptions.h"
#include "TestFolder.h"

#include <QImage>
#include <QPainter>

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
// Pixels an inch of the page's window (a movie's natural size is 72 pixels
// an inch).
constexpr double kWindow = 80.0;
// Pixels an inch of the drawn page looked at: fine enough that the spots'
// centres are found to a tenth of a movie pixel in a frame drawn pixel by
// pixel; and another.
constexpr double kScreen = 240.0;
constexpr double kOtherScreen = 197.0;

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
        // The page as the window shows it, where a movie's natural size is
        // 72 pixels an inch.
        mPage->SetXBounds(GRealRect(0.0, 0.0, 10.0, 7.5));
        mPage->GetDrawingContext().SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5),
                                                     GRealRect(0.0, 0.0, 10.0 * kWindow, 7.5 * kWindow));
        mPath = Movie("projectile.mp4", Spec());
    }
    ~VAMeasurement() override { CWinFileDialogs::SetAnswerer(nullptr); }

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

    // Draws the page's movie at the frame of its time value into a picture
    // of the whole page at `perInch` pixels an inch, as the screen shows it:
    // with the analysis drawn over the frame, or the frame alone.
    QImage Draw(GUIQuickTimeMovie* movie, double perInch, bool overlay)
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

    // The spots of the frame shown, inside the movie's content area.
    Sighting Look(GUIQuickTimeMovie* movie, double perInch)
    {
        // The page is drawn as its window shows it; the spots are found in
        // the frame drawn closely, without the marks over it.
        Draw(movie, kWindow, true);
        const QImage image = Draw(movie, perInch, false);
        const GRealRect content = movie->LocalToPage(movie->GetContentAreaRect());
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

    // The mouse as the page window delivers it: to the object under the
    // point (or the one holding the mouse), at its element-local position.
    void Mouse(const GRealPoint& pagePoint, int button, bool down, int clicks)
    {
        GPage* page = CurrentPage();
        GUIObject* object = page->GetObjectCapturingMouse();
        if (!object)
            object = page->GetTopObjectAtPoint(pagePoint);
        ASSERT_NE(nullptr, object);
        const GRealRect bounds = object->GetXBounds();
        GXMouseEvent event;
        event.position = GRealPoint(pagePoint.x - bounds.left, pagePoint.y - bounds.top);
        event.button = button;
        event.buttonDown = down;
        event.clickCount = clicks;
        object->XHandleMouseEvent(event);
    }
    void Click(const GRealPoint& pagePoint)
    {
        Mouse(pagePoint, 1, true, 1);
        Mouse(pagePoint, 1, false, 0);
    }
    void Drag(const GRealPoint& from, const GRealPoint& to)
    {
        Mouse(from, 1, true, 1);
        Mouse(GRealPoint((from.x + to.x) / 2, (from.y + to.y) / 2), 0, true, 0);
        Mouse(to, 0, true, 0);
        Mouse(to, 1, false, 0);
    }
    // A button of a control set, clicked at its middle.
    void ClickControl(GUIQuickTimeMovie* movie, GXController* set, std::int32_t id)
    {
        ASSERT_NE(nullptr, set);
        // Where the page shows it now.
        Draw(movie, mPerInch, true);
        set->PositionControls();
        GXControl* control = set->GetControl(id);
        ASSERT_NE(nullptr, control);
        const GRealRect local = control->GetBounds();
        Click(movie->LocalToPage(GRealPoint((local.left + local.right) / 2, (local.top + local.bottom) / 2)));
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
    void Analyse(GUIQuickTimeMovie* movie, double perInch, int frames = kMarked)
    {
        ClickControl(movie, movie->movieController, GXMovieController::kAnalysisID);
        ASSERT_NE(nullptr, movie->vaController);
        ShowFrame(movie, 0);
        const Sighting first = Look(movie, perInch);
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
            const Sighting seen = Look(movie, perInch);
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
    void ExpectOnThePicture(GUIQuickTimeMovie* movie, double perInch, const char* when)
    {
        SCOPED_TRACE(when);
        const GVideoAnalysis& va = movie->videoAnalysis;
        ShowFrame(movie, 0);
        const Sighting first = Look(movie, perInch);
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
            const Sighting seen = Look(movie, perInch);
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
    double mPerInch = kScreen;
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
    Analyse(movie, kScreen, 6);
    auto* graph = dynamic_cast<GUIGraphCartesian*>(
        CurrentPage()->GetDeepChildPtrFromID(movie->videoAnalysis.data.graphID));
    ASSERT_NE(nullptr, graph);
    GXDrawingContext& context = CurrentPage()->GetDrawingContext();
    Plotted before = PlotOf(graph, context);
    ASSERT_EQ(12u, before.drawn.size()) << "x and y of six marks";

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
    }
}

TEST_F(VAMeasurement, MarkedThroughTheDrawnPageTheValuesAreTheMoviesAndSoIsTheAcceleration)
{
    GUIQuickTimeMovie* movie = InsertMovie();
    ASSERT_NE(nullptr, movie);
    Analyse(movie, kScreen);
    ExpectTrueValues(movie, kMarked);
    const double a = FittedAcceleration(Marks(movie));
    EXPECT_NEAR(-2.0, a, 0.002 * 2.0);
    // The frame is drawn at one scale in both directions.
    const GRealRect frame = movie->GetFrameRect();
    EXPECT_NEAR(static_cast<double>(kWidth) / kHeight, frame.Width() / frame.Height(), 1e-9);
}

TEST_F(VAMeasurement, UndoRedoSavingOpeningAndResizingKeepEverythingOnItsMoviePixel)
{
    GUIQuickTimeMovie* movie = InsertMovie();
    ASSERT_NE(nullptr, movie);
    Analyse(movie, kScreen);
    ExpectOnThePicture(movie, kScreen, "marked");

    mBrain.DoAppUndo();
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ExpectTrueValues(movie, kMarked - 1);
    ExpectOnThePicture(movie, kScreen, "after undo");
    mBrain.DoAppRedo();
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ExpectTrueValues(movie, kMarked);
    ExpectOnThePicture(movie, kScreen, "after redo");

    // A frame marked anew after an undo reads what the movie holds.
    mBrain.DoAppUndo();
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ASSERT_TRUE(movie->videoAnalysis.SetVAMode(kVAModeAddPoint));
    ShowFrame(movie, kMarked - 1);
    const Sighting last = Look(movie, kScreen);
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
        ExpectOnThePicture(movie, kScreen, ("open " + std::to_string(cycle)).c_str());
    }

    // Another window size shows the page at another scale; the movie made
    // smaller on the page shows its frame smaller.
    ExpectOnThePicture(movie, kOtherScreen, "another window size");
    const GRealRect bounds = movie->GetXBounds();
    CurrentPage()->FitObjectsIntoRect(
        GRealRect(bounds.left, bounds.top, bounds.left + 0.7 * bounds.Width(), bounds.top + 0.7 * bounds.Height()),
        {movie});
    ExpectOnThePicture(movie, kScreen, "the movie resized");
    ASSERT_TRUE(SaveAndOpen(document));
    movie = TheMovie();
    ASSERT_NE(nullptr, movie);
    ExpectOnThePicture(movie, kScreen, "resized, saved and opened");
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
