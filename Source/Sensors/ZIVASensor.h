// A sensor on a channel of a device source, with its calibration and the
// display units it can switch between. It names its source and its columns
// by ID only.
#pragma once

#include "SCalibrationRecord.h"
#include "SUnitRecord.h"

#include <memory>
#include <string>
#include <vector>

class ZIVASensor
{
public:
    ZIVASensor();
    virtual ~ZIVASensor();
    ZIVASensor(const ZIVASensor&) = delete;
    ZIVASensor& operator=(const ZIVASensor&) = delete;

    // --- Identity ---
    // The sensor catalogue's ID name ("MD", "QPG", "QDC", ...).
    std::wstring GetIDName() const { return mIDName; }
    void SetIDName(const std::wstring& idName) { mIDName = idName; }
    // The sensor catalogue's type code (2 Analog5V ... 13 InternalMic); 0
    // for none.
    int GetSensorTypeCode() const { return mSensorTypeCode; }
    void SetSensorTypeCode(int typeCode) { mSensorTypeCode = typeCode; }
    std::wstring GetSensorFamily() const { return mSensorFamily; }
    void SetSensorFamily(const std::wstring& family) { mSensorFamily = family; }
    // May be empty.
    std::wstring GetSensorSubFamily() const { return mSensorSubFamily; }
    void SetSensorSubFamily(const std::wstring& subFamily) { mSensorSubFamily = subFamily; }
    // The source the sensor belongs to; 0 while it is not attached.
    int GetSourceID() const { return mSourceID; }
    void SetSourceID(int sourceID) { mSourceID = sourceID; }
    // -1 for no channel.
    int GetChannelIndex() const { return mChannelIndex; }
    void SetChannelIndex(int channelIndex) { mChannelIndex = channelIndex; }
    // Attaches the sensor to the source and rebuilds its calibration object
    // from its current calibration record.
    void InitCalibration(int sourceID);
    // The sensor catalogue's long name of the sensor.
    std::wstring GetLongName() const { return mLongName; }
    void SetLongName(const std::wstring& longName) { mLongName = longName; }
    // The name the sensor's column is shown under; with prependSource the
    // sensor's source and channel come first, and wavelengthName names a
    // spectrometer's wavelength column after its source.
    std::wstring GetPrependedName(bool prependSource, bool wavelengthName) const;
    // This sensor triggers collections.
    bool GetTrigger() const { return mTrigger; }
    void SetTrigger(bool trigger) { mTrigger = trigger; }
    // Four-fold resolution of a rotary sensor; every new calibration object
    // of the sensor gets it.
    bool GetX4Mode() const { return mX4Mode; }
    void SetX4Mode(bool x4Mode);
    // A rotary sensor starts every collection at zero.
    bool GetResetOnCollect() const { return mResetOnCollect; }
    void SetResetOnCollect(bool resetOnCollect) { mResetOnCollect = resetOnCollect; }

    // --- Columns ---
    // The IDs of the columns the sensor feeds; the first is its primary column.
    std::vector<int> GetSensorColumnIDs() const { return mColumnIDs; }
    void SetSensorColumnIDs(const std::vector<int>& ids) { mColumnIDs = ids; }
    // 0 when the sensor feeds no column.
    int GetPrimaryColumnID() const;

    // --- Calibration and units ---
    // Whether the calibration kept in the sensor's own memory is used; the
    // smart sensors' memory comes with the sensors.
    virtual bool ShouldUseSmartSensorCalibration() const { return false; }
    // Copies the current calibration's record when the record is given; false
    // when the sensor has no calibration.
    bool GetCurrentCalibrationRecord(SCalibrationRecord* record) const;
    void SetCurrentCalibration(const SCalibrationRecord& record);
    // The catalogue units of the current calibration; empty without one.
    std::wstring GetCalibrationDescription() const;
    // The to-units of the unit conversion in use, else the units the current
    // calibration shows, else empty.
    std::wstring GetCurrentUnits() const;
    // The to-units of every unit conversion, each once, in list order.
    std::vector<std::wstring> GetUnitChoices() const;
    // The unit group of the sensor's conversions, in which unit names are
    // turned into the names the user sees.
    std::wstring GetUnitGroupName() const { return mUnitGroupName; }
    void SetUnitGroupName(const std::wstring& name) { mUnitGroupName = name; }
    std::vector<SUnitRecord> GetUnitConversionEntries() const { return mUnitConversions; }
    void SetUnitConversionEntries(const std::vector<SUnitRecord>& entries) { mUnitConversions = entries; }
    // Switches the display units of the sensor and its columns to the units
    // text. The caller sends message 329 through the application brain first.
    void SwitchDisplayedUnits(const std::wstring& units);
    // Index of the unit conversion in use; -1 for none.
    int GetUnitConversionIndex() const { return mUnitConversionIndex; }
    void SetUnitConversionIndex(int index) { mUnitConversionIndex = index; }

    // --- Smart-sensor memory ---
    // Writes a units text into a units field of n bytes of the smart-sensor
    // memory: printable ASCII only, in parentheses when there is room,
    // zero bytes after it; a longer text is cut at n bytes.
    static void CopyUnitsToDDSField(const std::wstring& units, unsigned char* field, int length);

private:
    std::wstring mIDName;
    std::wstring mLongName;
    std::wstring mUnitGroupName;
    std::wstring mSensorFamily;
    std::wstring mSensorSubFamily;
    int mSensorTypeCode = 0;
    int mSourceID = 0;
    int mChannelIndex = -1;
    bool mTrigger = false;
    bool mX4Mode = false;
    bool mResetOnCollect = true;
    std::vector<int> mColumnIDs;
    std::unique_ptr<SCalibrationRecord> mCalibration;
    std::vector<SUnitRecord> mUnitConversions;
    int mUnitConversionIndex = -1;
};
