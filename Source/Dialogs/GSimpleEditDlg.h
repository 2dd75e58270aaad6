// The one-line entry dialog: a line of text under the caller's title.
#pragma once

#include "GXPlatformDlg.h"

struct SSimpleEditDlgData;

class GSimpleEditDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3047,
        kEditID = 2608
    };

    GSimpleEditDlg() = default;
    ~GSimpleEditDlg() override = default;

    // The record is borrowed for the run.
    void Initialize(GXPlatformWindow* window, SSimpleEditDlgData* data);
    // The typed line goes into the record.
    bool OnOK() override;

private:
    SSimpleEditDlgData* mData = nullptr;
};
