#include "GColumnOptionsPanel.h"

#include "GColumn.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SColumnDisplayOptions.h"

#include <cmath>

namespace
{
constexpr int kStyleEntries = 17;
constexpr int kSizeEntries = 5;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The run of count string-table texts from the key on.
std::vector<std::wstring> TextsFrom(const wchar_t* key, int count)
{
    const unsigned first = GTextUtils::GetStringIndexByKey(key);
    std::vector<std::wstring> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(GTextUtils::GetStringByIndex(first + static_cast<unsigned>(i)));
    return texts;
}
} // namespace

void GColumnOptionsPanel::Attach(GXPlatformWindow* page, SColumnDisplayOptions* record, bool existingColumn,
                                 bool calculatedColumn)
{
    mPlatformDialog = page;
    mRecord = record;
    mExistingColumn = existingColumn;
    mCalculatedColumn = calculatedColumn;
    mProtectorGroup = {kDisplayEveryID, kUseColumnID};
    mPrecisionGroup = {kDecimalPlacesID, kSignificantFiguresID};
    mErrorKindGroup = {kPercentageID, kFixedValueID};
    mErrorSourceGroup = {kErrorConstantID, kErrorFromColumnID};
}

bool GColumnOptionsPanel::IsChecked(int controlID) const
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, controlID, &checked);
    return checked;
}

void GColumnOptionsPanel::SelectFirstIfNone(int comboID)
{
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, comboID, &selection, true);
    if (selection < 0)
        GDialogs::OSSetCurSel(mPlatformDialog, comboID, 0, true);
}

void GColumnOptionsPanel::SetControls()
{
    if (!mPlatformDialog || !mRecord)
        return;
    GXPlatformWindow* page = mPlatformDialog;
    const SColumnDisplayOptions& record = *mRecord;

    GDialogs::OSSetListContents(page, kStyleComboID, TextsFrom(L"ZUZI_PP_STYLE_NONE", kStyleEntries),
                                std::wstring(), -1, true);
    GDialogs::OSSetCurSel(page, kStyleComboID, record.pointStyleSet ? record.pointStyle : -1, true);
    GDialogs::OSSetListContents(page, kSizeComboID, TextsFrom(L"ZUZI_PP_SIZE_TEXT0", kSizeEntries),
                                std::wstring(), -1, true);
    GDialogs::OSSetCurSel(page, kSizeComboID, record.pointSizeSet ? record.pointSize : -1, true);

    if (record.pointIntervalSet)
    {
        std::wstring current = GTextUtils::ConvertIntToString(record.pointInterval);
        if (record.automaticIntervalSet && record.automaticInterval)
            current = Text(L"ZUZI_PP_INTERVAL_AUTOMATIC");
        FillIntervalCombo(current);
    }
    if (record.useColumnSet)
        GDialogs::SetRadioGroup(page, mProtectorGroup, record.useColumn ? kUseColumnID : kDisplayEveryID);
    GDialogs::OSSetUnicodeComboContents(page, kProtectorColumnID, record.protectorColumnChoices, std::wstring(),
                                        record.protectorColumnSet ? record.protectorColumnIndex : -1, true);
    EnableProtectorControls();

    GDialogs::FillColorCombo(page, kColorComboID, false, false);
    if (record.colorSet)
    {
        GDialogs::OSSetColorButtonColor(page, kColorButtonID, record.color);
        GDialogs::SetColorComboSelection(page, kColorComboID, record.color, false, false);
    }

    if (record.decimalPlacesModeSet)
        GDialogs::SetRadioGroup(page, mPrecisionGroup,
                                record.decimalPlacesMode ? kDecimalPlacesID : kSignificantFiguresID);
    GDialogs::OSSetTriStateCheck(page, kScientificID, record.scientificSet, record.forceScientific);
    if (record.forceScientific)
        GDialogs::OSEnableControl(page, kSignificantFiguresID, false);
    // A time of day shows as a time, never with a precision of its own.
    if (record.isTimeOfDay)
        for (const int id : {kDecimalPlacesID, kSignificantFiguresID, kScientificID})
            GDialogs::OSEnableControl(page, id, false);

    GDialogs::OSSetTriStateCheck(page, kErrorBarsID, record.errorCalculationsSet, record.useErrorCalculations);
    if (record.errorFixedSet)
    {
        GDialogs::SetRadioGroup(page, mErrorKindGroup, record.errorFixed ? kFixedValueID : kPercentageID);
        GDialogs::OSSetControlText(page, kErrorUnitLabelID, record.errorFixed ? L" " : L"%");
    }
    if (record.errorValueSet)
        GDialogs::OSSetControlText(page, kErrorValueID,
                                   GTextUtils::ConvertNumberToString(record.errorValue, 3, 0, false));
    if (record.errorConstantSet)
        GDialogs::SetRadioGroup(page, mErrorSourceGroup,
                                record.errorConstant ? kErrorConstantID : kErrorFromColumnID);
    GDialogs::OSSetUnicodeComboContents(page, kErrorColumnID, record.errorColumnChoices, std::wstring(),
                                        record.errorColumnSet ? record.errorColumnIndex : -1, true);
    EnableErrorBarControls();

    std::wstring current = GTextUtils::ConvertIntToString(record.precision);
    if (record.automaticPrecisionSet && record.automaticPrecision && record.userEditable)
        current = Text(L"ZUZI_AUTOMATIC");
    // Columns that differ in precision show none, so that OK leaves each its own.
    GDialogs::FillPrecisionCombo(page, kPrecisionComboID, current, record.userEditable,
                                 record.decimalPlacesModeSet && record.precisionSet, record.decimalPlacesMode);
}

