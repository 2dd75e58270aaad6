// The application's general dialogs: the About boxes, the application-error
// box, Add Page, Page Options, Printing Options and Settings for This File,
// with the fuller Add Page and Page Options layouts that their logic serves.
#include "CWinDialogTemplate.h"

#include <utility>

namespace
{
using Kind = CWinDialogTemplate::Kind;
// Describes the general dialogs as tables of control rows and appends one finished template per
// table to the caller's vector. Each row gives an id, a kind, a caption and a rectangle in dialog
// units, and Make joins the rows with a number, caption and size in the default font. No window
// exists at this stage; Build later turns a template into controls. Positions are written out in
// full, bottom buttons included, so changing a dialog's size does not move anything in it.
constexpr int kNone = CWinDialogTemplate::kStaticID;

constexpr auto Make = &CWinDialogTemplate::Make;
} // namespace

// The vector must exist, since every append goes straight through the pointer, and a second call
// on the same vector would add the eleven templates again. Callers tell templates apart by number
// and not by caption: 2884 and 2885 are both called Add Page. Those two share the ids of their
// common controls, so the same logic can address either. The positions differ, however: 2884 moves
// Copy Current Page from 29 to 42 to make room for the extra choice at 29. Rows marked kNone are
// fixed labels and frames that the program does not look up.
void CWinDialogTemplate::AddApplicationTemplates(std::vector<CWinDialogTemplate>* templates)
{
    // The texts are placeholders that the dialog replaces as it opens.
    templates->push_back(Make(2881, L"About Application (set at run time)", 277, 197,
                              {
                                  {1294, Kind::Static, L"App name + version (run-time):", 7, 7, 263, 10},
                                  {1295, Kind::Static, L"Build Date/Time (run-time)", 7, 19, 263, 8},
                                  {1302, Kind::Static, L"ZUZI_ABOUT_JQ_TAG_LINE", 7, 31, 263, 10},
                                  {1297, Kind::Static, L"ZUZI_ABOUT_JQ_DESCRIPTION", 7, 43, 263, 24},
                                  {kNone, Kind::Static, L"Support Folder:", 7, 71, 58, 8},
                                  {1301, Kind::Static, L"Support Folder (run-time)", 66, 71, 204, 8},
                                  {kNone, Kind::GroupBox, L"", 7, 82, 263, 62},
                                  {1293, Kind::Static, L"ISBN:", 14, 92, 250, 8},
                                  {1296, Kind::Static, L"", 14, 102, 250, 18},
                                  {1303, Kind::Static, L"", 14, 122, 250, 18},
                                  // Two lines each: a library this system lacks is said so in words.
                                  {1298, Kind::Static, L"JungoVer:", 7, 149, 130, 16},
                                  {1299, Kind::Static, L"RKIOLib Vers:", 140, 149, 130, 16},
                                  {1300, Kind::Static, L"runtime: OS-specific credits", 7, 166, 263, 8},
                                  {1308, Kind::PushButton, L"", 7, 176, 150, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 220, 176, 50, 14},
                              }));
    // The 80 by 80 area at the left ends at 87, and the text column starts at 94 and runs to 302,
    // which leaves the same margin of 7 on the right. Equal numbers do not make a square on the
    // screen, because the two units differ: with a font averaging 6 pixels wide and 13 high, 80
    // units become 120 pixels across and 130 down. The rows without a caption still have ids, so
    // the program can reach them to fill them in. OK is the only closing button, with its lower
    // edge at 144 of 151.
    templates->push_back(Make(2883, L"About Halvorn", 309, 151,
                              {
                                  {2629, Kind::Static, L"", 7, 7, 80, 80},
                                  {1304, Kind::Static, L"ZUZI_ABOUT_HALVORN", 94, 7, 208, 30},
                                  {1305, Kind::Static, L"ZUZI_ABOUT_MARKETING", 94, 41, 208, 40},
                                  {1306, Kind::Static, L"", 94, 86, 208, 10},
                                  {1307, Kind::PushButton, L"", 94, 100, 150, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 252, 130, 50, 14},
                              }));
    // The message area has no text of its own and is reached through id 1388. It takes the full
    // inner width, 7 to 247, and is 52 units high, ending at 59 with the buttons at 65; a taller
    // message area needs the buttons moved down and the height of 86 raised by the same amount. OK
    // and not the report button is the default one, so sending a report takes a deliberate choice.
    // There is no control with id 2 here, so code that looks for a Cancel button finds none.
    templates->push_back(Make(2899, L"Error", 254, 86,
                              {
                                  {1388, Kind::Static, L"", 7, 7, 240, 52},
                                  {1423, Kind::PushButton, L"Send Error Report to Halvorn", 7, 65, 120, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 197, 65, 50, 14},
                              }));
    // Add Page; the title field becomes a rich edit.
    templates->push_back(Make(2885, L"Add Page", 252, 146,
                              {
                                  {kNone, Kind::GroupBox, L"Starting Contents:", 7, 4, 116, 40},
                                  {1311, Kind::RadioButton, L"&Blank", 14, 16, 104, 10},
                                  {1314, Kind::RadioButton, L"&Copy Current Page", 14, 29, 104, 10},
                                  {kNone, Kind::GroupBox, L"Insert New Page:", 129, 4, 116, 40},
                                  {1310, Kind::RadioButton, L"Be&fore Current Page", 136, 16, 104, 10},
                                  {1309, Kind::RadioButton, L"&After Current Page", 136, 29, 104, 10},
                                  {kNone, Kind::GroupBox, L"Page Attributes:", 7, 48, 238, 70},
                                  {2380, Kind::Static, L"Run-time page#", 14, 60, 150, 8},
                                  {kNone, Kind::Static, L"&Title:", 14, 76, 60, 8},
                                  {1324, Kind::Edit, L"", 76, 74, 142, 12},
                                  {2037, Kind::PushButton, L"IS", 222, 74, 16, 12},
                                  {kNone, Kind::Static, L"Bac&kground Color:", 14, 96, 60, 8},
                                  {1313, Kind::PushButton, L"", 76, 94, 14, 12},
                                  {1312, Kind::ComboBox, L"", 94, 94, 100, 12},
                                  {2153, Kind::PushButton, L"&Help", 7, 126, 50, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 141, 126, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 195, 126, 50, 14},
                              }));
    // The fuller Add Page layout, which no factory asks for: also a new data
    // set and graph, graph paper and the page information.
    templates->push_back(
        Make(2884, L"Add Page", 252, 216,
             {
                 {kNone, Kind::GroupBox, L"Starting Contents:", 7, 4, 116, 54},
                 {1311, Kind::RadioButton, L"&Blank", 14, 16, 104, 10},
                 {1323, Kind::RadioButton, L"&New Data Set and Graph", 14, 29, 104, 10},
                 {1314, Kind::RadioButton, L"&Copy Current Page", 14, 42, 104, 10},
                 {kNone, Kind::GroupBox, L"Insert New Page:", 129, 4, 116, 54},
                 {1310, Kind::RadioButton, L"Be&fore Current Page", 136, 16, 104, 10},
                 {1309, Kind::RadioButton, L"&After Current Page", 136, 29, 104, 10},
                 {kNone, Kind::GroupBox, L"Page Attributes:", 7, 62, 238, 134},
                 {2380, Kind::Static, L"Run-time page#", 14, 74, 150, 8},
                 {kNone, Kind::Static, L"&Title:", 14, 90, 60, 8},
                 {1324, Kind::Edit, L"", 76, 88, 142, 12},
                 {2037, Kind::PushButton, L"IS", 222, 88, 16, 12},
                 {kNone, Kind::Static, L"Bac&kground Color:", 14, 106, 60, 8},
                 {1313, Kind::PushButton, L"", 76, 104, 14, 12},
                 {1312, Kind::ComboBox, L"", 94, 104, 100, 12},
                 {1318, Kind::CheckBox, L"&Graph Paper", 14, 122, 80, 10},
                 {1320, Kind::Static, L"Line C&olor:", 26, 137, 48, 8},
                 {1317, Kind::PushButton, L"", 76, 135, 14, 12},
                 {1316, Kind::ComboBox, L"", 94, 135, 100, 12},
                 {1321, Kind::Static, L"&Line Spacing:", 26, 153, 48, 8},
                 {1319, Kind::ComboBox, L"", 76, 151, 80, 12},
                 {1315, Kind::CheckBox, L"&Display Page Information (First Time Only)", 14, 168, 200, 10},
                 {1322, Kind::Edit, L"", 26, 180, 212, 12},
                 {2153, Kind::PushButton, L"&Help", 7, 200, 50, 14},
                 {1, Kind::DefaultPushButton, L"OK", 141, 200, 50, 14},
                 {2, Kind::PushButton, L"Cancel", 195, 200, 50, 14},
             }));
    // The fuller Page Options layout, which no factory asks for: also graph
    // paper and the page information.
    templates->push_back(
        Make(2995, L"Page Options", 260, 166,
             {
                 {2380, Kind::Static, L"Run-time page#", 7, 7, 150, 8},
                 {kNone, Kind::Static, L"&Title:", 7, 22, 60, 8},
                 {2381, Kind::Edit, L"", 70, 20, 164, 12},
                 {2037, Kind::PushButton, L"IS", 237, 20, 16, 12},
                 {kNone, Kind::Static, L"Bac&kground Color:", 7, 39, 60, 8},
                 {2373, Kind::PushButton, L"", 70, 37, 14, 12},
                 {2372, Kind::ComboBox, L"", 88, 37, 100, 12},
                 {2377, Kind::CheckBox, L"&Graph Paper", 7, 56, 80, 10},
                 {2370, Kind::Static, L"Line C&olor:", 20, 71, 48, 8},
                 {2376, Kind::PushButton, L"", 70, 69, 14, 12},
                 {2375, Kind::ComboBox, L"", 88, 69, 100, 12},
                 {2371, Kind::Static, L"&Line Spacing:", 20, 87, 48, 8},
                 {2378, Kind::ComboBox, L"", 70, 85, 80, 12},
                 {2374, Kind::CheckBox, L"&Display Page Information (First Time Only)", 7, 104, 200, 10},
                 {2379, Kind::Edit, L"", 20, 117, 233, 24},
                 {2153, Kind::PushButton, L"&Help", 7, 146, 50, 14},
                 {1, Kind::DefaultPushButton, L"OK", 149, 146, 50, 14},
                 {2, Kind::PushButton, L"Cancel", 203, 146, 50, 14},
             }));
    // The short layout keeps the first three rows of 2995 with the same ids and positions, so one
    // piece of logic can fill both. The ids of the graph paper and page information controls, such
    // as 2377 and 2374, do not exist here, and FindControl gives null for them; shared logic has
    // to allow for that. Dropping those rows moves the buttons from 146 to 55, and the height
    // falls by the same 91, from 166 to 75, which keeps 6 units below them. The title and colour
    // controls have other ids than in Add Page: 2381 here, 1324 there for the title.
    templates->push_back(Make(2996, L"Page Options", 260, 75,
                              {
                                  {2380, Kind::Static, L"Run-time page#", 7, 7, 150, 8},
                                  {kNone, Kind::Static, L"&Title:", 7, 22, 60, 8},
                                  {2381, Kind::Edit, L"", 70, 20, 164, 12},
                                  {2037, Kind::PushButton, L"IS", 237, 20, 16, 12},
                                  {kNone, Kind::Static, L"Bac&kground Color:", 7, 39, 60, 8},
                                  {2373, Kind::PushButton, L"", 70, 37, 14, 12},
                                  {2372, Kind::ComboBox, L"", 88, 37, 100, 12},
                                  {2153, Kind::PushButton, L"&Help", 7, 55, 50, 14},
                                  {1, Kind::DefaultPushButton, L"OK", 149, 55, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 203, 55, 50, 14},
                              }));
    // The group has an empty caption because the Print Footer check box lies on its top edge at
    // the same height of 4 and serves as its title; moving one means moving the other. The
    // footer's fields and its four content switches lie inside the group, which ends at 74. The
    // three switches below it, at 78, 90 and 102, stand outside because they concern printing as a
    // whole and not the footer. The name and comment edits both run from 56 to 200, and the lower
    // content switches line up with their left edge.
    templates->push_back(
        Make(2999, L"Printing Options", 215, 136,
             {
                 {kNone, Kind::GroupBox, L"", 7, 4, 201, 70},
                 {1989, Kind::CheckBox, L"&Print Footer:", 12, 4, 70, 10},
                 {kNone, Kind::Static, L"&Name:", 12, 20, 40, 8},
                 {1990, Kind::Edit, L"", 56, 18, 144, 12},
                 {kNone, Kind::Static, L"&Comment:", 12, 35, 40, 8},
                 {1986, Kind::Edit, L"", 56, 33, 144, 12},
                 {1987, Kind::CheckBox, L"&Date", 56, 49, 60, 10},
                 {1992, Kind::CheckBox, L"Page &Title", 120, 49, 80, 10},
                 {1991, Kind::CheckBox, L"Pa&ge Number", 56, 61, 60, 10},
                 {1988, Kind::CheckBox, L"&Filename", 120, 61, 80, 10},
                 {2433, Kind::CheckBox, L"&Always Show This Dialog Before Printing", 7, 78, 201, 10},
                 {2434, Kind::CheckBox, L"Print Grid Lines &Black", 7, 90, 201, 10},
                 {2435, Kind::CheckBox, L"Print &Visible Spectrum on Wavelength Graphs", 7, 102, 201, 10},
                 {2153, Kind::PushButton, L"&Help", 7, 116, 50, 14},
                 {1, Kind::DefaultPushButton, L"OK", 104, 116, 50, 14},
                 {2, Kind::PushButton, L"Cancel", 158, 116, 50, 14},
             }));
    // The angle choice has ids 1872 and 2449, which are not neighbours, so the pair cannot be
    // handled as a range of numbers. As in the printing options, a check box on the top edge of an
    // uncaptioned group acts as its title, and the graph types and section count belong to it. The
    // three graph types are packed closely: Linear ends at 160, exactly where Quadratic begins, so
    // a longer caption there needs a new arrangement. The text with id 1996 has 30 units of height
    // for several lines and ends at 161, just above the buttons at 165.
    templates->push_back(
        Make(2952, L"Settings for This File", 218, 185,
             {
                 {kNone, Kind::Static, L"These settings are saved and restored with the file.", 7, 5, 204, 8},
                 {kNone, Kind::GroupBox, L"Angle Units for Trigonometric Calculations:", 7, 16, 204, 26},
                 {1872, Kind::RadioButton, L"&Degrees", 14, 28, 70, 10},
                 {2449, Kind::RadioButton, L"&Radians", 100, 28, 70, 10},
                 {kNone, Kind::Static, L"Number of Points for Deri&vative Calculation:", 7, 49, 150, 8},
                 {1873, Kind::ComboBox, L"", 160, 47, 50, 12},
                 {1999, Kind::CheckBox, L"Show &Zero Button on Toolbar", 7, 64, 204, 10},
                 {kNone, Kind::GroupBox, L"", 7, 77, 204, 50},
                 {1997, Kind::CheckBox, L"Show Graph Match Button on Toolbar", 12, 77, 150, 10},
                 {kNone, Kind::Static, L"Types of Graphs:", 14, 93, 60, 8},
                 {1993, Kind::CheckBox, L"Constant", 76, 92, 42, 10},
                 {1994, Kind::CheckBox, L"Linear", 120, 92, 40, 10},
                 {1995, Kind::CheckBox, L"Quadratic", 160, 92, 48, 10},
                 {kNone, Kind::Static, L"Number of Sections:", 14, 110, 70, 8},
                 {2152, Kind::ComboBox, L"", 86, 108, 60, 12},
                 {1996, Kind::Static, L"runtime -- new file warning", 7, 131, 204, 30},
                 {2153, Kind::PushButton, L"&Help", 7, 165, 50, 14},
                 {1, Kind::DefaultPushButton, L"OK", 107, 165, 50, 14},
                 {2, Kind::PushButton, L"Cancel", 161, 165, 50, 14},
             }));
    // The print preview: a wide thumbnail for landscape pages, a tall one
    // for portrait pages; the page scroll bar beside it.
    templates->push_back(Make(3000, L"Print Preview", 388, 314,
                              {
                                  {2436, Kind::PushButton, L"Preview", 9, 9, 364, 281},
                                  {2439, Kind::ScrollBar, L"", 374, 10, 10, 281},
                                  {2437, Kind::PushButton, L"Printing &Options...", 191, 295, 65, 14},
                                  {2438, Kind::PushButton, L"&Print", 265, 295, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 321, 295, 50, 14},
                              }));
    // The portrait form has the same five ids as the landscape one, so the preview logic need not
    // know which of the two was built. The thumbnail's sides are exchanged, 364 by 281 becoming
    // 281 by 364, and the scroll bar follows its right edge, from 374 to 294. The button row moves
    // down to 376, below the taller thumbnail that ends at 373. Neither form has a control with id
    // 1: printing starts from the button with id 2438, so code that expects an OK button does not
    // find one here.
    templates->push_back(Make(3001, L"Print Preview", 308, 394,
                              {
                                  {2436, Kind::PushButton, L"Preview", 9, 9, 281, 364},
                                  {2439, Kind::ScrollBar, L"", 294, 9, 10, 363},
                                  {2437, Kind::PushButton, L"Printing &Options...", 108, 376, 65, 14},
                                  {2438, Kind::PushButton, L"&Print", 182, 376, 50, 14},
                                  {2, Kind::PushButton, L"Cancel", 240, 376, 50, 14},
                              }));
}
