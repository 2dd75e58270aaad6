/*
 * Converts rotary counts to an angle or a distance measured from a movable origin. SetX4Mode
 * derives the scale from the record and asks for a new origin, which the next usable reading in
 * CalibrateData supplies. UnCalibrateData, ZeroCalibration and PrepareForCollection share that
 * scale and origin, so the order of calls matters.
 */
#include "ZIVADataCalibRotary.h"

#include "GTextUtils.h"
#include "GUtils.h"
#include "ZIVASensor.h"

#include <cmath>
#include <numbers>
#include <vector>

ZIVADataCalibRotary::ZIVADataCalibRotary(const SCalibrationRecord& record, bool x4Mode)
    : ZIVADataCalibration(record)
{
    SetX4Mode(x4Mode);
}

// The scale changes nowhere else, so coefficients altered later take effect only when this runs
// again.
void ZIVADataCalibRotary::SetX4Mode(bool x4Mode)
{
    const std::vector<double>& k = mRecord.coefficients;
    const std::wstring& id = mRecord.idName;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    // Per revolution: an angle, one revolution, or the distance π·k1 (k1 the
    // diameter of the pulley or wheel).
    double perRevolution = 0.0;
    // The calibration's id decides first; the units are consulted only for an id not listed here,
    // and anything still unmatched counts as a distance.
    bool distance = false;
    if (id == L"RMS" || id == L"RMSREV")
        distance = true;
    else if (id == L"RMSANGLE_RAD" || id == L"RMSANGLE" || id == L"RMSANGLE4X")
        perRevolution = kTwoPi;
    else if (id == L"RMSANGLE_DEGREE")
        perRevolution = 360.0;
    else if (id == L"RMSANGLE_REV")
        perRevolution = 1.0;
    else if (mRecord.units == L"REV" || mRecord.units == L"REV1" || mRecord.units == L"REV2")
        perRevolution = kTwoPi;
    else
        distance = true;
    mScaleUsable = false;
    mScale = 0.0;
    if (!k.empty() && (!distance || k.size() >= 2))
    {
        mScale = 1.0 / k[0];
        // Four-fold mode yields four counts where there was one: with k0 = 360 in degrees, a count
        // is worth 1, or 0.25 in this mode.
        if (x4Mode)
            mScale /= 4.0;
        mScale *= distance ? std::numbers::pi * k[1] : perRevolution;
        // A k0 of 0 makes the scale infinite or NaN, and a k1 of 0 makes it 0; neither could be
        // inverted.
        mScaleUsable = std::isfinite(mScale) && mScale != 0.0;
    }
    mTakeOrigin = true;
}

double ZIVADataCalibRotary::CalibrateData(double raw, bool reverse, double)
{
    if (!std::isfinite(raw))
        return raw;
    if (!mScaleUsable)
    {
        GUtils::Trace(L"bad coefficient size in ZIVADataCalibRotary", __FILE__,
                      "ZIVADataCalibRotary::CalibrateData", __LINE__);
        return raw;
    }
    double v = raw * mScale;
    // The origin is kept in scaled units, before the sign. At a scale of 0.25 a first count of 100
    // sets it to 25 and reads 0; a count of 140 then reads 10.
    if (mTakeOrigin)
    {
        mOrigin = v;
        mTakeOrigin = false;
    }
    v -= mOrigin;
    return reverse ? -v : v;
}

double ZIVADataCalibRotary::UnCalibrateData(std::int32_t, double value, bool reverse, double)
{
    if (!std::isfinite(value) || !mScaleUsable)
        return value;
    // Continuing that example, (10 + 25) / 0.25 gives 140 again.
    return ((reverse ? -value : value) + mOrigin) / mScale;
}

void ZIVADataCalibRotary::PrepareForCollection(const ZIVASensor* sensor)
{
    // Without the reset, or without a sensor, an origin already taken carries over into the next
    // collection.
    if (sensor && sensor->GetResetOnCollect())
        mTakeOrigin = true;
}

double ZIVADataCalibRotary::ZeroCalibration(double reading, bool reverse)
{
    // The reading is measured from the old origin: 10 at origin 25 moves it to 35. A pending
    // mTakeOrigin would replace this at the next reading.
    mOrigin = reverse ? mOrigin - reading : mOrigin + reading;
    return mOrigin;
}

bool ZIVADataCalibRotary::IsZeroCoefficientValueOK(std::int32_t)
{
    // k0 is a divisor and k1 a factor of the distance, so a 0 in either leaves no usable scale.
    return false;
}

bool ZIVADataCalibRotary::IsCalibrationCoefficientDisplayable(std::int32_t n)
{
    if (n == 0)
        return true;
    // Angle calibrations are recognised here by the localized text in the user name, not by the id
    // that SetX4Mode goes by.
    if (n == 1)
        return mRecord.userName.find(GTextUtils::GetStringByKey(
                   L"ZUZI_USER_NAME_ROTARY_ANGULAR_CALIBRATIONS")) == std::wstring::npos;
    return false;
}

std::int32_t ZIVADataCalibRotary::GetCoefficientLabelIndex()
{
    return IndexOfKey(L"ZUZI_ROTARY_COUNTERPERREV_LABEL");
}

std::int32_t ZIVADataCalibRotary::GetNotesIndex()
{
    return IndexOfKey(L"ZUZI_CALEQUATION_ROTARY");
}