void GColumnOptionsPanel::FillIntervalCombo(const std::wstring& currentText)
{
    if (!mRecord)
        return;
    const wchar_t* firstKey = mRecord->automaticIntervalSet ? L"ZUZI_PP_INTERVAL_AUTOMATIC" : L"ZUZI_PP_INTERVAL_1";
    GDialogs::SetListContentsFromStringTable(mPlatformDialog, kIntervalComboID,
                                             GTextUtils::GetStringIndexByKey(firstKey),
                                             GTextUtils::GetStringIndexByKey(L"ZUZI_PP_INTERVAL_LAST"), currentText,
                                             -1, true);
}

void GColumnOptionsPanel::GetControls()
{
    if (!mPlatformDialog || !mRecord)
        return;
    GXPlatformWindow* page = mPlatformDialog;
    SColumnDisplayOptions& record = *mRecord;

    int selection = -1;
    GDialogs::OSGetCurSel(page, kStyleComboID, &selection, true);
    if (selection >= 0)
    {
        record.pointStyleSet = true;
        record.pointStyle = selection;
    }
    selection = -1;
    GDialogs::OSGetCurSel(page, kSizeComboID, &selection, true);
    if (selection >= 0)
    {
        record.pointSizeSet = true;
        record.pointSize = selection;
    }
    selection = -1;
    GDialogs::OSGetCurSel(page, kIntervalComboID, &selection, true);
    std::wstring text;
    if (selection >= 0 && GDialogs::OSGetControlText(page, kIntervalComboID, &text))
    {
        if (text == Text(L"ZUZI_PP_INTERVAL_AUTOMATIC"))
            record.automaticInterval = true;
        else
        {
            record.automaticInterval = false;
            record.pointInterval = GTextUtils::ConvertStringToInteger(text);
        }
    }

    GDialogs::OSIsButtonChecked(page, kUseColumnID, &record.useColumn);
    GDialogs::OSGetCurSel(page, kProtectorColumnID, &record.protectorColumnIndex, true);

    if (record.colorSet)
        GDialogs::GetColor(page, kColorComboID, kColorButtonID, &record.color);

    if (IsChecked(kDecimalPlacesID))
        record.decimalPlacesMode = true;
    else if (IsChecked(kSignificantFiguresID))
        record.decimalPlacesMode = false;
    else
        record.decimalPlacesModeSet = false;

    selection = -1;
    GDialogs::OSGetCurSel(page, kPrecisionComboID, &selection, true);
    text.clear();
    if (selection >= 0 && GDialogs::OSGetControlText(page, kPrecisionComboID, &text))
    {
        record.precisionSet = true;
        record.automaticPrecisionSet = true;
        record.automaticPrecision = text == Text(L"ZUZI_AUTOMATIC");
        record.precision = record.automaticPrecision ? 0 : GTextUtils::ConvertStringToInteger(text);
    }

    GDialogs::OSGetTriStateCheck(page, kErrorBarsID, &record.errorCalculationsSet, &record.useErrorCalculations);
    GDialogs::OSGetTriStateCheck(page, kScientificID, &record.scientificSet, &record.forceScientific);

    record.errorFixedSet = true;
    if (IsChecked(kFixedValueID))
        record.errorFixed = true;
    else if (IsChecked(kPercentageID))
        record.errorFixed = false;
    else
        record.errorFixedSet = false;

    text.clear();
    if (GDialogs::OSGetControlText(page, kErrorValueID, &text))
        record.errorValue = GTextUtils::ConvertStringToNumber(text);

    if (IsChecked(kErrorConstantID))
        record.errorConstant = true;
    else if (IsChecked(kErrorFromColumnID))
        record.errorConstant = false;
    else
        record.errorConstantSet = false;

    GDialogs::OSGetCurSel(page, kErrorColumnID, &record.errorColumnIndex, true);
}

int GColumnOptionsPanel::Validate()
{
    return mRecord ? GColumn::ValidateDisplayOptions(*mRecord) : 0;
}

void GColumnOptionsPanel::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(mExistingColumn     ? kExistingColumnHelpTopic
                                 : mCalculatedColumn ? kCalculatedColumnHelpTopic
                                                     : kManualColumnHelpTopic);
}

