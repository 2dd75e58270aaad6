// ScaledMeterFixture: a page with data sets of columns for the meters that
// have a scale (gauges and thermometers), a listener of their broadcasts,
// reading a meter back from a document section, and drawing an element on
// a white image at 100 pixels per inch.
#pragma once

#include "PageFixture.h"

#include "CPainterDC.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GXDrawingContext.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// Hears what the objects it listens to broadcast.
class BroadcastListener : public GStdObject
{
public:
    BroadcastListener() : GStdObject(20, nullptr) {}
    int Message(int message, void* data) override
    {
        mHeard.push_back(message);
        return GStdObject::Message(message, data);
    }
    int Count(int message) const { return static_cast<int>(std::count(mHeard.begin(), mHeard.end(), message)); }
    std::vector<int> mHeard;
};

class ScaledMeterFixture : public PageFixture
{
protected:
    template <typename Kind> Kind* AddMeter(const GRealRect& bounds)
    {
        auto* meter = new Kind(mPage);
        EXPECT_TRUE(mPage->InsertObject(meter, 0, false));
        meter->SetXBounds(bounds);
        return meter;
    }
    // A data set with a time column and the named columns in the units,
    // each with the latest value 5.
    GDataSet* Run(const std::vector<std::wstring>& names, const std::wstring& units = std::wstring())
    {
        GDataSet* set = mBrain.GetDataWorld()->CreateDataSet(L"Run " + std::to_wstring(++mRuns));
        GColumn* time = set->CreateColumn(L"Time");
        time->SetMatchTag(L"Time");
        for (const std::wstring& name : names)
        {
            GColumn* column = set->CreateColumn(name);
            column->SetUnits(units);
            column->AppendValue(5.0);
            column->SetLatestValue(5.0);
        }
        return set;
    }
    GColumn* Column(GDataSet* set, std::size_t index) { return set->GetColumn(set->GetColumnIDs(true).at(index)); }
    // A cartesian graph of the column against the set's first column, with
    // the left axis from minimum to maximum.
    GUIGraphCartesian* AddGraph(GDataSet* set, GColumn* column, const GRealRect& bounds, double minimum,
                                double maximum)
    {
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetXBounds(bounds);
        graph->SetBaseColumnID(Column(set, 0)->GetID(), false);
        graph->AddTrace(column->GetID(), 0);
        graph->SetValueAxisMin(minimum);
        graph->SetValueAxisMax(maximum);
        return graph;
    }
    // Links the two objects' value scales both ways.
    static void LinkY(GUIObject* a, GUIObject* b)
    {
        a->AddYLinkID(b->GetID());
        b->AddYLinkID(a->GetID());
    }
    // A new meter of the kind read from the section (its own element first).
    template <typename Kind> Kind* Read(const std::wstring& section, int tag)
    {
        auto* meter = new Kind(mPage);
        EXPECT_TRUE(mPage->InsertObject(meter, 0, false));
        std::wistringstream in(section);
        GFileIO reader(in, 0, L"test");
        EXPECT_EQ(tag, reader.GetNextTag());
        meter->ReadFromFile(reader);
        return meter;
    }
    // The element laid out and drawn (content, then the overlay) on a white
    // image of the page at 100 pixels per inch.
    static QImage Render(GXPageElement* element)
    {
        QImage image(1000, 750, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5), GRealRect(0.0, 0.0, 1000.0, 750.0));
        context.mDeviceContext = &device;
        element->ResizeElementAreas(&context);
        element->XDrawSelf(&context);
        element->XDrawAfterCachedBitmap(&context);
        painter.end();
        return image;
    }
    // The pixel under the element-local point (inches) on such an image.
    static QRgb At(const QImage& image, const GRealPoint& local)
    {
        return image.pixel(static_cast<int>(local.x * 100.0), static_cast<int>(local.y * 100.0));
    }
    static bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
    static bool IsWhite(QRgb pixel) { return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240; }
    static bool IsDark(QRgb pixel) { return qRed(pixel) < 80 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
    // Saves the image where the variable names a folder, for a person to look at.
    static void SaveForLooking(const QImage& image, const char* name)
    {
        if (const char* folder = std::getenv("DUNMAR_METER_PNG_DIR"))
            image.save(QString::fromLocal8Bit(folder) + "/" + name);
    }

    int mRuns = 0;
};
