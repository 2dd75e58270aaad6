#include "GDataSet.h"

GDataSet::GDataSet(GStdObject* parent) : GStdObject(65, parent) {}

GDataSet::~GDataSet() = default;

void GDataSet::SetName(const std::wstring& name)
{
    mName = name;
}
