// The Tarvik digital real-time handler: the run's preparation, start and
// stop, the worker's processing of the data stream with the digital event
// queries between its steps, and the digital-events mode.
#include "ZIVACollectHandlerDigitalRT.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDeviceIO.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "StWaitCursor.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVAInputStream.h"
#include "ZIVAMultiChannelQuery.h"
#include "ZIVARunningTime.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"
#include "ZIVATarvikBinaryInputStream.h"
#include "ZIVATarvikChannelCollector.h"
#include "ZIVATarvikDigitalQuery.h"
#include "ZIVATarvikNRTBinaryInputStream.h"
#include "ZIVATarvikSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Stands in a row where a channel gave no value, and as the time of a digital event that came
// without one.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Sensor-map type codes; 1 is the handler's own code of the time channel.
constexpr int kTimeType = 1;
// NeedsDummyChannel looks for types 2, 3 and 6: one probe of these is enough for the run to do
// without the placeholder channel.
constexpr int kAnalog5VType = 2;
constexpr int kAnalog10VType = 3;
constexpr int kMotionDetectorType = 6;
constexpr int kPhotogateType = 7;
constexpr int kDigitalCountType = 10;
// The channel kind of a digital input in the sensor catalogue.
constexpr int kDigitalInputChannelType = 1;
// The channel sampled in place of missing sampled sensors, and the channel
// set-up operation that makes it send a value.
constexpr int kPlaceholderChannel = 1;
constexpr int kPlaceholderOperation = 14;
// Periods of the runs that sample nothing but the placeholder, and of the
// digital-events mode's sampled channels.
constexpr double kTimingOnlyPeriod = 15000.0;
// Two samples a second stay below both binary thresholds, so the digital-events mode uses text
// unless another condition in PrepareForStart asks for binary.
constexpr double kDigitalEventsPeriod = 0.5;
// Sample rates above which the run streams binary records.
constexpr double kBinaryRateWithEvents = 10.0;
// The comparison is strict: a period of 0.04 s gives a rate of 25 and stays text without digital
// events, while 0.05 s gives 20 and is already binary with them.
constexpr double kBinaryRateWithoutEvents = 25.0;
// The shortest period the interface samples at with its digital channels.
constexpr double kFastestPeriod = 0.004;
// The end of a timing-only run is checked this long after its length.
constexpr double kEndClockMargin = 2.0;
// The record's sample count says nothing about how many gate events will come, so
// GetNumPointsExpected returns this fixed number instead.
constexpr int kNumPointsWithPhotogate = 20000;
// The photogate calibration whose gate-blocked times are erased at the stop.
constexpr int kGatedTimesOperation = 1005;
constexpr int kDeferredStartCode = 3;
constexpr int kDeferredStartPauseMs = 10;
// DrainDigitalQueries sleeps 11 ms on every fourth pass, so 2000 passes hold about 5.5 s of pauses
// before the drain gives up.
constexpr int kMaxDrainPasses = 2000;
// A reply the finish waits for is given up after this much silence, or the
// transport's read time-out when that is longer.
constexpr int kReplySilenceMs = 1000;
// Bytes per value of a non-real-time event reply.
constexpr int kEventValueBytes = 4;

bool IsLiveRecordType(int type)
{
    return Tarvik::ProbeTypeTraits(type).Streamed;
}
bool IsEventType(int type)
{
    return Tarvik::ProbeTypeTraits(type).DigitalQuery;
}
bool IsContinuousType(int type)
{
    return Tarvik::ProbeTypeTraits(type).DropFirstPoint;
}
bool IsTimingType(int type)
{
    return Tarvik::ProbeTypeTraits(type).QueryTimes;
}

// May return null, for example while a handler is made before the controller exists, so callers
// test the result before using it.
ZIVABrain* Controller()
{
    return GetDUDBrain(false);
}

// Null when there is no controller or it has no record; callers need their own answer for that
// case.
GCollectionRecord* CollectionRecord()
{
    ZIVABrain* controller = Controller();
    return controller ? controller->GetCollectionRecord(false) : nullptr;
}
} // namespace

// --- Construction ---

ZIVACollectHandlerDigitalRT::ZIVACollectHandlerDigitalRT(ZIVASource* source) : ZIVACollectHandlerTarvik(source)
{
    // Collectors, stream, clock and queries are made before ResetRunState runs, because that call
    // uses the clock and the queries without testing them.
    for (auto& collector : mCollectors)
        collector = std::make_unique<ZIVATarvikChannelCollector>();
    ResetInputStream(false, false);
    mRunningTime = std::make_unique<ZIVARunningTime>();
    mDigitalQueries = std::make_unique<ZIVAMultiChannelQuery>();
    ResetRunState();
}

ZIVACollectHandlerDigitalRT::~ZIVACollectHandlerDigitalRT()
{
    // The worker calls this class's overrides: it ends while they exist.
    // The controller is not asked to stop anything: it may be the one
    // deleting this handler's source.
    EndWorker();
}

// Brings the handler to the state before a run. The worker must not be running: the collectors and
// queries cleared here are the ones it works with.
void ZIVACollectHandlerDigitalRT::ResetRunState()
{
    // A handler made before the controller exists knows no sensors yet.
    const bool sensorsKnown = GetAppBrain() && Controller();
    mSizeOfLiveDataRecord = 0;
    mEventMode = false;
    mHasSampledChannels = sensorsKnown && HasSampledChannels();
    mFastBinary.store(false, std::memory_order_release);
    mDropFirstSample = false;
    mFirstRecordSeen = false;
    mDigitalQueries->Clear();
    // Without known sensors the clock is set up as for a timing-only run, the same answer
    // HasOnlyTimingProbes gives for an empty sensor list.
    mRunningTime->Init(!sensorsKnown || HasOnlyTimingProbes());
    if (mInputStream)
        mInputStream->ClearBuffer();
    mDummyChannel = sensorsKnown && NeedsDummyChannel();
    // Fresh collectors drop the sensors and shared-data pointers of the previous run. Pointers got
    // earlier from GetChannelCollector are invalid after this.
    for (auto& collector : mCollectors)
        collector = std::make_unique<ZIVATarvikChannelCollector>();
}

// --- Small overrides ---

unsigned ZIVACollectHandlerDigitalRT::GetNumPointsExpected()
{
    if (mHasPhotogate)
        return kNumPointsWithPhotogate;
    const GCollectionRecord* record = CollectionRecord();
    return record ? record->GetNumSamples() : 0;
}

bool ZIVACollectHandlerDigitalRT::HasDigitalCountProbe()
{
    return HasProbeType(kDigitalCountType);
}

unsigned ZIVACollectHandlerDigitalRT::GetNumCollectChannels()
{
    // A live record carries the time beside the channel values, so one is taken off: three values
    // make two channels. With the placeholder the count is returned whole. The lower bound keeps
    // -1 from becoming a huge unsigned number.
    const int values = CountLiveRecordValues();
    return static_cast<unsigned>(std::max(0, mDummyChannel ? values : values - 1));
}

