#include "GUIHelperDataGCPeakIntegral.h"

#include "GFileIO.h"

// The peak, its column and baseline come with the analysis helpers.
GUIHelperDataGCPeakIntegral::GUIHelperDataGCPeakIntegral(GStdObject* parent)
    : GUIHelperDataIntegral(86, parent)
{
}

GUIHelperDataGCPeakIntegral::~GUIHelperDataGCPeakIntegral() = default;

void GUIHelperDataGCPeakIntegral::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageHelperDataGCPeakIntegral, true);
    // Not the integral's element: the common elements alone.
    GUIObject::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageHelperDataGCPeakIntegral, true);
}
