#include "GCalibrateStoragePanel.h"

#include "GApplicationBrain.h"
#include "GBurnSmartSensorDlg.h"
#include "GCalibrateDlg.h"
#include "GDialogs.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SBurnSmartSensorDlgData.h"
#include "SCalibrateDlgData.h"
#include "SSelectNamesDlgData.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr int kHighestPage = ZIVASensor::kDDSHighestPage;
constexpr int kDefaultPage = ZIVASensor::kDDSActivePage;
constexpr int kFirstPage = ZIVASensor::kDDSFirstPage;
constexpr int kPageSize = ZIVASensor::kDDSPageSize;
constexpr int kUnitsInPage = 12;
constexpr int kSmartStorage = 1;
constexpr int kCatalogueStorage = 2;

unsigned char* PageAt(unsigned char* image, int page)
{
    return image + kFirstPage + kPageSize * page;
}

// The memory's floats are little-endian IEEE singles, whatever the host.
void PutFloat(unsigned char* at, double value)
{
    const auto single = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}
} // namespace

int GCalibrateStoragePanel::GetPageCount(const unsigned char* image)
{
    const int count = image[kHighestPage] + 1;
    return count > GBurnSmartSensorDlg::kMaxPages ? 0 : count;
}

std::wstring GCalibrateStoragePanel::GetPageUnits(const unsigned char* image, int page)
{
    return ZIVASensor::CopyUnitsFromDDSField(image + kFirstPage + kPageSize * page + kUnitsInPage,
                                             kPageUnitsSize);
}

void GCalibrateStoragePanel::Initialize(GXPlatformWindow* page, SCalibrateDlgData* data)
{
    mPlatformDialog = page;
    mData = data;
}

void GCalibrateStoragePanel::SetControls()
{
    if (!mData || !mData->sensor)
        return;
    const ZIVASensor* sensor = mData->sensor;
    GDialogs::OSSetControlText(mPlatformDialog, kNameID, sensor->GetPrependedName(true, false));
    GCalibrateDlg::FillCalibrationList(mPlatformDialog, kCalibrationComboID, mData);
    GDialogs::OSSetControlText(
        mPlatformDialog, kInfoID,
        GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_INFO"),
                               GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORAGE_OKAY_DONE_SUB"),
                               GTextUtils::GetStringByKey(L"ZUZI_DONE_REPLACEMENT")));
    const bool smart = sensor->IsDDSMemoryValid();
    for (const int id : {kWriteCalibrationID, kDefaultPageID, kDefaultPageLabelID})
        GDialogs::OSShowControl(mPlatformDialog, id, smart);
    ChangeStorage(mData->storageKind);
    UpdatePageControls();
}

