// The brain's commands for the whole experiment: a new experiment and the
// default one behind it, the preferences command, the footers of printed
// pages, and putting newly arrived data on graphs.
#include "GApplicationBrain.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GGeoDataUtils.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIQuickTime.h"
#include "GUtils.h"
#include "ZIVABrain.h"

#include <algorithm>
#include <string>

namespace
{
// The name the window's title shows (the file name alone, "Untitled"
// without one): the save-changes question names the document so too.
std::wstring TitleName(const std::wstring& fileName)
{
    return fileName.empty() ? GTextUtils::GetStringByKey(L"ZUZI_FILE_DEFAULT_NAME")
                            : GTextUtils::GetFileNameFromPath(fileName);
}
} // namespace


namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}
} // namespace

// --- New experiment ---

void GApplicationBrain::OnFileNew()
{
    // Every early return comes before the interface windows are hidden, so a refusal there leaves
    // the current experiment in place. A collection stopped on the way stays stopped even if the
    // save question is then cancelled.
    GDocument* document = GetDocument();
    if (!GUtils::Assert(document != nullptr && mPreferences != nullptr, __FILE__,
                        "GApplicationBrain::OnFileNew", __LINE__))
        return;
    GPreferences& prefs = *mPreferences;

    // The receiver answers through the pointer, so the false set here stands when nothing writes
    // to it.
    bool collecting = false;
    GMessenger::SendMessageToObject(4, Msg::kIsCollecting, &collecting);
    if (collecting)
    {
        if (!GUtils::YesNo(Text(L"ZUZI_STOP_COLLECTION_FILENEW")))
            return;
        GMessenger::SendMessageToObject(4, Msg::kStopCollection, nullptr);
    }

    // The page takes over the window's present place before the save question, so that a save made
    // there can include it. The page count is tested first because the current page is used
    // without a null check.
    if (GReplayWindow* replay = GetReplayWindow(); replay && document->GetPageCount() > 0)
    {
        GPage* page = document->GetCurrentPage();
        page->SetReplayWindowPosition(page->IsReplayWindowShown(), replay->GetBounds());
    }

    if (document->IsModified())
    {
        // Answer 0 saves, 1 discards and anything else cancels. A document without a path, or one
        // marked as stationery, goes through SaveAs; others are written to their current file. A
        // failed save turns 0 into 2, which then leaves by the same return as a cancel.
        int answer = GDialogs::DoSaveChangesDlg(TitleName(document->GetFileName()));
        if (answer == 0)
        {
            // A save that failed or was cancelled keeps the experiment, and
            // its recovery file with it.
            const bool saved =
                document->GetFileRef().GetPath().empty() || document->IsStationery()
                    ? document->SaveAs(0, GFileRef::kNativeFileKind, nullptr, std::wstring(), true)
                    : document->DoSaveCurrentFile(0, false, nullptr, std::wstring(), true, true);
            if (!saved)
                answer = 2;
        }
        if (answer != 0 && answer != 1)
            return;
        if (answer == 1)
            document->SetModified(false);
        // The recovery file goes only once the changes are saved or given up. If its stream is
        // still open, DeleteRecoveryFiles waits two seconds, then posts a message for a later try
        // and returns false.
        DeleteAutoSaveFile();
    }

    // From here on there is no way back: the steps below run to the end and replace the
    // experiment.
    GMessenger::SendMessage(Msg::kHideInterfaceWindows, nullptr);
    if (ZIVABrain* controller = GetDUDBrainPtr())
    {
        controller->ResetForNewExperiment();
        controller->SetAppPrefs();
        if (GCollectionRecord* record = controller->GetCollectionRecord(false))
            record->SetFastStart(false);
    }

    const bool startupFile = prefs.mStartupFile && prefs.mStartupFileForFileNew;
    // The result is false only for a start-up file that is in use and writable. With a read-only
    // one, the inner test is true && false, so the document counts as new. If opening fails, the
    // fallback below sets true again.
    document->SetCountsAsNewFile(!(startupFile && !prefs.mStartupFileReadOnly));

    bool opened = false;
    if (startupFile)
    {
        // The message gets the address of a copy, so a receiver that changes the reference leaves
        // the preferences alone.
        GFileRef startup = prefs.mStartupFileRef;
        opened = GMessenger::SendMessage(Msg::kOpenStartupFile, &startup) != -1;
    }
    // This branch serves two cases: no start-up file is wanted, or the message that should open it
    // returned -1.
    if (!opened)
    {
        document->ClearCurrentFile();
        document->CreateInitialPage();
        Message(Msg::kNewDefaultExperiment, nullptr);
        // This is sent after the page and default contents are made, so that building them does
        // not leave the new experiment marked as changed.
        GMessenger::SendMessage(Msg::kClearDocumentModified, nullptr);
        document->SetCreatorApp(2);
        document->SetOpenedByUser(false);
        document->SetCountsAsNewFile(true);
        document->SetFileBuildDate(GTimeUtils::GetBuildDateTimeString());
    }

    // Only a start-up file that opened and may be written keeps its name;
    // a default experiment never keeps the name of the one it replaced.
    if (!opened || prefs.mStartupFileReadOnly)
    {
        document->SetFileName(Text(L"ZUZI_BLANK"));
        document->OSSetDocumentTitle(document->GetFileName());
        // The reference is taken out, cleared and set back. With its path gone, the next save
        // cannot land in the file of the replaced experiment.
        GFileRef cleared = document->GetFileRef();
        cleared.Clear();
        document->SetFileRef(cleared);
    }
    // This applies to a start-up file that kept its name too. The next time OnFileNew offers to
    // save, IsStationery sends it through SaveAs rather than straight into that file.
    document->SetStationery(true);
    document->OSUpdateUserFileNameDisplay();
    document->SetFileIDString(GUtils::NewFileIDString());
    document->AddPiConstant();
    document->SetAbsoluteVersion(Text(L"ZUZI_ABSOLUTE_FILE_VERSION"));
    GGeoDataUtils::SetGlobalGeoDisplayType(0, false, false);
    if (ZIVABrain* controller = GetDUDBrainPtr())
        controller->StartOpenAutoIDFileTimer();
    document->UseEntireWindow();
    Message(Msg::kUpdateMainWindow, nullptr);
}

