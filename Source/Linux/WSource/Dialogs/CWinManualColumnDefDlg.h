// The definition page of the manual-column sheet (template 2989): the window
// of GManualColumnDefPanel. The label fields are rich edits whose
// insert-symbol buttons follow the focus.
#pragma once

#include "CWinSmartPropertyPage.h"
#include "GManualColumnDefPanel.h"

class CWinManualColumnDefDlg : public CWinSmartPropertyPage
{
public:
    static constexpr int kTemplateID = 2989;

    CWinManualColumnDefDlg();
    ~CWinManualColumnDefDlg() override = default;

    GManualColumnDefPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The insert-symbol menus' commands.
    void OnCommand(int commandID) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GManualColumnDefPanel mPanel;
};
