// ZIVASensor: the 128-byte smart-sensor memory (checksum, host and device
// forms, lot code, reading, writing back and applying it), the confirmations
// asked before a sensor's memory is overwritten, and the information texts
// built from the catalogue and the memory.
#include "ZIVASensor.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GProgressMonitor.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVACommon.h"
#include "ZIVASensorMap.h"
#include "ZIVASource.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>

namespace
{
constexpr int kImageSize = ZIVASensor::kDDSImageSize;
constexpr int kLongName = 8;
constexpr int kLongNameSize = 20;
constexpr int kShortName = 28;
constexpr int kShortNameSize = 12;
constexpr int kUnitsInPage = 12;
constexpr int kUnitsSize = 7;

// Multi-byte fields are little-endian in the memory; reading them byte by
// byte gives the same value on every host.
unsigned Unsigned16At(const unsigned char* image, int at)
{
    return static_cast<unsigned>(image[at]) | static_cast<unsigned>(image[at + 1]) << 8;
}

unsigned Unsigned24At(const unsigned char* image, int at)
{
    return Unsigned16At(image, at) | static_cast<unsigned>(image[at + 2]) << 16;
}

float FloatAt(const unsigned char* image, int at)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(image[at]) |
                               static_cast<std::uint32_t>(image[at + 1]) << 8 |
                               static_cast<std::uint32_t>(image[at + 2]) << 16 |
                               static_cast<std::uint32_t>(image[at + 3]) << 24;
    return std::bit_cast<float>(bits);
}

// A highest-page index above 2 counts as 2.
int HighestPage(const unsigned char* image)
{
    return std::min<int>(image[ZIVASensor::kDDSHighestPage], 2);
}

unsigned char ReverseBits(unsigned char byte)
{
    unsigned char reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1u << bit))
            reversed |= static_cast<unsigned char>(1u << (7 - bit));
    return reversed;
}

std::wstring Hex(unsigned value)
{
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text << std::hex << value;
    return text.str();
}

std::wstring NameAt(const unsigned char* image, int at, int size)
{
    return GTextUtils::ConvertNarrowBufferToString(reinterpret_cast<const char*>(image + at),
                                                   static_cast<unsigned>(size));
}

// The sensor's source; a sensor outlives its source's device (unplugged,
// offline document sensors), so a missing one is traced, not asserted.
ZIVASource* FindSource(int sourceID, const char* function)
{
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASource* source = controller ? controller->GetSourceByID(sourceID, false) : nullptr;
    if (!source)
        GUtils::Trace(L"No source " + GTextUtils::ConvertIntToString(sourceID) + L" for the sensor's memory",
                      __FILE__, function, __LINE__);
    return source;
}

// The entry's long name, with the switch label of the auto-ID when the
// entry stands for several.
std::wstring DescribeSensorType(const SSensorRecord& record, int autoID)
{
    std::wstring text = record.longName;
    if (record.numAutoIDs > 1)
    {
        const long long index = static_cast<long long>(autoID) - record.baseAutoID;
        const std::wstring label = index >= 0 && index < static_cast<long long>(record.switchLabels.size())
                                       ? record.switchLabels[static_cast<std::size_t>(index)]
                                       : std::wstring();
        text += GTextUtils::GetStringByKey(L"ZUZI_SPACE") + GTextUtils::GetStringByKey(L"ZUZI_LPAREN") + label +
                GTextUtils::GetStringByKey(L"ZUZI_RPAREN");
    }
    return text;
}

std::wstring Rounded(double value)
{
    return GTextUtils::ConvertNumberToRoundedString(value, 4);
}
} // namespace

// --- The image ---

unsigned char ZIVASensor::CalculateDDSDataChecksum(const unsigned char* image)
{
    if (!GUtils::Assert(image != nullptr, __FILE__, "ZIVASensor::CalculateDDSDataChecksum", __LINE__))
        return 0;
    unsigned char sum = 0;
    for (int i = 0; i < kDDSChecksum; ++i)
        sum ^= image[i];
    return sum;
}

