/*
 * Routes the main window's messages and keeps one interface window per device source among its
 * children. The switch in Message settles the ids it knows, and other ids go down a chain of
 * receivers until one answers non-zero. A created source gets its window through
 * AddInterfaceWindow, and later source messages carry only the source's ID, which is matched
 * against the children. New windows are staggered by a running offset kept in the object, while
 * arranging them ignores that offset and lays out rows from the client rectangle. The
 * motion-detector count is also kept between calls, because only its growth has an effect.
 */
#include "GMainWindow.h"

#include "GApplicationBrain.h"
#include "GDUDGPSGarminInterface.h"
#include "GDUDHGPSInterface.h"
#include "GDUDUSBDirectTempInterface.h"
#include "GDataBrowser.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GReplayWindow.h"
#include "GUtils.h"
#include "GVideoCaptureDlg.h"
#include "GVideoCaptureWindow.h"
#include "GVideoSyncWindow.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingInterface.h"
#include "ZIVAMiniGCInterface.h"
#include "ZIVAOhausScoutProInterface.h"
#include "ZIVAProbetrixInterface.h"
#include "ZIVASolvantaInterface.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerInterface.h"
#include "ZIVATarvikInterface.h"
#include "ZIVATyndrelInterface.h"
#include "ZIVAWattsUpInterface.h"
#include "ZIVAWrenInterface.h"

#include <algorithm>

namespace
{
// The toolbar that 184 to 187 name when they carry no number.
const int kDefaultToolbar = 8;
// Interface windows step this far right and down, and arranged rows start
// this far below the top of the client area.
const int kCascadeStep = 50;
// Used for the first row only: when the arranged rows have to start over at the top left, they
// start at the very top of the client area.
const int kArrangeTopMargin = 100;
// The cascade starts again once the offset leaves less than this much of
// the client area's width and height.
const int kCascadeRightRoom = 200;
const int kCascadeBottomRoom = 300;

// The source types in the order their interface windows are arranged.
const int kArrangeOrder[] = {32, 41, 33, 34, 35, 36, 37, 38, 39, 42, 43, 44, 46, 45};

// The int the data points to, or the value without data.
int IntOr(void* data, int value)
{
    // The data is read as an int without a check, so a sender must pass the address of an int or
    // null.
    return data ? *static_cast<const int*>(data) : value;
}

// The device source with the ID, through the controller when there is one.
ZIVASource* LookUpSource(int sourceID, bool mustExist)
{
    if (ZIVABrain* controller = GetDUDBrain(false))
        return controller->GetSourceByID(sourceID, mustExist);
    // Without a controller the ID is looked up among all objects, and the cast turns an object of
    // another kind into null.
    auto* source = dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(sourceID));
    // A missing source is reported only when the caller requires one, and null is still returned,
    // so callers test the result in both cases.
    if (mustExist)
        GUtils::Assert(source != nullptr, __FILE__, "GMainWindow", __LINE__);
    return source;
}
} // namespace

GMainWindow::GMainWindow(GStdObject* parent) : GStdObject(7, parent)
{
    Construct(true);
}

GMainWindow::GMainWindow(GStdObject* parent, EWithoutUtilityWindows) : GStdObject(7, parent)
{
    Construct(false);
}

// Without utility windows the three members stay null, which is why Message tests each of them
// before handing anything on.
void GMainWindow::Construct(bool withUtilityWindows)
{
    if (withUtilityWindows)
    {
        mDataBrowser = new GDataBrowser(this);
        mReplayWindow = new GReplayWindow(this);
        mVideoSyncWindow = new GVideoSyncWindow(this);
    }
    ++mBroadcastCount;
    mFrame = OSGetApplicationFrame();
    OSSetFocus();
}

// Each pointer is cleared right after its window is deleted, so a message arriving while a later
// window is torn down passes over those already gone. Windows that were never made are null, and
// deleting null does nothing.
GMainWindow::~GMainWindow()
{
    delete mDataBrowser;
    mDataBrowser = nullptr;
    delete mReplayWindow;
    mReplayWindow = nullptr;
    delete mVideoSyncWindow;
    mVideoSyncWindow = nullptr;
    delete mVideoCaptureWindow;
    mVideoCaptureWindow = nullptr;
}

