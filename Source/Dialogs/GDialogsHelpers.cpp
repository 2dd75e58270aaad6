// The helpers many dialogs share: the colour combo with its button, the
// math-constants combo, the precision combo, lists from runs of the string
// table, numeric filtering of edits, symbol insertion and radio groups. They
// reach the controls only through the bridge.
#include "GDialogs.h"

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXColor.h"
#include "SMathConstant.h"

#include <climits>

namespace
{
// The short colour layout: Custom, then black, dark grey, light grey, grey
// and white.
constexpr int kShortColors[] = {-1, 46, 44, 42, 43, 41};
// Must equal the number of entries in kShortColors: the search in SetColorComboSelection and the
// range check in HandleColorComboChange both use it as the bound of that array.
constexpr int kShortCount = 6;
constexpr int kDarkGray = 44;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The row order made here is a contract with SetColorComboSelection and HandleColorComboChange,
// which turn rows into colours by arithmetic. The full layout has Custom just before standard
// colour 0, and Transparent before Custom when asked for. The short layout ignores
// withTransparent.
std::vector<int> ColorLayout(bool withTransparent, bool shortList)
{
    if (shortList)
        return std::vector<int>(std::begin(kShortColors), std::end(kShortColors));
    std::vector<int> indices;
    for (int index = withTransparent ? GXColor::kTransparentColor : GXColor::kCustomColor;
         index < GXColor::kStandardColorCount; ++index)
        indices.push_back(index);
    return indices;
}

void ShowStandardColor(GXPlatformWindow* window, int buttonID, int index)
{
    GDialogs::OSSetColorButtonColor(window, buttonID, GXColor::GetStandardColor(index));
}

// Fills a template from the string table by replacing its placeholders. A constant without units
// takes a separate template, so no gap or empty bracket has to be trimmed afterwards.
std::wstring ConstantDisplayText(const SMathConstant& constant)
{
    std::wstring text =
        Text(constant.units.empty() ? L"ZUZI_CONSTANT_DISPLAY" : L"ZUZI_CONSTANT_DISPLAY_WITH_UNITS");
    text = GTextUtils::ReplaceAll(text, Text(L"ZUZI_CONSTANT_DISPLAY_NAME_SUB"), constant.name);
    text = GTextUtils::ReplaceAll(
        text, Text(L"ZUZI_CONSTANT_DISPLAY_VALUE_SUB"),
        GTextUtils::ConvertNumberToPrecisionString(constant.value, constant.places, true));
    return GTextUtils::ReplaceAll(text, Text(L"ZUZI_CONSTANT_DISPLAY_UNITS_SUB"), constant.units);
}

// Without a brain or an open document the list is empty, so callers can loop over it without a
// check of their own.
std::vector<SMathConstant> DocumentConstants()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    return document ? document->GetMathConstants() : std::vector<SMathConstant>();
}

bool IsOneOf(wchar_t character, const std::wstring& set)
{
    return set.find(character) != std::wstring::npos;
}
} // namespace

// --- Colour combo ---

void GDialogs::FillColorCombo(GXPlatformWindow* window, int comboID, bool withTransparent, bool shortList)
{
    OSSetColorComboContents(window, comboID, ColorLayout(withTransparent, shortList));
}

// Finds the row of a colour, the reverse of HandleColorComboChange. The first match wins, and a
// colour that matches none falls back to the Custom row. Standard colour 42 gives row 3 in the
// short layout, row 43 in the full one and row 44 when Transparent leads it.
void GDialogs::SetColorComboSelection(GXPlatformWindow* window, int comboID, const GXColor& color,
                                      bool withTransparent, bool shortList)
{
    int position = 0;
    if (shortList)
    {
        // Starts at 1 because row 0 is Custom, whose entry -1 is no standard colour to compare
        // with.
        for (int i = 1; i < kShortCount && position == 0; ++i)
            if (GXColor::GetStandardColor(kShortColors[i]) == color)
                position = i;
    }
    else
    {
        for (int j = 0; j < GXColor::kStandardColorCount && position == 0; ++j)
            if (GXColor::GetStandardColor(j) == color)
                position = j + 1;
        // Transparent pushes every row down by one, the Custom fallback included, which moves from
        // 0 to 1. Row 0 is therefore never selected here when withTransparent is set in the full
        // layout.
        if (withTransparent)
            ++position;
    }
    OSSetCurSel(window, comboID, position, true);
}

