// The options dialogs of page objects other than graphs: the digital meter,
// gauge and thermometer, the text box and text annotation, the data table,
// the oval or rectangle, the picture and the movie, the animated display's
// three dialogs, the video-analysis scale and the video-capture options.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
// Number given to fixed labels, group boxes and notes. Several controls of one dialog share it, so
// a lookup by this number cannot single one out. A control that has to be reached at run time
// needs a number of its own, even if it is only a label, as 2761 is in the text rows below.
constexpr int kNone = CWinDialogTemplate::kStaticID;

// A pointer to the static member function, so that the calls below read like calls of a plain
// function. The type can be deduced only while Make has a single overload; a second one would make
// this line ambiguous. Default arguments do not pass through a function pointer, so a call has to
// spell out the number, title, width, height and controls.
constexpr auto Make = &CWinDialogTemplate::Make;

// Help at the left, OK and Cancel at the right, at the height given.
void AddButtons(CWinDialogTemplate* made, int y, int buttonWidth = 50)
{
    // The right margin is 7, the same as the left one. The width is read from the template, so it
    // must have its final value before this call; the height is not looked at, so the caller has
    // to pick a y that leaves room for a button 14 high.
    const int right = made->width - 7;
    // The buttons are appended, so they follow the dialog's other controls in the list and with
    // them in the keyboard order. Call this after the last ordinary control is in, and once per
    // template, or the numbers 2153, 1 and 2 appear twice.
    made->controls.push_back({2153, Kind::PushButton, L"&Help", 7, y, buttonWidth, 14});
    // OK and Cancel carry 1 and 2, the standard Windows numbers IDOK and IDCANCEL. The 4 is the
    // gap between the two. For a width of 183 and buttons of 50, the right edge is 176, OK starts
    // at 176 - 100 - 4 = 72 and Cancel at 126.
    made->controls.push_back(
        {1, Kind::DefaultPushButton, L"OK", right - 2 * buttonWidth - 4, y, buttonWidth, 14});
    // Cancel ends exactly on the right margin. The three buttons fit without touching only if the
    // dialog is wider than 3 * buttonWidth + 18, which is 168 for the default of 50; a narrower
    // dialog has to pass a smaller width.
    made->controls.push_back({2, Kind::PushButton, L"Cancel", right - buttonWidth, y, buttonWidth, 14});
}

// The font, background and alignment rows shared by the text box and the
// text annotation, and the note under them.
std::vector<CWinDialogTemplate::Control> TextRows(int fontID, int buttonID, int comboID, int leftID,
                                                  int centerID, int rightID, int width)
{
    // The two dialogs use different numbers for the same rows, hence the parameters. All of them
    // are plain integers, so two swapped arguments still compile and merely tie a number to the
    // wrong control. The width affects the note alone, which keeps a margin of 7 on both sides:
    // 242 gives 228. The rows take up y from 7 to 102, with a free strip between the alignment
    // row, ending at 54, and the note, starting at 76.
    return {
        {kNone, Kind::Static, L"&Font:", 7, 9, 64, 8},
        {fontID, Kind::ComboBox, L"", 74, 7, 120, 12},
        {2761, Kind::Static, L"Back&ground Color:", 7, 27, 64, 8},
        {buttonID, Kind::PushButton, L"", 74, 25, 14, 12},
        {comboID, Kind::ComboBox, L"", 92, 25, 102, 12},
        {kNone, Kind::Static, L"Alignment:", 7, 45, 64, 8},
        {leftID, Kind::RadioButton, L"&Left", 74, 44, 40, 10},
        {centerID, Kind::RadioButton, L"&Center", 116, 44, 44, 10},
        {rightID, Kind::RadioButton, L"&Right", 162, 44, 40, 10},
        {kNone, Kind::Static,
         L"Note: These settings apply to the contents of the entire text box. To set other text properties, "
         L"close "
         L"this dialog, select the text, and use the Edit menu.",
         7, 76, width - 14, 26},
    };
}
} // namespace

