// The main frame's command map: the commands that forward one message, the
// handlers with steps of their own, the dynamic lists of the menu bar with
// their choosers, and the rebuilding of those lists before they open.
#include "CWinMainFrame.h"

#include "CWinChildView.h"
#include "CWinDataBrowserDlg.h"
#include "CWinPrintPreviewDlg.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFileRef.h"
#include "GHelp.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUIMeter.h"
#include "CWinTarn.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GSolvantaBrowser.h"
#include "GUIText.h"
#include "GDynamicMenus.h"
#include "GDataBrowser.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GUtils.h"
#include "PlatformPrinter.h"
#include "SNewPictureInfo.h"
#include "SPrintOptions.h"
#include "SSelectNamesDlgData.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QShortcut>

#include <algorithm>

namespace
{
// How much OnCommand does before it sends a command on. The choice matters because preparation can
// end the edit that a command is meant to work on.
enum class Prepare
{
    // PrepareForCommand is not called at all. Nearly every help topic goes this way, so opening
    // help leaves the document's state as it is.
    None,
    // Calls PrepareForCommand(false). The rows for cut, copy, clear, delete, select all, the text
    // styles and the two saves use it; ended edits would leave the clipboard and style commands
    // without the text they apply to.
    KeepEdits,
    // Calls PrepareForCommand(true). This is the usual choice for a command that opens a dialog,
    // changes objects or moves to another page.
    EndEdits
};

// Where a row's value goes, and therefore what the value means: a message number for Brain,
// Controller and Page, an object kind for Insert, a topic number for Help. Nothing ignores the
// value, and the command merely counts as handled.
enum class Target
{
    Brain,
    Controller,
    Page,
    Insert,
    Help,
    Nothing
};

// One row of the map. For example {5617, Y, Target::Insert, 401, 2} reads: on command 5617 end the
// edits, then have the current page insert an object of kind 401 with a picture record set up for
// option 2.
struct Forward
{
    int id;
    Prepare prepare;
    Target target;
    int value;
    // The picture record: 0 none, 1 motion analysis, 2 gel analysis arranged
    // on the page.
    int options = 0;
};

// One-letter names keep the rows below in columns. N does not mean "no preparation": that is O,
// while N still prepares but leaves edits open.
constexpr Prepare Y = Prepare::EndEdits;
constexpr Prepare N = Prepare::KeepEdits;
constexpr Prepare O = Prepare::None;

// The commands that prepare and send one request.
const Forward kForwards[] = {
    // File, Edit, Data and Page.
    {3098, Y, Target::Brain, Msg::kGraphMatch},
    {3111, Y, Target::Brain, Msg::kToggleReplayWindow},
    {3112, Y, Target::Brain, Msg::kReplayLatestRun},
    {3119, Y, Target::Brain, Msg::kZoomIn},
    {3120, Y, Target::Brain, Msg::kZoomOut},
    {3471, Y, Target::Brain, Msg::kNewCalculatedColumn},
    {3473, Y, Target::Brain, Msg::kNewManualColumn},
    {3526, Y, Target::Brain, Msg::kClearAllData},
    {3572, Y, Target::Brain, Msg::kEditMathConstants},
    {3575, O, Target::Brain, Msg::kGraphMatch},
    {3649, O, Target::Nothing, 0},
    {3654, N, Target::Brain, Msg::kClear},
    {3655, N, Target::Brain, Msg::kCopy},
    {3656, N, Target::Brain, Msg::kCut},
    {3657, N, Target::Brain, Msg::kDelete},
    {3658, Y, Target::Brain, Msg::kDeleteObjects},
    {3663, Y, Target::Brain, Msg::kRedo},
    {3666, Y, Target::Brain, Msg::kSelectNextObject},
    {3667, Y, Target::Brain, Msg::kSelectPreviousObject},
    {3668, N, Target::Brain, Msg::kSelectAll},
    {3671, Y, Target::Brain, Msg::kUndo},
    {4296, Y, Target::Brain, Msg::kExportCSV},
    {4297, Y, Target::Brain, Msg::kExportGIS},
    {4298, Y, Target::Brain, Msg::kLaunchMap},
    {4299, Y, Target::Brain, Msg::kExportText},
    {4301, Y, Target::Brain, Msg::kEditFileSettings},
    {4303, Y, Target::Brain, Msg::kImportCSV},
    {4305, Y, Target::Brain, Msg::kImportTarvik},
    {4307, Y, Target::Brain, Msg::kImportHandheld},
    {4308, Y, Target::Brain, Msg::kImportText},
    {4309, Y, Target::Brain, Msg::kImportCalculator},
    {4316, Y, Target::Brain, Msg::kFileNew},
    {4317, Y, Target::Brain, Msg::kOpenDocument},
    {4335, Y, Target::Brain, Msg::kPrintOptions},
    {4341, N, Target::Brain, Msg::kSave},
    {4342, N, Target::Brain, Msg::kSaveAs},
    {4343, Y, Target::Brain, Msg::kEditPreferences},
    {6022, Y, Target::Brain, Msg::kAutoscaleCommand},
    {6023, O, Target::Brain, Msg::kAutoscale},
    {6024, Y, Target::Brain, Msg::kAutoscaleFromZero},
    // Help topics of the first part.
    {5548, O, Target::Help, 113},
    {5551, O, Target::Help, 53},
    {5552, O, Target::Help, 44},
    {5553, O, Target::Help, 60},
    {5554, O, Target::Help, 109},
    {5555, O, Target::Help, 45},
    {5556, O, Target::Help, 46},
    {5557, O, Target::Help, 47},
    {5563, O, Target::Help, 58},
    {5564, O, Target::Help, 48},
    {5565, O, Target::Help, 49},
    {5566, O, Target::Help, 57},
    {5567, O, Target::Help, 50},
    {5569, O, Target::Help, 51},
    {5570, O, Target::Help, 52},
    {5571, O, Target::Help, 61},
    {5572, O, Target::Help, 107},
    // Arranging, analysis, text styles, devices, inserting and pages.
    {3081, Y, Target::Brain, Msg::kAlignBottoms},
    {3085, Y, Target::Brain, Msg::kAlignHorizontalCentres},
    {3086, Y, Target::Brain, Msg::kAlignLefts},
    {3087, Y, Target::Brain, Msg::kAlignRights},
    {3088, Y, Target::Brain, Msg::kDistributeAcross},
    {3089, Y, Target::Brain, Msg::kDistributeDown},
    {3090, Y, Target::Brain, Msg::kAlignTops},
    {3093, Y, Target::Brain, Msg::kAlignVerticalCentres},
    {3095, Y, Target::Page, Msg::kGCPeakIntegral},
    {3099, Y, Target::Page, Msg::kCurveFit},
    {3101, Y, Target::Page, Msg::kExamineToggle},
    {3105, Y, Target::Page, Msg::kIntegral},
    {3106, Y, Target::Page, Msg::kInterpolationCalculator},
    {3107, Y, Target::Page, Msg::kInterpolateToggle},
    {3108, Y, Target::Page, Msg::kLegendToggle},
    {3109, Y, Target::Page, Msg::kCurveFitBox},
    {3110, Y, Target::Page, Msg::kManualCurveFit},
    {3114, Y, Target::Page, Msg::kStatistics},
    {3115, Y, Target::Page, Msg::kTangentToggle},
    {3137, Y, Target::Brain, Msg::kLinkXAxes},
    {3145, Y, Target::Brain, Msg::kUnlinkAxes},
    {3147, Y, Target::Brain, Msg::kLinkYAxes},
    {3148, O, Target::Help, 65},
    {3653, N, Target::Brain, Msg::kTextBold},
    {3660, N, Target::Brain, Msg::kTextColor},
    {3661, N, Target::Brain, Msg::kTextItalic},
    {3664, Y, Target::Brain, Msg::kRestoreRows},
    {3669, Y, Target::Brain, Msg::kStrikeRows},
    {3670, N, Target::Brain, Msg::kTextUnderline},
    {3796, Y, Target::Controller, Msg::kClearLatestRun},
    {4063, Y, Target::Brain, Msg::kSetUpCollection},
    {4065, Y, Target::Controller, Msg::kExtendCollection},
    {4066, Y, Target::Controller, Msg::kStartHeatPulses},
    {4067, Y, Target::Controller, Msg::kKeepValue},
    {4068, Y, Target::Controller, Msg::kToggleLiveReadouts},
    {4286, Y, Target::Controller, Msg::kSpectrometerButton},
    {4287, Y, Target::Controller, Msg::kStoreLatestRun},
    {4288, Y, Target::Controller, Msg::kSwitchTemperatureScale},
    {4290, Y, Target::Controller, Msg::kZeroSensors},
    {5537, O, Target::Help, 54},
    {5538, O, Target::Help, 54},
    {5539, O, Target::Help, 54},
    {5540, O, Target::Help, 27},
    {5541, O, Target::Help, 54},
    {5542, O, Target::Help, 54},
    {5543, O, Target::Help, 55},
    {5544, O, Target::Help, 54},
    {5549, Y, Target::Help, 0},
    {5574, Y, Target::Brain, Msg::kHideInterfaceWindows},
    {5579, Y, Target::Insert, 410},
    {5580, Y, Target::Brain, Msg::kEditMeterOptions},
    {5585, Y, Target::Insert, 228},
    {5586, Y, Target::Brain, Msg::kEditMovieOptions},
    {5588, Y, Target::Insert, 404},
    {5589, Y, Target::Brain, Msg::kEditDigitalMeterOptions},
    {5591, Y, Target::Insert, 409},
    {5592, Y, Target::Brain, Msg::kEditScaleMeterOptions},
    {5593, Y, Target::Insert, 401, 2},
    {5595, Y, Target::Insert, 197},
    {5596, Y, Target::Brain, Msg::kEditGraphOptions},
    {5597, Y, Target::Insert, 199},
    {5598, Y, Target::Brain, Msg::kEditHistogramOptions},
    {5599, Y, Target::Insert, 198},
    {5600, Y, Target::Brain, Msg::kEditFFTGraphOptions},
    {5605, Y, Target::Insert, 200},
    {5612, Y, Target::Insert, 402},
    {5613, Y, Target::Brain, Msg::kEditGaugeOptions},
    {5614, Y, Target::Insert, 399},
    {5615, Y, Target::Brain, Msg::kEditConstantOptions},
    {5616, Y, Target::Insert, 401},
    {5617, Y, Target::Insert, 401, 2},
    {5618, Y, Target::Brain, Msg::kEditAnimatedMeterOptions},
    {5619, Y, Target::Insert, 401, 1},
    {5620, Y, Target::Insert, 400},
    {5621, Y, Target::Brain, Msg::kEditThermometerOptions},
    {5623, Y, Target::Insert, 397},
    {5624, Y, Target::Brain, Msg::kEditTableOptions},
    {5625, Y, Target::Insert, 398},
    {5626, Y, Target::Insert, 233},
    {5627, Y, Target::Brain, Msg::kEditPictureOptions},
    {5628, Y, Target::Brain, Msg::kEditTextOptions},
    {5629, Y, Target::Insert, 405},
    {5630, Y, Target::Brain, Msg::kEditBarMeterOptions},
    {5634, Y, Target::Brain, Msg::kEditManualFitOptions},
    {5635, Y, Target::Brain, Msg::kEditExamineOptions},
    {5637, Y, Target::Brain, Msg::kEditPeakSummaryOptions},
    {5640, Y, Target::Brain, Msg::kEditIntegralOptions},
    {5641, Y, Target::Brain, Msg::kEditInterpolationOptions},
    {5642, Y, Target::Brain, Msg::kEditLegendOptions},
    {5643, Y, Target::Brain, Msg::kEditCurveFitOptions},
    {5647, Y, Target::Brain, Msg::kEditPhotoDistanceOptions},
    {5648, Y, Target::Brain, Msg::kShowAnalysisBoxes},
    {5650, Y, Target::Brain, Msg::kEditStatisticsOptions},
    {5653, Y, Target::Brain, Msg::kNewPage},
    {5655, Y, Target::Brain, Msg::kDeletePage},
    {5679, Y, Target::Brain, Msg::kSameHeight},
    {5681, Y, Target::Brain, Msg::kLockObjects},
    {5682, Y, Target::Brain, Msg::kSendBackward},
    {5683, Y, Target::Brain, Msg::kBringForward},
    {5684, Y, Target::Brain, Msg::kSendToBack},
    {5685, Y, Target::Brain, Msg::kBringToFront},
    {5686, Y, Target::Brain, Msg::kNextPage},
    {5687, Y, Target::Brain, Msg::kEditPageOptions},
    {5688, Y, Target::Brain, Msg::kPreviousPage},
    {5689, Y, Target::Brain, Msg::kUnlockObjects},
    {5691, Y, Target::Brain, Msg::kSameWidth},
    {5892, Y, Target::Brain, Msg::kArrangeInterfaceWindows},
};

// A linear search, so the rows may stand in any order. The first row with the ID wins, which means
// a second row for the same ID would never be reached.
const Forward* FindForward(int id)
{
    for (const Forward& entry : kForwards)
        if (entry.id == id)
            return &entry;
    // Null is the normal answer for a command with steps of its own; OnCommand then tries the
    // dynamic lists and its switch.
    return nullptr;
}

// Both ends belong to the block, which gives ten IDs for recent files. The entries count up from
// the first one, so 4320 stands for the third path.
constexpr int kFirstRecentFile = 4318;
constexpr int kLastRecentFile = 4327;

// The dynamic lists of the menu bar: first ID, choose ID, popup key.
struct DynamicList
{
    // The ID of entry 0. It also serves as the list's identity: the switches on a list compare it,
    // and RememberListed and GetListedNames file the shown names under it.
    int first;
    int choose;
    // Null for a list that is not found through the menu bar. UpdateDynamicPopup passes over such
    // a list, while its entry IDs are still recognised by ListOfEntry.
    const wchar_t* key;
};
const DynamicList kLists[] = {
    {3601, 3621, L"ZUZI_MENU_DATA_SHOW_DATASET"},    {3577, 3597, L"ZUZI_MENU_DATA_HIDE_DATASET"},
    {3502, 3522, L"ZUZI_MENU_DATA_DATASET_OPTIONS"}, {3624, 3644, L"ZUZI_MENU_DATA_SORT_DATASET"},
    {3549, 3569, L"ZUZI_MENU_DATA_DELETE_DATASET"},  {5658, 5678, L"ZUZI_MENU_PAGE_GOTO_PAGE"},
    {kFirstRecentFile, 0, L"ZUZI_MENU_FILE_OPEN_RECENT"},
    {3479, 3499, L"ZUZI_MENU_DATA_COLUMN_OPTIONS"},  {3528, 3548, L"ZUZI_MENU_DATA_DELETE_COLUMN"},
    {3448, 3469, nullptr},
};

// Maps an entry ID back to its list. The ranges must not overlap, since the first list that
// contains the ID is taken.
const DynamicList* ListOfEntry(int id)
{
    for (const DynamicList& list : kLists)
    {
        // The recent files have a fixed block of their own; the other lists reach as far as
        // kDynamicMenuLimit. That limit must not grow past the gap to the chooser ID: from 3601 to
        // 3621 the gap is 20, so a limit of 21 would make 3621 an entry here and
        // OnDataShowDataSetChoose would never run.
        const int last = list.first == kFirstRecentFile ? kLastRecentFile
                                                          : list.first + CWinMainFrame::kDynamicMenuLimit - 1;
        if (id >= list.first && id <= last)
            return &list;
    }
    return nullptr;
}

// Null while there is no application brain. Callers test the result before they use it and then do
// nothing, as a menu or key can ask before the document data exists.
GDataWorld* DataWorld()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

// The names of the data-set list that starts at the ID.
std::vector<std::wstring> DataSetNames(const GDataWorld& world, int firstID)
{
    // Each query must be the same one that fills the matching popup in its update handler. The
    // entry is found by its position, so a query with another filter or order would pick a
    // different data set than the one the menu showed.
    switch (firstID)
    {
    case 3601:
        return world.GetShowableDataSetNames();
    case 3577:
        return world.GetHideableDataSetNames();
    case 3502:
        return world.GetExposedDataSetNames();
    case 3624:
        return world.GetSortableDataSetNames();
    case 3549:
        return world.GetDeletableDataSetNames(false);
    // An empty list makes the index test in OnCommand fail, so an ID of another list ends without
    // an action.
    default:
        return {};
    }
}

// Callers mostly pass the address of a local variable, so the data is valid only until the
// caller's scope ends. Some messages also write through the pointer: kNewDataSet hands back the
// created set that way.
int Send(int message, void* data = nullptr)
{
    return GMessenger::SendMessage(message, data);
}

// The wait cursor for the life of the scope.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack. Each push needs exactly one pop, and the destructor
    // gives it on every way out of the scope.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor stack a second time, taking away a cursor that some other scope
    // had set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

// --- The command map ---

bool CWinMainFrame::OnCommand(int commandID)
{
    // The stages run in a fixed order: the table, the dynamic lists, the experiment and debug
    // handlers, then the switch. The first stage that knows the ID ends the search, so an ID in
    // the table hides any later case for it. True means the command was recognised, even when a
    // missing page or document left it without effect.
    if (const Forward* forward = FindForward(commandID))
    {
        // Preparation comes before the page is fetched below, because it can deliver queued
        // messages, and these may change what is current.
        if (forward->prepare != Prepare::None)
            PrepareForCommand(forward->prepare == Prepare::EndEdits);
        switch (forward->target)
        {
        case Target::Brain:
            Send(forward->value);
            break;
        case Target::Controller:
            GMessenger::SendMessageToObject(4, forward->value, nullptr);
            break;
        case Target::Page:
            // The message goes straight to the current page instead of through the messenger. With
            // no brain or no page it is dropped, and the command still counts as handled.
            if (GApplicationBrain* brain = GetAppBrain())
                if (GPage* page = brain->GetCurrentPage())
                    page->Message(forward->value, nullptr);
            break;
        case Target::Insert:
            if (GApplicationBrain* brain = GetAppBrain())
                if (GPage* page = brain->GetCurrentPage())
                {
                    // The picture's own record: a bare array would leave its
                    // file pointer half outside the array on this platform.
                    SNewPictureInfo info;
                    // Option 2 sets both fields: command 5617 gives analysis type 1 and automatic
                    // arranging. Option 1, as for 5619, gives type 0 without arranging.
                    info.m_analysisType = forward->options == 2 ? 1 : 0;
                    info.m_autoArrange = forward->options == 2;
                    // Option 0 passes null, not a record of zeros, so a plain insert such as 5616
                    // can be told from 5619, which has a record with type 0. The record lives on
                    // the stack and is gone after this block.
                    page->OnInsertObject(forward->value, forward->options ? &info : nullptr);
                }
            break;
        case Target::Help:
            GHelp::OSDisplayHTMLHelpPage(forward->value);
            break;
        case Target::Nothing:
            break;
        }
        // Reached by Target::Nothing too, which is how command 3649 is claimed without doing
        // anything.
        return true;
    }
    if (const DynamicList* list = ListOfEntry(commandID))
    {
        // No preparation here: OnFileOpenRecent must read the path first and prepares on its own
        // afterwards.
        if (list->first == kFirstRecentFile)
            OnFileOpenRecent(commandID);
        else if (list->first == 3448)
        {
            PrepareForCommand(true);
            // Undoes the numbering of FillColumnsMenu, which gives an entry the list's first ID
            // plus its place in the ID list. Command 3450 thus becomes index 2, the third
            // remembered column.
            const std::size_t index = static_cast<std::size_t>(commandID - list->first);
            if (index < mRememberedColumnIDs.size())
            {
                // A copy, as the message takes the address of an int. Pointing into the member
                // vector would leave a stale pointer if the menu were filled again while the
                // message is handled.
                int id = mRememberedColumnIDs[index];
                Send(Msg::kEditColumn, &id);
            }
        }
        else if (list->first == 3479 || list->first == 3528)
        {
            // These two lists go by name and not by the remembered column IDs, because one entry
            // stands for every column of that name.
            PrepareForCommand(true);
            // The column name the entry showed, in every data set.
            const std::vector<std::wstring>* names = GetListedNames(list->first);
            // The names lie at the same places as the IDs the menu was filled from. A place whose
            // ID was no column holds an empty name, which the next test turns away along with an
            // index past the end.
            const std::size_t index = static_cast<std::size_t>(commandID - list->first);
            GDataWorld* world = DataWorld();
            if (!world || !names || index >= names->size() || (*names)[index].empty())
                return true;
            // Looked up now and not when the menu was filled, so columns that were added or
            // removed since then are taken into account. All the IDs go out in a single message.
            std::vector<int> ids = world->GetColumnIDsByName((*names)[index]);
            if (!ids.empty())
                Send(list->first == 3479 ? Msg::kEditColumns : Msg::kDeleteDataObjects, &ids);
        }
        else if (list->first == 5658)
            OnPageGoTo(commandID);
        else
        {
            PrepareForCommand(true);
            // The entry stands for the name it showed; when the list behind
            // it is gone the entry does nothing.
            GDataWorld* world = DataWorld();
            // Null means the list was never filled through this frame; an empty vector means it
            // was filled and had no names. Only the first case asks the data world again.
            const std::vector<std::wstring>* names = GetListedNames(list->first);
            // A list of a right-mouse menu was not filled here: the same
            // query gives it again.
            const std::vector<std::wstring> fresh = names || !world ? std::vector<std::wstring>()
                                                                    : DataSetNames(*world, list->first);
            if (!names)
                names = &fresh;
            // For example, 3603 in the list that starts at 3601 is index 2. An index past the end,
            // such as 0 in an empty list, does nothing.
            const std::size_t index = static_cast<std::size_t>(commandID - list->first);
            if (index >= names->size())
                return true;
            // A copy, because the message takes a pointer to a string that it may change, and
            // because the remembered list can be replaced while the message is handled.
            std::wstring name = (*names)[index];
            // Null when no data set bears the name any more. The options, sort and delete cases
            // test for that, while show and hide pass on the name itself.
            GDataSet* set = world ? world->GetDataSet(name) : nullptr;
            switch (list->first)
            {
            case 3601:
                Send(Msg::kShowDataSet, &name);
                break;
            case 3577:
                Send(Msg::kHideDataSet, &name);
                break;
            case 3502:
            case 3624:
                // These messages take an ID where show and hide take a name, so the name has to
                // lead to an existing set first.
                if (set)
                {
                    int id = set->GetID();
                    Send(list->first == 3502 ? Msg::kEditDataSet : Msg::kSortDataSet, &id);
                }
                break;
            case 3549:
                // A set was found only if the data world exists, so the world needs no test of its
                // own here.
                if (set)
                    world->DeleteDataSet(name, true);
                break;
            default:
                break;
            }
        }
        return true;
    }
    // Asked before the switch, so an ID claimed by one of these handlers never reaches a case
    // below.
    if (OnExperimentCommand(commandID) || OnDebugCommand(commandID))
        return true;
    switch (commandID)
    {
    // The chooser IDs stand just after their lists' entry IDs. They come from the last item of a
    // list that was too long for its menu, and open a dialog with all the names.
    case 3621:
        OnDataShowDataSetChoose();
        return true;
    case 3597:
        OnDataHideDataSetChoose();
        return true;
    case 3644:
        OnDataSortDataSetChoose();
        return true;
    case 3522:
        OnDataDataSetOptionsChoose();
        return true;
    case 3569:
        OnDataDeleteDataSetChoose();
        return true;
    case 5678:
        OnPageGoToChoose();
        return true;
    case 3469:
        OnObjectColumnOptionsChoose();
        return true;
    case 3499:
        OnDataColumnOptionsChoose();
        return true;
    case 3548:
        OnDataDeleteColumnChoose();
        return true;
    case 3662:
        OnEditPaste();
        return true;
    case 10001:
        OnNextPage();
        return true;
    case 4294:
        OnFileQuit();
        return true;
    case 4331:
    case 57607:
        OnFilePrint();
        return true;
    case 4336:
        OnFilePrintGraph();
        return true;
    case 4338:
        OnFilePrintDataTable();
        return true;
    case 3100:
        OnPrediction();
        return true;
    case 3135:
        // The commands that call a member or static function directly have their cases here, since
        // the table can only send a message, insert an object or open a help topic. Each of them
        // must do its own preparation.
        PrepareForCommand(true);
        if (GApplicationBrain* brain = GetAppBrain())
            if (GPage* page = brain->GetCurrentPage())
                page->OnAutoArrange();
        return true;
    case 3523:
        OnDataBrowser();
        return true;
    case 3599:
        OnNewDataSet();
        return true;
    case 4292:
        PrepareForCommand(true);
        GUIGraph2D::OnAudioGraphs();
        return true;
    case 4293:
        PrepareForCommand(true);
        GUIMeter::OnAudioMeters();
        return true;
    case 4306:
        PrepareForCommand(true);
        if (GApplicationBrain* brain = GetAppBrain())
            if (GDocument* document = brain->GetDocument())
                document->OnFileImportDunmarPro();
        return true;
    case 4311:
        PrepareForCommand(true);
        GSolvantaBrowser::DeleteFromSolvanta();
        return true;
    case 4312:
        PrepareForCommand(true);
        GSolvantaBrowser::ImportFromSolvanta();
        return true;
    case 4313:
        PrepareForCommand(true);
        GSolvantaBrowser::OpenFromSolvanta();
        return true;
    case 4315:
        // False, as for Save and Save As in the table; the neighbouring commands that open, import
        // and delete end the edits.
        PrepareForCommand(false);
        GSolvantaBrowser::SaveToSolvanta();
        return true;
    case 3121:
        PrepareForCommand(true);
        GDialogs::DoAboutDlg();
        return true;
    case 5547:
        PrepareForCommand(true);
        GDialogs::DoAboutHalvornDlg();
        return true;
    case 4329:
        OnFilePageSetup();
        return true;
    case 4337:
        OnFilePrintPreview();
        return true;
    case 5690:
        PrepareForCommand(true);
        if (GApplicationBrain* brain = GetAppBrain())
            if (GDocument* document = brain->GetDocument())
                document->UseEntireWindow();
        return true;
    // False tells the caller that no stage knew the ID, in contrast to a known command that had
    // nothing to act on.
    default:
        return false;
    }
}

// Always ends the edits, then fetches the page. The result 0 is given both for a missing page and
// for a page that answers 0, so callers can't tell these apart.
int CWinMainFrame::SendCommandToCurrentPage(int message)
{
    PrepareForCommand(true);
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    return page ? page->Message(message, nullptr) : 0;
}

// --- Handlers with steps of their own ---

void CWinMainFrame::OnEditPaste()
{
    // Ctrl+V can come before the first page exists or while the program
    // quits: without a page there is nothing to paste into.
    GApplicationBrain* brain = GetAppBrain();
    if (!brain || !brain->GetCurrentPage())
        return;
    // An open cell edit ends first, as Escape ends it, keeping its cell
    // chosen; a table without one keeps its selected cells, which the paste
    // fills (Escape would take them away, and the paste with them).
    if (auto* table = dynamic_cast<GUITable*>(brain->GetFirstSelectedObject());
        table && table->IsLocalEditActive())
    {
        int key = 6;
        Send(Msg::kKey, &key);
    }
    Send(Msg::kPaste);
}

// There are three ways out. Without a document the application quits at once, a false answer from
// SaveModified leaves everything running, and otherwise the keys are removed and kQuit is sent.
void CWinMainFrame::OnFileQuit()
{
    PrepareForCommand(true);
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
    {
        OnQuitApplication();
        return;
    }
    // Must come before the shortcuts are deleted. If the quit is called off here, the program goes
    // on and still needs its keys.
    if (!document->SaveModified())
        return;
    // The keys go with the program.
    for (QShortcut* shortcut : mShortcuts)
        delete shortcut;
    // The vector holds plain pointers to the objects just deleted, so it must be emptied before
    // anything walks it again. The key list and the built flag are reset with it, to keep the
    // three in step.
    mShortcuts.clear();
    mAcceleratorKeys.clear();
    mAcceleratorTableBuilt = false;
    Send(Msg::kQuit);
}

namespace
{
// Without a brain or preferences the answer is true: when the setting can't be read, the user is
// asked rather than the printing started unasked.
bool AlwaysShowPrintDialog()
{
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* preferences = brain ? brain->GetPreferences() : nullptr;
    return !preferences || preferences->mPrintOptions.mAlwaysShowDialog;
}

// The printing-options question, asked when the preferences want it; false
// when the user cancels.
bool PrintOptionsConfirmed()
{
    // The three print commands share this question. With the dialog turned off the answer is yes
    // at once, without a look at the document.
    if (!AlwaysShowPrintDialog())
        return true;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    // A missing document counts as a cancel, so the caller prints nothing.
    return document && document->DoPrintingOptions();
}
} // namespace

void CWinMainFrame::OnFilePrint()
{
    PrepareForCommand(true);
    if (!PrintOptionsConfirmed())
        return;
    // The screen must come back whatever way the printing ends.
    struct Suppress
    {
        // Set only after the options question is answered, so the screen still draws while that
        // dialog is open. The destructor writes false and not the earlier value, so two such
        // scopes must not be nested: the inner one would turn drawing on too early.
        Suppress() { CWinChildView::sSuppressScreenDraw = true; }
        ~Suppress() { CWinChildView::sSuppressScreenDraw = false; }
    } suppress;
    Send(Msg::kPrint);
}

void CWinMainFrame::OnFilePrintDataTable()
{
    PrepareForCommand(true);
    if (PrintOptionsConfirmed())
        Send(Msg::kPrintDataTable);
}

void CWinMainFrame::OnFilePrintGraph()
{
    PrepareForCommand(true);
    if (PrintOptionsConfirmed())
        Send(Msg::kPrintGraphs);
}

void CWinMainFrame::OnFilePageSetup()
{
    PrepareForCommand(true);
    CWinTarn* app = CWinTarn::GetApp();
    // A missing application object or a cancelled dialog ends here, before any page is fitted
    // again.
    if (!app || !app->DoPageSetup())
        return;
    // The order counts: first the conversion is brought up to the new printer setup, then the
    // children are told to fit the page, and last the screen is redrawn, so that each step can
    // build on the one before.
    GDrawing::UpdatePrinterConversion(nullptr);
    GApplicationBrain* brain = GetAppBrain();
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        document->MessageToAllChildren(Msg::kFitPageToScreen, nullptr, true);
    Send(Msg::kRedraw);
}

void CWinMainFrame::OnFilePrintPreview()
{
    // The preview shows the pages as they are; nothing is prepared first.
    CWinTarn* app = CWinTarn::GetApp();
    // Without an application object the preview is portrait.
    const bool landscape = app && app->IsLandscapeChosen();
    int result = 0;
    {
        // The extra block destroys the dialog object before the result is acted on. The preview is
        // therefore gone by the time OnFilePrint asks its question and turns off screen drawing.
        CWinPrintPreviewDlg preview(landscape ? CWinPrintPreviewDlg::kLandscapeTemplateID
                                              : CWinPrintPreviewDlg::kPortraitTemplateID);
        result = preview.DoModal();
    }
    // Only the preview's print button leads on to printing; any other result just closes it.
    // OnFilePrint then prepares and asks as it does for the menu command.
    if (result == CWinPrintPreviewDlg::kPrintButtonID)
        OnFilePrint();
}

void CWinMainFrame::OnPrediction()
{
    PrepareForCommand(true);
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    // A toggle: the page's present mode decides which of the two messages is sent. The mode is
    // read after the preparation, so a change made there is seen.
    if (page)
        Send(page->GetPredictionMode() ? Msg::kPredictionOff : Msg::kPredictionOn);
}

void CWinMainFrame::OnDataBrowser()
{
    PrepareForCommand(true);
    GApplicationBrain* brain = GetAppBrain();
    // With no browser object yet the request below is kShowWindow, the same as for a hidden one.
    GDataBrowser* browser = brain ? brain->GetDataBrowser() : nullptr;
    // Whether the window itself shows, as the menu's check mark tells it: the
    // object's own visible flag says nothing about its window.
    GMessenger::SendMessageToObject(
        8, browser && browser->OSIsVisible() ? Msg::kHideWindow : Msg::kShowWindow, nullptr);
}

void CWinMainFrame::OnNewDataSet()
{
    PrepareForCommand(true);
    GApplicationBrain* brain = GetAppBrain();
    if (!brain)
        return;
    // The message gets the address of this pointer and fills it in. It stays null if no data set
    // was made, and then the browser's selection is left alone.
    GDataSet* created = nullptr;
    Send(Msg::kNewDataSet, &created);
    // With the data browser on the screen the command does what its New
    // Data Set button does: the new data set is the browser's selection.
    GDataBrowser* browser = brain->GetDataBrowser();
    CWinDataBrowserDlg* dialog = CWinChildView::sDataBrowser;
    // Both tests are needed: the browser object tells whether its window shows, and the dialog
    // pointer is what the selection is set through.
    if (!created || !browser || !browser->OSIsVisible() || !dialog)
        return;
    // Starts from the present state and replaces only the list of selected IDs, so the other
    // fields of the selection keep their values. After the assign the list holds exactly one ID,
    // that of the new set.
    SDataBrowserSelection selection = dialog->GetSelectionState();
    selection.selected.assign(1, created->GetID());
    dialog->UpdateDataBrowser(&selection);
}

// --- Recent files ---

void CWinMainFrame::OnUpdateFileOpenRecent01()
{
    GApplicationBrain* brain = GetAppBrain();
    if (!brain)
        return;
    COwnerDrawMenu* popup =
        GetSubMenuByKey(&mMenuBar, std::wstring(), GTextUtils::GetStringByKey(L"ZUZI_MENU_FILE_OPEN_RECENT"));
    if (!popup)
        return;
    GPreferences* preferences = brain->GetPreferences();
    // Stays empty when the preferences turn the recent files off or can't be read. The menu then
    // shows the same greyed entry as for an empty history.
    std::vector<std::wstring> paths;
    if (preferences && preferences->mShowMostRecentFiles)
        paths = preferences->GetRecentFileList();
    // Cut before the menu is filled, so that the menu and the remembered names have the same
    // length and an entry's place finds its path.
    if (paths.size() > GPreferences::kMaxRecentFiles)
        paths.resize(GPreferences::kMaxRecentFiles);
    FillDynamicList(popup, paths, kFirstRecentFile, 0);
    RememberListed(kFirstRecentFile, paths);
    // All items get the same state. In an empty list this is the single placeholder, which must
    // stay disabled even when commands are allowed.
    const bool enabled = !paths.empty() && IsCommandAllowed(false);
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        popup->SetEnable(i, enabled);
}

void CWinMainFrame::OnFileOpenRecent(int commandID)
{
    // The path the entry showed: the queued messages that the preparation
    // delivers may change the list (a save puts its file first).
    std::wstring path;
    if (const std::vector<std::wstring>* paths = GetListedNames(kFirstRecentFile))
    {
        // For example, 4320 minus 4318 gives index 2. The path is copied out because the pointer
        // leads into the frame's own list, which can be replaced during the preparation that
        // follows.
        const std::size_t index = static_cast<std::size_t>(commandID - kFirstRecentFile);
        if (index < paths->size())
            path = (*paths)[index];
    }
    PrepareForCommand(true);
    // An entry with no remembered path ends here. The edits have been ended by then, but nothing
    // is opened.
    if (path.empty())
        return;
    GFileRef file(path, GFileRef::kNativeFileKind);
    Send(Msg::kOpenDocument, &file);
}

// --- Dynamic lists ---

void CWinMainFrame::FillDynamicList(COwnerDrawMenu* popup, const std::vector<std::wstring>& names, int firstID,
                                    int chooseID, const std::vector<bool>& checks, const SFixedEntries* fixed,
                                    const std::wstring* emptyText)
{
    if (!popup)
        return;
    // The new items are appended behind the old ones, and at the end this many are deleted from
    // the front. The count must be taken before the first append, or new items would be deleted as
    // well.
    const int previous = popup->GetMenuItemCount();
    if (fixed && !fixed->texts.empty())
    {
        const std::size_t count = fixed->texts.size();
        // The three fixed arrays run in parallel. A length mismatch returns before anything is
        // appended, so the popup keeps its old contents whole.
        if (!GUtils::Assert(fixed->ids.size() == count && fixed->codes.size() == count, __FILE__,
                            "CWinMainFrame::FillDynamicList", __LINE__))
            return;
        // An ID is widened through an unsigned 32-bit type, so a negative one does not spread its
        // sign over the 64-bit item ID: -1 becomes 4294967295.
        for (std::size_t n = 0; n < count; ++n)
        {
            // An empty text together with ID 0 stands for a separator. Either one alone still
            // makes an ordinary item.
            if (fixed->texts[n].empty() && fixed->ids[n] == 0)
                popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_SEPARATOR, 0, nullptr,
                                  std::wstring());
            else
                popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW,
                                  static_cast<std::uintptr_t>(static_cast<std::uint32_t>(fixed->ids[n])),
                                  fixed->texts[n].c_str(), fixed->codes[n]);
        }
        // Parts the fixed items from the names. The fixed items shift the positions in the menu
        // but not the IDs, so commands still count from firstID.
        popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_SEPARATOR, 0, nullptr, std::wstring());
    }
    for (std::size_t n = 0; n < names.size(); ++n)
    {
        // Exactly kDynamicMenuLimit names fit without a further item. One name more adds the item
        // that opens the chooser, and the loop stops there, so the rest can only be reached
        // through the dialog. With a limit of 20, for instance, 25 names give 20 entries and the
        // chooser item.
        if (static_cast<int>(n) >= kDynamicMenuLimit)
        {
            const std::wstring more = GTextUtils::GetStringByKey(L"ZUZI_MORE");
            popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(chooseID), more.c_str(),
                              std::wstring());
            break;
        }
        // The checks may be shorter than the names or missing altogether; names past their end are
        // unchecked.
        const bool checked = n < checks.size() && checks[n];
        // An entry's ID is firstID plus its place in the names. OnCommand subtracts firstID again,
        // so skipping a name here without skipping it in the remembered list would make later
        // entries choose the wrong one.
        popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | (checked ? COwnerDrawMenu::MF_CHECKED : 0u),
                          static_cast<std::uintptr_t>(firstID + static_cast<int>(n)), names[n].c_str(),
                          std::wstring());
    }
    if (names.empty())
    {
        // The placeholder takes the list's first ID but no name stands behind it. If the command
        // arrives all the same, index 0 is past the end of the empty remembered list and nothing
        // happens.
        const std::wstring none = emptyText ? *emptyText : GTextUtils::GetStringByKey(L"ZUZI_MENU_NO_ITEM");
        popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW | COwnerDrawMenu::MF_GRAYED,
                          static_cast<std::uintptr_t>(firstID), none.c_str(), std::wstring());
    }
    // The old items stay until the new ones are in place.
    for (int i = 0; i < previous; ++i)
        popup->DeleteMenu(0);
}

