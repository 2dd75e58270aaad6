// The device of the mini gas chromatograph, a Jot!-family device that also
// takes text commands through its sensor record.
#pragma once

#include "GWrenBaseDevice.h"

#include <string>

class GMiniGCDevice : public GWrenBaseDevice
{
public:
    GMiniGCDevice(GStdObject* owner, const GPortRef* portRef);

    const char* GetClassName() const override { return "GMiniGCDevice"; }

    // Writes the text as a 7-character command into the chromatograph's
    // 128-byte sensor record; 0 on success. The collect handler sends "RUN"
    // and "STOP".
    virtual int WriteGCCommand(const std::string& command);
};