void GColumnOptionsPanel::OnColorButton()
{
    GDialogs::ChooseCustomColor(mPlatformDialog, kColorComboID, kColorButtonID, false, false);
    if (mRecord)
        mRecord->colorSet = true;
}

void GColumnOptionsPanel::OnColorCombo()
{
    GDialogs::HandleColorComboChange(mPlatformDialog, kColorComboID, kColorButtonID, false, false);
    if (mRecord)
        mRecord->colorSet = true;
}

void GColumnOptionsPanel::OnDisplayEvery()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mProtectorGroup, kDisplayEveryID);
    if (mRecord)
        mRecord->useColumnSet = true;
    EnableProtectorControls();
}

void GColumnOptionsPanel::OnUseColumn()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mProtectorGroup, kUseColumnID);
    if (mRecord)
        mRecord->useColumnSet = true;
    EnableProtectorControls();
}

std::wstring GColumnOptionsPanel::CurrentPrecisionText() const
{
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kPrecisionComboID, &selection, true);
    std::wstring text;
    if (selection >= 0)
        GDialogs::OSGetControlText(mPlatformDialog, kPrecisionComboID, &text);
    return text;
}

void GColumnOptionsPanel::FillPrecision(const std::wstring& currentText)
{
    if (!mRecord)
        return;
    // A list without a choice keeps none.
    GDialogs::FillPrecisionCombo(mPlatformDialog, kPrecisionComboID, currentText, mRecord->userEditable,
                                 !currentText.empty(), mRecord->decimalPlacesMode);
}

void GColumnOptionsPanel::OnDecimalPlaces()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mPrecisionGroup, kDecimalPlacesID);
    if (!mRecord)
        return;
    const std::wstring current = CurrentPrecisionText();
    mRecord->decimalPlacesModeSet = true;
    mRecord->decimalPlacesMode = true;
    FillPrecision(current);
}

void GColumnOptionsPanel::OnSignificantFigures()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mPrecisionGroup, kSignificantFiguresID);
    if (!mRecord)
        return;
    const std::wstring current = CurrentPrecisionText();
    mRecord->decimalPlacesModeSet = true;
    mRecord->decimalPlacesMode = false;
    FillPrecision(current);
}

void GColumnOptionsPanel::OnScientificNotation()
{
    if (IsChecked(kScientificID))
    {
        OnDecimalPlaces();
        GDialogs::OSEnableControl(mPlatformDialog, kSignificantFiguresID, false);
    }
    else
        GDialogs::OSEnableControl(mPlatformDialog, kSignificantFiguresID, true);
}

void GColumnOptionsPanel::OnErrorBars()
{
    EnableErrorBarControls();
}

void GColumnOptionsPanel::OnPercentage()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mErrorKindGroup, kPercentageID);
    GDialogs::OSSetControlText(mPlatformDialog, kErrorUnitLabelID, L"%");
}

void GColumnOptionsPanel::OnFixedValue()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mErrorKindGroup, kFixedValueID);
    GDialogs::OSSetControlText(mPlatformDialog, kErrorUnitLabelID, L" ");
}

void GColumnOptionsPanel::OnErrorConstant()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mErrorSourceGroup, kErrorConstantID);
    EnableErrorSourceControls();
}

void GColumnOptionsPanel::OnErrorFromColumn()
{
    GDialogs::SetRadioGroup(mPlatformDialog, mErrorSourceGroup, kErrorFromColumnID);
    EnableErrorSourceControls();
}

void GColumnOptionsPanel::EnableProtectorControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (IsChecked(kDisplayEveryID))
    {
        GDialogs::OSEnableControl(page, kIntervalComboID, true);
        GDialogs::OSEnableControl(page, kIntervalLabelID, true);
        GDialogs::OSEnableControl(page, kProtectorColumnID, false);
        SelectFirstIfNone(kIntervalComboID);
    }
    else if (IsChecked(kUseColumnID))
    {
        GDialogs::OSEnableControl(page, kIntervalComboID, false);
        GDialogs::OSEnableControl(page, kIntervalLabelID, false);
        GDialogs::OSEnableControl(page, kProtectorColumnID, true);
        SelectFirstIfNone(kProtectorColumnID);
    }
}

void GColumnOptionsPanel::EnableErrorBarControls()
{
    const bool errorBars = IsChecked(kErrorBarsID);
    for (const int id : {kPercentageID, kFixedValueID, kErrorConstantID, kErrorFromColumnID, kErrorUnitLabelID})
        GDialogs::OSEnableControl(mPlatformDialog, id, errorBars);
    EnableErrorSourceControls();
}

void GColumnOptionsPanel::EnableErrorSourceControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    const bool errorBars = IsChecked(kErrorBarsID);
    const bool constant = IsChecked(kErrorConstantID);
    GDialogs::OSEnableControl(page, kErrorColumnID, errorBars && !constant);
    GDialogs::OSEnableControl(page, kErrorValueID, errorBars && constant);
    if (errorBars && !constant)
        SelectFirstIfNone(kErrorColumnID);
}
