/*
 * Chooses the equation class for a calibration record and supplies what the equations share: a
 * pass-through equation, a numeric inverse, point checks, labels and display scaling. The inverse
 * works from two parallel tables that are filled on first use by calling the virtual CalibrateData
 * over the raw range, and they are emptied whenever the coefficients change. The static helpers
 * answer questions about a bare record by making a temporary equation object without a sensor and
 * asking it. Fitting is left to the derived classes, which store their result through
 * SetCalibrationCoefficients.
 */
#include "ZIVADataCalibration.h"

#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVADataCalibDropCounter.h"
#include "ZIVADataCalibExp.h"
#include "ZIVADataCalibGeometric.h"
#include "ZIVADataCalibHeatPulser.h"
#include "ZIVADataCalibLinear.h"
#include "ZIVADataCalibLog.h"
#include "ZIVADataCalibModExp.h"
#include "ZIVADataCalibModGeometric.h"
#include "ZIVADataCalibModLog.h"
#include "ZIVADataCalibModPower.h"
#include "ZIVADataCalibMotion.h"
#include "ZIVADataCalibMotionSolvanta.h"
#include "ZIVADataCalibMotionTarvik.h"
#include "ZIVADataCalibPower.h"
#include "ZIVADataCalibQuad.h"
#include "ZIVADataCalibReciprocalLog.h"
#include "ZIVADataCalibRotary.h"
#include "ZIVADataCalibSpectrometer.h"
#include "ZIVADataCalibSteinhartHart.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace
{
constexpr int kInverseTableSize = 4096;
// Raw readings closer than this cannot be told apart when fitting.
constexpr double kMinimumRawDifference = 0.05;
// Small enough that in practice only equal known values are refused, while readings need a real
// gap.
constexpr double kMinimumValueDifference = 1.1e-99;
} // namespace

ZIVADataCalibration::ZIVADataCalibration(const SCalibrationRecord& record) : mRecord(record) {}

ZIVADataCalibration::~ZIVADataCalibration() = default;

std::unique_ptr<ZIVADataCalibration> ZIVADataCalibration::MakeCalibration(const SCalibrationRecord& record,
                                                                          const ZIVASensor* sensor)
{
    // The sensor matters for types 12, 13 and 14 only, and each of these has a default for a null
    // sensor. Its source ID and channel index must be set before the call, because type 13 reads
    // both here and the object is not told of later changes.
    switch (record.equationType)
    {
    case 1:
        return std::make_unique<ZIVADataCalibLinear>(record);
    case 2:
        return std::make_unique<ZIVADataCalibQuad>(record);
    case 3:
        return std::make_unique<ZIVADataCalibPower>(record);
    case 4:
        return std::make_unique<ZIVADataCalibModPower>(record);
    case 5:
        return std::make_unique<ZIVADataCalibLog>(record);
    case 6:
        return std::make_unique<ZIVADataCalibModLog>(record);
    case 7:
        return std::make_unique<ZIVADataCalibExp>(record);
    case 8:
        return std::make_unique<ZIVADataCalibModExp>(record);
    case 9:
        return std::make_unique<ZIVADataCalibGeometric>(record);
    case 10:
        return std::make_unique<ZIVADataCalibModGeometric>(record);
    case 11:
        return std::make_unique<ZIVADataCalibReciprocalLog>(record);
    case 12:
        // The "ZJQTMP" thermistor sits in a 10 kΩ divider on 2.5 V.
        if (sensor && sensor->GetIDName() == L"ZJQTMP")
            return std::make_unique<ZIVADataCalibSteinhartHart>(record, 10000.0, 2.5);
        return std::make_unique<ZIVADataCalibSteinhartHart>(record, 15000.0, 5.0);
    case 13:
    {
        ZIVASource* source =
            sensor ? dynamic_cast<ZIVASource*>(GStdObject::GetObjectPtrFromID(sensor->GetSourceID()))
                   : nullptr;
        if (source && source->GetType() == 32)
            return std::make_unique<ZIVADataCalibMotionTarvik>(record);
        // A non-null source implies a non-null sensor, since the source was looked up through it,
        // so the channel index can be read without another check.
        if (source && (source->GetType() == 43 || source->GetType() == 44))
            return std::make_unique<ZIVADataCalibMotionSolvanta>(record, source, sensor->GetChannelIndex());
        return std::make_unique<ZIVADataCalibMotion>(record);
    }
    case 14:
        return std::make_unique<ZIVADataCalibRotary>(record, sensor ? sensor->GetX4Mode() : false);
    case 15:
        return std::make_unique<ZIVADataCalibHeatPulser>(record);
    case 16:
        return std::make_unique<ZIVADataCalibDropCounter>(record);
    case 17:
        return std::make_unique<ZIVADataCalibSpectrometer>(record);
    default:
        return std::make_unique<ZIVADataCalibration>(record);
    }
}

