// The device windows of the Tarvik family: the interface window in its wide
// and compact layouts, the remote set-up dialog and the firmware-update
// window; the power meter's remote set-up dialog, the Garmin receiver's
// retrieve dialog, the interface windows of the Garmin receiver and the
// HGPS sensor, and the map-launch dialog; the handheld Solvanta's function
// generator and power amplifier.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
constexpr int kNone = CWinDialogTemplate::kStaticID;

const wchar_t* const kSiteNames[] = {L"CH&1", L"CH&2", L"CH&3", L"CH&4", L"&DIG/SONIC1", L"DIG/&SONIC2"};

// Site i's group with its button, sensor name and live value.
void AddSite(CWinDialogTemplate* dialog, int site, int x, int y, int width, int height)
{
    const int button = height - 8;
    dialog->controls.push_back({2633 + site, Kind::GroupBox, kSiteNames[site], x, y, width, height});
    dialog->controls.push_back({1425 + site, Kind::PushButton, site < 4 ? L"&" : L"", x + 5, y + 6, button, button});
    dialog->controls.push_back({2337 + site, Kind::Static, L"Static", x + button + 8, y + 7, width - button - 11, 9});
    dialog->controls.push_back(
        {2454 + site, Kind::Static, L"Static", x + button + 8, y + 17, width - button - 11, height - 19});
}

// The waveform label and its six pictures, all at one place under it.
void AddWaveform(CWinDialogTemplate* dialog, int x, int y)
{
    dialog->controls.push_back({2175, Kind::Static, L"Analog Out Waveform:", x, y, 80, 9});
    const wchar_t* const pictures[] = {L"ANALOG_OUT1_DC",       L"ANALOG_OUT2_RAMP_UP", L"ANALOG_OUT3_RAMP_DOWN",
                                       L"ANALOG_OUT4_TRIANGLE", L"ANALOG_OUT5_SQUARE",  L"ANALOG_OUT6_SINE"};
    for (int i = 0; i < 6; ++i)
        dialog->controls.push_back({1325 + i, Kind::Static, pictures[i], x + 82, y - 2, 24, 12});
}

// The wide layout: the analog catalogue on the left, the analog sites in a
// column in the middle below the device picture, the digital sites right of
// them, the digital catalogue on the right.
CWinDialogTemplate TarvikWide()
{
    CWinDialogTemplate dialog;
    dialog.id = 3026;
    dialog.caption = L"Tarvik";
    dialog.width = 445;
    dialog.height = 194;
    dialog.controls = {
        {2630, Kind::Static, L"Analog Sensors:", 7, 7, 100, 9},
        {2195, Kind::ListBox, L"", 7, 18, 100, 150},
        {2643, Kind::Static, L"Digital Sensors:", 338, 7, 100, 9},
        {2196, Kind::ListBox, L"", 338, 18, 100, 150},
    };
    for (int site = 0; site < 4; ++site)
        AddSite(&dialog, site, 113, 54 + 29 * site, 108, 27);
    for (int site = 4; site < 6; ++site)
        AddSite(&dialog, site, 226, 54 + 29 * (site - 4), 106, 27);
    AddWaveform(&dialog, 226, 118);
    dialog.controls.push_back({2163, Kind::Static, L"runtime firmware version and battery info", 226, 134, 106, 34});
    dialog.controls.push_back(
        {2174, Kind::CheckBox, L"&Enhanced Timing Accuracy (Use With AC Power Only)", 7, 176, 210, 10});
    dialog.controls.push_back({2156, Kind::PushButton, L"&Identify", 226, 174, 50, 14});
    dialog.controls.push_back({2782, Kind::PushButton, L"&Update Tarvik OS", 280, 174, 72, 14});
    dialog.controls.push_back({2153, Kind::PushButton, L"&Help", 388, 174, 50, 14});
    return dialog;
}