ZIVATarvikChannelCollector* ZIVACollectHandlerDigitalRT::GetChannelCollector(int channel)
{
    // The collector stays owned by mCollectors and lives until the next ResetRunState. A channel
    // outside the range gives null after the assertion.
    if (!GUtils::Assert(channel >= 0 && channel < kNumChannels, __FILE__,
                        "ZIVACollectHandlerDigitalRT::GetChannelCollector", __LINE__))
        return nullptr;
    return mCollectors[static_cast<std::size_t>(channel)].get();
}

// --- Probe questions ---

bool ZIVACollectHandlerDigitalRT::HasProbeType(int type) const
{
    return GetProbeTypeCount(type) > 0;
}

unsigned ZIVACollectHandlerDigitalRT::GetProbeTypeCount(int type) const
{
    // A type outside the table counts as not present instead of indexing past the array.
    if (type < 0 || type >= kProbeTypeCount)
        return 0;
    ProbeTypeCounts counts{};
    CountProbeTypes(counts);
    return counts[static_cast<std::size_t>(type)];
}

bool ZIVACollectHandlerDigitalRT::HasProbeOtherThanType(int type) const
{
    ProbeTypeCounts counts{};
    CountProbeTypes(counts);
    // The count starts at 2 so that the handler's own time code, 1, is not taken for a probe.
    for (int t = 2; t < kProbeTypeCount; ++t)
        if (t != type && counts[static_cast<std::size_t>(t)] > 0)
            return true;
    return false;
}

bool ZIVACollectHandlerDigitalRT::HasOnlyTimingProbes() const
{
    ProbeTypeCounts counts{};
    CountProbeTypes(counts);
    // With no probes at all the loop finds nothing against it and the answer is true: an empty
    // set-up is treated as a timing-only run.
    for (int t = 2; t < kProbeTypeCount; ++t)
        if (counts[static_cast<std::size_t>(t)] > 0 && !IsTimingType(t))
            return false;
    return true;
}

bool ZIVACollectHandlerDigitalRT::NeedsDummyChannel() const
{
    ProbeTypeCounts counts{};
    CountProbeTypes(counts);
    // Decides whether the placeholder must be sampled. A run with only photogates or digital
    // counters has none of these three types, so it needs one to make the interface send live
    // records.
    return counts[kAnalog5VType] == 0 && counts[kAnalog10VType] == 0 && counts[kMotionDetectorType] == 0;
}

bool ZIVACollectHandlerDigitalRT::HasSampledChannels() const
{
    const ZIVABrain* controller = Controller();
    // Photogates alone do not count as sampled channels, since their data comes through the
    // digital queries; a photogate beside an analog probe does.
    return controller && controller->IsTimeColumnNeeded() && HasProbeOtherThanType(kPhotogateType);
}

bool ZIVACollectHandlerDigitalRT::IsDigitalEventChannel(int channel) const
{
    const ZIVABrain* controller = Controller();
    const ZIVASensor* sensor =
        controller && mSource ? controller->GetSensorForChannelIndex(mSource->GetID(), channel) : nullptr;
    // Both conditions are needed: the catalogue must describe the channel as a digital input and
    // the probe type must be one that is read by digital queries.
    return sensor && sensor->GetSensorMapRecord().channelType == kDigitalInputChannelType &&
           IsEventType(sensor->GetSensorTypeCode());
}

bool ZIVACollectHandlerDigitalRT::IsChannelInLiveRecord(int channel)
{
    const ZIVATarvikChannelCollector* collector = GetChannelCollector(channel);
    // An ignored collector also occupies a position. This answer decides both the expected record
    // size and how ProcessLiveData steps through the values, so the two must keep using the same
    // test.
    return collector && (IsLiveRecordType(collector->GetProbeType()) || collector->mIgnore);
}

bool ZIVACollectHandlerDigitalRT::IsTimeBasedCollect() const
{
    const GCollectionRecord* record = CollectionRecord();
    // Without a record the collection counts as time-based; only mode 3, the digital-events mode,
    // is not.
    return !record || record->GetCollectMode() != 3;
}

int ZIVACollectHandlerDigitalRT::GetCollectTimeUnit() const
{
    const GCollectionRecord* record = CollectionRecord();
    if (!record)
        return 1;
    // Modes 1 and 3 use unit 1 whatever the record holds, as does a run without a record.
    const int mode = record->GetCollectMode();
    return mode == 1 || mode == 3 ? 1 : record->GetTimeUnit();
}

int ZIVACollectHandlerDigitalRT::CountLiveRecordValues()
{
    // The answer depends on the collectors' sensors, mDummyChannel and mHasSampledChannels, so it
    // is right only after these are set. With no streamed probe, the placeholder sampled and no
    // sampled channels, it is 2: the placeholder's value and the time.
    int count = 0;
    for (int channel = 0; channel < kNumChannels; ++channel)
        if (GetChannelCollector(channel)->GetProbeType() != 0 && IsChannelInLiveRecord(channel))
            ++count;
    if (mDummyChannel)
        ++count;
    if (!mHasSampledChannels)
        ++count;
    return count;
}

std::wstring ZIVACollectHandlerDigitalRT::CheckDigitalTimeBasedConfig(const GCollectionRecord* record)
{
    // An empty text means no objection. Timing-only runs pass at once because their period is
    // fixed in PrepareForStart and does not come from the record.
    if (HasOnlyTimingProbes())
        return std::wstring();
    ZIVATarvikSource* source = TarvikSource("ZIVACollectHandlerDigitalRT::CheckDigitalTimeBasedConfig");
    if (!source || !record)
        return std::wstring();
    // A period of exactly 0.004 s is accepted; 0.002 s, 500 samples a second, gets the error text.
    if (source->GetCollectionPeriod(record) >= kFastestPeriod)
        return std::wstring();
    std::wstring text = GTextUtils::GetStringByKey(HasProbeType(kPhotogateType)
                                                       ? L"ZUZI_DIGRT_ERROR_ANALOG_DIGITAL_TOO_FAST"
                                                       : L"ZUZI_DIGRT_ERROR_DIGITAL_ONLY_TOO_FAST");
    const std::wstring placeholder = GTextUtils::GetStringByKey(L"ZUZI_DIGRT_MAX_RATE_SUB");
    // The 250 put into the text is 1 / kFastestPeriod written out, so the two have to be changed
    // together.
    if (!placeholder.empty())
        text = GTextUtils::ReplaceAll(text, placeholder, L"250");
    return text;
}

// --- Preparation ---

