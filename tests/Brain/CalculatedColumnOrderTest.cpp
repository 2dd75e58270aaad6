// Calculated columns that use one another, in chains, fans and diamonds: an
// edited cell, rows a collection adds, a message to every source and a
// document opened compute each column once, after the columns it uses, and
// leave the values that evaluating the equations in dependency order gives
// (computed here by hand). A ring, which a document may hold though the
// program makes none, is computed once around.
#include "DocumentFileFixture.h"

#include "DialogDoubles.h"
#include "GCalcColumnSource.h"
#include "GDialogs.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "SColumnRowRange.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Counts the announcements of changed data (94, and 95 with its rows) by column.
class Announcements : public GStdObject
{
public:
    Announcements() : GStdObject(69, nullptr) { ++mBroadcastCount; }
    int Message(int message, void* data) override
    {
        if (message == 94 && data)
            ++mWhole[static_cast<GStdObject*>(data)->GetID()];
        if (message == 95 && data)
            ++mRows[static_cast<const SColumnRowRange*>(data)->columnID];
        return 0;
    }
    std::map<int, int> mWhole;
    std::map<int, int> mRows;
};

// A column of the shape: its name and equation, and its value at a row from
// the values of the base column X and of the columns made before it.
struct SShapeColumn
{
    std::wstring name;
    std::wstring equation;
    std::function<double(double x, const std::map<std::wstring, double>& made)> value;
};

std::wstring Quoted(const std::wstring& name)
{
    return L"\"" + name + L"\"";
}

std::wstring C(int i)
{
    return L"C" + std::to_wstring(i);
}

// Each column the one made before it plus its number.
std::vector<SShapeColumn> Chain(int n)
{
    std::vector<SShapeColumn> columns;
    for (int i = 1; i <= n; ++i)
    {
        const std::wstring before = i == 1 ? L"X" : C(i - 1);
        columns.push_back({C(i), Quoted(before) + L"+" + std::to_wstring(i),
                           [before, i](double x, const std::map<std::wstring, double>& made)
                           { return (before == L"X" ? x : made.at(before)) + i; }});
    }
    return columns;
}

// Each column the sum of the two made before it.
std::vector<SShapeColumn> Fan(int n)
{
    std::vector<SShapeColumn> columns{
        {C(1), L"\"X\"*2", [](double x, const std::map<std::wstring, double>&) { return x * 2; }},
        {C(2), L"\"X\"+\"C1\"", [](double x, const std::map<std::wstring, double>& made) { return x + made.at(C(1)); }}};
    for (int i = 3; i <= n; ++i)
        columns.push_back({C(i), Quoted(C(i - 1)) + L"+" + Quoted(C(i - 2)),
                           [i](double, const std::map<std::wstring, double>& made)
                           { return made.at(C(i - 1)) + made.at(C(i - 2)); }});
    return columns;
}

// Diamonds one on another: two columns of the column below, and the next
// column of both.
std::vector<SShapeColumn> Diamonds(int n)
{
    std::vector<SShapeColumn> columns;
    std::wstring below = L"X";
    for (int k = 1; k <= n; ++k)
    {
        const std::wstring left = L"L" + std::to_wstring(k), right = L"R" + std::to_wstring(k),
                           top = L"T" + std::to_wstring(k);
        const auto of = [below](double x, const std::map<std::wstring, double>& made)
        { return below == L"X" ? x : made.at(below); };
        columns.push_back({left, Quoted(below) + L"*3", [of](double x, const auto& made) { return of(x, made) * 3; }});
        columns.push_back({right, Quoted(below) + L"-1", [of](double x, const auto& made) { return of(x, made) - 1; }});
        columns.push_back({top, Quoted(left) + L"-" + Quoted(right) + L"*2",
                           [left, right](double, const auto& made) { return made.at(left) - made.at(right) * 2; }});
        below = top;
    }
    return columns;
}

struct SShape
{
    const char* name;
    std::vector<SShapeColumn> columns;
};

std::vector<SShape> Shapes()
{
    return {{"chain", Chain(40)}, {"fan", Fan(14)}, {"diamonds", Diamonds(12)}};
}