// Brings the button in line with the row the user picked. The flags must be the ones the combo was
// filled with, or the row is read as another colour.
void GDialogs::HandleColorComboChange(GXPlatformWindow* window, int comboID, int buttonID,
                                      bool withTransparent, bool shortList)
{
    // Stays -1 if the bridge has no selection to report, and then no branch below does anything.
    int selected = -1;
    OSGetCurSel(window, comboID, &selected, true);
    if (shortList)
    {
        if (selected == 0)
            ChooseCustomColor(window, comboID, buttonID, withTransparent, shortList);
        else if (selected > 0 && selected < kShortCount)
            ShowStandardColor(window, buttonID, kShortColors[selected]);
        return;
    }
    if (withTransparent && selected == 0)
    {
        // Transparent shows as dark grey.
        ShowStandardColor(window, buttonID, kDarkGray);
        return;
    }
    // Takes off the leading rows. With Transparent, row 1 becomes -1, which is Custom, and row 2
    // becomes standard colour 0; without it, the same two results come from rows 0 and 1.
    const int index = selected - (withTransparent ? 2 : 1);
    if (selected >= 0 && index >= 0 && index < GXColor::kStandardColorCount)
        ShowStandardColor(window, buttonID, index);
    else if (selected >= 0 && index == GXColor::kCustomColor)
        ChooseCustomColor(window, comboID, buttonID, withTransparent, shortList);
}

void GDialogs::ChooseCustomColor(GXPlatformWindow* window, int comboID, int buttonID, bool withTransparent,
                                 bool shortList)
{
    GXColor color(0, 0, 0, 0xFFFF, GXColor::kCustomColor);
    // On cancel neither the button nor the combo is touched, so the button keeps the colour it
    // had.
    if (!OSChooseColor(&color))
        return;
    OSSetColorButtonColor(window, buttonID, color);
    // The combo is set again from the colour itself, so a picked colour that equals a standard one
    // moves the selection from Custom to that colour's row.
    SetColorComboSelection(window, comboID, color, withTransparent, shortList);
}

// The colour is read from the button, which also holds custom colours the combo has no row for;
// the combo tells just whether Transparent is chosen. Pass transparent only for a combo filled
// with that row, since in the other layouts row 0 is Custom.
bool GDialogs::GetColor(GXPlatformWindow* window, int comboID, int buttonID, GXColor* color,
                        bool* transparent)
{
    if (!GUtils::Assert(color != nullptr, __FILE__, "GDialogs::GetColor", __LINE__))
        return false;
    const bool found = OSGetColorButtonColor(window, buttonID, color);
    if (transparent)
    {
        // INT_MIN marks a combo that gave no answer. It has to differ from -1, which can stand for
        // no selection and sets the flag to false.
        int selected = INT_MIN;
        OSGetCurSel(window, comboID, &selected, true);
        // A missing combo leaves the answer as it was.
        if (selected != INT_MIN)
            *transparent = selected == 0;
    }
    return found;
}

// --- Math constants ---

int GDialogs::GetMathConstantStrings(std::vector<std::wstring>* texts, const std::wstring& name)
{
    if (!GUtils::Assert(texts != nullptr, __FILE__, "GDialogs::GetMathConstantStrings", __LINE__))
        return -1;
    // Taken before the loop, as the size grows with each text added.
    const int before = static_cast<int>(texts->size());
    const std::vector<SMathConstant> constants = DocumentConstants();
    int found = -1;
    for (std::size_t i = 0; i < constants.size(); ++i)
    {
        texts->push_back(ConstantDisplayText(constants[i]));
        if (found < 0 && constants[i].name == name)
            found = before + static_cast<int>(i);
    }
    return found;
}

// Lists the document's constants with the unsaved edit in place of the stored one of the same
// name. The answer is a position among the document's constants, which is also the row in texts
// when texts came in empty.
int GDialogs::GetMathConstantStrings(std::vector<std::wstring>* texts, const SMathConstant& constant)
{
    if (!GUtils::Assert(texts != nullptr, __FILE__, "GDialogs::GetMathConstantStrings", __LINE__))
        return -1;
    const std::vector<SMathConstant> constants = DocumentConstants();
    int found = -1;
    for (std::size_t i = 0; i < constants.size(); ++i)
    {
        // The constant being edited shows as the record has it.
        const bool edited = constants[i].name == constant.name;
        texts->push_back(ConstantDisplayText(edited ? constant : constants[i]));
        if (edited && found < 0)
            found = static_cast<int>(i);
    }
    return found;
}

