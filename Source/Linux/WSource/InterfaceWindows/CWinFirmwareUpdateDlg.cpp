/*
 * Lists firmware updates in a fixed set of on-screen places that a scroll bar moves over a longer
 * list of rows. AddRow and UpdateStatus change the stored rows, and Refresh draws the visible part
 * from them, so the rows are the one source of what is shown. Nothing is drawn before OnInitDialog
 * has run. OK starts disabled, and pressing it has the controller close the window.
 */
#include "CWinFirmwareUpdateDlg.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GUtils.h"
#include "WUtils.h"
#include "ZIVABrain.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>

#include <algorithm>

CWinFirmwareUpdateDlg::CWinFirmwareUpdateDlg(ZIVABrain* controller, bool create)
    : CWinFloatingDlg(kTemplateID), mController(controller)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kOKID)))
        // Queued: the window must not be deleted inside its own button's signal.
        connect(ok, &QAbstractButton::clicked, this, [this]() { OnOK(); }, Qt::QueuedConnection);
    RouteVScroll(kScrollBarID);
    // Fixed at 0 to 100 because Refresh gives the bars percentages and not raw counts.
    for (int place = 0; place < kVisibleRows; ++place)
        if (auto* bar = qobject_cast<QProgressBar*>(GetDlgItem(kFirstProgressID + place)))
            bar->setRange(0, 100);
    // With create false the caller has to call Create itself. Rows added before that are kept and
    // appear with its first Refresh.
    if (create)
        Create();
}

void CWinFirmwareUpdateDlg::Create()
{
    OnInitDialog();
    CentreOnMainWindow();
}

CWinFirmwareUpdateDlg::~CWinFirmwareUpdateDlg() = default;

bool CWinFirmwareUpdateDlg::OnInitDialog()
{
    // A modeless window: the modal base's close without a user is not wanted.
    mInitialised = true;
    QScrollBar* bar = GetScrollBar();
    if (!GUtils::Assert(bar != nullptr, __FILE__, "CWinFirmwareUpdateDlg::OnInitDialog", __LINE__))
        return true;
    bar->setRange(0, 0);
    Refresh();
    EnableOK(false);
    return true;
}

void CWinFirmwareUpdateDlg::CentreOnMainWindow()
{
    CWinTarn* app = CWinTarn::GetApp();
    QWidget* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return;
    const GIntRect main = WUtils::GetWindowRect(frame);
    const GIntRect own = WUtils::GetWindowRect(this);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Lines up the two midpoints and keeps the window's size. For a main window from 100 to 1100
    // and a width of 400, left is 600 - 200 = 400 and right is 800.
    const int left = (main.left + main.right) / 2 - width / 2;
    const int top = (main.top + main.bottom) / 2 - height / 2;
    WUtils::SetWindowRect(this, left, top, left + width, top + height);
}

void CWinFirmwareUpdateDlg::AddRow(const SFirmwareUpdateStatus& status)
{
    mRows.push_back(status);
    // The stored row is a copy that may outlive the sender's status, so it keeps no pointer to the
    // mutex.
    mRows.back().mutex = nullptr;
    Refresh();
}

void CWinFirmwareUpdateDlg::UpdateStatus(const SFirmwareUpdateStatus& status)
{
    // The loop does not stop at the first match, so rows that share a source ID all take the new
    // status. An unknown ID adds no row.
    for (SFirmwareUpdateStatus& row : mRows)
        if (row.sourceID == status.sourceID)
        {
            row = status;
            // The copy must not reach for the list's mutex.
            row.mutex = nullptr;
        }
    Refresh();
}

