// The floating "Video Capture" window of the capture utility window: it
// holds the capture dialog's portable logic and the live viewer, sets the
// camera up (camera, size, sound, frame rate, compressor), opens the capture
// engine on it with the preview running, sizes itself to the picture, grabs
// the frame for "Take Photo" and passes its buttons to the portable logic.
// Made hidden, without a parent; its close box and Escape hide it through
// the utility window.
#pragma once

#include "CWinFloatingDlg.h"

#include <cstdint>

class CWinVideoViewer;
class GVideoCaptureDlg;
struct SVideoCaptureOptions;

class CWinVideoCaptureDlg : public CWinFloatingDlg
{
public:
    static constexpr int kTemplateID = 3070;
    // The live viewer's control; the status text's frame.
    static constexpr int kViewerID = 1768;
    static constexpr int kStatusGroupID = 2658;

    // The options record is the capture utility window's; it stays there.
    explicit CWinVideoCaptureDlg(SVideoCaptureOptions* options);
    ~CWinVideoCaptureDlg() override;

    // Binds the portable logic to the window and the options, places the
    // controls and refreshes them; true.
    bool OnInitDialog() override;
    void OnHelp() override;

    // Chooses camera, size and sound (with the stored choices when asked and
    // possible), reopens the engine on them with the preview running and
    // sizes the window to the picture; failures are shown, a cancel changes
    // nothing.
    void SetUpCamera(bool useStoredChoices);
    // Places the controls in pixels around the picture, for the window's mode.
    void ArrangeControls();
    // "Take Photo": the shown frame as a JPEG file, put on the page.
    void OnTakePhoto();
    // Stops any capture and hides the capture utility window.
    void CloseCaptureWindow();
    // Whether the system's video layer is recent enough. Nothing stands
    // between this platform and its cameras: always true.
    static bool CheckDirectXVersion();

    GVideoCaptureDlg* GetVideoCaptureDlg() const { return m_captureDlg; }
    CWinVideoViewer* GetViewer() const { return m_viewer; }
    SVideoCaptureOptions* GetOptions() const { return m_options; }
    std::uint16_t GetCaptureWidth() const { return m_captureWidth; }
    std::uint16_t GetCaptureHeight() const { return m_captureHeight; }
    std::uint16_t GetDisplayWidth() const { return m_displayWidth; }
    std::uint16_t GetDisplayHeight() const { return m_displayHeight; }

protected:
    // Escape and the close box.
    void reject() override;

private:
    std::uint16_t m_captureWidth = 320;
    std::uint16_t m_captureHeight = 240;
    std::uint16_t m_displayWidth = 0;
    std::uint16_t m_displayHeight = 0;
    GVideoCaptureDlg* m_captureDlg = nullptr;
    CWinVideoViewer* m_viewer = nullptr;
    SVideoCaptureOptions* m_options = nullptr;
};