void GCalibrateStoragePanel::ChangeStorage(int preference)
{
    if (!mData || !mData->sensor)
        return;
    GDialogs::OSSetControlText(mPlatformDialog, kOnSensorID,
                               GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORE_ONSENSOR"));
    GDialogs::OSSetControlText(mPlatformDialog, kLocalID,
                               GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORE_LOCAL"));
    GDialogs::OSSetControlText(mPlatformDialog, kFileID,
                               GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_STORE_FILE"));
    const SSensorRecord& record = mData->sensor->GetSensorMapRecord();
    EnableStorageChoices(record.dds || record.unknown);
    // A sensor made before any preference was kept has none: no radio is
    // checked until the user picks one.
    if (preference >= 1 && preference <= 3)
        SetStoragePreference(preference);
    else
        GUtils::Trace(L"No retrieval preference " + GTextUtils::ConvertIntToString(preference), __FILE__,
                      "GCalibrateStoragePanel::ChangeStorage", __LINE__);
    UpdatePageControls();
}

void GCalibrateStoragePanel::EnableStorageChoices(bool allowed)
{
    GDialogs::OSEnableControl(mPlatformDialog, kOnSensorID, allowed);
    ZIVABrain* controller = GetDUDBrain(false);
    const ZIVASource* source = controller && mData && mData->sensor
                                   ? controller->GetSourceByID(mData->sensor->GetSourceID(), false)
                                   : nullptr;
    const bool writable = allowed && source && source->IsDeviceOpen();
    GDialogs::OSEnableControl(mPlatformDialog, kWriteCalibrationID, writable);
    GDialogs::OSEnableControl(mPlatformDialog, kFactoryDefaultsID, writable);
    UpdatePageControls();
}

void GCalibrateStoragePanel::SetStoragePreference(int preference)
{
    if (!mData || !mData->sensor)
        return;
    GDialogs::OSSetButtonChecked(mPlatformDialog, kOnSensorID, preference == 1);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kLocalID, preference == 2);
    GDialogs::OSSetButtonChecked(mPlatformDialog, kFileID, preference == 3);
    if (preference != mData->sensor->GetRequestedStorageKind())
    {
        mData->storageChanged = true;
        mData->storageKind = preference;
    }
    UpdatePageControls();
}

void GCalibrateStoragePanel::OnChangeCalibration()
{
    GCalibrateDlg::ChooseCalibration(mPlatformDialog, kCalibrationComboID, mData);
}

void GCalibrateStoragePanel::UpdatePageControls()
{
    if (!mData || !mData->sensor)
        return;
    GDialogs::OSShowControl(
        mPlatformDialog, kInfoID,
        std::memcmp(mData->memoryImage, mData->sensor->GetDDSHostImage(), sizeof mData->memoryImage) != 0);
    std::vector<std::wstring> texts;
    const int pages = GetPageCount(mData->memoryImage);
    for (int page = 0; page < pages; ++page)
        texts.push_back(GBurnSmartSensorDlg::PageText(
            page, GTextUtils::Parenthesize(GetPageUnits(mData->memoryImage, page))));
    GDialogs::OSSetListContents(mPlatformDialog, kDefaultPageID, texts, std::wstring(),
                                mData->memoryImage[kDefaultPage], true);
}

void GCalibrateStoragePanel::OnDefaultPageChanged()
{
    if (!mData)
        return;
    int selection = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kDefaultPageID, &selection, true);
    if (selection < 0)
        return;
    mData->memoryImage[kDefaultPage] = static_cast<unsigned char>(selection & 0xFF);
    UpdatePageControls();
}

void GCalibrateStoragePanel::RebuildCalibrations(int page, bool fromSmartMemory, bool fromCatalogue)
{
    if (!mData || !mData->sensor)
        return;
    const std::wstring idName = mData->sensor->GetIDName();
    std::vector<SCalibrationRecord> smart;
    std::vector<SCalibrationRecord> catalogue;
    if (fromSmartMemory)
        smart = ZIVASensor::MakeCalibrationsFromDDS(
            idName, mData->memoryImage, mData->memoryImage + kFirstPage, GetPageCount(mData->memoryImage));
    if (fromCatalogue)
        catalogue = ZIVASensor::GetCatalogCalibrations(idName, mData->autoIDValue);

    const SCalibrationRecord* old = GCalibrateDlg::CurrentCalibration(mData);
    const SCalibrationRecord previous = old ? *old : SCalibrationRecord();
    std::vector<SCalibrationRecord> rebuilt;
    int current = -1;
    int smartStart = -1;
    bool sawSmart = false;
    bool sawCatalogue = false;
    for (std::size_t i = 0; i < mData->calibrations.size(); ++i)
    {
        const SCalibrationRecord& entry = mData->calibrations[i];
        if (fromSmartMemory && entry.storageKind == kSmartStorage)
        {
            if (!sawSmart)
            {
                smartStart = static_cast<int>(rebuilt.size());
                rebuilt.insert(rebuilt.end(), smart.begin(), smart.end());
            }
            sawSmart = true;
            continue;
        }
        if (fromCatalogue && entry.storageKind == kCatalogueStorage)
        {
            if (!sawCatalogue)
                rebuilt.insert(rebuilt.end(), catalogue.begin(), catalogue.end());
            sawCatalogue = true;
            continue;
        }
        if (page == -1 && static_cast<int>(i) == mData->chosenPosition)
            current = static_cast<int>(rebuilt.size());
        rebuilt.push_back(entry);
    }
    // A list without an entry of a kind being rebuilt (a memory that had
    // no page in use) gets that kind's entries at its end.
    if (fromSmartMemory && !sawSmart)
    {
        smartStart = static_cast<int>(rebuilt.size());
        rebuilt.insert(rebuilt.end(), smart.begin(), smart.end());
    }
    if (fromCatalogue && !sawCatalogue)
        rebuilt.insert(rebuilt.end(), catalogue.begin(), catalogue.end());
    if (current < 0)
    {
        if (page == -1)
        {
            for (std::size_t i = 0; i < rebuilt.size(); ++i)
                if (rebuilt[i].units == previous.units && rebuilt[i].storageKind == previous.storageKind)
                {
                    current = static_cast<int>(i);
                    break;
                }
        }
        else if (smartStart >= 0 && smartStart + page < static_cast<int>(rebuilt.size()))
            current = smartStart + page;
    }
    if (current < 0 && !rebuilt.empty())
        current = 0;
    mData->calibrations = std::move(rebuilt);
    mData->chosenPosition = current;
    GCalibrateDlg::FillCalibrationList(mPlatformDialog, kCalibrationComboID, mData);
}

void GCalibrateStoragePanel::OnWriteCalibration()
{
    const SCalibrationRecord* current = GCalibrateDlg::CurrentCalibration(mData);
    // No calibration chosen: nothing to write.
    if (!current)
        return;
    const SCalibrationRecord chosen = *current;
    unsigned char* image = mData->memoryImage;
    SBurnSmartSensorDlgData burn;
    burn.units = chosen.units;
    burn.pageCount = GetPageCount(image);
    burn.pageToWrite = burn.pageCount;
    if (burn.pageCount == GBurnSmartSensorDlg::kMaxPages)
    {
        burn.pageToWrite = 2;
        for (const int page : {1, 2})
            if (GetPageUnits(image, page) == chosen.units)
            {
                burn.pageToWrite = page;
                break;
            }
    }
    burn.previousDefaultPage = image[kDefaultPage] < burn.pageCount ? image[kDefaultPage] : burn.pageToWrite;
    burn.defaultPage = burn.previousDefaultPage;
    for (int page = 0; page < burn.pageCount; ++page)
        burn.pageUnits.push_back(GetPageUnits(image, page));
    if (!GDialogs::DoBurnSmartSensorDlg(&burn))
        return;
    // The dialog never writes page 0 nor a page beyond the three.
    if (burn.pageToWrite < 0 || burn.pageToWrite >= GBurnSmartSensorDlg::kMaxPages || burn.pageCount < 1 ||
        burn.pageCount > GBurnSmartSensorDlg::kMaxPages)
        return;

    image[kDefaultPage] = static_cast<unsigned char>(burn.defaultPage & 0xFF);
    unsigned char* page = PageAt(image, burn.pageToWrite);
    // Cut to the field: the next page's bytes are never touched.
    ZIVASensor::CopyUnitsToDDSField(chosen.units, page + kUnitsInPage, kPageUnitsSize);
    const std::vector<double>& k = chosen.coefficients;
    if (!k.empty())
    {
        PutFloat(page, k[0]);
        PutFloat(page + 4, k.size() >= 2 ? k[1] : 0.0);
        PutFloat(page + 8, k.size() >= 3 ? k[2] : 0.0);
    }
    image[kHighestPage] = static_cast<unsigned char>(burn.pageCount - 1);

    if (chosen.storageKind == 0)
    {
        mData->calibrations.erase(mData->calibrations.begin() + mData->chosenPosition);
        mData->chosenPosition = -1;
        RebuildCalibrations(burn.pageToWrite, true, false);
    }
    else
        RebuildCalibrations(-1, true, false);
    UpdatePageControls();
}

void GCalibrateStoragePanel::OnWriteFactoryDefaults()
{
    if (!mData || !mData->sensor)
        return;
    ZIVASensor* sensor = mData->sensor;
    const SSensorRecord& record = sensor->GetSensorMapRecord();
    const int reported = sensor->GetIDValue();
    int newID = sensor->GetAutoID();
    bool proceed = false;
    if (record.numAutoIDs < 2)
        proceed = reported < 1 || reported == newID || ZIVASensor::ConfirmDDSBurnChange(reported, newID);
    else
    {
        SSelectNamesDlgData choose;
        choose.names = record.switchLabels;
        const int position = reported - record.baseAutoID;
        if (reported >= record.baseAutoID && position < record.numAutoIDs)
            choose.preselected = {position};
        choose.allowSeveral = true;
        choose.title = GTextUtils::GetStringByKey(L"ZUZI_PROMPT_FOR_SWITCH_BEFORE_BURN");
        choose.prompt = GTextUtils::GetStringByKey(L"ZUZI_PROMPT_FOR_SWITCH_BEFORE_BURN_INSTRUCT");
        choose.helpTopic = kSwitchHelpTopic;
        if (!GDialogs::DoSelectNamesDlg(&choose) || choose.preselected.empty() ||
            choose.preselected.front() < 0)
        {
            UpdatePageControls();
            return;
        }
        newID = record.baseAutoID + choose.preselected.front();
        if (newID <= 0)
        {
            UpdatePageControls();
            return;
        }
        proceed = true;
        if (sensor->ReidentifySensor())
        {
            const int reread = sensor->GetIDValue();
            if (reread > 0 && reread != newID)
                proceed = ZIVASensor::ConfirmDDSBurnChange(reread, newID);
        }
    }
    if (proceed)
    {
        unsigned char savedPage0[kPageSize];
        std::memcpy(savedPage0, PageAt(mData->memoryImage, 0), sizeof savedPage0);
        unsigned char defaults[ZIVASensor::kDDSImageSize];
        if (ZIVASensorMap::FindSensorBurnRecord(sensor->GetIDName(), newID, defaults))
        {
            std::memcpy(mData->memoryImage, defaults, sizeof defaults);
            // The sensor's own first calibration survives a rewrite of the same kind.
            if (sensor->IsDDSMemoryValid() && mData->autoIDValue == newID)
                std::memcpy(PageAt(mData->memoryImage, 0), savedPage0, sizeof savedPage0);
            mData->autoIDValue = newID;
            RebuildCalibrations(-1, sensor->IsDDSMemoryValid(), true);
            mData->factoryDefaults = true;
        }
        else
            GUtils::MessageBoxW(GTextUtils::ReplaceAll(
                GTextUtils::GetStringByKey(L"ZUZI_MISSING_DEFAULT_SENSORMAP_BURN"),
                GTextUtils::GetStringByKey(L"ZUZI_MISSING_DEFAULT_SENSORMAP_BURN_SUB"), sensor->GetIDName()));
    }
    UpdatePageControls();
}
