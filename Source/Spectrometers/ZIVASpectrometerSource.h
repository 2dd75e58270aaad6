// The device source of the spectrometers (type code 38). Only its class-wide
// registry's shut-down and the full-scale intensity exist so far.
#pragma once

#include "ZIVASource.h"

#include <cmath>
#include <string>
#include <vector>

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

    // --- What the collect handler uses ---
    // The dark and reference spectra are to be used.
    bool IsCalibrated() const { return mCalibrated; }
    int GetNumPixels() const { return mNumPixels; }
    // The wavelengths (nm) whose pixels are kept; NaN leaves a side open.
    double GetWavelengthRangeMin() const { return mWavelengthRangeMin; }
    double GetWavelengthRangeMax() const { return mWavelengthRangeMax; }
    // At least 0.25 s between spectra.
    double GetMinimumPeriod() override;
    // The record's interval, at least the minimum period.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    // One spectrum, one value per pixel, with the current device settings;
    // false when the device gives none.
    virtual bool GetValuesFromDevice(std::vector<double>& spectrum);
    // The spectrum with the dark and reference applied.
    virtual std::vector<double> AdjustValues(const std::vector<double>& raw);
    // One value for the sensor's wavelength: the band average, converted to
    // the sensor's kind.
    virtual double ComputeValueForSensor(ZIVASensor* sensor, const std::vector<double>& raw,
                                         const std::vector<double>& adjusted, int flag, bool intensity);
    // The pixel's wavelength; the index must lie within the wavelength list.
    virtual double GetWavelengthFromIndex(int index);
    // "INTENSITY", "FLUORESCENCE1" and "FLUORESCENCE2" measure intensities.
    static bool IsSensorIntensityType(const ZIVASensor* sensor);

protected:
    bool mCalibrated = false;
    int mNumPixels = 0;
    double mWavelengthRangeMin = NAN;
    double mWavelengthRangeMax = NAN;
    std::vector<double> mWavelengths;

public:
    // The serial numbers of the attached spectrometers (none until the
    // spectrometers' transport lists them); written to the list and returned.
    static std::vector<std::wstring>& GetAttachedSerialNumbers(std::vector<std::wstring>& list);
    // The attached spectrometers no source uses, with family index 8.
    static void GetUnusedPorts(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices);

    // The wavelength selection of the source (preview, selection dialog,
    // columns for the chosen wavelengths), and the support web address of
    // the attached model (empty when none). They come with the
    // spectrometers: nothing so far.
    virtual void SelectWavelengths() {}
    // The spectrometer's own calibration dialog; comes with the
    // spectrometers: nothing so far.
    virtual void DoCalibration() {}
    virtual std::wstring GetSupportURL() { return std::wstring(); }
};
