// The application's main window: it holds the view that hosts the current
// page, its active view.
#pragma once

#include "CWinChildView.h"

#include <QMainWindow>
#include <QPointer>

class CWinMainFrame : public QMainWindow
{
public:
    explicit CWinMainFrame(QWidget* parent = nullptr);

    // Null when the frame has no view, also once its view is gone.
    CWinChildView* GetActiveView() const { return mActiveView.data(); }
    void SetActiveView(CWinChildView* view) { mActiveView = view; }

private:
    QPointer<CWinChildView> mActiveView;
};
