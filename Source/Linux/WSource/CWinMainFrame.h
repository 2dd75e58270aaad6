// The application's main window: it holds the view that hosts the current
// page (its active view), shows the document in its caption, keeps its
// placement and ends the program when it handles the private quit message.
#pragma once

#include "CWinChildView.h"
#include "CWinTarnDoc.h"
#include "GIntRect.h"

#include <QMainWindow>
#include <QPointer>

#include <string>

class CWinMainFrame : public QMainWindow
{
public:
    // The show states of a placement.
    enum
    {
        kShowNormal = 1,
        kShowMinimized = 2,
        kShowMaximized = 3
    };
    // The private message that deletes the application brain and ends the
    // message loop; the brain posts it when it quits.
    static constexpr int kQuitApplicationMessage = 1147;

    explicit CWinMainFrame(QWidget* parent = nullptr);

    // Null when the frame has no view, also once its view is gone.
    CWinChildView* GetActiveView() const { return mActiveView.data(); }
    void SetActiveView(CWinChildView* view) { mActiveView = view; }

    // The document whose title the caption shows; one for the frame's life.
    CWinTarnDoc* GetActiveDocument() { return &mDocument; }

    // The caption.
    void SetWindowText(const std::wstring& text);
    std::wstring GetWindowText() const;

    // The normal (restored) rectangle in screen pixels and the show state.
    // A hidden frame keeps the state for when it is shown.
    void GetWindowPlacement(GIntRect* normal, int* showCommand) const;
    void SetWindowPlacement(const GIntRect& normal, int showCommand);

    // --- Toolbars and the live-readouts bar (their buttons and readouts
    // come with the shell) ---
    // Each toolbar brings its buttons up to date, then the readouts.
    void RefreshToolbars();
    // Makes the toolbars that are missing, lays the bar out and has the
    // document fit its page objects to the window.
    void RebuildToolbars();
    // The live-readouts bar gives a connected source its readout slot, and
    // frees the slots of a disconnected one.
    void AddSourceReadouts(int sourceID);
    void RemoveSourceReadouts(int sourceID);

    // Queues the message for the frame's event loop.
    void PostMessage(int message);
    // The handler of kQuitApplicationMessage: deletes the application brain,
    // closes the frame and ends the message loop.
    void OnQuitApplication();

protected:
    bool event(QEvent* event) override;

private:
    QPointer<CWinChildView> mActiveView;
    CWinTarnDoc mDocument;
};
