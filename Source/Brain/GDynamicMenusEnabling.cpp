// Menu-item enabling: the one place where the state of the application
// becomes enabled and disabled menu items, toolbar buttons and accelerators.
#include "GDynamicMenus.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMainWindow.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GPalmImport.h"
#include "GPreferences.h"
#include "GReplayWindow.h"
#include "GUIGraph.h"
#include "GUIGraph2D.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperDataIntegral.h"
#include "GUIHelperDataInterpCalc.h"
#include "GUIHelperDataStatistics.h"
#include "GUIHelperGCPeakIntegralSummary.h"
#include "GUIMeter.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GVideoCaptureWindow.h"
#include "GVideoSyncWindow.h"
#include "ZIVABrain.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASource.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// The ID under which the controller receives its query messages. ControllerAnswers goes through
// this ID, while the other rules call the controller through the pointer in SMenuState.
constexpr int kControllerID = 4;
// IsMenuItemEnabled looks this object up on each call that gets past its first checks. If the ID
// does not lead to a GReplayWindow, every code is answered with disabled.
constexpr int kReplayWindowID = 9;
constexpr int kSolvantaSourceType = 43;
// This and kTable are object type numbers of the page, from the same numbering as the literal
// types in the rows below. GrOp tests the same 70 and TbOp the same 73, so a changed number has to
// change in those rows too.
constexpr int kCartesianGraph = 70;
constexpr int kTable = 73;
constexpr int kLinearModel = 1;

// What every rule may read, taken once a call.
struct SMenuState
{
    // IsMenuItemEnabled runs a rule only after brain, controller, document, page and world were
    // all found to be non-null. That is why the rules and the helpers below use these five without
    // a check of their own.
    GApplicationBrain* brain = nullptr;
    ZIVABrain* controller = nullptr;
    GDocument* document = nullptr;
    GPage* page = nullptr;
    GDataWorld* world = nullptr;
    bool collecting = false;
    bool ready = false;
    bool replaying = false;
    // Unlike the five pointers above, this one may be null when a rule runs, for instance with
    // nothing selected. Rules should go through SelectedAllows, which turns null into false.
    GStdObject* selected = nullptr;
    // The IDs of the selected objects on the current page, copied before the rule runs.
    // SelectedCurveFit walks them and the MvFr row needs just their number.
    std::vector<int> selection;

