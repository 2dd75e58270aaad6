#include "VideoCapture.h"

#include "CWinTarn.h"
#include "GTextUtils.h"
#include "VideoCaptureSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

extern "C"
{
#include <libavutil/error.h>
}

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

// The engine's notification window: timers 1 to 3 and the posted messages
// (graph events, camera unplugged) reach the engine's WindowProc on the main
// thread. Once destroyed it delivers nothing more; the object itself lives
// as long as the engine, because it may be destroyed from inside its own
// message (an unplugged camera closes the engine).
class VideoCaptureNotifyWindow : public QObject
{
public:
    explicit VideoCaptureNotifyWindow(VideoCapture* engine) : mEngine(engine)
    {
        for (int i = 0; i < 3; ++i)
        {
            mTimers[i] = new QTimer(this);
            QObject::connect(mTimers[i], &QTimer::timeout, this,
                             [this, i]
                             {
                                 if (mAlive)
                                     mEngine->WindowProc(VideoCapture::kTimerMessage, i + 1);
                             });
        }
    }

    bool event(QEvent* event) override
    {
        const int type = int(event->type());
        if (type == VideoCapture::kGraphEventMessage || type == VideoCapture::kDeviceLostMessage)
        {
            if (mAlive)
                mEngine->WindowProc(type, 0);
            return true;
        }
        return QObject::event(event);
    }

    VideoCapture* mEngine;
    QTimer* mTimers[3];
    bool mAlive = false;
};

namespace
{
struct ErrorKey
{
    HRESULT code;
    const wchar_t* key;
};
const ErrorKey kErrorKeys[] = {
    {S_OK, L"ZUZI_VIDEOCAPTURE_ERROR_S_OK"},
    {S_FALSE, L"ZUZI_VIDEOCAPTURE_ERROR_S_FALSE"},
    {E_FAIL, L"ZUZI_VIDEOCAPTURE_ERROR_E_FAIL"},
    {E_NOINTERFACE, L"ZUZI_VIDEOCAPTURE_ERROR_E_NOINTERFACE"},
    {E_POINTER, L"ZUZI_VIDEOCAPTURE_ERROR_E_POINTER"},
    {E_INVALIDARG, L"ZUZI_VIDEOCAPTURE_ERROR_E_INVALIDARG"},
    {E_UNEXPECTED, L"ZUZI_VIDEOCAPTURE_ERROR_E_UNEXPECTED"},
    {VFW_E_NOT_FOUND, L"ZUZI_VIDEOCAPTURE_ERROR_NOT_FOUND"},
    {VFW_E_CANNOT_CONNECT, L"ZUZI_VIDEOCAPTURE_ERROR_CANNOT_CONNECT"},
    {VFW_E_ALREADY_CONNECTED, L"ZUZI_VIDEOCAPTURE_ERROR_ALREADY_CONNECTED"},
    {VFW_E_NOT_CONNECTED, L"ZUZI_VIDEOCAPTURE_ERROR_NOT_CONNECTED"},
    {VFW_E_TYPE_NOT_ACCEPTED, L"ZUZI_VIDEOCAPTURE_ERROR_TYPE_NOT_ACCEPTED"},
    {VFW_E_NOT_STOPPED, L"ZUZI_VIDEOCAPTURE_ERROR_NOT_STOPPED"},
    {VFW_E_NOT_IN_GRAPH, L"ZUZI_VIDEOCAPTURE_ERROR_NOT_IN_GRAPH"},
    {VFW_E_NO_CAPTURE_HARDWARE, L"ZUZI_VIDEOCAPTURE_ERROR_NO_CAPTURE_HARDWARE"},
};

// The settings' widgets, filled again after each change: one setting can
// switch another on or off (automatic white balance and the temperature).
struct SettingWidgets
{
    PropertyPageControl control;
    QWidget* widget = nullptr;
    QLabel* valueLabel = nullptr;
};

void ShowValue(SettingWidgets& entry)
{
    const QSignalBlocker blocker(entry.widget);
    entry.widget->setEnabled(entry.control.enabled);
    switch (entry.control.kind)
    {
    case PropertyPageControl::Kind::Integer:
        static_cast<QSlider*>(entry.widget)->setValue(int(entry.control.value));
        entry.valueLabel->setText(QString::number(entry.control.value));
        break;
    case PropertyPageControl::Kind::Boolean:
        static_cast<QCheckBox*>(entry.widget)->setChecked(entry.control.value != 0);
        break;
    case PropertyPageControl::Kind::Menu:
    {
        auto* box = static_cast<QComboBox*>(entry.widget);
        box->setCurrentIndex(box->findData(QVariant::fromValue<qlonglong>(entry.control.value)));
        break;
    }
    }
}
} // namespace

int VideoCapture::OSCreateNotificationWindow()
{
    if (!m_notifyWindow)
        m_notifyWindow = new VideoCaptureNotifyWindow(this);
    m_notifyWindow->mAlive = true;
    return 0;
}

void VideoCapture::OSDestroyNotificationWindow()
{
    if (!m_notifyWindow)
        return;
    m_notifyWindow->mAlive = false;
    for (QTimer* timer : m_notifyWindow->mTimers)
        timer->stop();
    QCoreApplication::removePostedEvents(m_notifyWindow);
}

