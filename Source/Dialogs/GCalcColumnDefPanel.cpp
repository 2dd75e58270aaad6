/*
 * Connects the calculated-column definition page to a shared record: name, short name, units,
 * equation, live readout and destination data set. Attach supplies the page and record,
 * SetControls fills the page, change handlers mark fields as set, and GetControls reads the marked
 * fields back before Validate judges the record. Three popup menus build the equation by inserting
 * functions, column names or parameters at the edit's selection. Each menu comes in a pair: the
 * button method shows the entries from a first command number, and the menu method turns the
 * chosen command back into an entry, so both have to agree on the order.
 */
#include "GCalcColumnDefPanel.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SMathConstant.h"
#include "SSelectNamesDlgData.h"

#include <algorithm>

namespace
{
// The precision a function's column shows, and an integer's.
constexpr int kFunctionPrecision = 3;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Null while there is no application brain, so callers have to check the result.
GDataWorld* DataWorld()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

bool IsMenuStructure(const std::wstring& entry)
{
    const std::wstring marker = Text(L"ZUZI_FLOATING_MENU_SPECIAL_CHAR");
    // An empty marker has to be ruled out first, because find reports an empty string as present
    // in every entry and no function could then be chosen.
    return !marker.empty() && entry.find(marker) != std::wstring::npos;
}
} // namespace

void GCalcColumnDefPanel::Attach(GXPlatformWindow* page, SCalcColumnMultiDlgOptions* record)
{
    // Only stores the two pointers; the page is not filled until SetControls is called, and the
    // record has to outlive its use here.
    mPlatformDialog = page;
    mRecord = record;
}

void GCalcColumnDefPanel::SetControls()
{
    if (!mPlatformDialog || !mRecord)
        return;
    GXPlatformWindow* page = mPlatformDialog;
    const SCalcColumnObjectOptions& object = mRecord->objectOptions;
    // Text fields without their flag are left unfilled, so differing values are not shown as if
    // they were shared.
    if (object.nameSet)
        GDialogs::OSSetControlText(page, kNameID, object.name);
    GDialogs::OSEnableControl(page, kNameID, !object.nameFixed);
    if (object.shortNameSet)
        GDialogs::OSSetControlText(page, kShortNameID, object.shortName);
    if (object.unitsSet)
        GDialogs::OSSetControlText(page, kUnitsID, object.units);
    if (object.equationSet)
        GDialogs::OSSetControlText(page, kEquationID, object.equation);

    GDialogs::OSSetTriStateCheck(page, kLiveReadoutID, object.showLiveReadoutSet, object.showLiveReadout);
    GDialogs::OSShowControl(page, kLiveReadoutID, !object.liveReadoutUnavailable);

    // Columns that already exist have their data set, so the destination controls are disabled and
    // the list below is not built.
    if (mRecord->existingColumns)
    {
        for (const int id : {kDestinationID, kDestinationLabelID, kAddToAllSimilarID})
            GDialogs::OSEnableControl(page, id, false);
        return;
    }

    const std::vector<std::int32_t>& candidates = mRecord->destination.dataSetIDs;
    if (!GUtils::Assert(!candidates.empty(), __FILE__, "GCalcColumnDefPanel::SetControls", __LINE__))
        return;
    GDataWorld* world = DataWorld();
    std::vector<std::wstring> names;
    int selection = -1;
    for (const int id : candidates)
    {
        // A data set that cannot be found still adds an empty name below, which keeps the list's
        // positions equal to those of the candidates.
        GDataSet* dataSet = world ? world->GetDataSet(id) : nullptr;
        GUtils::Assert(dataSet != nullptr, __FILE__, "GCalcColumnDefPanel::SetControls", __LINE__);
        // The size before the push is the index this entry will get. With candidates 7, 9, 12 and
        // destination 9, names holds one entry when 9 is reached, so the selection is 1.
        if (selection < 0 && id == mRecord->destinationDataSetID)
            selection = static_cast<int>(names.size());
        names.push_back(dataSet ? dataSet->GetName() : std::wstring());
    }
    // A destination that is not among the candidates is replaced by the first one in the record
    // too, so that record and list agree.
    if (selection < 0)
    {
        mRecord->destinationDataSetID = candidates.front();
        selection = 0;
    }
    GDialogs::OSSetListContents(page, kDestinationID, names, std::wstring(), selection, true);
    // Starts checked whatever the record holds; GetControls later stores the user's answer.
    GDialogs::OSSetTriStateCheck(page, kAddToAllSimilarID, true, true);
}