void CWinMainFrame::RememberListed(int firstID, const std::vector<std::wstring>& names)
{
    // Each list has one record, found by its first ID. A second filling replaces the names, so the
    // record always tells what the menu showed last.
    for (auto& entry : mListedNames)
        if (entry.first == firstID)
        {
            entry.second = names;
            return;
        }
    mListedNames.emplace_back(firstID, names);
}

// The pointer leads into mListedNames. A later RememberListed can overwrite the names or move the
// records, so copy what is needed before sending messages or preparing a command. Null means the
// list was never remembered.
const std::vector<std::wstring>* CWinMainFrame::GetListedNames(int firstID) const
{
    for (const auto& entry : mListedNames)
        if (entry.first == firstID)
            return &entry.second;
    return nullptr;
}

void CWinMainFrame::UpdateDataSetPopup(const wchar_t* key, const std::vector<std::wstring>& names, int firstID,
                                       int chooseID)
{
    COwnerDrawMenu* popup = GetSubMenuByKey(&mMenuBar, std::wstring(), GTextUtils::GetStringByKey(key));
    if (!popup)
        return;
    // The menu and the record must get the same names in the same order, as a chosen entry is
    // turned back into a name by its place alone.
    FillDynamicList(popup, names, firstID, chooseID);
    RememberListed(firstID, names);
    // Counts the entries plus the chooser item. If the limit were 20, then 25 names would give 21
    // items to enable and 5 names would give 5. The positions are those after the refill, so this
    // can't be done before FillDynamicList.
    const int shown = std::min(kDynamicMenuLimit + 1, static_cast<int>(names.size()));
    for (int i = 0; i < shown; ++i)
        popup->SetEnable(i, true);
    // The placeholder sits at position 0 when there are no names.
    if (names.empty())
        popup->SetEnable(0, false);
}

