#include "Jungo.h"

namespace
{
Jungo sAbsentKit;
Jungo* sKit = nullptr;
} // namespace

Jungo::~Jungo() = default;

bool Jungo::SetUpKit()
{
    return false;
}

void Jungo::ShutDownKit() {}

Jungo& Jungo::Get()
{
    return sKit ? *sKit : sAbsentKit;
}

void Jungo::Install(Jungo* binding)
{
    sKit = binding;
}