// A case in the switch ends the routing, even when the window it hands the message to is missing
// and the answer is 0. What the data points to depends on the message; for the source messages it
// is an int holding the source ID.
int GMainWindow::Message(int message, void* data)
{
    switch (message)
    {
    case Msg::kDebugTrace:
        // The base answers first, and the data browser hears the trace only when the base answered
        // 0.
        if (const int answer = GStdObject::Message(message, data); answer != 0 || !mDataBrowser)
            return answer;
        return mDataBrowser->Message(message, data);
    case Msg::kGetBrowserSelection: // the data browser's selection, refills, reset, visibility and renaming
    case Msg::kSetBrowserSelection:
    case Msg::kRefreshBrowser:
    case Msg::kForgetBrowserDataSets:
    case Msg::kToggleBrowser:
    case Msg::kDataSetsChanged:
    case Msg::kEndLocalEdits:
        return mDataBrowser ? mDataBrowser->Message(message, data) : 0;
    case Msg::kVideoCaptureTrigger:
        return mVideoCaptureWindow ? mVideoCaptureWindow->Message(message, data) : 0;
    case Msg::kToggleReplayWindow: // the replay window's visibility, start, stop and timer
    case Msg::kStartReplay:
    case Msg::kReplayFinished:
    case Msg::kStopReplay:
    case Msg::kReplayTimeOffset:
        return mReplayWindow ? mReplayWindow->Message(message, data) : 0;
    case Msg::kShowToolbar:
        ShowToolbar(kDefaultToolbar);
        return 0;
    case Msg::kHideToolbar:
        HideToolbar(kDefaultToolbar);
        return 0;
    case Msg::kUpdateMainWindow:
        // Counted before the refresh, so that a Graph Match button turned on by a new detector is
        // already set in the document when the toolbars are brought up to date.
        UpdateMotionDetectorCount();
        OSRefreshToolbars(IntOr(data, kDefaultToolbar));
        return 0;
    case Msg::kToolbarLayoutChanged:
        UpdateMotionDetectorCount();
        OSRebuildToolbars(IntOr(data, kDefaultToolbar));
        return 0;
    case Msg::kLiveReadoutsChanged: // new readout values: every interface window, whatever each answers
        MessageToAllChildren(message, data, true);
        return 0;
    case Msg::kCollectionStopped: // a collection stopped
    {
        // Sent without data, so the default toolbar number is used. The answer returned below is
        // that of the interface windows, not of this update.
        Message(Msg::kUpdateMainWindow, nullptr);
        const int answer = MessageToAllChildren(message, data, true);
        OSInvalidate();
        return answer;
    }
    case Msg::kSourceDestroyed: // the source is being destroyed
    {
        if (!GUtils::Assert(data != nullptr, __FILE__, "GMainWindow::Message", __LINE__))
            return 0;
        // The window is found by comparing IDs, so the dying source itself is not touched. A
        // source without a window is no error here, and the toolbars are refreshed either way.
        if (ZIVAInterface* window = GetDUDInterface(*static_cast<const int*>(data)))
            DeleteChildByID(this, window->GetID());
        OSRefreshToolbars(kDefaultToolbar);
        return 0;
    }
    case Msg::kSourceCreated: // the controller made a source
        if (GUtils::Assert(data != nullptr, __FILE__, "GMainWindow::Message", __LINE__))
            AddInterfaceWindow(*static_cast<const int*>(data));
        return 0;
    case Msg::kAddSourceReadouts:
        OSAddSourceReadouts(IntOr(data, -1));
        return 0;
    case Msg::kRemoveSourceReadouts:
        OSRemoveSourceReadouts(IntOr(data, -1));
        return 0;
    case Msg::kToggleSourceWindow:
        if (ZIVAInterface* window = RequiredInterface(data, __LINE__))
            window->ToggleShown();
        return 0;
    case Msg::kShowSourceWindow:
        if (ZIVAInterface* window = RequiredInterface(data, __LINE__))
            window->Show();
        return 0;
    case Msg::kHideSourceWindow:
        if (ZIVAInterface* window = RequiredInterface(data, __LINE__))
            window->Hide();
        return 0;
    case Msg::kArrangeInterfaceWindows:
        ArrangeInterfaceWindows();
        return 0;
    case Msg::kHideInterfaceWindows: // hide every source's interface window
        // The sources come from the controller, so without one nothing is hidden.
        if (ZIVABrain* controller = GetDUDBrain(false))
        {
            std::vector<int> ids;
            controller->GetDUDSourceIDs(ids, 0);
            // An offline source made from a document has no window (yet).
            for (int id : ids)
                if (ZIVAInterface* window = GetDUDInterface(id))
                    window->Hide();
        }
        return 0;
    case Msg::kRedraw:
    case Msg::kInvalidateMainWindow:
        OSInvalidate();
        return 0;
    default:
        break;
    }

    // The video-sync window is not in this chain.
    int answer = MessageToAllChildren(message, data, true);
    // A receiver that acts on the message but answers 0 does not stop it: the next one gets it
    // too. The order therefore decides whose answer counts when several could give one.
    if (answer == 0 && mDataBrowser)
        answer = mDataBrowser->Message(message, data);
    if (answer == 0 && mReplayWindow)
        answer = mReplayWindow->Message(message, data);
    if (answer == 0 && mVideoCaptureWindow)
        answer = mVideoCaptureWindow->Message(message, data);
    if (answer == 0)
        answer = GStdObject::Message(message, data);
    return answer;
}

