/*
 * Holds dialog layouts as data and turns a layout into live widgets. The list is made once, on
 * first use, and Find searches it by id; Build of the found template then creates its controls, in
 * their listed order, under a window the caller supplies. Positions are in dialog units, quarters
 * of the font's average letter width and eighths of its height, so a dialog grows with its font.
 * Build marks each numbered control with its id as a property, and GetControlID and FindControl
 * read that property later.
 */
#include "CWinDialogTemplate.h"

#include "GApplicationBrain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace
{
using Kind = CWinDialogTemplate::Kind;
// A control with this id gets no object name, no id property and no map entry in Build, so
// FindControl cannot return it. It suits headings and frames that no code has to reach once the
// window is built.
constexpr int kNone = CWinDialogTemplate::kStaticID;

// Fills the list in one pass for All. Each control row gives id, kind and caption, then left, top,
// width and height in dialog units. The order of the rows matters: Build creates the widgets in
// that order, which in Qt gives the tab order, puts later siblings above earlier ones, and ties a
// label to the row right after it.
std::vector<CWinDialogTemplate> MakeTemplates()
{
    std::vector<CWinDialogTemplate> templates;

    // The message box with buttons of free text; every caption comes at run time.
    CWinDialogTemplate message;
    // CWinCustomMessageDlg finds the message as 1764 and the buttons as 1765 plus 0, 1 and 2, so
    // the three button ids must stay consecutive. Its OnInitDialog places everything anew and
    // gives the first button's width and height to all three, so a change of that one button's
    // size here changes the whole row.
    message.id = 2930;
    message.width = 373;
    message.height = 103;
    message.controls = {
        {1764, Kind::Static, L"", 7, 7, 304, 76},
        {1765, Kind::PushButton, L"", 9, 86, 116, 14},
        {1766, Kind::PushButton, L"", 128, 86, 116, 14},
        {1767, Kind::PushButton, L"", 247, 86, 116, 14},
    };
    templates.push_back(message);

    // The progress window: no caption bar.
    CWinDialogTemplate progress;
    progress.id = 3002;
    progress.width = 189;
    progress.height = 68;
    // Build does not read this flag. It only leaves the window's title alone when the caption text
    // is empty, as it is here.
    progress.hasCaption = false;
    progress.controls = {
        {2665, Kind::Static, L"", 4, 3, 178, 19},
        {2664, Kind::Static, L"", 4, 28, 178, 10},
        {2687, Kind::Static, L"", 3, 40, 179, 11},
        {2440, Kind::ProgressBar, L"", 4, 52, 178, 11},
    };
    templates.push_back(progress);

    // The product is named by its own name.
    const std::wstring product = GApplicationBrain::GetApplicationName();
    CWinDialogTemplate network;
    network.id = 2992;
    network.caption = L"Network Installation Info";
    network.width = 296;
    network.height = 85;
    // Both texts are put together when the list is made. All keeps that list for the life of the
    // program, so a later change of the application's name would not reach them. They run over
    // several lines, which works because MakeControl turns on word wrap for labels.
    network.controls = {
        {kNone, Kind::Static,
         L"The USB drivers for Tarvik and Solvanta  are not present on this computer. This can happen when " +
             product + L" is installed on a network instead of directly on this computer.",
         7, 7, 280, 23},
        {kNone, Kind::Static,
         L"USB connection to Tarvik or Solvanta will not work until " + product +
             L" is reinstalled on this computer, although a serial connection will work with Tarvik.",
         7, 36, 280, 22},
        {2343, Kind::CheckBox, L"Do &not show this message again.", 6, 70, 186, 10},
        {1, Kind::DefaultPushButton, L"OK", 238, 68, 50, 14},
    };
    templates.push_back(network);

    // The application preferences: every control (3065), and the reduced
    // layout the program shows (3066).
    CWinDialogTemplate preferences;
    preferences.id = 3065;
    preferences.caption = L"Application Preferences";
    preferences.width = 420;
    preferences.height = 281;
    // Group boxes are siblings of the controls drawn inside them, not their parents: Build puts
    // all controls directly under the window. Positions therefore count from the window's corner,
    // and moving a group box means moving each row inside it as well.
    preferences.controls = {
        {kNone, Kind::GroupBox, L"Startup File", 7, 7, 200, 72},
        {2423, Kind::CheckBox, L"&Startup File:", 14, 19, 120, 10},
        {2404, Kind::PushButton, L"&Browse...", 150, 17, 50, 14},
        {2425, Kind::Static, L"", 14, 33, 178, 10},
        {2426, Kind::Static, L"", 194, 33, 10, 10},
        {2427, Kind::CheckBox, L"Open Startup File as T&emplate", 14, 48, 186, 10},
        {2424, Kind::CheckBox, L"Open Startup File on File:&New", 14, 62, 186, 10},
        {kNone, Kind::GroupBox, L"Default Folder", 7, 84, 200, 34},
        {2409, Kind::Static, L"", 14, 99, 124, 10},
        {2410, Kind::Static, L"", 140, 99, 8, 10},
        {2405, Kind::PushButton, L"Bro&wse...", 150, 97, 50, 14},
        {kNone, Kind::GroupBox, L"Curve Fit", 7, 123, 200, 62},
        {2399, Kind::CheckBox, L"&Allow Automatic Curve Fit:", 14, 135, 186, 10},
        {2431, Kind::Static, L"Default Pre&cision:", 14, 152, 70, 10},
        {2411, Kind::ComboBox, L"", 86, 150, 34, 14},
        {2408, Kind::RadioButton, L"Deci&mal Places", 126, 147, 78, 10},
        {2422, Kind::RadioButton, L"Si&gnificant Figures", 126, 161, 78, 10},
        {kNone, Kind::GroupBox, L"Update Screen Objects When Sensors Change", 7, 190, 200, 34},
        {2401, Kind::CheckBox, L"For New &Files", 14, 204, 90, 10},
        {2402, Kind::CheckBox, L"For &Opened Files", 108, 204, 92, 10},
        {kNone, Kind::GroupBox, L"After Enter, Table Selection Moves", 7, 229, 200, 26},
        {2413, Kind::RadioButton, L"&Down", 14, 241, 60, 10},
        {2414, Kind::RadioButton, L"R&ight", 80, 241, 60, 10},
        {kNone, Kind::GroupBox, L"Display", 214, 7, 199, 72},
        {2416, Kind::CheckBox, L"Display &Larger Text on Screen", 221, 19, 186, 10},
        {2428, Kind::CheckBox, L"Thic&k Graph Trace Lines", 221, 32, 186, 10},
        {2420, Kind::CheckBox, L"Graph Spectrum as Narrow Strip", 221, 45, 186, 10},
        {2417, Kind::CheckBox, L"Large &Toolbar Buttons", 221, 58, 120, 10},
        {2429, Kind::CheckBox, L"Text", 345, 58, 50, 10},
        {kNone, Kind::GroupBox, L"Colors", 214, 84, 199, 38},
        {2406, Kind::RadioButton, L" Use Color Famil&y For Same Sensor", 221, 96, 186, 10},
        {2418, Kind::RadioButton, L" Use One Color &Per Data Set", 221, 108, 186, 10},
        {kNone, Kind::GroupBox, L"Data", 214, 127, 199, 97},
        {2412, Kind::CheckBox, L"Enable Motion Detector Li&ve Readouts", 221, 139, 186, 10},
        {2421, Kind::CheckBox, L"Show Most &Recent Files", 221, 152, 186, 10},
        {2407, Kind::CheckBox, L"New Data Sets Have (&X, Y)", 221, 165, 186, 10},
        {2403, Kind::CheckBox, L"Auto&-backup", 221, 178, 186, 10},
        {2400, Kind::CheckBox, L"Automatically Store Runs", 221, 191, 186, 10},
        {2781, Kind::Static, L"&Undo Levels:", 221, 207, 60, 10},
        {2430, Kind::ComboBox, L"", 284, 205, 50, 14},
        {2419, Kind::Static, L"* Overridden by global setting", 7, 262, 200, 10},
        {2153, Kind::PushButton, L"&Help", 253, 260, 50, 14},
        {1, Kind::DefaultPushButton, L"OK", 308, 260, 50, 14},
        {2, Kind::PushButton, L"Cancel", 363, 260, 50, 14},
    };
    templates.push_back(preferences);

    CWinDialogTemplate reducedPreferences;
    // The numbered controls here have the ids and kinds they have in 3065, so code that works by
    // id can serve both layouts. The ones left out, such as 2423 or 2430, do not exist in a window
    // built from 3066: FindControl returns null for them, and the caller has to allow for it.
    reducedPreferences.id = 3066;
    reducedPreferences.caption = L"Application Preferences";
    reducedPreferences.width = 260;
    reducedPreferences.height = 166;
    reducedPreferences.controls = {
        {kNone, Kind::GroupBox, L"Default Folder", 7, 7, 246, 34},
        {2409, Kind::Static, L"", 14, 22, 176, 10},
        {2405, Kind::PushButton, L"Bro&wse...", 196, 20, 50, 14},
        {kNone, Kind::GroupBox, L"Display", 7, 46, 246, 36},
        {2416, Kind::CheckBox, L"Display &Larger Text on Screen", 14, 58, 230, 10},
        {2428, Kind::CheckBox, L"Thic&k Graph Trace Lines", 14, 70, 230, 10},
        {kNone, Kind::GroupBox, L"Data Collection", 7, 87, 246, 36},
        {2412, Kind::CheckBox, L"Enable Motion Detector Li&ve Readouts", 14, 99, 230, 10},
        {2403, Kind::CheckBox, L"Auto&-backup", 14, 111, 230, 10},
        {2419, Kind::Static, L"* Overridden by global setting", 7, 130, 246, 10},
        {2153, Kind::PushButton, L"&Help", 7, 145, 50, 14},
        {1, Kind::DefaultPushButton, L"OK", 148, 145, 50, 14},
        {2, Kind::PushButton, L"Cancel", 203, 145, 50, 14},
    };
    templates.push_back(reducedPreferences);

    CWinDialogTemplate customFunction;
    customFunction.id = 2929;
    customFunction.caption = L"User Defined Function";
    customFunction.width = 260;
    customFunction.height = 92;
    // The order pairs each label with its field: 1693 is followed by the edit 1691 and
    // "Description:" by 1692, so Build makes those edits the labels' buddies. A row put between a
    // label and its edit would take the edit's place as buddy.
    customFunction.controls = {
        {kNone, Kind::GroupBox, L"&Define Custom Function:", 7, 7, 246, 58},
        {1693, Kind::Static, L"", 14, 23, 44, 10},
        {1691, Kind::Edit, L"", 60, 21, 186, 14},
        {kNone, Kind::Static, L"Description:", 14, 45, 44, 10},
        {1692, Kind::Edit, L"", 60, 43, 186, 14},
        {2153, Kind::PushButton, L"Help", 7, 72, 50, 14},
        {1, Kind::DefaultPushButton, L"OK", 148, 72, 50, 14},
        {2, Kind::PushButton, L"Cancel", 203, 72, 50, 14},
    };
    templates.push_back(customFunction);

    CWinDialogTemplate manualFit;
    manualFit.id = 2975;
    manualFit.caption = L"Manual Curve Fit Options";
    manualFit.width = 300;
    manualFit.height = 204;
    manualFit.controls = {
        {kNone, Kind::GroupBox, L"&Parameters:", 7, 7, 286, 118},
        {kNone, Kind::Static, L"Name:", 14, 19, 60, 8},
        {kNone, Kind::Static, L"Value:", 80, 19, 90, 8},
        {kNone, Kind::Static, L"Increment:", 180, 19, 90, 8},
    };
    // The three columns use runs of six ids that lie end to end: 2290 to 2295 for the increments,
    // 2296 to 2301 for the values, 2302 to 2307 for the names. A seventh row would clash, since
    // its increment would get 2296, the first value, and its name 2308, the "Show On Graph" box.
    for (int row = 0; row < 6; ++row)
    {
        // The tops run from 30 to 105 in steps of 15, so the last edit ends at 118, inside the
        // group box that ends at 125.
        const int top = 30 + 15 * row;
        manualFit.controls.push_back({2302 + row, Kind::Static, L"", 14, top + 2, 62, 10});
        manualFit.controls.push_back({2296 + row, Kind::Edit, L"", 80, top, 92, 13});
        manualFit.controls.push_back({2290 + row, Kind::Edit, L"", 180, top, 92, 13});
    }
    // These rows wait in a list of their own so that they can be appended after the rows of the
    // loop. The tab order then goes through the parameters first and ends at the buttons.
    const std::vector<CWinDialogTemplate::Control> manualFitRest = {
        {kNone, Kind::GroupBox, L"D&isplayed Precision:", 7, 131, 164, 46},
        {2289, Kind::ComboBox, L"", 14, 145, 54, 14},
        {2288, Kind::RadioButton, L"Deci&mal Places", 74, 142, 94, 10},
        {2310, Kind::RadioButton, L"Si&gnificant Figures", 74, 158, 94, 10},
        {2309, Kind::CheckBox, L"Show &Error", 180, 135, 113, 10},
        {2308, Kind::CheckBox, L"&Show On Graph", 180, 149, 113, 10},
        {2311, Kind::CheckBox, L"Use Entire &Range", 180, 163, 113, 10},
        {2287, Kind::PushButton, L"&Appearance...", 7, 184, 64, 14},
        {2153, Kind::PushButton, L"Help", 133, 184, 50, 14},
        {1, Kind::DefaultPushButton, L"OK", 188, 184, 50, 14},
        {2, Kind::PushButton, L"Cancel", 243, 184, 50, 14},
    };
    manualFit.controls.insert(manualFit.controls.end(), manualFitRest.begin(), manualFitRest.end());
    templates.push_back(manualFit);

    CWinDialogTemplate setDelta;
    setDelta.id = 3042;
    setDelta.caption = L"Set Delta";
    setDelta.width = 200;
    setDelta.height = 82;
    // 2597 and 2595 start empty but carry ids, so their texts can be set once the window is built.
    // The edit directly follows 2595 and so becomes its buddy.
    setDelta.controls = {
        {2597, Kind::Static, L"", 7, 7, 186, 20},
        {2595, Kind::Static, L"", 7, 34, 90, 10},
        {2596, Kind::Edit, L"", 100, 32, 93, 14},
        {1, Kind::DefaultPushButton, L"OK", 88, 62, 50, 14},
        {2, Kind::PushButton, L"Cancel", 143, 62, 50, 14},
    };
    templates.push_back(setDelta);
    // The curve-fit dialog and its compact form for small screens, which
    // leaves out the equation text, the status and the error readout. The
    // preview and the fit's controls stand on the left, the calculated
    // column's check boxes under the fit type; the list of equations takes
    // the right part, each equation (cut with an ellipsis when long) beside
    // its name, the longest name, "Inverse Power (fixed exponent)", whole.
    for (const bool compact : {false, true})
    {
        CWinDialogTemplate fit;
        fit.id = compact ? 2928 : 2927;
        fit.caption = L"Curve Fit";
        fit.width = compact ? 400 : 445;
        fit.height = compact ? 263 : 300;
        // This is the left edge of the right-hand part, and the next value is the top of the first
        // check box. The four boxes lie 12 units apart and take 46 units in all: 222 to 268 in the
        // full form, above the buttons at 279, and 192 to 238 in the compact one, above the
        // buttons at 242. A change of height has to keep that gap.
        const int right = compact ? 140 : 175;
        const int checks = compact ? 192 : 222;
        fit.controls = {
            {1721, Kind::PushButton, L"", 7, 7, right - 14, compact ? 120 : 150},
            {1703, Kind::PushButton, L"Autoscale", 7, compact ? 130 : 160, 20, 16},
            {1762, Kind::PushButton, L"ZoomIn", 30, compact ? 130 : 160, 20, 16},
            {1763, Kind::PushButton, L"ZoomOut", 53, compact ? 130 : 160, 20, 16},
            {1720, Kind::GroupBox, L"Fit T&ype:", 7, compact ? 148 : 178, 90, 40},
            {1702, Kind::RadioButton, L"Aut&omatic", 12, compact ? 160 : 190, 80, 10},
            {1722, Kind::RadioButton, L"Man&ual", 12, compact ? 174 : 204, 80, 10},
            {1761, Kind::PushButton, L"&Try Fit", 102, compact ? 152 : 182, compact ? 36 : 60, 14},
            {1704, Kind::CheckBox, L"C&reate Calculated Column", 7, checks, right - 14, 10},
            {1753, Kind::CheckBox, L"&Plot Column", 17, checks + 12, right - 24, 10},
            {1758, Kind::CheckBox, L"&Show Curve Fit", 17, checks + 24, right - 24, 10},
            {1760, Kind::CheckBox, L"", 7, checks + 36, right - 14, 10},
            {1756, Kind::Static, L"Po&wer:", right, 7, 30, 10},
            {1755, Kind::Edit, L"", right + 32, 5, 40, 13},
            {1695, Kind::PushButton, compact ? L"Def&ine..." : L"Def&ine Function...", right + 78, 5,
             compact ? 50 : 76, 14},
            {1696, Kind::PushButton, compact ? L"De&lete" : L"De&lete Function",
             right + (compact ? 130 : 158), 5, compact ? 50 : 70, 14},
        };
        // Two runs of six ids meet here: radio buttons 1705 to 1710 and equation texts 1711 to
        // 1716, with the scroll bar at 1717. A seventh row would give its radio button the first
        // equation's id and its equation the scroll bar's.
        for (int row = 0; row < 6; ++row)
        {
            const int top = 24 + 13 * row;
            const int equation = compact ? 120 : 130;
            fit.controls.push_back({1705 + row, Kind::RadioButton, L"", right, top, equation, 11});
            fit.controls.push_back({1711 + row, Kind::Static, L"", right + equation + 2, top + 1, 118, 10});
        }
        // Counting from the window's width keeps the bar 3 units clear of the equations in both
        // forms. In the full form they end at 175 + 130 + 2 + 118 = 425 and the bar starts at 428;
        // in the compact form the two values are 380 and 383.
        fit.controls.push_back({1717, Kind::ScrollBar, L"", fit.width - 17, 24, 10, 78});
        // In the compact form 1718 and 1759 are not created at all rather than hidden, so
        // FindControl returns null for them there. The same holds for 1757 and 1719 below.
        if (!compact)
        {
            fit.controls.push_back({1718, Kind::Static, L"", right, 106, 240, 10});
            fit.controls.push_back({1759, Kind::Static, L"", right, 118, 240, 10});
        }
        // Without the two texts the rows start higher in the compact form. Six rows 16 units apart
        // with edits 13 high end at 106 + 80 + 13 = 199 there, and at 225 in the full form, just
        // above the error readout at 232.
        const int coefficientsTop = compact ? 106 : 132;
        // Five runs of six ids fill 1723 to 1752 without a gap: edits, Delta, names, Down and Up.
        // A seventh row would give its edit 1729, the first Delta button, and its Up button 1753,
        // the "Plot Column" box.
        for (int row = 0; row < 6; ++row)
        {
            const int top = coefficientsTop + 16 * row;
            const wchar_t* names[] = {L"&A", L"&B", L"&C", L"&D", L"&E", L"&F"};
            // Wide enough for the longest name, "b (y-intercept)".
            const int name = compact ? 56 : 70;
            // The name goes in right before its edit, so its mnemonic letter moves the focus to
            // that edit through the buddy link. The three buttons come after the edit, so Tab
            // passes through a whole row before the next one.
            fit.controls.push_back({1735 + row, Kind::Static, names[row], right, top + 2, name, 10});
            fit.controls.push_back({1723 + row, Kind::Edit, L"", right + name + 2, top, 70, 13});
            fit.controls.push_back({1747 + row, Kind::PushButton, L"Up", right + name + 75, top, 16, 13});
            fit.controls.push_back({1741 + row, Kind::PushButton, L"Down", right + name + 93, top, 16, 13});
            fit.controls.push_back({1729 + row, Kind::PushButton, L"Delta", right + name + 111, top, 16, 13});
        }
        if (!compact)
        {
            fit.controls.push_back({1757, Kind::Static, L"Error (RMSE):", right, 232, 70, 10});
            fit.controls.push_back({1719, Kind::Static, L"0.0", right + 72, 232, 100, 10});
        }
        // Leaves 7 units under buttons that are 14 high. The offsets from the width do the same at
        // the right: Cancel starts at 445 - 57 = 388 in the full form and ends at 438, also 7
        // units from the edge.
        const int buttonsTop = fit.height - 21;
        fit.controls.push_back({2153, Kind::PushButton, L"Help", fit.width - 167, buttonsTop, 50, 14});
        fit.controls.push_back({1, Kind::DefaultPushButton, L"OK", fit.width - 112, buttonsTop, 50, 14});
        fit.controls.push_back({2, Kind::PushButton, L"Cancel", fit.width - 57, buttonsTop, 50, 14});
        templates.push_back(fit);
    }

    // The Wren's interface window: the catalogue on the left at full
    // height, the sensor site in the right half with the version under it.
    CWinDialogTemplate wren;
    wren.id = 3035;
    wren.width = 216;
    wren.height = 130;
    wren.hasCaption = false;
    // One sensor site is made of four controls: the frame 2633, the button 1425 and the texts 2337
    // and 2454. The one-site windows below use the same four ids, and the four-site window adds
    // the site's number, 0 to 3, to each, so that site 0 has the same ids in all of these windows.
    wren.controls = {
        {2195, Kind::ListBox, L"", 7, 7, 100, 116},
        {2633, Kind::GroupBox, L"&Jot!", 114, 7, 95, 58},
        {1425, Kind::PushButton, L"&", 121, 20, 28, 28},
        {2337, Kind::Static, L"", 153, 20, 52, 18},
        {2454, Kind::Static, L"", 153, 40, 52, 18},
        {2163, Kind::Static, L"runtime firmware version", 114, 70, 95, 30},
        {2156, Kind::PushButton, L"&Identify", 114, 109, 45, 14},
        {2153, Kind::PushButton, L"&Help", 164, 109, 45, 14},
    };
    templates.push_back(wren);

    // The motion detector's and the temperature probe's windows: the site
    // at the top, the version under it, Identify and Help at the bottom.
    for (const int id : {3024, 3039})
    {
        CWinDialogTemplate oneSite;
        oneSite.id = id;
        oneSite.width = 131;
        oneSite.height = id == 3024 ? 86 : 89;
        oneSite.caption = id == 3024 ? L"Jot! Motion" : L"";
        oneSite.hasCaption = id == 3024;
        // The two heights differ by 3 units, and the version text takes up the difference. With 86
        // the buttons start at 65 and the text is 15 high; with 89 they are 68 and 18. In both the
        // text ends 2 units above the buttons.
        const int buttonsTop = oneSite.height - 21;
        oneSite.controls = {
            {2633, Kind::GroupBox, L"", 7, 4, 117, 40},
            {1425, Kind::PushButton, L"&", 13, 12, 26, 26},
            {2337, Kind::Static, L"", 43, 12, 77, 16},
            {2454, Kind::Static, L"", 43, 29, 77, 10},
            {2163, Kind::Static, L"runtime firmware version", 7, 48, 117, buttonsTop - 50},
            {2156, Kind::PushButton, L"&Identify", 7, buttonsTop, 55, 14},
            {2153, Kind::PushButton, L"&Help", 69, buttonsTop, 55, 14},
        };
        templates.push_back(oneSite);
    }

    CWinDialogTemplate remoteSetup;
    remoteSetup.id = 2931;
    remoteSetup.caption = L"Jot! Motion Remote Setup";
    remoteSetup.width = 346;
    remoteSetup.height = 98;
    // The first and third texts carry ids and can be replaced at run time, while the heading
    // between them is fixed. Both are higher than one line of 10 units, which leaves room for
    // wrapped text.
    remoteSetup.controls = {
        {1769, Kind::Static, L"Instruct 1 (runTime)", 9, 7, 328, 22},
        {kNone, Kind::Static, L"Collection Settings:", 9, 36, 64, 10},
        {1770, Kind::Static, L"Settings (run time)", 75, 36, 262, 27},
        {2153, Kind::PushButton, L"&Help", 9, 77, 50, 14},
        {1, Kind::DefaultPushButton, L"OK", 232, 77, 50, 14},
        {2, Kind::PushButton, L"Cancel", 287, 77, 50, 14},
    };
    templates.push_back(remoteSetup);

    // The Probetrix's interface window: the three analog sites and the
    // digital one across the top, the analog-output waveform's pictures
    // under them (all at one place: one shows at a time), the analog and
    // digital catalogues side by side under their titles, the version and
    // Help at the bottom.
    CWinDialogTemplate probetrix;
    probetrix.id = 3034;
    probetrix.width = 445;
    probetrix.height = 183;
    probetrix.hasCaption = false;
    const wchar_t* siteNames[] = {L"CH&1", L"CH&2", L"CH&3", L"&DIG/SONIC1"};
    for (int site = 0; site < 4; ++site)
    {
        // The sites start at 7, 115, 223 and 331, and each frame is 100 wide, so 8 units stay free
        // between neighbours and the last frame ends at 431 of the 445 units.
        const int left = 7 + site * 108;
        probetrix.controls.push_back({2633 + site, Kind::GroupBox, siteNames[site], left, 7, 100, 58});
        probetrix.controls.push_back({1425 + site, Kind::PushButton, L"&", left + 7, 20, 28, 28});
        probetrix.controls.push_back({2337 + site, Kind::Static, L"", left + 39, 20, 57, 18});
        probetrix.controls.push_back({2454 + site, Kind::Static, L"", left + 39, 40, 57, 18});
    }
    const wchar_t* const waveforms[] = {L"ANALOG_OUT1_DC",        L"ANALOG_OUT2_RAMP_UP",
                                        L"ANALOG_OUT3_RAMP_DOWN", L"ANALOG_OUT4_TRIANGLE",
                                        L"ANALOG_OUT5_SQUARE",    L"ANALOG_OUT6_SINE"};
    // A picture's id is 1325 plus its index in the array above, so the order of the names decides
    // which id stands for which waveform. Build creates all six at the same place, with the later
    // ones above the earlier.
    for (int picture = 0; picture < 6; ++picture)
        probetrix.controls.push_back({1325 + picture, Kind::Static, waveforms[picture], 7, 70, 24, 12});
    probetrix.controls.push_back({2630, Kind::Static, L"Analog Sensors:", 7, 88, 210, 10});
    probetrix.controls.push_back({2643, Kind::Static, L"Digital Sensors:", 228, 88, 210, 10});
    // 2195 is also the id of the single catalogue in 3035; the second list here has its own id,
    // 2196.
    probetrix.controls.push_back({2195, Kind::ListBox, L"", 7, 99, 210, 56});
    probetrix.controls.push_back({2196, Kind::ListBox, L"", 228, 99, 210, 56});
    probetrix.controls.push_back({2163, Kind::Static, L"runtime firmware version", 7, 162, 320, 14});
    probetrix.controls.push_back({2153, Kind::PushButton, L"&Help", 383, 162, 55, 14});
    templates.push_back(probetrix);

    // The select-names dialogs: eight rows of names over a disabled frame
    // beside a scroll bar; check boxes for several names, radio buttons for
    // one; an extra button either way (the wireless search offers one with a
    // single choice).
    for (const bool several : {true, false})
    {
        CWinDialogTemplate names;
        names.id = several ? 3015 : 3016;
        names.caption = several ? L"Select Items" : L"Select One Item";
        names.width = 240;
        names.height = 158;
        // The frame comes before the rows of names so that it lies behind them. As a FrameEdit it
        // is disabled and takes no focus, so it serves as a border only.
        names.controls = {
            {2492, Kind::Static, L"Runtime instructions", 7, 7, 226, 16},
            {kNone, Kind::FrameEdit, L"", 7, 26, 214, 102},
        };
        // The check boxes use 2483 to 2490 and the radio buttons 2494 to 2501, on either side of
        // 2491 to 2493, which both forms use for the extra button, the instructions and the scroll
        // bar. Neither run can grow by a row at its inner end without meeting one of these: a
        // ninth check box would get 2491.
        const int firstRow = several ? 2483 : 2494;
        for (int row = 0; row < 8; ++row)
            names.controls.push_back({firstRow + row, several ? Kind::CheckBox : Kind::RadioButton,
                                      L"rutime - checkbox", 12, 29 + 12 * row, 204, 10});
        names.controls.push_back({2493, Kind::ScrollBar, L"", 221, 26, 12, 102});
        names.controls.push_back({2153, Kind::PushButton, L"&Help", 7, 137, 50, 14});
        names.controls.push_back({2491, Kind::PushButton, L"", 71, 137, 54, 14});
        names.controls.push_back({1, Kind::DefaultPushButton, L"OK", 129, 137, 50, 14});
        names.controls.push_back({2, Kind::PushButton, L"Cancel", 183, 137, 50, 14});
        templates.push_back(names);
    }

    // The handheld's file transport dialog: the folder's path and Up above
    // its entries, the name below; 2987 lets several entries be selected.
    for (const bool several : {false, true})
    {
        CWinDialogTemplate transport;
        transport.id = several ? 2987 : 2985;
        transport.caption = L"Solvanta Files";
        transport.width = 277;
        transport.height = 194;
        // The two forms differ only in the kind of the list 2244. MakeControl creates a
        // QListWidget for both kinds and changes only the selection mode, so code can treat the
        // list alike in either form.
        transport.controls = {
            {2246, Kind::ComboBox, L"", 7, 7, 205, 12},
            {2248, Kind::PushButton, L"Up", 216, 6, 54, 14},
            {2247, Kind::PushButton, L"New Folder", 216, 24, 54, 14},
            {2244, several ? Kind::MultipleSelectionListBox : Kind::ListBox, L"", 7, 24, 205, 118},
            {kNone, Kind::Static, L"File Name:", 7, 152, 40, 8},
            {2245, Kind::Edit, L"", 50, 150, 162, 12},
            {2153, Kind::PushButton, L"&Help", 7, 173, 50, 14},
            {1, Kind::DefaultPushButton, L"OK", 166, 173, 50, 14},
            {2, Kind::PushButton, L"Cancel", 220, 173, 50, 14},
        };
        templates.push_back(transport);
    }

    // The handheld's command terminal: copying files above, the command
    // and its result below.
    CWinDialogTemplate terminal;
    terminal.id = 2984;
    terminal.caption = L"Solvanta Terminal";
    terminal.width = 370;
    terminal.height = 198;
    // No control here has the id 1 or 2. The default button is Send, 2214, so Enter in the
    // command's edit means Send, and the window is left by Exit, 2212.
    terminal.controls = {
        {kNone, Kind::GroupBox, L"Copy Files:", 7, 7, 356, 72},
        {kNone, Kind::Static, L"Computer:", 14, 22, 40, 8},
        {2209, Kind::Edit, L"", 56, 20, 240, 12},
        {2205, Kind::PushButton, L"Browse...", 302, 19, 54, 14},
        {kNone, Kind::Static, L"Solvanta:", 14, 40, 40, 8},
        {2213, Kind::Edit, L"", 56, 38, 240, 12},
        {2206, Kind::PushButton, L"Browse...", 302, 37, 54, 14},
        {2211, Kind::PushButton, L"Copy To Solvanta", 56, 57, 72, 14},
        {2210, Kind::PushButton, L"Copy To Computer", 132, 57, 72, 14},
        {2215, Kind::Static, L"", 210, 60, 146, 8},
        {kNone, Kind::GroupBox, L"Run Command or Script on Solvanta:", 7, 84, 356, 90},
        {kNone, Kind::Static, L"Command:", 14, 99, 40, 8},
        {2207, Kind::Edit, L"", 56, 97, 240, 12},
        {2214, Kind::DefaultPushButton, L"Send", 302, 96, 54, 14},
        {kNone, Kind::Static, L"Result:", 14, 115, 40, 8},
        {2208, Kind::ReadOnlyMultiLineEdit, L"", 56, 113, 300, 55},
        {2212, Kind::PushButton, L"Exit", 313, 179, 50, 14},
    };
    templates.push_back(terminal);

    CWinDialogTemplate sort;
    sort.id = 3048;
    sort.caption = L"Sort Data Set";
    sort.width = 186;
    sort.height = 154;
    sort.controls = {
        {2610, Kind::RadioButton, L"&Ascending", 7, 7, 80, 10},
        {2611, Kind::RadioButton, L"&Descending", 92, 7, 80, 10},
        {kNone, Kind::FrameEdit, L"", 7, 22, 160, 102},
    };
    // The rows take 1861 to 1868, and the scroll bar follows at 1869, so a ninth row would take
    // the bar's id. The captions start as "Button1" to "Button8". The last row ends at 25 + 84 +
    // 10 = 119, inside the frame that ends at 124.
    for (int row = 0; row < 8; ++row)
        sort.controls.push_back(
            {1861 + row, Kind::RadioButton, L"Button" + std::to_wstring(row + 1), 12, 25 + 12 * row, 150, 10});
    sort.controls.push_back({1869, Kind::ScrollBar, L"", 167, 22, 12, 102});
    sort.controls.push_back({2153, Kind::PushButton, L"&Help", 7, 133, 50, 14});
    sort.controls.push_back({1, Kind::DefaultPushButton, L"OK", 75, 133, 50, 14});
    sort.controls.push_back({2, Kind::PushButton, L"Cancel", 129, 133, 50, 14});
    templates.push_back(sort);

    // The column sheets' pages: the definition of a calculated column and
    // the options shared by both column sheets (their short layouts).
    CWinDialogTemplate calcDefinition;
    calcDefinition.id = 2901;
    calcDefinition.caption = L"Column Definition";
    calcDefinition.width = 241;
    calcDefinition.height = 129;
    // The small buttons beside the three edits have the ids 2037, 2041 and 2042, from top to
    // bottom. The manual column's page 2989 and the first three rows of the user parameters use
    // the same ids in the same order, so a change here has to be made there too. The page has no
    // OK, Cancel or Help of its own.
    calcDefinition.controls = {
        {kNone, Kind::GroupBox, L"&Labels and Units:", 7, 7, 227, 62},
        {kNone, Kind::Static, L"Name:", 14, 20, 50, 8},
        {1441, Kind::Edit, L"", 66, 18, 142, 12},
        {2037, Kind::PushButton, L"IS", 212, 18, 16, 12},
        {kNone, Kind::Static, L"Short Name:", 14, 34, 50, 8},
        {1442, Kind::Edit, L"", 66, 32, 142, 12},
        {2041, Kind::PushButton, L"IS", 212, 32, 16, 12},
        {kNone, Kind::Static, L"Units:", 14, 48, 50, 8},
        {1443, Kind::Edit, L"", 66, 46, 142, 12},
        {2042, Kind::PushButton, L"IS", 212, 46, 16, 12},
        {kNone, Kind::GroupBox, L"&Equation:", 7, 74, 227, 48},
        {1439, Kind::Edit, L"", 14, 86, 213, 30},
    };
    templates.push_back(calcDefinition);

    CWinDialogTemplate columnOptions;
    columnOptions.id = 2919;
    columnOptions.caption = L"Options";
    columnOptions.width = 243;
    columnOptions.height = 128;
    // The combo box 1518 stands between "Display every" and "points." so that the three read as
    // one sentence. "points." has an id, unlike the other fixed texts, so it can be reached at run
    // time.
    columnOptions.controls = {
        {kNone, Kind::GroupBox, L"Point Protectors:", 7, 7, 229, 46},
        {kNone, Kind::Static, L"Style:", 14, 21, 54, 8},
        {1521, Kind::ComboBox, L"", 70, 19, 120, 12},
        {kNone, Kind::Static, L"Display every", 14, 36, 54, 8},
        {1518, Kind::ComboBox, L"", 70, 34, 50, 12},
        {1519, Kind::Static, L"points.", 124, 36, 40, 8},
        {kNone, Kind::GroupBox, L"D&ecimal Places", 7, 58, 110, 32},
        {1506, Kind::ComboBox, L"", 14, 71, 60, 12},
        {kNone, Kind::GroupBox, L"C&olor:", 124, 58, 112, 32},
        {1504, Kind::PushButton, L"", 131, 71, 14, 12},
        {1503, Kind::ComboBox, L"", 150, 71, 80, 12},
    };
    templates.push_back(columnOptions);

    CWinDialogTemplate fftHistogramColumn;
    fftHistogramColumn.id = 2948;
    fftHistogramColumn.caption = L"FFT/Histogram Column Options";
    fftHistogramColumn.width = 133;
    fftHistogramColumn.height = 143;
    // Unlike the two pages above, this is a whole dialog with its own Help, OK and Cancel.
    fftHistogramColumn.controls = {
        {kNone, Kind::GroupBox, L"C&olor:", 7, 7, 119, 30},
        {1958, Kind::PushButton, L"&", 14, 19, 14, 12},
        {1957, Kind::ComboBox, L"", 32, 19, 88, 12},
        {kNone, Kind::GroupBox, L"D&isplayed Precision:", 7, 42, 119, 72},
        {1961, Kind::ComboBox, L"", 14, 54, 50, 12},
        {1959, Kind::RadioButton, L"De&cimal Places", 14, 70, 105, 10},
        {1962, Kind::RadioButton, L"&Significant Figures", 14, 82, 105, 10},
        {1960, Kind::CheckBox, L"Use Scientific &Notation", 14, 97, 105, 10},
        {2153, Kind::PushButton, L"&Help", 7, 122, 36, 14},
        {1, Kind::DefaultPushButton, L"OK", 48, 122, 36, 14},
        {2, Kind::PushButton, L"Cancel", 90, 122, 36, 14},
    };
    templates.push_back(fftHistogramColumn);

    CWinDialogTemplate oneLine;
    oneLine.id = 3047;
    oneLine.caption = L"runtime";
    oneLine.width = 168;
    oneLine.height = 52;
    oneLine.controls = {
        {2608, Kind::Edit, L"", 7, 7, 154, 14},
        {1, Kind::DefaultPushButton, L"OK", 57, 31, 50, 14},
        {2, Kind::PushButton, L"Cancel", 111, 31, 50, 14},
    };
    templates.push_back(oneLine);

    CWinDialogTemplate pageInfo;
    pageInfo.id = 2997;
    pageInfo.caption = L"Page Information";
    pageInfo.width = 260;
    pageInfo.height = 150;
    // The text is read-only and there is nothing to undo, so the dialog has OK but no Cancel, and
    // FindControl returns null for the id 2.
    pageInfo.controls = {
        {2369, Kind::ReadOnlyMultiLineEdit, L"", 7, 7, 246, 114},
        {2153, Kind::PushButton, L"&Help", 7, 129, 50, 14},
        {1, Kind::DefaultPushButton, L"OK", 203, 129, 50, 14},
    };
    templates.push_back(pageInfo);
    // These functions get the list itself, so whatever they append stands before the templates
    // pushed further down. Find takes the first match, so if two templates had the same id, the
    // one added earlier would win. An append can also move the list's elements, so no pointer or
    // reference to one may be held across these calls.
    CWinDialogTemplate::AddCollectionTemplates(&templates);
    CWinDialogTemplate::AddGraphTemplates(&templates);
    CWinDialogTemplate::AddCalibrationTemplates(&templates);
    CWinDialogTemplate::AddPromptTemplates(&templates);
    CWinDialogTemplate::AddPageObjectTemplates(&templates);
    CWinDialogTemplate::AddApplicationTemplates(&templates);
    CWinDialogTemplate::AddAnalysisTemplates(&templates);
    CWinDialogTemplate::AddDeviceTemplates(&templates);
    CWinDialogTemplate::AddSpectrometerTemplates(&templates);
    CWinDialogTemplate::AddInstrumentTemplates(&templates);
    CWinDialogTemplate::AddSolvantaTemplates(&templates);
    CWinDialogTemplate::AddWirelessTemplates(&templates);
    CWinDialogTemplate::AddReplayTemplates(&templates);

    // The floating data browser: six icon buttons over the data list; the
    // buttons' texts are only their mnemonics.
    CWinDialogTemplate dataBrowser;
    dataBrowser.id = 2932;
    dataBrowser.caption = L"Data Browser";
    dataBrowser.width = 152;
    dataBrowser.height = 158;
    // The list is drawn below the buttons but comes first here, which also puts it first in the
    // tab order. The buttons stand edge to edge, 16 units apart, except the last, which is set off
    // by 2 units: the fifth ends at 87 and the last starts at 89.
    dataBrowser.controls = {
        {1777, Kind::ListBox, L"", 7, 23, 138, 128},
        {1773, Kind::PushButton, L"&DataBrowserNewDataSet", 7, 3, 16, 16},
        {1775, Kind::PushButton, L"Data&BrowserNewManualColumn", 23, 3, 16, 16},
        {1774, Kind::PushButton, L"DataBrowser&NewCalculatedColumn", 39, 3, 16, 16},
        {1772, Kind::PushButton, L"DataBrowserE&xpandCollapse", 55, 3, 16, 16},
        {1776, Kind::PushButton, L"DataBrowser&SelectSameName", 71, 3, 16, 16},
        {1771, Kind::PushButton, L"DataBrowserDele&te", 89, 3, 16, 16},
    };
    templates.push_back(dataBrowser);

    // The manual-column sheet's definition page, with the lock, live-readout
    // and generation controls of the fuller layout: generating values is
    // what users make most manual columns for.
    CWinDialogTemplate manualDefinition;
    manualDefinition.id = 2989;
    manualDefinition.caption = L"Column Definition";
    manualDefinition.width = 242;
    manualDefinition.height = 196;
    // Two pairs share a place: the edit 2284 and the combo box 2285 for the units, and the edit
    // 2264 and the combo box 2263 for the start. Build creates both of each pair, and the combo
    // box, made later, covers the edit until one of them is hidden. The label before each pair has
    // the edit as its buddy. The check box 2271 lies on the upper edge of a group box without a
    // caption and serves as its title.
    manualDefinition.controls = {
        {2274, Kind::GroupBox, L"Labels and Units:", 7, 4, 228, 58},
        {kNone, Kind::Static, L"Name:", 12, 16, 50, 8},
        {2275, Kind::Edit, L"", 64, 14, 140, 12},
        {2037, Kind::PushButton, L"IS", 208, 14, 16, 12},
        {kNone, Kind::Static, L"Short Name:", 12, 30, 50, 8},
        {2280, Kind::Edit, L"", 64, 28, 140, 12},
        {2041, Kind::PushButton, L"IS", 208, 28, 16, 12},
        {2286, Kind::Static, L"Units:", 12, 44, 50, 8},
        {2284, Kind::Edit, L"", 64, 42, 140, 12},
        {2285, Kind::ComboBox, L"", 64, 42, 140, 12},
        {2042, Kind::PushButton, L"IS", 208, 42, 16, 12},
        {kNone, Kind::Static, L"Data Type:", 12, 68, 50, 8},
        {2270, Kind::ComboBox, L"", 64, 66, 90, 12},
        {2283, Kind::Static, L"Format:", 12, 84, 50, 8},
        {2282, Kind::ComboBox, L"", 64, 82, 90, 12},
        {2273, Kind::PushButton, L"Identify", 160, 65, 50, 14},
        {2279, Kind::Static, L"", 160, 82, 75, 18},
        {2278, Kind::CheckBox, L"&Lock Column (Prevent Cell Editing)", 12, 100, 200, 10},
        {2281, Kind::CheckBox, L"&Display during Live Readouts", 12, 112, 200, 10},
        {kNone, Kind::GroupBox, L"", 7, 126, 228, 64},
        {2271, Kind::CheckBox, L"&Generate Values", 12, 126, 80, 10},
        {2272, Kind::ComboBox, L"", 100, 124, 128, 12},
        {2265, Kind::Static, L"Start:", 12, 142, 50, 8},
        {2264, Kind::Edit, L"", 64, 140, 60, 12},
        {2263, Kind::ComboBox, L"", 64, 140, 100, 12},
        {2267, Kind::Static, L"End:", 12, 156, 50, 8},
        {2266, Kind::Edit, L"", 64, 154, 60, 12},
        {2269, Kind::Static, L"Increment:", 12, 170, 50, 8},
        {2268, Kind::Edit, L"", 64, 168, 60, 12},
        {2277, Kind::Static, L"Number of cells:", 132, 156, 60, 8},
        {2276, Kind::Static, L"", 194, 156, 36, 8},
    };
    templates.push_back(manualDefinition);

    CWinDialogTemplate dataSetsPage;
    dataSetsPage.id = 2935;
    dataSetsPage.caption = L"Data Sets";
    dataSetsPage.width = 358;
    dataSetsPage.height = 135;
    // The check box 1850 has the same top as the group box 1851, whose caption is empty, and so
    // reads as the title of the group it stands on. The group box has to come first, or it would
    // cover the check box.
    dataSetsPage.controls = {
        {kNone, Kind::Static, L"Add to Existing Data Set:", 7, 7, 170, 8},
        {1870, Kind::ListBox, L"", 7, 18, 170, 110},
        {1871, Kind::Static, L"", 185, 18, 166, 42},
        {1851, Kind::GroupBox, L"", 185, 66, 166, 42},
        {1850, Kind::CheckBox, L"&Add to New Data Set", 190, 66, 100, 10},
        {1853, Kind::Static, L"Name:", 190, 86, 40, 8},
        {1852, Kind::Edit, L"", 232, 84, 112, 12},
    };
    templates.push_back(dataSetsPage);

    CWinDialogTemplate dataSetOptions;
    dataSetOptions.id = 2933;
    dataSetOptions.caption = L"Data Set Options";
    dataSetOptions.width = 228;
    dataSetOptions.height = 132;
    // The texts 1854 and 1859 start empty and have ids, so the time and the source can be filled
    // in at run time. Their headings, 1855 and 1860, have ids too and can be changed or hidden
    // with them.
    dataSetOptions.controls = {
        {kNone, Kind::Static, L"Name:", 7, 9, 50, 8},
        {1858, Kind::Edit, L"", 60, 7, 161, 12},
        {kNone, Kind::Static, L"Comments:", 7, 25, 50, 8},
        {1856, Kind::Edit, L"", 60, 23, 161, 52},
        {1857, Kind::CheckBox, L"&Hide Data Set", 60, 93, 100, 10},
        {1855, Kind::Static, L"Collection Time:", 7, 81, 50, 8},
        {1854, Kind::Static, L"", 60, 81, 161, 8},
        {1860, Kind::Static, L"Source:", 7, 93, 50, 8},
        {1859, Kind::Static, L"", 60, 93, 161, 8},
        {2153, Kind::PushButton, L"&Help", 7, 111, 50, 14},
        {1, Kind::DefaultPushButton, L"OK", 117, 111, 50, 14},
        {2, Kind::PushButton, L"Cancel", 171, 111, 50, 14},
    };
    templates.push_back(dataSetOptions);

    // The user parameters: five rows of name, value, units with its
    // insert-symbol button, places, increment, editable and Delete.
    CWinDialogTemplate userParameters;
    userParameters.id = 2945;
    userParameters.caption = L"User Parameters";
    userParameters.width = 396;
    userParameters.height = 161;
    userParameters.controls = {
        {kNone, Kind::GroupBox, L"Parameters:", 7, 4, 360, 132},
        {kNone, Kind::Static, L"Name:", 14, 15, 60, 8},
        {kNone, Kind::Static, L"Value:", 78, 15, 60, 8},
        {kNone, Kind::Static, L"Units:", 142, 15, 50, 8},
        {kNone, Kind::Static, L"Places:", 214, 15, 32, 8},
        {kNone, Kind::Static, L"Increment:", 250, 15, 50, 8},
        {kNone, Kind::Static, L"Editable:", 300, 15, 34, 8},
    };
    // Each column has a run of five ids, and together with the scroll bar at 1921 the runs fill
    // 1896 to 1931 without a gap. A sixth row would clash at once: its Delete button would get
    // 1901, the first row's check box.
    for (int row = 0; row < 5; ++row)
    {
        const int y = 27 + 21 * row;
        // The symbol buttons' ids are not consecutive, 2037 and then 2041 to 2044, so they come
        // from a table and not from a sum. The table has one entry for each of the five rows, and
        // more rows would read past its end.
        static constexpr int kSymbolButtons[] = {2037, 2041, 2042, 2043, 2044};
        userParameters.controls.push_back({1911 + row, Kind::Edit, L"", 14, y, 60, 12});
        userParameters.controls.push_back({1927 + row, Kind::Edit, L"", 78, y, 60, 12});
        userParameters.controls.push_back({1922 + row, Kind::Edit, L"", 142, y, 50, 12});
        userParameters.controls.push_back({kSymbolButtons[row], Kind::PushButton, L"IS", 194, y, 16, 12});
        userParameters.controls.push_back({1916 + row, Kind::ComboBox, L"", 214, y, 32, 12});
        userParameters.controls.push_back({1906 + row, Kind::Edit, L"", 250, y, 46, 12});
        userParameters.controls.push_back({1901 + row, Kind::CheckBox, L"", 308, y + 1, 10, 10});
        userParameters.controls.push_back({1896 + row, Kind::PushButton, L"Delete", 324, y - 1, 38, 14});
    }
    userParameters.controls.push_back({1921, Kind::ScrollBar, L"", 370, 10, 10, 124});
    userParameters.controls.push_back({1895, Kind::PushButton, L"&Add", 7, 141, 50, 14});
    userParameters.controls.push_back({2153, Kind::PushButton, L"&Help", 230, 141, 50, 14});
    userParameters.controls.push_back({1, Kind::DefaultPushButton, L"OK", 284, 141, 50, 14});
    userParameters.controls.push_back({2, Kind::PushButton, L"Cancel", 338, 141, 50, 14});
    templates.push_back(userParameters);

    CWinDialogTemplate parameterControl;
    parameterControl.id = 2920;
    parameterControl.caption = L"Parameter Control Options";
    parameterControl.width = 219;
    parameterControl.height = 186;
    // Value, Places and Increment stand above their fields, three labels in a row. Build therefore
    // links each to the next label and only the last to a field, the edit 2394. This makes no
    // difference, as none of the three has a mnemonic letter.
    parameterControl.controls = {
        {kNone, Kind::GroupBox, L"User P&arameter:", 7, 4, 205, 66},
        {2387, Kind::ComboBox, L"", 14, 16, 124, 12},
        {2388, Kind::PushButton, L"&User Parameters...", 142, 15, 64, 14},
        {kNone, Kind::Static, L"Value:", 14, 36, 64, 8},
        {kNone, Kind::Static, L"Places:", 84, 36, 44, 8},
        {kNone, Kind::Static, L"Increment:", 134, 36, 64, 8},
        {2394, Kind::Edit, L"", 14, 47, 64, 12},
        {2393, Kind::ComboBox, L"", 84, 47, 44, 12},
        {2391, Kind::Edit, L"", 134, 47, 64, 12},
        {kNone, Kind::GroupBox, L"&Font:", 7, 74, 205, 40},
        {2389, Kind::ComboBox, L"", 14, 88, 110, 12},
        {2384, Kind::CheckBox, L"&Bold", 134, 85, 60, 10},
        {2392, Kind::CheckBox, L"&Italic", 134, 98, 60, 10},
        {kNone, Kind::GroupBox, L"Colors:", 7, 118, 205, 44},
        {2759, Kind::Static, L"Text:", 14, 132, 44, 8},
        {2386, Kind::PushButton, L"", 60, 130, 14, 12},
        {2385, Kind::ComboBox, L"", 78, 130, 120, 12},
        {2760, Kind::Static, L"Background:", 14, 147, 44, 8},
        {2383, Kind::PushButton, L"", 60, 145, 14, 12},
        {2382, Kind::ComboBox, L"", 78, 145, 120, 12},
        {2153, Kind::PushButton, L"&Help", 7, 167, 50, 14},
        {1, Kind::DefaultPushButton, L"OK", 108, 167, 50, 14},
        {2, Kind::PushButton, L"Cancel", 162, 167, 50, 14},
    };
    templates.push_back(parameterControl);
    return templates;
}

// The arrows alone: the value is shown by the edit beside them.
class UpDownControl : public QSpinBox
{
public:
    // The class exists because Qt lets only a subclass reach a spin box's line edit. With the edit
    // hidden and the frame off, just the two arrows remain.
    explicit UpDownControl(QWidget* parent) : QSpinBox(parent)
    {
        lineEdit()->setVisible(false);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setFrame(false);
    }
};

// Creates the widget for one row, owned by the parent. Only what depends on the kind is set here;
// Build adds the font, the place and the id. Lists, combo boxes, sliders, progress bars and scroll
// bars ignore the row's caption.
QWidget* MakeControl(const CWinDialogTemplate::Control& control, QWidget* parent)
{
    const QString caption = QString::fromStdWString(control.caption);
    switch (control.kind)
    {
    case Kind::Static:
    {
        auto* label = new QLabel(caption, parent);
        // Plain text keeps a caption or a later run-time text that contains angle brackets from
        // being read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // A QLabel centres its text vertically unless told otherwise; in a label higher than its
        // text, the first line would then not start at the row's top.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case Kind::PushButton:
    case Kind::DefaultPushButton:
    {
        // Both kinds of push button are made here and differ only in the default mark.
        // CWinCustomMessageDlg takes both settings back for its three buttons, as it handles Enter
        // itself.
        auto* button = new QPushButton(caption, parent);
        // As on the platform: the focused push button takes Enter; only a
        // default push button takes it without the focus.
        button->setAutoDefault(true);
        button->setDefault(control.kind == Kind::DefaultPushButton);
        return button;
    }
    case Kind::CheckBox:
        return new QCheckBox(caption, parent);
    case Kind::RadioButton:
        return new QRadioButton(caption, parent);
    case Kind::GroupBox:
        return new QGroupBox(caption, parent);
    case Kind::Edit:
        return new QLineEdit(caption, parent);
    case Kind::FrameEdit:
    {
        // Only the border of this edit is wanted. It can neither be typed in nor reached with Tab,
        // and the row's caption is dropped.
        auto* frame = new QLineEdit(parent);
        frame->setReadOnly(true);
        frame->setEnabled(false);
        frame->setFocusPolicy(Qt::NoFocus);
        return frame;
    }
    case Kind::ReadOnlyMultiLineEdit:
    {
        auto* edit = new QPlainTextEdit(caption, parent);
        edit->setReadOnly(true);
        return edit;
    }
    case Kind::ComboBox:
        return new QComboBox(parent);
    case Kind::ListBox:
        return new QListWidget(parent);
    case Kind::MultipleSelectionListBox:
    {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        return list;
    }
    case Kind::ScrollBar:
        // All scroll bars are vertical, whatever the row's size; a row wider than it is high would
        // still get a vertical one.
        return new QScrollBar(Qt::Vertical, parent);
    case Kind::Trackbar:
        return new QSlider(Qt::Horizontal, parent);
    case Kind::ProgressBar:
    {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        return bar;
    }
    case Kind::UpDown:
        return new UpDownControl(parent);
    }
    // Reached only by a kind that has no case above. The plain widget keeps the result from being
    // null, which Build relies on, since it uses the widget without a check.
    return new QWidget(parent);
}
} // namespace

// Makes a template from the parts most dialogs need; the other fields, such as the font and the
// caption flag, keep their defaults. The caption must not be null, as it is copied into a string;
// for a dialog without one, pass an empty text. The controls are taken by value and moved, so a
// temporary list is not copied.
CWinDialogTemplate CWinDialogTemplate::Make(int id, const wchar_t* caption, int width, int height,
                                            std::vector<Control> controls)
{
    CWinDialogTemplate made;
    made.id = id;
    made.caption = caption;
    made.width = width;
    made.height = height;
    made.controls = std::move(controls);
    return made;
}

const std::vector<CWinDialogTemplate>& CWinDialogTemplate::All()
{
    // Made at the first call and never changed afterwards, so the pointers Find returns stay valid
    // while the program runs. C++ makes sure that two threads calling at the same time still build
    // it once.
    static const std::vector<CWinDialogTemplate> templates = MakeTemplates();
    return templates;
}

// Goes through the list in order and returns the first template with the id, or null when there is
// none. The result points into the shared list and must not be deleted.
const CWinDialogTemplate* CWinDialogTemplate::Find(int templateID)
{
    for (const CWinDialogTemplate& found : All())
        if (found.id == templateID)
            return &found;
    return nullptr;
}

// Starts from the application's font and changes the family only when the template's face is
// installed, so a missing face never leads to an unknown substitute. It needs a running
// QGuiApplication.
QFont CWinDialogTemplate::MakeFont() const
{
    QFont font = QGuiApplication::font();
    const QString face = QString::fromStdWString(fontName);
    // "MS Shell Dlg" is no face of its own: it stands for the system's sans face.
    if (!face.isEmpty() && QFontDatabase::hasFamily(face))
        font.setFamily(face);
    // A size of 0 or less counts as unset and gives 8 points.
    font.setPointSizeF(fontPoints > 0 ? fontPoints : 8);
    return font;
}

namespace
{
// The base units of a font: the average width of the Latin letters and the
// font's height.
QSize BaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters' width divided by 26 is twice the average; adding 1 and halving rounds it to
    // the nearest pixel. A total of 338 gives 13, then 14 / 2 = 7, where plain division by 52
    // would give 6.
    const int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    // At least 1 each, so that a font without usable metrics does not shrink all controls to
    // nothing.
    return QSize(std::max(width, 1), std::max(metrics.height(), 1));
}

// Multiplies before dividing, so no fraction is lost early, and in 64 bits, so the product cannot
// overflow. With 50, 7 and 4 the product is 350, and (350 + 2) / 4 gives 88 for the exact 87.5;
// with -50 it gives -88. The divisor must be positive; the callers pass 4 and 8.
int MulDiv(int value, int multiplier, int divisor)
{
    const long long product = static_cast<long long>(value) * multiplier;
    // Rounded half away from zero.
    const long long rounded = product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor;
    return static_cast<int>(rounded);
}
} // namespace

