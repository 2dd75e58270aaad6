// What the one-value prompts share: the value edit, read with the user's
// decimal point (anything else is no number), written into the record at
// every keystroke, and OK offered only while the value is acceptable.
#pragma once

#include "GXPlatformDlg.h"

struct SSetValueDlgData;

class GSetValueDlg : public GXPlatformDlg
{
public:
    static constexpr int kOKID = 1;

    ~GSetValueDlg() override = default;

    // The user changed the value: it goes into the record at once, and OK
    // follows whether it may be taken.
    void OnValueChanged();

protected:
    GSetValueDlg(int valueID, int helpTopic) : mValueID(valueID), mHelpTopic(helpTopic) {}

    // Stores both; the edit gets the record's value.
    void InitializeValue(GXPlatformWindow* window, SSetValueDlgData* data);
    // The edit's number, NaN for anything else.
    double ReadValue() const;
    // The value handler's test; OnOK may add its own.
    virtual bool IsAcceptable(double value) const;

public:
    void OnHelp() override;

protected:
    SSetValueDlgData* mData = nullptr;
    int mValueID;
    int mHelpTopic;
};
