// The USB temperature probe's interface window: its one sensor site with
// the sensor's name and value, the version line, Identify and Help. The
// site button stays a plain control until it draws its sensor.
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
    void UpdateControls() override;
    void OnHelp() override;
};
