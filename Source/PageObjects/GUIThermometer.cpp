#include "GUIThermometer.h"

#include "GFileIO.h"

// Its scale, units and links come with the meters.
GUIThermometer::GUIThermometer(GStdObject* parent) : GUIMeter(77, parent) {}

GUIThermometer::~GUIThermometer() = default;

void GUIThermometer::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageThermometer, true);
    GUIMeter::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageThermometer, true);
}
