// The calibration sheet run by its factory over a controller double with
// sensors and sources, then each page through its real window and panel:
// the sensor information, the live calibration fed by a source double's
// live readouts, the typed equation, the storage page with the page write,
// and the drop counter's calibration.
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "DialogDoubles.h"
#include "FakeTransport.h"
#include "ModalDialogs.h"
#include "TestDeviceSource.h"

#include "CWinBurnSmartSensorDlg.h"
#include "CWinCalibrateDropCounterDlg.h"
#include "CWinCalibrateEquationDlg.h"
#include "CWinCalibrateLiveDlg.h"
#include "CWinCalibrateMultiDlg.h"
#include "CWinCalibrateSensorInfoDlg.h"
#include "CWinCalibrateStorageDlg.h"
#include "CWinDialogTemplate.h"
#include "CWinHelpViewer.h"
#include "GCalibrateDlg.h"
#include "GCalibrateStoragePanel.h"
#include "GDataSet.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "SBurnSmartSensorDlgData.h"
#include "SCalibrateDlgData.h"
#include "SCalibrateDropCounterDlgData.h"
#include "SSelectNamesDlgData.h"
#include "SSourceChannel.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Looks the text up by its key, so that the expectations follow the string table and not one fixed
// wording.
std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Returns what the control holds as text. The empty string is set beforehand, so it is the result
// when the call fills nothing in.
std::wstring TextOf(QWidget* window, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, id, &text);
    return text;
}

bool Enabled(QWidget* window, int id)
{
    // Starts as false, so a control the call does not report on reads as disabled. An expectation
    // of false therefore does not prove by itself that the control exists.
    bool enabled = false;
    GDialogs::OSIsControlEnabled(window, id, &enabled);
    return enabled;
}

// Asks for the control's own hidden state. isVisible would also need the window and its parents to
// be on screen, which the pages that these tests build directly are not. A control that is not
// found counts as not shown.
bool Shown(QWidget* window, int id)
{
    QWidget* control = CWinDialogTemplate::FindControl(window, id);
    return control && !control->isHidden();
}

bool Checked(QWidget* window, int id)
{
    bool checked = false;
    GDialogs::OSIsButtonChecked(window, id, &checked);
    return checked;
}

// Types into an edit or a rich edit as the user does.
void Type(QWidget* window, int id, const std::wstring& text)
{
    QWidget* control = CWinDialogTemplate::FindControl(window, id);
    ASSERT_NE(control, nullptr) << id;
    // setText does not send textEdited, which Qt keeps for typing by the user, so the signal is
    // sent by hand for handlers that listen to it.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
    {
        edit->setText(QString::fromStdWString(text));
        Q_EMIT edit->textEdited(edit->text());
        return;
    }
    // Controls other than a line edit get their text through the dialog layer. For a rich edit
    // textChanged is then sent as well, so that the page's handler runs whatever the set call
    // itself signals.
    GDialogs::OSSetControlText(window, id, text);
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        Q_EMIT rich->textChanged();
}

