// The Solvanta family's interface window in its full and compact layouts.
// Both keep the device picture's place free above the sites: the window
// draws the picture there, centred between the first and the fifth site
// buttons.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;

const wchar_t* const kSiteNames[] = {L"CH&1", L"CH&2", L"CH&3", L"CH&4", L"&DIG/SONIC1", L"DIG/&SONIC2"};

// Site i's group with its button, sensor name and live value.
void AddSite(CWinDialogTemplate* dialog, int site, int x, int y, int width, int height)
{
    const int button = height - 8;
    dialog->controls.push_back({2633 + site, Kind::GroupBox, kSiteNames[site], x, y, width, height});
    dialog->controls.push_back({1425 + site, Kind::PushButton, L"&", x + 5, y + 6, button, button});
    dialog->controls.push_back({2337 + site, Kind::Static, L"", x + button + 8, y + 7, width - button - 11, 9});
    dialog->controls.push_back(
        {2454 + site, Kind::Static, L"", x + button + 8, y + 17, width - button - 11, height - 19});
}

// The analog catalogue on the left and the digital one on the right at full
// height; the analog sites in a column under the picture, the digital sites
// and the built-in sensors beside them; the device texts, the generator
// buttons and the window's buttons along the bottom.
CWinDialogTemplate Full()
{
    CWinDialogTemplate dialog;
    dialog.id = 3029;
    dialog.caption = L"Solvanta";
    dialog.width = 506;
    dialog.height = 241;
    dialog.controls = {
        {2630, Kind::Static, L"Analog Sensors:", 7, 7, 100, 9},
        {2195, Kind::ListBox, L"", 7, 18, 100, 172},
        {2643, Kind::Static, L"Digital Sensors:", 399, 7, 100, 9},
        {2196, Kind::ListBox, L"", 399, 18, 100, 172},
    };
    for (int site = 0; site < 4; ++site)
        AddSite(&dialog, site, 113, 76 + 29 * site, 137, 27);
    for (int site = 4; site < 6; ++site)
        AddSite(&dialog, site, 256, 76 + 29 * (site - 4), 137, 27);
    dialog.controls.insert(dialog.controls.end(), {
        {2639, Kind::GroupBox, L"Internal Sensors", 256, 134, 137, 56},
        {2591, Kind::CheckBox, L"Temperature", 263, 148, 70, 10},
        {2589, Kind::PushButton, L"Configure >", 339, 146, 48, 14},
        {2590, Kind::CheckBox, L"Microphone", 263, 169, 70, 10},
        {2588, Kind::PushButton, L"Configure >", 339, 167, 48, 14},
        {2640, Kind::GroupBox, L"Device Info", 7, 196, 243, 38},
        {2163, Kind::Static, L"runtime firmware version and battery info", 13, 206, 231, 24},
        {2249, Kind::PushButton, L"Function Generator", 256, 200, 70, 14},
        {2250, Kind::PushButton, L"Power Amplifier", 256, 218, 70, 14},
        {2782, Kind::PushButton, L"&Update Solvanta OS", 399, 200, 100, 14},
        {2156, Kind::PushButton, L"&Identify", 399, 218, 48, 14},
        {2153, Kind::PushButton, L"&Help", 451, 218, 48, 14},
    });
    return dialog;
}

// For small screens: the catalogues one over the other on the left with
// the window's buttons under them; the sites in two narrower columns; no
// microphone and no generator buttons, but the library's version under the
// device's.
CWinDialogTemplate Compact()
{
    CWinDialogTemplate dialog;
    dialog.id = 3030;
    dialog.caption = L"Solvanta";
    dialog.width = 301;
    dialog.height = 201;
    dialog.controls = {
        {2630, Kind::Static, L"Analog Sensors:", 7, 7, 88, 9},
        {2195, Kind::ListBox, L"", 7, 18, 88, 66},
        {2643, Kind::Static, L"Digital Sensors:", 7, 88, 88, 9},
        {2196, Kind::ListBox, L"", 7, 99, 88, 52},
    };
    for (int site = 0; site < 4; ++site)
        AddSite(&dialog, site, 101, 70 + 25 * site, 96, 24);
    for (int site = 4; site < 6; ++site)
        AddSite(&dialog, site, 201, 70 + 25 * (site - 4), 93, 24);
    dialog.controls.insert(dialog.controls.end(), {
        {2639, Kind::GroupBox, L"Internal Sensors", 201, 120, 93, 26},
        {2591, Kind::CheckBox, L"Temperature", 206, 132, 48, 10},
        {2589, Kind::PushButton, L"Configure >", 255, 130, 35, 13},
        {2640, Kind::GroupBox, L"Device Info", 201, 148, 93, 48},
        {2163, Kind::Static, L"runtime firmware version and battery info", 206, 158, 84, 26},
        {2164, Kind::Static, L"runtime RKIO Lib version", 206, 185, 84, 9},
        {2782, Kind::PushButton, L"&Update Solvanta OS", 7, 157, 88, 14},
        {2156, Kind::PushButton, L"&Identify", 7, 180, 42, 14},
        {2153, Kind::PushButton, L"&Help", 53, 180, 42, 14},
    });
    return dialog;
}
} // namespace

void CWinDialogTemplate::AddSolvantaTemplates(std::vector<CWinDialogTemplate>* templates)
{
    templates->push_back(Full());
    templates->push_back(Compact());
}