// --- Interface windows ---

std::vector<ZIVAInterface*> GMainWindow::InterfaceWindows() const
{
    // The vector is a snapshot of plain pointers. It does not follow later changes to the
    // children, so it must not be used after one of them is deleted.
    std::vector<ZIVAInterface*> windows;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        auto* window = dynamic_cast<ZIVAInterface*>(GetChildPtrFromIndex(i));
        if (GUtils::Assert(window != nullptr, __FILE__, "GMainWindow::InterfaceWindows", __LINE__))
            windows.push_back(window);
    }
    return windows;
}

ZIVAInterface* GMainWindow::GetDUDInterface(int sourceID) const
{
    ZIVAInterface* found = nullptr;
    // The loop has no early exit, because a later child with the same source ID has to replace an
    // earlier match.
    for (ZIVAInterface* window : InterfaceWindows())
        if (window->GetSourceID() == sourceID)
            found = window;
    return found;
}

// The line is passed in by the caller, so that a failed check names the message case and not this
// helper. Null comes back after either failure, and the callers then do nothing.
ZIVAInterface* GMainWindow::RequiredInterface(void* data, int line) const
{
    if (!GUtils::Assert(data != nullptr, __FILE__, "GMainWindow::Message", line))
        return nullptr;
    ZIVAInterface* window = GetDUDInterface(*static_cast<const int*>(data));
    GUtils::Assert(window != nullptr, __FILE__, "GMainWindow::Message", line);
    return window;
}

ZIVAInterface* GMainWindow::CreateInterfaceWindow(int sourceType, int sourceID)
{
    // The types here are the same as in kArrangeOrder. A type added only here would get a window
    // that ArrangeInterfaceWindows neither moves nor shows.
    switch (sourceType)
    {
    case 32:
        return new ZIVATarvikInterface(this, sourceID);
    case 33:
        return new ZIVAWrenInterface(this, sourceID);
    case 34:
        return new ZIVAMiniGCInterface(this, sourceID);
    case 35:
        return new GDUDUSBDirectTempInterface(this, sourceID);
    case 36:
        return new ZIVATyndrelInterface(this, sourceID);
    case 37:
        return new ZIVAOhausScoutProInterface(this, sourceID);
    case 38:
        return new ZIVASpectrometerInterface(this, sourceID);
    case 39:
        return new GDUDGPSGarminInterface(this, sourceID);
    case 41:
        return new ZIVABrightwingInterface(this, sourceID);
    case 42:
        return new ZIVAProbetrixInterface(this, sourceID);
    // Both types share one window class.
    case 43:
    case 44:
        return new ZIVASolvantaInterface(this, sourceID);
    case 45:
        return new GDUDHGPSInterface(this, sourceID);
    case 46:
        return new ZIVAWattsUpInterface(this, sourceID);
    default: // the digital control unit (40) has no interface window
        GUtils::Assert(false, __FILE__, "GMainWindow::CreateInterfaceWindow", __LINE__);
        return nullptr;
    }
}

