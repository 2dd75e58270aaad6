// The base of every portable dialog, property-sheet and property-page logic
// class. It knows its platform window only as a handle, through which the
// bridge functions of GDialogs reach the controls; its wrapper (a window of
// the window layer) owns it, forwards the window's notifications to it and
// runs the protocol: Initialize, the control handlers, OnOK (the dialog
// closes with OK only on true), OnCancel, OnHelp, and for property pages
// SetControls when shown and GetControls when left.
//
// A dialog that needs OnTimer owns a GQZTTimerMessageObj (with itself as
// owner) and a GQZTTimer aimed at it with message 55, started in its
// Initialize; the timer stops at the latest when the dialog is destroyed.
#pragma once

#include "CObject.h"
#include "GXPlatformWindow.h"

class GXMouseEvent;
class GXMouseResponder;

class GXPlatformDlg : public CObject
{
public:
    GXPlatformDlg() = default;
    ~GXPlatformDlg() override = default;

    // Validate and store; true lets the dialog close with OK. The base keeps
    // the dialog open: panels deliver their values through GetControls.
    virtual bool OnOK() { return false; }
    virtual void OnHelp() {}
    // Undo what the dialog created or changed while it was open.
    virtual void OnCancel() {}
    // A tick of the dialog's own timer.
    virtual void OnTimer() {}

    // Insert-symbol button k of a dialog has the commands from
    // 4345 + 99 k on; (x, y) is the button's top-left corner on the screen
    // and the last argument is not used. Shows the symbol menu there, its
    // entries with consecutive commands from the first.
    virtual void ShowInsertSymbolMenu(int firstCommandID, int x, int y, int unused);
    // Entry symbolIndex of that menu was chosen for the edit field.
    virtual void InsertSymbol(int editID, int symbolIndex);
    // An edit control gained or lost the focus; nothing here.
    virtual void OnControlFocusGained(int controlID);
    virtual void OnControlFocusLost(int controlID);

    // A mouse event reached a preview graph the dialog hosts, before the
    // page handles it: true consumes it. The base leaves it to the page.
    virtual bool HandleHostedPageElementMouseEvent(const GXMouseEvent& event, GXMouseResponder* element);
    // The page handled that event (only when the first hook left it).
    virtual void HandleHostedPageElementMouseEventAfter(const GXMouseEvent& event, GXMouseResponder* element);

    // A property page's exchange: GetControls reads the controls into the
    // record when the page is left, SetControls fills them when it is shown.
    virtual void GetControls() {}
    virtual void SetControls() {}
    virtual void RefreshControls() { SetControls(); }
    virtual void CollectControls() { GetControls(); }

    // The platform window; null before the wrapper's initialisation. Borrowed.
    GXPlatformWindow* GetPlatformWindow() const { return mPlatformDialog; }
    void SetPlatformWindow(GXPlatformWindow* window) { mPlatformDialog = window; }

protected:
    GXPlatformWindow* mPlatformDialog = nullptr;
};
