// The acquisition controller. Only what the preferences and the data model ask
// of it exists so far.
#pragma once

#include <string>

class GCollectionRecord;
class GDataSet;
class ZIVASensor;

class ZIVABrain
{
public:
    virtual ~ZIVABrain() = default;
    // For every connected source that has a port: its type name, ";", its
    // port's text and ";".
    std::wstring GetAutoOpenPortNames() const;

    // --- Sensors, sources and the latest run ---
    // The first sensor whose primary column is the column; null when none.
    ZIVASensor* GetSensorForColumnID(int columnID) const;
    // The first data set of the data world flagged as the latest run.
    GDataSet* GetLatestDataSetPtr() const;
    // The live collection settings; a missing record is an internal error
    // when it must exist.
    GCollectionRecord* GetCollectionRecord(bool mustExist) const;
};
