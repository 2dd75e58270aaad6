// The receive buffer of a device input stream: the bytes a Tarvik interface
// sends during a collection or a data retrieval, read from the stream's
// source and cut into records by the concrete streams. The owner appends
// what has arrived, then takes records while records are waiting.
//
// The buffer lives inside the object and the byte after the unread data is
// always 0, so the text functions of the protocol scan it in place; the
// unread data is moved only when a read would not fit. One thread at a time
// uses a stream; the transport read locks the device.
#pragma once

#include "CObject.h"

#include <string>
#include <vector>

class ZIVASensor;
class ZIVASource;

class ZIVAInputStream : public CObject
{
public:
    static constexpr int kCapacity = 50000;
    // Each read from the transport waits at most this long for bytes.
    static constexpr int kReadTimeoutMs = 50;

    // The source is not owned and may be null (nothing is then read or sent).
    explicit ZIVAInputStream(ZIVASource* source);
    ~ZIVAInputStream() override;
    ZIVAInputStream(const ZIVAInputStream&) = delete;
    ZIVAInputStream& operator=(const ZIVAInputStream&) = delete;

    // Prepares the record layout for the sensors; nothing here (the binary
    // streams have layouts).
    virtual void SetupConverters(const std::vector<ZIVASensor*>& sensors);
    // Reads what waits at the source's transport into the buffer, passes it
    // through FilterInput and recounts the records: the read's result, 0
    // when nothing waits or nothing fits, -1 (buffer unchanged) when the
    // read failed. A buffer full without a whole record is a communication
    // fault: its bytes are dropped, the source reports trouble
    // communicating, and -1.
    virtual int AppendAvailableBytes();
    // The records waiting, as last counted.
    virtual int GetNumBlocks();
    // Takes the first waiting record into values: its number of values. A
    // stream without a record format has none to take (programming error).
    virtual int ProcessNextRecord(std::vector<double>& values);
    // Takes every waiting record, one row each (an empty record is a row):
    // the number of rows.
    virtual int ProcessAllRecords(std::vector<std::vector<double>>& records);
    virtual void ResetForNewRun();
    virtual void ClearBuffer();
    virtual void ResetFilter();
    // The complete records in the unread data; a stream without a record
    // format cannot count them (programming error).
    virtual int CountBlocks();
    // Bytes that have just arrived at the end of the data: how many of them
    // remain after the filter, moved to the front of the range. Keeps all.
    virtual int FilterInput(unsigned char* bytes, int count);

    // Everything before the position is read, and that many records with it.
    void SetStartOfDataPointer(const unsigned char* position, int recordsConsumed);
    unsigned char* GetStartOfData() { return mBuffer + mStart; }
    unsigned char* GetEndOfData() { return mBuffer + mStart + mCount; }
    const unsigned char* GetStartOfData() const { return mBuffer + mStart; }
    const unsigned char* GetEndOfData() const { return mBuffer + mStart + mCount; }
    // The bytes that can still be appended without compacting.
    int GetFreeSpace() const { return mCapacity - mStart - mCount - 1; }
    // Moves the unread data and the 0 after it to the front of the buffer.
    void CompactBuffer();
    // Writes the command through the source with no pause after it;
    // nothing without a source.
    void SendCommandToSource(const std::string& command);

    ZIVASource* GetSource() const { return mSource; }
    // The unread bytes and where they start in the buffer.
    int GetByteCount() const { return mCount; }
    int GetStartOffset() const { return mStart; }
    // The collection handler clears it before non-real-time binary input;
    // while it is clear the binary streams keep every byte.
    bool GetSubPacket() const { return mSubPacket; }
    void SetSubPacket(bool on) { mSubPacket = on; }

protected:
    // Start, count and records 0, and the first byte 0. Every layout stays.
    void EmptyBuffer();
    bool IsFullWithoutRecord() const;
    // The communication fault of a full buffer without a record; -1.
    int ReportFullWithoutRecord();

    ZIVASource* mSource;
    unsigned char mBuffer[kCapacity];
    int mStart = 0;
    int mCount = 0;
    int mCapacity = kCapacity;
    int mReadTimeout = kReadTimeoutMs;
    int mBlocks = 0;
    bool mSubPacket = false;
};
