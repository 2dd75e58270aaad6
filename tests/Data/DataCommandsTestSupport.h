// Helpers of the tests of the data commands (new, delete, edit): a data world
// without data sets under the recording brain, with a source server and an
// acquisition controller double, a way to make data sets and columns, and the
// world's broadcasts noted among the brain's events.
#pragma once

#include "DataTestSupport.h"
#include "DialogDoubles.h"

#include "GSourceServer.h"
#include "GTextUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::wstring Str(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

using Events = std::vector<std::string>;

// Notes the broadcasts it hears among the brain's events, as "b" and the
// message number.
class BroadcastNoter : public GStdObject
{
public:
    explicit BroadcastNoter(TestAppBrain& brain) : GStdObject(69, nullptr), mBrain(brain) {}
    int Message(int message, void*) override
    {
        mBrain.Note("b" + std::to_string(message));
        return 0;
    }

private:
    TestAppBrain& mBrain;
};

class DataCommandsTest : public ::testing::Test
{
protected:
    // The brain makes the top-level objects named (TopLevelObjects).
    explicit DataCommandsTest(unsigned brainObjects = TopLevelObjects::kTemporaryObjects)
        : mBrain(brainObjects)
    {
        GFileIO::InitTagTypes();
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        mServer = new GSourceServer(&mBrain);
        mBrain.InsertObject(mServer, 0, false);
        mWorld->AddBroadcastTarget(mNoter.GetID());
    }

    GDataSet* AddSet(const std::wstring& name) { return mWorld->CreateDataSet(name); }

    static GColumn* AddColumn(GDataSet* dataSet, const std::wstring& name, int pointStyle = 0)
    {
        auto* column = new GColumn(dataSet);
        column->SetName(name, false);
        column->SetPointStyle(pointStyle);
        dataSet->InsertObject(column, 0, false);
        return column;
    }

    // The names of the data set's columns, in column order.
    static std::vector<std::wstring> ColumnNames(const GDataSet* dataSet)
    {
        return dataSet->GetColumnNames(false, false);
    }

    // A dialog double that notes "dialog" among the brain's events and
    // answers as told, after the action (when given) edited the record.
    template <class Record>
    std::function<bool(Record*)> Answer(bool ok, std::function<void(Record&)> edit = nullptr)
    {
        return [this, ok, edit](Record* record)
        {
            mBrain.Note("dialog");
            if (edit)
                edit(*record);
            return ok;
        };
    }

    TestAppBrain mBrain;
    GDataWorld* mWorld;
    GSourceServer* mServer;
    BroadcastNoter mNoter{mBrain};
    TestDUDBrain mController;
    ScopedDUDBrain mControllerScope{&mController};
};
