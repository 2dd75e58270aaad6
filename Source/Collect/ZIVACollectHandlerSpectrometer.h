// The collection of a spectrometer: every sample is one whole spectrum. In
// full-spectrum mode the wavelength and value columns are replaced by the
// newest spectrum; otherwise each spectrum gives one row of values, one per
// chosen wavelength. Spectrum k is due k x period - 0.6 x the minimum
// period after the schedule's start, which restarts when the period changes.
#pragma once

#include "ZIVACollectHandler.h"

#include <cstdint>
#include <string>
#include <vector>

class ZIVASpectrometerSource;

class ZIVACollectHandlerSpectrometer : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerSpectrometer(ZIVASource* source);
    ~ZIVACollectHandlerSpectrometer() override;

    // Digital events and selected events are refused; absorbance or
    // transmittance need a calibrated spectrometer; the full check also
    // matches the full-spectrum sensor with the full-spectrum mode.
    std::wstring CheckConfigForCollect(const GCollectionRecord* record, bool fullCheck) override;
    // 0 with the worker started at once; -1 when the device is not open.
    int PrepareForStart() override;
    // 0 when nothing was due or the spectrum was stored (the row's result in
    // chosen-wavelength mode); -1 when the device gave no spectrum.
    int DoRetrieveData() override;
    // Replaces the wavelength and value records by the spectrum's pixels
    // within the source's wavelength range. Always 0.
    int DoProcessFullSpectrum(const std::vector<double>& spectrum);

    int GetSpectraTaken() const { return m_nSpectraTaken; }

private:
    ZIVASpectrometerSource* Spectrometer(const char* function) const;

    int m_nSpectraTaken = 0;
    std::uint32_t m_ScheduleStartTick = 0;
    double m_LastPeriod = 0.0;
};