// Goes through click(), which does nothing on a disabled button, so a test that clicks also
// depends on the button being enabled at that moment. A failed assertion leaves this helper and
// not the calling test.
void Click(QWidget* window, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(CWinDialogTemplate::FindControl(window, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void Choose(QWidget* window, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(CWinDialogTemplate::FindControl(window, id));
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    // Changing the index from code does not send activated, which Qt keeps for a choice by the
    // user, so it is sent here after the new index is in place.
    Q_EMIT combo->activated(index);
}

// A control that is missing or is no combo box gives an empty list, the same as a combo box
// without entries.
std::vector<std::wstring> Entries(QWidget* window, int id)
{
    std::vector<std::wstring> texts;
    if (auto* combo = qobject_cast<QComboBox*>(CWinDialogTemplate::FindControl(window, id)))
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(combo->itemText(i).toStdWString());
    return texts;
}

// Builds a record with the fields the pages need. The units serve as pretty units too, and names
// such as columnName keep their defaults unless a test sets them. In the tests below a session
// calibration has storage kind 0 and one taken from a smart memory page has kind 1.
SCalibrationRecord Calibration(const std::wstring& idName, const std::wstring& units, int equation,
                               std::vector<double> coefficients, int storage = 2)
{
    SCalibrationRecord record;
    record.idName = idName;
    record.units = units;
    record.prettyUnits = units;
    record.equationType = equation;
    record.coefficients = std::move(coefficients);
    record.storageKind = storage;
    return record;
}

// A live-readout handler whose shared data the test fills.
class LiveHandler : public ZIVACollectHandler
{
public:
    explicit LiveHandler(ZIVASource* source) : ZIVACollectHandler(source) {}
    // Stands in for the start and stop of real readouts: the flag is switched while no worker or
    // device is involved.
    void SetLive(bool on) { mLiveReading = on; }
    double GetRealDeltaT() override { return 0.5; }
    bool IsOutputSyncedToSampling() override { return false; }
};

// A source with an open device whose live readouts deliver the raw
// readings the test puts in, one record per channel.
class LiveSource : public TestDeviceSource
{
public:
    explicit LiveSource(GStdObject* parent) : TestDeviceSource(32, parent)
    {
        SetDeviceNumber(1);
        // The port reference is filled in before the transport is made, because the transport is
        // given its address and is opened with it.
        mPort = GPortRef(GPortRef::kUSB, L"1-1", L"Live");
        SetPortRef(mPort);
        mDeviceIO = new FakeTransport(this, &mPort, mDevice);
        mDeviceIO->Open(&mPort);
        mHandler = new LiveHandler(this);
        // The handler is handed to the source here. The pointer kept in mHandler serves the test's
        // access to the shared data, and this class does not delete it.
        DUDAddCollectHandler(mHandler);
    }
    int DUDStartLiveReadouts() override
    {
        // The counts of starts and stops let a test prove that a calibration ended by whichever
        // route has also ended its readouts.
        ++mStarts;
        mHandler->SetLive(true);
        return 0;
    }
    int DUDStopLiveReadouts() override
    {
        ++mStops;
        mHandler->SetLive(false);
        return 0;
    }
    // The next tick's raw reading of the channel.
    void Read(int channel, double raw)
    {
        SCollectSharedData record;
        record.channel = channel;
        // The two fields differ on purpose. A raw 1.0 is stored as value 10.0, which is what the
        // default calibration of slope 10 gives, and as secondary value 1.0. A page that took the
        // wrong field would show 10 V and fit a slope ten times too small.
        record.values = {raw * 10.0};
        record.secondaryValue = raw;
        mHandler->GetSharedData().push_back(record);
    }

    GPortRef mPort;
    FakeDevice mDevice;
    LiveHandler* mHandler;
    int mStarts = 0;
    int mStops = 0;
};

// Replaces the drop counter calls of the controller by a log and a count that the test sets, so
// that the dialog can be driven without hardware.
class DropController : public TestDUDBrain
{
public:
    void StartDropCounterCalibration(int sourceID, int channel) override
    {
        mCalls.push_back("start " + std::to_string(sourceID) + " " + std::to_string(channel));
        mRunning = true;
    }
    // Reading clears the count, so a call returns the drops since the call before. The dialog has
    // to add them up: 25 and then 35 make 60.
    int GetDropCounterNumDrops() override
    {
        const int drops = mPending;
        mPending = 0;
        return drops;
    }
    void StopDropCounterCalibration() override
    {
        // A stop is logged only while a count runs, so a "stop" in the log means that a running
        // count was ended, and a repeated stop leaves no second entry.
        if (mRunning)
            mCalls.push_back("stop");
        mRunning = false;
    }
    int mPending = 0;
    bool mRunning = false;
    std::vector<std::string> mCalls;
};

// Builds the controller double, its sources and its sensors, and runs the sheet on working data
// copied from a sensor. The pages change that copy, so a test can compare it with the sensor,
// which should stay as it was.
class CalibrationSheet : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // Makes the brain create the double, which is why the constructor can cast the controller
        // to DropController afterwards.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return new DropController; }
    };

    CalibrationSheet()
    {
        MakeBrain(Factory());
        mController = dynamic_cast<DropController*>(Brain().GetDUDBrainPtr());
        mLatest = std::make_unique<GDataSet>(nullptr);
        // The controller gets a plain pointer while the fixture keeps the ownership. The data set
        // outlives the controller because the destructor deletes the brain before the members go.
        mController->mLatestDataSet = mLatest.get();
    }
    ~CalibrationSheet() override
    {
        // The loop uses the sources through plain pointers, and they hang from the brain's server,
        // so it has to run before DeleteBrain.
        for (LiveSource* source : mLiveSources)
            source->SetLiveReadoutsToColumns(false);
        DeleteBrain();
    }

    LiveSource* AddLiveSource()
    {
        GSourceServer* server = Brain().GetSourceServer();
        // The source is made as a child of the server and is then registered twice, with the
        // server and with the controller. The fixture's own list is there for the destructor.
        auto* source = new LiveSource(server);
        server->AddSource(source);
        source->SetLiveReadoutsToColumns(false);
        mController->AddSource(source);
        mLiveSources.push_back(source);
        return source;
    }

    // A linear sensor (volts to the units) with two catalogue calibrations.
    ZIVASensor* AddSensor(int sourceID, int channel, const std::wstring& units = L"N",
                          bool calibratable = true)
    {
        ZIVASensor* sensor = mController->AddSensor(sourceID, channel, L"FRC");
        // The record is changed as a copy and has no effect on the sensor until SetSensorMapRecord
        // puts it back.
        SSensorRecord record = sensor->GetSensorMapRecord();
        record.idName = L"FRC";
        record.longName = L"Force";
        record.url = L"https://example.org/force";
        record.userCalibrationSupported = calibratable;
        record.singlePointCalibrationSupported = true;
        // Both are lines, intercept first and slope second: 2 V reads 0 + 10 x 2 = 20 N, or 0 +
        // 2.25 x 2 = 4.5 lb.
        record.calibrations = {Calibration(L"N", L"N", 1, {0.0, 10.0}),
                               Calibration(L"lb", L"lb", 1, {0.0, 2.25})};
        sensor->SetSensorMapRecord(record);
        // Units other than "lb" select the newton calibration, so a misspelt unit in a test is not
        // noticed here.
        sensor->SetCurrentCalibration(units == L"lb" ? record.calibrations[1] : record.calibrations[0]);
        return sensor;
    }

    // Fills the data the way the pages expect it. The calibrations and the memory image are
    // copies, so nothing a page does to them reaches the sensor.
    SCalibrateDlgData DataFor(ZIVASensor* sensor, int startPage = 0)
    {
        SCalibrateDlgData data;
        data.sensor = sensor;
        data.calibrations = sensor->GetSensorMapRecord().calibrations;
        // The position is 0 whichever calibration the sensor has, so for a sensor in pounds a test
        // has to set it itself.
        data.chosenPosition = 0;
        data.startPage = startPage;
        data.storageKind = 2;
        // The length is that of the working copy, so the sensor's image must be at least that
        // long.
        std::memcpy(data.memoryImage, sensor->GetDDSHostImage(), sizeof data.memoryImage);
        return data;
    }

    // Runs the factory; the action acts on the shown sheet, which is then
    // cancelled when the action left it open.
    bool Run(SCalibrateDlgData* data, const std::function<void(CWinCalibrateMultiDlg*)>& action)
    {
        // The action is registered first because the factory call below does not return until the
        // modal sheet is closed.
        WhenModalShows(
            [&](QWidget* modal)
            {
                auto* sheet = dynamic_cast<CWinCalibrateMultiDlg*>(modal);
                ASSERT_NE(sheet, nullptr);
                action(sheet);
                // An action such as a click on Done may have closed the sheet already. Without
                // this Cancel a sheet left open would keep the factory call from returning.
                if (sheet->isVisible())
                    sheet->GetButton(2)->click();
            });
        // The result tells Done from Cancel: it is true when the sheet was accepted.
        return GDialogs::DoCalibrateMultiDlg(data);
    }

    ScopedUserInterface mUserInterface{true};
    DropController* mController = nullptr;
    std::unique_ptr<GDataSet> mLatest;
    std::vector<LiveSource*> mLiveSources;
};

// --- The sheet and the Sensor Info page ---

TEST_F(CalibrationSheet, TheCalibrationPagesComeOnlyForACalibratableSensorAndHelpFollowsThePage)
{
    LiveSource* source = AddLiveSource();
    struct Case
    {
        bool calibratable;
        int startPage;
        int pages;
        int topic;
    };
    // A sensor without user calibration gets the information page alone, a calibratable one gets
    // four pages. The start pages are taken out of order and not in steps of one, so a help topic
    // left over from the round before would show.
    for (const Case c :
         {Case{false, 0, 1, 80}, Case{true, 2, 4, 83}, Case{true, 1, 4, 81}, Case{true, 3, 4, 84}})
    {
        SCOPED_TRACE(c.startPage);
        // The rounds share one controller, so the channel is taken from the number of sensors so
        // far: 1 in the first round, then 2, 3 and 4.
        ZIVASensor* sensor = AddSensor(source->GetID(), static_cast<int>(mController->mSensors.size()) + 1,
                                       L"N", c.calibratable);
        SCalibrateDlgData data = DataFor(sensor, c.startPage);
        // The results are collected outside the action because the sheet is gone once Run returns.
        std::wstring shown;
        int pages = 0;
        int active = -1;
        Run(&data,
            [&](CWinCalibrateMultiDlg* sheet)
            {
                pages = sheet->GetPageCount();
                active = GDialogs::OSGetActivePageIndex(sheet);
                sheet->GetHelpButton()->click();
                CWinHelpViewer* viewer = CWinHelpViewer::GetViewer();
                if (viewer && viewer->isVisible())
                    shown = viewer->GetPagePath();
                if (viewer)
                    viewer->close();
            });
        // Objects given to deleteLater are deleted when control returns to an event loop, which
        // does not happen between two rounds of this loop. Sending the events here removes the old
        // windows before the next sheet opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(active, c.startPage);
        EXPECT_NE(shown.find(GHelp::GetTopicPageName(c.topic)), std::wstring::npos) << shown;
    }
}

TEST_F(CalibrationSheet, SensorInfoShowsTheSensorAndHidesAListWithoutACurrentCalibration)
{
    ZIVASensor* sensor = AddSensor(1, 1);
    std::vector<std::wstring> opened;
    // Catches the address in place of opening a browser. The double holds for the scope of the
    // test.
    ScopedDialogDouble url(&GDialogs::OSOpenURL,
                           [&](const std::wstring& address) { opened.push_back(address); });
    struct Case
    {
        int position;
        std::wstring address;
    };
    // The sensor has two calibrations, so position 1 is the last valid one, 2 is just past the end
    // and -1 means none. The last two must hide the list in the same way.
    for (const Case& c : {Case{1, L"https://example.org/force"}, Case{2, L""}, Case{-1, L""}})
    {
        SCOPED_TRACE(c.position);
        SSensorRecord record = sensor->GetSensorMapRecord();
        record.url = c.address;
        sensor->SetSensorMapRecord(record);
        // The data is built after the record is put back, so that the page sees the address of
        // this round.
        SCalibrateDlgData data = DataFor(sensor);
        data.chosenPosition = c.position;
        CWinCalibrateSensorInfoDlg page(&data);
        page.OnInitDialog();
        const bool listed = c.position == 1;
        EXPECT_EQ(Shown(&page, 1465), listed);
        EXPECT_EQ(Shown(&page, 1462), listed);
        if (listed)
        {
            EXPECT_EQ(Entries(&page, 1465).size(), 2U);
            EXPECT_EQ(qobject_cast<QComboBox*>(page.GetDlgItem(1465))->currentIndex(), 1);
        }
        EXPECT_EQ(TextOf(&page, 1466), sensor->GetPrependedName(true, false));
        EXPECT_EQ(TextOf(&page, 1487), c.address);
        EXPECT_FALSE(Enabled(&page, 2572)) << "no smart memory";
        // Cleared for each round, so the comparison below sees only what this round's click
        // opened. An empty address must open nothing.
        opened.clear();
        Click(&page, 1487);
        EXPECT_EQ(opened,
                  c.address.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.address});
    }
}

