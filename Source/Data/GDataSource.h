// The base of every producer of column values: device sources, imports,
// calculated columns, FFT and histogram sources, replay.
#pragma once

#include "GStdObject.h"

#include <cstdint>

class GDataSource : public GStdObject
{
public:
    GDataSource(int type, GStdObject* parent);
    ~GDataSource() override;

    const char* GetClassName() const override { return "GDataSource"; }

    // Seconds since 1970 when the source was made.
    std::int64_t GetCreationTime() const { return mCreationTime; }

private:
    std::int64_t mCreationTime;
};
