// The source of a Garmin GPS receiver (type 39), binary Garmin protocol or
// NMEA, through its protocol core. The receiver's own reader and its
// position reports come with the GPS receivers.
#pragma once

#include "GDUDGPSSource.h"

#include <memory>

class GDUDGPSCore;

class GDUDGPSGarminSource : public GDUDGPSSource
{
public:
    explicit GDUDGPSGarminSource(GStdObject* parent);
    ~GDUDGPSGarminSource() override;

    const char* GetClassName() const override { return "GDUDGPSGarminSource"; }

    // The protocol core; it must exist.
    GDUDGPSCore* GPSCore() const;
    // Asks the core to start position reports.
    virtual void GPSStartCollect();
    virtual void StartGPSLiveReadouts();
    virtual void StopGPSLiveReadouts();
    // Always true: a failing receiver is handled inside (the collection is
    // asked to stop and trouble is reported).
    bool RefreshLocation() override;
    void DUDCreateCollectHandler() override;

protected:
    std::unique_ptr<GDUDGPSCore> mCore;
};
