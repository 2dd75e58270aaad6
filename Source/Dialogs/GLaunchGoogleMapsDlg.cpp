/*
 * Runs the dialog that sets up a map of positions taken from a latitude and a longitude column.
 * Initialize fills the controls from a borrowed settings record, and ResetControls then builds a
 * label and an annotation for each row with a valid position. The row buttons are a window onto
 * that list, placed by mFirstVisibleRow, while mSelectedRow indexes the whole list and tells whose
 * annotation is in the edit box. Handlers write to the record as the user works; OnOK reads the
 * controls once more and checks the result.
 */
#include "GLaunchGoogleMapsDlg.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GGoogleMaps.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "SGoogleMapsSettings.h"

#include <cmath>

namespace
{
// Looked up at each use and possibly null, so callers test it.
GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// ID 0 stands for no column and gives null, as does a missing data world.
GColumn* ColumnByID(int id)
{
    GDataWorld* world = World();
    return world && id != 0 ? world->GetColumn(id) : nullptr;
}

std::wstring QualifiedName(int id)
{
    GColumn* column = ColumnByID(id);
    return column ? column->GetQualifiedName() : std::wstring();
}

// A range end with up to 9 significant figures, without trailing zeros.
std::wstring RangeText(double value)
{
    std::wstring text = GTextUtils::ConvertNumberToString(value, 9, 2, false);
    // Only a plain decimal may lose its trailing zeros. Stripping 100 would leave 1, and stripping
    // 1.5e10 would leave 1.5e1, so texts without a separator or with an exponent are returned as
    // they are.
    if (!std::isfinite(value) || text.find_first_of(L"eE") != std::wstring::npos ||
        text.find_first_of(L".,") == std::wstring::npos)
        return text;
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    // A separator left bare by the loop goes too: 12.0000 becomes 12, while 12.5000 has already
    // stopped at 12.5. The comma is handled for locales that use it.
    if (!text.empty() && (text.back() == L'.' || text.back() == L','))
        text.pop_back();
    return text;
}
} // namespace

bool GLaunchGoogleMapsDlg::IsChecked(int controlID) const
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, controlID, &checked);
    return checked;
}

// The selection is an index into both the labels and the annotations, so it has to fit both. Code
// that indexes the annotations by mSelectedRow relies on this test.
bool GLaunchGoogleMapsDlg::HasSelectedRow() const
{
    return mSettings && mSelectedRow >= 0 && static_cast<size_t>(mSelectedRow) < mRowLabels.size() &&
           static_cast<size_t>(mSelectedRow) < mSettings->annotations.size();
}

