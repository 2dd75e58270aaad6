// The mini gas chromatograph (source type 34): a Jot!-family source that
// takes its run parameters and its Run and STOP commands as text. Its device
// protocol comes with the instruments; until then the commands go nowhere.
#pragma once

#include "ZIVAWrenBaseSource.h"

#include <string>

class ZIVAMiniGCSource : public ZIVAWrenBaseSource
{
public:
    explicit ZIVAMiniGCSource(GStdObject* parent);

    const char* GetClassName() const override { return "ZIVAMiniGCSource"; }

    // Sends the run's temperatures (degrees), times (minutes), ramp rate and
    // pressure; the total length is the chromatograph's own.
    virtual void SetGCParameters(double startTemperature, double holdTime, double rampRate, double finalTemperature,
                                 double finalHoldTime, double pressure);
    // One text command: "Run" or "STOP".
    virtual void WriteGCCommand(const std::wstring& command);

    // The chromatograph's own handler.
    void DUDCreateCollectHandler() override;

    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override { return 0; }
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    // The chromatograph's sensor memory comes with its device protocol:
    // none so far (-1).
    int DUDReadSensorDDSMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags) override;
    int DUDWriteSensorDDSMemory(const unsigned char* buffer, int address, int length, int timeoutMs,
                                int flags) override;
};
