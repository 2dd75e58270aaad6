// The window of the "Text Annotation Options" dialog (template 3056).
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GTextAnnotationOptionsDlg.h"

struct SGUITextAnnotationDlgOptions;

class CWinTextAnnotOptionsDlg
    : public CWinObjectOptionsDlg<GTextAnnotationOptionsDlg, SGUITextAnnotationDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinTextAnnotOptionsDlg(SGUITextAnnotationDlgOptions* options);
};