// --- The equation: values pass unchanged ---

double ZIVADataCalibration::CalibrateData(double raw, bool, double)
{
    return raw;
}

// The numeric inverse: the raw grid point at or below the value, found in the
// tables of the calibrated grid. It undoes the reverse that CalibrateData
// applied; the offset is used by no equation that comes here.
double ZIVADataCalibration::UnCalibrateData(std::int32_t sensorType, double value, bool reverse, double)
{
    // The tables are built on the first call and then kept until SetCalibrationCoefficients clears
    // them, so later calls cost only the search.
    if (mInverseValues.empty())
        BuildInverseTable(sensorType);
    if (!GUtils::Assert(mInverseRaw.size() == mInverseValues.size(), __FILE__,
                        "ZIVADataCalibration::UnCalibrateData", __LINE__))
        return value;
    // The tables hold values calibrated without reverse, so for an equation that negates on
    // reverse the sign is taken off first: a reversed value of -3 is looked up as 3.
    const double y = reverse && NegatesOnReverse() ? -value : value;
    for (std::size_t i = 0; i + 1 < mInverseValues.size(); ++i)
    {
        const double a = mInverseValues[i];
        const double b = mInverseValues[i + 1];
        // An equation may have no value on part of the raw range, as the thermistor has none at 0
        // V. An interval with such an end cannot bracket anything and is passed over.
        if (!std::isfinite(a) || !std::isfinite(b))
            continue;
        // The first test serves a rising stretch and the second a falling one. Each includes the
        // lower raw end and leaves out the upper, so a value that lies on an inner grid point
        // belongs to the interval starting there. When an equation takes a value more than once,
        // the lowest raw reading wins.
        if ((a <= y && y < b) || (b < y && y <= a))
            return mInverseRaw[i];
    }
    // A value that no interval brackets comes back unchanged.
    return value;
}

void ZIVADataCalibration::PrepareForCollection(const ZIVASensor*) {}

void ZIVADataCalibration::SetSource(ZIVASource*) {}

double ZIVADataCalibration::ZeroCalibration(double, bool)
{
    return 0.0;
}

double ZIVADataCalibration::GetRemoteExtraCoefficient()
{
    return 0.0;
}

bool ZIVADataCalibration::IsZeroCoefficientValueOK(std::int32_t)
{
    return true;
}

bool ZIVADataCalibration::IsCalibrationCoefficientDisplayable(std::int32_t)
{
    return true;
}

std::int32_t ZIVADataCalibration::GetCoefficientLabelIndex()
{
    return 0;
}

std::int32_t ZIVADataCalibration::GetNotesIndex()
{
    return 0;
}

void ZIVADataCalibration::NotifyChanged(bool) {}

// The general check: exactly as many points as coefficients, each a number,
// no two with nearly equal readings or equal values. Later problems replace
// earlier ones.
std::wstring ZIVADataCalibration::CheckCalibrationPoints(const CalibrationPoints& points)
{
    // Types without coefficients, such as 13 and 17, have nothing to fit, so n is 0 and any set of
    // points is refused.
    const std::uint32_t n = GetNumCoefficients(mRecord.equationType);
    if (n == 0 || points.size() != n)
        return GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_WRONG_NUM_POINTS");
    return CheckEachPoint(points, n);
}

std::int32_t ZIVADataCalibration::CalibrateToPoints(const CalibrationPoints&, const std::wstring&)
{
    return 0;
}

// --- The record ---

void ZIVADataCalibration::SetCalibrationCoefficients(const std::vector<double>& coefficients)
{
    mRecord.coefficients = coefficients;
    // The inverse tables were calibrated with the old coefficients.
    mInverseRaw.clear();
    mInverseValues.clear();
}

std::uint32_t ZIVADataCalibration::GetNumCoefficients(std::int32_t equationType)
{
    switch (equationType)
    {
    case 2:
    case 11:
    case 12:
        return 3;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 14:
    case 16:
        return 2;
    case 15:
        return 1;
    // Types 0, 13 and 17 end here along with unknown ones.
    default:
        return 0;
    }
}

