// The floating firmware-update window: one row per device being updated
// (a status line, a progress bar and an info line), four at a time with a
// scroll bar when there are more. Its OK button stays disabled while the
// updates run; OK closes the window through the controller.
#pragma once

#include "SFirmwareUpdateStatus.h"

#include <QDialog>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;
class ZIVABrain;

class CWinFirmwareUpdateDlg : public QDialog
{
public:
    static constexpr int kVisibleRows = 4;

    explicit CWinFirmwareUpdateDlg(ZIVABrain* controller);
    ~CWinFirmwareUpdateDlg() override;

    // Appends a copy of the entry as the last row.
    void AddRow(const SFirmwareUpdateStatus& status);
    // The row of the entry's source takes the entry; nothing for another source.
    void UpdateStatus(const SFirmwareUpdateStatus& status);
    void EnableOK(bool enable);
    bool IsOKEnabled() const;
    const std::vector<SFirmwareUpdateStatus>& GetRows() const { return mRows; }
    // What the four row places show now (status line, progress, info line).
    QString GetStatusLine(int place) const;
    QString GetInfoLine(int place) const;
    int GetProgressValue(int place) const;
    int GetProgressRange(int place) const;
    bool IsScrollBarShown() const;

private:
    void Refresh();

    ZIVABrain* mController;
    std::vector<SFirmwareUpdateStatus> mRows;
    QLabel* mStatusLines[kVisibleRows] = {};
    QProgressBar* mProgressBars[kVisibleRows] = {};
    QLabel* mInfoLines[kVisibleRows] = {};
    QScrollBar* mScrollBar = nullptr;
    QPushButton* mOK = nullptr;
};
