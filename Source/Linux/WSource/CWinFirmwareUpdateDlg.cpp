/*
 * Paints a list of update records through four fixed groups of widgets. AddRow and UpdateStatus
 * change only mRows and then call Refresh, which copies the slice starting at the scroll bar's
 * value into the widgets; scrolling calls Refresh as well. The Get methods that take a place
 * therefore report what Refresh last painted, counted by place on screen and not by index in
 * mRows.
 */
#include "CWinFirmwareUpdateDlg.h"

#include "GTextUtils.h"
#include "ZIVABrain.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
QString ToQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}
} // namespace

CWinFirmwareUpdateDlg::CWinFirmwareUpdateDlg(ZIVABrain* controller) : QDialog(nullptr, Qt::Tool), mController(controller)
{
    setWindowTitle(ToQString(GTextUtils::GetStringByKey(L"ZUZI_FIRMWAREUPDATER_UPDATE_FIRMWARE")));
    auto* outer = new QHBoxLayout;
    auto* rows = new QGridLayout;
    // Each place takes three grid rows: place 2 has its status line in row 6, its bar in row 7 and
    // its info line in row 8.
    for (int place = 0; place < kVisibleRows; ++place)
    {
        mStatusLines[place] = new QLabel(this);
        mProgressBars[place] = new QProgressBar(this);
        mInfoLines[place] = new QLabel(this);
        rows->addWidget(mStatusLines[place], place * 3, 0);
        rows->addWidget(mProgressBars[place], place * 3 + 1, 0);
        rows->addWidget(mInfoLines[place], place * 3 + 2, 0);
    }
    mScrollBar = new QScrollBar(Qt::Vertical, this);
    outer->addLayout(rows, 1);
    outer->addWidget(mScrollBar);
    auto* buttons = new QHBoxLayout;
    mOK = new QPushButton(ToQString(GTextUtils::GetStringByKey(L"ZUZI_OK")), this);
    buttons->addStretch(1);
    buttons->addWidget(mOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(outer);
    layout->addLayout(buttons);
    // Queued: the window must not be deleted inside its own button's signal.
    connect(mOK, &QPushButton::clicked, this,
            [this]()
            {
                // Without a controller the button does nothing.
                if (mController)
                    mController->CloseFirmwareUpdateWindow();
            },
            Qt::QueuedConnection);
    connect(mScrollBar, &QScrollBar::valueChanged, this, [this](int) { Refresh(); });
    EnableOK(false);
    // With mRows still empty this hides the row widgets and the scroll bar.
    Refresh();
}

CWinFirmwareUpdateDlg::~CWinFirmwareUpdateDlg() = default;

void CWinFirmwareUpdateDlg::AddRow(const SFirmwareUpdateStatus& status)
{
    mRows.push_back(status);
    Refresh();
}

void CWinFirmwareUpdateDlg::UpdateStatus(const SFirmwareUpdateStatus& status)
{
    // The loop does not stop at a match, so if a source was added twice both of its rows change.
    for (SFirmwareUpdateStatus& row : mRows)
        if (row.sourceID == status.sourceID)
        {
            row = status;
            // The stored copy drops the mutex pointer; Refresh needs only the texts and numbers.
            row.mutex = nullptr;
        }
    Refresh();
}

void CWinFirmwareUpdateDlg::EnableOK(bool enable)
{
    mOK->setEnabled(enable);
}

bool CWinFirmwareUpdateDlg::IsOKEnabled() const
{
    return mOK->isEnabled();
}

QString CWinFirmwareUpdateDlg::GetStatusLine(int place) const
{
    // A place outside 0 to 3 gives an empty string.
    return place >= 0 && place < kVisibleRows ? mStatusLines[place]->text() : QString();
}

QString CWinFirmwareUpdateDlg::GetInfoLine(int place) const
{
    return place >= 0 && place < kVisibleRows ? mInfoLines[place]->text() : QString();
}

int CWinFirmwareUpdateDlg::GetProgressValue(int place) const
{
    return place >= 0 && place < kVisibleRows ? mProgressBars[place]->value() : 0;
}

int CWinFirmwareUpdateDlg::GetProgressRange(int place) const
{
    return place >= 0 && place < kVisibleRows ? mProgressBars[place]->maximum() : 0;
}

bool CWinFirmwareUpdateDlg::IsScrollBarShown() const
{
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // whole window is not shown.
    return !mScrollBar->isHidden();
}

void CWinFirmwareUpdateDlg::Refresh()
{
    const int count = static_cast<int>(mRows.size());
    // Six rows give extra = 2, so the bar runs from 0 to 2, and at 2 the places show rows 2 to 5.
    const int extra = std::max(0, count - kVisibleRows);
    mScrollBar->setRange(0, extra);
    mScrollBar->setVisible(extra > 0);
    const int first = std::min(mScrollBar->value(), extra);
    for (int place = 0; place < kVisibleRows; ++place)
    {
        const int index = first + place;
        const bool used = index < count;
        mStatusLines[place]->setVisible(used);
        mProgressBars[place]->setVisible(used);
        mInfoLines[place]->setVisible(used);
        if (!used)
            continue;
        const SFirmwareUpdateStatus& row = mRows[static_cast<std::size_t>(index)];
        mStatusLines[place]->setText(ToQString(row.statusText));
        // A negative total counts as 0; a range of 0 to 0 makes Qt show a busy indicator instead
        // of a percentage.
        mProgressBars[place]->setRange(0, std::max(0, row.total));
        // QProgressBar ignores a value outside its range, so the clamp is what makes 120 of 100
        // show as full.
        mProgressBars[place]->setValue(std::clamp(row.progress, 0, std::max(0, row.total)));
        mInfoLines[place]->setText(ToQString(row.infoText));
    }
}
