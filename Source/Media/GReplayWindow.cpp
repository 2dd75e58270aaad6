/*
 * Replays a stored data set from a utility window by creating, tuning and deleting one replay
 * source that hangs under the source server. The buttons send messages instead of acting, and
 * Message turns those messages into StartReplay, StopReplay and the pause state. The source can be
 * deleted from outside, so the code reaches it through GetReplaySource or LiveSource, which check
 * the stored pointer against its ID. The chosen data set is kept as an ID, and the menu is rebuilt
 * from the data world whenever the sets change while the window is visible.
 */
#include "GReplayWindow.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GHelp.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GReplaySource.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr int kAppBrainID = 2;
constexpr int kAcquisitionControllerID = 4;
constexpr int kMainWindowID = 7;
constexpr int kHelpTopic = 66;
// The scroll bar's middle ("Normal"), taken when it cannot be read.
constexpr int kNormalIndex = 90;

} // namespace

// Must stay in ascending order: SpeedToIndex looks for the pair of neighbours around a speed, and
// ClampSpeed takes the first and last entries as its limits. The scroll bar's position is an index
// into this table, so position 90 is speed 1.
const std::array<double, GReplayWindow::kSpeedCount> GReplayWindow::kSpeeds = {
    0.001,  0.0012, 0.0013, 0.0014,  0.0015,  0.0016,  0.0018,  0.0019,  0.0021,  0.0023,  // 0
    0.0025, 0.0028, 0.003,  0.0033,  0.0035,  0.0038,  0.0042,  0.0045,  0.0049,  0.0053,  // 10
    0.0057, 0.0062, 0.0067, 0.0072,  0.0078,  0.0085,  0.0091,  0.0099,  0.0106,  0.0115,  // 20
    0.0124, 0.0133, 0.0144, 0.0155,  0.0167,  0.018,   0.0194,  0.0209,  0.0225,  0.0242,  // 30
    0.026,  0.028,  0.03,   0.033,   0.035,   0.038,   0.041,   0.044,   0.047,   0.051,   // 40
    0.055,  0.059,  0.063,  0.068,   0.073,   0.079,   0.085,   0.091,   0.098,   0.105,   // 50
    0.113,  0.122,  0.131,  0.141,   0.152,   0.164,   0.176,   0.189,   0.204,   0.219,   // 60
    0.235,  0.253,  0.272,  0.293,   0.315,   0.339,   0.365,   0.392,   0.422,   0.454,   // 70
    0.488,  0.525,  0.565,  0.607,   0.653,   0.702,   0.755,   0.812,   0.874,   0.94,    // 80
    1,      1.152,  1.175,  1.202,   1.233,   1.268,   1.309,   1.356,   1.411,   1.474,   // 90
    1.546,  1.629,  1.725,  1.835,   1.963,   2.11,    2.279,   2.474,   2.698,   2.957,   // 100
    3.256,  3.6,    3.996,  4.452,   4.979,   5.585,   6.284,   7.089,   8.017,   9.087,   // 110
    10.31,  11.73,  13.37,  15.26,   17.43,   19.94,   22.82,   26.15,   29.98,   34.4,    // 120
    39.49,  45.36,  52.12,  59.91,   68.88,   79.23,   91.15,   104.8,   120.7,   138.9,   // 130
    159.9,  184.11, 212.01, 244.15,  281.19,  323.87,  373.05,  429.72,  495.03,  570.29,  // 140
    657,    756.93, 872.08, 1004.7,  1157.6,  1333.8,  1536.8,  1770.8,  2040.4,  2351.1,  // 150
    2709,   3121.6, 3596.9, 4144.7,  4775.9,  5503.2,  6341.3,  7307.1,  8420,    9702.5,  // 160
    11180,  12883,  14845,  17106,   19712,   22714,   26174,   30161,   34755,   40049,   // 170
    46150};

