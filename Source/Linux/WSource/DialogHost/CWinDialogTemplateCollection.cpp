// The pages of the data-collection settings sheet: one per collection mode
// and the triggering page. Each mode page starts with its mode combo.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
constexpr int kNone = CWinDialogTemplate::kStaticID;

// The combo stays at x 36 whether or not the label is added, so it lines up on every mode page.
// Page IDs and combo IDs run in step: 2909 to 2914 go with 2349 to 2354, the combo being the page
// ID less 560.
CWinDialogTemplate Page(int id, const wchar_t* caption, int height, int modeComboID, bool modeLabel)
{
    CWinDialogTemplate page;
    page.id = id;
    page.caption = caption;
    page.width = 248;
    page.height = height;
    // The label goes in before the combo so that its mnemonic leads there. The
    // Temperature-Pressure Profile page is the one that passes false.
    if (modeLabel)
        page.controls.push_back({kNone, Kind::Static, L"Mo&de:", 7, 9, 26, 8});
    page.controls.push_back({modeComboID, Kind::ComboBox, L"", 36, 7, 110, 12});
    return page;
}

void Add(CWinDialogTemplate* page, const std::vector<CWinDialogTemplate::Control>& controls)
{
    page->controls.insert(page->controls.end(), controls.begin(), controls.end());
}
} // namespace