void GCalcColumnDefPanel::GetControls()
{
    if (!mPlatformDialog || !mRecord)
        return;
    GXPlatformWindow* page = mPlatformDialog;
    SCalcColumnObjectOptions& object = mRecord->objectOptions;
    // Only fields marked as set are read. A blank edit of an unmarked field would otherwise erase
    // the record's value.
    if (object.nameSet)
        GDialogs::OSGetControlText(page, kNameID, &object.name);
    if (object.shortNameSet)
        GDialogs::OSGetControlText(page, kShortNameID, &object.shortName);
    if (object.unitsSet)
        GDialogs::OSGetControlText(page, kUnitsID, &object.units);
    if (object.equationSet)
        GDialogs::OSGetControlText(page, kEquationID, &object.equation);
    // The hidden check is not read, so the record's live readout setting survives an equation that
    // does not offer it.
    if (!object.liveReadoutUnavailable)
        GDialogs::OSGetTriStateCheck(page, kLiveReadoutID, &object.showLiveReadoutSet, &object.showLiveReadout);
    if (!mRecord->existingColumns)
    {
        // The change handler doubles as the reader: it takes the name now shown in the list and
        // stores its data set ID.
        OnDestinationDataSet();
        GDialogs::OSIsButtonChecked(page, kAddToAllSimilarID, &mRecord->addToAllSimilarDataSets);
    }
}

// Returns 0 for a usable record, otherwise the ID of the control at fault, whose text selection is
// set for correction. It judges the record and not the page, so GetControls has to run first.
int GCalcColumnDefPanel::Validate()
{
    if (!mRecord)
        return 0;
    int controlID = 0;
    switch (GCalcColumnSource::ValidateCalcColumnMultiDlgOptions(*mRecord))
    {
    case 1:
        controlID = kNameID;
        break;
    case 2:
        controlID = kShortNameID;
        break;
    case 3:
        controlID = kEquationID;
        break;
    default:
        return 0;
    }
    GDialogs::OSSetEditSelection(mPlatformDialog, controlID, 0, -1);
    return controlID;
}

void GCalcColumnDefPanel::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

std::vector<int> GCalcColumnDefPanel::GetDataSetIDs() const
{
    // Copied element by element because the record stores 32-bit integers and callers take plain
    // ints; without a record the result is empty.
    return mRecord ? std::vector<int>(mRecord->destination.dataSetIDs.begin(), mRecord->destination.dataSetIDs.end())
                   : std::vector<int>();
}

void GCalcColumnDefPanel::OnNameChange()
{
    // The flag is what makes GetControls read this edit; the text itself is not copied here.
    if (mRecord)
        mRecord->objectOptions.nameSet = true;
}

void GCalcColumnDefPanel::OnShortNameChange()
{
    if (mRecord)
        mRecord->objectOptions.shortNameSet = true;
}

void GCalcColumnDefPanel::OnUnitsChange()
{
    if (mRecord)
        mRecord->objectOptions.unitsSet = true;
}

void GCalcColumnDefPanel::OnEquationChange()
{
    if (!mRecord)
        return;
    mRecord->objectOptions.equationSet = true;
    // The current text is fetched into a local only to decide about the live readout; the record's
    // equation is updated in GetControls.
    std::wstring equation;
    GDialogs::OSGetControlText(mPlatformDialog, kEquationID, &equation);
    // The record's flag and the control's visibility change together, since GetControls uses the
    // flag to decide whether to read the check.
    mRecord->objectOptions.liveReadoutUnavailable = !GCalcColumnSource::IsShowShowLiveReadoutControl(equation);
    GDialogs::OSShowControl(mPlatformDialog, kLiveReadoutID, !mRecord->objectOptions.liveReadoutUnavailable);
    GDialogs::OSSetFocus(mPlatformDialog, kEquationID);
}

void GCalcColumnDefPanel::OnDestinationDataSet()
{
    if (!mRecord)
        return;
    std::wstring name;
    GDataWorld* world = DataWorld();
    // A layout without the list keeps the destination the page was shown with.
    if (!world || !GDialogs::OSGetControlText(mPlatformDialog, kDestinationID, &name) || name.empty())
        return;
    // An ID of 0 means that no data set has this name, and the earlier destination is kept.
    if (const int id = world->GetDataSetID(name); id != 0)
        mRecord->destinationDataSetID = id;
}

