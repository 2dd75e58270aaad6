// The window that synchronises a movie with a data set (type 10, object
// 10): a click in a graph reads the time to synchronise at. So far it is the
// utility window without its dialog; the synchronisation comes with the
// movies.
#pragma once

#include "GUtilityWindow.h"
#include "SVideoSync.h"

class GVideoSyncWindow : public GUtilityWindow
{
public:
    explicit GVideoSyncWindow(GStdObject* parent);
    ~GVideoSyncWindow() override;

    const char* GetClassName() const override { return "GVideoSyncWindow"; }

    // Creates the window's dialog; it comes with the movies.
    bool OSInitialize() override;
    // The movie's time changed: the window shows it; comes with its dialog.
    void HandleMovieTimeChange() {}
    // The movie and data set to synchronise; the window keeps a copy. Its
    // dialog shows it once the window has one.
    void SetSyncData(const SVideoSync& data) { mSyncData = data; }
    const SVideoSync& GetSyncData() const { return mSyncData; }

private:
    SVideoSync mSyncData;
};
