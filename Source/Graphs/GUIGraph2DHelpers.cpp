// The analysis boxes a graph makes for its plotted columns, the description
// of a plotted model and the gas-chromatograph peak integration.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GQZTData.h"
#include "GTextUtils.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperDataInterpCalc.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUtils.h"
#include "SGCPeakIntegralSummaryOptions.h"
#include "SSelectNamesDlgData.h"

#include <algorithm>
#include <list>

namespace
{
// These numbers are the object types passed to GDocument::CreateGUIObjectOfType and to the
// subordinate lookups. Each has to match the class its caller casts the result to, such as 87 for
// GUIHelperDataInterpCalc; otherwise the cast gives null and the caller drops the object.
constexpr int kIntegralBoxType = 85;
constexpr int kGCPeakType = 86;
constexpr int kInterpolationBoxType = 87;
constexpr int kStatisticsBoxType = 88;
constexpr int kCurveFitBoxType = 89;
constexpr int kGCPeakSummaryType = 92;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Gives an empty string when the ID resolves to nothing or to something other than a GQZTData. The
// dialog callers push the result unchecked, so their name list keeps one entry per candidate and
// its indexes match the candidate list.
std::wstring QualifiedNameOf(int id)
{
    const auto* data = dynamic_cast<const GQZTData*>(GStdObject::GetObjectPtrFromID(id));
    return data ? data->GetQualifiedName() : std::wstring();
}

// A column counts only when its direct parent is a GDataSet marked as latest; a missing column or
// another kind of parent gives false.
bool IsInLatestRun(int columnID)
{
    const GStdObject* column = GStdObject::GetObjectPtrFromID(columnID);
    const auto* dataSet = column ? dynamic_cast<const GDataSet*>(column->GetParent()) : nullptr;
    return dataSet && dataSet->GetLatest();
}

// The title and prompt keys of the column choice for a kind of box.
std::pair<const wchar_t*, const wchar_t*> ColumnChoiceKeys(int type)
{
    // Types without a case, such as 87, get the general wording. The pair holds string literals,
    // which last for the whole run, so the bare pointers stay valid after the return.
    switch (type)
    {
    case kStatisticsBoxType:
        return {L"ZUZI_SELECT_STATISTICS_COLUMNS", L"ZUZI_SELECT_STATISTICS_COLUMNS_INSTRUCTIONS"};
    case kIntegralBoxType:
        return {L"ZUZI_SELECT_INTEGRAL_COLUMNS", L"ZUZI_SELECT_INTEGRAL_COLUMNS_INSTRUCTIONS"};
    case kCurveFitBoxType:
        return {L"ZUZI_SELECT_LINEARFIT_COLUMNS", L"ZUZI_SELECT_LINEARFIT_COLUMNS_INSTRUCTIONS"};
    default:
        return {L"ZUZI_SELECT_COLUMNS", L"ZUZI_SELECT_COLUMNS_INSTRUCTIONS"};
    }
}

// A peak that the integration took off its page and that nothing holds any
// more is deleted; one still held by a parent is deleted through it.
void DeleteLoosePeak(int id)
{
    // Looking the peak up by its ID lets one that is already deleted be passed over.
    auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(GStdObject::GetObjectPtrFromID(id));
    if (!peak)
        return;
    // A parent pointer alone does not decide: the parent must still list the peak as its child, or
    // DeleteChildByID would have nothing to find. Otherwise the peak is deleted directly.
    GStdObject* parent = peak->GetParent();
    if (parent && parent->GetChildPtrFromID(id) == peak)
        GStdObject::DeleteChildByID(parent, id);
    else
        delete peak;
}
} // namespace

