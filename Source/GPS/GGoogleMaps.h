// The map export of the acquisition controller: a web page of the positions
// of a latitude and a longitude column, with markers and annotations and a
// track line coloured by the values of a third column, opened in the web
// browser.
#pragma once

#include "GFileIOObject.h"
#include "SGoogleMapsSettings.h"

#include <string>
#include <vector>

class GXColor;

class GGoogleMaps : public GFileIOObject
{
public:
    GGoogleMaps() = default;
    ~GGoogleMaps() override;

    // The whole export: default columns, the settings dialog, the page, the
    // browser.
    virtual void LaunchGoogleMaps();

    // The line column's values at the valid positions of the latitude and
    // longitude pair, in row order; a row without a number repeats the value
    // before it (NaN for the first), smoothed when asked.
    static void GetDrawLineVector(int latitudeColumnID, int longitudeColumnID, int lineColumnID, bool smooth,
                                  std::vector<double>* values);

    const SGoogleMapsSettings& GetSettings() const { return mSettings; }
    void SetSettings(const SGoogleMapsSettings& settings) { mSettings = settings; }

    // The columns the map page draws from (0: none).
    int GetLatitudeColumnID() const { return mSettings.latitudeColumnID; }
    void SetLatitudeColumnID(int id) { mSettings.latitudeColumnID = id; }
    int GetLongitudeColumnID() const { return mSettings.longitudeColumnID; }
    void SetLongitudeColumnID(int id) { mSettings.longitudeColumnID = id; }
    int GetValueColumnID() const { return mSettings.valueColumnID; }
    void SetValueColumnID(int id) { mSettings.valueColumnID = id; }
    int GetLineColumnID() const { return mSettings.lineColumnID; }
    void SetLineColumnID(int id) { mSettings.lineColumnID = id; }
    // A column renumbered while a document or pasted data was read: each of
    // the four column IDs equal to the old ID takes the new one.
    void RemapColumnIDs(int oldID, int newID);

    // The marker options of the map page and whether it opens its
    // annotations; the acquisition controller keeps them in its block.
    int GetMarkerOptions() const { return mSettings.markerOption; }
    void SetMarkerOptions(int options) { mSettings.markerOption = options; }
    bool GetOpenAnnotations() const { return mSettings.openAnnotations; }
    void SetOpenAnnotations(bool open) { mSettings.openAnnotations = open; }

    // The settings block (GoogleMapsSettings).
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

    // "#rrggbb" of the colour's high bytes, lower-case.
    static std::wstring ColorToHexText(const GXColor& color);
    // Outside text made safe inside the page's markup and script strings:
    // markup and quote characters and the backslash as character references,
    // line breaks as "<br>", carriage returns dropped.
    static std::wstring EscapeForPage(const std::wstring& text);

private:
    // Fills in the columns the copy names none of.
    void ChooseDefaultColumns(SGoogleMapsSettings& settings, const std::vector<int>& validIDs);
    // The page's records of the confirmed settings.
    std::wstring BuildRecords();

    SGoogleMapsSettings mSettings;
};
