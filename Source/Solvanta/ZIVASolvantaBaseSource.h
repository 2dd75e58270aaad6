// The base of the device sources of the Solvanta handhelds (the Solvanta and
// the Solvanta Mini). Only the listing of attached units that the menus ask
// for and the measurement tick exist so far.
#pragma once

#include "ZIVASource.h"

#include <string>
#include <vector>

class ZIVASolvantaBaseSource : public ZIVASource
{
public:
    using ZIVASource::ZIVASource;

    const char* GetClassName() const override { return "ZIVASolvantaBaseSource"; }

    // The sample-period rules of the family come with it: no minimum, the
    // record's interval, synchronization class 0.
    double GetMinimumSamplePeriod(double period, const GCollectionRecord* settings, bool flag) override;
    int GetSynchronizationClass() override;
    double CalculateLegalSamplePeriod(const GCollectionRecord* record) override;

    // Seconds per unit of the channel's time stamps: the interface's
    // measurement clock, one raw count of a motion detector. The handhelds'
    // library tells it; without it the tick is unknown (NaN).
    virtual double GetMeasurementTick(int channelIndex);

    // The attached units of the kind (0 Solvanta, 1 Solvanta Mini) that no
    // source uses: their names, or their menu texts; with portTypes also
    // each one's port type. The list is emptied first. Finding attached
    // units comes with the handhelds' library: none so far.
    static void GetUnusedPortsOfType(int kind, bool asMenuTexts, std::vector<std::wstring>* names,
                                     std::vector<int>* portTypes);

public:
    // The attached Solvanta interfaces (family index 13) and the logged runs
    // that can be retrieved from them, each with its source. They come with
    // the handhelds' library: none so far.
    static void GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                        std::vector<std::wstring>* remoteNames, std::vector<int>* remoteSourceIDs,
                                        bool includePorts);
    // The attached-device registry lists the Location as a Solvanta Mini.
    static bool IsRegisteredMini(const std::wstring& location);
};
