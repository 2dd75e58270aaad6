// The data dialogs' factories: until their windows exist they close with OK
// and the record as given; a stand-in takes the place of one factory's dialog
// for a scope.
#include "DialogDoubles.h"

#include "GDialogs.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SColumnDisplayOptions.h"
#include "SColumnOptions.h"
#include "SDataSetOptions.h"
#include "SSelectNamesDlgData.h"
#include "SSetDistanceLengthDlgData.h"
#include "SSetOffsetDlgData.h"
#include "SSetRadiationIntervalDlgData.h"
#include "SSetTemperatureDlgData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(DialogFactories, WithoutTheirWindowsTheyCloseWithOKAndTheRecordAsGiven)
{
    SColumnOptions manual;
    manual.objectOptions.name = L"Angle";
    SCalcColumnMultiDlgOptions calculated;
    calculated.objectOptions.equation = L"2*\"Angle\"";
    SColumnDisplayOptions display;
    display.precision = 3;
    SDataSetOptions dataSet;
    dataSet.name = L"Run 1";
    EXPECT_TRUE(GDialogs::DoManualColumnDlg(&manual));
    EXPECT_TRUE(GDialogs::DoCalcColumnDlg(&calculated));
    EXPECT_TRUE(GDialogs::DoFFTHistColumnOptsDlg(&display));
    EXPECT_TRUE(GDialogs::DoDataSetOptionsDlg(&dataSet));
    EXPECT_EQ(L"Angle", manual.objectOptions.name);
    EXPECT_EQ(L"2*\"Angle\"", calculated.objectOptions.equation);
    EXPECT_EQ(3, display.precision);
    EXPECT_EQ(L"Run 1", dataSet.name);

    EXPECT_FALSE(GDialogs::DoManualColumnDlg(nullptr));
    EXPECT_FALSE(GDialogs::DoDataSetOptionsDlg(nullptr));
}

TEST(DialogFactories, AStandInAnswersItsFactoryAloneAndNestedOnesUnwind)
{
    SColumnOptions manual;
    SDataSetOptions dataSet;
    {
        ScopedDialogDouble outer(&GDialogs::DoManualColumnDlg,
                                 [](SColumnOptions* options)
                                 {
                                     options->objectOptions.name = L"Outer";
                                     return false;
                                 });
        {
            ScopedDialogDouble inner(&GDialogs::DoManualColumnDlg,
                                     [](SColumnOptions* options)
                                     {
                                         options->objectOptions.name = L"Inner";
                                         return true;
                                     });
            EXPECT_TRUE(GDialogs::DoManualColumnDlg(&manual));
            EXPECT_EQ(L"Inner", manual.objectOptions.name);
            EXPECT_EQ(1, inner.Calls());
        }
        EXPECT_FALSE(GDialogs::DoManualColumnDlg(&manual));
        EXPECT_EQ(L"Outer", manual.objectOptions.name);
        EXPECT_EQ(1, outer.Calls());
        // Another factory keeps its own answer.
        EXPECT_TRUE(GDialogs::DoDataSetOptionsDlg(&dataSet));
    }
    manual.objectOptions.name = L"Mine";
    EXPECT_TRUE(GDialogs::DoManualColumnDlg(&manual));
    EXPECT_EQ(L"Mine", manual.objectOptions.name);
    EXPECT_EQ(nullptr, GDialogs::GetStandIn(&GDialogs::DoManualColumnDlg));
}
} // namespace

namespace
{
// The chosen names can repeat: their positions among those offered stay in
// the preselection, which the callers read.
TEST(DialogFactories, TheSelectNamesDialogLeavesTheChosenNamesAndTheirPositions)
{
    SSelectNamesDlgData single;
    single.names = {L"Range", L"Range", L"Other"};
    single.preselected = {1, 2};
    EXPECT_TRUE(GDialogs::DoSelectNamesDlg(&single));
    EXPECT_EQ(std::vector<std::wstring>{L"Range"}, single.names);
    EXPECT_EQ(std::vector<int>{1}, single.preselected);

    SSelectNamesDlgData several;
    several.names = {L"A", L"B", L"C"};
    several.allowSeveral = true;
    several.preselected = {2, 0};
    EXPECT_TRUE(GDialogs::DoSelectNamesDlg(&several));
    EXPECT_EQ((std::vector<std::wstring>{L"C", L"A"}), several.names);
    EXPECT_EQ((std::vector<int>{2, 0}), several.preselected);

    SSelectNamesDlgData none;
    none.names = {L"First", L"Second"};
    EXPECT_TRUE(GDialogs::DoSelectNamesDlg(&none));
    EXPECT_EQ(std::vector<int>{0}, none.preselected);
}

TEST(DialogFactories, TheSensorValueDialogsCancelUntilTheirWindowsExist)
{
    SSetDistanceLengthDlgData distance;
    distance.distance = 0.05;
    SSetRadiationIntervalDlgData interval;
    SSetTemperatureDlgData temperature;
    SSetOffsetDlgData offset;
    EXPECT_FALSE(GDialogs::DoSetDistanceLengthDlg(&distance));
    EXPECT_FALSE(GDialogs::DoSetRadiationIntervalDlg(&interval));
    EXPECT_FALSE(GDialogs::DoSetTemperatureDlg(&temperature));
    EXPECT_FALSE(GDialogs::DoSetOffsetDlg(&offset));
    EXPECT_DOUBLE_EQ(0.05, distance.distance);
}
} // namespace
