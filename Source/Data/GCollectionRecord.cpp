/*
 * Holds the settings of a data collection and its trigger, keeps the sample count in step with
 * interval and duration, checks the settings before use, and writes them to and reads them from a
 * document's tags. The interval, duration and sample-at-zero setters all end in UpdateNumSamples,
 * so the count is derived rather than entered, and the trigger check compares against it. Reading
 * goes through ReadFromFile, which hands each tag to ProcessTag; nested blocks come back through
 * the same function, and trigger tags are passed on to the trigger record. Some tags act on the
 * controller instead of the record, and labels of the latest run's columns take precedence over
 * those read. The controller may be null, and each use here allows for that.
 */
#include "GCollectionRecord.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "Tarvik.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVATarvikSource.h"

#include <algorithm>
#include <cmath>

namespace
{
// Column labels and constant names are typed by users: whatever they hold
// stays inside its tag.
std::wstring TagText(const std::wstring& text)
{
    // Pairs with UnescapeCharacters in the two ProcessTag methods: a label written without this
    // step could close its own tag, and one read without the other would show its escapes.
    return GTextUtils::EscapeForTag(text, false);
}

using T = GFileIO::ETag;

const int kTarvikSourceType = 32;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// --- Messages of the checks ---

int Fail(int code, const wchar_t* key)
{
    // Shows the message and hands the code back, so that a check can report and return in one
    // expression. Code 0 is kept for a passed check.
    GUtils::MessageBoxW(Text(key));
    return code;
}

// The key's text with every occurrence of the text of its _SUB key replaced.
int Fail(int code, const wchar_t* key, const wchar_t* subKey, const std::wstring& insert)
{
    GUtils::MessageBoxW(GTextUtils::ReplaceAll(Text(key), Text(subKey), insert));
    return code;
}

// A number as the checks and menu texts show it: three digits, general
// form, "." whatever the user's decimal mark.
std::wstring FormatNumber(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, true);
}

// The latest run's column of the name, when it is not of the kind the
// header itself heads.
bool NameUsedByAnotherColumn(const std::wstring& name, bool (GColumn::*ownKind)() const)
{
    // A column of the header's own kind is no clash: collecting again under the same entry name
    // must pass, since the latest run already has an entry column so named. Without a controller,
    // a latest run or a column of that name, nothing clashes.
    ZIVABrain* controller = GetDUDBrain(false);
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    GColumn* column = latest ? latest->GetColumnByName(name) : nullptr;
    return column && !(column->*ownKind)();
}

// The latest run's column of the match tag, or null.
GColumn* LatestColumnByMatchTag(const std::wstring& matchTag)
{
    ZIVABrain* controller = GetDUDBrain(false);
    GDataSet* latest = controller ? controller->GetLatestDataSetPtr() : nullptr;
    if (!latest)
        return nullptr;
    // An id of 0 means that no column carries the tag.
    const int id = latest->GetColumnIDByMatchTag(matchTag);
    return id ? latest->GetColumn(id) : nullptr;
}

SColumnHeader HeaderOf(GColumn& column)
{
    return {column.GetName(), column.GetShortName(), column.GetUnits()};
}

// --- Writing ---

// Marks the sensor on the channel of the controller's first device source as
// the trigger sensor, as older documents name it.
void MarkTriggerSensor(int channelIndex)
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return;
    std::vector<int> sourceIDs;
    // The ids are asked for with type 0 here, while OldEnhancedTimingFlag asks with the Tarvik
    // type; only the first id returned is used. With no source, or no sensor on the channel,
    // nothing is marked.
    controller->GetDUDSourceIDs(sourceIDs, 0);
    if (sourceIDs.empty())
        return;
    if (ZIVASensor* sensor = controller->GetSensorForChannelIndex(sourceIDs.front(), channelIndex))
        sensor->SetTrigger(true);
}
} // namespace

// --- The trigger record ---

void GTriggerRecord::WriteToXDUDStream(std::wostream& stream) const
{
    // The five tags are written bare, with no block around them, so they land among the collection
    // record's own tags. That is why the collection record's ProcessTag has to list each of them
    // and pass it on here.
    GFileIO::WriteInt(stream, T::kTagDUDTriggerType, mTriggerType);
    GFileIO::WriteDouble(stream, T::kTagDUDTriggerValue, mTriggerValue);
    GFileIO::WriteFlag(stream, T::kTagDUDTriggerUseConstant, mUseConstant);
    GFileIO::WriteTag(stream, T::kTagDUDTriggerConstant, TagText(mConstantName));
    GFileIO::WriteUnsigned(stream, T::kTagDUDTriggerPreTriggerData, mPreTriggerPoints);
}