    bool Idle() const { return !collecting; }
    bool IdleAndReady() const { return !collecting && ready; }
    bool SelectedAllows(int message) const { return selected && selected->IsEnabledForMessage(message); }
    bool PageAllows(int message) const { return page->IsEnabledForMessage(message); }
    bool SelectedOfType(int type) const { return !page->GetSelectedIDsOfType(type).empty(); }
    // One object of any listed type is enough. The braces at the call become a vector because the
    // page takes its types in that form.
    bool PageHolds(std::initializer_list<int> types) const
    {
        return !page->GetObjectIDsByTypeVector(std::vector<int>(types)).empty();
    }
    // The controller's one-byte answer to a query message.
    static bool ControllerAnswers(int message)
    {
        // Starts as false so that a controller which does not write an answer counts as a no. The
        // value is read as soon as the call returns, so a query message has to be answered during
        // the send and cannot be posted.
        bool answer = false;
        GMessenger::SendMessageToObject(kControllerID, message, &answer);
        return answer;
    }
    // The record may be null. TimeBased tests for that and then reads the mode, so a rule that has
    // already passed TimeBased in the same && chain can use Record() directly, as the ExCo row
    // does.
    GCollectionRecord* Record() const { return controller->GetCollectionRecord(false); }
    bool TimeBased() const { return Record() && Record()->GetCollectMode() == 0; }
    bool QuickTime() const
    {
        return brain->GetPreferences() && brain->GetPreferences()->IsQuickTimeAvailable();
    }
    // Some graph with one of the IDs allows the message.
    bool AnyGraphAllows(const std::vector<int>& graphIDs, int message) const
    {
        // The graphs are asked in the order of the IDs and the first yes ends the search. An empty
        // list gives false. An ID that is not a graph fails the assertion and ends the search with
        // false, even if a later graph would have allowed the message.
        for (int id : graphIDs)
        {
            auto* graph = dynamic_cast<GUIGraph*>(GStdObject::GetObjectPtrFromID(id));
            if (!GUtils::Assert(graph != nullptr, __FILE__, "GDynamicMenus::IsMenuItemEnabled", __LINE__))
                return false;
            if (graph->IsEnabledForMessage(message))
                return true;
        }
        return false;
    }
    // Some visible, selected object of the page is of the class.
    template <class Helper> bool SelectedVisible() const
    {
        // Goes through all objects of the page instead of the selection IDs, since visibility and
        // selection are asked of the object itself. The cast comes first, so objects of other
        // classes are passed over, and classes derived from Helper match as well.
        for (GUIObject* object : page->GetGUIObjectPtrVector())
            if (dynamic_cast<Helper*>(object) && object->IsVisible() && object->IsSelected())
                return true;
        return false;
    }
    // Some visible curve-fit box among the selected objects whose model is,
    // or is not, the linear one. A box without a model counts as neither.
    bool SelectedCurveFit(bool linear) const
    {
        // The last comparison serves both menu items. With a model of type 3, (3 == 1) is false,
        // which matches linear == false, so the box counts for HCOp and not for HFOp. With type 1
        // it is the other way round.
        for (int id : selection)
            if (auto* box = dynamic_cast<GUIHelperDataCurveFit*>(GStdObject::GetObjectPtrFromID(id)))
                if (const GFunctionModel* model = box->GetFunctionModel();
                    model && box->IsVisible() && (model->GetModelType() == kLinearModel) == linear)
                    return true;
        return false;
    }
};

// The index of the code within its row picks the per-code argument.
using RuleTest = bool (*)(const SMenuState& state, std::size_t index);

// One row of the table: codes that share a test. The tests are lambdas without captures, which
// lets them convert to the plain function pointer RuleTest, so a rule can learn about the call
// only through the state and the index.
struct SRule
{
    // These point to string literals, which live as long as the program. RuleOfCode relies on that
    // when it keeps views of them as map keys.
    std::vector<const wchar_t*> codes;
    RuleTest enabled;
};

// N is deduced from the array, so the bound follows when a table grows. For EPst the index is 2
// and the third message, Msg::kPaste, comes back. An index beyond the table gives 0 instead of
// reading past its end, so a code added without its message does not get a neighbour's.
template <std::size_t N> int Pick(const int (&values)[N], std::size_t index)
{
    return index < N ? values[index] : 0;
}