class CalculatedColumnOrder : public DocumentFileFixture
{
protected:
    // The data set "Run" of the base column X with the rows, and the shape's
    // columns made in order, each computed as it is made.
    void Make(const SShape& shape, const std::vector<double>& rows)
    {
        GDataWorld* world = mBrain.GetDataWorld();
        mRun = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mRun->SetName(L"Run");
        GColumn* x = mRun->CreateColumn(L"X");
        ASSERT_NE(nullptr, x);
        for (double value : rows)
            x->AppendValue(value);
        for (const SShapeColumn& column : shape.columns)
            ASSERT_NE(nullptr, mRun->AddNewNamedColumn(column.name, column.name, L"", column.equation));
    }
    GColumn* Column(const std::wstring& name) const
    {
        GDataSet* run = mBrain.GetDataWorld()->GetDataSet(std::wstring(L"Run"));
        return run ? run->GetColumnByName(name) : nullptr;
    }
    // Every column of the shape announces its change once, as asked.
    void Listen()
    {
        mHeard = std::make_unique<Announcements>();
        for (const SShapeColumn& column : mShape->columns)
            Column(column.name)->AddBroadcastTarget(mHeard->GetID());
    }
    void ExpectEachComputedOnce(bool rows, const char* what)
    {
        for (const SShapeColumn& column : mShape->columns)
        {
            const int id = Column(column.name)->GetID();
            EXPECT_EQ(rows ? 0 : 1, mHeard->mWhole[id]) << what << " " << Narrow(column.name);
            EXPECT_EQ(rows ? 1 : 0, mHeard->mRows[id]) << what << " " << Narrow(column.name);
        }
    }
    // The values of every column, row by row from X's.
    void ExpectValues(const char* what)
    {
        GColumn* x = Column(L"X");
        ASSERT_NE(nullptr, x);
        for (std::uint32_t row = 0; row < x->GetNumCells(); ++row)
        {
            std::map<std::wstring, double> made;
            for (const SShapeColumn& column : mShape->columns)
            {
                made[column.name] = column.value(x->GetValueAt(row), made);
                GColumn* computed = Column(column.name);
                ASSERT_NE(nullptr, computed) << what;
                ASSERT_EQ(x->GetNumCells(), computed->GetNumCells()) << what << " " << Narrow(column.name);
                EXPECT_EQ(made[column.name], computed->GetValueAt(row))
                    << what << " " << Narrow(column.name) << " row " << row;
            }
        }
    }
    static std::string Narrow(const std::wstring& text) { return GTextUtils::ConvertWideToNarrow(text); }

    GDataSet* mRun = nullptr;
    const SShape* mShape = nullptr;
    std::unique_ptr<Announcements> mHeard;
};

TEST_F(CalculatedColumnOrder, AnEditedCellAndAddedRowsComputeEachColumnOnceAfterItsInputs)
{
    for (const SShape& shape : Shapes())
    {
        SCOPED_TRACE(shape.name);
        mShape = &shape;
        Make(shape, {1, 2, 3, 4});
        ExpectValues("made");

        // A cell typed into the table.
        Listen();
        GColumn* x = Column(L"X");
        x->SetCellFromText(2, L"7");
        x->Broadcast(94, x);
        ExpectEachComputedOnce(false, "edited");
        ExpectValues("edited");

        // A row of a collection.
        Listen();
        x->AppendValue(5);
        SColumnRowRange added{x->GetID(), 4, 4, true};
        x->Broadcast(95, &added);
        ExpectEachComputedOnce(true, "a row added");
        ExpectValues("a row added");

        // A message that recomputes every source (an undo's restore).
        Listen();
        x->SetValue(0, -2);
        GMessenger::SendMessage(150, nullptr);
        ExpectEachComputedOnce(false, "every source");
        ExpectValues("every source");
        mBrain.GetDataWorld()->DeleteAllDataSets();
        GMessenger::DeliverAllPendingMessages();
    }
}

TEST_F(CalculatedColumnOrder, AnOpenedDocumentComputesEachColumnOnce)
{
    SetSetting("ZUZI_FILE_USE_COMPRESSION", "0");
    for (const SShape& shape : Shapes())
    {
        SCOPED_TRACE(shape.name);
        mShape = &shape;
        Make(shape, {0.5, -1, 3});
        Document().SetFileRef(GFileRef(PathOf("Shape.tvrk"), 0));
        Document().SetFileName(L"Shape.tvrk");
        ASSERT_TRUE(Document().DoSaveCurrentFile(0, false, nullptr, L"", false, true));
        {
            ScopedDialogDouble no(&GDialogs::DoSaveChangesDlg, [](const std::wstring&) { return 1; });
            const GFileRef file(PathOf("Shape.tvrk"), 0);
            ASSERT_TRUE(Document().OpenFile(&file, false, L"", false));
        }
        // The columns read compute on the next heartbeat.
        Listen();
        GMessenger::DeliverAllPendingMessages();
        ExpectEachComputedOnce(false, "opened");
        ExpectValues("opened");
        mBrain.GetDataWorld()->DeleteAllDataSets();
        GMessenger::DeliverAllPendingMessages();
    }
}

TEST_F(CalculatedColumnOrder, ARingIsComputedOnceAround)
{
    const SShape ring{"ring", {{L"A", L"\"X\"+1", nullptr}, {L"B", L"\"A\"*2", nullptr}}};
    mShape = &ring;
    Make(ring, {1, 2});
    // A closes the ring: the dialog refuses it, a document may hold it.
    auto* a = dynamic_cast<GCalcColumnSource*>(Column(L"A")->GetDataSourcePtr());
    ASSERT_NE(nullptr, a);
    a->SetEquation(L"\"B\"+\"X\"");
    a->ParseEquation();
    Listen();
    GColumn* x = Column(L"X");
    x->SetValue(0, 10);
    x->Broadcast(94, x);
    ExpectEachComputedOnce(false, "edited");
    // A from the B of before (2 * (1 + 1)), then B from it.
    EXPECT_EQ(14.0, Column(L"A")->GetValueAt(0));
    EXPECT_EQ(28.0, Column(L"B")->GetValueAt(0));
}
} // namespace
