// The USB temperature probe's interface window: its one sensor site with
// the sensor's name and value, the version line, Identify and Help.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class CWinDUDUSBDirectTempInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3039;
    static constexpr int kHelpTopic = 92;

    CWinDUDUSBDirectTempInterfaceDlg();
    ~CWinDUDUSBDirectTempInterfaceDlg() override;

    // The window belongs to a GDUDUSBDirectTempSource: asserted.
    void InitDUDControls() override;
    // The name and value lines; the site button and Identify are offered
    // while nothing collects (Identify also needs the probe's port); the
    // version line.
    void UpdateControls() override;
    void OnHelp() override;

protected:
    bool OnInitDialog() override;
};
