// The equation object of one calibration: it turns a sensor's raw readings
// into calibrated values and back, fits its coefficients to measured points
// and answers what the calibration pages show of it. Made from a calibration
// record by MakeCalibration, one class per equation type; an unknown type
// makes this base class, whose values pass unchanged.
//
// No locks: one object is never used from two threads at the same time (the
// numeric inverse fills its tables on first use, the rotary equation moves
// its origin while it calibrates).
#pragma once

#include "CObject.h"
#include "SCalibrationRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZIVASensor;
class ZIVASource;

class ZIVADataCalibration : public CObject
{
public:
    // Raw reading and the known value it stands for, in the order measured.
    using CalibrationPoints = std::vector<std::pair<double, double>>;

    explicit ZIVADataCalibration(const SCalibrationRecord& record);
    ~ZIVADataCalibration() override;
    ZIVADataCalibration(const ZIVADataCalibration&) = delete;
    ZIVADataCalibration& operator=(const ZIVADataCalibration&) = delete;

    // The object of the record's equation type; the sensor (or none) chooses
    // the thermistor's circuit, the motion detector's time base and the
    // rotary sensor's resolution. Never null.
    static std::unique_ptr<ZIVADataCalibration> MakeCalibration(const SCalibrationRecord& record,
                                                                const ZIVASensor* sensor);

    // --- The equation ---
    virtual double CalibrateData(double raw, bool reverse, double offset);
    // sensorType is the catalogue type code of the sensor (3: raw readings
    // from -10 V to 10 V, else 0 to 5 V) for equations without a closed
    // inverse.
    virtual double UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double offset);
    virtual void PrepareForCollection(const ZIVASensor* sensor);
    virtual void SetSource(ZIVASource* source);
    // Makes the reading the new zero; returns the value the sensor keeps.
    virtual double ZeroCalibration(double reading, bool reverse);
    virtual double GetRemoteExtraCoefficient();
    virtual bool IsZeroCoefficientValueOK(std::int32_t n);
    virtual bool IsCalibrationCoefficientDisplayable(std::int32_t n);
    // String-table index of the first coefficient label, 0 for none.
    virtual std::int32_t GetCoefficientLabelIndex();
    // String-table index of the equation's notes, 0 for none.
    virtual std::int32_t GetNotesIndex();
    virtual void NotifyChanged(bool changed);
    // Empty when the points can be fitted, else the text of the last problem.
    virtual std::wstring CheckCalibrationPoints(const CalibrationPoints& points);
    // 0 when coefficients were fitted, -1 when not (the coefficients are then
    // those of before). units are the units of the known values.
    virtual std::int32_t CalibrateToPoints(const CalibrationPoints& points, const std::wstring& units);

    // --- The record ---
    SCalibrationRecord GetCalibrationRecord() const { return mRecord; }
    const std::vector<double>& GetCoefficients() const { return mRecord.coefficients; }
    // The record is kept elsewhere now (the document): its storage kind and
    // ID name change, the equation stays.
    void SetStorage(std::int32_t storageKind, const std::wstring& idName)
    {
        mRecord.storageKind = storageKind;
        mRecord.idName = idName;
    }
    // The decimal places the calibration's values are shown with (a balance
    // reports its own).
    void SetNumPlaces(std::int32_t places) { mRecord.numPlaces = places; }
    // Replaces the coefficient list; every answer from now on is for the new
    // coefficients.
    void SetCalibrationCoefficients(const std::vector<double>& coefficients);
    // The coefficient count of an equation type; 0 outside 1 to 16.
    static std::uint32_t GetNumCoefficients(std::int32_t equationType);
    // As many coefficients as the equation type has, a missing k0 as 0, k1 as
    // 1.0 and any later one as 0.
    std::vector<double> GetCoefficientsWithDefaults() const;
    bool SupportsLiveCalibration() const;
    // Fills the tables of the numeric inverse: 4096 raw readings across the
    // sensor type's raw range and their calibrated values.
    void BuildInverseTable(std::int32_t sensorType);

    // --- Labels, notes and display precision ---
    std::wstring GetCalibrationCoefficientNName(std::int32_t n);
    std::wstring GetCalibrationCoefficientNotes();
    static std::wstring GetStaticCalibrationCoefficientNotes(const SCalibrationRecord& record);
    static std::wstring GetStaticCalibrationCoefficientNName(const SCalibrationRecord& record,
                                                             std::int32_t n);
    static bool IsStaticZeroCoefficientValueOK(const SCalibrationRecord& record, std::int32_t n);
    static bool IsStaticCalibrationCoefficientDisplayable(const SCalibrationRecord& record, std::int32_t n);
    // Decimal places that resolve the raw range's 4096 steps.
    static std::int32_t ComputeNumPlacesFromCalibration(std::int32_t sensorType,
                                                        const SCalibrationRecord& record);
    // The calibrated values of the raw range's ends, lower first; 0 to 1 when
    // either is not a finite number.
    static void ComputeYExtremes(std::int32_t sensorType, const SCalibrationRecord& record, double& minimum,
                                 double& maximum);

protected:
    // The raw range of a sensor type code.
    static void GetRawRange(std::int32_t sensorType, double& lo, double& hi);
    // The problems of the first count points: not a number, or a reading or
    // value too close to an earlier point's; the last problem found counts.
    static std::wstring CheckEachPoint(const CalibrationPoints& points, std::size_t count);
    // The problem text for points too close together.
    static std::wstring EqualValuesText();
    // True when the record holds the needed coefficients; else writes the
    // equation's trace text under the function's name.
    bool HasCoefficients(std::size_t needed, const char* function, const wchar_t* traceText) const
    {
        return mRecord.coefficients.size() >= needed || TraceTooFewCoefficients(function, traceText);
    }
    // The string-table index of a key, as the label and notes indexes are.
    static std::int32_t IndexOfKey(const wchar_t* key);

    SCalibrationRecord mRecord;

private:
    // Writes the trace; false.
    static bool TraceTooFewCoefficients(const char* function, const wchar_t* traceText);
    // The inverse of a value that CalibrateData gave for a reversed reading
    // is looked up without the reverse, as the tables are.
    bool NegatesOnReverse() const;

    std::vector<double> mInverseRaw;
    std::vector<double> mInverseValues;
};
