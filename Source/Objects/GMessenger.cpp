#include "GMessenger.h"

#include "GApplicationBrain.h"
#include "GStdObject.h"

int GMessenger::SendMessage(int message, void* data)
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->Message(message, data) : -1;
}

int GMessenger::SendMessageToObject(int target, int message, void* data)
{
    GStdObject* object = GStdObject::GetObjectPtrFromID(target);
    return object ? object->Message(message, data) : 0;
}
