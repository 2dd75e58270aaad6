// The calibration sheet's four pages, the smart-sensor page write, the
// drop-counter calibration, and the factory's calibration tools for the Jot!
// interfaces and temperature probes with their serial-number prompt.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
// Shared by labels and frames that need no ID of their own. Several controls in one dialog can
// carry it, so a lookup by this value can't tell them apart; give a control its own number if code
// must reach it.
constexpr int kNone = CWinDialogTemplate::kStaticID;

// Every page starts with the sensor's name and its calibration list.
CWinDialogTemplate Page(int id, const wchar_t* caption, int nameID, int comboID, int labelID)
{
    // The 276-unit name line leaves a margin of 7 on both sides of the 290-unit page, and the
    // combo ends on the same edge (80 + 203 = 283). Callers keep to that right edge and start
    // their own controls at y 34 or lower, clear of the combo, which ends at 30.
    CWinDialogTemplate page;
    page.id = id;
    page.caption = caption;
    page.width = 290;
    page.height = 162;
    // Order matters as well as position: by the Win32 dialog convention a label's mnemonic moves
    // the focus to the next control that can take it, so the label comes right before the combo
    // although its ID is passed last.
    page.controls = {
        {nameID, Kind::Static, L"", 7, 6, 276, 9},
        {labelID, Kind::Static, L"&Current Calibration:", 7, 20, 72, 8},
        {comboID, Kind::ComboBox, L"", 80, 18, 203, 12},
    };
    return page;
}

// Appends copies after what the page already holds, so the order of the calls becomes the order of
// the controls. Nothing checks for an ID that the page already uses.
void Add(CWinDialogTemplate* page, const std::vector<CWinDialogTemplate::Control>& controls)
{
    page->controls.insert(page->controls.end(), controls.begin(), controls.end());
}
} // namespace