void VideoCapture::OSReleaseNotificationWindow()
{
    delete m_notifyWindow;
    m_notifyWindow = nullptr;
}

int VideoCapture::OSSetTimer(int timerID, std::uint32_t interval)
{
    if (!m_notifyWindow || !m_notifyWindow->mAlive || timerID < 1 || timerID > 3)
        return EINVAL;
    m_notifyWindow->mTimers[timerID - 1]->start(int(std::min<std::uint32_t>(interval, 0x7FFFFFFF)));
    return 0;
}

void VideoCapture::OSKillTimer(int timerID)
{
    if (m_notifyWindow && timerID >= 1 && timerID <= 3)
        m_notifyWindow->mTimers[timerID - 1]->stop();
}

void VideoCapture::OSPostMessage(int message)
{
    // The window exists from the first Open until the engine goes, after
    // the graph's threads have ended.
    if (m_notifyWindow)
        QCoreApplication::postEvent(m_notifyWindow, new QEvent(QEvent::Type(message)));
}

bool VideoCapture::OSGetFreeSpace(const std::wstring& folder, std::uint64_t* freeBytes)
{
    struct statvfs info
    {
    };
    if (statvfs(GTextUtils::ConvertWideToNarrow(folder).c_str(), &info) != 0)
        return false;
    *freeBytes = std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
    return true;
}

void VideoCapture::OSGetErrorText(HRESULT code, std::wstring* text)
{
    for (const ErrorKey& entry : kErrorKeys)
        if (entry.code == code)
        {
            *text = GTextUtils::GetStringByKey(entry.key);
            return;
        }
    char buffer[320] = {};
    if (code < 0)
    {
        av_strerror(code, buffer, sizeof buffer);
        *text = GTextUtils::ConvertNarrowToWide(buffer);
    }
    else
        *text = GTextUtils::ConvertNarrowToWide(strerror_r(code, buffer, sizeof buffer));
}

HRESULT VideoCapture::OSShowPropertyFrame(const std::shared_ptr<ISpecifyPropertyPages>& pages)
{
    // Without a user interface there is nobody to change the settings.
    CWinTarn* app = CWinTarn::GetApp();
    if (app && !app->IsUIEnabled())
        return S_OK;
    std::vector<PropertyPageControl> controls;
    HRESULT hr = pages->GetPages(&controls);
    if (FAILED(hr))
        return hr;

    QDialog dialog(m_owner);
    std::wstring cameraName;
    std::uint32_t frameSize = 0;
    if (m_settings)
        m_settings->GetVideoDevice(&cameraName, &frameSize);
    dialog.setWindowTitle(QString::fromStdWString(cameraName));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    std::vector<SettingWidgets> entries(controls.size());
    const auto refresh = [&]
    {
        std::vector<PropertyPageControl> now;
        if (FAILED(pages->GetPages(&now)))
            return;
        for (SettingWidgets& entry : entries)
            for (const PropertyPageControl& control : now)
                if (control.id == entry.control.id)
                {
                    entry.control.value = control.value;
                    entry.control.enabled = control.enabled;
                    ShowValue(entry);
                }
    };
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        SettingWidgets& entry = entries[i];
        entry.control = controls[i];
        const std::uint32_t id = entry.control.id;
        const QString name = QString::fromStdWString(entry.control.name);
        switch (entry.control.kind)
        {
        case PropertyPageControl::Kind::Integer:
        {
            auto* row = new QHBoxLayout;
            auto* slider = new QSlider(Qt::Horizontal);
            slider->setRange(int(entry.control.min), int(entry.control.max));
            slider->setSingleStep(int(entry.control.step));
            slider->setPageStep(
                int(std::max(entry.control.step, (entry.control.max - entry.control.min) / 10)));
            slider->setMinimumWidth(200);
            entry.valueLabel = new QLabel;
            entry.valueLabel->setMinimumWidth(50);
            row->addWidget(slider);
            row->addWidget(entry.valueLabel);
            form->addRow(name, row);
            entry.widget = slider;
            QObject::connect(slider, &QSlider::valueChanged, &dialog,
                             [&, id](int value)
                             {
                                 pages->SetPageValue(id, value);
                                 refresh();
                             });
            break;
        }
        case PropertyPageControl::Kind::Boolean:
        {
            auto* box = new QCheckBox(name);
            form->addRow(QString(), box);
            entry.widget = box;
            QObject::connect(box, &QCheckBox::toggled, &dialog,
                             [&, id](bool on)
                             {
                                 pages->SetPageValue(id, on ? 1 : 0);
                                 refresh();
                             });
            break;
        }
        case PropertyPageControl::Kind::Menu:
        {
            auto* box = new QComboBox;
            for (const auto& [value, text] : entry.control.items)
                box->addItem(QString::fromStdWString(text), QVariant::fromValue<qlonglong>(value));
            form->addRow(name, box);
            entry.widget = box;
            QObject::connect(box, &QComboBox::activated, &dialog,
                             [&, id, box](int index)
                             {
                                 pages->SetPageValue(id, long(box->itemData(index).toLongLong()));
                                 refresh();
                             });
            break;
        }
        }
        ShowValue(entry);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.adjustSize();
    dialog.move(m_owner ? m_owner->mapToGlobal(QPoint(100, 100)) : QPoint(100, 100));
    dialog.exec();
    return S_OK;
}
