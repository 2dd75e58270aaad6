// The source of the Jot! family's USB temperature probe (type 35): a
// thermistor with its own USB connection and one channel. Once opened it
// measures continuously; a live reading converts the newest measurement,
// and starting live readouts arms one restart of the measuring at the
// live-readout period. Collections run in the base's handler.
#pragma once

#include "ZIVAWrenBaseSource.h"

#include <atomic>
#include <string>
#include <vector>

class GDUDUSBDirectTempSource : public ZIVAWrenBaseSource
{
public:
    static constexpr int kSourceType = 35;
    // The connection kind (family index) of the probes' ports.
    static constexpr unsigned kConnectionKind = 5;

    explicit GDUDUSBDirectTempSource(GStdObject* parent);
    ~GDUDUSBDirectTempSource() override;

    const char* GetClassName() const override { return "GDUDUSBDirectTempSource"; }

    // The element DUDUSBDirectTempSource around the base's tags.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // A GUSBDirectTempDevice reset with 26, its input cleared and measuring
    // started with 24; the LED goes to 2 whatever 24 answered, whose result
    // is the result.
    int InitDevice(const GPortRef* portRef) override;
    // Arms the restart of the measuring, then starts the live readouts.
    int DUDStartLiveReadouts() override;
    // Stops the live readouts; when they ran and the source has a port, also
    // the measuring (a failure is traced). The restart is disarmed.
    int DUDStopLiveReadouts() override;
    int DUDGetChannelType(int channel) override;
    // 0.5 s.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    // ZUZI_SYNCHRONIZATION_JOT_TEMP (default 0).
    int GetSynchronizationClass() override;
    // The newest measurement converted, after restarting the measuring when
    // armed; NaN (traced) when none came since the device was opened or
    // the measuring restarted. Always true.
    bool QueryForLiveData(int channel, double* value) override;
    // The catalogue's auto-ID of "USB_TMP".
    bool QueryChannelForID(int channel, int* autoID) override;
    std::wstring GetBuiltInSensorIDName() const override { return L"USB_TMP"; }
    // Events: ZUZI_WREN_EVENTS_PERIOD; else the record's period, at least
    // 0.5 s.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    int DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    int DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length, int timeoutMs,
                                int flags) override;

    bool IsMeasurementRestartArmed() const { return mRestartMeasuring.load(); }

    // The attached probes that no source holds: their names, or for a menu
    // the text of ZUZI_CONNECT_USBDIRECTTEMP for each; with kinds, 5 for
    // each.
    static void GetUnusedPorts(bool forMenu, std::vector<std::wstring>* texts, std::vector<unsigned>* kinds);

private:
    // Set by the main thread when live readouts start, taken by the
    // live-readout worker.
    std::atomic<bool> mRestartMeasuring{false};
};
