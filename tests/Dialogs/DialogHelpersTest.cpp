// The helpers that many dialogs share, on real controls: the colour combo
// and its button, numeric filtering, the precision combo, lists from the
// string table, the math-constants combo and symbol insertion.
#include "BrainFixture.h"
#include "CColorButton.h"
#include "CColorComboBox.h"
#include "CUnicodeStringsComboBox.h"
#include "CWinDialogTemplate.h"
#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "PlainDialog.h"
#include "SMathConstant.h"
#include "ScopedCommaUser.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Kind = CWinDialogTemplate::Kind;

// Helpers find a control by its number, so these values must stay distinct. 999 must stay unused
// too, because the colour tests pass it as the ID of a control that does not exist.
enum : int
{
    kComboID = 200,
    kButtonID = 201,
    kEditID = 202,
    kListID = 203,
    kConstantsID = 204
};

// Expected texts are read from the string table by key, so the tests hold whatever wording the
// table carries.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A dialog window from a test template with the controls the helpers use.
class HelperWindow : public PlainDialog
{
public:
    HelperWindow() : PlainDialog(9005, nullptr, true)
    {
        // The template builds only the edit field and the list box. The combos and the colour
        // button are created by hand below with this window as their Qt parent, which deletes them
        // with it.
        CWinDialogTemplate controls;
        controls.width = 200;
        controls.height = 100;
        controls.controls = {
            {kEditID, Kind::Edit, L"", 5, 5, 80, 12},
            {kListID, Kind::ListBox, L"", 5, 20, 80, 60},
        };
        controls.Build(this, nullptr);
        // A control made by hand has to be given its ID here, since the helpers are handed only
        // the window and a number.
        SetControlID(new CColorComboBox(this), kComboID);
        SetControlID(new CColorButton(this), kButtonID);
        SetControlID(new CUnicodeStringsComboBox(this), kConstantsID);
    }
    // The cast gives null when the control is not a QComboBox. The tests use the result unchecked,
    // so they must pass the ID of a combo.
    QComboBox* Combo(int id) const { return qobject_cast<QComboBox*>(GetDlgItem(id)); }
    QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(GetDlgItem(kEditID)); }
    // Reads the colour back through GDialogs instead of the widget. The helper's result is
    // ignored, so if it wrote nothing the caller would get a default GXColor.
    GXColor ButtonColor()
    {
        GXColor color;
        GDialogs::OSGetColorButtonColor(this, kButtonID, &color);
        return color;
    }
};

// A brain that keeps the lists that message 613 carries.
class RecordingBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    int Message(int message, void* data) override
    {
        // The data pointer is untyped, and only for message 613 is it taken as a list of
        // constants. The list is copied before the base class handles the message, so later
        // changes to the sender's list cannot alter the record.
        if (message == 613 && data)
            announced.push_back(*static_cast<std::vector<SMathConstant>*>(data));
        // Each message still goes to the base class, so recording does not replace the normal
        // handling.
        return GApplicationBrain::Message(message, data);
    }
    // One list for each message 613 that carried data, in order of arrival. Its size therefore
    // tells how often a change was announced.
    std::vector<std::vector<SMathConstant>> announced;
};

// The standard colours and the preferences come with the brain.
class DialogHelpers : public BrainFixture
{
protected:
    // Members are initialised in the order of their declaration, so the brain exists before the
    // window and its controls are built. Keep mBrain declared ahead of mWindow.
    DialogHelpers() : mBrain(MakeBrainOf<RecordingBrain>()) { mWindow.show(); }
    ~DialogHelpers() override { mWindow.hide(); }

    // A reference, so this class does not delete the brain. mWindow is destroyed before the base
    // fixture's destructor runs.
    RecordingBrain& mBrain;
    HelperWindow mWindow;
};

// ---------------------------------------------------------------- colours

struct Layout
{
    bool withTransparent;
    bool shortList;
    // Counts all entries, including Custom and, where offered, Transparent. It also labels the
    // layout in failure traces.
    int entries;
    // The entry of standard colour 44 (dark grey).
    int darkGray;
};

