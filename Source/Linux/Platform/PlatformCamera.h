// Cameras: the V4L2 video capture nodes the kernel offers, or, for tests,
// whatever an installed lister gives. A camera lists its formats (subtype,
// frame size and frame period), streams frames of one of them and exposes
// its image controls.
#pragma once

#include "PlatformFilterGraph.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CameraFormat
{
    GUID subtype;
    int width = 0;
    int height = 0;
    // 100 ns units.
    REFERENCE_TIME period = 0;
};

struct CameraControl
{
    // An IAMVideoProcAmp property.
    long property = 0;
    long min = 0;
    long max = 0;
    long step = 1;
    long defaultValue = 0;
    // Has an automatic switch.
    bool hasAuto = false;
    // Can be set by hand: neither read-only nor inactive (a control that
    // is inactive only while its automatic switch is on counts as settable:
    // setting it by hand turns the switch off).
    bool manual = true;
};

class PlatformCamera
{
public:
    enum class Read
    {
        Frame,
        TimedOut,
        Lost,
        Failed
    };
    using FrameSink = std::function<void(const std::uint8_t* bytes, std::size_t length, REFERENCE_TIME time)>;

    virtual ~PlatformCamera() = default;

    // The "FriendlyName": the capability's card name.
    virtual std::wstring Name() const = 0;
    // Formats x discrete frame sizes x frame intervals, in the device's order.
    virtual std::vector<CameraFormat> Formats() = 0;
    // Opens the device in the format and starts streaming; S_OK or a failure.
    virtual HRESULT Start(const CameraFormat& format) = 0;
    // Waits up to the time-out for the next frame and hands it to the sink
    // (time in 100 ns units on the device's clock). Lost: unplugged.
    virtual Read NextFrame(const FrameSink& sink, int timeoutMs) = 0;
    virtual void Stop() = 0;

    virtual std::vector<CameraControl> Controls() = 0;
    virtual bool GetControl(long property, long* value, bool* automatic) = 0;
    virtual bool SetControl(long property, long value, bool automatic) = 0;

    // Every setting the device offers, for its property page; and one of
    // them changed. None by default.
    virtual std::vector<PropertyPageControl> Settings() { return {}; }
    virtual bool ApplySetting(std::uint32_t /*id*/, long /*value*/) { return false; }

    using Lister = std::function<std::vector<std::shared_ptr<PlatformCamera>>()>;
    // The cameras now present.
    static std::vector<std::shared_ptr<PlatformCamera>> Enumerate();
    // Replaces the device listing (null: the V4L2 nodes again); for tests.
    static void Install(Lister lister);
};