TEST_F(CalibrationSheet, AChoiceOutsideTheListChangesNothingOnAnyPage)
{
    ZIVASensor* sensor = AddSensor(1, 1);
    SCalibrateDlgData data = DataFor(sensor);
    // The four pages work on the same data, so a change made by one of them would show in the
    // checks for the others.
    CWinCalibrateSensorInfoDlg info(&data);
    CWinCalibrateEquationDlg equation(&data);
    CWinCalibrateStorageDlg storage(&data);
    CWinCalibrateLiveDlg live(&data);
    info.OnInitDialog();
    equation.OnInitDialog();
    storage.OnInitDialog();
    live.OnInitDialog();
    struct Case
    {
        QWidget* page;
        int combo;
        std::function<void()> choose;
    };
    const Case cases[] = {{&info, 1465, [&] { info.GetPanel().OnChangeCalibration(); }},
                          {&equation, 1463, [&] { equation.GetPanel().OnChangeCalibration(); }},
                          {&storage, 1488, [&] { storage.GetPanel().OnChangeCalibration(); }},
                          {&live, 1467, [&] { live.GetPanel().OnChangeCalibration(); }}};
    for (const Case& c : cases)
    {
        // With no entry selected the index is -1. Used unchecked as a position it would point
        // outside the calibrations, so a handler has to leave both the position and the changed
        // flag alone.
        GDialogs::OSSetCurSel(c.page, c.combo, -1, true);
        c.choose();
        EXPECT_EQ(data.chosenPosition, 0);
        EXPECT_FALSE(data.calibrationChanged);
    }
    // The counter-check: a valid entry does pass through the same page, so the unchanged data
    // above was not due to handlers that do nothing.
    Choose(&info, 1465, 1);
    EXPECT_EQ(data.chosenPosition, 1);
    EXPECT_TRUE(data.calibrationChanged);
}

// --- The equation page ---