int CWinDialogTemplate::HorizontalPixels(const QFont& font, int units)
{
    return MulDiv(units, BaseUnits(font).width(), 4);
}

// A unit is an eighth of the font's height. With a height of 13 pixels, a button 14 units high
// gets 182 / 8 = 22.75, rounded to 23. The base units are measured again at each call, so the
// result always fits the font passed in.
int CWinDialogTemplate::VerticalPixels(const QFont& font, int units)
{
    return MulDiv(units, BaseUnits(font).height(), 8);
}

// Creates the controls as children of the window, which owns and deletes them; the map's guarded
// pointers then turn null by themselves. It only adds: nothing already in the window or the map is
// removed, so a second call on the same window would create a second set of controls. Without a
// window it does nothing, and the map may be null.
void CWinDialogTemplate::Build(QWidget* window, std::map<int, QPointer<QWidget>>* map) const
{
    if (!window)
        return;
    // The font comes first because all sizes below are measured with it. The same font is set on
    // the window and on each control, so texts match the space worked out for them.
    const QFont font = MakeFont();
    window->setFont(font);
    if (!caption.empty())
        window->setWindowTitle(QString::fromStdWString(caption));
    // Sizes the client area only; a caption bar or frame comes on top of it.
    window->resize(HorizontalPixels(font, width), VerticalPixels(font, height));
    // As on the platform, a label's mnemonic moves the focus to the control
    // that follows it, and the ampersand shows as an underline.
    QLabel* label = nullptr;
    for (const Control& control : controls)
    {
        QWidget* widget = MakeControl(control, window);
        // The label of the row before, if that was one, is tied to this widget whatever its kind.
        // A label followed by another label thus points at that label, and one in the last row has
        // no buddy.
        if (label)
            label->setBuddy(widget);
        label = control.kind == Kind::Static ? qobject_cast<QLabel*>(widget) : nullptr;
        widget->setFont(font);
        const int left = HorizontalPixels(font, control.x);
        const int top = VerticalPixels(font, control.y);
        // The width is the difference of two converted edges, not the converted width, so controls
        // that touch in dialog units also touch in pixels. With a base width of 7, a row at 7 and
        // 50 wide runs from pixel 12 to 100 and is 88 wide; the same row at 9 runs from 16 to 103
        // and is 87 wide.
        widget->setGeometry(left, top, HorizontalPixels(font, control.x + control.width) - left,
                            VerticalPixels(font, control.y + control.height) - top);
        if (control.id != kStaticID)
        {
            widget->setObjectName(QString::number(control.id));
            SetControlID(widget, control.id);
            // If an id occurred twice in a template, the map would keep the later control, while
            // FindControl would return the first one it meets.
            if (map)
                (*map)[control.id] = widget;
        }
    }
}

