// The map export of the acquisition controller: writes a map page of the
// collected positions and opens it in the web browser. Only the command
// exists so far.
#pragma once

#include "GFileIOObject.h"

class GGoogleMaps : public GFileIOObject
{
public:
    GGoogleMaps() = default;
    ~GGoogleMaps() override;

    // The whole export: the settings dialog, the page, the browser.
    virtual void LaunchGoogleMaps();
};
