// The window of the map-launch dialog (template 2982). Its radio buttons
// form three groups kept exclusive by code: single or graduated colour, the
// range from the column or typed, and the seven annotation rows.
#pragma once

#include "CWinSmartDialog.h"
#include "GLaunchGoogleMapsDlg.h"

struct SGoogleMapsSettings;

class CWinLaunchGoogleMapsDlg : public CWinSmartDialog
{
public:
    // The settings are borrowed.
    explicit CWinLaunchGoogleMapsDlg(SGoogleMapsSettings* settings);
    ~CWinLaunchGoogleMapsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;
    void OnVScroll(int code, int position, QScrollBar* scrollBar) override;

    GLaunchGoogleMapsDlg& GetLogic() { return mLogic; }

private:
    GLaunchGoogleMapsDlg mLogic;
    SGoogleMapsSettings* mSettings;
};