void GMainWindow::AddInterfaceWindow(int sourceID)
{
    ZIVASource* source = LookUpSource(sourceID, true);
    if (!source)
        return;
    ZIVAInterface* window = CreateInterfaceWindow(source->GetType(), sourceID);
    if (!window)
        return;
    window->BuildSensorCatalog();
    // The source keeps the window's ID, not a pointer to it.
    source->SetInterfaceWindowID(window->GetID());
    // The controls are brought up to date at the next delivery of the queue.
    GMessenger::PostMessageToObject(window->GetID(), Msg::kUpdateWindowControls,
                                    "GMainWindow::AddInterfaceWindow", __FILE__, __LINE__);

    GIntRect bounds = window->GetBounds();
    // The offset is applied before it is stepped: at 100, a window at (0, 0) moves to (100, 100)
    // and the next one gets 150. A first window with offset 0 stays where its class put it.
    bounds.Offset(mCascadeOffset, mCascadeOffset);
    window->SetBounds(bounds);
    mCascadeOffset += kCascadeStep;
    const GIntRect client = OSGetClientRect();
    // With a client area from (0, 0) to (1000, 700) the limits are 800 and 400, so 400 is still
    // used and 450 goes back to 50. With an empty client rectangle the offset is 50 after each new
    // window.
    if (mCascadeOffset > client.right - kCascadeRightRoom ||
        mCascadeOffset > client.bottom - kCascadeBottomRoom)
        mCascadeOffset = kCascadeStep;

    // As a child, the window can now be found by GetDUDInterface and reached by the broadcasts.
    InsertObject(window, 0, false);
    OSSetFocus();
}

// The outer loop runs over types and the inner one over windows in child order, so windows of one
// type keep their order of creation. The rectangle next carries the place from window to window:
// its left edge is the first free x, its top the current row, and rowBottom remembers the lowest
// edge of that row.
void GMainWindow::ArrangeInterfaceWindows()
{
    const GIntRect client = OSGetClientRect();
    GIntRect next(client.left, client.top + kArrangeTopMargin, 0, 0);
    int column = client.left;
    int row = client.top + kArrangeTopMargin;
    int rowBottom = 0;

    const std::vector<ZIVAInterface*> windows = InterfaceWindows();
    for (int type : kArrangeOrder)
        for (ZIVAInterface* window : windows)
        {
            // A window whose source is gone is passed over without an error and stays as it is.
            ZIVASource* source = LookUpSource(window->GetSourceID(), false);
            if (!source || source->GetType() != type)
                continue;
            const GIntRect bounds = window->GetBounds();
            const int width = bounds.right - bounds.left;
            const int height = bounds.bottom - bounds.top;

            next.right = next.left + width;
            // In a client area from (0, 0) to (1000, 700), windows of 400 by 300 go to (0, 100)
            // and (400, 100). The third would end at 1200, so it starts a row at (0, 400).
            if (next.right > client.right)
            {
                // A new row below the tallest window of this one.
                next.left = column;
                next.top = rowBottom;
                next.right = next.left + width;
                next.bottom = next.top + height;
                // Continuing that example, the fifth window would reach down to 1000, so column
                // and row step to 50 and 150 and it goes to (50, 150), over the earlier ones.
                if (next.bottom > client.bottom)
                {
                    // No room below either: the rows start again one step
                    // further right and down, or back at the top left.
                    column += kCascadeStep;
                    row += kCascadeStep;
                    // After this reset there is no further check: a window larger than the client
                    // area is placed at the top left and extends beyond it.
                    if (column + width > client.right || row + height > client.bottom)
                    {
                        column = client.left;
                        row = client.top;
                    }
                    next.left = column;
                    next.top = row;
                    next.right = next.left + width;
                    next.bottom = next.top + height;
                    // The restarted row lies above the one just left. Keeping the old value would
                    // put the row after it below windows it has nothing to do with.
                    rowBottom = 0;
                }
            }
            else
                next.bottom = next.top + height;

            window->SetBounds(next);
            window->Show();
            // Windows touch without a gap, and the top stays, so the next one joins the same row
            // if it fits.
            next.left = next.right;
            rowBottom = std::max(rowBottom, next.bottom);
        }
}

