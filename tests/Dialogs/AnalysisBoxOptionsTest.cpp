// The options dialogs of the analysis boxes, the interpolation calculator's
// options and the font-and-colour dialog, each opened from its template and
// driven through its controls as a user would.
#include "BrainFixture.h"
#include "CWinAppearanceDlg.h"
#include "CWinGCPeakSummaryOptionsDlg.h"
#include "CWinHelperCurveFitOptionsDlg.h"
#include "CWinHelperExamineOptionsDlg.h"
#include "CWinHelperIntegralOptionsDlg.h"
#include "CWinHelperLegendOptionsDlg.h"
#include "CWinHelperLinearFitOptionsDlg.h"
#include "CWinHelperPhotoDistanceOptionsDlg.h"
#include "CWinHelperStatisticsOptionsDlg.h"
#include "DialogDoubles.h"
#include "GDialogsAnalysisBoxes.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"
#include "ModalDialogs.h"
#include "SGCPeakIntegralSummaryOptions.h"
#include "SGUIHelperDataDlgOptions.h"
#include "SGUIHelperFontDlgOptions.h"
#include "SGUIHelperPhotoDistanceDlgOptions.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An unknown id and a control of another class both end in null, since qobject_cast gives null for
// either. The miss is recorded with EXPECT because gtest's fatal assertions cannot be used in a
// function that returns a value, so a caller must test the pointer before using it.
template <class Control> Control* Get(CWinSmartDialog& dialog, int id)
{
    auto* control = qobject_cast<Control*>(dialog.GetDlgItem(id));
    EXPECT_NE(nullptr, control) << "control " << id;
    return control;
}

// Reads by id through GDialogs, so a combo box needs no cast here. The string starts empty, so if
// the call writes nothing the result compares equal to L"".
std::wstring TextOf(CWinSmartDialog& dialog, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(&dialog, id, &text);
    return text;
}

// A missing combo box gives -2, which differs from Qt's -1 for "nothing selected". A test that
// expects -1 therefore cannot pass because the control is absent.
int SelectionOf(CWinSmartDialog& dialog, int id)
{
    auto* combo = Get<QComboBox>(dialog, id);
    return combo ? combo->currentIndex() : -2;
}

// The user picks the entry of that text from the list.
void Choose(CWinSmartDialog& dialog, int id, const QString& text)
{
    if (auto* combo = Get<QComboBox>(dialog, id))
    {
        // findText looks for the whole text, case included, and gives -1 when there is no such
        // entry. The assertion below then leaves this helper only; the calling test is marked
        // failed but runs on.
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so it is
        // sent by hand. Without it, a dialog that listens for the user's choice would see the
        // index change but not run its handler.
        Q_EMIT combo->activated(index);
    }
}

// The user types into an editable combo box.
void TypeInCombo(CWinSmartDialog& dialog, int id, const QString& text)
{
    if (auto* combo = Get<QComboBox>(dialog, id))
    {
        // lineEdit() is null for a combo box that is not editable, so this must hold before the
        // signal below is sent through it.
        ASSERT_TRUE(combo->isEditable());
        combo->setEditText(text);
        // setEditText is a change by program, for which Qt does not emit textEdited. Sending it
        // here makes the change look like typing to a handler connected to that signal.
        Q_EMIT combo->lineEdit()->textEdited(text);
    }
}

// QAbstractButton covers push buttons, radio buttons and check boxes, so one helper serves OK, the
// precision kinds and the switches. In Qt, click() on a disabled button does nothing, and this
// helper does not report that.
void Click(CWinSmartDialog& dialog, int id)
{
    if (auto* button = Get<QAbstractButton>(dialog, id))
        button->click();
}

// A missing control answers false, with a failure recorded by Get. A partially checked QCheckBox
// answers true to isChecked, so tests about undecided boxes read checkState() instead of calling
// this.
bool IsChecked(CWinSmartDialog& dialog, int id)
{
    auto* box = Get<QAbstractButton>(dialog, id);
    return box && box->isChecked();
}

// The installed fonts are fixed for the test.
class AnalysisBoxOptions : public BrainFixture
{
protected:
    // The address of mFonts is handed over, not a copy made here. Members are built before this
    // body runs and destroyed after the destructor's body, so the list exists for as long as it is
    // installed.
    AnalysisBoxOptions() { WUtils::SetInstalledFontNamesForTesting(&mFonts); }
    ~AnalysisBoxOptions() override { WUtils::SetInstalledFontNamesForTesting(nullptr); }

    // Choose matches an entry by its exact text, so a font that a test picks from a combo box,
    // such as Arial or Courier New, must be in this list.
    std::vector<std::wstring> mFonts{L"Arial", L"Courier New", L"Times New Roman"};
};

