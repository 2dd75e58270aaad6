// The full-spectrum page of the collection settings: after how many
// spectra the latest run is stored.
#pragma once

#include "GXPlatformDlg.h"

class GCollectionRecord;

class GDataCollectFullSpectrumPanel : public GXPlatformDlg
{
public:
    enum : int
    {
        kModeComboID = 2353,
        kStoreEveryID = 2001,
        kInformationID = 2000
    };
    // The largest count the record holds.
    static constexpr double kMaxStoreLatest = 4294967295.0;

    GDataCollectFullSpectrumPanel() = default;
    ~GDataCollectFullSpectrumPanel() override = default;

    void Initialize(GXPlatformWindow* page, GCollectionRecord* record);
    void SetControls() override;
    // The whole part of the number typed; a text that is no number, or a
    // number below 1 or beyond what the record holds, keeps the count.
    void GetControls() override;

private:
    GCollectionRecord* mRecord = nullptr;
};