// Lets the user edit the document's constants, then rebuilds the combo and the value field. The
// rebuild runs after a cancel too, because the edit entry that opened the dialog may still be the
// combo's selection.
void GDialogs::BrowseConstants(GXPlatformWindow* window, int comboID, int valueEditID,
                               const std::wstring& name)
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!GUtils::Assert(brain != nullptr && document != nullptr, __FILE__, "GDialogs::BrowseConstants",
                        __LINE__))
        return;

    // The dialog works on a copy, so a cancel leaves the document as it was.
    std::vector<SMathConstant> edited = document->GetMathConstants();
    if (DoEditMathConstantsDlg(&edited))
    {
        // Recorded before SetMathConstants, while the document still holds the old constants.
        brain->RecordComboUndo(Text(L"ZUZI_MATH_CONSTANTS_CHANGED"), true, false);
        // The old list is copied before it is replaced and goes out with the message, by which
        // time the document already has the new one. The pointer is to a local, so a receiver must
        // not keep it.
        std::vector<SMathConstant> previous = document->GetMathConstants();
        document->SetMathConstants(edited);
        GMessenger::SendMessage(Msg::kMathConstantsChanged, &previous);
    }

    std::vector<std::wstring> texts;
    const int found = GetMathConstantStrings(&texts, name);
    texts.push_back(Text(L"ZUZI_EDIT_CONSTANTS_COMBO"));
    // A name that was deleted or renamed in the dialog falls back to the first row.
    const int selected = found < 0 ? 0 : found;
    OSSetUnicodeComboContents(window, comboID, texts, std::wstring(), selected, true);

    // Without any constant the combo holds only the edit entry, and there is
    // no value to show.
    const std::vector<SMathConstant> constants = document->GetMathConstants();
    // The edit entry comes last, so its row equals the number of constants. With none, row 0 is
    // that entry and must not be used as an index.
    if (static_cast<std::size_t>(selected) >= constants.size())
    {
        OSSetControlText(window, valueEditID, std::wstring());
        return;
    }
    const SMathConstant& shown = constants[static_cast<std::size_t>(selected)];
    OSSetControlText(window, valueEditID,
                     GTextUtils::ConvertNumberToString(shown.value, shown.places, 0, true));
}

// --- Precision and string-table lists ---

void GDialogs::FillPrecisionCombo(GXPlatformWindow* window, int comboID, const std::wstring& currentText,
                                  bool allowAutomatic, bool keepSelection, bool allowZero)
{
    const wchar_t* firstKey = allowAutomatic ? L"ZUZI_AUTOMATIC" : L"ZUZI_0";
    std::wstring current = currentText;
    if (!allowZero)
    {
        firstKey = L"ZUZI_1";
        // Both texts are missing from a list that starts at 1, so the selection moves to its first
        // entry.
        if (current == Text(L"ZUZI_AUTOMATIC") || current == Text(L"ZUZI_0"))
            current = Text(L"ZUZI_1");
    }
    const unsigned first = GTextUtils::GetStringIndexByKey(firstKey);
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_MAX_PRECISION");
    std::vector<std::wstring> texts;
    // The last entry is included, unlike in SetListContentsFromStringTable, where end is one past
    // the last.
    for (unsigned index = first; index <= last; ++index)
        texts.push_back(GTextUtils::GetStringByIndex(index));
    OSSetListContents(window, comboID, texts, current, -1, true);
    if (!keepSelection)
        OSSetCurSel(window, comboID, -1, true);
}

void GDialogs::SetListContentsFromStringTable(GXPlatformWindow* window, int controlID, unsigned first,
                                              unsigned end, const std::wstring& selectionText,
                                              int selectionIndex, bool isCombo)
{
    std::vector<std::wstring> texts;
    for (unsigned index = first; index < end; ++index)
        texts.push_back(GTextUtils::GetStringByIndex(index));
    OSSetListContents(window, controlID, texts, selectionText, selectionIndex, isCombo);
}

// --- Numeric edits ---

int GDialogs::FindInvalidNumericCharacter(const std::wstring& text, bool allowExponent)
{
    const GPreferences* prefs = GetAppPrefs();
    const wchar_t point = prefs ? prefs->GetDecimalSeparator() : L'.';
    // Without an exponent the minus is refused in this first pass, while a plus gets through and
    // is refused by the sign check below, which wants an exponent letter before it.
    const std::wstring allowed =
        (allowExponent ? std::wstring(L"0123456789Ee-+") : std::wstring(L"0123456789+")) + point;
    const std::wstring beforeMark = std::wstring(L"eE+-") + point;
    constexpr auto npos = std::wstring::npos;

    for (std::size_t i = 0; i < text.size(); ++i)
        if (!IsOneOf(text[i], allowed))
            return static_cast<int>(i);

    // An exponent letter: not first, not after a point, letter or sign, and
    // only one of them.
    std::size_t exponent = npos;
    // E is looked for before e, so of the two in "1e5E2" it is the e at position 1 that is
    // reported.
    for (const wchar_t letter : {L'E', L'e'})
    {
        const std::size_t first = text.find(letter);
        if (first == npos)
            continue;
        // An E was taken: no e may follow anywhere.
        if (exponent != npos)
            return static_cast<int>(first);
        if (first == 0 || IsOneOf(text[first - 1], beforeMark))
            return static_cast<int>(first);
        if (text.find(letter, first + 1) != npos)
            return static_cast<int>(text.rfind(letter));
        exponent = first;
    }

    // One decimal point, before any exponent and not after another mark.
    if (const std::size_t first = text.find(point); first != npos)
    {
        if (exponent != npos && exponent < first)
            return static_cast<int>(first);
        if (first != 0 && IsOneOf(text[first - 1], beforeMark))
            return static_cast<int>(first);
        // With "1.2.3" the last point, at 3, is reported and the first one stays.
        if (text.find(point, first + 1) != npos)
            return static_cast<int>(text.rfind(point));
    }

    // One sign, only right after the exponent letter.
    bool signTaken = false;
    for (const wchar_t sign : {L'-', L'+'})
    {
        const std::size_t first = text.find(sign);
        if (first == npos)
            continue;
        if (signTaken)
            return static_cast<int>(first);
        // A leading sign is refused as well: "-5" gives 0 even with allowExponent.
        if (first == 0 || (text[first - 1] != L'e' && text[first - 1] != L'E'))
            return static_cast<int>(first);
        if (text.find(sign, first + 1) != npos)
            return static_cast<int>(text.rfind(sign));
        signTaken = true;
    }
    return -1;
}

