#include "GUIGauge.h"

#include "GFileIO.h"

// Its dial, needle and options come with the meters.
GUIGauge::GUIGauge(GStdObject* parent) : GUIMeter(78, parent)
{
    PlaceAtNextPosition();
}

GUIGauge::~GUIGauge() = default;

void GUIGauge::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageGauge, true);
    GUIMeter::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageGauge, true);
}

void GUIGauge::SetValueAxisMin(double value)
{
    mScaleMin = value;
    InvalidateAndRedraw();
}

void GUIGauge::SetValueAxisMax(double value)
{
    mScaleMax = value;
    InvalidateAndRedraw();
}

void GUIGauge::SetValueAxisLog(bool log)
{
    mScaleLog = log;
    InvalidateAndRedraw();
}