// The compact layout for small screens: the digital sites under the analog
// ones, the digital catalogue shorter with the waveform and version under it.
CWinDialogTemplate TarvikCompact()
{
    CWinDialogTemplate dialog;
    dialog.id = 3028;
    dialog.caption = L"Tarvik";
    dialog.width = 298;
    dialog.height = 198;
    dialog.controls = {
        {2630, Kind::Static, L"Analog Sensors:", 7, 7, 88, 9},
        {2195, Kind::ListBox, L"", 7, 18, 88, 154},
        {2643, Kind::Static, L"Digital Sensors:", 203, 7, 88, 9},
        {2196, Kind::ListBox, L"", 203, 18, 88, 76},
    };
    for (int site = 0; site < 6; ++site)
        AddSite(&dialog, site, 100, 7 + 28 * site, 98, 26);
    dialog.controls.push_back({2175, Kind::Static, L"Analog Out Waveform:", 203, 100, 88, 9});
    const wchar_t* const pictures[] = {L"ANALOG_OUT1_DC",       L"ANALOG_OUT2_RAMP_UP", L"ANALOG_OUT3_RAMP_DOWN",
                                       L"ANALOG_OUT4_TRIANGLE", L"ANALOG_OUT5_SQUARE",  L"ANALOG_OUT6_SINE"};
    for (int i = 0; i < 6; ++i)
        dialog.controls.push_back({1325 + i, Kind::Static, pictures[i], 203, 111, 24, 12});
    dialog.controls.push_back({2163, Kind::Static, L"runtime firmware version and battery info", 203, 126, 88, 46});
    dialog.controls.push_back({2174, Kind::CheckBox, L"&Enhanced Timing Accuracy", 7, 178, 110, 10});
    dialog.controls.push_back({2156, Kind::PushButton, L"&Identify", 120, 176, 45, 14});
    dialog.controls.push_back({2782, Kind::PushButton, L"&Update Tarvik OS", 169, 176, 72, 14});
    dialog.controls.push_back({2153, Kind::PushButton, L"&Help", 245, 176, 46, 14});
    return dialog;
}

CWinDialogTemplate TarvikRemoteSetup()
{
    return CWinDialogTemplate::Make(2979, L"Tarvik Remote Setup", 346, 202,
                                    {
                                        {2179, Kind::Static, L"Instructions (run time)", 9, 7, 328, 40},
                                        {kNone, Kind::GroupBox, L"Collection Settings:", 7, 50, 332, 122},
                                        {kNone, Kind::Static, L"Collection Mode:", 14, 63, 70, 9},
                                        {2180, Kind::Static, L"Mode (run time)", 88, 63, 244, 9},
                                        {kNone, Kind::Static, L"Settings:", 14, 76, 70, 9},
                                        {2182, Kind::Static, L"Settings (run time)", 88, 76, 244, 24},
                                        {kNone, Kind::Static, L"Sensors:", 14, 102, 70, 9},
                                        {2181, Kind::Static, L"Sensors (run time)", 88, 102, 244, 24},
                                        {2177, Kind::Static, L"Battery (run time)", 14, 130, 318, 9},
                                        {2178, Kind::Static, L"Current (run time)", 14, 143, 318, 9},
                                        {2183, Kind::Static, L"Warm-up (run time)", 14, 156, 318, 9},
                                        {2153, Kind::PushButton, L"&Help", 9, 181, 50, 14},
                                        {1, Kind::DefaultPushButton, L"OK", 232, 181, 50, 14},
                                        {2, Kind::PushButton, L"Cancel", 287, 181, 50, 14},
                                    });
}