// Pages are appended as copies in the order built, so each must be complete before its push_back.
// The pointer must not be null.
void CWinDialogTemplate::AddCollectionTemplates(std::vector<CWinDialogTemplate>* templates)
{
    CWinDialogTemplate time = Page(2909, L"Collection", 150, 2349, true);
    // The sampling rate has two edits for reciprocal forms of one quantity: 2 samples/millisecond
    // is 0.5 milliseconds/sample. The template doesn't tie them together, so code that changes one
    // has to update the other. The last text line ends at 142 + 8 = 150, the full page height, so
    // nothing fits below it.
    Add(&time, {
                   {1817, Kind::Static, L"&Length:", 7, 27, 28, 8},
                   {1816, Kind::Edit, L"", 36, 25, 50, 12},
                   {1818, Kind::ComboBox, L"", 90, 25, 70, 12},
                   {1825, Kind::CheckBox, L"Sample at Time &Zero", 7, 43, 100, 10},
                   {1815, Kind::CheckBox, L"&Continuous Data Collection", 112, 43, 129, 10},
                   {1829, Kind::GroupBox, L"&Sampling Rate:", 7, 57, 234, 46},
                   {1823, Kind::Edit, L"", 14, 69, 60, 12},
                   {1824, Kind::Static, L"sam&ples/millisecond", 78, 71, 100, 8},
                   {1819, Kind::CheckBox, L"&Oversample", 182, 70, 54, 10},
                   {1826, Kind::Edit, L"", 14, 85, 60, 12},
                   {1827, Kind::Static, L"milliseconds/sampl&e", 78, 87, 100, 8},
                   {1822, Kind::Static, L"", 7, 108, 110, 8},
                   {1821, Kind::Static, L"", 120, 108, 120, 8},
                   {1831, Kind::ReadOnlyMultiLineEdit, L"", 7, 119, 234, 21},
                   {1499, Kind::Static, L"", 7, 142, 234, 8},
               });
    templates->push_back(time);

    CWinDialogTemplate entry = Page(2910, L"Collection", 151, 2350, true);
    Add(&entry, {
                    {1804, Kind::Static, L"Num&ber of Columns:", 152, 9, 66, 8},
                    {1803, Kind::ComboBox, L"", 218, 7, 23, 12},
                });
    // Indexed by column, then field. Each of the nine captions marks a different letter (C, S, U;
    // O, H, N; M, R, I), and none takes the D of "Mode" or the B of "Number of Columns", so each
    // mnemonic leads to one edit.
    const wchar_t* const labels[3][3] = {{L"&Column Name:", L"&Short Name:", L"&Units:"},
                                          {L"C&olumn Name:", L"S&hort Name:", L"U&nits:"},
                                          {L"Colu&mn Name:", L"Sho&rt Name:", L"Un&its:"}};
    // Indexed by column, field and then label, edit, "IS" button. The button IDs are why a table
    // is used and not a formula: they jump from 2037 to 2041, as 2038 to 2040 are on the page
    // built next.
    const int ids[3][3][3] = {{{1786, 1785, 2037}, {1788, 1787, 2041}, {1790, 1789, 2042}},
                              {{1792, 1791, 2043}, {1794, 1793, 2044}, {1796, 1795, 2045}},
                              {{1798, 1797, 2046}, {1800, 1799, 2047}, {1802, 1801, 2048}}};
    for (int column = 0; column < 3; ++column)
    {
        // The columns start at 7, 86 and 165. Each is 74 wide: a 58-unit edit, a gap of 2 and a
        // 14-unit button; the last ends at 239.
        const int left = 7 + column * 79;
        for (int field = 0; field < 3; ++field)
        {
            // Fields start at 25, 48 and 71. The last edit ends at 71 + 9 + 12 = 92, which leaves
            // the check box at 99 clear.
            const int top = 25 + field * 23;
            entry.controls.push_back({ids[column][field][0], Kind::Static, labels[column][field], left, top, 74, 8});
            entry.controls.push_back({ids[column][field][1], Kind::Edit, L"", left, top + 9, 58, 12});
            entry.controls.push_back({ids[column][field][2], Kind::PushButton, L"IS", left + 60, top + 9, 14, 12});
        }
    }
    Add(&entry, {
                    {1784, Kind::CheckBox, L"", 7, 99, 234, 10},
                    {1945, Kind::Static, L"", 7, 113, 234, 32},
                });
    templates->push_back(entry);

    CWinDialogTemplate selected = Page(2911, L"Collection", 150, 2351, true);
    // One name, short name and units set, laid out in single lines with a pitch of 16. Check box
    // 1805 and text 2482 are blank here and need their text at run time.
    Add(&selected, {
                       {1814, Kind::CheckBox, L"Use &Time Column", 7, 27, 90, 10},
                       {1811, Kind::Static, L"Time &Units:", 110, 28, 44, 8},
                       {1810, Kind::ComboBox, L"", 156, 26, 85, 12},
                       {1807, Kind::Static, L"&Column Name:", 7, 47, 58, 8},
                       {1806, Kind::Edit, L"", 68, 45, 155, 12},
                       {2038, Kind::PushButton, L"IS", 226, 45, 14, 12},
                       {1809, Kind::Static, L"&Short Name:", 7, 63, 58, 8},
                       {1808, Kind::Edit, L"", 68, 61, 155, 12},
                       {2039, Kind::PushButton, L"IS", 226, 61, 14, 12},
                       {1813, Kind::Static, L"U&nits:", 7, 79, 58, 8},
                       {1812, Kind::Edit, L"", 68, 77, 155, 12},
                       {2040, Kind::PushButton, L"IS", 226, 77, 14, 12},
                       {1805, Kind::CheckBox, L"", 7, 97, 234, 10},
                       {2482, Kind::Static, L"", 7, 112, 234, 32},
                   });
    templates->push_back(selected);

    CWinDialogTemplate digital = Page(2912, L"Collection", 150, 2352, true);
    // The event count edit belongs to the After choice and follows it directly; "Events" completes
    // the phrase on the same line.
    Add(&digital, {
                      {1779, Kind::Static, L"End Collection:", 7, 28, 100, 8},
                      {1783, Kind::RadioButton, L"By Pressing the &Stop Button on the Toolbar (Run Forever)", 14, 41,
                       226, 10},
                      {1778, Kind::RadioButton, L"&After", 14, 57, 36, 10},
                      {1782, Kind::Edit, L"", 52, 55, 50, 12},
                      {1780, Kind::Static, L"Events", 106, 57, 40, 8},
                      {1781, Kind::Static, L"", 7, 80, 234, 62},
                  });
    templates->push_back(digital);

    CWinDialogTemplate spectrum = Page(2913, L"Collection", 150, 2353, true);
    // The two static texts and the edit read as one sentence, "Store Latest Run Every ...
    // Samples." A longer text on the left needs the edit and the last word moved, since only one
    // unit separates them.
    Add(&spectrum, {
                       {kNone, Kind::Static, L"Store Latest &Run Every ", 7, 30, 86, 8},
                       {2001, Kind::Edit, L"", 94, 28, 44, 12},
                       {kNone, Kind::Static, L"Samples.", 142, 30, 50, 8},
                       {2000, Kind::Static, L"", 7, 50, 234, 92},
                   });
    templates->push_back(spectrum);

    CWinDialogTemplate program = Page(2914, L"Temperature-Pressure Profile", 150, 2354, false);
    const struct
    {
        const wchar_t* label;
        int edit;
        int stepper;
        const wchar_t* units;
    } rows[] = {
        {L"Start Temp", 2365, 2366, L"\u00B0C"},      {L"Hold Time", 2359, 2360, L"min"},
        {L"Ramp Rate", 2363, 2364, L"\u00B0C/min"},   {L"Final Temp", 2357, 2358, L"\u00B0C"},
        {L"Hold Time", 2355, 2356, L"min"},           {L"Total Length", 2367, 2368, L"min"},
        {L"Pressure", 2361, 2362, L"kPa"},
    };
    // Seven rows with a pitch of 17 start at 24 and end with the edit at 126 to 138, level with
    // the bottom of the graph button (24 + 114). Another row would need a new pitch or a taller
    // page.
    int top = 24;
    for (const auto& row : rows)
    {
        program.controls.push_back({kNone, Kind::Static, row.label, 7, top + 2, 46, 8});
        program.controls.push_back({row.edit, Kind::Edit, L"", 55, top, 34, 12});
        // The stepper touches its edit (55 + 34 = 89) and comes right after it in the list; keep
        // the two together when rows change.
        program.controls.push_back({row.stepper, Kind::UpDown, L"", 89, top, 10, 12});
        program.controls.push_back({kNone, Kind::Static, row.units, 102, top + 2, 34, 8});
        top += 17;
    }
    program.controls.push_back({2332, Kind::PushButton, L"Graph Button", 138, 24, 103, 114});
    templates->push_back(program);

    // This page has no mode combo, so it sets its fields directly, with the same 248 by 150 size
    // as most mode pages.
    CWinDialogTemplate triggering;
    triggering.id = 3062;
    triggering.caption = L"Triggering";
    triggering.width = 248;
    triggering.height = 150;
    // Radio buttons 1841 and 1835 have no text because the controls to their right serve as
    // captions: a typed value in edit 1848 or an entry in combo 1834. Moving one of them means
    // moving its partner. The IDs don't follow the order on the page, so they can't be used as
    // positions.
    triggering.controls = {
        {1837, Kind::CheckBox, L"&Triggering:", 7, 7, 70, 10},
        {1840, Kind::RadioButton, L"On &Keyboard", 14, 21, 72, 10},
        {1849, Kind::Static, L"", 90, 21, 151, 16},
        {1845, Kind::RadioButton, L"On Sensor &Value:", 14, 39, 80, 10},
        {1846, Kind::GroupBox, L"&Start Data Collection When:", 7, 52, 234, 58},
        {1844, Kind::ComboBox, L"", 14, 64, 128, 12},
        {1839, Kind::Static, L"is", 146, 66, 10, 8},
        {1838, Kind::RadioButton, L"&Increasing", 160, 62, 76, 10},
        {1836, Kind::RadioButton, L"&Decreasing", 160, 75, 76, 10},
        {1832, Kind::Static, L"&Across", 14, 93, 28, 8},
        {1841, Kind::RadioButton, L"", 44, 93, 10, 10},
        {1848, Kind::Edit, L"", 56, 91, 46, 12},
        {1847, Kind::Static, L"", 104, 93, 34, 8},
        {1835, Kind::RadioButton, L"", 140, 93, 10, 10},
        {1834, Kind::ComboBox, L"", 152, 91, 84, 12},
        {1833, Kind::Static, L"&Collect", 7, 118, 28, 8},
        {1843, Kind::Edit, L"", 36, 116, 32, 12},
        {1842, Kind::Static, L"", 72, 118, 168, 8},
        {2432, Kind::Static, L"", 7, 132, 234, 16},
    };
    templates->push_back(triggering);
}
