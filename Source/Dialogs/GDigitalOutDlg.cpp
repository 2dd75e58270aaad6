#include "GDigitalOutDlg.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SDCUSettings.h"
#include "SMathConstant.h"
#include "ZIVABrain.h"

#include <string>

namespace
{
// The latest data set's columns, hidden ones included, in its order.
std::vector<int> LatestColumnIDs()
{
    ZIVABrain* controller = GetDUDBrain(false);
    GDataSet* latest = controller ? controller->FindOrCreateLatestDataSet() : nullptr;
    return latest ? latest->GetColumnIDs(true) : std::vector<int>();
}

std::vector<SMathConstant> DocumentConstants()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    return document ? document->GetMathConstants() : std::vector<SMathConstant>();
}

// The output-line entries' labels: each entry cut before the special
// character (whole when it has none).
std::vector<std::wstring> LineLabels()
{
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_DCU_1");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_LAST_DCU_VALUE");
    const std::wstring special = GTextUtils::GetStringByKey(L"ZUZI_SPECIAL_DCU_CHAR");
    std::vector<std::wstring> labels;
    for (unsigned index = first; index < end; ++index)
    {
        std::wstring text = GTextUtils::GetStringByIndex(index);
        if (!special.empty())
            if (const std::size_t at = text.find(special); at != std::wstring::npos)
                text.erase(at);
        labels.push_back(text);
    }
    return labels;
}
} // namespace

bool GDigitalOutDlg::IsChecked(int controlID) const
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, controlID, &checked);
    return checked;
}

void GDigitalOutDlg::Initialize(GXPlatformWindow* window, SDCUSettings* settings)
{
    if (!GUtils::Assert(window != nullptr && settings != nullptr, __FILE__, "GDigitalOutDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mSettings = settings;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kEnabledID, mSettings->enabled);

    // The watched column; a rule whose column is gone opens on the second
    // column (a first column is usually time), else the first.
    const std::vector<int> columns = LatestColumnIDs();
    std::vector<std::wstring> names;
    int selected = -1;
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        const auto* column = dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(columns[i]));
        names.push_back(column ? column->GetName() : std::wstring());
        if (columns[i] == mSettings->columnID)
            selected = static_cast<int>(i);
    }
    if (selected < 0 && !columns.empty())
        selected = columns.size() >= 2 ? 1 : 0;
    GDialogs::OSSetListContents(mPlatformDialog, kColumnComboID, names, std::wstring(), selected, true);

    GDialogs::SetRadioGroup(mPlatformDialog, mComparisonGroup, mSettings->above ? kGreaterID : kLessID);
    GDialogs::SetRadioGroup(mPlatformDialog, mThresholdGroup, mSettings->useConstant ? kConstantID : kTypedValueID);
    GDialogs::OSSetControlText(mPlatformDialog, kValueEditID,
                               GTextUtils::ConvertNumberToString(mSettings->value, 3, 0, true));

    std::vector<std::wstring> constants;
    const int found = GDialogs::GetMathConstantStrings(&constants, mSettings->constantName);
    constants.push_back(GTextUtils::GetStringByKey(L"ZUZI_EDIT_CONSTANTS_COMBO"));
    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, kConstantComboID, constants, std::wstring(),
                                        found >= 0 ? found : 0, true);

    // A line index beyond the entries (tables of another edition) shows the
    // first.
    const std::vector<std::wstring> lines = LineLabels();
    const int line =
        mSettings->lineIndex >= 0 && mSettings->lineIndex < static_cast<int>(lines.size()) ? mSettings->lineIndex : 0;
    GDialogs::OSSetListContents(mPlatformDialog, kLinesID, lines, std::wstring(), lines.empty() ? -1 : line, true);

    UpdateControls();
    OnSensors();
}

void GDigitalOutDlg::UpdateControls()
{
    const bool enabled = IsChecked(kEnabledID);
    const bool typed = IsChecked(kTypedValueID);
    for (const int id : {static_cast<int>(kColumnComboID), static_cast<int>(kGreaterID), static_cast<int>(kLessID),
                         static_cast<int>(kTypedValueID), static_cast<int>(kConstantID), static_cast<int>(kLinesID),
                         static_cast<int>(kUnitsID), static_cast<int>(kLinesLabelID), static_cast<int>(kIsLabelID)})
        GDialogs::OSEnableControl(mPlatformDialog, id, enabled);
    GDialogs::OSEnableControl(mPlatformDialog, kValueEditID, enabled && typed);
    GDialogs::OSEnableControl(mPlatformDialog, kConstantComboID, enabled && !typed);
}

void GDigitalOutDlg::OnSensors()
{
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kColumnComboID, &selection, true);
    const std::vector<int> columns = LatestColumnIDs();
    if (selection < 0 || selection >= static_cast<int>(columns.size()))
        return;
    if (auto* column =
            dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columns[static_cast<std::size_t>(selection)])))
        GDialogs::OSSetControlText(mPlatformDialog, kUnitsID, column->GetUnits());
}

void GDigitalOutDlg::OnConstantCombo()
{
    if (!mSettings)
        return;
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kConstantComboID, &selection, true);
    const std::vector<SMathConstant> constants = DocumentConstants();
    if (selection >= 0 && selection < static_cast<int>(constants.size()))
    {
        const SMathConstant& constant = constants[static_cast<std::size_t>(selection)];
        GDialogs::OSSetControlText(mPlatformDialog, kValueEditID,
                                   GTextUtils::ConvertNumberToString(constant.value, constant.places, 0, false));
        mSettings->constantName = constant.name;
    }
    else if (selection >= 0)
        GDialogs::BrowseConstants(mPlatformDialog, kConstantComboID, kValueEditID, mSettings->constantName);
}

void GDigitalOutDlg::OnRadio(int clickedID)
{
    if (clickedID == kGreaterID || clickedID == kLessID)
    {
        GDialogs::SetRadioGroup(mPlatformDialog, mComparisonGroup, clickedID);
        return;
    }
    GDialogs::SetRadioGroup(mPlatformDialog, mThresholdGroup, clickedID);
    if (clickedID == kConstantID)
        OnConstantCombo();
    UpdateControls();
}

bool GDigitalOutDlg::OnOK()
{
    if (!mSettings)
        return false;
    mSettings->enabled = IsChecked(kEnabledID);
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kColumnComboID, &selection, true);
    const std::vector<int> columns = LatestColumnIDs();
    // Without a column the rule keeps none.
    mSettings->columnID =
        selection >= 0 && selection < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(selection)] : 0;
    mSettings->above = IsChecked(kGreaterID);
    mSettings->useConstant = IsChecked(kConstantID);
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kValueEditID, &text);
    mSettings->value = GTextUtils::ConvertStringToNumber(text);
    if (mSettings->useConstant)
    {
        GDialogs::OSGetCurSel(mPlatformDialog, kConstantComboID, &selection, true);
        const std::vector<SMathConstant> constants = DocumentConstants();
        if (selection >= 0 && selection < static_cast<int>(constants.size()))
        {
            mSettings->constantName = constants[static_cast<std::size_t>(selection)].name;
            mSettings->value = constants[static_cast<std::size_t>(selection)].value;
        }
        else
            // No constant chosen: the typed threshold stands, and no stale
            // name is left to follow.
            mSettings->constantName.clear();
    }
    GDialogs::OSGetCurSel(mPlatformDialog, kLinesID, &selection, true);
    mSettings->lineIndex = std::max(selection, 0);
    return true;
}

void GDigitalOutDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
