/*
 * Shows five rows of a longer list of constants and keeps controls and list in step. mFirstVisible
 * is the list index of the top row, and ConstantOfRow turns a row into a constant through it.
 * Handlers that move that index or change the list's length therefore call ReadRows first, to
 * store what the controls hold, and ShowRows last, to fill them again. Typed text is stored as it
 * changes, and OnOK reads the rows once more before it checks the whole list.
 */
#include "GEditMathConstantsDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SMathConstant.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::wstring Decimals(double value, int places)
{
    return GTextUtils::ConvertNumberToPrecisionString(value, places, true);
}
} // namespace

// A Column value is used directly as an index into a row, so the ids of a row must keep the order
// of that enum: rows[1][kPlaces] is 1917, the places list of the second row.
const std::array<GEditMathConstantsDlg::Row, GEditMathConstantsDlg::kVisibleRows>& GEditMathConstantsDlg::GetRowControls()
{
    // Name, value, units, insert symbol, places, increment, editable, delete.
    static const std::array<Row, kVisibleRows> rows{{
        {1911, 1927, 1922, 2037, 1916, 1906, 1901, 1896},
        {1912, 1928, 1923, 2041, 1917, 1907, 1902, 1897},
        {1913, 1929, 1924, 2042, 1918, 1908, 1903, 1898},
        {1914, 1930, 1925, 2043, 1919, 1909, 1904, 1899},
        {1915, 1931, 1926, 2044, 1920, 1910, 1905, 1900},
    }};
    return rows;
}

void GEditMathConstantsDlg::Initialize(GXPlatformWindow* window, std::vector<SMathConstant>* constants)
{
    mPlatformDialog = window;
    mConstants = constants;
    if (!GUtils::Assert(mConstants != nullptr, __FILE__, "GEditMathConstantsDlg::Initialize", __LINE__))
        return;
    mFirstVisible = 0;
    mRows = GetRowControls();
    UpdateScrollBar();
    GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, 0);
    std::vector<std::wstring> places;
    // Entry n holds the text of n, so a position in the list is itself the number of places, from
    // 0 to 9. ShowRows and ReadRows pass it on without conversion.
    for (unsigned n = 0; n <= 9; ++n)
        places.push_back(GTextUtils::ConvertUnsignedToString(n));
    for (const Row& row : mRows)
        GDialogs::OSSetListContents(mPlatformDialog, row[kPlaces], places, std::wstring(), -1, true);
    ShowRows();
}

void GEditMathConstantsDlg::UpdateScrollBar()
{
    if (!mConstants)
        return;
    const int count = static_cast<int>(mConstants->size());
    if (count > kVisibleRows)
    {
        // The range covers the constants and the page is the five visible rows. With 7 constants
        // it is 0 to 6, and the last useful position is 2, where rows show constants 2 to 6.
        GDialogs::OSSetScrollRange(mPlatformDialog, kScrollBarID, 0, count - 1, kVisibleRows);
        GDialogs::OSShowControl(mPlatformDialog, kScrollBarID, true);
    }
    else
        GDialogs::OSShowControl(mPlatformDialog, kScrollBarID, false);
}

// The pointer leads into the vector itself, so it must not be kept across OnAdd or OnDelete, which
// can move the elements.
SMathConstant* GEditMathConstantsDlg::ConstantOfRow(int row)
{
    if (!mConstants || row < 0 || row >= kVisibleRows)
        return nullptr;
    const std::size_t index = static_cast<std::size_t>(mFirstVisible + row);
    return index < mConstants->size() ? &(*mConstants)[index] : nullptr;
}

// Pi is recognised by its place and its name together, the name being the text stored under
// ZUZI_PI. Putting another constant in front of it would make it deletable.
bool GEditMathConstantsDlg::IsDeletable(std::size_t index) const
{
    return !(index == 0 && mConstants && !mConstants->empty() && mConstants->front().name == Text(L"ZUZI_PI"));
}

