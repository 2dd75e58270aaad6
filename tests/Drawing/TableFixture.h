// TableFixture: a brain with the controller double (so that a test can say
// whether a collection runs) whose current page is 10 x 7.5 inches at 72
// pixels per inch, holding one data table laid out on a recording device
// and placed away from the page's corner, so that page and table points
// differ. Mouse helpers drive the table as the page does: presses and
// releases with element-local events, moves with page points.
#pragma once

#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUITable.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "RecordingDC.h"
#include "TestBrains.h"

#include <string>
#include <vector>

class TableFixture : public BrainFixture
{
protected:
    class WithControllerDouble : public TopLevelObjects
    {
    public:
        WithControllerDouble() : TopLevelObjects(kAll) {}
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return new TestDUDBrain; }
    };

    TableFixture() : mSavedPixelsPerInch(GDrawing::sScreenPixelsPerInch)
    {
        MakeBrain(WithControllerDouble());
        mController = dynamic_cast<TestDUDBrain*>(GetDUDBrain(true));
        GDocument* document = Brain().GetDocument();
        GDrawing::sScreenPixelsPerInch = 72.0;
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mPage->GetDrawingContext().SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
        mTable = MakeTable();
        mTable->SetXBounds(GRealRect(1, 0.5, 5, 4.5));
        mScreen.mDeviceContext = &mDC;
        mScreen.SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 720, 540));
        GMessenger::ClearPendingMessages();
    }
    ~TableFixture() override
    {
        mScreen.mDeviceContext = nullptr;
        GMessenger::ClearPendingMessages();
        DeleteBrain();
        GDrawing::sScreenPixelsPerInch = mSavedPixelsPerInch;
    }

    GUITable* MakeTable()
    {
        auto* table = new GUITable(mPage);
        EXPECT_TRUE(mPage->InsertObject(table, 0, false));
        GFontSpec font = table->GetFontSpec();
        font.size = 12;
        table->SetFontSpec(font);
        return table;
    }

    // A data set with the columns, rows valued 10 c + r, shown by the table.
    GDataSet* AddRun(const std::wstring& name, const std::vector<std::wstring>& columns, int rows,
                     GUITable* table = nullptr)
    {
        table = table ? table : mTable;
        GDataSet* set = Brain().GetDataWorld()->CreateDataSet(name);
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            GColumn* column = set->CreateColumn(columns[c]);
            for (int r = 0; r < rows; ++r)
                column->AppendValue(10.0 * double(c) + r);
            table->InsertColumn(column->GetID(), 0, true);
        }
        return set;
    }
    int ID(std::size_t index) const { return mTable->GetColumnIDs().at(index); }
    void Layout(GUITable* table = nullptr) { (table ? table : mTable)->ResizeElementAreas(&mScreen); }
    GRealRect Area(const std::wstring& name) const { return mTable->GetElementAreaRect(name); }
    // The middle of a cell, local to the table.
    GRealPoint Cell(int columnIndex, int row) const
    {
        const GRealRect cells = Area(kTableCellsArea);
        return GRealPoint(cells.left + 0.8 * columnIndex + 0.4, cells.top + (row + 0.5) * mTable->GetRowHeight());
    }
    // A point in a column's header, at a fraction of its width.
    GRealPoint Header(int columnIndex, double fraction = 0.5) const
    {
        const GRealRect names = Area(kTableColumnNamesArea);
        return GRealPoint(names.left + 0.8 * (columnIndex + fraction), names.top + 0.1);
    }

    // --- The mouse, as the page hands it on ---
    GXMouseEvent Event(const GRealPoint& local, bool down, bool shift) const
    {
        GXMouseEvent event;
        event.position = local;
        event.buttonDown = down;
        event.shift = shift;
        event.areaName = mTable->FindAreaAt(local);
        event.target = mTable;
        return event;
    }
    void Press(const GRealPoint& local, bool shift = false)
    {
        GXMouseEvent event = Event(local, true, shift);
        event.clickCount = 1;
        mTable->XMouseDown(event);
        mLast = mTable->LocalToPage(local);
        mFirstMove = true;
    }
    void MoveTo(const GRealPoint& local)
    {
        const GRealPoint point = mTable->LocalToPage(local);
        GXMouseEvent event = Event(local, true, false);
        event.button = 0;
        EXPECT_EQ(9, mTable->XMouseMoveWhileDown(event, point, mLast, mFirstMove));
        mFirstMove = false;
        mLast = point;
    }
    void Release(const GRealPoint& local, bool shift = false)
    {
        mTable->XMouseUp(Event(local, false, shift), mTable->LocalToPage(local), mLast);
    }
    void Click(const GRealPoint& local, bool shift = false)
    {
        Press(local, shift);
        Release(local, shift);
    }

    GPage* mPage = nullptr;
    GUITable* mTable = nullptr;
    TestDUDBrain* mController = nullptr;
    RecordingDC mDC;
    GXDrawingContext mScreen{true};
    GRealPoint mLast;
    bool mFirstMove = true;

private:
    double mSavedPixelsPerInch;
};
