// The question that logged data was found on a device: Yes retrieves it
// now, No does not, and Cancel, offered only where the record allows it,
// leaves it on the device. The answer is in the record.
#pragma once

#include "GXPlatformDlg.h"

struct SRemoteDataDetectedDlgData;

class GRemoteDataDetectedDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3007,
        kDescriptionID = 2462,
        kNoID = 2463,
        kYesID = 2464,
        kCancelID = 2,
        kHelpTopic = 85
    };

    GRemoteDataDetectedDlg() = default;
    ~GRemoteDataDetectedDlg() override = default;

    // Both are borrowed.
    void Initialize(GXPlatformWindow* window, SRemoteDataDetectedDlgData* data);
    void OnHelp() override;
    // The dialog's cancel: the answer is Cancel (2).
    void OnCancel() override;

private:
    SRemoteDataDetectedDlgData* mData = nullptr;
};
