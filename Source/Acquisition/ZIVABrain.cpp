#include "ZIVABrain.h"

std::wstring ZIVABrain::GetAutoOpenPortNames() const
{
    return std::wstring();
}
