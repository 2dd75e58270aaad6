#include "GUIQuickTimeMovie.h"

#include "CDC.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GQZTThread.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "GMediaBudget.h"
#include "PlatformMovie.h"
#include "SMoviePlayback.h"

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
bool QuickTimeAvailable()
{
    GApplicationBrain* brain = GetAppBrain();
    const GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    return preferences && preferences->IsQuickTimeAvailable();
}

// The size of the surface frames are decoded into: the movie's picture,
// made smaller (keeping its shape) as far as the content area on the device
// still gets a pixel of it for each of its own. A movie shown small costs
// no picture of its full size; one shown large, at most its own.
QSize FrameSurfaceSize(int pictureWidth, int pictureHeight, std::int64_t shownWidth, std::int64_t shownHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return QSize();
    const double scale = std::min(1.0, std::max(static_cast<double>(std::max<std::int64_t>(shownWidth, 1)) / pictureWidth,
                                                static_cast<double>(std::max<std::int64_t>(shownHeight, 1)) / pictureHeight));
    return QSize(std::clamp(static_cast<int>(std::ceil(pictureWidth * scale)), 1, pictureWidth),
                 std::clamp(static_cast<int>(std::ceil(pictureHeight * scale)), 1, pictureHeight));
}
} // namespace

void GUIQuickTimeMovie::GetFrameSurfaceSize(GXDrawingContext* context, int* width, int* height) const
{
    GRealRect content = GetElementAreaRect(L"GXE_PictureContent");
    const GRealPoint& offset = context->mOriginOffset;
    content.Offset(offset.x, offset.y);
    const PlatformRect shown = context->LogicalToDevice(content);
    const QSize size = FrameSurfaceSize(pixelWidth, pixelHeight, std::int64_t{shown.right} - shown.left,
                                        std::int64_t{shown.bottom} - shown.top);
    *width = size.width();
    *height = size.height();
}

bool GUIQuickTimeMovie::MakeFrameSurface(int width, int height)
{
    FreeFrameSurface();
    frameSurfaceWidthAsked = width;
    frameSurfaceHeightAsked = height;
    // The surface counts against the document's media budget: past it, a
    // smaller one (the frame drawn coarser), and none below a few pixels.
    GMediaBudget::Reservation budget = GMediaBudget::Reserve(std::uint64_t(width) * std::uint64_t(height) * 3);
    while (!budget.IsGranted() && width > 16 && height > 16)
    {
        width /= 2;
        height /= 2;
        budget = GMediaBudget::Reserve(std::uint64_t(width) * std::uint64_t(height) * 3);
    }
    if (!budget.IsGranted())
        return false;
    // When it cannot be had the movie goes on without a surface and draws
    // nothing.
    auto* surface = new QImage(width, height, QImage::Format_RGB888);
    if (surface->isNull())
    {
        delete surface;
        return false;
    }
    surface->fill(Qt::black);
    frameSurfaceBudget = std::move(budget);
    frameSurface = surface;
    frameBits = surface->bits();
    if (movie)
        movie->SetDrawingTarget(surface);
    return true;
}

void GUIQuickTimeMovie::OSTempDrawContent(GXDrawingContext* context)
{
    if (!context || !QuickTimeAvailable())
        return;
    if (!GUtils::Assert(state.mCurrentState != kQTMovieEmpty, __FILE__, "GUIQuickTimeMovie::OSTempDrawContent",
                        __LINE__))
        return;
    if (state.mCurrentState == kQTMoviePlayerReady)
    {
        // The first frame is decoded while the player's thread keeps off
        // the decoder (it prerolls under the same mutex).
        const bool locked = playback && GQZTThread::OSTryLockMutex(playback->mutex, 10);
        if (!playback || locked)
            PrepareFrameSurface(context);
        if (locked)
            GQZTThread::OSReleaseMutex(playback->mutex);
    }
    if (state.mCurrentState != kQTMovieFrameReady || !playback)
        return;
    // A player that holds its record longer skips this frame.
    if (!GQZTThread::OSTryLockMutex(playback->mutex, 10))
        return;
    // The content area changed size on the device (resized, zoomed,
    // printed): the surface follows, and the frame is drawn into it anew.
    if (frameSurface && hasPicture)
    {
        int width = 0;
        int height = 0;
        GetFrameSurfaceSize(context, &width, &height);
        // A surface made smaller for the budget is not asked for again at
        // every paint.
        if (QSize(width, height) != static_cast<QImage*>(frameSurface)->size() &&
            (width != frameSurfaceWidthAsked || height != frameSurfaceHeightAsked))
            MakeFrameSurface(width, height);
    }
    shownTimeValue = currentTimeValue;
    DrawFrame(context, true);
    GQZTThread::OSReleaseMutex(playback->mutex);
}

