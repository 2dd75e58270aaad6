// The choices before logged data is retrieved: into the current session or
// a previously saved file, whether the device keeps the data (offered only
// with a label), and the sensors of the logging devices left out of the
// set-up (always, without asking).
#pragma once

#include "GXPlatformDlg.h"

#include <vector>

struct SRemoteRetrieveDlgData;

class GRemoteRetrieveDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 3008,
        kCurrentSessionID = 2473,
        kSavedFileID = 2479,
        kOpenFileID = 2477,
        kMakeAvailableID = 2476,
        kDisableSensorsID = 2474,
        kHelpTopic = 86
    };

    GRemoteRetrieveDlg() = default;
    ~GRemoteRetrieveDlg() override = default;

    // Both are borrowed.
    void Initialize(GXPlatformWindow* window, SRemoteRetrieveDlgData* data);
    bool OnOK() override;
    void OnHelp() override;
    // A destination button was clicked.
    void OnRadio(int controlID);

    const std::vector<int>& GetRadioGroup() const { return mRadioGroup; }

private:
    std::vector<int> mRadioGroup;
    SRemoteRetrieveDlgData* mData = nullptr;
};
