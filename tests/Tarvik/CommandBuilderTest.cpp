// The builders of Tarvik commands: collection, sensor set-up (for collecting
// and for logging without the computer), calibration equations, analog
// output, data lists and the rest, each compared with the numbers it sends.
#include "AssertionTesting.h"
#include "ModalDialogs.h"
#include "TestBrains.h"
#include "TraceCapture.h"

#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SAnalogOutSettings.h"
#include "SCalibrationRecord.h"
#include "Tarvik.h"
#include "ZIVASensor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Expected commands go through the same formatter as the builders' output, so a table row checks
// which numbers are sent, not how they are written. The literal strings in the first collection
// test pin the text format itself.
std::string Sent(const std::vector<double>& numbers)
{
    return Tarvik::MakeCommandFromNumbers(numbers);
}

// A sensor of a type on a channel, with a calibration when one is given.
struct SensorSpec
{
    // Table rows fill these members by position, so reordering them changes the meaning of the
    // rows. Members left out keep the defaults given here.
    int channel = 1;
    int type = 2;
    std::optional<SCalibrationRecord> calibration;
    bool resetOnCollect = true;
    bool x4 = false;
};

// The caller owns the sensor and must keep it alive while a builder uses the raw pointer from
// get().
std::unique_ptr<ZIVASensor> MakeSensor(const SensorSpec& spec)
{
    auto sensor = std::make_unique<ZIVASensor>();
    sensor->SetChannelIndex(spec.channel);
    sensor->SetSensorTypeCode(spec.type);
    // Without a calibration the setter is not called at all, which is how the rows with
    // std::nullopt test an uncalibrated sensor.
    if (spec.calibration)
        sensor->SetCurrentCalibration(*spec.calibration);
    sensor->SetResetOnCollect(spec.resetOnCollect);
    sensor->SetX4Mode(spec.x4);
    return sensor;
}

// Only the equation type is required; the other arguments matter to particular probe types, such
// as the operation for types 2 and 7 or the units for logging a thermistor.
SCalibrationRecord Calibration(int equationType, std::vector<double> coefficients = {}, int operation = 0,
                               const std::wstring& units = L"V", const std::wstring& idName = L"Cal")
{
    SCalibrationRecord record;
    record.equationType = equationType;
    record.coefficients = std::move(coefficients);
    record.interfaceOp = operation;
    record.units = units;
    record.idName = idName;
    return record;
}

class TarvikBuilders : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own brain. The air
    // temperature test changes the preferences reached through it.
    GApplicationBrain mBrain{TopLevelObjects(TopLevelObjects::kNone)};
};
} // namespace

TEST_F(TarvikBuilders, CollectionCommandsCarryPeriodPointsAndTrigger)
{
    // At 0.00005 the command grows by a tail of zeros ending in 1; at 0.0001 the short form is
    // enough.
    EXPECT_EQ("s{3,5e-05,1000,0,0,0,0,0,0,0,1}\r", Tarvik::MakeCollectCommand(0.00005, 1000));
    EXPECT_EQ("s{3,0.0001,1000,0}\r", Tarvik::MakeCollectCommand(0.0001, 1000));
    // The last argument is rounded to a whole number, 10.5 to 11 here and 10.49 to 10 below. The
    // channel is given as an index and sent as an ID, so 6 below becomes 12.
    EXPECT_EQ(Sent({3, 0.001, 500, 2, 1, 1.5, 11, 0, 0, 0}),
              Tarvik::MakeTriggeredCollectCommand(0.001, 500, 2, 1, 1.5, 10.5));
    EXPECT_EQ(Sent({3, 0.00005, 500, 3, 12, -0.25, 10, 0, 0, 0, 1}),
              Tarvik::MakeTriggeredCollectCommand(0.00005, 500, 3, 6, -0.25, 10.49));
    // A real-time run has no point count; -1 takes its place.
    EXPECT_EQ(Sent({3, 0.05, -1, 0}), Tarvik::MakeRealTimeCollectCommand(0.05));
}