// Appends to the caller's list, without clearing it and without checking the pointer for null.
// Most dialogs go through the same steps: Make builds the template, fields that Make has no
// argument for are set, the buttons are added, and push_back stores a copy. The order matters,
// because a change to the local variable after its push_back no longer reaches the list.
void CWinDialogTemplate::AddPageObjectTemplates(std::vector<CWinDialogTemplate>* templates)
{
    // A row gives the number, kind, text, left, top, width and height. A label starts two units
    // lower than the field beside it, here 9 against 7, because the field is taller than the line
    // of text. A label also comes directly before its field in the list, since its mnemonic moves
    // the focus to the control that follows.
    CWinDialogTemplate digitalMeter =
        Make(2941, L"Digital Meter Options", 183, 162,
             {
                 {kNone, Kind::Static, L"&Column:", 7, 9, 40, 8},
                 {2323, Kind::ComboBox, L"", 50, 7, 126, 12},
                 {2327, Kind::CheckBox, L"&Use Short Name", 50, 24, 120, 10},
                 {kNone, Kind::GroupBox, L"&Font:", 7, 38, 169, 44},
                 {2324, Kind::ComboBox, L"", 14, 54, 100, 12},
                 {2320, Kind::CheckBox, L"&Bold", 122, 50, 50, 10},
                 {2326, Kind::CheckBox, L"&Italic", 122, 64, 50, 10},
                 {kNone, Kind::GroupBox, L"Colors:", 7, 86, 169, 50},
                 {2760, Kind::Static, L"Bac&kground:", 14, 102, 44, 8},
                 {2322, Kind::PushButton, L"", 60, 100, 14, 12},
                 {2321, Kind::ComboBox, L"", 78, 100, 92, 12},
                 {2319, Kind::CheckBox, L"&Display Text in Black", 14, 119, 150, 10},
             });
    // The copy has to be taken before the buttons are added. Taken afterwards, it would carry a
    // first row of buttons at y 143, in the middle of the alarm group, and then get a second row
    // with the same numbers.
    CWinDialogTemplate alarmMeter = digitalMeter;
    // The Colors group ends at 86 + 50 = 136, which leaves 7 units above the buttons; they end at
    // 157, 5 short of the height of 162.
    AddButtons(&digitalMeter, 143);
    templates->push_back(digitalMeter);

    // The fuller layout with the alarm, which the logic serves too.
    alarmMeter.id = 2940;
    // 60 more than the plain meter, and the button row moves down by the same 60, from 143 to 203.
    // Nothing ties the two values together, so they have to be changed in step.
    alarmMeter.height = 222;
    // The alarm controls go after the copied ones, which keep their numbers, so the same code can
    // fill the shared part of both layouts. The group starts at 140, 4 units below the Colors
    // group. The label 2316 has its own number because its text is only a placeholder for the
    // units.
    alarmMeter.controls.insert(alarmMeter.controls.end(),
                               {
                                   {kNone, Kind::GroupBox, L"Alarm:", 7, 140, 169, 62},
                                   {2318, Kind::CheckBox, L"&Enable Alarm:", 14, 152, 80, 10},
                                   {kNone, Kind::Static, L"Turn alarm ON when:", 14, 165, 80, 8},
                                   {2312, Kind::RadioButton, L"&Greater Than", 96, 152, 70, 10},
                                   {2313, Kind::RadioButton, L"&Less Than", 96, 164, 70, 10},
                                   {2317, Kind::Edit, L"", 14, 180, 60, 12},
                                   {2316, Kind::Static, L"run-time units", 78, 182, 50, 8},
                                   {2314, Kind::CheckBox, L"Ale&rt Sound", 130, 181, 44, 10},
                               });
    // The alarm group ends at 140 + 62 = 202, so this row starts one unit below it. Making the
    // group taller means moving the buttons and raising the height too.
    AddButtons(&alarmMeter, 203);
    // Both meter templates are now in the list with the same title and the same width. Only the
    // numbers 2941 and 2940 tell them apart by name, so a search has to go by number.
    templates->push_back(alarmMeter);

    // The control numbers do not follow the layout: Left, which comes first, is 2022 and Right is
    // 2021. Code that reads the two limits must go by the number and not assume that the lower one
    // is the lower limit.
    CWinDialogTemplate gauge = Make(2956, L"Gauge Options", 170, 116,
                                    {
                                        {kNone, Kind::Static, L"&Column:", 7, 9, 34, 8},
                                        {2018, Kind::ComboBox, L"", 44, 7, 119, 12},
                                        {2019, Kind::CheckBox, L"Hide Column &Name", 44, 24, 110, 10},
                                        {kNone, Kind::GroupBox, L"Scaling:", 7, 38, 156, 52},
                                        {2017, Kind::CheckBox, L"&Autoscale", 14, 50, 70, 10},
                                        {2020, Kind::CheckBox, L"&Log Axis", 90, 50, 60, 10},
                                        {kNone, Kind::Static, L"&Left:", 14, 68, 24, 8},
                                        {2022, Kind::Edit, L"", 40, 66, 44, 12},
                                        {kNone, Kind::Static, L"&Right:", 90, 68, 24, 8},
                                        {2021, Kind::Edit, L"", 114, 66, 42, 12},
                                    });
    // Make takes no font name, so a dialog with a font of its own sets the field here, before
    // push_back makes the copy.
    gauge.fontName = L"MS Sans Serif";
    // At a width of 170 the right edge is 163. Buttons of 48 put OK at 63, 8 units after Help ends
    // at 55; the default of 50 would leave a gap of only 2.
    AddButtons(&gauge, 97, 48);
    templates->push_back(gauge);

    // The mnemonics are spread so that no letter is used twice: Column takes its m and Hide Column
    // Name its o, which leaves C to Celsius. A new label needs a letter that is still free, with H
    // already taken by Help. The labels 2770 and 2771 start out empty beside the two limits, and
    // the numbers of the second-axis choices run downwards, from 2769 for None to 2767 for
    // Celsius.
    CWinDialogTemplate thermometer = Make(3059, L"Thermometer Options", 160, 171,
                                          {
                                              {kNone, Kind::Static, L"Colu&mn:", 7, 9, 34, 8},
                                              {2762, Kind::ComboBox, L"", 44, 7, 109, 12},
                                              {2763, Kind::CheckBox, L"Hide C&olumn Name", 44, 24, 106, 10},
                                              {kNone, Kind::GroupBox, L"Scaling:", 7, 38, 146, 50},
                                              {kNone, Kind::Static, L"&Top:", 14, 53, 30, 8},
                                              {2765, Kind::Edit, L"", 48, 51, 50, 12},
                                              {2770, Kind::Static, L"", 102, 53, 46, 8},
                                              {kNone, Kind::Static, L"&Bottom:", 14, 70, 30, 8},
                                              {2766, Kind::Edit, L"", 48, 68, 50, 12},
                                              {2771, Kind::Static, L"", 102, 70, 46, 8},
                                              {kNone, Kind::Static, L"&Second Axis:", 7, 96, 60, 8},
                                              {2769, Kind::RadioButton, L"&None", 14, 108, 60, 10},
                                              {2768, Kind::RadioButton, L"&Fahrenheit", 14, 120, 60, 10},
                                              {2767, Kind::RadioButton, L"&Celsius", 14, 132, 60, 10},
                                              {2764, Kind::CheckBox, L"&Log Axis", 90, 108, 60, 10},
                                          });
    // Here the narrower buttons are needed and not just neater. The right edge is 153, so buttons
    // of 50 would put OK at 49 while Help reaches to 57. With 44, Help ends at 51 and OK starts at
    // 61.
    AddButtons(&thermometer, 150, 44);
    templates->push_back(thermometer);

    // The mnemonic of Font sits on the group box, so the combo box 2735 has to stay the first
    // control after it to receive the focus. The second combo box, 2733, has no label and no
    // mnemonic of its own.
    CWinDialogTemplate table = Make(3054, L"Table Options", 200, 71,
                                    {
                                        {kNone, Kind::GroupBox, L"&Font:", 7, 4, 186, 40},
                                        {2735, Kind::ComboBox, L"", 14, 19, 96, 12},
                                        {2733, Kind::ComboBox, L"", 114, 19, 36, 12},
                                        {2730, Kind::CheckBox, L"&Bold", 154, 15, 36, 10},
                                        {2736, Kind::CheckBox, L"&Italic", 154, 28, 36, 10},
                                    });
    // The row runs from 51 to 65, between the end of the group at 44 and the height of 71.
    AddButtons(&table, 51);
    templates->push_back(table);

    // The width of 242 is given twice, once for the dialog and once for the note inside it, and
    // both must change together. The six numbers follow the parameter order of TextRows: font,
    // color button, color list, left, center, right.
    CWinDialogTemplate text =
        Make(3058, L"Text Options", 242, 135, TextRows(2754, 2753, 2752, 2756, 2751, 2758, 242));
    // This fits the free strip of the shared rows, from 60 to 70. Its place on the screen comes
    // from the coordinates alone; in the list it stands after the note, so the keyboard reaches it
    // after the alignment buttons.
    text.controls.push_back({2757, Kind::CheckBox, L"&Make All Text Visible ", 7, 60, 140, 10});
    // This one has its buttons in the order OK, Cancel, Help.
    text.controls.push_back({1, Kind::DefaultPushButton, L"OK", 77, 114, 50, 14});
    // The row advances by 54, a button of 50 and a gap of 4, so the starts are 77, 131 and 185.
    text.controls.push_back({2, Kind::PushButton, L"Cancel", 131, 114, 50, 14});
    // Help ends at 235, on the right margin of 242 - 7. AddButtons cannot make this row, since it
    // puts Help at the left and first in the list.
    text.controls.push_back({2153, Kind::PushButton, L"&Help", 185, 114, 50, 14});
    templates->push_back(text);

    // The same rows as in the text box, under other numbers and one unit narrower, so the note
    // becomes 227 wide. The background label keeps the number 2761 in both dialogs, because
    // TextRows does not take it as a parameter.
    CWinDialogTemplate annotation =
        Make(3056, L"Text Annotation Options", 241, 180, TextRows(2745, 2741, 2740, 2739, 2738, 2748, 241));
    // The border settings start at 108, below the note that ends at 102. Color and Thickness are
    // indented to 20, under the check box they belong to, while their fields keep the left edge of
    // 74 used by the shared rows. Color is marked on its o because Center already uses the C.
    annotation.controls.insert(annotation.controls.end(),
                               {
                                   {2750, Kind::CheckBox, L"&Border:", 7, 108, 60, 10},
                                   {kNone, Kind::Static, L"C&olor:", 20, 124, 48, 8},
                                   {2743, Kind::PushButton, L"", 74, 122, 14, 12},
                                   {2742, Kind::ComboBox, L"", 92, 122, 102, 12},
                                   {kNone, Kind::Static, L"Thic&kness:", 20, 141, 48, 8},
                                   {2744, Kind::ComboBox, L"", 74, 139, 120, 12},
                               });
    AddButtons(&annotation, 159);
    templates->push_back(annotation);

    // The word Color appears twice, marked on C for the edge and on o for the interior, so that
    // each mnemonic has one target. The Thickness list starts at 68 to line up with the color
    // lists, whose rows have a small button at 50.
    CWinDialogTemplate shape = Make(2994, L"Oval Options", 194, 114,
                                    {
                                        {kNone, Kind::GroupBox, L"Edge Options:", 7, 4, 180, 46},
                                        {kNone, Kind::Static, L"&Color:", 14, 18, 34, 8},
                                        {2348, Kind::PushButton, L"", 50, 16, 14, 12},
                                        {2347, Kind::ComboBox, L"", 68, 16, 112, 12},
                                        {kNone, Kind::Static, L"&Thickness:", 14, 34, 34, 8},
                                        {2344, Kind::ComboBox, L"", 68, 32, 112, 12},
                                        {kNone, Kind::GroupBox, L"Interior Options:", 7, 54, 180, 32},
                                        {kNone, Kind::Static, L"C&olor:", 14, 68, 34, 8},
                                        {2346, Kind::PushButton, L"", 50, 66, 14, 12},
                                        {2345, Kind::ComboBox, L"", 68, 66, 112, 12},
                                    });
    // The interior group ends at 86 and the row at 108, within the height of 114.
    AddButtons(&shape, 94);
    templates->push_back(shape);

    // The file name 2445 starts out empty and is 18 high, enough for a second line of a long path.
    // The three analysis choices stand in the order 2447, 2448, 2446, so the chosen one cannot be
    // worked out from its position. Browse has the number 1422 in the movie dialog as well, so the
    // number alone does not say which dialog it came from.
    CWinDialogTemplate picture = Make(3004, L"Picture Options", 283, 118,
                                      {
                                          {kNone, Kind::GroupBox, L"File Name:", 7, 4, 269, 34},
                                          {2445, Kind::Static, L"", 14, 16, 200, 18},
                                          {1422, Kind::PushButton, L"&Browse...", 220, 16, 50, 14},
                                          {2444, Kind::CheckBox, L"Restore &Vertical Y-axis", 7, 43, 120, 10},
                                          {kNone, Kind::GroupBox, L"Picture Analysis", 7, 57, 269, 34},
                                          {2447, Kind::RadioButton, L"&No Analysis", 14, 72, 70, 10},
                                          {2448, Kind::RadioButton, L"&Standard Analysis", 90, 72, 84, 10},
                                          {2446, Kind::RadioButton, L"&Gel Analysis", 180, 72, 70, 10},
                                      });
    AddButtons(&picture, 98);
    templates->push_back(picture);

    // The check boxes from 62 to 127 are 13 units apart; the frame-rate row is set one unit
    // further down, at 141, because its edit field is taller and starts at 140. Speed is marked on
    // its p, since Show Movie Time Control uses the S. The last three numbered controls, 6127 to
    // 6129, have no mnemonics.
    CWinDialogTemplate movie =
        Make(3003, L"Movie Options", 282, 190,
             {
                 {kNone, Kind::GroupBox, L"File Name:", 7, 4, 268, 34},
                 {2443, Kind::Static, L"", 14, 16, 200, 18},
                 {1422, Kind::PushButton, L"&Browse...", 219, 16, 50, 14},
                 {kNone, Kind::Static, L"S&peed:", 7, 46, 30, 8},
                 {1932, Kind::Edit, L"", 40, 44, 40, 12},
                 {kNone, Kind::Static, L"x Original", 84, 46, 50, 8},
                 {2442, Kind::CheckBox, L"&Restore Movie To Default Size", 7, 62, 200, 10},
                 {1495, Kind::CheckBox, L"&Show Movie Time Control", 7, 75, 200, 10},
                 {1496, Kind::CheckBox, L"Video &Analysis: Allow Multiple Points Per Frame", 7, 88, 220, 10},
                 {2441, Kind::CheckBox, L"Restore &Vertical Y-axis", 7, 101, 200, 10},
                 {1493, Kind::CheckBox, L"&Correct Aspect Ratio for DV Movies", 7, 114, 200, 10},
                 {1494, Kind::CheckBox, L"Deinterlace &Movie", 7, 127, 200, 10},
                 {6127, Kind::CheckBox, L"Override frame rate to:", 7, 141, 100, 10},
                 {6128, Kind::Edit, L"", 110, 140, 40, 12},
                 {kNone, Kind::Static, L"fps.", 154, 142, 20, 8},
                 {6129, Kind::CheckBox, L"First VA point defines movie time zero", 7, 155, 200, 10},
             });
    // The last check box ends at 165, so the row fits from 170 to 184 under a height of 190.
    AddButtons(&movie, 170);
    templates->push_back(movie);

    // The animated display's options and the point and vector dialogs its
    // buttons open; the vector dialog's preview fills its right-hand area.
    CWinDialogTemplate animated =
        Make(2890, L"Animated Display Options", 362, 179,
             {
                 {kNone, Kind::GroupBox, L"Point Display Properties:", 7, 4, 204, 150},
                 {kNone, Kind::GroupBox, L"Coordinate System:", 13, 15, 192, 36},
                 {1372, Kind::RadioButton, L"&Symmetric Space (same units in both dimensions)", 19, 25, 182, 10},
                 {1346, Kind::RadioButton, L"Asymme&tric Space", 19, 37, 182, 10},
                 {kNone, Kind::Static, L"Horizontal Range:", 13, 58, 62, 8},
                 {1364, Kind::Static, L"Mi&n:", 78, 58, 18, 8},
                 {1363, Kind::Edit, L"", 97, 56, 40, 12},
                 {1362, Kind::Static, L"&Max:", 142, 58, 18, 8},
                 {1361, Kind::Edit, L"", 161, 56, 40, 12},
                 {kNone, Kind::Static, L"Vertical Range:", 13, 74, 62, 8},
                 {1377, Kind::Static, L"M&in:", 78, 74, 18, 8},
                 {1376, Kind::Edit, L"", 97, 72, 40, 12},
                 {1375, Kind::Static, L"M&ax:", 142, 74, 18, 8},
                 {1374, Kind::Edit, L"", 161, 72, 40, 12},
                 {1367, Kind::PushButton, L"Animate &Point", 13, 90, 70, 14},
                 {1359, Kind::CheckBox, L"Leave &Footprints", 13, 110, 72, 10},
                 {kNone, Kind::Static, L"(ever&y ", 88, 111, 24, 8},
                 {1358, Kind::Edit, L"", 113, 109, 30, 12},
                 {kNone, Kind::Static, L"points)", 147, 111, 30, 8},
                 {1373, Kind::CheckBox, L"T&race", 13, 124, 72, 10},
                 {1368, Kind::CheckBox, L"Show A&xes", 13, 138, 72, 10},
                 {kNone, Kind::GroupBox, L"Vectors:", 217, 4, 138, 106},
                 {1337, Kind::PushButton, L"Vector &1", 224, 16, 60, 14},
                 {1338, Kind::PushButton, L"Vector &2", 224, 34, 60, 14},
                 {1339, Kind::PushButton, L"Vector &3", 224, 52, 60, 14},
                 {1370, Kind::CheckBox, L"Sho&w Names", 224, 72, 120, 10},
                 {1369, Kind::CheckBox, L"Show &Components", 224, 84, 120, 10},
                 {1371, Kind::CheckBox, L"Show &Values", 224, 96, 120, 10},
                 {kNone, Kind::Static, L"&Background Color:", 217, 120, 70, 8},
                 {1348, Kind::PushButton, L"&", 217, 132, 16, 12},
                 {1347, Kind::ComboBox, L"", 237, 132, 118, 12},
             });
    // The font has to be in place before the copy below is made; the point and vector dialogs set
    // the same one, so the three look alike when one opens over another.
    animated.fontName = L"MS Sans Serif";
    // At a width of 362 this puts OK at 251 and Cancel at 305, ending at 355, level with the
    // Vectors group and the background list above.
    AddButtons(&animated, 160);
    templates->push_back(animated);

    // Each of the two rows pairs a list with a fixed value. The labels of the fixed values, 1355
    // and 1357, have numbers of their own, so that they can be reached together with their fields.
    // There is no Help, so the buttons are listed by hand, at the very places AddButtons would
    // give: 300 - 104 = 196 and 250.
    CWinDialogTemplate point =
        Make(2892, L"Animate the Point", 307, 127,
             {
                 {kNone, Kind::GroupBox, L"Drive &Horizontal Position:", 7, 4, 293, 32},
                 {1365, Kind::ComboBox, L"", 14, 16, 150, 12},
                 {1355, Kind::Static, L"&Fixed  Value:", 170, 18, 56, 8},
                 {1354, Kind::Edit, L"", 230, 16, 62, 12},
                 {kNone, Kind::GroupBox, L"Drive &Vertical Position:", 7, 42, 293, 32},
                 {1366, Kind::ComboBox, L"", 14, 54, 150, 12},
                 {1357, Kind::Static, L"Fixed  V&alue:", 170, 56, 56, 8},
                 {1356, Kind::Edit, L"", 230, 54, 62, 12},
                 {1349, Kind::CheckBox, L"&Draw in Video Analysis Movie or Picture", 7, 84, 220, 10},
                 {1, Kind::DefaultPushButton, L"OK", 196, 106, 50, 14},
                 {2, Kind::PushButton, L"Cancel", 250, 106, 50, 14},
             });
    point.fontName = L"MS Sans Serif";
    templates->push_back(point);

    // The component group and the scale field both end at 245, which leaves the 80 units up to 325
    // for the preview. No control stands for that area in the template, so one added there above
    // the buttons would collide with the preview. The color label's 2760 also labels the digital
    // meter's background: numbers are unique within a dialog, not across dialogs.
    CWinDialogTemplate vector =
        Make(2891, L"Define a Vector", 332, 132,
             {
                 {kNone, Kind::GroupBox, L"Components", 7, 4, 238, 54},
                 {kNone, Kind::Static, L"&Horizontal:", 14, 18, 40, 8},
                 {1342, Kind::ComboBox, L"", 56, 16, 92, 12},
                 {1351, Kind::Static, L"&Fixed  Value:", 152, 18, 48, 8},
                 {1350, Kind::Edit, L"", 202, 16, 36, 12},
                 {kNone, Kind::Static, L"&Vertical:", 14, 38, 40, 8},
                 {1343, Kind::ComboBox, L"", 56, 36, 92, 12},
                 {1353, Kind::Static, L"Fixed  V&alue:", 152, 38, 48, 8},
                 {1352, Kind::Edit, L"", 202, 36, 36, 12},
                 {kNone, Kind::Static, L"&Name:", 7, 66, 46, 8},
                 {1340, Kind::Edit, L"", 56, 64, 80, 12},
                 {kNone, Kind::Static, L"&Scale Factor:", 142, 66, 50, 8},
                 {1341, Kind::Edit, L"", 196, 64, 49, 12},
                 {2760, Kind::Static, L"&Color:", 7, 84, 46, 8},
                 {1345, Kind::PushButton, L"", 56, 82, 16, 12},
                 {1344, Kind::ComboBox, L"", 76, 82, 100, 12},
                 {1360, Kind::CheckBox, L"Hi&de ", 7, 100, 60, 10},
                 {1, Kind::DefaultPushButton, L"OK", 221, 112, 50, 14},
                 {2, Kind::PushButton, L"Cancel", 275, 112, 50, 14},
             });
    vector.fontName = L"MS Sans Serif";
    templates->push_back(vector);

    // The scale of a video analysis: the real length of the line drawn.
    templates->push_back(Make(3067, L"Scale", 187, 69,
                              {
                                  {kNone, Kind::Static,
                                   L"Enter the distance and units that correspond with the distance in the movie.",
                                   7, 7, 173, 22},
                                  {kNone, Kind::Static, L"&Distance:", 6, 31, 42, 11},
                                  {2783, Kind::Edit, L"", 50, 28, 43, 12},
                                  {kNone, Kind::Static, L"&Units:", 98, 31, 25, 10},
                                  {2784, Kind::Edit, L"", 127, 28, 43, 12},
                                  {2153, Kind::PushButton, L"&Help", 8, 47, 42, 15},
                                  {1, Kind::DefaultPushButton, L"OK", 89, 47, 42, 15},
                                  {2, Kind::PushButton, L"Cancel", 136, 47, 42, 15},
                              }));

    // The options of the video-capture window: the mode and its length,
    // time-lapse, the file name prefix and the picture "Take Photo" makes.
    templates->push_back(Make(
        3068, L" Video Capture Options", 290, 250,
        {
            {2821, Kind::RadioButton, L"&Video Capture Synchronized with Sensor Data Collection", 7, 7, 276, 10},
            {2810, Kind::Static, L"Collection length:", 19, 20, 74, 8},
            {2809, Kind::Static, L"", 95, 20, 188, 8},
            {2808, Kind::Static, L"Sampling interval:", 19, 31, 74, 8},
            {2807, Kind::Static, L"", 95, 31, 188, 8},
            {2822, Kind::RadioButton, L"Video &Capture Only", 7, 45, 276, 10},
            {2811, Kind::Static, L"&Duration:", 19, 61, 74, 8},
            {2803, Kind::Edit, L"", 95, 59, 40, 12},
            {2812, Kind::ComboBox, L"", 139, 59, 60, 12},
            {2823, Kind::CheckBox, L"&Time-Lapse Capture:", 7, 77, 120, 10},
            {2805, Kind::Static, L"&Interval:", 19, 93, 74, 8},
            {2804, Kind::ComboBox, L"", 95, 91, 40, 12},
            {2806, Kind::ComboBox, L"", 139, 91, 60, 12},
            {2816, Kind::Static, L"between frames", 203, 93, 80, 8},
            {2814, Kind::Static, L"Estimated file size:", 7, 109, 86, 8},
            {2813, Kind::Static, L"", 95, 109, 188, 8},
            {kNone, Kind::Static, L"File name &prefix:", 7, 125, 86, 8},
            {2817, Kind::Edit, L"", 95, 123, 104, 12},
            {2155, Kind::GroupBox, L"Take Photo Type:", 7, 141, 276, 46},
            {2819, Kind::RadioButton, L"&Picture Only", 15, 152, 260, 10},
            {2820, Kind::RadioButton, L"Picture with &Standard Analysis", 15, 163, 260, 10},
            {2818, Kind::RadioButton, L"Picture with &Gel Analysis", 15, 174, 260, 10},
            {2154, Kind::GroupBox, L"Hints:", 7, 191, 276, 36},
            {2815, Kind::Static, L"", 15, 202, 260, 22},
            {2802, Kind::PushButton, L"Camera Settings...", 7, 231, 70, 14},
            {2801, Kind::PushButton, L"&Help", 81, 231, 50, 14},
            {1, Kind::DefaultPushButton, L"OK", 179, 231, 50, 14},
            {2, Kind::PushButton, L"Cancel", 233, 231, 50, 14},
        }));
}