GReplayWindow::GReplayWindow(GStdObject* parent) : GUtilityWindow(9, parent)
{
    GReplayWindow::OSInitialize();
    SetResizable(false);
    GDialogs::OSSetScrollRange(OSGetDialog(), kSpeedScrollBar, 0, kSpeedCount - 1, 8);
    GReplayWindow::UpdateSpeedControls();
    UpdateControls();
    GReplayWindow::RebuildDataSetMenu();
}

GReplayWindow::~GReplayWindow()
{
    // A queued restart alone does not count here; the stop is for a source that still exists.
    if (LiveSource())
        StopReplay(true);
}

// --- Messages ---

int GReplayWindow::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kNewDataObjects:
    case Msg::kDocumentOpened:
    case Msg::kNewDocumentMade:
    case Msg::kPasted:
    case Msg::kUndoRestored:
    case Msg::kDataSetListChanged:
        RebuildDataSetMenu();
        return 0;
    case Msg::kObjectDeleted:
    {
        // A data set announcing its deletion still hangs in the data world.
        const int previous = std::exchange(mDyingDataSetID, data ? *static_cast<const int*>(data) : 0);
        RebuildDataSetMenu();
        mDyingDataSetID = previous;
        return 0;
    }
    case Msg::kRunStored:
        if (data)
        {
            // The selection follows the new ID before the rebuild. If the chosen set 12 is now 15,
            // a rebuild still looking for 12 would not find it and would fall back to the first
            // set in the menu.
            const auto* renumbered = static_cast<const IDPair*>(data);
            if (renumbered->first == mDataSetID)
                mDataSetID = renumbered->second;
        }
        RebuildDataSetMenu();
        return 0;
    case Msg::kToggleReplayWindow:
    {
        GApplicationBrain* brain = GetAppBrain();
        if (GPage* page = brain ? brain->GetCurrentPage() : nullptr)
            page->ToggleReplayWindowShown();
        if (GDocument* document = brain ? brain->GetDocument() : nullptr)
            document->SetModified(true);
        ToggleShown();
        return 0;
    }
    case Msg::kStartReplay:
        if (GUtils::Assert(data != nullptr, __FILE__, "GReplayWindow::Message", __LINE__))
            StartReplay(*static_cast<const SReplayRequest*>(data));
        return 0;
    case Msg::kReplayFinished:
        // Not requested, so with repeat on StopReplay leaves the buttons as they are for the
        // coming restart.
        StopReplay(false);
        return 0;
    case Msg::kStopReplay:
        StopReplay(true);
        return 0;
    case Msg::kPauseReplay:
        // The source is not told of the pause here; the time noted is what the resume needs to
        // shift the start.
        mPauseStartTime = GTimeUtils::GetMilliseconds();
        mPaused = true;
        return 0;
    case Msg::kResumeReplay:
        // Moves the start forward by the length of the pause, so the elapsed time goes on where it
        // stopped. Started at 1000, paused at 5000 and resumed at 8000, the start becomes 4000,
        // and the elapsed time is 4000 ms as it was at the pause.
        if (GReplaySource* source = LiveSource())
            source->SetStartTime(source->GetStartTime() + (GTimeUtils::GetMilliseconds() - mPauseStartTime));
        mPaused = false;
        return 0;
    case Msg::kCollectionStarting:
        OSDisable();
        return 0;
    case Msg::kCollectionStopped:
        OSEnable();
        return 0;
    case Msg::kReplayTimeOffset:
    {
        // Goes straight to the source, without asking the base class first; the answer is 0 when
        // no replay runs.
        GReplaySource* source = LiveSource();
        return source ? source->Message(message, data) : 0;
    }
    default:
        break;
    }
    // The base class comes first, and the source sees just the messages it answered with 0.
    const int answer = GUtilityWindow::Message(message, data);
    if (answer != 0)
        return answer;
    GReplaySource* source = LiveSource();
    return source ? source->Message(message, data) : 0;
}

// --- Window operations ---