// The five data-set lists differ only in key, query and IDs. Without a data world the popup and
// the remembered names both stay as they were, so they still agree with each other.
void CWinMainFrame::OnUpdateDataShowDataSet01()
{
    if (GDataWorld* world = DataWorld())
        UpdateDataSetPopup(L"ZUZI_MENU_DATA_SHOW_DATASET", world->GetShowableDataSetNames(), 3601, 3621);
}

void CWinMainFrame::OnUpdateDataHideDataSet01()
{
    if (GDataWorld* world = DataWorld())
        UpdateDataSetPopup(L"ZUZI_MENU_DATA_HIDE_DATASET", world->GetHideableDataSetNames(), 3577, 3597);
}

void CWinMainFrame::OnUpdateDataDataSetOptions01()
{
    if (GDataWorld* world = DataWorld())
        UpdateDataSetPopup(L"ZUZI_MENU_DATA_DATASET_OPTIONS", world->GetExposedDataSetNames(), 3502, 3522);
}

void CWinMainFrame::OnUpdateDataSortDataSet01()
{
    if (GDataWorld* world = DataWorld())
        UpdateDataSetPopup(L"ZUZI_MENU_DATA_SORT_DATASET", world->GetSortableDataSetNames(), 3624, 3644);
}

void CWinMainFrame::OnUpdateDataDeleteDataSet01()
{
    if (GDataWorld* world = DataWorld())
        UpdateDataSetPopup(L"ZUZI_MENU_DATA_DELETE_DATASET", world->GetDeletableDataSetNames(false), 3549, 3569);
}

