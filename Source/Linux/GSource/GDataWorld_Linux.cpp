// GDataWorld: the clipboard of this platform.
#include "GDataWorld.h"

// The data world's clipboard format comes with the clipboard commands.
bool GDataWorld::OSGetMarkupFromClipboard(std::wstring&)
{
    return false;
}

// The data world's clipboard format is registered with the clipboard commands;
// until then the clipboard never offers it.
bool GDataWorld::OSIsClipDataAvailable()
{
    return false;
}