// With precisionKnown false the record still holds a precision, but the dialogs open with nothing
// selected. The kind is marked as known here, so a test that wants it undecided has to clear
// applyPrecisionDecimal afterwards.
SGUIHelperDataDlgOptions DataRecord(int precision, bool precisionKnown, bool decimal)
{
    SGUIHelperDataDlgOptions options;
    options.precision = precision;
    options.applyPrecision = precisionKnown;
    options.precisionDecimal = decimal;
    options.applyPrecisionDecimal = true;
    return options;
}
} // namespace

// ---------------------------------------------------------------- precision

TEST_F(AnalysisBoxOptions, IntegralsThatDifferInPrecisionKeepItUntilOneIsChosen)
{
    // Two integrals with different precisions: nothing is selected and OK
    // keeps the precision undecided.
    SGUIHelperDataDlgOptions options = DataRecord(2, false, true);
    {
        CWinHelperIntegralOptionsDlg dialog(&options);
        // The dialog is neither shown nor run modally in this test, so the controls are filled by
        // calling OnInitDialog directly. It has to come before the first look at a control.
        dialog.OnInitDialog();
        // The record holds 2, yet no entry is selected: applyPrecision is false, and that flag
        // decides over the value.
        EXPECT_EQ(-1, SelectionOf(dialog, GHelperIntegralOptionsDlg::kPrecisionComboID));
        EXPECT_TRUE(IsChecked(dialog, GHelperIntegralOptionsDlg::kDecimalPlacesID));
        Click(dialog, CWinSmartDialog::kIDOK);
        EXPECT_EQ(CWinSmartDialog::kIDOK, dialog.result());
    }
    // OK with nothing selected must write neither the flag nor a number. If it stored the flag,
    // both integrals would be given the 2 that merely happened to be in the record.
    EXPECT_FALSE(options.applyPrecision);
    EXPECT_EQ(2, options.precision);

    {
        // A second dialog opens on the record the first one left, still undecided. Choosing "3" is
        // what turns applyPrecision on and replaces the 2; the kind stays decimal.
        CWinHelperIntegralOptionsDlg dialog(&options);
        dialog.OnInitDialog();
        Choose(dialog, GHelperIntegralOptionsDlg::kPrecisionComboID, QStringLiteral("3"));
        Click(dialog, CWinSmartDialog::kIDOK);
    }
    EXPECT_TRUE(options.applyPrecision);
    EXPECT_EQ(3, options.precision);
    EXPECT_TRUE(options.precisionDecimal);
}

// The list of precisions depends on the kind: index 0 reads "0" for decimal places and "1" for
// significant figures. A record with precision 0 thus opens on "0", shows "1" once significant
// figures are clicked, and stores 1 on OK.
TEST_F(AnalysisBoxOptions, SignificantFiguresStartAtOneAndTakeTheSelectionFromZero)
{
    SGUIHelperDataDlgOptions options = DataRecord(0, true, true);
    // DataRecord marks the kind as known, so the flag is cleared here. precisionDecimal is still
    // true in the record, but neither radio button may show it.
    options.applyPrecisionDecimal = false;
    CWinHelperIntegralOptionsDlg dialog(&options);
    dialog.OnInitDialog();
    // Kind undecided: neither button checked.
    EXPECT_FALSE(IsChecked(dialog, GHelperIntegralOptionsDlg::kDecimalPlacesID));
    EXPECT_FALSE(IsChecked(dialog, GHelperIntegralOptionsDlg::kSignificantFiguresID));
    EXPECT_EQ(L"0", TextOf(dialog, GHelperIntegralOptionsDlg::kPrecisionComboID));

    Click(dialog, GHelperIntegralOptionsDlg::kSignificantFiguresID);
    auto* combo = Get<QComboBox>(dialog, GHelperIntegralOptionsDlg::kPrecisionComboID);
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(QStringLiteral("1"), combo->itemText(0));
    EXPECT_EQ(0, combo->currentIndex());
    // The click itself has already changed the kind and its flag in the record, before OK is
    // pressed. The precision is looked at only after OK.
    EXPECT_TRUE(options.applyPrecisionDecimal);
    EXPECT_FALSE(options.precisionDecimal);
    EXPECT_TRUE(IsChecked(dialog, GHelperIntegralOptionsDlg::kSignificantFiguresID));

    Click(dialog, CWinSmartDialog::kIDOK);
    EXPECT_EQ(1, options.precision);
    EXPECT_FALSE(options.precisionDecimal);
}

