// One record of the list that matches the sensors the controller carries
// (the document's) with the sensors the connected interfaces identify.
#pragma once

#include <string>

struct SSensorMatch
{
    // The sensor in the set-up (0 and -1: none).
    int documentSourceID = 0;
    int documentChannel = -1;
    // Where it goes on a connected interface (0 and -1: nowhere).
    int onlineSourceID = 0;
    int onlineChannel = -1;
    // 0 matched; 1 a set-up sensor nothing detected; 2 a detected sensor
    // nothing in the set-up accounts for.
    int status = 0;
    // The sensor to put on the online channel.
    std::wstring sensorIDName;
    // The set-up sensor's.
    std::wstring documentSensorIDName;
    // Detected on the online channel.
    int autoIDValue = 0;
    // For an unmatched set-up sensor: the catalogue's name for its group.
    std::wstring representativeIDName;
    // The set-up sensor's own position is the online target of another record.
    bool targetHoldsSetupSensor = false;
    // Scratch mark of the sensor confirmation while it compares its rows
    // with a fresh identification.
    bool matched = false;
    // This record's online target holds a set-up sensor matched nowhere.
    bool targetDisplacesSetupSensor = false;

    // Positions, names and auto-ID value; the status and flags do not count.
    bool operator==(const SSensorMatch& other) const
    {
        return documentSourceID == other.documentSourceID && documentChannel == other.documentChannel &&
               onlineSourceID == other.onlineSourceID && onlineChannel == other.onlineChannel &&
               sensorIDName == other.sensorIDName && documentSensorIDName == other.documentSensorIDName &&
               autoIDValue == other.autoIDValue;
    }
};
