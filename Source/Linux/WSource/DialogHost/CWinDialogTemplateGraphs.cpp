// The cartesian graph options sheet's two pages and the three single-axis
// dialogs, each with its fuller layout (the log boxes, the right axis and
// the further graph settings) that the logic serves as well; the FFT graph
// options dialog and the histogram options sheet's two pages.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
// One shared id for captions and frames that no id lookup has to tell apart. It repeats many times
// within a template, so a caption that has to be reached individually needs an id of its own, as
// 1408 and 1406 have.
constexpr int kNone = CWinDialogTemplate::kStaticID;

// Callable without an object, since Make is used here as a plain function pointer. A pointer
// carries no default arguments, so each call passes id, caption, width, height and control list in
// full, and overloading Make would leave the auto here ambiguous.
constexpr auto Make = &CWinDialogTemplate::Make;

// Extends a template that Make has already built, which is how the fuller layouts and the button
// rows are put on top of a common base. made must not be null, and the template's size is left as
// it was, so the caller has to have chosen a height that holds the additions.
void Add(CWinDialogTemplate* made, const std::vector<CWinDialogTemplate::Control>& controls)
{
    // Appending keeps the earlier controls in their order and puts the new ones after them. The
    // insert may reallocate, so references into made->controls do not survive it, and controls
    // must not be that same vector.
    made->controls.insert(made->controls.end(), controls.begin(), controls.end());
}

// The OK, Cancel and Help row of a dialog, at the height given.
std::vector<CWinDialogTemplate::Control> Buttons(int width, int y, const wchar_t* help = L"&Help")
{
    // Ids 1 and 2 are the standard Windows OK and Cancel ids. The right-hand pair is placed from
    // the right edge: 104 is two 45-wide buttons, a 7 gap and a 7 margin. At width 170, OK spans
    // 66 to 111 and Cancel 118 to 163. Help ends at 52, so a width below 156 would make it overlap
    // OK.
    return {
        {2153, Kind::PushButton, help, 7, y, 45, 14},
        {1, Kind::DefaultPushButton, L"OK", width - 104, y, 45, 14},
        {2, Kind::PushButton, L"Cancel", width - 52, y, 45, 14},
    };
}

// Builds the part common to pages 2963 and 2962. The height sizes only the page and moves no
// control, so a taller page simply gains empty space at the bottom for the caller to fill.
CWinDialogTemplate AxesPage(int id, int height)
{
    // Each caption stands directly before the control it describes, because in Windows dialogs a
    // caption's mnemonic moves the focus to the next control that can take it; inserting something
    // between them would redirect the key. Statics 1408 and 1406 start with no text but have their
    // own ids, so their wording can be set separately from the fixed captions.
    return Make(id, L"Axes Options", 313, height,
                {
                    {kNone, Kind::GroupBox, L"Y-Axis:", 7, 4, 150, 152},
                    {kNone, Kind::Static, L"Lab&el:", 13, 17, 30, 8},
                    {1415, Kind::Edit, L"", 45, 15, 105, 12},
                    {kNone, Kind::Static, L"&Y-Axis Columns:", 13, 32, 70, 8},
                    {1389, Kind::ListBox, L"", 13, 42, 137, 60},
                    {kNone, Kind::Static, L"&Scaling:", 13, 108, 35, 8},
                    {1411, Kind::ComboBox, L"", 50, 106, 100, 12},
                    {kNone, Kind::Static, L"&Top:", 13, 124, 35, 8},
                    {1413, Kind::Edit, L"", 50, 122, 100, 12},
                    {kNone, Kind::Static, L"Botto&m:", 13, 140, 35, 8},
                    {1414, Kind::Edit, L"", 50, 138, 100, 12},
                    {kNone, Kind::GroupBox, L"&X-Axis:", 163, 4, 143, 152},
                    {kNone, Kind::Static, L"Col&umn:", 169, 17, 30, 8},
                    {1403, Kind::ComboBox, L"", 200, 15, 100, 12},
                    {kNone, Kind::Static, L"S&caling:", 169, 33, 30, 8},
                    {1402, Kind::ComboBox, L"", 200, 31, 100, 12},
                    {1408, Kind::Static, L"", 169, 49, 30, 8},
                    {1407, Kind::Edit, L"", 200, 47, 100, 12},
                    {1406, Kind::Static, L"", 169, 65, 30, 8},
                    {1405, Kind::Edit, L"", 200, 63, 100, 12},
                    {kNone, Kind::Static, L"Rotate Tic&k Labels", 169, 83, 66, 8},
                    {1409, Kind::ComboBox, L"", 236, 81, 32, 12},
                    {kNone, Kind::Static, L"Degrees", 272, 83, 30, 8},
                    {1410, Kind::CheckBox, L"Make All Values Ma&jor Ticks", 169, 99, 131, 10},
                });
}