void CWinMainFrame::OnUpdatePageGoTo01()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    COwnerDrawMenu* popup =
        GetSubMenuByKey(&mMenuBar, std::wstring(), GTextUtils::GetStringByKey(L"ZUZI_MENU_PAGE_GOTO_PAGE"));
    if (!popup)
        return;
    std::vector<std::wstring> names;
    std::vector<bool> checks;
    const GPage* current = document->GetCurrentPage();
    // A name is added for every page index, even where the page pointer is null. The entry's place
    // is thus the page index itself, on which OnPageGoTo relies.
    for (int i = 0; i < document->GetPageCount(); ++i)
    {
        const GPage* page = document->GetPagePtr(static_cast<unsigned>(i));
        names.push_back(document->GetPageMenuName(static_cast<unsigned>(i)));
        // The null test matters when the document has no current page: two null pointers would be
        // equal and the entry would get a check mark.
        checks.push_back(page && page == current);
    }
    FillDynamicList(popup, names, 5658, 5678, checks);
    RememberListed(5658, names);
}

void CWinMainFrame::UpdateDynamicPopup(COwnerDrawMenu* sub)
{
    if (!sub)
        return;
    // The popup about to open is matched by pointer against the popups found under each list's
    // key. At most one list is rebuilt, and a popup that belongs to none is left untouched.
    for (const DynamicList& list : kLists)
    {
        if (!list.key || GetSubMenuByKey(&mMenuBar, std::wstring(), GTextUtils::GetStringByKey(list.key)) != sub)
            continue;
        switch (list.first)
        {
        case 3601:
            OnUpdateDataShowDataSet01();
            break;
        case 3577:
            OnUpdateDataHideDataSet01();
            break;
        case 3502:
            OnUpdateDataDataSetOptions01();
            break;
        case 3624:
            OnUpdateDataSortDataSet01();
            break;
        case 3549:
            OnUpdateDataDeleteDataSet01();
            break;
        case 5658:
            OnUpdatePageGoTo01();
            break;
        case 3479:
            OnUpdateDataColumnOptions01();
            break;
        case 3528:
            OnUpdateDataDeleteColumn01();
            break;
        // Of the lists with a key only the recent files are left here. A new keyed list needs a
        // case of its own, or opening it would rebuild the recent files instead.
        default:
            OnUpdateFileOpenRecent01();
            break;
        }
        return;
    }
}

