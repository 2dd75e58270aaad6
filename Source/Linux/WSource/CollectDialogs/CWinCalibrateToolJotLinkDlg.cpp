/*
 * Takes the connected interfaces through four steps: finding them, setting the DAC offset,
 * measuring a low voltage, then measuring a high one and writing the calibration. mStepState holds
 * the progress and decides which step button UpdateDisplay enables. The steps share mRows: a row
 * that fails is skipped by later steps, and the low readings kept in it feed the gains and offsets
 * of the last step. Waits run nested event loops, so BusySteps and mBusy keep other steps and
 * closing out until a step ends.
 */
#include "CWinCalibrateToolJotLinkDlg.h"

#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "GWrenDevice.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVAWrenBaseSource.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <cmath>
#include <cstdint>

namespace
{
constexpr int kStepMessageID = 2663;
constexpr int kHighHeaderID = 2702;
constexpr int kInitializeID = 1431;
constexpr int kDACOffsetID = 1433;
constexpr int kLowVoltageID = 1434;
constexpr int kHighVoltageID = 1436;
// Each id from here on starts a column of consecutive controls, so row r uses first + r: the third
// serial number is control 2646.
constexpr int kFirstSerialID = 2644;
constexpr int kFirstLow2ID = 2709;
constexpr int kFirstHigh2ID = 2716;
constexpr int kFirstLow1ID = 2696;
constexpr int kFirstHigh1ID = 2703;
constexpr int kFirstCodeID = 2670;
constexpr int kFirstMarkID = 2678;

// Device commands and their time-outs.
constexpr int kStart = 24;
constexpr int kStop = 25;
constexpr int kInitialise = 26;
constexpr int kPeriod = 27;
constexpr int kSetDAC = 31;
constexpr int kSelectInput = 41;
constexpr int kReadDAC = 43;
constexpr int kCommandMs = 1000;
constexpr int kInitialiseMs = 10000;
constexpr int kReadRecordMs = 3000;
constexpr int kWriteRecordMs = 5000;
// The interface's measurement period used for the averages, in its units.
constexpr int kMeasurementPeriod = 20;
constexpr unsigned kSettleAfterStartMs = 100;
constexpr unsigned kPollMs = 10;
constexpr unsigned kAfterSetupMs = 1001;

// Inputs go to the select command and probes to the raw value conversion. The numberings differ:
// the wide channel is input 1 but probe 3, while the narrow one is 2 in both.
constexpr int kWideInput = 1;
constexpr int kNarrowInput = 2;
constexpr int kWideProbe = 3;
constexpr int kNarrowProbe = 2;
// A first reading this far from zero means the DAC cannot bring it back.
constexpr double kHopelessReading = 10000.0;
constexpr int kDACAttempts = 8;
constexpr int kWaitCursor = 49;
constexpr int kNormalCursor = 0;

// Null without an application brain, so callers check the result before use.
ZIVABrain* Controller()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}

// Settings are read afresh at every step: the factory tunes them between runs.
double SettingNumber(const wchar_t* key)
{
    return GTextUtils::ConvertStringToNumber(GTextUtils::GetStringByKey(key));
}

int SettingInteger(const wchar_t* key)
{
    return GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(key));
}

// Sends a command whose reply is not wanted. Callers take 0 as success.
int Command(GWrenDevice* device, int command, const unsigned char* parameters, int count, int timeoutMs)
{
    return device->SendCmdAndGetResponse(command, parameters, count, nullptr, nullptr, timeoutMs);
}

int Command(GWrenDevice* device, int command)
{
    return Command(device, command, nullptr, 0, kCommandMs);
}

int SetDAC(GWrenDevice* device, int value)
{
    // The DAC value travels as one signed byte, so -3 is sent as 0xFD.
    const auto byte = static_cast<unsigned char>(static_cast<std::int8_t>(value));
    return Command(device, kSetDAC, &byte, 1, kCommandMs);
}

