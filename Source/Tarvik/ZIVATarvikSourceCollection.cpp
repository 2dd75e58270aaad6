// ZIVATarvikSource: the collect handler that fits the settings, the legal
// sample periods and the interface's memory limit, the output commands and
// the averaged live readings.
#include "ZIVATarvikSource.h"

#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GCollectionRecord.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SAnalogOutSettings.h"
#include "SDeferredCommand.h"
#include "SSensorRecord.h"
#include "StStopDUDActivity.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerDigitalRT.h"
#include "ZIVACollectHandlerNRT.h"
#include "ZIVACollectHandlerRT.h"
#include "ZIVACollectHandlerSlowRT.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>

namespace
{
// The points the interface can store, shared by the stored channels.
const int kStoredPoints = 12287;
// Below this period the interface cannot stream: it stores the run.
const double kFastestStreamedPeriod = 0.004;
// Input sensors share the sampling, so GetMinimumMeasurementPeriod multiplies this by their
// number: four sensors give 0.0004. It is also the step by which a rounded-down period is raised
// there.
const double kPerSensorPeriod = 0.0001;
const double kSingleSensorPeriod = 0.00002;
const double kMotionDetectorPeriod = 0.02;
// A plain digital sensor's own limit counts only above this.
const double kDigitalOwnLimit = 0.01;
const double kSlowRMSPeriod = 0.01;
const int kMostAveragedReadings = 1000;
const int kMotionDetectorType = 6;
const int kHandlerSlow = 0;
const int kHandlerRealTime = 1;
const int kHandlerNonRealTime = 2;
const int kHandlerDigital = 3;

// The sensors whose events only the digital handler fetches.
bool IsDigitalFamilyName(const std::wstring& idName)
{
    return idName == L"QPG" || idName == L"RMS" || idName == L"RM" || idName == L"SRM" || idName == L"QDC";
}

// A count of readings from the string tables: at least one, and few enough
// to stay a present reading.
int ReadingCount(const wchar_t* key)
{
    // The clamp comes before the cast, so a huge number from the tables never reaches the int
    // conversion. The fraction is dropped afterwards: 2.7 becomes 2 readings.
    const double count = std::clamp(GTextUtils::GetNumberByKey(key, 10), 1.0, double(kMostAveragedReadings));
    return static_cast<int>(count);
}
} // namespace

// --- The collect handler ---

bool ZIVATarvikSource::HasDigitalInputSensor()
{
    // Without a controller there are no sensors to ask, so the answer is no and
    // GetCollectHandlerKind goes on with its other rules.
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return false;
    std::vector<ZIVASensor*> inputs;
    controller->GetSensorPtrVector(inputs, 1, GetID());
    return std::any_of(inputs.begin(), inputs.end(),
                       [](const ZIVASensor* sensor) { return IsDigitalFamilyName(sensor->GetIDName()); });
}

// Replaces the whole set of handlers with one new handler that fits the current settings. The
// order is stop, delete, then build; the new handler takes this source as its owner's pointer, and
// DUDAddCollectHandler receives it last. If no handler was made, the assertion returns and the
// source is left without one.
void ZIVATarvikSource::DUDCreateCollectHandler()
{
    // No worker of the old handler may use the interface while it goes.
    StopGeneratingData();
    DUDDeleteCollectHandlers();
    ZIVACollectHandler* handler = nullptr;
    switch (GetCollectHandlerKind())
    {
    case kHandlerSlow:
        handler = new ZIVACollectHandlerSlowRT(this);
        break;
    case kHandlerRealTime:
        handler = new ZIVACollectHandlerRT(this);
        break;
    case kHandlerNonRealTime:
        handler = new ZIVACollectHandlerNRT(this);
        break;
    case kHandlerDigital:
        handler = new ZIVACollectHandlerDigitalRT(this);
        break;
    default:
        break;
    }
    if (!GUtils::Assert(handler != nullptr, __FILE__, "ZIVATarvikSource::DUDCreateCollectHandler", __LINE__))
        return;
    DUDAddCollectHandler(handler);
}

