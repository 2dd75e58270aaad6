// The floating firmware-update window: one row per device being updated
// (a status line, a progress bar and an info line), four at a time with a
// scroll bar when there are more. Its OK button stays disabled while the
// updates run; OK asks the controller to close the window.
#pragma once

#include "CWinFloatingDlg.h"
#include "SFirmwareUpdateStatus.h"

#include <QString>

#include <vector>

class QScrollBar;
class ZIVABrain;

class CWinFirmwareUpdateDlg : public CWinFloatingDlg
{
public:
    static constexpr int kTemplateID = 2953;
    static constexpr int kHelpTopic = 112;
    static constexpr int kVisibleRows = 4;
    static constexpr int kFirstStatusID = 2012;
    static constexpr int kFirstProgressID = 2007;
    static constexpr int kFirstInfoID = 2002;
    static constexpr int kScrollBarID = 2011;
    static constexpr int kOKID = 1;

    // Built hidden from the template, without a parent; with create, also
    // initialised and centred on the main window at its own size.
    explicit CWinFirmwareUpdateDlg(ZIVABrain* controller, bool create = true);
    ~CWinFirmwareUpdateDlg() override;

    // Initialises the window (OnInitDialog) and centres it on the main window.
    void Create();
    // Appends a copy of the entry as the last row.
    void AddRow(const SFirmwareUpdateStatus& status);
    // Every row of the entry's source takes a copy of it.
    void UpdateStatus(const SFirmwareUpdateStatus& status);
    // Shows the rows from the scroll position on; nothing before
    // OnInitDialog.
    void Refresh();
    void EnableOK(bool enable);
    bool IsOKEnabled() const;
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;
    // OK: the controller closes (and deletes) the window, after this click.
    void OnOK();
    void OnHelp() override;

    const std::vector<SFirmwareUpdateStatus>& GetRows() const { return mRows; }
    // What the four row places show now (status line, progress, info line).
    QString GetStatusLine(int place) const;
    QString GetInfoLine(int place) const;
    int GetProgressValue(int place) const;
    QString GetProgressText(int place) const;
    bool IsRowShown(int place) const;
    bool IsScrollBarShown() const;
    QScrollBar* GetScrollBar() const;

    // The percentage a row's bar shows: 0 for a total of 0 or less (an
    // empty firmware file leaves it so), else clamped to 0 ... 100.
    static int Percentage(int progress, int total);

protected:
    bool OnInitDialog() override;

private:
    // The main window's frame, centred on, keeping this window's size.
    void CentreOnMainWindow();

    ZIVABrain* mController;
    std::vector<SFirmwareUpdateStatus> mRows;
    bool mInitialised = false;
};
