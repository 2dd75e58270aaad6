// The Tyndrel motion detector's interface window: its one sensor site with
// the sensor's name and value, the version line, Identify and Help. The
// site button stays a plain control until it draws its sensor.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class CWinDUDTyndrelInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3024;
    static constexpr int kHelpTopic = 93;

    CWinDUDTyndrelInterfaceDlg();
    ~CWinDUDTyndrelInterfaceDlg() override;

    // The window belongs to a ZIVATyndrelSource: asserted.
    void InitDUDControls() override;
    void UpdateControls() override;
    void OnHelp() override;
};
