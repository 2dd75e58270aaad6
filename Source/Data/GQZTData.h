// The base of every named data object that a data set holds (columns and
// equation models): names, colour, the source of its values, display precision
// and the most recent value stored in it.
#pragma once

#include "GStdObject.h"
#include "GXColor.h"

#include <string>

class GDataSource;

class GQZTData : public GStdObject
{
public:
    GQZTData(int type, GStdObject* parent);
    ~GQZTData() override;

    const char* GetClassName() const override { return "GQZTData"; }

    // Copies the user-visible settings of another data object (not the latest
    // value); anything but a GQZTData is an internal error.
    virtual void Copy(GStdObject* source);
    // Removes every value the object holds; nothing here.
    virtual void DeleteAllData();
    // Where the values come from, in a few words; empty here.
    virtual std::wstring GetInfoText();
    // Returns whether the precision changed.
    virtual bool SetPrecision(int precision);

    std::wstring GetName() const { return mName; }
    // Broadcasts 91 (name changed) when asked and the name differs.
    void SetName(const std::wstring& name, bool broadcast);
    std::wstring GetShortName() const { return mShortName; }
    void SetShortName(const std::wstring& shortName);

    const GXColor& GetColor() const { return mColor; }
    void SetColor(const GXColor& color);
    int GetDataSourceID() const { return mDataSourceID; }
    void SetDataSourceID(int id);
    // The source renumbered from oldID to newID: the stored source ID follows
    // when it is oldID (0 names no source and is never remapped).
    void RemapDataSourceID(int oldID, int newID);
    bool GetThickLines() const { return mThickLines; }
    void SetThickLines(bool thick) { mThickLines = thick; }

    int GetPrecision() const { return mPrecision; }
    bool GetUseDecimalPlaces() const { return mUseDecimalPlaces; }
    bool GetAutomaticDecimal() const { return mAutomaticDecimal; }
    // Automatic precision implies decimal places: turning decimal places off
    // turns automatic precision off, turning automatic precision on turns
    // decimal places on. Each returns whether its own field changed.
    bool SetUseDecimalPlaces(bool useDecimalPlaces);
    bool SetAutomaticDecimal(bool automatic);

    double GetLatestValue() const { return mLatestValue; }
    // Only finite values are taken.
    void SetLatestValue(double value);
    // No latest value (NaN), as before anything was stored.
    void ClearLatestValue();
    // Raised by whatever a live readout shows; the readout builder clears it.
    bool GetReadoutChanged() const { return mReadoutChanged; }
    void SetReadoutChanged(bool changed) { mReadoutChanged = changed; }

    // The parent data set's name; empty when the parent is no data set.
    std::wstring GetDataSetName() const;
    // Data set name, separator, name.
    std::wstring GetQualifiedName() const;
    // Data set name, " ", separator, " ", name.
    std::wstring GetQualifiedDisplayName() const;
    // The source registered under the data-source ID, null when it is none.
    GDataSource* GetDataSourcePtr() const;
    // The type code of the object under the data-source ID, 0 when none.
    int GetDataSourceType() const;

    int Message(int message, void* data) override;
    void DebugTrace() override;
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;

protected:
    // Lowers the object's broadcast count for its lifetime, so that the setters
    // called meanwhile announce nothing.
    using StQuietBroadcasts = StSuspendedBroadcasts;

    // Tells the data set that holds the object that its name, colour or data
    // source (or a column's style or units) may have changed: the data set
    // keeps indexes of them.
    void IndexedFieldsChanged();

    std::wstring mName;
    GXColor mColor;
    int mDataSourceID = 0;
    std::wstring mShortName;
    bool mThickLines = false;
    int mPrecision = 0;
    bool mUseDecimalPlaces = true;
    bool mAutomaticDecimal = true;
    double mLatestValue;
    bool mReadoutChanged = false;
};
