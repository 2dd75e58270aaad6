// The live picture of the capture window (control 1768): it owns the frame
// image the capture graph's preview renderer writes each frame into, the
// lock that guards it and the event by which the renderer announces a new
// frame. A thread of its own waits for that event and has the frame drawn,
// stretched over the control; painting draws the last drawn frame the same
// way. "Take Photo" grabs the current frame from it.
#pragma once

#include "Callback.h"
#include "PlatformFilterGraph.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class CWinVideoViewer : public QWidget
{
public:
    // What the viewer thread works with.
    struct ThreadRecord
    {
        FrameEvent* newFrame = nullptr;
        Callback* frameCallback = nullptr;
        std::atomic<bool> running{true};
        // How often the thread woke (a frame or the one-second time-out),
        // and how many announced frames it has handled.
        std::atomic<long> wakes{0};
        std::atomic<long> framesTaken{0};
    };

    explicit CWinVideoViewer(QWidget* parent = nullptr);
    ~CWinVideoViewer() override;

    // The look of the control: the button face behind the picture.
    virtual bool RegisterWindowClass();

    // Each size packs the width in the low and the height in the high 16
    // bits. Places the control at (10, 10) in its parent at the display
    // size, shows it on top and makes a new frame image of the capture size.
    // Called while no graph writes into the image.
    void SetFrameSize(std::uint32_t captureSize, std::uint32_t displaySize);

    // A top-down 24-bit copy of the current frame, of its width and height.
    bool GrabFrame(QImage* image);

    // For the capture engine, which hands them to the preview renderer.
    FrameBitmap* GetFrameBitmap() { return &m_bitmap; }
    std::mutex* GetFrameLock() { return &m_frameLock; }
    FrameEvent* GetNewFrameEvent() { return &m_newFrame; }

    // Set by the capture window while the preview runs, and by the capture
    // dialog while a normal recording runs.
    std::atomic<bool> m_previewing{false};
    std::atomic<bool> m_capturing{false};

    bool DrawsDuringCapture() const { return m_drawDuringCapture; }
    std::uint16_t GetFrameWidth() const { return m_frameWidth; }
    std::uint16_t GetFrameHeight() const { return m_frameHeight; }
    // How often the viewer thread woke, and how many frames it took for
    // drawing.
    long GetWakeCount() const { return m_threadRecord->wakes.load(); }
    long GetTakenCount() const { return m_threadRecord->framesTaken.load(); }
    long GetDrawnCount() const { return m_drawn.load(); }

    static void FrameThreadProc(ThreadRecord* record);
    // On the viewer thread: takes the new frame for drawing and asks for a
    // repaint.
    void OnNewFrame();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::mutex m_frameLock;
    FrameEvent m_newFrame;
    std::unique_ptr<ClassCallback<CWinVideoViewer>> m_frameCallback;
    std::unique_ptr<ThreadRecord> m_threadRecord;
    std::thread m_thread;
    // Written by the renderer: bottom row first, as the renderer writes it.
    QImage m_frame;
    FrameBitmap m_bitmap;
    // The frame last taken for drawing, top row first.
    std::mutex m_shownLock;
    QImage m_shown;
    std::uint16_t m_frameWidth = 0;
    std::uint16_t m_frameHeight = 0;
    bool m_drawDuringCapture = false;
    std::atomic<long> m_drawn{0};
};