void GEditMathConstantsDlg::ShowRows()
{
    for (int r = 0; r < kVisibleRows; ++r)
    {
        const Row& row = mRows[static_cast<std::size_t>(r)];
        const SMathConstant* constant = ConstantOfRow(r);
        const bool inUse = constant != nullptr;
        const bool deletable = inUse && IsDeletable(static_cast<std::size_t>(mFirstVisible + r));
        if (constant)
        {
            GDialogs::OSSetControlText(mPlatformDialog, row[kName], constant->name);
            GDialogs::OSSetControlText(mPlatformDialog, row[kValue], Decimals(constant->value, constant->places));
            GDialogs::OSSetControlText(mPlatformDialog, row[kIncrement],
                                       Decimals(constant->increment, constant->places));
            GDialogs::OSSetControlText(mPlatformDialog, row[kUnits], constant->units);
            GDialogs::OSSetCurSel(mPlatformDialog, row[kPlaces], constant->places, true);
            GDialogs::OSSetButtonChecked(mPlatformDialog, row[kEditable], constant->editable);
        }
        for (const Column column : {kName, kValue, kUnits, kSymbolButton, kPlaces, kIncrement})
            GDialogs::OSShowControl(mPlatformDialog, row[column], inUse);
        GDialogs::OSShowControl(mPlatformDialog, row[kEditable], deletable);
        GDialogs::OSShowControl(mPlatformDialog, row[kDelete], deletable);

        // An empty row is never deletable, so the test stops before a null constant is read. Pi is
        // not deletable either, which keeps its name, value and increment locked whatever its
        // editable flag says.
        const bool editable = deletable && constant->editable;
        const bool unitsEditable = editable && constant->unitsEditable;
        for (const Column column : {kName, kValue, kIncrement})
            GDialogs::OSEnableControl(mPlatformDialog, row[column], editable);
        for (const Column column : {kUnits, kSymbolButton})
            GDialogs::OSEnableControl(mPlatformDialog, row[column], unitsEditable);
        // The number of places can be changed for pi and for locked constants too, since it alters
        // how the numbers are shown.
        GDialogs::OSEnableControl(mPlatformDialog, row[kPlaces], inUse);
        GDialogs::OSEnableControl(mPlatformDialog, row[kEditable], deletable);
        GDialogs::OSEnableControl(mPlatformDialog, row[kDelete], deletable);
    }
}

// Stores the visible rows in the list, except for the value. That field shows the number at the
// row's places, so reading it back could turn 3.14159 into 3.14 at two places; OnValueChange
// stores a value when the user types one.
void GEditMathConstantsDlg::ReadRows()
{
    for (int r = 0; r < kVisibleRows; ++r)
    {
        SMathConstant* constant = ConstantOfRow(r);
        if (!constant)
            continue;
        const Row& row = mRows[static_cast<std::size_t>(r)];
        GDialogs::OSGetControlText(mPlatformDialog, row[kName], &constant->name);
        GDialogs::OSGetControlText(mPlatformDialog, row[kUnits], &constant->units);
        int places = constant->places;
        GDialogs::OSGetCurSel(mPlatformDialog, row[kPlaces], &places, true);
        // A negative position means that no entry is chosen, and the constant keeps its places.
        if (places >= 0)
            constant->places = places;
        std::wstring increment;
        // A result that is not finite is stored as well, so that OnOK can find it and refuse.
        // OnIncrementChange differs: it keeps the last finite number while the user types.
        if (GDialogs::OSGetControlText(mPlatformDialog, row[kIncrement], &increment))
            constant->increment = GTextUtils::ConvertStringToNumber(increment);
        // The pi row has no box: its flag stays.
        if (IsDeletable(static_cast<std::size_t>(mFirstVisible + r)))
            GDialogs::OSIsButtonChecked(mPlatformDialog, row[kEditable], &constant->editable);
    }
}

bool GEditMathConstantsDlg::FocusedText(int row, Column column, std::wstring* text)
{
    if (row < 0 || row >= kVisibleRows)
        return false;
    const int id = mRows[static_cast<std::size_t>(row)][column];
    bool focused = false;
    if (!GDialogs::OSIsFocused(mPlatformDialog, id, &focused) || !focused)
        return false;
    return GDialogs::OSGetControlText(mPlatformDialog, id, text);
}

void GEditMathConstantsDlg::OnNameChange(int row)
{
    std::wstring text;
    if (SMathConstant* constant = ConstantOfRow(row); constant && FocusedText(row, kName, &text))
        constant->name = text;
}