const std::vector<SRule>& Rules()
{
    // Built on the first call and not changed afterwards. RuleOfCode keeps pointers to the
    // elements, so adding or removing rows at run time would leave those pointers dangling. Within
    // a row, the order of the codes has to match the order of the row's message or type table.
    static const std::vector<SRule> rules = {
        {{L"FNew", L"FOpN", L"FSas", L"Quit"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"VQB_", L"VQBO", L"VQBA", L"VQBD", L"VQBI"},
         [](const SMenuState& s, std::size_t)
         {
             // An online source of the type is enough by itself. The ports are looked up only when
             // there is none, and then a single unused port enables the items.
             if (!s.ready)
                 return false;
             std::vector<int> online;
             s.controller->GetOnlineDUDSourceIDs(online, kSolvantaSourceType);
             if (!online.empty())
                 return true;
             std::vector<std::wstring> unused;
             ZIVASolvantaBaseSource::GetUnusedPortsOfType(0, false, &unused, nullptr);
             return !unused.empty();
         }},
        {{L"Rcnt"},
         [](const SMenuState& s, std::size_t)
         {
             // The preferences may be missing, which disables the item. Otherwise both the setting
             // and at least one remembered file are needed, so an empty list is not offered.
             const GPreferences* preferences = s.brain->GetPreferences();
             return preferences && preferences->mShowMostRecentFiles &&
                    !preferences->GetRecentFileList().empty();
         }},
        {{L"FSav"},
         [](const SMenuState& s, std::size_t)
         {
             // A modified document can be saved unless it is stationery that already has a file
             // name. Stationery with an empty name passes, because the inner && is then false; an
             // ordinary document passes with or without a name.
             return s.ready && s.document->IsModified() &&
                    !(s.document->IsStationery() && !s.document->GetFileName().empty());
         }},
        {{L"FAuG"}, [](const SMenuState&, std::size_t) { return GUIGraph2D::IsEnableAudioGraphsMenu(); }},
        {{L"FAuM"}, [](const SMenuState&, std::size_t) { return GUIMeter::IsEnableAudioMetersMenu(); }},
        {{L"ImTI", L"ImKQ", L"ImTx", L"ImCV", L"ExTx", L"EGIS", L"ExCS", L"PgSe", L"PrOp", L"Prvw", L"Prin",
          L"Pref", L"fset"},
         [](const SMenuState& s, std::size_t) { return s.IdleAndReady(); }},
        {{L"EGoo"},
         [](const SMenuState& s, std::size_t)
         { return s.IdleAndReady() && s.world->GetValidValueColumnIDs().size() >= 2; }},
        {{L"ImTW"},
         [](const SMenuState& s, std::size_t)
         { return s.IdleAndReady() && !GPalmImport::GetUsers().empty(); }},
        {{L"ImDN"}, [](const SMenuState& s, std::size_t) { return s.IdleAndReady(); }},
        {{L"PrDt"}, [](const SMenuState& s, std::size_t) { return s.Idle() && s.PageHolds({kTable}); }},
        {{L"PrGr"},
         [](const SMenuState& s, std::size_t) { return s.Idle() && !s.page->GetGraphIDs().empty(); }},
        {{L"Undo"},
         [](const SMenuState& s, std::size_t)
         { return s.Idle() && !s.replaying && !s.brain->GetUndoStack().empty(); }},
        {{L"Redo"},
         [](const SMenuState& s, std::size_t)
         { return s.Idle() && !s.replaying && !s.brain->GetRedoStack().empty(); }},
        {{L"ECut", L"ECpy", L"EPst"},
         [](const SMenuState& s, std::size_t i)
         {
             // Same order as the codes: cut, copy, paste. The selected object decides, but not
             // while data is being collected.
             static const int messages[] = {Msg::kCut, Msg::kCopy, Msg::kPaste};
             return s.Idle() && s.SelectedAllows(Pick(messages, i));
         }},
        {{L"EClr", L"Dele"},
         [](const SMenuState& s, std::size_t i)
         {
             // There is no Idle() here, unlike in the row above, so the selected object can allow
             // clearing and deleting during a collection too.
             static const int messages[] = {Msg::kClear, Msg::kDelete};
             return s.SelectedAllows(Pick(messages, i));
         }},
        {{L"DelO"}, [](const SMenuState& s, std::size_t) { return s.Idle(); }},
        {{L"SAll"}, [](const SMenuState& s, std::size_t) { return s.SelectedAllows(Msg::kSelectAll); }},
        {{L"SelN", L"SelP"},
         [](const SMenuState& s, std::size_t i) {
             // SelN has index 0 and looks for the object after the selected one; SelP has index 1
             // and looks before it. A null result disables the item.
             return (i == 0 ? s.page->GetObjectAfterSelected() : s.page->GetObjectBeforeSelected()) !=
                    nullptr;
         }},
        {{L"Strk", L"Rstr"},
         [](const SMenuState& s, std::size_t i)
         {
             static const int messages[] = {Msg::kStrikeRows, Msg::kRestoreRows};
             return s.SelectedAllows(Pick(messages, i));
         }},
        {{L"Coll"}, [](const SMenuState& s, std::size_t) { return s.controller->IsDoCollectOK(); }},
        {{L"SvRn", L"ClRn"},
         [](const SMenuState& s, std::size_t)
         { return s.Idle() && s.controller->LatestDataSetHasData(false); }},
        {{L"Keep"},
         [](const SMenuState&, std::size_t) { return SMenuState::ControllerAnswers(Msg::kIsEntryReady); }},
        {{L"ExCo"},
         [](const SMenuState& s, std::size_t)
         {
             // The main window may be null and then counts as not recording video. TimeBased() has
             // to stay ahead of GetContinuous(), because it is the check that the record exists.
             // The last condition matters just during a collection: fast collection with sensors
             // cannot be extended while it runs.
             const GMainWindow* model = s.brain->GetMainWindow();
             // Without an interface that could collect there is no run to extend.
             return (s.collecting || s.controller->IsDoCollectOK()) && s.TimeBased() &&
                    !s.Record()->GetContinuous() && !(model && model->IsVideoCaptureRecording()) &&
                    !(s.collecting && s.controller->IsFastCollectionWithSensors());
         }},
        {{L"EDiA"}, [](const SMenuState& s, std::size_t) { return s.Idle(); }},
        {{L"ESIA", L"EHIA"}, [](const SMenuState&, std::size_t) { return true; }},
        {{L"EADS"},
         [](const SMenuState& s, std::size_t)
         {
             if (!s.Idle())
                 return false;
             // The IDs are turned into sources one by one, and a source that is no longer found is
             // skipped. One source with a device number other than -1 and no built-in sensor ID
             // name enables the item.
             std::vector<int> sourceIDs;
             s.controller->GetDUDSourceIDs(sourceIDs, 0);
             for (int id : sourceIDs)
                 if (const ZIVASource* source = s.controller->GetSourceByID(id, false);
                     source && source->GetDeviceNumber() != -1 && source->GetBuiltInSensorIDName().empty())
                     return true;
             return false;
         }},
        {{L"AdWr", L"AdTy", L"AdTm", L"AdGC", L"AdGP", L"AdKq", L"AdOh", L"AdWU", L"AdTR", L"AdPB", L"AdVQ",
          L"AdVM", L"AdOo"},
         [](const SMenuState& s, std::size_t) { return s.IdleAndReady(); }},
        {{L"xCfg"}, [](const SMenuState&, std::size_t) { return true; }},
        {{L"ZERO"},
         [](const SMenuState& s, std::size_t)
         { return SMenuState::ControllerAnswers(Msg::kCanZero) && s.Idle(); }},
        {{L"Read"},
         [](const SMenuState&, std::size_t)
         { return SMenuState::ControllerAnswers(Msg::kAnySourceHasPort); }},
        {{L"ESwi"},
         [](const SMenuState& s, std::size_t)
         { return s.controller->GetNextTemperatureSetting() != 0 && s.Idle(); }},
        {{L"DBrw", L"EMaC", L"DSet"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"CCol"},
         [](const SMenuState& s, std::size_t)
         { return s.IdleAndReady() && !s.replaying && !s.brain->GetShownDataSetIDs().empty(); }},
        {{L"MCol", L"DelC"},
         [](const SMenuState& s, std::size_t) { return s.IdleAndReady() && !s.replaying; }},
        {{L"DelD"},
         [](const SMenuState& s, std::size_t)
         {
             if (!s.IdleAndReady())
                 return false;
             // A deletable data set settles the answer without a look at the columns. Otherwise
             // the columns are searched for one with at least one cell, so a document whose
             // columns are all empty leaves the item disabled.
             if (!s.world->GetDeletableDataSetNames(false).empty())
                 return true;
             for (int id : s.world->GetColumnIDs())
             {
                 const auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
                 // An ID from the data world that is not a column fails the assertion and disables
                 // the item at once, whatever the remaining columns hold.
                 if (!GUtils::Assert(column != nullptr, __FILE__, "GDynamicMenus::IsMenuItemEnabled",
                                     __LINE__))
                     return false;
                 if (column->GetNumCells() > 0)
                     return true;
             }
             return false;
         }},
        {{L"DDE1", L"DDO1"},
         [](const SMenuState&, std::size_t) { return GDynamicMenus::HaveValidDataSets(); }},
        {{L"RpDs"},
         [](const SMenuState& s, std::size_t)
         { return s.IdleAndReady() && GDynamicMenus::HaveReplayableDataSets(); }},
        {{L"RpLt"},
         [](const SMenuState& s, std::size_t)
         {
             // There must be something to replay: data in the latest data set, or a replay that is
             // already under way.
             if (!s.IdleAndReady() || !(s.controller->LatestDataSetHasData(false) || s.replaying))
                 return false;
             // If there is a latest data set, the replay window must exist and accept it. If the
             // pointer is null, the check above alone decides and the item is enabled.
             const GDataSet* latest = s.controller->GetLatestDataSetPtr();
             const GReplayWindow* replay = s.brain->GetReplayWindow();
             return !latest || (replay && replay->IsAllowableDataSet(latest));
         }},
        {{L"ExTg", L"InTg", L"TgTg", L"Intg", L"IntA", L"Intc", L"Stat", L"LnFt", L"CvFt", L"Modl", L"Lgnd"},
         [](const SMenuState& s, std::size_t i)
         {
             // Eleven messages for eleven codes, in the same order: Stat has index 6 and gets
             // Msg::kStatistics. The page's selected graphs are asked, and one that allows the
             // message is enough.
             static const int messages[] = {
                 Msg::kExamineOn,      Msg::kInterpolateOn,           Msg::kTangentOn,  Msg::kIntegral,
                 Msg::kGCPeakIntegral, Msg::kInterpolationCalculator, Msg::kStatistics, Msg::kCurveFitBox,
                 Msg::kCurveFit,       Msg::kManualCurveFit,          Msg::kLegendOn};
             return s.AnyGraphAllows(s.page->GetSelectedGraphIDs(true), Pick(messages, i));
         }},
        {{L"Zoom", L"ZOut"},
         [](const SMenuState& s, std::size_t i)
         {
             // Asks all graphs of the page, not just the selected ones as the row above does, so
             // zooming can be enabled with no graph selected.
             static const int messages[] = {Msg::kZoomIn, Msg::kZoomOut};
             return s.AnyGraphAllows(s.page->GetGraphIDs(), Pick(messages, i));
         }},
        {{L"AScl", L"ASc0"},
         [](const SMenuState& s, std::size_t i)
         {
             // Here the page itself answers, so the decision about its graphs is not taken in this
             // table.
             static const int messages[] = {Msg::kAutoscale, Msg::kAutoscaleSelected};
             return s.PageAllows(Pick(messages, i));
         }},
        {{L"Pred"},
         [](const SMenuState& s, std::size_t) { return s.ready && s.PageHolds({kCartesianGraph}); }},
        {{L"GMat", L"GraM"},
         [](const SMenuState& s, std::size_t)
         {
             // The item follows a document setting as well as the state. It also needs a cartesian
             // graph on the page, a latest data set (ID 0 means there is none), a time-based
             // collection mode, the main view active and no collection running.
             return s.document->GetShowGraphMatchOnToolbar() && s.PageHolds({kCartesianGraph}) &&
                    s.world->GetLatestDataSetID() != 0 && s.Idle() && s.TimeBased() && s.ready;
         }},
        {{L"Graf", L"HstG", L"FFTG", L"StrG", L"Tabl"},
         [](const SMenuState& s, std::size_t) { return s.ready && GDynamicMenus::HaveValidDataSets(); }},
        {{L"Pict", L"PiSA", L"PiGA"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"Moov"}, [](const SMenuState& s, std::size_t) { return s.ready && s.QuickTime(); }},
        {{L"InsM", L"Metr"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"Thrm"},
         [](const SMenuState& s, std::size_t)
         {
             if (!s.ready)
                 return false;
             // The list is filled just to see whether it is empty: one temperature sensor is
             // enough.
             std::vector<ZIVASensor*> sensors;
             s.controller->GetTemperatureSensors(sensors, 0);
             return !sensors.empty();
         }},
        {{L"Gage", L"AMet", L"Text", L"Cons"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"Anno"},
         [](const SMenuState& s, std::size_t) {
             // The graph types 70 to 72 and type 75 can take an annotation. Type 73, the table, is
             // not among them, so a page holding nothing but tables leaves the item disabled.
             return s.PageHolds({70, 71, 72, 75});
         }},
        {{L"Rect", L"Oval"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"vcap", L"GelP"},
         [](const SMenuState& s, std::size_t)
         {
             // Either window may be missing, and a missing capture window counts as not visible.
             // Once the capture window is showing, both items are disabled.
             const GMainWindow* model = s.brain->GetMainWindow();
             GVideoCaptureWindow* capture = model ? model->GetVideoCaptureWindow() : nullptr;
             return s.IdleAndReady() && s.brain->AreMoviesSupported() && !(capture && capture->OSIsVisible());
         }},
        {{L"InsG"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"GelF"}, [](const SMenuState& s, std::size_t) { return s.ready && s.QuickTime(); }},
        {{L"GrOp", L"HsOp", L"FFOp", L"TbOp", L"MvOp", L"PcOp", L"DgOp", L"TmOp", L"GaOp", L"AAOp", L"TxOp"},
         [](const SMenuState& s, std::size_t i)
         {
             // The types run on from 70 in the order of the codes, so FFOp with index 2 tests type
             // 72. One selected object of the type on the page is enough.
             static const int types[] = {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80};
             return s.SelectedOfType(Pick(types, i));
         }},
        {{L"TxBd", L"TxIt", L"TxUn", L"TxCo", L"TxSz", L"TxIn"},
         [](const SMenuState& s, std::size_t i)
         {
             static const int messages[] = {Msg::kTextBold,  Msg::kTextItalic, Msg::kTextUnderline,
                                            Msg::kTextColor, Msg::kTextSize,   Msg::kInsertCharacter};
             return s.Idle() && s.SelectedAllows(Pick(messages, i));
         }},
        {{L"AnOp", L"CoOp", L"RcOp", L"OvOp", L"HEOp"},
         [](const SMenuState& s, std::size_t i)
         {
             // The types do not follow one another here: CoOp has index 1 and tests type 94,
             // between 81 and 82. The order of the table is what ties each type to its code.
             static const int types[] = {81, 94, 82, 83, 84};
             return s.SelectedOfType(Pick(types, i));
         }},
        {{L"HGOp", L"HIOp", L"HTOp", L"HSOp"},
         [](const SMenuState& s, std::size_t i)
         {
             // The class to look for is a template argument and must be known at compile time, so
             // the index chooses between calls instead of entries of an array. The default branch
             // serves index 3, HSOp.
             switch (i)
             {
             case 0:
                 return s.SelectedVisible<GUIHelperGCPeakIntegralSummary>();
             case 1:
                 return s.SelectedVisible<GUIHelperDataIntegral>();
             case 2:
                 return s.SelectedVisible<GUIHelperDataInterpCalc>();
             default:
                 return s.SelectedVisible<GUIHelperDataStatistics>();
             }
         }},
        {{L"HFOp", L"HCOp"}, [](const SMenuState& s, std::size_t i) { return s.SelectedCurveFit(i == 0); }},
        {{L"HLOp", L"HPOp", L"HAOp"},
         [](const SMenuState& s, std::size_t i)
         {
             static const int types[] = {90, 91, 93};
             return s.SelectedOfType(Pick(types, i));
         }},
        {{L"HHOp"},
         [](const SMenuState& s, std::size_t)
         {
             // Looks at every page of the document, not just the current one, and stops at the
             // first that allows the message. A null page is skipped.
             for (int i = 0; i < s.document->GetPageCount(); ++i)
                 if (GPage* page = s.document->GetPagePtr(static_cast<unsigned>(i));
                     page && page->IsEnabledForMessage(Msg::kShowAnalysisBoxes))
                     return true;
             return false;
         }},
        {{L"PrPg"}, [](const SMenuState& s, std::size_t) { return s.document->GetCurrentPageIndex() > 0; }},
        {{L"NxPg"},
         [](const SMenuState& s, std::size_t)
         { return s.document->GetCurrentPageIndex() + 1 < s.document->GetPageCount(); }},
        {{L"NwPg"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"DlPg"}, [](const SMenuState& s, std::size_t) { return s.document->GetPageCount() >= 2; }},
        {{L"PgOp"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"Link", L"Ylnk", L"Unli", L"Top_", L"Left", L"Rght", L"Botm", L"CntH", L"CntV", L"Acrs", L"Down",
          L"WdSm", L"HtSm"},
         [](const SMenuState& s, std::size_t i)
         {
             // Thirteen messages in the order of the thirteen codes: Botm has index 6 and gets
             // Msg::kAlignBottoms, HtSm has index 12 and gets Msg::kSameHeight. A code put in the
             // middle of the row needs its message at the same place, or the codes after it would
             // ask for the wrong one.
             static const int messages[] = {Msg::kLinkXAxes,
                                            Msg::kLinkYAxes,
                                            Msg::kUnlinkAxes,
                                            Msg::kAlignTops,
                                            Msg::kAlignLefts,
                                            Msg::kAlignRights,
                                            Msg::kAlignBottoms,
                                            Msg::kAlignHorizontalCentres,
                                            Msg::kAlignVerticalCentres,
                                            Msg::kDistributeAcross,
                                            Msg::kDistributeDown,
                                            Msg::kSameWidth,
                                            Msg::kSameHeight};
             return s.PageAllows(Pick(messages, i));
         }},
        {{L"MvFr", L"MvFw", L"MvBw", L"MvBk"},
         [](const SMenuState& s, std::size_t)
         { return !s.selection.empty() && s.selection.size() < s.page->GetGUIObjectPtrVector().size(); }},
        {{L"Lock"},
         [](const SMenuState& s, std::size_t) { return !s.page->GetSelectedUnlockedObjectIDs().empty(); }},
        {{L"Unlk"},
         [](const SMenuState& s, std::size_t) { return !s.page->GetSelectedLockedObjectIDs().empty(); }},
        {{L"Auto"}, [](const SMenuState& s, std::size_t) { return s.page->GetLockedObjectIDs().empty(); }},
        {{L"UEnW", L"FulS"}, [](const SMenuState&, std::size_t) { return true; }},
        {{L"HLPR", L"HTIP", L"HAKQ", L"HAQZ"}, [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"DTRC", L"ToLg", L"DUNP", L"DTS1", L"DASS", L"Stai", L"DCAu", L"DKQ4", L"DFGS", L"DJAW", L"VQTe"},
         [](const SMenuState& s, std::size_t) { return s.ready; }},
        {{L"AScg"}, [](const SMenuState& s, std::size_t) { return s.PageHolds({70, 71, 72}); }},
        {{L"Heat"},
         [](const SMenuState&, std::size_t) { return SMenuState::ControllerAnswers(Msg::kHasHeatPulser); }},
        {{L"OOTb"},
         [](const SMenuState&, std::size_t)
         { return SMenuState::ControllerAnswers(Msg::kCanUseSpectrometer); }},
        {{L"TaHe", L"PaHe", L"OvHe", L"ReHe", L"TeHe", L"CoHe", L"HLHe", L"HSHe", L"HIHe",
          L"HTHe", L"HlHe", L"HCHe", L"HEHe", L"PiHe", L"DMHe", L"TAHe", L"MoHe", L"ArHe",
          L"GaHe", L"ThHe", L"GCHe", L"GHHe", L"GFHe", L"DBHe", L"HPHe", L"AMHe"},
         [](const SMenuState& s, std::size_t) { return s.ready; }},
    };
    return rules;
}

