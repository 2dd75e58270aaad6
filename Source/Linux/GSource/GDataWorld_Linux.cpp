// GDataWorld: the clipboard of this platform.
#include "GDataWorld.h"

// The data world's clipboard format comes with the clipboard commands.
bool GDataWorld::OSGetMarkupFromClipboard(std::wstring&)
{
    return false;
}