QPixmap Mark(const wchar_t* name)
{
    return QPixmap(QString::fromStdWString(GUtils::OSGetSupportFolder() + L"Bitmaps/" + name + L".png"));
}

// Turns the step buttons off while a step runs, so its waits cannot start
// another.
class BusySteps
{
public:
    // Marks the dialog busy for the life of this object, so early exits from the scope also
    // restore it.
    BusySteps(CWinSmartDialog* dialog, bool* busy) : mDialog(dialog), mBusy(busy)
    {
        *mBusy = true;
        for (const int id : {kInitializeID, kDACOffsetID, kLowVoltageID, kHighVoltageID, 2})
            if (QWidget* button = mDialog->GetDlgItem(id))
                button->setEnabled(false);
        GApplicationBrain::OSSetCursorType(kWaitCursor);
    }
    // Only Cancel is enabled again here. The step buttons are left to UpdateDisplay, which must
    // therefore run after this object is gone, since it does not touch them while the dialog is
    // busy.
    ~BusySteps()
    {
        GApplicationBrain::OSSetCursorType(kNormalCursor);
        if (QWidget* cancel = mDialog->GetDlgItem(2))
            cancel->setEnabled(true);
        *mBusy = false;
    }

private:
    CWinSmartDialog* mDialog;
    bool* mBusy;
};
} // namespace

CWinCalibrateToolJotLinkDlg::CWinCalibrateToolJotLinkDlg(QWidget* parent) : CWinSmartDialog(kTemplateID, parent, false)
{
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(kInitializeID)), &QAbstractButton::clicked, this,
            [this] { OnInitializeDevices(); });
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(kDACOffsetID)), &QAbstractButton::clicked, this,
            [this] { OnSetDACOffset(); });
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(kLowVoltageID)), &QAbstractButton::clicked, this,
            [this] { OnLowVoltageSetup(); });
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(kHighVoltageID)), &QAbstractButton::clicked, this,
            [this] { OnHighVoltageSetup(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
}

CWinCalibrateToolJotLinkDlg::~CWinCalibrateToolJotLinkDlg() = default;

bool CWinCalibrateToolJotLinkDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    // The marks are loaded before the first UpdateDisplay, which puts them into the rows.
    mGoodMark = Mark(L"CalibrateToolGood");
    mFailMark = Mark(L"CalibrateToolFail");
    mEmptyMark = Mark(L"CalibrateToolEmpty");
    UpdateDisplay();
    return true;
}

void CWinCalibrateToolJotLinkDlg::reject()
{
    // A running step is still on the call stack inside a nested event loop and uses this dialog,
    // so closing is ignored until it returns.
    if (!mBusy)
        CWinSmartDialog::reject();
}

