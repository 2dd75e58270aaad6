// The device source of the Tarvik lab interface (type code 32). Only its
// enhanced-timing setting exists so far.
#pragma once

#include "ZIVASource.h"

#include <limits>
#include <string>
#include <vector>

class ZIVATarvikSource : public ZIVASource
{
public:
    explicit ZIVATarvikSource(GStdObject* parent);
    ~ZIVATarvikSource() override;

    const char* GetClassName() const override { return "ZIVATarvikSource"; }

    // The sample-period rules of the family come with it: no minimum, the
    // record's interval, synchronization class 0.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    // Enhanced timing keeps the interface powered between samples; on when
    // the source is made.
    bool GetEnhancedTiming() const { return mEnhancedTiming; }
    void SetEnhancedTiming(bool on) { mEnhancedTiming = on; }
    // Takes the enhanced-timing setting of the Tarvik source with the ID
    // (the offline one a document left for this interface); nothing for 0
    // or another kind of source.
    void CopySettingsFromSource(int sourceID) override;

private:
    bool mEnhancedTiming = true;

public:
    // The Tarvik interfaces on serial ports (family index 0) and on USB
    // (family index 2) that no source uses. Their listing comes with the
    // Tarvik's transports: none so far.
    static void GetUnusedPorts(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices);

    // The last status reply of the interface: its count of fields and one
    // field (2 is the battery status, 0 good, higher worse); NaN for a
    // field it does not hold. The status replies come with the Tarvik's
    // streams: none so far.
    virtual int GetLastStatusCount() const { return 0; }
    virtual double GetLastStatusValue(int field) const
    {
        (void)field;
        return std::numeric_limits<double>::quiet_NaN();
    }
};