// Returns true for a tag that belongs to the trigger, even when its value is of no use, and false
// only for a tag it does not know. Each case takes the content from the reader itself. The two
// channel tags change no field: they mark a sensor of the controller, so they have an effect only
// when the controller and its sources exist already.
bool GTriggerRecord::ProcessTag(GFileIO& reader, int tag)
{
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(reader.GetTagContent(tag)); };
    switch (tag)
    {
    case T::kTagDUDTriggerType:
        mTriggerType = integer();
        return true;
    case T::kTagDUDTriggerValue:
        mTriggerValue = GTextUtils::ConvertStringToNumber(reader.GetTagContent(tag));
        return true;
    case T::kTagDUDTriggerUseConstant:
        // Only 1 turns the flag on; any other number reads as off.
        mUseConstant = integer() == 1;
        return true;
    case T::kTagDUDTriggerConstant:
        mConstantName = GTextUtils::UnescapeCharacters(reader.GetTagContent(tag));
        return true;
    case T::kTagDUDTriggerPreTriggerData:
        mPreTriggerPoints = static_cast<std::uint32_t>(integer());
        return true;
    case T::kTagDUDTriggerChannelNumber:
    {
        // Only 0 to 6, 11 and 12 name a channel of the interface; any other
        // number would fail the conversion's check and end the program.
        const int number = integer();
        if (number < 0 || (number > 6 && number < 11) || number > 12)
        {
            GUtils::Trace(L"Trigger channel number " + std::to_wstring(number) + L" names no channel",
                          __FILE__, "GTriggerRecord::ProcessTag", __LINE__);
            // The tag is known and only its number is useless, so it still counts as handled.
            return true;
        }
        // The older numbering has gaps, so the number is converted first;
        // kTagDUDTriggerChannelIndex below already holds an index and goes through as it is.
        MarkTriggerSensor(Tarvik::ConvertFromOld31ChannelNumToIndex(static_cast<unsigned>(number)));
        return true;
    }
    case T::kTagDUDTriggerChannelIndex:
        MarkTriggerSensor(integer());
        return true;
    default:
        return false;
    }
}

// --- Construction and comparison ---

GCollectionRecord::GCollectionRecord()
{
    // The duration is taken from the ten intervals before the sample at zero is added, because
    // that sample adds a reading but no time. With sample at zero on, there are 11 samples over 10
    // intervals, which is also what UpdateNumSamples gets from this duration.
    mNumSamples = 10;
    mDuration = mNumSamples * mDeltaT;
    if (mSampleAtZero)
        ++mNumSamples;
    // Only the first entry header gets labels here. The names of further headers must be filled in
    // before ValidateEWEHeaders accepts a record that uses them.
    mEWEHeaders[0] = {Text(L"ZUZI_EWE1_NAME"), Text(L"ZUZI_EWE1_SHORT"), Text(L"ZUZI_EWE1_UNITS")};
    mSelectedEventHeader = {Text(L"ZUZI_ROW_INDEX"), Text(L"ZUZI_SHORT_ROW"), Text(L"ZUZI_ROW_UNITS")};
}

// Compares settings exactly, doubles included, so a NaN in one of them makes a record differ even
// from its own copy. mHeaderReadIndex is left out, being a position in reading and not a setting.
// A new setting has to be added here by hand, or two records that differ in it count as equal.
bool GCollectionRecord::operator==(const GCollectionRecord& other) const
{
    return mCollectMode == other.mCollectMode && mTimeUnit == other.mTimeUnit &&
           mContinuous == other.mContinuous && mSampleAtZero == other.mSampleAtZero &&
           mRepeat == other.mRepeat && mDeltaT == other.mDeltaT && mNumSamples == other.mNumSamples &&
           mDuration == other.mDuration && mFastStart == other.mFastStart &&
           mOversampling == other.mOversampling && mNumEWEColumns == other.mNumEWEColumns &&
           mEWEHeaders == other.mEWEHeaders && mSelectedEventTime == other.mSelectedEventTime &&
           mSelectedEventHeader == other.mSelectedEventHeader &&
           mEndDigitalAfterNum == other.mEndDigitalAfterNum && mNumDigitalEvents == other.mNumDigitalEvents &&
           mTriggerEnabled == other.mTriggerEnabled && mTrigger == other.mTrigger &&
           mRadiationInterval == other.mRadiationInterval &&
           mRadiationIntervalTimeUnit == other.mRadiationIntervalTimeUnit &&
           mStoreLatestMax == other.mStoreLatestMax && mEWEAverageData == other.mEWEAverageData &&
           mSEAverageData == other.mSEAverageData && mMiniGCStartTemp == other.mMiniGCStartTemp &&
           mMiniGCHoldTime == other.mMiniGCHoldTime && mMiniGCRampRate == other.mMiniGCRampRate &&
           mMiniGCFinalTemp == other.mMiniGCFinalTemp && mMiniGCFinalHoldTime == other.mMiniGCFinalHoldTime &&
           mMiniGCTotalLength == other.mMiniGCTotalLength && mMiniGCPressure == other.mMiniGCPressure;
}

