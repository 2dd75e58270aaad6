/*
 * Routes the events of the generator dialog's controls to two receivers. The frequency edits,
 * steppers and sliders go to the GXControlBinding of their channel, while the play, link, double
 * and halve buttons, the waveform lists and the level sliders go to mWindow. Sliders and steppers
 * pass through OnVScroll or OnHScroll first, which pick the receiver by control ID. Edits report
 * typing through a signal and the end of typing through eventFilter. Either receiver may be
 * absent, and the event then has no effect.
 */
#include "CWinFunctionGeneratorWindow.h"

#include "GFunctionGeneratorWindow.h"
#include "GHelp.h"
#include "GUtils.h"
#include "GXControlBinding.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <QSpinBox>

namespace
{
using Window = GFunctionGeneratorWindow;

// The application icon of the floating windows.
constexpr int kIconID = 6056;
// Slider positions: the frequency sliders' percent of the range, the levels.
constexpr int kSliderMaximum = 100;
// The right level slider's first position. Its 0 is at the top, so 45 of 100 lies a little above
// the middle.
constexpr int kStartLevelPosition = 45;

// The binding under the number, when one is registered.
GXControlBinding* Binding(int number)
{
    // Looked up anew at each event and not stored, so a binding may be registered after this
    // window is built. Callers must test for null.
    return GXControlBinding::FindBinding(number);
}

// Ties an edit to its frequency binding. The constructor uses the table to report typing and
// eventFilter uses it to report lost focus, so one entry serves both.
struct SEditBinding
{
    int editID;
    int binding;
};
constexpr SEditBinding kEdits[] = {
    {Window::kLeftFrequencyEditID, Window::kLeftFrequencyBinding},
    {Window::kRightFrequencyEditID, Window::kRightFrequencyBinding},
};
} // namespace

CWinFunctionGeneratorWindow::CWinFunctionGeneratorWindow(GFunctionGeneratorWindow* window)
    : CWinFloatingDlg(kTemplateID), mWindow(window)
{
    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    // A control that is missing or of another class fails the cast and is skipped; this holds for
    // all the lookups in this constructor.
    for (const int id : {Window::kLeftFrequencySliderID, Window::kRightFrequencySliderID,
                         Window::kLeftLevelSliderID, Window::kRightLevelSliderID})
        if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(id)))
        {
            slider->setRange(0, kSliderMaximum);
            if (id == Window::kLeftLevelSliderID || id == Window::kRightLevelSliderID)
            {
                // Positions grow downwards as the dialog bridge expects of
                // a vertical slider, which shows larger values higher.
                slider->setOrientation(Qt::Vertical);
                slider->setInvertedAppearance(true);
                // Makes the up key and the wheel lower the value, so the knob still moves up on a
                // slider whose 0 is at the top.
                slider->setInvertedControls(true);
            }
            // Set before the slider reports its moves to the window.
            if (id == Window::kRightLevelSliderID)
                slider->setValue(kStartLevelPosition);
            // Read after the level sliders have been turned vertical and captured by value. The
            // frequency sliders keep the orientation they came with and must be horizontal, as
            // only OnHScroll knows their IDs.
            const bool vertical = slider->orientation() == Qt::Vertical;
            // valueChanged also fires when code sets a new value, so such writes reach the
            // handlers just as the user's moves do.
            connect(slider, &QAbstractSlider::valueChanged, this,
                    [this, id, vertical] { vertical ? OnVScroll(id) : OnHScroll(id); });
        }

    for (const int id : {Window::kLeftFrequencyStepperID, Window::kRightFrequencyStepperID})
        if (auto* stepper = qobject_cast<QSpinBox*>(GetDlgItem(id)))
            connect(stepper, &QSpinBox::valueChanged, this, [this, id] { OnVScroll(id); });

    // The handlers are lambdas without captures, passed as plain function pointers and copied into
    // the connection. mWindow is read at the click, not here.
    const auto onClick = [this](int id, void (*handler)(Window*))
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler]
                    {
                        if (mWindow)
                            handler(mWindow);
                    });
    };
    onClick(Window::kLeftPlayID, [](Window* window) { window->OnLeftPlay(); });
    onClick(Window::kRightPlayID, [](Window* window) { window->OnRightPlay(); });
    onClick(Window::kLinkChannelsID, [](Window* window) { window->OnLinkChannels(); });
    onClick(Window::kLeftDoubleID, [](Window* window) { window->OnLeftFrequencyDouble(); });
    onClick(Window::kRightDoubleID, [](Window* window) { window->OnRightFrequencyDouble(); });
    onClick(Window::kLeftHalveID, [](Window* window) { window->OnLeftFrequencyHalve(); });
    onClick(Window::kRightHalveID, [](Window* window) { window->OnRightFrequencyHalve(); });
    // Help belongs to the dialog itself, so it works without mWindow too.
    if (auto* help = qobject_cast<QAbstractButton*>(GetDlgItem(Window::kFuncGenHelpID)))
        connect(help, &QAbstractButton::clicked, this, [this] { OnHelp(); });

    const auto onSelect = [this](int id, void (*handler)(Window*))
    {
        // activated fires only for the user's choice, even when the same entry is chosen again,
        // and not when code changes the selection.
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(combo, &QComboBox::activated, this,
                    [this, handler]
                    {
                        if (mWindow)
                            handler(mWindow);
                    });
    };
    onSelect(Window::kLeftWaveformID, [](Window* window) { window->OnLeftWaveformSelect(); });
    onSelect(Window::kRightWaveformID, [](Window* window) { window->OnRightWaveformSelect(); });

    // textEdited leaves out text set by code, so a frequency written into the edit does not count
    // as typing.
    for (const SEditBinding& edit : kEdits)
        if (auto* line = qobject_cast<QLineEdit*>(GetDlgItem(edit.editID)))
            connect(line, &QLineEdit::textEdited, this,
                    [number = edit.binding]
                    {
                        if (GXControlBinding* binding = Binding(number))
                            binding->OnTextEditChanged();
                    });
    hide();
}