// For type 2 the calibration's operation is sent, with 14 standing in when it is 0 or there is no
// calibration. Type 7 translates its operation: 1002 and 1005 give 20 with a 1, 1003 and 1004 give
// 20 with a 0, 1006 gives 15, 1007 gives 16, and the rest plain 20. Types 4 and 12 use a command
// of their own, 2000 plus the channel ID.
TEST_F(TarvikBuilders, SensorsAreSetUpByTheirProbeType)
{
    const struct
    {
        // In the type 11 rows one of the two flags goes out as it is and the other inverted: both
        // true give 1, 0 and both false give 0, 1.
        SensorSpec sensor;
        std::vector<double> numbers; // empty: no command
    } cases[] = {
        {{1, 2, Calibration(1, {0, 1}, 0)}, {1, 1, 14}},
        {{1, 2, Calibration(1, {0, 1}, 5)}, {1, 1, 5}},
        {{1, 2, std::nullopt}, {1, 1, 14}},
        {{4, 3, Calibration(1)}, {1, 4, 2}},
        {{4, 3, std::nullopt}, {1, 4, 2}},
        {{5, 6, Calibration(13)}, {1, 11, 1}},
        {{5, 4, Calibration(15)}, {2011, 0}},
        {{6, 12, std::nullopt}, {2012, 0}},
        {{6, 10, Calibration(1)}, {1, 12, 15}},
        {{5, 11, Calibration(17), true, true}, {1, 11, 16, 1, 0}},
        {{5, 11, Calibration(17), false, false}, {1, 11, 16, 0, 1}},
        {{1, 0, Calibration(1)}, {}},
        {{1, 13, Calibration(1)}, {}},
        {{1, 5, Calibration(1)}, {}},
        {{1, 40, Calibration(1)}, {}},
        {{5, 7, std::nullopt}, {1, 11, 20}},
        {{5, 7, Calibration(0, {}, 1001)}, {1, 11, 20}},
        {{5, 7, Calibration(0, {}, 1008)}, {1, 11, 20}},
        {{5, 7, Calibration(0, {}, 1002)}, {1, 11, 20, 1}},
        {{5, 7, Calibration(0, {}, 1005)}, {1, 11, 20, 1}},
        {{5, 7, Calibration(0, {}, 1003)}, {1, 11, 20, 0}},
        {{5, 7, Calibration(0, {}, 1004)}, {1, 11, 20, 0}},
        {{5, 7, Calibration(0, {}, 1006)}, {1, 11, 15}},
        {{5, 7, Calibration(0, {}, 1007)}, {1, 11, 16, 0}},
        {{6, 7, Calibration(0, {}, 1006)}, {1, 12, 15}},
    };
    for (const auto& c : cases)
    {
        const auto sensor = MakeSensor(c.sensor);
        // No command means an empty string, so an empty list is not passed through Sent.
        const std::string expected = c.numbers.empty() ? std::string() : Sent(c.numbers);
        EXPECT_EQ(expected, Tarvik::MakeSetupCommandForSensor(sensor.get()))
            << "channel " << c.sensor.channel << " type " << c.sensor.type;
    }
}