void GLaunchGoogleMapsDlg::Initialize(GXPlatformWindow* window, SGoogleMapsSettings* settings)
{
    mPlatformDialog = window;
    mSettings = settings;
    GDataWorld* world = World();
    // All four column IDs must resolve before anything is filled; otherwise the controls are left
    // as they are.
    if (!GUtils::Assert(mSettings && world && ColumnByID(mSettings->latitudeColumnID) &&
                            ColumnByID(mSettings->longitudeColumnID) && ColumnByID(mSettings->lineColumnID) &&
                            ColumnByID(mSettings->valueColumnID),
                        __FILE__, "GLaunchGoogleMapsDlg::Initialize", __LINE__))
        return;

    mAllColumnNames.clear();
    mNumericColumnNames.clear();
    for (int id : world->GetColumnIDs())
    {
        GColumn* column = world->GetColumn(id);
        if (!GUtils::Assert(column != nullptr, __FILE__, "GLaunchGoogleMapsDlg::Initialize", __LINE__))
            continue;
        mAllColumnNames.push_back(column->GetQualifiedName());
        // Coordinates and line colouring need numbers, so their combos offer only columns that
        // hold a valid one. The value column's combo offers every column, text included.
        if (column->HasValidNumber())
            mNumericColumnNames.push_back(column->GetQualifiedName());
    }

    // Columns are selected by qualified name, and that name is also the way back: the handlers
    // pass the combo's text to GetColumnByFullName.
    GDialogs::OSSetListContents(mPlatformDialog, kLatitudeComboID, mNumericColumnNames,
                                QualifiedName(mSettings->latitudeColumnID), -1, true);
    GDialogs::OSSetListContents(mPlatformDialog, kLongitudeComboID, mNumericColumnNames,
                                QualifiedName(mSettings->longitudeColumnID), -1, true);
    GDialogs::OSSetListContents(mPlatformDialog, kLineColumnComboID, mNumericColumnNames,
                                QualifiedName(mSettings->lineColumnID), -1, true);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kSmoothID, mSettings->smooth);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kMinMaxFromColumnID, mSettings->autoScale);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kMinMaxManualID, !mSettings->autoScale);
    // The entries' order is the stored option: 0 for standard, 1 for row, 2 for value.
    // OnMarkerOptionChanged tests for 2.
    GDialogs::OSSetListContents(mPlatformDialog, kMarkerOptionComboID,
                                {Key(L"ZUZI_GOOGLE_MAPS_MARKER_STD"), Key(L"ZUZI_GOOGLE_MAPS_MARKER_ROW"),
                                 Key(L"ZUZI_GOOGLE_MAPS_MARKER_VALUE")},
                                std::wstring(), mSettings->markerOption, true);
    GDialogs::OSSetListContents(mPlatformDialog, kValueColumnComboID, mAllColumnNames,
                                QualifiedName(mSettings->valueColumnID), -1, true);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kSingleColorID, mSettings->singleColor);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kGraduatedColorID, !mSettings->singleColor);
    GDialogs::FillColorCombo(mPlatformDialog, kColorComboID, false, false);
    GDialogs::OSSetColorButtonColor(mPlatformDialog, kColorButtonID, mSettings->color);
    GDialogs::SetColorComboSelection(mPlatformDialog, kColorComboID, mSettings->color, false, false);

    // Reads the column combos and the smoothing box back, so it can run only after they are
    // filled.
    UpdateLineRange();
    GDialogs::OSSetButtonChecked(mPlatformDialog, kOpenAnnotationsID, mSettings->openAnnotations);
    OnMarkerOptionChanged();
    // The button IDs run on from the first one, so button i shows the row that lies i below the
    // first visible row. The list must be complete before ResetControls draws the rows.
    mRowButtonIDs.clear();
    for (int i = 0; i < kVisibleRows; ++i)
        mRowButtonIDs.push_back(kFirstRowButtonID + i);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kShowMarkersID, mSettings->showMarkers);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kDrawLineID, mSettings->drawLine);
    // Takes both switches from the check boxes set just above; run earlier, it would overwrite the
    // record with the boxes' old state. ResetControls follows later because it narrows the OK
    // button further, to a list with a selected row.
    UpdateControlStates();
    mFirstVisibleRow = 0;
    mSelectedRow = 0;
    ResetControls();
}