bool ZIVASensor::VerifyDDSChecksum(const unsigned char* image, bool strict)
{
    if (!image)
        return false;
    const unsigned char sum = CalculateDDSDataChecksum(image);
    const unsigned char stored = image[kDDSChecksum];
    // An erased or stuck memory holds one byte value throughout; its lot code
    // may look valid, but it describes no sensor.
    const bool uniform = std::all_of(image, image + kImageSize, [&](unsigned char b) { return b == image[0]; });
    bool valid = false;
    if (!uniform)
    {
        if (strict)
            valid = stored == sum;
        else
        {
            valid = stored == sum || stored == static_cast<unsigned char>(~sum) || stored == ReverseBits(sum);
            if (!valid)
            {
                const unsigned char year = image[kDDSLotYear];
                const unsigned char week = image[kDDSLotWeek];
                valid = (year >> 4) <= 9 && (year & 0xF) <= 9 && (week >> 4) <= 5 && (week & 0xF) <= 9;
            }
        }
    }
    if (!valid)
        GUtils::Trace(L"DDS CHECKSUM FAILED\nmy checksum value : 0x" + Hex(sum) + L"\nSensors's checksum value : 0x" +
                          Hex(stored) + L"\n",
                      __FILE__, "ZIVASensor::VerifyDDSChecksum", __LINE__);
    return valid;
}

void ZIVASensor::ConvertDDSToHost(unsigned char* host, const unsigned char* device)
{
    if (!host || !device)
        return;
    std::memmove(host, device, kImageSize);
    host[kDDSHighestPage] = static_cast<unsigned char>(HighestPage(host));
}

unsigned char ZIVASensor::ConvertDDSToDevice(unsigned char* device, const unsigned char* host, bool stampLotCode)
{
    if (!device || !host)
        return 0;
    std::memmove(device, host, kImageSize);
    device[kDDSHighestPage] = static_cast<unsigned char>(HighestPage(device));
    if (stampLotCode)
        StampDDSLotCode(&device[kDDSLotWeek], &device[kDDSLotYear]);
    device[kDDSChecksum] = CalculateDDSDataChecksum(device);
    return device[kDDSChecksum];
}

void ZIVASensor::StampDDSLotCode(unsigned char* week, unsigned char* year)
{
    const std::tm today = GTimeUtils::GetLocalTime(GTimeUtils::GetSecondsSince1970());
    const int weekNumber = today.tm_yday / 7 + 1;
    const int yearNumber = (today.tm_year + 1900) % 100;
    auto bcd = [](int value) { return static_cast<unsigned char>((value / 10 % 10) << 4 | value % 10); };
    if (week)
        *week = bcd(weekNumber);
    if (year)
        *year = bcd(yearNumber);
}

bool ZIVASensor::ShouldConvertDDSByteOrder() const
{
    ZIVABrain* controller = GetDUDBrain(false);
    const ZIVASource* source = controller ? controller->GetSourceByID(mSourceID, false) : nullptr;
    const int type = source ? source->GetType() : 0;
    return type < 33 || type > 36;
}

std::wstring ZIVASensor::CopyUnitsFromDDSField(const unsigned char* field, int length)
{
    if (!field || length <= 0)
        return std::wstring();
    int at = field[0] == '(' || field[0] == ' ' ? 1 : 0;
    std::string text;
    for (; at < length && field[at] != 0 && field[at] != ')'; ++at)
        text += static_cast<char>(field[at]);
    if (text.find_first_not_of(' ') == std::string::npos)
        return std::wstring();
    return GTextUtils::ConvertNarrowToWide(text);
}

// --- Reading and writing through the source ---

int ZIVASensor::ReadDDSMemory(bool apply)
{
    ZIVASource* source = FindSource(mSourceID, "ZIVASensor::ReadDDSMemory");
    if (!source)
        return -1;
    unsigned char buffer[kImageSize] = {};
    const int result = source->DUDReadSensorDDSMemoryBlock(mChannelIndex, buffer, -1);
    if (result != 0)
        return result;
    if (!VerifyDDSChecksum(buffer, mSensorMapRecord.strictChecksumRequired))
        return -1;
    mDDSMemoryValid = true;
    std::memcpy(mDDSRawImage, buffer, kImageSize);
    if (ShouldConvertDDSByteOrder())
        ConvertDDSToHost(mDDSHostImage, mDDSRawImage);
    else
        std::memcpy(mDDSHostImage, mDDSRawImage, kImageSize);
    if (apply)
        ApplyDDSMemory(true);
    return 0;
}

