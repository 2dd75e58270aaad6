// The settings of a data collection and of its trigger, as the acquisition
// controller keeps them for the document and the collection dialogs edit a
// copy of them. Plain values, used on the main thread only.
#pragma once

#include "SColumnHeader.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class GFileIO;

class GTriggerRecord
{
public:
    GTriggerRecord() = default;
    GTriggerRecord(const GTriggerRecord&) = default;
    GTriggerRecord& operator=(const GTriggerRecord&) = default;

    bool operator==(const GTriggerRecord&) const = default;

    // What crossing starts the collection; the controller and the dialog's
    // triggering page interpret the code.
    int GetTriggerType() const { return mTriggerType; }
    void SetTriggerType(int type) { mTriggerType = type; }
    double GetTriggerValue() const { return mTriggerValue; }
    void SetTriggerValue(double value) { mTriggerValue = value; }
    // Take the value from the document's math constant of that name.
    bool GetUseConstant() const { return mUseConstant; }
    void SetUseConstant(bool use) { mUseConstant = use; }
    std::wstring GetConstantName() const { return mConstantName; }
    void SetConstantName(const std::wstring& name) { mConstantName = name; }
    std::uint32_t GetPreTriggerPoints() const { return mPreTriggerPoints; }
    void SetPreTriggerPoints(std::uint32_t points) { mPreTriggerPoints = points; }
    // The trigger sensor chosen in the collection dialog, carried back to the
    // controller, which marks that sensor and resets both to 0 and -1. Not
    // stored in documents.
    int GetSourceID() const { return mSourceID; }
    void SetSourceID(int sourceID) { mSourceID = sourceID; }
    int GetChannelIndex() const { return mChannelIndex; }
    void SetChannelIndex(int channelIndex) { mChannelIndex = channelIndex; }

    // The trigger tags, without an enclosing tag.
    void WriteToXDUDStream(std::wostream& stream) const;
    // True when the tag was one of the trigger's and has been read.
    bool ProcessTag(GFileIO& reader, int tag);

private:
    int mTriggerType = 0;
    double mTriggerValue = 0.0;
    bool mUseConstant = false;
    std::wstring mConstantName;
    std::uint32_t mPreTriggerPoints = 0;
    int mSourceID = 0;
    int mChannelIndex = -1;
};

class GCollectionRecord
{
public:
    // Collect modes.
    enum : int
    {
        kTimeBased = 0,
        kEventsWithEntry = 1,
        kSelectedEvents = 2,
        kDigitalEvents = 3,
        kFullSpectrum = 4,
        kMiniGC = 5
    };
    static constexpr std::uint32_t kNumEWEHeaders = 3;
    // The most samples a collection takes.
    static constexpr std::uint32_t kMaxNumSamples = 1000000000;

    // 10 samples at 1 s plus the sample at time zero: 11 samples over 10 s.
    GCollectionRecord();
    GCollectionRecord(const GCollectionRecord&) = default;
    GCollectionRecord& operator=(const GCollectionRecord&) = default;
    virtual ~GCollectionRecord() = default;

    // Every stored setting and the trigger sensor the dialog chose; a NaN
    // never compares equal. A difference marks the document modified.
    bool operator==(const GCollectionRecord& other) const;