// Units count for type 2 only with equation 12: Celsius gives operation 10 and Fahrenheit 11, but
// equation 1 in Celsius still gives 14. The last number is 0 with equation 12 and 1 otherwise. For
// type 6 the feet calibration gives 3, while the metre one or none gives 2.
TEST_F(TarvikBuilders, SensorsAreSetUpForLoggingOnTheirOwn)
{
    const struct
    {
        SensorSpec sensor;
        std::vector<double> numbers; // empty: the wake-up "s\r"
    } cases[] = {
        {{1, 2, Calibration(12, {1e-3, 2e-4, 1e-7}, 0, L"C")}, {1, 1, 10, 0, 0, 0}},
        {{2, 2, Calibration(12, {1e-3, 2e-4, 1e-7}, 0, L"F")}, {1, 2, 11, 0, 0, 0}},
        {{1, 2, Calibration(1, {0, 1}, 0, L"C")}, {1, 1, 14, 0, 0, 1}},
        {{1, 2, std::nullopt}, {1, 1, 14, 0, 0, 1}},
        {{3, 3, Calibration(1)}, {1, 3, 2, 0, 0, 1}},
        {{5, 6, Calibration(13, {}, 0, L"ft", L"MDFT")}, {1, 11, 3, 1}},
        {{5, 6, Calibration(13, {}, 0, L"m", L"MD")}, {1, 11, 2, 1}},
        {{6, 6, std::nullopt}, {1, 12, 2, 1}},
    };
    for (const auto& c : cases)
    {
        const auto sensor = MakeSensor(c.sensor);
        EXPECT_EQ(Sent(c.numbers), Tarvik::MakeRemoteSetupCommandForSensor(sensor.get()))
            << "channel " << c.sensor.channel << " type " << c.sensor.type;
    }
}

TEST_F(TarvikBuilders, ProbeTypesThatCannotLogAloneAreTracedAndWakeTheInterface)
{
    // Types 7, 10 and 11 do have a set-up command for collecting, so only logging is refused here.
    // The answer is the wake-up and not an empty string.
    for (int type : {7, 10, 11, 0})
    {
        const auto sensor = MakeSensor({5, type, Calibration(1)});
        // The capture must exist before the builder runs. A new one per type keeps an earlier
        // type's trace from satisfying the check.
        TraceCapture trace;
        EXPECT_EQ("s\r", Tarvik::MakeRemoteSetupCommandForSensor(sensor.get())) << type;
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"not yet implemented remote probe-type")) << type;
    }
}

// A thermistor calibrated in kelvins tells the user and logs in Celsius.
TEST_F(TarvikBuilders, AThermistorInKelvinsIsLoggedInCelsiusAfterABox)
{
    const auto sensor = MakeSensor({1, 2, Calibration(12, {1e-3, 2e-4, 1e-7}, 0, L"K")});
    ScopedMessageBoxLog boxes;
    EXPECT_EQ(Sent({1, 1, 10, 0, 0, 0}), Tarvik::MakeRemoteSetupCommandForSensor(sensor.get()));
    // ASSERT ends the test here if no box was shown, since the next line reads the first text.
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_DONT_SUPPORT_KELVINS"), boxes.Texts()[0]);
}

// Units the interface cannot log never leave the operation out: Celsius,
// with a trace and no box.
TEST_F(TarvikBuilders, AThermistorInOtherUnitsIsLoggedInCelsiusWithATrace)
{
    for (const wchar_t* units : {L"", L"R", L"mV"})
    {
        const auto sensor = MakeSensor({1, 2, Calibration(12, {1e-3, 2e-4, 1e-7}, 0, units)});
        ScopedMessageBoxLog boxes;
        TraceCapture trace;
        EXPECT_EQ(Sent({1, 1, 10, 0, 0, 0}), Tarvik::MakeRemoteSetupCommandForSensor(sensor.get()));
        EXPECT_TRUE(boxes.Texts().empty());
        // Only the presence of a trace is required; its wording is left open.
        EXPECT_FALSE(trace.Text().empty());
    }
}