// Returns 0 when no column is plotted, the user cancels or the answer is unusable, so callers need
// a single test. A lone candidate is returned without asking.
int GUIGraph2D::ChooseOneShownColumn(const wchar_t* titleKey, const wchar_t* promptKey)
{
    const std::vector<int> candidates = GetPlottedColumnIDsOfType68(true);
    if (candidates.size() <= 1)
        return candidates.empty() ? 0 : candidates.front();
    SSelectNamesDlgData choice;
    for (int id : candidates)
        choice.names.push_back(QualifiedNameOf(id));
    // The first name starts out marked, and the same field brings the answer back as an index into
    // candidates: with IDs 12 and 15 plotted, an answer of 1 returns 15.
    choice.preselected = {0};
    choice.allowSeveral = false;
    choice.title = Text(titleKey);
    choice.prompt = Text(promptKey);
    if (!GDialogs::DoSelectNamesDlg(&choice))
        return 0;
    // An accepted dialog may still come back with no mark, which becomes -1; the range test keeps
    // such an index from reading outside candidates.
    const int index = choice.preselected.empty() ? -1 : choice.preselected.front();
    if (index < 0 || index >= static_cast<int>(candidates.size()))
        return 0;
    return candidates[static_cast<std::size_t>(index)];
}

// Makes one box of the given type per chosen column and returns the IDs of the boxes made. The
// list is empty when nothing is plotted, the user cancels or there is no data world, and it can be
// shorter than the choice because a box that fails the cast is left out.
std::vector<int> GUIGraph2D::CreateNewHelperData(int type)
{
    std::vector<int> made;
    const std::vector<int> candidates = GetPlottedColumnIDsOfType68(true);
    if (candidates.empty())
        return made;

    std::vector<int> chosen;
    if (candidates.size() == 1)
        chosen = candidates;
    else
    {
        SSelectNamesDlgData choice;
        for (std::size_t i = 0; i < candidates.size(); ++i)
        {
            // Names are pushed in candidate order, so i is also the position in the dialog's list.
            // If the last two of three columns are from the latest run, entries 1 and 2 start
            // marked.
            choice.names.push_back(QualifiedNameOf(candidates[i]));
            if (IsInLatestRun(candidates[i]))
                choice.preselected.push_back(static_cast<int>(i));
        }
        // With no column from a latest run the first one is marked, so the dialog never opens
        // without a mark.
        if (choice.preselected.empty())
            choice.preselected.push_back(0);
        const auto [titleKey, promptKey] = ColumnChoiceKeys(type);
        choice.title = Text(titleKey);
        choice.prompt = Text(promptKey);
        choice.allowSeveral = true;
        if (!GDialogs::DoSelectNamesDlg(&choice))
            return made;
        // The answer is read from the names left in the record, not from the indexes, and the data
        // world is what turns a full name back into a column.
        GApplicationBrain* brain = GetAppBrain();
        GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
        if (!world)
            return made;
        // A name whose column went while the dialog was open is passed over.
        for (const std::wstring& name : choice.names)
            if (const GQZTData* column = world->GetDataObjectByFullName(name))
                chosen.push_back(column->GetID());
    }

    GPage* page = GetCurrentPage(false);
    for (int columnID : chosen)
    {
        // The new object is cast before it joins the graph. One of the wrong class is deleted
        // here, where deleting null does nothing, and the loop goes on with the next column.
        GStdObject* object = GDocument::CreateGUIObjectOfType(type, page);
        auto* helper = dynamic_cast<GUIHelper*>(object);
        if (!GUtils::Assert(helper != nullptr, __FILE__, "GUIGraph2D::CreateNewHelperData", __LINE__))
        {
            delete object;
            continue;
        }
        AddHelperDataObjectWithOffset(helper, columnID);
        made.push_back(helper->GetID());
    }
    return made;
}

