// Coefficient labels and notes, and the display precision and range a
// calibration gets from its sensor's raw range.
#include "CalibrationTesting.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CalibrationTesting;

namespace
{
// Expected texts are looked up by key instead of being spelled out, so rewording a string does not
// break these tests.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}
} // namespace

class CalibrationLabels : public CalibrationTest
{
};

// The labels of an equation's coefficients are read by index: each run of
// label keys must stay together and in order.
TEST_F(CalibrationLabels, LabelKeysAreConsecutive)
{
    // Each row names two keys that must sit side by side in the string table, because the second
    // label is reached as the index of the first plus one. A key inserted between them would give
    // the second coefficient a wrong label.
    const struct
    {
        const wchar_t* first;
        const wchar_t* second;
    } runs[] = {
        {L"ZUZI_CALEQUATION_LINEAR_LABEL1", L"ZUZI_CALEQUATION_LINEAR_LABEL2"},
        {L"ZUZI_CALEQUATION_POWER_LABEL1", L"ZUZI_CALEQUATION_POWER_LABEL2"},
        {L"ZUZI_ROTARY_COUNTERPERREV_LABEL", L"ZUZI_ROTARY_DIAMETER_LABEL"},
    };
    for (const auto& r : runs)
        EXPECT_EQ(GTextUtils::GetStringIndexByKey(r.first) + 1, GTextUtils::GetStringIndexByKey(r.second))
            << r.first;
}

// The k labels are one shared prefix followed by the index, so the quadratic's third label is the
// ZUZI_K text with 2 appended. The linear, power and rotary equations have worded labels instead,
// and type 4 shares those of type 3.
TEST_F(CalibrationLabels, LabelsAndNotesOfEachEquation)
{
    const std::wstring k = Text(L"ZUZI_K");
    const struct
    {
        int type;
        std::vector<std::wstring> labels;
        // Null stands for an expected empty string: types 0 and 18 have no notes, although they
        // still get k labels.
        const wchar_t* notes;
    } cases[] = {
        {1,
         {Text(L"ZUZI_CALEQUATION_LINEAR_LABEL1"), Text(L"ZUZI_CALEQUATION_LINEAR_LABEL2")},
         L"ZUZI_CALEQUATION_LINEAR"},
        {2, {k + L"0", k + L"1", k + L"2"}, L"ZUZI_CALEQUATION_QUAD"},
        {3,
         {Text(L"ZUZI_CALEQUATION_POWER_LABEL1"), Text(L"ZUZI_CALEQUATION_POWER_LABEL2")},
         L"ZUZI_CALEQUATION_POWER"},
        {4,
         {Text(L"ZUZI_CALEQUATION_POWER_LABEL1"), Text(L"ZUZI_CALEQUATION_POWER_LABEL2")},
         L"ZUZI_CALEQUATION_MODPOWER"},
        {5, {k + L"0", k + L"1"}, L"ZUZI_CALEQUATION_LOG"},
        {6, {k + L"0"}, L"ZUZI_CALEQUATION_MODLOG"},
        {7, {k + L"0"}, L"ZUZI_CALEQUATION_EXP"},
        {8, {k + L"0"}, L"ZUZI_CALEQUATION_MODEXP"},
        {9, {k + L"0"}, L"ZUZI_CALEQUATION_GEOMETRIC"},
        {10, {k + L"0"}, L"ZUZI_CALEQUATION_MODGEOMETRIC"},
        {11, {k + L"0", k + L"1", k + L"2"}, L"ZUZI_CALEQUATION_RECIPROCALLOG"},
        {12, {k + L"0", k + L"1", k + L"2"}, L"ZUZI_CALEQUATION_STEINHARTHART"},
        {13, {}, L"ZUZI_CALEQUATION_MOTION"},
        {14,
         {Text(L"ZUZI_ROTARY_COUNTERPERREV_LABEL"), Text(L"ZUZI_ROTARY_DIAMETER_LABEL")},
         L"ZUZI_CALEQUATION_ROTARY"},
        {15, {k + L"0"}, L"ZUZI_CALEQUATION_HEATPULSER"},
        {16, {k + L"0", k + L"1"}, L"ZUZI_CALEQUATION_DROP_COUNTER"},
        {17, {}, L"ZUZI_CALEQUATION_SPECTROMETER"},
        {0, {k + L"0", k + L"1"}, nullptr},
        {18, {k + L"0"}, nullptr},
    };
    for (const auto& c : cases)
    {
        const SCalibrationRecord record = Record(c.type, {1.0, 2.0, 3.0});
        // Only the listed labels are compared, so a row may be shorter than its equation's
        // coefficient count: type 6 takes two coefficients but just k0 is checked, and types 13
        // and 17 go straight to the notes.
        for (std::size_t n = 0; n < c.labels.size(); ++n)
            EXPECT_EQ(c.labels[n], ZIVADataCalibration::GetStaticCalibrationCoefficientNName(record, int(n)))
                << c.type << " k" << n;
        EXPECT_EQ(c.notes ? Text(c.notes) : std::wstring(),
                  ZIVADataCalibration::GetStaticCalibrationCoefficientNotes(record))
            << c.type;
    }
}

