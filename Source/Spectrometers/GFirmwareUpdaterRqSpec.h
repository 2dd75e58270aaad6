// The firmware update of an RqSpec (SP1) spectrometer. The firmware file in
// the support folder holds the image as decimal byte values, 33 to a record
// (32 data bytes and their checksum), 448 records; the spectrometer source
// carries the image to the device in blocks. Runs on the updater's worker.
#pragma once

#include "GFirmwareUpdater.h"

#include <cstdint>
#include <vector>

class GFirmwareUpdaterRqSpec : public GFirmwareUpdater
{
public:
    static constexpr int kRecordCount = 448;
    static constexpr int kBytesPerRecord = 33;
    static constexpr int kImageBytes = kRecordCount * kBytesPerRecord;
    static constexpr int kBlockBytes = 462;
    // The longest file read: the records' numbers written with room to
    // spare (some fifty characters a number).
    static constexpr std::uint64_t kLargestFileBytes = std::uint64_t{1} << 20;

    explicit GFirmwareUpdaterRqSpec(ZIVASource* source) : GFirmwareUpdater(source) {}

    // 0 updated; 1 for a source that is not a spectrometer, a file that
    // cannot be read or is not a firmware image, or a step the device
    // refused. The lamp is switched off and live readouts stay stopped
    // while it runs.
    int DoFirmwareUpdate() override;
    // Appends the file's image to the vector. False, after a message box
    // naming the file, when the file cannot be read or is longer than
    // kLargestFileBytes, is not made of 448 records of 33 numbers and
    // nothing after them, or a record's checksum does not match.
    bool ReadFirmwareFile(std::vector<unsigned char>* image);
};
