// The window of the "Add Page" dialog (template 2885).
#pragma once

#include "CWinPageDlgBase.h"
#include "GAddNewPageDlg.h"

struct SAddNewPageDlgOptions;

class CWinAddNewPageDlg : public CWinPageDlgBase<GAddNewPageDlg, SAddNewPageDlgOptions>
{
public:
    // The record is borrowed. The fuller layout is there for its logic's sake:
    // no factory asks for it.
    explicit CWinAddNewPageDlg(SAddNewPageDlgOptions* options, int templateID = GAddNewPageDlg::kTemplateID);
    ~CWinAddNewPageDlg() override = default;
};
