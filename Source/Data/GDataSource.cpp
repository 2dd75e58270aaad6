#include "GDataSource.h"

#include "GTimeUtils.h"

GDataSource::GDataSource(int type, GStdObject* parent)
    : GStdObject(type, parent), mCreationTime(GTimeUtils::GetSecondsSince1970())
{
}

GDataSource::~GDataSource() = default;
