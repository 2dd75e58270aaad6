// The modem-control lines of a serial port, for devices that are driven
// through the lines themselves rather than through the port's bytes (the
// calculator's passive link cable): the two output lines are raised and
// lowered, and the four input lines are read as one status byte. Here these
// are the terminal driver's modem ioctls; tests install a cable of their own,
// since a pseudo-terminal has no modem lines.
#pragma once

class PlatformModemLines
{
public:
    // Output lines.
    static constexpr unsigned kRTS = 0x01;
    static constexpr unsigned kDTR = 0x02;
    // Input lines, as the bits of the status byte.
    static constexpr unsigned kCTS = 0x10;
    static constexpr unsigned kDSR = 0x20;
    static constexpr unsigned kRing = 0x40;
    static constexpr unsigned kCarrier = 0x80;

    virtual ~PlatformModemLines();

    // Raises (sets) or lowers (clears) the output lines given of the open
    // port (its descriptor); false when the port refuses.
    virtual bool Raise(int port, unsigned lines);
    virtual bool Lower(int port, unsigned lines);
    // The input lines that are up, as the status byte; false, leaving it
    // alone, when the port cannot tell.
    virtual bool Status(int port, unsigned& status);

    // The lines in use; Install(nullptr) brings the driver's back. The
    // installed object stays the caller's; the one it replaces is returned.
    static PlatformModemLines& Get();
    static PlatformModemLines* Install(PlatformModemLines* lines);
};
