#include "GDataCollectFullSpectrumPanel.h"

#include "GCollectionRecord.h"
#include "GDataCollectionDialog.h"
#include "GDialogs.h"
#include "GTextUtils.h"

#include <cmath>

void GDataCollectFullSpectrumPanel::Initialize(GXPlatformWindow* page, GCollectionRecord* record)
{
    mPlatformDialog = page;
    mRecord = record;
    SetControls();
}

void GDataCollectFullSpectrumPanel::SetControls()
{
    if (!mRecord)
        return;
    GDataCollectionDialog::FillModeCombo(mPlatformDialog, kModeComboID, GCollectionRecord::kFullSpectrum);
    GDialogs::OSSetControlText(mPlatformDialog, kStoreEveryID,
                               GTextUtils::ConvertIntToString(static_cast<int>(mRecord->GetStoreLatestMax())));
    GDialogs::OSSetControlText(mPlatformDialog, kInformationID,
                               GDataCollectionDialog::GetHandlerWarnings(*mRecord, GCollectionRecord::kFullSpectrum));
}

void GDataCollectFullSpectrumPanel::GetControls()
{
    if (!mRecord)
        return;
    std::wstring text;
    if (!GDialogs::OSGetControlText(mPlatformDialog, kStoreEveryID, &text))
        return;
    const double count = std::trunc(GTextUtils::ConvertStringToNumber(text));
    if (std::isfinite(count) && count >= 1.0 && count <= kMaxStoreLatest)
        mRecord->SetStoreLatestMax(static_cast<std::uint32_t>(count));
}
