// The source of the maker's GPS sensor (type 45), reached only through its
// SDK (PlatformHGPS) by a GHGPSDeviceIO. The SDK fills a 136-byte reading
// record: degrees and minutes with hemisphere flags, altitude, a fix flag,
// the position error, speed in km/h, heading and the satellites in use.
// Plugged and removed sensors are found by comparing the SDK's device list
// from poll to poll.
#pragma once

#include "GDUDGPSSource.h"
#include "PlatformDeviceLibraries.h"

#include <set>
#include <string>
#include <vector>

class GDUDHGPSSource : public GDUDGPSSource
{
public:
    static constexpr int kVendorID = 0x1546;
    static constexpr int kProductID = 0x01A4;
    // Offsets in the reading record.
    static constexpr int kLatitudeDegrees = 8;
    static constexpr int kLatitudeMinutes = 16;
    static constexpr int kLatitudeHemisphere = 24;
    static constexpr int kLongitudeDegrees = 40;
    static constexpr int kLongitudeMinutes = 48;
    static constexpr int kLongitudeHemisphere = 56;
    static constexpr int kAltitude = 72;
    static constexpr int kFix = 80;
    static constexpr int kPositionError = 88;
    static constexpr int kSecondError = 96;
    static constexpr int kSpeed = 104;
    static constexpr int kHeading = 112;
    static constexpr int kSatellites = 128;

    explicit GDUDHGPSSource(GStdObject* parent);
    ~GDUDHGPSSource() override;

    const char* GetClassName() const override { return "GDUDHGPSSource"; }

    // --- Overrides of the device source ---
    // The Garmin source's element: the two share it.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 318: the sensor is gone; the application brain is told (317) with
    // this source's port.
    int Message(int message, void* data) override;
    // The port's display name is the SDK's device name.
    int InitDevice(const GPortRef* portRef) override;
    // Never fails: fills the device description from the SDK's version and
    // the sensor's information text when it has one.
    int DUDTestConnection() override;
    void DUDCreateCollectHandler() override;

    // Clears the reading; the errors become "no estimate".
    void ResetPosition() override;
    // False, after reporting trouble, when the sensor gives no reading.
    // Without a fix altitude, speed, heading and the error are missing and
    // no satellite counts; latitude and longitude keep what the record
    // holds.
    bool UpdatePosition() override;
    double GetLatitude() override;
    double GetLongitude() override;
    double GetAltitude() override { return Double(kAltitude); }
    double GetSpeed() override { return Double(kSpeed) / 3600.0 * 1000.0; }
    double GetDirection() override { return Double(kHeading); }
    double GetPositionError() override { return Double(kPositionError); }
    int GetSatelliteCount() override { return Int(kSatellites); }
    // Every reading the sensor gave.
    std::uint64_t GetPositionsReceived() override { return mReadings; }

    // The HGPS devices for the merged GPS list (names must be given): each
    // device the SDK does not hide from the ports (kind 15); the serial
    // ports the devices also appear as go into the exclusion set.
    static void GetUnusedPorts(bool genericNames, std::vector<std::wstring>* names, std::vector<unsigned>* kinds,
                               std::set<std::wstring>* exclusion);
    // The devices the SDK does not hide from polling.
    static std::vector<std::wstring> GetConnectedDeviceNames();
    // Posts 317 for each device gone since the last poll, then 316 for each
    // new one, to the application brain. At the first poll every device is
    // new.
    static void PollForNewDevices();

private:
    double Double(int offset) const;
    int Int(int offset) const;
    void SetDouble(int offset, double value);
    void SetInt(int offset, int value);

    unsigned char mReading[PlatformHGPS::kReadingSize] = {};
    std::uint64_t mReadings = 0;
};