// --- Timing ---

void GCollectionRecord::SetSampleAtZero(bool sampleAtZero)
{
    // The flag is worth one sample, so the count must be worked out again; the duration stays as
    // it is.
    mSampleAtZero = sampleAtZero;
    UpdateNumSamples();
}

void GCollectionRecord::SetDeltaT(double seconds)
{
    mDeltaT = seconds;
    UpdateNumSamples();
}

void GCollectionRecord::SetDuration(double seconds)
{
    mDuration = seconds;
    UpdateNumSamples();
}

void GCollectionRecord::UpdateNumSamples()
{
    // Written as a negated comparison so that NaN is caught along with zero and negative
    // intervals. The count is then 0 without the extra sample, and no division takes place.
    if (!(mDeltaT > 0.0))
    {
        mNumSamples = 0;
        return;
    }
    // Rounded first, so that 0.3 s at 0.1 s (2.9999999999999996) counts 3.
    const double intervals = std::fabs(GUtils::RoundToSignificantFigures(mDuration / mDeltaT, 12));
    // The cap comes before the cast because converting a double too large for 32 bits is
    // undefined; an infinite duration ends here too. A count below the cap is at most one short of
    // it after truncation, so the extra sample added further down cannot pass it.
    if (intervals >= kMaxNumSamples)
    {
        mNumSamples = kMaxNumSamples;
        return;
    }
    // NaN fails the comparison with the cap and arrives here, where it counts as 0. The cast drops
    // a part interval: 2.5 s at 1 s gives 2 intervals, and 3 samples with one at zero. Trigger and
    // sample at zero together still add one sample, not two.
    mNumSamples = std::isnan(intervals) ? 0 : static_cast<std::uint32_t>(intervals);
    if (mTriggerEnabled || mSampleAtZero)
        ++mNumSamples;
}

// --- Events with entry and selected events ---

SColumnHeader GCollectionRecord::GetEWEColumnHeader(std::uint32_t index) const
{
    // An index past the last header gives an empty header instead of reading beyond the array.
    if (!GUtils::Assert(index < kNumEWEHeaders, __FILE__, "GCollectionRecord::GetEWEColumnHeader", __LINE__))
        return SColumnHeader();
    return mEWEHeaders[index];
}

void GCollectionRecord::SetEWEColumnHeader(std::uint32_t index, const SColumnHeader& header)
{
    if (GUtils::Assert(index < kNumEWEHeaders, __FILE__, "GCollectionRecord::SetEWEColumnHeader", __LINE__))
        mEWEHeaders[index] = header;
}

bool GCollectionRecord::IsEntryMode() const
{
    return mCollectMode == kEventsWithEntry || mCollectMode == kSelectedEvents;
}

bool GCollectionRecord::IsAverageData() const
{
    // Each of the two entry modes has its own averaging flag, and only the flag of the current
    // mode counts. In time-based mode the answer is false even with both flags set.
    return (mCollectMode == kEventsWithEntry && mEWEAverageData) ||
           (mCollectMode == kSelectedEvents && mSEAverageData);
}

double GCollectionRecord::GetAverageDataSeconds() const
{
    // The averaging time comes from the text table and not from a field, so it is neither saved
    // with the record nor compared.
    return GTextUtils::GetNumberByKey(L"ZUZI_DATA_COLLECT_AVERAGE_DATA_SECONDS", 10);
}

// --- Checks ---

int GCollectionRecord::Validate() const
{
    // Returns 0 when the settings can be used, otherwise a code that tells which one failed: 1 to
    // 3 the trigger, 4 to 6 an entry header's name, 7 to 9 an entry name already taken, 10 the
    // selected event's name, 11 the interval, 12 the length, 13 the number of digital events. Only
    // the settings of the current mode are checked. A mode without a case passes.
    switch (mCollectMode)
    {
    case kTimeBased:
        // The trigger is checked only once the times are good, because its pre-trigger points are
        // compared with the sample count, which is derived from interval and duration.
        if (const int code = ValidateTime())
            return code;
        return ValidateTrigger();
    case kEventsWithEntry:
        return ValidateEWEHeaders();
    case kSelectedEvents:
        return ValidateSelectedEventHeader();
    case kDigitalEvents:
        if (mEndDigitalAfterNum && mNumDigitalEvents == 0)
            return Fail(13, L"ZUZI_DIGITAL_EVENTS_NUMPOINTS_ERROR");
        return 0;
    default:
        return 0;
    }
}

