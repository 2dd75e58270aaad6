#include "GPortKind.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <string>

bool GPortKind::IsOneOf(const GPortRef& port, std::initializer_list<int> kinds, const char* transport)
{
    const int kind = port.GetPortType();
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
        return true;
    GUtils::Trace(GTextUtils::ConvertNarrowToWide(transport ? transport : "") + L": a port of type " +
                      std::to_wstring(kind) + L" is not one it opens",
                  __FILE__, "GPortKind::IsOneOf", __LINE__);
    return false;
}
