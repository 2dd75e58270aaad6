/*
 * Runs a floating control panel for a function generator by turning Qt signals into calls on
 * numbered control bindings or on the generator window. Edits, steppers and the slider go to a
 * binding found by number at the moment of the event, while the start, double and halve buttons
 * and the waveform list call mWindow. The kEdits table ties each edit field to its stepper and
 * binding for the constructor, OnVScroll and eventFilter. The window starts hidden, and reject
 * only hides it again, so its controls and connections outlast a close.
 */
#include "CWinPowerAmpWindow.h"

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

constexpr int kIconID = 6056;
// The frequency slider's positions: percent of the range.
constexpr int kSliderMaximum = 100;

// The result may be null, so each caller tests it before use.
GXControlBinding* Binding(int number)
{
    return GXControlBinding::FindBinding(number);
}

// One row per numeric field; a further field needs a row in kEdits to get its typing, stepping and
// focus handling.
struct SEditBinding
{
    int editID;
    int stepperID;
    int binding;
};
constexpr SEditBinding kEdits[] = {
    {Window::kPAMPFrequencyEditID, Window::kPAMPFrequencyStepperID, Window::kPAMPFrequencyBinding},
    {Window::kPAMPAmplitudeEditID, Window::kPAMPAmplitudeStepperID, Window::kPAMPAmplitudeBinding},
    {Window::kPAMPOffsetEditID, Window::kPAMPOffsetStepperID, Window::kPAMPOffsetBinding},
};
} // namespace

CWinPowerAmpWindow::CWinPowerAmpWindow(GFunctionGeneratorWindow* window)
    : CWinFloatingDlg(kTemplateID), mWindow(window)
{
    // A bitmap that can't be loaded leaves the window's icon as it was.
    const QImage icon = WUtils::LoadBitmap(kIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(Window::kPAMPFrequencySliderID)))
    {
        // The range is set before the signal is connected, so a value change it causes does not
        // reach OnHScroll.
        slider->setRange(0, kSliderMaximum);
        connect(slider, &QAbstractSlider::valueChanged, this,
                [this] { OnHScroll(Window::kPAMPFrequencySliderID); });
    }
    for (const SEditBinding& edit : kEdits)
    {
        // valueChanged also fires when the program sets the stepper, unlike textEdited below,
        // which reports typing only.
        if (auto* stepper = qobject_cast<QSpinBox*>(GetDlgItem(edit.stepperID)))
            connect(stepper, &QSpinBox::valueChanged, this, [this, id = edit.stepperID] { OnVScroll(id); });
        if (auto* line = qobject_cast<QLineEdit*>(GetDlgItem(edit.editID)))
            connect(line, &QLineEdit::textEdited, this,
                    [number = edit.binding]
                    {
                        if (GXControlBinding* binding = Binding(number))
                            binding->OnTextEditChanged();
                    });
    }

    // The null test is made at the click, not here, so the buttons are connected even without a
    // generator window.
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
    onClick(Window::kPAMPDoubleID, [](Window* window) { window->OnPAMPFrequencyDouble(); });
    onClick(Window::kPAMPHalveID, [](Window* window) { window->OnPAMPFrequencyHalve(); });
    onClick(Window::kPAMPStartStopID, [](Window* window) { window->OnPAMPStartStop(); });
    // Help needs no generator window and so bypasses onClick.
    if (auto* help = qobject_cast<QAbstractButton*>(GetDlgItem(Window::kPAMPHelpID)))
        connect(help, &QAbstractButton::clicked, this, [this] { OnHelp(); });
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(Window::kPAMPWaveformID)))
        connect(combo, &QComboBox::activated, this,
                [this]
                {
                    if (mWindow)
                        mWindow->OnPAMPWaveformSelect();
                });
    hide();
}

void CWinPowerAmpWindow::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

// Finds the table row by its stepper id; an id outside the table is only traced.
void CWinPowerAmpWindow::OnVScroll(int controlID)
{
    for (const SEditBinding& edit : kEdits)
        if (controlID == edit.stepperID)
        {
            if (GXControlBinding* binding = Binding(edit.binding))
                binding->OnStepperChanged();
            return;
        }
    GUtils::Trace(L"*** vscroll unhandled.", __FILE__, "CWinPowerAmpWindow::OnVScroll", __LINE__);
}

void CWinPowerAmpWindow::OnHScroll(int controlID)
{
    if (controlID == Window::kPAMPFrequencySliderID)
    {
        if (GXControlBinding* binding = Binding(Window::kPAMPFrequencyBinding))
            binding->OnSliderChanged();
        return;
    }
    GUtils::Trace(L"*** hscroll unhandled.", __FILE__, "CWinPowerAmpWindow::OnHScroll", __LINE__);
}

void CWinPowerAmpWindow::reject()
{
    hide();
}

// Tells a binding when its edit field loses the focus. The event still goes on to the base class,
// so this code only observes it. A field that isn't found gives null, which never equals the
// watched object.
bool CWinPowerAmpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The floating window sees every event of the application.
    if (event->type() == QEvent::FocusOut)
        for (const SEditBinding& edit : kEdits)
            if (watched == GetDlgItem(edit.editID))
                if (GXControlBinding* binding = Binding(edit.binding))
                    binding->OnTextEditKillFocus();
    return CWinFloatingDlg::eventFilter(watched, event);
}
