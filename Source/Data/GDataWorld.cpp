#include "GDataWorld.h"

GDataWorld::GDataWorld(GStdObject* parent) : GStdObject(6, parent) {}

GDataWorld::~GDataWorld() = default;

// The lookups find nothing until the world's data sets are built.
GColumn* GDataWorld::GetColumn(int)
{
    return nullptr;
}

GColumn* GDataWorld::GetColumnByFullName(const std::wstring&)
{
    return nullptr;
}

std::vector<int> GDataWorld::GetColumnIDs()
{
    return {};
}

std::vector<int> GDataWorld::GetAllColumnIDs()
{
    return {};
}
