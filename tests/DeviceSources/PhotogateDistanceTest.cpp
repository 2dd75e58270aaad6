// The photogate's distance or length: the user-parameter constant its
// calculated columns use, found, made from a number or missing, edited
// with its units, and the columns' units that follow.
#include "InterfaceWindowFixture.h"

#include "DialogDoubles.h"
#include "ModalDialogs.h"

#include "CWinDialogTemplate.h"
#include "GCalcColumnSource.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "SMathConstant.h"
#include "SSetDistanceLengthDlgData.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

class PhotogateDistance : public InterfaceWindowFixture
{
protected:
    PhotogateDistance()
    {
        mSource = AddSource();
        mSource->mLastChannel = 2;
        mLatest = C().FindOrCreateLatestDataSet();
        mGate = AddColumn(L"Gate State", L"");
        SSensorRecord record;
        record.idName = L"QPG";
        record.typeCode = 7;
        SCalibrationRecord calibration;
        calibration.idName = Text(L"ZUZI_PHOTOGATE_CALIB_GATE_ID");
        calibration.userName = L"Gate";
        calibration.setDistance = true;
        record.calibrations = {calibration};
        mSensor = new ZIVASensor(record, mSource->GetID(), 1, calibration);
        C().InsertSensor(mSensor);
        mSensor->SetSensorColumnIDs({mGate->GetID()});
    }

    GColumn* AddColumn(const std::wstring& name, const std::wstring& units)
    {
        auto* column = new GColumn(mLatest);
        column->SetName(name, false);
        column->SetUnits(units);
        mLatest->InsertObject(column, 0, false);
        return column;
    }
    // A calculated column of the latest run; the equation names columns
    // by the placeholder %c, replaced by the quoted name of the column.
    GColumn* AddCalculated(const std::wstring& name, const std::wstring& units, std::wstring equation,
                           GColumn* input)
    {
        GColumn* column = AddColumn(name, units);
        auto* calculation = new GCalcColumnSource(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(calculation);
        equation = GTextUtils::ReplaceAll(equation, L"%c", L"\"" + input->GetQualifiedName() + L"\"");
        calculation->SetEquation(equation);
        calculation->SetOutputColumnID(column->GetID());
        column->SetDataSourceID(calculation->GetID());
        calculation->EnsureParsed();
        return column;
    }
    GCalcColumnSource* CalculationOf(GColumn* column)
    {
        return dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr());
    }
    SMathConstant Constant(const std::wstring& name)
    {
        SMathConstant constant;
        EXPECT_TRUE(Document().GetMathConstant(name, &constant)) << GTextUtils::ConvertWideToNarrow(name);
        return constant;
    }
    GDocument& Document() { return *Brain().GetDocument(); }
    void Run() { ZIVAInterface::SetPhotogateDistance(mSensor, mSource); }

    InterfaceSource* mSource = nullptr;
    GDataSet* mLatest = nullptr;
    GColumn* mGate = nullptr;
    ZIVASensor* mSensor = nullptr;
};

const std::wstring kName1 = L"PhotogateDistance1";
const std::wstring kName2 = L"PhotogateDistance2";

TEST_F(PhotogateDistance, TheSecondUserParameterInUseIsEditedAndNoConstantIsAdded)
{
    Document().AddMathConstant(kName2, 0.2, 0.01, L"m");
    GColumn* velocity = AddCalculated(L"Velocity", L"m/s", kName2 + L"/%c", mGate);
    ASSERT_TRUE(CalculationOf(velocity)->IsUsingConstant(kName2));
    const std::size_t constants = Document().GetMathConstants().size();

    ScopedDialogDouble dialog(&GDialogs::DoSetDistanceLengthDlg,
                              [](SSetDistanceLengthDlgData* data)
                              {
                                  EXPECT_DOUBLE_EQ(0.2, data->distance);
                                  EXPECT_EQ(L"m", data->units);
                                  EXPECT_EQ(L"Gate", data->sensorName);
                                  EXPECT_EQ(std::vector<std::wstring>{Text(L"ZUZI_QPG_MENU_LENGTH")}, data->choices);
                                  data->distance = 0.3;
                                  return true;
                              });
    Run();
    EXPECT_EQ(1, dialog.Calls());
    EXPECT_EQ(constants, Document().GetMathConstants().size());
    EXPECT_DOUBLE_EQ(0.3, Constant(kName2).value);
    EXPECT_DOUBLE_EQ(0.01, Constant(kName2).increment);
    EXPECT_EQ(L"m", Constant(kName2).units);
    EXPECT_EQ(L"m/s", velocity->GetUnits());
}

