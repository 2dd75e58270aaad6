// The main-window model (object 7): the application's main frame and the
// view that hosts the current page, the floating windows and the toolbars.
// It owns the data browser, the replay window and the video-sync window for
// its whole life, the video-capture window from the first capture command
// on, and, as its children in creation order, one interface window per
// device source: made when the controller makes the source (543), deleted
// when the source goes (542), shown, hidden and arranged on request. It
// keeps the platform's main frame, taken from the application when the
// model is made.
#pragma once

#include "GIntRect.h"
#include "GRealRect.h"
#include "GStdObject.h"
#include "SToolbarStruct.h"

#include <array>

class CWinMainFrame;
class GDataBrowser;
class GReplayWindow;
class GVideoCaptureWindow;
class GVideoSyncWindow;
class ZIVAInterface;

class GMainWindow : public GStdObject
{
public:
    // Makes the data browser, the replay window and the video-sync window.
    explicit GMainWindow(GStdObject* parent);
    // Deletes the utility windows; the interface windows go with the children.
    ~GMainWindow() override;

    const char* GetClassName() const override { return "GMainWindow"; }

    // The main-window messages: some handled here, some handed to the
    // utility window that serves them (see the .cpp). Any other id is
    // offered to the interface windows, then the data browser, the replay
    // window and the video-capture window until one answers non-zero, then
    // to the base.
    int Message(int message, void* data) override;

    // The platform's main frame, or null when the application has none.
    CWinMainFrame* GetFrame() const { return mFrame; }
    GDataBrowser* GetDataBrowser() const { return mDataBrowser; }
    GReplayWindow* GetReplayWindow() const { return mReplayWindow; }
    GVideoSyncWindow* GetVideoSyncWindow() const { return mVideoSyncWindow; }
    // Null until the first capture command made it.
    GVideoCaptureWindow* GetVideoCaptureWindow() const { return mVideoCaptureWindow; }

    // The interface window of the device source (the last one when there are
    // several), null when none. Every child must be an interface window.
    ZIVAInterface* GetDUDInterface(int sourceID) const;
    // A copy of toolbar record 0 or 1; another index is an internal error.
    SToolbarStruct GetToolbarStruct(int index) const;

    // --- Video capture ---
    // Makes the video-capture window once, when the computer can capture.
    void EnsureVideoCaptureWindow();
    // A normal (not time-lapse) capture is running.
    bool IsVideoCaptureRecording() const;
    // The capture dialog lets a capture last as long as the data collection.
    bool IsVideoCaptureWithCollection() const;

    // --- Toolbars ---
    // Counts the controller's motion detectors; a count larger than the
    // last one turns the document's Graph Match button on.
    void UpdateMotionDetectorCount();
    int GetMotionDetectorCount() const { return mMotionDetectorCount; }
    // The toolbar hooks do nothing on this platform: no toolbar is shown.
    void ShowToolbar(int toolbar);
    void HideToolbar(int toolbar);
    bool IsToolbarShown(int toolbar);
    void ToggleToolbar(int toolbar);

    // --- Interface windows ---
    // How far right and down the next new interface window goes, in screen
    // pixels; the document sets it to 50 when it clears its file.
    int GetCascadeOffset() const { return mCascadeOffset; }
    void SetCascadeOffset(int offset) { mCascadeOffset = offset; }

    // --- Page-to-window conversion ---
    // The conversion's client origin becomes (0, 0).
    void ResetClientOrigin();
    // The window's size or place changed: the conversion is recomputed and
    // the brain hears 454.
    void WindowChanged();

    // --- Platform operations, on the frame and its active view ---
    bool OSIsVisible() const;
    bool OSIsIconic() const;
    bool OSIsZoomed() const;
    // The view's client rectangle in screen pixels; empty without a view.
    virtual GIntRect OSGetClientRect();
    // The view's client rectangle in view pixels: (0, 0, width, height).
    GRealRect OSGetClientRealRect();
    // The whole view is repainted.
    virtual void OSInvalidate();
    // The view recomputes the page rectangle, then repaints.
    void OSResizePage();
    // Gives the keyboard focus to the main window.
    void OSSetFocus();
    // The frame refreshes its toolbars, or makes the missing ones, lays them
    // out and fits the document to the window; the argument is not used.
    virtual void OSRefreshToolbars(int toolbar);
    virtual void OSRebuildToolbars(int toolbar);
    // The live-readouts bar gives the source a readout slot or frees them.
    void OSAddSourceReadouts(int sourceID);
    void OSRemoveSourceReadouts(int sourceID);
    // Around opening, importing and restoring an undo state; nothing here.
    void OSBeginDocumentRead();
    void OSEndDocumentRead();

protected:
    // A model without its utility windows, for doubles that put their own
    // in mDataBrowser, mReplayWindow and mVideoSyncWindow.
    enum class EWithoutUtilityWindows
    {
    };
    GMainWindow(GStdObject* parent, EWithoutUtilityWindows);

    // The interface window class of the source type; null (an internal
    // error) for a type that has none.
    virtual ZIVAInterface* CreateInterfaceWindow(int sourceType, int sourceID);

    // The application's main frame at the time of the call.
    static CWinMainFrame* OSGetApplicationFrame();

    GDataBrowser* mDataBrowser = nullptr;
    GReplayWindow* mReplayWindow = nullptr;
    GVideoSyncWindow* mVideoSyncWindow = nullptr;
    GVideoCaptureWindow* mVideoCaptureWindow = nullptr;

private:
    void Construct(bool withUtilityWindows);
    // 543: the source's interface window, placed one cascade step further.
    void AddInterfaceWindow(int sourceID);
    // 549: the interface windows side by side in rows below the top of the
    // client area, ordered by their sources' types.
    void ArrangeInterfaceWindows();
    // The interface window of the source that the data points to; a missing
    // pointer or window is an internal error.
    ZIVAInterface* RequiredInterface(void* data, int line) const;
    // The interface windows, in child order.
    std::vector<ZIVAInterface*> InterfaceWindows() const;

    CWinMainFrame* mFrame = nullptr;
    std::array<SToolbarStruct, 7> mToolbars;
    int mCascadeOffset = 0;
    int mMotionDetectorCount = 0;
};
