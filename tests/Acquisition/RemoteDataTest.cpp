// Remotely logged data: the column descriptions a device stores, finding
// and retrieving logged runs, whether the devices keep them, and turning
// the runs into data sets or documents.
#include "DeviceRoadFixture.h"

#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GFileRef.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SRemoteDataDetectedDlgData.h"
#include "SRemoteRetrieveDlgData.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace
{
using namespace road;

std::string Sensor(const std::string& name, const std::string& elements)
{
    return "<Sensor ID_Name=\"" + name + "\" Type=\"Analog5V\" CHType=\"analog-in\">" + elements +
           "<TarvikSourceSupported>1</TarvikSourceSupported><CollectDefaults><ColumnName>" + name +
           "</ColumnName><DefaultColumnShortName>" + name +
           "</DefaultColumnShortName></CollectDefaults><CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"" +
           name + "_U\"><Calibration IDName=\"" + name +
           "_U\" UserName=\"Units\" Units=\"u\" PrettyUnits=\"u\" DecimalPlaces=\"2\"><Equation Type=\"1\" "
           "K0=\"2.0\" K1=\"0.5\"/><DisplayRange YMin=\"0\" YMax=\"10\"/></Calibration></CalibrationList></Sensor>\n";
}

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

class RemoteColumns : public DeviceRoad
{
protected:
    RemoteColumns()
    {
        const std::string sensors = Sensor("LOG", "") + Sensor("ZERO", "<ZeroAtCollection>1</ZeroAtCollection>") +
                                    Sensor("LOCAL", "<UserRemoteSupported>0</UserRemoteSupported>");
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n" +
                                   sensors + "</SensorMap>\n");
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        GMessenger::ClearPendingMessages();
    }
    ZIVASensor* Put(const ZIVASource* source, int channel, const std::wstring& name)
    {
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, name, 0, false)) << name;
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }
    GDataSet& Latest() { return *C().GetLatestDataSetPtr(); }
    GColumn* Column(int id) { return Latest().GetColumn(id); }
    static std::wstring Quoted(GColumn* column) { return L"\"" + column->GetQualifiedName() + L"\""; }
    static std::vector<std::wstring> Names(const std::vector<ZIVARemoteColumnInfo>& infos)
    {
        std::vector<std::wstring> names;
        for (const ZIVARemoteColumnInfo& info : infos)
            names.push_back(info.name);
        return names;
    }

    TestFolder mCatalogue;
};

// Time, the two logging sensors in channel order, then the calculated
// column of both; a sensor that cannot log and a column of the user's
// inputs stay out, a column of time and another calculated column stays in.
TEST_F(RemoteColumns, TimeSensorsAndRecomputableCalculatedColumnsAreDescribed)
{
    RoadSource* source = AddOnline(kBrightwing);
    ZIVASensor* second = Put(source, 2, L"LOG");
    ZIVASensor* first = Put(source, 1, L"LOG");
    Put(source, 3, L"LOCAL");
    GColumn* a = Column(first->GetPrimaryColumnID());
    GColumn* b = Column(second->GetPrimaryColumnID());
    GColumn* time = Column(Latest().GetTimeOrEWEColumnID());
    ASSERT_TRUE(a && b && time);
    GColumn* user = Latest().AddNewColumn(L"Typed", L"T", L"", false, true);
    GColumn* sum = Latest().AddNewNamedColumn(L"Sum", L"S", L"u", Quoted(a) + L"+" + Quoted(b));
    GColumn* fromUser = Latest().AddNewNamedColumn(L"FromUser", L"F", L"", Quoted(user) + L"*2");
    GColumn* fromTime = Latest().AddNewNamedColumn(L"Rate", L"R", L"", Quoted(sum) + L"/" + Quoted(time));
    ASSERT_TRUE(user && sum && fromUser && fromTime);

    const std::vector<ZIVARemoteColumnInfo> infos = source->GetRemoteColumnInformation();
    ASSERT_EQ((std::vector<std::wstring>{time->GetName(), a->GetName(), b->GetName(), L"Sum", L"Rate"}),
              Names(infos));
    EXPECT_TRUE(infos[3].calculatedColumn);
    EXPECT_EQ(Quoted(a) + L"+" + Quoted(b), infos[3].equation);
    EXPECT_FALSE(infos[1].calculatedColumn);
    EXPECT_EQ(L"u", infos[3].units);

    // The time column is the X column and not graphed; a sensor's the opposite.
    EXPECT_TRUE(infos[0].timeColumn);
    EXPECT_TRUE(infos[0].graphXColumn);
    EXPECT_FALSE(infos[0].graphThisColumn);
    EXPECT_FALSE(infos[1].timeColumn);
    EXPECT_FALSE(infos[1].graphXColumn);
    EXPECT_TRUE(infos[1].graphThisColumn);
}

