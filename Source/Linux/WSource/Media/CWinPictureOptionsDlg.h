// The window of the "Picture Options" dialog (template 3004).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GPictureOptionsDlg.h"

struct SPictureOptions;

class CWinPictureOptionsDlg : public CWinObjectOptionsDlg<GPictureOptionsDlg, SPictureOptions>
{
public:
    // The record is borrowed.
    explicit CWinPictureOptionsDlg(SPictureOptions* options);
};
