// A sensor on a channel of a device source: its own copy of its catalogue
// entry, its smart-sensor memory, the calibrations it offers with the
// current calibration object, the per-channel settings, the display-unit
// conversion and the columns it feeds. It names its source and its columns
// by ID only. Every raw reading of the channel passes through
// CalibrateValue on its way into a column.
//
// Threads: CalibrateValue (and what it reads) runs on collection and
// live-readout workers as well as on the main thread; everything else runs
// on the main thread, and the calibration object is replaced only while the
// source neither collects nor reads live.
#pragma once

#include "GStdObject.h"
#include "SCalibrationRecord.h"
#include "SColumnMatch.h"
#include "SSensorRecord.h"
#include "SUnitRecord.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class GFileIO;
class ZIVADataCalibration;

class ZIVASensor : public GStdObject
{
public:
    static constexpr int kTypeCode = 98;
    static constexpr int kDDSImageSize = 128;

    // An empty sensor, filled when it is read from a document.
    ZIVASensor();
    // A sensor for the channel of the source, with the best match of the
    // calibration record among the catalogue entry's calibrations current.
    ZIVASensor(const SSensorRecord& sensorRecord, int sourceID, int channelIndex,
               const SCalibrationRecord& calibration);
    ~ZIVASensor() override;
    ZIVASensor(const ZIVASensor&) = delete;
    ZIVASensor& operator=(const ZIVASensor&) = delete;

    const char* GetClassName() const override { return "ZIVASensor"; }
    // 557 (data: the old and the new ID) remaps the sensor's columns, source
    // and primary column's source after the base; other ids go to the base.
    int Message(int message, void* data) override;
    // Every entry of the old column ID gets the new one; the source's new ID
    // re-attaches the sensor; the primary column's source follows.
    void RemapObjectID(int oldID, int newID);

    // --- The document ---
    // Most column matches a document holds for one sensor.
    static constexpr std::size_t kMaxDocumentMatches = 10;
    // The sensor as one DUDChannel block.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Called after the DUDChannel start tag: reads the block and finishes the
    // sensor (catalogue entry, calibration, source, display units).
    void ReadFromFile(GFileIO& reader) override;
    // The inside of a DUDCalibration block.
    SCalibrationRecord ReadCalibrationFromFile(GFileIO& reader);
    // The inside of a DUDCalcColumnCalibration block.
    SColumnInfo ReadCalcColumnFromFile(GFileIO& reader);
    // The inside of an old DUDColumnHeader block: the catalogue's column names.
    void ReadColumnHeaderFromFile(GFileIO& reader);

    // --- Identity (the catalogue entry's copy) ---
    const SSensorRecord& GetSensorMapRecord() const { return mSensorMapRecord; }
    void SetSensorMapRecord(const SSensorRecord& record) { mSensorMapRecord = record; }
    // The sensor catalogue's ID name ("MD", "QPG", "QDC", ...).
    std::wstring GetIDName() const { return mSensorMapRecord.idName; }
    void SetIDName(const std::wstring& idName) { mSensorMapRecord.idName = idName; }
    // The sensor catalogue's type code (2 Analog5V ... 13 InternalMic); 0
    // for none.
    int GetSensorTypeCode() const { return mSensorMapRecord.typeCode; }
    void SetSensorTypeCode(int typeCode) { mSensorMapRecord.typeCode = typeCode; }
    std::wstring GetSensorFamily() const { return mSensorMapRecord.sensorFamily; }
    void SetSensorFamily(const std::wstring& family) { mSensorMapRecord.sensorFamily = family; }
    // May be empty.
    std::wstring GetSensorSubFamily() const { return mSensorMapRecord.sensorSubFamily; }
    void SetSensorSubFamily(const std::wstring& subFamily) { mSensorMapRecord.sensorSubFamily = subFamily; }
    // The sensor catalogue's long name of the sensor.
    std::wstring GetLongName() const { return mSensorMapRecord.longName; }
    void SetLongName(const std::wstring& longName) { mSensorMapRecord.longName = longName; }
    bool IsMotionDetector() const { return GetIDName() == L"MD"; }
    bool IsHeatPulser() const { return GetIDName() == L"HP"; }
    bool IsDropCounter() const { return GetIDName() == L"QDC"; }
    bool IsPhotogate() const { return GetIDName() == L"QPG"; }
    // Not on a digital-output channel, or a heat pulser (which is on one
    // and still has columns of its own).
    bool IsInputOrHeatPulser() const;
    // On an analog channel, a motion detector, a digital counter or a rotary
    // motion sensor: it can take part in a time-based collection.
    bool IsTimeBasedCapable() const;
    // 0 for a sensor without auto-IDs; the current calibration's auto-ID
    // among several; else the catalogue's first auto-ID.
    int GetAutoID() const;