// The full list puts Custom ahead of the colours, so colour 44 is at 44 + 1 = 45. Transparent
// ahead of that moves it to 44 + 2 = 46 and the count from 48 to 49. The short list has its own
// order, with dark grey at 2.
constexpr Layout kLayouts[] = {{false, true, 6, 2}, {false, false, 48, 45}, {true, false, 49, 46}};

TEST_F(DialogHelpers, TheColourComboSelectsTheEntryOfAStandardColourElseCustom)
{
    for (const Layout& layout : kLayouts)
    {
        SCOPED_TRACE(layout.entries);
        // The same combo is refilled for each layout, so the exact count below also proves that
        // filling drops the earlier entries.
        GDialogs::FillColorCombo(&mWindow, kComboID, layout.withTransparent, layout.shortList);
        QComboBox* combo = mWindow.Combo(kComboID);
        ASSERT_EQ(layout.entries, combo->count());
        // Filling selects nothing by itself; a dialog has to set the selection afterwards.
        EXPECT_EQ(-1, combo->currentIndex());
        EXPECT_EQ(Key(layout.withTransparent ? L"ZUZI_TRANSPARENT" : L"ZUZI_CUSTOM"),
                  combo->itemText(0).toStdWString());

        GDialogs::SetColorComboSelection(&mWindow, kComboID, GXColor::GetStandardColor(44),
                                         layout.withTransparent, layout.shortList);
        EXPECT_EQ(layout.darkGray, combo->currentIndex());
        // Not a standard colour: Custom, never Transparent.
        GDialogs::SetColorComboSelection(&mWindow, kComboID, GXColor(0x1234, 0x5678, 0x9ABC),
                                         layout.withTransparent, layout.shortList);
        // Custom comes directly after Transparent when that is offered, so it is at 1 there and at
        // 0 otherwise.
        EXPECT_EQ(layout.withTransparent ? 1 : 0, combo->currentIndex());
    }
    // The short list offers only its greys: red is Custom there.
    GDialogs::FillColorCombo(&mWindow, kComboID, true, true);
    // Both flags are set here, and the short list wins: the count stays 6 instead of growing to 7.
    EXPECT_EQ(6, mWindow.Combo(kComboID)->count()) << "never with Transparent";
    GDialogs::SetColorComboSelection(&mWindow, kComboID, GXColor::GetStandardColor(0), true, true);
    // Custom is at 0, which confirms that no Transparent entry was put before it even though the
    // flag was passed.
    EXPECT_EQ(0, mWindow.Combo(kComboID)->currentIndex());
}

TEST_F(DialogHelpers, PickingAnEntryShowsItsColourOnTheButton)
{
    for (const Layout& layout : kLayouts)
    {
        SCOPED_TRACE(layout.entries);
        GDialogs::FillColorCombo(&mWindow, kComboID, layout.withTransparent, layout.shortList);
        // The button starts with a different colour, so finding colour 44 afterwards proves that
        // the handler wrote it.
        GDialogs::OSSetColorButtonColor(&mWindow, kButtonID, GXColor::GetStandardColor(0));
        // The handler takes no index; it works from the combo's current one, so the selection must
        // be set before the call.
        mWindow.Combo(kComboID)->setCurrentIndex(layout.darkGray);
        GDialogs::HandleColorComboChange(&mWindow, kComboID, kButtonID, layout.withTransparent,
                                         layout.shortList);
        EXPECT_EQ(GXColor::GetStandardColor(44), mWindow.ButtonColor());
    }
    // Transparent shows dark grey; no selection changes nothing.
    GDialogs::FillColorCombo(&mWindow, kComboID, true, false);
    GDialogs::OSSetColorButtonColor(&mWindow, kButtonID, GXColor::GetStandardColor(0));
    mWindow.Combo(kComboID)->setCurrentIndex(-1);
    GDialogs::HandleColorComboChange(&mWindow, kComboID, kButtonID, true, false);
    EXPECT_EQ(GXColor::GetStandardColor(0), mWindow.ButtonColor());
    mWindow.Combo(kComboID)->setCurrentIndex(0);
    GDialogs::HandleColorComboChange(&mWindow, kComboID, kButtonID, true, false);
    EXPECT_EQ(GXColor::GetStandardColor(44), mWindow.ButtonColor());
    GXColor color;
    bool transparent = false;
    // Transparent and the dark grey entry both leave colour 44 on the button, so the colour cannot
    // tell them apart. The flag can, and it depends on the combo.
    EXPECT_TRUE(GDialogs::GetColor(&mWindow, kComboID, kButtonID, &color, &transparent));
    EXPECT_TRUE(transparent);
    EXPECT_EQ(GXColor::GetStandardColor(44), color);
}