int ZIVACollectHandlerDigitalRT::PrepareForStart()
{
    // Returns 0 once the worker is started and -1 on a refusal or failure. The steps build on each
    // other: sensors first, then channels, period, transfer and queries, and the worker last.
    const char* const where = "ZIVACollectHandlerDigitalRT::PrepareForStart";
    // Refused before anything changes: a running worker uses the
    // collectors, queries and shared data that the preparation rebuilds.
    GDeviceIO* transport = mSource ? mSource->GetDeviceIO() : nullptr;
    if (!GUtils::Assert(mSource != nullptr && transport != nullptr && mInputStream != nullptr, __FILE__, where,
                        __LINE__))
        return -1;
    if (!mSource->IsDeviceOpen())
        return -1;
    // A collection under way is refused, but live readouts may be replaced by a run, so
    // mLiveReadoutsOn lets those through.
    if (!mLiveReadoutsOn && IsCollecting())
        return -1;
    ZIVABrain* controller = Controller();
    GCollectionRecord* record = CollectionRecord();
    if (!controller || !record)
        return -1;

    // 1. The base's preparation (shared data, period, pending buffer) and a clean run state.
    if (ZIVACollectHandler::PrepareForStart() != 0)
        return -1;
    // Must come before the collectors get their sensors below, since it replaces the collectors
    // with empty ones.
    ResetRunState();
    mRunCollectMode = record->GetCollectMode();
    mRunContinuous = record->GetContinuous();

    // 2, 3. Each input sensor's collector with its record; the time first.
    std::vector<SCollectSharedData>& shared = GetSharedData();
    // With a time column the shared data has one more record than there are sensors, and it stands
    // first. Two sensors and three records give 1 here, so the second sensor (i = 1) uses
    // shared[2].
    const std::size_t timeRecords = mTimeColumn && shared.size() > mInputSensors.size() ? 1 : 0;
    mRowChannels.clear();
    for (std::size_t i = 0; i < mInputSensors.size(); ++i)
    {
        ZIVASensor* sensor = mInputSensors[i];
        const int channel = sensor->GetChannelIndex();
        // The channel is noted before its range is checked: BuildRow needs one entry per input
        // sensor to keep the columns aligned, and writes NaN for a channel outside the range.
        mRowChannels.push_back(channel);
        if (channel < 0 || channel >= kNumChannels)
            continue;
        ZIVATarvikChannelCollector* collector = GetChannelCollector(channel);
        collector->SetSensor(sensor);
        const std::size_t index = i + timeRecords;
        if (!GUtils::Assert(index < shared.size(), __FILE__, where, __LINE__))
            return -1;
        // Points into the shared vector itself, so the vector must not grow or be rebuilt while
        // the collectors use these addresses.
        collector->mValueRecord = &shared[index];
        if (sensor->GetIDName() == L"QPG" || sensor->GetIDName() == L"QDC")
            collector->mTimeRecord = &shared[0];
    }
    if (timeRecords == 1)
        GetChannelCollector(0)->mValueRecord = &shared[0];
    mSourceSensors.clear();
    // These are the source's sensors as the controller lists them, kept apart from mInputSensors;
    // the queries and the stream converters are built from them.
    controller->GetSensorPtrVector(mSourceSensors, 0, mSource->GetID());

    // 4. Which channel each position of a live record belongs to.
    for (int p = 0; p < kNumChannels; ++p)
        mChannelOrder[static_cast<std::size_t>(p)] = p;
    // Starting from the identity, an entry pair is swapped where a later sensor has the lower
    // channel. Sensors on channels 3 and 1, in that order, give mChannelOrder[1] = 3 and
    // mChannelOrder[3] = 1, so the first value after the time goes to channel 3.
    for (std::size_t a = 0; a < mInputSensors.size(); ++a)
        for (std::size_t b = a + 1; b < mInputSensors.size(); ++b)
        {
            const int ca = mInputSensors[a]->GetChannelIndex();
            const int cb = mInputSensors[b]->GetChannelIndex();
            if (cb < ca && ca >= 0 && ca < kNumChannels && cb >= 0)
                std::swap(mChannelOrder[static_cast<std::size_t>(ca)], mChannelOrder[static_cast<std::size_t>(cb)]);
        }

    // 6. The interface halted, the shared data and the input emptied.
    mLiveReadoutsOn = false;
    // Arms the erasing of gated times for one StopCollection of this run.
    mEraseGatedTimes = true;
    ClearSharedData();
    PreparePendingBuffer();
    // Halting comes before ClearIO, so that samples sent up to the halt are thrown away too and do
    // not show up in the new run.
    mSource->DUDHaltInterface();
    transport->ClearIO();

    // 7, 8. The channels and whether the first live record counts.
    PrepareChannels();
    // An armed trigger keeps the first record. Otherwise timing-only and digital-count runs drop
    // it, and other runs keep it only when they sample at zero without oversampling.
    if (controller->IsTriggerArmed())
        mDropFirstSample = false;
    else if (HasOnlyTimingProbes() || HasProbeType(kDigitalCountType))
        mDropFirstSample = true;
    else
        mDropFirstSample = record->GetSampleAtZero() ? record->GetOversampling() : true;

    // 9. The sample period.
    const int mode = mRunCollectMode;
    // The order of the cases matters: a timing-only run takes its long period even in mode 3, and
    // the digital-count interval applies only to modes 1 and 2.
    double period = 0.0;
    if (HasOnlyTimingProbes())
        period = kTimingOnlyPeriod;
    else if (mode == 3)
        period = kDigitalEventsPeriod;
    else if ((mode == 1 || mode == 2) && HasProbeType(kDigitalCountType))
    {
        period = record->GetRadiationInterval();
        // Overrides the choice made above, also for an armed trigger: with the radiation interval
        // the first record is dropped in either case.
        mDropFirstSample = true;
    }
    else
        period = mSource->GetCollectionPeriod(record);
    // A zero or negative period ends the preparation here, before the rate is calculated by
    // dividing by it.
    if (!GUtils::Assert(period > 0.0, __FILE__, where, __LINE__))
        return -1;
    mSamplePeriod = period;

    // 10. Text or binary transfer.
    const double rate = 1.0 / period;
    // A run with digital events goes binary earlier: at 0.05 s the rate of 20 is above 10 but
    // below 25, so the same period is text without events.
    const double threshold = mHasDigitalEventChannel ? kBinaryRateWithEvents : kBinaryRateWithoutEvents;
    mTimingOnly = HasOnlyTimingProbes();
    const bool binary = rate > threshold || mTimingOnly || HasProbeType(kMotionDetectorType);
    // While this flag is set DoRequestCollectPoints sends nothing, so the events of a fast run are
    // queried only after its finish. Timing-only runs are excluded because they live from these
    // queries.
    mFastBinary.store(binary && !mTimingOnly, std::memory_order_release);
    mUseNRTStream = mTimingOnly || IsFastBinary();
    ResetInputStream(binary, mTimingOnly);
    SendTransportMessage(Msg::kTransportSubPackets, nullptr);
    // The message takes the opposite of binary: 1 switches text on, 0 off.
    unsigned char textMode = binary ? 0 : 1;
    SendTransportMessage(Msg::kTransportTextMode, &textMode);

    // 11. One query per digital-event channel.
    mDigitalQueries->Clear();
    // AddDigitalQuery looks at the collector's probe type too, so a source sensor whose collector
    // has no event type gets no query.
    for (const ZIVASensor* sensor : mSourceSensors)
        if (IsDigitalEventChannel(sensor->GetChannelIndex()))
            AddDigitalQuery(sensor->GetChannelIndex());
    mDigitalQueries->Reset();

    // 12. The run clock and every channel's set-up.
    mRunningTime->Init(mTimingOnly);
    for (int channel = 0; channel < kNumChannels; ++channel)
        if (GetChannelCollector(channel)->GetProbeType() != 0)
            ChannelPrepareToCollect(channel);

    // 13. The end of a timing-only time-based run, on the millisecond tick
    // (the clock that runs while the worker waits).
    mCurrentTime = mStartTime;
    mCheckEndTime = mTimingOnly && mode == 0;
    // The wait starts from this tick and lasts the record's end time plus the margin: an end time
    // of 10 s lets the run finish a little after 12 s.
    mEndClockStartTick = GTimeUtils::GetMilliseconds();
    mEndClockLength = controller->GetEndTime() + 1e-7 + kEndClockMargin;
    mEndClockTime = mCheckEndTime ? mEndClockStartTick / 1000.0 + mEndClockLength : -1.0;

    // 14-16. The live record, the placeholder channel and the queries' limits.
    mSizeOfLiveDataRecord = CountLiveRecordValues();
    if (mDummyChannel)
        SendToInterface(Tarvik::MakeChannelSetupCommand(kPlaceholderChannel, kPlaceholderOperation));
    // Records are told apart by their number of values. A request for as many values as a live
    // record has would bring a reply that is taken for live data, so the queries must avoid that
    // size.
    mDigitalQueries->SetAvoidedRequestSize(mSizeOfLiveDataRecord);
    // No event points may be requested yet; ProcessLiveData raises the limit as samples arrive.
    mDigitalQueries->SetMaxPoints(0);

    // 17. The start command the worker sends.
    if (mode == 1 || mode == 2)
        period = mSource->GetEventsWithEntryDelta();
    // Only the start command gets this period. mSamplePeriod and the choice of transfer keep the
    // one worked out above.
    mDeferredStart = SDeferredCommand();
    mDeferredStart.code = kDeferredStartCode;
    mDeferredStart.value2 = period;
    mDeferredStart.parameter = kDeferredStartPauseMs;

    // 18. The stream's converters and the transfer's set-up.
    if (binary)
    {
        // The first live record and the command of an idle query go over text, so the run leaves
        // the binary stream made above. DoRequestCollectPoints returns to it once the query is no
        // longer idle.
        if (mTimingOnly)
            SwitchToText();
        else
        {
            // The converters follow the source's sensors, plus the placeholder when it is sampled,
            // so that the binary values match the channels of the live record.
            GetBinaryInputStream()->SetupConvertersForSelectedSensors(mSourceSensors, mDummyChannel);
            SetupBinaryInput();
        }
    }
    else
        SetupTextInput();

    // 19. A clean start.
    mInputStream->ResetForNewRun();
    // The shared data and the transport are emptied a second time because the set-up commands
    // above may have brought in replies that do not belong to the run.
    ClearSharedData();
    GMessenger::SendMessage(Msg::kResetLatestValues, nullptr);
    transport->ClearIO();
    SleepMs(10);
    ResetSharedData();

    // 20. The digital-events mode counts events, up to the record's number.
    if (mode == 3 && record->GetEndDigitalAfterNum())
        mRunningTime->SetMaxPoints(record->GetNumDigitalEvents());

    // 21. The worker.
    mHeldRecord.clear();
    // A record left over from a stopped run must not be the first one CollectDelayedData processes
    // in this run.
    mHasHeldRecord = false;
    // Started last: from here on the worker uses the collectors, queries, stream and clock set up
    // above.
    return StartRetrievalThread(false) ? 0 : -1;
}

