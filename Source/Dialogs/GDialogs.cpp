// The stand-ins of the dialog factories.
#include "GDialogs.h"

#include <map>

namespace
{
// Factory address -> its stand-in (a StandIn of the factory's own signature).
std::map<std::uintptr_t, std::shared_ptr<void>>& StandIns()
{
    static std::map<std::uintptr_t, std::shared_ptr<void>> standIns;
    return standIns;
}
} // namespace

void GDialogs::Detail::StoreStandIn(std::uintptr_t factory, std::shared_ptr<void> standIn)
{
    if (standIn)
        StandIns()[factory] = std::move(standIn);
    else
        StandIns().erase(factory);
}

std::shared_ptr<void> GDialogs::Detail::FindStandIn(std::uintptr_t factory)
{
    const auto entry = StandIns().find(factory);
    return entry == StandIns().end() ? nullptr : entry->second;
}
