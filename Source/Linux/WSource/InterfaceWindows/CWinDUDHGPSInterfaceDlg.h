// The HGPS sensor's interface window: the live latitude, longitude and
// altitude, the position's accuracy, the satellites in use, the device's
// description and Help. The model writes every value, shown or not.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class CWinDUDHGPSInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3040;
    static constexpr int kHelpTopic = 96;

    CWinDUDHGPSInterfaceDlg();
    ~CWinDUDHGPSInterfaceDlg() override;

    // The model's refresh of the readouts and the device texts.
    void UpdateControls() override;
    void OnHelp() override;

protected:
    bool OnInitDialog() override;
};
