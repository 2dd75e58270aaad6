// Putting sensors on channels: the refusals and the warning about an
// unsupported sensor, the analog-output question, the range-switch
// conflict, keeping, replacing and taking over, and the collection settings
// that follow the sensor.
#include "SensorChannelFixture.h"

#include "ModalDialogs.h"

#include "CWinCustomMessageDlg.h"
#include "GCollectionRecord.h"
#include "SDisplayRangeChange.h"
#include "ZIVASensorMap.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Turns the user interface on and answers the boxes with buttons of their
// own wording as they show: the n-th with the button of index answers[n],
// the first button once the list has run out. Keeps their messages.
class ScopedCustomBoxAnswers
{
public:
    // A modal box holds up the code that opened it but runs an event loop of its own, in which
    // this timer still fires. Polling from there is what lets the test answer a box while its call
    // to Connect has not yet returned.
    explicit ScopedCustomBoxAnswers(std::vector<int> answers)
        : mUserInterface(true), mTimer(new QTimer), mAnswers(std::move(answers))
    {
        mTimer->setInterval(1);
        // The timer is also the context object of the connection, so deleting it ends the calls to
        // the lambda, which holds a plain pointer to this object.
        QObject::connect(mTimer, &QTimer::timeout, mTimer,
                         [this]
                         {
                             // Another kind of modal window, or none, makes the cast give null;
                             // such a window is left unanswered.
                             auto* box = dynamic_cast<CWinCustomMessageDlg*>(QApplication::activeModalWidget());
                             if (!box || !box->isVisible())
                                 return;
                             const auto* label =
                                 box->findChild<QLabel*>(QString::number(CWinCustomMessageDlg::kMessageID));
                             // A box without the label is recorded with an empty text, so the
                             // number of messages still equals the number of boxes and the answers
                             // stay in step.
                             mMessages.push_back(label ? label->text().toStdWString() : std::wstring());
                             const std::size_t n = mMessages.size() - 1;
                             // With answers {1} the first box has n = 0 and gets button 1, the
                             // second of its buttons. The next has n = 1, which is past the end,
                             // and gets button 0.
                             const int answer = n < mAnswers.size() ? mAnswers[n] : 0;
                             // The answer must be the index of a button the box has. Otherwise
                             // nothing is clicked, and the next tick records the same box again.
                             if (auto* button = box->findChild<QPushButton*>(
                                     QString::number(CWinCustomMessageDlg::kFirstButtonID + answer)))
                                 button->click();
                         });
        mTimer->start();
    }
    // Stops the ticks before the members that the lambda uses are destroyed.
    ~ScopedCustomBoxAnswers() { delete mTimer; }
    // A copy would delete the same timer a second time, and the lambda would go on writing to the
    // first object.
    ScopedCustomBoxAnswers(const ScopedCustomBoxAnswers&) = delete;
    ScopedCustomBoxAnswers& operator=(const ScopedCustomBoxAnswers&) = delete;

    // The reference is valid as long as this object lives. Read it after Connect has returned,
    // when the boxes are done.
    const std::vector<std::wstring>& Messages() const { return mMessages; }

private:
    ScopedUserInterface mUserInterface;
    QTimer* mTimer;
    std::vector<int> mAnswers;
    std::vector<std::wstring> mMessages;
};

// Hears what a column broadcasts with message 283.
class RangeListener : public GStdObject
{
public:
    RangeListener() : GStdObject(1999, nullptr) {}
    // The record is copied, as the pointer is only known to be good during the call. The cast
    // relies on message 283 carrying an SDisplayRangeChange. Each message goes on to the base
    // class as well.
    int Message(int message, void* data) override
    {
        if (message == 283 && data)
            mChanges.push_back(*static_cast<const SDisplayRangeChange*>(data));
        return GStdObject::Message(message, data);
    }
    std::vector<SDisplayRangeChange> mChanges;
};

