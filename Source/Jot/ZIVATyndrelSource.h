// The source of the Tyndrel USB motion detector (type 36), a Jot!-family
// device. The detector measures by itself into a queue of its own memory:
// the computer starts a run of a number of measurements (24), asks how many
// are stored (48) and fetches them (49). The same memory lets it log one run
// while it is away from the computer (remote logging): it is armed in remote
// mode, logs once unplugged, and is read and cleared when it comes back.
#pragma once

#include "ZIVAWrenBaseSource.h"

#include <string>
#include <vector>

class GTyndrelDevice;

class ZIVATyndrelSource : public ZIVAWrenBaseSource
{
public:
    static constexpr int kSourceType = 36;
    // The connection kind (family index) of the detectors' ports.
    static constexpr unsigned kConnectionKind = 6;
    // The probe type the device converts a motion detector's raw value as.
    static constexpr int kMotionProbeType = 6;
    // What a remote run can be.
    static constexpr double kRemoteMinimumPeriod = 0.02;
    static constexpr unsigned kRemoteMaximumPoints = 512;

    explicit ZIVATyndrelSource(GStdObject* parent);
    ~ZIVATyndrelSource() override;

    const char* GetClassName() const override { return "ZIVATyndrelSource"; }

    // The element DUDTyndrelSource around the base's tags.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // A GTyndrelDevice put into normal mode (26 with {2, 0}) keeping its
    // logged run; the LED goes to 2. A failure deletes the device and is
    // reported by the result alone.
    int InitDevice(const GPortRef* portRef) override;
    void DUDCreateCollectHandler() override;
    // 0.04 s, with or without a device.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    // ZUZI_SYNCHRONIZATION_JOT_MOTION (default 180).
    int GetSynchronizationClass() override;
    // One averaged burst of n measurements at period p; NaN when fewer came
    // within 100 passes. True when no command failed.
    bool QueryForLiveData(int channel, double* value) override;
    // The catalogue's auto-ID of "USB_MD".
    bool QueryChannelForID(int channel, int* autoID) override;
    std::wstring GetBuiltInSensorIDName() const override { return L"USB_MD"; }
    // Events: ZUZI_TYNDREL_EVENTS_PERIOD (0.1 s when no number); else the
    // record's period, moved to the device's nearest legal one (at least
    // 0.04 s) below the slow-collection period.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    // The device refuses: -1.
    int DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    // -1, the device untouched.
    int DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length, int timeoutMs,
                                int flags) override;

    // --- Remote logging ---
    bool SupportsRemoteSetup() override { return true; }
    // Time based, at least 0.02 s, at most 512 samples and batteries in;
    // each refusal is shown. Triggering is shown as not possible, and the
    // run goes ahead without it.
    bool IsRemoteSetupOK() override;
    // The remote set-up dialog (which arms the detector); true on OK.
    bool ShowRemoteSetupDialog() override;
    bool RunRemoteSetupDialog() { return ShowRemoteSetupDialog(); }
    // Remote mode, the record's period and a remote run of its samples;
    // true when every step succeeded. Nothing while live readouts or a
    // collection run.
    bool DoRemoteSetup() override;
    std::wstring GetRemoteSetupInstructions(std::wstring* text) const;
    // The rate, the length and the number of points of the current
    // settings, a line each; in an event mode ZUZI_NO_REMOTE_DESCRIPTION.
    std::wstring GetDescriptionForRemoteSettings(std::wstring* text) const;
    // Whether a logged run waits on the detector (not the program's own
    // live burst), into the available flag; the checked flag is set unless
    // the detector did not answer.
    void CheckRemoteDataAvailable() override;
    // The logged run as one record with time, distance and the distance
    // calibration's calculated columns, appended to the runs; on failure
    // the runs stay as they were and the message says so.
    void DoRetrieveRemoteData(std::vector<ZIVARemoteDataInfo*>& runs, std::wstring& message) override;
    // Empties the detector's memory (back in normal mode), LED 2.
    void ClearRemoteData() override;
    bool KeepsRemoteDataAfterRetrieval() override { return false; }
    int GetRemoteRetrievalKind() override { return 0; }

    // The attached detectors that no source holds: their names, or for a
    // menu the text of ZUZI_CONNECT_TYNDREL for each; with kinds, 6 for each.
    static void GetUnusedPorts(bool forMenu, std::vector<std::wstring>* texts, std::vector<unsigned>* kinds);

private:
    // The live burst's count and period, read from the tables once for the
    // program run.
    static void GetLiveBurstSettings(int* count, double* period);
    // Command 48 into the six bytes (cleared first); a reply too short to
    // hold the count and the signature is a failure (-1).
    static int GetMeasurementStatus(GWrenBaseDevice& device, unsigned char (&status)[6]);
    // The device, asserted to be a detector; null when there is none.
    GTyndrelDevice* AssertedTyndrelDevice(const char* function) const;
};