// Rebuilds the rows for the latitude and longitude columns now named in the combos. The
// annotations are built anew, so any text edited before is dropped.
void GLaunchGoogleMapsDlg::ResetControls()
{
    GDataWorld* world = World();
    if (!mSettings || !world)
        return;
    std::wstring latitudeName, longitudeName;
    GDialogs::OSGetControlText(mPlatformDialog, kLatitudeComboID, &latitudeName);
    GDialogs::OSGetControlText(mPlatformDialog, kLongitudeComboID, &longitudeName);
    GColumn* latitude = world->GetColumnByFullName(latitudeName);
    GColumn* longitude = world->GetColumnByFullName(longitudeName);
    // If either name finds no column, the former IDs, labels and annotations all stay in place.
    if (!GUtils::Assert(latitude && longitude, __FILE__, "GLaunchGoogleMapsDlg::ResetControls", __LINE__))
        return;
    mSettings->latitudeColumnID = latitude->GetID();
    mSettings->longitudeColumnID = longitude->GetID();

    // The columns whose texts join each position's annotation.
    std::vector<int> otherIDs;
    // When both coordinates come from one data set, only its columns are added to the annotations.
    // With different parents, or a parent that is not a data set, the columns of the whole data
    // world are used.
    auto* dataSet = dynamic_cast<GDataSet*>(latitude->GetParent());
    if (dataSet && dataSet == longitude->GetParent())
        otherIDs = dataSet->GetColumnIDs(true);
    else
        otherIDs = world->GetColumnIDs();
    std::vector<GColumn*> others;
    for (int id : otherIDs)
        if (id != latitude->GetID() && id != longitude->GetID())
            if (GColumn* column = world->GetColumn(id))
                others.push_back(column);

    std::vector<int> rows;
    // Longitude is passed as X and latitude as Y, as on a map. The rows returned need not be
    // consecutive, so position i in the lists is not row i of the table.
    world->GetValidXYPoints(longitude->GetID(), latitude->GetID(), &rows, 0);
    mRowLabels.clear();
    mSettings->annotations.clear();
    const std::wstring labelFormat = Key(L"ZUZI_GOOGLE_MAPS_LAT_LONG");
    const std::wstring columnFormat = Key(L"ZUZI_GOOGLE_MAPS_COLUMN_DATA");
    for (int rowIndex : rows)
    {
        const auto row = static_cast<std::uint32_t>(rowIndex);
        std::wstring label = GTextUtils::ReplaceAll(labelFormat, Key(L"ZUZI_GOOGLE_MAPS_LAT_SUB"),
                                                    latitude->GetCellString(row, false));
        // Rows count from 0 inside and from 1 for the user: row 0 is shown as 1.
        label = GTextUtils::ReplaceAll(label, Key(L"ZUZI_GOOGLE_MAPS_NUM_SUB"),
                                       std::to_wstring(static_cast<unsigned long>(row) + 1));
        label = GTextUtils::ReplaceAll(label, Key(L"ZUZI_GOOGLE_MAPS_LONG_SUB"), longitude->GetCellString(row, false));
        std::wstring annotation = label;
        for (GColumn* column : others)
        {
            // A column with nothing in this row adds nothing, not even its name.
            const std::wstring text = column->GetValueString(row);
            if (text.empty())
                continue;
            annotation += GTextUtils::ReplaceAll(
                GTextUtils::ReplaceAll(columnFormat, Key(L"ZUZI_GOOGLE_MAPS_COLUMN_DATA_NAME_SUB"), column->GetName()),
                Key(L"ZUZI_GOOGLE_MAPS_COLUMN_DATA_VALUE_SUB"), text);
        }
        // Both lists grow together, so that one index serves a label and its annotation.
        mRowLabels.push_back(label);
        mSettings->annotations.push_back(annotation);
    }
    // A page of the seven rows shown: a longer page would leave the last
    // rows out of the scroll bar's reach.
    if (!mRowLabels.empty())
        GDialogs::OSSetScrollRange(mPlatformDialog, kScrollBarID, 0, static_cast<int>(mRowLabels.size()) - 1,
                                   kVisibleRows);
    GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, 0);
    UpdateAnnotationRows();
}

