// The base of every object with an ID: type code, parent, children, the ID
// registry, messages and broadcasts.
#pragma once

#include "GFileIOObject.h"

#include <map>
#include <string>
#include <vector>

class GStdObject : public GFileIOObject
{
public:
    GStdObject(int type, GStdObject* parent);
    ~GStdObject() override;
    GStdObject(const GStdObject&) = delete;
    GStdObject& operator=(const GStdObject&) = delete;

    int GetType() const { return mType; }
    int GetID() const { return mID; }
    GStdObject* GetParent() const { return mParent; }
    int GetParentID() const { return mParent ? mParent->GetID() : 0; }
    void SetID(int id);

    static int GetNextObjectID(int type);
    static GStdObject* GetObjectPtrFromID(int id);
    static int GetTypeFromID(int id);

    virtual const char* GetClassName() const { return "GStdObject"; }
    virtual int Message(int message, void* data);

    // --- Type codes and their names ---
    static std::wstring GetStdTypeName(int type);
    static int GetStdType(const std::wstring& name);

protected:
    static std::map<int, GStdObject*> sObjectRegistry;
    static int sNextObjectID;

private:
    int mType;
    int mID = 0;
    GStdObject* mParent;
};