void GReplayWindow::Show()
{
    GUtilityWindow::Show();
    // Has to follow the base call, since the rebuild returns at once while the window is not
    // visible. Changes to the data sets that came while it was hidden are picked up here.
    RebuildDataSetMenu();
}

// --- The replay source ---

GReplaySource* GReplayWindow::GetReplaySource() const
{
    // The source server deletes its sources when a document is cleared.
    if (mReplaySource && mReplaySourceID != 0 && GetObjectPtrFromID(mReplaySourceID) != mReplaySource)
        return nullptr;
    // The pointer was only compared with what its ID finds, not followed, so a source deleted
    // elsewhere gives null rather than a use of freed memory.
    return mReplaySource;
}

// Does the check of GetReplaySource and also forgets a stale source. Pointer and ID are cleared
// together, as the check skips the lookup when the ID is 0 and would then trust the pointer alone.
GReplaySource* GReplayWindow::LiveSource()
{
    if (!GetReplaySource())
    {
        mReplaySource = nullptr;
        mReplaySourceID = 0;
    }
    return mReplaySource;
}

void GReplayWindow::DeleteSource()
{
    GReplaySource* source = LiveSource();
    if (!source)
        return;
    // Forgotten before it is stopped: should stopping send a message back to this window,
    // LiveSource finds nothing and the source cannot be deleted twice.
    mReplaySource = nullptr;
    mReplaySourceID = 0;
    source->StopGeneratingData();
    // The server has to drop its child before the delete, or its list would keep a pointer to
    // freed memory.
    if (GStdObject* server = source->GetParent())
        server->RemoveChildByID(source->GetID());
    delete source;
}

double GReplayWindow::GetRateFromSpeed(double speed)
{
    // Below kTopSpeed the rate is a thousandth of the speed, in step with a clock that counts
    // milliseconds: speed 1 gives 0.001. From kTopSpeed up the rate is fixed at 1.0 and no longer
    // depends on the speed.
    return speed >= kTopSpeed ? 1.0 : speed / 1000.0;
}

SReplayRequest GReplayWindow::MakeReplayRequest(int dataSetID, double speed, bool loop)
{
    SReplayRequest request;
    request.dataSetID = dataSetID;
    request.loop = loop;
    request.rate = GetRateFromSpeed(speed);
    // Filled in by OnStartStop when a replay really starts; ApplySpeed uses the rate alone.
    request.startTime = 0;
    return request;
}

void GReplayWindow::OnStartStop()
{
    // Between the end of a repeating replay and its queued restart the
    // button reads Stop: pressing it stops rather than starts a second run.
    if (LiveSource() || (mLoop && GMessenger::IsMessagePending(Msg::kStartReplay)))
    {
        GMessenger::SendMessageToObject(kAppBrainID, Msg::kStopReplay, nullptr);
        return;
    }
    // Live readouts are paused before the start time is taken, so the time this needs is not
    // counted as replayed time.
    GMessenger::SendMessageToObject(kAcquisitionControllerID, Msg::kPauseLiveReadouts, nullptr);
    SReplayRequest request = MakeReplayRequest(mDataSetID, mSpeed, mLoop);
    request.startTime = GTimeUtils::GetMilliseconds();
    GMessenger::SendMessageToObject(kAppBrainID, Msg::kStartReplay, &request);
}