void GLaunchGoogleMapsDlg::UpdateAnnotationRows()
{
    if (!mSettings)
        return;
    // Button i shows row mFirstVisibleRow + i: with the first visible row at 5, button 2 shows row
    // 7. Buttons beyond the last row are hidden.
    for (size_t i = 0; i < mRowButtonIDs.size(); ++i)
    {
        const size_t row = static_cast<size_t>(mFirstVisibleRow) + i;
        const bool exists = row < mRowLabels.size();
        if (exists)
        {
            GDialogs::OSSetControlText(mPlatformDialog, mRowButtonIDs[i], mRowLabels[row]);
            GDialogs::OSSetButtonChecked(mPlatformDialog, mRowButtonIDs[i], static_cast<int>(row) == mSelectedRow);
        }
        GDialogs::OSShowControl(mPlatformDialog, mRowButtonIDs[i], exists);
    }
    // The scroll bar is of use only when the rows do not all fit on the buttons.
    GDialogs::OSShowControl(mPlatformDialog, kScrollBarID, mRowLabels.size() > kVisibleRows);
    if (HasSelectedRow())
    {
        GDialogs::OSSetControlText(mPlatformDialog, kInfoTextID, Key(L"ZUZI_GOOGLE_MAPS_INFO_TEXT_SELECT"));
        GDialogs::OSSetControlText(mPlatformDialog, kAnnotationEditID,
                                   mSettings->annotations[static_cast<size_t>(mSelectedRow)]);
    }
    else
    {
        GDialogs::OSSetControlText(mPlatformDialog, kInfoTextID, Key(L"ZUZI_GOOGLE_MAPS_INFO_TEXT_NOTHING_THERE"));
        GDialogs::OSSetControlText(mPlatformDialog, kAnnotationEditID, std::wstring());
    }
    // Having markers switched on is not enough here: there must also be a row to annotate. OK
    // likewise needs a selected row as well as something to draw.
    GDialogs::OSEnableControl(mPlatformDialog, kAnnotationEditID, !mRowLabels.empty() && mSettings->showMarkers);
    GDialogs::OSEnableControl(mPlatformDialog, kOKID,
                              HasSelectedRow() && (mSettings->showMarkers || mSettings->drawLine));
}

// Switches controls on and off by four settings. Markers and line are read from their check boxes
// first, but the colour mode and the automatic range are taken from the record, so handlers must
// store those two before calling this.
void GLaunchGoogleMapsDlg::UpdateControlStates()
{
    if (!mSettings)
        return;
    mSettings->showMarkers = IsChecked(kShowMarkersID);
    for (int id : {kDisplayOptionsLabelID, kMarkerOptionComboID, kValueColumnLabelID, kValueColumnComboID,
                   kOpenAnnotationsID, kAnnotationGroupID, kInfoTextID, kAnnotationEditID})
        GDialogs::OSEnableControl(mPlatformDialog, id, mSettings->showMarkers);
    // Covers the row buttons and the scroll bar in one run, which relies on the scroll bar's ID
    // following those of the buttons. Any control given an ID in between is switched too.
    for (int id = kFirstRowButtonID; id <= kScrollBarID; ++id)
        GDialogs::OSEnableControl(mPlatformDialog, id, mSettings->showMarkers);

    mSettings->drawLine = IsChecked(kDrawLineID);
    const bool line = mSettings->drawLine;
    for (int id : {kSingleColorID, kGraduatedColorID})
        GDialogs::OSEnableControl(mPlatformDialog, id, line);
    // The single colour and the colouring by column exclude each other. With a graduated line and
    // automatic range, the column controls are on, while the colour controls and the range boxes
    // are off.
    for (int id : {kColorButtonID, kColorComboID})
        GDialogs::OSEnableControl(mPlatformDialog, id, line && mSettings->singleColor);
    for (int id : {kLineColumnLabelID, kLineColumnComboID, kSmoothID, kMinMaxFromColumnID, kMinMaxManualID})
        GDialogs::OSEnableControl(mPlatformDialog, id, line && !mSettings->singleColor);
    for (int id : {kMinimumLabelID, kMinimumEditID, kMaximumLabelID, kMaximumEditID})
        GDialogs::OSEnableControl(mPlatformDialog, id, line && !mSettings->singleColor && !mSettings->autoScale);
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, mSettings->showMarkers || mSettings->drawLine);
}

void GLaunchGoogleMapsDlg::UpdateLineRange()
{
    if (!mSettings)
        return;
    // The range is computed only in automatic mode; in manual mode the stored numbers are just
    // shown.
    if (mSettings->autoScale)
    {
        mSettings->smooth = IsChecked(kSmoothID);
        // The choices in the combos may be newer than the record, so they are read before the
        // line's values are fetched.
        GetColumnIDsFromControls();
        std::vector<double> values;
        if (ColumnByID(mSettings->lineColumnID))
            GGoogleMaps::GetDrawLineVector(mSettings->latitudeColumnID, mSettings->longitudeColumnID,
                                           mSettings->lineColumnID, mSettings->smooth, &values);
        // Without values there is no minimum to find, and the former range is kept.
        if (!values.empty())
        {
            mSettings->minimum = GUtils::FindMinimum(values);
            mSettings->maximum = GUtils::FindMaximum(values);
        }
    }
    GDialogs::OSSetControlText(mPlatformDialog, kMinimumEditID, RangeText(mSettings->minimum));
    GDialogs::OSSetControlText(mPlatformDialog, kMaximumEditID, RangeText(mSettings->maximum));
}