// Uses the first curve-fit box of the graph and does nothing without one. The new box takes its
// column from that fit, is attached and is then offered for editing; a false result, or no page to
// edit on, removes it again.
void GUIGraph2D::CreateNewInterpCalc()
{
    const char* const kFunction = "GUIGraph2D::CreateNewInterpCalc";
    const std::vector<int> fits = GetSubordinateObjectIDs(kCurveFitBoxType);
    if (fits.empty())
        return;
    GPage* page = GetCurrentPage(false);
    GStdObject* object = GDocument::CreateGUIObjectOfType(kInterpolationBoxType, page);
    auto* calculator = dynamic_cast<GUIHelperDataInterpCalc*>(object);
    if (!GUtils::Assert(calculator != nullptr, __FILE__, kFunction, __LINE__))
    {
        delete object;
        return;
    }
    calculator->SetCurveFitHelperID(fits.front());
    const auto* fit = dynamic_cast<const GUIHelperDataCurveFit*>(GetObjectPtrFromID(fits.front()));
    const auto* column =
        fit ? dynamic_cast<const GQZTData*>(GetObjectPtrFromID(fit->GetTraceColumnID())) : nullptr;
    if (!GUtils::Assert(fit != nullptr && column != nullptr, __FILE__, kFunction, __LINE__))
    {
        delete calculator;
        return;
    }
    // The column's latest value is the starting Y, set before the box is attached and its options
    // are edited.
    calculator->SetYValue(column->GetLatestValue());
    AddHelperDataObjectWithOffset(calculator, column->GetID());
    if (page && page->EditHelperDataInterpCalcOptions(std::list<GUIObject*>{calculator}, false))
        return;
    // The command's undo step goes with the box it would have undone.
    GStdObject::DeleteChildByID(calculator->GetParent(), calculator->GetID());
    if (GApplicationBrain* brain = GetAppBrain())
        brain->DropLastUndoRecord();
}

// Fills the two placeholders of a text template, the model's short name first and the column name
// in the result of that. An ID that is not a function model gives an empty string.
std::wstring GUIGraph2D::GetFitDescription(int modelID) const
{
    const auto* model = dynamic_cast<const GFunctionModel*>(GetObjectPtrFromID(modelID));
    if (!GUtils::Assert(model != nullptr, __FILE__, "GUIGraph2D::GetFitDescription", __LINE__))
        return std::wstring();
    std::wstring text =
        GTextUtils::ReplaceAll(Text(L"ZUZI_FUNCTION_MODEL_DESCRIPTION"),
                               Text(L"ZUZI_FUNCTION_MODEL_DESCRIPTION_MODEL_SUB"), model->GetShortName());
    // A model stays plotted after its fitted column was deleted (the fit's
    // box goes with the column): it then names itself.
    const int columnID = GetFitColumnOfModel(modelID);
    const std::wstring columnName = columnID != 0 ? QualifiedNameOf(columnID) : model->GetQualifiedName();
    return GTextUtils::ReplaceAll(text, Text(L"ZUZI_FUNCTION_MODEL_DESCRIPTION_COLUMN_SUB"), columnName);
}

