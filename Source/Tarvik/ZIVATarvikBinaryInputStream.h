// The Tarvik's binary records: fixed-size blocks of big-endian values, one
// converter per value in block order, with one trailing byte after each
// block on every transport but the USB Tarvik device. A record spans the
// packing's number of blocks, except the first record of a run when the
// interface packs only after the first. The real-time and non-real-time
// streams read the records; this stream holds the layout and counts them.
#pragma once

#include "ZIVAInputStream.h"

#include <vector>

class ZIVAInputStreamBinaryConverter;

class ZIVATarvikBinaryInputStream : public ZIVAInputStream
{
public:
    // The object type code of the USB Tarvik device, whose blocks have no
    // trailing byte.
    static constexpr int kUSBTarvikDeviceType = 50;

    explicit ZIVATarvikBinaryInputStream(ZIVASource* source);
    // Deletes the converters.
    ~ZIVATarvikBinaryInputStream() override;

    // A converter per sensor in the given order, sensors on a digital-output
    // channel left out, then the time; empties the buffer. A sensor whose
    // probe type has no converter sends no value: it is left out, traced.
    void SetupConverters(const std::vector<ZIVASensor*>& sensors) override;
    // Resets the converters, starts the run's first record afresh, empties
    // the buffer and restarts the filter.
    void ResetForNewRun() override;
    // Empties the buffer, decides the trailing byte from the source's
    // transport and recomputes the block size.
    void ClearBuffer() override;
    // The whole records held.
    int CountBlocks() override;
    // As SetupConverters, after a leading 5 V reading when voltageFirst is
    // set, and only for sensors whose probe type the interface streams.
    virtual void SetupConvertersForSelectedSensors(const std::vector<ZIVASensor*>& sensors,
                                                   bool voltageFirst);
    // Appends the converter of the sensor's probe type (none, traced, for a
    // type without one) and empties the buffer.
    virtual void AddProbeConverterForSensor(ZIVASensor* sensor);

    // Sets the flag of the converter at the index and restarts the filter.
    void SetConverterFlag(int index, bool flag);
    // Every converter of the type code is wrapped in the motion detector's
    // range check.
    void WrapConvertersWithUndersample(int typeCode, int factor);
    // Blocks per record (0 counts as 1); packedAfterFirst holds only with
    // more than one. Empties the buffer.
    void SetPacking(int packing, bool packedAfterFirst);
    int GetBlocksPerRecord() const;
    int GetBytesPerRecord() const;

    const std::vector<ZIVAInputStreamBinaryConverter*>& GetConverters() const { return mConverters; }
    bool HasTrailingByte() const { return mTrailingByte; }
    int GetBlockSize() const { return mBlockSize; }
    int GetPacking() const { return mPacking; }
    bool IsPackedAfterFirst() const { return mPackedAfterFirst; }
    bool IsFirstRecordRead() const { return mFirstRecordRead; }

protected:
    // The bytes of one block of this stream's layout.
    virtual int ComputeBlockSize() const;
    void DeleteConverters();
    // Appends the sensor's converter unless it sits on a digital-output
    // channel, has no converter (traced) or, with streamedOnly, is of a
    // type the interface does not stream.
    void AddConverterForSensor(const ZIVASensor* sensor, bool streamedOnly);

    std::vector<ZIVAInputStreamBinaryConverter*> mConverters;
    // The converters' widths as the layout was last made (every change of
    // converters empties the buffer), so that reading a value is one call.
    std::vector<int> mWidths;
    bool mTrailingByte = true;
    int mBlockSize = 0;
    int mPacking = 1;
    bool mPackedAfterFirst = false;
    bool mFirstRecordRead = false;
};
