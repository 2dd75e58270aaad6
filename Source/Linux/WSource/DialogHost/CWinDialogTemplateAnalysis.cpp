// The options dialogs of the analysis boxes on a graph and the font-and-colour
// dialog their Appearance buttons open.
#include "CWinDialogTemplate.h"

namespace
{
using Kind = CWinDialogTemplate::Kind;
// Combines shared pieces into dialog templates held as data, without creating a window. Dialog
// supplies the number, caption and size, PrecisionGroup a common upper part and AddButtons the
// bottom row; the layout functions join them, and AddAnalysisTemplates appends the results to the
// caller's vector. The order matters: the size comes first because the buttons are placed from it,
// and the control list is assigned before the buttons are added because an assignment replaces the
// whole list.
constexpr int kNone = CWinDialogTemplate::kStaticID;

// The precision group with its combo and kind buttons along the top, the
// Appearance button below it and Help, OK and Cancel along the bottom.
struct PrecisionIDs
{
    // Callers fill these fields by position, so their order is part of the contract: {1697, 1694,
    // 1699, 1690} makes 1697 the combo and 1690 the Appearance button. All four are plain ints, so
    // a swap would still compile and give a control the wrong id.
    int combo;
    int decimalPlaces;
    int significantFigures;
    int appearance;
};

// The positions are fixed for a dialog 175 units wide, where the group ends at 168. The button
// caption is passed in because some boxes give it a mnemonic and others do not.
std::vector<CWinDialogTemplate::Control> PrecisionGroup(const PrecisionIDs& ids, const wchar_t* appearance)
{
    return {
        {kNone, Kind::GroupBox, L"D&isplayed Precision:", 7, 4, 161, 35},
        {ids.combo, Kind::ComboBox, L"", 14, 18, 30, 14},
        {ids.decimalPlaces, Kind::RadioButton, L"Deci&mal Places", 52, 14, 110, 10},
        {ids.significantFigures, Kind::RadioButton, L"Si&gnificant Figures", 52, 26, 110, 10},
        {ids.appearance, Kind::PushButton, appearance, 7, 44, 64, 14},
    };
}

void AddButtons(CWinDialogTemplate* dialog, bool withHelp)
{
    // Leaves 3 units under the 14-unit buttons: a height of 108 puts them at 91, ending at 105.
    const int top = dialog->height - 17;
    if (withHelp)
        dialog->controls.push_back({2153, Kind::PushButton, L"&Help", 7, top, 35, 14});
    // OK and Cancel are measured from the right edge, so leaving out Help does not move them. At
    // width 175, OK spans 93 to 128 and Cancel 133 to 168.
    dialog->controls.push_back({1, Kind::DefaultPushButton, L"OK", dialog->width - 82, top, 35, 14});
    dialog->controls.push_back({2, Kind::PushButton, L"Cancel", dialog->width - 42, top, 35, 14});
}

CWinDialogTemplate Dialog(int id, const wchar_t* caption, int width, int height)
{
    // The font, its size and the caption bar keep the class defaults, and the control list starts
    // empty.
    CWinDialogTemplate dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.width = width;
    dialog.height = height;
    return dialog;
}

// The curve-fit and linear-fit boxes: precision, three switches, appearance.
CWinDialogTemplate FitOptions(int id, const wchar_t* caption, int height, const PrecisionIDs& ids,
                              int uncertainty, int showOnGraph, int entireRange)
{
    CWinDialogTemplate dialog = Dialog(id, caption, 175, height);
    dialog.controls = PrecisionGroup(ids, L"&Appearance...");
    // The switches start at 80, clear of the Appearance button that ends at 71. The last one ends
    // at 75, so the dialog needs a height of at least 92 to keep it off the button row.
    dialog.controls.push_back({uncertainty, Kind::CheckBox, L"Show &Uncertainty", 80, 43, 88, 10});
    dialog.controls.push_back({showOnGraph, Kind::CheckBox, L"&Show On Graph", 80, 54, 88, 10});
    dialog.controls.push_back({entireRange, Kind::CheckBox, L"Use Entire &Range", 80, 65, 88, 10});
    AddButtons(&dialog, true);
    return dialog;
}

// The integral and statistics boxes: precision, two switches, appearance.
CWinDialogTemplate DataOptions(int id, const wchar_t* caption, int height, const PrecisionIDs& ids,
                               const wchar_t* appearance, int showOnGraph, int entireRange)
{
    CWinDialogTemplate dialog = Dialog(id, caption, 175, height);
    dialog.controls = PrecisionGroup(ids, appearance);
    dialog.controls.push_back({showOnGraph, Kind::CheckBox, L"&Show On Graph", 80, 43, 88, 10});
    // With no uncertainty switch here, U is free as the mnemonic; the fit boxes use R instead.
    // This row ends at 63, and the 81-unit Statistics box has its buttons at 64.
    dialog.controls.push_back({entireRange, Kind::CheckBox, L"&Use Entire Range", 80, 53, 88, 10});
    AddButtons(&dialog, true);
    return dialog;
}

// The examine box and the legend: a face and a size.
CWinDialogTemplate FontOptions(int id, const wchar_t* caption, int height, int face, int size)
{
    CWinDialogTemplate dialog = Dialog(id, caption, 175, height);
    dialog.controls = {
        {kNone, Kind::GroupBox, L"&Font:", 7, 4, 161, 28},
        {face, Kind::ComboBox, L"", 14, 15, 106, 12},
        {size, Kind::ComboBox, L"", 126, 15, 36, 12},
    };
    AddButtons(&dialog, false);
    return dialog;
}

// The font-and-colour dialog in its three layouts.
CWinDialogTemplate Appearance(int id, const wchar_t* caption, int width, int height, bool styles,
                              bool background)
{
    CWinDialogTemplate dialog = Dialog(id, caption, width, height);
    // The right edge shared by both groups. A width of 198 gives 191: the font group is 184 wide,
    // the face list ends at 141 and the size list runs from 147 to 183.
    const int right = width - 7;
    dialog.controls = {
        {kNone, Kind::GroupBox, L"&Font:", 7, 4, right - 7, styles ? 44 : 28},
        {1383, Kind::ComboBox, L"", 14, 15, right - 64, 12},
        {1386, Kind::ComboBox, L"", right - 44, 15, 36, 12},
    };
    if (styles)
    {
        dialog.controls.push_back({1378, Kind::CheckBox, L"&Bold", 14, 32, 50, 10});
        dialog.controls.push_back({1387, Kind::CheckBox, L"&Underline", 68, 32, 56, 10});
        dialog.controls.push_back({1385, Kind::CheckBox, L"&Italic", 128, 32, 50, 10});
    }
    // Keeps 4 units below the font group, which ends at 48 with the style row and at 32 without
    // it.
    const int top = styles ? 52 : 36;
    dialog.controls.push_back({kNone, Kind::GroupBox, L"Color:", 7, top, right - 7, background ? 44 : 28});
    dialog.controls.push_back({2759, Kind::Static, L"&Text:", 14, top + 13, 44, 8});
    dialog.controls.push_back({1381, Kind::PushButton, L"", 60, top + 11, 14, 12});
    dialog.controls.push_back({1379, Kind::ComboBox, L"", 78, top + 11, right - 86, 12});
    if (background)
    {
        // The background row repeats the text row 15 units lower, which is why the group above is
        // 44 high instead of 28.
        dialog.controls.push_back({2760, Kind::Static, L"Back&ground:", 14, top + 28, 44, 8});
        dialog.controls.push_back({1382, Kind::PushButton, L"", 60, top + 26, 14, 12});
        dialog.controls.push_back({1380, Kind::ComboBox, L"", 78, top + 26, right - 86, 12});
    }
    AddButtons(&dialog, false);
    return dialog;
}
} // namespace

