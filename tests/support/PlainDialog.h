// A concrete dialog of the dialog base for tests: it counts the presses of
// its Help button and its line-scroll steps.
#pragma once

#include "CWinSmartDialog.h"

#include <vector>

class PlainDialog : public CWinSmartDialog
{
public:
    PlainDialog(int templateID, QWidget* parent, bool noPause) : CWinSmartDialog(templateID, parent, noPause) {}
    void OnHelp() override { ++mHelpCalls; }
    void OnVScroll(int code, int, QScrollBar*) override { mScrolls.push_back(code); }
    using CWinSmartDialog::OnInitDialog;

    int mHelpCalls = 0;
    // The scroll codes, in order.
    std::vector<int> mScrolls;
};
