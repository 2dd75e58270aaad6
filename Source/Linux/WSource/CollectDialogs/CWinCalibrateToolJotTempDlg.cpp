/*
 * Calibrates temperature probes against one master probe, recognised by its serial number.
 * RefreshDeviceList sorts the online sources into the master and the rows to calibrate, and
 * OnCalibrate then copies the master's sensor memory to the rows, waits for steady readings, fits
 * an offset for the rows still good, writes it and measures again. The steps hand results to one
 * another through the status, failed, current and previous fields of the rows and of mMaster, so
 * their order matters; UpdateDisplay turns the same fields into text and marks. The waits run a
 * local event loop, and mBusy keeps the dialog from closing meanwhile.
 */
#include "CWinCalibrateToolJotTempDlg.h"

#include "CWinEditSerialNumberDlg.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GWrenBaseDevice.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"
#include "ZIVAWrenBaseSource.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QTimer>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr int kStepMessageID = 2686;
constexpr int kMasterSerialID = 1894;
constexpr int kMasterTemperatureID = 2660;
constexpr int kMasterStatusID = 2661;
constexpr int kMasterMarkID = 2631;
constexpr int kMaxDeltaID = 2642;
constexpr int kResetID = 1432;
constexpr int kCalibrateID = 1424;
constexpr int kNewMasterID = 1435;
// The four bases from here are the controls of the first table row; row r uses base + r. Row 2 has
// its serial number in 2652 and its status in 2672, so the template must number each group
// consecutively.
constexpr int kFirstSerialID = 2650;
constexpr int kFirstTemperatureID = 2688;
constexpr int kFirstStatusID = 2670;
constexpr int kFirstMarkID = 2678;
// Normal, pressed, focused, disabled.
constexpr int kResetPictures[4] = {1015, 1014, 1015, 1013};
constexpr int kCalibratePictures[4] = {1018, 1017, 1018, 1016};

constexpr const wchar_t* kMasterPreference = L"MasterSerialNumberKey";
constexpr unsigned kAfterSetupMs = 1001;
constexpr int kProbeChannel = 1;
constexpr int kWaitCursor = 49;
constexpr int kNormalCursor = 0;
// Command 24 starts a probe measuring; the live-readout period paces it.
constexpr int kStartMeasurements = 24;
constexpr int kCommandMs = 1000;

// Offsets into the smart-sensor image (floats least significant byte first).
constexpr int kSensorNumber = 1;
// Byte positions of four-byte floats. Each page holds the coefficients of one line, value = K0 +
// K1 * raw, with K1 stored directly after K0.
constexpr int kDisplayMinimum = 59;
constexpr int kDisplayMaximum = 63;
constexpr int kPage1K0 = 70;
constexpr int kPage1K1 = 74;
constexpr int kPage2K0 = 89;
constexpr int kPage2K1 = 93;
constexpr int kPage3K0 = 108;

// Null while the application has no brain or the brain has no controller, so callers test the
// result before using it.
ZIVABrain* Controller()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}

double SettingNumber(const wchar_t* key)
{
    return GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByKey(key));
}