TEST_F(CalibrationSheet, ApplyIsOfferedOnlyForCoefficientsTheEquationAccepts)
{
    ZIVASensor* sensor = AddSensor(1, 1);
    SCalibrateDlgData data = DataFor(sensor);
    CWinCalibrateEquationDlg page(&data);
    page.OnInitDialog();
    // Apply stays off as long as nothing has been typed, even though the coefficients shown are
    // valid.
    EXPECT_FALSE(Enabled(&page, 1491));
    EXPECT_EQ(TextOf(&page, 2544), GTextUtils::ConvertNumberToString(10.0, 7, 0, false));
    struct Case
    {
        int edit;
        std::wstring text;
        bool apply;
    };
    // The slope of a line may not be 0; its intercept may.
    const Case cases[] = {{2544, L"0", false},       {2544, L"1e-98", true}, {2544, L"1.1e-99", true},
                          {2544, L"-1.1e-99", true}, {2544, L"abc", false},  {2544, L"", false},
                          {2543, L"0", true},        {2543, L"x1", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // Both rows are made valid first, so that the one edit under test decides and nothing is
        // left over from the case before.
        Type(&page, 2543, L"0.5");
        Type(&page, 2544, L"2");
        Type(&page, c.edit, c.text);
        EXPECT_EQ(Enabled(&page, 1491), c.apply);
        EXPECT_EQ(Enabled(&page, 1492), c.apply);
    }
    // Another calibration chosen rewrites the rows and withdraws Apply.
    Type(&page, 2543, L"0.5");
    Type(&page, 2544, L"3");
    // Makes sure that Apply was on, so that finding it off below is the effect of the choice.
    ASSERT_TRUE(Enabled(&page, 1491));
    Choose(&page, 1463, 1);
    EXPECT_EQ(TextOf(&page, 2544), GTextUtils::ConvertNumberToString(2.25, 7, 0, false));
    EXPECT_EQ(TextOf(&page, 1490), L"lb");
    EXPECT_FALSE(Enabled(&page, 1491));
}

TEST_F(CalibrationSheet, ApplyMakesOneSessionCalibrationTakingACatalogueRecordByItsUnits)
{
    ZIVASensor* sensor = AddSensor(1, 1);
    SCalibrateDlgData data = DataFor(sensor);
    // Marks the pound record with a name and a limit that the chosen newton record lacks. Finding
    // them in the new calibration proves that it was taken from the record with the typed units.
    data.calibrations[1].columnName = L"Pull";
    data.calibrations[1].yMax = 11.0;
    SSensorRecord record = sensor->GetSensorMapRecord();
    // The sensor's own record gets the same list, so that the marks are found whether the page
    // looks in the data or in the sensor.
    record.calibrations = data.calibrations;
    sensor->SetSensorMapRecord(record);
    CWinCalibrateEquationDlg page(&data);
    page.OnInitDialog();

    Type(&page, 2543, L"1.5");
    Type(&page, 2544, L"4");
    Type(&page, 1490, L"lb");
    Click(&page, 1491);
    // The two catalogue records stay and the session calibration is added behind them, at position
    // 2, which also becomes the chosen one.
    ASSERT_EQ(data.calibrations.size(), 3U);
    EXPECT_EQ(data.chosenPosition, 2);
    EXPECT_TRUE(data.calibrationChanged);
    // The reference is good until the next Apply, which may rebuild the list. The checks after
    // that index the list again.
    const SCalibrationRecord& made = data.calibrations[2];
    EXPECT_EQ(made.idName, GCalibrateDlg::kSessionIDName);
    EXPECT_EQ(made.storageKind, 0);
    EXPECT_EQ(made.units, L"lb");
    EXPECT_EQ(made.columnName, L"Pull");
    EXPECT_EQ(made.yMax, 11.0);
    EXPECT_EQ(made.coefficients, (std::vector<double>{1.5, 4.0}));
    EXPECT_FALSE(Enabled(&page, 1491));

    // A second Apply replaces the session entry; units of no catalogue
    // calibration keep the current record's names.
    Type(&page, 2544, L"5");
    Type(&page, 1490, L"kgf");
    Click(&page, 1491);
    // Still three: a session entry that was added again would make four.
    ASSERT_EQ(data.calibrations.size(), 3U);
    EXPECT_EQ(data.chosenPosition, 2);
    EXPECT_EQ(data.calibrations[2].units, L"kgf");
    EXPECT_EQ(data.calibrations[2].columnName, L"Pull");
    EXPECT_EQ(data.calibrations[2].coefficients, (std::vector<double>{1.5, 5.0}));
    EXPECT_EQ(Entries(&page, 1463).size(), 3U);
}

TEST_F(CalibrationSheet, AHiddenCoefficientIsNeitherCheckedNorReadAndTemperatureUnitsAreChecked)
{
    ZIVASensor* sensor = AddSensor(1, 1);
    SCalibrateDlgData data = DataFor(sensor);
    // The rotary equation shows one row although the record holds two coefficients, so its second
    // one, 0.25, has to survive without being on screen.
    SCalibrationRecord rotary = Calibration(L"deg", L"°", 14, {1.0, 0.25});
    rotary.userName = L"Angle (degrees)";
    SCalibrationRecord thermistor =
        Calibration(L"C", Str(L"ZUZI_SENSORMAP_UNITS_CELSIUS"), 12, {1e-3, 2e-4, 1e-7});
    data.calibrations = {rotary, thermistor};
    CWinCalibrateEquationDlg page(&data);
    page.OnInitDialog();
    EXPECT_FALSE(Shown(&page, 2544));
    EXPECT_FALSE(Shown(&page, 2562));
    // Text that would block Apply in a visible row is put into the hidden one. Apply must come on
    // all the same.
    Type(&page, 2544, L"letters");
    Type(&page, 2543, L"2");
    ASSERT_TRUE(Enabled(&page, 1491));
    Click(&page, 1491);
    // The first number is the one typed and the second is still that of the record, not a reading
    // of "letters".
    EXPECT_EQ(data.calibrations.back().coefficients, (std::vector<double>{2.0, 0.25}));

    Choose(&page, 1463, 1);
    Type(&page, 1490, L"degrees");
    EXPECT_FALSE(Enabled(&page, 1491));
    // Focus needs an active window, which a test run may not have. The check therefore also
    // accepts that no widget of the application has the focus.
    EXPECT_TRUE(page.GetDlgItem(1490)->hasFocus() || QApplication::focusWidget() == nullptr);
    Type(&page, 1490, Str(L"ZUZI_SENSORMAP_UNITS_KELVIN"));
    EXPECT_TRUE(Enabled(&page, 1491));
}

// --- The live page ---

class LiveCalibration : public CalibrationSheet
{
protected:
    LiveCalibration()
    {
        mSource = AddLiveSource();
        mSensor = AddSensor(mSource->GetID(), 1);
        mData = DataFor(mSensor, 1);
    }

    // The readings go in before the timer function runs, because that call is what makes the page
    // take them up. Only mSource is fed; a test with a second source has to fill that one itself.
    void Tick(const std::vector<std::pair<int, double>>& readings)
    {
        for (const auto& [channel, raw] : readings)
            mSource->Read(channel, raw);
        mPage->GetPanel().OnTimer();
    }
    void Open()
    {
        mPage = std::make_unique<CWinCalibrateLiveDlg>(&mData);
        mPage->OnInitDialog();
    }
    // Keeps the reading of the last tick for the row and pairs it with the value typed. Two calls
    // without a tick between them pair the same raw reading twice.
    void Keep(int row, const std::wstring& value)
    {
        Type(mPage.get(), GCalibrateLivePanel::kEditIDs[row], value);
        Click(mPage.get(), GCalibrateLivePanel::kKeepIDs[row]);
    }

    LiveSource* mSource = nullptr;
    ZIVASensor* mSensor = nullptr;
    SCalibrateDlgData mData;
    // Declared last and therefore destroyed first, while the data it points to and the brain still
    // exist.
    std::unique_ptr<CWinCalibrateLiveDlg> mPage;
};

TEST_F(LiveCalibration, TwoKeptReadingsMakeTheSessionCalibrationAndASecondPassReplacesIt)
{
    // Taken as a baseline, since the hold on sleep is a count and other users of it may already
    // have raised it.
    const int sleepBefore = Brain().GetPreventSleepCount();
    Open();
    // With raw 1.0 kept as 0 and raw 2.0 kept as 4, the slope is (4 - 0) / (2 - 1) = 4 and the
    // intercept 0 - 4 x 1 = -4. The second pass gives 8 and -8 and must replace the first result,
    // so the list stays at three.
    for (const double slope : {4.0, 8.0})
    {
        SCOPED_TRACE(slope);
        Click(mPage.get(), 2551);
        ASSERT_TRUE(mPage->GetPanel().IsCalibrating());
        EXPECT_EQ(Brain().GetPreventSleepCount(), sleepBefore + 1);
        EXPECT_EQ(mPage->GetPanel().GetTimer().GetInterval(), 500);
        // The choice of calibration is locked during the run, since the result is built on the
        // chosen record.
        EXPECT_FALSE(Enabled(mPage.get(), 1467));
        Tick({{1, 1.0}});
        EXPECT_EQ(TextOf(mPage.get(), 1471), GTextUtils::ConvertNumberToPrecisionString(1.0, 2, true) + L" " +
                                                 Str(L"ZUZI_SENSORMAP_UNITS_VOLTS"));
        Keep(0, L"0");
        EXPECT_TRUE(Enabled(mPage.get(), 1485));
        Tick({{1, 2.0}});
        // The text is made by the program's own converter, so that it follows the number format in
        // use.
        Keep(1, GTextUtils::ConvertNumberToPrecisionString(slope, 1, true));
        EXPECT_FALSE(mPage->GetPanel().IsCalibrating());
        ASSERT_EQ(mData.calibrations.size(), 3U);
        EXPECT_EQ(mData.chosenPosition, 2);
        const SCalibrationRecord& made = mData.calibrations[2];
        EXPECT_EQ(made.idName, GCalibrateDlg::kSessionIDName);
        ASSERT_EQ(made.coefficients.size(), 2U);
        EXPECT_DOUBLE_EQ(made.coefficients[1], slope);
        EXPECT_DOUBLE_EQ(made.coefficients[0], -slope);
        EXPECT_TRUE(mData.calibrationChanged);
    }
    // The sensor itself is applied only by the sheet's caller.
    EXPECT_EQ(mSensor->GetCalibrationCoefficients(), (std::vector<double>{0.0, 10.0}));
    // One start and one stop for each of the two passes. Together with the sleep count below, this
    // shows that a completed calibration releases what it took.
    EXPECT_EQ(mSource->mStarts, 2);
    EXPECT_EQ(mSource->mStops, 2);
    EXPECT_EQ(Brain().GetPreventSleepCount(), sleepBefore);
}

TEST_F(LiveCalibration, EqualRawReadingsEndTheCalibrationWithAMessageAndKeepTheList)
{
    Open();
    ScopedMessageBoxLog boxes;
    Click(mPage.get(), 2551);
    Tick({{1, 1.5}});
    // One tick serves both rows, so the raw readings are equal at 1.5 and the slope would be 5 /
    // 0. The fit must be refused and not stored.
    Keep(0, L"0");
    Keep(1, L"5");
    EXPECT_FALSE(mPage->GetPanel().IsCalibrating());
    ASSERT_EQ(boxes.Texts().size(), 1U);
    const std::wstring equal = Str(L"ZUZI_CALIBRATION_ERROR_EQUAL_VALUES");
    // Either of the two messages will do. For the second one the first 20 characters are compared,
    // which leaves the rest of its text free to differ.
    EXPECT_TRUE(boxes.Texts()[0] == Str(L"ZUZI_INVALID_CALIBRATION") ||
                boxes.Texts()[0].substr(0, 20) == equal.substr(0, 20))
        << std::string(boxes.Texts()[0].begin(), boxes.Texts()[0].end());
    EXPECT_EQ(mData.calibrations.size(), 2U);
    EXPECT_FALSE(mData.calibrationChanged);
    EXPECT_EQ(TextOf(mPage.get(), 2551), Str(L"ZUZI_CALIBRATE_NOW"));
}

TEST_F(LiveCalibration, OnePointKeepsTheUnitsAndCompletesOnOneKeep)
{
    Open();
    // Chosen before the start, since the number of points decides which rows the page shows and
    // when the calibration is complete.
    Click(mPage.get(), 2554);
    ASSERT_TRUE(Checked(mPage.get(), 2554));
    EXPECT_FALSE(Shown(mPage.get(), 1485));
    Click(mPage.get(), 2551);
    EXPECT_FALSE(Enabled(mPage.get(), 2568));
    EXPECT_FALSE(Enabled(mPage.get(), 2037));
    Tick({{1, 2.0}});
    // The slope of 10 is taken over and the intercept is solved from the point: 30 - 10 x 2 = 10.
    Keep(0, L"30");
    EXPECT_FALSE(mPage->GetPanel().IsCalibrating());
    EXPECT_FALSE(Enabled(mPage.get(), 2568));
    ASSERT_EQ(mData.calibrations.size(), 3U);
    // The slope stays; the line goes through the kept point.
    EXPECT_DOUBLE_EQ(mData.calibrations[2].coefficients[1], 10.0);
    EXPECT_DOUBLE_EQ(mData.calibrations[2].coefficients[0], 10.0);
}

TEST_F(LiveCalibration, SensorsOfTheKindAndUnitsAreListedAndFourRowsAreShown)
{
    LiveSource* other = AddLiveSource();
    ZIVASensor* pounds = AddSensor(other->GetID(), 1, L"lb");
    // Four sensors in newtons on the second source, which with the fixture's own sensor make the
    // five expected. The one in pounds differs in units alone and must be left out.
    for (int channel = 2; channel <= 5; ++channel)
        AddSensor(other->GetID(), channel);
    Open();
    const std::vector<ZIVASensor*>& sensors = mPage->GetPanel().GetSensors();
    ASSERT_EQ(sensors.size(), 5U);
    EXPECT_EQ(std::count(sensors.begin(), sensors.end(), pounds), 0);
    EXPECT_TRUE(Shown(mPage.get(), 1475));
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(Shown(mPage.get(), 1476 + row));
    EXPECT_TRUE(Checked(mPage.get(), 1476));
    // The start button follows the ticks of the rows shown.
    auto* bar = qobject_cast<QScrollBar*>(mPage->GetDlgItem(1475));
    ASSERT_NE(bar, nullptr);
    // Four rows show five sensors, so one step moves the rows from sensors 0 to 3 on to sensors 1
    // to 4. The first sensor, the one ticked so far, is now out of view.
    bar->setValue(1);
    EXPECT_FALSE(Checked(mPage.get(), 1476));
    EXPECT_FALSE(Enabled(mPage.get(), 2551));
    // The last row after the step is 1 + 3, so this ticks the sensor at index 4, on channel 5 of
    // the other source.
    Click(mPage.get(), 1479);
    EXPECT_TRUE(Enabled(mPage.get(), 2551));
    bar->setValue(0);
    Click(mPage.get(), 1476);
    // Index 4 is still ticked but out of view, so the button must be off. Scrolling down again
    // brings it back without a new tick.
    EXPECT_FALSE(Enabled(mPage.get(), 2551));
    bar->setValue(1);
    EXPECT_TRUE(Enabled(mPage.get(), 2551));

    // Both ticked sensors get their calibration; the other one is the caller's to apply.
    bar->setValue(0);
    Click(mPage.get(), 1476);
    Click(mPage.get(), 2551);
    Tick({{1, 1.0}});
    // Both sources are filled before the one timer call, so that the two sensors have their
    // readings in the same tick.
    mSource->Read(1, 1.0);
    other->Read(5, 0.5);
    mPage->GetPanel().OnTimer();
    Keep(0, L"0");
    mSource->Read(1, 2.0);
    other->Read(5, 1.5);
    mPage->GetPanel().OnTimer();
    Keep(1, L"4");
    ASSERT_EQ(mData.otherSensors.size(), 1U);
    // Index 4 is the sensor on channel 5. Its readings 0.5 and 1.5 were kept as 0 and 4, so its
    // slope is 4 / (1.5 - 0.5) = 4. The two lists belong together by index.
    EXPECT_EQ(mData.otherSensors[0], sensors[4]);
    EXPECT_DOUBLE_EQ(mData.otherCalibrations[0].coefficients[1], 4.0);
}

TEST_F(LiveCalibration, LeavingThePageOrCancellingStopsReadoutsTimerAndTheHoldOnSleep)
{
    const int sleepBefore = Brain().GetPreventSleepCount();
    Open();
    Click(mPage.get(), 2551);
    ASSERT_EQ(mPage->GetPanel().GetTimer().GetState(), GQZTTimer::kRunning);
    // The first way out: leaving the page must end the calibration as fully as completing it does.
    mPage->OnKillActive();
    EXPECT_FALSE(mPage->GetPanel().IsCalibrating());
    EXPECT_NE(mPage->GetPanel().GetTimer().GetState(), GQZTTimer::kRunning);
    EXPECT_EQ(mSource->mStops, 1);
    EXPECT_EQ(Brain().GetPreventSleepCount(), sleepBefore);

    mPage->OnSetActive();
    Click(mPage.get(), 2551);
    // The second way out: the start button pressed again during a calibration cancels it.
    Click(mPage.get(), 2551);
    EXPECT_FALSE(mPage->GetPanel().IsCalibrating());
    EXPECT_EQ(mSource->mStops, 2);
    EXPECT_EQ(Brain().GetPreventSleepCount(), sleepBefore);
}

TEST_F(LiveCalibration, SteinhartHartUnitsOtherThanTheTemperatureNamesStopTheFit)
{
    // A calibration with three coefficients needs three points, so nothing is fitted before the
    // third row is kept.
    SCalibrationRecord thermistor =
        Calibration(L"C", Str(L"ZUZI_CELSIUS_SHORT"), 12, {1.1e-3, 2.4e-4, 6.8e-8});
    SSensorRecord record = mSensor->GetSensorMapRecord();
    record.calibrations = {thermistor};
    mSensor->SetSensorMapRecord(record);
    mSensor->SetCurrentCalibration(thermistor);
    mData = DataFor(mSensor, 1);
    Open();
    ScopedMessageBoxLog boxes;
    Click(mPage.get(), 2551);
    // Typed after the start and before the first point, so the wrong units are there when the
    // third point completes the calibration.
    Type(mPage.get(), 2568, L"degrees");
    const double raw[3] = {1.0, 2.0, 3.0};
    for (int row = 0; row < 3; ++row)
    {
        Tick({{1, raw[row]}});
        Keep(row, GTextUtils::ConvertNumberToPrecisionString(10.0 * (row + 1), 1, true));
    }
    ASSERT_FALSE(boxes.Texts().empty());
    // The last message is compared, so one shown earlier does not matter. The list keeps its
    // single record because the fit was stopped.
    EXPECT_EQ(boxes.Texts().back(), Str(L"ZUZI_SMART_SENSOR_CALIB_TEMP_UNITS_BAD"));
    EXPECT_EQ(mData.calibrations.size(), 1U);
}

TEST_F(LiveCalibration, DoneDuringALiveCalibrationAsksAndYesKeepsItRunning)
{
    for (const bool goBack : {true, false})
    {
        SCOPED_TRACE(goBack);
        SCalibrateDlgData data = DataFor(mSensor, 1);
        // The log also answers the question, here with this round's value. With yes the
        // calibration goes on and the sheet stays until Run cancels it, so the result is false;
        // with no the sheet closes as accepted.
        ScopedMessageBoxLog boxes({goBack});
        bool stillRunning = false;
        bool open = false;
        const bool accepted = Run(&data,
                                  [&](CWinCalibrateMultiDlg* sheet)
                                  {
                                      ASSERT_NE(sheet->GetLivePage(), nullptr);
                                      Click(sheet->GetLivePage(), 2551);
                                      sheet->GetButton(1)->click();
                                      // Read inside the action, straight after the click on Done,
                                      // because the sheet cannot be asked once Run has returned.
                                      stillRunning = sheet->GetLivePage()->GetPanel().IsCalibrating();
                                      open = sheet->isVisible();
                                  });
        EXPECT_EQ(boxes.Questions(), 1U);
        EXPECT_EQ(stillRunning, goBack);
        EXPECT_EQ(open, goBack);
        EXPECT_EQ(accepted, !goBack);
    }
}

// --- The storage page and the page write ---

class SmartStorage : public CalibrationSheet
{
protected:
    SmartStorage()
    {
        mSource = AddLiveSource();
        mSensor = AddSensor(mSource->GetID(), 1);
        SSensorRecord record = mSensor->GetSensorMapRecord();
        record.dds = true;
        mSensor->SetSensorMapRecord(record);
        mData = DataFor(mSensor, 3);
        // One page in use: page 0 in newtons.
        mData.memoryImage[ZIVASensor::kDDSHighestPage] = 0;
        ZIVASensor::CopyUnitsToDDSField(L"N", mData.memoryImage + 70 + 12, 7);
        // Taken after page 0 is set up, so that a later comparison shows just what the storage
        // page changed. The sensor's own image is saved separately, because it differs from the
        // working copy by that setup.
        std::memcpy(mImageBefore, mData.memoryImage, sizeof mImageBefore);
        std::memcpy(mSensorImageBefore, mSensor->GetDDSHostImage(), sizeof mSensorImageBefore);
        // Ties the first calibration to page 0 of the image.
        mData.calibrations[0].storageKind = 1;
        mData.calibrations[0].ddsIndex = 0;
    }

    static float FloatAt(const unsigned char* at)
    {
        // Puts the bytes together lowest first, so the result does not depend on the byte order of
        // the machine. The top byte is widened to unsigned before the shift, as a value of 128 or
        // more moved up by 24 bits does not fit a signed int.
        const std::uint32_t bits =
            at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
        float value = 0.0F;
        // Copied and not cast, since a page may start at an odd address such as 89.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    LiveSource* mSource = nullptr;
    ZIVASensor* mSensor = nullptr;
    SCalibrateDlgData mData;
    unsigned char mImageBefore[128];
    unsigned char mSensorImageBefore[128];
};

TEST_F(SmartStorage, TheWrittenPageLandsInTheWorkingCopyCutToItsUnitsField)
{
    // The units have 13 characters against a field of 7, so the page must hold "newtons", which
    // fills the field to its last byte.
    mData.calibrations.push_back(
        Calibration(GCalibrateDlg::kSessionIDName, L"newtons-metre", 1, {1.5, -2.25}, 0));
    mData.chosenPosition = 2;
    SBurnSmartSensorDlgData asked;
    ScopedDialogDouble burn(&GDialogs::DoBurnSmartSensorDlg,
                            [&](SBurnSmartSensorDlgData* data)
                            {
                                // The request is copied before the answer is written into it, so
                                // the checks see what the page asked for.
                                asked = *data;
                                // Answers as a user who adds a page: the new page's number is the
                                // old count, 1, and the count goes up to 2.
                                data->pageToWrite = data->pageCount;
                                data->pageCount += 1;
                                data->defaultPage = 1;
                                return true;
                            });
    // The working copy starts as the sensor's memory: one page in use.
    std::memcpy(mData.memoryImage, mSensorImageBefore, sizeof mData.memoryImage);
    std::memcpy(mImageBefore, mSensorImageBefore, sizeof mImageBefore);
    CWinCalibrateStorageDlg page(&mData);
    page.OnInitDialog();
    // Hidden as long as the copy is unchanged. After the write below it has to be shown.
    EXPECT_FALSE(Shown(&page, 2542));
    Click(&page, 2541);
    EXPECT_EQ(asked.pageCount, 1);
    EXPECT_EQ(asked.pageToWrite, 1);
    EXPECT_EQ(asked.pageUnits.size(), 1U);

    const unsigned char* written = mData.memoryImage + 70 + 19;
    EXPECT_FLOAT_EQ(FloatAt(written), 1.5F);
    EXPECT_FLOAT_EQ(FloatAt(written + 4), -2.25F);
    // The line has two coefficients, so the third float of the page is filled with 0.
    EXPECT_FLOAT_EQ(FloatAt(written + 8), 0.0F);
    EXPECT_EQ(ZIVASensor::CopyUnitsFromDDSField(written + 12, 7), L"newtons");
    // Two pages are now in use, so the highest page is 1. The next byte is compared with the
    // default page that the dialog returned.
    EXPECT_EQ(mData.memoryImage[68], 1);
    EXPECT_EQ(mData.memoryImage[69], 1);
    // Nothing beyond the page's 19 bytes changed, and nothing reached the sensor.
    EXPECT_EQ(std::memcmp(mData.memoryImage + 70 + 38, mImageBefore + 70 + 38, 128 - 108), 0);
    EXPECT_EQ(std::memcmp(mData.memoryImage, mImageBefore, 68), 0);
    EXPECT_EQ(std::memcmp(mSensor->GetDDSHostImage(), mSensorImageBefore, 128), 0);
    EXPECT_TRUE(Shown(&page, 2542));
    // The session calibration became the new page's smart calibration.
    for (const SCalibrationRecord& record : mData.calibrations)
        EXPECT_NE(record.idName, GCalibrateDlg::kSessionIDName);
    ASSERT_GE(mData.chosenPosition, 0);
    // The chosen entry must now be the one read from page 1, in place of the session calibration
    // it was written from.
    EXPECT_EQ(mData.calibrations[static_cast<std::size_t>(mData.chosenPosition)].storageKind, 1);
    EXPECT_EQ(mData.calibrations[static_cast<std::size_t>(mData.chosenPosition)].ddsIndex, 1);
    EXPECT_EQ(Entries(&page, 2593).size(), 2U);
}

TEST_F(SmartStorage, ThePageWriteDialogNeverOffersPageZeroAndRefusesAFourthPage)
{
    struct Case
    {
        int pages;
        int proposed;
        bool addEnabled;
        std::vector<int> replaceable;
    };
    // With three pages there is no room, so adding is off and pages 1 and 2 can be replaced. With
    // one page there is nothing to replace, since page 0 is not offered.
    for (const Case& c : {Case{3, 2, false, {1, 2}}, Case{1, 1, true, {}}, Case{2, 2, true, {1}}})
    {
        SCOPED_TRACE(c.pages);
        SBurnSmartSensorDlgData data;
        data.units = L"lb";
        data.pageCount = c.pages;
        data.pageToWrite = c.proposed;
        data.previousDefaultPage = 0;
        for (int page = 0; page < c.pages; ++page)
            data.pageUnits.push_back(L"u" + std::to_wstring(page));
        CWinBurnSmartSensorDlg dialog(&data);
        dialog.OnInitDialog();
        EXPECT_EQ(Enabled(&dialog, 2452), c.addEnabled);
        std::vector<std::wstring> expected;
        for (const int page : c.replaceable)
            expected.push_back(GBurnSmartSensorDlg::PageText(page, L"u" + std::to_wstring(page)));
        EXPECT_EQ(Entries(&dialog, 1524), expected);
        if (c.pages == 3)
        {
            EXPECT_TRUE(Checked(&dialog, 2453));
            // The entries start with page 1, so entry 0 must give page 1. Using the index directly
            // as the page number would write page 0.
            Choose(&dialog, 1524, 0);
            EXPECT_TRUE(dialog.GetLogic().OnOK());
            EXPECT_EQ(data.pageToWrite, 1);
            EXPECT_EQ(data.pageCount, 3);
            // The default page moves from 0 to the page written, although the test does not choose
            // one.
            EXPECT_EQ(data.defaultPage, 1);
        }
        else
        {
            EXPECT_TRUE(Checked(&dialog, 2452));
            // The page about to be added is offered as the default too. It has no units in memory
            // yet, so its entry is built from the units to be written, in parentheses.
            EXPECT_EQ(Entries(&dialog, 1525).back(),
                      GBurnSmartSensorDlg::PageText(c.pages, GTextUtils::Parenthesize(L"lb")));
            EXPECT_TRUE(dialog.GetLogic().OnOK());
            // Pages count from 0, so the new page's number equals the old count: with two pages in
            // use, page 2 is written and the count becomes 3.
            EXPECT_EQ(data.pageToWrite, c.pages);
            EXPECT_EQ(data.pageCount, c.pages + 1);
        }
    }
}

TEST_F(SmartStorage, AllPagesUsedProposesAMatchingPageAndOneCoefficientZeroesTheOthers)
{
    mData.memoryImage[68] = 2;
    // Page 1 is given pounds, the units of the chosen calibration, and page 2 kilograms. The
    // proposal must therefore be page 1 and not simply the last page.
    ZIVASensor::CopyUnitsToDDSField(L"lb", mData.memoryImage + 70 + 19 + 12, 7);
    ZIVASensor::CopyUnitsToDDSField(L"kg", mData.memoryImage + 70 + 38 + 12, 7);
    mData.calibrations.push_back(Calibration(L"one", L"lb", 1, {7.0}, 3));
    mData.chosenPosition = 2;
    SBurnSmartSensorDlgData asked;
    ScopedDialogDouble burn(&GDialogs::DoBurnSmartSensorDlg,
                            [&](SBurnSmartSensorDlgData* data)
                            {
                                asked = *data;
                                // The proposed page and the count are left as they came, so the
                                // write below goes to the page that was proposed.
                                data->defaultPage = 0;
                                return true;
                            });
    CWinCalibrateStorageDlg page(&mData);
    page.OnInitDialog();
    Click(&page, 2541);
    EXPECT_EQ(asked.pageCount, 3);
    EXPECT_EQ(asked.pageToWrite, 1);
    const unsigned char* written = mData.memoryImage + 70 + 19;
    EXPECT_FLOAT_EQ(FloatAt(written), 7.0F);
    // The record has a single coefficient, so the other two floats must become 0 and not keep what
    // the page held before.
    EXPECT_FLOAT_EQ(FloatAt(written + 4), 0.0F);
    EXPECT_FLOAT_EQ(FloatAt(written + 8), 0.0F);
    EXPECT_EQ(mData.memoryImage[68], 2);
    // A byte 68 above 2 counts as no page in use.
    mData.memoryImage[68] = 7;
    // Without that limit a byte of 7 would count as eight pages, which do not fit into the 128
    // bytes.
    EXPECT_EQ(GCalibrateStoragePanel::GetPageCount(mData.memoryImage), 0);
}

TEST_F(SmartStorage, TheRetrievalPreferenceChangesOnlyWhenAnotherIsChosen)
{
    mSensor->SetRequestedStorageKind(2);
    CWinCalibrateStorageDlg page(&mData);
    page.OnInitDialog();
    EXPECT_TRUE(Checked(&page, 2548));
    // The kind already in use is clicked first: the click reaches the page but must not be
    // reported as a change.
    Click(&page, 2548);
    EXPECT_FALSE(mData.storageChanged);
    Click(&page, 2549);
    EXPECT_TRUE(mData.storageChanged);
    EXPECT_EQ(mData.storageKind, 3);
    EXPECT_TRUE(Enabled(&page, 2541));
    EXPECT_TRUE(Enabled(&page, 2550));
}

TEST_F(SmartStorage, FactoryDefaultsRewriteTheCopyOnlyForASettingChosenAndAnImageFound)
{
    SSensorRecord record = mSensor->GetSensorMapRecord();
    record.idName = L"LGT";
    // Two settings from ID 14 on, so the first label belongs to 14 and the second to 15.
    record.baseAutoID = 14;
    record.numAutoIDs = 2;
    record.switchLabels = {L"0-600 lux", L"0-6000 lux"};
    mSensor->SetSensorMapRecord(record);
    mSensor->SetIDValue(14);
    mData.autoIDValue = 14;
    struct Case
    {
        bool chosen;
        std::wstring idName;
    };
    // The choice is cancelled, made with a factory image available, and made for a name without
    // one. The copy may be rewritten in the second case alone.
    for (const Case& c : {Case{false, L"LGT"}, Case{true, L"LGT"}, Case{true, L"NONE"}})
    {
        SCOPED_TRACE(std::string(c.idName.begin(), c.idName.end()) + (c.chosen ? " chosen" : " cancelled"));
        mSensor->SetIDName(c.idName);
        // A copy for each round, so that a rewritten image does not carry over into the next one.
        SCalibrateDlgData data = mData;
        std::vector<std::wstring> offered;
        ScopedDialogDouble choose(&GDialogs::DoSelectNamesDlg,
                                  [&](SSelectNamesDlgData* names)
                                  {
                                      offered = names->names;
                                      // The dialog returns its choice in the same field that
                                      // preselects. It is filled in for the cancelled round too,
                                      // so the page has to go by the return value.
                                      names->preselected = {1};
                                      return c.chosen;
                                  });
        ScopedMessageBoxLog boxes;
        CWinCalibrateStorageDlg page(&data);
        page.OnInitDialog();
        Click(&page, 2552);
        EXPECT_EQ(offered, record.switchLabels);
        const bool rewritten = c.chosen && c.idName == L"LGT";
        EXPECT_EQ(data.factoryDefaults, rewritten);
        // Setting 1 gives ID 14 + 1 = 15. Without a rewrite the ID stays 14.
        EXPECT_EQ(data.autoIDValue, rewritten ? 15 : 14);
        if (rewritten)
        {
            EXPECT_EQ(data.memoryImage[1], 15);
            // The records of storage kind 2 must carry the new ID as well, or they would no longer
            // agree with the image.
            for (const SCalibrationRecord& calibration : data.calibrations)
            {
                if (calibration.storageKind == 2)
                {
                    EXPECT_EQ(calibration.idValue, 15);
                }
            }
            EXPECT_TRUE(Shown(&page, 2542));
        }
        else
            EXPECT_EQ(std::memcmp(data.memoryImage, mImageBefore, sizeof mImageBefore), 0);
        if (c.chosen && !rewritten)
        {
            ASSERT_EQ(boxes.Texts().size(), 1U);
            // The message must name the sensor for which no image was found.
            EXPECT_NE(boxes.Texts()[0].find(L"NONE"), std::wstring::npos);
        }
        EXPECT_EQ(std::memcmp(mSensor->GetDDSHostImage(), mSensorImageBefore, 128), 0);
    }
}

// --- The drop counter ---

class DropCounter : public CalibrationSheet
{
protected:
    DropCounter()
    {
        mSource = AddLiveSource();
        mData.source = mSource;
        mData.channel = 3;
        mData.dropsPerMillilitre = 20.0;
    }
    LiveSource* mSource = nullptr;
    SCalibrateDropCounterDlgData mData;
};

TEST_F(DropCounter, ManualEntryTakesThePositiveNumberTyped)
{
    struct Case
    {
        std::wstring typed;
        bool ok;
    };
    for (const Case& c : {Case{L"25.3", true}, Case{L"0", false}, Case{L"-2", false}, Case{L"drops", false}})
    {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        SCalibrateDropCounterDlgData data = mData;
        CWinCalibrateDropCounterDlg dialog(&data);
        dialog.OnInitDialog();
        EXPECT_TRUE(Checked(&dialog, 1458));
        EXPECT_EQ(TextOf(&dialog, 1454), GTextUtils::ConvertNumberToPrecisionString(20.0, 2, true));
        std::wstring typed = c.typed;
        if (c.typed == L"25.3")
            typed = GTextUtils::ConvertNumberToPrecisionString(25.3, 1, true);
        Type(&dialog, 1454, typed);
        EXPECT_EQ(Enabled(&dialog, 1), c.ok);
        // Called directly and not through the button, so the logic must refuse a bad number by
        // itself, even though the button is off as well.
        EXPECT_EQ(dialog.GetLogic().OnOK(), c.ok);
        EXPECT_DOUBLE_EQ(data.dropsPerMillilitre, c.ok ? 25.3 : 20.0);
    }
}

TEST_F(DropCounter, AutomaticCountsTheDropsAndNeedsAPositiveVolume)
{
    CWinCalibrateDropCounterDlg dialog(&mData);
    dialog.OnInitDialog();
    Click(&dialog, 1453);
    // Automatic mode starts without a volume, so there is no rate to accept yet.
    EXPECT_FALSE(Enabled(&dialog, 1));
    EXPECT_TRUE(Enabled(&dialog, 1461));
    Click(&dialog, 1461);
    EXPECT_EQ(mController->mCalls,
              (std::vector<std::string>{"start " + std::to_string(mSource->GetID()) + " 3"}));
    EXPECT_EQ(dialog.GetLogic().GetTimer().GetInterval(), 100);
    // Two ticks with different counts: the dialog must show their sum, 60, and not the last
    // reading.
    mController->mPending = 25;
    dialog.GetLogic().OnTimer();
    mController->mPending = 35;
    dialog.GetLogic().OnTimer();
    EXPECT_EQ(dialog.GetLogic().GetDropCount(), 60U);
    for (const std::wstring& volume : {std::wstring(L"0"), std::wstring(L"none"), std::wstring()})
    {
        Type(&dialog, 1455, volume);
        EXPECT_FALSE(Enabled(&dialog, 1));
        // Without a usable volume the rate is shown as 0 and nothing is divided, which matters for
        // the volume 0.
        EXPECT_EQ(TextOf(&dialog, 1459),
                  GTextUtils::ReplaceAll(Str(L"ZUZI_DROPSPERML"), Str(L"ZUZI_DROPS_SUB"),
                                         GTextUtils::ConvertNumberToPrecisionString(0.0, 2, true)));
        EXPECT_FALSE(dialog.GetLogic().OnOK());
    }
    Type(&dialog, 1455, GTextUtils::ConvertNumberToPrecisionString(2.5, 1, true));
    EXPECT_TRUE(Enabled(&dialog, 1));
    // 60 drops in 2.5 mL give 24 drops per millilitre.
    EXPECT_EQ(TextOf(&dialog, 1459),
              GTextUtils::ReplaceAll(Str(L"ZUZI_DROPSPERML"), Str(L"ZUZI_DROPS_SUB"),
                                     GTextUtils::ConvertNumberToPrecisionString(24.0, 2, true)));
    EXPECT_TRUE(dialog.GetLogic().OnOK());
    EXPECT_DOUBLE_EQ(mData.dropsPerMillilitre, 24.0);
    // Accepting the dialog must end the count too, as nothing else in this test stops it.
    EXPECT_FALSE(mController->mRunning);
}

TEST_F(DropCounter, CancelWhileCountingStopsTheCountAndNoDeviceLeavesOnlyManual)
{
    bool running = true;
    WhenModalShows(
        [&](QWidget* modal)
        {
            Click(modal, 1453);
            Click(modal, 1461);
            // Read while the dialog is open. It proves that a count was running, so that the stop
            // found later was caused by the cancel.
            running = mController->mRunning;
            Click(modal, 2);
        });
    EXPECT_FALSE(GDialogs::DoCalibrateDropCounterDlg(&mData));
    EXPECT_TRUE(running);
    EXPECT_FALSE(mController->mRunning);
    EXPECT_EQ(mController->mCalls.back(), "stop");
    EXPECT_DOUBLE_EQ(mData.dropsPerMillilitre, 20.0);

    // Takes the device away from the source. Automatic mode needs a device to count with, so both
    // of its controls must be off, while the typed value stays possible.
    mSource->SetDeviceNumber(-1);
    CWinCalibrateDropCounterDlg dialog(&mData);
    dialog.OnInitDialog();
    EXPECT_FALSE(Enabled(&dialog, 1453));
    EXPECT_FALSE(Enabled(&dialog, 1461));
    EXPECT_TRUE(Enabled(&dialog, 1454));
}
// --- As the user meets them: the channel's Calibrate command ---

class CalibrationScreen : public LiveCalibration
{
protected:
    static void Save(QWidget* window, const char* name)
    {
        // Lets pending layout and paint events run, so that the picture shows the window's present
        // state.
        QCoreApplication::processEvents();
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        const QString file = QString::fromLatin1(name);
        // The picture goes to the folder above the one named by the environment variable, or to
        // the temporary folder when that is empty or not set. A failed save fails the test.
        EXPECT_TRUE(window->grab().save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file)
                                                      : QDir(bin).filePath("../" + file)));
    }
};

