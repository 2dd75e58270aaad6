// The spectrometer's dialogs: the calibration and the wavelength selection.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
// The shared id for controls that need none of their own. In this file only the Collection Mode
// frame takes it; even the fixed labels beside the edit boxes carry separate ids.
constexpr int kNone = CWinDialogTemplate::kStaticID;

// The warm-up line with its button, the instruction with Finish
// Calibration, the disable box, and the buttons at the bottom.
CWinDialogTemplate Calibration()
{
    // Coordinates are x, y, width, height. A text starts two units below the button on its row so
    // that their middles meet: 9 + 5 and 7 + 7 both give 14, 27 + 5 and 25 + 7 both give 32. Move
    // the two together. The right-hand buttons end at 253, which keeps a margin of 7 in the width
    // of 260.
    return CWinDialogTemplate::Make(
        3049, L"Calibrate Spectrometer", 260, 74,
        {
            {2616, Kind::Static, L"runtime", 7, 9, 176, 10},
            {2615, Kind::PushButton, L"S&kip Warmup", 188, 7, 65, 14},
            {2613, Kind::Static, L"Place a blank cuvette in the device:", 7, 27, 176, 10},
            {2612, Kind::PushButton, L"&Finish Calibration", 188, 25, 65, 14},
            {2614, Kind::CheckBox, L"&Disable Calibration (Use Raw Values)", 7, 43, 176, 10},
            {2153, Kind::PushButton, L"&Help", 7, 55, 50, 14},
            {1, Kind::DefaultPushButton, L"OK", 149, 55, 50, 14},
            {2, Kind::PushButton, L"Cancel", 203, 55, 50, 14},
        });
}

// The preview graph with its view buttons and summary on the left; the
// collection mode, the entered-values column, the sample mode and the
// wavelength list on the right.
CWinDialogTemplate SelectWavelengths()
{
    // Kept in a local, not returned at once, because the wavelength rows are appended below. They
    // therefore come last in the control list, after OK and Cancel, although they are drawn inside
    // frame 6134 and beside scroll bar 2515.
    CWinDialogTemplate dialog = CWinDialogTemplate::Make(
        3050, L"Configure Spectrometer Data Collection", 608, 261,
        {
            {2514, Kind::PushButton, L"&Graph Button", 7, 7, 330, 222},
            {2502, Kind::PushButton, L"&Autoscale", 7, 233, 20, 20},
            {2537, Kind::PushButton, L"&ZoomIn", 30, 233, 20, 20},
            {2538, Kind::PushButton, L"Zoom&Out", 53, 233, 20, 20},
            {2503, Kind::Static, L"Static", 80, 238, 257, 10},
            {kNone, Kind::GroupBox, L"Collection Mode:", 343, 4, 150, 124},
            {2513, Kind::RadioButton, L"Abs vs. &Wavelength", 349, 16, 140, 10},
            {2516, Kind::RadioButton, L"Abs vs. &Time", 349, 29, 140, 10},
            {2512, Kind::RadioButton, L"Abs vs. &Concentration", 349, 42, 140, 10},
            {2507, Kind::Static, L"Column &Name:", 357, 57, 50, 10},
            {2506, Kind::Edit, L"", 409, 55, 62, 12},
            {2037, Kind::PushButton, L"IS", 473, 55, 14, 12},
            {2509, Kind::Static, L"&Short Name:", 357, 71, 50, 10},
            {2508, Kind::Edit, L"", 409, 69, 62, 12},
            {2041, Kind::PushButton, L"IS", 473, 69, 14, 12},
            {2511, Kind::Static, L"&Units:", 357, 85, 50, 10},
            {2510, Kind::Edit, L"", 409, 83, 62, 12},
            {2042, Kind::PushButton, L"IS", 473, 83, 14, 12},
            {6133, Kind::ComboBox, L"", 349, 98, 138, 13},
            {2505, Kind::CheckBox, L"Co&mbine Contiguous Wavelengths", 349, 114, 140, 10},
            {6134, Kind::GroupBox, L"", 499, 4, 102, 224},
            {2515, Kind::ScrollBar, L"", 587, 12, 10, 212},
            {2504, Kind::PushButton, L"C&lear Selection", 499, 233, 102, 14},
            {2153, Kind::PushButton, L"&Help", 343, 240, 46, 14},
            {1, Kind::DefaultPushButton, L"OK", 395, 240, 46, 14},
            {2, Kind::PushButton, L"Cancel", 447, 240, 46, 14},
        });
    // Rows are 10 units high, and row / 2 in whole numbers adds one spare unit after every second
    // row: rows 0, 1, 2 and 3 start at 13, 23, 34 and 44. Row 19 starts at 212 and ends at 222,
    // inside the frame that ends at 228. The ids run from 2517 to 2536; a twenty-first row would
    // take 2537, which is already ZoomIn.
    for (int row = 0; row < 20; ++row)
        dialog.controls.push_back({2517 + row, Kind::CheckBox, L"Runtime wavelength", 504, 13 + 10 * row + row / 2,
                                   80, 10});
    return dialog;
}
} // namespace

// Appends to whatever the vector already holds, and needs a valid pointer, as it is used
// unchecked.
void CWinDialogTemplate::AddSpectrometerTemplates(std::vector<CWinDialogTemplate>* templates)
{
    templates->push_back(Calibration());
    templates->push_back(SelectWavelengths());
}
