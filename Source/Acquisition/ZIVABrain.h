// The acquisition controller: owns the live collection settings and drives
// the device sources and their sensors. Only what the preferences and the
// data model ask of it exists so far; the queries a test steers are virtual.
#pragma once

#include "SAnalogOutSettings.h"

#include <memory>
#include <string>
#include <vector>

class GCollectionRecord;
class GDataSet;
class ZIVASensor;
class ZIVASource;

class ZIVABrain
{
public:
    // Starts with a default collection record.
    ZIVABrain();
    virtual ~ZIVABrain();
    ZIVABrain(const ZIVABrain&) = delete;
    ZIVABrain& operator=(const ZIVABrain&) = delete;

    // For every connected source that has a port: its type name, ";", its
    // port's text and ";".
    std::wstring GetAutoOpenPortNames() const;

    // --- Collection settings ---
    // The live collection settings; a missing record is an internal error
    // when it must exist.
    GCollectionRecord* GetCollectionRecord(bool mustExist) const;
    // Replaces the record by a default one.
    void CreateDefaultCollectionRecord();
    // From the preparation of a collection until it ends.
    virtual bool IsCollecting() const;
    // Some online source with sensors treats the record's sample interval as fast.
    virtual bool IsFastCollectionWithSensors() const;
    // The length, in the record's time unit, to which a running time-based
    // collection would be extended.
    virtual double GetExtendedCollectionLength() const;

    // --- The latest run ---
    // The first data set of the data world flagged as the latest run; null
    // when none is. The data world must exist.
    virtual GDataSet* GetLatestDataSetPtr() const;

    // --- Sources ---
    // The device source registered under the ID, else null (an internal
    // error when it must exist).
    virtual ZIVASource* GetSourceByID(int sourceID, bool mustExist) const;
    // The IDs of the device sources of the type code (every one for 0), in
    // the source server's child order.
    virtual void GetDUDSourceIDs(std::vector<int>& ids, int typeFilter) const;
    // Stores the flag in every Tarvik source.
    virtual void SetEnhancedTimingForAllTarviks(bool on);

    // --- Sensors ---
    // The first sensor whose primary column is the column; null when none.
    virtual ZIVASensor* GetSensorForColumnID(int columnID) const;
    // The first sensor on the channel of the source; null when none.
    virtual ZIVASensor* GetSensorForChannelIndex(int sourceID, int channelIndex) const;
    // The sensors whose ID name is the name (any when it is empty) on the
    // source (any for 0), in display order.
    virtual void GetSensorPtrVector(std::vector<ZIVASensor*>& sensors, const std::wstring& idName,
                                    int sourceID) const;
    // The input sensors of the source, or of every source for 0.
    virtual int GetNumSensors(int sourceID) const;

    // --- Analog output ---
    // The function-generator set-up that older documents stored with the
    // collection settings; it is handed to an interface when the document's
    // sensors are matched to the connected ones.
    const SAnalogOutSettings& GetDefaultAnalogOutSettings() const { return mDefaultAnalogOut; }
    virtual void SetDefaultAnalogOutWaveForm(int waveform);
    virtual void SetDefaultAnalogOutFrequency(double frequency);
    virtual void SetDefaultAnalogOutAmplitude(double amplitude);

private:
    std::unique_ptr<GCollectionRecord> mCollectionRecord;
    SAnalogOutSettings mDefaultAnalogOut;
};