// Picks the handler by precedence. Mode 3 or a digital-family input decides first, then a period
// too short to stream, and only then the choice between slow and real time. Without a controller
// or record the answer is real time, so a handler can still be built.
int ZIVATarvikSource::GetCollectHandlerKind()
{
    ZIVABrain* controller = GetDUDBrain(false);
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record)
        return kHandlerRealTime;
    const int mode = record->GetCollectMode();
    int kind = kHandlerRealTime;
    if (mode == 0)
    {
        // With the fallback numbers, a time-based run at 2 s per sample is slow, because 2 is at
        // least 0.5. With a sensor of the carbon-dioxide family attached the limit is 4.0, and the
        // same run stays real time.
        double threshold = GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD", 0.5);
        // Carbon-dioxide sensors need the interface sampling for longer.
        const std::wstring family = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_FAMILY_CO2");
        if (!family.empty())
        {
            std::vector<ZIVASensor*> sensors;
            controller->GetSensorFamilyPtrVector(sensors, family, GetID());
            if (!sensors.empty())
                threshold = GTextUtils::GetNumberByKey(L"ZUZI_SLOW_COLLECTION_PERIOD_CO2", 4.0);
        }
        if (record->GetDeltaT() >= threshold)
            kind = kHandlerSlow;
    }
    // This must stand after the slow test and before the return of kind, since it overrides a slow
    // result as well: a digital-family sensor at 10 s per sample still gets the digital handler.
    if (mode == 3 || HasDigitalInputSensor())
        return kHandlerDigital;
    if (mode == 0)
    {
        // The requested interval alone is not enough to judge by. One stored channel over 60 s
        // needs about 60 / 12287 = 0.0049 s per point, so even a request of 0.001 s is lifted to
        // the streaming limit. The comparison below is strict, so exactly 0.004 is streamed.
        const double period = std::max(
            record->GetDeltaT(), GetMinimumMeasurementPeriod(record->GetDuration(), record->GetSampleAtZero(),
                                                             record->GetTriggerEnabled()));
        if (period < kFastestStreamedPeriod)
            return kHandlerNonRealTime;
    }
    return kind;
}

// --- Periods ---

double ZIVATarvikSource::GetMinimumMeasurementPeriod(double length, bool sampleAtZero, bool triggerEnabled)
{
    // Works in two stages: first the limit set by the number and kind of the input sensors, then
    // the limit set by the memory when a run has to be stored. GetCollectHandlerKind,
    // GetCollectionPeriod and ValidateSettings all build on this result, so a change here moves
    // all three.
    double minimum = 1.0;
    ZIVABrain* controller = GetDUDBrain(false);
    std::vector<ZIVASensor*> inputs;
    std::vector<ZIVASensor*> stored;
    if (controller)
    {
        controller->GetSensorPtrVector(inputs, 1, GetID());
        controller->GetSensorPtrVector(stored, 3, GetID());
    }
    const size_t n = inputs.size();
    if (n > 1)
    {
        minimum = static_cast<double>(n) * kPerSensorPeriod;
        for (const ZIVASensor* sensor : inputs)
        {
            // A plain digital sensor slower than the shared rate holds back the others: with four
            // sensors the shared minimum is 0.0004, but one whose own limit is 0.05 raises it to
            // 0.05 at this stage.
            const double own = sensor->GetSensorMapRecord().maxDelta;
            if (sensor->IsPlainDigitalSensor() && own > kDigitalOwnLimit)
                minimum = std::max(minimum, own);
        }
    }
    else
        minimum = kSingleSensorPeriod;
    // The test for n is needed because all_of is true for an empty list. Without it, a source with
    // no inputs would be held to the motion detector's period.
    if (n > 0 && std::all_of(inputs.begin(), inputs.end(),
                             [](const ZIVASensor* sensor) { return sensor->GetIDName() == L"MD"; }))
        minimum = std::max(minimum, kMotionDetectorPeriod);

    const int m = static_cast<int>(stored.size());
    if (m > 0)
    {
        // Integer division gives each channel an equal whole share: three channels get 4095 points
        // each. The reading at time zero takes one more place, which leaves 4094 for the rest of
        // the run. The check for m above keeps this from dividing by zero.
        int points = kStoredPoints / m;
        if (sampleAtZero && !triggerEnabled)
            --points;
        // Rounding to a legal period can go down, and then the points end before the run does. For
        // 10 s on one channel the exact period is about 0.00081; if that became 0.0008, 12287
        // points would cover only 9.83 s, so one step is added and 0.0009 covers 11.06 s.
        double p = Tarvik::NearestLegalPeriod(length / points);
        if (points * p < length)
            p += kPerSensorPeriod;
        // At the streaming limit the interface no longer stores the run, so
        // its memory sets no minimum.
        if (p < kFastestStreamedPeriod)
            minimum = std::max(minimum, p);
        else
            minimum = kFastestStreamedPeriod;
    }
    return minimum;
}