int ZIVASensor::WriteDDSMemory(const unsigned char* image)
{
    if (!image)
        return -1;
    ZIVASource* source = FindSource(mSourceID, "ZIVASensor::WriteDDSMemory");
    if (!source)
        return -1;
    // A copied image may carry a stale checksum; written so, the sensor would
    // be refused ever after.
    unsigned char device[kImageSize];
    std::memcpy(device, image, kImageSize);
    device[kDDSChecksum] = CalculateDDSDataChecksum(device);
    const int result = source->DUDWriteSensorDDSMemoryBlock(mChannelIndex, device, nullptr, -1);
    if (result != 0)
    {
        GUtils::Trace(L"Writing the sensor's memory failed: " + GTextUtils::ConvertIntToString(result), __FILE__,
                      "ZIVASensor::WriteDDSMemory", __LINE__);
        return result;
    }
    std::memcpy(mDDSRawImage, device, kImageSize);
    return ReadDDSMemory(true);
}

bool ZIVASensor::ReidentifySensor()
{
    ZIVASource* source = FindSource(mSourceID, "ZIVASensor::ReidentifySensor");
    if (!source || !(mSensorMapRecord.dds || mSensorMapRecord.unknown))
        return false;
    if (!source->IsDeviceOpen() || source->IsCollecting())
        return false;
    return source->QueryChannelForID(mChannelIndex, &mIDValue);
}

// --- Applying an image ---

int ZIVASensor::ApplyDDSMemory(bool keepRun)
{
    if (!mDDSMemoryValid || !ReidentifySensor())
        return -1;
    const unsigned char* image = mDDSHostImage;
    if (mSensorMapRecord.unknown)
    {
        SSensorRecord& record = mSensorMapRecord;
        record.baseAutoID = mIDValue;
        record.numAutoIDs = 1;
        record.columnName = NameAt(image, kLongName, kLongNameSize);
        record.shortNameBase = record.columnName;
        record.shortColumnName = NameAt(image, kShortName, kShortNameSize);
        record.uncertainty = image[40];
        record.averageCurrent = image[42];
        record.delta = FloatAt(image, 48);
        record.maxDelta = FloatAt(image, 44);
        record.numSamples = static_cast<std::int32_t>(Unsigned16At(image, 52));
        record.warmUpTime = Unsigned16At(image, 54);
        record.calibrations.clear();
    }
    const long long offset = static_cast<long long>(mIDValue) - mSensorMapRecord.baseAutoID;
    if (offset < 0 || offset >= mSensorMapRecord.numAutoIDs)
        return -1;

    std::vector<SCalibrationRecord>& list = mSensorMapRecord.calibrations;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const SCalibrationRecord& record) { return record.storageKind == 1; }),
               list.end());
    for (int page = 0; page <= HighestPage(image); ++page)
    {
        SCalibrationRecord record;
        MakeCalibrationFromDDSPage(&record, mSensorMapRecord, image, image + kDDSFirstPage + kDDSPageSize * page,
                                   page);
        list.push_back(record);
    }
    SCalibrationRecord current;
    const bool smartCurrent = GetCurrentCalibrationRecord(&current) && current.storageKind == 1;
    const int page = smartCurrent ? current.ddsIndex : -1;
    if (smartCurrent || mSelectSmartCalibrationWhenRead)
        SelectSmartSensorCalibration(GetCalibrationUnits(), mUsePageUnits, page, keepRun);
    mUsePageUnits = false;
    mSelectSmartCalibrationWhenRead = false;
    return 0;
}