void GReplayWindow::StartReplay(const SReplayRequest& request)
{
    // Comes before the checks, so a request that is then refused still ends the replay that was
    // running.
    DeleteSource();
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GDataSet* dataSet = world ? world->GetDataSet(request.dataSetID) : nullptr;
    if (!dataSet)
        return;
    // Both refusals go through here, with the placeholder in the message replaced by the data
    // set's name.
    const auto refuse = [&](const wchar_t* key)
    {
        GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(key),
                                                   GTextUtils::GetStringByKey(L"ZUZI_CANT_REPLAY_DATASET_SUB"),
                                                   dataSet->GetName()));
    };
    if (dataSet->IsEmpty())
    {
        refuse(L"ZUZI_CANT_REPLAY_DATASET");
        return;
    }
    GColumn* timeColumn = dataSet->GetColumn(dataSet->GetTimeOrEWEColumnID());
    if (!GUtils::Assert(timeColumn != nullptr, __FILE__, "GReplayWindow::StartReplay", __LINE__))
        return;
    // A data set can hold rows and still have no valid value in its time column; there would be
    // nothing to time the replay by.
    if (timeColumn->GetValidValues().empty())
    {
        refuse(L"ZUZI_CANT_REPLAY_TEXT_DATASET");
        return;
    }
    GSourceServer* server = brain->GetSourceServer();
    if (!GUtils::Assert(server != nullptr, __FILE__, "GReplayWindow::StartReplay", __LINE__))
        return;

    world->ShowDataSet(dataSet->GetName(), true, false);
    // The request may name another set than the one chosen in the menu, so the selection follows
    // it.
    mDataSetID = dataSet->GetID();
    auto* source = new GReplaySource(server);
    server->AddSource(source);
    // Pointer and ID are stored before the source is configured and run, so that messages arriving
    // meanwhile find it through LiveSource. UpdateControls needs them too, as it tells from the
    // source whether a replay is running.
    mReplaySource = source;
    mReplaySourceID = source->GetID();
    UpdateControls();
    // Configure takes a pointer it may write through, and the request is const.
    SReplayRequest copy = request;
    source->Configure(&copy);
    source->GenerateData(nullptr);
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
}

void GReplayWindow::StopReplay(bool requested)
{
    // Cleared before UpdateControls, which picks the Resume or Pause label from it.
    mPaused = false;
    if (LiveSource())
    {
        DeleteSource();
        // A repeating replay that ended by itself skips this: its source is gone for the moment,
        // and an update would make the button read Start until the restart.
        if (requested || !mLoop)
            UpdateControls();
        GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
    }
    else if (requested && mLoop)
    {
        // Between the end of a repeating replay and its queued restart.
        GMessenger::ClearPendingMessagesByMatchingID(Msg::kStartReplay);
        UpdateControls();
    }
}

void GReplayWindow::OnPauseResume()
{
    // mPaused picks the message and is changed by its handler in Message, so the controls are
    // updated after the send.
    GMessenger::SendMessageToObject(kAppBrainID, mPaused ? Msg::kResumeReplay : Msg::kPauseReplay, nullptr);
    UpdateControls();
}

// --- Speed ---

double GReplayWindow::ClampSpeed(double speed)
{
    // std::clamp would hand a NaN back unchanged, because comparisons with it are false. Other
    // values are held to the table's ends: 0 becomes 0.001 and 100000 becomes 46150.
    if (std::isnan(speed))
        return kSpeeds.front();
    return std::clamp(speed, kSpeeds.front(), kSpeeds.back());
}

int GReplayWindow::SpeedToIndex(double speed)
{
    // An entry covers the speeds from its own value up to, but not including, the next. Speed 1.16
    // lies between 1.152 and 1.175 and so gives index 91.
    for (int i = 0; i + 1 < kSpeedCount; ++i)
        if (kSpeeds[i] <= speed && speed < kSpeeds[i + 1])
            return i;
    return kSpeedCount;
}

void GReplayWindow::SetSpeed(double speed)
{
    mSpeed = ClampSpeed(speed);
    ApplySpeed();
}

void GReplayWindow::SetSpeedIndex(int index)
{
    mSpeed = kSpeeds[static_cast<std::size_t>(std::clamp(index, 0, kSpeedCount - 1))];
    ApplySpeed();
}

void GReplayWindow::ApplySpeed()
{
    // A running replay takes the new rate at once. Without one mSpeed simply waits for OnStartStop
    // to put it into the next request.
    if (GReplaySource* source = LiveSource())
        source->SetRate(MakeReplayRequest(mDataSetID, mSpeed, mLoop).rate);
}

