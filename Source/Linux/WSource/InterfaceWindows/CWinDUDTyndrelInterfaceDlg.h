// The Tyndrel motion detector's interface window: its one sensor site (the
// site button on channel 1 and the value line drawn by the window) with the
// sensor's name and value, the version line, Identify and Help.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class CWinDUDTyndrelInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3024;
    static constexpr int kHelpTopic = 93;

    CWinDUDTyndrelInterfaceDlg();
    ~CWinDUDTyndrelInterfaceDlg() override;

    // The window belongs to a ZIVATyndrelSource (asserted); its site button
    // takes the source.
    void InitDUDControls() override;
    // The sensor's name (with its range in parentheses when it has one) and,
    // while live readouts run, its value with units; the site button and
    // Identify offered while nothing collects (Identify also needs a port);
    // the version line.
    void UpdateControls() override;
    void OnHelp() override;

protected:
    bool OnInitDialog() override;
};
