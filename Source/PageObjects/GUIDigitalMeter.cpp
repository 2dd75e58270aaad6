#include "GUIDigitalMeter.h"

#include "GFileIO.h"

// Its columns, digits and options come with the meters.
GUIDigitalMeter::GUIDigitalMeter(GStdObject* parent) : GUIMeter(76, parent)
{
    PlaceAtNextPosition();
}

GUIDigitalMeter::~GUIDigitalMeter() = default;

void GUIDigitalMeter::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageMeter, true);
    GUIMeter::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageMeter, true);
}