// The wireless family sends the sensor's calibration along; the others
// keep the fields of a new record.
TEST_F(RemoteColumns, OnlyTheWirelessFamilyCarriesTheCalibration)
{
    for (const int type : {kBrightwing, kTarvik})
    {
        RoadSource* source = AddOnline(type);
        Put(source, 1, L"LOG");
        const std::vector<ZIVARemoteColumnInfo> infos = source->GetRemoteColumnInformation();
        ASSERT_EQ(2u, infos.size()) << type;
        const ZIVARemoteColumnInfo& info = infos[1];
        const ZIVARemoteColumnInfo fresh;
        if (type == kBrightwing)
        {
            EXPECT_EQ(1, info.calibrationKind);
            EXPECT_DOUBLE_EQ(2.0, info.intercept);
            EXPECT_DOUBLE_EQ(0.5, info.slope);
        }
        else
        {
            EXPECT_EQ(fresh.calibrationKind, info.calibrationKind);
            EXPECT_EQ(fresh.intercept, info.intercept);
            EXPECT_EQ(fresh.slope, info.slope);
        }
        EXPECT_EQ(0.0, info.extraNumber1) << type;
        EXPECT_EQ(0.0, info.extraNumber2) << type;
        C().RemoveAllSensorsOfSource(source->GetID());
    }
}

// A zeroing sensor starts at zero; as the trigger sensor it is zeroed at
// time zero to the trigger value.
TEST_F(RemoteColumns, AZeroingTriggerSensorIsZeroedAtTimeZeroToTheTriggerValue)
{
    RoadSource* source = AddOnline(kTarvik);
    ZIVASensor* sensor = Put(source, 1, L"ZERO");
    C().GetTriggerPtr()->SetTriggerValue(0.25);
    for (const bool trigger : {true, false})
    {
        sensor->SetTrigger(trigger);
        const std::vector<ZIVARemoteColumnInfo> infos = source->GetRemoteColumnInformation();
        ASSERT_EQ(2u, infos.size());
        EXPECT_TRUE(infos[1].startAtZero);
        EXPECT_EQ(trigger, infos[1].zeroAtTimeZero);
        EXPECT_DOUBLE_EQ(trigger ? 0.25 : 0.0, infos[1].zeroPointValue);
        EXPECT_FALSE(infos[0].startAtZero);
    }
}

// A logging sensor without a column is left out rather than described by
// whatever column 0 would name.
TEST_F(RemoteColumns, ASensorWithoutAColumnIsLeftOut)
{
    RoadSource* source = AddOnline(kTarvik);
    ZIVASensor* sensor = Put(source, 1, L"LOG");
    sensor->SetColumnMatches({});
    const std::vector<ZIVARemoteColumnInfo> infos = source->GetRemoteColumnInformation();
    ASSERT_EQ(1u, infos.size());
    EXPECT_TRUE(infos[0].timeColumn);
}

// --- Finding and retrieving ---

ZIVARemoteColumnInfo Info(const std::wstring& name, bool time = false)
{
    ZIVARemoteColumnInfo info;
    info.name = name;
    info.shortName = name.substr(0, 1);
    info.timeColumn = time;
    info.graphXColumn = time;
    info.graphThisColumn = !time;
    if (time)
        info.units = L"s";
    return info;
}

ZIVARemoteDataInfo LoggedRun(std::vector<double> times, std::vector<double> values)
{
    ZIVARemoteDataInfo run;
    run.columns = {Info(L"Time", true), Info(L"Value")};
    run.values = {std::move(times), std::move(values)};
    run.description = L"logged";
    return run;
}