    // --- Channel and source ---
    // The source the sensor belongs to; 0 while it is not attached.
    int GetSourceID() const { return mSourceID; }
    // Only names the source; InitCalibration attaches the sensor to it.
    void SetSourceID(int sourceID) { mSourceID = sourceID; }
    // -1 for no channel.
    int GetChannelIndex() const { return mChannelIndex; }
    void SetChannelIndex(int channelIndex) { mChannelIndex = channelIndex; }
    // The auto-ID number the channel reported.
    int GetIDValue() const { return mIDValue; }
    void SetIDValue(int value) { mIDValue = value; }
    // Chosen by the user rather than identified.
    bool GetManualSetup() const { return mManualSetup; }
    void SetManualSetup(bool on) { mManualSetup = on; }
    // The storage kind of the calibration the sensor was made with.
    int GetRequestedStorageKind() const { return mRequestedStorageKind; }
    void SetRequestedStorageKind(int kind) { mRequestedStorageKind = kind; }
    std::wstring GetChannelSpecID() const { return mChannelSpecID; }
    void SetChannelSpecID(const std::wstring& id) { mChannelSpecID = id; }
    // This sensor triggers collections.
    bool GetTrigger() const { return mTrigger; }
    void SetTrigger(bool trigger) { mTrigger = trigger; }
    // Four-fold resolution of a rotary sensor; every new calibration object
    // of the sensor gets it. Setting it on a rotary calibration zeroes the
    // sensor on a connected source first (the counts change meaning).
    bool GetX4Mode() const { return mX4Mode; }
    void SetX4Mode(bool x4Mode);
    // A rotary sensor starts every collection at zero.
    bool GetResetOnCollect() const { return mResetOnCollect; }
    void SetResetOnCollect(bool resetOnCollect) { mResetOnCollect = resetOnCollect; }
    // A motion detector whose interface keeps only every n-th reading.
    bool GetUndersampled() const { return mUndersampled; }
    void SetUndersampled(bool undersampled) { mUndersampled = undersampled; }
    // A source switched the motion detector's channel into another mode
    // for the collection.
    bool GetMDModeChanged() const { return mMDModeChanged; }
    void SetMDModeChanged(bool on) { mMDModeChanged = on; }
    bool GetZeroDefault() const { return mZeroDefault; }
    void SetZeroDefault(bool on) { mZeroDefault = on; }
    // Distance units of photogate calibrations.
    std::wstring GetPhotogateUnits() const { return mPhotogateUnits; }
    void SetPhotogateUnits(const std::wstring& units) { mPhotogateUnits = units; }
    // Spectrometer sensors: the wavelength and the end of the band; -1 for none.
    double GetWavelength() const { return mWavelength; }
    void SetWavelength(double wavelength) { mWavelength = wavelength; }
    double GetWavelengthEnd() const { return mWavelengthEnd; }
    void SetWavelengthEnd(double wavelength) { mWavelengthEnd = wavelength; }

