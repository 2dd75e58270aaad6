// The source (type 40) that drives a digital control unit from data: it
// holds one rule and, each time the watched column's latest value changes,
// sends the matching output pattern to a digital channel of a device source.
// When a collection stops it switches the channel's outputs off. A child of
// the source server; it makes no columns.
#pragma once

#include "GDataSource.h"
#include "SDCUSettings.h"

class GColumn;
class ZIVASource;

class GDUDDCUSource : public GDataSource
{
public:
    static constexpr int kSourceType = 40;

    explicit GDUDDCUSource(GStdObject* parent);
    ~GDUDDCUSource() override;

    const char* GetClassName() const override { return "GDUDDCUSource"; }

    // Its DUDDCUSource block: the base object's tags, then the rule's.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 95 and 104 (a column's values), 230 (a constant renamed), 308 and 309
    // (a collection starts, stops), 328 and 329 (units switched), 613 (the
    // constants changed).
    int Message(int message, void* data) override;

    // Works out the rule for the column whose value changed and sends the
    // pattern when the state changed (or a send is due).
    void HandleDataValueChange(GColumn* column);
    // Switches the channel's outputs off at the end of a collection.
    void HandleStopCollection();

    // The rule is read and replaced whole; replacing it makes the next
    // evaluation send even when the state has not changed.
    SDCUSettings GetSettings() const { return mSettings; }
    void SetSettings(const SDCUSettings& settings);

    // The device source whose digital channel is driven, 0 for none.
    int GetDUDSourceID() const { return mDUDSourceID; }
    void SetDUDSourceID(int sourceID) { mDUDSourceID = sourceID; }

    // The next evaluation sends its pattern even when the state is unchanged.
    bool GetSendAlways() const { return mSendAlways; }
    void SetSendAlways(bool always) { mSendAlways = always; }

    // Whether the lines were last switched on.
    bool GetLastState() const { return mLastState; }
    bool GetConvertOnUnitsChange() const { return mConvertOnUnitsChange; }

    // Set by the controller when it gives the unit its rule.
    bool GetActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

    // The pattern of the output-line entry: the text after the special
    // character (the whole text without one) as an integer, 0 when it is
    // none.
    static int GetLinePattern(int lineIndex);

private:
    // The recorded device source; the controller's first source only while
    // none was ever recorded. Null when the recorded one is gone: the unit
    // must not switch the lines of an interface the user never set up.
    ZIVASource* FindDUDSource() const;

    SDCUSettings mSettings;
    int mDUDSourceID = 0;
    bool mLastState = false;
    bool mSendAlways = true;
    bool mConvertOnUnitsChange = false;
    bool mActive = false;
};
