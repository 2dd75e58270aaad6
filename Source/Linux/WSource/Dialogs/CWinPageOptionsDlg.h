// The window of the "Page Options" dialog (template 2996).
#pragma once

#include "CWinPageDlgBase.h"
#include "GPageOptionsDlg.h"

struct SPageInfo;

class CWinPageOptionsDlg : public CWinPageDlgBase<GPageOptionsDlg, SPageInfo>
{
public:
    // The record is borrowed. The fuller layout is there for its logic's sake:
    // no factory asks for it.
    explicit CWinPageOptionsDlg(SPageInfo* options, int templateID = GPageOptionsDlg::kTemplateID);
    ~CWinPageOptionsDlg() override = default;
};
