#include "GUIQuickTimeMovie.h"

#include "CDC.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GQZTThread.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "PlatformMovie.h"
#include "SMoviePlayback.h"

#include <QImage>

#include <cmath>

namespace
{
bool QuickTimeAvailable()
{
    GApplicationBrain* brain = GetAppBrain();
    const GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    return preferences && preferences->IsQuickTimeAvailable();
}
} // namespace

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
    // One picture of the movie's own size, reused for every frame. When it
    // cannot be had the movie goes on without a surface and draws nothing.
    auto* surface = new QImage(pixelWidth, pixelHeight, QImage::Format_RGB888);
    if (surface->isNull())
        delete surface;
    else
    {
        surface->fill(Qt::black);
        frameSurface = surface;
        frameBits = surface->bits();
    }
    if (movie)
        movie->SetDrawingTarget(static_cast<QImage*>(frameSurface));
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
}