    // --- Columns ---
    // The IDs of the columns the sensor feeds, in list order (an ID may be
    // listed twice); the first is its primary column.
    std::vector<int> GetColumnIDs() const;
    // One column match per ID, with the live column's match tag; every ID
    // must name a live column.
    void SetSensorColumnIDs(const std::vector<int>& ids);
    const std::vector<SColumnMatch>& GetColumnMatches() const { return mColumnMatches; }
    // The list becomes the matches given, without repeats of an ID and tag.
    void SetColumnMatches(const std::vector<SColumnMatch>& matches);
    // Appends the match unless the same ID is listed with the same tag.
    void AddColumnMatch(const SColumnMatch& match);
    bool HasColumnID(int columnID) const;
    // Drops every match of the ID.
    void RemoveColumnID(int columnID);
    // 0 when the sensor feeds no column.
    int GetPrimaryColumnID() const;

    // --- Names ---
    // The name the sensor's column is shown under; with prependSource the
    // sensor's source and channel come first, and wavelengthName names a
    // spectrometer's wavelength column after its source.
    std::wstring GetPrependedName(bool prependSource, bool wavelengthName) const;
    // A spectrometer column's name for the current units at the sensor's
    // wavelength; empty when no catalogue calibration has those units.
    std::wstring GetSpectrometerColumnName(bool shortName) const;
    // The catalogue's English template with the wavelength put in and its
    // phrases in the interface language.
    static std::wstring BuildSpectrometerColumnName(const std::wstring& nameTemplate,
                                                    const std::wstring& wavelengthText);
    // "450.0", or the range text of wavelength and end when there is an end.
    std::wstring GetWavelengthText() const;
    // A digital input sensor that is neither a motion detector nor a heat
    // pulser: the sources take its sampling limits as they stand.
    bool IsPlainDigitalSensor() const;
    // One trace entry: channel, name, source, trigger and column matches.
    void DebugTrace() override;

    // --- The current calibration ---
    // Attaches the sensor to the source and rebuilds its calibration object
    // from its current record (the equation's variant may depend on the source).
    void InitCalibration(int sourceID);
    // Whether the calibration kept in the sensor's own memory is used; the
    // smart sensors' memory comes with the sensors.
    virtual bool ShouldUseSmartSensorCalibration() const { return false; }
    // Copies the current calibration's record when the record is given; false
    // when the sensor has no calibration.
    bool GetCurrentCalibrationRecord(SCalibrationRecord* record) const;
    // Makes the record current as it is: no list upkeep, columns or device.
    void SetCurrentCalibration(const SCalibrationRecord& record);
    // The calibration object; null when the sensor has none.
    ZIVADataCalibration* GetCalibrationPtr() const { return mCalibration.get(); }
    // The catalogue units of the current calibration; empty without one.
    std::wstring GetCalibrationDescription() const;
    std::wstring GetCalibrationUnits() const;
    std::wstring GetCalibrationPrettyUnits() const;
    std::wstring GetCalibrationIDName() const;
    std::wstring GetCalibrationRangeDesc() const;
    // 0 without a calibration.
    int GetCalibrationEquationType() const;
    int GetCalibrationIDValue() const;
    int GetCalibrationInterfaceOp() const;
    // -1 without a calibration.
    int GetCalibrationDDSIndex() const;
    int GetNumCalibrationCoefficients() const;
    // As many as the equation type has, missing ones defaulted; empty
    // without a calibration.
    std::vector<double> GetCalibrationCoefficients() const;
    void SetCalibrationCoefficients(const std::vector<double>& coefficients);

