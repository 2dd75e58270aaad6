// The windows of the animated display's dialogs: "Animated Display Options"
// (template 2890), "Animate the Point" (2892) and "Define a Vector" (2891),
// whose preview draws the vector as it is being edited.
#pragma once

#include "CWinObjectOptionsDlg.h"
#include "GAnimatedMeterOptionsDlg.h"
#include "GAnimatedPointDlg.h"
#include "GAnimatedVectorDlg.h"

struct SGUIAnimatedMeterDlgOptions;

class CWinAnimatedMeterOptionsDlg
    : public CWinObjectOptionsDlg<GAnimatedMeterOptionsDlg, SGUIAnimatedMeterDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinAnimatedMeterOptionsDlg(SGUIAnimatedMeterDlgOptions* options);
};

class CWinAnimatedPointDlg : public CWinObjectOptionsDlg<GAnimatedPointDlg, SGUIAnimatedMeterDlgOptions>
{
public:
    // The record is borrowed.
    explicit CWinAnimatedPointDlg(SGUIAnimatedMeterDlgOptions* options);
};

class CWinAnimatedVectorDlg : public CWinObjectOptionsDlg<GAnimatedVectorDlg, SGUIAnimatedMeterDlgOptions>
{
public:
    // The record is borrowed; vector 1 to 3.
    CWinAnimatedVectorDlg(SGUIAnimatedMeterDlgOptions* options, int vector);

    bool OnInitDialog() override;
    // The preview of the vector (an owner-drawn area under the fields).
    QWidget* GetPreview() const { return mPreview; }

private:
    // The handler, then the preview repaints.
    void Route(void (GAnimatedVectorDlg::*handler)());

    int mVector;
    QWidget* mPreview = nullptr;
};