TEST_F(DialogHelpers, CustomAsksForAColourFromBlackAndCancelLeavesTheButton)
{
    GDialogs::FillColorCombo(&mWindow, kComboID, true, false);
    // A colour other than black, so the check on the offered colour shows that the chooser does
    // not start from the button's colour.
    const GXColor before = GXColor::GetStandardColor(3);
    GDialogs::OSSetColorButtonColor(&mWindow, kButtonID, before);
    // Entry 1 is Custom in this layout, as Transparent takes 0.
    mWindow.Combo(kComboID)->setCurrentIndex(1);
    {
        std::vector<GXColor> offered;
        // The double stands in for the colour chooser while it is in scope. The inner block ends
        // it before the second one is installed for the same function.
        ScopedDialogDouble cancel(&GDialogs::OSChooseColor,
                                  [&](GXColor* color)
                                  {
                                      offered.push_back(*color);
                                      // False stands for Cancel, true for a confirmed choice.
                                      return false;
                                  });
        GDialogs::HandleColorComboChange(&mWindow, kComboID, kButtonID, true, false);
        ASSERT_EQ(1u, offered.size());
        EXPECT_EQ(GXColor(0, 0, 0), offered[0]);
        // Black is offered as a custom colour, not as an entry among the standard ones.
        EXPECT_EQ(GXColor::kCustomColor, offered[0].standardIndex);
        EXPECT_EQ(before, mWindow.ButtonColor());
        // After Cancel the combo stays on Custom although the button still shows its earlier
        // colour.
        EXPECT_EQ(1, mWindow.Combo(kComboID)->currentIndex());
    }
    // A colour chosen exactly as a standard one selects that entry.
    ScopedDialogDouble choose(&GDialogs::OSChooseColor,
                              [](GXColor* color)
                              {
                                  *color = GXColor::GetStandardColor(44);
                                  return true;
                              });
    GDialogs::ChooseCustomColor(&mWindow, kComboID, kButtonID, true, false);
    EXPECT_EQ(GXColor::GetStandardColor(44), mWindow.ButtonColor());
    // 44 + 2, because Custom and Transparent come first; the combo has moved off Custom.
    EXPECT_EQ(46, mWindow.Combo(kComboID)->currentIndex());
    // Starts as true so that the false expected below must have been written by GetColor.
    bool transparent = true;
    GXColor color;
    GDialogs::GetColor(&mWindow, kComboID, kButtonID, &color, &transparent);
    EXPECT_FALSE(transparent);
    // Without a combo the transparent answer stays as it was.
    transparent = true;
    // The button alone decides success: a missing combo still gives true, while a missing button
    // gives false. The flag argument may be left out.
    EXPECT_TRUE(GDialogs::GetColor(&mWindow, 999, kButtonID, &color, &transparent));
    EXPECT_TRUE(transparent);
    EXPECT_FALSE(GDialogs::GetColor(&mWindow, kComboID, 999, &color));
}

// ---------------------------------------------------------------- numeric text

