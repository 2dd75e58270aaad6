// The question before a new collection would overwrite the latest data:
// store the latest run first, erase it, or append to it. The window's
// buttons write the choice; the logic only offers the append where allowed.
#pragma once

#include "GXPlatformDlg.h"

struct SCollectWarning;

class GCollectWarningDlg : public GXPlatformDlg
{
public:
    enum : int
    {
        kTemplateID = 2915,
        kAppendID = 1500,
        kEraseID = 1501,
        kStoreID = 1502
    };

    GCollectWarningDlg() = default;
    ~GCollectWarningDlg() override = default;

    // Both are borrowed.
    void Initialize(GXPlatformWindow* window, SCollectWarning* warning);
    SCollectWarning* GetWarning() const { return mWarning; }

private:
    SCollectWarning* mWarning = nullptr;
};