    // --- Display range ---
    // Of the current units: the catalogue calibration of those units while a
    // conversion is current, else the calibration's; 0 to 5 without either
    // (0 to 100 when the units have no catalogue calibration).
    double GetDisplayRangeMax() const;
    double GetDisplayRangeMin() const;
    double GetDisplayRangeMiddle() const;
    // The first calibration of the ID value and pretty units: its range
    // (0 and 100 stored first, kept when none matches).
    static bool FindDisplayRange(const SSensorRecord& record, int idValue, const std::wstring& units,
                                 double* minimum, double* maximum);
    // The decimal places of the last calibration of the ID value and pretty units.
    static bool FindDecimalPlaces(const SSensorRecord& record, int idValue, const std::wstring& units,
                                  int* places);
    // The decimal places that resolve the sensor's raw steps in the units of
    // the conversion entry (its calibration's units for -1); -1 when they
    // cannot be told.
    int GetResolutionPlaces(int conversionIndex) const;
    // The display range of the sensor in those units: the catalogue's, else
    // its calibration's range converted into them; 0 to 100 when neither
    // can be told.
    void GetDisplayRangeIn(const std::wstring& units, double* minimum, double* maximum) const;
    // The calibrated value of 1 is not below that of 0.
    bool IsCalibrationIncreasing() const;

    // --- Choosing calibrations ---
    // Makes the record current: the list keeps at most one unsaved and one
    // document calibration; with update the columns are rebuilt when their
    // layout changes, and with keepRun the latest run is stored first when
    // the units change.
    void ChangeCalibration(const SCalibrationRecord& record, bool update, bool keepRun);
    // The calibration of the list that best matches the wanted one.
    bool FindBestMatchingCalibration(const SCalibrationRecord& wanted, SCalibrationRecord* found) const;
    // Makes the best match current; a smart-sensor calibration asked for
    // and not found is chosen once the sensor's memory has been read.
    bool SelectMatchingCalibration(const SCalibrationRecord& wanted, bool update);
    // Appends the record unless the list has its ID name.
    bool AddCalibrationToList(const SCalibrationRecord& record);
    // The texts of the calibration menus and panels: records of the ID value
    // (and of none) when the filter is above 0, with where each is kept when
    // withStorage; currentIndex gets the current calibration's position.
    std::vector<std::wstring> GetCalibrationChoices(int* currentIndex, int idValueFilter, bool withStorage,
                                                    const std::vector<SCalibrationRecord>* records,
                                                    std::vector<SCalibrationRecord>* recordsOut) const;
    // A copy of the calibration list.
    std::vector<SCalibrationRecord> GetCalibrationList() const { return mSensorMapRecord.calibrations; }
    bool FindCalibrationRecordByIDName(const std::wstring& idName, SCalibrationRecord* record) const;
    // The n-th calibration of the sensor's ID value.
    bool GetCalibrationRecordAt(int n, SCalibrationRecord* record) const;
    void ChangeCalibrationByIndex(int n, bool update);
    // Makes the current raw reading read zero: motion and rotary sensors
    // keep an offset; other calibrations become an unsaved calibration.
    void ZeroSensor(double reading);
    // Turns the current calibration into the document's calibration.
    void KeepCalibrationInDocument();
    // Completes a calibration record made for a sensor of the catalogue
    // entry (names, range, places), from the earlier record when given.
    static void FillInCalibrationRecord(const SSensorRecord& sensorRecord, SCalibrationRecord& record,
                                        const SCalibrationRecord* earlier);

    // --- Per reading ---
    // The raw reading calibrated, converted to the display units and
    // shifted by the zero offset; NaN and infinities pass unchanged. Any thread.
    double CalibrateValue(double raw);
    // The reverse of CalibrateValue: a value in display units back to the
    // raw reading.
    double UnCalibrateValue(double value) const;
    // The value through the current unit conversion; unchanged without one.
    double ApplyConversion(double value) const;
    // False when no conversion is current.
    bool GetCurrentConversion(SUnitRecord* conversion) const;
    // Empty when the points can be fitted; the calibration object's check.
    std::wstring CheckCalibrationPoints(const std::vector<std::pair<double, double>>& points) const;
    int CalibrateToPoints(const std::vector<std::pair<double, double>>& points, const std::wstring& units);

