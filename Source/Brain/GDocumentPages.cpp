// The document's pages: the page list, the current page, adding and
// deleting pages, and clearing the whole document.
#include "GDocument.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GMainWindow.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataGCPeakIntegral.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUIObject.h"
#include "GUIQuickTimeMovie.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "SAddNewPageDlgOptions.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>

namespace
{
// Nothing is broadcast while the document clears its contents.
class StClearing
{
public:
    // The flag is a plain on/off switch, not a count, so guards must not overlap: the first one
    // destroyed turns broadcasts back on for everybody.
    StClearing() { GStdObject::sBroadcastsEnabled = false; }
    ~StClearing() { GStdObject::sBroadcastsEnabled = true; }
    // A copy would turn broadcasts on again when it is destroyed, while the original is still
    // meant to hold them off.
    StClearing(const StClearing&) = delete;
    StClearing& operator=(const StClearing&) = delete;
};
} // namespace

// The new page has this document and the window's page rectangle but is not yet in the page list.
// The caller has to put it there with InsertObject.
GPage* GDocument::CreatePage()
{
    auto* page = new GPage(this);
    page->SetXBounds(gWindowPageRect);
    return page;
}

void GDocument::CreateInitialPage()
{
    GPage* page = CreatePage();
    InsertObject(page, 0, false);
    // Set directly rather than through SetCurrentPageIndex, so no page is hidden and none of the
    // page change messages go out.
    mCurrentPageIndex = 0;
    page->ShowPage();
}

// An index past the end falls back to the first page: with three pages, index 5 gives the page at
// index 0. The result is null when the document has no pages, so a non-null result does not prove
// that the index was valid.
GPage* GDocument::GetPagePtr(unsigned index) const
{
    const int count = GetChildCount();
    if (count == 0)
        return nullptr;
    return dynamic_cast<GPage*>(GetChildPtrFromIndex(index < unsigned(count) ? int(index) : 0));
}

int GDocument::GetPageCount() const
{
    return GetChildCount();
}

GPage* GDocument::GetCurrentPage() const
{
    // The index is -1 after ClearCurrentFile. It is raised to 0 here because the cast to unsigned
    // would otherwise turn it into a huge number.
    return GetPagePtr(static_cast<unsigned>(std::max(mCurrentPageIndex, 0)));
}

// Gives 0 when there is no page.
int GDocument::GetCurrentPageID() const
{
    GPage* page = GetCurrentPage();
    return page ? page->GetID() : 0;
}

void GDocument::SetCurrentPageIndex(int index, bool notify)
{
    // The unsigned comparison rejects negative indexes as well, since -1 becomes the largest
    // unsigned value. With no pages every index is refused.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(GetPageCount()))
        return;
    // Without notify only the number changes: no page is hidden or shown and no message is sent,
    // so the caller must take care of what is visible.
    if (!notify)
    {
        mCurrentPageIndex = index;
        return;
    }
    // The departing page and the objects with an in-place edit finish first.
    GMessenger::SendMessage(Msg::kPageLeaving, nullptr);
    GMessenger::SendMessage(Msg::kEndLocalEdits, nullptr);
    GPage* current = GetCurrentPage();
    if (!GUtils::Assert(current != nullptr, __FILE__, "GDocument::SetCurrentPageIndex", __LINE__))
        return;
    current->HidePage();
    GPage* next = GetPagePtr(static_cast<unsigned>(index));
    if (!GUtils::Assert(next != nullptr, __FILE__, "GDocument::SetCurrentPageIndex", __LINE__))
        return;
    next->ShowPage();
    // The index changes after the old page is hidden, because GetCurrentPage had to find that page
    // by the old index, and before the next message, so that a receiver asking for the current
    // page gets the new one.
    mCurrentPageIndex = index;
    GMessenger::SendMessage(Msg::kPageBecameCurrent, next);
    GMessenger::SendMessage(Msg::kUpdateMainWindow, nullptr);
}

// Page numbers start at 1. An unknown ID gives one more than the page count, so with three pages
// the result is 4, which no real page has.
int GDocument::GetPageNumber(int pageID) const
{
    const int index = GetChildIndexFromID(pageID);
    return index < 0 ? GetPageCount() + 1 : index + 1;
}

// The search goes through nested children too, so an object inside another object still leads to
// its page. The result is 0 when no page holds the object.
int GDocument::GetPageIDOfObject(int objectID) const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GStdObject* page = GetChildPtrFromIndex(i); page && page->IsDeepChildID(objectID))
            return page->GetID();
    return 0;
}