void GEditMathConstantsDlg::OnUnitsChange(int row)
{
    std::wstring text;
    if (SMathConstant* constant = ConstantOfRow(row); constant && FocusedText(row, kUnits, &text))
        constant->units = text;
}

// A text that does not convert to a finite number leaves the earlier value in place.
void GEditMathConstantsDlg::OnValueChange(int row)
{
    std::wstring text;
    if (SMathConstant* constant = ConstantOfRow(row); constant && FocusedText(row, kValue, &text))
        if (const double value = GTextUtils::ConvertStringToNumber(text); std::isfinite(value))
            constant->value = value;
}

void GEditMathConstantsDlg::OnIncrementChange(int row)
{
    std::wstring text;
    if (SMathConstant* constant = ConstantOfRow(row); constant && FocusedText(row, kIncrement, &text))
        if (const double increment = GTextUtils::ConvertStringToNumber(text); std::isfinite(increment))
            constant->increment = increment;
}

// The row number is not needed, because the visible rows are all read and written again. Reading
// first matters: ShowRows selects the entry held in the list and would otherwise undo the user's
// choice.
void GEditMathConstantsDlg::OnPlaces(int)
{
    ReadRows();
    ShowRows();
}

// The flag is the one thing to fetch here, as the other controls have their own change handlers.
// ShowRows then locks or unlocks the fields of the row.
void GEditMathConstantsDlg::OnEditable(int row)
{
    SMathConstant* constant = ConstantOfRow(row);
    if (!constant)
        return;
    GDialogs::OSIsButtonChecked(mPlatformDialog, mRows[static_cast<std::size_t>(row)][kEditable],
                                &constant->editable);
    ShowRows();
}

void GEditMathConstantsDlg::OnScroll()
{
    if (!mConstants)
        return;
    // Must come before mFirstVisible changes, or the texts on screen would be stored in the
    // constants of the new position.
    ReadRows();
    int position = mFirstVisible;
    GDialogs::OSGetScrollPosition(mPlatformDialog, kScrollBarID, &position);
    mFirstVisible = std::max(position, 0);
    ShowRows();
}

void GEditMathConstantsDlg::OnAdd()
{
    if (!mConstants)
        return;
    ReadRows();
    mConstants->push_back(SMathConstant());
    const int count = static_cast<int>(mConstants->size());
    // Moves the view so that the new constant, at the end of the list, lands in the last row.
    // Going from 5 to 6 constants with the top row at 0 gives 6 > 5, so mFirstVisible becomes 1
    // and row 4 shows index 5. Up to five constants fit without moving.
    if (count + mFirstVisible > kVisibleRows)
    {
        mFirstVisible = count - kVisibleRows;
        UpdateScrollBar();
        int minimum = 0;
        int maximum = 0;
        GDialogs::OSGetScrollRange(mPlatformDialog, kScrollBarID, &minimum, &maximum, nullptr);
        GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, maximum);
    }
    ShowRows();
    // With 3 constants and no scrolling this is row 2, the new one, whose name gets the focus.
    const int row = count - mFirstVisible - 1;
    if (row >= 0 && row < kVisibleRows)
        GDialogs::OSSetFocus(mPlatformDialog, mRows[static_cast<std::size_t>(row)][kName]);
}

void GEditMathConstantsDlg::OnDelete(int row)
{
    if (!mConstants || !ConstantOfRow(row))
        return;
    // Edits in the other rows are saved before the erase, which shifts the later constants up by
    // one row.
    ReadRows();
    mConstants->erase(mConstants->begin() + mFirstVisible + row);
    const int count = static_cast<int>(mConstants->size());
    // Moves the view up by one when the deletion would leave the last row empty. With 7 constants
    // and the top row at 2, deleting one leaves 6 < 7, so the top row becomes 1 and the rows show
    // constants 1 to 5.
    if (mFirstVisible != 0 && count < mFirstVisible + kVisibleRows)
    {
        --mFirstVisible;
        UpdateScrollBar();
        int minimum = 0;
        int maximum = 0;
        GDialogs::OSGetScrollRange(mPlatformDialog, kScrollBarID, &minimum, &maximum, nullptr);
        GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, maximum);
    }
    else
        UpdateScrollBar();
    ShowRows();
}