class Retrieval : public DeviceRoad
{
protected:
    RoadSource* Logging(int type)
    {
        RoadSource* source = AddSource(type);
        source->mLogged = true;
        source->mRuns = {LoggedRun({0, 1}, {5, 6})};
        source->GoOnline(GPortRef::kUSB, GDeviceIDs::GetMakerUSBVendorID(), L"port-" + std::to_wstring(source->GetID()));
        return source;
    }
    std::vector<std::string> Events(const RoadSource* source) { return source->mEvents; }

    SRemoteDataDetectedDlgData mAsked;
    SRemoteRetrieveDlgData mChoices;
    int mDetectedChoice = 0;
    bool mRetrieveOK = true;
    bool mMakeAvailable = false;
    int mImportChoice = 0;
    std::vector<std::wstring> mDisconnectTexts;
    ScopedDialogDouble<void, SRemoteDataDetectedDlgData*> mDetected{&GDialogs::DoRemoteDataDetectedDlg,
                                                                    [this](SRemoteDataDetectedDlgData* data)
                                                                    {
                                                                        mAsked = *data;
                                                                        data->answer = mDetectedChoice;
                                                                    }};
    ScopedDialogDouble<bool, SRemoteRetrieveDlgData*> mRetrieve{&GDialogs::DoRemoteRetrieveDlg,
                                                                [this](SRemoteRetrieveDlgData* data)
                                                                {
                                                                    mChoices = *data;
                                                                    data->makeAvailable = mMakeAvailable;
                                                                    data->destination = mImportChoice;
                                                                    data->disableSensors = true;
                                                                    return mRetrieveOK;
                                                                }};
    ScopedDialogDouble<bool, ZIVASource*, const std::wstring&> mDisconnect{
        &GDialogs::DoWaitForDisconnectDlg, [this](ZIVASource*, const std::wstring& text)
        {
            mDisconnectTexts.push_back(text);
            return true;
        }};
};

// Cancel keeps the Tarvik's data on it: protected, the please-disconnect box,
// false, and only 315 posted.
TEST_F(Retrieval, CancelProtectsTheDataOfANamedTarvik)
{
    RoadSource* tarvik = Logging(kTarvik);
    mDetectedChoice = 2;
    bool retrieved = true;
    EXPECT_FALSE(C().CheckAndRetrieveRemoteData(0, &retrieved));
    EXPECT_FALSE(retrieved);
    EXPECT_EQ(1, mDetected.Calls());
    EXPECT_TRUE(mAsked.allowCancel);
    EXPECT_NE(std::wstring::npos, mAsked.description.find(GStdObject::GetStdTypeName(kTarvik)));
    EXPECT_EQ(0, mRetrieve.Calls());
    EXPECT_EQ((std::vector<std::string>{"protect"}), Events(tarvik));
    EXPECT_EQ((std::vector<std::wstring>{Text(L"ZUZI_DEVICE_IS_STILL_ONLINE_PROTECT_REMOTE_DATA")}),
              mDisconnectTexts);
    EXPECT_EQ((std::vector<int>{315}), Pending());
    // Offered once: a second check asks nothing.
    GMessenger::ClearPendingMessages();
    EXPECT_TRUE(C().CheckAndRetrieveRemoteData(0, nullptr));
    EXPECT_EQ(1, mDetected.Calls());
    EXPECT_TRUE(Pending().empty());
}

// No erases what the Tarvik and the motion detector logged, and nothing
// else's.
TEST_F(Retrieval, NoClearsTheDataOfTheSourcesThatDoNotKeepIt)
{
    RoadSource* tarvik = Logging(kTarvik);
    RoadSource* tyndrel = Logging(kTyndrel);
    RoadSource* solvanta = Logging(kSolvanta);
    mDetectedChoice = 1;
    EXPECT_TRUE(C().CheckAndRetrieveRemoteData(0, nullptr));
    EXPECT_EQ((std::vector<std::string>{"clear"}), Events(tarvik));
    EXPECT_EQ((std::vector<std::string>{"clear"}), Events(tyndrel));
    EXPECT_TRUE(Events(solvanta).empty());
    EXPECT_TRUE(mDisconnectTexts.empty());
    EXPECT_EQ((std::vector<int>{315}), Pending());
}

