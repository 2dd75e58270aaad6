#include "GUIAnimatedMeter.h"

#include "GFileIO.h"

// Its points, arrows and options come with the animated meter.
GUIAnimatedMeter::GUIAnimatedMeter(GStdObject* parent) : GUIObject(79, parent) {}

GUIAnimatedMeter::~GUIAnimatedMeter() = default;

void GUIAnimatedMeter::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageAnimatedMeter, true);
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageAnimatedMeter, true);
}