void GReplayWindow::OnSpeedScroll()
{
    int position = kNormalIndex;
    GDialogs::OSGetScrollPosition(OSGetDialog(), kSpeedScrollBar, &position);
    position = std::clamp(position, 0, kSpeedCount - 1);
    GDialogs::OSSetControlText(OSGetDialog(), kSpeedEdit,
                               GTextUtils::ConvertNumberToString(kSpeeds[position], 5, 1, false));
    GDialogs::OSInvalidateControl(OSGetDialog(), kSpeedEdit);
    // Comes last, so the exact table value stands even if setting the text led to
    // OnSpeedTextChanged with a rounded number.
    SetSpeedIndex(position);
}

void GReplayWindow::OnSpeedTextChanged()
{
    std::wstring text;
    GDialogs::OSGetControlText(OSGetDialog(), kSpeedEdit, &text);
    // The clamped speed is what the scroll bar and the replay get, while the text stays as typed:
    // 0 in the field runs at 0.001.
    const double speed = ClampSpeed(GTextUtils::ConvertStringToNumber(text));
    GDialogs::OSSetScrollPosition(OSGetDialog(), kSpeedScrollBar, SpeedToIndex(speed));
    SetSpeed(speed);
}

void GReplayWindow::OnRepeat()
{
    // Starts from the current setting, which therefore stays when the check box cannot be read.
    bool checked = mLoop;
    GDialogs::OSIsButtonChecked(OSGetDialog(), kRepeatCheck, &checked);
    mLoop = checked;
}

void GReplayWindow::UpdateSpeedControls()
{
    // Sets the controls from mSpeed and mLoop, the opposite way to the scroll and text handlers.
    GDialogs::OSSetScrollPosition(OSGetDialog(), kSpeedScrollBar, SpeedToIndex(mSpeed));
    GDialogs::OSSetControlText(OSGetDialog(), kSpeedEdit, GTextUtils::ConvertNumberToString(mSpeed, 3, 1, false));
    if (OSGetDialog())
        GDialogs::OSSetButtonChecked(OSGetDialog(), kRepeatCheck, mLoop);
}

void GReplayWindow::UpdateControls()
{
    // Taken from the source itself and not from a flag, so a source the server has deleted counts
    // as stopped. While a replay runs the data set can be neither changed nor hidden; while it is
    // paused the speed is locked as well.
    const bool running = GetReplaySource() != nullptr;
    const bool paused = running && mPaused;
    GDialogs::OSEnableControl(OSGetDialog(), kDataSetCombo, !running);
    GDialogs::OSEnableControl(OSGetDialog(), kHideDataButton, !running);
    GDialogs::OSEnableControl(OSGetDialog(), kSpeedEdit, !paused);
    GDialogs::OSEnableControl(OSGetDialog(), kSpeedScrollBar, !paused);
    GDialogs::OSEnableControl(OSGetDialog(), kPauseResumeButton, running);
    GDialogs::OSSetControlText(OSGetDialog(), kPauseResumeButton,
                               GTextUtils::GetStringByKey(mPaused ? L"ZUZI_REPLAY_RESUME" : L"ZUZI_REPLAY_PAUSE"));
    GDialogs::OSEnableControl(OSGetDialog(), kStartStopButton, true);
    GDialogs::OSSetControlText(OSGetDialog(), kStartStopButton,
                               GTextUtils::GetStringByKey(running ? L"ZUZI_STOP" : L"ZUZI_START"));
}

// --- The data-set menu ---

bool GReplayWindow::IsAllowableDataSet(const GDataSet* dataSet) const
{
    // Histogram and FFT sets are left out even when the data browser shows them, and a null
    // pointer gives false.
    return dataSet && dataSet->GetShowInDataBrowser() && !dataSet->GetHistogram() && !dataSet->GetFFT();
}

