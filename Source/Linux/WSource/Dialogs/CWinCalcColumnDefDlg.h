// The definition page of the calculated-column sheet (template 2901): the
// window of GCalcColumnDefPanel. Its text fields are rich edits, each of the
// three label fields with an insert-symbol button; the menus the panel pops
// up send their commands here.
#pragma once

#include "CWinSmartPropertyPage.h"
#include "GCalcColumnDefPanel.h"

class CWinCalcColumnDefDlg : public CWinSmartPropertyPage
{
public:
    static constexpr int kTemplateID = 2901;

    CWinCalcColumnDefDlg();
    ~CWinCalcColumnDefDlg() override = default;

    GCalcColumnDefPanel& GetPanel() { return mPanel; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The insert-symbol, function, column and parameter menus' commands.
    void OnCommand(int commandID) override;

private:
    // The bottom-left corner of the control on the screen, where its menu opens.
    QPoint MenuPoint(int controlID) const;

    GCalcColumnDefPanel mPanel;
};
