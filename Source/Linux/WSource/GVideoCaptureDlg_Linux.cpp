// The capture dialog's reach into its window: the live viewer among the
// window's children holds the capture size and the capturing flag. Also the
// factory of the capture options dialog.
#include "GVideoCaptureDlg.h"

#include "CWinVideoCaptureDlg.h"
#include "CWinVideoCaptureOptionsDlg.h"
#include "CWinVideoViewer.h"
#include "GDialogsRun_Linux.h"
#include "GCodecvtUTF8.h"
#include "GDialogsCapture.h"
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
    bool done = false;
    std::vector<std::uint8_t> bytes(length);
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) >= length)
    {
        std::size_t got = 0;
        while (got < length)
        {
            const ssize_t n = ::pread(fd, bytes.data() + got, length - got, off_t(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        done = got == length;
        if (done && patch(bytes))
        {
            std::size_t put = 0;
            while (put < length)
            {
                const ssize_t n = ::pwrite(fd, bytes.data() + put, length - put, off_t(put));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                put += std::size_t(n);
            }
            done = put == length;
        }
    }
    ::close(fd);
    return done;
}

// The options dialog itself is not built yet: without a stand-in the options
// stay as they are.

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