// Assembles the bits by shifting, so the result does not depend on the host's byte order or on
// alignment. Bytes 00 00 80 3F give 0x3F800000, which is 1.0.
float GetFloat(const unsigned char* image, int at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(image[at + i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

// The value is narrowed to float before its bits are taken; the image has room for four bytes, not
// eight.
void PutFloat(unsigned char* image, int at, double value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<unsigned char>(bits >> (8 * i));
}

QPixmap Picture(const std::wstring& name)
{
    return QPixmap(QString::fromStdWString(GUtils::OSGetSupportFolder() + L"Bitmaps/" + name + L".png"));
}
} // namespace

CWinCalibrateToolJotTempDlg::CWinCalibrateToolJotTempDlg(QWidget* parent)
    : CWinSmartDialog(kTemplateID, parent, false)
{
    std::wstring stored;
    if (GApplicationBrain* brain = GetAppBrain())
        if (GPreferences* preferences = brain->GetPreferences())
            preferences->ReadPreference(kMasterPreference, &stored, GPreferences::kStringType, nullptr);
    // A serial number saved by OnNewMasterSerial wins; the string table's default serves until one
    // has been stored.
    mMasterSerialNumber = stored.empty() ? GTextUtils::GetStringByKey(L"ZUZI_MASTER_SERIAL_STRING") : stored;
    mMaxDelta = SettingNumber(L"ZUZI_CALIBRATETOOL_MAX_DELTA_TEMP");
    mDisplayMinimum = static_cast<float>(SettingNumber(L"ZUZI_CALIBRATE_YMIN"));
    mDisplayMaximum = static_cast<float>(SettingNumber(L"ZUZI_CALIBRATE_YMAX"));
    if (auto* master = qobject_cast<QAbstractButton*>(GetDlgItem(kNewMasterID)))
        connect(master, &QAbstractButton::clicked, this, [this] { OnNewMasterSerial(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

CWinCalibrateToolJotTempDlg::~CWinCalibrateToolJotTempDlg() = default;

bool CWinCalibrateToolJotTempDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    RefreshDeviceList();

    // The picture buttons take the template buttons' places.
    AttachImageButton(this, mResetButton, kResetID, {kResetPictures[0], kResetPictures[1], kResetPictures[3]},
                      [this] { OnReset(); });
    // The attach call takes the normal, pressed and disabled pictures, so the focused one, index 2
    // of the table, is set separately.
    mResetButton.mFocusedBitmapID = kResetPictures[2];
    AttachImageButton(this, mCalibrateButton, kCalibrateID,
                      {kCalibratePictures[0], kCalibratePictures[1], kCalibratePictures[3]},
                      [this] { OnCalibrate(); });
    mCalibrateButton.mFocusedBitmapID = kCalibratePictures[2];

    if (auto* master = qobject_cast<QAbstractButton*>(GetDlgItem(kNewMasterID)))
    {
        master->setText(QString());
        master->setIcon(QIcon(Picture(L"CalibrateToolNewMaster")));
        master->setIconSize(master->size());
    }
    mGoodMark = Picture(L"CalibrateToolGood");
    mFailMark = Picture(L"CalibrateToolFail");
    mEmptyMark = Picture(L"CalibrateToolEmpty");

    SetText(kMaxDeltaID, GTextUtils::ConvertNumberToString(mMaxDelta, -1, 0, false));
    SetText(kMasterSerialID, mMasterSerialNumber);
    UpdateDisplay();
    return true;
}

// Disabled buttons do not cover every way a close can be requested. While a step sits in Pause,
// its event loop still delivers such requests, and closing then would pull the dialog from under
// the running step.
void CWinCalibrateToolJotTempDlg::reject()
{
    if (!mBusy)
        CWinSmartDialog::reject();
}

// The quit timer is set before the loop starts, so exec returns after about the given time. Paint,
// timer and input events are handled meanwhile, so callers must have called SetButtonsBusy(true)
// first.
void CWinCalibrateToolJotTempDlg::Pause(unsigned milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

// The caller's string is both the text offered for editing and the result; it changes only when
// the prompt ends with OK.
bool CWinCalibrateToolJotTempDlg::AskMasterSerialNumber(std::wstring* serialNumber)
{
    CWinEditSerialNumberDlg prompt(this, *serialNumber);
    if (prompt.DoModal() != kIDOK)
        return false;
    *serialNumber = prompt.GetSerialNumber();
    return true;
}

std::wstring CWinCalibrateToolJotTempDlg::GetStatusText(int status)
{
    switch (status)
    {
    case kStatusOK:
        return GTextUtils::GetStringByKey(L"ZUZI_STATUS_OK");
    case kStatusNotSettled:
        return GTextUtils::GetStringByKey(L"ZUZI_TEMP_NOT_SETTLED");
    case kStatusNotInRange:
        return GTextUtils::GetStringByKey(L"ZUZI_TEMP_NOT_IN_RANGE");
    case kStatusMemoryError:
        return GTextUtils::GetStringByKey(L"ZUZI_MEMORY_ERROR");
    case kStatusMasterError:
        return GTextUtils::GetStringByKey(L"ZUZI_MASTER_SENSOR_ERROR");
    case kStatusMasterNotFound:
        return GTextUtils::GetStringByKey(L"ZUZI_MASTER_SENSOR_NOT_FOUND");
    // Status values without a case of their own, such as that of a freshly listed probe, read as
    // ready.
    default:
        return GTextUtils::GetStringByKey(L"ZUZI_TOOL_DEVICE_READY");
    }
}

// Rows keep a source ID instead of a pointer, because SearchDevices destroys the sources and
// builds new ones. The lookup is repeated at each use, and ID 0 stands for no source.
ZIVASource* CWinCalibrateToolJotTempDlg::SourceOf(const SJotTempToolRow& row)
{
    ZIVABrain* controller = Controller();
    return controller && row.sourceID != 0 ? controller->GetSourceByID(row.sourceID, false) : nullptr;
}

ZIVASensor* CWinCalibrateToolJotTempDlg::SensorOf(const SJotTempToolRow& row)
{
    ZIVABrain* controller = Controller();
    return controller && row.sourceID != 0 ? controller->GetSensorForChannelIndex(row.sourceID, kProbeChannel)
                                           : nullptr;
}

// Passes the live value through the sensor's calibration. A missing source or sensor or a failed
// query gives NaN, which fails the comparisons in CheckTemperaturesSettled and
// CheckTemperaturesInRange, so a probe without a reading cannot pass.
double CWinCalibrateToolJotTempDlg::ReadTemperature(const SJotTempToolRow& row)
{
    ZIVASource* source = SourceOf(row);
    ZIVASensor* sensor = SensorOf(row);
    double value = std::nan("");
    if (!source || !sensor || !source->QueryForLiveData(kProbeChannel, &value))
        return std::nan("");
    return sensor->CalibrateValue(value);
}

void CWinCalibrateToolJotTempDlg::SetLED(const SJotTempToolRow& row, int setting)
{
    if (auto* source = dynamic_cast<ZIVAWrenBaseSource*>(SourceOf(row)); source && source->IsWrenDeviceOpen())
        source->SetLEDSetting(setting);
}

void CWinCalibrateToolJotTempDlg::RefreshDeviceList()
{
    ZIVABrain* controller = Controller();
    mRows.clear();
    // The master starts out as not found, with an empty serial number and this status; the loop
    // below replaces the whole record if a matching probe turns up. Other methods use the empty
    // serial number as the sign that there is no master.
    mMaster = SJotTempToolRow();
    mMaster.status = kStatusMasterNotFound;
    if (!controller)
        return;
    std::vector<int> ids;
    controller->GetOnlineDUDSourceIDs(ids, kSourceType);
    for (const int id : ids)
    {
        auto* source = dynamic_cast<ZIVAWrenBaseSource*>(controller->GetSourceByID(id, false));
        if (!source || !controller->GetSensorForChannelIndex(id, kProbeChannel))
            continue;
        // Live readouts are stopped while the tool runs, and a probe that is
        // not measuring has no value to read: start each one measuring.
        if (GWrenBaseDevice* device = source->GetWrenDevice())
        {
            // The period is set before the start command, so that the probe begins measuring at
            // the intended pace.
            device->SetMeasurementPeriod(GTextUtils::GetNumberByKey(L"ZUZI_JOTTEMP_LIVEREADOUTS_PERIOD", 0.5), 0,
                                         kCommandMs);
            device->SendCmdAndGetResponse(kStartMeasurements, nullptr, 0, nullptr, nullptr, kCommandMs);
        }
        SJotTempToolRow row;
        row.serialNumber = source->GetDeviceID();
        row.sourceID = id;
        // Only the first probe with the master's serial number becomes the master. A second one
        // with the same number is listed as an ordinary row.
        if (row.serialNumber != mMasterSerialNumber || !mMaster.serialNumber.empty())
        {
            mRows.push_back(row);
            SetLED(row, 3);
        }
        else
        {
            row.master = true;
            mMaster = row;
        }
    }
}

// Must be called in pairs: a step that returned without the false call would leave the buttons
// disabled and reject ignoring requests to close.
void CWinCalibrateToolJotTempDlg::SetButtonsBusy(bool busy)
{
    mBusy = busy;
    for (const int id : {kResetID, kCalibrateID, kNewMasterID, static_cast<int>(kIDCancel)})
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(!busy);
}

void CWinCalibrateToolJotTempDlg::SearchDevices()
{
    ZIVABrain* controller = Controller();
    if (!controller)
        return;
    // Old sources go first, so that the list is rebuilt from what is connected now. Automatic
    // setup may leave live readouts running, so they are stopped after it, and the pause comes
    // before the new sources are examined.
    controller->DestroyAllDUDSources();
    controller->ConnectOrCreateUSBDevices(true);
    controller->AutoSetupAllLiveInterfaces(false);
    controller->StopAllLiveReadouts();
    Pause(kAfterSetupMs);
    RefreshDeviceList();
}

void CWinCalibrateToolJotTempDlg::OnReset()
{
    SetButtonsBusy(true);
    SearchDevices();
    SetButtonsBusy(false);
    mStepState = 1;
    UpdateDisplay();
}

void CWinCalibrateToolJotTempDlg::OnNewMasterSerial()
{
    std::wstring serialNumber = mMasterSerialNumber;
    if (!AskMasterSerialNumber(&serialNumber))
        return;
    // The new number has to be in place before SearchDevices, because RefreshDeviceList compares
    // against it to pick the master.
    mMasterSerialNumber = serialNumber;
    if (GApplicationBrain* brain = GetAppBrain())
        if (GPreferences* preferences = brain->GetPreferences())
            preferences->WritePreference(kMasterPreference, &mMasterSerialNumber, GPreferences::kStringType);
    GApplicationBrain::OSSetCursorType(kWaitCursor);
    SetButtonsBusy(true);
    SearchDevices();
    SetButtonsBusy(false);
    UpdateDisplay();
    GApplicationBrain::OSSetCursorType(kNormalCursor);
}

void CWinCalibrateToolJotTempDlg::OnCalibrate()
{
    mStepState = 2;
    GApplicationBrain::OSSetCursorType(kWaitCursor);
    SetButtonsBusy(true);
    if (!mMaster.serialNumber.empty() && mMaster.sourceID != 0)
    {
        CopyMasterMemoryToProbes();
        WaitForSettledTemperatures();
        // The master's own readings must have settled, since the probes are fitted to them. If
        // they have not, nothing is fitted and all rows fail with the master error.
        if (mMaster.failed)
            MarkAllFailed();
        else
        {
            ReadTemperatures();
            CheckTemperaturesInRange();
            WriteProbeCalibrations();
            // The second round of reading and checking is the proof of the calibration: the rows
            // are measured again after the write and must now agree with the master.
            ReadTemperatures();
            CheckTemperaturesInRange();
            ShowResultsOnLEDs();
        }
    }
    else
    {
        mMaster.status = kStatusMasterNotFound;
        MarkAllFailed();
    }
    SetButtonsBusy(false);
    GApplicationBrain::OSSetCursorType(kNormalCursor);
    mStepState = 3;
    UpdateDisplay();
}

void CWinCalibrateToolJotTempDlg::CopyMasterMemoryToProbes()
{
    ZIVASensor* masterSensor = SensorOf(mMaster);
    if (!SourceOf(mMaster) || !masterSensor)
        return;
    // The memory is read afresh before the raw image is taken, so the probes receive what the
    // master holds now. The local copy keeps the image unchanged while the probes are written.
    masterSensor->ReadDDSMemory(true);
    unsigned char image[ZIVASensor::kDDSImageSize];
    std::memcpy(image, masterSensor->GetDDSRawImage(), sizeof(image));
    for (const SJotTempToolRow& row : mRows)
        if (ZIVASensor* sensor = SensorOf(row); sensor && SourceOf(row))
            sensor->WriteDDSMemory(image);
}

void CWinCalibrateToolJotTempDlg::WaitForSettledTemperatures()
{
    double step = SettingNumber(L"ZUZI_DELTA_SETTLE_TIME");
    // A step of zero would make the division below meaningless, so it becomes 10 ms.
    if (step == 0.0)
        step = 0.01;
    const double total = SettingNumber(L"ZUZI_MAX_TOTAL_SETTLE_TIME");
    // The number of tries within the total time: a step of 0.5 s and a total of 60 s give 120
    // rounds. A negative or non-finite setting gives none, which also keeps the conversion to
    // unsigned in the pause below in range.
    const double rounds = std::isfinite(step) && step > 0.0 && std::isfinite(total) ? std::trunc(total / step) : 0.0;
    for (double round = 0.0; round < rounds; round += 1.0)
    {
        ReadTemperatures();
        Pause(static_cast<unsigned>(std::trunc(step * 1000.0)));
        // This reading moves the one from before the pause into previous, so the check compares
        // two values one step apart.
        ReadTemperatures();
        if (CheckTemperaturesSettled())
            break;
    }
}

void CWinCalibrateToolJotTempDlg::ReadTemperatures()
{
    if (!mMaster.serialNumber.empty() && SourceOf(mMaster) && SensorOf(mMaster))
    {
        mMaster.previous = mMaster.current;
        mMaster.current = ReadTemperature(mMaster);
    }
    for (SJotTempToolRow& row : mRows)
        if (!row.failed && SourceOf(row) && SensorOf(row))
        {
            row.previous = row.current;
            row.current = ReadTemperature(row);
        }
}

bool CWinCalibrateToolJotTempDlg::CheckTemperaturesSettled()
{
    const double limit = SettingNumber(L"ZUZI_MAX_SETTLED_TEMP_DELTA");
    bool settled = true;
    auto test = [&](SJotTempToolRow& row)
    {
        // The change must be strictly below the limit: with 0.1, going from 24.95 to 25.00 passes
        // and going from 24.8 to 25.0 does not. A NaN on either side makes the comparison false
        // and counts as not settled.
        if (std::fabs(row.current - row.previous) < limit)
        {
            row.status = kStatusOK;
            row.failed = false;
        }
        else
        {
            row.status = kStatusNotSettled;
            row.failed = true;
            settled = false;
        }
    };
    if (!mMaster.serialNumber.empty() && SourceOf(mMaster) && SensorOf(mMaster))
        test(mMaster);
    for (SJotTempToolRow& row : mRows)
        if (SourceOf(row) && SensorOf(row))
            test(row);
    return settled;
}

// Only ever adds failures. The run before the write keeps distant probes from being calibrated,
// the run after it tests the result. The limits are inclusive: with a master at 25.0 and a delta
// of 0.5, readings from 24.5 to 25.5 pass.
void CWinCalibrateToolJotTempDlg::CheckTemperaturesInRange()
{
    // A probe (or master) without a reading is never in range: its
    // calibration would be made of nothing.
    for (SJotTempToolRow& row : mRows)
        if (!(row.current >= mMaster.current - mMaxDelta && row.current <= mMaster.current + mMaxDelta))
        {
            row.failed = true;
            row.status = kStatusNotInRange;
        }
}

void CWinCalibrateToolJotTempDlg::WriteProbeCalibrations()
{
    if (mMaster.serialNumber.empty())
        return;
    const int model = GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(L"ZUZI_JOTTEMP_MODELNUM"));
    // The master is read once more right before the fit, so that the offsets rest on its latest
    // temperature.
    if (SourceOf(mMaster) && SensorOf(mMaster))
        mMaster.current = ReadTemperature(mMaster);
    for (SJotTempToolRow& row : mRows)
    {
        ZIVASource* source = SourceOf(row);
        ZIVASensor* sensor = SensorOf(row);
        if (row.failed || !source || !sensor)
            continue;
        double raw = -1.0;
        source->QueryForLiveData(kProbeChannel, &raw);

        unsigned char host[ZIVASensor::kDDSImageSize];
        std::memcpy(host, sensor->GetDDSHostImage(), sizeof(host));
        const double k1 = GetFloat(host, kPage1K1);
        // Keeps the slope and moves the line so that the probe's raw value yields the master's
        // temperature. With the master at 25, K1 0.5 and raw 48, K0 becomes 25 - 24 = 1.
        const auto k0 = static_cast<float>(mMaster.current - k1 * raw);
        PutFloat(host, kPage1K0, k0);
        // Page 2 is the same line in Fahrenheit: K0 1 and K1 0.5 become 33.8 and 0.9, and raw 48
        // then gives 77, which is 25 degrees Celsius.
        PutFloat(host, kPage2K0, k0 * 9.0 / 5.0 + 32.0);
        PutFloat(host, kPage2K1, k1 * 1.8);
        PutFloat(host, kPage3K0, k0 + 273.0);
        PutFloat(host, kDisplayMinimum, mDisplayMinimum);
        PutFloat(host, kDisplayMaximum, mDisplayMaximum);
        host[kSensorNumber] = static_cast<unsigned char>(model);

        unsigned char written[ZIVASensor::kDDSImageSize];
        // The edits were made in the host's layout; the probe needs the device's. The converted
        // block is kept, because the check below compares it with what is read back.
        ZIVASensor::ConvertDDSToDevice(written, host, true);
        source->DUDWriteSensorDDSMemoryBlock(kProbeChannel, written, nullptr, -1);
        // The sensor's copy must be refreshed from the probe first, otherwise the comparison would
        // not test what was actually stored. One differing byte fails the row.
        sensor->ReadDDSMemory(true);
        if (std::memcmp(written, sensor->GetDDSRawImage(), sizeof(written)) != 0)
        {
            row.status = kStatusMemoryError;
            row.failed = true;
        }
    }
}

void CWinCalibrateToolJotTempDlg::ShowResultsOnLEDs()
{
    // Setting 0 shows a failed probe and 2 a passed one, replacing the 3 that rows receive when
    // they are listed.
    for (const SJotTempToolRow& row : mRows)
        SetLED(row, row.failed ? 0 : 2);
    SetLED(mMaster, GTextUtils::GetStringByKey(L"ZUZI_SHOW_MASTER_ORANGE") == L"1" ? 3 : 2);
}

void CWinCalibrateToolJotTempDlg::MarkAllFailed()
{
    for (SJotTempToolRow& row : mRows)
    {
        row.failed = true;
        row.status = kStatusMasterError;
    }
}

void CWinCalibrateToolJotTempDlg::SetText(int controlID, const std::wstring& text)
{
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(controlID)))
        label->setText(QString::fromStdWString(text));
}

void CWinCalibrateToolJotTempDlg::SetMark(int controlID, const QPixmap& mark)
{
    // An ID that is absent or is not a label is passed over silently.
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(controlID)))
    {
        label->setScaledContents(true);
        label->setPixmap(mark);
    }
}

void CWinCalibrateToolJotTempDlg::UpdateDisplay()
{
    auto temperature = [this](double value) { return GTextUtils::ConvertNumberToString(value, mPrecision, 1, false); };
    SetText(kMasterSerialID, mMasterSerialNumber);
    SetText(kMasterTemperatureID, temperature(mMaster.current));
    SetText(kMasterStatusID, GetStatusText(mMaster.status));
    // The step messages must follow one another in the string table: state 0 shows the first, and
    // state 3, after a calibration, the fourth.
    const unsigned firstMessage = GTextUtils::GetStringIndexByKey(L"ZUZI_CALIBRATE_JOTTEMP_STATUS_MSG1");
    SetText(kStepMessageID, GTextUtils::GetStringByIndex(firstMessage + static_cast<unsigned>(mStepState)));
    SetMark(kMasterMarkID, mMaster.failed ? mFailMark : mGoodMark);

    for (int r = 0; r < kMaxRows; ++r)
    {
        if (r < static_cast<int>(mRows.size()))
        {
            const SJotTempToolRow& row = mRows[static_cast<std::size_t>(r)];
            SetText(kFirstSerialID + r, row.serialNumber);
            SetText(kFirstTemperatureID + r, temperature(row.current));
            SetText(kFirstStatusID + r, GetStatusText(row.status));
            SetMark(kFirstMarkID + r, row.failed ? mFailMark : mGoodMark);
        }
        else
        {
            // Slots without a probe are overwritten too, so that nothing of a longer earlier list
            // stays visible after a new search.
            SetText(kFirstSerialID + r, GTextUtils::GetStringByKey(L"ZUZI_TOOL_NO_SENSOR"));
            SetText(kFirstTemperatureID + r, GTextUtils::GetStringByKey(L"ZUZI_TOOL_EMPTY_VALUE"));
            SetText(kFirstStatusID + r, GTextUtils::GetStringByKey(L"ZUZI_TOOL_EMPTY_VALUE"));
            SetMark(kFirstMarkID + r, mEmptyMark);
        }
    }
    SetText(kMaxDeltaID, GTextUtils::ConvertNumberToString(mMaxDelta, -1, 0, false));
    // Paints at once instead of queuing an update for the event loop.
    repaint();
}