    // Calibrating returns readings unchanged (the device calibrates).
    bool GetPassThrough() const { return mPassThrough; }
    void SetPassThrough(bool on) { mPassThrough = on; }
    bool GetReverse() const { return mReverse; }
    void SetReverse(bool on) { mReverse = on; }
    double GetOffset() const { return mOffset; }
    void SetOffset(double offset) { mOffset = offset; }
    // The next calibrated reading becomes the zero reference (any thread
    // may take it; exactly one reading does).
    void SetPendingZero(bool on) { mPendingZero.store(on); }
    bool IsZeroPending() const { return mPendingZero.load(); }
    double GetZeroOffset() const { return mZeroOffset.load(); }
    void SetZeroOffset(double offset) { mZeroOffset.store(offset); }

    // --- Smart-sensor memory ---
    bool IsDDSMemoryValid() const { return mDDSMemoryValid; }
    bool GetUsePageUnits() const { return mUsePageUnits; }
    void SetUsePageUnits(bool on) { mUsePageUnits = on; }
    bool GetSelectSmartCalibrationWhenRead() const { return mSelectSmartCalibrationWhenRead; }
    void SetSelectSmartCalibrationWhenRead(bool on) { mSelectSmartCalibrationWhenRead = on; }
    // Writes a units text into a units field of n bytes of the smart-sensor
    // memory: printable ASCII only, in parentheses when there is room,
    // zero bytes after it; a longer text is cut at n bytes.
    static void CopyUnitsToDDSField(const std::wstring& units, unsigned char* field, int length);

    // === Smart-sensor memory: the image, reading, writing, applying ===
    // (implemented in ZIVASensorMemory.cpp)
    // Offsets into the 128-byte image; multi-byte fields are little-endian
    // and are read and written byte by byte, whatever the host.
    static constexpr int kDDSLotYear = 5;
    static constexpr int kDDSLotWeek = 6;
    static constexpr int kDDSHighestPage = 68;
    static constexpr int kDDSActivePage = 69;
    static constexpr int kDDSFirstPage = 70;
    static constexpr int kDDSPageSize = 19;
    static constexpr int kDDSChecksum = 127;
    // The XOR of bytes 0 to 126; the image must be given.
    static unsigned char CalculateDDSDataChecksum(const unsigned char* image);
    // Strict: byte 127 is the checksum. Lenient: also its complement or its
    // bit-reversed form, else a lot code made of BCD digits. An image of 128
    // equal bytes (an erased memory) is never valid. A failure is traced.
    static bool VerifyDDSChecksum(const unsigned char* image, bool strict);
    // The host copy of a device image: the same bytes with the highest page
    // index limited to 2.
    static void ConvertDDSToHost(unsigned char* host, const unsigned char* device);
    // The device image of a host copy, the lot code stamped when asked and
    // byte 127 set; returns the checksum.
    static unsigned char ConvertDDSToDevice(unsigned char* device, const unsigned char* host, bool stampLotCode);
    // Today's local week of the year (1 to 53) and year modulo 100, in BCD.
    static void StampDDSLotCode(unsigned char* week, unsigned char* year);
    // False for the sources that hand over their images as they are (type
    // codes 33 to 36).
    bool ShouldConvertDDSByteOrder() const;
    // Reads the channel's memory through the source: 0 on success, -1 on a
    // checksum failure or without a source, else the source's error; only a
    // success changes the images and the valid flag. With apply the image is
    // applied at once.
    int ReadDDSMemory(bool apply);
    // Writes a device image (checksum set first) to the sensor and reads it
    // back; the images change only when the write succeeded. 0 on success,
    // else the write's (or the read-back's) error; -1 without a source.
    int WriteDDSMemory(const unsigned char* image);
    // Names, hardware values and calibrations of a valid image: 0 when
    // applied, -1 when nothing was done.
    int ApplyDDSMemory(bool keepRun);
    // The smart-sensor calibration of one page (19 bytes) of a host image.
    static void MakeCalibrationFromDDSPage(SCalibrationRecord* out, const SSensorRecord& sensorRecord,
                                           const unsigned char* host, const unsigned char* page, int pageIndex);
    // Makes the smart-sensor calibration of the page (or the active page)
    // current.
    void SelectSmartSensorCalibration(const std::wstring& units, bool usePageUnits, int page, bool keepRun);
    // Asks the channel for its auto-ID again: false for other than smart or
    // unidentified sensors, a closed or collecting source, or no source.
    bool ReidentifySensor();
    // The units text of a page's units field of n bytes.
    static std::wstring CopyUnitsFromDDSField(const unsigned char* field, int length);
    // Asked before the memory is overwritten with an image of another sensor
    // type; No when nobody can be asked.
    static bool ConfirmDDSBurnChange(int oldAutoID, int newAutoID);
    // Asks the user whether the host image may be written to the sensor's
    // memory; with force also when the channel answers another or no auto-ID.
    bool ConfirmDDSBurn(const unsigned char* host, bool force);
    // Writes a host image to the channel's memory (checksum set, lot code
    // stamped when asked), with a progress window when asked: the source's
    // result, 0 on success, -1 without a source.
    int SendDDSMemory(const unsigned char* host, bool stampLotCode, bool showProgress);
    // Replaces the record copy's calibration list.
    void SetCalibrationList(const std::vector<SCalibrationRecord>& calibrations);
    // One smart-sensor calibration per page (pageCount pages of 19 bytes
    // from pages), in page order, for the catalogue entry of the ID name.
    static std::vector<SCalibrationRecord> MakeCalibrationsFromDDS(const std::wstring& idName,
                                                                   const unsigned char* host,
                                                                   const unsigned char* pages, int pageCount);
    // The catalogue calibrations (storage kind 2) of the ID name, only those
    // of the auto-ID when it is above 0.
    static std::vector<SCalibrationRecord> GetCatalogCalibrations(const std::wstring& idName, int autoID);
    // The raw copy as read from or written to the device, and the host copy.
    const unsigned char* GetDDSRawImage() const { return mDDSRawImage; }
    const unsigned char* GetDDSHostImage() const { return mDDSHostImage; }
    // Whether anyone can answer a question (false under /noUI).
    static bool OSIsUserInterfaceOn();
    // === End of smart-sensor memory ===

