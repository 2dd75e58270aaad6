// A small in-process filter graph of our own: what the camera capture needs
// of a media graph. Filters have a name, a class id and pins; a pin has a
// direction, perhaps a category, the media types it offers or accepts and
// the peer it is connected to. Interfaces are abstract classes reached by
// "query" (a checked cast on a counted reference); every operation answers
// a result code (negative on failure).
//
// Streaming is push: a source filter's thread hands each sample to its
// output pin, which calls the connected input pin's Receive on that same
// thread. Sample times are in 100 ns units from the graph's start.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using HRESULT = std::int32_t;
using REFERENCE_TIME = std::int64_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
constexpr HRESULT VFW_E_CANNOT_CONNECT = static_cast<HRESULT>(0x80040217u);
constexpr HRESULT VFW_E_ALREADY_CONNECTED = static_cast<HRESULT>(0x80040204u);
constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209u);
constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = static_cast<HRESULT>(0x8004022Au);
constexpr HRESULT VFW_E_NOT_STOPPED = static_cast<HRESULT>(0x80040224u);
constexpr HRESULT VFW_E_NOT_IN_GRAPH = static_cast<HRESULT>(0x8004025Fu);
constexpr HRESULT VFW_E_NO_CAPTURE_HARDWARE = static_cast<HRESULT>(0x8004027Bu);
constexpr HRESULT VFW_S_DUPLICATE_NAME = static_cast<HRESULT>(0x0004022Du);

constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}
constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}

struct GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend bool operator==(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
};
using CLSID = GUID;

