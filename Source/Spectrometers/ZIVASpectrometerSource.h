// The device source of one USB spectrometer (type code 38): the maker's SP1
// and SP2 or an Ocean Optics USB2000, USB650, USB325 or USB4000, reached
// through the spectrometer access layer. Its port's Location is the
// spectrometer's serial number.
//
// Class-wide, it keeps the registry of the spectrometers this process has
// opened (four entries) and the thin wrappers through which its calls reach
// the access layer; a source binds itself to one registry entry by serial
// number. Each source turns the device's scans into the values of its
// sensors: "OO_FULL" (the whole spectrum on channel 1) or "OO_WAVE" (one
// sensor per chosen wavelength or range).
#pragma once

#include "GDeviceIO.h"
#include "GQZTThread.h"
#include "SColumnOptions.h"
#include "Spec_Middleware_Common.h"
#include "ZIVASource.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class GUIGraph2D;
class ZIVASpectrometerSource;

// The device I/O of a spectrometer source (type code 52): no byte passes
// through it; opening it only takes its device lock and sets its open flag,
// so the generic source machinery sees an open device.
class GUSBSpectrometerDevice : public GDeviceIO
{
public:
    GUSBSpectrometerDevice(ZIVASpectrometerSource* source, const GPortRef* portRef);
    ~GUSBSpectrometerDevice() override;

    const char* GetClassName() const override { return "GUSBSpectrometerDevice"; }

protected:
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
};

class ZIVASpectrometerSource : public ZIVASource
{
public:
    // Model classes (GetModelClass).
    enum
    {
        kModelUnknown = 0,
        kModelUSB2000 = 1,
        kModelUSB4000 = 2,
        kModelSP1 = 3,
        kModelSP2 = 4
    };
    // Port type of a spectrometer.
    static constexpr int kSpectrometerPortType = 8;
    static constexpr int kOpenDeviceCount = 4;
    static constexpr int kWrapperMutexTimeoutMs = 10000;
    // Placeholder pixels until a device is bound.
    static constexpr int kPlaceholderPixels = 326;

    explicit ZIVASpectrometerSource(GStdObject* parent);
    // Switches the lamp off; the device stays in the registry until all are
    // closed at exit.
    ~ZIVASpectrometerSource() override;

    const char* GetClassName() const override { return "ZIVASpectrometerSource"; }

    // ===== Registry and device wrappers (class-wide) =====
    struct SOpenDevice
    {
        SpecHandle device = nullptr;
        int productID = 0;
    };
    // Opens and initialises every attached spectrometer under the wrapper
    // mutex and enters the new ones; the number the layer returned (0 on
    // time-out or failure).
    static int GHSpecOpenAllSpectrometers();
    // Closes every device of the table; once, when the application brain
    // is deleted.
    static void GHSpecCloseAllSpectrometers();
    // The count read under the wrapper mutex; 0 without it.
    static int GetOpenDeviceCount();
    static int FindFreeDeviceEntry();
    static void AddDeviceEntry(SpecHandle device, int productID);
    static void ReleaseDeviceEntry(SpecHandle device);
    static void RefreshAttachedSerialNumbers();
    // A copy of the attached serial numbers, refreshed (with the live
    // readouts paused) unless a firmware update runs; written to the list
    // and returned.
    static std::vector<std::wstring>& GetAttachedSerialNumbers(std::vector<std::wstring>& list);
    // The attached spectrometers no source holds, with port type 8; the
    // first list must be given.
    static void GetUnusedPorts(std::vector<std::wstring>* names, std::vector<unsigned>* portTypes);
    // The device poll's list of the family, kept between polls.
    static std::vector<std::wstring>& GetPolledSerialNumbers();
    // The table as it stands (tests, diagnostics).
    static std::array<SOpenDevice, kOpenDeviceCount> GetOpenDeviceTable();
    // Creates the named wrapper mutex when it does not exist yet.
    static void CreateWrapperMutex();
    // The registry's device whose serial number is the port's Location.
    SpecHandle FindDeviceForPort() const;

