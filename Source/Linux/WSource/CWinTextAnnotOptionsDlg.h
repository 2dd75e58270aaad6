// The window of the "Text Annotation Options" dialog (template 3056).
#pragma once

#include "CWinSmartDialog.h"
#include "GTextAnnotationOptionsDlg.h"

struct SGUITextAnnotationDlgOptions;

class CWinTextAnnotOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinTextAnnotOptionsDlg(SGUITextAnnotationDlgOptions* options);
    ~CWinTextAnnotOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GTextAnnotationOptionsDlg& GetLogic() { return mLogic; }

private:
    GTextAnnotationOptionsDlg mLogic;
    SGUITextAnnotationDlgOptions* mOptions;
};
