#include "GUIThermometer.h"

#include "GFileIO.h"

// Its scale, units and links come with the meters.
GUIThermometer::GUIThermometer(GStdObject* parent) : GUIMeter(77, parent)
{
    PlaceAtNextPosition();
}

GUIThermometer::~GUIThermometer() = default;

// Placing beside the linked graph comes with the thermometer's layout.
void GUIThermometer::PlaceBesideLinkedGraph() {}

void GUIThermometer::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageThermometer, true);
    GUIMeter::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageThermometer, true);
}

void GUIThermometer::SetValueAxisMin(double value)
{
    mScaleMin = value;
    InvalidateAndRedraw();
}

void GUIThermometer::SetValueAxisMax(double value)
{
    mScaleMax = value;
    InvalidateAndRedraw();
}

void GUIThermometer::SetValueAxisLog(bool log)
{
    mScaleLog = log;
    InvalidateAndRedraw();
}