// The power meter's remote logging set-up: the settings group with its
// summary, interval and memory-full choice, then the channel boxes beside
// their scroll bar; every text but the controls' own comes at run time.
CWinDialogTemplate WattsUpRemoteSetup()
{
    CWinDialogTemplate dialog = CWinDialogTemplate::Make(
        3073, L"Watts Up Remote Setup", 300, 226,
        {
            {2856, Kind::Static, L"Info (run time)", 7, 7, 286, 30},
            {2857, Kind::GroupBox, L"Settings", 7, 38, 286, 86},
            {2864, Kind::Static, L"Summary (run time)", 14, 50, 272, 18},
            {2863, Kind::Static, L"Every", 14, 73, 44, 9},
            {2861, Kind::Edit, L"", 60, 71, 40, 12},
            {2862, Kind::Static, L"seconds", 104, 73, 60, 9},
            {2859, Kind::Static, L"When full:", 14, 89, 90, 9},
            {2860, Kind::ComboBox, L"", 106, 87, 150, 13},
            {2858, Kind::Static, L"Duration (run time)", 14, 103, 272, 18},
            {2849, Kind::GroupBox, L"Channels", 7, 128, 286, 74},
            {2855, Kind::ScrollBar, L"", 276, 138, 10, 60},
            {2153, Kind::PushButton, L"&Help", 7, 206, 50, 14},
            {1, Kind::DefaultPushButton, L"OK", 188, 206, 50, 14},
            {2, Kind::PushButton, L"Cancel", 243, 206, 50, 14},
        });
    for (int box = 0; box < 5; ++box)
        dialog.controls.push_back({2850 + box, Kind::CheckBox, L"Channel", 14, 139 + 12 * box, 256, 10});
    return dialog;
}

CWinDialogTemplate FirmwareUpdate()
{
    CWinDialogTemplate dialog;
    dialog.id = 2953;
    dialog.caption = L"Updating Device Operating Systems";
    dialog.width = 305;
    dialog.height = 168;
    dialog.fontName = L"MS Sans Serif";
    dialog.fontPoints = 8;
    // Each row's status and info lines have room for two lines of text: an
    // update's end ("...could not be sent to the interface.") is longer
    // than one.
    for (int row = 0; row < 4; ++row)
    {
        const int top = 7 + 34 * row;
        dialog.controls.push_back({2012 + row, Kind::Static, L"Status", 7, top, 277, 16});
        dialog.controls.push_back({2007 + row, Kind::ProgressBar, L"", 8, top + 18, 117, 11});
        dialog.controls.push_back({2002 + row, Kind::Static, L"Info", 127, top + 18, 160, 16});
    }
    dialog.controls.push_back({2011, Kind::ScrollBar, L"", 288, 25, 10, 118});
    dialog.controls.push_back({1, Kind::DefaultPushButton, L"OK", 247, 147, 35, 14});
    return dialog;
}
// The kinds and the selection buttons above; below them ten rows of check
// boxes and, at the same places, ten rows of radio buttons beside the
// scroll bar.
CWinDialogTemplate GPSGarminRetrieve()
{
    CWinDialogTemplate dialog = CWinDialogTemplate::Make(
        2959, L"Retrieve Remote GPS Data...", 163, 218,
        {
            {kNone, Kind::GroupBox, L"Select Data Type To Retrieve:", 7, 7, 149, 52},
            {2121, Kind::RadioButton, L"&Waypoints", 14, 20, 66, 10},
            {2120, Kind::RadioButton, L"&Tracks", 14, 32, 66, 10},
            {2116, Kind::RadioButton, L"&Routes", 14, 44, 66, 10},
            {2118, Kind::PushButton, L"&Select All", 86, 19, 63, 14},
            {2095, Kind::PushButton, L"&Clear Selection", 86, 37, 63, 14},
            {kNone, Kind::GroupBox, L"&Choose Data to Retrieve:", 7, 63, 149, 130},
            {2119, Kind::Static, L"(You can select more than one)", 14, 75, 135, 9},
        });
    for (int row = 0; row < 10; ++row)
        dialog.controls.push_back({2096 + row, Kind::CheckBox, L"", 14, 87 + row * 10, 122, 10});
    for (int row = 0; row < 10; ++row)
        dialog.controls.push_back({2106 + row, Kind::RadioButton, L"", 14, 87 + row * 10, 122, 10});
    dialog.controls.push_back({2117, Kind::ScrollBar, L"", 139, 87, 10, 100});
    dialog.controls.push_back({2153, Kind::PushButton, L"&Help", 7, 198, 45, 14});
    dialog.controls.push_back({1, Kind::DefaultPushButton, L"OK", 59, 198, 45, 14});
    dialog.controls.push_back({2, Kind::PushButton, L"Cancel", 111, 198, 45, 14});
    return dialog;
}

