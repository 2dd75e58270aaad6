// The application-error dialog: the message and its details in one text, OK,
// and a button that opens the error report. OK always closes it; it has no
// help.
#pragma once

#include "GXPlatformDlg.h"

struct SGAppErrorDlgOptions;

class GAppErrorDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2899,
        kTextID = 1388,
        kReportButtonID = 1423
    };

    GAppErrorDlg() = default;
    ~GAppErrorDlg() override;

    // The record is borrowed for the run.
    void Initialize(GXPlatformWindow* window, const SGAppErrorDlgOptions* options);
    bool OnOK() override { return true; }
    // Opens the record's report address.
    void OnSendReport();

private:
    const SGAppErrorDlgOptions* mOptions = nullptr;
};
