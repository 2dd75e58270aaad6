// The window of the font-and-colour dialog (templates 2894 to 2896 by layout
// kind): it forwards the controls' user actions to its portable logic. The
// size list also takes a typed size. No Help button.
#pragma once

#include "CWinHelperOptionsDlgBase.h"
#include "GAppearanceDlg.h"

class CWinAppearanceDlg : public CWinHelperOptionsDlgBase<GAppearanceDlg, SAppearanceDlgOptions>
{
public:
    // The record is borrowed.
    CWinAppearanceDlg(int templateID, SAppearanceDlgOptions* options, QWidget* parent);
    ~CWinAppearanceDlg() override = default;

    void OnHelp() override {}
};