// True means the edit was changed. One call takes out one character, so pasted text with several
// bad ones needs further calls: "1a2b" becomes "12b" with the caret at 1. The text in filtered is
// the one now in the edit.
bool GDialogs::FilterNumericEditText(GXPlatformWindow* window, int editID, const std::wstring& text,
                                     std::wstring* filtered, bool allowExponent)
{
    const int position = FindInvalidNumericCharacter(text, allowExponent);
    if (position < 0)
    {
        if (filtered)
            *filtered = text;
        return false;
    }
    std::wstring kept = text;
    kept.erase(static_cast<std::size_t>(position), 1);
    OSSetControlText(window, editID, kept);
    // Set after the text, because the position refers to the shortened text; the caret lands where
    // the removed character stood.
    OSSetEditSelection(window, editID, position, position);
    if (filtered)
        *filtered = kept;
    return true;
}

// --- Insert symbol ---

void GDialogs::ShowInsertSymbolMenu(GXPlatformWindow* window, int firstCommandID, int x, int y, int unused)
{
    const unsigned from = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY01");
    const unsigned to = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY_LAST");
    std::vector<std::wstring> texts;
    // The LAST key is an end mark and is not shown. Row 0 of the menu matches symbolIndex 0 in
    // InsertSymbol.
    for (unsigned index = from; index < to; ++index)
        texts.push_back(GTextUtils::GetStringByIndex(index));
    OSShowSimplePopupMenu(window, firstCommandID, texts, x, y, unused);
}

void GDialogs::InsertSymbol(GXPlatformWindow* window, int editID, int symbolIndex)
{
    // Only the entries the menu offers have a symbol.
    const unsigned entries = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY_LAST") -
                             GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY01");
    if (symbolIndex < 0 || static_cast<unsigned>(symbolIndex) >= entries)
        return;
    // The symbols are a second run of the string table, which must keep the same order and length
    // as the display run, as the menu row is used as the offset into both.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL01");
    const std::wstring symbol = GTextUtils::GetStringByIndex(first + static_cast<unsigned>(symbolIndex));
    OSSetFocus(window, editID);
    InsertTextAtSelection(window, editID, symbol);
    // Must follow the insertion, which leaves the caret right behind the new symbol.
    OSApplyUnicodeFontBeforeCaret(window, editID);
}

// Replaces the selection, or inserts at the caret when start equals end. The selection is read
// first because the caret is worked out from its old start: three characters put over the range 4
// to 9 leave it at 7.
void GDialogs::InsertTextAtSelection(GXPlatformWindow* window, int editID, const std::wstring& text)
{
    int start = 0;
    int end = 0;
    if (!OSGetEditSelection(window, editID, &start, &end))
        return;
    OSReplaceEditSelection(window, editID, text);
    const int caret = start + static_cast<int>(text.size());
    OSSetEditSelection(window, editID, caret, caret);
}

// --- Radio groups ---

void GDialogs::SetRadioGroup(GXPlatformWindow* window, const std::vector<int>& group, int chosenID)
{
    for (const int id : group)
        OSSetButtonChecked(window, id, id == chosenID);
}

void GDialogs::ShowProblemOnPage(GXPlatformWindow* sheet, int pageIndex, GXPlatformWindow* page, int controlID,
                                 bool selectText)
{
    // The page is brought to the front before its control gets the selection and the focus. A
    // dialog without pages passes a null sheet and skips this step.
    if (sheet)
        OSSetActivePageIndex(sheet, pageIndex);
    if (selectText)
        OSSetEditSelection(page, controlID, 0, -1);
    OSSetFocus(page, controlID);
}