void ZIVASensor::MakeCalibrationFromDDSPage(SCalibrationRecord* out, const SSensorRecord& sensorRecord,
                                            const unsigned char* host, const unsigned char* page, int pageIndex)
{
    if (!out || !host || !page)
        return;
    SCalibrationRecord record;
    record.units = CopyUnitsFromDDSField(page + kUnitsInPage, kUnitsSize);
    record.idName = ZIVACommon::MakeUniqueCalibrationIDName(pageIndex, sensorRecord);
    record.storageKind = 1;
    record.ddsIndex = pageIndex;
    record.equationType = static_cast<signed char>(host[58]);
    record.idValue = host[1];
    record.interfaceOp = host[57];
    record.coefficients = {FloatAt(page, 0), FloatAt(page, 4), FloatAt(page, 8)};

    SCalibrationRecord catalogue;
    if (ZIVACommon::FindCalibrationRecord(sensorRecord, &catalogue, record.idValue, &record.units, -1, 2))
    {
        record.prettyUnits = catalogue.prettyUnits;
        record.userName = catalogue.userName;
        record.yMin = catalogue.yMin;
        record.yMax = catalogue.yMax;
        record.numPlaces = catalogue.numPlaces;
        record.rangeDesc = catalogue.rangeDesc;
        record.columnName = catalogue.columnName;
        record.shortColumnName = catalogue.shortColumnName;
        record.experimentType = catalogue.experimentType;
        record.calcColumns = catalogue.calcColumns;
    }
    else
        FillInCalibrationRecord(sensorRecord, record, nullptr);
    *out = record;
}

void ZIVASensor::SelectSmartSensorCalibration(const std::wstring& units, bool usePageUnits, int page, bool keepRun)
{
    if (!mDDSMemoryValid)
        return;
    const unsigned pages = static_cast<unsigned>(HighestPage(mDDSHostImage)) + 1;
    unsigned chosen = static_cast<unsigned>(page);
    if (chosen >= pages)
        chosen = mDDSHostImage[kDDSActivePage];
    if (chosen >= pages)
        chosen = 0;
    std::wstring wanted = units;
    if (usePageUnits)
        wanted = CopyUnitsFromDDSField(mDDSHostImage + kDDSFirstPage + kDDSPageSize * static_cast<int>(chosen) +
                                           kUnitsInPage,
                                       kUnitsSize);
    SCalibrationRecord found;
    if (ZIVACommon::FindCalibrationRecord(mSensorMapRecord, &found, mIDValue, &wanted, static_cast<int>(chosen), 1))
    {
        const bool update = found.units != GetCalibrationUnits();
        ChangeCalibration(found, update, keepRun);
    }
}

// --- Writing new memory ---

bool ZIVASensor::ConfirmDDSBurnChange(int oldAutoID, int newAutoID)
{
    SSensorRecord oldRecord;
    SSensorRecord newRecord;
    std::wstring question;
    if (ZIVASensorMap::FindSensorRecordByAutoID(oldAutoID, false, &oldRecord) &&
        ZIVASensorMap::FindSensorRecordByAutoID(newAutoID, false, &newRecord) && oldRecord.dds && newRecord.dds)
    {
        question = GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_BURNING_DDS_CHANGE_WARNING"),
                                          GTextUtils::GetStringByKey(L"ZUZI_BURNING_DDS_CHANGE_OLDTYPE_SUB"),
                                          DescribeSensorType(oldRecord, oldAutoID));
        question = GTextUtils::ReplaceAll(question, GTextUtils::GetStringByKey(L"ZUZI_BURNING_DDS_CHANGE_NEWTYPE_SUB"),
                                          DescribeSensorType(newRecord, newAutoID));
    }
    else
        question = GTextUtils::GetStringByKey(L"ZUZI_BURNING_DDS_WARNING");
    // Nobody to ask is no consent: another sensor type's image would
    // overwrite this sensor's memory unseen.
    if (!OSIsUserInterfaceOn())
    {
        GUtils::Trace(L"No user to confirm, answered No for: " + question, __FILE__, "ZIVASensor::ConfirmDDSBurnChange",
                      __LINE__);
        return false;
    }
    return GUtils::YesNo(question);
}

