#include "GDocument.h"

bool GDocument::sUseRadians = true;

bool GDocument::UseRadians()
{
    return sUseRadians;
}

void GDocument::SetUseRadians(bool useRadians)
{
    sUseRadians = useRadians;
}
