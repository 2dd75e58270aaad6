// The counter from which new objects take their IDs, fixed for a scope so
// that documents and golden files do not depend on the objects made before;
// the counter's earlier value comes back afterwards. IDs that objects hold
// are never handed out twice either way.
#pragma once

#include "GStdObject.h"

class ScopedIDCounter
{
public:
    explicit ScopedIDCounter(int value) : mPrevious(Counter::Get()) { Counter::Set(value); }
    ~ScopedIDCounter() { Counter::Set(mPrevious); }
    ScopedIDCounter(const ScopedIDCounter&) = delete;
    ScopedIDCounter& operator=(const ScopedIDCounter&) = delete;

    // Sets the counter for good.
    static void Set(int value) { Counter::Set(value); }

private:
    // Reaches the object model's counter; never made.
    struct Counter : private GStdObject
    {
        static int Get() { return sNextObjectID; }
        static void Set(int value) { sNextObjectID = value; }
    };

    int mPrevious;
};