void CWinMainFrame::OnPageGoTo(int commandID)
{
    // Switching pages keeps the open edit and the queued messages.
    int index = commandID - 5658;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    // Checked against the present page count, since pages may have gone after the menu was built.
    // The entry goes by index and not by the remembered name.
    if (document && index >= 0 && index < document->GetPageCount())
        Send(Msg::kGoToPage, &index);
}

// --- Choosers ---

bool CWinMainFrame::Choose(std::vector<std::wstring>* names, bool oneOnly, int helpTopic, const wchar_t* titleKey,
                           const wchar_t* promptKey)
{
    // The names are both input and output. After OK they hold only the chosen ones, and after a
    // cancel they are unchanged, so a caller that needs the full list afterwards must copy it
    // first.
    SSelectNamesDlgData data;
    data.names = *names;
    data.allowSeveral = !oneOnly;
    data.helpTopic = helpTopic;
    // A string table without the chooser's texts leaves them empty.
    GTextUtils::FindStringByKey(titleKey, &data.title);
    // The prompt is optional; with a null key the dialog's text stays empty.
    if (promptKey)
        GTextUtils::FindStringByKey(promptKey, &data.prompt);
    // The first name the menu had no room for.
    if (names->size() > static_cast<std::size_t>(kDynamicMenuLimit))
        data.preselected.push_back(kDynamicMenuLimit);
    if (!GDialogs::DoSelectNamesDlg(&data))
        return false;
    *names = data.names;
    return true;
}

