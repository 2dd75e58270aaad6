// The byte transport of both USB ways to a calculator: the maker's USB link
// cable (port type 1) and the calculator's own USB port (port type 2). It
// hands every operation to its link (GTIUSBSilver), which it makes when it
// opens and deletes when it closes. Each read waits at most a second; longer
// waits are the callers' loops.
#pragma once

#include "GDeviceIO.h"
#include "GPortKind.h"

#include <cstdint>
#include <memory>

class GTIUSBSilver;

class GTIUSBGraphLinkDevice : public GDeviceIO
{
public:
    static constexpr int kDeviceType = 49;
    // The port types of the two ways.
    static constexpr int kCablePort = GPortKind::kNamedPort;
    static constexpr int kDirectPort = GPortRef::kUSB;
    // The time-out of every read.
    static constexpr std::uint32_t kReadTimeoutMs = 1000;

    GTIUSBGraphLinkDevice(int type, GStdObject* owner, const GPortRef* portRef);
    ~GTIUSBGraphLinkDevice() override;

    const char* GetClassName() const override { return "GTIUSBGraphLinkDevice"; }

    // The link while the transport is open; null otherwise.
    GTIUSBSilver* GetLink() const { return mLink.get(); }

protected:
    bool OSInitialize() override;
    // Closes and deletes the link.
    void OSUninitialize();
    // Opens a link to the first device of the port's kind: a link still open
    // is closed and replaced. -1 when no device of the kind is attached or
    // it cannot be opened.
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    // Always 4: the link cannot tell what waits.
    int OSBytesAvailable() override;
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override;

private:
    // Traces the text of the link's last failure.
    void TraceLinkError(const char* method, int line) const;

    std::unique_ptr<GTIUSBSilver> mLink;
};
