// The capture dialog's reach into its window: the live viewer among the
// window's children holds the capture size and the capturing flag. Also the
// factory of the capture options dialog.
#include "GVideoCaptureDlg.h"

#include "CWinVideoCaptureDlg.h"
#include "CWinVideoCaptureOptionsDlg.h"
#include "CWinVideoViewer.h"
#include "GCodecvtUTF8.h"
#include "GDialogsCapture.h"
#include "GDialogsRun_Linux.h"
#include "PlatformFileIO.h"
#include "SVideoCaptureOptions.h"

#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
CWinVideoViewer* FindViewer(GXPlatformWindow* window)
{
    if (!window)
        return nullptr;
    // The viewer has no meta-object of its own, so Qt's typed search would
    // take any widget for it.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* viewer = dynamic_cast<CWinVideoViewer*>(child))
            return viewer;
    return nullptr;
}
} // namespace

void GVideoCaptureDlg::OSArrangeControls()
{
    if (auto* window = dynamic_cast<CWinVideoCaptureDlg*>(mPlatformDialog))
        window->ArrangeControls();
}

void GVideoCaptureDlg::OSCloseCaptureWindow()
{
    if (auto* window = dynamic_cast<CWinVideoCaptureDlg*>(mPlatformDialog))
        window->CloseCaptureWindow();
    else if (QWidget* top = mPlatformDialog ? mPlatformDialog->window() : nullptr)
        top->close();
}

bool GVideoCaptureDlg::OSGetCaptureSize(std::int16_t* width, std::int16_t* height)
{
    CWinVideoViewer* viewer = FindViewer(mPlatformDialog);
    if (!viewer)
        return false;
    *width = std::int16_t(viewer->GetFrameWidth());
    *height = std::int16_t(viewer->GetFrameHeight());
    return true;
}

void GVideoCaptureDlg::OSSetViewerCapturing(bool capturing)
{
    if (CWinVideoViewer* viewer = FindViewer(mPlatformDialog))
        viewer->m_capturing = capturing;
}

bool GVideoCaptureDlg::OSPatchFileStart(const std::wstring& path, std::size_t length,
                                        const std::function<bool(std::vector<std::uint8_t>&)>& patch)
{
    // Only a regular file is patched: a FIFO or device must not block here.
    const int fd = ::open(GCodecvtUTF8::WideToUTF8(path).c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    std::vector<std::uint8_t> bytes(length);
    const bool done = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) >= length &&
                      PlatformFileIO::ReadAllAt(fd, bytes.data(), length, 0) && patch(bytes) &&
                      PlatformFileIO::WriteAllAt(fd, bytes.data(), length, 0);
    ::close(fd);
    return done;
}

// The dialog edits the capture window's record in place: after Cancel it
// holds what the user changed, and the capture window takes none of it over.
bool GDialogs::DoVideoCaptureOptionsDlg(SVideoCaptureOptions* options)
{
    if (const auto standIn = GetStandIn(&DoVideoCaptureOptionsDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinVideoCaptureOptionsDlg>(options);
}
