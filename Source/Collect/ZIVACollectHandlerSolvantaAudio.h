// The Solvanta handler of runs with the handheld's built-in microphone. The
// microphone is served by the unit's audio child, with its own commands,
// period, buffers and lock: the handler sets the child's period to the
// run's, starts it with the other sources, and every pass reads the same
// number of samples from every microphone channel, converts and calibrates
// them; the base gives the points their times from the sample period. The
// worker holds both the audio child's lock and the unit's for its life.
#pragma once

#include "ZIVACollectHandlerSolvanta.h"

#include <vector>

class ZIVASolvantaSource;

class ZIVACollectHandlerSolvantaAudio : public ZIVACollectHandlerSolvanta
{
public:
    explicit ZIVACollectHandlerSolvantaAudio(ZIVASource* source);
    ~ZIVACollectHandlerSolvantaAudio() override;

    // Stops and clears the audio child, sets its period and the microphone
    // mask, and lists the microphones. 0, -1 or the child's code.
    int PrepareForStart() override;
    // One pass; 0, or -1 after a failed read.
    int DoRetrieveData() override;
    // The audio child's lock, then the unit's, each tried whatever the
    // other did; true when both were had. True without action when the
    // source's device is not a Solvanta unit.
    bool LockDevice(int timeoutMs) override;
    bool UnlockDevice() override;
    void SynchronizedStart() override;
    void SynchronizedStartCleanup() override;
    // Stops and clears the audio child.
    bool StopAndClear() override;

    const std::vector<ZIVASensor*>& GetMicrophones() const { return mMicrophones; }

protected:
    // The source, asserted to be the handheld.
    ZIVASolvantaSource* HandheldSource(const char* function) const;

    std::vector<ZIVASensor*> mMicrophones;
};
