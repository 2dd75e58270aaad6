#include "GUIHelperPointsTangent.h"

#include "GFileIO.h"

// Its readouts come with the analysis helpers.
GUIHelperPointsTangent::GUIHelperPointsTangent(GStdObject* parent) : GUIHelper(84, parent) {}

GUIHelperPointsTangent::~GUIHelperPointsTangent() = default;

void GUIHelperPointsTangent::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperPointsTangent, true);
    GUIHelper::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperPointsTangent, true);
}