// Every failing check shows its message; the last one's code is returned.
// A bad length and a bad interval together give two boxes and the
// interval's code, whose fix the dialog offers: the two are not compared.
int GCollectionRecord::ValidateTime() const
{
    int code = 0;
    // The value is tested for being good and then negated, so NaN and infinity count as bad along
    // with zero and negative numbers.
    const bool badLength = !(std::isfinite(mDuration) && mDuration > 0.0);
    const bool badInterval = !(std::isfinite(mDeltaT) && mDeltaT > 0.0);
    if (badLength)
        code = Fail(12, L"ZUZI_NON_POSITIVE_EXP_LENGTH");
    if (badInterval)
        code = Fail(11, L"ZUZI_NON_POSITIVE_SAMPLE_RATE");
    // Still compared when just one of the two is bad. A length of -5 with an interval of 1 shows a
    // second box, since 1 > -5, and returns 12; an interval of -1 with a length of 10 does not,
    // since -1 > 10 is false, and keeps 11. An interval equal to the length passes.
    if (!(badLength && badInterval) && mDeltaT > mDuration)
        code = Fail(12, L"ZUZI_DELTAT_EXCEEDS_LENGTH", L"ZUZI_DELTAT_EXCEEDS_LENGTH_TIME_UNIT_SUB",
                    GTimeUtils::GetTimeUnitString(mTimeUnit, false, true));
    return code;
}

int GCollectionRecord::ValidateTrigger() const
{
    // With fast start the trigger's settings are not checked at all, even though reading a
    // document turns the trigger on along with fast start.
    if (!mTriggerEnabled || mFastStart)
        return 0;
    if (!std::isfinite(mTrigger.GetTriggerValue()))
        return Fail(2, L"ZUZI_BAD_NUM_TRIGGER_VALUE");
    // At least one sample must remain after the pre-trigger points: of 10 samples, 9 may come
    // before the trigger, but not 10.
    if (mTrigger.GetPreTriggerPoints() >= mNumSamples)
        return Fail(1, L"ZUZI_MORE_PRETRIGGER_THAN_SAMPLES", L"ZUZI_MORE_PRETRIGGER_THAN_SAMPLES_SUB",
                    FormatNumber(mNumSamples));
    if (mTrigger.GetUseConstant() && mTrigger.GetConstantName().empty())
        return Fail(3, L"ZUZI_BAD_TRIGGER_CONSTANT_COMBO");
    return 0;
}

int GCollectionRecord::ValidateEWEHeaders() const
{
    // Only the headers in use are checked, and the limit keeps the loop within the array whatever
    // the column count says.
    const std::uint32_t count = std::min(mNumEWEColumns, kNumEWEHeaders);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::wstring& name = mEWEHeaders[i].name;
        // The header's index is added to a base, so the code names the header as well as the
        // fault: an empty second name gives 4 + 1 = 5, a second name equal to the first 7 + 1 = 8.
        // The ranges 4 to 6 and 7 to 9 just fit three headers; a fourth would make them overlap.
        const int code = static_cast<int>(i);
        if (name.empty())
            return Fail(4 + code, L"ZUZI_EMPTY_NAME_ERROR");
        if (GTextUtils::ContainsSeparator(name))
            return Fail(4 + code, L"ZUZI_ILLEGAL_CHARACTER_ERROR");
        if (NameUsedByAnotherColumn(name, &GColumn::IsEWEColumn))
            return Fail(7 + code, L"ZUZI_COLUMN_NAME_USED", L"ZUZI_COLUMN_NAME_USED_SUB", name);
        // Compared only with the headers before it, so of two equal names the later one is
        // reported. The match is exact, with case and spaces counting.
        for (std::uint32_t earlier = 0; earlier < i; ++earlier)
            if (mEWEHeaders[earlier].name == name)
                return Fail(7 + code, L"ZUZI_EWE_COLUMN_NAME_DUPLICATE",
                            L"ZUZI_EWE_COLUMN_NAME_DUPLICATE_SUB", name);
    }
    return 0;
}