bool ZIVASensor::ConfirmDDSBurn(const unsigned char* host, bool force)
{
    if (!host)
        return false;
    const std::vector<std::wstring> buttons = {GTextUtils::GetStringByKey(L"ZUZI_BURN_WRITE_BUTTON"),
                                               GTextUtils::GetStringByKey(L"ZUZI_CANCEL")};
    const std::wstring title = GTextUtils::GetStringByKey(L"ZUZI_BURN_SENSOR_MEMORY_TITLE");
    ZIVASource* source = FindSource(mSourceID, "ZIVASensor::ConfirmDDSBurn");
    if (!source)
        return false;
    int autoID = -1;
    const bool read = source->QueryChannelForID(mChannelIndex, &autoID);
    if (!read)
        autoID = -1;
    if (read && autoID == host[1])
        return GUtils::CustomButtonsMessageBox(title, GTextUtils::GetStringByKey(L"ZUZI_BURN_SENSOR_MEMORY_WARNING"),
                                               buttons) == 0;
    if (!force)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_CANNOT_BURN"));
        return false;
    }
    const wchar_t* key = autoID > 0 ? L"ZUZI_BURN_DIFFERENT_SENSOR_WARNING" : L"ZUZI_BURN_CORRUPTED_SENSOR_WARNING";
    return GUtils::CustomButtonsMessageBox(title, GTextUtils::GetStringByKey(key), buttons) == 0;
}

int ZIVASensor::SendDDSMemory(const unsigned char* host, bool stampLotCode, bool showProgress)
{
    if (!host)
        return -1;
    std::unique_ptr<GProgressMonitor> progress;
    if (showProgress)
    {
        progress = std::make_unique<GProgressMonitor>(false);
        progress->mHeading = GTextUtils::GetStringByKey(L"ZUZI_BURNING_DDS_PROGRESS_TITLE");
        progress->SetValue(20);
        progress->mDetail = GTextUtils::GetStringByKey(L"ZUZI_BURNING_DDS_SENDINGDATA_STATUS");
        progress->Show();
        progress->Update();
    }
    unsigned char device[kImageSize];
    if (ShouldConvertDDSByteOrder())
        ConvertDDSToDevice(device, host, stampLotCode);
    else
    {
        // These sources take the image as it is, but the sensor still checks
        // the lot code and checksum it is given.
        std::memcpy(device, host, kImageSize);
        if (stampLotCode)
            StampDDSLotCode(&device[kDDSLotWeek], &device[kDDSLotYear]);
        device[kDDSChecksum] = CalculateDDSDataChecksum(device);
    }
    ZIVASource* source = FindSource(mSourceID, "ZIVASensor::SendDDSMemory");
    if (!source)
        return -1;
    return source->DUDWriteSensorDDSMemoryBlock(mChannelIndex, device, progress.get(), -1);
}

void ZIVASensor::SetCalibrationList(const std::vector<SCalibrationRecord>& calibrations)
{
    mSensorMapRecord.calibrations = calibrations;
}

std::vector<SCalibrationRecord> ZIVASensor::MakeCalibrationsFromDDS(const std::wstring& idName,
                                                                    const unsigned char* host,
                                                                    const unsigned char* pages, int pageCount)
{
    std::vector<SCalibrationRecord> calibrations;
    if (!host || !pages)
        return calibrations;
    // A sensor missing from the catalogue still shows its pages, with
    // generic texts.
    SSensorRecord record;
    ZIVASensorMap::FindSensorRecordByName(idName, &record);
    for (int page = 0; page < std::min(pageCount, 3); ++page)
    {
        SCalibrationRecord calibration;
        MakeCalibrationFromDDSPage(&calibration, record, host, pages + kDDSPageSize * page, page);
        calibrations.push_back(calibration);
    }
    return calibrations;
}

std::vector<SCalibrationRecord> ZIVASensor::GetCatalogCalibrations(const std::wstring& idName, int autoID)
{
    std::vector<SCalibrationRecord> calibrations;
    SSensorRecord record;
    if (!ZIVASensorMap::FindSensorRecordByName(idName, &record))
        return calibrations;
    for (const SCalibrationRecord& calibration : record.calibrations)
        if (calibration.storageKind == 2 && (autoID <= 0 || calibration.idValue == autoID))
            calibrations.push_back(calibration);
    return calibrations;
}

// --- Information texts ---