// Each command is 4, the channel ID, the equation type and then its coefficients; equation 1 alone
// has an extra 1 before them. Coefficients beyond what the equation takes are dropped, like the 99
// for equation 10. Missing ones are filled by position, so equation 12 with only {7} sends 7, 1,
// 0.
TEST_F(TarvikBuilders, CalibrationEquationsAreSentForLogging)
{
    const struct
    {
        SensorSpec sensor;
        std::vector<double> numbers; // empty: no command
    } cases[] = {
        {{1, 2, Calibration(1, {0.5, 2})}, {4, 1, 1, 1, 0.5, 2}},
        {{4, 3, Calibration(3, {1.5, -2})}, {4, 4, 3, 1.5, -2}},
        {{2, 2, Calibration(10, {3, 4, 99})}, {4, 2, 10, 3, 4}},
        {{2, 2, Calibration(11, {1, 2, 3})}, {4, 2, 11, 1, 2, 3}},
        {{3, 2, Calibration(12, {1e-3, 2e-4, 1e-7})}, {4, 3, 12, 0.001, 0.0002, 1e-07}},
        {{5, 6, Calibration(13)}, {4, 11, 13, 20, 2}},
        // Too few coefficients: the missing ones at their defaults.
        {{1, 2, Calibration(1, {})}, {4, 1, 1, 1, 0, 1}},
        {{1, 2, Calibration(1, {0.25})}, {4, 1, 1, 1, 0.25, 1}},
        {{1, 2, Calibration(12, {7})}, {4, 1, 12, 7, 1, 0}},
        {{1, 2, Calibration(2, {1, 2, 3})}, {}},
        {{1, 2, Calibration(14, {1, 2})}, {}},
        {{1, 2, Calibration(17, {1, 2})}, {}},
        {{1, 2, std::nullopt}, {}},
    };
    for (const auto& c : cases)
    {
        const auto sensor = MakeSensor(c.sensor);
        TraceCapture trace;
        const std::string expected = c.numbers.empty() ? std::string() : Sent(c.numbers);
        EXPECT_EQ(expected, Tarvik::MakeRemoteEquationCommandForSensor(sensor.get()))
            << "channel " << c.sensor.channel << " equation "
            << (c.sensor.calibration ? c.sensor.calibration->equationType : 0);
        // The trace must appear exactly when no command is made, so a supported equation that
        // traces fails as well.
        EXPECT_EQ(c.numbers.empty(),
                  trace.Text().find(L"Remote Equation for this probe equation type not implemented") !=
                      std::wstring::npos);
    }
    // A null sensor gives no command here, whereas the two set-up builders assert on one.
    EXPECT_EQ("", Tarvik::MakeRemoteEquationCommandForSensor(nullptr));
}

// The interface takes the air's temperature in Celsius.
TEST_F(TarvikBuilders, TheMotionEquationCarriesTheAirTemperatureInCelsius)
{
    const auto sensor = MakeSensor({6, 6, Calibration(13)});
    GPreferences& prefs = *mBrain.GetPreferences();
    // The builder takes only the sensor, so the temperature has to reach it through the
    // preferences.
    prefs.mTemperature = 25.5;
    prefs.mTemperatureUnits = 0;
    EXPECT_EQ(Sent({4, 12, 13, 25.5, 2}), Tarvik::MakeRemoteEquationCommandForSensor(sensor.get()));
    // With units 1 the value is in Fahrenheit: (68 - 32) * 5 / 9 = 20.
    prefs.mTemperature = 68;
    prefs.mTemperatureUnits = 1;
    EXPECT_EQ(Sent({4, 12, 13, 20, 2}), Tarvik::MakeRemoteEquationCommandForSensor(sensor.get()));
}