// The Garmin receiver's interface window: the serial line centred at the
// top, the three readouts beside their right-aligned labels, Help and
// Details at the bottom. The title comes from the model.
CWinDialogTemplate GPSGarminInterface()
{
    CWinDialogTemplate dialog;
    dialog.id = 3025;
    dialog.width = 155;
    dialog.height = 85;
    dialog.fontName = L"MS Sans Serif";
    dialog.hasCaption = false;
    dialog.controls = {
        {2086, Kind::Static, L"runtime serial number", 7, 7, 141, 9},
        {kNone, Kind::Static, L"Latitude:", 7, 22, 50, 9},
        {2093, Kind::Static, L"", 60, 22, 88, 9},
        {kNone, Kind::Static, L"Longitude:", 7, 34, 50, 9},
        {2094, Kind::Static, L"", 60, 34, 88, 9},
        {kNone, Kind::Static, L"Altitude:", 7, 46, 50, 9},
        {2092, Kind::Static, L"", 60, 46, 88, 9},
        {2153, Kind::PushButton, L"&Help", 7, 64, 50, 14},
        {2016, Kind::PushButton, L"&Details", 98, 64, 50, 14},
    };
    return dialog;
}

// The HGPS sensor's interface window: the five readouts beside their
// right-aligned labels, the device's description in its group, Help.
CWinDialogTemplate HGPSInterface()
{
    CWinDialogTemplate dialog;
    dialog.id = 3040;
    dialog.width = 177;
    dialog.height = 191;
    dialog.fontName = L"MS Sans Serif";
    dialog.hasCaption = false;
    const wchar_t* const labels[] = {L"Latitude:", L"Longitude:", L"Altitude:", L"Accuracy:",
                                     L"Num Satellites acquired:"};
    const int readouts[] = {2789, 2790, 2786, 2785, 2791};
    for (int row = 0; row < 5; ++row)
    {
        dialog.controls.push_back({kNone, Kind::Static, labels[row], 7, 9 + 14 * row, 90, 9});
        dialog.controls.push_back({readouts[row], Kind::Static, L"", 100, 9 + 14 * row, 70, 9});
    }
    dialog.controls.push_back({kNone, Kind::GroupBox, L"Device Info", 7, 82, 163, 78});
    dialog.controls.push_back({2788, Kind::Static, L"", 23, 98, 130, 40});
    dialog.controls.push_back({2153, Kind::PushButton, L"&Help", 63, 170, 50, 14});
    return dialog;
}