void GReplayWindow::RebuildDataSetMenu()
{
    // Nothing is lost by leaving here, as Show rebuilds the menu.
    if (!OSIsVisible())
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, "GReplayWindow::RebuildDataSetMenu", __LINE__))
        return;
    std::vector<int> allowable;
    for (int i = 0; i < world->GetChildCount(); ++i)
    {
        GStdObject* child = world->GetChildPtrFromIndex(i);
        // Tested before the cast, since a set in the middle of its deletion may no longer pass as
        // a GDataSet and would set off the assert below.
        if (child && mDyingDataSetID != 0 && child->GetID() == mDyingDataSetID)
            continue;
        auto* dataSet = dynamic_cast<GDataSet*>(child);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GReplayWindow::RebuildDataSetMenu", __LINE__))
            continue;
        if (!IsAllowableDataSet(dataSet))
            continue;
        allowable.push_back(dataSet->GetID());
        // Signs this window up for the set's broadcasts. It is repeated for the listed sets on
        // every rebuild, so sets added later are covered too.
        dataSet->AddBroadcastTarget(GetID());
    }
    // Keeps the selection while its set is still allowed, otherwise takes the first, or 0 when
    // there is none. With 3, 5 and 8 listed and 5 chosen, deleting 5 selects 3. This must come
    // before SetAllowableDataSets, which finds the name to show from mDataSetID.
    if (std::find(allowable.begin(), allowable.end(), mDataSetID) == allowable.end())
        mDataSetID = allowable.empty() ? 0 : allowable.front();
    SetAllowableDataSets(allowable);
}

void GReplayWindow::SetAllowableDataSets(const std::vector<int>& dataSetIDs)
{
    // With none left the old names go too: one could only start a refused
    // replay.
    std::vector<std::wstring> names;
    std::wstring chosen;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    for (int id : dataSetIDs)
    {
        GDataSet* dataSet = world ? world->GetDataSet(id) : nullptr;
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GReplayWindow::SetAllowableDataSets", __LINE__))
            continue;
        names.push_back(dataSet->GetName());
        if (id == mDataSetID)
            chosen = dataSet->GetName();
    }
    GDialogs::OSSetListContents(OSGetDialog(), kDataSetCombo, names, chosen, -1, true);
    // No listed set is the selected one, so the combo box is left without a selection instead of
    // showing an old name.
    if (chosen.empty() && OSGetDialog())
        GDialogs::OSSetCurSel(OSGetDialog(), kDataSetCombo, -1, true);
}

void GReplayWindow::OnSelectDataSet()
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, "GReplayWindow::OnSelectDataSet", __LINE__))
        return;
    std::wstring name;
    GDialogs::OSGetControlText(OSGetDialog(), kDataSetCombo, &name);
    // The menu holds names only, so the choice is turned back into an ID by looking the name up in
    // the data world.
    mDataSetID = world->GetDataSetID(name);
}

void GReplayWindow::OnHideDataSet()
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!GUtils::Assert(world != nullptr, __FILE__, "GReplayWindow::OnHideDataSet", __LINE__))
        return;
    std::wstring name;
    GDialogs::OSGetControlText(OSGetDialog(), kDataSetCombo, &name);
    // Works on the name the combo box shows, not on mDataSetID. UpdateControls disables the button
    // during a replay, so the set being replayed cannot be hidden from here.
    world->ShowDataSet(name, false, true);
}

void GReplayWindow::OnClose()
{
    GApplicationBrain* brain = GetAppBrain();
    // Sets the page's flag to false where the toggle message flips it, because closing can only
    // mean hidden.
    if (GPage* page = brain ? brain->GetCurrentPage() : nullptr)
        page->SetReplayWindowShown(false);
    if (GDocument* document = brain ? brain->GetDocument() : nullptr)
        document->SetModified(true);
    // The window is hidden without a call to StopReplay, so closing it does not itself end a
    // running replay.
    Hide();
}

void GReplayWindow::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
