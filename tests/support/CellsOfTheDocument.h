// Columns that hold all but a given room of the cells a document's columns
// hold together, at the memory of one column: its copies share its cells, as
// copied columns do until one is written.
#pragma once

#include "GColumn.h"
#include "GDataSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

// Fills the data set with columns until all columns together hold
// GColumn::kMostCells less the room.
inline void FillCellsToWithin(GDataSet& dataSet, std::uint64_t room)
{
    ASSERT_LE(GColumn::GetCellsOfAllColumns() + room, GColumn::kMostCells);
    const std::uint64_t wanted = GColumn::kMostCells - room - GColumn::GetCellsOfAllColumns();
    const std::uint64_t columns = (wanted + GColumn::kMostRows - 1) / GColumn::kMostRows;
    const auto rows = static_cast<std::uint32_t>(columns == 0 ? 0 : wanted / columns);
    GColumn* first = nullptr;
    for (std::uint64_t i = 0; i < columns; ++i)
    {
        GColumn* column = dataSet.CreateColumn(L"Filler " + std::to_wstring(i + 1));
        ASSERT_NE(nullptr, column);
        if (!first)
        {
            column->AppendEmptyCells(rows);
            first = column;
        }
        else
            column->CopyCells(*first);
    }
    // What the equal shares left over.
    if (const std::uint64_t left = GColumn::kMostCells - room - GColumn::GetCellsOfAllColumns(); left > 0)
    {
        GColumn* rest = dataSet.CreateColumn(L"Filler rest");
        ASSERT_NE(nullptr, rest);
        rest->AppendEmptyCells(static_cast<std::uint32_t>(left));
    }
    ASSERT_EQ(room, GColumn::GetRoomForCells());
}