std::wstring ZIVASensor::GetSensorInfoText() const
{
    SSensorRecord catalogue = mSensorMapRecord;
    if (!mSensorMapRecord.unknown)
        ZIVASensorMap::FindSensorRecordByName(GetIDName(), &catalogue);
    const std::wstring notApplicable = GTextUtils::GetStringByKey(L"ZUZI_NOT_APPLICABLE");
    std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_SENSOR_INFO_TEXT");
    auto fill = [&](const wchar_t* key, bool applies, const std::wstring& value,
                    const std::wstring& otherwise) {
        text = GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(key), applies ? value : otherwise);
    };

    std::wstring columnName;
    const GColumn* column =
        mColumnMatches.empty()
            ? nullptr
            : dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(mColumnMatches.front().columnID));
    if (column)
        columnName = column->GetName();
    fill(L"ZUZI_SENSOR_INFO_COLUMN", column != nullptr, columnName, notApplicable);
    fill(L"ZUZI_SENSOR_INFO_AUTOID", mSensorMapRecord.numAutoIDs >= 1,
         GTextUtils::ConvertIntToString(GetAutoID()), notApplicable);

    const double typicalRate = catalogue.delta > 0 ? 1.0 / catalogue.delta : 0.0;
    fill(L"ZUZI_SENSOR_INFO_TYPICAL_RATE", typicalRate != 0, Rounded(typicalRate), notApplicable);
    double shortest = catalogue.maxDelta;
    if (catalogue.idName == L"USB_MD" && shortest < 0.04)
        shortest = 0.04;
    const double maximumRate = shortest > 0 ? 1.0 / shortest : 0.0;
    fill(L"ZUZI_SENSOR_INFO_MAXRATE", typicalRate <= maximumRate, Rounded(maximumRate), notApplicable);
    fill(L"ZUZI_SENSOR_INFO_HARDWARE_UNCERTAINTY", catalogue.uncertainty > 0,
         Rounded(catalogue.uncertainty) + GTextUtils::GetStringByKey(L"ZUZI_SENSOR_INFO_HARDWARE_UNCERTAINTY_UNITS"),
         notApplicable);
    fill(L"ZUZI_SENSOR_INFO_AVE_CUR", catalogue.averageCurrent > 0,
         Rounded(catalogue.averageCurrent) + GTextUtils::GetStringByKey(L"ZUZI_SENSOR_INFO_AVE_CUR_UNITS"),
         notApplicable);

    const unsigned char* image = mDDSHostImage;
    const bool smart = mDDSMemoryValid;
    fill(L"ZUZI_SENSOR_INFO_SERIAL_NUMBER", smart,
         GTextUtils::ConvertUnsignedToString(Unsigned24At(image, 2)), notApplicable);
    fill(L"ZUZI_SENSOR_INFO_LOT_CODE_WW", smart, GTextUtils::ConvertBCDByteToString(image[kDDSLotWeek]),
         notApplicable);
    fill(L"ZUZI_SENSOR_INFO_LOT_CODE_YY", smart, GTextUtils::ConvertBCDByteToString(image[kDDSLotYear]),
         GTextUtils::GetStringByKey(L"ZUZI_BLANK"));
    fill(L"ZUZI_SENSOR_INFO_MF_ID", smart, GTextUtils::ConvertIntToString(image[7]), notApplicable);
    return text;
}

