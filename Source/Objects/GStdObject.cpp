#include "GStdObject.h"

std::map<int, GStdObject*> GStdObject::sObjectRegistry;
int GStdObject::sNextObjectID = 100;

GStdObject::GStdObject(int type, GStdObject* parent) : mType(type), mParent(parent)
{
    SetID(GetNextObjectID(type));
}

GStdObject::~GStdObject()
{
    auto it = sObjectRegistry.find(mID);
    if (it != sObjectRegistry.end() && it->second == this)
        sObjectRegistry.erase(it);
}

void GStdObject::SetID(int id)
{
    auto it = sObjectRegistry.find(mID);
    if (it != sObjectRegistry.end() && it->second == this)
        sObjectRegistry.erase(it);
    mID = id;
    sObjectRegistry[id] = this;
}

int GStdObject::GetNextObjectID(int type)
{
    return type < 16 ? type : sNextObjectID++;
}

GStdObject* GStdObject::GetObjectPtrFromID(int id)
{
    auto it = sObjectRegistry.find(id);
    return it == sObjectRegistry.end() ? nullptr : it->second;
}

int GStdObject::GetTypeFromID(int id)
{
    GStdObject* object = GetObjectPtrFromID(id);
    return object ? object->GetType() : 0;
}

int GStdObject::Message(int, void*)
{
    return 0;
}