void ZIVACollectHandlerDigitalRT::PrepareChannels()
{
    // Modes 1, 2 and 3 count as event modes. For them ChannelPrepareToCollect sets no start and
    // end time on the run clock.
    mEventMode = mRunCollectMode == 1 || mRunCollectMode == 2 || mRunCollectMode == 3;
    mHasPhotogate = HasProbeType(kPhotogateType);
    mHasDigitalEventChannel = false;
    for (const ZIVASensor* sensor : mInputSensors)
        mHasDigitalEventChannel = mHasDigitalEventChannel || IsDigitalEventChannel(sensor->GetChannelIndex());
    mFirstRecordSeen = false;
    if (mRunCollectMode == 3)
        SetupForDigitalEventMode();
    // The mark makes IsChannelInLiveRecord accept channel 1 whatever its probe type, because the
    // placeholder's value does come in the live record.
    if (mDummyChannel)
        GetChannelCollector(kPlaceholderChannel)->mIgnore = true;
    for (auto& collector : mCollectors)
        collector->ResetForCollect(IsTimeBasedCollect(), mRunCollectMode == 3, false);
}

void ZIVACollectHandlerDigitalRT::AddDigitalQuery(int channel)
{
    const ZIVATarvikChannelCollector* collector = GetChannelCollector(channel);
    if (!collector || !IsEventType(collector->GetProbeType()))
        return;
    // The query is handed to the set and no pointer is kept here. The second argument asks for
    // times as well as states.
    mDigitalQueries->AddQuery(new ZIVATarvikDigitalQuery(channel, IsTimingType(collector->GetProbeType())));
}

void ZIVACollectHandlerDigitalRT::ChannelPrepareToCollect(int channel)
{
    const char* const where = "ZIVACollectHandlerDigitalRT::ChannelPrepareToCollect";
    ZIVATarvikChannelCollector* collector = GetChannelCollector(channel);
    if (!GUtils::Assert(collector != nullptr, __FILE__, where, __LINE__))
        return;
    // Reads the type before the collector may lose its sensor below, and the later steps go on
    // using this value.
    const int type = collector->GetProbeType();
    if (type != 0)
        collector->ResetForCollect(IsTimeBasedCollect(), mRunCollectMode == 3, false);
    // The channel commands are the Tarvik's; another source has none.
    auto* source = dynamic_cast<ZIVATarvikSource*>(mSource);
    if (source && channel >= 1 && channel <= 6)
        source->TurnOffChannel(channel, false);
    if (type != 0)
    {
        if (mDropFirstSample && IsContinuousType(type))
            collector->mPointsToDrop = 1;
        if (type == kTimeType)
        {
            mRunningTime->Init(mTimingOnly);
            if (!mEventMode)
            {
                const GCollectionRecord* record = CollectionRecord();
                // A negative current time is raised to 0, so a duration of 10 s then gives a clock
                // from 0 to 10.
                const double start = std::max(0.0, mCurrentTime);
                mRunningTime->SetStartTime(start);
                mRunningTime->SetEndTime(start + (record ? record->GetDuration() : 0.0));
            }
            if (!mHasSampledChannels)
            {
                // The time then comes with the events, not with the samples.
                collector->SetSensor(nullptr);
                collector->mValueRecord = nullptr;
            }
        }
        else if (collector->GetSensor())
            mSource->SetupSensor(collector->GetSensor());
    }
    ZIVASensor* sensor = collector->GetSensor();
    // Counting continues from the cells the sensor's column already holds: with 12 valid cells the
    // collector starts at 12 instead of 0.
    if (sensor && sensor->GetIDName() == L"QDC")
    {
        const auto* column = dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()));
        if (GUtils::Assert(column != nullptr, __FILE__, where, __LINE__))
            collector->SetEventCount(static_cast<int>(column->GetNumValidCells()));
    }
    // Applies only to the photogate on channel 5 of exactly two. The source is tested before its
    // status value is read, as another kind of source leaves the pointer null.
    if (channel == 5 && type == kPhotogateType && GetProbeTypeCount(kPhotogateType) == 2 && source &&
        source->GetLastStatusValue(0) < 6.063)
        collector->SetTimeOffset(-0.0058);
}

