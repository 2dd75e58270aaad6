/*
 * Connects the controls of the power amplifier's face to the portable window and to its frequency,
 * amplitude and offset bindings. The constructor makes the connections; after that, a stepper or
 * slider move arrives by control id in OnVScroll or OnHScroll, which looks up the binding at that
 * moment and tells it of the change. Typing takes another path, through BindEdit of the base
 * class. The table kEdits serves both the wiring and the stepper dispatch, so the two agree on
 * which stepper goes with which binding.
 */
#include "CWinPowerAmpWindow.h"

#include "GFunctionGeneratorWindow.h"
#include "GHelp.h"
#include "GUtils.h"
#include "GXControlBinding.h"

#include <QAbstractButton>
#include <QSlider>
#include <QSpinBox>

namespace
{
using Window = GFunctionGeneratorWindow;

// The frequency slider's positions: percent of the range.
constexpr int kSliderMaximum = 100;

// Ties an edit and its stepper to the number of the binding that both report to.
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
    : CWinGeneratorFaceDlg(kTemplateID, window)
{
    if (auto* slider = qobject_cast<QSlider*>(GetDlgItem(Window::kPAMPFrequencySliderID)))
    {
        // The range is set before the connection is made, so a value change it causes does not
        // reach OnHScroll.
        slider->setRange(0, kSliderMaximum);
        connect(slider, &QAbstractSlider::valueChanged, this,
                [this] { OnHScroll(Window::kPAMPFrequencySliderID); });
    }
    for (const SEditBinding& edit : kEdits)
    {
        if (auto* stepper = qobject_cast<QSpinBox*>(GetDlgItem(edit.stepperID)))
            connect(stepper, &QSpinBox::valueChanged, this, [this, id = edit.stepperID] { OnVScroll(id); });
        BindEdit(edit.editID, edit.binding);
    }

    OnWindowClick(Window::kPAMPDoubleID, [](Window* window) { window->OnPAMPFrequencyDouble(); });
    OnWindowClick(Window::kPAMPHalveID, [](Window* window) { window->OnPAMPFrequencyHalve(); });
    OnWindowClick(Window::kPAMPStartStopID, [](Window* window) { window->OnPAMPStartStop(); });
    if (auto* help = qobject_cast<QAbstractButton*>(GetDlgItem(Window::kPAMPHelpID)))
        connect(help, &QAbstractButton::clicked, this, [this] { OnHelp(); });
    OnWindowSelect(Window::kPAMPWaveformID, [](Window* window) { window->OnPAMPWaveformSelect(); });
    // The window starts hidden; constructing it does not bring it up.
    hide();
}

void CWinPowerAmpWindow::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void CWinPowerAmpWindow::OnVScroll(int controlID)
{
    for (const SEditBinding& edit : kEdits)
        if (controlID == edit.stepperID)
        {
            // The binding is looked up anew for each move. When none is registered the move is
            // dropped quietly, and the return below still counts it as handled, so the trace is
            // kept for ids missing from kEdits.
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

// The base class's reject is not called, so the dialog is not ended: the object and its
// connections stay ready for the next show.
void CWinPowerAmpWindow::reject()
{
    hide();
}