// Gives the period to collect with, which may be longer than the one in the record. Modes 1 and 2
// take theirs from the string tables, and a missing record gives 0.0, which callers must not use
// as a period.
double ZIVATarvikSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    if (!record)
        return 0.0;
    const int mode = record->GetCollectMode();
    if (mode == 1 || mode == 2)
        return GTextUtils::GetNumberByKey(L"ZUZI_EVENTS_SAMPLE_PERIOD", 0.1);
    double p = Tarvik::NearestLegalPeriod(record->GetDeltaT());
    const double g = GetMinimumMeasurementPeriod(record->GetDuration(), record->GetSampleAtZero(),
                                                 record->GetTriggerEnabled());
    if (g >= p)
        p = g;
    // The minimum need not be a legal period itself, so the value is rounded again after it may
    // have replaced the requested one.
    p = Tarvik::NearestLegalPeriod(p);

    // Older firmware cannot count a rotary sensor's steps any faster.
    if (ZIVABrain* controller = GetDUDBrain(false))
    {
        // Just channels 5 and 6 are looked at. The slowdown needs both an RMS sensor there and
        // firmware below the number in the string tables; with the fallback of 0.0 no ordinary
        // version number is below it.
        bool rms = false;
        for (int channel : {5, 6})
        {
            const ZIVASensor* sensor = controller->GetSensorForChannelIndex(GetID(), channel);
            rms = rms || (sensor && sensor->GetIDName() == L"RMS");
        }
        if (rms && GetFirmwareVersion() <
                       GTextUtils::GetNumberByKey(L"ZUZI_MIN_TARVIK_OS_VERSION_FOR_FAST_RMS", 0.0))
            p = std::max(p, kSlowRMSPeriod);
    }
    return p;
}

// Brings the record in line with the interface and then builds the handler. The handler has to
// come last, because GetCollectHandlerKind reads the interval and duration that are corrected
// here. It is also built when there is no record.
void ZIVATarvikSource::ValidateSettings()
{
    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (record)
    {
        const double minimum = GetMinimumMeasurementPeriod(record->GetDuration(), record->GetSampleAtZero(),
                                                           record->GetTriggerEnabled());
        if (record->GetDeltaT() < minimum)
            record->SetDeltaT(minimum);
        GUtils::Assert(record->GetDeltaT() > 0, __FILE__, "ZIVATarvikSource::ValidateSettings", __LINE__);

        std::vector<ZIVASensor*> stored;
        controller->GetSensorPtrVector(stored, 3, GetID());
        // Two stored channels have 12287 / 2 = 6143 points each. A run of 10001 samples over 10 s
        // is then cut to 6142 * 10 / 10001, about 6.14 s. The one taken off leaves room for the
        // sample at the start.
        const auto m = static_cast<std::uint32_t>(stored.size());
        // A stored run must fit the interface's memory: the run is shortened.
        if (record->GetDeltaT() < kFastestStreamedPeriod && m > 0 &&
            record->GetNumSamples() > kStoredPoints / m)
            record->SetDuration(static_cast<double>(kStoredPoints / m - 1) * record->GetDuration() /
                                record->GetNumSamples());
        record->UpdateNumSamples();
    }
    DUDCreateCollectHandler();
}

// Works out how many readings fit in a period at 100 per second: 0.5 s gives 50, 0.005 s gives 1
// and 20 s gives 1000. The negated comparison also sends a period that is not a number to 1, and
// the upper limit is tested before the cast so that it cannot overflow.
int ZIVATarvikSource::GetAveragingCount(double period)
{
    const double readings = period * 100;
    if (!(readings >= 1))
        return 1;
    if (readings > kMostAveragedReadings)
        return kMostAveragedReadings;
    return static_cast<int>(readings);
}

int ZIVATarvikSource::GetSynchronizationValue()
{
    // The answer depends on the handler that exists now, so it can change after
    // DUDCreateCollectHandler. With no handler the cast gives null and the general value is used.
    if (dynamic_cast<ZIVACollectHandlerNRT*>(GetCollectHandler(0)))
        return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_TARVIK_NRT", 620);
    return GCheckedNumbers::GetIntegerByKey(L"ZUZI_SYNCHRONIZATION_TARVIK", 510);
}

// --- Output commands ---