// The IDs come grouped by page, in page order. The vector is a snapshot, so callers can delete or
// insert objects while walking it, but should look each ID up again.
std::vector<int> GDocument::GetObjectIDsOfType(int type) const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GStdObject* page = GetChildPtrFromIndex(i))
        {
            const std::vector<int> onPage = page->GetChildIDVectorOfType(type);
            ids.insert(ids.end(), onPage.begin(), onPage.end());
        }
    return ids;
}

std::wstring GDocument::GetPageMenuName(unsigned index) const
{
    GPage* page = GetPagePtr(index);
    if (!page)
        return std::wstring();
    const std::wstring title = page->GetPageTitle();
    std::wstring text =
        GTextUtils::GetStringByKey(title.empty() ? L"ZUZI_EMPTY_PAGE" : L"ZUZI_NONEMPTY_PAGE");
    // The number goes in before the title, so a title that happens to contain the number's
    // placeholder text is left as the user typed it.
    text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PAGE_NUMBER_SUB"),
                                  GTextUtils::ConvertUnsignedToString(index + 1));
    if (!title.empty())
        text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_PAGE_TITLE_SUB"), title);
    return text;
}

void GDocument::AddNewPage()
{
    GPage* current = GetCurrentPage();
    if (!GUtils::Assert(current != nullptr, __FILE__, "GDocument::AddNewPage", __LINE__))
        return;
    const int currentIndex = std::max(mCurrentPageIndex, 0);
    SAddNewPageDlgOptions options;
    options.startingContents = 0;
    // Page numbers for the dialog start at 1: with index 2 current, the current page is described
    // as 3 and the new one, proposed to follow it, as 4.
    options.newPage = GPage::MakePageInfo(GPage::MakeDefaultPageSettings(), currentIndex + 2);
    options.currentPage = GPage::MakePageInfo(current->GetPageSettings(), currentIndex + 1);
    options.insertAfter = true;
    if (!GDialogs::DoAddNewPageDlg(&options))
        return;

    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, "GDocument::AddNewPage", __LINE__))
        return;
    if (GUtils::IsLogging())
        GUtils::WriteToLog(L"Add New Page", __FILE__, "GDocument::AddNewPage", __LINE__);
    // Recorded after the dialog is accepted and before anything changes, so a cancelled dialog
    // leaves no undo step and undo covers the whole addition.
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_NEWPAGE"), false, false);

    // Hidden here rather than left to SetCurrentPageIndex. When the new page goes in before the
    // current one, it takes over the index in mCurrentPageIndex, so SetCurrentPageIndex would hide
    // the new page and leave the old one showing.
    current->HidePage();
    GPage* page = CreatePage();
    page->SetPageSettings(GPage::MakePageSettings(options.newPage));
    InsertObject(page, current->GetID(), options.insertAfter);
    // With index 2 current, a page inserted after it becomes current at 3. One inserted before it
    // takes index 2 itself and pushes the old page to 3.
    SetCurrentPageIndex(options.insertAfter ? currentIndex + 1 : currentIndex, true);

    // 1 starts the page with a new default data set, 2 with a copy of the current page's objects.
    // Any other value, such as the initial 0, leaves the page as created.
    if (options.startingContents == 1)
    {
        int dataSetID = world->NewDefaultDataSet();
        page->Message(Msg::kLayOutDefaultPage, &dataSetID);
        if (auto* dataSet = dynamic_cast<GDataSet*>(GetObjectPtrFromID(dataSetID)))
            dataSet->SetAutoCreated(false);
    }
    else if (options.startingContents == 2)
    {
        // The copy travels as text: all objects of the old page are selected, written out, and
        // read in by the new page as clipboard data. The pointer to the old page stays valid even
        // though it is no longer current.
        current->SelectAll(true);
        const std::list<GUIObject*> selected = current->GetListOfSelected(0);
        if (!selected.empty())
        {
            std::wstring text;
            current->PageObjectsToText(selected, text);
            page->AcceptClipData(7, &text);
        }
    }
    GMessenger::SendMessage(Msg::kUpdateMainWindow, nullptr);
}

// The last remaining page cannot be deleted, so the document keeps at least one page for
// GetCurrentPage to return.
void GDocument::DoDeleteCurrentPage()
{
    const int count = GetPageCount();
    if (count <= 1)
        return;
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr, __FILE__, "GDocument::DoDeleteCurrentPage", __LINE__))
        return;
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_DELETEPAGE"), false, false);

    const int oldIndex = std::max(mCurrentPageIndex, 0);
    // The page before the deleted one becomes current: deleting index 2 shows index 1. Deleting
    // index 0 shows index 0 again, which by then is the former second page.
    const int newIndex = oldIndex == 0 ? 0 : oldIndex - 1;
    if (!GUtils::Assert(oldIndex < count, __FILE__, "GDocument::DoDeleteCurrentPage", __LINE__))
        return;
    GStdObject* page = GetChildPtrFromIndex(oldIndex);
    if (!GUtils::Assert(dynamic_cast<GPage*>(page) != nullptr, __FILE__, "GDocument::DoDeleteCurrentPage",
                        __LINE__))
        return;
    // Told of its deletion (555) on the way.
    DeleteChildByID(this, page->GetID());
    SetCurrentPageIndex(newIndex, true);
    GMessenger::SendMessageToObject(7, Msg::kUpdateMainWindow, nullptr);
}

