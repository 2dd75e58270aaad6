#include "GDUDDCUSource.h"

GDUDDCUSource::GDUDDCUSource(GStdObject* parent) : GDataSource(40, parent) {}

GDUDDCUSource::~GDUDDCUSource() = default;

void GDUDDCUSource::SetSettings(const SDCUSettings& settings)
{
    mSettings = settings;
    mSendAlways = true;
}
