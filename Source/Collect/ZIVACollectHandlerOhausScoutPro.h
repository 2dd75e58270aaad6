// The collection of an Ohaus Scout Pro balance: polled, one mass value per
// sample period on the host's millisecond tick, due at whole periods after
// the first point; a late worker catches up one point per pass. A reading
// the balance does not answer is held back, a row without a mass only once
// the balance answers again: a balance that falls silent ends the run at
// its last answer.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>

class ZIVACollectHandlerOhausScoutPro : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerOhausScoutPro(ZIVASource* source);
    ~ZIVACollectHandlerOhausScoutPro() override;

    // 0 with the worker started; -1 when the device is not open.
    int PrepareForStart() override;
    // At most one point per pass; -1 once the balance is lost (its trouble
    // reported), which ends the worker.
    int DoRetrieveData() override;
    bool IsPolledCollection() override { return true; }

    // Reads one reply of the balance (its print command was sent) into mass
    // and time (both 0 first); true when it was read and parsed.
    bool GetScaleData(double* mass, double* time);

    std::uint32_t GetPointsTaken() const { return mPointsTaken; }

private:
    std::uint32_t mStartTick = 0;
    std::uint32_t mPointsTaken = 0;
};