    static int GHSpecGetNumberOfPixels(SpecHandle device);
    static void GHSpecGetWavelengths(SpecHandle device, std::vector<double>& wavelengths);
    static std::wstring GHSpecGetVersion(SpecHandle device);
    static std::wstring GHSpecGetSerialNumber(SpecHandle device);
    static std::wstring GHSpecGetName(SpecHandle device);
    static int GHSpecSetIntegrationTime(SpecHandle device, int microseconds);
    static void GHSpecSetBoxcarWidth(SpecHandle device, int width);
    static void GHSpecSetScansToAverage(SpecHandle device, int scans);
    static int GHSpecGetScan(SpecHandle device, std::vector<double>& scan);
    static int GHSpecGetDarkScan(SpecHandle device, std::vector<double>& scan);
    static int GHSpecGetMaximumIntensity(SpecHandle device);

    // ===== Binding and models =====
    int InitDevice(const GPortRef* portRef) override;
    void DeleteDevice() override;
    void Disconnect() override;
    // "OO_FULL" on channel 1, then chosen wavelengths unless the collection
    // is a full spectrum; for a source added without a port.
    void SetupDefaultSensors();
    void SetUpCollectionForBuiltInSensor() override { SetupDefaultSensors(); }
    void SetPrefs() override;
    // Releases the bound device and its registry entry.
    void CloseDevice();
    // Writes the device's USB vendor and product ids into the port.
    void SetPortUSBIdentity();

    int GetModelClass();
    bool IsSP1Model() { return GetModelClass() == kModelSP1; }
    bool IsSP2Model() { return GetModelClass() == kModelSP2; }
    bool IsUSB4000Class() { return GetModelClass() == kModelUSB4000; }
    bool IsUSB2000Class() { return GetModelClass() == kModelUSB2000; }
    bool IsUVVisModel() const;
    std::wstring GetModelName();

    int GetBoxcarMin();
    int GetBoxcarMax();
    int GetNumScansMin();
    int GetNumScansMax();
    int GetDefaultNumScans();
    int GetWarmUpTime();
    int GetSampleTimeMin();
    int GetSampleTimeMax();
    int GetDefaultSampleTime();
    int GetDefaultWavelengthRangeMin();
    int GetDefaultWavelengthRangeMax();
    int GetWavelengthLimitMin();
    int GetWavelengthLimitMax();
    double GetRequiredFirmwareVersion() override;

    // The user's value, and at once the effective one unless a collection
    // runs (the next device read copies it then).
    void SetSampleTime(int milliseconds);
    void SetNumScans(int scans);
    int GetSampleTime() const { return mIntegrationTime; }
    int GetNumScans() const { return mSamplesToAverage; }
    int GetBoxcarWidth() const { return mBoxcarWidth; }
    void SetBoxcarWidth(int width) { mBoxcarWidth = width; }
    int GetEffectiveSampleTime() const { return mEffectiveIntegrationTime; }
    int GetEffectiveNumScans() const { return mEffectiveSamplesToAverage; }
    void SetWavelengthRange(double minimum, double maximum)
    {
        mWavelengthRangeMin = minimum;
        mWavelengthRangeMax = maximum;
    }
    int GetWavelengthSampleMode() const { return mWavelengthSampleMode; }
    void SetWavelengthSampleMode(int mode) { mWavelengthSampleMode = mode; }

    std::wstring GetSpectrometerSerialNumber() const { return mSerial; }
    std::wstring GetDeviceName() const { return mDeviceName; }
    SpecHandle GetDeviceHandle() const { return mDevice; }
    // The usable full scale of the bound device; 4095 without one.
    virtual double GetMaximumIntensity();
    // Switches the lamp (0 off, 1 absorbance, 2 and 3 fluorescence).
    virtual void EnableStrobe(int lampType);
    // The lamp for the channel-1 sensor, then message 186 to the main-window
    // model.
    void CalibrationChanged(ZIVASensor* sensor) override;
    // Factors per pixel from "SpectrometerIntensityAdjustments.txt".
    void InitializeIntensityAdjustment();
    const std::vector<double>& GetIntensityFactors() const { return mIntensityFactors; }
    virtual std::wstring GetSupportURL();