constexpr GUID GUID_NULL{};
// Class ids of the objects the graph can create.
constexpr CLSID CLSID_FilterGraph{
    0xE436EBB3, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr CLSID CLSID_SystemDeviceEnum{
    0x62BE5D10, 0x60EB, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
constexpr CLSID CLSID_ZUDSmartTee{
    0x1E0BC132, 0x56A0, 0x40B0, {0x92, 0xF5, 0xC2, 0x7F, 0x8D, 0xB5, 0xB4, 0x2E}};
constexpr CLSID CLSID_BufferRenderer{
    0xCB05331E, 0x5E93, 0x4538, {0xA7, 0x97, 0xCB, 0x9B, 0x24, 0x4E, 0xBC, 0x64}};
constexpr CLSID CLSID_AviDest{0xE2510970, 0xF137, 0x11CE, {0x8B, 0x67, 0x00, 0xAA, 0x00, 0xA3, 0xF1, 0xA6}};
constexpr CLSID CLSID_FileWriter{
    0x8596E5F0, 0x0DA5, 0x11D0, {0xBD, 0x21, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
// Device categories.
constexpr CLSID CLSID_VideoInputDeviceCategory{
    0x860BB310, 0x5D01, 0x11D0, {0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
constexpr CLSID CLSID_AudioInputDeviceCategory{
    0x33D9A762, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
constexpr CLSID CLSID_VideoCompressorCategory{
    0x33D9A760, 0x90C8, 0x11D0, {0xBD, 0x43, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86}};
// Pin categories (the pin property set's property 0).
constexpr GUID AMPROPSETID_Pin{0x9B00F101, 0x1567, 0x11D1, {0xB3, 0xF1, 0x00, 0xAA, 0x00, 0x37, 0x61, 0xC5}};
constexpr GUID PIN_CATEGORY_CAPTURE{
    0xFB6C4281, 0x0353, 0x11D1, {0x90, 0x5F, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA}};
constexpr GUID PIN_CATEGORY_PREVIEW{
    0xFB6C4282, 0x0353, 0x11D1, {0x90, 0x5F, 0x00, 0x00, 0xC0, 0xCC, 0x16, 0xBA}};

// Media types: a four-character code in the first word of a fixed pattern.
constexpr GUID MediaGuid(char a, char b, char c, char d)
{
    return GUID{static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24,
                0x0000,
                0x0010,
                {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}
constexpr GUID MEDIATYPE_Video = MediaGuid('v', 'i', 'd', 's');
constexpr GUID MEDIATYPE_Audio = MediaGuid('a', 'u', 'd', 's');
constexpr GUID MEDIATYPE_Stream{0xE436EB83, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr GUID MEDIASUBTYPE_RGB24{
    0xE436EB7D, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr GUID MEDIASUBTYPE_YUY2 = MediaGuid('Y', 'U', 'Y', '2');
constexpr GUID MEDIASUBTYPE_I420 = MediaGuid('I', '4', '2', '0');
constexpr GUID MEDIASUBTYPE_MJPG = MediaGuid('M', 'J', 'P', 'G');
constexpr GUID MEDIASUBTYPE_dvsd = MediaGuid('d', 'v', 's', 'd');
constexpr GUID MEDIASUBTYPE_PCM{0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr GUID MEDIASUBTYPE_Avi{0xE436EB88, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr GUID FORMAT_VideoInfo{0x05589F80, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
constexpr GUID FORMAT_WaveFormatEx{
    0x05589F81, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

// The size of a video-information format block and of a capability record.
constexpr std::uint32_t kVideoInfoFormatSize = 88;
constexpr int kVideoCapsRecordSize = 128;

struct BITMAPINFOHEADER
{
    std::int32_t biWidth = 0;
    // Positive: rows bottom-up; negative: top-down.
    std::int32_t biHeight = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biSizeImage = 0;
};

struct VIDEOINFOHEADER
{
    REFERENCE_TIME AvgTimePerFrame = 0;
    BITMAPINFOHEADER bmiHeader;
};

struct WAVEFORMATEX
{
    std::uint16_t nChannels = 0;
    std::uint32_t nSamplesPerSec = 0;
    std::uint16_t wBitsPerSample = 0;
};

// A media type. The format block is one of the two records, by format type;
// cbFormat is its size (0: no format block).
struct AM_MEDIA_TYPE
{
    GUID majortype;
    GUID subtype;
    GUID formattype;
    std::uint32_t cbFormat = 0;
    VIDEOINFOHEADER video;
    WAVEFORMATEX audio;

    static AM_MEDIA_TYPE Video(const GUID& subtype, int width, int height, REFERENCE_TIME period);
    static AM_MEDIA_TYPE Audio(int rate, int channels);
    static AM_MEDIA_TYPE Stream();
};

enum PIN_DIRECTION
{
    PINDIR_INPUT = 0,
    PINDIR_OUTPUT = 1
};
enum FILTER_STATE
{
    State_Stopped = 0,
    State_Paused = 1,
    State_Running = 2
};

// Graph events.
constexpr long EC_COMPLETE = 0x01;
constexpr long EC_USERABORT = 0x02;
constexpr long EC_ERRORABORT = 0x03;
constexpr long EC_STREAM_ERROR_STOPPED = 0x06;
constexpr long EC_CLOCK_CHANGED = 0x0D;
constexpr long EC_STREAM_CONTROL_STOPPED = 0x1A;
constexpr long EC_STREAM_CONTROL_STARTED = 0x1B;
constexpr long EC_DEVICE_LOST = 0x1F;

// Every interface derives from this, so that a query is a checked cast.
class IUnknownBase
{
public:
    virtual ~IUnknownBase() = default;
};

template <class I, class T> std::shared_ptr<I> QueryInterface(const std::shared_ptr<T>& object)
{
    return std::dynamic_pointer_cast<I>(object);
}

class IBaseFilter;
class IFilterGraph;

// One sample: the bytes are the sender's and valid during Receive only.
struct MediaSample
{
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
};

struct PIN_INFO
{
    std::shared_ptr<IBaseFilter> pFilter;
    PIN_DIRECTION dir = PINDIR_INPUT;
    std::wstring achName;
};

struct FILTER_INFO
{
    std::wstring achName;
    // The graph the filter is in (not owned), or null.
    IFilterGraph* pGraph = nullptr;
};

class IPin : public virtual IUnknownBase
{
public:
    virtual HRESULT QueryDirection(PIN_DIRECTION* direction) = 0;
    virtual HRESULT QueryPinInfo(PIN_INFO* info) = 0;
    virtual HRESULT ConnectedTo(std::shared_ptr<IPin>* pin) = 0;
    virtual HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) = 0;
    // Output pins: the types they can send, best first. Input pins: the
    // types they would like, best first (width and height 0: any).
    virtual std::vector<AM_MEDIA_TYPE> EnumMediaTypes() = 0;
    // Input pins: whether a connection of the type is taken.
    virtual bool QueryAccept(const AM_MEDIA_TYPE& type) = 0;
    // Joins this pin and the peer with the type (both sides), or fails.
    virtual HRESULT ConnectWith(const std::shared_ptr<IPin>& peer, const AM_MEDIA_TYPE& type) = 0;
    // Breaks this side of the connection.
    virtual HRESULT Disconnect() = 0;
    // Input pins: one sample from the connected output pin.
    virtual HRESULT Receive(const MediaSample& sample) = 0;
};

class IEnumPins : public virtual IUnknownBase
{
public:
    // S_OK with the next pin, S_FALSE at the end.
    virtual HRESULT Next(std::shared_ptr<IPin>* pin) = 0;
    virtual HRESULT Reset() = 0;
};

class IMediaEventSink : public virtual IUnknownBase
{
public:
    virtual HRESULT Notify(long code, const std::shared_ptr<IBaseFilter>& filter, long param2) = 0;
};

class IBaseFilter : public virtual IUnknownBase
{
public:
    virtual HRESULT GetClassID(CLSID* id) = 0;
    virtual HRESULT EnumPins(std::shared_ptr<IEnumPins>* pins) = 0;
    virtual HRESULT QueryFilterInfo(FILTER_INFO* info) = 0;
    // The graph (not owned) and the name, or null and empty on removal.
    virtual HRESULT JoinFilterGraph(IFilterGraph* graph, IMediaEventSink* events,
                                    const std::wstring& name) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Run(REFERENCE_TIME start) = 0;
    virtual HRESULT GetState(FILTER_STATE* state) = 0;
};

class IFilterGraph : public virtual IUnknownBase
{
public:
    virtual HRESULT AddFilter(const std::shared_ptr<IBaseFilter>& filter, const std::wstring& name) = 0;
    virtual HRESULT RemoveFilter(const std::shared_ptr<IBaseFilter>& filter) = 0;
    virtual HRESULT EnumFilters(std::vector<std::shared_ptr<IBaseFilter>>* filters) = 0;
    virtual HRESULT FindFilterByName(const std::wstring& name, std::shared_ptr<IBaseFilter>* filter) = 0;
    virtual HRESULT ConnectDirect(const std::shared_ptr<IPin>& out, const std::shared_ptr<IPin>& in,
                                  const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT Disconnect(const std::shared_ptr<IPin>& pin) = 0;
};

class IGraphBuilder : public IFilterGraph
{
public:
    // Joins the two pins, placing converters between them where their types
    // differ.
    virtual HRESULT Connect(const std::shared_ptr<IPin>& out, const std::shared_ptr<IPin>& in) = 0;
};

class IMediaControl : public virtual IUnknownBase
{
public:
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetState(long timeoutMs, FILTER_STATE* state) = 0;
};

struct GraphEvent
{
    long code = 0;
    std::shared_ptr<IBaseFilter> filter;
    long param2 = 0;
};

class IMediaEventEx : public virtual IUnknownBase
{
public:
    // S_OK with the oldest event; VFW_E_NOT_FOUND when none came within
    // the time-out.
    virtual HRESULT GetEvent(GraphEvent* event, long timeoutMs) = 0;
    // Called (on whatever thread raised the event) when an event is queued;
    // the owner only announces it to its own thread.
    virtual HRESULT SetNotify(std::function<void()> notify) = 0;
};

// Properties of a pin: the pin category.
class IKsPropertySet : public virtual IUnknownBase
{
public:
    virtual HRESULT Get(const GUID& set, std::uint32_t property, GUID* value) = 0;
};

// The stream configuration of a camera's capture pin.
class IAMStreamConfig : public virtual IUnknownBase
{
public:
    virtual HRESULT SetFormat(const AM_MEDIA_TYPE& type) = 0;
    // The type in use (or the one the pin would use); null for none.
    virtual HRESULT GetFormat(std::unique_ptr<AM_MEDIA_TYPE>* type) = 0;
    virtual HRESULT GetNumberOfCapabilities(int* count, int* size) = 0;
    virtual HRESULT GetStreamCaps(int index, std::unique_ptr<AM_MEDIA_TYPE>* type) = 0;
};

// A camera's image controls.
enum VideoProcAmpProperty
{
    VideoProcAmp_Brightness = 0,
    VideoProcAmp_Contrast = 1,
    VideoProcAmp_Hue = 2,
    VideoProcAmp_Saturation = 3,
    VideoProcAmp_Sharpness = 4,
    VideoProcAmp_Gamma = 5,
    VideoProcAmp_ColorEnable = 6,
    VideoProcAmp_WhiteBalance = 7,
};
constexpr long VideoProcAmp_Flags_Auto = 1;
constexpr long VideoProcAmp_Flags_Manual = 2;

class IAMVideoProcAmp : public virtual IUnknownBase
{
public:
    virtual HRESULT GetRange(long property, long* min, long* max, long* step, long* defaultValue,
                             long* flags) = 0;
    virtual HRESULT Set(long property, long value, long flags) = 0;
    virtual HRESULT Get(long property, long* value, long* flags) = 0;
};

// The image the preview renderer writes into: 24-bit blue-green-red rows,
// bottom row first, each row padded to 4 bytes; the memory is the viewer's.
struct FrameBitmap
{
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// An auto-reset event: Set wakes one wait (or the next one).
class FrameEvent
{
public:
    void Set();
    // True when set within the time-out (which clears it).
    bool Wait(int timeoutMs);

private:
    std::mutex mMutex;
    std::condition_variable mSignal;
    bool mSet = false;
};

class IBufferRendererControl : public virtual IUnknownBase
{
public:
    virtual HRESULT SetFrameBuffer(FrameBitmap* bitmap, std::mutex* lock, FrameEvent* newFrame) = 0;
};

class IRDSCapturePinControl : public virtual IUnknownBase
{
public:
    // 0 every frame, 1 none, 2 one further frame per call.
    virtual HRESULT SetCaptureMode(long mode) = 0;
    // The time between two frames passed in mode 2.
    virtual HRESULT SetFrameDuration(REFERENCE_TIME duration) = 0;
};

// One setting on a device's property page (a camera's V4L2 control).
struct PropertyPageControl
{
    enum class Kind
    {
        Integer,
        Boolean,
        Menu
    };
    std::uint32_t id = 0;
    std::wstring name;
    Kind kind = Kind::Integer;
    long min = 0;
    long max = 0;
    long step = 1;
    long defaultValue = 0;
    long value = 0;
    // False for a read-only or inactive setting.
    bool enabled = true;
    // A menu's entries: value and text.
    std::vector<std::pair<long, std::wstring>> items;
};

// The device's own settings, shown on its property page.
class ISpecifyPropertyPages : public virtual IUnknownBase
{
public:
    // The settings as they are now; none when the device has none.
    virtual HRESULT GetPages(std::vector<PropertyPageControl>* controls) = 0;
    // Applies one setting at once.
    virtual HRESULT SetPageValue(std::uint32_t id, long value) = 0;
};

class IRDSPreviewPinControl : public virtual IUnknownBase
{
};

constexpr std::uint32_t AM_FILE_OVERWRITE = 1;

class IFileSinkFilter2 : public virtual IUnknownBase
{
public:
    virtual HRESULT SetFileName(const std::wstring& path, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT GetCurFile(std::wstring* path) = 0;
    virtual HRESULT SetMode(std::uint32_t flags) = 0;
};

constexpr long INTERLEAVE_NONE = 0;

class IConfigInterleaving : public virtual IUnknownBase
{
public:
    virtual HRESULT put_Mode(long mode) = 0;
};

class IConfigAviMux : public virtual IUnknownBase
{
public:
    virtual HRESULT SetMasterStream(long stream) = 0;
    virtual HRESULT SetOutputCompatibilityIndex(bool on) = 0;
};

// A device of a category: its properties ("FriendlyName") and its filter.
class IPropertyBag : public virtual IUnknownBase
{
public:
    virtual HRESULT Read(const std::wstring& property, std::wstring* value) = 0;
};

class IMoniker : public virtual IUnknownBase
{
public:
    virtual HRESULT BindToStorage(std::shared_ptr<IPropertyBag>* bag) = 0;
    virtual HRESULT BindToObject(std::shared_ptr<IBaseFilter>* filter) = 0;
};

class IEnumMoniker : public virtual IUnknownBase
{
public:
    // S_OK with the next device, S_FALSE at the end.
    virtual HRESULT Next(std::shared_ptr<IMoniker>* device) = 0;
    virtual HRESULT Reset() = 0;
};

class ICreateDevEnum : public virtual IUnknownBase
{
public:
    // S_FALSE and no enumerator for an empty or unknown category.
    virtual HRESULT CreateClassEnumerator(const CLSID& category, std::shared_ptr<IEnumMoniker>* devices,
                                          std::uint32_t flags) = 0;
};

class PlatformFilterGraph
{
public:
    // Creates the object of a class id this system knows: the graph
    // manager, the device enumerator, the tee, the preview renderer, the
    // AVI multiplexer or the file writer. E_FAIL for any other.
    static HRESULT CreateInstance(const CLSID& id, std::shared_ptr<IUnknownBase>* object);
    // The debugger output's counterpart: standard error.
    static void WriteDebugText(const char* text);
    // Replaces the debug output (null: standard error again); for tests.
    static void InstallDebugOutput(std::function<void(const char*)> output);
};
