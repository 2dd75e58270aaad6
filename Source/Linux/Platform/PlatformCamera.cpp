/*
 * Lists the V4L2 nodes that can both capture and stream, and drives one as a PlatformCamera.
 * Enumerate asks an installed lister or else udev; a listed camera keeps just its node path and
 * card name until it is used. Start opens the node, sets the format, maps the driver's buffers and
 * turns streaming on; NextFrame then takes one filled buffer, shows it to the sink and gives it
 * back; Stop undoes all of that. Image controls go through the streaming descriptor while there is
 * one and through a briefly opened one otherwise, so they work in both states.
 */
#include "PlatformCamera.h"

#include "GTextUtils.h"

#include <libudev.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// Guards gLister, which Install may replace while another thread is inside Enumerate.
std::mutex gListerMutex;
PlatformCamera::Lister gLister;

// Repeats the request while a signal interrupts it, so callers see a negative result only for a
// real failure, with errno still telling which.
int Ioctl(int fd, unsigned long request, void* argument)
{
    int result;
    do
        result = ioctl(fd, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

// Translates a V4L2 pixel format into a media subtype. False leaves *subtype unset, and Formats
// then leaves that pixel format out of its list.
bool SubtypeOf(std::uint32_t fourcc, GUID* subtype)
{
    switch (fourcc)
    {
    case V4L2_PIX_FMT_BGR24:
        *subtype = MEDIASUBTYPE_RGB24;
        return true;
    case V4L2_PIX_FMT_YUYV:
        *subtype = MEDIASUBTYPE_YUY2;
        return true;
    case V4L2_PIX_FMT_YUV420:
        *subtype = MEDIASUBTYPE_I420;
        return true;
    case V4L2_PIX_FMT_MJPEG:
        *subtype = MEDIASUBTYPE_MJPG;
        return true;
    default:
        return false;
    }
}

// The reverse of SubtypeOf. A subtype that is none of the three raw ones comes out as MJPEG, so
// pass in subtypes that Formats has listed.
std::uint32_t FourccOf(const GUID& subtype)
{
    if (subtype == MEDIASUBTYPE_RGB24)
        return V4L2_PIX_FMT_BGR24;
    if (subtype == MEDIASUBTYPE_YUY2)
        return V4L2_PIX_FMT_YUYV;
    if (subtype == MEDIASUBTYPE_I420)
        return V4L2_PIX_FMT_YUV420;
    return V4L2_PIX_FMT_MJPEG;
}

// Ties a video property to its V4L2 control and to the control that switches its automatic mode.
// An autoId of 0 means there is no such switch and is tested before each use of it.
struct ControlMap
{
    long property;
    std::uint32_t id;
    std::uint32_t autoId;
};
const ControlMap kControls[] = {
    {VideoProcAmp_Brightness, V4L2_CID_BRIGHTNESS, 0},
    {VideoProcAmp_Contrast, V4L2_CID_CONTRAST, 0},
    {VideoProcAmp_Hue, V4L2_CID_HUE, V4L2_CID_HUE_AUTO},
    {VideoProcAmp_Saturation, V4L2_CID_SATURATION, 0},
    {VideoProcAmp_Sharpness, V4L2_CID_SHARPNESS, 0},
    {VideoProcAmp_Gamma, V4L2_CID_GAMMA, 0},
    {VideoProcAmp_WhiteBalance, V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE},
};

// The sizes a stepwise range offers: the standard ones inside it.
const int kStandardSizes[][2] = {{160, 120},  {176, 144},   {320, 240},   {352, 288},  {640, 480},
                                 {720, 480},  {720, 576},   {800, 600},   {1024, 768}, {1280, 720},
                                 {1280, 960}, {1280, 1024}, {1600, 1200}, {1920, 1080}};

// mFd is 0 or more from Start until Stop and -1 otherwise; NextFrame and WithDevice choose their
// way by it. The position of an entry in mBuffers equals the driver's buffer index. There is no
// lock here, so Stop must not run while another thread is in NextFrame.
class V4L2Camera final : public PlatformCamera
{
public:
    V4L2Camera(std::string node, std::wstring name) : mNode(std::move(node)), mName(std::move(name)) {}
    ~V4L2Camera() override { Stop(); }

    std::wstring Name() const override { return mName; }

    // Walks three nested lists: pixel formats, their sizes, and the periods of each size. It uses
    // a descriptor of its own, and a node that cannot be opened gives an empty list.
    std::vector<CameraFormat> Formats() override
    {
        std::vector<CameraFormat> formats;
        const int fd = open(mNode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return formats;
        v4l2_fmtdesc description{};
        description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The driver ends the list by failing the request for the first index past it; the two
        // inner enumerations end the same way.
        for (description.index = 0; Ioctl(fd, VIDIOC_ENUM_FMT, &description) == 0; ++description.index)
        {
            GUID subtype;
            if (!SubtypeOf(description.pixelformat, &subtype))
                continue;
            std::vector<std::pair<int, int>> sizes;
            v4l2_frmsizeenum size{};
            size.pixel_format = description.pixelformat;
            for (size.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index)
            {
                if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE)
                    sizes.emplace_back(size.discrete.width, size.discrete.height);
                else
                {
                    // A range is cut down to familiar sizes. One from 160x120 to 800x600 yields
                    // the eight table entries up to 800x600 and leaves out 1024x768 and larger.
                    for (const auto& standard : kStandardSizes)
                        if (unsigned(standard[0]) >= size.stepwise.min_width &&
                            unsigned(standard[0]) <= size.stepwise.max_width &&
                            unsigned(standard[1]) >= size.stepwise.min_height &&
                            unsigned(standard[1]) <= size.stepwise.max_height)
                            sizes.emplace_back(standard[0], standard[1]);
                    // A range is described completely by its first entry, so there is no further
                    // index to ask for.
                    break;
                }
            }
            for (const auto& [width, height] : sizes)
            {
                v4l2_frmivalenum interval{};
                interval.pixel_format = description.pixelformat;
                interval.width = width;
                interval.height = height;
                bool any = false;
                for (interval.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0;
                     ++interval.index)
                {
                    // For a range of periods, min is the shortest one, which stands for the
                    // fastest rate on offer.
                    const v4l2_fract& f = interval.type == V4L2_FRMIVAL_TYPE_DISCRETE ? interval.discrete
                                                                                      : interval.stepwise.min;
                    // A zero denominator would divide by zero below; the rest of this size's
                    // periods are then passed over.
                    if (f.denominator == 0)
                        break;
                    // The period in seconds becomes 100 ns units, multiplying in 64 bits before
                    // dividing to keep the precision: 1/30 s gives 10000000 * 1 / 30 = 333333.
                    formats.push_back(
                        {subtype, width, height, REFERENCE_TIME(10000000) * f.numerator / f.denominator});
                    any = true;
                    if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE)
                        break;
                }
                // A driver that names no period still gets its size listed, at about 30 frames a
                // second.
                if (!any)
                    formats.push_back({subtype, width, height, 333333});
            }
        }
        close(fd);
        return formats;
    }

    // Each step needs the one before: the format fixes the buffer size, the buffers have to be
    // mapped and queued before streaming goes on. A failure after the open goes through Fail,
    // which releases what was set up so far and leaves the camera stopped.
    HRESULT Start(const CameraFormat& format) override
    {
        // Releases a stream that is still running, so Start may be called again to change the
        // format.
        Stop();
        // Non-blocking mode makes VIDIOC_DQBUF answer EAGAIN instead of waiting, which NextFrame
        // relies on to keep to its time-out.
        mFd = open(mNode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (mFd < 0)
            return VFW_E_NO_CAPTURE_HARDWARE;
        v4l2_format f{};
        f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        f.fmt.pix.width = format.width;
        f.fmt.pix.height = format.height;
        f.fmt.pix.pixelformat = FourccOf(format.subtype);
        f.fmt.pix.field = V4L2_FIELD_NONE;
        if (Ioctl(mFd, VIDIOC_S_FMT, &f) < 0)
            return Fail();
        v4l2_streamparm parm{};
        parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The period is already in 100 ns units, so over a denominator of ten million it is the
        // frame time in seconds: 333333 / 10000000 is about 1/30 s. A period of zero or less asks
        // for that rate.
        parm.parm.capture.timeperframe.numerator = std::uint32_t(format.period > 0 ? format.period : 333333);
        parm.parm.capture.timeperframe.denominator = 10000000;
        Ioctl(mFd, VIDIOC_S_PARM, &parm); // a camera with a fixed rate keeps it
        v4l2_requestbuffers request{};
        // Four is a wish: the driver writes back the number it granted, and the loop below goes by
        // that.
        request.count = 4;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(mFd, VIDIOC_REQBUFS, &request) < 0 || request.count == 0)
            return Fail();
        for (unsigned i = 0; i < request.count; ++i)
        {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Ioctl(mFd, VIDIOC_QUERYBUF, &buffer) < 0)
                return Fail();
            void* memory =
                mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, mFd, buffer.m.offset);
            if (memory == MAP_FAILED)
                return Fail();
            // Stored before the buffer is queued, so that Fail also unmaps it when queuing goes
            // wrong.
            mBuffers.push_back({memory, buffer.length});
            if (Ioctl(mFd, VIDIOC_QBUF, &buffer) < 0)
                return Fail();
        }
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(mFd, VIDIOC_STREAMON, &type) < 0)
            return Fail();
        return S_OK;
    }

    // Hands over at most one frame per call, on the caller's thread. TimedOut means try again;
    // Lost and Failed are for the caller to end its loop on. Calling it before Start gives Failed.
    Read NextFrame(const FrameSink& sink, int timeoutMs) override
    {
        if (mFd < 0)
            return Read::Failed;
        pollfd p{mFd, POLLIN, 0};
        const int ready = poll(&p, 1, timeoutMs);
        if (ready == 0)
            return Read::TimedOut;
        // A signal that cuts the wait short counts as a time-out, so the caller simply comes round
        // again.
        if (ready < 0)
            return errno == EINTR ? Read::TimedOut : Read::Failed;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        // From here until VIDIOC_QBUF the buffer belongs to this side and the driver does not
        // write to it.
        if (Ioctl(mFd, VIDIOC_DQBUF, &buffer) < 0)
        {
            if (errno == EAGAIN)
                return Read::TimedOut;
            return errno == ENODEV ? Read::Lost : Read::Failed;
        }
        // The bytes lie in the mapped buffer and are valid only during the sink call; a sink that
        // needs them later has to copy them. The time is put together from seconds and
        // microseconds: 2 s and 500000 us give 20000000 + 5000000 = 25000000.
        if (buffer.index < mBuffers.size())
            sink(static_cast<const std::uint8_t*>(mBuffers[buffer.index].first), buffer.bytesused,
                 REFERENCE_TIME(buffer.timestamp.tv_sec) * 10000000 + buffer.timestamp.tv_usec * 10);
        // Gives the buffer back for refilling. Without this the driver would run out of buffers
        // after a few frames.
        if (Ioctl(mFd, VIDIOC_QBUF, &buffer) < 0)
            return errno == ENODEV ? Read::Lost : Read::Failed;
        return Read::Frame;
    }

    // Does nothing on a stopped camera, so Start, Fail and the destructor can all call it without
    // checking first.
    void Stop() override
    {
        if (mFd < 0)
            return;
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Streaming ends before the mappings go, so the driver is no longer filling buffers that
        // are being released.
        Ioctl(mFd, VIDIOC_STREAMOFF, &type);
        for (const auto& [memory, length] : mBuffers)
            munmap(memory, length);
        mBuffers.clear();
        close(mFd);
        mFd = -1;
    }

    // Asks the driver about each property in kControls; those it does not have, or has disabled,
    // are left out. The list is empty when the device cannot be opened.
    std::vector<CameraControl> Controls() override
    {
        std::vector<CameraControl> controls;
        WithDevice(
            [&](int fd)
            {
                for (const auto& map : kControls)
                {
                    v4l2_queryctrl query{};
                    query.id = map.id;
                    if (Ioctl(fd, VIDIOC_QUERYCTRL, &query) < 0 || (query.flags & V4L2_CTRL_FLAG_DISABLED))
                        continue;
                    v4l2_queryctrl automatic{};
                    automatic.id = map.autoId;
                    const bool hasAuto = map.autoId && Ioctl(fd, VIDIOC_QUERYCTRL, &automatic) == 0;
                    const bool readOnly = query.flags & V4L2_CTRL_FLAG_READ_ONLY;
                    const bool inactive = query.flags & V4L2_CTRL_FLAG_INACTIVE;
                    // A step of 0 is raised to 1. White balance whose automatic switch is on may
                    // be reported inactive, yet it has hasAuto and so counts as settable by hand;
                    // an inactive control without a switch does not.
                    controls.push_back({map.property, query.minimum, query.maximum,
                                        query.step ? query.step : 1, query.default_value, hasAuto,
                                        !readOnly && (!inactive || hasAuto)});
                }
            });
        return controls;
    }

    // For an unknown property or a device that cannot be opened, returns false and leaves both
    // outputs untouched. The result depends on the value alone: an automatic switch that is absent
    // or cannot be read is reported as off.
    bool GetControl(long property, long* value, bool* automatic) override
    {
        const ControlMap* map = Find(property);
        bool ok = false;
        if (map)
            WithDevice(
                [&](int fd)
                {
                    v4l2_control control{map->id, 0};
                    ok = Ioctl(fd, VIDIOC_G_CTRL, &control) == 0;
                    *value = control.value;
                    v4l2_control autoControl{map->autoId, 0};
                    *automatic =
                        map->autoId && Ioctl(fd, VIDIOC_G_CTRL, &autoControl) == 0 && autoControl.value;
                });
        return ok;
    }

    // With automatic true the value is not sent, as the device picks its own. The result for a
    // manual value is whether the driver took it.
    bool SetControl(long property, long value, bool automatic) override
    {
        const ControlMap* map = Find(property);
        bool ok = false;
        if (map)
            WithDevice(
                [&](int fd)
                {
                    // The switch goes first: while automatic mode is on, the manual control may be
                    // inactive, and a value sent before turning it off could be refused or
                    // overridden.
                    if (map->autoId)
                    {
                        v4l2_control autoControl{map->autoId, automatic ? 1 : 0};
                        Ioctl(fd, VIDIOC_S_CTRL, &autoControl);
                    }
                    v4l2_control control{map->id, std::int32_t(value)};
                    ok = automatic || Ioctl(fd, VIDIOC_S_CTRL, &control) == 0;
                });
        return ok;
    }

    // Walks all the driver's controls, not just those in kControls, and keeps the integer, boolean
    // and menu ones. Buttons, texts and class headings fall to the default case and are skipped.
    std::vector<PropertyPageControl> Settings() override
    {
        std::vector<PropertyPageControl> settings;
        WithDevice(
            [&](int fd)
            {
                v4l2_queryctrl query{};
                // With this flag the driver answers with the next control above the given id, so
                // starting from the bare flag finds the first.
                query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
                while (Ioctl(fd, VIDIOC_QUERYCTRL, &query) == 0)
                {
                    const std::uint32_t id = query.id;
                    // The driver has replaced query.id with the control it found. The flag is put
                    // back before any continue below, or the loop would ask for the same control
                    // for ever.
                    query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
                    if (query.flags & V4L2_CTRL_FLAG_DISABLED)
                        continue;
                    PropertyPageControl setting;
                    switch (query.type)
                    {
                    case V4L2_CTRL_TYPE_INTEGER:
                        setting.kind = PropertyPageControl::Kind::Integer;
                        break;
                    case V4L2_CTRL_TYPE_BOOLEAN:
                        setting.kind = PropertyPageControl::Kind::Boolean;
                        break;
                    case V4L2_CTRL_TYPE_MENU:
                    case V4L2_CTRL_TYPE_INTEGER_MENU:
                        setting.kind = PropertyPageControl::Kind::Menu;
                        break;
                    default:
                        continue;
                    }
                    const char* name = reinterpret_cast<const char*>(query.name);
                    setting.id = id;
                    // The driver's name field is a fixed array, so the length is bounded by its
                    // size even if no terminator is found.
                    setting.name =
                        GTextUtils::ConvertNarrowToWide(std::string(name, strnlen(name, sizeof query.name)));
                    setting.min = query.minimum;
                    setting.max = query.maximum;
                    setting.step = query.step ? query.step : 1;
                    setting.defaultValue = query.default_value;
                    setting.enabled = !(query.flags & (V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_INACTIVE));
                    v4l2_control control{id, 0};
                    // A control whose value cannot be read shows its default instead.
                    setting.value =
                        Ioctl(fd, VIDIOC_G_CTRL, &control) == 0 ? control.value : query.default_value;
                    if (setting.kind == PropertyPageControl::Kind::Menu)
                    {
                        v4l2_querymenu item{};
                        item.id = id;
                        for (long index = query.minimum; index <= query.maximum; ++index)
                        {
                            item.index = std::uint32_t(index);
                            // A menu may have gaps between minimum and maximum; the driver refuses
                            // those indexes and they are skipped.
                            if (Ioctl(fd, VIDIOC_QUERYMENU, &item) < 0)
                                continue;
                            std::wstring text;
                            if (query.type == V4L2_CTRL_TYPE_MENU)
                            {
                                const char* itemName = reinterpret_cast<const char*>(item.name);
                                text = GTextUtils::ConvertNarrowToWide(
                                    std::string(itemName, strnlen(itemName, sizeof item.name)));
                            }
                            else
                                text = std::to_wstring(item.value);
                            // Keeps the driver's index beside the text, since that is the value to
                            // set. With items 0, 1 and 3 the third entry has to send 3, not its
                            // place in the list.
                            setting.items.emplace_back(index, text);
                        }
                    }
                    settings.push_back(std::move(setting));
                }
            });
        return settings;
    }

    // Takes an id as listed by Settings. Stays false if the device cannot be opened or the driver
    // refuses the value.
    bool ApplySetting(std::uint32_t id, long value) override
    {
        bool ok = false;
        WithDevice(
            [&](int fd)
            {
                v4l2_control control{id, std::int32_t(value)};
                ok = Ioctl(fd, VIDIOC_S_CTRL, &control) == 0;
            });
        return ok;
    }