// --- Functions ---

std::vector<std::wstring> GCalcColumnDefPanel::GetFunctionMenuTexts()
{
    // The functions lie between two marker strings, neither of which is included. If the markers
    // had indexes 100 and 105, the menu would get strings 101 to 104.
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_FIRST_CALC_COLUMN_FUNCTION") + 1;
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_CALC_COLUMN_FUNCTION_LAST");
    std::vector<std::wstring> texts;
    for (unsigned index = first; index < end; ++index)
        texts.push_back(GTextUtils::GetStringByIndex(index));
    return texts;
}

void GCalcColumnDefPanel::OnFunctionsButton(int x, int y)
{
    GDialogs::OSShowPopupMenu(mPlatformDialog, GetFunctionMenuTexts(), kFirstFunctionCommand, x, y, 0, {}, 0);
    if (mRecord)
        mRecord->objectOptions.equationSet = true;
}

void GCalcColumnDefPanel::OnFunctionMenu(int commandID)
{
    if (!mRecord)
        return;
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_FIRST_CALC_COLUMN_FUNCTION") + 1;
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_CALC_COLUMN_FUNCTION_LAST");
    // Commands are counted only over entries that can be chosen. For a function, a structure entry
    // and another function, the first has kFirstFunctionCommand and the last has that number plus
    // one, although it is the third string.
    int command = kFirstFunctionCommand;
    // The end index cannot belong to a function, so it stands for no match until the loop finds
    // one.
    unsigned chosen = end;
    for (unsigned index = first; index < end; ++index)
    {
        if (IsMenuStructure(GTextUtils::GetStringByIndex(index)))
            continue;
        if (command == commandID)
        {
            chosen = index;
            break;
        }
        ++command;
    }
    if (chosen == end)
        return;

    bool focused = false;
    GDialogs::OSIsFocused(mPlatformDialog, kEquationID, &focused);
    if (!focused)
        GDialogs::OSSetFocus(mPlatformDialog, kEquationID);
    GDialogs::InsertTextAtSelection(mPlatformDialog, kEquationID,
                                    GTextUtils::GetStringByIndex(chosen) + Text(L"ZUZI_LPAREN") +
                                        Text(L"ZUZI_RPAREN"));
    int start = 0;
    int caret = 0;
    // The caret follows the inserted text, so one step back puts it before the closing
    // parenthesis, ready for the argument: after three characters it moves from 3 to 2. The test
    // above keeps it from becoming negative.
    if (GDialogs::OSGetEditSelection(mPlatformDialog, kEquationID, &start, &caret) && caret > 0)
        GDialogs::OSSetEditSelection(mPlatformDialog, kEquationID, caret - 1, caret - 1);

    // A whole number shows without decimals; other results with a few.
    SColumnDisplayOptions& display = mRecord->displayOptions;
    // Choosing a function also sets the column's display precision, replacing any earlier one. The
    // integer function gets 0 in decimal-places mode; the others get 3 and keep the mode they had.
    display.precisionSet = true;
    if (chosen == GTextUtils::GetStringIndexByKey(L"ZUZI_CALC_COLUMN_FUNCTION_integer"))
    {
        display.decimalPlacesModeSet = true;
        display.decimalPlacesMode = true;
        display.precision = 0;
    }
    else
        display.precision = kFunctionPrecision;
}

// --- Columns ---

void GCalcColumnDefPanel::OnVariablesButton(int x, int y)
{
    if (!mRecord)
        return;
    // The names are kept as a member so that OnVariableMenu resolves a command against the same
    // list the menu showed.
    mVariableNames.clear();
    if (GDataWorld* world = DataWorld())
    {
        GDataSet* dataSet = world->GetDataSet(mRecord->destinationDataSetID);
        // If the destination cannot be found, the data set holding the first edited column
        // supplies the names.
        if (!dataSet && !mRecord->objectOptions.columnIDs.empty())
            dataSet = world->GetParentDataSet(mRecord->objectOptions.columnIDs.front());
        if (dataSet)
            mVariableNames = dataSet->GetColumnNames(false, false);
    }
    std::vector<std::wstring> texts = mVariableNames;
    // Added to the menu's copy only, so its position equals the size of mVariableNames, which is
    // how OnVariableMenu recognises it.
    texts.push_back(Text(L"ZUZI_EXACT_COLUMN_NAMES"));
    GDialogs::OSShowPopupMenu(mPlatformDialog, texts, kFirstVariableCommand, x, y, 0, {}, 0);
    mRecord->objectOptions.equationSet = true;
}