TEST_F(CalibrationScreen, TheCalibrateCommandOpensTheSheetAndItsPages)
{
    // In the order of the pages, since the page number is the index. The loop below also stops at
    // 4, so a sheet with more pages does not read past the names.
    const char* const files[] = {"calibration-info.png", "calibration-live.png", "calibration-equation.png",
                                 "calibration-storage.png"};
    int pages = 0;
    WhenModalShows(
        [&](QWidget* modal)
        {
            auto* sheet = dynamic_cast<CWinCalibrateMultiDlg*>(modal);
            ASSERT_NE(sheet, nullptr);
            pages = sheet->GetPageCount();
            // The test's source is on a port: the sheet opens on the live page.
            EXPECT_EQ(GDialogs::OSGetActivePageIndex(sheet), 1);
            for (int page = 0; page < pages && page < 4; ++page)
            {
                sheet->SetActivePage(page);
                if (page == 1)
                {
                    // A calibration is started and given one reading, so that the picture shows
                    // the live page at work.
                    Click(sheet->GetPage(1), 2551);
                    mSource->Read(1, 1.25);
                    sheet->GetLivePage()->GetPanel().OnTimer();
                }
                Save(sheet, files[page]);
            }
            sheet->GetButton(2)->click();
        });
    SSourceChannel channel;
    channel.sourceID = mSource->GetID();
    channel.channel = 1;
    // Returns after the modal sheet has been closed by the action above, so the page count is
    // filled in by the next line.
    mController->Message(331, &channel);
    EXPECT_EQ(pages, 4);
}

