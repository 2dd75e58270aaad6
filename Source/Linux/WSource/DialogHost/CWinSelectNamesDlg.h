// The window of the select-names dialog: template 3015 (check boxes, several
// names) or 3016 (radio buttons, one name), chosen by the factory.
#pragma once

#include "CWinSmartDialog.h"
#include "GSelectNamesDlg.h"

struct SSelectNamesDlgData;

class CWinSelectNamesDlg : public CWinSmartDialog
{
public:
    // The record is borrowed; parent: not used, as for every factory dialog.
    CWinSelectNamesDlg(int templateID, SSelectNamesDlgData* data, QWidget* parent);
    ~CWinSelectNamesDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;

protected:
    // The wheel over the dialog scrolls its rows of names.
    void wheelEvent(QWheelEvent* event) override;

private:
    GSelectNamesDlg mLogic;
    SSelectNamesDlgData* mData;
};