// The two dialogs are driven in opposite directions: the summary goes from 2 decimal places to 4
// significant figures, the photo distance from 4 significant figures to 0 decimal places. Each
// direction must replace both the number and the kind.
TEST_F(AnalysisBoxOptions, PeakSummaryAndPhotoDistanceReadTheirPrecisionAndKind)
{
    SGCPeakIntegralSummaryOptions summary;
    summary.precision = 2;
    summary.precisionDecimal = true;
    {
        CWinGCPeakSummaryOptionsDlg dialog(&summary);
        dialog.OnInitDialog();
        EXPECT_EQ(L"2", TextOf(dialog, GHelperGCPeakSummaryOptionsDlg::kPrecisionComboID));
        Click(dialog, GHelperGCPeakSummaryOptionsDlg::kSignificantFiguresID);
        Choose(dialog, GHelperGCPeakSummaryOptionsDlg::kPrecisionComboID, QStringLiteral("4"));
        Click(dialog, CWinSmartDialog::kIDOK);
    }
    EXPECT_EQ(4, summary.precision);
    EXPECT_FALSE(summary.precisionDecimal);

    SGUIHelperPhotoDistanceDlgOptions photo;
    photo.precision = 4;
    photo.precisionDecimal = false;
    {
        CWinHelperPhotoDistanceOptionsDlg dialog(&photo);
        dialog.OnInitDialog();
        EXPECT_TRUE(IsChecked(dialog, GHelperPhotoDistanceOptionsDlg::kSignificantFiguresID));
        // The kind is changed before the number because 0 belongs to decimal places. In the
        // integral dialog the list for significant figures begins at 1, and with such a list
        // Choose would find no "0".
        Click(dialog, GHelperPhotoDistanceOptionsDlg::kDecimalPlacesID);
        Choose(dialog, GHelperPhotoDistanceOptionsDlg::kPrecisionComboID, QStringLiteral("0"));
        Click(dialog, CWinSmartDialog::kIDOK);
    }
    EXPECT_EQ(0, photo.precision);
    EXPECT_TRUE(photo.precisionDecimal);
}

TEST_F(AnalysisBoxOptions, StatisticsUnderThePrecisionOverrideStoresOnlyItsSwitches)
{
    // The settings are put in place before the dialog is built. The values 2 and decimal differ
    // from the 3 in the record and the 5 chosen later, so it can be told which number reached a
    // control or the record.
    SetSetting("ZUZI_IGNORE_STATISTICS_OPTIONS", "1");
    SetSetting("ZUZI_STATISTICS_OPTIONS_DLG_PRECISION", "2");
    SetSetting("ZUZI_STATISTICS_OPTIONS_DLG_IS_DECIMAL", "1");
    SGUIHelperDataDlgOptions options = DataRecord(3, true, true);
    options.visible = true;
    options.useEntireRange = false;
    // A copy taken before the dialog gets the pointer, since the dialog works on the record
    // itself. The precision fields are compared with it after OK.
    const SGUIHelperDataDlgOptions before = options;
    CWinHelperStatisticsOptionsDlg dialog(&options);
    dialog.OnInitDialog();
    // The combo box shows the record's 3 and not the 2 from the setting, even with the override
    // on.
    EXPECT_EQ(L"3", TextOf(dialog, GHelperStatisticsOptionsDlg::kPrecisionComboID));
    Click(dialog, GHelperStatisticsOptionsDlg::kSignificantFiguresID);
    // Under the override a click on the kind leaves the record alone, whereas the integral dialog
    // stores it at once.
    EXPECT_TRUE(options.precisionDecimal);
    Choose(dialog, GHelperStatisticsOptionsDlg::kPrecisionComboID, QStringLiteral("5"));
    // visible starts true and useEntireRange false, so one click on each switch turns both round.
    // These two must be stored although the precision chosen above is dropped.
    Click(dialog, GHelperStatisticsOptionsDlg::kShowOnGraphID);
    Click(dialog, GHelperStatisticsOptionsDlg::kEntireRangeID);
    Click(dialog, CWinSmartDialog::kIDOK);

    EXPECT_EQ(before.precision, options.precision);
    EXPECT_EQ(before.applyPrecision, options.applyPrecision);
    EXPECT_EQ(before.precisionDecimal, options.precisionDecimal);
    EXPECT_FALSE(options.visible);
    EXPECT_TRUE(options.useEntireRange);
}

// The counterpart of the override test: the same clicks on the kind and the number, but with no
// settings made. Here 3 decimal places must become 5 significant figures in the record.
TEST_F(AnalysisBoxOptions, StatisticsWithoutTheOverrideTakesThePrecision)
{
    SGUIHelperDataDlgOptions options = DataRecord(3, true, true);
    CWinHelperStatisticsOptionsDlg dialog(&options);
    dialog.OnInitDialog();
    Click(dialog, GHelperStatisticsOptionsDlg::kSignificantFiguresID);
    Choose(dialog, GHelperStatisticsOptionsDlg::kPrecisionComboID, QStringLiteral("5"));
    Click(dialog, CWinSmartDialog::kIDOK);
    EXPECT_EQ(5, options.precision);
    EXPECT_FALSE(options.precisionDecimal);
}

// ---------------------------------------------------------------- switches