// Shortens the controller's call for the tests below and leaves the result to them, because
// several expect a refusal.
class SensorConnection : public SensorChannelFixture
{
protected:
    bool Connect(ZIVASource* source, int channel, const std::wstring& idName, int autoID, bool takeOver = false)
    {
        return C().ConnectSensorToChannel(source->GetID(), channel, idName, autoID, takeOver);
    }
    // A force sensor on channel 1 whose calibration is that of the auto-ID.
    ZIVASensor* ConnectForceSensor(ScriptedSource* source, int autoID)
    {
        EXPECT_TRUE(Connect(source, 1, L"FRC", autoID));
        return SensorOn(source, 1);
    }
};
} // namespace

// --- Refusals ---

TEST_F(SensorConnection, IsRefusedAtOnceWhileCollectingForAnEmptyNameOrAConflict)
{
    struct Case
    {
        const char* what;
        bool collecting;
        std::wstring idName;
        bool conflicting;
    };
    // Each row breaks just one condition, so a refusal can be put down to that condition alone.
    const Case cases[] = {{"collecting", true, L"TMP", false},
                          {"empty ID name", false, L"", false},
                          {"conflicting sensors", false, L"TMP", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new source for each row keeps a channel from being occupied or marked by the row
        // before.
        ScriptedSource* source = AddSource();
        source->mConflicting = c.conflicting;
        C().SetCollecting(c.collecting);
        const ScopedMessageBoxLog boxes;
        EXPECT_FALSE(Connect(source, 1, c.idName, 10));
        EXPECT_EQ(nullptr, SensorOn(source, 1));
        // These refusals are silent: no box is shown, and the step that makes columns is not
        // reached.
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_TRUE(C().mColumnsCalls.empty());
        // Without this the rows that follow would be refused for collecting, and their own reason
        // would go untested.
        C().SetCollecting(false);
    }
}

TEST_F(SensorConnection, AnUnsupportedSensorIsWarnedOncePerChannelAndAgainWhileItStaysPluggedIn)
{
    // The Tarvik does not take the USB temperature probe; channel 1 reports
    // it at the first two reads and is empty at the third.
    ScriptedSource* tarvik = AddSource(32);
    tarvik->Script(1, {{0, L"USB_TMP", 16}, {0, L"USB_TMP", 16}, {0, L"", 0}});
    {
        const ScopedMessageBoxLog boxes;
        EXPECT_FALSE(Connect(tarvik, 1, L"USB_TMP", 16));
        // The box comes first and the read after it: box, probe, box, probe, box, empty. That
        // makes three boxes for three reads, and the unplugging ends the loop.
        ASSERT_EQ(3u, boxes.Texts().size());
        EXPECT_NE(std::wstring::npos, boxes.Texts().front().find(ZIVASensorMap::GetSensorLongName(L"USB_TMP")));
        EXPECT_EQ(boxes.Texts()[0], boxes.Texts()[2]);
        EXPECT_EQ(3, tarvik->mAllChannelReads);
    }
    EXPECT_EQ(nullptr, SensorOn(tarvik, 1));

    // The same channel again: nothing shown. Another channel: shown.
    const ScopedMessageBoxLog boxes;
    EXPECT_FALSE(Connect(tarvik, 1, L"USB_TMP", 16));
    EXPECT_TRUE(boxes.Texts().empty());
    // The warning is remembered for each channel, so channel 2 gets its own. It is not scripted to
    // hold the probe, and one box is enough.
    EXPECT_FALSE(Connect(tarvik, 2, L"USB_TMP", 16));
    EXPECT_EQ(1u, boxes.Texts().size());
    EXPECT_TRUE(C().mColumnsCalls.empty());
}

// Without a user every box returns at once: the unsupported-sensor warning
// repeated until an unplug ended it, so the program hung. The range
// question has no such loop: it answers with the sensor's setting.
TEST_F(SensorConnection, WithoutAUserAnUnsupportedSensorIsRefusedOnceAndARangeConflictTakesTheSensorsSetting)
{
    const ScopedUserInterface noUser(false);
    ScriptedSource* tarvik = AddSource(32);
    // Plugged in for 50 reads, so that a loop would end in this test.
    std::vector<SAutoIDValue> reads(50, SAutoIDValue{0, L"USB_TMP", 16});
    reads.push_back(SAutoIDValue{0, L"", 0});
    tarvik->Script(1, reads);
    EXPECT_FALSE(Connect(tarvik, 1, L"USB_TMP", 16));
    // The refusal comes before the channel is asked even once. A loop would have used up the
    // scripted reads and shown in this count.
    EXPECT_EQ(0, tarvik->mAllChannelReads);
    EXPECT_EQ(nullptr, SensorOn(tarvik, 1));

    ScriptedSource* source = AddSource();
    const ZIVASensor* force = ConnectForceSensor(source, 20);
    const int oldID = force->GetID();
    // The range is read again before the sensor is replaced, so the channel has to report 21 here
    // for the new calibration to be 21.
    source->Script(1, {{0, L"FRC", 21}});
    EXPECT_TRUE(Connect(source, 1, L"FRC", 21));
    ZIVASensor* replaced = SensorOn(source, 1);
    ASSERT_NE(nullptr, replaced);
    // A different ID shows that a new sensor object was made, not that the old one was given
    // another calibration.
    EXPECT_NE(oldID, replaced->GetID());
    EXPECT_EQ(21, replaced->GetCalibrationIDValue());
}

// --- The same sensor again ---

TEST_F(SensorConnection, TheSameSensorWithTheSameAutoIDKeepsItsObjectAndColumns)
{
    ScriptedSource* source = AddSource();
    ASSERT_TRUE(Connect(source, 1, L"TMP", 10));
    const ZIVASensor* sensor = SensorOn(source, 1);
    const int sensorID = sensor->GetID();
    const std::vector<int> columns = ColumnIDs();
    // The counts are taken after the first connection, so the comparisons below measure the second
    // one alone.
    const auto columnsCalls = C().mColumnsCalls.size();
    const int setupChanges = C().mSetupChanges;
    const int setups = source->mSetups;
    const int timeAxisCalls = C().mTimeAxisCalls;

    EXPECT_TRUE(Connect(source, 1, L"TMP", 10));
    ASSERT_NE(nullptr, SensorOn(source, 1));
    EXPECT_EQ(sensorID, SensorOn(source, 1)->GetID());
    EXPECT_EQ(columns, ColumnIDs());
    EXPECT_EQ(columnsCalls, C().mColumnsCalls.size());
    EXPECT_EQ(setupChanges, C().mSetupChanges);
    EXPECT_TRUE(C().mRemovals.empty());
    // Only the set-up on the channel and the collection follow-ups run.
    EXPECT_EQ(setups + 1, source->mSetups);
    EXPECT_EQ(timeAxisCalls + 1, C().mTimeAxisCalls);
}

// Takes the three ways past the range question one at a time. In each the sensor has to stay the
// same object and still take over the new auto-ID.
TEST_F(SensorConnection, NoRangeConflictBelowAutoID20OrAgainstAnOldValueOfMinusOne)
{
    struct Case
    {
        const char* what;
        int oldCalibrationAutoID;
        int newAutoID;
    };
    // 19 lies just below the limit of 20. In the second row the new value 21 would be high enough,
    // but the old one is -1, and in the third nothing has changed.
    const Case cases[] = {{"auto-ID 19", 20, 19}, {"old value -1", -1, 21}, {"same value", 21, 21}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedSource* source = AddSource();
        ZIVASensor* force = ConnectForceSensor(source, 20);
        SCalibrationRecord calibration;
        // The record is read, changed in its ID value only and written back, so the rest of the
        // calibration stays as the catalogue gave it.
        force->GetCurrentCalibrationRecord(&calibration);
        calibration.idValue = c.oldCalibrationAutoID;
        force->SetCurrentCalibration(calibration);
        const int forceID = force->GetID();

        // Button 1 would replace the sensor. A box that showed against expectation would thus be
        // seen in the messages and in the sensor's ID too.
        const ScopedCustomBoxAnswers boxes({1});
        EXPECT_TRUE(Connect(source, 1, L"FRC", c.newAutoID));
        EXPECT_TRUE(boxes.Messages().empty());
        EXPECT_EQ(forceID, SensorOn(source, 1)->GetID());
        EXPECT_EQ(c.newAutoID, SensorOn(source, 1)->GetIDValue());
    }
}

TEST_F(SensorConnection, UsingTheSensorsSettingReplacesItWithTheRangeReadAgainAndRescalesItsColumn)
{
    ScriptedSource* source = AddSource();
    source->mChannelNames[1] = L"CH 1";
    const ZIVASensor* force = ConnectForceSensor(source, 20);
    const int forceID = force->GetID();
    const int columnID = force->GetPrimaryColumnID();
    RangeListener listener;
    // The listener has to be in place before the second connection, since the column broadcasts
    // its new range during that call.
    Column(columnID)->AddBroadcastTarget(listener.GetID());
    // The switch reports 22 when asked, though 21 was identified.
    source->Script(1, {{0, L"FRC", 22}});
    // Drops the call made for the first connection, so the single call expected at the end belongs
    // to the replacement.
    C().mColumnsCalls.clear();

    const ScopedCustomBoxAnswers boxes({1});
    EXPECT_TRUE(Connect(source, 1, L"FRC", 21));
    ASSERT_EQ(1u, boxes.Messages().size());
    const std::wstring& message = boxes.Messages().front();
    // The message has to name both switch settings, the sensor and the channel, so that the user
    // knows which switch to move where.
    for (const wchar_t* part : {L"\"+/-50 N\"", L"\"+/-10 N\"", L"Force Sensor", L"CH 1"})
        EXPECT_NE(std::wstring::npos, message.find(part)) << part;

    ZIVASensor* replaced = SensorOn(source, 1);
    ASSERT_NE(nullptr, replaced);
    EXPECT_NE(forceID, replaced->GetID());
    // The new sensor follows the switch as read after the answer, 22, and not the 21 it was
    // connected with.
    EXPECT_EQ(22, replaced->GetCalibrationIDValue());
    EXPECT_EQ(22, replaced->GetIDValue());
    ASSERT_EQ(1u, C().mRemovals.size());
    EXPECT_TRUE(C().mRemovals.front().second) << "the same family keeps empty columns";
    ASSERT_EQ(1u, listener.mChanges.size());
    const SDisplayRangeChange& change = listener.mChanges.front();
    // The old limits belong to auto-ID 20 and the new ones to 22. The column's ID is the same as
    // before, so the column outlived the sensor it was made for.
    EXPECT_EQ(-10.0, change.oldMinimum);
    EXPECT_EQ(10.0, change.oldMaximum);
    EXPECT_EQ(-500.0, change.newMinimum);
    EXPECT_EQ(500.0, change.newMaximum);
    EXPECT_EQ(columnID, change.columnID);
    // The column step hears that the set-up was changed by the answer.
    ASSERT_EQ(1u, C().mColumnsCalls.size());
    EXPECT_FALSE(C().mColumnsCalls.front().primaryColumns);
}

TEST_F(SensorConnection, OKWithTheSwitchStillWrongAsksAgainUntilItIsBack)
{
    struct Case
    {
        const char* what;
        int newAutoID;
        std::vector<SAutoIDValue> reads;
        // One box for each read up to the one that gives 20 again. With the reads 21 and 20 the
        // first box is followed by 21, so a second one is shown, and the 20 after it ends the
        // questions.
        std::size_t boxes;
        const wchar_t* newRange;
    };
    // Auto-ID 25 has no switch label: its range shows as empty quotes.
    const Case cases[] = {{"back at once", 21, {{0, L"FRC", 20}}, 1, L"\"+/-50 N\""},
                          {"back after two boxes", 21, {{0, L"FRC", 21}, {0, L"FRC", 20}}, 2, L"\"+/-50 N\""},
                          {"no label", 25, {{0, L"FRC", 20}}, 1, L"\"\""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedSource* source = AddSource();
        const int forceID = ConnectForceSensor(source, 20)->GetID();
        // Scripted only after the force sensor is connected, so these reads are there for the
        // second connection.
        source->Script(1, c.reads);
        const ScopedCustomBoxAnswers boxes({0, 0, 0});
        EXPECT_TRUE(Connect(source, 1, L"FRC", c.newAutoID));
        ASSERT_EQ(c.boxes, boxes.Messages().size());
        EXPECT_NE(std::wstring::npos, boxes.Messages().front().find(c.newRange));
        // OK means the user turns the switch back, so the sensor keeps its object and its
        // calibration 20 and nothing is removed.
        EXPECT_EQ(forceID, SensorOn(source, 1)->GetID());
        EXPECT_EQ(20, SensorOn(source, 1)->GetCalibrationIDValue());
        EXPECT_TRUE(C().mRemovals.empty());
    }
}

// --- The analog output ---

TEST_F(SensorConnection, TheAnalogOutputQuestionSwitchesTheOutputOffOnYesAndConnectsEitherWay)
{
    struct Case
    {
        const char* what;
        std::wstring idName;
        int waveform;
        bool answer;
        std::size_t questions;
        int waveformAfter;
    };
    // The first two rows differ in the answer only. The third has the output running but a sensor
    // that does not call for the question, and in the fourth there is no output to switch off.
    const Case cases[] = {{"yes", L"TMP", 5, true, 1, 0},
                          {"no", L"TMP", 5, false, 1, 5},
                          {"a 10 V sensor", L"Voltage10V", 5, true, 0, 5},
                          {"output off", L"TMP", 0, true, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedSource* tarvik = AddSource(32);
        // The output has to be on the channel the sensor goes to, here 4, for the question to
        // arise.
        tarvik->mAnalogOutputChannel = 4;
        SAnalogOutSettings output;
        output.waveform = c.waveform;
        tarvik->SetAnalogOutSettings(output);
        const ScopedMessageBoxLog boxes({c.answer});
        EXPECT_TRUE(Connect(tarvik, 4, c.idName, 10));
        EXPECT_EQ(c.questions, boxes.Questions());
        EXPECT_EQ(c.waveformAfter, tarvik->GetAnalogOutSettings().waveform);
        // The sensor is connected even after a no, with the output still running at waveform 5.
        EXPECT_NE(nullptr, SensorOn(tarvik, 4));
    }
}

// --- Reading a document, smart memory ---

TEST_F(SensorConnection, WhileADocumentIsReadTheSensorGetsNoColumnsAndItsMemoryIsReadAfterwards)
{
    struct Case
    {
        const char* what;
        bool reading;
        bool connected;
        int memoryReads;
        bool columns;
    };
    // The first two rows differ in the reading flag and show that it holds back the columns but
    // not the memory read. The last one has no device, so there is no memory to read, yet it gets
    // its columns.
    const Case cases[] = {{"document read", true, true, 1, false},
                          {"live", false, true, 1, true},
                          {"no device", false, false, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedSource* source = AddSource();
        if (c.connected)
            source->Connect();
        C().SetReadingDocument(c.reading);
        // Cleared so that an entry found afterwards comes from the connection below.
        C().mColumnsCalls.clear();
        EXPECT_TRUE(Connect(source, 1, L"LGT", 14));
        C().SetReadingDocument(false);
        const ZIVASensor* sensor = SensorOn(source, 1);
        ASSERT_NE(nullptr, sensor);
        EXPECT_EQ(c.memoryReads, source->mMemoryReads);
        EXPECT_EQ(c.columns, !C().mColumnsCalls.empty());
        // A first column ID of 0 means that the sensor has no column.
        EXPECT_EQ(c.columns, sensor->GetPrimaryColumnID() != 0);
        EXPECT_EQ(14, sensor->GetIDValue());
    }
}

// Take-over asserted that the old sensor had a first column; one connected
// while a document was read has none.
TEST_F(SensorConnection, TakingOverFromASensorWithoutColumnsTakesNothing)
{
    ScriptedSource* source = AddSource();
    C().SetReadingDocument(true);
    ASSERT_TRUE(Connect(source, 1, L"TMP", 10));
    C().SetReadingDocument(false);
    // Confirms the starting point: if the first sensor had a column, the take-over below would be
    // an ordinary one and would prove nothing.
    ASSERT_EQ(0, SensorOn(source, 1)->GetPrimaryColumnID());

    EXPECT_TRUE(Connect(source, 1, L"VP5", 12, true));
    const ZIVASensor* sensor = SensorOn(source, 1);
    ASSERT_NE(nullptr, sensor);
    EXPECT_EQ(L"VP5", sensor->GetIDName());
    ASSERT_NE(0, sensor->GetPrimaryColumnID());
    // The column carries the units of the new sensor, as one made for it would.
    EXPECT_EQ(sensor->GetCalibrationPrettyUnits(), Column(sensor->GetPrimaryColumnID())->GetUnits());
    ASSERT_FALSE(C().mColumnsCalls.empty());
    // A take-over was asked for, but with nothing to take it is passed on to the column step as
    // false.
    EXPECT_FALSE(C().mColumnsCalls.back().takeOverColumns);
}

TEST_F(SensorConnection, ATakeOverKeepsTheOldFirstColumnWithItsRunAndMakesOrDeletesNoColumn)
{
    ScriptedSource* source = AddSource();
    ASSERT_TRUE(Connect(source, 1, L"TMP", 10));
    const int firstID = SensorOn(source, 1)->GetPrimaryColumnID();
    // One value is enough to tell a column that was kept from an empty new one; the cell is
    // counted again after the take-over.
    Column(firstID)->AppendValue(21.5);
    const std::vector<int> columns = ColumnIDs();

    // Another temperature sensor in the same units.
    EXPECT_TRUE(Connect(source, 1, L"USB_TMP", 16, true));
    const ZIVASensor* sensor = SensorOn(source, 1);
    ASSERT_EQ(L"USB_TMP", sensor->GetIDName());
    EXPECT_EQ(firstID, sensor->GetPrimaryColumnID());
    // Equal lists mean that no column was added, deleted or moved.
    EXPECT_EQ(columns, ColumnIDs());
    EXPECT_EQ(L"Temperature", Column(firstID)->GetName());
    EXPECT_EQ(1u, Column(firstID)->GetNumCells());
    EXPECT_TRUE(C().mRemovals.back().second) << "the same family";
    EXPECT_TRUE(C().mColumnsCalls.back().takeOverColumns);
}

// --- What follows the sensor ---

TEST_F(SensorConnection, TheGPSSensorsGiveTheirFirstColumnsTheirGeographicRoles)
{
    struct Case
    {
        std::wstring idName;
        int type;
        int role;
    };
    // The roles run from 1 to 5 for the GPS sensors. The temperature sensor is the counter-example
    // and has to stay at 0, the value for no role.
    const Case cases[] = {{L"GPS_LAT", 39, 1},   {L"GPS_LONG", 39, 2},     {L"GPS_ALT", 39, 3},
                          {L"GPS_SPEED", 39, 4}, {L"GPS_DIRECTION", 39, 5}, {L"TMP", 32, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.idName.begin(), c.idName.end()));
        ScriptedSource* source = AddSource(c.type);
        ASSERT_TRUE(Connect(source, 1, c.idName, 0));
        const GColumn* first = Column(SensorOn(source, 1)->GetPrimaryColumnID());
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(c.role, first->GetGeoRole());
        // The column also has to name the source it gets its data from.
        EXPECT_EQ(source->GetID(), first->GetDataSourceID());
    }
}

TEST_F(SensorConnection, TheCollectionSettingsFollowTheSensor)
{
    struct Case
    {
        const char* what;
        std::wstring idName;
        int type;
        bool sampleAtZeroBefore;
        bool sampleAtZero;
        bool averaging;
        // Oversampling before: the sensor leaves it as the user set it.
        bool oversampling;
    };
    // RM does not sample at time zero, yet on a Tarvik it is set after all.
    // RM and analog sensors are those the catalogue marks for oversampling.
    const Case cases[] = {{"RM on a Tarvik", L"RM", 32, false, true, false, false},
                          {"RM on a Solvanta", L"RM", 43, true, false, false, true},
                          {"RM on a Solvanta Mini", L"RM", 44, true, false, false, false},
                          {"a photogate", L"QPG", 32, true, true, false, true},
                          {"an analog sensor", L"TMP", 32, true, true, true, false},
                          {"an analog sensor, oversampling on", L"TMP", 32, true, true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The settings are written anew for each row, because connecting changes them and the
        // record is shared by all rows.
        Record().SetSampleAtZero(c.sampleAtZeroBefore);
        // Both averages start switched on, so a false afterwards shows that the sensor turned them
        // off, and a true that it left or set them on.
        Record().SetEWEAverageData(true);
        Record().SetSEAverageData(true);
        Record().SetOversampling(c.oversampling);
        ScriptedSource* source = AddSource(c.type);
        ASSERT_TRUE(Connect(source, 1, c.idName, 0));
        EXPECT_EQ(c.sampleAtZero, Record().GetSampleAtZero());
        EXPECT_EQ(c.averaging, Record().GetEWEAverageData());
        EXPECT_EQ(c.averaging, Record().GetSEAverageData());
        EXPECT_EQ(c.oversampling, Record().GetOversampling());
    }
}

TEST_F(SensorConnection, ASensorWithAZeroButtonShowsItAndArrivingDataMarksTheRunStale)
{
    ScriptedSource* source = AddSource();
    ASSERT_TRUE(Connect(source, 1, L"TMP", 10));
    // The first sensor goes onto a channel while there are no data yet, and that does not count as
    // a change.
    EXPECT_FALSE(C().HasSensorChanged());
    // With this value the run has data, so the next sensor connected makes it stale.
    Column(SensorOn(source, 1)->GetPrimaryColumnID())->AppendValue(20.0);
    ASSERT_TRUE(Connect(source, 2, L"FRC", 20));
    EXPECT_TRUE(C().HasSensorChanged());
    EXPECT_TRUE(Document().GetShowZeroOnToolbar());
}

TEST_F(SensorConnection, ConnectingLeavesTheDocumentsModifiedFlagAsItWas)
{
    // Both starting values are needed: a connection that set or cleared the flag outright would
    // still pass with one of them.
    for (const bool modified : {false, true})
    {
        SCOPED_TRACE(modified);
        ScriptedSource* source = AddSource();
        // Set after the source was added, so that only the two connections can alter it.
        Document().SetModified(modified);
        ASSERT_TRUE(Connect(source, 1, L"MD", 2));
        EXPECT_EQ(modified, Document().IsModified());
        // The channel is occupied by now, so this covers replacing a sensor, where the call before
        // covered an empty channel.
        ASSERT_TRUE(Connect(source, 1, L"TMP", 10));
        EXPECT_EQ(modified, Document().IsModified());
    }
}

TEST_F(SensorConnection, TheRequestRecordConnectsLikeItsFourValues)
{
    ScriptedSource* source = AddSource();
    SConnectSensorRequest request;
    request.sourceID = source->GetID();
    request.channel = 2;
    request.sensorIDName = L"TMP";
    request.autoIDValue = 10;
    // Taking over is not part of the record and is passed beside it.
    EXPECT_TRUE(C().ConnectSensorToChannel(request, false));
    ASSERT_NE(nullptr, SensorOn(source, 2));
    EXPECT_EQ(L"TMP", SensorOn(source, 2)->GetIDName());
    // The call with the record must count as one change of the set-up and not be counted again
    // where it passes its values on.
    EXPECT_EQ(1, C().mSetupChanges);
}