// The map-launch dialog: the position columns and the track line on the
// left, the markers and the annotation of each position on the right.
CWinDialogTemplate LaunchGoogleMaps()
{
    CWinDialogTemplate dialog;
    dialog.id = 2982;
    dialog.caption = L"Create Google Map";
    dialog.width = 407;
    dialog.height = 259;
    dialog.controls = {
        {kNone, Kind::Static, L"La&titude:", 7, 9, 40, 8},
        {2071, Kind::ComboBox, L"", 50, 7, 145, 12},
        {kNone, Kind::Static, L"Lon&gitude:", 7, 25, 40, 8},
        {2072, Kind::ComboBox, L"", 50, 23, 145, 12},
        {2057, Kind::CheckBox, L"Draw Color-Coded &Line:", 7, 44, 120, 10},
        {2068, Kind::RadioButton, L"&Single Color", 17, 58, 60, 10},
        {2059, Kind::PushButton, L"", 80, 57, 20, 12},
        {2058, Kind::ComboBox, L"", 104, 57, 91, 12},
        {2062, Kind::RadioButton, L"Use Data Column With G&raduated Color", 17, 74, 175, 10},
        {2061, Kind::Static, L"&Column:", 27, 89, 35, 8},
        {2060, Kind::ComboBox, L"", 64, 87, 131, 12},
        {2069, Kind::CheckBox, L"Smooth &Values", 27, 104, 80, 10},
        {2056, Kind::RadioButton, L"Use Min/Max &From Column ", 27, 118, 120, 10},
        {2063, Kind::RadioButton, L"S&et Min/Max Manually", 27, 131, 120, 10},
        {2067, Kind::Static, L"M&in (violet):", 37, 146, 50, 8},
        {2066, Kind::Edit, L"", 90, 144, 60, 12},
        {2065, Kind::Static, L"Ma&x (red):", 37, 161, 50, 8},
        {2064, Kind::Edit, L"", 90, 159, 60, 12},
        {2055, Kind::Static, L"GOOGLE_MAPS_DRAW_LINE", 27, 178, 168, 10},
        {2073, Kind::CheckBox, L"Show Text &Markers:", 210, 7, 90, 10},
        {2054, Kind::Static, L"&Display Options:", 220, 22, 62, 8},
        {2075, Kind::ComboBox, L"", 285, 20, 115, 12},
        {2074, Kind::Static, L"Col&umn:", 220, 38, 62, 8},
        {2076, Kind::ComboBox, L"", 285, 36, 115, 12},
        {2077, Kind::CheckBox, L"&Open All Annotations by Default", 220, 53, 170, 10},
        {2050, Kind::GroupBox, L"&Annotation:", 210, 67, 190, 165},
        {2070, Kind::Static, L"", 216, 78, 178, 16},
    };
    for (int row = 0; row < 7; ++row)
        dialog.controls.push_back({2078 + row, Kind::RadioButton, L"", 216, 96 + 11 * row, 165, 10});
    dialog.controls.push_back({2085, Kind::ScrollBar, L"", 384, 95, 10, 78});
    dialog.controls.push_back({2049, Kind::Edit, L"", 216, 176, 178, 50});
    dialog.controls.push_back({2153, Kind::PushButton, L"&Help", 7, 238, 50, 14});
    dialog.controls.push_back({1, Kind::DefaultPushButton, L"OK", 296, 238, 50, 14});
    dialog.controls.push_back({2, Kind::PushButton, L"Cancel", 350, 238, 50, 14});
    return dialog;
}

// One channel of the function generator in its column: the waveform, the
// frequency group (edit, stepper, halve and double, slider) and, right of
// it, the level slider with its percentage; Play under them.
struct SGeneratorChannel
{
    int label;
    const wchar_t* name;
    int waveform;
    int group;
    int edit;
    int stepper;
    int slider;
    int halve;
    int twice;
    int level;
    int levelLabel;
    int play;
};

void AddGeneratorChannel(CWinDialogTemplate* dialog, const SGeneratorChannel& channel, int x)
{
    dialog->controls.push_back({channel.label, Kind::Static, channel.name, x, 7, 60, 9});
    dialog->controls.push_back({channel.waveform, Kind::ComboBox, L"", x, 18, 84, 14});
    dialog->controls.push_back({channel.group, Kind::GroupBox, L"Frequency", x, 36, 152, 50});
    dialog->controls.push_back({channel.edit, Kind::Edit, L"", x + 6, 48, 44, 13});
    dialog->controls.push_back({channel.stepper, Kind::UpDown, L"", x + 50, 48, 10, 13});
    dialog->controls.push_back({kNone, Kind::Static, L"Hz", x + 63, 50, 14, 9});
    dialog->controls.push_back({channel.halve, Kind::PushButton, L"\u00F7 2", x + 84, 47, 28, 14});
    dialog->controls.push_back({channel.twice, Kind::PushButton, L"x 2", x + 116, 47, 28, 14});
    dialog->controls.push_back({channel.slider, Kind::Trackbar, L"", x + 4, 65, 144, 16});
    dialog->controls.push_back({channel.level, Kind::Trackbar, L"", x + 160, 18, 18, 68});
    dialog->controls.push_back({channel.levelLabel, Kind::Static, L"100%", x + 156, 89, 28, 9});
    dialog->controls.push_back({channel.play, Kind::PushButton, L"Play", x, 92, 50, 14});
}

