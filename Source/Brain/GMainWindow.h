// The main-window model: the application's main frame and the view that
// hosts the current page, the floating windows and the toolbars. It keeps the
// platform's main frame, taken from the application when the model is made;
// the frame's active view hosts the current page, owns the clipboard and
// carries the portable timers.
#pragma once

#include "GIntRect.h"
#include "GStdObject.h"

class CWinMainFrame;
class GDataBrowser;
class GVideoSyncWindow;
class ZIVAInterface;
class ZIVASource;

class GMainWindow : public GStdObject
{
public:
    explicit GMainWindow(GStdObject* parent);
    ~GMainWindow() override;

    const char* GetClassName() const override { return "GMainWindow"; }

    // The platform's main frame, or null when the application has none.
    CWinMainFrame* GetFrame() const { return mFrame; }

    // The main view's client rectangle in screen coordinates.
    virtual GIntRect OSGetClientRect();
    // Gives the keyboard focus to the main window.
    void OSSetFocus();

    // The video synchronisation window; the model does not make it yet.
    GVideoSyncWindow* GetVideoSyncWindow() const { return nullptr; }
    // The interface window of the device source.
    ZIVAInterface* GetDUDInterface(ZIVASource*) const { return nullptr; }

    // The data browser (object 8), made with the model and deleted with it.
    GDataBrowser* GetDataBrowser() const { return mDataBrowser; }

    // How far right and down the next new interface window goes from the
    // last one, in screen pixels; the document resets it to 50 when it clears.
    int GetCascadeOffset() const { return mCascadeOffset; }
    void SetCascadeOffset(int offset) { mCascadeOffset = offset; }

    // 117, 118, 120, 121, 172, 174 and 581 go to the data browser. Any other
    // id is offered to the children, then to the data browser, until one
    // answers non-zero, then to the base.
    int Message(int message, void* data) override;

protected:
    // The application's main frame at the time of the call.
    static CWinMainFrame* OSGetApplicationFrame();

private:
    CWinMainFrame* mFrame = nullptr;
    GDataBrowser* mDataBrowser = nullptr;
    int mCascadeOffset = 0;
};
