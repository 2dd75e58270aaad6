// The mini gas chromatograph's interface window: the set-up message, the
// version, the instrument's picture and Help. The model fills the texts.
#pragma once

#include "CWinDUDInterfaceDlg.h"

class ZIVAMiniGCInterface;

class CWinDUDMiniGCInterfaceDlg : public CWinDUDInterfaceDlg
{
public:
    static constexpr int kTemplateID = 3031;
    // The picture static carries its bitmap's number.
    static constexpr int kPictureID = 1095;

    CWinDUDMiniGCInterfaceDlg();
    ~CWinDUDMiniGCInterfaceDlg() override;

    // The model, asserted to be the mini GC's; null when it is not.
    ZIVAMiniGCInterface* GetMiniGCInterface() const;
    // The model opens the instrument's help page.
    void OnHelp() override;

protected:
    bool OnInitDialog() override;
};