    // === Sensor information texts ===
    // The information panel's text from the catalogue and the smart memory.
    std::wstring GetSensorInfoText() const;
    // Every field of the smart memory, one per line; empty without valid memory.
    std::wstring GetSmartSensorParameterText() const;
    // The column name, with the current calibration's range when it has one.
    std::wstring GetColumnNameWithRange() const;
    // === End of sensor information texts ===

    // --- Units ---
    // The to-units of the unit conversion in use, else the units the current
    // calibration shows, else empty.
    std::wstring GetCurrentUnits() const;
    // The current units in parentheses; empty when there are none.
    std::wstring GetCurrentUnitsText() const;
    // The first entry from the one units to the other; false when none.
    bool GetConversion(const std::wstring& fromUnits, const std::wstring& toUnits,
                       SUnitRecord* conversion) const;
    // The to-units of every unit conversion, each once, in list order.
    std::vector<std::wstring> GetUnitChoices() const;
    // The unit group of the sensor's conversions, in which unit names are
    // turned into the names the user sees.
    std::wstring GetUnitGroupName() const { return mSensorMapRecord.unitConversionFamily; }
    void SetUnitGroupName(const std::wstring& name) { mSensorMapRecord.unitConversionFamily = name; }
    std::vector<SUnitRecord> GetUnitConversionEntries() const { return mSensorMapRecord.unitConversions; }
    void SetUnitConversionEntries(const std::vector<SUnitRecord>& entries)
    {
        mSensorMapRecord.unitConversions = entries;
    }
    // Index of the unit conversion in use; -1 for none. A collection's
    // workers read it while the user switches units on the main thread: it
    // is read and written whole (atomically).
    int GetUnitConversionIndex() const
    {
        auto& index = const_cast<std::int32_t&>(mSensorMapRecord.unitConversionIndex);
        return std::atomic_ref<std::int32_t>(index).load();
    }
    void SetUnitConversionIndex(int index)
    {
        std::atomic_ref<std::int32_t>(mSensorMapRecord.unitConversionIndex).store(index);
    }
    // The coefficient values handed to every conversion equation.
    std::vector<double> GetConversionParameters() const { return mConversionParameters; }
    void SetConversionParameters(const std::vector<double>& parameters)
    {
        mConversionParameters = parameters;
    }
    // The value converted by the first entry from the one units to the
    // other; unchanged when none converts so.
    double ConvertBetweenUnits(double value, const std::wstring& fromUnits,
                               const std::wstring& toUnits) const;
    // Switches the display units of the sensor and its columns to the units
    // text: converts the collected values (stored runs' columns of the same
    // name and units too), renames the columns and announces the change
    // (573). The caller sends message 329 through the application brain first.
    void SwitchDisplayedUnits(const std::wstring& units);
    // Announces (328) that the primary column's values, until now in the
    // from-units shown from oldMinimum to oldMaximum, are in the current
    // units; converts no value itself.
    void ChangeUnitsWithRange(const std::wstring& fromUnits, double oldMinimum, double oldMaximum);
    // Whether the sensor's columns show a live readout.
    bool ShouldShowLiveReadout() const;
    // A rotary sensor whose catalogue has the "RMS" calibration converts
    // with that calibration's k1; ...From does so for a record when it is "RMS".
    void UpdateRotaryConversionParameter();
    void UpdateRotaryConversionParameterFrom(const SCalibrationRecord& record);

protected:
    // Every member to its initial value; the calibration object is dropped
    // without being deleted (the constructors call it on fresh members).
    void Init();

private:
    // The conversion entry in use; null when the index names none.
    const SUnitRecord* CurrentConversion() const;
    // Calibrated and converted, without the zero offset.
    double CalibrateAndConvert(double raw) const;
    // The first kind-0 entry of the list is dropped.
    void RemoveFirstUnsavedCalibration();
    // One tag of the DUDChannel block; the document calibration collects
    // what the DUDCalibration block holds.
    bool ProcessChannelTag(GFileIO& reader, int tag, SCalibrationRecord& documentCalibration);
    // The conversion index of a DUDSensorConversionIndex text.
    void ReadConversionIndex(const std::wstring& text);

