/*
 * Turns the Qt signals of the replay controls into calls on the application brain's GReplayWindow.
 * The constructor connects the controls, sets the title and icon and leaves the window hidden. The
 * handlers ask Window() at the time of the event and keep no pointer, so the replay window may
 * appear later or go away. Closing is passed on in the same way and does not end the dialog.
 */
#include "CWinReplayWindowDlg.h"

#include "GApplicationBrain.h"
#include "GReplayWindow.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>

namespace
{
constexpr int kWindowIconID = 6056;
} // namespace

CWinReplayWindowDlg::CWinReplayWindowDlg() : CWinFloatingDlg(kTemplateID)
{
    // Takes a member function of GReplayWindow, so one connection routine serves the plain
    // buttons. A control that is missing or is no button is passed over, as the cast then gives
    // null.
    const auto onClick = [this](int id, void (GReplayWindow::*handler)())
    {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            connect(button, &QAbstractButton::clicked, this,
                    [handler]
                    {
                        if (GReplayWindow* window = Window())
                            (window->*handler)();
                    });
    };
    onClick(GReplayWindow::kStartStopButton, &GReplayWindow::OnStartStop);
    onClick(GReplayWindow::kHideDataButton, &GReplayWindow::OnHideDataSet);
    onClick(GReplayWindow::kPauseResumeButton, &GReplayWindow::OnPauseResume);
    onClick(GReplayWindow::kRepeatCheck, &GReplayWindow::OnRepeat);
    if (auto* close = qobject_cast<QAbstractButton*>(GetDlgItem(GReplayWindow::kCloseButton)))
        connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    // The user's typing only: the window's own writes come back as nothing.
    if (auto* speed = qobject_cast<QLineEdit*>(GetDlgItem(GReplayWindow::kSpeedEdit)))
        connect(speed, &QLineEdit::textEdited, this,
                []
                {
                    if (GReplayWindow* window = Window())
                        window->OnSpeedTextChanged();
                });
    // The activated signal comes only from a choice by the user, so filling the list or setting
    // its index in code does not call back.
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(GReplayWindow::kDataSetCombo)))
        connect(combo, &QComboBox::activated, this,
                []
                {
                    if (GReplayWindow* window = Window())
                        window->OnSelectDataSet();
                });
    RouteVScroll(GReplayWindow::kSpeedScrollBar);
    setWindowTitle(QStringLiteral("Replay"));
    // The window is made at once, hidden; its initialisation follows.
    OnInitDialog();
    hide();
}

// Null without a brain or while the brain has no replay window, so callers must test the result.
GReplayWindow* CWinReplayWindowDlg::Window()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetReplayWindow() : nullptr;
}

bool CWinReplayWindowDlg::OnInitDialog()
{
    // Not the base's: a floating window made at start-up is no modal dialog
    // to close at once without user interface.
    const QImage icon = WUtils::LoadBitmap(kWindowIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    return true;
}

void CWinReplayWindowDlg::OnHelp()
{
    if (GReplayWindow* window = Window())
        window->OnHelp();
}

void CWinReplayWindowDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    GReplayWindow* window = Window();
    if (!window)
        return;
    // Comes before the handler, because OnSpeedScroll is given neither the scroll code nor the
    // position.
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    window->OnSpeedScroll();
}

// Left empty on purpose to replace QDialog's accept, which would hide the window and set a result.
void CWinReplayWindowDlg::accept() {}

// The base's reject is not called, so without a replay window the dialog stays as it is.
void CWinReplayWindowDlg::reject()
{
    if (GReplayWindow* window = Window())
        window->OnClose();
}

void CWinReplayWindowDlg::EnableControls()
{
    SetControlsEnabled(true);
}

void CWinReplayWindowDlg::DisableControls()
{
    SetControlsEnabled(false);
}

// A control added to the working set must be listed here, or it keeps its state when the others
// change.
void CWinReplayWindowDlg::SetControlsEnabled(bool enable)
{
    for (int id : {GReplayWindow::kDataSetCombo, GReplayWindow::kHideDataButton, GReplayWindow::kSpeedEdit,
                   GReplayWindow::kSpeedScrollBar, GReplayWindow::kPauseResumeButton,
                   GReplayWindow::kStartStopButton, GReplayWindow::kRepeatCheck})
        WUtils::EnableWindow(this, id, enable);
}