    // ===== Readings =====
    // One spectrum from the device; false (nothing changed) without a device
    // or when the device fails.
    virtual bool GetValuesFromDevice(std::vector<double>& values, int integrationTime, int boxcar, int samples,
                                     bool restrictToRange, bool applyFactors);
    virtual bool GetDarkValuesFromDevice(std::vector<double>& values, int integrationTime, int boxcar, int samples,
                                         bool restrictToRange, bool applyFactors);
    // The dark read with the source's own settings.
    bool GetDarkValues(std::vector<double>& values, int integrationTime, int boxcar, int samples,
                       bool restrictToRange, bool applyFactors);
    // The pixel nearest the wavelength (a tie gives the lower one).
    int GetIndexFromWavelength(double wavelength) const;
    // The pixel's wavelength; the index must lie within the wavelength list.
    virtual double GetWavelengthFromIndex(int index);
    bool QueryForLiveData(int channel, double* value) override;
    bool QueryChannelForID(int channel, int* autoID) override;
    void AutoIDAllChannels(std::vector<SAutoIDValue>& values, bool flag) override;
    void DUDCreateCollectHandler() override;
    int DUDProcessCollectedData() override;
    int DUDGetChannelType(int channel) override { (void)channel; return 2; }
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // Drops the relative-intensity calibrations except on an SP2.
    void AdjustSensorRecord(SSensorRecord* record) override;
    bool RemoveUnsupportedCalibrations(SSensorRecord* record);
    bool HasFullSpectrum() override;
    void SetUpGraphForSensor(ZIVASensor* sensor, GUIGraph2D* graph) override;
    bool CanIdentify() override { return false; }
    bool NamesColumnsAfterSource() override { return true; }

    const std::vector<double>& GetLastSpectrum() const { return mLastSpectrum; }
    const std::vector<double>& GetWavelengths() const { return mWavelengths; }

    // ===== Values =====
    static bool IsSensorIntensityType(const ZIVASensor* sensor);
    static int GetSensorLampType(const ZIVASensor* sensor);
    static bool IsSensorAbsorbance(const ZIVASensor* sensor);
    // The scan normalised by the dark and reference spectra, on the
    // device's count scale; a copy when the source is not calibrated.
    virtual std::vector<double> AdjustValues(const std::vector<double>& raw);
    virtual double ComputeValueForSensor(ZIVASensor* sensor, const std::vector<double>& first,
                                         const std::vector<double>& second, bool calibrate, bool useFirst);
    virtual void SetColumnName(ZIVASensor* sensor);
    void TweakSettingsForNewSensor(ZIVASensor* sensor, int mode);
    void CollectionModeChanged(int oldMode, int newMode) override;

    // The dark and reference spectra are to be used.
    bool IsCalibrated() const { return mCalibrated; }
    void SetCalibrated(bool on) { mCalibrated = on; }
    // The calibration dialog closed with OK, or a stored one was restored.
    bool IsCalibrationDone() const { return mCalibrationDone; }
    void SetCalibrationDone(bool on) { mCalibrationDone = on; }
    const std::vector<double>& GetDarkSpectrum() const { return mDarkSpectrum; }
    const std::vector<double>& GetReferenceSpectrum() const { return mReferenceSpectrum; }
    void SetDarkAndReference(const std::vector<double>& dark, const std::vector<double>& reference)
    {
        mDarkSpectrum = dark;
        mReferenceSpectrum = reference;
    }
    int GetNumPixels() const { return mNumPixels; }
    double GetWavelengthRangeMin() const { return mWavelengthRangeMin; }
    double GetWavelengthRangeMax() const { return mWavelengthRangeMax; }

