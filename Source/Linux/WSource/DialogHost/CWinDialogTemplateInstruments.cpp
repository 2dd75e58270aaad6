// The interface windows of the instruments that are not general-purpose
// interfaces: the mini gas chromatograph, the balance, the spectrometer's
// setup panel and the power meter.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
constexpr int kNone = CWinDialogTemplate::kStaticID;

// The set-up message across the top, the picture of the instrument under it
// with the version beside it, Help at the bottom right.
CWinDialogTemplate MiniGC()
{
    return CWinDialogTemplate::Make(3031, L"MiniGC", 152, 110,
                                    {
                                        {2333, Kind::Static, L"runtime info", 7, 6, 138, 44},
                                        {2334, Kind::Static, L"runtime", 60, 53, 85, 32},
                                        {1095, Kind::Static, L"", 7, 53, 48, 32},
                                        {2153, Kind::PushButton, L"&Help", 95, 89, 50, 14},
                                    });
}

// The one sensor site in its group, the version centred under it, Help at
// the bottom right. The name comes before the button, so that its mnemonic
// moves the focus there.
CWinDialogTemplate Balance()
{
    CWinDialogTemplate dialog =
        CWinDialogTemplate::Make(3032, L"", 141, 99,
                                 {
                                     {2633, Kind::GroupBox, L"", 7, 4, 127, 42},
                                     {2337, Kind::Static, L"", 43, 12, 87, 16},
                                     {1425, Kind::PushButton, L"&", 13, 12, 26, 26},
                                     {2454, Kind::Static, L"", 43, 29, 87, 12},
                                     {2163, Kind::Static, L"runtime firmware version", 7, 50, 127, 26},
                                     {2153, Kind::PushButton, L"&Help", 79, 78, 55, 14},
                                 });
    dialog.fontName = L"MS Sans Serif";
    dialog.hasCaption = false;
    return dialog;
}

// The site at the top, the device's identity under it, the four settings
// with their limits in the labels, and the buttons at the bottom.
CWinDialogTemplate Spectrometer()
{
    CWinDialogTemplate dialog = CWinDialogTemplate::Make(
        3037, L"Spectrometer", 207, 150,
        {
            {2633, Kind::GroupBox, L"", 7, 2, 193, 36},
            {2337, Kind::Static, L"runtime (Sensor name)", 43, 16, 150, 10},
            {1425, Kind::PushButton, L"&", 13, 9, 26, 26},
            {2624, Kind::Static, L"runtime product name", 7, 42, 193, 9},
            {2163, Kind::Static, L"runtime firmware version", 7, 52, 193, 9},
            {2623, Kind::Static, L"runtime serial number", 7, 62, 193, 9},
            {2625, Kind::Static, L"runtime sample time [limits] :", 7, 77, 121, 10},
            {2622, Kind::Edit, L"", 130, 75, 30, 12},
            {kNone, Kind::Static, L"ms", 163, 77, 20, 10},
            {2628, Kind::Static, L"&Wavelength Smoothing [0 to 20] :", 7, 91, 121, 10},
            {2618, Kind::Edit, L"", 130, 89, 30, 12},
            {2626, Kind::Static, L"Samples to &Average [1 to 100] :", 7, 105, 121, 10},
            {2617, Kind::Edit, L"", 130, 103, 30, 12},
            {2627, Kind::Static, L"Wavelength &Range (200 to 1100) :", 7, 119, 121, 10},
            {2620, Kind::Edit, L"", 130, 117, 26, 12},
            {kNone, Kind::Static, L"-", 158, 119, 5, 10},
            {2619, Kind::Edit, L"", 165, 117, 26, 12},
            {kNone, Kind::Static, L"nm", 193, 119, 12, 10},
            {2153, Kind::PushButton, L"&Help", 7, 132, 50, 14},
            {2782, Kind::PushButton, L"&Update Spectrometer", 61, 132, 80, 14},
            {2621, Kind::PushButton, L"Restore &Defaults", 145, 132, 55, 14},
        });
    dialog.fontName = L"MS Sans Serif";
    return dialog;
}

// The meter's description across the top, the four channel boxes in two
// columns in their group, Help at the bottom right.
CWinDialogTemplate WattsUp()
{
    return CWinDialogTemplate::Make(3041, L"Watts Up", 282, 113,
                                    {
                                        {2842, Kind::Static, L"runtime info", 7, 7, 268, 40},
                                        {kNone, Kind::GroupBox, L"Channels:", 7, 50, 268, 38},
                                        {2835, Kind::CheckBox, L"Check0", 15, 61, 125, 10},
                                        {2836, Kind::CheckBox, L"Check1", 145, 61, 125, 10},
                                        {2837, Kind::CheckBox, L"Check2", 15, 74, 125, 10},
                                        {2838, Kind::CheckBox, L"Check3", 145, 74, 125, 10},
                                        {2153, Kind::PushButton, L"&Help", 225, 92, 50, 14},
                                    });
}

// The calculator import: the port and its cable at the top, the model and
// the status, the scan button with the saved-experiment check box, the
// catalogue in its group, and the buttons along the bottom.
CWinDialogTemplate CalculatorImport()
{
    return CWinDialogTemplate::Make(
        3060, L"Import", 168, 242,
        {
            {kNone, Kind::Static, L"&Port:", 7, 9, 30, 8},
            {2776, Kind::ComboBox, L"", 40, 7, 121, 12},
            {2774, Kind::RadioButton, L"&Gray Serial Cable", 14, 24, 140, 10},
            {2773, Kind::RadioButton, L"&Black Link Cable", 14, 36, 140, 10},
            {2775, Kind::Static, L"runtime model", 7, 51, 154, 9},
            {kNone, Kind::GroupBox, L"Status:", 7, 62, 154, 38},
            {2779, Kind::Static, L"runtime status", 13, 73, 142, 24},
            {2777, Kind::PushButton, L"runtime scan", 7, 104, 90, 14},
            {2778, Kind::CheckBox, L"Scan for Saved E&xperiments ", 7, 122, 154, 10},
            {kNone, Kind::GroupBox, L"Choose Data to &Import:", 7, 135, 154, 83},
            {2772, Kind::MultipleSelectionListBox, L"", 13, 146, 142, 58},
            {kNone, Kind::Static, L"(You can select more than one list.)", 13, 206, 142, 9},
            {2153, Kind::PushButton, L"&Help", 7, 222, 48, 14},
            {1, Kind::DefaultPushButton, L"OK", 60, 222, 48, 14},
            {2, Kind::PushButton, L"Cancel", 113, 222, 48, 14},
        });
}
} // namespace

void CWinDialogTemplate::AddInstrumentTemplates(std::vector<CWinDialogTemplate>* templates)
{
    templates->push_back(MiniGC());
    templates->push_back(Balance());
    templates->push_back(Spectrometer());
    templates->push_back(WattsUp());
    templates->push_back(CalculatorImport());
}
