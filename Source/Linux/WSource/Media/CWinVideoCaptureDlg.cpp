#include "CWinVideoCaptureDlg.h"

#include "CWinVideoViewer.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GVideoCaptureDlg.h"
#include "GVideoCaptureWindow.h"
#include "SVideoCaptureOptions.h"
#include "VideoCapture.h"
#include "VideoCaptureSettings.h"

#include <QAbstractButton>
#include <QImage>

#include <algorithm>

namespace
{
using Dlg = GVideoCaptureDlg;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::uint32_t PackSize(std::uint16_t width, std::uint16_t height)
{
    return std::uint32_t(width) | (std::uint32_t(height) << 16);
}

// The set-up's failures, by the step that met them.
enum SetUpError
{
    kNoError = 0,
    kNoCamera = 1,
    kNoSize = 2,
    kEngineFailed = 4
};

// The user's "Cancel" in one of the choices.
constexpr int kCancelled = -1;

// From idle or ready through the set-up states to the ready state of the
// mode. A set-up from elsewhere (none is offered there) starts from idle.
void WalkToReady(GVideoCaptureDlg& dialog)
{
    GStateMachine<EVideoCaptureState>& machine = dialog.GetStateMachine();
    if (!machine.IsTransitionAllowed(kCaptureSetUp1))
        machine.mCurrentState = kCaptureIdle;
    for (EVideoCaptureState state : {kCaptureSetUp1, kCaptureSetUp2, kCaptureSetUp3, kCaptureSetUpDone})
        machine.ChangeState(state);
    machine.ChangeState(dialog.IsTimeLapse() ? kCaptureReadyTimeLapse : kCaptureReadyMovie);
}
} // namespace

CWinVideoCaptureDlg::CWinVideoCaptureDlg(SVideoCaptureOptions* options)
    : CWinFloatingDlg(kTemplateID), m_options(options)
{
    m_captureDlg = new GVideoCaptureDlg();
    m_viewer = new CWinVideoViewer(this);
    SetControlID(m_viewer, kViewerID);
    ReplaceDlgItem(kViewerID, m_viewer);
    const int hint = std::max(0, m_captureDlg->GetDisplayWidthHint());
    m_displayWidth = std::uint16_t(hint);
    m_displayHeight = std::uint16_t(hint * 3 / 4);
    m_viewer->setGeometry(10, 10, m_displayWidth, m_displayHeight);

    const auto onClick = [this](int id, auto handler)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(Dlg::kStartStopButtonID, [this] { m_captureDlg->OnStartStopCaptureButton(); });
    onClick(Dlg::kTakePhotoButtonID, [this] { OnTakePhoto(); });
    onClick(Dlg::kOptionsButtonID, [this] { m_captureDlg->OnOptionsButton(); });
    onClick(Dlg::kSetUpCameraButtonID, [this] { SetUpCamera(false); });
    onClick(Dlg::kHelpButtonID, [this] { OnHelp(); });
    onClick(Dlg::kCloseWindowCheckID, [this] { m_captureDlg->OnCloseWindowCheck(); });
    onClick(Dlg::kAutoArrangeCheckID, [this] { m_captureDlg->OnAutoArrangeCheck(); });
    // The gel-photo actions show only in that mode.
    for (int id : {Dlg::kCloseWindowCheckID, Dlg::kAutoArrangeCheckID})
        if (QWidget* check = GetDlgItem(id))
            check->hide();

    setWindowTitle(QString::fromStdWString(Text(L"ZUZI_VIDEOCAPTURE_WINDOWTITLE_NORMAL")));
    // Made at once, hidden; its initialisation follows.
    OnInitDialog();
    hide();
}

CWinVideoCaptureDlg::~CWinVideoCaptureDlg()
{
    // A recording stopped now is not put on the page of a program that ends.
    m_captureDlg->SetAddMovieWhenDone(false);
    m_captureDlg->StopAndReset();
    delete m_viewer;
    m_viewer = nullptr;
    delete m_captureDlg;
    m_captureDlg = nullptr;
}

bool CWinVideoCaptureDlg::OnInitDialog()
{
    // Not the base's: a floating window is no modal dialog to close at once
    // without user interface.
    m_captureDlg->Initialize(this, m_options);
    ArrangeControls();
    m_captureDlg->UpdateControls();
    return true;
}

void CWinVideoCaptureDlg::OnHelp()
{
    m_captureDlg->OnHelp();
}

