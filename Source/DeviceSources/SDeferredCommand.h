// One output command of a device source (digital outputs, heat pulses, the
// analog-output waveform), handed to the family's ProcessDeferredCommand at
// once or queued on the collect handler while a collection runs.
#pragma once

#include "SAnalogOutSettings.h"

struct SDeferredCommand
{
    // 0 set digital output, 1 a channel's digital output on, 2 off; 4, 6
    // and 5 restart the analog output during a collection (6 carries the
    // settings, 5 the handler's real sample interval in value2). 3 and above
    // otherwise belong to the families.
    int code = 0;
    int channel = 0;
    int value = 0;
    // The pause in milliseconds the family keeps after writing the command.
    int parameter = 0;
    double value2 = 0.0;
    SAnalogOutSettings analogOut;
};