// From a device menu: no first question, the offered mark ignored, the
// retrieve question still asked; device arrivals wait until 315 arrives.
TEST_F(Retrieval, ARetrievalForOneSourceAsksOnlyWhereTheDataGoes)
{
    RoadSource* tarvik = Logging(kTarvik);
    tarvik->SetRemoteDataOffered(true);
    C().Message(315, nullptr);
    ASSERT_TRUE(C().AreDeviceNotificationsAccepted());
    bool retrieved = false;
    EXPECT_TRUE(C().CheckAndRetrieveRemoteData(tarvik->GetID(), &retrieved));
    EXPECT_TRUE(retrieved);
    EXPECT_EQ(0, mDetected.Calls());
    EXPECT_EQ(1, mRetrieve.Calls());
    EXPECT_EQ((std::vector<std::string>{"retrieve", "clear"}), Events(tarvik));
    EXPECT_EQ((std::vector<int>{286, 315}), Pending());

    // Device arrivals are held from the confirmation until 315 is delivered.
    EXPECT_FALSE(C().AreDeviceNotificationsAccepted());
    EXPECT_EQ(1u, C().GetRemoteDataList().size());
    GMessenger::DeliverAllPendingMessages();
    EXPECT_TRUE(C().AreDeviceNotificationsAccepted());
}

// Only kind-1 sources: no text and no Cancel; the handheld's data is erased
// after retrieval unless it is to stay available.
TEST_F(Retrieval, AHandheldIsClearedAfterRetrievalUnlessItsDataStaysAvailable)
{
    for (const bool available : {false, true})
    {
        RoadSource* solvanta = Logging(kSolvanta);
        mMakeAvailable = available;
        // Data left on a device while nothing went into a saved file: false.
        EXPECT_EQ(!available, C().CheckAndRetrieveRemoteData(0, nullptr));
        EXPECT_TRUE(mAsked.description.empty());
        EXPECT_FALSE(mAsked.allowCancel);
        EXPECT_FALSE(mChoices.makeAvailableLabel.empty());
        const std::vector<std::string> expected =
            available ? std::vector<std::string>{"retrieve"} : std::vector<std::string>{"retrieve", "clear"};
        EXPECT_EQ(expected, Events(solvanta))
            << available;
        C().DestroyDUDSource(solvanta->GetID(), false);
        GMessenger::ClearPendingMessages();
    }
}

// A read that failed (a message) or brought a damaged run keeps the
// device's data: only what arrived whole is erased. The damaged run is left
// out and the good ones still go to the document.
TEST_F(Retrieval, OnlyASourceWhoseRunsArrivedWholeIsCleared)
{
    ScopedMessageBoxLog boxes;
    TraceCapture traces;
    RoadSource* whole = Logging(kTarvik);
    RoadSource* failed = Logging(kTyndrel);
    failed->mMessage = L"The device stopped answering.";
    RoadSource* damaged = Logging(kTarvik);
    ZIVARemoteDataInfo extraVector = LoggedRun({0, 1}, {1, 2});
    extraVector.values.push_back({3, 4});
    ZIVARemoteDataInfo missingVector = LoggedRun({0, 1}, {1, 2});
    missingVector.values.pop_back();
    damaged->mRuns = {LoggedRun({0, 1}, {7, 8}), extraVector, missingVector};
    RoadSource* handheld = Logging(kSolvanta);
    handheld->mRuns = {missingVector};

    EXPECT_TRUE(C().CheckAndRetrieveRemoteData(0, nullptr));
    EXPECT_EQ((std::vector<std::string>{"retrieve", "clear"}), Events(whole));
    EXPECT_EQ((std::vector<std::string>{"retrieve", "protect"}), Events(failed));
    EXPECT_EQ((std::vector<std::string>{"retrieve", "protect"}), Events(damaged));
    EXPECT_EQ((std::vector<std::string>{"retrieve"}), Events(handheld));
    EXPECT_EQ(2u, mDisconnectTexts.size());
    EXPECT_EQ((std::vector<std::wstring>{L"The device stopped answering."}), boxes.Texts());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"do not fit"));
    // The whole run of each source, the good one of the damaged source.
    ASSERT_EQ(3u, C().GetRemoteDataList().size());
    EXPECT_EQ((std::vector<int>{286, 315}), Pending());
    GMessenger::DeliverAllPendingMessages();
    EXPECT_TRUE(C().GetRemoteDataList().empty());
}