void GUIQuickTimeMovie::PrepareFrameSurface(GXDrawingContext* context)
{
    if (!hasPicture)
    {
        state.ChangeState(kQTMovieFrameReady);
        return;
    }
    FreeFrameSurface();
    if (!context || !context->mDeviceContext)
        return;
    // One picture reused for every frame: no larger than the movie's own,
    // nor than the content area shows of it.
    int width = 0;
    int height = 0;
    GetFrameSurfaceSize(context, &width, &height);
    MakeFrameSurface(width, height);
    RenderFrame(0, true);
    state.ChangeState(kQTMovieFrameReady);
}

void GUIQuickTimeMovie::DrawFrame(GXDrawingContext* context, bool update)
{
    if (!context || !context->mDeviceContext || !player)
        return;
    if (!hasPicture)
        return;
    // The frame keeps its proportions, and its edges are not moved to whole
    // pixels: the analysis measures the frame where the exact scale puts it.
    const GRealRect frame = GetFrameRect();
    const GRealPoint& offset = context->mOriginOffset;
    auto deviceX = [context, &offset](double x)
    { return (x + offset.x - context->mLogicalRect.left) * context->mXScale + context->mDeviceRect.left; };
    auto deviceY = [context, &offset](double y)
    { return (y + offset.y - context->mLogicalRect.top) * context->mYScale + context->mDeviceRect.top; };
    const double left = deviceX(frame.left);
    const double top = deviceY(frame.top);
    const double right = deviceX(frame.right);
    const double bottom = deviceY(frame.bottom);

    bool setTime = update;
    if (playback && GQZTThread::OSTryLockMutex(playback->mutex, 100))
    {
        // Playing, the media layer's own clock is shown.
        if (playback->playState == kMoviePlayPlaying && !playback->replay)
            setTime = false;
        GQZTThread::OSReleaseMutex(playback->mutex);
    }
    RenderFrame(WholeTimeValue(currentTimeValue), setTime);
    const auto* surface = static_cast<const QImage*>(frameSurface);
    if (!surface)
        return;
    // Colour on colour stretches by the nearest pixel, as the device does;
    // the high-quality hint smooths the frame to the target's size first.
    const bool smooth = movie && (movie->GetPlayHints() & PlatformMovie::kHintHighQuality);
    const int width = static_cast<int>(std::lround(right - left));
    const int height = static_cast<int>(std::lround(bottom - top));
    if (smooth && width > 0 && height > 0 && (width != surface->width() || height != surface->height()))
        context->mDeviceContext->DrawImageExactly(
            left, top, right, bottom, surface->scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        context->mDeviceContext->DrawImageExactly(left, top, right, bottom, *surface);
}

void GUIQuickTimeMovie::RenderFrame(std::int32_t timeValue, bool setTime)
{
    const double end = GetDuration() / GetTimeFactor() * timeScale;
    if (timeValue > end)
        timeValue = WholeTimeValue(end);
    if (!movie)
        return;
    if (setTime)
        movie->SetTimeValue(timeValue);
    shownTimeValue = static_cast<double>(movie->GetTimeValue());
    movie->DrawPendingFrame();
}

void GUIQuickTimeMovie::FreeFrameSurface()
{
    if (movie)
        movie->SetDrawingTarget(nullptr);
    delete static_cast<QImage*>(frameSurface);
    frameSurface = nullptr;
    frameBits = nullptr;
    frameInfo = nullptr;
    frameSurfaceBudget.Release();
}