void GCalcColumnDefPanel::OnVariableMenu(int commandID)
{
    if (!mRecord)
        return;
    const int entry = commandID - kFirstVariableCommand;
    // An entry equal to the size is allowed, as it is the exact-names choice. With three names, 0
    // to 2 are columns, 3 opens the chooser and 4 is rejected.
    if (entry < 0 || entry > static_cast<int>(mVariableNames.size()))
        return;
    int start = 0;
    int end = 0;
    // Saved before the chooser can take the focus, so the name later replaces the selection the
    // user had made.
    GDialogs::OSGetEditSelection(mPlatformDialog, kEquationID, &start, &end);

    std::wstring name;
    if (entry < static_cast<int>(mVariableNames.size()))
        name = mVariableNames[static_cast<std::size_t>(entry)];
    else
    {
        SSelectNamesDlgData data;
        data.names = GMathEngine::GetColumnNames(
            std::vector<int>(mRecord->objectOptions.columnIDs.begin(), mRecord->objectOptions.columnIDs.end()),
            GetDataSetIDs());
        data.helpTopic = kExactNamesHelpTopic;
        data.allowSeveral = false;
        data.title = Text(L"ZUZI_CHOOSE_DIALOG_TITLE");
        data.prompt = Text(L"ZUZI_CALC_COLUMN_EXACT_COLUMN_INSTRUCTIONS");
        data.preselected = {0};
        // The list carries the offered names in and the chosen ones out. A cancelled or empty
        // choice leaves name empty, and nothing is inserted.
        if (GDialogs::DoSelectNamesDlg(&data) && !data.names.empty())
            name = data.names.front();
        // The dialog took the focus: the equation gets it back as it was,
        // also when nothing was chosen.
        GDialogs::OSSetFocus(mPlatformDialog, kEquationID);
        GDialogs::OSSetEditSelection(mPlatformDialog, kEquationID, start, end);
    }
    // Column names are put in double quotes, unlike the functions and parameters, which are
    // inserted bare.
    if (!name.empty())
        GDialogs::InsertTextAtSelection(mPlatformDialog, kEquationID, L"\"" + name + L"\"");
    GDialogs::OSSetFocus(mPlatformDialog, kEquationID);
    mRecord->objectOptions.equationSet = true;
}

// --- Parameters ---

void GCalcColumnDefPanel::OnParametersButton(int x, int y)
{
    // The edit command comes first and takes entry 0, which shifts the constants to entries from 1
    // upward.
    std::vector<std::wstring> texts{Text(L"ZUZI_EDIT_CONSTANTS")};
    GDialogs::GetMathConstantStrings(&texts, std::wstring());
    GDialogs::OSShowPopupMenu(mPlatformDialog, texts, kFirstParameterCommand, x, y, 0, {}, 0);
    if (mRecord)
        mRecord->objectOptions.equationSet = true;
}

void GCalcColumnDefPanel::OnParameterMenu(int commandID)
{
    if (!mRecord)
        return;
    const int entry = commandID - kFirstParameterCommand;
    if (entry == 0)
    {
        // Editing the constants does not touch the equation, so this path returns without marking
        // it as set.
        GMessenger::SendMessage(Msg::kEditMathConstants, nullptr);
        return;
    }
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document || entry < 0)
        return;
    const std::vector<SMathConstant> constants = document->GetMathConstants();
    // The constants start at entry 1, so an entry equal to the size is still valid. With two
    // constants, entry 2 takes index 1 and entry 3 is rejected.
    if (entry > static_cast<int>(constants.size()))
        return;
    GDialogs::InsertTextAtSelection(mPlatformDialog, kEquationID,
                                    constants[static_cast<std::size_t>(entry - 1)].name);
    // The focus goes back to the equation so that typing can continue after the inserted name.
    GDialogs::OSSetFocus(mPlatformDialog, kEquationID);
    mRecord->objectOptions.equationSet = true;
}
