// The common source of the GPS receivers: five fixed channels (latitude,
// longitude, altitude, speed, direction) whose sensors are known without
// asking the device, answered from the position each receiver family
// refreshes. It grades the position error into the toolbar's five signal
// levels and merges the Garmin ports and the HGPS devices into the one GPS
// list of the device menus.
#pragma once

#include "ZIVASource.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

class GDUDGPSSource : public ZIVASource
{
public:
    // Port kinds of the GPS lists: a serial port offered for a Garmin
    // receiver, a Garmin USB receiver, an HGPS device.
    static constexpr unsigned kGarminSerialKind = 9;
    static constexpr unsigned kGarminUSBKind = 10;
    static constexpr unsigned kHGPSKind = 15;
    static constexpr int kGarminSourceType = 39;
    static constexpr int kHGPSSourceType = 45;
    // A position error meaning "the receiver gives no estimate".
    static constexpr double kNoPositionError = 99999.0;

    GDUDGPSSource(int type, GStdObject* parent);

    const char* GetClassName() const override { return "GDUDGPSSource"; }

    // --- The receiver's position; each family reads its own ---
    // Clears the held position.
    virtual void ResetPosition() {}
    // Reads a new position from the receiver; false after a read failure.
    virtual bool UpdatePosition() { return false; }
    virtual double GetLatitude() { return NAN; }
    virtual double GetLongitude() { return NAN; }
    virtual double GetAltitude() { return NAN; }
    // Metres per second.
    virtual double GetSpeed() { return NAN; }
    virtual double GetDirection() { return NAN; }
    // Metres; kNoPositionError when the receiver gives no estimate.
    virtual double GetPositionError() { return NAN; }
    // -1 unknown.
    virtual int GetSatelliteCount() { return -1; }
    // How many positions the receiver has reported since the source was
    // made, a report without a fix included: a collection takes a row only
    // from a position that came since its last row.
    virtual std::uint64_t GetPositionsReceived() { return 0; }

    // "GPS_LAT", "GPS_LONG", "GPS_ALT", "GPS_SPEED", "GPS_DIRECTION" for
    // channels 1 to 5; any other channel is an internal error (empty).
    static std::wstring GetSensorIDNameFromChannelIndex(int channel);
    // 1 (no or a poor estimate) to 5 (a small position error), by the four
    // cutoffs of the string tables, loaded once.
    int GetSignalLevel();
    // The position error with one decimal and " m".
    std::wstring GetPositionErrorText();
    // The satellites in use, or the not-applicable abbreviation.
    std::wstring GetSatelliteCountText();
    // The Garmin receiver's unit id, read by its connection test (empty when
    // it gave none); the Garmin window shows it.
    std::wstring GetGPSSerialNumber() const { return mGPSSerialNumber; }
    // Filled by the HGPS connection test.
    std::wstring GetDeviceDescription() const { return mDeviceDescription; }

    // --- Overrides of the device source ---
    int DUDGetChannelType(int) override { return 2; }
    // Channels 1 to 5 with their fixed sensors; the device is not asked.
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) override;
    double GetMinimumPeriod() override { return 1.0; }
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    // ZUZI_SYNCHRONIZATION_GPS (500 by default).
    int GetSynchronizationClass() override;
    bool IsPositionSource() override { return true; }
    // A new position is read once per live tick, when channel 1 is asked;
    // the other channels report the same reading. False without a sensor on
    // the channel.
    bool QueryForLiveData(int channel, double* value) override;
    bool QueryChannelForID(int channel, int* autoID) override;
    int GetFirstChannelIndex() override { return 1; }
    int GetLastChannelIndex() override { return 5; }
    bool HasNoBuiltInSensor() const override { return false; }
    bool CanIdentify() override { return false; }
    // The record's interval, at least the minimum sample period.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
    // Puts the fixed sensors on channels 1 to 5 and, with automatic set-up
    // during a full-spectrum collection, the sensors' default settings.
    void SetUpCollectionForBuiltInSensor() override;

protected:
    std::wstring mGPSSerialNumber;
    std::wstring mDeviceDescription;

public:
    // The GPS retrieval menu's lists: the unused GPS ports (merged list),
    // then every connected Garmin receiver holding waypoints, routes or
    // tracks, with its source ID. The remote names must be given; the flag
    // goes to GetConsolidatedUnusedPorts.
    static void GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                        std::vector<std::wstring>* remoteNames, std::vector<int>* remoteSourceIDs,
                                        bool genericNames);
    // The unused GPS ports (each output may be null): the Garmin ports
    // (USB receivers under the generic text), then the HGPS devices; a
    // serial port that belongs to an HGPS device appears only as that
    // device.
    static void GetConsolidatedUnusedPorts(bool genericNames, std::vector<std::wstring>* names,
                                           std::vector<unsigned>* kinds);
    // The source type of the merged list's entry (39 Garmin, 45 HGPS); the
    // port index is the index itself. Both outputs must be given.
    static void GetIndexSelectionForConsolidatedPorts(int index, int* portIndex, int* sourceType);

private:
    // The merged parts: the Garmin ports without the HGPS serial ports, and
    // the HGPS devices.
    static void GetPortParts(std::vector<std::wstring>& names, std::vector<unsigned>& kinds, std::size_t* garminCount);
};