// Builds the part common to pages 2965 and 2964. Unlike the axes page, one control depends on the
// height: the note is anchored to the bottom edge, so it moves down when the page is made taller.
CWinDialogTemplate GraphPage(int id, int height, const wchar_t* note)
{
    // The note starts 24 above the bottom and is 18 tall, which leaves a margin of 6. With height
    // 163 it covers 139 to 157, and with 230 it covers 206 to 224. The group boxes here end at 98,
    // so a height under 122 would push the note into them.
    return Make(id, L"Graph Options", 313, height,
                {
                    {kNone, Kind::GroupBox, L"&Title:", 7, 4, 299, 40},
                    {2126, Kind::Edit, L"", 13, 16, 178, 22},
                    {2037, Kind::PushButton, L"IS", 195, 16, 16, 14},
                    {2140, Kind::PushButton, L"", 215, 16, 16, 14},
                    {2139, Kind::ComboBox, L"", 235, 17, 65, 12},
                    {kNone, Kind::GroupBox, L"Examine:", 7, 48, 146, 50},
                    {2136, Kind::CheckBox, L"&Legend", 13, 60, 134, 10},
                    {kNone, Kind::GroupBox, L"Appearance:", 160, 48, 146, 50},
                    {2137, Kind::CheckBox, L"&Point Protectors", 166, 60, 134, 10},
                    {2124, Kind::CheckBox, L"&Connect Points", 166, 72, 134, 10},
                    {2123, Kind::CheckBox, L"Bar &Graph", 166, 84, 134, 10},
                    {kNone, Kind::Static, note, 7, height - 24, 299, 18},
                });
}
} // namespace