void CWinCalibrateToolJotLinkDlg::Pause(unsigned milliseconds)
{
    // Events go on being handled during the wait, so the window keeps repainting and other
    // handlers of this dialog can run in the middle of a step.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

// Looks the device up anew by source id instead of keeping a pointer in the row. Null when the
// controller or source is gone or is of another type.
GWrenDevice* CWinCalibrateToolJotLinkDlg::FindDevice(const SJotLinkToolRow& row) const
{
    ZIVABrain* controller = Controller();
    auto* source =
        controller ? dynamic_cast<ZIVAWrenBaseSource*>(controller->GetSourceByID(row.sourceID, false)) : nullptr;
    return source ? dynamic_cast<GWrenDevice*>(source->GetWrenDevice()) : nullptr;
}

// Averages raw readings of one input. It returns false, leaving the average untouched, when the
// device falls silent for kMeasurementLimitMs.
bool CWinCalibrateToolJotLinkDlg::MeasureChannelAverage(GWrenDevice* device, int input, int samples,
                                                        double* average)
{
    if (!device || !average)
        return false;
    // At least one reading is needed, or the division below would be by zero.
    samples = std::max(samples, 1);
    // Failures of the set-up are left to show as missing measurements.
    Command(device, kStop);
    const auto selected = static_cast<unsigned char>(input);
    Command(device, kSelectInput, &selected, 1, kCommandMs);
    // The period is sent as four bytes, lowest first: 20 becomes 14 00 00 00 in hexadecimal.
    const unsigned char period[4] = {kMeasurementPeriod & 0xFF, (kMeasurementPeriod >> 8) & 0xFF, 0, 0};
    Command(device, kPeriod, period, 4, kCommandMs);
    std::vector<std::int32_t> values;
    // Cleared between stop and start, so that readings left from the previous input stay out of
    // this average.
    device->ClearDeviceIO();
    Command(device, kStart);
    Pause(kSettleAfterStartMs);

    std::uint32_t lastArrival = GTimeUtils::GetMilliseconds();
    // Readings arrive in batches and all of them count: with 10 wanted and batches of 4, the
    // average covers 12.
    while (static_cast<int>(values.size()) < samples)
    {
        const std::vector<std::int32_t> arrived = device->ReadRawMeasurements(-1);
        if (!arrived.empty())
        {
            values.insert(values.end(), arrived.begin(), arrived.end());
            lastArrival = GTimeUtils::GetMilliseconds();
            continue;
        }
        // The limit runs from the last arrival, not from the start, so a slow but steady device
        // can take longer in total.
        if (GTimeUtils::GetMilliseconds() - lastArrival >= kMeasurementLimitMs)
        {
            Command(device, kStop);
            return false;
        }
        Pause(kPollMs);
    }
    double sum = 0.0;
    for (const std::int32_t value : values)
        sum += value;
    *average = sum / static_cast<double>(values.size());
    Command(device, kStop);
    return true;
}

// Starts the whole procedure over; it can be run again after any step.
void CWinCalibrateToolJotLinkDlg::OnInitializeDevices()
{
    ZIVABrain* controller = Controller();
    if (!controller)
        return;
    int found = 0;
    {
        BusySteps busy(this, &mBusy);
        // The rows refer to sources by id, so they go together with the sources.
        controller->DestroyAllDUDSources();
        mRows.clear();
        controller->ConnectOrCreateUSBDevices(true);

        std::vector<int> ids;
        controller->GetOnlineDUDSourceIDs(ids, kSourceType);
        for (const int id : ids)
        {
            auto* source = dynamic_cast<ZIVAWrenBaseSource*>(controller->GetSourceByID(id, false));
            // This pass takes only sources without a device. Each leaves a failed row, so its
            // serial number still shows, and is then destroyed.
            if (!source || source->GetWrenDevice())
                continue;
            SJotLinkToolRow row;
            row.serialNumber = source->GetDeviceID();
            row.status = kStatusNoDevice;
            row.failed = true;
            mRows.push_back(row);
            controller->DestroyDUDSource(id, true);
        }

        controller->AutoSetupAllLiveInterfaces(false);
        // The readouts are stopped because the steps below start and stop measuring themselves.
        controller->StopAllLiveReadouts();
        Pause(kAfterSetupMs);

        controller->GetOnlineDUDSourceIDs(ids, kSourceType);
        for (const int id : ids)
        {
            auto* source = dynamic_cast<ZIVAWrenBaseSource*>(controller->GetSourceByID(id, false));
            if (!source || found == kMaxRows)
                continue;
            SJotLinkToolRow row;
            row.serialNumber = source->GetDeviceID();
            row.sourceID = id;
            row.status = kStatusFound;
            mRows.push_back(row);
            // Only usable interfaces are counted, so rows without a device do not keep the tool
            // from reporting that none was found.
            ++found;
        }
    }
    // Without an interface there is nothing to calibrate: the tool says so
    // and stays at its first step.
    mNoneFound = found == 0;
    mStepState = mNoneFound ? 0 : 1;
    UpdateDisplay();
}

// Looks for the DAC value that brings the wide input's reading nearest to zero, then stores it in
// a neutral calibration record.
void CWinCalibrateToolJotLinkDlg::SetDACOffset(SJotLinkToolRow& row)
{
    // The row counts as failed from the start, so each early return below leaves it failed with
    // this status; only a successful write clears it.
    row.status = kStatusDACStep;
    row.failed = true;
    GWrenDevice* device = FindDevice(row);
    if (!device)
        return;
    GWrenDevice::CalibrationRecord record;
    // The low byte is read as a signed number, so a setting of 253 means -3.
    const int nominal = static_cast<std::int8_t>(SettingInteger(L"ZUZI_CALIBRATE_DAC_BASE") & 0xFF);
    if (Command(device, kInitialise, nullptr, 0, kInitialiseMs) != 0 ||
        device->ReadCalibrationRecord(record, kReadRecordMs) != 0 || SetDAC(device, nominal) != 0)
        return;

    const int samples = SettingInteger(L"ZUZI_CALIBRATE_NUM_SAMPLES");
    // The search moves one step at a time, up after a negative average and down after a positive
    // one, and ends when it meets the opposite bound. From -3 with average -40, lower becomes -3
    // and the DAC goes to -2; an average of 25 there makes upper -2 and steps back to -3, which
    // equals lower. The search stops with best at -2, as 25 is nearer zero than 40.
    int lower = -127;
    int upper = 127;
    int current = nominal;
    int best = nominal;
    double bestMagnitude = 65535.0;
    for (int attempt = 0; attempt < kDACAttempts; ++attempt)
    {
        double average = 0.0;
        // The interface stopped measuring: it is gone, as a failed command.
        if (!MeasureChannelAverage(device, kWideInput, samples, &average))
            return;
        if (attempt == 0 && std::fabs(average) > kHopelessReading)
        {
            // With a positive allowed deviation this lies outside the band, so the check below
            // rejects the row: with base 0 and deviation 5, best is 10.
            best = nominal + 2 * SettingInteger(L"ZUZI_CALIBRATE_DAC_MAX_DELTA");
            break;
        }
        unsigned char reply[8] = {};
        int replyLength = sizeof(reply);
        // A failed read-back uses up an attempt without moving the DAC.
        if (device->SendCmdAndGetResponse(kReadDAC, nullptr, 0, reply, &replyLength, kCommandMs) != 0 ||
            replyLength < 1)
            continue;
        current = static_cast<std::int8_t>(reply[0]);
        if (std::fabs(average) < bestMagnitude)
        {
            best = current;
            bestMagnitude = std::fabs(average);
        }
        // Stays true for an average of exactly zero, which cannot be improved.
        bool stop = true;
        if (average < 0.0)
        {
            lower = current;
            ++current;
            stop = current == upper;
        }
        else if (average > 0.0)
        {
            upper = current;
            --current;
            stop = current == lower;
        }
        // The step is applied even when the search ends here, so the DAC may not be at best; that
        // is why best is set again before the record is written.
        SetDAC(device, current);
        if (stop)
            break;
    }

    const int deviation = SettingInteger(L"ZUZI_CALIBRATE_DAC_MAX_DELTA");
    const int base = static_cast<std::int8_t>(SettingInteger(L"ZUZI_CALIBRATE_DAC_BASE") & 0xFF);
    // Both ends of the band are allowed.
    if (best < base - deviation || best > base + deviation)
    {
        row.status = kStatusDACOutOfBand;
        return;
    }
    if (SetDAC(device, best) != 0)
        return;
    // Zero offsets and gains of 1 leave readings uncorrected, and the marker stays 0 until the
    // high voltage step sets it.
    record.marker = 0;
    record.wideOffset = 0;
    record.otherOffset = 0;
    record.wideGain = 1.0f;
    record.otherGain = 1.0f;
    // The chosen DAC value is kept in the record as a signed byte, so -2 is stored as 0xFE.
    record.unused16[0] = static_cast<std::uint8_t>(static_cast<std::int8_t>(best));
    Command(device, kStop);
    device->SetCalibrationRecord(record);
    if (device->WriteCalibrationRecord(record, kWriteRecordMs) == 0)
    {
        row.failed = false;
        row.status = kStatusDACSet;
    }
}

void CWinCalibrateToolJotLinkDlg::OnSetDACOffset()
{
    {
        BusySteps busy(this, &mBusy);
        for (SJotLinkToolRow& row : mRows)
            if (!row.failed)
                SetDACOffset(row);
    }
    // The tool moves on even when rows failed; the next step skips those.
    mStepState = 2;
    UpdateDisplay();
}

// Keeps the raw averages of both inputs in the row for the high voltage step, which needs them as
// its lower points.
void CWinCalibrateToolJotLinkDlg::TakeLowVoltages(SJotLinkToolRow& row)
{
    row.status = kStatusLowFailed;
    row.failed = true;
    GWrenDevice* device = FindDevice(row);
    GWrenDevice::CalibrationRecord record;
    // Nothing from the record is used here; the read shows that the device still answers.
    if (!device || device->ReadCalibrationRecord(record, kReadRecordMs) != 0)
        return;
    const int samples = SettingInteger(L"ZUZI_CALIBRATE_NUM_SAMPLES");
    if (!MeasureChannelAverage(device, kWideInput, samples, &row.rawLow1) ||
        !MeasureChannelAverage(device, kNarrowInput, samples, &row.rawLow2))
        return;
    Command(device, kStop);
    row.failed = false;
    row.status = kStatusLowTaken;
}

void CWinCalibrateToolJotLinkDlg::OnLowVoltageSetup()
{
    {
        BusySteps busy(this, &mBusy);
        for (SJotLinkToolRow& row : mRows)
            if (!row.failed)
                TakeLowVoltages(row);
    }
    mStepState = 3;
    UpdateDisplay();
}

// Computes gain and offset of both inputs from the low and high points, checks them against the
// set voltages and only then writes them to the device.
void CWinCalibrateToolJotLinkDlg::TakeHighVoltages(SJotLinkToolRow& row)
{
    row.status = kStatusHighFailed;
    row.failed = true;
    GWrenDevice* device = FindDevice(row);
    GWrenDevice::CalibrationRecord work;
    if (!device || Command(device, kInitialise, nullptr, 0, kInitialiseMs) != 0 ||
        device->ReadCalibrationRecord(work, kReadRecordMs) != 0)
        return;
    const int samples = SettingInteger(L"ZUZI_CALIBRATE_NUM_SAMPLES");
    const double vLow = SettingNumber(L"ZUZI_CALIBRATE_VLOW");
    const double vHigh = SettingNumber(L"ZUZI_CALIBRATE_VHIGH");
    // The conversion takes whole counts, so the fraction of an average is cut off towards zero:
    // -12.7 becomes -12.
    auto volts = [device](double raw, int probe, bool calibrated)
    { return device->ConvertRawToValue(static_cast<std::int32_t>(std::trunc(raw)), probe, calibrated); };

    double average1 = 0.0;
    if (!MeasureChannelAverage(device, kWideInput, samples, &average1))
        return;
    const double vH1 = volts(average1, kWideProbe, false);
    const double vL1 = volts(row.rawLow1, kWideProbe, false);
    // The gain is the true voltage span over the measured one: for 0 and 5 V measured as 0.1 and
    // 4.9 V it is 5 / 4.8, about 1.042. Equal readings give 1 instead of a division by zero.
    const double gain1 = vH1 == vL1 ? 1.0 : (vHigh - vLow) / (vH1 - vL1);
    // The offset is what must be added to the low reading before the gain is applied, at 32768
    // counts for 10 V. With vLow 1 V, gain 1 and a low reading of 3200, it is 3276.8 - 3200, cut
    // to 76.
    const auto offset1 =
        static_cast<std::int16_t>(static_cast<int>(vLow * 32768.0 / (gain1 * 10.0) - row.rawLow1));

    double average2 = 0.0;
    if (!MeasureChannelAverage(device, kNarrowInput, samples, &average2))
        return;
    const double vH2 = volts(average2, kNarrowProbe, false);
    const double vL2 = volts(row.rawLow2, kNarrowProbe, false);
    const double gain2 = vH2 == vL2 ? 1.0 : (vHigh - vLow) / (vH2 - vL2);
    // On this input 0 V lies at -32768 counts and 2.5 V at 0. With vLow 0 V, gain 1 and a low
    // reading of -32700, the offset is 32700 - 32768 = -68.
    const auto offset2 =
        static_cast<std::int16_t>(static_cast<int>(-row.rawLow2 - (32768.0 - vLow * 32768.0 / 2.5) / gain2));
    Command(device, kStop);

    work.unused0 = 1;
    work.marker = GWrenDevice::kCalibrationMarker;
    ZIVASensor::StampDDSLotCode(&work.unused2[0], &work.unused2[1]);
    work.wideOffset = offset1;
    work.otherOffset = offset2;
    work.wideGain = static_cast<float>(gain1);
    work.otherGain = static_cast<float>(gain2);
    // The conversions below apply it.
    device->SetCalibrationRecord(work);

    const double zeroTolerance = SettingNumber(L"ZUZI_CALIBRATE_VZERO_MAX_ERROR");
    const double highTolerance = SettingNumber(L"ZUZI_CALIBRATE_VHIGH_MAX_ERROR");
    double check = 0.0;
    // The high voltage is measured afresh with the new calibration, while the low points are
    // checked from the stored raw readings, so the low voltage need not be connected again.
    if (!MeasureChannelAverage(device, kWideInput, samples, &check))
        return;
    row.highInput1 = volts(check, kWideProbe, true);
    // Written as a negated comparison so that a result that is not a number fails too.
    if (!(std::fabs(row.highInput1 - vHigh) <= highTolerance))
        return;
    row.lowInput1 = volts(row.rawLow1, kWideProbe, true);
    if (!(std::fabs(row.lowInput1 - vLow) <= zeroTolerance))
    {
        // Replaces the high voltage status set at the start, so the row names the point that
        // missed its tolerance.
        row.status = kStatusLowFailed;
        return;
    }
    if (!MeasureChannelAverage(device, kNarrowInput, samples, &check))
        return;
    row.highInput2 = volts(check, kNarrowProbe, true);
    if (!(std::fabs(row.highInput2 - vHigh) <= highTolerance))
        return;
    row.lowInput2 = volts(row.rawLow2, kNarrowProbe, true);
    if (!(std::fabs(row.lowInput2 - vLow) <= zeroTolerance))
    {
        row.status = kStatusLowFailed;
        return;
    }
    // Reached only when all four checks passed. A failed write leaves the row failed with the high
    // voltage status.
    if (device->WriteCalibrationRecord(work, kWriteRecordMs) == 0)
    {
        row.failed = false;
        row.status = kStatusPassed;
    }
}

void CWinCalibrateToolJotLinkDlg::OnHighVoltageSetup()
{
    {
        BusySteps busy(this, &mBusy);
        for (SJotLinkToolRow& row : mRows)
            if (!row.failed)
                TakeHighVoltages(row);
        mStepState = 4;
        // Runs while the dialog is still busy, after every row has its final result.
        ShowResultsOnLEDs();
    }
    UpdateDisplay();
}

// Passes each row's result to its interface as an LED setting, skipping sources that are gone or
// not open.
void CWinCalibrateToolJotLinkDlg::ShowResultsOnLEDs()
{
    ZIVABrain* controller = Controller();
    if (!controller)
        return;
    for (const SJotLinkToolRow& row : mRows)
        if (auto* source = dynamic_cast<ZIVAWrenBaseSource*>(controller->GetSourceByID(row.sourceID, false));
            source && source->IsWrenDeviceOpen())
            source->SetLEDSetting(row.failed ? 0 : 2);
}

// Works for labels and buttons; a missing control or another type is ignored.
void CWinCalibrateToolJotLinkDlg::SetText(int controlID, const std::wstring& text)
{
    const QString value = QString::fromStdWString(text);
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(controlID)))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(controlID)))
        button->setText(value);
}