    // --- Timing: the interval and the length are in seconds ---
    int GetCollectMode() const { return mCollectMode; }
    void SetCollectMode(int mode) { mCollectMode = mode; }
    // The unit times are shown in: 0 ms, 1 s, 2 min, 3 h.
    int GetTimeUnit() const { return mTimeUnit; }
    void SetTimeUnit(int unit) { mTimeUnit = unit; }
    bool GetContinuous() const { return mContinuous; }
    void SetContinuous(bool continuous) { mContinuous = continuous; }
    // Take a sample at time zero; recomputes the number of samples.
    bool GetSampleAtZero() const { return mSampleAtZero; }
    void SetSampleAtZero(bool sampleAtZero);
    bool GetRepeat() const { return mRepeat; }
    void SetRepeat(bool repeat) { mRepeat = repeat; }
    // The sample interval; recomputes the number of samples.
    double GetDeltaT() const { return mDeltaT; }
    void SetDeltaT(double seconds);
    std::uint32_t GetNumSamples() const { return mNumSamples; }
    void SetNumSamples(std::uint32_t numSamples) { mNumSamples = numSamples; }
    // The experiment length; recomputes the number of samples.
    double GetDuration() const { return mDuration; }
    void SetDuration(double seconds);
    // The number of samples that the interval, the length, the sample at
    // zero and the trigger ask for.
    void UpdateNumSamples();
    // The trigger is given from the keyboard.
    bool GetFastStart() const { return mFastStart; }
    void SetFastStart(bool fastStart) { mFastStart = fastStart; }
    bool GetOversampling() const { return mOversampling; }
    void SetOversampling(bool oversampling) { mOversampling = oversampling; }

    // --- Events with entry and selected events ---
    std::uint32_t GetNumEWEColumns() const { return mNumEWEColumns; }
    void SetNumEWEColumns(std::uint32_t count) { mNumEWEColumns = count; }
    // The index must be below 3.
    SColumnHeader GetEWEColumnHeader(std::uint32_t index) const;
    void SetEWEColumnHeader(std::uint32_t index, const SColumnHeader& header);
    // The selected-events mode uses the time in place of an event column.
    bool GetSelectedEventTime() const { return mSelectedEventTime; }
    void SetSelectedEventTime(bool useTime) { mSelectedEventTime = useTime; }
    SColumnHeader GetSelectedEventColumnHeader() const { return mSelectedEventHeader; }
    void SetSelectedEventColumnHeader(const SColumnHeader& header) { mSelectedEventHeader = header; }
    bool IsEntryMode() const;
    bool GetEWEAverageData() const { return mEWEAverageData; }
    void SetEWEAverageData(bool average) { mEWEAverageData = average; }
    bool GetSEAverageData() const { return mSEAverageData; }
    void SetSEAverageData(bool average) { mSEAverageData = average; }
    // An entered event is the average of the last seconds of data.
    bool IsAverageData() const;
    // What a Keep asks: the same test under the controller's name for it.
    bool IsAveragingOn() const { return IsAverageData(); }
    double GetAverageDataSeconds() const;

    // --- Digital events, trigger, radiation, storing ---
    // Stop a digital-event collection after a number of events.
    bool GetEndDigitalAfterNum() const { return mEndDigitalAfterNum; }
    void SetEndDigitalAfterNum(bool end) { mEndDigitalAfterNum = end; }
    std::uint32_t GetNumDigitalEvents() const { return mNumDigitalEvents; }
    void SetNumDigitalEvents(std::uint32_t count) { mNumDigitalEvents = count; }
    bool GetTriggerEnabled() const { return mTriggerEnabled; }
    void SetTriggerEnabled(bool enabled) { mTriggerEnabled = enabled; }
    GTriggerRecord& GetTrigger() { return mTrigger; }
    const GTriggerRecord& GetTrigger() const { return mTrigger; }
    // The counting interval in seconds and the unit it is shown in.
    double GetRadiationInterval() const { return mRadiationInterval; }
    void SetRadiationInterval(double seconds) { mRadiationInterval = seconds; }
    int GetRadiationIntervalTimeUnit() const { return mRadiationIntervalTimeUnit; }
    void SetRadiationIntervalTimeUnit(int unit) { mRadiationIntervalTimeUnit = unit; }
    std::uint32_t GetStoreLatestMax() const { return mStoreLatestMax; }
    void SetStoreLatestMax(std::uint32_t count) { mStoreLatestMax = count; }