TEST_F(CalibrationLabels, ZeroCoefficientsAndShownCoefficients)
{
    // Zero is accepted where it only drops a term and refused where it would ruin the equation: a
    // linear offset k0 may be 0, but a slope k1 of 0 would map every reading to the same value.
    // Both rotary coefficients are refused as well.
    const struct
    {
        int type;
        int n;
        bool zeroOK;
    } zeros[] = {{1, 0, true},   {1, 1, false},  {4, 0, false}, {4, 1, false},
                 {14, 0, false}, {14, 1, false}, {2, 1, true},  {0, 0, true}};
    for (const auto& z : zeros)
        EXPECT_EQ(z.zeroOK,
                  ZIVADataCalibration::IsStaticZeroCoefficientValueOK(Record(z.type, {1.0, 2.0}), z.n))
            << z.type << " k" << z.n;

    // The table below stores pointers into this string, so it must stay alive and unmodified until
    // the loop has finished.
    const std::wstring angular =
        L"Rotary " + Text(L"ZUZI_USER_NAME_ROTARY_ANGULAR_CALIBRATIONS") + L" (degrees)";
    // The diameter, k1 of the rotary equation, is hidden only when the user name is the angular
    // one. The last row shows that the name alone hides nothing: a linear record with it still
    // shows k1. Index 2 is past the rotary's two coefficients and is not shown.
    const struct
    {
        int type;
        const wchar_t* userName;
        int n;
        bool shown;
    } shown[] = {
        {14, L"Distance", 0, true},     {14, L"Distance", 1, true},      {14, L"Distance", 2, false},
        {14, angular.c_str(), 0, true}, {14, angular.c_str(), 1, false}, {1, angular.c_str(), 1, true},
    };
    for (const auto& s : shown)
    {
        SCalibrationRecord record = Record(s.type, {360.0, 1.0}, L"RMS");
        record.userName = s.userName;
        EXPECT_EQ(s.shown, ZIVADataCalibration::IsStaticCalibrationCoefficientDisplayable(record, s.n))
            << s.type << " k" << s.n;
    }
}

// The places follow from how far one raw step moves the calibrated value. A 0 to 5 V range cut
// into 4095 steps gives about 0.0012 a step, which takes three places; slope 100 makes it 0.12,
// for one place, and slope 1000 makes it 1.2, for none.
TEST_F(CalibrationLabels, DecimalPlacesResolveTheRawRangesSteps)
{
    const struct
    {
        const char* name;
        int sensorType;
        SCalibrationRecord record;
        int places;
    } cases[] = {
        {"slope 1", 2, Record(1, {0.0, 1.0}), 3},
        {"slope 100", 2, Record(1, {0.0, 100.0}), 1},
        {"slope 1000", 2, Record(1, {0.0, 1000.0}), 0},
        {"slope 0", 2, Record(1, {4.0, 0.0}), 0},
        {"slope 1 on ten volts", 3, Record(1, {0.0, 1.0}), 3},
        {"slope 100 on ten volts", 3, Record(1, {0.0, 100.0}), 1},
        {"slope 1000 on ten volts", 3, Record(1, {0.0, 1000.0}), 0},
        {"log: not a number at 0 V", 2, Record(5, {0.0, 1.0}), 3},
        {"plain", 2, Record(0), 3},
        {"unknown type", 2, Record(18), 3},
        {"thermistor", 2, Record(12, {1.0, 2.0, 3.0}), 3},
        {"motion", 2, Record(13), 3},
        {"rotary", 2, Record(14, {360.0, 1.0}, L"RMSANGLE_DEGREE"), 3},
        {"heat pulser", 2, Record(15), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.places, ZIVADataCalibration::ComputeNumPlacesFromCalibration(c.sensorType, c.record))
            << c.name;

    // The capture must exist before the call whose trace it is to hold. Offset 4 with slope 0
    // gives 4 at both ends of the range, and the message names the record by its idName.
    TraceCapture traces;
    SCalibrationRecord flat = Record(1, {4.0, 0.0});
    flat.idName = L"FLAT";
    ZIVADataCalibration::ComputeNumPlacesFromCalibration(2, flat);
    EXPECT_NE(std::wstring::npos,
              traces.Text().find(L"FLAT returns equal values (4) when applied to 0 and 5."))
        << traces.Text();
}

// The two ends are put in order after calibration: slope -2 turns 0 and 5 into 0 and -10, which
// come back as -10 and 0. Equal ends are widened by 0.1 so that the range is not empty, and one
// end that is not finite is enough to fall back to 0 to 1.
TEST_F(CalibrationLabels, DisplayRangeIsTheRawRangesCalibratedEnds)
{
    const struct
    {
        const char* name;
        int sensorType;
        SCalibrationRecord record;
        double minimum;
        double maximum;
    } cases[] = {
        {"slope 1", 2, Record(1, {0.0, 1.0}), 0.0, 5.0},
        {"slope 1 on ten volts", 3, Record(1, {0.0, 1.0}), -10.0, 10.0},
        {"slope -2", 2, Record(1, {0.0, -2.0}), -10.0, 0.0},
        {"slope 0", 2, Record(1, {4.0, 0.0}), 4.0, 4.1},
        {"plain", 2, Record(0), 0.0, 5.0},
        {"log: minus infinity at 0 V", 2, Record(5, {0.0, 1.0}), 0.0, 1.0},
        {"thermistor: not a number at both ends", 2, Record(12, {1.0, 2.0, 3.0}), 0.0, 1.0},
        {"modified exponential: infinite at 5 V", 2, Record(8, {1.0, 1e4}), 0.0, 1.0},
        {"motion", 2, Record(13), 0.0, 5.0 * 343.0 / 2.0},
    };
    for (const auto& c : cases)
    {
        // No row expects -99, so an output the call leaves unwritten fails the comparison.
        double minimum = -99.0;
        double maximum = -99.0;
        ZIVADataCalibration::ComputeYExtremes(c.sensorType, c.record, minimum, maximum);
        EXPECT_DOUBLE_EQ(c.minimum, minimum) << c.name;
        EXPECT_DOUBLE_EQ(c.maximum, maximum) << c.name;
    }
}