void CWinVideoCaptureDlg::reject()
{
    CloseCaptureWindow();
}

void CWinVideoCaptureDlg::SetUpCamera(bool useStoredChoices)
{
    VideoCapture* engine = m_captureDlg->GetCaptureEngine();
    VideoCaptureSettings* settings = m_captureDlg->GetDeviceSettings();
    if (!engine || !settings || !m_options)
    {
        m_captureDlg->UpdateControls();
        return;
    }

    int error = kNoError;
    HRESULT engineResult = S_OK;
    [&]
    {
        // Camera, size and sound are settled before the running engine is
        // touched, so that a cancel leaves it as it was.
        std::wstring camera;
        switch (m_captureDlg->GetCameraName(&camera))
        {
        case Dlg::kChoiceNone:
            error = kNoCamera;
            return;
        case Dlg::kChoiceCancelled:
            error = kCancelled;
            return;
        default:
            break;
        }
        GVideoCaptureDlg::FrameSize size{std::int16_t(m_captureWidth), std::int16_t(m_captureHeight)};
        switch (m_captureDlg->GetCameraSize(camera, useStoredChoices, size, &size))
        {
        case Dlg::kChoiceNone:
            error = kNoSize;
            return;
        case Dlg::kChoiceCancelled:
            error = kCancelled;
            return;
        default:
            break;
        }
        std::wstring sound = m_options->m_sound;
        // An input may have come since a set-up that found none.
        const bool soundWasAllowed = settings->m_soundAllowed;
        settings->m_soundAllowed = true;
        switch (m_captureDlg->GetSoundSource(useStoredChoices, &sound))
        {
        case Dlg::kChoiceNone:
            sound.clear();
            settings->m_soundAllowed = false;
            break;
        case Dlg::kChoiceCancelled:
            settings->m_soundAllowed = soundWasAllowed;
            error = kCancelled;
            return;
        default:
            break;
        }

        if (engine->IsOpen())
        {
            engine->Close();
            // The camera device needs this long to be released.
            GUtils::Sleep(1000);
        }
        settings->SetFrameRate(
            GTextUtils::ConvertStringToInteger(Text(L"ZUZI_VIDEOCAPTURE_LOWERFRAMERATE")) == 1 ? 15 : 30);
        m_captureWidth = std::uint16_t(size.first);
        m_captureHeight = std::uint16_t(size.second);
        settings->SetVideoDevice(camera, PackSize(m_captureWidth, m_captureHeight));
        m_viewer->m_previewing = false;

        // A DV camera's pixels are not square: its picture is as wide as
        // four thirds of its height.
        const int hint = m_captureDlg->GetDisplayWidthHint();
        int reference = m_captureWidth;
        if (GVideoCaptureDlg::IsDVCamera({size}))
            reference = int(m_captureHeight * 1.3333333333333333);
        const double scale = reference > 0 ? double(hint) / reference : 1.0;
        m_displayWidth = std::uint16_t(std::max(0, hint));
        m_displayHeight = std::uint16_t(std::clamp(int(m_captureHeight * scale), 0, 0xFFFF));
        m_viewer->SetFrameSize(PackSize(m_captureWidth, m_captureHeight),
                               PackSize(m_displayWidth, m_displayHeight));

        m_options->m_resWidth = m_captureWidth;
        m_options->m_resHeight = m_captureHeight;
        m_options->m_sound = sound;
        m_captureDlg->SaveOptionsToPreferences();
        settings->SetAudioDevice(sound);

        engineResult = engine->Open(this, settings, m_viewer->GetFrameBitmap(), m_viewer->GetFrameLock(),
                                    m_viewer->GetNewFrameEvent());
        // A camera that will not start (unplugged, or held by another
        // program) fails here rather than when the engine opens.
        if (SUCCEEDED(engineResult))
        {
            engineResult = engine->StartPreview();
            if (FAILED(engineResult))
                engine->Close();
        }
        if (FAILED(engineResult))
        {
            error = kEngineFailed;
            // Without an open camera the window is not ready, whatever it
            // was before.
            m_captureDlg->GetStateMachine().mCurrentState = kCaptureIdle;
            return;
        }
        m_viewer->m_previewing = true;
        WalkToReady(*m_captureDlg);
        const std::wstring& compressor = m_captureDlg->IsDVCameraChosen()
                                             ? GVideoCaptureDlg::GetDVCompressorName()
                                             : GVideoCaptureDlg::GetMJPEGCompressorName();
        if (!settings->SetVideoCompressor(compressor))
            GUtils::MessageBoxW(Text(L"ZUZI_VIDEOCAPTURE_ERROR_COMPRESSOR"));
        ArrangeControls();
    }();

    if (error == kNoCamera)
        GUtils::MessageBoxW(Text(L"ZUZI_VIDEOCAPTURE_ERROR_FIND_CAMERA"));
    else if (error == kNoSize)
        GUtils::MessageBoxW(Text(L"ZUZI_VIDEOCAPTURE_ERROR_RESOLUTION"));
    else if (error == kEngineFailed)
    {
        std::wstring reason;
        VideoCapture::GetErrorText(engineResult, &reason);
        GUtils::MessageBoxW(Text(L"ZUZI_VIDEOCAPTURE_ERROR_INITCAMERA") + L"\n" + reason);
    }
    m_captureDlg->UpdateControls();
}