CWinDialogTemplate FunctionGenerator()
{
    CWinDialogTemplate dialog;
    dialog.id = 2955;
    dialog.caption = L"Function Generator";
    dialog.width = 390;
    dialog.height = 134;
    AddGeneratorChannel(&dialog, {2224, L"Left", 2228, 2217, 2221, 2219, 2218, 6111, 6112, 2226, 2227, 2225}, 7);
    AddGeneratorChannel(&dialog, {2238, L"Right", 2242, 2233, 2236, 2235, 2234, 6113, 6114, 2240, 2241, 2239},
                        203);
    dialog.controls.push_back({kNone, Kind::GroupBox, L"", 7, 108, 376, 2});
    dialog.controls.push_back({2232, Kind::CheckBox, L"Link Channels", 7, 116, 80, 10});
    dialog.controls.push_back({2216, Kind::PushButton, L"&Help", 333, 114, 50, 14});
    return dialog;
}

// The waveform, the AC frequency group, the amplitude and the DC offset,
// then Start and Help.
CWinDialogTemplate PowerAmplifier()
{
    return CWinDialogTemplate::Make(
        2998, L"Power Amplifier", 174, 122,
        {
            {2262, Kind::ComboBox, L"", 7, 7, 90, 14},
            {2217, Kind::GroupBox, L"Frequency", 7, 25, 160, 50},
            {2251, Kind::Edit, L"", 13, 37, 44, 13},
            {2253, Kind::UpDown, L"", 57, 37, 10, 13},
            {kNone, Kind::Static, L"Hz", 70, 39, 14, 9},
            {2255, Kind::PushButton, L"\u00F7 2", 96, 36, 30, 14},
            {2256, Kind::PushButton, L"x 2", 130, 36, 30, 14},
            {2252, Kind::Trackbar, L"", 11, 54, 152, 16},
            {2258, Kind::Edit, L"", 7, 82, 36, 13},
            {2259, Kind::UpDown, L"", 43, 82, 10, 13},
            {2230, Kind::Static, L"V-AC", 56, 84, 26, 9},
            {2260, Kind::Edit, L"", 91, 82, 36, 13},
            {2261, Kind::UpDown, L"", 127, 82, 10, 13},
            {2231, Kind::Static, L"V-DC", 140, 84, 26, 9},
            {2257, Kind::PushButton, L"Start", 7, 102, 50, 14},
            {2254, Kind::PushButton, L"&Help", 117, 102, 50, 14},
        });
}
} // namespace

void CWinDialogTemplate::AddDeviceTemplates(std::vector<CWinDialogTemplate>* templates)
{
    templates->push_back(LaunchGoogleMaps());
    templates->push_back(TarvikWide());
    templates->push_back(TarvikCompact());
    templates->push_back(TarvikRemoteSetup());
    templates->push_back(WattsUpRemoteSetup());
    templates->push_back(FirmwareUpdate());
    templates->push_back(GPSGarminRetrieve());
    templates->push_back(FunctionGenerator());
    templates->push_back(PowerAmplifier());
    templates->push_back(GPSGarminInterface());
    templates->push_back(HGPSInterface());
}