int GCollectionRecord::ValidateSelectedEventHeader() const
{
    // With the time option set the header is not checked, so an empty or clashing name does no
    // harm.
    if (mSelectedEventTime)
        return 0;
    const std::wstring& name = mSelectedEventHeader.name;
    if (name.empty())
        return Fail(10, L"ZUZI_EMPTY_NAME_ERROR");
    if (GTextUtils::ContainsSeparator(name))
        return Fail(10, L"ZUZI_ILLEGAL_CHARACTER_ERROR");
    if (NameUsedByAnotherColumn(name, &GColumn::IsRowIndexColumn))
        return Fail(10, L"ZUZI_COLUMN_NAME_USED", L"ZUZI_COLUMN_NAME_USED_SUB", name);
    return 0;
}

// --- Texts ---

bool GCollectionRecord::OldEnhancedTimingFlag() const
{
    ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return false;
    std::vector<int> ids;
    controller->GetDUDSourceIDs(ids, kTarvikSourceType);
    // The document has a single flag for this setting while each interface has its own, so the
    // flag is on as soon as one interface has it on. Without a controller or an interface it is
    // off.
    bool on = false;
    for (int id : ids)
    {
        auto* tarvik = dynamic_cast<ZIVATarvikSource*>(controller->GetSourceByID(id, true));
        if (GUtils::Assert(tarvik != nullptr, __FILE__, "GCollectionRecord::OldEnhancedTimingFlag",
                           __LINE__) &&
            tarvik->GetEnhancedTiming())
            on = true;
    }
    return on;
}

std::wstring GCollectionRecord::GetExtendCollectionText() const
{
    // Stays empty outside time-based mode, without a controller, and during a fast collection with
    // sensors. The replacement below then removes the placeholder and leaves the text without a
    // duration.
    std::wstring insert;
    ZIVABrain* controller = GetDUDBrain(false);
    if (mCollectMode == kTimeBased && controller &&
        !(controller->IsCollecting() && controller->IsFastCollectionWithSensors()))
        insert = Text(L"ZUZI_LPAREN") + FormatNumber(controller->ComputeExtendedDuration()) +
                 Text(L"ZUZI_SPACE") + GTimeUtils::GetTimeUnitString(mTimeUnit, true, true) +
                 Text(L"ZUZI_RPAREN");
    return GTextUtils::ReplaceAll(Text(L"ZUZI_EXTEND_COLLECTION"), Text(L"ZUZI_EXTEND_COLLECTION_SUB"),
                                  insert);
}

std::wstring GCollectionRecord::GetCollectModeName(int mode)
{
    // Indexed by the mode itself, so the order must follow the mode values from kTimeBased to
    // kMiniGC, and a new mode needs its key at the matching place. ProcessTag stores a mode
    // unchecked, so the range test below is what keeps a damaged document's number from reading
    // past the table; such a mode gets an empty name.
    static const wchar_t* const kKeys[] = {
        L"ZUZI_DATA_COLLECT_MODE_TIME_BASED",     L"ZUZI_DATA_COLLECT_MODE_EVENTS_WITH_ENTRY",
        L"ZUZI_DATA_COLLECT_MODE_SELECTED_EVENT", L"ZUZI_DATA_COLLECT_MODE_DIGITAL_EVENT",
        L"ZUZI_DATA_COLLECT_MODE_FULL_SPECTRUM",  L"ZUZI_DATA_COLLECT_MODE_MINIGC",
    };
    if (mode < kTimeBased || mode > kMiniGC)
        return std::wstring();
    return Text(kKeys[mode]);
}

std::vector<int> GCollectionRecord::GetAvailableCollectModes()
{
    // These are the modes on offer; a document may still hold one of the others, which ProcessTag
    // and Validate accept.
    return {kTimeBased, kEventsWithEntry};
}

std::vector<std::wstring> GCollectionRecord::GetAvailableCollectModeNames()
{
    // Built from GetAvailableCollectModes in its order, so a position in one list names the same
    // mode in the other.
    std::vector<std::wstring> names;
    for (int mode : GetAvailableCollectModes())
        names.push_back(GetCollectModeName(mode));
    return names;
}

// --- Documents ---