TEST_F(AnalysisBoxOptions, AnUndecidedSwitchClickedBecomesUncheckedAndIsApplied)
{
    SGUIHelperDataDlgOptions options = DataRecord(2, true, true);
    // With the apply flag off the box opens partially checked, whatever visible holds. visible is
    // true here, so the false expected at the end has to come from the clicks.
    options.applyVisible = false;
    options.visible = true;
    options.applyUseEntireRange = false;
    CWinHelperIntegralOptionsDlg dialog(&options);
    dialog.OnInitDialog();
    auto* show = Get<QCheckBox>(dialog, GHelperIntegralOptionsDlg::kShowOnGraphID);
    ASSERT_NE(nullptr, show);
    EXPECT_EQ(Qt::PartiallyChecked, show->checkState());

    show->click();
    // Qt's own three-state order goes from partially checked to checked. Expecting unchecked after
    // the first click pins down the dialog's own order, which differs from Qt's.
    EXPECT_EQ(Qt::Unchecked, show->checkState());
    EXPECT_TRUE(options.applyVisible);
    // Never undecided again.
    show->click();
    // This is the third click in all. The box goes unchecked, checked, unchecked, which is why OK
    // stores visible as false.
    show->click();
    EXPECT_NE(Qt::PartiallyChecked, show->checkState());

    Click(dialog, CWinSmartDialog::kIDOK);
    EXPECT_TRUE(options.applyVisible);
    EXPECT_FALSE(options.visible);
    // The untouched one stays undecided.
    EXPECT_FALSE(options.applyUseEntireRange);
}

TEST_F(AnalysisBoxOptions, CurveFitsOfferTheUncertaintyOnlyWhereTheFitHasOne)
{
    // Both values of the flag are tried, so a check box that is permanently enabled or permanently
    // disabled would fail one of the two rounds.
    for (const bool unavailable : {false, true})
    {
        SGUIHelperDataCurveFitDlgOptions options;
        options.uncertaintyUnavailable = unavailable;
        CWinHelperCurveFitOptionsDlg dialog(&options);
        dialog.OnInitDialog();
        auto* uncertainty = Get<QCheckBox>(dialog, GHelperDataCurveFitOptsDlg::kIDs.uncertainty);
        ASSERT_NE(nullptr, uncertainty);
        EXPECT_EQ(!unavailable, uncertainty->isEnabled());
    }
    // The linear fit always offers it.
    SGUIHelperDataCurveFitDlgOptions options;
    // The same flag that disables the box in the curve fit dialog is set for the linear one, which
    // must ignore it and keep the box enabled.
    options.uncertaintyUnavailable = true;
    CWinHelperLinearFitOptionsDlg linear(&options);
    linear.OnInitDialog();
    EXPECT_EQ(L"Linear Fit Options", linear.windowTitle().toStdWString());
    auto* uncertainty = Get<QCheckBox>(linear, GHelperDataLinearFitOptsDlg::kIDs.uncertainty);
    ASSERT_NE(nullptr, uncertainty);
    EXPECT_TRUE(uncertainty->isEnabled());
}

TEST_F(AnalysisBoxOptions, CurveFitPrecisionIsShownAndSetByItsPrecisionSetFlag)
{
    SGUIHelperDataCurveFitDlgOptions options;
    options.precision = 3;
    options.decimal = true;
    options.applyDecimal = false;
    options.applyPrecision = false;
    options.applyVisible = true;
    options.visible = true;
    CWinHelperCurveFitOptionsDlg dialog(&options);
    dialog.OnInitDialog();
    // The control ids of the fit dialogs come from a table per dialog type, and the linear fit has
    // its own. The ids must be taken from the table of the dialog being driven.
    const auto& ids = GHelperDataCurveFitOptsDlg::kIDs;
    // The record holds 3 and decimal, but both apply flags are off, so no number is selected and
    // neither kind is checked.
    EXPECT_EQ(-1, SelectionOf(dialog, ids.precisionCombo));
    EXPECT_FALSE(IsChecked(dialog, ids.decimalPlaces));
    EXPECT_FALSE(IsChecked(dialog, ids.significantFigures));

    Choose(dialog, ids.precisionCombo, QStringLiteral("2"));
    // Both flags are expected straight after the control is used and before OK, so the record
    // already changes while the dialog is open.
    EXPECT_TRUE(options.applyPrecision);
    Click(dialog, ids.significantFigures);
    EXPECT_TRUE(options.applyDecimal);
    // Changing the kind keeps the number on display, since 2 exists for both kinds. OK then stores
    // 2 as significant figures.
    EXPECT_EQ(L"2", TextOf(dialog, ids.precisionCombo));
    Click(dialog, ids.showOnGraph);
    Click(dialog, CWinSmartDialog::kIDOK);
    EXPECT_EQ(2, options.precision);
    EXPECT_FALSE(options.decimal);
    EXPECT_FALSE(options.visible);
}

// ---------------------------------------------------------------- fonts