// The rule of each code and the code's place in it, the first rule naming
// it: the toolbar asks after every command, once a button.
const std::unordered_map<std::wstring_view, std::pair<const SRule*, std::size_t>>& RuleOfCode()
{
    // The map is filled once, on the first call, by a lambda that is run on the spot. It holds
    // pointers into the table returned by Rules(), which stays alive and unchanged for the rest of
    // the run.
    static const auto byCode = []
    {
        std::unordered_map<std::wstring_view, std::pair<const SRule*, std::size_t>> map;
        // emplace leaves an existing key alone, so if a code stands in two rows the earlier one
        // counts. For Rstr the entry is the row of Strk with index 1, which that row's test turns
        // into Msg::kRestoreRows.
        for (const SRule& rule : Rules())
            for (std::size_t i = 0; i < rule.codes.size(); ++i)
                map.emplace(rule.codes[i], std::make_pair(&rule, i));
        return map;
    }();
    return byCode;
}
} // namespace

// Takes a fresh snapshot of the application, finds the row of the code and runs its test. The
// checks come in a fixed order, because the later lines and the rules use the pointers that the
// earlier ones have tested.
bool GDynamicMenus::IsMenuItemEnabled(const std::wstring& code)
{
    // Without the top-level objects, while a device takes new firmware and
    // while the video-synchronisation window is up, nothing may be given.
    SMenuState state;
    state.brain = GetAppBrain();
    if (!state.brain)
        return false;
    state.controller = state.brain->GetDUDBrainPtr();
    state.document = state.brain->GetDocument();
    state.page = state.brain->GetCurrentPage();
    state.world = state.brain->GetDataWorld();
    // These null checks have to stay ahead of everything below. The firmware question comes last
    // in the condition because it already needs the controller.
    if (!state.controller || !state.document || !state.page || !state.world ||
        state.controller->IsAnySourceUpdatingFirmware())
        return false;
    // A window that does not exist disables everything, just as a visible one does.
    GVideoSyncWindow* videoSync = state.brain->GetVideoSyncWindow();
    if (!videoSync || videoSync->OSIsVisible())
        return false;

    state.collecting = state.controller->IsCollecting();
    state.ready = state.brain->IsMainViewActive();
    // The lookup may give null, and the cast then gives null too, so a missing object and one of
    // another class end in the same assertion.
    GStdObject* replayObject = GStdObject::GetObjectPtrFromID(kReplayWindowID);
    auto* replay = dynamic_cast<GReplayWindow*>(replayObject);
    if (!GUtils::Assert(replay != nullptr, __FILE__, "GDynamicMenus::IsMenuItemEnabled", __LINE__,
                        L"Object 9 is not the replay window"))
        return false;
    // A replay is taken to be running for as long as the replay window has a source.
    state.replaying = replay->GetReplaySource() != nullptr;
    state.selected = GStdObject::GetObjectPtrFromID(state.brain->GetFirstSelectedObjectID());
    state.selection = state.page->GetSelectedObjectIDs();

    // The string is converted to a view for the lookup, so no copy of the code is made. An unknown
    // code gives false, and the rule is not touched unless the code was found.
    const auto found = RuleOfCode().find(code);
    return found != RuleOfCode().end() && found->second.first->enabled(state, found->second.second);
}