namespace
{
// The dynamic property that carries a control's id.
constexpr const char* kControlIDProperty = "dunmarControlID";
} // namespace

// Stores the id on the widget itself, so it can be found without the map. Widgets that were not
// made by Build can be given an id this way too. Null is ignored.
void CWinDialogTemplate::SetControlID(QWidget* control, int controlID)
{
    if (control)
        control->setProperty(kControlIDProperty, controlID);
}

// Returns 0 both for null and for a widget that was never given an id, so 0 cannot serve as a real
// id.
int CWinDialogTemplate::GetControlID(const QWidget* control)
{
    const QVariant id = control ? control->property(kControlIDProperty) : QVariant();
    return id.isValid() ? id.toInt() : 0;
}

// Searches all descendants, not only direct children, so controls inside a nested page are found
// as well. It returns null without a window or a match.
QWidget* CWinDialogTemplate::FindControl(const QWidget* window, int controlID)
{
    if (!window)
        return nullptr;
    // The test for 0 is needed because GetControlID gives 0 for widgets without an id; asking for
    // 0 would otherwise return the first unnumbered child, such as a heading or the inner part of
    // a list.
    for (QWidget* child : window->findChildren<QWidget*>())
        if (GetControlID(child) == controlID && controlID != 0)
            return child;
    return nullptr;
}
