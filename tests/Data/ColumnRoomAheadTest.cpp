// Room ahead of a growing column: a cell store takes only room made for it
// as it is, keeps every cell doing so and gives spare room back; a column
// kept by GColumnRoomAhead never grows in the appends of a tick, across
// many rooms and mapped blocks, and loses no row when a room is outgrown,
// cannot be taken, or is still being made when the keeping ends.
#include "DataTestSupport.h"

#include "GCellVector.h"
#include "GColumn.h"
#include "GColumnRoomAhead.h"
#include "GLargeBlock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Row k's value in every column of these tests.
double ValueOf(std::size_t row)
{
    return static_cast<double>(row) * 0.5 - 3.0;
}

// The first row whose value is not ValueOf(row), or the row count.
std::size_t FirstWrongRow(const GColumn& column)
{
    for (std::uint32_t row = 0; row < column.GetNumCells(); ++row)
        if (column.GetValueAt(row) != ValueOf(row))
            return row;
    return column.GetNumCells();
}

std::vector<GCell> Model(std::size_t rows)
{
    std::vector<GCell> cells;
    for (std::size_t row = 0; row < rows; ++row)
        cells.push_back(row % 997 == 0 ? Text(L"t" + std::to_wstring(row)) : Num(ValueOf(row)));
    return cells;
}
} // namespace

