// The window of the "Movie Options" dialog (template 3003).
#pragma once

#include "CWinSmartDialog.h"
#include "GMovieOptionsDlg.h"

struct SMovieOptions;

class CWinMovieOptionsDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinMovieOptionsDlg(SMovieOptions* options);
    ~CWinMovieOptionsDlg() override = default;

    bool OnInitDialog() override;
    void OnOK();
    void OnHelp() override;

    GMovieOptionsDlg& GetLogic() { return mLogic; }

private:
    GMovieOptionsDlg mLogic;
    SMovieOptions* mOptions;
};