void GCollectionRecord::WriteToXDUDStream(std::wostream& stream) const
{
    // The number of these sensors is counted afresh at each writing, 0 without a controller. It is
    // not a field of the record, and ProcessTag does not read it back.
    std::vector<ZIVASensor*> dropCounters;
    if (ZIVABrain* controller = GetDUDBrain(false))
        controller->GetSensorPtrVector(dropCounters, L"QDC", 0);

    // The order of the tags matters to ProcessTag. Fast start comes before trigger enabled, which
    // takes it into account, and a header's units come after its name and short name, because
    // reading the units completes the header.
    GFileIO::WriteInt(stream, T::kTagDUDCollectionUserCollectMode, mCollectMode);
    GFileIO::WriteUnsigned(stream, T::kTagDUDCollectionDropCounterMode,
                           static_cast<std::uint32_t>(dropCounters.size()));
    GFileIO::WriteInt(stream, T::kTagDUDCollectionTimeUnit, mTimeUnit);
    GFileIO::WriteFlag(stream, T::kTagDUDCollectionSampleAtZero, mSampleAtZero);
    GFileIO::WriteFlag(stream, T::kTagDUDCollectionRepeat, mRepeat);
    GFileIO::WriteFlag(stream, T::kTagDUDCollectionEnhancedTiming, OldEnhancedTimingFlag());
    GFileIO::WriteFlag(stream, T::kTagDUDFastStart, mFastStart);
    GFileIO::WriteDouble(stream, T::kTagDUDCollectionDeltaT, mDeltaT);
    GFileIO::WriteUnsigned(stream, T::kTagDUDCollectionNumSamples, mNumSamples);
    GFileIO::WriteDouble(stream, T::kTagDUDCollectionMaxDuration, mDuration);
    // Written as 2 or 1 and not as a flag; reading takes any number above 1 as on.
    GFileIO::WriteInt(stream, T::kTagDUDCollectionOversampling, mOversampling ? 2 : 1);
    GFileIO::WriteUnsigned(stream, T::kTagDUDCollectionNumEWEColumns, mNumEWEColumns);

    // All the headers are written, also those beyond mNumEWEColumns. Reading tells them apart by
    // position alone, so leaving one out would shift the ones after it.
    for (const SColumnHeader& header : mEWEHeaders)
    {
        GFileIO::WriteStartTag(stream, T::kTagDUDColumnHeader, true);
        GFileIO::WriteTag(stream, T::kTagDUDColumnHeaderName, TagText(header.name));
        GFileIO::WriteTag(stream, T::kTagDUDColumnHeaderShortName, TagText(header.shortName));
        GFileIO::WriteTag(stream, T::kTagDUDColumnHeaderUnits, TagText(header.units));
        GFileIO::WriteEndTag(stream, T::kTagDUDColumnHeader, true);
    }

    GFileIO::WriteFlag(stream, T::kTagDUDCollectionSelectedEventTime, mSelectedEventTime);
    GFileIO::WriteTag(stream, T::kTagDUDCollectionSelectedEventName, TagText(mSelectedEventHeader.name));
    GFileIO::WriteTag(stream, T::kTagDUDCollectionSelectedEventShortName, TagText(mSelectedEventHeader.shortName));
    GFileIO::WriteTag(stream, T::kTagDUDCollectionSelectedEventUnits, TagText(mSelectedEventHeader.units));
    GFileIO::WriteFlag(stream, T::kTagDUDCollectionEndDigitalAfterNum, mEndDigitalAfterNum);
    GFileIO::WriteUnsigned(stream, T::kTagDUDCollectionNumDigitalEvents, mNumDigitalEvents);
    GFileIO::WriteFlag(stream, T::kTagDUDCollectionTriggerEnabled, mTriggerEnabled);

    mTrigger.WriteToXDUDStream(stream);

    GFileIO::WriteDouble(stream, T::kTagDUDRadiationInterval, mRadiationInterval);
    GFileIO::WriteInt(stream, T::kTagDUDRadiationIntervalTimeUnit, mRadiationIntervalTimeUnit);
    GFileIO::WriteUnsigned(stream, T::kTagDUDStoreLatestMax, mStoreLatestMax);
    GFileIO::WriteFlag(stream, T::kTagDUDEWEAverageData, mEWEAverageData);
    GFileIO::WriteFlag(stream, T::kTagDUDSEAverageData, mSEAverageData);
    GFileIO::WriteFlag(stream, T::kTagDUDContinuous, mContinuous);

    GFileIO::WriteDouble(stream, T::kTagDUDCollectionMiniGCStartTemp, mMiniGCStartTemp);
    GFileIO::WriteDouble(stream, T::kTagDUDCollectionMiniGCHoldTime, mMiniGCHoldTime);
    GFileIO::WriteDouble(stream, T::kTagDUDCollectionMiniGCRampRate, mMiniGCRampRate);
    GFileIO::WriteDouble(stream, T::kTagDUDCollectionMiniGCFinalTemp, mMiniGCFinalTemp);
    GFileIO::WriteDouble(stream, T::kTagDUDCollectionMiniGCFinalHoldTime, mMiniGCFinalHoldTime);
    GFileIO::WriteDouble(stream, T::kTagDUDCollectionMiniGCTotalLength, mMiniGCTotalLength);
    GFileIO::WriteDouble(stream, T::kTagDUDCollectionMiniGCPressure, mMiniGCPressure);
}

