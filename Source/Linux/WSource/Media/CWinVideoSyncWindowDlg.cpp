/*
 * Routes the user's actions in the movie-synchronisation controls to the attached
 * GVideoSyncWindow. The connections are made once, in the constructor, when no object is attached
 * yet, so the control handlers ask ShownWindow() anew at each event and do nothing when it answers
 * null. OK and Cancel pass through the accept and reject overrides, which only forward the
 * request.
 */
#include "CWinVideoSyncWindowDlg.h"

#include "GHelp.h"
#include "GVideoSyncWindow.h"
#include "WUtils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>

namespace
{
constexpr int kWindowIconID = 6056;
} // namespace

CWinVideoSyncWindowDlg::CWinVideoSyncWindowDlg() : CWinFloatingDlg(kTemplateID)
{
    // The activated signal comes from a user's choice only, so filling or selecting from code does
    // not run this. A control missing from the template is skipped.
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(GVideoSyncWindow::kDataSetCombo)))
        connect(combo, &QComboBox::activated, this,
                [this]
                {
                    if (GVideoSyncWindow* window = ShownWindow())
                    {
                        window->OnDataSetChanged();
                        window->RegisterGraphs();
                    }
                });
    // Each keystroke of the user; the window's own writes come back as
    // nothing.
    const auto onTyping = [this](int id, void (GVideoSyncWindow::*handler)())
    {
        if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
            connect(edit, &QLineEdit::textEdited, this,
                    [this, handler]
                    {
                        if (GVideoSyncWindow* window = ShownWindow())
                            (window->*handler)();
                    });
    };
    onTyping(GVideoSyncWindow::kGraphTimeEdit, &GVideoSyncWindow::OnGraphTimeChanged);
    onTyping(GVideoSyncWindow::kMovieTimeEdit, &GVideoSyncWindow::OnMovieTimeChanged);
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(GVideoSyncWindow::kOKButton)))
        connect(ok, &QAbstractButton::clicked, this, [this] { accept(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(GVideoSyncWindow::kCancelButton)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    setWindowTitle(QStringLiteral("Movie Synchronization"));
    // The window is made at once, hidden; its initialisation follows.
    OnInitDialog();
    hide();
}

// Runs from the constructor, where a virtual call reaches this class's version. A missing icon is
// no failure.
bool CWinVideoSyncWindowDlg::OnInitDialog()
{
    // Not the base's: a floating window made at start-up is no modal dialog
    // to close at once without user interface.
    const QImage icon = WUtils::LoadBitmap(kWindowIconID);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    return true;
}

GVideoSyncWindow* CWinVideoSyncWindowDlg::ShownWindow() const
{
    // The pointer is tested before the visibility, so nothing need be attached.
    return mSyncWindow && mSyncWindow->OSIsVisible() ? mSyncWindow : nullptr;
}

void CWinVideoSyncWindowDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(GVideoSyncWindow::kHelpTopic);
}

// The base's accept is not called, so nothing here closes the window; with no shown object, OK
// does nothing.
void CWinVideoSyncWindowDlg::accept()
{
    if (GVideoSyncWindow* window = ShownWindow())
        window->OnOK();
}

void CWinVideoSyncWindowDlg::reject()
{
    if (GVideoSyncWindow* window = ShownWindow())
        window->OnCancel();
}