TEST_F(AnalysisBoxOptions, ExamineKeepsATypedSizeBetweenEightAndSeventyTwo)
{
    // The typed size is held between 8 and 72: 100 becomes 72, 5 becomes 8 and 14 stays. A word
    // such as "large" ends at the lower limit, while an emptied field leaves the 30 in the record
    // and turns applySize off.
    const struct
    {
        QString typed;
        bool known;
        int size;
    } cases[] = {{QStringLiteral("100"), true, 72},
                 {QStringLiteral("5"), true, 8},
                 {QStringLiteral("14"), true, 14},
                 {QStringLiteral("large"), true, 8},
                 {QString(), false, 30}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        SGUIHelperFontDlgOptions options;
        options.face = L"Courier New";
        options.size = 30;
        CWinHelperExamineOptionsDlg dialog(&options);
        dialog.OnInitDialog();
        EXPECT_EQ(L"Courier New", TextOf(dialog, GHelperExamineOptionsDlg::kFontComboID));
        EXPECT_EQ(L"30", TextOf(dialog, GHelperExamineOptionsDlg::kSizeComboID));
        // Typing replaces the 30 that the field opened with. 30 is none of the limits or typed
        // sizes, so finding it after OK means that nothing was stored.
        TypeInCombo(dialog, GHelperExamineOptionsDlg::kSizeComboID, c.typed);
        Click(dialog, CWinSmartDialog::kIDOK);
        EXPECT_EQ(c.known, options.applySize);
        EXPECT_EQ(c.size, options.size);
        // The font was not touched, so its name and flag must survive whatever was typed as the
        // size.
        EXPECT_TRUE(options.applyFace);
        EXPECT_EQ(L"Courier New", options.face);
    }
}

TEST_F(AnalysisBoxOptions, LegendStoresATypedSizeAsItsIntegerAndMarksChoices)
{
    SGUIHelperFontDlgOptions options;
    options.applyFace = false;
    options.applySize = false;
    options.size = 12;
    {
        CWinHelperLegendOptionsDlg dialog(&options);
        dialog.OnInitDialog();
        // The record has size 12, but with both flags off the two combo boxes open with nothing
        // selected.
        EXPECT_EQ(-1, SelectionOf(dialog, GHelperLegendOptionsDlg::kFontComboID));
        EXPECT_EQ(-1, SelectionOf(dialog, GHelperLegendOptionsDlg::kSizeComboID));
        TypeInCombo(dialog, GHelperLegendOptionsDlg::kSizeComboID, QStringLiteral("abc"));
        Click(dialog, CWinSmartDialog::kIDOK);
    }
    // The legend does not hold the size within limits as the examine dialog does: "abc" is stored
    // as 0, where the other would give 8. The font was left alone and stays undecided.
    EXPECT_EQ(0, options.size);
    EXPECT_FALSE(options.applyFace);

    {
        // Reopened on the same record, this time with entries picked from the lists. Each pick
        // must store its value and turn its own apply flag on.
        CWinHelperLegendOptionsDlg dialog(&options);
        dialog.OnInitDialog();
        Choose(dialog, GHelperLegendOptionsDlg::kFontComboID, QStringLiteral("Arial"));
        Choose(dialog, GHelperLegendOptionsDlg::kSizeComboID, QStringLiteral("36"));
        Click(dialog, CWinSmartDialog::kIDOK);
    }
    EXPECT_TRUE(options.applyFace);
    EXPECT_EQ(L"Arial", options.face);
    EXPECT_TRUE(options.applySize);
    EXPECT_EQ(36, options.size);
}

// ---------------------------------------------------------------- appearance button

TEST_F(AnalysisBoxOptions, AppearanceCopiesThePartBackOnlyOnOK)
{
    for (const bool accept : {false, true})
    {
        SCOPED_TRACE(accept);
        // Declared before the double because the function below captures it by reference and
        // writes it when the button is clicked. The -1 shows that the appearance dialog was not
        // asked for.
        int askedKind = -1;
        // While this object lives, GDialogs::DoAppearanceDlg runs the function given here instead
        // of opening a dialog. It belongs to one round of the loop, so each round installs its own
        // answer.
        ScopedDialogDouble appearance(&GDialogs::DoAppearanceDlg,
                                      [&](int kind, SGUIHelperDlgOptions* part)
                                      {
                                          askedKind = kind;
                                          // The fields are overwritten even when the answer will
                                          // be false. If the options dialog handed out its own
                                          // record instead of a separate part, the cancelled round
                                          // would end with Times New Roman instead of Arial.
                                          part->fontName = L"Times New Roman";
                                          part->textSize = 20;
                                          part->textColor = GXColor::GetStandardColor(3);
                                          return accept;
                                      });
        SGUIHelperDataDlgOptions options = DataRecord(2, true, true);
        options.fontName = L"Arial";
        options.textSize = 12;
        options.textColor = GXColor::GetStandardColor(46);
        CWinHelperIntegralOptionsDlg dialog(&options);
        dialog.OnInitDialog();
        Click(dialog, GHelperIntegralOptionsDlg::kAppearanceID);
        // 2 is the appearance kind of the analysis boxes. The factory test further down shows that
        // this kind opens template 2896.
        EXPECT_EQ(2, askedKind);
        EXPECT_EQ(accept ? L"Times New Roman" : L"Arial", options.fontName);
        EXPECT_EQ(accept ? 20 : 12, options.textSize);
        EXPECT_TRUE(options.textColor == GXColor::GetStandardColor(accept ? 3 : 46));
        // The rest of the record is the dialog's own.
        EXPECT_EQ(2, options.precision);
        EXPECT_TRUE(options.applyPrecision);
    }
}