// Leaves the document without pages and with a current index of -1. A page has to be added, as
// CreateInitialPage does, before code that needs a current page can run.
void GDocument::ClearCurrentFile()
{
    // Declared first so that broadcasts come back on at every way out, including the early return
    // below.
    StClearing clearing;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    if (!GUtils::Assert(brain != nullptr && world != nullptr && server != nullptr, __FILE__,
                        "GDocument::ClearCurrentFile", __LINE__))
        return;

    // Replays stop and the replay window goes.
    GMessenger::SendMessage(Msg::kReplayFinished, nullptr);
    brain->ShowUtilityWindow(9, false);
    brain->ClearUndoAndRedo();

    mMathConstants.clear();
    // The list was just emptied of everything, pi included, so pi is put back at once.
    AddPiConstant();
    SetModified(false);
    mOpenedAsStartupFile = false;
    mCountsAsNewFile = false;
    mStationery = false;

    if (GMainWindow* mainWindow = brain->GetMainWindow())
        mainWindow->SetCascadeOffset(50);
    ResetFileSettings();
    mCustomCurveFits.clear();
    mCustomCurveFitDescriptions.clear();

    DeleteAllChildren();
    mCurrentPageIndex = -1;
    world->DeleteAllDataSets();

    GMessenger::SendMessageToObject(4, Msg::kDestroyAllSources, nullptr);
    server->DeleteAllSources();
    // What the column functions kept of the columns goes with them.
    GMathEngine::ReleaseSharedAnalyses();
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->ClearRememberedInterfaces();
    // Only now: removing the sources' sensors marks the document as made
    // with sensors of this program.
    mCreatorApp = -1;
    GMessenger::SendMessageToObject(4, Msg::kDocumentReset, nullptr);
    GMessenger::SendMessage(Msg::kForgetBrowserDataSets, nullptr);
    // Comes last so that messages queued by the steps above are dropped as well and do not arrive
    // once new contents are in place.
    GMessenger::ClearPendingMessages();
}

// --- Repairs of a document of the handheld family ---

namespace
{
// These numbers select objects by type, and the results are then cast to a matching class, such as
// 70 to GUIGraphCartesian. Number and class must be changed together, or the casts give null.
const int kSolvantaSourceType = 43;
const int kCartesianGraphType = 70;
const int kMovieType = 74;
const int kGCPeakIntegralType = 86;
const int kGCPeakIntegralSummaryType = 92;
const int kCalcColumnSourceType = 26;

// Device sources the file names but does not describe give their sensors to
// an offline handheld source; channels taken twice on a source move up to
// the next free one. True when a source was missing.
bool ReattachSensors(ZIVABrain& controller)
{
    std::vector<ZIVASensor*> sensors;
    controller.GetSensorPtrVector(sensors, std::wstring(), 0);
    // Sorting by source and then channel decides who keeps a contested channel. The sort is
    // stable, so of two sensors on the same channel the one the controller listed first keeps it.
    std::stable_sort(sensors.begin(), sensors.end(),
                     [](const ZIVASensor* a, const ZIVASensor* b)
                     {
                         return a->GetSourceID() != b->GetSourceID()
                                    ? a->GetSourceID() < b->GetSourceID()
                                    : a->GetChannelIndex() < b->GetChannelIndex();
                     });
    // The distinct source IDs are collected before any sensor is touched, so the loop below does
    // not depend on what reattaching does to them.
    std::vector<int> sourceIDs;
    for (const ZIVASensor* sensor : sensors)
        if (std::find(sourceIDs.begin(), sourceIDs.end(), sensor->GetSourceID()) == sourceIDs.end())
            sourceIDs.push_back(sensor->GetSourceID());

    bool damaged = false;
    for (int source : sourceIDs)
    {
        int target = source;
        if (!controller.GetSourceByID(source, false))
        {
            damaged = true;
            std::vector<int> offline;
            controller.GetOfflineDUDSourceIDs(offline, kSolvantaSourceType);
            // A single offline source is reused. With none, or with several and no way to choose
            // between them, a new one is added.
            target = offline.size() == 1 ? offline.front() : controller.AddOfflineSource(kSolvantaSourceType);
        }
        std::vector<int> taken;
        for (ZIVASensor* sensor : sensors)
        {
            if (sensor->GetSourceID() != source)
                continue;
            // Sensors on channels 1, 1 and 2 end up on 1, 2 and 3: the second finds 1 taken and
            // moves to 2, which pushes the third to 3. Calibration is set up again after each
            // move, before the channel is read.
            for (;;)
            {
                sensor->InitCalibration(target);
                const int channel = sensor->GetChannelIndex();
                if (std::find(taken.begin(), taken.end(), channel) == taken.end())
                {
                    taken.push_back(channel);
                    break;
                }
                sensor->SetChannelIndex(channel + 1);
            }
        }
    }
    return damaged;
}
} // namespace