// The last number is the period in milliseconds, 1000 / frequency, held between 5 and 2000: 166 Hz
// gives 6, 0.25 Hz gives 2000 instead of 4000, and 1000 Hz gives 5. Zero, negative and NaN
// frequencies also give 5. Amplitudes become whole steps from 0 to 4095, cut off rather than
// rounded, so 1 gives 416 and 2 gives 833.
TEST_F(TarvikBuilders, AnalogOutputBecomesStepsAndAPeriod)
{
    const struct
    {
        // Waveform 6 has three fixed pairs instead of free steps: 7 gives 0 and 3072, 2 to 3 give
        // 1 and 1536, and 1 gives 2 and 768. At 0.4 or NaN it falls back to waveform 1 with no
        // amplitude. Waveform 0 ignores the amplitude, and the codes 7 and -1 are sent as 0.
        int waveform;
        double frequency, amplitude;
        std::vector<double> numbers;
    } cases[] = {
        {6, 10, 3, {401, 6, 1, 1536, 100}},
        {6, 10, 2.5, {401, 6, 1, 1536, 100}},
        {6, 10, 2, {401, 6, 1, 1536, 100}},
        {6, 10, 7, {401, 6, 0, 3072, 100}},
        {6, 10, 1, {401, 6, 2, 768, 100}},
        {6, 10, 0.4, {401, 1, 0, 0, 100}},
        {1, 1, 4, {401, 1, 1666, 0, 1000}},
        {1, 1, 12, {401, 1, 4095, 0, 1000}},
        {1, 1, -1, {401, 1, 0, 0, 1000}},
        {1, 0.25, 1, {401, 1, 416, 0, 2000}},
        {5, 166, 2, {401, 5, 833, 0, 6}},
        {4, 1000, 2, {401, 4, 833, 0, 5}},
        {0, 0, 3, {401, 0, 0, 0, 5}},
        {0, 10, 3, {401, 0, 0, 0, 5}},
        {3, 0, 1, {401, 3, 416, 0, 5}},
        // Values that are no numbers and codes no waveform has.
        {2, std::nan(""), std::nan(""), {401, 2, 0, 0, 5}},
        {6, 10, std::nan(""), {401, 1, 0, 0, 100}},
        {2, -5, 1, {401, 2, 416, 0, 5}},
        {7, 10, 3, {401, 0, 0, 0, 5}},
        {-1, 10, 3, {401, 0, 0, 0, 5}},
    };
    for (const auto& c : cases)
    {
        SAnalogOutSettings settings;
        settings.waveform = c.waveform;
        settings.frequency = c.frequency;
        settings.amplitude = c.amplitude;
        EXPECT_EQ(Sent(c.numbers), Tarvik::MakeAnalogOutCommand(settings))
            << c.waveform << " " << c.frequency << " Hz " << c.amplitude;
    }
}