int CWinFirmwareUpdateDlg::Percentage(int progress, int total)
{
    if (total <= 0)
        return 0;
    // Widened before the multiplication, since progress * 100 can overflow an int. 30 of 120 gives
    // 25, 1 of 3 is cut to 33, and a progress beyond the total gives 100.
    const long long percent = static_cast<long long>(progress) * 100 / total;
    return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

void CWinFirmwareUpdateDlg::Refresh()
{
    if (!mInitialised)
        return;
    QScrollBar* bar = GetScrollBar();
    if (!GUtils::Assert(bar != nullptr, __FILE__, "CWinFirmwareUpdateDlg::Refresh", __LINE__))
        return;
    const int count = static_cast<int>(mRows.size());
    // With 6 rows the highest position is max(3, 1) - 1 = 2; with 4 or fewer it is 0. setRange
    // also pulls the current position into the new range, so the value is read after it.
    if (count > 0)
        bar->setRange(0, std::max(count - 3, 1) - 1);
    const int first = bar->value();
    for (int place = 0; place < kVisibleRows; ++place)
    {
        // A place is a position on screen and an index is a row in the list. With the bar at 2,
        // place 0 shows row 2. Places past the end are hidden and keep their old text.
        const int index = first + place;
        const bool used = index < count;
        for (const int id : {kFirstStatusID + place, kFirstProgressID + place, kFirstInfoID + place})
            GDialogs::OSShowControl(this, id, used);
        if (!used)
            continue;
        const SFirmwareUpdateStatus& row = mRows[static_cast<std::size_t>(index)];
        GDialogs::OSSetControlText(this, kFirstStatusID + place, row.statusText);
        GDialogs::OSSetControlText(this, kFirstInfoID + place, row.infoText);
        if (auto* progress = qobject_cast<QProgressBar*>(GetDlgItem(kFirstProgressID + place)))
        {
            progress->setValue(Percentage(row.progress, row.total));
            // The bar's own text is the progress itself, as a screen reader reads it.
            progress->setFormat(QString::number(row.progress));
            progress->setAccessibleName(QString::number(row.progress));
        }
    }
    if (count > kVisibleRows)
        bar->show();
    else
    {
        // Back to the top before the bar disappears, as the user could no longer scroll to the
        // first row.
        bar->setValue(0);
        bar->hide();
    }
}

void CWinFirmwareUpdateDlg::EnableOK(bool enable)
{
    GDialogs::OSEnableControl(this, kOKID, enable);
}

bool CWinFirmwareUpdateDlg::IsOKEnabled() const
{
    const QWidget* ok = GetDlgItem(kOKID);
    return ok && ok->isEnabled();
}

void CWinFirmwareUpdateDlg::OnVScroll(int code, int position, QScrollBar* scrollBar)
{
    // The bar's position has to be settled first, because Refresh reads the first visible row from
    // it.
    WUtils::ComputeScrollPosition(code, position, scrollBar);
    Refresh();
}

void CWinFirmwareUpdateDlg::OnOK()
{
    // Closing deletes this window.
    ZIVABrain* controller = mController;
    if (!controller)
        return;
    controller->CloseFirmwareUpdateWindow();
    controller->TellOldFirmware();
}

void CWinFirmwareUpdateDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

QScrollBar* CWinFirmwareUpdateDlg::GetScrollBar() const
{
    return qobject_cast<QScrollBar*>(GetDlgItem(kScrollBarID));
}

// Takes a place on screen, not a row index, so the answer depends on the scroll position. A place
// out of range or a missing label gives an empty string.
QString CWinFirmwareUpdateDlg::GetStatusLine(int place) const
{
    const auto* line = place >= 0 && place < kVisibleRows ? qobject_cast<QLabel*>(GetDlgItem(kFirstStatusID + place))
                                                          : nullptr;
    return line ? line->text() : QString();
}

QString CWinFirmwareUpdateDlg::GetInfoLine(int place) const
{
    const auto* line = place >= 0 && place < kVisibleRows ? qobject_cast<QLabel*>(GetDlgItem(kFirstInfoID + place))
                                                          : nullptr;
    return line ? line->text() : QString();
}

// Returns the percentage on the bar, while GetProgressText returns the raw count: 30 of 120 reads
// as 25 here and as "30" there.
int CWinFirmwareUpdateDlg::GetProgressValue(int place) const
{
    auto* bar = place >= 0 && place < kVisibleRows
                    ? qobject_cast<QProgressBar*>(GetDlgItem(kFirstProgressID + place))
                    : nullptr;
    return bar ? bar->value() : 0;
}

QString CWinFirmwareUpdateDlg::GetProgressText(int place) const
{
    auto* bar = place >= 0 && place < kVisibleRows
                    ? qobject_cast<QProgressBar*>(GetDlgItem(kFirstProgressID + place))
                    : nullptr;
    return bar ? bar->format() : QString();
}

bool CWinFirmwareUpdateDlg::IsRowShown(int place) const
{
    const QWidget* status = place >= 0 && place < kVisibleRows ? GetDlgItem(kFirstStatusID + place) : nullptr;
    // isHidden tells whether the line itself was hidden. isVisible would also be false whenever
    // the whole window is not on screen.
    return status && !status->isHidden();
}

bool CWinFirmwareUpdateDlg::IsScrollBarShown() const
{
    const QScrollBar* bar = GetScrollBar();
    return bar && !bar->isHidden();
}
