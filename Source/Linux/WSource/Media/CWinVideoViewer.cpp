#include "CWinVideoViewer.h"

#include "GTextUtils.h"

#include <QMetaObject>
#include <QPainter>
#include <QPalette>

#include <chrono>
#include <cstring>

namespace
{
// The longest the viewer thread waits for a frame before it looks at its
// running flag again, and its pause after drawing one.
constexpr int kFrameWaitMs = 1000;
constexpr int kAfterFrameMs = 30;
} // namespace

CWinVideoViewer::CWinVideoViewer(QWidget* parent) : QWidget(parent)
{
    RegisterWindowClass();
    // Read before the thread starts, which reads it.
    m_drawDuringCapture = GTextUtils::ConvertStringToInteger(
                              GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_STREAMING_DURING_CAPTURE")) == 1;
    m_frameCallback = std::make_unique<ClassCallback<CWinVideoViewer>>(this, &CWinVideoViewer::OnNewFrame);
    m_threadRecord = std::make_unique<ThreadRecord>();
    m_threadRecord->newFrame = &m_newFrame;
    m_threadRecord->frameCallback = m_frameCallback.get();
    m_thread = std::thread(&CWinVideoViewer::FrameThreadProc, m_threadRecord.get());
}

CWinVideoViewer::~CWinVideoViewer()
{
    m_previewing = false;
    m_threadRecord->running = false;
    // Wakes the thread at once rather than at its next time-out; nothing on
    // it waits for this thread, so a plain join ends it.
    m_newFrame.Set();
    if (m_thread.joinable())
        m_thread.join();
}

bool CWinVideoViewer::RegisterWindowClass()
{
    setObjectName(QStringLiteral("MFCVideoViewerCtrl"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    return true;
}

void CWinVideoViewer::SetFrameSize(std::uint32_t captureSize, std::uint32_t displaySize)
{
    m_frameWidth = std::uint16_t(captureSize & 0xFFFF);
    m_frameHeight = std::uint16_t(captureSize >> 16);
    move(10, 10);
    resize(int(displaySize & 0xFFFF), int(displaySize >> 16));
    show();
    raise();
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        // A fresh image, black as a new bitmap is; its rows are padded to
        // four bytes as the renderer expects.
        m_frame = QImage(m_frameWidth, m_frameHeight, QImage::Format_BGR888);
        m_frame.fill(Qt::black);
        m_bitmap.bits = m_frame.isNull() ? nullptr : m_frame.bits();
        m_bitmap.width = m_frame.isNull() ? 0 : m_frameWidth;
        m_bitmap.height = m_frame.isNull() ? 0 : m_frameHeight;
        m_bitmap.stride = m_frame.isNull() ? 0 : int(m_frame.bytesPerLine());
    }
    std::lock_guard<std::mutex> lock(m_shownLock);
    m_shown = QImage();
}

bool CWinVideoViewer::GrabFrame(QImage* image)
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    // The image holds the bottom row first.
    *image = m_frame.mirrored(false, true);
    return true;
}

void CWinVideoViewer::FrameThreadProc(ThreadRecord* record)
{
    while (record->running)
    {
        const bool signalled = record->newFrame->Wait(kFrameWaitMs);
        ++record->wakes;
        if (!signalled)
            continue;
        (*record->frameCallback)();
        // Frames announced while drawing are dropped; those announced during
        // the pause are drawn at the next wake-up.
        record->newFrame->Wait(0);
        ++record->framesTaken;
        std::this_thread::sleep_for(std::chrono::milliseconds(kAfterFrameMs));
    }
}

void CWinVideoViewer::OnNewFrame()
{
    if (!m_previewing || (m_capturing && !m_drawDuringCapture))
        return;
    {
        std::lock_guard<std::mutex> frameLock(m_frameLock);
        if (m_frame.isNull())
            return;
        std::lock_guard<std::mutex> shownLock(m_shownLock);
        if (m_shown.size() != m_frame.size())
            m_shown = QImage(m_frame.size(), QImage::Format_BGR888);
        const int height = m_frame.height();
        const std::size_t row = std::size_t(m_frame.width()) * 3;
        for (int y = 0; y < height; ++y)
            std::memcpy(m_shown.scanLine(y), m_frame.constScanLine(height - 1 - y), row);
    }
    ++m_drawn;
    // Only the main thread paints.
    QMetaObject::invokeMethod(
        this, [this] { update(); }, Qt::QueuedConnection);
}

void CWinVideoViewer::paintEvent(QPaintEvent*)
{
    if (!m_previewing)
        return;
    std::lock_guard<std::mutex> lock(m_shownLock);
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_shown);
}
