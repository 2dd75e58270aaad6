// The device source of the spectrometers (type code 38). Only its class-wide
// registry's shut-down and the full-scale intensity exist so far.
#pragma once

#include "ZIVASource.h"

class ZIVASpectrometerSource : public ZIVASource
{
public:
    explicit ZIVASpectrometerSource(GStdObject* parent);

    const char* GetClassName() const override { return "ZIVASpectrometerSource"; }

    // The sample-period rules of the family come with it: no minimum, the
    // record's interval, synchronization class 0.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    // The full-scale intensity of the open spectrometer; 4095.0 while none
    // is open.
    virtual double GetMaxIntensity();

    // Names the column of a sensor at one wavelength by its kind and
    // wavelength. Comes with the spectrometers.
    virtual void SetColumnName(ZIVASensor* sensor) { (void)sensor; }

    // Closes every spectrometer the spectrometer layer has open; once, when
    // the application brain is deleted.
    static void GHSpecCloseAllSpectrometers();

    // The controller holds a full-spectrum sensor ("OO_FULL") of this source.
    bool HasFullSpectrum() override;
    // Leaving full spectrum exchanges the full-spectrum sensor for the
    // wavelength sensor. Comes with the spectrometers.
    void CollectionModeChanged(int oldMode, int newMode) override;
    // A full-spectrum sensor's graph gets the wavelength axis. Comes with the
    // spectrometers.
    void SetUpGraphForSensor(ZIVASensor* sensor, GUIGraph2D* graph) override;
};
