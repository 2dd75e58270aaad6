#include "GStdObject.h"

// --- Type codes and their names ---

std::wstring GStdObject::GetStdTypeName(int)
{
    return std::wstring();
}

int GStdObject::GetStdType(const std::wstring&)
{
    return 0;
}
