// Helpers of the data-model tests: a double of the application brain that
// records what reaches it, a data world holding one data set (also with an
// acquisition controller double), an object that records the broadcasts it
// receives, and short ways to write cells.
#pragma once

#include "CAssertException.h"
#include "GApplicationBrain.h"
#include "GCell.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GUtils.h"
#include "SDataBrowserSelection.h"

#include "AssertionTesting.h"
#include "ControllerDouble.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// An equation that reads the columns, in order and each once per mention:
// their qualified names in quotes, added up.
inline std::wstring EquationReading(const std::vector<int>& columnIDs)
{
    std::wstring equation;
    for (int id : columnIDs)
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)))
            equation += (equation.empty() ? L"\"" : L"+\"") + column->GetQualifiedName() + L"\"";
    return equation;
}

// Cells by kind and state.
inline GCell Num(double value, std::int32_t state = GCell::kValid)
{
    return GCell(value, state, GCell::kNumber);
}
inline GCell Text(const std::wstring& text, std::int32_t state = GCell::kValid, double value = 0.0)
{
    return GCell(value, state, GCell::kText, text);
}
inline GCell Blank()
{
    return GCell(kNaN, GCell::kBlank, GCell::kText);
}

inline std::string Describe(const GCell& cell)
{
    std::ostringstream text;
    text << "{" << cell.value << ", state " << cell.state << ", kind " << cell.kind << ", \"";
    for (wchar_t c : cell.text)
        text << static_cast<char>(c);
    text << "\"}";
    return text.str();
}

inline std::string Describe(const std::vector<GCell>& cells)
{
    std::string text;
    for (const GCell& cell : cells)
        text += Describe(cell) + " ";
    return text;
}

inline bool SameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Puts cells into a column as they are, through the restoring store.
inline void Fill(GColumn& column, const std::vector<GCell>& cells)
{
    for (const GCell& cell : cells)
        column.AppendCell(cell);
}

// The application brain of the tests: records the messages sent to it (with
// the ID list of message 85) and the titles of the undo steps. mEvents keeps
// both in one order: each message as its number, each undo step as "undo";
// tests add their own entries (a dialog, a broadcast) with Note. Message 117
// hands out mBrowserSelection as the data browser's selection, and 118's
// selection is kept in mSelectionBack. It makes the temporary-object holder
// (and the other top-level objects it is told to); the tests make the data
// world and whatever else they need. Without a main-window model the
// model's messages (the data browser's among them) stop here, where the real
// brain would report the missing model as an internal error.
class TestAppBrain : public GApplicationBrain
{
public:
    explicit TestAppBrain(unsigned objects = TopLevelObjects::kTemporaryObjects)
        : GApplicationBrain(TopLevelObjects(objects))
    {
    }
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        Note(std::to_string(message));
        if (message == 85 && data)
            mNewObjectIDs = *static_cast<const std::vector<int>*>(data);
        if (message == 117 && data)
            *static_cast<SDataBrowserSelection*>(data) = mBrowserSelection;
        if (message == 118 && data)
            mSelectionBack = *static_cast<const SDataBrowserSelection*>(data);
        if (!GetMainWindow() && IsMainWindowMessage(message))
            return 0;
        return GApplicationBrain::Message(message, data);
    }
    void RecordComboUndo(const std::wstring& title, bool includeDataWorld, bool endEdits) override
    {
        mUndoTitles.push_back(title);
        Note("undo");
        EXPECT_TRUE(includeDataWorld);
        EXPECT_FALSE(endEdits);
    }
    void Note(const std::string& event) { mEvents.push_back(event); }
    void ClearRecords()
    {
        mMessages.clear();
        mNewObjectIDs.clear();
        mUndoTitles.clear();
        mEvents.clear();
        mSelectionBack = SDataBrowserSelection();
    }
    std::vector<int> mMessages;
    std::vector<int> mNewObjectIDs;
    std::vector<std::wstring> mUndoTitles;
    std::vector<std::string> mEvents;
    SDataBrowserSelection mBrowserSelection;
    SDataBrowserSelection mSelectionBack;

private:
    static bool IsMainWindowMessage(int message)
    {
        static const std::set<int> ids{117, 118, 120, 121, 172, 173, 174, 184, 185, 186, 577};
        return ids.count(message) != 0;
    }
};

// Records every message that reaches it, with its data.
class Listener : public GStdObject
{
public:
    Listener() : GStdObject(69, nullptr) {}
    int Message(int message, void* data) override
    {
        mReceived.emplace_back(message, data);
        if (message == 95 && data)
            mRangeColumnIDs.push_back(*static_cast<const int*>(data));
        if (message == 103 && data)
            mVisibilityIDs.push_back(*static_cast<const int*>(data));
        return 0;
    }
    std::vector<int> Messages() const
    {
        std::vector<int> ids;
        for (const auto& entry : mReceived)
            ids.push_back(entry.first);
        return ids;
    }
    void Clear()
    {
        mReceived.clear();
        mRangeColumnIDs.clear();
        mVisibilityIDs.clear();
    }
    std::vector<std::pair<int, void*>> mReceived;
    std::vector<int> mRangeColumnIDs;
    std::vector<int> mVisibilityIDs;
};

// An application brain with a data world (object 6) that holds one data set;
// columns made with NewColumn are children of that data set.
class DataWorldTest : public ::testing::Test
{
protected:
    DataWorldTest()
    {
        GFileIO::InitTagTypes();
        mWorld = new GDataWorld(&mBrain);
        mBrain.InsertObject(mWorld, 0, false);
        mDataSet = new GDataSet(mWorld);
        mDataSet->SetName(L"Run 1");
        mWorld->InsertObject(mDataSet, 0, false);
    }

    GColumn* NewColumn(const std::wstring& name)
    {
        auto* column = new GColumn(mDataSet);
        column->SetName(name, false);
        mDataSet->InsertObject(column, 0, false);
        return column;
    }

    // Makes the listener hear the column's broadcasts.
    void Listen(GColumn& column) { column.AddBroadcastTarget(mListener.GetID()); }

    TestAppBrain mBrain;
    GDataWorld* mWorld;
    GDataSet* mDataSet;
    Listener mListener;
};

// The same data world with an acquisition controller double that GetDUDBrain
// returns while the test runs.
class DataWorldWithControllerTest : public DataWorldTest
{
protected:
    TestDUDBrain mController;
    ScopedDUDBrain mControllerScope{&mController};
};
