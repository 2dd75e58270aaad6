// The program's main view as the OS twins reach it: the active view of the
// main frame, found through the brain's main-window model. That view owns
// the clipboard while the page, the data world or the text utilities work
// with it.
#pragma once

class CWinChildView;

class PlatformMainView
{
public:
    // Null when the brain, its main window, the frame or the view is
    // missing, and off the main thread, where windows must not be touched.
    static CWinChildView* Get();
    // The clipboard opened for the main view, which is returned; null, with
    // the clipboard error shown, when there is no view or it cannot open.
    static CWinChildView* OpenClipboard();
};
