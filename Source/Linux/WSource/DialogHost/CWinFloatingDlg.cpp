#include "CWinFloatingDlg.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>

CWinFloatingDlg::CWinFloatingDlg(int templateID) : CWinSmartDialog(templateID, nullptr, true)
{
    // The smart dialog entered the id on the stack of open dialogs; a
    // floating window takes it off again at once.
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PopInDialogID();
    setWindowFlags(Qt::Tool);
    setModal(false);
    // Every key of the window, whichever control has the focus.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

CWinFloatingDlg::~CWinFloatingDlg()
{
    // The smart dialog's destructor takes an entry off the stack: give it one.
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PushInDialogID(0);
}

bool CWinFloatingDlg::PreTranslateMessage(QKeyEvent* event)
{
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    CWinMainFrame* frame = mainWindow ? mainWindow->GetFrame() : nullptr;
    if (!frame)
        return true;
    return frame->TranslateFrameAccelerators(event);
}

bool CWinFloatingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return PreTranslateMessage(static_cast<QKeyEvent*>(event));
    return CWinSmartDialog::eventFilter(watched, event);
}

void CWinFloatingDlg::ShowFloatingWindow()
{
    show();
}
