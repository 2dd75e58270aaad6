#include "GDUDDCUSource.h"

#include "GFileIO.h"

GDUDDCUSource::GDUDDCUSource(GStdObject* parent) : GDataSource(40, parent) {}

GDUDDCUSource::~GDUDDCUSource() = default;

void GDUDDCUSource::SetSettings(const SDCUSettings& settings)
{
    mSettings = settings;
    mSendAlways = true;
}

void GDUDDCUSource::WriteToXDUDStream(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDUDDCUSource, true);
    GStdObject::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDUDDCUSource, true);
}
