// The firmware update of a Tarvik interface. One file in the support folder
// holds up to two images for the interface's flash: the Numerine calculator
// program, sent first when the interface's copy is older, and the firmware,
// sent after a reset into the interface's loader. Every image line is
// acknowledged by one line of the interface. Runs on the updater's worker,
// which owns the device.
#pragma once

#include "GFirmwareUpdater.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class GFirmwareUpdaterTarvik : public GFirmwareUpdater
{
public:
    static constexpr int kFlashHeaderBytes = 78;
    // The longest image text taken: the interface's flash holds programs of
    // a few hundred kilobytes, whose hex text is some three times as long.
    static constexpr std::int64_t kLargestImageBytes = std::int64_t{4} << 20;
    // The longest file: its header lines, two flash headers and two images.
    static constexpr std::int64_t kLargestFileBytes = 2 * (kLargestImageBytes + kFlashHeaderBytes) + 65536;

    explicit GFirmwareUpdaterTarvik(ZIVASource* source) : GFirmwareUpdater(source) {}

    // 0 updated, 1 file unreadable or firmware failed, 2 only the Numerine
    // program failed.
    int DoFirmwareUpdate() override;

    // Reads the source's firmware file: the header lines into the members,
    // each present section's 78-byte flash header into its buffer and its
    // hex text (line ends included, up to the end-of-file record) into its
    // image. False when the file cannot be opened or is longer than
    // kLargestFileBytes, or an image is longer than its header line's size
    // (when it gives one) or kLargestImageBytes (each after a message box),
    // when its header names no section or it ends inside a section. All
    // four must exist.
    bool ReadHexFile(unsigned char* numerineHeader, std::vector<unsigned char>* numerineImage,
                     unsigned char* firmwareHeader, std::vector<unsigned char>* firmwareImage);
    // mm.dd.yy as the number yy.mmdd; 0 for 7 characters or fewer.
    static double ParseNumerineDate(const std::string& text);
    static bool IsValidFlashHeader(const unsigned char* header);

    double GetFirmwareVersion() const { return mFirmwareVersion; }
    double GetNumerineVersion() const { return mNumerineVersion; }
    int GetFirmwareSize() const { return mFirmwareSize; }
    int GetNumerineSize() const { return mNumerineSize; }
    // 4 x Numerine size + firmware size, clamped to the int range.
    int GetProgressTotal() const;

protected:
    // Passes over the comment lines and the three lines after them, then
    // reads the four header lines. False when neither version reads as a
    // number other than 0: the file would update nothing.
    bool ParseFileHeader(std::istream& stream);
    double GetInstalledNumerineDate();
    int GetNumerineSpace();
    bool UpdateNumerine(const unsigned char* header, const std::vector<unsigned char>& image);
    bool UpdateOperatingSystem(const unsigned char* header, const std::vector<unsigned char>& image);
    bool ResetToLoader();
    bool SendImage(bool isFirmware, const std::vector<unsigned char>& image);
    // Writes the command and polls for the answer. With an expected answer
    // the first bytes end the wait, except for the loader's acknowledgement,
    // which must itself arrive; without one the wait ends once *count bytes
    // arrived. *count comes back as the bytes received. The keep-alive is
    // written before every poll.
    bool SendCommandAndWait(const std::string& command, const char* expected, std::string* answer, int* count,
                            int seconds, bool keepAlive);
    // Collects bytes until a "\n" arrives; false when none did in time.
    bool ReadReplyLine(int seconds, std::string* line);

    int mReadTimeout = 100;
    int mProgress = 0;
    int mFirmwareSize = 0;
    int mNumerineSize = 0;
    double mFirmwareVersion = 0.0;
    double mNumerineVersion = 0.0;
};