void CWinMainFrame::OnDataShowDataSetChoose()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return;
    // Asked again instead of taken from the remembered list, so the dialog offers the data sets as
    // they are now, including those the menu had no room for.
    std::vector<std::wstring> names = world->GetShowableDataSetNames();
    if (!Choose(&names, false, 121, L"ZUZI_CHOOSE_SHOW_DATASET", nullptr))
        return;
    // Declared after the dialog is closed, so the user chooses with the normal cursor and sees the
    // wait cursor only while the messages run.
    WaitCursor wait;
    for (std::wstring& name : names)
        Send(Msg::kShowDataSet, &name);
    // One redraw after the whole loop, not one for each data set. The wait cursor is still on at
    // this point.
    Send(Msg::kRedraw);
}

void CWinMainFrame::OnDataHideDataSetChoose()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return;
    std::vector<std::wstring> names = world->GetHideableDataSetNames();
    if (!Choose(&names, false, 122, L"ZUZI_CHOOSE_HIDE_DATASET", nullptr))
        return;
    WaitCursor wait;
    // Each name is taken by non-const reference, since Send passes the address on as plain void
    // data.
    for (std::wstring& name : names)
        Send(Msg::kHideDataSet, &name);
    Send(Msg::kRedraw);
}

void CWinMainFrame::OnDataSortDataSetChoose()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return;
    std::vector<std::wstring> names = world->GetSortableDataSetNames();
    // An OK with nothing chosen gives an empty list, and front() on that would be undefined.
    if (!Choose(&names, true, 135, L"ZUZI_CHOOSE_SORT_DATASET", nullptr) || names.empty())
        return;
    // The name is looked up after the dialog, and a set that can't be found is passed over without
    // a message.
    if (GDataSet* set = world->GetDataSet(names.front()))
    {
        int id = set->GetID();
        Send(Msg::kSortDataSet, &id);
    }
}

void CWinMainFrame::OnDataDataSetOptionsChoose()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return;
    std::vector<std::wstring> names = world->GetExposedDataSetNames();
    // Only one data set can have its options edited at a time, so the dialog is limited to one
    // name and the first is used.
    if (!Choose(&names, true, 130, L"ZUZI_CHOOSE_OPTIONS_DATASET", nullptr) || names.empty())
        return;
    if (GDataSet* set = world->GetDataSet(names.front()))
    {
        int id = set->GetID();
        Send(Msg::kEditDataSet, &id);
    }
}

void CWinMainFrame::OnDataDeleteDataSetChoose()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return;
    std::vector<std::wstring> names = world->GetDeletableDataSetNames(false);
    if (!Choose(&names, false, 123, L"ZUZI_CHOOSE_DELETE_DATASET", nullptr))
        return;
    // The IDs are collected before the single delete message, so no name has to be looked up while
    // sets are disappearing. A name without a data set adds nothing.
    std::vector<int> ids;
    for (const std::wstring& name : names)
        if (GDataSet* set = world->GetDataSet(name))
            ids.push_back(set->GetID());
    Send(Msg::kDeleteDataObjects, &ids);
}

void CWinMainFrame::OnPageGoToChoose()
{
    // Tested here because the command reaches this handler directly, without preparation or
    // another test of its state.
    if (!IsCommandAllowed(false))
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!document)
        return;
    std::vector<std::wstring> names;
    for (int i = 0; i < document->GetPageCount(); ++i)
        names.push_back(document->GetPageMenuName(static_cast<unsigned>(i)));
    // Choose overwrites the names with the chosen one, but the message needs a page index. This
    // copy keeps the full list, in page order, so the position can be found again.
    const std::vector<std::wstring> all = names;
    if (!Choose(&names, true, 136, L"ZUZI_CHOOSE_PAGE", L"ZUZI_CHOOSE_PAGE_INSTRUCT") || names.empty())
        return;
    auto at = std::find(all.begin(), all.end(), names.front());
    if (at == all.end())
        return;
    // The distance from the start is the page index, as one name was added for each page: the
    // third name gives index 2.
    int index = static_cast<int>(at - all.begin());
    Send(Msg::kGoToPage, &index);
}

// --- Update rules ---

namespace
{
// The result is kept in the record for a button or key, which has no menu item, and is also set on
// the item when there is one. Rules should go through this function so that both stay the same.
void SetEnabled(CWinMainFrame::SCommandUpdate& update, bool enabled)
{
    update.enabled = enabled;
    if (update.menu)
        update.menu->SetEnable(update.position, enabled);
}

void SetChecked(CWinMainFrame::SCommandUpdate& update, bool checked)
{
    // The record says 1 for checked and 2 for unchecked, while a menu item takes 1 and 0.
    update.check = checked ? 1 : 2;
    // A menu item's state 2 would draw a grey mark: an unchecked item has none.
    if (update.menu)
        update.menu->SetCheck(update.position, checked ? 1 : 0);
}

// The enabled state a rule starts from: the menu's own test for its item,
// the menu rules of the command's code for a button or key.
bool BaseEnabledState(CWinMainFrame::SCommandUpdate& update)
{
    if (update.menu)
        return update.menu->TestAndSetEnabledState(update.position);
    return GDynamicMenus::IsMenuItemEnabled(GDynamicMenus::OSGetMenuCodeFromCommandID(update.commandID));
}

// Both ends are part of the range, so {3930, 3930} covers a single command.
struct Range
{
    int first;
    int last;
};

// The items of these lists keep what their list's rebuild gave them; the
// first entries of the frame's own lists are rebuilt with their popup.
const Range kKeepState[] = {
    {3479, 3499}, {3502, 3522}, {3528, 3548}, {3549, 3569}, {3577, 3597}, {3601, 3621}, {3624, 3644},
    {3675, 3694}, {3801, 3820}, {3823, 3842}, {3845, 3864}, {3867, 3886}, {3889, 3907}, {3930, 3930},
    {3933, 3952}, {3955, 3974}, {3977, 3996}, {3999, 4018}, {4021, 4040}, {4043, 4062}, {4131, 4150},
    {4266, 4285}, {4318, 4327}, {5658, 5678}, {5898, 5917}, {5920, 6018},
};
} // namespace