void CWinCalibrateToolJotLinkDlg::SetMark(int controlID, const QPixmap& mark)
{
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(controlID)))
    {
        label->setScaledContents(true);
        label->setPixmap(mark);
    }
}

// Redraws the message, the rows and the buttons from mStepState and mRows, so it can be called
// after any change.
void CWinCalibrateToolJotLinkDlg::UpdateDisplay()
{
    // The step messages are found by position: step 2 uses the second string after the first
    // message. They must stay together and in order in the string table.
    const unsigned firstMessage = GTextUtils::GetStringIndexByKey(L"ZUZI_CALIBRATE_TOOL_MSG_1");
    SetText(kStepMessageID, mStepState == 0 && mNoneFound
                                ? GTextUtils::GetStringByKey(L"ZUZI_CALIBRATE_TOOL_NONE_FOUND")
                                : GTextUtils::GetStringByIndex(firstMessage + static_cast<unsigned>(mStepState)));
    SetText(kHighHeaderID, L"VinHigh " + GTextUtils::GetStringByKey(L"ZUZI_CALIBRATE_VHIGH"));

    const unsigned firstStatus = GTextUtils::GetStringIndexByKey(L"ZUZI_CALIBRATE_TOOL_UNINIT");
    const std::wstring empty = GTextUtils::GetStringByKey(L"ZUZI_TOOL_EMPTY_VALUE");
    for (int r = 0; r < kMaxRows; ++r)
    {
        if (r < static_cast<int>(mRows.size()))
        {
            const SJotLinkToolRow& row = mRows[static_cast<std::size_t>(r)];
            // Voltages show only from kStatusPassed upwards, so this depends on the numeric order
            // of the status values.
            auto value = [&](double volts)
            {
                return row.status < kStatusPassed ? std::wstring(L"xxxx")
                                                  : GTextUtils::ConvertNumberToString(volts, mPrecision, 1, false);
            };
            SetText(kFirstSerialID + r, row.serialNumber);
            SetText(kFirstLow2ID + r, value(row.lowInput2));
            SetText(kFirstHigh2ID + r, value(row.highInput2));
            SetText(kFirstLow1ID + r, value(row.lowInput1));
            SetText(kFirstHigh1ID + r, value(row.highInput1));
            // The status texts are also found by position, so their order must match the status
            // numbers.
            SetText(kFirstCodeID + r, GTextUtils::GetStringByIndex(firstStatus + static_cast<unsigned>(row.status)));
            SetMark(kFirstMarkID + r, row.failed ? mFailMark : mGoodMark);
        }
        else
        {
            SetText(kFirstSerialID + r, GTextUtils::GetStringByKey(L"ZUZI_TOOL_NO_SENSOR"));
            for (const int first : {kFirstLow2ID, kFirstHigh2ID, kFirstLow1ID, kFirstHigh1ID, kFirstCodeID})
                SetText(first + r, empty);
            SetMark(kFirstMarkID + r, mEmptyMark);
        }
    }

    // While a step runs the buttons stay as BusySteps left them; enabling one here would let a
    // second step start inside the first.
    if (!mBusy)
    {
        for (const int id : {kDACOffsetID, kLowVoltageID, kHighVoltageID})
            if (QWidget* button = GetDlgItem(id))
                button->setEnabled(false);
        // Steps 0 and 4 have no following step, so only the initialise button is enabled then.
        const int enabled = mStepState == 1 ? kDACOffsetID
                            : mStepState == 2 ? kLowVoltageID
                            : mStepState == 3 ? kHighVoltageID
                                              : 0;
        if (QWidget* button = enabled ? GetDlgItem(enabled) : nullptr)
            button->setEnabled(true);
        if (QWidget* button = GetDlgItem(kInitializeID))
            button->setEnabled(true);
    }
}