void GApplicationBrain::NewDefaultExperiment()
{
    GDataWorld* world = GetDataWorld();
    GDocument* document = GetDocument();
    if (!GUtils::Assert(world != nullptr && document != nullptr, __FILE__, "GApplicationBrain::Message",
                        __LINE__))
        return;
    // The data set must exist before the page is laid out, because the layout message carries its
    // ID. kNewDocumentMade follows when both are there.
    int dataSetID = world->NewDefaultDataSet();
    document->SetCreatorApp(2);
    document->SetStationery(true);
    document->SetCountsAsNewFile(true);
    document->Message(Msg::kLayOutDefaultPage, &dataSetID);
    GMessenger::SendMessage(Msg::kNewDocumentMade, nullptr);
    GUIQuickTime::TellRefusedMedia();
}

void GApplicationBrain::OnFileUserPreferences()
{
    if (!GUtils::Assert(mPreferences != nullptr, __FILE__, "GApplicationBrain::OnFileUserPreferences",
                        __LINE__))
        return;
    if (!GDialogs::DoPrefsDlg())
        return;
    // A cancelled dialog has already returned, so only accepted settings are written. The current
    // directory follows the default folder, which may just have changed, before the rest of the
    // program is told.
    mPreferences->WritePreferences();
    GUtils::OSSetCurrentDirectory(mPreferences->GetDefaultFolderRef());
    GMessenger::SendMessage(Msg::kPreferencesChanged, nullptr);
}

// --- Footers ---