TEST_F(AnalysisBoxOptions, TheFactoriesOpenTheirTemplates)
{
    ScopedUserInterface ui(true);
    std::vector<int> shown;
    // Notes which template was opened and then clicks OK, which ends the modal dialog and lets the
    // factory return. Without the click the factory call would keep waiting.
    const auto ok = [&shown](QWidget* window)
    {
        auto* dialog = dynamic_cast<CWinSmartDialog*>(window);
        ASSERT_NE(nullptr, dialog);
        shown.push_back(dialog->GetTemplateID());
        Click(*dialog, CWinSmartDialog::kIDOK);
    };
    SGUIHelperDataDlgOptions data;
    SGUIHelperDataCurveFitDlgOptions fit;
    SGUIHelperFontDlgOptions font;
    SGCPeakIntegralSummaryOptions summary;
    SGUIHelperPhotoDistanceDlgOptions photo;
    // The action has to be registered before the factory is called, because the factory does not
    // return until its dialog is closed. It is registered again ahead of each call, one action per
    // dialog.
    WhenModalShows(ok);
    EXPECT_TRUE(GDialogs::DoHelperCurveFitOptionsDlg(&fit, false));
    WhenModalShows(ok);
    EXPECT_TRUE(GDialogs::DoHelperCurveFitOptionsDlg(&fit, true));
    WhenModalShows(ok);
    EXPECT_TRUE(GDialogs::DoHelperExamineOptionsDlg(&font));
    WhenModalShows(ok);
    EXPECT_TRUE(GDialogs::DoHelperIntegralOptionsDlg(&data));
    WhenModalShows(ok);
    EXPECT_TRUE(GDialogs::DoHelperLegendOptionsDlg(&font));
    WhenModalShows(ok);
    EXPECT_TRUE(GDialogs::DoHelperStatisticsOptionsDlg(&data));
    WhenModalShows(ok);
    EXPECT_TRUE(GDialogs::DoGCPeakSummaryOptionsDlg(&summary));
    WhenModalShows(ok);
    EXPECT_TRUE(GDialogs::DoHelperPhotoDistanceOptionsDlg(&photo));
    // The ids stand in the order of the calls above. The first two come from the same factory:
    // false opens 2969 and true, the linear fit, opens 2974.
    EXPECT_EQ((std::vector<int>{2969, 2974, 2970, 2971, 2973, 2978, 2957, 2977}), shown);
    WhenModalShows([](QWidget* window)
                   { Click(*dynamic_cast<CWinSmartDialog*>(window), CWinSmartDialog::kIDCancel); });
    EXPECT_FALSE(GDialogs::DoHelperIntegralOptionsDlg(&data));
    // No action is registered for this call, so a null record must be answered with false without
    // a dialog being opened.
    EXPECT_FALSE(GDialogs::DoHelperIntegralOptionsDlg(nullptr));
}

// ---------------------------------------------------------------- appearance dialog

namespace
{
// The text colour 44 and the background 46 differ, so OK is not refused for a colour clash unless
// a test sets one up. 44 is the dark grey used by the test of the transparent background.
SAppearanceDlgOptions AppearanceRecord(int kind)
{
    SAppearanceDlgOptions options;
    options.appearanceKind = kind;
    options.fontName = L"Arial";
    options.textSize = 12;
    options.textColor = GXColor::GetStandardColor(44);
    options.backgroundColor = GXColor::GetStandardColor(46);
    return options;
}
} // namespace