    // --- The temperature program of the gas chromatograph ---
    double GetMiniGCStartTemp() const { return mMiniGCStartTemp; }
    void SetMiniGCStartTemp(double value) { mMiniGCStartTemp = value; }
    double GetMiniGCHoldTime() const { return mMiniGCHoldTime; }
    void SetMiniGCHoldTime(double value) { mMiniGCHoldTime = value; }
    double GetMiniGCRampRate() const { return mMiniGCRampRate; }
    void SetMiniGCRampRate(double value) { mMiniGCRampRate = value; }
    double GetMiniGCFinalTemp() const { return mMiniGCFinalTemp; }
    void SetMiniGCFinalTemp(double value) { mMiniGCFinalTemp = value; }
    double GetMiniGCFinalHoldTime() const { return mMiniGCFinalHoldTime; }
    void SetMiniGCFinalHoldTime(double value) { mMiniGCFinalHoldTime = value; }
    double GetMiniGCTotalLength() const { return mMiniGCTotalLength; }
    void SetMiniGCTotalLength(double value) { mMiniGCTotalLength = value; }
    double GetMiniGCPressure() const { return mMiniGCPressure; }
    void SetMiniGCPressure(double value) { mMiniGCPressure = value; }

    // --- Checks and texts ---
    // 0 when the settings can be used; otherwise, after showing the message
    // of the failed check, the code the collection dialog turns into the
    // control to focus.
    int Validate() const;
    // A Tarvik source of the acquisition controller has enhanced timing on.
    bool OldEnhancedTimingFlag() const;
    // The menu text of the command that extends a running time-based
    // collection, with the extended length when it can be given.
    std::wstring GetExtendCollectionText() const;
    // The name of a collect mode; empty for an unknown one.
    static std::wstring GetCollectModeName(int mode);
    // The modes this application offers, in menu order.
    static std::vector<int> GetAvailableCollectModes();
    static std::vector<std::wstring> GetAvailableCollectModeNames();

    // --- Documents ---
    // The record's tags, without an enclosing tag; the acquisition controller
    // writes them first in its block.
    void WriteToXDUDStream(std::wostream& stream) const;
    // True when the tag was one of the record's and has been read; a field
    // whose tag is absent keeps its value.
    bool ProcessTag(GFileIO& reader, int tag);
    // Reads the record's tags up to the end tag of the block being read.
    void ReadFromFile(GFileIO& reader);

private:
    int ValidateTime() const;
    int ValidateTrigger() const;
    int ValidateEWEHeaders() const;
    int ValidateSelectedEventHeader() const;

    int mCollectMode = kTimeBased;
    int mTimeUnit = 1;
    bool mContinuous = false;
    bool mSampleAtZero = true;
    bool mRepeat = false;
    double mDeltaT = 1.0;
    std::uint32_t mNumSamples = 11;
    double mDuration = 10.0;
    bool mFastStart = false;
    bool mOversampling = false;
    std::uint32_t mNumEWEColumns = 1;
    std::array<SColumnHeader, kNumEWEHeaders> mEWEHeaders;
    bool mSelectedEventTime = false;
    SColumnHeader mSelectedEventHeader;
    bool mEndDigitalAfterNum = false;
    std::uint32_t mNumDigitalEvents = 10;
    bool mTriggerEnabled = false;
    GTriggerRecord mTrigger;
    double mRadiationInterval = 5.0;
    int mRadiationIntervalTimeUnit = 1;
    std::uint32_t mStoreLatestMax = 0;
    bool mEWEAverageData = false;
    bool mSEAverageData = false;
    double mMiniGCStartTemp = 35.0;
    double mMiniGCHoldTime = 2.0;
    double mMiniGCRampRate = 5.0;
    double mMiniGCFinalTemp = 65.0;
    double mMiniGCFinalHoldTime = 12.0;
    double mMiniGCTotalLength = 20.0;
    double mMiniGCPressure = 7.0;

    // The events-with-entry header the next header tags of a document fill.
    std::uint32_t mHeaderReadIndex = 0;
};
