// The portable model of the application's main window. It keeps the
// platform's main frame, taken from the application when the model is made;
// the frame's active view hosts the current page, owns the clipboard and
// carries the portable timers.
#pragma once

#include "GStdObject.h"

class CWinMainFrame;

class GMainWindow : public GStdObject
{
public:
    explicit GMainWindow(GStdObject* parent);
    ~GMainWindow() override;

    const char* GetClassName() const override { return "GMainWindow"; }

    // The platform's main frame, or null when the application has none.
    CWinMainFrame* GetFrame() const { return mFrame; }

protected:
    // The application's main frame at the time of the call.
    static CWinMainFrame* OSGetApplicationFrame();

private:
    CWinMainFrame* mFrame = nullptr;
};
