// Real-time binary rows: one value per converter, the time last. A packed
// record's sensor values are averaged over its blocks and its times summed.
#pragma once

#include "ZIVATarvikBinaryInputStream.h"

class ZIVATarvikRTBinaryInputStream : public ZIVATarvikBinaryInputStream
{
public:
    explicit ZIVATarvikRTBinaryInputStream(ZIVASource* source);
    ~ZIVATarvikRTBinaryInputStream() override;

    // The first waiting record, with the time first when asked for: the
    // number of values, 0 (values empty) when no record waits.
    int ProcessNextRecord(std::vector<double>& values) override;
    // Nothing to restart while the sub-packet flag is clear.
    void ResetFilter() override;
    // Keeps every byte.
    int FilterInput(unsigned char* bytes, int count) override;

    bool GetTimeFirst() const { return mTimeFirst; }
    void SetTimeFirst(bool on) { mTimeFirst = on; }

private:
    bool mTimeFirst = false;
};