TEST_F(AnalysisBoxOptions, TheAppearanceFactoryPicksTheTemplateByKind)
{
    ScopedUserInterface ui(true);
    // Kind 7 is outside the known ones and gets the same template as kind 0, so the full layout is
    // the fallback. Kinds 1 and 2 each have a smaller layout of their own.
    const struct
    {
        int kind;
        int templateID;
    } cases[] = {{0, 2894}, {7, 2894}, {1, 2895}, {2, 2896}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        SAppearanceDlgOptions options = AppearanceRecord(c.kind);
        // Set back to 0 for each case, so a round in which no dialog appears cannot pass with the
        // id noted in the round before.
        int shown = 0;
        WhenModalShows(
            [&shown](QWidget* window)
            {
                auto* dialog = dynamic_cast<CWinSmartDialog*>(window);
                ASSERT_NE(nullptr, dialog);
                shown = dialog->GetTemplateID();
                Click(*dialog, CWinSmartDialog::kIDOK);
            });
        EXPECT_TRUE(GDialogs::DoAppearanceDlg(c.kind, &options));
        EXPECT_EQ(c.templateID, shown);
    }
}

TEST_F(AnalysisBoxOptions, AppearanceFillsByKindAndStoresATypedSize)
{
    SAppearanceDlgOptions options = AppearanceRecord(0);
    options.applyTextSize = false;
    options.bold = true;
    // Built directly, without the factory, so the template must be given here and has to suit the
    // record's kind: the full one for kind 0.
    CWinAppearanceDlg dialog(GAppearanceDlg::kFullTemplateID, &options, nullptr);
    dialog.OnInitDialog();
    EXPECT_EQ(L"Arial", TextOf(dialog, GAppearanceDlg::kFontComboID));
    EXPECT_EQ(-1, SelectionOf(dialog, GAppearanceDlg::kSizeComboID));
    auto* sizes = Get<QComboBox>(dialog, GAppearanceDlg::kSizeComboID);
    ASSERT_NE(nullptr, sizes);
    EXPECT_EQ(16, sizes->count());
    EXPECT_TRUE(IsChecked(dialog, GAppearanceDlg::kBoldID));

    TypeInCombo(dialog, GAppearanceDlg::kSizeComboID, QStringLiteral("large"));
    Choose(dialog, GAppearanceDlg::kFontComboID, QStringLiteral("Courier New"));
    Click(dialog, CWinSmartDialog::kIDOK);
    EXPECT_EQ(CWinSmartDialog::kIDOK, dialog.result());
    // A typed size without a number is stored as 0, as in the legend dialog, and is not raised to
    // a minimum.
    EXPECT_EQ(0, options.textSize);
    EXPECT_EQ(L"Courier New", options.fontName);
    EXPECT_TRUE(options.applyFont);
    EXPECT_TRUE(options.bold);
}

TEST_F(AnalysisBoxOptions, StyleBoxesNeverReturnToUndecided)
{
    SAppearanceDlgOptions options = AppearanceRecord(0);
    options.applyBold = options.applyItalic = options.applyUnderline = false;
    CWinAppearanceDlg dialog(GAppearanceDlg::kFullTemplateID, &options, nullptr);
    dialog.OnInitDialog();
    // The three boxes follow the same rule as the switches of the analysis boxes: once clicked, a
    // box alternates between checked and unchecked and does not come back to the middle state.
    for (const int id : {GAppearanceDlg::kBoldID, GAppearanceDlg::kItalicID, GAppearanceDlg::kUnderlineID})
    {
        auto* box = Get<QCheckBox>(dialog, id);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(Qt::PartiallyChecked, box->checkState());
        for (int click = 0; click < 3; ++click)
        {
            box->click();
            EXPECT_NE(Qt::PartiallyChecked, box->checkState());
        }
    }
    // The clicks alone must have turned on the three apply flags, before OK is pressed.
    EXPECT_TRUE(options.applyBold && options.applyItalic && options.applyUnderline);
    // Undecided, then unchecked, checked and unchecked again.
    Click(dialog, CWinSmartDialog::kIDOK);
    EXPECT_FALSE(options.bold || options.italic || options.underline);
    EXPECT_TRUE(options.applyBold && options.applyItalic && options.applyUnderline);
}

TEST_F(AnalysisBoxOptions, ATransparentBackgroundUnderDarkGreyTextIsRefused)
{
    ScopedMessageBoxLog boxes;
    SAppearanceDlgOptions options = AppearanceRecord(1);
    CWinAppearanceDlg dialog(GAppearanceDlg::kNoStyleTemplateID, &options, nullptr);
    dialog.OnInitDialog();
    // GetDlgItem is called directly because Get would record a failure for a missing control, and
    // here its absence is the expected result: this layout has no style boxes.
    EXPECT_EQ(nullptr, dialog.GetDlgItem(GAppearanceDlg::kBoldID));
    auto* background = Get<QComboBox>(dialog, GAppearanceDlg::kBackgroundColorComboID);
    ASSERT_NE(nullptr, background);
    // The transparent entry is the first in the list and is picked by index, so activated has to
    // be sent by hand as Choose does.
    background->setCurrentIndex(0);
    Q_EMIT background->activated(0);
    EXPECT_TRUE(options.applyBackgroundColor);

    Click(dialog, CWinSmartDialog::kIDOK);
    // A refused OK leaves the dialog without an OK result, and it can be used further below. One
    // message is expected, and noBackground must still be 0, so the refused choice has not reached
    // the record.
    EXPECT_NE(CWinSmartDialog::kIDOK, dialog.result());
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_SAME_COLOR_ERROR"), boxes.Texts()[0]);
    EXPECT_EQ(0, options.noBackground);

    // Another background is taken.
    Choose(dialog, GAppearanceDlg::kBackgroundColorComboID,
           QString::fromStdWString(GXColor::GetStandardColorName(46)));
    Click(dialog, CWinSmartDialog::kIDOK);
    EXPECT_EQ(CWinSmartDialog::kIDOK, dialog.result());
    EXPECT_TRUE(options.backgroundColor == GXColor::GetStandardColor(46));
}

