// A data column: a named object of type code 68 whose cells hold the values.
// So far only the properties that time-of-day axes read.
#pragma once

#include "GStdObject.h"

#include <cstdint>
#include <string>

class GColumn : public GStdObject
{
public:
    explicit GColumn(GStdObject* parent);

    const char* GetClassName() const override { return "GColumn"; }

    std::wstring GetUnits() const { return mUnits; }
    void SetUnits(const std::wstring& units) { mUnits = units; }

    // 0 ms, 1 s, 2 min, 3 h; -1 when the units text decides.
    int GetCollectionTimeUnit() const { return mCollectionTimeUnit; }
    void SetCollectionTimeUnit(int unit) { mCollectionTimeUnit = unit; }

    // Seconds since 1970 to which time-of-day values are added.
    int64_t GetStartTime() const { return mStartTime; }
    void SetStartTime(int64_t seconds) { mStartTime = seconds; }

private:
    std::wstring mUnits;
    int mCollectionTimeUnit = -1;
    int64_t mStartTime = 0;
};