// Nothing read and nothing said: the no-data box; no follow-up but 315.
TEST_F(Retrieval, NothingRetrievedShowsTheNoDataBox)
{
    ScopedMessageBoxLog boxes;
    RoadSource* tarvik = Logging(kTarvik);
    tarvik->mRuns.clear();
    EXPECT_TRUE(C().CheckAndRetrieveRemoteData(tarvik->GetID(), nullptr));
    EXPECT_EQ((std::vector<std::wstring>{Text(L"ZUZI_NO_ACTIVE_DATA")}), boxes.Texts());
    EXPECT_EQ((std::vector<std::string>{"retrieve", "protect"}), Events(tarvik));
    EXPECT_EQ((std::vector<int>{315}), Pending());
}

// The choice to open the data's own document without any document posts
// 286, so the runs are not dropped; with a document 288 carries it.
TEST_F(Retrieval, OpeningTheOwnDocumentWithoutOneUsesTheRuns)
{
    RoadSource* tarvik = Logging(kTarvik);
    mImportChoice = 2;
    C().CheckAndRetrieveRemoteData(tarvik->GetID(), nullptr);
    EXPECT_EQ((std::vector<int>{286, 315}), Pending());
    GMessenger::ClearPendingMessages();

    tarvik->mRuns.front().documentFile = GFileRef(TemporaryFolder() + L"run.tvrk", 0);
    C().CheckAndRetrieveRemoteData(tarvik->GetID(), nullptr);
    ASSERT_EQ((std::vector<int>{288, 315}), Pending());
    EXPECT_EQ(TemporaryFolder() + L"run.tvrk",
              static_cast<GFileRef*>(GMessenger::sPendingMessages.front().data)->GetPath());
}

// --- Using the retrieved runs ---

class Import : public Retrieval
{
protected:
    // Retrieves the runs from a Tarvik, then lets the follow-up run.
    void RetrieveAndUse(std::vector<ZIVARemoteDataInfo> runs)
    {
        RoadSource* tarvik = Logging(kTarvik);
        tarvik->mRuns = std::move(runs);
        C().CheckAndRetrieveRemoteData(tarvik->GetID(), nullptr);
        GMessenger::DeliverAllPendingMessages();
    }
    GDataWorld& World() { return *Brain().GetDataWorld(); }
    std::vector<double> Values(const std::wstring& dataSet, std::size_t column)
    {
        std::vector<double> values;
        GDataSet* set = World().GetDataSet(dataSet);
        if (!set || column >= set->GetColumnIDs(true).size())
            return values;
        GColumn* found = set->GetColumn(set->GetColumnIDs(true)[column]);
        for (std::uint32_t row = 0; row < found->GetNumRowsWithData(); ++row)
            values.push_back(found->GetValueAt(row));
        return values;
    }
    GColumn* ColumnOf(const std::wstring& dataSet, std::size_t column)
    {
        GDataSet* set = World().GetDataSet(dataSet);
        return set ? set->GetColumn(set->GetColumnIDs(true).at(column)) : nullptr;
    }
    // A native document with one data set of two columns, written where the
    // families put delivered documents (or elsewhere), its data set then
    // removed from the open document.
    std::wstring WriteDeliveredDocument(const std::wstring& path)
    {
        GDataSet* set = World().CreateDataSet(L"Delivered");
        GColumn* time = set->AddNewColumn(L"Seconds", L"s", L"s", false, true);
        GColumn* value = set->AddNewColumn(L"Height", L"h", L"m", false, true);
        time->ReplaceData({0, 1, 2}, 0, 2);
        value->ReplaceData({4, 5, 6}, 0, 2);
        const GFileRef file(path, 0);
        EXPECT_TRUE(Document().DoSaveCurrentFile(0, false, &file, L"", false, false));
        World().DeleteDataSet(L"Delivered", false);
        return path;
    }
    std::wstring Remote() { return Text(L"ZUZI_TARVIK_REMOTE"); }
};