private:
    HRESULT Fail()
    {
        Stop();
        return E_FAIL;
    }

    static const ControlMap* Find(long property)
    {
        for (const auto& map : kControls)
            if (map.property == property)
                return &map;
        return nullptr;
    }

    // Runs the work on the streaming descriptor if there is one, else on one opened just for this
    // call. If that open fails the work does not run at all, which is why callers set their
    // failure result beforehand.
    template <class F> void WithDevice(F work)
    {
        if (mFd >= 0)
        {
            work(mFd);
            return;
        }
        const int fd = open(mNode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        work(fd);
        close(fd);
    }

    std::string mNode;
    std::wstring mName;
    int mFd = -1;
    std::vector<std::pair<void*, std::size_t>> mBuffers;
};

// Collects node paths from udev first, then opens each to ask what it can do. Nodes that cannot be
// opened or queried are passed over.
std::vector<std::shared_ptr<PlatformCamera>> EnumerateV4L2()
{
    std::vector<std::shared_ptr<PlatformCamera>> cameras;
    udev* context = udev_new();
    if (!context)
        return cameras;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumerate, "video4linux");
    udev_enumerate_scan_devices(enumerate);
    std::vector<std::string> nodes;
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
    {
        udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device)
            continue;
        // The text belongs to the udev device, so it is copied into nodes before the device is
        // released.
        if (const char* node = udev_device_get_devnode(device))
            nodes.emplace_back(node);
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    // Gives a repeatable order that does not hang on udev's. It compares as text, so /dev/video10
    // comes before /dev/video2.
    std::sort(nodes.begin(), nodes.end());
    for (const std::string& node : nodes)
    {
        const int fd = open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        v4l2_capability capability{};
        const bool ok = Ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
        close(fd);
        // One physical device may own several nodes: capabilities then describes the whole device
        // and device_caps this node alone. Preferring the latter keeps out, for example, a
        // metadata node that belongs to a capturing camera.
        const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                                    : capability.capabilities;
        // Streaming is needed as well as capture, because Start works with mapped buffers and not
        // with read().
        if (!ok || !(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
            continue;
        const char* card = reinterpret_cast<const char*>(capability.card);
        cameras.push_back(std::make_shared<V4L2Camera>(
            node, GTextUtils::ConvertNarrowToWide(std::string(card, strnlen(card, sizeof capability.card)))));
    }
    return cameras;
}
} // namespace

std::vector<std::shared_ptr<PlatformCamera>> PlatformCamera::Enumerate()
{
    Lister lister;
    {
        std::lock_guard<std::mutex> lock(gListerMutex);
        // The lister is copied under the lock and called after it is released, so a slow lister
        // does not hold up Install, and one that calls Install does not deadlock.
        lister = gLister;
    }
    return lister ? lister() : EnumerateV4L2();
}

void PlatformCamera::Install(Lister lister)
{
    std::lock_guard<std::mutex> lock(gListerMutex);
    gLister = std::move(lister);
}