// --- Start and stop ---

void ZIVACollectHandlerDigitalRT::StartCollection()
{
    // The clock is reset before the start command is posted, so that steps of the new run are
    // never added to an old count.
    mRunningTime->Reset();
    PostDeferredCommand(mDeferredStart);
    ZIVACollectHandler::StartCollection();
}

void ZIVACollectHandlerDigitalRT::StopCollection()
{
    // The worker owns the queries while it runs: the stop is marked once it
    // has ended (CompleteBeforeStop), or here when there is none.
    if (!mThread)
        mDigitalQueries->MarkStop();
    ZIVACollectHandler::StopCollection();
    if (!mEraseGatedTimes)
        return;
    // Cleared before the early return, so a second stop of the same run does not erase times
    // again.
    mEraseGatedTimes = false;
    ZIVABrain* controller = Controller();
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    if (!latest || !mSource)
        return;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, 0, mSource->GetID());
    for (const ZIVASensor* sensor : sensors)
        if (sensor->GetSensorTypeCode() == kPhotogateType &&
            sensor->GetCalibrationInterfaceOp() == kGatedTimesOperation)
            latest->EraseTimeForColAndValue(controller->GetColumnIDForChannel(mSource->GetID(),
                                                                              sensor->GetChannelIndex()),
                                            1.0);
}

void ZIVACollectHandlerDigitalRT::StartLiveReadouts()
{
    // Does nothing with a closed device or while a run or readouts are already active.
    if (!mSource || !mSource->IsDeviceOpen() || IsCollecting() || IsLiveReading())
        return;
    // PrepareForStart reads this flag to tell readouts from a run, and clears it when a run takes
    // over.
    mLiveReadoutsOn = true;
    ZIVACollectHandlerTarvik::StartLiveReadouts();
}

bool ZIVACollectHandlerDigitalRT::IsWorkerQuitting() const
{
    // False when there is no worker, so loops on the main thread that test this are not ended by
    // it.
    return mThread && mThread->IsQuitting();
}

// --- The finish ---

void ZIVACollectHandlerDigitalRT::SetFinished(bool finished)
{
    if (!finished)
    {
        // A new run starts with neither a finish requested nor a silent interface remembered;
        // either one left set would cut its queries short.
        mFinishing.store(false, std::memory_order_release);
        mInterfaceSilent.store(false, std::memory_order_release);
        ZIVACollectHandler::SetFinished(false);
        return;
    }
    // The first request only marks the finish as due; the one after it
    // (the worker's, once the pending events are read) finishes.
    if (mFinishing.exchange(true, std::memory_order_acq_rel))
        ZIVACollectHandler::SetFinished(true);
}

bool ZIVACollectHandlerDigitalRT::IsPastEndTime() const
{
    if (!mCheckEndTime)
        return false;
    // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFF00 to 0x00000100 it gives
    // 512 ms.
    const std::uint32_t elapsed = GTimeUtils::GetMilliseconds() - mEndClockStartTick;
    return elapsed / 1000.0 > mEndClockLength;
}

int ZIVACollectHandlerDigitalRT::ProcessStreamOnce()
{
    // One step: send the next query if one is due, take in the bytes that have arrived, then
    // process them. The request goes first so that the stream has the right format before it is
    // filled.
    DoRequestCollectPoints();
    int result = 0;
    mInputStream->AppendAvailableBytes();
    if (mInputStream->GetByteCount() > 0)
        result = DoProcessDataInStream();
    // The first call only marks the finish; DoProcessCollectBuffer then sees the mark and does the
    // rest. Continuous runs are not ended by this clock.
    if (IsPastEndTime() && !mRunContinuous)
        SetFinished(true);
    return result;
}

int ZIVACollectHandlerDigitalRT::DoProcessCollectBuffer()
{
    // The worker's step. Normally it is one pass over the stream; once a finish is requested it
    // also halts the interface, waits for the pending reply and makes the second request that
    // really finishes.
    int result = ProcessStreamOnce();
    if (!mFinishing.load(std::memory_order_acquire))
        return result;
    // The wait cursor belongs to the main thread: the worker leaves it alone.
    mSource->DUDHaltInterface();
    mSource->Stop();
    // The reply of the query under way is read before the run reports
    // itself finished, but a silent interface must not hold the worker:
    // the wait ends with the worker's stop request or a silence as long as
    // the transport's read time-out (at least a second).
    const int silenceMs = std::max(kReplySilenceMs, GetTransportReadTimeoutMs());
    std::uint32_t lastActivity = GTimeUtils::GetMilliseconds();
    int lastBytes = mInputStream->GetByteCount();
    int lastState = -1;
    while (result == 0 && mDigitalQueries->IsAwaitingResponse() && !IsWorkerQuitting())
    {
        const ZIVATarvikDigitalQuery* current = mDigitalQueries->GetCurrentQuery();
        // Combines the query's index and state in one number: state 2 of query 1 gives 12. A move
        // to the next query is thus seen even when its state is the same.
        const int state = current ? current->GetState() + 10 * mDigitalQueries->GetCurrentIndex() : -1;
        const int bytes = mInputStream->GetByteCount();
        // A new state or a changed byte count is a sign of life and restarts the silence.
        if (state != lastState || bytes != lastBytes)
        {
            lastState = state;
            lastBytes = bytes;
            lastActivity = GTimeUtils::GetMilliseconds();
        }
        else if (static_cast<int>(GTimeUtils::GetMilliseconds() - lastActivity) > silenceMs)
        {
            GUtils::Trace(L"No reply to the pending digital query; the run finishes without it: " +
                              mSource->GetSourceDescription(false),
                          __FILE__, "ZIVACollectHandlerDigitalRT::DoProcessCollectBuffer", __LINE__);
            // Tells DrainDigitalQueries not to wait a second time, on the main thread, for the
            // same silent interface.
            mInterfaceSilent.store(true, std::memory_order_release);
            break;
        }
        result = ProcessStreamOnce();
        // A step without bytes does not pause by itself.
        SleepMs(1);
    }
    // Opens the way for the queries held back during a fast run; the drain at the stop can send
    // them from here on.
    mFastBinary.store(false, std::memory_order_release);
    SetFinished(true);
    return result;
}

// --- Requests ---