std::wstring GApplicationBrain::BuildFooter(const GPage* titlePage, unsigned pageNumber) const
{
    // mPreferences is used unchecked here: both callers test it first.
    const SPrintOptions& options = mPreferences->mPrintOptions;
    const std::wstring two = Text(L"ZUZI_TWOSPACES");
    // The name and comment each bring a separator, even when empty. With name "Lab", no comment
    // and only page number 3 switched on, the footer is "Lab", two separators, then the left
    // parenthesis, "3", the right parenthesis and a space.
    std::wstring footer = options.mFooterName + two + options.mFooterComment + two;
    if (options.mShowFooterPageTitle && titlePage && !titlePage->GetPageTitle().empty())
        footer += titlePage->GetPageTitle() + two;
    if (options.mShowFooterPageNumber)
        footer +=
            Text(L"ZUZI_LPAREN") + std::to_wstring(pageNumber) + Text(L"ZUZI_RPAREN") + Text(L"ZUZI_SPACE");
    // The date and file name put their separator in front, whereas the parts above put it behind.
    if (options.mShowFooterDate)
        footer += two + GTimeUtils::GetCurrentDateTimeString();
    if (options.mShowFooterFileName)
    {
        GDocument* document = GetDocument();
        footer += two + GTextUtils::GetFileNameWithoutExtension(document ? document->GetFileName()
                                                                         : std::wstring());
    }
    return footer;
}

std::wstring GApplicationBrain::GetFooterString(GPage* page)
{
    if (!GUtils::Assert(mPreferences != nullptr, __FILE__, "GApplicationBrain::GetFooterString", __LINE__) ||
        !mPreferences->mPrintOptions.mShowFooter)
        return {};
    GDocument* document = GetDocument();
    // Without a document or a page the number falls back to 1, and BuildFooter leaves out the
    // title of a null page.
    const int number = document && page ? document->GetPageNumber(page->GetID()) : 1;
    return BuildFooter(page, static_cast<unsigned>(number));
}

std::wstring GApplicationBrain::GetNumberedFooterString(int pageNumber, bool numberOnly)
{
    if (!GUtils::Assert(mPreferences != nullptr, __FILE__, "GApplicationBrain::GetNumberedFooterString",
                        __LINE__))
        return {};
    if (mPreferences->mPrintOptions.mShowFooter)
    {
        // The result is not tested: BuildFooter copes with a missing document by using an empty
        // file name.
        GUtils::Assert(GetDocument() != nullptr, __FILE__, "GApplicationBrain::GetNumberedFooterString",
                       __LINE__);
        // The title is that of the current page, whatever pageNumber is. numberOnly has no effect
        // while footers are switched on.
        return BuildFooter(GetCurrentPage(), static_cast<unsigned>(pageNumber));
    }
    if (!numberOnly)
        return {};
    // With footers off, a caller can still ask for the bare page number; it replaces the
    // placeholder inside the page number text.
    return GTextUtils::ReplaceAll(Text(L"ZUZI_PAGE_NUMBER"), Text(L"ZUZI_PAGE_NUMBER_SUB"),
                                  std::to_wstring(pageNumber));
}

// --- Graphing new data ---

