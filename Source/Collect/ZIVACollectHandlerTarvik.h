// The common base of the Tarvik interface's collect handlers (real time,
// non-real time, slow real time and digital): the input stream the
// interface's bytes arrive through (text, real-time binary or non-real-time
// binary), the transport's set-up for each stream kind, the Tarvik's live
// readout pass, the worker step that feeds the stream, and the two rate
// decisions taken before a run: averaging several readings into one point,
// and thinning motion detectors that share a fast run with analog sensors.
//
// Threads: the stream and the set-up operations belong to the main thread
// while no worker of this handler runs; DoRetrieveData and DoLiveReadout run
// on the worker.
#pragma once

#include "ZIVACollectHandler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ZIVAInputStream;
class ZIVATarvikBinaryInputStream;
class ZIVATarvikNRTBinaryInputStream;
class ZIVATarvikSource;

class ZIVACollectHandlerTarvik : public ZIVACollectHandler
{
public:
    // Sensor-map type codes counted by CountProbeTypes: 0 to 13.
    static constexpr int kProbeTypeCount = 14;
    using ProbeTypeCounts = std::array<unsigned, kProbeTypeCount>;
    // The most a motion detector's values may be thinned: the interface
    // takes a factor of 1 to 1024.
    static constexpr unsigned kMaxMotionDetectorUndersample = 1024;

    explicit ZIVACollectHandlerTarvik(ZIVASource* source);
    // Ends the worker (it reads the stream), then the stream goes, also when
    // the destruction is reached by unwinding.
    ~ZIVACollectHandlerTarvik() override;

    // --- Overrides of the handler base ---
    // Exactly the digital sensors' check.
    std::wstring CheckConfigForCollect(const GCollectionRecord* record, bool fullCheck) override;
    // One pass of the live-readout worker: one value per live sensor.
    int DoLiveReadout() override;
    // Switches the interface to text, then starts the live worker.
    void StartLiveReadouts() override;
    // One worker step: the stream takes what the transport holds, then the
    // family's processing. -1 ends the worker.
    int DoRetrieveData() override;
    // The period the interface really samples at in the run (after
    // averaging); asserted to be positive.
    double GetRealDeltaT() override;
    // The Tarvik stops and restarts its waveform around an output change.
    bool IsOutputSyncedToSampling() override { return true; }
    // Set while the live readouts are being stopped: the source's pauses
    // after a command give way to it.
    bool IsLiveStopRequested() const { return IsStopLiveReadoutsRequested(); }

    // --- Added virtual operations ---
    // The input sensors of the source.
    virtual unsigned GetNumCollectChannels();
    // Transport in binary sub-packet mode for the real-time records, and
    // the interface in binary mode.
    virtual void SetupBinaryInput();
    // Transport for the upload of a stored run of that many points per
    // column, and the interface in binary mode.
    virtual void SetupNRTBinaryInput(unsigned numPoints);
    // The interface in text mode, then the transport.
    virtual void SetupTextInput();

    // --- The stream ---
    // Replaces the stream: text (binary false), non-real-time binary (both
    // true) or real-time binary; nrt without binary is a programming error.
    void ResetInputStream(bool binary, bool nrt);
    // The stream as a binary one; binary input asserted.
    ZIVATarvikBinaryInputStream* GetBinaryInputStream() const;
    // The stream as the non-real-time one; that kind asserted.
    ZIVATarvikNRTBinaryInputStream* GetNRTBinaryInputStream() const;
    ZIVAInputStream* GetInputStream() const { return mInputStream.get(); }
    bool IsBinaryInput() const { return mBinaryInput; }
    bool IsNRTBinaryInput() const { return mNRTBinaryInput; }

    // --- Rate decisions ---
    // The source's sensors counted by sensor-map type code 0 to 13.
    void CountProbeTypes(ProbeTypeCounts& counts) const;
    // Whether motion detectors must be thinned at that period: true with a
    // factor of 2 or more in *factor, which is written whenever the period
    // is too fast for them alongside analog sensors (never above the most
    // the interface takes), and left alone otherwise.
    bool CalcMotionDetectorUndersample(double period, unsigned* factor);
    // Every motion detector of the source thinned by the factor.
    void SetMotionDetectorUndersample(unsigned factor);
    // The stream keeps one motion-detector value in every factor.
    void ConfigureStreamForCrashMode(ZIVATarvikBinaryInputStream* stream, unsigned factor);

    std::uint32_t GetMotionDetectorUndersampleFactor() const { return mMotionDetectorUndersample; }
    std::uint32_t GetAveragingCount() const { return mAveragingCount; }

protected:
    // The source as a Tarvik source; asserted.
    ZIVATarvikSource* TarvikSource(const char* function) const;
    // Sends a command to the interface with no pause (the result is not
    // checked: a refused command is not retried).
    void SendToInterface(const std::string& command);
    // Hands a setting to the source's transport, when it has one.
    void SendTransportMessage(int message, void* data);
    // A pause of the live-readout worker ends as soon as the live readouts
    // are asked to stop; every other pause lasts its time.
    void SleepMs(unsigned milliseconds) override;

    bool mBinaryInput = false;
    bool mNRTBinaryInput = false;
    std::unique_ptr<ZIVAInputStream> mInputStream;
    std::uint32_t mMotionDetectorUndersample = 0;
    std::uint32_t mAveragingCount = 0;
    double mRealDeltaT = 0.0;
    // The tick of the last bytes of a streamed run: an interface silent for
    // longer than GetSilenceLimitMs is taken as lost.
    std::uint32_t mLastDataTick = 0;

public:
    // How long a streamed run may bring no bytes: the longer of 5 s and
    // five sample periods. 0 while a trigger is awaited (the interface says
    // nothing until it fires).
    virtual std::uint32_t GetSilenceLimitMs() const;
};
