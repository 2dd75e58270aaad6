// The link to a calculator over USB: the maker's USB link cable (the Silver
// link), or the calculator's own USB port ("direct"). The link moves bytes
// through a stream opened on a device named by GetTIUSBDeviceNames; every
// failure leaves the string-table index of its key as the link's error.
//
// Here the stream is the device itself, driven through its bulk endpoints
// (mode 1 always): there is no maker's driver, so the driver's device file
// (mode 0) has no counterpart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GTIUSBSilver
{
public:
    // The USB identities of the cable and of the calculators that have a
    // USB port of their own.
    static constexpr unsigned kVendorID = 0x0451;
    static constexpr unsigned kSilverLinkProductID = 0xE001;

    // The stream through the device (the only mode here), and the driver's
    // device file.
    static constexpr int kModeFile = 0;
    static constexpr int kModeStream = 1;

    explicit GTIUSBSilver(bool direct);
    virtual ~GTIUSBSilver();
    GTIUSBSilver(const GTIUSBSilver&) = delete;
    GTIUSBSilver& operator=(const GTIUSBSilver&) = delete;

    // Opens the device of the name (a device node of GetTIUSBDeviceNames);
    // a link already open lets its device go first.
    bool Open(const std::wstring& name);
    // Reads up to *count bytes; the count becomes the bytes read. Fails when
    // not a single byte came within the time-out; fewer than asked is a
    // success.
    bool Read(unsigned char* buffer, int* count, std::uint32_t timeoutMs);
    // Writes all the bytes; fails when the device refuses them, or takes none
    // of them for kWriteStallMs.
    bool Write(const unsigned char* buffer, int count);
    bool Close();
    // Discards what the device holds for the computer.
    bool ClearIO();

    bool IsDirect() const { return mDirect; }
    int GetMode() const { return mMode; }
    bool IsOpen() const { return mOpen; }
    // The clock reading when the last write ended.
    std::uint32_t GetLastWrite() const { return mLastWrite; }
    // The string-table index of the key of the last failure (0 none yet).
    unsigned GetError() const { return mError; }

    // How long a write may go without the device taking a byte.
    static constexpr std::uint32_t kWriteStallMs = 5000;

protected:
    // The stream's results: success, nothing moved yet (not a failure), or a
    // failure.
    enum EStreamResult
    {
        kStreamDone,
        kStreamPending,
        kStreamFailed
    };
    // The stream over the device: open (false when the device cannot be
    // opened and driven), a read of at most count bytes waiting at most the
    // time given for the first, a write of the bytes waiting as long for the
    // device to take some, the close, and the discarding of input.
    bool OSStreamOpen(const std::wstring& name);
    EStreamResult OSStreamRead(unsigned char* buffer, int count, int* delivered, std::uint32_t waitMs);
    EStreamResult OSStreamWrite(const unsigned char* buffer, int count, int* accepted, std::uint32_t waitMs);
    void OSStreamClose();
    bool OSStreamClear();

private:
    void Fail(const wchar_t* key);
    // Lets the clock move past the last write.
    void WaitPastLastWrite() const;

    bool mDirect = false;
    int mMode = kModeStream;
    bool mOpen = false;
    std::uint32_t mLastWrite = 0;
    unsigned mError = 0;
    // The open device and its bulk endpoints.
    void* mStream = nullptr;
    std::uint8_t mIn = 0;
    std::uint8_t mOut = 0;
    std::uint16_t mInPacketSize = 0;
    // Bytes of a packet that came beyond what the read asked for.
    std::vector<unsigned char> mHeld;
};

// The device nodes of the link: for the calculator's own port, those of the
// calculators attached (in bus order); for the cable, that of the first
// cable attached. Empty when none is.
std::vector<std::wstring> GetTIUSBDeviceNames(bool direct);
