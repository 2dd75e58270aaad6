/*
 * Connects the controls of the function generator dialog to the portable GFunctionGeneratorWindow
 * and to the control bindings of the two frequencies. The constructor sets up the sliders and
 * wires the signals. Buttons, waveform lists and level sliders then call the window, while the
 * frequency sliders, steppers and edit fields go to a GXControlBinding that is looked up by number
 * when the event comes. If the window or binding is missing, such an event does nothing. Closing
 * only hides the dialog.
 */
#include "CWinFunctionGeneratorWindow.h"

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

// Slider positions: the frequency sliders' percent of the range, the levels.
constexpr int kSliderMaximum = 100;
constexpr int kStartLevelPosition = 45;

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

// The qobject_cast tests skip a control that the template lacks or has as another class, so the
// rest is still wired.
CWinFunctionGeneratorWindow::CWinFunctionGeneratorWindow(GFunctionGeneratorWindow* window)
    : CWinGeneratorFaceDlg(kTemplateID, window)
{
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
                // By default Qt puts a vertical slider's maximum at the top. Inverted, 0 is at the
                // top and 100 at the bottom, so the start position 45 sits just above the middle;
                // the inverted controls make keys and wheel follow the same direction.
                slider->setInvertedAppearance(true);
                slider->setInvertedControls(true);
            }
            // Set before the slider reports its moves to the window.
            if (id == Window::kRightLevelSliderID)
                slider->setValue(kStartLevelPosition);
            // Read after the orientation is set above and captured by value: the level sliders
            // report to OnVScroll, a slider left horizontal to OnHScroll.
            const bool vertical = slider->orientation() == Qt::Vertical;
            connect(slider, &QAbstractSlider::valueChanged, this,
                    [this, id, vertical] { vertical ? OnVScroll(id) : OnHScroll(id); });
        }

    for (const int id : {Window::kLeftFrequencyStepperID, Window::kRightFrequencyStepperID})
        if (auto* stepper = qobject_cast<QSpinBox*>(GetDlgItem(id)))
            connect(stepper, &QSpinBox::valueChanged, this, [this, id] { OnVScroll(id); });

    // The lambdas capture nothing, so they convert to the plain function pointers OnWindowClick
    // takes; the window arrives as the argument at the time of the click.
    OnWindowClick(Window::kLeftPlayID, [](Window* window) { window->OnLeftPlay(); });
    OnWindowClick(Window::kRightPlayID, [](Window* window) { window->OnRightPlay(); });
    OnWindowClick(Window::kLinkChannelsID, [](Window* window) { window->OnLinkChannels(); });
    OnWindowClick(Window::kLeftDoubleID, [](Window* window) { window->OnLeftFrequencyDouble(); });
    OnWindowClick(Window::kRightDoubleID, [](Window* window) { window->OnRightFrequencyDouble(); });
    OnWindowClick(Window::kLeftHalveID, [](Window* window) { window->OnLeftFrequencyHalve(); });
    OnWindowClick(Window::kRightHalveID, [](Window* window) { window->OnRightFrequencyHalve(); });
    if (auto* help = qobject_cast<QAbstractButton*>(GetDlgItem(Window::kFuncGenHelpID)))
        connect(help, &QAbstractButton::clicked, this, [this] { OnHelp(); });

    OnWindowSelect(Window::kLeftWaveformID, [](Window* window) { window->OnLeftWaveformSelect(); });
    OnWindowSelect(Window::kRightWaveformID, [](Window* window) { window->OnRightWaveformSelect(); });

    for (const SEditBinding& edit : kEdits)
        BindEdit(edit.editID, edit.binding);
    hide();
}

void CWinFunctionGeneratorWindow::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void CWinFunctionGeneratorWindow::OnVScroll(int controlID)
{
    switch (controlID)
    {
    case Window::kLeftFrequencyStepperID:
        // The binding is looked up anew for each move, so a stepper moved while its binding does
        // not exist is ignored.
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
        GUtils::Trace(L"*** Unhandled VScroll.", __FILE__, "CWinFunctionGeneratorWindow::OnVScroll",
                      __LINE__);
        break;
    }
}

// Only the frequency sliders are handled here; a new horizontal slider needs its own case, or its
// moves are just traced.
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

// QDialog::reject is not called here, so this override itself sets no dialog result and emits no
// rejected signal.
void CWinFunctionGeneratorWindow::reject()
{
    if (mWindow)
        mWindow->Hide();
    else
        hide();
}