TEST_F(CalibrationScreen, TheDropCounterAndThePageWriteDialogs)
{
    ZIVASensor* drops = mController->AddSensor(mSource->GetID(), 2, L"QDC");
    SCalibrationRecord counter = Calibration(L"drops", L"mL", 16, {0.0, 20.0});
    // The current calibration is that of a drop counter, so the command that opened the sheet in
    // the test above must open the drop counter dialog here.
    drops->SetCurrentCalibration(counter);
    bool shown = false;
    WhenModalShows(
        [&](QWidget* modal)
        {
            shown = dynamic_cast<CWinCalibrateDropCounterDlg*>(modal) != nullptr;
            Save(modal, "calibration-drop-counter.png");
            Click(modal, 2);
        });
    SSourceChannel channel;
    channel.sourceID = mSource->GetID();
    channel.channel = 2;
    mController->Message(331, &channel);
    EXPECT_TRUE(shown);

    SBurnSmartSensorDlgData burn;
    burn.units = L"lb";
    burn.pageCount = 2;
    // Equal to the page count, which proposes a new page. Accepting the dialog unchanged therefore
    // raises the count from 2 to 3.
    burn.pageToWrite = 2;
    burn.pageUnits = {L"N", L"kgf"};
    WhenModalShows(
        [&](QWidget* modal)
        {
            Save(modal, "calibration-page-write.png");
            Click(modal, 1);
        });
    EXPECT_TRUE(GDialogs::DoBurnSmartSensorDlg(&burn));
    EXPECT_EQ(burn.pageCount, 3);
}
} // namespace