std::vector<double> ZIVADataCalibration::GetCoefficientsWithDefaults() const
{
    // The result has exactly the length of the equation type: surplus coefficients in the record
    // are dropped and missing ones filled in. A type 2 record holding only {4} gives {4, 1, 0}.
    std::vector<double> coefficients(GetNumCoefficients(mRecord.equationType), 0.0);
    for (std::size_t i = 0; i < coefficients.size(); ++i)
        if (i < mRecord.coefficients.size())
            coefficients[i] = mRecord.coefficients[i];
        else if (i == 1)
            coefficients[i] = 1.0;
    return coefficients;
}

bool ZIVADataCalibration::SupportsLiveCalibration() const
{
    return mRecord.equationType < 13 || mRecord.equationType > 16;
}

void ZIVADataCalibration::BuildInverseTable(std::int32_t sensorType)
{
    mInverseRaw.clear();
    mInverseValues.clear();
    double lo = 0.0;
    double hi = 0.0;
    GetRawRange(sensorType, lo, hi);
    mInverseRaw.reserve(kInverseTableSize);
    mInverseValues.reserve(kInverseTableSize);
    for (int i = 0; i < kInverseTableSize; ++i)
    {
        // Dividing by the size less one puts the last entry exactly on hi. From 0 to 5 V the step
        // is 5 / 4095, about 1.2 mV, which is also how far a reading found by UnCalibrateData can
        // lie below the true one.
        const double x = lo + i * (hi - lo) / (kInverseTableSize - 1);
        mInverseRaw.push_back(x);
        // CalibrateData is virtual, so the table follows the derived equation. Reverse and offset
        // stay neutral here because UnCalibrateData undoes the reverse itself.
        mInverseValues.push_back(CalibrateData(x, false, 0.0));
    }
}

// --- Labels, notes and display precision ---

std::wstring ZIVADataCalibration::GetCalibrationCoefficientNName(std::int32_t n)
{
    const std::int32_t index = GetCoefficientLabelIndex();
    // The labels of one equation must stand next to each other in the string table, since n is
    // simply added to the index of the first. Without labels the name is the general text followed
    // by the number.
    if (index != 0)
        return GTextUtils::GetStringByIndex(static_cast<unsigned>(index + n));
    return GTextUtils::GetStringByKey(L"ZUZI_K") +
           GTextUtils::ConvertUnsignedToString(static_cast<unsigned>(n));
}

std::wstring ZIVADataCalibration::GetCalibrationCoefficientNotes()
{
    const std::int32_t index = GetNotesIndex();
    return index != 0 ? GTextUtils::GetStringByIndex(static_cast<unsigned>(index)) : std::wstring();
}

std::wstring ZIVADataCalibration::GetStaticCalibrationCoefficientNotes(const SCalibrationRecord& record)
{
    // MakeCalibration never returns null, so the temporary can be used at once; it lives until the
    // end of the statement. With no sensor, a type 12 record is answered by the 15 kΩ circuit on 5
    // V.
    return MakeCalibration(record, nullptr)->GetCalibrationCoefficientNotes();
}

std::wstring ZIVADataCalibration::GetStaticCalibrationCoefficientNName(const SCalibrationRecord& record,
                                                                       std::int32_t n)
{
    return MakeCalibration(record, nullptr)->GetCalibrationCoefficientNName(n);
}

bool ZIVADataCalibration::IsStaticZeroCoefficientValueOK(const SCalibrationRecord& record, std::int32_t n)
{
    return MakeCalibration(record, nullptr)->IsZeroCoefficientValueOK(n);
}

bool ZIVADataCalibration::IsStaticCalibrationCoefficientDisplayable(const SCalibrationRecord& record,
                                                                    std::int32_t n)
{
    return MakeCalibration(record, nullptr)->IsCalibrationCoefficientDisplayable(n);
}

