// The balance's interface window: its one sensor site with the sensor's
// name and the current mass, the version line and Help.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class CWinDUDOhausScoutProInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3032;
    static constexpr int kHelpTopic = 94;

    CWinDUDOhausScoutProInterfaceDlg();
    ~CWinDUDOhausScoutProInterfaceDlg() override;

    // The window belongs to a ZIVAOhausScoutProSource: asserted.
    void InitDUDControls() override;
    // The name and value lines; the site button is offered while nothing
    // collects; the version line.
    void UpdateControls() override;
    void OnHelp() override;

protected:
    bool OnInitDialog() override;
};