// Appends twelve templates to the caller's list without clearing it, so a second call on the same
// list would add them all again. templates must not be null. Where a dialog or page has two
// layouts, the plain one goes in first and the fuller one follows under its own id, repeating the
// plain one's control ids. Sheet pages get no button row; the standalone dialogs get theirs from
// Buttons.
void CWinDialogTemplate::AddGraphTemplates(std::vector<CWinDialogTemplate>* templates)
{
    // Both group boxes end at 4 + 152 = 156, so height 162 leaves a margin of 6 below them.
    templates->push_back(AxesPage(2963, 162));
    // The 88 extra units make room for the right-axis group, which runs from 160 to 160 + 84 = 244
    // and again leaves 6 below.
    CWinDialogTemplate fullAxes = AxesPage(2962, 250);
    // These ids exist only in page 2962, so code that serves both layouts must cope with their
    // absence in 2963. The first log box fits beside the column caption, which ends at 83, and
    // stops at 150, level with the list's right edge. The right-axis group has an empty caption
    // because checkbox 1390 sits on its top border and acts as the title. That axis's captions
    // have ids of their own, so they can be addressed one by one.
    Add(&fullAxes, {
                       {1412, Kind::CheckBox, L"&Log Axis", 95, 31, 55, 10},
                       {1404, Kind::CheckBox, L"&Log Axis", 169, 115, 80, 10},
                       {kNone, Kind::GroupBox, L"", 7, 160, 299, 84},
                       {1390, Kind::CheckBox, L"Right Y-&Axis:", 13, 159, 70, 10},
                       {1400, Kind::Static, L"Label&:", 13, 175, 30, 8},
                       {1399, Kind::Edit, L"", 45, 173, 105, 12},
                       {1392, Kind::Static, L"Right Y-Axis Colum&ns:", 13, 189, 90, 8},
                       {1391, Kind::ListBox, L"", 13, 199, 137, 40},
                       {1401, Kind::CheckBox, L"L&og Axis", 169, 175, 80, 10},
                       {1394, Kind::Static, L"Scal&ing:", 169, 191, 30, 8},
                       {1393, Kind::ComboBox, L"", 200, 189, 100, 12},
                       {1396, Kind::Static, L"&Top:", 169, 207, 30, 8},
                       {1395, Kind::Edit, L"", 200, 205, 100, 12},
                       {1398, Kind::Static, L"Botto&m:", 169, 223, 30, 8},
                       {1397, Kind::Edit, L"", 200, 221, 100, 12},
                   });
    // The push comes after Add because the list stores a copy; later changes to fullAxes would not
    // reach it.
    templates->push_back(fullAxes);

    // This note speaks only of Point Protector styles, since the error bar checkboxes 2138 and
    // 2134 are added only to the fuller page.
    templates->push_back(GraphPage(
        2965, 163, L"Note:  Point Protector styles are set in the Column Options dialog for each column."));
    // The longer note fits in the same 18-unit strip, which has room for two lines of 8-unit text.
    CWinDialogTemplate fullGraph =
        GraphPage(2964, 230,
                  L"Note:  Error bar calculations and Point Protector styles are set in "
                  L"the Column Options dialog for each column.");
    // The base page leaves a gap under Legend, which ends at 70. Interpolate at 71 and the mouse
    // box at 82 fill it, ending at 92 inside the Examine frame, whose bottom is 98. New Data
    // starts right there. The Grid frame ends at 134 + 48 = 182, clear of the note at 206. Its two
    // rows are 18 apart, each with a combo box, a button and a second combo box.
    Add(&fullGraph,
        {
            {2127, Kind::CheckBox, L"&Interpolate", 13, 71, 134, 10},
            {2135, Kind::CheckBox, L"&Mouse Position and Delta", 13, 82, 134, 10},
            {2138, Kind::CheckBox, L"&Y Error Bars", 166, 94, 134, 10},
            {2134, Kind::CheckBox, L"&X Error Bars", 166, 106, 134, 10},
            {2125, Kind::CheckBox, L"Draw &Visible Spectrum (Wavelength Graphs)", 166, 118, 140, 10},
            {kNone, Kind::GroupBox, L"New Data:", 7, 98, 146, 26},
            {2122, Kind::CheckBox, L"Add New &Data Sets and Columns", 13, 110, 134, 10},
            {kNone, Kind::GroupBox, L"Grid:", 7, 134, 299, 48},
            {kNone, Kind::Static, L"Ma&jor Tick Style:", 13, 148, 70, 8},
            {2130, Kind::ComboBox, L"", 85, 146, 80, 12},
            {2129, Kind::PushButton, L"", 170, 145, 16, 14},
            {2128, Kind::ComboBox, L"", 190, 146, 80, 12},
            {kNone, Kind::Static, L"Mi&nor Tick Style:", 13, 166, 70, 8},
            {2133, Kind::ComboBox, L"", 85, 164, 80, 12},
            {2132, Kind::PushButton, L"", 170, 163, 16, 14},
            {2131, Kind::ComboBox, L"", 190, 164, 80, 12},
        });
    // Stored under 2964 with the same ids as 2965 for the shared controls, so one set of lookups
    // works on either page.
    templates->push_back(fullGraph);

    // The X-axis dialog, and its fuller layout with the log box.
    const std::vector<CWinDialogTemplate::Control> xControls = {
        {kNone, Kind::GroupBox, L"&X-Axis:", 7, 4, 156, 110},
        {2866, Kind::ComboBox, L"", 13, 16, 144, 12},
        {kNone, Kind::Static, L"&Scaling:", 13, 34, 35, 8},
        {2865, Kind::ComboBox, L"", 50, 32, 107, 12},
        {2871, Kind::Static, L"run time", 13, 50, 35, 8},
        {2870, Kind::Edit, L"", 50, 48, 107, 12},
        {2869, Kind::Static, L"run time", 13, 66, 35, 8},
        {2868, Kind::Edit, L"", 50, 64, 107, 12},
        {kNone, Kind::Static, L"&Rotate Tick Labels", 13, 84, 62, 8},
        {2872, Kind::ComboBox, L"", 77, 82, 34, 12},
        {kNone, Kind::Static, L"Degrees", 115, 84, 40, 8},
        {2873, Kind::CheckBox, L"&Make All Values Major Ticks", 13, 99, 144, 10},
    };
    // xControls is const and used for both X-axis layouts, so a change to it shows up in both.
    // Here the group ends at 114, the buttons cover 120 to 134, and 6 units remain below.
    CWinDialogTemplate x = Make(3075, L"X Axis Options", 170, 140, xControls);
    // The row goes in last so that OK, Cancel and Help follow the dialog's own controls in the
    // list.
    Add(&x, Buttons(170, 120));
    templates->push_back(x);
    // Height, group and button row must all grow by the same 14 to keep the spacing: 140 becomes
    // 154, the group goes from 110 to 124, and the buttons move from 120 to 134.
    CWinDialogTemplate xWithLog = Make(3074, L"X Axis Options", 170, 154, xControls);
    // Relies on the group box being the first entry of xControls. If another control were put
    // ahead of it, that control would be stretched instead and the frame would stop at 114,
    // cutting through the log box. Only this template's own list is changed, not xControls.
    xWithLog.controls.front().height = 124;
    // Placed under the last checkbox, which ends at 109, and ending at 122 within the enlarged
    // frame, whose bottom is now 128. It is added before the buttons so that it precedes them in
    // the list.
    Add(&xWithLog, {{2867, Kind::CheckBox, L"&Log Axis", 13, 112, 100, 10}});
    Add(&xWithLog, Buttons(170, 134));
    templates->push_back(xWithLog);

    // The Y-axis dialog, and its fuller layout with the log box.
    const std::vector<CWinDialogTemplate::Control> yControls = {
        {kNone, Kind::GroupBox, L"Y-Axis:", 7, 4, 205, 162},
        {kNone, Kind::Static, L"&Label:", 13, 17, 35, 8},
        {2877, Kind::Edit, L"", 50, 15, 156, 12},
        {kNone, Kind::Static, L"&Y-Axis Columns:", 13, 32, 90, 8},
        {2875, Kind::ListBox, L"", 13, 42, 193, 70},
        {kNone, Kind::Static, L"&Scaling:", 13, 118, 35, 8},
        {2874, Kind::ComboBox, L"", 50, 116, 156, 12},
        {kNone, Kind::Static, L"&Top:", 13, 134, 35, 8},
        {2879, Kind::Edit, L"", 50, 132, 156, 12},
        {kNone, Kind::Static, L"&Bottom:", 13, 150, 35, 8},
        {2880, Kind::Edit, L"", 50, 148, 156, 12},
    };
    // The frame ends at 4 + 162 = 166 and the buttons start at 170. Width 219 leaves a margin of 7
    // to the right of the frame, which ends at 212.
    CWinDialogTemplate y = Make(3078, L"Y-Axis Options", 219, 190, yControls);
    Add(&y, Buttons(219, 170));
    templates->push_back(y);
    // Unlike the X-axis pair, both Y-axis layouts have the same size, because the log box needs no
    // new row. The frame therefore stays as it is and the button row keeps its height.
    CWinDialogTemplate yWithLog = Make(3077, L"Y-Axis Options", 219, 190, yControls);
    // Fits on the row of the column caption, which ends at 103. The box runs from 140 to 206,
    // flush with the right edge of the list below it.
    Add(&yWithLog, {{2878, Kind::CheckBox, L"Log &Axis", 140, 31, 66, 10}});
    Add(&yWithLog, Buttons(219, 170));
    templates->push_back(yWithLog);

    // The right Y-axis dialog: its group is captioned by the axis's box.
    CWinDialogTemplate right = Make(2944, L"Right Y-Axis Options", 219, 190,
                                    {
                                        {kNone, Kind::GroupBox, L"", 7, 4, 205, 162},
                                        {1889, Kind::CheckBox, L"&Right Y-Axis", 13, 3, 70, 10},
                                        {kNone, Kind::Static, L"&Label:", 13, 17, 35, 8},
                                        {1891, Kind::Edit, L"", 50, 15, 156, 12},
                                        {kNone, Kind::Static, L"Right &Y-Axis Columns:", 13, 32, 90, 8},
                                        {2480, Kind::CheckBox, L"Lo&g Axis", 140, 31, 66, 10},
                                        {1890, Kind::ListBox, L"", 13, 42, 193, 70},
                                        {kNone, Kind::Static, L"&Scaling:", 13, 118, 35, 8},
                                        {1888, Kind::ComboBox, L"", 50, 116, 156, 12},
                                        {kNone, Kind::Static, L"&Top:", 13, 134, 35, 8},
                                        {1892, Kind::Edit, L"", 50, 132, 156, 12},
                                        {kNone, Kind::Static, L"&Bottom:", 13, 150, 35, 8},
                                        {1893, Kind::Edit, L"", 50, 148, 156, 12},
                                    });
    // The size and frame match the Y-axis dialogs, so the row goes at the same height. This dialog
    // has a single layout, and its log box 2480 is already in the list above, ahead of the column
    // list, rather than appended. Checkbox 1889 sits on the top border of the frame.
    Add(&right, Buttons(219, 170));
    templates->push_back(right);

    // The FFT graph options dialog.
    CWinDialogTemplate fft = Make(2966, L"FFT Graph Options", 296, 297,
                                  {
                                      {kNone, Kind::GroupBox, L"T&itle:", 7, 3, 282, 34},
                                      {1966, Kind::Edit, L"", 13, 13, 160, 18},
                                      {2037, Kind::PushButton, L"IS", 177, 14, 16, 14},
                                      {1983, Kind::PushButton, L"", 197, 14, 16, 14},
                                      {1982, Kind::ComboBox, L"", 217, 15, 66, 12},
                                      {kNone, Kind::GroupBox, L"", 7, 40, 138, 32},
                                      {1981, Kind::CheckBox, L"&Legend:", 13, 39, 50, 10},
                                      {1977, Kind::CheckBox, L"&Peak Frequency", 13, 55, 126, 10},
                                      {kNone, Kind::GroupBox, L"FFT Settings:", 151, 40, 138, 32},
                                      {1968, Kind::CheckBox, L"&Remove Linear Trend", 157, 50, 126, 10},
                                      {1984, Kind::CheckBox, L"Use &Window", 157, 60, 126, 10},
                                      {kNone, Kind::GroupBox, L"Grid:", 7, 76, 282, 40},
                                      {kNone, Kind::Static, L"Ma&jor Tick Style:", 13, 89, 62, 8},
                                      {1972, Kind::ComboBox, L"", 77, 87, 80, 12},
                                      {1971, Kind::PushButton, L"", 161, 86, 16, 14},
                                      {1970, Kind::ComboBox, L"", 181, 87, 80, 12},
                                      {kNone, Kind::Static, L"Minor Tic&k Style:", 13, 103, 62, 8},
                                      {1975, Kind::ComboBox, L"", 77, 101, 80, 12},
                                      {1974, Kind::PushButton, L"", 161, 100, 16, 14},
                                      {1973, Kind::ComboBox, L"", 181, 101, 80, 12},
                                      {kNone, Kind::GroupBox, L"FFT Definition:", 7, 120, 282, 76},
                                      {kNone, Kind::Static, L"Base &Column:", 13, 133, 48, 8},
                                      {1964, Kind::ComboBox, L"", 63, 131, 82, 12},
                                      {kNone, Kind::Static, L"&Data Column(s):", 13, 147, 80, 8},
                                      {1965, Kind::ListBox, L"", 13, 157, 132, 35},
                                      {kNone, Kind::GroupBox, L"", 153, 131, 130, 58},
                                      {1978, Kind::CheckBox, L"&Restrict Range", 159, 130, 70, 10},
                                      {kNone, Kind::Static, L"Mi&n: ", 159, 148, 25, 8},
                                      {1980, Kind::Edit, L"", 187, 146, 90, 12},
                                      {kNone, Kind::Static, L"&Max:", 159, 166, 25, 8},
                                      {1979, Kind::Edit, L"", 187, 164, 90, 12},
                                      {kNone, Kind::GroupBox, L"Frequency-Axis Options:", 7, 200, 138, 74},
                                      {1969, Kind::CheckBox, L"&Log Axis", 13, 211, 80, 10},
                                      {kNone, Kind::Static, L"La&bel:", 13, 226, 30, 8},
                                      {1953, Kind::Edit, L"", 45, 224, 94, 12},
                                      {kNone, Kind::Static, L"&Scaling:", 13, 241, 30, 8},
                                      {1956, Kind::ComboBox, L"", 45, 239, 94, 12},
                                      {kNone, Kind::Static, L"Le&ft:", 13, 256, 22, 8},
                                      {1955, Kind::Edit, L"", 37, 254, 40, 12},
                                      {kNone, Kind::Static, L"Rig&ht:", 80, 256, 22, 8},
                                      {1954, Kind::Edit, L"", 101, 254, 38, 12},
                                      {kNone, Kind::GroupBox, L"Amplitude-Axis Options:", 151, 200, 138, 74},
                                      {1963, Kind::CheckBox, L"Log A&xis", 157, 211, 80, 10},
                                      {kNone, Kind::Static, L"L&abel:", 157, 226, 30, 8},
                                      {1949, Kind::Edit, L"", 189, 224, 94, 12},
                                      {kNone, Kind::Static, L"Scaling&:", 157, 241, 30, 8},
                                      {1952, Kind::ComboBox, L"", 189, 239, 94, 12},
                                      {1948, Kind::Static, L"Bo&ttom:", 157, 256, 28, 8},
                                      {1951, Kind::Edit, L"", 185, 254, 36, 12},
                                      {1985, Kind::Static, L"T&op:", 225, 256, 18, 8},
                                      {1950, Kind::Edit, L"", 245, 254, 38, 12},
                                  });
    // H is already the mnemonic of the Right caption in this dialog, so the Help text is passed in
    // with its mnemonic on another letter. The lower groups end at 274 and the buttons cover 278
    // to 292 of 297. Cancel ends at 289, in line with the amplitude group's right edge.
    Add(&fft, Buttons(296, 278, L"Hel&p"));
    // Two frames in this dialog have no caption because a checkbox on their top border serves as
    // one: 1981 for the legend and 1978 for the restricted range. The second frame lies inside FFT
    // Definition, covering 131 to 189 of its 120 to 196, so moving the outer group means moving
    // the inner one and its fields too.
    templates->push_back(fft);

    // The histogram options sheet's pages.
    templates->push_back(Make(2968, L"Graph Options", 344, 147,
                              {
                                  {kNone, Kind::GroupBox, L"Graph &Title:", 7, 4, 330, 40},
                                  {2142, Kind::Edit, L"", 13, 16, 200, 22},
                                  {2037, Kind::PushButton, L"IS", 217, 16, 16, 14},
                                  {2151, Kind::PushButton, L"", 237, 16, 16, 14},
                                  {2150, Kind::ComboBox, L"", 257, 17, 74, 12},
                                  {2149, Kind::CheckBox, L"Show &Legend", 13, 52, 150, 10},
                                  {2141, Kind::CheckBox, L"Add New &Data Sets and Columns", 13, 66, 150, 10},
                                  {kNone, Kind::GroupBox, L"Grid:", 7, 82, 330, 48},
                                  {kNone, Kind::Static, L"Ma&jor Tick Style:", 13, 96, 62, 8},
                                  {2145, Kind::ComboBox, L"", 77, 94, 90, 12},
                                  {2144, Kind::PushButton, L"", 171, 93, 16, 14},
                                  {2143, Kind::ComboBox, L"", 191, 94, 90, 12},
                                  {kNone, Kind::Static, L"Mi&nor Tick Style:", 13, 114, 62, 8},
                                  {2148, Kind::ComboBox, L"", 77, 112, 90, 12},
                                  {2147, Kind::PushButton, L"", 171, 111, 16, 14},
                                  {2146, Kind::ComboBox, L"", 191, 112, 90, 12},
                              }));
    // The two axis groups are each 160 wide with a gap of 4 between them, ending at 331 of 338.
    // Each holds a nested scaling frame whose caption carries the mnemonic, so its combo box must
    // stay the next entry after the frame. The limit fields below line up with that combo box: 117
    // + 38 and 19 + 136 both give 155, and 275 + 44 and 183 + 136 both give 319.
    templates->push_back(Make(2967, L"Bin and Frequency Options", 338, 170,
                              {
                                  {kNone, Kind::GroupBox, L"Frequency-Axis:", 7, 4, 160, 160},
                                  {kNone, Kind::Static, L"Lab&el:", 13, 17, 30, 8},
                                  {1527, Kind::Edit, L"", 45, 15, 116, 12},
                                  {1531, Kind::CheckBox, L"Stac&k Columns", 13, 31, 100, 10},
                                  {kNone, Kind::Static, L"C&olumns:", 13, 44, 60, 8},
                                  {1528, Kind::ListBox, L"", 13, 54, 148, 56},
                                  {kNone, Kind::GroupBox, L"&Scaling", 13, 114, 148, 46},
                                  {1526, Kind::ComboBox, L"", 19, 125, 136, 12},
                                  {kNone, Kind::Static, L"&Top:", 19, 142, 22, 8},
                                  {1529, Kind::Edit, L"", 43, 140, 40, 12},
                                  {kNone, Kind::Static, L"&Bottom:", 87, 142, 28, 8},
                                  {1530, Kind::Edit, L"", 117, 140, 38, 12},
                                  {kNone, Kind::GroupBox, L"Bin-Axis:", 171, 4, 160, 160},
                                  {kNone, Kind::Static, L"L&abel:", 177, 17, 30, 8},
                                  {1417, Kind::Edit, L"", 209, 15, 116, 12},
                                  {kNone, Kind::Static, L"Bin Si&ze:", 177, 33, 40, 8},
                                  {1418, Kind::Edit, L"", 219, 31, 106, 12},
                                  {kNone, Kind::Static, L"B&in Start:", 177, 49, 40, 8},
                                  {1419, Kind::Edit, L"", 219, 47, 106, 12},
                                  {kNone, Kind::GroupBox, L"S&caling", 177, 66, 148, 52},
                                  {1416, Kind::ComboBox, L"", 183, 78, 136, 12},
                                  {kNone, Kind::Static, L"&Left:", 183, 98, 22, 8},
                                  {1421, Kind::Edit, L"", 205, 96, 40, 12},
                                  {kNone, Kind::Static, L"&Right:", 249, 98, 24, 8},
                                  {1420, Kind::Edit, L"", 275, 96, 44, 12},
                              }));
}
