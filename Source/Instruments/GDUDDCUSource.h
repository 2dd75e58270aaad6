// The source (type 40) that drives a digital control unit from data: it
// holds one rule and sends the matching output pattern to a digital channel
// of a device source. A child of the source server; it makes no columns.
//
// Only the rule and the send-again flag exist so far; following the watched
// column, sending, the messages and the document block come with the unit.
#pragma once

#include "GDataSource.h"
#include "SDCUSettings.h"

class GDUDDCUSource : public GDataSource
{
public:
    explicit GDUDDCUSource(GStdObject* parent);
    ~GDUDDCUSource() override;

    const char* GetClassName() const override { return "GDUDDCUSource"; }

    // Its DUDDCUSource element with the base object's tags; the rule's own
    // tags come with the unit.
    void WriteToXDUDStream(std::wostream& stream) override;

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

    // Set by the controller when it gives the unit its rule.
    bool GetActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

private:
    SDCUSettings mSettings;
    int mDUDSourceID = 0;
    bool mSendAlways = true;
    bool mActive = false;
};