// Appends to the caller's list and leaves earlier entries alone; the pointer must not be null.
// push_back stores a copy of each local template, so every Add for a page has to come before its
// push_back, or the added controls never reach the list.
void CWinDialogTemplate::AddCalibrationTemplates(std::vector<CWinDialogTemplate>* templates)
{
    // Of the four sheet pages, this one alone gives the "Current Calibration" label an ID of its
    // own (1462), so here the label can be addressed separately from other static text. The other
    // three pass kNone.
    CWinDialogTemplate info = Page(3021, L"Sensor Info", 1466, 1465, 1462);
    // The support button has no caption here, so its text has to be set on the live control. The
    // run-time text block ends at 56 + 82 = 138, just above the Advanced button at 142.
    Add(&info, {
                   {kNone, Kind::Static, L"Sensor Support URL:", 7, 38, 72, 8},
                   {1487, Kind::PushButton, L"", 80, 35, 203, 14},
                   {2573, Kind::Static, L"Run-time info for this sensor", 7, 56, 276, 82},
                   {2572, Kind::PushButton, L"&Advanced", 233, 142, 50, 14},
               });
    templates->push_back(info);

    CWinDialogTemplate live = Page(2906, L"Calibrate", 1480, 1467, kNone);
    Add(&live, {
                   {2551, Kind::PushButton, L"Cali&brate Now", 7, 34, 76, 14},
                   {2567, Kind::Static, L"&Units:", 90, 37, 24, 8},
                   {2568, Kind::Edit, L"", 114, 35, 58, 12},
                   {2037, Kind::PushButton, L"IS", 173, 35, 14, 12},
                   {2554, Kind::CheckBox, L"&One Point Calibration", 194, 36, 89, 10},
                   {kNone, Kind::GroupBox, L"Choose Sensor(s) To Calibrate:", 7, 51, 276, 50},
               });
    // The row number is added to two base IDs: the check boxes take 1476 to 1479 and the values
    // 1471 to 1474. There is no room for a fifth row, since 1475 is the scroll bar and 1480 is
    // this page's sensor name.
    for (int row = 0; row < 4; ++row)
    {
        // Rows start at 61, 70, 79 and 88. The pitch equals the check box height, so the rows
        // touch, and the last one ends at 97, inside the group box that closes at 101.
        const int top = 61 + 9 * row;
        Add(&live, {
                       {1476 + row, Kind::CheckBox, L"runtime sensor description", 13, top, 196, 9},
                       {1471 + row, Kind::Static, L"runtime", 212, top + 1, 52, 8},
                   });
    }
    // The bar runs from 59 to 97, the height of the four rows, and stands to the right of the
    // values, which end at 264.
    Add(&live, {{1475, Kind::ScrollBar, L"", 268, 59, 10, 38}});
    const wchar_t* const groups[3] = {L"Reading 1:", L"Reading 2:", L"Reading 3:"};
    // The marked letter moves from one prompt to the next (V, N, T), as it does on the Keep
    // buttons (K, E, P), so that each mnemonic is unique on this page. Check new captions against
    // C, B, U and O too, which the controls above use.
    const wchar_t* const prompts[3] = {L"Enter &Value in Data Units:", L"E&nter Value in Data Units:",
                                       L"En&ter Value in Data Units:"};
    const wchar_t* const keeps[3] = {L"&Keep", L"K&eep", L"Kee&p"};
    const wchar_t* const units[3] = {L"runtimeunits", L"runtimeunits", L"runtimeunit"};
    for (int row = 0; row < 3; ++row)
    {
        // The groups start at 7, 100 and 193; each is 90 wide with a gap of 3, and the last ends
        // at the page's right edge, 283. A fourth reading would also clash by ID: 2555 + 3 is the
        // first group box, 1481 + 3 the first edit and 1468 + 3 the first sensor value.
        const int left = 7 + 93 * row;
        Add(&live, {
                       {2558 + row, Kind::GroupBox, groups[row], left, 104, 90, 54},
                       {2555 + row, Kind::Static, prompts[row], left + 5, 114, 82, 8},
                       {1484 + row, Kind::Edit, L"", left + 5, 124, 44, 12},
                       {1481 + row, Kind::Static, units[row], left + 51, 126, 36, 8},
                       {1468 + row, Kind::PushButton, keeps[row], left + 5, 140, 44, 14},
                   });
    }
    templates->push_back(live);

    CWinDialogTemplate equation = Page(2905, L"Equation", 1464, 1463, kNone);
    Add(&equation, {{2540, Kind::Static, L"Runtime description of the calibration", 7, 34, 276, 24}});
    const wchar_t* const labels[5] = {L"&Intercept:", L"&Slope:", L"K&2", L"K&3", L"K&4"};
    for (int row = 0; row < 5; ++row)
    {
        // Rows start at 62, 76, 90, 104 and 118, so the last edit ends at 130, above the Apply
        // button at 136. The label IDs run from 2561 to 2565 and 2566 is the Units label below, so
        // a sixth coefficient needs new numbers.
        const int top = 62 + 14 * row;
        Add(&equation, {
                           {2561 + row, Kind::Static, labels[row], 7, top + 2, 60, 8},
                           {2543 + row, Kind::Edit, L"", 68, top, 80, 12},
                       });
    }
    // Button 2037 is also on the Calibrate page. IDs are unique within a page, not across the
    // sheet, so a handler has to know which page it serves.
    Add(&equation,
        {
            {2566, Kind::Static, L"&Units:", 158, 64, 26, 8},
            {1490, Kind::Edit, L"", 184, 62, 82, 12},
            {2037, Kind::PushButton, L"IS", 268, 62, 14, 12},
            {1492, Kind::Static, L"Press the \"Apply\" button to make changes take effect:", 7, 138, 200, 16},
            {1491, Kind::PushButton, L"&Apply", 223, 136, 60, 14},
        });
    templates->push_back(equation);

    CWinDialogTemplate storage = Page(2907, L"Calibration Storage", 1489, 1488, kNone);
    // The three radio buttons have the neighbouring IDs 2548 to 2550, but not in the order shown:
    // sensor is 2550, computer 2548 and file 2549. Don't work out a choice from its position on
    // the page.
    Add(&storage,
        {
            {2541, Kind::PushButton, L"Set Sensor Cali&bration", 7, 34, 110, 14},
            {2552, Kind::PushButton, L"Set Sensor Factory &Defaults", 122, 34, 120, 14},
            {2594, Kind::Static, L"Sensor Default &Page:", 7, 55, 72, 8},
            {2593, Kind::ComboBox, L"", 80, 53, 120, 12},
            {2553, Kind::GroupBox, L"Calibration Retrieval Preference:", 7, 70, 276, 60},
            {kNone, Kind::Static, L"When this experiment file is opened, get this sensor's calibration from:",
             13, 80, 264, 8},
            {2550, Kind::RadioButton, L"S&mart Sensor (retrieve calibration from sensor)", 13, 91, 264, 10},
            {2548, Kind::RadioButton, L"&This Computer (retrieve calibration from database)", 13, 103, 264,
             10},
            {2549, Kind::RadioButton, L"This &File (use current calibration saved with this document)", 13,
             115, 264, 10},
            {2542, Kind::Static,
             L"Press \"Done\" to write changes to sensor, or press \"Cancel\" to discard all changes.", 7,
             136, 276, 18},
        });
    templates->push_back(storage);

    // Built by hand rather than with Page, because this is a narrow dialog with its own OK and
    // Cancel and without the sensor name and calibration list.
    CWinDialogTemplate burn;
    burn.id = 2904;
    burn.caption = L"Set Sensor Calibration ";
    burn.width = 163;
    burn.height = 169;
    // IDs 1 and 2 are the standard Win32 IDOK and IDCANCEL, so the "Set" button is the dialog's OK
    // under another caption. The combo at x 58 belongs to Replace, whose radio button is kept 50
    // wide to make room for it.
    burn.controls = {
        {2539, Kind::Static, L"runtime: ZUZI_SENSOR_BURN_WARNING", 7, 7, 149, 40},
        {2452, Kind::RadioButton, L"&Add Page", 7, 50, 149, 10},
        {2453, Kind::RadioButton, L"&Replace", 7, 66, 50, 10},
        {1524, Kind::ComboBox, L"", 58, 64, 98, 12},
        {2668, Kind::Static,
         L"The Default Page setting controls which calibration the sensor returns by default. \nThe previous "
         L"Default "
         L"was Page n.",
         7, 84, 149, 36},
        {2667, Kind::Static, L"&Default Page:", 7, 126, 50, 8},
        {1525, Kind::ComboBox, L"", 58, 124, 98, 12},
        {2153, Kind::PushButton, L"&Help", 7, 148, 45, 14},
        {1, Kind::DefaultPushButton, L"Set", 59, 148, 45, 14},
        {2, Kind::PushButton, L"Cancel", 111, 148, 45, 14},
    };
    templates->push_back(burn);

    CWinDialogTemplate drops;
    drops.id = 2903;
    drops.caption = L"Calibrate Drop Counter";
    drops.width = 262;
    drops.height = 180;
    drops.controls = {
        {1458, Kind::RadioButton, L"&Manual", 7, 7, 80, 10},
        {1456, Kind::Static, L"&Drops / mL:", 20, 23, 50, 8},
        {1454, Kind::Edit, L"", 72, 21, 60, 12},
        {1453, Kind::RadioButton, L"&Automatic", 7, 40, 80, 10},
        {kNone, Kind::GroupBox, L"", 7, 51, 248, 101},
    };
    // The five text lines take IDs 1448 to 1452 and y 60 to 100. A sixth would get 1453, the
    // Automatic radio button, and would run into the volume row that starts at 112.
    for (int line = 0; line < 5; ++line)
        drops.controls.push_back({1448 + line, Kind::Static, L"runtime", 14, 60 + 10 * line, 234, 9});
    Add(&drops, {
                    {1457, Kind::Static, L"Volume (mL):", 14, 115, 50, 8},
                    {1455, Kind::Edit, L"", 66, 113, 50, 12},
                    {1461, Kind::PushButton, L"&Start", 124, 112, 50, 14},
                    {1460, Kind::Static, L"Drops:", 14, 134, 100, 8},
                    {1459, Kind::Static, L"", 120, 134, 128, 8},
                    {2153, Kind::PushButton, L"&Help", 7, 159, 50, 14},
                    {1, Kind::DefaultPushButton, L"OK", 149, 159, 50, 14},
                    {2, Kind::PushButton, L"Cancel", 205, 159, 50, 14},
                });
    templates->push_back(drops);

    // The interface calibration tool: six rows of readings, the four steps
    // stacked on the right.
    CWinDialogTemplate link = Make(2937, L"Calibrate Jot! Link", 400, 226,
                                   {
                                       {kNone, Kind::GroupBox, L"Status", 7, 4, 304, 34},
                                       {2663, Kind::Static, L"", 13, 15, 292, 20},
                                       {1431, Kind::PushButton, L"Initiali&ze Devices", 320, 7, 73, 14},
                                       {1433, Kind::PushButton, L"Set DA&C Offset", 320, 25, 73, 14},
                                       {1434, Kind::PushButton, L"Low &Voltage Setup", 320, 43, 73, 14},
                                       {1436, Kind::PushButton, L"&High Voltage Setup", 320, 61, 73, 14},
                                       {kNone, Kind::Static, L"Serial Number", 7, 46, 70, 9},
                                       {kNone, Kind::Static, L"VLow 0V", 80, 46, 38, 9},
                                       {2715, Kind::Static, L"VLow High", 120, 46, 38, 9},
                                       {kNone, Kind::Static, L"Vin 0V", 160, 46, 38, 9},
                                       {2702, Kind::Static, L"Vin High", 200, 46, 42, 9},
                                       {kNone, Kind::Static, L"Code", 245, 46, 50, 9},
                                       {kNone, Kind::Static, L"Status", 296, 46, 24, 9},
                                   });
    // Each column has its own base ID plus the row, and two columns stop right before a header's
    // ID: 2709 to 2714 before 2715 and 2696 to 2701 before 2702. A seventh row would therefore
    // reuse the IDs of those headers.
    for (int row = 0; row < 6; ++row)
    {
        const int top = 60 + 22 * row;
        // The visible names count from 1 while the ID offsets count from 0: "Jot! Temp 1" is
        // control 2644.
        const std::wstring name = L"Jot! Temp " + std::to_wstring(row + 1);
        Add(&link, {
                       {2644 + row, Kind::Static, name, 7, top, 70, 9},
                       {2709 + row, Kind::Static, L"", 80, top, 38, 9},
                       {2716 + row, Kind::Static, L"", 120, top, 38, 9},
                       {2696 + row, Kind::Static, L"", 160, top, 38, 9},
                       {2703 + row, Kind::Static, L"", 200, top, 42, 9},
                       {2670 + row, Kind::Static, L"", 245, top, 50, 9},
                       {2678 + row, Kind::Static, L"", 300, top - 1, 11, 11},
                   });
    }
    Add(&link, {{2, Kind::PushButton, L"Cancel", 343, 205, 50, 14}});
    templates->push_back(link);

    // The temperature-probe calibration tool: the master's line, eight rows,
    // the Reset and Calibrate picture buttons on the right.
    CWinDialogTemplate temp = Make(2938, L"Calibrate Jot! Temp", 331, 230,
                                   {
                                       {kNone, Kind::GroupBox, L"Status", 7, 4, 236, 32},
                                       {2686, Kind::Static, L"", 13, 15, 224, 18},
                                       {1435, Kind::PushButton, L"New Serial", 7, 40, 13, 13},
                                       {2632, Kind::Static, L"Master Jot!Temp", 23, 42, 55, 9},
                                       {1894, Kind::Static, L"", 80, 42, 55, 9},
                                       {2660, Kind::Static, L"", 137, 42, 35, 9},
                                       {2661, Kind::Static, L"", 174, 42, 55, 9},
                                       {2631, Kind::Static, L"", 232, 41, 11, 11},
                                       {1432, Kind::PushButton, L"Button1", 249, 7, 75, 47},
                                       {1424, Kind::PushButton, L"&Calibrate", 249, 58, 75, 50},
                                       {2662, Kind::Static, L"Temperature Max Delta", 7, 58, 80, 9},
                                       {2642, Kind::Static, L"", 90, 58, 40, 9},
                                       {kNone, Kind::Static, L"Serial Number", 7, 74, 70, 9},
                                       {kNone, Kind::Static, L"Temperature", 80, 74, 50, 9},
                                       {kNone, Kind::Static, L"Code", 137, 74, 60, 9},
                                       {kNone, Kind::Static, L"Status", 212, 74, 30, 9},
                                   });
    // The code column takes 2670 to 2677 and the status squares 2678 to 2685, directly followed by
    // the status text 2686, so a ninth row would clash twice. Both columns start at the same IDs
    // as in the interface tool, which has six rows, so code serving both dialogs needs the right
    // row count.
    for (int row = 0; row < 8; ++row)
    {
        // Rows start at 86 and step by 15 to 191; the last text ends at 200, above the Cancel
        // button at 209.
        const int top = 86 + 15 * row;
        const std::wstring name = L"Jot! Temp " + std::to_wstring(row + 1);
        Add(&temp, {
                       {2650 + row, Kind::Static, name, 7, top, 70, 9},
                       {2688 + row, Kind::Static, L"", 80, top, 50, 9},
                       {2670 + row, Kind::Static, L"", 137, top, 72, 9},
                       {2678 + row, Kind::Static, L"", 214, top - 1, 11, 11},
                   });
    }
    Add(&temp, {{2, Kind::PushButton, L"Cancel", 274, 209, 50, 14}});
    templates->push_back(temp);

    // The label stands right before edit 1933 so that its mnemonic leads there. OK is the default
    // button, which by dialog convention answers the Enter key.
    templates->push_back(Make(2939, L"Dialog", 187, 91,
                              {
                                  {kNone, Kind::Static, L"&Enter Master Serial Number", 7, 10, 173, 9},
                                  {1933, Kind::Edit, L"", 7, 22, 173, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 76, 70, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 130, 70, 50, 14},
                              }));
}