bool CWinMainFrame::IsAlwaysEnabledCommand(int commandID)
{
    // The ranges take in the entries and, for a list such as 3448 to 3469, the chooser item as
    // well.
    static const Range ranges[] = {{3448, 3469}, {3696, 3794}, {4109, 4129}, {4176, 4195},
                                   {4198, 4217}, {4220, 4239}, {4242, 4261}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [commandID](const Range& r) { return commandID >= r.first && commandID <= r.last; });
}

bool CWinMainFrame::OnUpdateCommand(SCommandUpdate& update)
{
    // This ID lies outside the numeric range tested below and would otherwise get no rule.
    if (update.commandID == 10001)
    {
        OnUpdateNextPage(update);
        return true;
    }
    // Must come before the range test: these IDs also lie between 3080 and 6050 and would there be
    // given the state that the menu rules decide.
    if (IsAlwaysEnabledCommand(update.commandID))
    {
        OnUpdateAlwaysEnabled(update);
        return true;
    }
    if (update.commandID >= 3080 && update.commandID <= 6050)
    {
        OnUpdateCommandRange(update);
        return true;
    }
    // False leaves the record untouched. An ID such as 57607 falls through to here.
    return false;
}

void CWinMainFrame::OnUpdateAlwaysEnabled(SCommandUpdate& update)
{
    // An empty list's "(None)" entry, added greyed with the list's first ID,
    // chooses nothing: it stays grey.
    if (update.menu && update.position >= 0 && update.position < update.menu->GetMenuItemCount() &&
        (update.menu->GetRecords()[static_cast<std::size_t>(update.position)].flags & COwnerDrawMenu::MF_GRAYED))
    {
        // The position was checked against the item count before the record was read, so a stale
        // position can't index past the end. Updates without a menu go on to the line that enables
        // them.
        SetEnabled(update, false);
        return;
    }
    SetEnabled(update, true);
}

void CWinMainFrame::OnUpdateCommandRange(SCommandUpdate& update)
{
    // From the special cases the command goes to the experiment rules, then to the lists that keep
    // their state, and last to the default rule. The first that applies settles it.
    const int id = update.commandID;
    switch (id)
    {
    case 3098:
        OnUpdateAnalyzeAll(update, L"GMat");
        return;
    case 3101:
        OnUpdateAnalyzeAll(update, L"ExTg");
        return;
    case 3107:
        OnUpdateAnalyzeAll(update, L"InTg");
        return;
    case 3108:
        OnUpdateAnalyzeAll(update, L"Lgnd");
        return;
    case 3115:
        OnUpdateAnalyzeAll(update, L"TgTg");
        return;
    case 3100:
    case 3111:
    case 3112:
    case 3523:
        OnUpdateCheckAndEnable(update);
        return;
    case 3654:
    case 3657:
    case 3663:
    case 3671:
    case 4301:
        OnUpdateTextAndEnable(update);
        return;
    case 4293:
        // Read Meters Aloud is checked while a meter it acts on reads aloud.
        SetEnabled(update, BaseEnabledState(update));
        SetChecked(update, GUIMeter::IsAnyMeterReadAloud());
        return;
    case 3653:
        OnUpdateTextStyle(update, 3);
        return;
    case 3661:
        OnUpdateTextStyle(update, 4);
        return;
    case 3670:
        OnUpdateTextStyle(update, 5);
        return;
    default:
        break;
    }
    // Asked before the table of kept states, so an experiment command with a rule of its own is
    // not held back by a range that happens to contain it.
    if (OnUpdateExperimentCommand(update))
        return;
    for (const Range& range : kKeepState)
        if (id >= range.first && id <= range.last)
        {
            // Only reads the item's state and sets nothing on the menu. Running the default rule
            // here would undo the enabling done when the list was filled. A button or key keeps
            // the state it came with.
            update.enabled = update.menu ? update.menu->IsEnabled(update.position) : update.enabled;
            return;
        }
    OnUpdateDefault(update);
}

void CWinMainFrame::OnUpdateDefault(SCommandUpdate& update)
{
    SetEnabled(update, BaseEnabledState(update));
}

void CWinMainFrame::OnUpdateTextAndEnable(SCommandUpdate& update)
{
    const std::wstring code = GDynamicMenus::OSGetMenuCodeFromCommandID(update.commandID);
    GDynamicMenus* model = GetMenuModel();
    if (model)
    {
        // The text is asked for on every update, so it can follow the state of the document.
        // Without a menu model the text and its flag are left alone, but the enabled state below
        // is still set.
        update.text = model->GetTextForMenuItem(code);
        update.hasText = true;
        if (update.menu)
        {
            // The item keeps the key it shows.
            std::wstring shown = update.text;
            const std::wstring& shortcut = update.menu->GetRecords()[static_cast<std::size_t>(update.position)].shortcut;
            // A tab parts the text from the key. "Undo" with the shortcut "Ctrl+Z" becomes "Undo",
            // a tab and "Ctrl+Z". A text that already has a tab brings its own key and gets no
            // second one. The record's text stays without the added key.
            if (!shortcut.empty() && shown.find(L'\t') == std::wstring::npos)
                shown += L"\t" + shortcut;
            update.menu->SetText(update.position, shown.c_str());
        }
    }
    SetEnabled(update, BaseEnabledState(update));
}

void CWinMainFrame::OnUpdateCheckAndEnable(SCommandUpdate& update)
{
    GApplicationBrain* brain = GetAppBrain();
    // Stays false without a brain, so all four commands are then shown unchecked.
    bool checked = false;
    if (brain && update.commandID == 3523)
    {
        // Whether the window shows on the screen: an object's own visible
        // flag is set for windows never shown.
        GDataBrowser* browser = brain->GetDataBrowser();
        checked = browser && browser->OSIsVisible();
    }
    else if (brain && update.commandID == 3100)
    {
        // Prediction mode waits for a press on a graph: the mark is all
        // that tells it is on.
        GPage* page = brain->GetCurrentPage();
        checked = page && page->GetPredictionMode();
    }
    else if (brain)
    {
        // Serves both replay commands: 3111 is checked while the replay window shows, 3112 while
        // the window has a source to replay, whether or not it shows.
        GReplayWindow* replay = brain->GetReplayWindow();
        checked = replay && (update.commandID == 3111 ? replay->OSIsVisible() : replay->GetReplaySource() != nullptr);
    }
    SetChecked(update, checked);
    SetEnabled(update, BaseEnabledState(update));
}

void CWinMainFrame::OnUpdateAnalyzeAll(SCommandUpdate& update, const std::wstring& code)
{
    // Checked while a graph the command would act on (the selected graphs,
    // else every graph of the page) shows what the command switches.
    bool checked = false;
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    // Graph matching has no state to show, so GMat skips the loop and is never checked. The same
    // happens when there is no page or commands are not allowed just now.
    if (page && code != L"GMat" && IsCommandAllowed(true))
        for (int id : page->GetSelectedGraphIDs(true))
        {
            auto* graph = dynamic_cast<GUIGraph*>(GStdObject::GetObjectPtrFromID(id));
            // An ID that leads to no graph ends the search. The mark is then off, because the loop
            // goes on only while nothing has been found.
            if (!GUtils::Assert(graph != nullptr, __FILE__, "CWinMainFrame::OnUpdateAnalyzeAll", __LINE__))
                break;
            if (code == L"ExTg")
                checked = graph->IsExamineShown();
            else if (code == L"InTg")
                checked = graph->IsInterpolationShown();
            else if (code == L"Lgnd")
                checked = graph->IsLegendShown();
            else if (code == L"TgTg")
                checked = graph->CountsAsCartesian() && graph->IsTangentShown();
            // One graph that shows the feature is enough; the mark does not mean that every graph
            // shows it.
            if (checked)
                break;
        }
    SetChecked(update, checked);
    SetEnabled(update, BaseEnabledState(update));
}