// "a_1" and "z1a" pass; "_a", "1a", "z" and "z12" do not. An empty name is refused first, so
// front() is not called on an empty string.
bool GEditMathConstantsDlg::IsValidConstantName(const std::wstring& name)
{
    if (name.empty() || !std::iswalpha(static_cast<std::wint_t>(name.front())))
        return false;
    bool letterAfterFirst = false;
    for (std::size_t i = 1; i < name.size(); ++i)
    {
        const auto c = static_cast<std::wint_t>(name[i]);
        if (std::iswalpha(c))
            letterAfterFirst = true;
        else if (!std::iswdigit(c) && name[i] != L'_')
            return false;
    }
    // z followed by digits alone would read as a column reference.
    return name.front() != L'z' || letterAfterFirst;
}

bool GEditMathConstantsDlg::OnOK()
{
    if (!mConstants)
        return false;
    ReadRows();
    int failing = -1;
    // Stops at the first constant that fails, so one press of OK shows one message. The empty name
    // is tested before the general name check, which would refuse it too, so that it gets its own
    // message.
    for (std::size_t i = 0; i < mConstants->size() && failing < 0; ++i)
    {
        const SMathConstant& constant = (*mConstants)[i];
        if (constant.name.empty())
            GUtils::MessageBoxW(Text(L"ZUZI_CONSTANT_NAME_CANNOT_BE_EMPTY"));
        else if (!IsValidConstantName(constant.name))
            GUtils::MessageBoxW(
                GTextUtils::ReplaceAll(Text(L"ZUZI_CONSTANT_NAME_BAD"), Text(L"ZUZI_CONSTANT_NAME_BAD_SUB"), constant.name));
        else if (!std::isfinite(constant.value))
            GUtils::MessageBoxW(Text(L"ZUZI_CONSTANT_VALUE_BAD"));
        else if (!std::isfinite(constant.increment) || constant.increment <= 0)
            GUtils::MessageBoxW(Text(L"ZUZI_CONSTANT_INCREMENT_BAD"));
        else
        {
            // Comparing with later constants is enough, as the earlier ones have been compared
            // with this one already. For the names a, b, a the first pass sets failing to 2, so
            // the later duplicate is the one shown to the user, and the continue below then ends
            // the outer loop through its condition.
            for (std::size_t later = i + 1; later < mConstants->size(); ++later)
                if ((*mConstants)[later].name == constant.name)
                {
                    GUtils::MessageBoxW(GTextUtils::ReplaceAll(Text(L"ZUZI_CONSTANT_DUPLICATE_NAME"),
                                                               Text(L"ZUZI_CONSTANT_DUPLICATE_NAME_SUB"),
                                                               constant.name));
                    failing = static_cast<int>(later);
                    break;
                }
            continue;
        }
        failing = static_cast<int>(i);
    }
    if (failing < 0)
        return true;

    if (failing < mFirstVisible || failing >= mFirstVisible + kVisibleRows)
    {
        // Brought into view as high as the scroll bar can reach, so that the
        // rows below it stay filled and the bar shows where they stand.
        const int count = static_cast<int>(mConstants->size());
        // With 8 constants and failing at 7, the top row becomes min(7, 3) = 3 and the constant
        // appears in row 4. The row index computed from failing below therefore stays within 0 to
        // 4.
        mFirstVisible = std::max(0, std::min(failing, count - kVisibleRows));
        GDialogs::OSSetScrollPosition(mPlatformDialog, kScrollBarID, mFirstVisible);
        ShowRows();
    }
    // The name field of a locked constant is disabled, so it is not given the focus. For other
    // constants the name is selected whichever check failed.
    if ((*mConstants)[static_cast<std::size_t>(failing)].editable)
    {
        const int id = mRows[static_cast<std::size_t>(failing - mFirstVisible)][kName];
        GDialogs::OSSetEditSelection(mPlatformDialog, id, 0, -1);
        GDialogs::OSSetFocus(mPlatformDialog, id);
    }
    return false;
}

void GEditMathConstantsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