void GLaunchGoogleMapsDlg::GetColumnIDsFromControls()
{
    GDataWorld* world = World();
    if (!mSettings || !world)
        return;
    // Pairs each combo with the record's field for it, so that one loop serves all four.
    const std::pair<int, int SGoogleMapsSettings::*> combos[] = {
        {kLatitudeComboID, &SGoogleMapsSettings::latitudeColumnID},
        {kLongitudeComboID, &SGoogleMapsSettings::longitudeColumnID},
        {kLineColumnComboID, &SGoogleMapsSettings::lineColumnID},
        {kValueColumnComboID, &SGoogleMapsSettings::valueColumnID}};
    for (const auto& [comboID, member] : combos)
    {
        std::wstring name;
        GDialogs::OSGetControlText(mPlatformDialog, comboID, &name);
        GColumn* column = world->GetColumnByFullName(name);
        // A name that finds no column leaves the stored ID as it was.
        if (GUtils::Assert(column != nullptr, __FILE__, "GLaunchGoogleMapsDlg::GetColumnIDsFromControls", __LINE__))
            mSettings->*member = column->GetID();
    }
}

void GLaunchGoogleMapsDlg::OnMarkerOptionChanged()
{
    if (!mSettings)
        return;
    // Starts from the stored option, so a read that sets nothing changes nothing.
    int option = mSettings->markerOption;
    GDialogs::OSGetCurSel(mPlatformDialog, kMarkerOptionComboID, &option, true);
    mSettings->markerOption = option;
    GDialogs::OSShowControl(mPlatformDialog, kValueColumnComboID, option == 2);
    GDialogs::OSShowControl(mPlatformDialog, kValueColumnLabelID, option == 2);
}

void GLaunchGoogleMapsDlg::OnSelectRow(int i)
{
    // The edit box still holds the text of the former row. It must be saved before mSelectedRow
    // moves, or it would go to the wrong row, and before the redraw replaces it.
    SaveAnnotationText();
    mSelectedRow = mFirstVisibleRow + i;
    UpdateAnnotationRows();
}

void GLaunchGoogleMapsDlg::SaveAnnotationText()
{
    if (!HasSelectedRow())
        return;
    std::wstring text;
    if (GDialogs::OSGetControlText(mPlatformDialog, kAnnotationEditID, &text))
        mSettings->annotations[static_cast<size_t>(mSelectedRow)] = text;
}

void GLaunchGoogleMapsDlg::OnScroll()
{
    // Starts from the present position, so a read that sets nothing keeps the page. Negative
    // positions become 0, because UpdateAnnotationRows turns the value into an unsigned index.
    int position = mFirstVisibleRow;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    mFirstVisibleRow = std::max(position, 0);
    UpdateAnnotationRows();
}

void GLaunchGoogleMapsDlg::OnMinMaxFromColumn()
{
    if (!mSettings)
        return;
    // Must be set first, as UpdateLineRange computes the range only in automatic mode.
    mSettings->autoScale = true;
    UpdateLineRange();
    UpdateControlStates();
}

void GLaunchGoogleMapsDlg::OnMinMaxManual()
{
    if (!mSettings)
        return;
    // The range is not refreshed, so the numbers in the boxes remain as a start for typing.
    mSettings->autoScale = false;
    UpdateControlStates();
}

