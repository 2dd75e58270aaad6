// The prompt for the master probe's serial number of the temperature-probe
// calibration tool: one edit field holding the current number.
#pragma once

#include "CWinSmartDialog.h"

#include <string>

class CWinEditSerialNumberDlg : public CWinSmartDialog
{
public:
    static constexpr int kTemplateID = 2939;
    static constexpr int kEditID = 1933;

    CWinEditSerialNumberDlg(QWidget* parent, const std::wstring& serialNumber);

    bool OnInitDialog() override;
    void OnHelp() override {}
    // Reads the field back and ends with OK.
    void OnOK();
    // The number as it was when the prompt closed with OK.
    const std::wstring& GetSerialNumber() const { return mSerialNumber; }

protected:
    void accept() override { OnOK(); }

private:
    std::wstring mSerialNumber;
};
