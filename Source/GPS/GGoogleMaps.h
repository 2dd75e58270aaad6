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

    // The columns the map page draws from (0: none).
    int GetLatitudeColumnID() const { return mLatitudeColumnID; }
    void SetLatitudeColumnID(int id) { mLatitudeColumnID = id; }
    int GetLongitudeColumnID() const { return mLongitudeColumnID; }
    void SetLongitudeColumnID(int id) { mLongitudeColumnID = id; }
    int GetValueColumnID() const { return mValueColumnID; }
    void SetValueColumnID(int id) { mValueColumnID = id; }
    int GetLineColumnID() const { return mLineColumnID; }
    void SetLineColumnID(int id) { mLineColumnID = id; }
    // A column renumbered while a document or pasted data was read: each of
    // the four column IDs equal to the old ID takes the new one.
    void RemapColumnIDs(int oldID, int newID);

    // The marker options of the map page and whether it opens its
    // annotations; the acquisition controller keeps them in its block.
    int GetMarkerOptions() const { return mMarkerOptions; }
    void SetMarkerOptions(int options) { mMarkerOptions = options; }
    bool GetOpenAnnotations() const { return mOpenAnnotations; }
    void SetOpenAnnotations(bool open) { mOpenAnnotations = open; }

    // The settings block (GoogleMapsSettings). Its settings come with the map
    // page: the block is written empty so far, and read over.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

private:
    int mLatitudeColumnID = 0;
    int mLongitudeColumnID = 0;
    int mValueColumnID = 0;
    int mLineColumnID = 0;
    int mMarkerOptions = 0;
    bool mOpenAnnotations = false;
};