TEST_F(TarvikBuilders, TheOtherCommandsCarryTheirNumbers)
{
    std::vector<double> fifty(50);
    for (std::size_t i = 0; i < fifty.size(); ++i)
        fifty[i] = 0.5 * static_cast<double>(i);
    // Offset 38 is sent as 39 because the interface's positions count from 1. The values from
    // there to the end follow, 12 of the 50.
    std::vector<double> tail = {201, 942, 3, 39};
    tail.insert(tail.end(), fifty.begin() + 38, fifty.end());
    std::vector<double> hundred(100, 1.25);
    // One command holds at most 40 values, so the list of 100 is cut. An offset at or past the
    // end, 50 or 500 for fifty values, sends the position with no values after it.
    std::vector<double> forty = {201, 942, 1, 1};
    forty.insert(forty.end(), 40, 1.25);

    const struct
    {
        // The builders run while the table is filled. Most take an index and send an ID, but
        // MakeDataList911Command sends its 11 unchanged, so it expects the ID.
        // MakeDigitalOutControlNibble moves channel 6's value four bits up: 3 becomes 48.
        std::string command;
        std::vector<double> numbers;
    } cases[] = {
        {Tarvik::MakeChannelSetupCommand(2), {1, 2, 0}},
        {Tarvik::MakeChannelSetupCommand(5, 14), {1, 11, 14}},
        {Tarvik::MakeSetupCountCommand(5), {1, 11, 15}},
        {Tarvik::MakeSetupRotaryCommand(6, true, false), {1, 12, 16, 1, 0}},
        {Tarvik::MakeDigitalCountQueryCommand(5), {12, 41, 0}},
        {Tarvik::MakeDigitalDataRequestCommand(6, -3, 1, 40), {12, 42, -3, 1, 40}},
        {Tarvik::MakeChannelStatusCommand(5, 1), {8, 11, 1}},
        {Tarvik::MakeChannelStatusCommand(2, 0), {8, 2, 0}},
        {Tarvik::MakeAutoIDCommand(0), {80, 0}},
        {Tarvik::MakeReadChannelCommand(6), {9, 12}},
        {Tarvik::MakeMotionDetectorUndersampleCommand(5, 3), {106, 11, 3}},
        {Tarvik::MakeSleepSettingCommand(3), {6, 5, 3}},
        {Tarvik::MakeDigitalOutControlNibble(5, 3), {2011, 3}},
        {Tarvik::MakeDigitalOutControlNibble(6, 3), {2012, 48}},
        {Tarvik::MakeRemoteDataRequestCommand(2, 1, 100), {5, 2, 0, 1, 100}},
        {Tarvik::MakeBinaryModeWithPackingCmd(3), {4, 0, -1, 3}},
        {Tarvik::MakeDataList911Command(2, 7), {201, 2, 911, 7}},
        {Tarvik::MakeDataList911Command(11, 7), {201, 11, 911, 7}},
        {Tarvik::MakeDataList941Command(120, 8.5, -3), {201, 941, 120, 0, 8.5, -3}},
        {Tarvik::MakeDataList942Command(3, 38, fifty), tail},
        {Tarvik::MakeDataList942Command(1, 0, hundred), forty},
        {Tarvik::MakeDataList942Command(3, 50, fifty), {201, 942, 3, 51}},
        {Tarvik::MakeDataList942Command(3, 500, fifty), {201, 942, 3, 501}},
        {Tarvik::MakeDataList943Command(2.5), {201, 943, 2.5}},
        {Tarvik::MakeDataList944Command(4), {201, 944, 4}},
        {Tarvik::MakeDataList945Command(4), {201, 945, 4, 1, 0}},
        {Tarvik::MakeDataListKeyCommand(), {201, Tarvik::kDataListKeyA, Tarvik::kDataListKeyB}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sent(c.numbers), c.command);
}

TEST(TarvikBuilderChecks, PreconditionsAreInternalErrors)
{
    // The assertion names the conversion function, because the builder leaves the range check to
    // it. Moving that check into the builder would change the expected text.
    EXPECT_ASSERTION(Tarvik::MakeChannelSetupCommand(7), "Tarvik::ConvertChannelIndexToID");
    EXPECT_ASSERTION(Tarvik::MakeDigitalCountQueryCommand(3), "Tarvik::ConvertChannelIndexToDigitalChannelID");
    // 3 is accepted in the table above; 5 and 0 lie on either side of the allowed values.
    EXPECT_ASSERTION(Tarvik::MakeBinaryModeWithPackingCmd(5), "Tarvik::MakeBinaryModeWithPackingCmd");
    EXPECT_ASSERTION(Tarvik::MakeBinaryModeWithPackingCmd(0), "Tarvik::MakeBinaryModeWithPackingCmd");
    EXPECT_ASSERTION(Tarvik::MakeMotionDetectorUndersampleCommand(5, 1025),
                     "Tarvik::MakeMotionDetectorUndersampleCommand");
    EXPECT_ASSERTION(Tarvik::MakeMotionDetectorUndersampleCommand(5, 0),
                     "Tarvik::MakeMotionDetectorUndersampleCommand");
    // Channel 4 is a valid index but analog, and here the builder makes the check itself.
    EXPECT_ASSERTION(Tarvik::MakeDigitalOutControlNibble(4, 1), "Tarvik::MakeDigitalOutControlNibble");
    EXPECT_ASSERTION(Tarvik::MakeSetupCommandForSensor(nullptr), "Tarvik::MakeSetupCommandForSensor");
    EXPECT_ASSERTION(Tarvik::MakeRemoteSetupCommandForSensor(nullptr), "Tarvik::MakeRemoteSetupCommandForSensor");
}