void CWinDialogTemplate::AddAnalysisTemplates(std::vector<CWinDialogTemplate>* templates)
{
    // With no vector to fill, nothing is built.
    if (!templates)
        return;
    templates->push_back(
        FitOptions(2969, L"Curve Fit Options", 108, {1697, 1694, 1699, 1690}, 1700, 1698, 1701));
    templates->push_back(
        FitOptions(2974, L"Linear Fit Options", 101, {2190, 2189, 2193, 2188}, 2192, 2191, 2194));
    templates->push_back(FontOptions(2970, L"Examine Options", 54, 1946, 1947));
    templates->push_back(FontOptions(2973, L"Legend Options", 58, 2185, 2187));
    templates->push_back(
        DataOptions(2971, L"Integral Options", 92, {2159, 2158, 2161, 2157}, L"Appearance...", 2160, 2162));
    templates->push_back(DataOptions(2978, L"Statistics Options", 81, {2725, 2724, 2727, 2723},
                                     L"&Appearance...", 2726, 2728));

    CWinDialogTemplate summary = Dialog(2957, L"GC Peak Summary Options", 175, 92);
    summary.controls = PrecisionGroup({2035, 2034, 2036, 2033}, L"Appearance...");
    AddButtons(&summary, true);
    templates->push_back(summary);

    // The peak integration: the preview of the chromatogram with its view
    // buttons, the selected peak's information and the peak commands.
    CWinDialogTemplate peaks = Dialog(2958, L"Peak Integration", 420, 271);
    // Headings and values share their left edges column by column, so a column moves only if both
    // rows change. The plain texts sit 2 units lower than the edits to line up with the text
    // inside those taller fields.
    peaks.controls = {
        {2023, Kind::PushButton, L"", 7, 7, 406, 170},
        {1703, Kind::PushButton, L"Autoscale", 7, 181, 20, 16},
        {1762, Kind::PushButton, L"ZoomIn", 30, 181, 20, 16},
        {1763, Kind::PushButton, L"ZoomOut", 53, 181, 20, 16},
        {kNone, Kind::GroupBox, L"Peak Info", 7, 200, 330, 48},
        {kNone, Kind::Static, L"#", 14, 212, 22, 8},
        {kNone, Kind::Static, L"Compound", 40, 212, 110, 8},
        {kNone, Kind::Static, L"Retention Time (min)", 156, 212, 72, 8},
        {kNone, Kind::Static, L"Area", 232, 212, 45, 8},
        {kNone, Kind::Static, L"% Area", 283, 212, 45, 8},
        {2030, Kind::Edit, L"", 14, 224, 22, 13},
        {2029, Kind::Edit, L"", 40, 224, 110, 13},
        {2031, Kind::Static, L"--", 156, 226, 72, 8},
        {2028, Kind::Static, L"--", 232, 226, 45, 8},
        {2027, Kind::Static, L"--", 283, 226, 45, 8},
        {2024, Kind::PushButton, L"Add", 345, 201, 60, 14},
        {2032, Kind::PushButton, L"Split", 345, 218, 60, 14},
        {2025, Kind::PushButton, L"Remove", 345, 235, 60, 14},
    };
    // Height 271 puts this row at 254, below the Peak Info group that ends at 248.
    AddButtons(&peaks, true);
    templates->push_back(peaks);

    // The Appearance button ends at 58 and the bottom row starts at 59, so 76 is the smallest
    // height that fits this group.
    CWinDialogTemplate photo = Dialog(2977, L"Photo Distance Options", 175, 76);
    photo.controls = PrecisionGroup({2397, 2396, 2398, 2395}, L"&Appearance...");
    AddButtons(&photo, true);
    templates->push_back(photo);

    CWinDialogTemplate calculator = Dialog(2972, L"Interpolation Calculator Options", 213, 102);
    calculator.controls = {
        {kNone, Kind::Static, L"Curve &Fit:", 7, 9, 40, 8},
        {2170, Kind::ComboBox, L"", 50, 7, 156, 12},
        {2167, Kind::Static, L"IDC_INTERPCALC_COLUMN_NAMEY", 7, 29, 70, 8},
        {2172, Kind::Edit, L"", 80, 27, 80, 13},
        {2169, Kind::Static, L"UNITSY", 164, 29, 42, 8},
        {2166, Kind::Static, L"IDC_INTERPCALC_COLUMN_NAMEX", 7, 49, 70, 8},
        {2171, Kind::Edit, L"", 80, 47, 80, 13},
        {2168, Kind::Static, L"UNITSX", 164, 49, 42, 8},
        {2165, Kind::PushButton, L"&Appearance...", 7, 64, 64, 14},
    };
    AddButtons(&calculator, true);
    templates->push_back(calculator);

    // The heights are given by hand to match the flags. The colour groups end at 96, 80 and 64,
    // and the button rows start at 101, 88 and 72; changing a flag therefore calls for a new
    // height.
    templates->push_back(Appearance(2894, L"Font and Color Appearance", 198, 118, true, true));
    templates->push_back(Appearance(2895, L"Appearance", 216, 105, false, true));
    templates->push_back(Appearance(2896, L"Appearance", 226, 89, false, false));
}