// Integrates the peaks of one chosen column: its existing peaks come off the graph, the dialog
// works on them through the options record, and those left in it are attached again with a new
// summary table. Every path returns 0, so the result does not tell success from cancelling.
int GUIGraph2D::DoGCPeakIntegration()
{
    const char* const kFunction = "GUIGraph2D::DoGCPeakIntegration";
    SGCPeakIntegralSummaryOptions options;
    options.graphID = GetID();
    const int columnID = ChooseOneShownColumn(L"ZUZI_SELECT_PEAKINTEGRATION_COLUMN_TITLE",
                                              L"ZUZI_SELECT_PEAKINTEGRATION_COLUMN_INSTRUCTIONS");
    if (columnID == 0)
        return 0;
    options.columnID = columnID;

    // The undo step is recorded while the peaks are still attached, because cancelling relies on
    // undo to bring them back.
    GApplicationBrain* brain = GetAppBrain();
    if (brain)
        brain->RecordComboUndo(Text(L"ZUZI_GCPEAKINTEGRATION"), true, false);

    // The column's peaks leave the graph and the page; only the record holds
    // them while the dialog runs.
    GStdObject* page = GetParent();
    // IDs are kept beside the pointers because the dialog may delete peaks: an ID can be looked up
    // again afterwards, while a pointer could dangle.
    std::vector<int> detached;
    std::vector<GUIObject*> subordinates;
    GetSubordinateObjects(subordinates, kGCPeakType);
    for (GUIObject* object : subordinates)
    {
        auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(object);
        if (!peak || peak->GetTraceColumnID() != columnID)
            continue;
        options.peaks.push_back(peak);
        detached.push_back(peak->GetID());
        // Graph and page both drop the peak as a broadcast target, and its link to the graph is
        // cleared, before the dialog gets it.
        RemoveBroadcastTarget(peak->GetID());
        if (page)
        {
            page->RemoveChildByID(peak->GetID());
            page->RemoveBroadcastTarget(peak->GetID());
        }
        peak->SetSubordinateToID(0);
    }

    // A summary that lists only those peaks goes, and the graph takes back
    // the room it had below the plot.
    for (int summaryID : GetSubordinateObjectIDs(kGCPeakSummaryType))
    {
        auto* summary = dynamic_cast<GUIHelperGCPeakIntegralSummary*>(GetObjectPtrFromID(summaryID));
        if (!summary)
            continue;
        // A table that also lists another column's peak is kept: with peaks 5 and 6 detached, a
        // list of 5 and 6 goes, but one of 5, 6 and 9 stays. An empty list passes all_of too, so
        // an empty table also goes.
        const std::vector<int> listed = summary->GetPeakIntegralIDs();
        if (!std::all_of(listed.begin(), listed.end(),
                         [&](int id)
                         { return std::find(detached.begin(), detached.end(), id) != detached.end(); }))
            continue;
        // The graph grows downwards by the table's height: one ending at 6.0 with a table 1.5 high
        // then ends at 7.5. The table's bounds are read before the messages that close and delete
        // it.
        GRealRect bounds = GetXBounds();
        const GRealRect table = summary->GetXBounds();
        bounds.bottom += table.bottom - table.top;
        SetXBounds(bounds);
        int id = summaryID;
        GMessenger::SendMessage(Msg::kHelperClosing, &id);
        TagSubordinate(id);
        GMessenger::SendMessage(Msg::kDeletePageObject, &id);
    }
    InvalidateAndRedraw();

    if (!GDialogs::DoGCPeakIntegrationDlg(&options))
    {
        if (brain)
            GMessenger::PostMessageToObject(brain->GetID(), Msg::kUndo, kFunction, __FILE__, __LINE__);
        // Undo rebuilds the page from its snapshot, without these objects:
        // they would stay alive, holding the IDs the restored peaks take.
        std::vector<int> loose = detached;
        // The record may hold peaks that were not among the detached ones; the search keeps a peak
        // found in both lists from being added twice.
        for (GUIHelperDataGCPeakIntegral* peak : options.peaks)
            if (peak && std::find(loose.begin(), loose.end(), peak->GetID()) == loose.end())
                loose.push_back(peak->GetID());
        for (int id : loose)
            DeleteLoosePeak(id);
        return 0;
    }

    // The dialog deletes the peaks it removes: the record's list is all that
    // is left of the column's peaks.
    if (!GUtils::Assert(dynamic_cast<GQZTData*>(GetObjectPtrFromID(columnID)) != nullptr, __FILE__, kFunction,
                        __LINE__))
        return 0;
    std::vector<int> attached;
    for (GUIHelperDataGCPeakIntegral* peak : options.peaks)
    {
        if (!peak)
            continue;
        AddHelperDataObjectWithOffset(peak, columnID);
        attached.push_back(peak->GetID());
    }
    if (attached.empty())
        return 0;
    GStdObject* object = GDocument::CreateGUIObjectOfType(kGCPeakSummaryType, GetCurrentPage(false));
    auto* summary = dynamic_cast<GUIHelperGCPeakIntegralSummary*>(object);
    if (!GUtils::Assert(summary != nullptr, __FILE__, kFunction, __LINE__))
    {
        delete object;
        return 0;
    }
    // The peak list is set before SetInitialBounds, so it is already there when the table's first
    // size is worked out.
    summary->SetPeakIntegralIDs(attached);
    AddSubordinateObject(summary);
    summary->SetInitialBounds();
    // Clear of the graph's other boxes once its size is known.
    summary->SetWaitingForFreeSpace(true);
    summary->InvalidateAndRedraw();
    return 0;
}