void GApplicationBrain::EnsureImportIsGraphed(const std::vector<int>* dataSetIDs)
{
    GDataWorld* world = GetDataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GApplicationBrain::EnsureImportIsGraphed", __LINE__))
        return;
    // Without a document there is no page to graph on; the import stays.
    GPage* page = GetCurrentPage();
    if (!page)
        return;
    // A null list means the last data set in the world. A list that is given but empty graphs
    // nothing.
    std::vector<int> ids;
    if (dataSetIDs)
        ids = *dataSetIDs;
    else if (world->GetChildCount() > 0)
        ids.push_back(world->GetChildPtrFromIndex(world->GetChildCount() - 1)->GetID());

    for (int id : ids)
    {
        GDataSet* dataSet = world->GetDataSet(id);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GApplicationBrain::EnsureImportIsGraphed",
                            __LINE__))
            continue;
        // The first two columns that hold values: an empty list imported
        // among others would make a graph of nothing.
        std::vector<int> columnIDs;
        // The order of the IDs decides the axes. If columns 11, 12 and 13 hold 0, 40 and 40
        // values, 11 is passed over, 12 becomes X and 13 becomes Y. Pointers for these IDs were
        // found here, so they are not tested again below.
        for (int columnID : dataSet->GetColumnIDs(true))
            if (GColumn* column = world->GetColumn(columnID); column && column->GetNumCells() > 0)
                columnIDs.push_back(columnID);
        if (columnIDs.size() < 2)
            continue;
        GColumn* x = world->GetColumn(columnIDs[0]);
        GColumn* y = world->GetColumn(columnIDs[1]);
        bool rightAxis = false;
        GUIGraph2D* graph = nullptr;
        // The graph IDs are read afresh for each data set, so the candidates reflect graphs made
        // earlier in this loop. Without a controller, graph stays null and a new one is made.
        if (ZIVABrain* controller = GetDUDBrainPtr())
            graph =
                controller->CheckGraphSuitability(page->GetObjectIDsOfType(70), x, nullptr, y, &rightAxis);
        if (!graph)
        {
            const int graphID = page->CreateNewUIObject(197, nullptr);
            page->ForceFullRedraw();
            graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(graphID));
            if (!GUtils::Assert(graph != nullptr, __FILE__, "GApplicationBrain::EnsureImportIsGraphed",
                                __LINE__))
                continue;
        }
        // The base column is set before the trace because AddTraceOnRightYAxis is given no X
        // column. AddTrace takes Y first, then X.
        graph->SetBaseColumnID(columnIDs[0], true);
        if (rightAxis)
            graph->AddTraceOnRightYAxis(columnIDs[1]);
        else
            graph->AddTrace(columnIDs[1], columnIDs[0]);
        graph->DoAutoscale(0, nullptr);
        graph->InvalidateAndRedraw();
    }
}