void CWinVideoCaptureDlg::ArrangeControls()
{
    const bool gelPhoto = m_captureDlg->GetWindowMode() != 0;
    const int panelHeight = gelPhoto ? 52 : 100;
    const int videoWidth = std::max<int>(m_displayWidth, 280);
    const int videoHeight = std::max<int>(m_displayHeight, 200);

    // Every button of the column takes the size of "Set Up Camera...".
    QWidget* setUp = GetDlgItem(Dlg::kSetUpCameraButtonID);
    const int bw = setUp ? setUp->width() : 0;
    const int bh = setUp ? setUp->height() : 0;

    // The window keeps its place; one above or left of the screen comes back.
    const int width = videoWidth + bw + 70;
    const int height = std::max(videoHeight + panelHeight + 45 + bh, 300);
    const QPoint place = pos();
    move(std::max(0, place.x()), std::max(0, place.y()));
    setFixedSize(width, height);

    const auto put = [this](int id, int x, int y, int w, int h)
    {
        if (QWidget* control = GetDlgItem(id))
            control->setGeometry(x, y, w, h);
    };
    put(kStatusGroupID, 4, videoHeight + 16, width - 12, panelHeight);
    put(Dlg::kStatusTextID, 20, videoHeight + 32, width - 36, panelHeight - 32);

    const int x = width - bw - 35;
    int y = 10;
    if (!gelPhoto)
    {
        put(Dlg::kStartStopButtonID, x, y, bw, bh);
        y += bh + 7;
    }
    put(Dlg::kTakePhotoButtonID, x, y, bw, bh);
    y += bh + 15;
    for (int id : {Dlg::kOptionsButtonID, Dlg::kSetUpCameraButtonID, Dlg::kHelpButtonID})
    {
        put(id, x, y, bw, bh);
        y += bh + 7;
    }

    QWidget* closeCheck = GetDlgItem(Dlg::kCloseWindowCheckID);
    QWidget* arrangeCheck = GetDlgItem(Dlg::kAutoArrangeCheckID);
    const int closeHeight = closeCheck ? closeCheck->height() : 0;
    const int arrangeHeight = arrangeCheck ? arrangeCheck->height() : 0;
    const int y0 = videoHeight + 16 - 4 * bh;
    put(Dlg::kCloseWindowCheckID, x, y0, bw, closeHeight);
    const int arrangeTop = y0 + closeHeight + 7;
    put(Dlg::kAutoArrangeCheckID, x, arrangeTop, bw, arrangeHeight);
    put(Dlg::kGelPhotoGroupID, x - 7, y0 - 15, bw + 14, arrangeTop + arrangeHeight - y0 + 22);
}

void CWinVideoCaptureDlg::OnTakePhoto()
{
    // The capture dialog names and writes the file, puts the picture on the
    // page (or tells why not) and marks the document.
    QImage frame;
    m_viewer->GrabFrame(&frame);
    m_captureDlg->SaveAndInsertPhoto(&frame);
}

void CWinVideoCaptureDlg::CloseCaptureWindow()
{
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* model = brain ? brain->GetMainWindow() : nullptr;
    GVideoCaptureWindow* window = model ? model->GetVideoCaptureWindow() : nullptr;
    if (!window)
        return;
    m_captureDlg->StopAndReset();
    window->Hide();
}

bool CWinVideoCaptureDlg::CheckDirectXVersion()
{
    return true;
}
