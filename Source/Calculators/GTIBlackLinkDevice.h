// The transport of the calculator maker's passive serial link cable. The
// cable joins the two wires of the calculator's link port to the modem lines
// of a serial port, with no UART between: the computer pulls wire A low by
// lowering RTS and wire B by lowering DTR, releases them by raising the
// lines, and reads the wires back through CTS (A) and DSR (B). Every bit
// moves with a four-step handshake: the sender pulls B for a 1 or A for a 0,
// the receiver answers by pulling the other wire, the sender releases its
// wire, the receiver releases its own. Bytes go least significant bit first,
// with no framing. The waits spin on the lines and the millisecond clock.
#pragma once

#include "GDeviceIO.h"

#include <cstdint>

class GTIBlackLinkDevice : public GDeviceIO
{
public:
    static constexpr int kDeviceType = 48;
    // The status byte's wire bits: A through CTS, B through DSR; both
    // released (high) is 0x30.
    static constexpr unsigned kWireA = 0x10;
    static constexpr unsigned kWireB = 0x20;
    static constexpr unsigned kBothReleased = kWireA | kWireB;
    // The gap before the first transfer after opening, and before a
    // transfer that follows one of the other direction.
    static constexpr std::uint32_t kOpeningGapMs = 2000;
    static constexpr std::uint32_t kDirectionGapMs = 10;
    // How long one bit may take, receiving and sending.
    static constexpr std::uint32_t kReceiveBitMs = 2250;
    static constexpr std::uint32_t kWriteBitMs = 2500;

    GTIBlackLinkDevice(int type, GStdObject* owner, const GPortRef* portRef);
    ~GTIBlackLinkDevice() override;

    const char* GetClassName() const override { return "GTIBlackLinkDevice"; }
    bool IsFastLink() override { return false; }

protected:
    bool OSInitialize() override;
    // -1 while a port is open (it stays open), or when the port cannot be
    // opened and set up; the port then opens with both wires released.
    int OSOpen(const GPortRef* portRef) override;
    // Releases both wires and closes the port. Always 0.
    int OSClose() override;
    // 1 while the calculator holds a wire low (it has begun to send), else 0.
    int OSBytesAvailable() override;
    // Receives up to the smaller of the count and the maximum (0 or less: no
    // further limit) within the read time-out; running out of time is no
    // failure, the count tells what came. -1 when a byte failed.
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    // Sends the bytes; the count becomes the bytes sent. -1 when one failed.
    int OSWrite(const unsigned char* bytes, int* length) override;
    // Releases both wires. 0.
    int OSClearIO() override;

    bool OSReceiveBit(int* bit);
    bool OSReceiveByte(unsigned char* byte);
    bool OSWriteBit(int bit);
    bool OSWriteByte(unsigned char byte);

    // The platform's hold on the wires: the status byte (CTS 0x10, DSR 0x20,
    // RI 0x40, CD 0x80; both wires released when the port cannot tell), and
    // pulling or releasing wire A (kWireA) or B (kWireB) or both.
    unsigned OSLineStatus();
    void OSPullWires(unsigned wires);
    void OSReleaseWires(unsigned wires);

    // When the last read and the last write ended, and the gap the next
    // transfer of the other direction keeps after them.
    std::uint32_t mLastReadEnd = 0;
    std::uint32_t mLastWriteEnd = 0;
    std::uint32_t mDirectionGap = kOpeningGapMs;

private:
    // Spins until more than the gap has passed since the time; the gap is
    // then the ordinary one.
    void WaitOutGap(std::uint32_t since);
};