int ZIVACollectHandlerDigitalRT::DoRequestCollectPoints()
{
    // Nothing is sent during fast streaming, before the first live record has shown that the
    // interface is sampling, or while the queries cannot take another command.
    if (!mDigitalQueries || IsFastBinary() || !mFirstRecordSeen || !mDigitalQueries->CanSendCommand())
        return 0;
    ZIVATarvikDigitalQuery* query = mDigitalQueries->GetCurrentQuery();
    if (!query)
        return 0;
    // An idle query is started over text. One already under way goes on in text for ordinary runs
    // and in binary for runs marked with mUseNRTStream.
    if (query->IsIdle() || (!mTimingOnly && !mUseNRTStream))
        SwitchToText();
    else
        SwitchToNRTBinary();
    mInputStream->SetSubPacket(false);
    // The query that sends: the set may move on to the next one.
    mDigitalQueries->SendCommand(mSource);
    if (IsNRTBinaryInput() && query->IsWaitingForResponse())
    {
        const int expected = query->GetExpectedReplySize();
        // The message takes a 16-bit byte count: 20 values give 80 bytes, and from 16384 values on
        // the count is held at 65535 instead of wrapping.
        std::uint16_t bytes = static_cast<std::uint16_t>(std::clamp(kEventValueBytes * expected, 0, 0xffff));
        SendTransportMessage(Msg::kTransportExpectSubPackets, &bytes);
        ZIVATarvikNRTBinaryInputStream* stream = GetNRTBinaryInputStream();
        stream->SetColumn(0);
        stream->SetPointsPerBlock(expected);
    }
    return 0;
}

bool ZIVACollectHandlerDigitalRT::SwitchToText()
{
    // Leaving early when the input is already text matters: the code below would otherwise throw
    // away a reply that is just arriving.
    if (!IsBinaryInput())
        return false;
    // Text replies and live records share one stream again, so requests must avoid the live
    // record's size.
    mDigitalQueries->SetAvoidedRequestSize(mSizeOfLiveDataRecord);
    ResetInputStream(false, false);
    SetupTextInput();
    // Bytes still waiting in the transport are in the old format and would be misread as text.
    if (GDeviceIO* transport = mSource->GetDeviceIO())
        transport->ClearIO();
    return true;
}

bool ZIVACollectHandlerDigitalRT::SwitchToNRTBinary()
{
    bool switched = false;
    if (IsNRTBinaryInput())
    {
        // The first converter reads times in the times phase, state words otherwise.
        const ZIVATarvikDigitalQuery* query = mDigitalQueries->GetCurrentQuery();
        ZIVATarvikNRTBinaryInputStream* stream = GetNRTBinaryInputStream();
        if (!stream->GetConverters().empty())
            stream->SetConverterFlag(0, query && query->GetState() == ZIVATarvikDigitalQuery::kReadyForTimes);
    }
    else
    {
        // Lifts the restriction on request sizes: CollectDelayedData, which reads these replies,
        // compares records only with the requested count.
        mDigitalQueries->SetAvoidedRequestSize(-1);
        ResetInputStream(true, true);
        SetupNRTBinaryInput(0);
        // Needs the stream made two lines above, since the converters are added to that stream.
        SetupNRTConverters();
        mSource->DUDCommandToInterface(std::string(Tarvik::kBinaryTransferCommand), 0);
        if (GDeviceIO* transport = mSource->GetDeviceIO())
            transport->ClearIO();
        switched = true;
    }
    // Runs on every call, switched or not, so a new request does not start with the filter state
    // of the last reply.
    GetNRTBinaryInputStream()->ResetFilter();
    return switched;
}

void ZIVACollectHandlerDigitalRT::SetupNRTConverters()
{
    if (!GUtils::Assert(IsNRTBinaryInput() && mInputStream, __FILE__, "ZIVACollectHandlerDigitalRT::SetupNRTConverters",
                        __LINE__))
        return;
    for (ZIVASensor* sensor : mSourceSensors)
    {
        const int channel = sensor->GetChannelIndex();
        if (channel < 0 || channel >= kNumChannels || !IsEventType(GetChannelCollector(channel)->GetProbeType()))
            continue;
        // The first event sensor's converter is enough, because DoRequestCollectPoints sets the
        // stream back to column 0 for each reply.
        GetNRTBinaryInputStream()->AddProbeConverterForSensor(sensor);
        return;
    }
}

bool ZIVACollectHandlerDigitalRT::HasUnfinishedQueries()
{
    return mDigitalQueries && !mDigitalQueries->IsFull();
}

// --- Records ---

int ZIVACollectHandlerDigitalRT::DoProcessDataInStream()
{
    if (!GUtils::Assert(mInputStream != nullptr, __FILE__, "ZIVACollectHandlerDigitalRT::DoProcessDataInStream",
                        __LINE__))
        return 0;
    std::vector<double> rows;
    // When the lock is not free the bytes simply stay in the stream and a later step processes
    // them.
    if (LockSharedData(1))
    {
        // After its first live record a timing-only run expects only query replies, so
        // CollectDelayedData takes over. It locks the shared data again on this thread, which the
        // lock has to allow.
        if (mFirstRecordSeen && mTimingOnly)
        {
            CollectDelayedData();
            if (mRunCollectMode == 3 && !mEventStates.empty())
                DoDigitalEventKeep();
        }
        else
        {
            std::vector<double> record;
            while (mInputStream->GetNumBlocks() > 0)
            {
                // The record's size decides what it is, and the order of the tests is the order of
                // preference. Once the run is finishing, records of the live size no longer count
                // as samples.
                const int n = mInputStream->ProcessNextRecord(record);
                // A binary record of another size than the live one is as
                // odd as a text one: it is traced, never taken apart.
                if (!mFinishing.load(std::memory_order_acquire) && n == mSizeOfLiveDataRecord)
                    ProcessLiveData(record, rows);
                else if (n == kStatusRecordSize)
                    ProcessStatusRecord(record);
                else if (n == mDigitalQueries->GetRequestedCount())
                    ProcessRequestedData(record);
                else
                    GUtils::Trace(L"DigitalRT::DoProcessDataInStream: Odd size " + GTextUtils::ConvertIntToString(n),
                                  __FILE__, "ZIVACollectHandlerDigitalRT::DoProcessDataInStream", __LINE__);
                // Done after each record, not after the loop: the event rows take the collectors'
                // last values, which later samples would already have replaced.
                if (mRunCollectMode == 3 && !mEventStates.empty())
                    DoDigitalEventKeep();
            }
        }
        // Live rows are gathered under the lock and handed on only after it is released.
        UnlockSharedData();
        if (!rows.empty())
            DoProcessMultiplePoints(rows, true, false);
    }
    SleepMs(10);
    SleepMs(1);
    return 0;
}

