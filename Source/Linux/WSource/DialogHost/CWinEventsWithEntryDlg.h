// The window of the events-with-entry prompt (template 2946): the labels
// and units draw themselves as smart statics, the labels right-aligned.
#pragma once

#include "CWinSmartDialog.h"
#include "GEventsWithEntryDlg.h"

struct SEventsWithEntryDlgData;

class CWinEventsWithEntryDlg : public CWinSmartDialog
{
public:
    // The record is borrowed.
    explicit CWinEventsWithEntryDlg(SEventsWithEntryDlgData* data);
    ~CWinEventsWithEntryDlg() override = default;

    void OnHelp() override { mLogic.OnHelp(); }
    bool OnInitDialog() override;
    void OnOK();

private:
    GEventsWithEntryDlg mLogic;
    SEventsWithEntryDlgData* mData;
};
