// The source of an Ohaus Scout Pro balance (type 37): one mass value, read
// by sending the balance its print command and parsing its reply. The
// balance's reply format comes with the instruments.
#pragma once

#include "ZIVASource.h"

#include <string>

class ZIVAOhausScoutProSource : public ZIVASource
{
public:
    explicit ZIVAOhausScoutProSource(GStdObject* parent);
    ~ZIVAOhausScoutProSource() override;

    const char* GetClassName() const override { return "ZIVAOhausScoutProSource"; }

    // One reply of the balance; false when nothing arrived or the reply is
    // the balance's error reply.
    virtual bool ReadScaleReply(std::string& reply);
    // The mass and time in a reply; false when it holds none.
    virtual bool ParseScaleReply(const std::string& reply, double* mass, double* time);
    // The print command, then the handler's reading of the reply; one retry
    // after 300 ms.
    bool QueryForLiveData(int channel, double* value) override;
    void DUDCreateCollectHandler() override;

    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override { return 0; }
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;
};
