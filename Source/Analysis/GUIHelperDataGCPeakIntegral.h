// The peak-integral box (page-object type 86) of a gas-chromatograph peak.
#pragma once

#include "GUIHelperDataIntegral.h"

class GUIHelperDataGCPeakIntegral : public GUIHelperDataIntegral
{
public:
    explicit GUIHelperDataGCPeakIntegral(GStdObject* parent);
    ~GUIHelperDataGCPeakIntegral() override;

    const char* GetClassName() const override { return "GUIHelperDataGCPeakIntegral"; }

    // Its PageHelperDataGCPeakIntegral element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

    // The column whose peak the box integrates.
    int GetIntegratedColumnID() const { return mIntegratedColumnID; }
    void SetIntegratedColumnID(int columnID) { mIntegratedColumnID = columnID; }

private:
    int mIntegratedColumnID = 0;
};
