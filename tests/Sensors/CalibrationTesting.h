// What the calibration tests share: a brain for the preferences the motion
// equation reads, records of an equation type, the traces written, and
// sources whose tick and full-scale intensity a test sets.
#pragma once

#include "BrainFixture.h"
#include "GPreferences.h"
#include "GUtils.h"
#include "SCalibrationRecord.h"
#include "TestBrains.h"
#include "TraceCapture.h"
#include "ZIVADataCalibration.h"
#include "ZIVASolvantaBaseSource.h"
#include "ZIVASpectrometerSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace CalibrationTesting
{
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

inline SCalibrationRecord Record(int equationType, const std::vector<double>& coefficients = {},
                                 const std::wstring& idName = L"", const std::wstring& units = L"")
{
    SCalibrationRecord record;
    record.equationType = equationType;
    record.coefficients = coefficients;
    record.idName = idName;
    record.units = units;
    return record;
}

// NaN expects NaN; anything else within a relative 1e-9.
inline void ExpectValue(double expected, double actual, const std::string& what)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    else if (std::isinf(expected) || expected == 0.0)
        EXPECT_EQ(expected, actual) << what;
    else
        EXPECT_NEAR(expected, actual, std::fabs(expected) * 1e-9) << what;
}

class SolvantaSourceDouble : public ZIVASolvantaBaseSource
{
public:
    SolvantaSourceDouble(int type, double tick) : ZIVASolvantaBaseSource(type, nullptr), mTick(tick) {}
    double GetMeasurementTick(int channelIndex) override
    {
        mAskedChannel = channelIndex;
        return mTick;
    }
    double mTick;
    int mAskedChannel = -1;
};

class SpectrometerSourceDouble : public ZIVASpectrometerSource
{
public:
    explicit SpectrometerSourceDouble(double maxIntensity)
        : ZIVASpectrometerSource(nullptr), mMax(maxIntensity)
    {
    }
    double GetMaximumIntensity() override { return mMax; }
    double mMax;
};

// A brain with its preferences and nothing else; the air temperature 20 °C.
class CalibrationTest : public BrainFixture
{
protected:
    CalibrationTest()
    {
        MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
        Brain().GetPreferences()->mTemperature = 20.0;
        Brain().GetPreferences()->mTemperatureUnits = 0;
    }
};
} // namespace CalibrationTesting
