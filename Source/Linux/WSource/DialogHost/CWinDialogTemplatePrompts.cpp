// The small prompts around a collection and around sensors: the
// events-with-entry prompt, the erase-data question, the sensor
// confirmation, the remote-data questions and the sensor-setting prompts
// (the photogate's distance or length among them), and the analog output.
#include "CWinDialogTemplate.h"

#include "GApplicationBrain.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
// Shared by the labels and frames that stay as they are. Texts that get filled in later have their
// own numbers, even where they begin empty.
constexpr int kNone = CWinDialogTemplate::kStaticID;

// Shortens the calls below. As it is a pointer to a static member, no template object is needed to
// call it.
constexpr auto Make = &CWinDialogTemplate::Make;
} // namespace

// Appends the prompts to the caller's list, which must not be null. The application's name is
// fetched during this call and built into the texts of the remote-data dialog, so it has to be
// available by now, and a later change of the name would not reach the stored template.
void CWinDialogTemplate::AddPromptTemplates(std::vector<CWinDialogTemplate>* templates)
{
    // Only the message at the top is given here; the three entry rows and the buttons are appended
    // below, and the template is copied into the list once it is complete.
    CWinDialogTemplate entry = Make(2946, L"Events With Entry", 208, 101, {{1944, Kind::Static, L"", 7, 7, 194, 24}});
    // Each row takes one number from each of three consecutive blocks: 1935 to 1937 for the names,
    // 1938 to 1940 for the texts after the fields and 1941 to 1943 for the fields. The blocks are
    // full: a fourth row would give its name 1938, the number of the first row's trailing text,
    // and its field 1944, the number of the message.
    for (int row = 0; row < 3; ++row)
    {
        // The rows start at 34, 49 and 64. The last field ends at 64 + 13 = 77, 5 units above the
        // buttons at 82, so there is no room for another row without moving them.
        const int top = 34 + 15 * row;
        // Two units lower than the field, which is 13 high against 10 for the text, so that the
        // two look level.
        entry.controls.push_back({1935 + row, Kind::Static, L"", 7, top + 2, 70, 10});
        // Appended directly after its name, so that a mnemonic in the name, if one is set, leads
        // to this field.
        entry.controls.push_back({1941 + row, Kind::Edit, L"", 80, top, 70, 13});
        // Ends at 154 + 47 = 201, on the right margin of the 208 wide dialog; a longer text does
        // not fit on the line.
        entry.controls.push_back({1938 + row, Kind::Static, L"", 154, top + 2, 47, 10});
    }
    // The buttons come after the loop so that the keyboard passes through the three fields before
    // it gets to them.
    entry.controls.push_back({2153, Kind::PushButton, L"&Help", 7, 82, 50, 14});
    entry.controls.push_back({1, Kind::DefaultPushButton, L"OK", 96, 82, 50, 14});
    // Starts 5 units after OK ends at 146 and finishes on the right margin at 201.
    entry.controls.push_back({2, Kind::PushButton, L"Cancel", 151, 82, 50, 14});
    templates->push_back(entry);

    // None of the four buttons is of the default kind, so the template does not single out an
    // answer that could erase or keep the data. The three choices are numbered downwards from left
    // to right, 1502 to 1500, and Cancel has the standard 2. The texts differ in length, so Erase
    // and Continue is 74 wide where the other two choices are 70.
    templates->push_back(Make(
        2915, L"Erase Data?", 289, 41,
        {
            {kNone, Kind::Static,
             L"Starting collection now will erase the latest data. What would you like to do?", 7, 7, 275, 10},
            {1502, Kind::PushButton, L"&Store Latest Run", 7, 22, 70, 14},
            {1501, Kind::PushButton, L"&Erase and Continue", 81, 22, 74, 14},
            {1500, Kind::PushButton, L"&Append To Latest", 159, 22, 70, 14},
            {2, Kind::PushButton, L"Cancel", 233, 22, 50, 14},
        }));

    // The interval is a number in 2450 with its unit in the list 2451, so the two have to be read
    // together. The note is 18 high because its sentence needs two lines at this width.
    templates->push_back(Make(3005, L"Count Interval", 202, 68,
                              {
                                  {kNone, Kind::Static, L"&Count Interval:", 7, 9, 58, 8},
                                  {2450, Kind::Edit, L"", 68, 7, 50, 13},
                                  {2451, Kind::ComboBox, L"", 122, 7, 73, 12},
                                  {kNone, Kind::Static,
                                   L"Count Interval is used only in Events with Entry and Selected Events modes.",
                                   7, 25, 188, 18},
                                  {2153, Kind::PushButton, L"&Help", 7, 48, 50, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 90, 48, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 145, 48, 50, 14},
                              }));

    // The same pattern as the count interval, a number and a list beside it. The list ends at 114
    // + 60 = 174, on the right margin.
    templates->push_back(Make(3046, L"Set Temperature", 181, 47,
                              {
                                  {kNone, Kind::Static, L"&Temperature:", 7, 9, 50, 8},
                                  {2606, Kind::Edit, L"", 60, 7, 50, 13},
                                  {2607, Kind::ComboBox, L"", 114, 7, 60, 12},
                                  {2153, Kind::PushButton, L"&Help", 7, 27, 50, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 69, 27, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 124, 27, 50, 14},
                              }));

    // Here the text beside the field, 2605, is a label and not a list, so the user can type the
    // offset but not pick anything to go with it.
    templates->push_back(Make(3045, L"Set Motion Detector Offset", 200, 47,
                              {
                                  {kNone, Kind::Static, L"&Offset:", 7, 9, 40, 8},
                                  {2604, Kind::Edit, L"", 50, 7, 60, 13},
                                  {2605, Kind::Static, L"", 114, 9, 79, 8},
                                  {2153, Kind::PushButton, L"&Help", 7, 27, 50, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 88, 27, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 143, 27, 50, 14},
                              }));

    // Yes is the default button but has the number 2464, not the standard 1, so code that waits
    // for OK would miss it. No, 2463, and Cancel, 2, are separate answers and have to be told
    // apart. The label 2462 starts empty, with room for about three lines.
    templates->push_back(Make(
        3007, L"Remote Data Available", 324, 70,
        {
            {kNone, Kind::Static, L"Remote data have been detected.  Would you like to retrieve the data now?", 7, 7,
             310, 10},
            {2462, Kind::Static, L"", 7, 20, 310, 26},
            {2153, Kind::PushButton, L"&Help", 7, 50, 50, 14},
            {2464, Kind::DefaultPushButton, L"&Yes", 157, 50, 50, 14},
            {2463, Kind::PushButton, L"&No", 212, 50, 50, 14},
            {2, Kind::PushButton, L"Cancel", 267, 50, 50, 14},
        }));

    // The product is named by its own name.
    const std::wstring product = GApplicationBrain::GetApplicationName();
    // The check boxes 2476 and 2474 have the same place and no text yet, so at most one of them
    // can be shown at a time, with its text set first. In the first choice the neighbouring
    // literals are joined before the plus applies, so the name is added to one complete text. The
    // choices take up 11 to 64 inside the frame, and the first two are tall enough for two lines.
    templates->push_back(Make(
        3008, L"Retrieve Remote Data", 250, 111,
        {
            {kNone, Kind::GroupBox, L"", 7, 3, 236, 62},
            {2473, Kind::RadioButton,
             L"Import remote data into the &current session. This will add the remote data  to any data now "
             L"present in " +
                 product + L".",
             14, 11, 224, 22},
            {2479, Kind::RadioButton,
             L"Import remote data into a &previously saved " + product +
                 L" file. You will be prompted to choose the file.",
             14, 34, 224, 20},
            {2477, Kind::RadioButton, L"&Open the remote data as a new file.", 14, 54, 224, 10},
            {2476, Kind::CheckBox, L"", 7, 70, 236, 10},
            {2474, Kind::CheckBox, L"", 7, 70, 236, 10},
            {2153, Kind::PushButton, L"&Help", 7, 91, 50, 14},
            {1, Kind::DefaultPushButton, L"OK", 138, 91, 50, 14},
            {2, Kind::PushButton, L"Cancel", 193, 91, 50, 14},
        }));

    // No control here has the number 1 or 2: the way on is 2569, Continue Without Data Collection.
    // The default button is Connect, so Enter is tied to connecting the sensor chosen in 2204 on
    // the channel chosen in 2201, not to leaving the dialog. The texts 2200 and 2199 start out
    // empty, as do the lists.
    templates->push_back(Make(
        3019, L"Sensor Confirmation", 397, 246,
        {
            {2200, Kind::Static, L"", 7, 7, 383, 30},
            {kNone, Kind::Static, L"Undetected Sensors:", 7, 42, 180, 8},
            {2202, Kind::ListBox, L"", 7, 52, 180, 84},
            {kNone, Kind::GroupBox, L"Connect Non-AutoID Sensors:", 195, 42, 195, 94},
            {kNone, Kind::Static, L"Interface and Channel:", 202, 55, 180, 8},
            {2201, Kind::ComboBox, L"", 202, 65, 180, 12},
            {kNone, Kind::Static, L"Sensor:", 202, 83, 180, 8},
            {2204, Kind::ComboBox, L"", 202, 93, 180, 12},
            {2198, Kind::DefaultPushButton, L"Connect", 202, 114, 60, 14},
            {2722, Kind::Static,
             L"If you wish to use a Kestrune for any of the Undetected Sensors, click this button to initiate "
             L"connection to the wireless device.",
             7, 141, 300, 18},
            {2203, Kind::PushButton, L"Scan for TMRS", 312, 142, 78, 14},
            {kNone, Kind::GroupBox, L"Active Sensors:", 7, 162, 383, 58},
            {2199, Kind::Static, L"", 14, 173, 369, 44},
            {2153, Kind::PushButton, L"&Help", 7, 226, 50, 14},
            {2569, Kind::PushButton, L"Continue Without Data Collection", 250, 226, 140, 14},
        }));

    // The preset list and the label of a single quantity share a place, as do
    // the typed units (a rich edit, made from the edit) and the units list.
    templates->push_back(Make(3043, L"Set Distance or Length", 281, 62,
                              {
                                  {kNone, Kind::Static, L"&Calibration:", 7, 9, 44, 8},
                                  {2598, Kind::Static, L"runtime", 52, 9, 222, 8},
                                  {2599, Kind::ComboBox, L"", 7, 23, 140, 12},
                                  {2600, Kind::Static, L"runtime", 7, 25, 140, 8},
                                  {2601, Kind::Edit, L"", 150, 23, 50, 13},
                                  {kNone, Kind::Static, L"&Units:", 203, 25, 24, 8},
                                  {2602, Kind::Edit, L"", 228, 23, 30, 13},
                                  {2603, Kind::ComboBox, L"", 228, 23, 46, 12},
                                  {2037, Kind::PushButton, L"IS", 260, 23, 14, 13},
                                  {2153, Kind::PushButton, L"&Help", 7, 42, 50, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 169, 42, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 224, 42, 50, 14},
                              }));

    // The analog output's function generator; the range labels are filled in
    // at run time.
    templates->push_back(Make(2888, L"Analog Out", 183, 106,
                              {
                                  {kNone, Kind::Static, L"Waveform:", 7, 9, 44, 8},
                                  {1336, Kind::ComboBox, L"", 54, 7, 122, 12},
                                  {kNone, Kind::Static, L"&Frequency:", 7, 28, 44, 8},
                                  {1334, Kind::Edit, L"", 54, 26, 50, 13},
                                  {1335, Kind::Static, L"", 108, 28, 68, 8},
                                  {kNone, Kind::Static, L"&Amplitude:", 7, 47, 44, 8},
                                  {1331, Kind::Edit, L"", 54, 45, 50, 13},
                                  {1332, Kind::Static, L"", 108, 47, 68, 8},
                                  {1333, Kind::CheckBox, L"&Create User Parameters", 54, 65, 122, 10},
                                  {2153, Kind::PushButton, L"&Help", 7, 85, 50, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 71, 85, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 126, 85, 50, 14},
                              }));

    // The digital control unit's rule: the check box heads a frame of the
    // rule's controls.
    templates->push_back(Make(2942, L"Digital Out", 242, 109,
                              {
                                  // The frame first: a later sibling lies over it and takes
                                  // the mouse where they meet.
                                  {kNone, Kind::GroupBox, L"", 7, 8, 228, 74},
                                  {1874, Kind::CheckBox, L"Turn &ON When:", 12, 5, 70, 10},
                                  {1882, Kind::ComboBox, L"", 14, 20, 110, 12},
                                  {1883, Kind::Static, L"is", 130, 22, 12, 8},
                                  {1877, Kind::RadioButton, L"&Greater Than", 148, 19, 80, 10},
                                  {1878, Kind::RadioButton, L"&Less Than", 148, 31, 80, 10},
                                  {1881, Kind::RadioButton, L"", 14, 47, 10, 10},
                                  {1884, Kind::Edit, L"", 26, 45, 60, 13},
                                  {1876, Kind::RadioButton, L"", 92, 47, 10, 10},
                                  {1875, Kind::ComboBox, L"", 104, 45, 84, 12},
                                  {1885, Kind::Static, L"run-time units", 192, 47, 40, 8},
                                  {1880, Kind::Static, L"L&ine(s):", 14, 65, 30, 8},
                                  {1879, Kind::ComboBox, L"", 46, 63, 110, 12},
                                  {2153, Kind::PushButton, L"&Help", 7, 88, 50, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 130, 88, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 185, 88, 50, 14},
                              }));

    // Collect has the number 1, so an accepted dialog means that collection should start. The
    // readings 2329 and 2328 are empty until they are filled in, and the names and units around
    // them have numbers too. The degree sign is written as an escape, so it does not depend on the
    // encoding of the source file.
    templates->push_back(Make(2991, L"GC Status", 256, 122,
                              {
                                  {2336, Kind::Static, L"Temperature", 20, 12, 90, 14},
                                  {2329, Kind::Static, L"", 112, 12, 70, 14},
                                  {2641, Kind::Static, L"\u00B0C", 188, 12, 40, 14},
                                  {2335, Kind::Static, L"Pressure", 20, 34, 90, 14},
                                  {2328, Kind::Static, L"", 112, 34, 70, 14},
                                  {2659, Kind::Static, L"kPa", 188, 34, 40, 14},
                                  {2330, Kind::Static, L"", 7, 56, 242, 36},
                                  {1, Kind::DefaultPushButton, L"Collect", 144, 101, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 199, 101, 50, 14},
                              }));
}