std::wstring ZIVASensor::GetSmartSensorParameterText() const
{
    if (!mDDSMemoryValid)
        return std::wstring();
    const unsigned char* image = mDDSHostImage;
    std::wostringstream text;
    text.imbue(std::locale::classic());
    auto line = [&](const wchar_t* key, auto value) {
        text << GTextUtils::GetStringByKey(key) << value << L"\n";
    };
    auto byte = [&](int at) { return static_cast<unsigned>(image[at]); };
    line(L"ZUZI_SMART_SENSOR_PARM_DDS_MEMORY_MAP_VERSION", byte(0));
    line(L"ZUZI_SMART_SENSOR_PARM_PRODUCT_ID", byte(1));
    line(L"ZUZI_SMART_SENSOR_PARM_SERIAL_NUM", Unsigned24At(image, 2));
    line(L"ZUZI_SMART_SENSOR_PARM_LOT_CODE", GTextUtils::ConvertBCDByteToString(image[kDDSLotWeek]) +
                                                 GTextUtils::GetStringByKey(L"ZUZI_SPACE") +
                                                 GTextUtils::ConvertBCDByteToString(image[kDDSLotYear]));
    line(L"ZUZI_SMART_SENSOR_PARM_MFR_ID", byte(7));
    line(L"ZUZI_SMART_SENSOR_PARM_LONG_NAME", NameAt(image, kLongName, kLongNameSize));
    line(L"ZUZI_SMART_SENSOR_PARM_SHORT_NAME", NameAt(image, kShortName, kShortNameSize));
    line(L"ZUZI_SMART_SENSOR_PARM_UNCERTAINTY", byte(40));
    line(L"ZUZI_SMART_SENSOR_PARM_NUM_SIG_FIGS", byte(41) >> 4);
    line(L"ZUZI_SMART_SENSOR_PARM_PRECISION", byte(41) & 0xF);
    line(L"ZUZI_SMART_SENSOR_PARM_AVERAGE_CURRENT", byte(42));
    line(L"ZUZI_SMART_SENSOR_PARM_AVERAGING", byte(43));
    line(L"ZUZI_SMART_SENSOR_PARM_MIN_SAMPLE_PERIOD", FloatAt(image, 44));
    line(L"ZUZI_SMART_SENSOR_PARM_TYPICAL_SAMPLE_PERIOD", FloatAt(image, 48));
    line(L"ZUZI_SMART_SENSOR_PARM_NUM_SAMPLES", Unsigned16At(image, 52));
    line(L"ZUZI_SMART_SENSOR_PARM_WARM_UP_TIME", Unsigned16At(image, 54));
    line(L"ZUZI_SMART_SENSOR_PARM_EXPERIMENT_TYPE", byte(56));
    line(L"ZUZI_SMART_SENSOR_PARM_INTERFACE_OP", byte(57));
    line(L"ZUZI_SMART_SENSOR_PARM_EQUATION_TYPE", static_cast<int>(static_cast<signed char>(image[58])));
    line(L"ZUZI_SMART_SENSOR_PARM_Y_MINIMUM", FloatAt(image, 59));
    line(L"ZUZI_SMART_SENSOR_PARM_Y_MAXIMUM", FloatAt(image, 63));
    line(L"ZUZI_SMART_SENSOR_PARM_NUM_TICKS", byte(67));
    line(L"ZUZI_SMART_SENSOR_PARM_NUM_VALID_CALIB_PAGES", byte(kDDSHighestPage) + 1);
    line(L"ZUZI_SMART_SENSOR_PARM_ACTIVE_CALIB_PAGE_INDEX", byte(kDDSActivePage));
    text << L"\n";
    for (int page = 0; page <= HighestPage(image); ++page)
    {
        const unsigned char* at = image + kDDSFirstPage + kDDSPageSize * page;
        text << GTextUtils::GetStringByKey(L"ZUZI_SMART_SENSOR_PARM_CALIB_LABEL") << page
             << GTextUtils::GetStringByKey(L"ZUZI_SMART_SENSOR_PARM_CALIB_K0") << FloatAt(at, 0)
             << GTextUtils::GetStringByKey(L"ZUZI_SMART_SENSOR_PARM_CALIB_K1") << FloatAt(at, 4)
             << GTextUtils::GetStringByKey(L"ZUZI_SMART_SENSOR_PARM_CALIB_K2") << FloatAt(at, 8)
             << GTextUtils::GetStringByKey(L"ZUZI_SMART_SENSOR_PARM_CALIB_UNITS")
             << NameAt(at, kUnitsInPage, kUnitsSize) << L"\n";
    }
    return text.str();
}

std::wstring ZIVASensor::GetColumnNameWithRange() const
{
    const std::wstring range = GetCalibrationRangeDesc();
    const std::wstring name = GetLongName();
    if (range.empty())
        return name;
    std::wstring text = GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_SENSOR_NAME_WITH_RANGE"),
                                               GTextUtils::GetStringByKey(L"ZUZI_SENSOR_NAME_WITH_RANGE_SENSOR_SUB"),
                                               name);
    return GTextUtils::ReplaceAll(text, GTextUtils::GetStringByKey(L"ZUZI_SENSOR_NAME_WITH_RANGE_RANGE_SUB"), range);
}