TEST_F(DialogHelpers, TheFirstCharacterThatKeepsATextFromBeingANumberIsFound)
{
    const struct
    {
        std::wstring text;
        // Zero-based index of the first character refused, or -1 when none is. In "1e--3" the e at
        // 1 and the minus at 2 are accepted as an exponent and its sign, so the second minus at 3
        // is refused. Without exponents the e at 1 is already refused.
        int withExponent;
        int withoutExponent;
    } cases[] = {
        {L"12.5", -1, -1}, {L"-3", 0, 0},    {L"1e-3", -1, 1},  {L"1e--3", 3, 1}, {L"1.2.3", 3, 3},
        {L"E5", 0, 0},     {L"1E5e2", 3, 1}, {L"2.5E3", -1, 3}, {L"2E3.5", 3, 1}, {L"1+2", 1, 1},
        {L".5", -1, -1},   {L"1,5", 1, 1},   {L"", -1, -1},     {L"5.", -1, -1},  {L"1e+", -1, 1},
        {L"1e+5+", 4, 1},  {L"1e-5+", 4, 1}, {L"+1", 0, 0},
    };
    // Unfinished texts such as "", "5." and "1e+" pass, since the user may still be typing. A sign
    // is accepted only directly after the exponent letter, so "-3" and "+1" fail at 0. A second
    // exponent or a point inside the exponent is refused at its own position.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.withExponent, GDialogs::FindInvalidNumericCharacter(c.text, true))
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(c.withoutExponent, GDialogs::FindInvalidNumericCharacter(c.text, false))
            << std::string(c.text.begin(), c.text.end());
    }

    // The decimal point is the user's.
    ScopedCommaUser comma(*GetAppPrefs());
    // The same "1,5" was refused at 1 in the table above. The comma setting is made after that
    // loop because it lasts to the end of the test.
    EXPECT_EQ(-1, GDialogs::FindInvalidNumericCharacter(L"1,5", true));
    EXPECT_EQ(1, GDialogs::FindInvalidNumericCharacter(L"1.5", true));
    // The first comma is the decimal point; the second, at 3, is refused just as the second point
    // in "1.2.3" was.
    EXPECT_EQ(3, GDialogs::FindInvalidNumericCharacter(L"1,2,3", true));
}

TEST_F(DialogHelpers, FilteringRemovesOneCharacterAndPutsTheCaretInItsPlace)
{
    mWindow.Edit()->setText(QStringLiteral("12a4"));
    std::wstring filtered;
    // The text is passed in as well as being in the field. The helper removes the a at index 2,
    // writes "124" back and puts the caret at 2, so typing goes on where the refused character
    // stood.
    EXPECT_TRUE(GDialogs::FilterNumericEditText(&mWindow, kEditID, L"12a4", &filtered, true));
    EXPECT_EQ(L"124", filtered);
    EXPECT_EQ(QStringLiteral("124"), mWindow.Edit()->text());
    EXPECT_EQ(2, mWindow.Edit()->cursorPosition());
    EXPECT_FALSE(mWindow.Edit()->hasSelectedText());

    // At most one a call.
    EXPECT_TRUE(GDialogs::FilterNumericEditText(&mWindow, kEditID, L"1x2y", &filtered, true));
    // The x is gone but the y remains, and would take another call to remove. The field still held
    // "124" before this call, so the text passed in is what gets filtered.
    EXPECT_EQ(L"12y", filtered);
    // False means that nothing was removed. The output is filled all the same: it held "12y" and
    // now holds the text passed in.
    EXPECT_FALSE(GDialogs::FilterNumericEditText(&mWindow, kEditID, L"2.5e3", &filtered, true));
    EXPECT_EQ(L"2.5e3", filtered);
}

// ---------------------------------------------------------------- precision and string-table lists