TEST(ColumnRoomAhead, AStoreTakesOnlyRoomMadeForItAsItIs)
{
    struct Case
    {
        const char* name;
        std::size_t rows;
        std::size_t capacity;
    };
    // Mapped and heap stores, into mapped and heap rooms.
    const Case cases[] = {
        {"mapped", 300000, 700000},
        {"heap into mapped", 1000, 200000},
        {"heap", 100, 5000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<GCell> model = Model(c.rows);
        GCellVector cells;
        cells.SetCells(model);
        const std::size_t kept = cells.Capacity();

        GCellVector::Room outgrown(kept - 1, c.capacity);
        EXPECT_FALSE(cells.TakeRoom(outgrown));
        EXPECT_FALSE(outgrown.IsEmpty());
        {
            // Shared cells are not this store's alone to move.
            const GCellVector copy(cells);
            GCellVector::Room room(kept, c.capacity);
            EXPECT_FALSE(cells.TakeRoom(room));
            EXPECT_FALSE(room.IsEmpty());
            EXPECT_EQ(model, copy.GetCells());
        }
        GCellVector::Room none;
        EXPECT_FALSE(cells.TakeRoom(none));
        EXPECT_EQ(kept, cells.Capacity());
        EXPECT_EQ(model, cells.GetCells());

        GCellVector::Room room(kept, c.capacity);
        ASSERT_TRUE(cells.TakeRoom(room));
        EXPECT_TRUE(room.IsEmpty());
        EXPECT_EQ(c.capacity, cells.Capacity());
        EXPECT_EQ(model, cells.GetCells());
        // The new room is all usable and growing into it moves nothing.
        std::vector<GCell> grown = model;
        for (std::size_t row = c.rows; row < c.capacity; ++row)
        {
            cells.AppendNumber(ValueOf(row), GCell::kValid);
            grown.push_back(Num(ValueOf(row)));
        }
        EXPECT_EQ(c.capacity, cells.Capacity());
        EXPECT_EQ(grown, cells.GetCells());
        EXPECT_FALSE(cells.TakeRoom(outgrown));
    }

    // An empty store takes room made for no rows.
    GCellVector empty;
    GCellVector::Room room(0, 64);
    ASSERT_TRUE(empty.TakeRoom(room));
    EXPECT_EQ(64u, empty.Capacity());
    empty.Append(Text(L"first"));
    EXPECT_EQ(Text(L"first"), empty.GetCell(0));
}

// Spare room goes back where that unmaps whole pages; a store that would
// have to be copied to shrink keeps its room.
TEST(ColumnRoomAhead, SpareRoomIsGivenBackOnlyWhereNothingIsCopied)
{
    const std::vector<GCell> model = Model(300000);
    GCellVector cells;
    cells.SetCells(model);
    GCellVector::Room room(cells.Capacity(), 1000000);
    ASSERT_TRUE(cells.TakeRoom(room));
    cells.ReleaseSpareRoom();
    EXPECT_EQ(model.size(), cells.Capacity());
    EXPECT_EQ(model, cells.GetCells());
    cells.AppendNumber(1.0, GCell::kValid);
    EXPECT_EQ(model.size() + 1, cells.Size());

    GCellVector small;
    small.SetCells(Model(10));
    small.Reserve(50000);
    small.ReleaseSpareRoom();
    EXPECT_EQ(50000u, small.Capacity());
    {
        const GCellVector copy(cells);
        const std::size_t shared = cells.Capacity();
        cells.ReleaseSpareRoom();
        EXPECT_EQ(shared, cells.Capacity());
    }
}

// Ticks of rows into a column, each followed by the keeping, with the
// worker let finish before the next tick: once the column has taken its
// first room, no tick's appends grow it, and every row is there in order. Small steps make hundreds of rooms (the longest runs, where the
// room ahead stops growing); the real step makes mapped ones.
TEST(ColumnRoomAhead, NoTickGrowsAKeptColumnAndEveryRowStays)
{
    struct Case
    {
        const char* name;
        std::size_t step;
        std::size_t rows;
        std::size_t perTick;
    };
    const Case cases[] = {
        {"many small rooms", 64, 200000, 37},
        {"mapped rooms", GColumnRoomAhead::kStepRows, 900000, 3000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GColumn column(nullptr);
        GColumnRoomAhead keeper(c.step);
        std::size_t rooms = 0;
        std::size_t grownInTicks = 0;
        while (column.GetNumCells() < c.rows)
        {
            const std::size_t before = column.GetCellCapacity();
            const std::size_t first = column.GetNumCells();
            for (std::size_t row = first; row < first + c.perTick; ++row)
                column.AppendValue(ValueOf(row));
            if (rooms != 0 && column.GetCellCapacity() != before)
                ++grownInTicks;
            const std::size_t appended = column.GetCellCapacity();
            keeper.Keep(column);
            rooms += column.GetCellCapacity() != appended;
            keeper.WaitUntilMade();
        }
        EXPECT_EQ(0u, grownInTicks);
        EXPECT_GE(rooms, 5u);
        EXPECT_EQ(0u, column.GetCellCapacity() % c.step);
        EXPECT_EQ(column.GetNumCells(), FirstWrongRow(column));
    }
}

TEST(ColumnRoomAhead, NoRoomGoesBeyondTheRowsTheColumnWillHold)
{
    GColumn column(nullptr);
    GColumnRoomAhead keeper(64);
    for (std::size_t row = 0; row < 1000; ++row)
    {
        column.AppendValue(ValueOf(row));
        keeper.Keep(column, 1000);
        keeper.WaitUntilMade();
    }
    EXPECT_EQ(1000u, column.GetCellCapacity());
    EXPECT_EQ(1000u, FirstWrongRow(column));
}

// A column that grew by itself after its room was asked for, or whose cells
// are shared when the room is ready, does not take it; the next room asked
// for fits it again. No row is lost either way.
TEST(ColumnRoomAhead, RoomAColumnOutgrewOrCannotTakeLeavesItWhole)
{
    GColumn column(nullptr);
    GColumnRoomAhead keeper(64);
    for (std::size_t row = 0; row < 100; ++row)
        column.AppendValue(ValueOf(row));
    keeper.Keep(column);
    keeper.WaitUntilMade();
    // The tick grew it the ordinary way before the room could be taken.
    column.ReserveMoreCells(column.GetCellCapacity());
    const std::size_t grown = column.GetCellCapacity();
    keeper.Keep(column);
    EXPECT_EQ(grown, column.GetCellCapacity());
    keeper.WaitUntilMade();
    {
        const GCellVector snapshot = column.CopyCellVector();
        keeper.Keep(column);
        EXPECT_EQ(grown, column.GetCellCapacity());
        EXPECT_EQ(100u, snapshot.Size());
    }
    keeper.WaitUntilMade();
    for (std::size_t row = 100; column.GetCellCapacity() == grown; ++row)
    {
        column.AppendValue(ValueOf(row));
        keeper.Keep(column);
        keeper.WaitUntilMade();
    }
    EXPECT_EQ(0u, column.GetCellCapacity() % 64);
    EXPECT_EQ(column.GetNumCells(), FirstWrongRow(column));
}

// Keeping that ends while a room is asked for, made or not taken yet, or a
// column that goes away with its room made, loses nothing and leaves the
// column growing as before.
TEST(ColumnRoomAhead, EndingTheKeepingMidRoomLosesNoRow)
{
    GColumn column(nullptr);
    for (const bool wait : {false, true})
    {
        auto keeper = std::make_unique<GColumnRoomAhead>(GColumnRoomAhead::kStepRows);
        const std::size_t first = column.GetNumCells();
        for (std::size_t row = first; row < first + 200000; ++row)
            column.AppendValue(ValueOf(row));
        keeper->Keep(column);
        if (wait)
            keeper->WaitUntilMade();
        keeper.reset();
        for (std::size_t row = first + 200000; row < first + 300000; ++row)
            column.AppendValue(ValueOf(row));
    }
    EXPECT_EQ(600000u, column.GetNumCells());
    EXPECT_EQ(600000u, FirstWrongRow(column));

    GColumnRoomAhead keeper(64);
    {
        GColumn gone(nullptr);
        for (std::size_t row = 0; row < 100; ++row)
            gone.AppendValue(ValueOf(row));
        keeper.Keep(gone);
        keeper.WaitUntilMade();
    }
    EXPECT_EQ(1u, keeper.GetColumnIDs().size());
}
