// The data dialogs' factories: until their windows exist they close with OK
// and the record as given; a stand-in takes the place of one factory's dialog
// for a scope.
#include "DialogDoubles.h"

#include "GDialogs.h"
#include "SCalcColumnMultiDlgOptions.h"
#include "SColumnDisplayOptions.h"
#include "SColumnOptions.h"
#include "SDataSetOptions.h"

#include <gtest/gtest.h>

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