TEST_F(DialogHelpers, ThePrecisionComboRunsFromItsFirstKeyToTheLargestPrecision)
{
    // The precision keys are consecutive in the string table, so the number of entries is the last
    // index minus the first, plus 1.
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_MAX_PRECISION");
    const struct
    {
        bool allowAutomatic;
        bool allowZero;
        const wchar_t* firstKey;
        // The text shown, not a key; the combo is matched against its visible entries.
        std::wstring current;
        // The entry selected, by its key; null for none.
        const wchar_t* selectedKey;
    } cases[] = {
        {true, true, L"ZUZI_AUTOMATIC", Key(L"ZUZI_AUTOMATIC"), L"ZUZI_AUTOMATIC"},
        {false, true, L"ZUZI_0", Key(L"ZUZI_3"), L"ZUZI_3"},
        // Without 0 the list starts at 1 (that rule wins), and Automatic or 0
        // become 1.
        {true, false, L"ZUZI_1", Key(L"ZUZI_0"), L"ZUZI_1"},
        {false, false, L"ZUZI_1", Key(L"ZUZI_AUTOMATIC"), L"ZUZI_1"},
        {true, true, L"ZUZI_AUTOMATIC", L"not offered", nullptr},
    };
    for (const auto& c : cases)
    {
        GDialogs::FillPrecisionCombo(&mWindow, kComboID, c.current, c.allowAutomatic, true, c.allowZero);
        QComboBox* combo = mWindow.Combo(kComboID);
        const unsigned first = GTextUtils::GetStringIndexByKey(c.firstKey);
        // An assertion that stops the test, because the checks that follow read entries by
        // position.
        ASSERT_EQ(static_cast<int>(last - first + 1), combo->count()) << c.firstKey;
        EXPECT_EQ(Key(c.firstKey), combo->itemText(0).toStdWString());
        EXPECT_EQ(Key(L"ZUZI_MAX_PRECISION"), combo->itemText(combo->count() - 1).toStdWString());
        // A combo without a selection has an empty current text, which is what a null key stands
        // for.
        EXPECT_EQ(c.selectedKey ? Key(c.selectedKey) : std::wstring(), combo->currentText().toStdWString());
    }
    // Without keep selection nothing stays selected.
    GDialogs::FillPrecisionCombo(&mWindow, kComboID, Key(L"ZUZI_3"), true, false, true);
    // "ZUZI_3" is among the entries and was selected in the second case, so only the
    // keep-selection flag accounts for the -1.
    EXPECT_EQ(-1, mWindow.Combo(kComboID)->currentIndex());
}

TEST_F(DialogHelpers, AListFromTheStringTableTakesTheKeysUpToTheEnd)
{
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_DISPLAY01");
    // The end index is not included: first to first + 3 gives the entries 01, 02 and 03. The 1 is
    // the row to select.
    GDialogs::SetListContentsFromStringTable(&mWindow, kListID, first, first + 3, L"", 1, false);
    auto* list = qobject_cast<QListWidget*>(mWindow.GetDlgItem(kListID));
    // Stops the test on a wrong count, since item(2) is null in a shorter list and is dereferenced
    // next.
    ASSERT_EQ(3, list->count());
    EXPECT_EQ(Key(L"ZUZI_INSERT_SYMBOL_DISPLAY03"), list->item(2)->text().toStdWString());
    EXPECT_EQ(1, list->currentRow());
}

// ---------------------------------------------------------------- math constants

class ConstantsCombo : public DialogHelpers
{
protected:
    // Writes straight to the document without the editor dialog. Tests that count undo steps take
    // their starting count after this call.
    void SetConstants(const std::vector<SMathConstant>& constants)
    {
        Brain().GetDocument()->SetMathConstants(constants);
    }
    static SMathConstant Constant(const std::wstring& name, double value, int places,
                                  const std::wstring& units)
    {
        SMathConstant constant;
        constant.name = name;
        constant.value = value;
        constant.places = places;
        constant.units = units;
        return constant;
    }
    // Builds the expected text from the same string-table patterns, with a separate pattern for a
    // constant without units. The parts are put in one after the other, so a name or unit used in
    // a test must not contain a later placeholder.
    static std::wstring Shown(const SMathConstant& constant)
    {
        std::wstring text =
            Key(constant.units.empty() ? L"ZUZI_CONSTANT_DISPLAY" : L"ZUZI_CONSTANT_DISPLAY_WITH_UNITS");
        text = GTextUtils::ReplaceAll(text, Key(L"ZUZI_CONSTANT_DISPLAY_NAME_SUB"), constant.name);
        text = GTextUtils::ReplaceAll(
            text, Key(L"ZUZI_CONSTANT_DISPLAY_VALUE_SUB"),
            GTextUtils::ConvertNumberToPrecisionString(constant.value, constant.places, true));
        return GTextUtils::ReplaceAll(text, Key(L"ZUZI_CONSTANT_DISPLAY_UNITS_SUB"), constant.units);
    }
    // Includes the trailing entry that opens the editor, so it gives one text more than there are
    // constants.
    std::vector<std::wstring> ComboTexts() const
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < mWindow.Combo(kConstantsID)->count(); ++i)
            texts.push_back(mWindow.Combo(kConstantsID)->itemText(i).toStdWString());
        return texts;
    }
    std::size_t UndoSteps() { return mBrain.GetUndoStack().size(); }
};