// Three repairs in turn: sensors without a source, missing peak integral summaries, and calculated
// columns, which repair themselves. The file name is used only in the warning to the user.
void GDocument::CleanupSolvantaDifferences(const std::wstring& fileName)
{
    const char* const kFunction = "GDocument::CleanupSolvantaDifferences";
    if (ZIVABrain* controller = GetDUDBrain(false))
        if (ReattachSensors(*controller))
            GUtils::MessageBoxW(GTextUtils::ReplaceAll(
                GTextUtils::GetStringByKey(L"ZUZI_VQ_FILE_CORRUPTION_WARNING"), L"%s", fileName));

    // The handheld keeps no summaries of its peak integrals: one per plotted
    // column that has some.
    for (int graphID : GetObjectIDsOfType(kCartesianGraphType))
    {
        auto* graph = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(graphID));
        if (!GUtils::Assert(graph != nullptr, __FILE__, kFunction, __LINE__))
            continue;
        std::vector<int> plotted = graph->GetPlottedColumnIDsOfType68(false);
        std::vector<GUIObject*> helpers;
        graph->GetSubordinateObjects(helpers, kGCPeakIntegralType);
        for (int columnID : plotted)
        {
            // An integral belongs to the column whose trace it was made on, so a graph with two
            // plotted columns that both have integrals gets two summaries.
            std::vector<int> integrals;
            for (GUIObject* helper : helpers)
                if (auto* peak = dynamic_cast<GUIHelperDataGCPeakIntegral*>(helper);
                    peak && peak->GetTraceColumnID() == columnID)
                    integrals.push_back(peak->GetID());
            if (integrals.empty())
                continue;
            GPage* page = graph->GetPage();
            if (!GUtils::Assert(page != nullptr, __FILE__, kFunction, __LINE__))
                return;
            auto* summary = dynamic_cast<GUIHelperGCPeakIntegralSummary*>(
                CreateGUIObjectOfType(kGCPeakIntegralSummaryType, page));
            if (!GUtils::Assert(summary != nullptr, __FILE__, kFunction, __LINE__))
                return;
            // A page that takes the summary owns it from then on. If it refuses, the summary still
            // belongs to this method and is deleted before it can be linked to the graph.
            if (!page->InsertObject(summary, 0, false))
            {
                delete summary;
                continue;
            }
            summary->SetPeakIntegralIDs(integrals);
            graph->AddSubordinateObject(summary);
        }
    }

    GApplicationBrain* brain = GetAppBrain();
    if (GSourceServer* server = brain ? brain->GetSourceServer() : nullptr)
        for (int id : server->GetDeepChildIDVectorOfType(kCalcColumnSourceType))
            if (auto* source = dynamic_cast<GCalcColumnSource*>(GetObjectPtrFromID(id)))
                source->CleanupSolvantaDifferences();
}

// --- Deleting page objects ---

void GDocument::DeleteGUIObjects(const std::vector<int>& objectIDs)
{
    // The list does not say which page an object is on, so every page is handed all the IDs.
    for (int i = 0; i < GetChildCount(); ++i)
    {
        auto* page = dynamic_cast<GPage*>(GetChildPtrFromIndex(i));
        if (GUtils::Assert(page != nullptr, __FILE__, "GDocument::DeleteGUIObjects", __LINE__))
            page->DeleteGUIObjects(objectIDs);
    }
}

void GDocument::DeleteMoviesOfDataSet(int dataSetID)
{
    // The matching movies are gathered first and deleted in one call, so nothing is removed while
    // the search is still running.
    std::vector<int> movies;
    for (int id : GetObjectIDsOfType(kMovieType))
        if (auto* movie = dynamic_cast<GUIQuickTimeMovie*>(GetObjectPtrFromID(id));
            movie && movie->GetMovieDataSetID() == dataSetID)
            movies.push_back(id);
    if (!movies.empty())
        DeleteGUIObjects(movies);
}