bool ZIVACollectHandlerDigitalRT::BuildRow(double time, const std::array<double, kNumChannels>& channelValues,
                                           const std::array<bool, kNumChannels>& given,
                                           std::vector<double>& row) const
{
    // The shared data holds the time, then one record per input sensor in
    // this order: each value goes to its own sensor's column.
    bool any = false;
    // Appends one row whatever the result; false only says that no channel had a value. With row
    // channels 2 and 5 and a value for 5 alone it adds the time, NaN and that value.
    row.push_back(time);
    for (int channel : mRowChannels)
    {
        const bool has = channel >= 0 && channel < kNumChannels && given[static_cast<std::size_t>(channel)];
        row.push_back(has ? channelValues[static_cast<std::size_t>(channel)] : kNaN);
        any = any || has;
    }
    return any;
}

int ZIVACollectHandlerDigitalRT::ProcessLiveData(std::vector<double>& record, std::vector<double>& rows)
{
    if (!GUtils::Assert(static_cast<int>(record.size()) == mSizeOfLiveDataRecord && !record.empty(), __FILE__,
                        "ZIVACollectHandlerDigitalRT::ProcessLiveData", __LINE__))
        return 0;
    // The exchange is true for one record per run. A dropped first record sets the flag as well,
    // which lets the digital queries begin.
    const bool first = !mFirstRecordSeen.exchange(true, std::memory_order_acq_rel);
    if ((mDropFirstSample && first) || mFinishing.load(std::memory_order_acquire))
        return 0;
    // The last value of the record advances the clock. It is then moved to the front or, with the
    // placeholder, removed: {a, b, t} becomes {t, a, b}, and {p, t} becomes {p}. In both cases
    // record[0] is overwritten by the time.
    const double time = mRunningTime->AddTimeStep(record.back());
    if (mDummyChannel)
        record.pop_back();
    else
        std::rotate(record.rbegin(), record.rbegin() + 1, record.rend());
    // In the digital-events mode samples carry no time of their own; the times come with the
    // events.
    record[0] = mRunCollectMode == 3 ? kNoEventTime : time;

    std::array<double, kNumChannels> values{};
    std::array<bool, kNumChannels> given{};
    bool any = false;
    // With sampled channels channel 0 takes the time from record[0]; without them that value is
    // skipped.
    std::size_t m = mHasSampledChannels ? 0 : 1;
    for (int p = 0; p < kNumChannels && m < record.size(); ++p)
    {
        const int channel = mChannelOrder[static_cast<std::size_t>(p)];
        ZIVATarvikChannelCollector* collector = GetChannelCollector(channel);
        // A channel without a place in the record must not advance m, or the values after it would
        // go to the wrong channels. The test matches the one in CountLiveRecordValues.
        if (collector->GetProbeType() == 0 || !IsChannelInLiveRecord(channel))
            continue;
        collector->SavePoint(&record[m], nullptr);
        values[static_cast<std::size_t>(channel)] = record[m];
        given[static_cast<std::size_t>(channel)] = true;
        any = true;
        ++m;
    }
    const std::uint32_t samples = !mHasSampledChannels || mEventMode
                                      ? static_cast<std::uint32_t>(mRunningTime->GetStepCount())
                                      : static_cast<std::uint32_t>(GetChannelCollector(0)->GetValuesCounted());
    // The event queries may ask for no more points than the samples counted so far.
    mDigitalQueries->SetMaxPoints(samples);
    // In mode 3 the samples only refresh the collectors' last values; the rows are made by
    // DoDigitalEventKeep, one per event.
    if (any && mRunCollectMode != 3)
        BuildRow(record[0], values, given, rows);
    return 0;
}

int ZIVACollectHandlerDigitalRT::ProcessStatusRecord(const std::vector<double>&)
{
    // Status records are recognised and used up without effect, which keeps them out of the
    // odd-size trace.
    return 0;
}

int ZIVACollectHandlerDigitalRT::ProcessRequestedData(const std::vector<double>& record)
{
    // A reply is passed on only while one is awaited, so a record that merely has the right size
    // changes no query.
    if (!mDigitalQueries || !mDigitalQueries->IsAwaitingResponse() || !mDigitalQueries->ResponseReceived(&record))
        return 0;
    int channel = -1;
    // Until the query has its complete answer nothing is stored, and the next reply continues it.
    if (!mDigitalQueries->IsDone(&channel) || channel < 0 || channel >= kNumChannels)
        return 0;
    ZIVATarvikChannelCollector* collector = GetChannelCollector(channel);
    const bool timing = IsTimingType(collector->GetProbeType());
    std::vector<double> states;
    std::vector<double> times;
    if (!mDigitalQueries->GetData(&channel, states, timing ? &times : nullptr) || states.empty())
        return 0;
    const int n = collector->SavePoints(false, states, timing ? &times : nullptr);
    // The events are set aside for DoDigitalEventKeep, which also counts them. Counting them here
    // too would reach the run's number of events twice as fast.
    if (mRunCollectMode == 3 && channel == mEventChannel)
    {
        KeepDigitalEvents(states, timing ? &times : nullptr);
        return 0;
    }
    mRunningTime->AddPoints(static_cast<std::uint32_t>(std::max(0, n)));
    std::vector<double> rows;
    std::array<double, kNumChannels> values{};
    std::array<bool, kNumChannels> given{};
    given[static_cast<std::size_t>(channel)] = true;
    // Rows stop at the shortest of the three: 4 saved points out of 5 states and 5 times give 4
    // rows. For a probe without times the count is 0, so its values reach only the collector.
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(0, n)), states.size(), times.size()});
    for (std::size_t f = 0; f < count; ++f)
    {
        values[static_cast<std::size_t>(channel)] = states[f];
        BuildRow(times[f], values, given, rows);
    }
    if (!rows.empty())
        DoProcessMultiplePoints(rows, true, false);
    return 0;
}

int ZIVACollectHandlerDigitalRT::CollectDelayedData()
{
    mInputStream->AppendAvailableBytes();
    std::vector<double> record;
    for (;;)
    {
        // A record held back earlier goes first, which keeps the replies in the order they
        // arrived.
        if (mHasHeldRecord)
            record.swap(mHeldRecord);
        else if (mInputStream->GetNumBlocks() > 0)
        {
            const int n = mInputStream->ProcessNextRecord(record);
            // Records of another size are skipped, so live samples still in the stream do not
            // disturb the queries.
            if (n != mDigitalQueries->GetRequestedCount())
                continue;
        }
        else
            break;
        mHasHeldRecord = false;
        bool locked = LockSharedData(10);
        // The record has already left the stream and giving up would lose it, so the lock is tried
        // again until the worker is asked to quit.
        while (!locked && !IsWorkerQuitting())
        {
            GUtils::Trace(L"Lock Failed in ZIVACollectHandlerDigitalRT::CollectDelayedData", __FILE__,
                          "ZIVACollectHandlerDigitalRT::CollectNRTQueryData", __LINE__);
            SleepMs(10);
            SleepMs(2);
            locked = LockSharedData(10);
        }
        if (!locked)
        {
            // The worker is asked to end: the record waits for the drain at the stop.
            mHeldRecord.swap(record);
            mHasHeldRecord = true;
            return 0;
        }
        ProcessRequestedData(record);
        UnlockSharedData();
    }
    return 0;
}