void CWinMainFrame::OnUpdateTextStyle(SCommandUpdate& update, int style)
{
    SetEnabled(update, BaseEnabledState(update));
    // Buttons and keys get only the enabled state from this rule.
    if (!update.menu)
        return;
    GApplicationBrain* brain = GetAppBrain();
    auto* text = brain ? dynamic_cast<GUIText*>(brain->GetFirstSelectedObject()) : nullptr;
    // The mark is set only while a text object is being edited, and only state 1 counts as
    // checked. At other times the item's mark is left as it was.
    if (text && text->IsLocalEditActive())
        SetChecked(update, text->GetFontFeatureCheckState(style, 0) == 1);
}

// --- Column lists ---

namespace
{
// Null both for an ID with no object behind it and for an object of another type, since the cast
// of a null pointer is null. Callers skip such IDs.
GColumn* ColumnOf(std::int32_t id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// The distinct column names over all data sets.
std::vector<std::wstring> UniqueColumnNames(const GDataWorld& world)
{
    std::vector<std::wstring> names;
    // The query gives one column ID to represent each distinct name. The choosers later turn a
    // chosen name back into all of its columns.
    for (int id : world.GetUniqueColumnNameIDs(true, false, false))
        if (GColumn* column = ColumnOf(id))
            names.push_back(column->GetName());
    return names;
}
} // namespace

void CWinMainFrame::FillColumnsMenu(COwnerDrawMenu* popup, int firstID, const std::vector<std::int32_t>& ids,
                                    bool qualified, bool remember, int chooseID, const std::wstring* noItemText)
{
    if (!popup)
        return;
    // The popup is emptied first, unlike in FillDynamicList, so the new entries begin at position
    // 0.
    while (popup->GetMenuItemCount() > 0)
        popup->DeleteMenu(0);
    // OnCommand finds the column of a 3448 entry by its place in this list, and the column chooser
    // offers its contents. The whole list is kept, with the IDs that did not fit in the menu.
    if (remember)
        mRememberedColumnIDs = ids;
    // The names by place in the ID list, empty for an ID that is no column.
    std::vector<std::wstring> listed(ids.size());
    int count = 0;
    // The index counts IDs and the count counts real columns. If the second of three IDs is no
    // column, the menu has two entries with the IDs firstID and firstID + 2, and listed[1] stays
    // empty. The gap keeps each entry's ID in step with both remembered lists.
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        GColumn* column = ColumnOf(ids[index]);
        if (!column)
            continue;
        // The chooser item is added only when a column beyond the limit is actually met, so a list
        // that fits exactly has none. The names are still remembered after the break.
        if (++count > kDynamicMenuLimit)
        {
            const std::wstring more = GTextUtils::GetStringByKey(L"ZUZI_MORE");
            popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(chooseID), more.c_str(),
                              std::wstring());
            break;
        }
        // Only the block's own IDs: an entry past it would be another command.
        if (index >= static_cast<std::size_t>(kDynamicMenuLimit))
            continue;
        listed[index] = column->GetName();
        // The shown text may carry a qualified name, but the plain name is remembered, since that
        // is what GetColumnIDsByName is asked for.
        const std::wstring text = qualified ? column->GetQualifiedDisplayName() : column->GetName();
        popup->AppendMenu(COwnerDrawMenu::MF_OWNERDRAW, static_cast<std::uintptr_t>(firstID + static_cast<int>(index)),
                          text.c_str(), std::wstring());
    }
    // The placeholder is not greyed here; for the menu bar's column popups EnableColumnPopup
    // disables it afterwards. A caller without such a text gets an empty popup.
    if (count == 0 && noItemText)
        popup->InsertMenu(0, COwnerDrawMenu::MF_BYPOSITION | COwnerDrawMenu::MF_OWNERDRAW,
                          static_cast<std::uintptr_t>(firstID), noItemText->c_str(), std::wstring());
    RememberListed(firstID, listed);
}

namespace
{
void EnableColumnPopup(COwnerDrawMenu* popup, std::size_t count)
{
    // The count is that of the IDs. The loop is also held to the real number of items, as IDs that
    // are no column make the menu shorter than the count suggests.
    const int shown = std::min(CWinMainFrame::kDynamicMenuLimit + 1, static_cast<int>(count));
    for (int i = 0; i < shown && i < popup->GetMenuItemCount(); ++i)
        popup->SetEnable(i, true);
    if (count == 0 && popup->GetMenuItemCount() > 0)
        popup->SetEnable(0, false);
}
} // namespace

void CWinMainFrame::OnUpdateDataColumnOptions01()
{
    GDataWorld* world = DataWorld();
    COwnerDrawMenu* popup =
        GetSubMenuByKey(&mMenuBar, std::wstring(), GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_COLUMN_OPTIONS"));
    // Both are needed before anything is changed; if either is missing the popup and the
    // remembered names stay as they were.
    if (!world || !popup)
        return;
    const std::vector<int> ids = world->GetUniqueColumnNameIDs(false, false, false);
    const std::wstring none = GTextUtils::GetStringByKey(L"ZUZI_MENU_NO_ITEM");
    // The IDs are copied into a vector of the exact type FillColumnsMenu takes. Plain names
    // suffice, because an entry stands for the columns of that name in all data sets.
    FillColumnsMenu(popup, 3479, std::vector<std::int32_t>(ids.begin(), ids.end()), false, true, 3499, &none);
    EnableColumnPopup(popup, ids.size());
}

void CWinMainFrame::OnUpdateDataDeleteColumn01()
{
    GDataWorld* world = DataWorld();
    COwnerDrawMenu* popup =
        GetSubMenuByKey(&mMenuBar, std::wstring(), GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_DELETE_COLUMN"));
    if (!world || !popup)
        return;
    const std::vector<int> ids = world->GetUniqueColumnNameIDs(false, false, true);
    const std::wstring none = GTextUtils::GetStringByKey(L"ZUZI_MENU_NO_ITEM");
    // Does not replace the remembered column IDs; a chosen entry of this list is resolved through
    // its listed name.
    FillColumnsMenu(popup, 3528, std::vector<std::int32_t>(ids.begin(), ids.end()), false, false, 3548, &none);
    EnableColumnPopup(popup, ids.size());
}

void CWinMainFrame::OnObjectColumnOptionsChoose()
{
    // The two vectors grow together, so names[i] always belongs to columns[i]. IDs that no longer
    // lead to a column are left out of both.
    std::vector<std::wstring> names;
    std::vector<std::int32_t> columns;
    for (std::int32_t id : mRememberedColumnIDs)
        if (GColumn* column = ColumnOf(id))
        {
            names.push_back(column->GetQualifiedDisplayName());
            columns.push_back(id);
        }
    // Choose narrows the names to the chosen ones, which breaks their match with the columns. This
    // copy keeps the places.
    const std::vector<std::wstring> all = names;
    if (!Choose(&names, false, 120, L"ZUZI_CHOOSE_OPTIONS_COLUMN", L"ZUZI_CHOOSE_OPTIONS_COLUMN_INSTRUCTIONS"))
        return;
    std::vector<int> ids;
    // Walks the full list, so the IDs go out in the order of the menu and not of the choice. Every
    // column whose displayed name was chosen is taken.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (std::find(names.begin(), names.end(), all[i]) != names.end())
            ids.push_back(columns[i]);
    Send(Msg::kEditColumns, &ids);
}

void CWinMainFrame::OnDataColumnOptionsChoose()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return;
    std::vector<std::wstring> names = UniqueColumnNames(*world);
    if (!Choose(&names, false, 120, L"ZUZI_CHOOSE_OPTIONS_COLUMN", L"ZUZI_CHOOSE_OPTIONS_COLUMN_INSTRUCTIONS"))
        return;
    std::vector<int> ids;
    for (const std::wstring& name : names)
    {
        // One name may give several IDs, one for each column that bears it: two chosen names found
        // in three data sets each give six IDs in the one message.
        const std::vector<int> named = world->GetColumnIDsByName(name);
        ids.insert(ids.end(), named.begin(), named.end());
    }
    Send(Msg::kEditColumns, &ids);
}

void CWinMainFrame::OnDataDeleteColumnChoose()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return;
    std::vector<std::wstring> names = UniqueColumnNames(*world);
    if (!Choose(&names, false, 124, L"ZUZI_CHOOSE_DELETE_COLUMN", L"ZUZI_CHOOSE_OPTIONS_COLUMN_INSTRUCTIONS"))
        return;
    // All names are resolved before the delete message is sent, so no lookup runs while columns
    // are being removed. As with the single entry, a chosen name takes its columns from every data
    // set.
    std::vector<int> ids;
    for (const std::wstring& name : names)
    {
        const std::vector<int> named = world->GetColumnIDsByName(name);
        ids.insert(ids.end(), named.begin(), named.end());
    }
    Send(Msg::kDeleteDataObjects, &ids);
}
