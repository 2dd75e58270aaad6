// The root of the framework's object classes: nothing but a virtual
// destructor, so that an object handed over as untyped data can be deleted
// through this base.
#pragma once

class CObject
{
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;
};