// A run of vectors and one the device delivered as a document: both become
// data sets named after remote data, the document is deleted, and 85 lists
// the columns built from vectors only.
TEST_F(Import, VectorRunsAndDeliveredDocumentsBecomeRemoteDataSets)
{
    const std::wstring path = WriteDeliveredDocument(GUtils::OSGetApplicationTemporaryFolder() + L"delivered.tvrk");
    ZIVARemoteDataInfo delivered;
    delivered.documentFile = GFileRef(path, 0);
    RetrieveAndUse({LoggedRun({0, 1, 2}, {5, 6, 7}), delivered});

    GDataSet* first = World().GetDataSet(Remote());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ((std::vector<double>{5, 6, 7}), Values(Remote(), 1));
    EXPECT_NE(std::wstring::npos, first->GetComments().find(L"logged"));
    // The delivered document's data set came in under the same base name.
    EXPECT_EQ(nullptr, World().GetDataSet(L"Delivered"));
    bool imported = false;
    for (const int id : World().GetDataSetIDsWithBaseName(Remote()))
        if (GDataSet* set = World().GetDataSet(id); set && set != first && set->GetColumnByName(L"Height"))
            imported = true;
    EXPECT_TRUE(imported);
    EXPECT_FALSE(GFileRef(path, 0).OSExists());
    // The import tells of its own columns; the controller's list, last,
    // holds only those it built.
    ASSERT_FALSE(mRoadBrain.mNewColumnLists.empty());
    EXPECT_EQ(first->GetColumnIDs(true), mRoadBrain.mNewColumnLists.back());
    // One graph request: the vector run's value against its time, and the
    // document's columns.
    ASSERT_EQ(1u, mRoadBrain.mGraphRequests.size());
    const auto& pairs = mRoadBrain.mGraphRequests.front().first;
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(std::make_pair(first->GetColumnIDs(true)[0], first->GetColumnIDs(true)[1]), pairs.front());
    EXPECT_TRUE(mRoadBrain.mGraphRequests.front().second);
    EXPECT_TRUE(C().GetRemoteDataList().empty());
    EXPECT_TRUE(Document().IsModified());
}

// A time column in minutes gets its seconds divided by 60; a start time makes
// it a time-of-day column, and without one it keeps its data type.
TEST_F(Import, TimeColumnsTakeTheirUnitsAndStartTime)
{
    const std::wstring minutes = GTimeUtils::GetTimeUnitString(2, true, false);
    for (const std::uint32_t start : {0u, 1600000000u})
    {
        ZIVARemoteDataInfo run = LoggedRun({0, 60, 120}, {1, 2, 3});
        run.columns[0].units = minutes;
        run.startTime = start;
        RetrieveAndUse({run});
        const std::wstring name = World().GetDataSetIDsWithBaseName(Remote()).size() == 1
                                      ? Remote()
                                      : Remote() + L" 2";
        EXPECT_EQ((std::vector<double>{0, 1, 2}), Values(name, 0)) << start;
        GColumn* time = ColumnOf(name, 0);
        ASSERT_NE(nullptr, time);
        EXPECT_EQ(start == 0 ? 0 : 2, time->GetDataType()) << start;
        if (start != 0)
        {
            EXPECT_EQ(static_cast<std::int64_t>(start), time->GetStartTime());
        }
    }
}

// The values of a sensor column: linear calibration, then the shift to zero
// at the first row or at the row where time is zero.
TEST_F(Import, SensorValuesAreCalibratedAndZeroed)
{
    const struct
    {
        const char* label;
        std::vector<double> times;
        std::vector<double> values;
        int kind;
        bool startAtZero;
        bool zeroAtTimeZero;
        bool withTime;
        std::vector<double> expected;
    } cases[] = {
        {"linear", {0, 1}, {1, 2}, 1, false, false, true, {3, 5}},
        {"start at zero", {0, 1, 2}, {5, 6, 7}, 0, true, false, true, {0, 1, 2}},
        {"zero at time zero", {-1, 0, 1}, {5, 6, 7}, 0, true, true, true, {-0.75, 0.25, 1.25}},
        {"zero at time zero without time", {}, {5, 6, 7}, 0, true, true, false, {0.25, 1.25, 2.25}},
        {"start at zero, no values", {0}, {}, 0, true, false, true, {}},
    };
    for (const auto& c : cases)
    {
        ZIVARemoteDataInfo run = LoggedRun(c.times, c.values);
        ZIVARemoteColumnInfo& value = run.columns[1];
        value.calibrationKind = c.kind;
        value.slope = 2.0;
        value.intercept = 1.0;
        value.startAtZero = c.startAtZero;
        value.zeroAtTimeZero = c.zeroAtTimeZero;
        value.zeroPointValue = 0.25;
        if (!c.withTime)
        {
            run.columns.erase(run.columns.begin());
            run.values.erase(run.values.begin());
        }
        RetrieveAndUse({run});
        const std::wstring name = Remote();
        EXPECT_EQ(c.expected, Values(name, c.withTime ? 1 : 0)) << c.label;
        World().DeleteDataSet(name, false);
    }
}

