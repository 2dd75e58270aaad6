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

    // --- The data-source operations; the defaults are those of a source
    // that neither collects nor configures anything ---
    virtual bool IsCollectingSource();
    virtual bool IsDeviceIOSource();
    virtual bool GenerateData(void* data);
    virtual bool StopGeneratingData();
    virtual bool Configure(void* data);
    virtual bool UserConfigure(void* data);
    // UserConfigure with the data, then, when that succeeded, GenerateData
    // without it.
    virtual bool UserGenerateData(void* data);
    virtual bool ParseInput(void* data);

    // 489 GenerateData, 490 UserGenerateData, 491 StopGeneratingData, 492
    // Configure, 493 UserConfigure: 0, or -1 when the operation answered
    // false (491 always 0).
    int Message(int message, void* data) override;

private:
    std::int64_t mCreationTime;
};