void CWinFunctionGeneratorWindow::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void CWinFunctionGeneratorWindow::OnVScroll(int controlID)
{
    // The frequency steppers are spin boxes but share this path with the vertical level sliders.
    // Only the control ID is passed on, not the new position.
    switch (controlID)
    {
    case Window::kLeftFrequencyStepperID:
        if (GXControlBinding* binding = Binding(Window::kLeftFrequencyBinding))
            binding->OnStepperChanged();
        break;
    case Window::kRightFrequencyStepperID:
        if (GXControlBinding* binding = Binding(Window::kRightFrequencyBinding))
            binding->OnStepperChanged();
        break;
    case Window::kLeftLevelSliderID:
        if (mWindow)
            mWindow->OnLeftLevelChanged();
        break;
    case Window::kRightLevelSliderID:
        if (mWindow)
            mWindow->OnRightLevelChanged();
        break;
    default:
        // Reached when a control is connected here without a case of its own; the event is then
        // only traced.
        GUtils::Trace(L"*** Unhandled VScroll.", __FILE__, "CWinFunctionGeneratorWindow::OnVScroll",
                      __LINE__);
        break;
    }
}

void CWinFunctionGeneratorWindow::OnHScroll(int controlID)
{
    switch (controlID)
    {
    case Window::kLeftFrequencySliderID:
        if (GXControlBinding* binding = Binding(Window::kLeftFrequencyBinding))
            binding->OnSliderChanged();
        break;
    case Window::kRightFrequencySliderID:
        if (GXControlBinding* binding = Binding(Window::kRightFrequencyBinding))
            binding->OnSliderChanged();
        break;
    default:
        GUtils::Trace(L"*** Unhandled HScroll.", __FILE__, "CWinFunctionGeneratorWindow::OnHScroll",
                      __LINE__);
        break;
    }
}

void CWinFunctionGeneratorWindow::reject()
{
    // The base class's reject is not called, so the dialog is not finished with a result and can
    // be shown again. Without a model the window hides itself.
    if (mWindow)
        mWindow->Hide();
    else
        hide();
}

bool CWinFunctionGeneratorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The floating window sees every event of the application.
    if (event->type() == QEvent::FocusOut)
        for (const SEditBinding& edit : kEdits)
            if (watched == GetDlgItem(edit.editID))
                if (GXControlBinding* binding = Binding(edit.binding))
                    binding->OnTextEditKillFocus();
    // The focus loss is only observed: the event goes on to the base class whether or not it came
    // from one of the edits.
    return CWinFloatingDlg::eventFilter(watched, event);
}