// --- At the stop ---

void ZIVACollectHandlerDigitalRT::CompleteBeforeStop()
{
    // The worker has ended: the queries are the main thread's now.
    mDigitalQueries->MarkStop();
    // Ends here when the run was not streaming fast and its queries are complete: nothing is left
    // to read.
    if (!IsFastBinary() && !HasUnfinishedQueries())
        return;
    FinishRequestedData();
    // Events of the event channel read by the drain become rows before
    // the collected data goes into the columns.
    if (mRunCollectMode == 3 && !mEventStates.empty())
        DoDigitalEventKeep();
    // Without a latest run (the controller going away) there are no columns to fill.
    ZIVABrain* controller = Controller();
    if (mSource && controller && controller->GetLatestDataSetPtr())
        mSource->DUDProcessCollectedData();
}

void ZIVACollectHandlerDigitalRT::FinishRequestedData()
{
    // Only a run whose finish was requested is drained.
    if (!mFinishing.load(std::memory_order_acquire))
        return;
    const StWaitCursor wait;
    mSource->DUDHaltInterface();
    mSource->Stop();
    mDigitalQueries->MarkStop();
    // Must be cleared before the drain, or DoRequestCollectPoints would refuse to send the
    // remaining queries.
    mFastBinary.store(false, std::memory_order_release);
    DrainDigitalQueries();
}

void ZIVACollectHandlerDigitalRT::DrainDigitalQueries()
{
    // This runs on the main thread: an interface that has fallen silent holds
    // it no longer than the worker's own finish would (none at all when the
    // worker already found it silent).
    if (mInterfaceSilent.load(std::memory_order_acquire))
        return;
    const int silenceMs = std::max(kReplySilenceMs, GetTransportReadTimeoutMs());
    std::uint32_t lastActivity = GTimeUtils::GetMilliseconds();
    // No byte count equals -1, so the first pass always counts as activity and the silence is
    // measured from there.
    int lastBytes = -1;
    int lastState = -1;
    // Both the number of passes and the silence limit the wait. Without a first live record there
    // is nothing to query and the loop is not entered.
    for (int pass = kMaxDrainPasses; pass > 0 && mFirstRecordSeen; --pass)
    {
        if (!HasUnfinishedQueries())
            break;
        const ZIVATarvikDigitalQuery* current = mDigitalQueries->GetCurrentQuery();
        const int state = current ? current->GetState() + 10 * mDigitalQueries->GetCurrentIndex() : -1;
        const int bytes = mInputStream->GetByteCount();
        if (state != lastState || bytes != lastBytes)
        {
            lastState = state;
            lastBytes = bytes;
            lastActivity = GTimeUtils::GetMilliseconds();
        }
        else if (static_cast<int>(GTimeUtils::GetMilliseconds() - lastActivity) > silenceMs)
        {
            GUtils::Trace(L"No reply to the pending digital query at the stop: " +
                              mSource->GetSourceDescription(false),
                          __FILE__, "ZIVACollectHandlerDigitalRT::DrainDigitalQueries", __LINE__);
            mInterfaceSilent.store(true, std::memory_order_release);
            break;
        }
        DoRequestCollectPoints();
        // Three passes out of four run without a pause; the fourth gives the interface time to
        // answer.
        if (pass % 4 == 0)
        {
            SleepMs(10);
            SleepMs(1);
        }
        CollectDelayedData();
    }
}

// --- The digital-events mode ---

bool ZIVACollectHandlerDigitalRT::FindDigitalEventChannelIndex(int* channel) const
{
    if (!GUtils::Assert(channel != nullptr, __FILE__, "ZIVACollectHandlerDigitalRT::FindDigitalEventChannelIndex",
                        __LINE__))
        return false;
    const ZIVABrain* controller = Controller();
    if (!controller || !mSource)
        return false;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, 0, mSource->GetID());
    bool found = false;
    // With several event channels the last one in the sensor list wins. With none, *channel keeps
    // the value it had.
    for (const ZIVASensor* sensor : sensors)
        if (IsDigitalEventChannel(sensor->GetChannelIndex()))
        {
            *channel = sensor->GetChannelIndex();
            found = true;
        }
    return found;
}

void ZIVACollectHandlerDigitalRT::SetupForDigitalEventMode()
{
    FindDigitalEventChannelIndex(&mEventChannel);
    const ZIVATarvikChannelCollector* collector =
        mEventChannel >= 0 && mEventChannel < kNumChannels ? GetChannelCollector(mEventChannel) : nullptr;
    GUtils::Assert(collector != nullptr && collector->GetProbeType() != 0, __FILE__,
                   "ZIVACollectHandlerDigitalRT::SetupForDigitalEventMode", __LINE__);
    mEventTimes.clear();
    mEventStates.clear();
}

void ZIVACollectHandlerDigitalRT::KeepDigitalEvents(const std::vector<double>& states,
                                                    const std::vector<double>* times)
{
    mEventStates.insert(mEventStates.end(), states.begin(), states.end());
    // States kept without times get NaN as their time when the rows are made. The two lists are
    // matched by index.
    if (times)
        mEventTimes.insert(mEventTimes.end(), times->begin(), times->end());
}

void ZIVACollectHandlerDigitalRT::DoDigitalEventKeep()
{
    std::vector<double> rows;
    for (std::size_t q = 0; q < mEventStates.size(); ++q)
    {
        std::array<double, kNumChannels> values{};
        std::array<bool, kNumChannels> given{};
        // Position 0 belongs to the time, which is set separately below.
        for (int p = 1; p < kNumChannels; ++p)
        {
            const int channel = mChannelOrder[static_cast<std::size_t>(p)];
            const ZIVATarvikChannelCollector* collector = GetChannelCollector(channel);
            if (!collector || collector->GetProbeType() == 0)
                continue;
            // The event channel gives the event's own state; the others add their most recent
            // sample, so a row shows the readings at about the moment of the event.
            values[static_cast<std::size_t>(channel)] =
                channel == mEventChannel ? mEventStates[q] : collector->GetLastValue();
            given[static_cast<std::size_t>(channel)] = true;
        }
        // Event times count from the start of the run: a start time of 2 and an event at 0.35 give
        // 2.35.
        const double time = mStartTime + (q < mEventTimes.size() ? mEventTimes[q] : kNaN);
        std::vector<double> row;
        // BuildRow fills its vector even when it returns false, so it gets one of its own and a
        // row without values is left out.
        if (BuildRow(time, values, given, row))
            rows.insert(rows.end(), row.begin(), row.end());
        // Counted per event, whether or not it gave a row, as the limit set in PrepareForStart is
        // a number of events.
        mRunningTime->AddPoints(1);
    }
    // Emptied once turned into rows, so that the next call does not write the same events again.
    mEventTimes.clear();
    mEventStates.clear();
    if (!rows.empty())
        DoProcessMultiplePoints(rows, true, false);
    // The record's number of events reached: the run finishes.
    if (mRunningTime->IsFinished())
        SetFinished(true);
}