void GLaunchGoogleMapsDlg::OnSingleColor(bool single)
{
    if (!mSettings)
        return;
    // Stored before UpdateControlStates, which takes the colour mode from the record and not from
    // the buttons.
    mSettings->singleColor = single;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kSingleColorID, single);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kGraduatedColorID, !single);
    UpdateControlStates();
}

void GLaunchGoogleMapsDlg::OnColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kColorComboID, kColorButtonID, false, false);
}

// A cancelled choice changes nothing. A chosen colour goes to the button and the combo alone; the
// record gets it in OnOK.
void GLaunchGoogleMapsDlg::OnColorButton()
{
    GXColor color;
    GDialogs::OSGetColorButtonColor(mPlatformDialog, kColorButtonID, &color);
    if (!GDialogs::OSChooseColor(&color))
        return;
    GDialogs::OSSetColorButtonColor(mPlatformDialog, kColorButtonID, color);
    GDialogs::SetColorComboSelection(mPlatformDialog, kColorComboID, color, false, false);
}

bool GLaunchGoogleMapsDlg::OnOK()
{
    GDataWorld* world = World();
    if (!mSettings || !world)
        return false;
    // The selected row's text has been saved only if another row was chosen since, so the last
    // edit is collected here.
    SaveAnnotationText();
    GetColumnIDsFromControls();
    std::wstring valueName;
    GDialogs::OSGetControlText(mPlatformDialog, kValueColumnComboID, &valueName);
    if (GColumn* value = world->GetColumnByFullName(valueName))
        mSettings->valueColumnID = value->GetID();
    else
        GUtils::Assert(false, __FILE__, "GLaunchGoogleMapsDlg::OnOK", __LINE__);

    // The whole record is filled before the checks below, so it holds the new values even when
    // false is returned.
    mSettings->openAnnotations = IsChecked(kOpenAnnotationsID);
    mSettings->showMarkers = IsChecked(kShowMarkersID);
    mSettings->drawLine = IsChecked(kDrawLineID);
    mSettings->singleColor = IsChecked(kSingleColorID);
    mSettings->smooth = IsChecked(kSmoothID);
    mSettings->autoScale = IsChecked(kMinMaxFromColumnID);
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kMinimumEditID, &text);
    mSettings->minimum = GTextUtils::ConvertStringToNumber(text);
    text.clear();
    GDialogs::OSGetControlText(mPlatformDialog, kMaximumEditID, &text);
    mSettings->maximum = GTextUtils::ConvertStringToNumber(text);
    GDialogs::GetColor(mPlatformDialog, kColorComboID, kColorButtonID, &mSettings->color);

    // Shows the message, puts the focus on the box to correct and gives OnOK its false result.
    const auto refuse = [this](const wchar_t* key, int focusID) {
        GUtils::MessageBoxW(Key(key));
        GDialogs::OSSetFocus(mPlatformDialog, focusID);
        return false;
    };
    // The range matters only to a line, so without one it is not checked.
    if (mSettings->drawLine)
    {
        if (!std::isfinite(mSettings->minimum))
            return refuse(L"ZUZI_GOOGLE_MAPS_DRAW_LINE_MIN_ERROR", kMinimumEditID);
        if (!std::isfinite(mSettings->maximum))
            return refuse(L"ZUZI_GOOGLE_MAPS_DRAW_LINE_MAX_ERROR", kMaximumEditID);
        // Both ends are finite by now. Equal ends are refused as well: 5 to 5 spans no range.
        if (!(mSettings->maximum > mSettings->minimum))
            return refuse(L"ZUZI_GOOGLE_MAPS_DRAW_LINE_MINMAX_ERROR", kMinimumEditID);
    }
    // Asked anew for the columns just read, as two columns can each hold numbers and still share
    // no row with a valid position.
    std::vector<int> rows;
    world->GetValidXYPoints(mSettings->longitudeColumnID, mSettings->latitudeColumnID, &rows, 0);
    if (rows.empty())
    {
        GUtils::MessageBoxW(Key(L"ZUZI_GOOGLE_MAPS_NO_POINTS_ERROR"));
        return false;
    }
    return true;
}

void GLaunchGoogleMapsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