std::int32_t ZIVADataCalibration::ComputeNumPlacesFromCalibration(std::int32_t sensorType,
                                                                  const SCalibrationRecord& record)
{
    const std::int32_t type = record.equationType;
    // The thermistor, motion and rotary scales are not linear in the raw
    // reading: their step says nothing.
    if (type == 0 || type == 12 || type == 13 || type == 14)
        return 3;
    double lo = 0.0;
    double hi = 0.0;
    GetRawRange(sensorType, lo, hi);
    const std::unique_ptr<ZIVADataCalibration> equation = MakeCalibration(record, nullptr);
    const double a = equation->CalibrateData(lo, false, 0.0);
    const double b = equation->CalibrateData(hi, false, 0.0);
    if (!std::isfinite(a) || !std::isfinite(b))
        return 3;
    if (a == b)
    {
        std::wostringstream text;
        // The classic locale keeps the numbers in the trace the same whatever the program's
        // regional settings.
        text.imbue(std::locale::classic());
        text << record.idName << L" returns equal values (" << a << L") when applied to " << lo << L" and "
             << hi << L".";
        GUtils::Trace(text.str(), __FILE__, "ZIVADataCalibration::ComputeNumPlacesFromCalibration", __LINE__);
    }
    // Calibrated values of 0 and 100 at the two ends give a step of 100 / 4096 = 0.024, whose
    // logarithm is -1.61, so 2 places are needed. A step of 1 or more, and a step of 0 from equal
    // ends, give 0 places.
    const double step = std::fabs(b - a) / kInverseTableSize;
    if (step > 0.0 && step < 1.0)
        return static_cast<std::int32_t>(std::ceil(std::fabs(std::log10(step))));
    return 0;
}

void ZIVADataCalibration::ComputeYExtremes(std::int32_t sensorType, const SCalibrationRecord& record,
                                           double& minimum, double& maximum)
{
    // The defaults are written first so that the early return below still leaves the caller a
    // usable range.
    minimum = 0.0;
    maximum = 1.0;
    double lo = 0.0;
    double hi = 0.0;
    GetRawRange(sensorType, lo, hi);
    const std::unique_ptr<ZIVADataCalibration> equation = MakeCalibration(record, nullptr);
    const double a = equation->CalibrateData(lo, false, 0.0);
    const double b = equation->CalibrateData(hi, false, 0.0);
    // A range with an end that is not a number would become the default
    // scale of every graph and meter of the column.
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    // A falling equation gives its larger value at the low raw end, so the two ends are put in
    // order here.
    minimum = b > a ? a : b;
    maximum = b < a ? a : b;
    // Equal ends would leave a scale of no height, so the upper one is raised by 0.1.
    if (!(minimum < maximum))
        maximum = minimum + 0.1;
}

// --- Helpers ---

void ZIVADataCalibration::GetRawRange(std::int32_t sensorType, double& lo, double& hi)
{
    // Type 3: the ten-volt analog sensors.
    lo = sensorType == 3 ? -10.0 : 0.0;
    hi = sensorType == 3 ? 10.0 : 5.0;
}

std::wstring ZIVADataCalibration::EqualValuesText()
{
    return GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_EQUAL_VALUES"),
                                  GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_EQUAL_VALUES_SUB"),
                                  GTextUtils::ConvertNumberToString(kMinimumRawDifference, 3, 0, true), L"",
                                  L"");
}

std::wstring ZIVADataCalibration::CheckEachPoint(const CalibrationPoints& points, std::size_t count)
{
    std::wstring verdict;
    // The count lets a caller check just the leading points, and the size test keeps a count
    // larger than the list harmless. A coordinate that is NaN fails both distance tests, so it is
    // reported once as not a number and does not count as equal to another point.
    for (std::size_t i = 0; i < count && i < points.size(); ++i)
    {
        if (!std::isfinite(points[i].first) || !std::isfinite(points[i].second))
            verdict = GTextUtils::GetStringByKey(L"ZUZI_CALIBRATION_ERROR_NAN");
        for (std::size_t j = 0; j < i; ++j)
            if (std::fabs(points[i].first - points[j].first) < kMinimumRawDifference ||
                std::fabs(points[i].second - points[j].second) < kMinimumValueDifference)
                verdict = EqualValuesText();
    }
    return verdict;
}

bool ZIVADataCalibration::TraceTooFewCoefficients(const char* function, const wchar_t* traceText)
{
    GUtils::Trace(traceText, __FILE__, function, __LINE__);
    // The constant false lets HasCoefficients use this call as the right side of its ||, so the
    // trace is written only when coefficients are lacking.
    return false;
}

std::int32_t ZIVADataCalibration::IndexOfKey(const wchar_t* key)
{
    return static_cast<std::int32_t>(GTextUtils::GetStringIndexByKey(key));
}

// The equations that negate their value on reverse and have no closed inverse.
bool ZIVADataCalibration::NegatesOnReverse() const
{
    const std::int32_t type = mRecord.equationType;
    return type == 2 || (type >= 4 && type <= 11);
}
