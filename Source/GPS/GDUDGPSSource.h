// The common source of the GPS receivers: a location record of five values
// (latitude, longitude, altitude, speed, direction) that the receiver's
// refresh fills, one sensor per value on channels 1 to 5.
#pragma once

#include "ZIVASource.h"

#include <cmath>
#include <string>
#include <vector>

class GDUDGPSSource : public ZIVASource
{
public:
    GDUDGPSSource(int type, GStdObject* parent);

    const char* GetClassName() const override { return "GDUDGPSSource"; }

    // Reads the receiver's current location into the record.
    virtual bool RefreshLocation();
    // Prepares the record for a run.
    virtual void ResetLocation() {}
    virtual double GetLatitude() { return mLatitude; }
    virtual double GetLongitude() { return mLongitude; }
    virtual double GetAltitude() { return mAltitude; }
    virtual double GetSpeed() { return mSpeed; }
    virtual double GetDirection() { return mDirection; }
    // "GPS_LAT", "GPS_LONG", "GPS_ALT", "GPS_SPEED", "GPS_DIRECTION" for
    // channels 1 to 5; empty otherwise.
    static std::wstring GetSensorIDNameFromChannelIndex(int channel);

    int GetFirstChannelIndex() override { return 1; }
    int GetLastChannelIndex() override { return 5; }
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override { return 0; }
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

protected:
    double mLatitude = NAN;
    double mLongitude = NAN;
    double mAltitude = NAN;
    double mSpeed = NAN;
    double mDirection = NAN;

public:
    // The GPS receivers not used by a source (serial: family index 9, USB:
    // 10, HGPS: 15) and their stored tracks, each with the source that
    // retrieves it. The receivers' listing comes with the GPS family:
    // nothing so far.
    static void GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                        std::vector<std::wstring>* remoteNames, std::vector<int>* remoteSourceIDs,
                                        bool includePorts);
    // The GPS ports offered for connection (each output may be null): the
    // unused Garmin ports, then the unused HGPS ports. Empty until the
    // receivers' listings come with the GPS family.
    static void GetConsolidatedUnusedPorts(bool genericNames, std::vector<std::wstring>* names,
                                           std::vector<unsigned>* kinds);
    // The entry at the index of that list: the port index the controller
    // takes and the source type (39 Garmin, 45 HGPS); port index -1 when
    // the list has no such entry.
    static void GetIndexSelectionForConsolidatedPorts(int index, int* portIndex, int* sourceType);
};