void ZIVATarvikSource::ProcessDeferredCommand(SDeferredCommand* command)
{
    // Turns a queued command into the interface's text and sends it once, with the command's own
    // parameter as the delay. Codes 1 and 2 switch an output on and off, and codes 3 and 5 both
    // start real-time collection with value2.
    if (!GUtils::Assert(command != nullptr, __FILE__, "ZIVATarvikSource::ProcessDeferredCommand", __LINE__))
        return;
    const int channel = command->channel;
    std::string text;
    switch (command->code)
    {
    case 0:
        text = Tarvik::MakeDigitalOutControlNibble(channel, command->value);
        break;
    case 1:
    case 2:
    {
        // The choice below only distinguishes 5 from everything else, so any other channel would
        // be sent the command for channel 6.
        if (!GUtils::Assert(channel == 5 || channel == 6, __FILE__,
                            "ZIVATarvikSource::ProcessDeferredCommand", __LINE__))
            return;
        const bool on = command->code == 1;
        text = channel == 5 ? Tarvik::MakeCommandFromNumbers({2011, on ? 2.0 : 0.0})
                            : Tarvik::MakeCommandFromNumbers({2012, on ? 32.0 : 0.0});
        break;
    }
    case 3:
    case 5:
        text = Tarvik::MakeRealTimeCollectCommand(command->value2);
        break;
    case 4:
        text = std::string(Tarvik::kStopCommand);
        break;
    case 6:
        text = Tarvik::MakeAnalogOutCommand(command->analogOut);
        break;
    default:
        // An unknown code returns here, before Send, so that an empty text is never sent.
        GUtils::Assert(false, __FILE__, "ZIVATarvikSource::ProcessDeferredCommand", __LINE__);
        return;
    }
    Send(text, command->parameter);
}

void ZIVATarvikSource::DUDHaltInterface()
{
    WakeInterface();
}

// --- Live readings and outputs ---

bool ZIVATarvikSource::QueryForLiveData(int channel, double* value)
{
    return QueryForLiveData(channel, value, nullptr);
}

// The reading is judged by the value alone: anything not finite is reported as a failure, though
// it stays in *value. The stop flag is handed on to ReadChannelInputValue and may be null, as the
// shorter overload passes it.
bool ZIVATarvikSource::QueryForLiveData(int channel, double* value, const std::atomic<bool>* stop)
{
    if (!GUtils::Assert(value != nullptr, __FILE__, "ZIVATarvikSource::QueryForLiveData", __LINE__))
        return false;
    const int count = ReadingCount(GetLiveReadoutsOn() ? L"ZUZI_AVERAGE_9_COMMANDS_CALIBRATION"
                                                       : L"ZUZI_AVERAGE_9_COMMANDS_LIVEREADOUT");
    ReadChannelInputValue(channel, value, count, stop);
    return std::isfinite(*value);
}

void ZIVATarvikSource::SetMotionDetectorUndersample(int channel, int factor)
{
    ZIVABrain* controller = GetDUDBrain(false);
    ZIVASensor* sensor = controller ? controller->GetSensorForChannelIndex(GetID(), channel) : nullptr;
    if (!sensor || sensor->GetSensorTypeCode() != kMotionDetectorType)
        return;
    if (factor > 1)
        sensor->SetUndersampled(true);
    Send(Tarvik::MakeMotionDetectorUndersampleCommand(channel, static_cast<unsigned>(factor)),
         GetCommandDelay());
}

void ZIVATarvikSource::SendAnalogOutput()
{
    // The object lives until the method returns, so its pause covers the wake-up as well as the
    // command.
    const StStopDUDActivity paused;
    WakeInterface();
    const SAnalogOutSettings settings = GetAnalogOutSettings();
    Send(Tarvik::MakeAnalogOutCommand(settings), GetCommandDelay());
    // A waveform the interface does not know is sent as off.
    mAnalogOutputActive = SAnalogOutSettings::ClampWaveform(settings.waveform) != 0;
}

void ZIVATarvikSource::StopAnalogOutput()
{
    const StStopDUDActivity paused;
    WakeInterface();
    // The command is built from a complete settings record, so frequency and amplitude are filled
    // in although waveform 0 switches the output off.
    SAnalogOutSettings off;
    off.waveform = 0;
    off.frequency = 1.0;
    off.amplitude = 2.0;
    off.createConstant = false;
    Send(Tarvik::MakeAnalogOutCommand(off), GetCommandDelay());
    mAnalogOutputActive = false;
}

void ZIVATarvikSource::ResetDigitalOutputs()
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, 0, GetID());
    // Each DCU sensor gets a zero nibble on its own channel; other sensors in the list are passed
    // over.
    for (const ZIVASensor* sensor : sensors)
        if (sensor->GetIDName() == L"DCU")
            Send(Tarvik::MakeDigitalOutControlNibble(sensor->GetChannelIndex(), 0), GetCommandDelay());
}