bool GCollectionRecord::ProcessTag(GFileIO& reader, int tag)
{
    // These helpers take the current tag's content from the reader when called, so a case that
    // never calls one leaves its content untaken.
    auto content = [&] { return reader.GetTagContent(tag); };
    auto text = [&] { return GTextUtils::UnescapeCharacters(content()); };
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(content()); };
    auto unsignedInteger = [&] { return static_cast<std::uint32_t>(integer()); };
    auto number = [&] { return GTextUtils::ConvertStringToNumber(content()); };
    auto flag = [&] { return integer() == 1; };
    // A damaged document may hold header tags in any order and number.
    auto header = [&]() -> SColumnHeader&
    {
        // Wrapped on each access and not when it is advanced: after the third header the index is
        // 3 and becomes 0 here, so a fourth header overwrites the first instead of writing past
        // the array.
        mHeaderReadIndex %= kNumEWEHeaders;
        return mEWEHeaders[mHeaderReadIndex];
    };

    switch (tag)
    {
    case GFileIO::kEndTag:
        return true;
    case T::kTagDUDCollectionUserCollectMode:
        mCollectMode = integer();
        return true;
    case T::kTagDUDCollectionTimeUnit:
    {
        // Times are shown in ms, s, min or h; anything else in seconds.
        const int unit = integer();
        mTimeUnit = unit >= 0 && unit <= 3 ? unit : 1;
        return true;
    }
    // The limit is applied after the conversion to unsigned, so a negative number is caught too:
    // -1 becomes 4294967295 and is cut to 3.
    case T::kTagDUDCollectionNumEWEColumns:
        // The headers are three; no more columns can be entered.
        mNumEWEColumns = std::min(unsignedInteger(), kNumEWEHeaders);
        return true;
    case T::kTagDUDCollectionNumDigitalEvents:
        mNumDigitalEvents = unsignedInteger();
        return true;
    case T::kTagDUDRadiationIntervalTimeUnit:
        mRadiationIntervalTimeUnit = integer();
        return true;
    case T::kTagDUDStoreLatestMax:
        mStoreLatestMax = unsignedInteger();
        return true;
    // Stands only until a later interval, duration or sample-at-zero tag works the count out
    // again. In a stream from WriteToXDUDStream the duration follows this tag, so the count
    // derived from it replaces this one.
    case T::kTagDUDCollectionNumSamples:
        mNumSamples = unsignedInteger();
        return true;
    case T::kTagDUDCollectionSampleAtZero:
        SetSampleAtZero(flag());
        return true;
    case T::kTagDUDCollectionRepeat:
        mRepeat = flag();
        return true;
    case T::kTagDUDFastStart:
        mFastStart = flag();
        return true;
    case T::kTagDUDCollectionSelectedEventTime:
        mSelectedEventTime = flag();
        return true;
    case T::kTagDUDCollectionEndDigitalAfterNum:
        mEndDigitalAfterNum = flag();
        return true;
    case T::kTagDUDEWEAverageData:
        mEWEAverageData = flag();
        return true;
    case T::kTagDUDSEAverageData:
        mSEAverageData = flag();
        return true;
    case T::kTagDUDContinuous:
        mContinuous = flag();
        return true;
    // The flag reaches the interfaces only when the document's version sorts before the one in the
    // text table. For later documents it is read and dropped, so that it cannot override what each
    // interface has stored itself.
    case T::kTagDUDCollectionEnhancedTiming:
    {
        // Later versions keep the setting with each interface.
        const bool on = flag();
        GApplicationBrain* brain = GetAppBrain();
        GDocument* document = brain ? brain->GetDocument() : nullptr;
        if (document && document->GetFileVersion() < Text(L"ZUZI_VERSION_ENHANCEDTIMING_CHANGE"))
            if (ZIVABrain* controller = GetDUDBrain(false))
                controller->SetEnhancedTimingForAllTarviks(on);
        return true;
    }
    case T::kTagDUDCollectionDeltaT:
        SetDeltaT(number());
        return true;
    case T::kTagDUDCollectionMaxDuration:
        SetDuration(number());
        return true;
    case T::kTagDUDCollectionOversampling:
        mOversampling = integer() > 1;
        return true;
    case T::kTagDUDCollectionTriggerEnabled:
        // Fast start brings the trigger with it, whatever the document's own flag says. This
        // relies on the fast start tag having been read already.
        mTriggerEnabled = flag() || mFastStart;
        return true;
    case T::kTagDUDCollectionSelectedEventName:
        mSelectedEventHeader.name = text();
        return true;
    case T::kTagDUDCollectionSelectedEventShortName:
        mSelectedEventHeader.shortName = text();
        return true;
    // Replaces all three labels, not just the units, and so has to happen at the last of the three
    // tags: done at the name, it would be undone by the short name and units still to come.
    case T::kTagDUDCollectionSelectedEventUnits:
        mSelectedEventHeader.units = text();
        // The latest run's row-index column keeps its own labels.
        if (GColumn* column = LatestColumnByMatchTag(L"RowIndex"))
            mSelectedEventHeader = HeaderOf(*column);
        return true;
    case T::kTagDUDCollectionMiniGCStartTemp:
        mMiniGCStartTemp = number();
        return true;
    case T::kTagDUDCollectionMiniGCHoldTime:
        mMiniGCHoldTime = number();
        return true;
    case T::kTagDUDCollectionMiniGCRampRate:
        mMiniGCRampRate = number();
        return true;
    case T::kTagDUDCollectionMiniGCFinalTemp:
        mMiniGCFinalTemp = number();
        return true;
    case T::kTagDUDCollectionMiniGCFinalHoldTime:
        mMiniGCFinalHoldTime = number();
        return true;
    case T::kTagDUDCollectionMiniGCTotalLength:
        mMiniGCTotalLength = number();
        return true;
    case T::kTagDUDCollectionMiniGCPressure:
        mMiniGCPressure = number();
        return true;
    case T::kTagDUDRadiationInterval:
        mRadiationInterval = number();
        return true;
    // The tags inside the block go through this same switch by a nested read. Each header has a
    // block of its own, so the header position must live in the record; a local one would start at
    // the first header every time.
    case T::kTagDUDTrigger:
    case T::kTagDUDColumnHeader:
        // Blocks of older documents whose tags are the record's own.
        ReadFromFile(reader);
        return true;
    case T::kTagDUDTriggerType:
    case T::kTagDUDTriggerValue:
    case T::kTagDUDTriggerUseConstant:
    case T::kTagDUDTriggerConstant:
    case T::kTagDUDTriggerPreTriggerData:
    case T::kTagDUDTriggerChannelNumber:
    case T::kTagDUDTriggerChannelIndex:
        return mTrigger.ProcessTag(reader, tag);
    // The analog output settings belong to the controller, not to this record. The value is read
    // before the controller is looked up, so the tag is consumed and counts as handled even when
    // there is none to take it.
    case T::kTagDUDAnalogOutWaveForm:
    {
        const int waveform = integer();
        if (ZIVABrain* controller = GetDUDBrain(false))
            controller->SetDefaultAnalogOutWaveForm(waveform);
        return true;
    }
    case T::kTagDUDAnalogOutFrequency:
    {
        const double frequency = number();
        if (ZIVABrain* controller = GetDUDBrain(false))
            controller->SetDefaultAnalogOutFrequency(frequency);
        return true;
    }
    case T::kTagDUDAnalogOutAmplitude:
    {
        const double amplitude = number();
        if (ZIVABrain* controller = GetDUDBrain(false))
            controller->SetDefaultAnalogOutAmplitude(amplitude);
        return true;
    }
    case T::kTagDUDColumnHeaderName:
        header().name = text();
        return true;
    case T::kTagDUDColumnHeaderShortName:
        header().shortName = text();
        return true;
    case T::kTagDUDColumnHeaderUnits:
    {
        SColumnHeader& target = header();
        // The units close a header, and only here does the position move on. The column's tag
        // counts from 1, so the header at index 0 looks for EWE1. header() has wrapped the index
        // just before, which keeps the tag within EWE1 to EWE3.
        target.units = text();
        // The latest run's entry column of this header keeps its own labels.
        if (GColumn* column = LatestColumnByMatchTag(L"EWE" + std::to_wstring(mHeaderReadIndex + 1)))
            target = HeaderOf(*column);
        ++mHeaderReadIndex;
        return true;
    }
    default:
        return false;
    }
}

void GCollectionRecord::ReadFromFile(GFileIO& reader)
{
    // Tags are added to the record as it stands: nothing is reset first, so a setting whose tag is
    // absent keeps its present value. ProcessTag also calls this for nested blocks, and a reset
    // here would wipe what the outer read had gathered.
    reader.ReadObjectTags([&](int tag) { return ProcessTag(reader, tag); });
}