TEST_F(ConstantsCombo, EachConstantShowsItsNameValueAndUnits)
{
    const SMathConstant g = Constant(L"g", 9.80665, 2, L"m/s\u00B2");
    const SMathConstant k = Constant(L"k", 0.5, 1, L"");
    SetConstants({g, k});
    std::vector<std::wstring> texts{L"earlier"};
    // The strings are appended, and the result is an index into the whole vector: "earlier" is 0,
    // g is 1 and k is 2.
    EXPECT_EQ(2, GDialogs::GetMathConstantStrings(&texts, L"k"));
    EXPECT_EQ((std::vector<std::wstring>{L"earlier", Shown(g), Shown(k)}), texts);
    texts.clear();
    // An unknown name gives -1, yet both constants are still listed.
    EXPECT_EQ(-1, GDialogs::GetMathConstantStrings(&texts, L"none"));
    EXPECT_EQ(2u, texts.size());

    // A constant being edited shows as edited, its position not offset.
    texts = {L"earlier"};
    const SMathConstant edited = Constant(L"g", 10.0, 0, L"N/kg");
    // The edited constant takes the place of the one with the same name. The result is 0, its
    // position among the constants, whereas the overload that takes a name would count "earlier"
    // and give 1.
    EXPECT_EQ(0, GDialogs::GetMathConstantStrings(&texts, edited));
    EXPECT_EQ((std::vector<std::wstring>{L"earlier", Shown(edited), Shown(k)}), texts);
}

TEST_F(ConstantsCombo, EditingTheConstantsIsOneUndoStepAndRefillsTheComboAndValue)
{
    const SMathConstant g = Constant(L"g", 9.80665, 2, L"m/s\u00B2");
    SetConstants({g});
    const SMathConstant added = Constant(L"c", 299792458.0, 0, L"m/s");
    // Taken after the setup, so the difference measures BrowseConstants alone.
    const std::size_t before = UndoSteps();
    {
        ScopedDialogDouble editor(&GDialogs::DoEditMathConstantsDlg,
                                  [&](std::vector<SMathConstant>* constants)
                                  {
                                      // The editor receives the document's present constants and
                                      // changes the list in place.
                                      EXPECT_EQ(1u, constants->size());
                                      constants->push_back(added);
                                      return true;
                                  });
        // The name c does not exist until the editor adds it, so the selection has to be looked up
        // in the edited list.
        GDialogs::BrowseConstants(&mWindow, kConstantsID, kEditID, L"c");
    }
    // Exactly one step, and a guard as well: back() on an empty stack would be undefined.
    ASSERT_EQ(before + 1, UndoSteps());
    EXPECT_EQ(Key(L"ZUZI_MATH_CONSTANTS_CHANGED"), mBrain.GetUndoStack().back().label);
    ASSERT_EQ(1u, mBrain.announced.size());
    ASSERT_EQ(1u, mBrain.announced[0].size()) << "the message carries the previous list";
    EXPECT_EQ(L"g", mBrain.announced[0][0].name);
    EXPECT_EQ(2u, Brain().GetDocument()->GetMathConstants().size());
    // The constants keep the document's order and the editor's entry comes last, so a constant's
    // index in the list is also its index in the combo.
    EXPECT_EQ((std::vector<std::wstring>{Shown(g), Shown(added), Key(L"ZUZI_EDIT_CONSTANTS_COMBO")}),
              ComboTexts());
    EXPECT_EQ(1, mWindow.Combo(kConstantsID)->currentIndex());
    EXPECT_EQ(QStringLiteral("299792458"), mWindow.Edit()->text());

    // Cancel changes nothing; a name not among them selects the first.
    {
        ScopedDialogDouble cancel(&GDialogs::DoEditMathConstantsDlg,
                                  [](std::vector<SMathConstant>* constants)
                                  {
                                      // The list is emptied before cancelling, to show that the
                                      // editor works on a copy: the document still has two
                                      // constants afterwards.
                                      constants->clear();
                                      return false;
                                  });
        GDialogs::BrowseConstants(&mWindow, kConstantsID, kEditID, L"nothing");
    }
    EXPECT_EQ(before + 1, UndoSteps());
    EXPECT_EQ(1u, mBrain.announced.size());
    EXPECT_EQ(2u, Brain().GetDocument()->GetMathConstants().size());
    EXPECT_EQ(0, mWindow.Combo(kConstantsID)->currentIndex());
    // The field gets the value itself, not the text rounded to two places that the combo shows for
    // g.
    EXPECT_EQ(QStringLiteral("9.80665"), mWindow.Edit()->text()) << "the general format";
}