    // ===== Connection test, reading time, firmware =====
    int DUDTestConnection() override;
    double GetReadingTime();
    double GetMinimumPeriod() override;
    // The reading time rounded up to whole milliseconds.
    int GetSynchronizationClass() override;
    // The record's interval, at least the minimum period.
    double GetCollectionPeriod(const GCollectionRecord* record) override;
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
    void CalibrateReadingTime();
    double MeasureScanOverhead(int samples, int integrationTime);
    double GetOverheadFraction() const { return mOverheadFraction; }
    double GetPerScanOverhead() const { return mPerScanOverhead; }
    double GetFixedOverhead() const { return mFixedOverhead; }
    void SetReadingTimeConstants(double fraction, double perScan, double fixed)
    {
        mOverheadFraction = fraction;
        mPerScanOverhead = perScan;
        mFixedOverhead = fixed;
    }

    bool CanUpdateFirmware() override { return IsSP1Model(); }
    GFirmwareUpdater* CreateFirmwareUpdater() override;
    std::wstring GetFirmwareFileNamePattern() override;
    std::wstring LocateFirmwareFile(const std::wstring& pattern) override;
    double GetFirmwareFileVersion() override;
    // The SP1's download, step by step: 0 when the device took it.
    virtual int EnterFirmwareUpdate(int byteCount);
    virtual int WriteFirmwareRecords(const unsigned char* bytes, int length);
    // Gives the device the file's version and refreshes the source's.
    virtual int EndFirmwareUpdate();

    // ===== Calibration and wavelength selection =====
    // The dark and reference calibration dialog; on OK the source keeps
    // the spectra (pixels too close to their dark become missing) and the
    // integration time found, refills its panel and stores everything in
    // the preferences, or, with calibration disabled, uses raw values.
    virtual void DoCalibration();
    // The select-wavelengths dialog over a preview spectrum; on OK the
    // source's sensors and the collection mode are rebuilt. Nothing while a
    // collection runs.
    virtual void SelectWavelengths();
    // The preview's Y column: the channel-1 sensor's units, named after
    // the kind of values they are.
    SColumnOptions GetYColumnOptionsForSelectWavelengths();

protected:
    // The automatic wavelength range of the bound device's pixels.
    void SetAutomaticRange();
    // The first "OO_FULL" sensor's data column, and the sensors of a kind.
    std::vector<ZIVASensor*> GetSensors(const wchar_t* idName) const;
    // What the full-spectrum transfer does with one delivered spectrum.
    void TransferFullSpectrum(const std::vector<double>& wavelengths, const std::vector<double>& values);

    // Members, in the order the device source keeps them.
    int mIntegrationTime = 0;
    int mBoxcarWidth = 0;
    int mSamplesToAverage = 0;
    double mWavelengthRangeMin = 380.0;
    double mWavelengthRangeMax = 950.0;
    int mWavelengthSampleMode = -1;
    SpecHandle mDevice = nullptr;
    std::wstring mSerial;
    std::wstring mDeviceName;
    std::vector<double> mLastSpectrum;
    bool mCalibrated = false;
    bool mCalibrationDone = false;
    std::vector<double> mReferenceSpectrum;
    std::vector<double> mDarkSpectrum;
    int mEffectiveSamplesToAverage = 0;
    int mEffectiveIntegrationTime = 0;
    std::vector<double> mWavelengths;
    int mModelClass = kModelUnknown;
    int mNumPixels = kPlaceholderPixels;
    std::vector<double> mScanBuffer;
    std::vector<double> mLiveSpectrum;
    std::vector<double> mLiveAdjustedSpectrum;
    double mOverheadFraction = 0.07;
    double mPerScanOverhead = 1.0;
    double mFixedOverhead = 0.0;
    std::vector<double> mIntensityFactors;

private:
    bool ReadFromDevice(bool dark, std::vector<double>& values, int integrationTime, int boxcar, int samples,
                        bool restrictToRange, bool applyFactors);
    // The calibration of the sensor's catalogue entry with the type name.
    static bool IsSensorOfType(const ZIVASensor* sensor, const wchar_t* typeName);

    static GQZTThread::OSMutex sWrapperMutex;
    static std::array<SOpenDevice, kOpenDeviceCount> sOpenDevices;
    static int sOpenDeviceCount;
    static std::vector<std::wstring> sAttachedSerialNumbers;
    static std::vector<std::wstring> sPolledSerialNumbers;
    static std::wstring sFirmwareFile;
    static double sFirmwareFileVersion;
};