// Without permission to make graphs the columns are still handed over.
TEST_F(Import, GraphCreationCanBeForbidden)
{
    SetSetting("ZUZI_REMOTE_ALLOW_GRAPH_CREATION", "0");
    RetrieveAndUse({LoggedRun({0, 1}, {5, 6})});
    ASSERT_EQ(1u, mRoadBrain.mGraphRequests.size());
    EXPECT_FALSE(mRoadBrain.mGraphRequests.front().second);
    EXPECT_EQ(1u, mRoadBrain.mGraphRequests.front().first.size());
}

// A device names the document it delivers: only a file of the program's
// own temporary folder is opened or imported, and deleted.
TEST_F(Import, OnlyDocumentsOfTheTemporaryFolderAreOpenedOrDeleted)
{
    TraceCapture traces;
    TestFolder elsewhere;
    const std::wstring inside = GUtils::OSGetApplicationTemporaryFolder();
    const struct
    {
        std::wstring path;
        bool opened;
    } cases[] = {
        {elsewhere.Wide("user.tvrk"), false},
        {inside + L"../escape.tvrk", false},
        {inside + L"sub/../../climb.tvrk", false},
        {inside + L"delivered.tvrk", true},
    };
    for (const auto& c : cases)
    {
        std::filesystem::create_directories(std::filesystem::path(c.path).lexically_normal().parent_path());
        WriteDeliveredDocument(std::filesystem::path(c.path).lexically_normal().wstring());
        const GFileRef named(c.path, 0);
        EXPECT_EQ(c.opened, ZIVABrain::IsPrivateTemporaryFile(named)) << named.GetPath();

        // 288: the document replaces the open one only from the folder.
        Document().SetModified(false);
        GFileRef* file = new GFileRef(c.path, 0);
        C().Message(288, file);
        delete file;
        EXPECT_EQ(!c.opened, GFileRef(std::filesystem::path(c.path).lexically_normal().wstring(), 0).OSExists())
            << named.GetPath();
        EXPECT_EQ(c.opened, World().GetDataSet(L"Delivered") != nullptr) << named.GetPath();
        if (c.opened)
            EXPECT_TRUE(Document().GetFileRef().GetPath().empty());
        else
            EXPECT_NE(std::wstring::npos, traces.Text().find(L"outside the temporary folder"));
    }
}

TEST(RemoteVersion, OnlyVersionOnePointOneIsValid)
{
    const struct
    {
        double version;
        bool valid;
        const wchar_t* trace;
    } cases[] = {
        {1.1, true, L""},
        {1.0, false, L"1.0 Is too small"},
        {1.2, false, L"1.2 Is too large"},
        {std::numeric_limits<double>::quiet_NaN(), false, L"Version Is NAN!"},
        {std::numeric_limits<double>::infinity(), false, L"Version Is NAN!"},
        // A device may send any number: written out whole, never into a
        // buffer it overruns.
        {1e22, false, L"10000000000000000000000.0 Is too large"},
        {1e81, false, L" Is too large"},
        {-1e300, false, L" Is too small"},
        {std::numeric_limits<double>::max(), false, L" Is too large"},
    };
    for (const auto& c : cases)
    {
        TraceCapture traces;
        EXPECT_EQ(c.valid, ZIVABrain::IsRemoteVersionValid(c.version)) << c.version;
        if (c.valid)
            EXPECT_TRUE(traces.Text().empty());
        else
            EXPECT_NE(std::wstring::npos, traces.Text().find(c.trace)) << traces.Text();
    }
}
} // namespace