    unsigned char mDDSRawImage[kDDSImageSize];
    std::unique_ptr<ZIVADataCalibration> mCalibration;
    int mRequestedStorageKind = 0;
    SSensorRecord mSensorMapRecord;
    bool mPassThrough = false;
    bool mDDSMemoryValid = false;
    unsigned char mDDSHostImage[kDDSImageSize];
    int mIDValue = 0;
    bool mManualSetup = false;
    int mChannelIndex = -1;
    bool mMDModeChanged = false;
    double mOffset = 0.0;
    bool mResetOnCollect = true;
    bool mReverse = false;
    bool mX4Mode = false;
    bool mUndersampled = false;
    bool mUsePageUnits = false;
    bool mSelectSmartCalibrationWhenRead = false;
    std::vector<SColumnMatch> mColumnMatches;
    std::wstring mChannelSpecID;
    bool mTrigger = false;
    int mSourceID = 0;
    std::wstring mPhotogateUnits;
    double mWavelength = -1.0;
    double mWavelengthEnd = -1.0;
    // Set on the main thread, taken by whichever thread calibrates next.
    std::atomic<bool> mPendingZero{false};
    std::atomic<double> mZeroOffset{0.0};
    bool mZeroDefault = false;
    std::vector<double> mConversionParameters;
};
