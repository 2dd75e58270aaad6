#include "GTemporaryObjects.h"

GTemporaryObjects::GTemporaryObjects(GStdObject* parent) : GStdObject(14, parent) {}

int GTemporaryObjects::Message(int message, void* data)
{
    return MessageToAllChildren(message, data, false);
}