SToolbarStruct GMainWindow::GetToolbarStruct(int index) const
{
    // Of the seven records only two are given out. The check also keeps a negative index away from
    // the cast below; a refused index yields a default record.
    if (!GUtils::Assert(index == 0 || index == 1, __FILE__, "GMainWindow::GetToolbarStruct", __LINE__))
        return SToolbarStruct();
    return mToolbars[static_cast<size_t>(index)];
}

// --- Video capture ---

void GMainWindow::EnsureVideoCaptureWindow()
{
    // When capture is not available the pointer stays null, and the next call asks again.
    if (!mVideoCaptureWindow && GVideoCaptureWindow::IsVideoCaptureAvailable())
        mVideoCaptureWindow = new GVideoCaptureWindow(this);
}

bool GMainWindow::IsVideoCaptureRecording() const
{
    // The window may exist without a dialog, and either one missing means that nothing is
    // recording.
    GVideoCaptureDlg* dialog = mVideoCaptureWindow ? mVideoCaptureWindow->GetVideoCaptureDlg() : nullptr;
    return dialog && dialog->IsMovieCaptureRunning();
}

bool GMainWindow::IsVideoCaptureWithCollection() const
{
    GVideoCaptureDlg* dialog = mVideoCaptureWindow ? mVideoCaptureWindow->GetVideoCaptureDlg() : nullptr;
    return dialog && dialog->IsSynchronizedWithCollection();
}

// --- Toolbars ---

void GMainWindow::UpdateMotionDetectorCount()
{
    // Without a controller the count becomes 0, so detectors found once there is one again count
    // as new. Going from 1 to 2 turns the button on, 2 to 1 only stores 1, and a second rise to 2
    // turns it on again.
    int count = 0;
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        std::vector<ZIVASensor*> sensors;
        controller->GetSensorPtrVector(sensors, L"MD", 0);
        count += static_cast<int>(sensors.size());
        controller->GetSensorPtrVector(sensors, L"USB_MD", 0);
        count += static_cast<int>(sensors.size());
    }
    // A new motion detector offers graph matching; one taken away leaves
    // the button where it is.
    if (count > mMotionDetectorCount)
        if (GApplicationBrain* brain = GetAppBrain())
            if (GDocument* document = brain->GetDocument())
                document->SetShowGraphMatchOnToolbar(true);
    mMotionDetectorCount = count;
}

void GMainWindow::ShowToolbar(int) {}

void GMainWindow::HideToolbar(int) {}

bool GMainWindow::IsToolbarShown(int)
{
    return false;
}

void GMainWindow::ToggleToolbar(int toolbar)
{
    // IsToolbarShown answers false here, so a toggle ends in ShowToolbar.
    if (IsToolbarShown(toolbar))
        HideToolbar(toolbar);
    else
        ShowToolbar(toolbar);
}

// --- Page-to-window conversion ---

void GMainWindow::ResetClientOrigin()
{
    GDrawing::sWindowOrigin = GIntPoint{0, 0};
}

void GMainWindow::WindowChanged()
{
    // The conversion comes first, so that the brain fits the page with the window's new
    // measurements.
    GDrawing::UpdateClientConversion();
    if (GApplicationBrain* brain = GetAppBrain())
        brain->Message(Msg::kFitPageToScreen, nullptr);
}

void GMainWindow::OSBeginDocumentRead() {}

void GMainWindow::OSEndDocumentRead() {}