TEST_F(ConstantsCombo, WithoutAnyConstantOnlyTheEditEntryIsLeftAndTheValueIsEmptied)
{
    SetConstants({Constant(L"g", 9.8, 1, L"")});
    // The field is filled first, so an empty one at the end proves that the helper cleared it.
    mWindow.Edit()->setText(QStringLiteral("9.8"));
    ScopedDialogDouble editor(&GDialogs::DoEditMathConstantsDlg,
                              [](std::vector<SMathConstant>* constants)
                              {
                                  constants->clear();
                                  return true;
                              });
    GDialogs::BrowseConstants(&mWindow, kConstantsID, kEditID, L"g");
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_EDIT_CONSTANTS_COMBO")}), ComboTexts());
    // The editor's entry is the only one left and becomes the selection, so index 0 does not mean
    // a constant here.
    EXPECT_EQ(0, mWindow.Combo(kConstantsID)->currentIndex());
    EXPECT_TRUE(mWindow.Edit()->text().isEmpty());
}

// ---------------------------------------------------------------- symbols

TEST_F(DialogHelpers, ASymbolReplacesTheSelectionWithTheCaretAfterIt)
{
    const std::wstring third = Key(L"ZUZI_INSERT_SYMBOL03");
    mWindow.Edit()->setText(QStringLiteral("abc"));
    mWindow.Edit()->setCursorPosition(2);
    // The index counts from zero while the keys count from 01, so 2 inserts the symbol of key 03.
    GDialogs::InsertSymbol(&mWindow, kEditID, 2);
    EXPECT_EQ(L"ab" + third + L"c", mWindow.Edit()->text().toStdWString());
    // The caret moves by the symbol's length, so this check holds for a symbol of more than one
    // character.
    EXPECT_EQ(2 + static_cast<int>(third.size()), mWindow.Edit()->cursorPosition());
    // Asks the window for its focus child, which does not require the window to be the active one.
    EXPECT_EQ(mWindow.Edit(), mWindow.focusWidget());

    // Selects the two characters after the a: the b and the inserted symbol. The expected "aXYZc"
    // relies on that symbol being one character long. The caret ends at 1 + 3 = 4.
    mWindow.Edit()->setSelection(1, 2);
    GDialogs::InsertTextAtSelection(&mWindow, kEditID, L"XYZ");
    EXPECT_EQ(L"aXYZc", mWindow.Edit()->text().toStdWString());
    EXPECT_EQ(4, mWindow.Edit()->cursorPosition());

    // An entry the menu does not have inserts nothing.
    const QString before = mWindow.Edit()->text();
    // One index below the range and one above it, so both bounds are covered.
    GDialogs::InsertSymbol(&mWindow, kEditID, -1);
    GDialogs::InsertSymbol(&mWindow, kEditID, 5000);
    EXPECT_EQ(before, mWindow.Edit()->text());
}
} // namespace