TEST_F(PhotogateDistance, WithoutAConstantOrANumberToConvertTheUserIsToldAndNothingChanges)
{
    GColumn* doubled = AddCalculated(L"Doubled", L"m/s", L"%c*2", mGate);
    const std::wstring equation = CalculationOf(doubled)->GetEquation();
    const std::size_t constants = Document().GetMathConstants().size();
    ScopedDialogDouble dialog(&GDialogs::DoSetDistanceLengthDlg, [](SSetDistanceLengthDlgData*) { return true; });
    const ScopedMessageBoxLog boxes;
    Run();
    EXPECT_EQ(std::vector<std::wstring>{Text(L"ZUZI_COULD_NOT_SET_DISTANCE_LENGTH")}, boxes.Texts());
    EXPECT_EQ(0, dialog.Calls());
    EXPECT_EQ(constants, Document().GetMathConstants().size());
    EXPECT_EQ(equation, CalculationOf(doubled)->GetEquation());
}

TEST_F(PhotogateDistance, ANumberDividedInTheEquationBecomesTheFirstFreeUserParameter)
{
    GColumn* velocity = AddCalculated(L"Velocity", L"m/s", L"0.05/%c", mGate);
    ScopedDialogDouble dialog(&GDialogs::DoSetDistanceLengthDlg,
                              [](SSetDistanceLengthDlgData* data)
                              {
                                  EXPECT_DOUBLE_EQ(0.05, data->distance);
                                  EXPECT_EQ(L"m", data->units);
                                  return true;
                              });
    Run();
    EXPECT_EQ(1, dialog.Calls());
    const SMathConstant constant = Constant(kName1);
    EXPECT_DOUBLE_EQ(0.05, constant.value);
    EXPECT_DOUBLE_EQ(1.0, constant.increment);
    EXPECT_NE(std::wstring::npos, CalculationOf(velocity)->GetEquation().find(kName1));
    EXPECT_TRUE(CalculationOf(velocity)->IsUsingConstant(kName1));
}

TEST_F(PhotogateDistance, SwitchingAGateTimingPhotogateToFeetTurnsItsColumnsIntoFeetPerSecond)
{
    Document().AddMathConstant(kName1, 0.1, 0.01, L"m");
    GColumn* velocity = AddCalculated(L"Velocity", Text(L"ZUZI_SENSORMAP_UNITS_METERS_PER_SECOND"),
                                      kName1 + L"/%c", mGate);
    GColumn* acceleration = AddCalculated(L"Acceleration", L"m/s/s", L"%c*2", velocity);
    GColumn* unrelated = AddColumn(L"Notes", L"m");

    ScopedDialogDouble dialog(&GDialogs::DoSetDistanceLengthDlg,
                              [](SSetDistanceLengthDlgData* data)
                              {
                                  data->distance = 0.328;
                                  data->units = Text(L"ZUZI_SENSORMAP_UNITS_FEET");
                                  return true;
                              });
    Run();
    EXPECT_DOUBLE_EQ(0.328, Constant(kName1).value);
    EXPECT_EQ(L"ft", Constant(kName1).units);
    EXPECT_EQ(Text(L"ZUZI_SENSORMAP_UNITS_FEET_PER_SECOND"), velocity->GetUnits());
    EXPECT_EQ(L"ft/s/s", acceleration->GetUnits());
    EXPECT_EQ(L"m", unrelated->GetUnits());
}

TEST_F(PhotogateDistance, CancelChangesNeitherTheValueNorAnyUnits)
{
    Document().AddMathConstant(kName1, 0.1, 0.01, L"m");
    GColumn* velocity = AddCalculated(L"Velocity", L"m/s", kName1 + L"/%c", mGate);
    ScopedDialogDouble dialog(&GDialogs::DoSetDistanceLengthDlg,
                              [](SSetDistanceLengthDlgData* data)
                              {
                                  data->distance = 9.0;
                                  data->units = L"ft";
                                  return false;
                              });
    Run();
    EXPECT_DOUBLE_EQ(0.1, Constant(kName1).value);
    EXPECT_EQ(L"m", Constant(kName1).units);
    EXPECT_EQ(L"m/s", velocity->GetUnits());
}

