// The settings of a data collection and its trigger.
#pragma once

class GCollectionRecord
{
public:
    // 0 time based, 1 events with entry, 2 selected events, 3 digital events,
    // 4 full spectrum, 5 gas chromatograph.
    int GetCollectMode() const { return mCollectMode; }
    void SetCollectMode(int mode) { mCollectMode = mode; }

private:
    int mCollectMode = 0;
};