void GApplicationBrain::EnsureColumnsAreGraphed(const std::vector<std::pair<int, int>>& columnPairs,
                                                bool mayCreateGraph)
{
    GDocument* document = GetDocument();
    GPage* page = GetCurrentPage();
    if (!GUtils::Assert(document != nullptr && page != nullptr, __FILE__,
                        "GApplicationBrain::EnsureColumnsAreGraphed", __LINE__))
        return;
    // Candidates come from the whole document, while a new graph is placed on the current page.
    std::vector<int> graphIDs = document->GetObjectIDsOfType(70);
    std::vector<int> recorded;
    bool created = false;
    auto column = [](int id) { return dynamic_cast<GColumn*>(GetObjectPtrFromID(id)); };
    auto graphOf = [](int id) { return dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id)); };
    // Several pairs can land on one graph; keeping each ID once means it is listed once for the
    // autoscale message below.
    auto record = [&recorded](int id)
    {
        if (std::find(recorded.begin(), recorded.end(), id) == recorded.end())
            recorded.push_back(id);
    };

    for (const auto& [xID, yID] : columnPairs)
    {
        GColumn* x = column(xID);
        GColumn* y = column(yID);
        if (!GUtils::Assert(x != nullptr && y != nullptr, __FILE__,
                            "GApplicationBrain::EnsureColumnsAreGraphed", __LINE__))
            continue;
        const std::wstring xLabel = x->GetNameWithUnits();
        const std::wstring yLabel = y->GetNameWithUnits();
        const std::wstring yUnits = y->GetUnits();

        // The plotted column of the graph that matches Y, or 0; a graph whose
        // base is not labelled like X matches nothing.
        auto match = [&](GUIGraph2D* graph, bool byLabel)
        {
            GColumn* base = column(graph->GetBaseColumnID());
            if (!base || base->GetNameWithUnits() != xLabel)
                return 0;
            // The first plotted column that fits is returned, so that the caller can see which Y
            // axis it uses.
            for (int plottedID : graph->GetPlottedColumnIDs(false))
                if (GColumn* plotted = column(plottedID))
                    if (byLabel ? plotted->GetNameWithUnits() == yLabel : plotted->GetUnits() == yUnits)
                        return plottedID;
            return 0;
        };

        GUIGraph2D* found = nullptr;
        int matched = 0;
        // Pass 1 wants the same Y name and units, pass 2 only the same Y units, and pass 3 takes a
        // graph with no base column. The passes are the outer loop so that a better match on a
        // later graph wins over a weaker one on an earlier graph. For a Y "Velocity" in m/s, a
        // graph of "Speed" in m/s over the same X is taken in pass 2, unless some graph already
        // shows "Velocity" in m/s.
        for (int pass = 1; pass <= 3 && !found; ++pass)
            for (int graphID : graphIDs)
            {
                GUIGraph2D* graph = graphOf(graphID);
                if (!graph)
                    continue;
                matched = pass < 3 ? match(graph, pass == 1) : 0;
                if ((pass < 3 && matched != 0) || (pass == 3 && graph->GetBaseColumnID() == 0))
                {
                    found = graph;
                    break;
                }
            }
        if (found)
        {
            found->AddTrace(yID, xID);
            // The new trace joins the matched column on its axis. After pass 3 matched is 0, so
            // the trace stays where AddTrace put it.
            if (matched != 0 && found->IsOnRightYAxis(matched))
                found->AddTraceOnRightYAxis(yID);
            record(found->GetID());
        }
        else if (mayCreateGraph)
        {
            GUIGraph2D* graph = graphOf(page->CreateNewUIObject(197, nullptr));
            if (!GUtils::Assert(graph != nullptr, __FILE__, "GApplicationBrain::EnsureColumnsAreGraphed",
                                __LINE__))
                continue;
            // Any traces a new graph starts with are dropped, so it shows just this pair.
            graph->RemoveAllTraces();
            graph->AddTrace(yID, xID);
            record(graph->GetID());
            // Later pairs can now match this graph. Given pairs (1, 2) and (1, 3) whose Y columns
            // share units, the first may create a graph and the second joins it in pass 2.
            graphIDs.push_back(graph->GetID());
            created = true;
        }
    }

    // Graphs that show the same remote column, or a column computed from it,
    // scroll along X together; the motion detector's column keeps its own.
    const std::wstring motionColumn = Text(L"ZUZI_SENSORMAP_USB_MD_COLUMN_NAME");
    // Linking waits until all pairs are placed, so that it sees the final traces, including those
    // on graphs made above.
    for (const auto& [xID, yID] : columnPairs)
    {
        GColumn* y = column(yID);
        if (!y || y->GetName() == motionColumn)
            continue;
        std::vector<int> linked;
        for (int graphID : graphIDs)
            if (GUIGraph2D* graph = graphOf(graphID))
                for (int plottedID : graph->GetPlottedColumnIDs(false))
                {
                    GColumn* plotted = column(plottedID);
                    if (plottedID == yID ||
                        (plotted && plotted->IsComputedColumn() && plotted->DependsOnColumn(yID)))
                    {
                        linked.push_back(graphID);
                        // One fitting trace is enough; stopping here keeps a graph from entering
                        // the list twice.
                        break;
                    }
                }
        // Each graph receives the full list, its own ID included, so the links run in both
        // directions.
        for (int graphID : linked)
            if (GUIGraph2D* graph = graphOf(graphID))
                graph->AddXLinkIDs(linked);
    }

    // Only graphs that gained a trace in this call are autoscaled, not those merely linked to
    // them.
    GMessenger::PostMessageToObjects(recorded, Msg::kAutoscaleAfterGraphing, __func__, __FILE__, __LINE__);

    std::vector<int> notedPages;
    // A table is added only if automatic setup is on and no object of type 73 exists anywhere in
    // the document, so a later call does not add another beside one already there.
    if (document->GetObjectIDsOfType(73).empty() && document->IsAutomaticSetupEnabled())
    {
        auto* table = dynamic_cast<GUIObject*>(GetObjectPtrFromID(page->CreateNewUIObject(397, nullptr)));
        if (GUtils::Assert(table != nullptr, __FILE__, "GApplicationBrain::EnsureColumnsAreGraphed",
                           __LINE__))
        {
            table->SetAutoCreated(true);
            notedPages.push_back(page->GetID());
        }
    }
    std::wstring empty;
    GMessenger::SendMessage(Msg::kSetDefaultText, &empty);
    // The list holds the current page's ID if a table was just made, and is empty otherwise; the
    // message is sent in both cases.
    GMessenger::SendMessage(Msg::kDeleteAutoCreatedText, &notedPages);
    if (created)
        page->ForceFullRedraw();
}