TEST_F(AnalysisBoxOptions, TheAnalysisBoxLayoutNeitherShowsNorChecksTheBackground)
{
    ScopedMessageBoxLog boxes;
    SAppearanceDlgOptions options = AppearanceRecord(2);
    options.backgroundColor = options.textColor;
    CWinAppearanceDlg dialog(GAppearanceDlg::kTextOnlyTemplateID, &options, nullptr);
    dialog.OnInitDialog();
    // Looked up directly for the same reason as the missing style box: the text-only layout has no
    // background control, and Get would count that as a failure.
    EXPECT_EQ(nullptr, dialog.GetDlgItem(GAppearanceDlg::kBackgroundColorComboID));
    Choose(dialog, GAppearanceDlg::kTextColorComboID,
           QString::fromStdWString(GXColor::GetStandardColorName(3)));
    Click(dialog, CWinSmartDialog::kIDOK);
    EXPECT_EQ(CWinSmartDialog::kIDOK, dialog.result());
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(options.applyTextColor);
    EXPECT_TRUE(options.textColor == GXColor::GetStandardColor(3));
}

// The dialogs as a person sees them (analysis-options-*.png beside the
// build's programs).
TEST_F(AnalysisBoxOptions, ScreenshotOfTheDialogs)
{
    // Without DUNMAR_BIN_DIR the pictures go to the temporary directory. With it they go one level
    // above that directory, next to it and not inside.
    const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
    // The parameter is auto& because the dialogs are of different classes, and OnInitDialog is
    // called on the concrete one. It must run before show so that the picture has filled controls.
    auto save = [&](auto& dialog, const QString& name)
    {
        dialog.OnInitDialog();
        dialog.show();
        // Lets pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        const QString file = QStringLiteral("analysis-options-%1.png").arg(name);
        EXPECT_TRUE(dialog.grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                     : QDir(bin).filePath("../" + file)));
        // The dialogs live until the end of the test, so each is hidden before the next one is
        // shown.
        dialog.hide();
    };
    SGUIHelperDataCurveFitDlgOptions fit;
    fit.precision = 3;
    SGUIHelperDataDlgOptions data = DataRecord(2, true, true);
    // Turning this flag off leaves one switch undecided, so the pictures of the integral and
    // statistics dialogs include a box in its middle state.
    data.applyUseEntireRange = false;
    SGUIHelperFontDlgOptions font;
    font.face = L"Arial";
    SGCPeakIntegralSummaryOptions summary;
    SGUIHelperPhotoDistanceDlgOptions photo;
    SAppearanceDlgOptions full = AppearanceRecord(0);
    SAppearanceDlgOptions boxes = AppearanceRecord(2);
    CWinHelperCurveFitOptionsDlg curveFit(&fit);
    save(curveFit, QStringLiteral("curve-fit"));
    // The linear fit reuses the curve fit's record, as the legend reuses the examine font. That
    // works because no control is clicked between the pictures.
    CWinHelperLinearFitOptionsDlg linearFit(&fit);
    save(linearFit, QStringLiteral("linear-fit"));
    CWinHelperExamineOptionsDlg examine(&font);
    save(examine, QStringLiteral("examine"));
    CWinHelperLegendOptionsDlg legend(&font);
    save(legend, QStringLiteral("legend"));
    CWinHelperIntegralOptionsDlg integral(&data);
    save(integral, QStringLiteral("integral"));
    CWinHelperStatisticsOptionsDlg statistics(&data);
    save(statistics, QStringLiteral("statistics"));
    CWinGCPeakSummaryOptionsDlg peaks(&summary);
    save(peaks, QStringLiteral("peak-summary"));
    CWinHelperPhotoDistanceOptionsDlg distance(&photo);
    save(distance, QStringLiteral("photo-distance"));
    CWinAppearanceDlg appearance(GAppearanceDlg::kFullTemplateID, &full, nullptr);
    save(appearance, QStringLiteral("appearance-full"));
    CWinAppearanceDlg boxAppearance(GAppearanceDlg::kTextOnlyTemplateID, &boxes, nullptr);
    save(boxAppearance, QStringLiteral("appearance-boxes"));
}
