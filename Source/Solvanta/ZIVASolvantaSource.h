// The device source of the handheld Solvanta (type code 43). Beside the
// family's operations it reaches the built-in microphone through the
// unit's audio child, which has its own commands, period and buffers.
// Until the handhelds' library is wired in, the audio operations answer
// failure without touching anything.
#pragma once

#include "ZIVASolvantaBaseSource.h"

#include <cstdint>

class ZIVASolvantaSource : public ZIVASolvantaBaseSource
{
public:
    static constexpr int kTypeCode = 43;

    explicit ZIVASolvantaSource(GStdObject* parent);

    const char* GetClassName() const override { return "ZIVASolvantaSource"; }

    // With the built-in microphone ("ZJQMIC") on the source the audio
    // handler takes every run; otherwise the family's choice.
    void DUDCreateCollectHandler() override;

    // --- The audio child ---
    // Sends the command without waiting for its reply; 0 on success.
    virtual int SendAudioCmdNoWait(unsigned char command, const unsigned char* parameters, int length,
                                   int timeoutMs);
    // Waits for the reply of the last audio command; 0 when it came.
    virtual int GetNextAudioResponse(unsigned char* destination, int* length, unsigned char* commandType,
                                     bool* error, const unsigned char* expectedSignature, int timeoutMs,
                                     const bool* abort);
    // Samples waiting on the channel (program channels from 8 up are the
    // audio child's from 1 up); negative after a failure.
    virtual int GetAudioMeasurementsAvailable(int channel);
    // Up to count samples of the channel, oldest first (the audio child
    // keeps no time stamps); 0 when all count were read.
    virtual int ReadMeasurementsAudio(int channel, int* values, std::int64_t* timeStamps, int count,
                                      int* got);
    // The audio child's period for every channel; 0 on success.
    virtual int SetAudioPeriod(double period);
    // The mask of the microphone channels; true when sent.
    virtual bool SendAudioChannelMask();
    // The audio child's stop command, then its buffers cleared; false at
    // once once communication was lost.
    virtual bool StopAudioMeasurements();
};