TEST_F(PhotogateDistance, AColumnWithoutUnitsOpensTheDialogWithoutUnitsAndOnlyTheConstantChanges)
{
    Document().AddMathConstant(kName1, 0.1, 0.01, L"");
    GColumn* velocity = AddCalculated(L"Velocity", L"", kName1 + L"/%c", mGate);
    ScopedDialogDouble dialog(&GDialogs::DoSetDistanceLengthDlg,
                              [](SSetDistanceLengthDlgData* data)
                              {
                                  EXPECT_EQ(L"", data->units);
                                  data->distance = 0.2;
                                  data->units = L"cm";
                                  return true;
                              });
    Run();
    EXPECT_DOUBLE_EQ(0.2, Constant(kName1).value);
    EXPECT_EQ(L"cm", Constant(kName1).units);
    EXPECT_EQ(L"", velocity->GetUnits());
}

TEST_F(PhotogateDistance, TheMotionTimingOffersThePickets)
{
    SCalibrationRecord calibration;
    calibration.idName = Text(L"ZUZI_PHOTOGATE_CALIB_MOTION_ID");
    calibration.userName = L"Motion";
    calibration.setDistance = true;
    mSensor->SetCurrentCalibration(calibration);
    Document().AddMathConstant(kName1, 0.05, 0.01, L"m");
    AddCalculated(L"Velocity", L"m/s", kName1 + L"/%c", mGate);
    ScopedDialogDouble dialog(&GDialogs::DoSetDistanceLengthDlg,
                              [](SSetDistanceLengthDlgData* data)
                              {
                                  EXPECT_EQ(L"Motion", data->sensorName);
                                  EXPECT_EQ(Text(L"ZUZI_QPG_MENU_HALVORN_PICKET_FENCE"), data->choices.front());
                                  EXPECT_EQ(Text(L"ZUZI_QPG_MENU_USER_DEFINED"), data->choices.back());
                                  EXPECT_GT(data->choices.size(), 2u);
                                  // Each preset but the last carries its length in meters.
                                  const std::wstring separator = Text(L"ZUZI_SPECIAL_QPG_CHAR");
                                  EXPECT_FALSE(separator.empty());
                                  for (std::size_t i = 0; i + 1 < data->choices.size(); ++i)
                                  {
                                      const std::size_t at = data->choices[i].find(separator);
                                      double meters = 0.0;
                                      EXPECT_TRUE(at != std::wstring::npos &&
                                                  GTextUtils::ParseNumberText(
                                                      data->choices[i].substr(at + separator.size()), &meters))
                                          << i;
                                      EXPECT_GT(meters, 0.0) << i;
                                  }
                                  EXPECT_EQ(std::wstring::npos, data->choices.back().find(separator));
                                  return false;
                              });
    Run();
    EXPECT_EQ(1, dialog.Calls());
}
// The channel's menu command opens the dialog itself; what the user enters
// there becomes the constant's value and units.
TEST_F(PhotogateDistance, TheChannelMenuCommandOpensTheDialogAndItsAnswerIsStored)
{
    Document().AddMathConstant(kName1, 0.1, 0.01, L"m");
    GColumn* velocity = AddCalculated(L"Velocity", L"m/s", kName1 + L"/%c", mGate);
    std::vector<std::wstring> items;
    std::vector<bool> enabled;
    std::vector<bool> ticked;
    int defaultIndex = -1;
    ZIVAInterface::GetCalibrationMenuForChannel(mSource->GetID(), 1, &items, &enabled, &ticked, &defaultIndex);
    const std::wstring command = Text(L"ZUZI_SENSOR_MENU_SET_DISTANCE");
    ASSERT_NE(items.end(), std::find(items.begin(), items.end(), command));

    const ScopedUserInterface userInterface(true);
    std::wstring title;
    WhenModalShows(
        [&](QWidget* dialog)
        {
            title = dialog->windowTitle().toStdWString();
            auto* value = qobject_cast<QLineEdit*>(CWinDialogTemplate::FindControl(dialog, 2601));
            ASSERT_NE(value, nullptr);
            value->setText(QString::fromStdWString(GTextUtils::ConvertNumberToString(0.25, 3, 0, false)));
            Q_EMIT value->textEdited(value->text());
            auto* units = qobject_cast<QTextEdit*>(CWinDialogTemplate::FindControl(dialog, 2602));
            ASSERT_NE(units, nullptr);
            units->setPlainText(QStringLiteral("ft"));
            auto* ok = qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(dialog, 1));
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
    ZIVAInterface::DoActionFromCalibrationMenu(mSource->GetID(), 1, items, command);
    EXPECT_EQ(L"Set Distance or Length", title);
    EXPECT_DOUBLE_EQ(0.25, Constant(kName1).value);
    EXPECT_EQ(L"ft", Constant(kName1).units);
    EXPECT_EQ(L"ft/s", velocity->GetUnits());
}
} // namespace
