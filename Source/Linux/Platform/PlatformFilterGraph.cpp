/*
 * Builds and runs capture graphs: it lists devices and compressors, creates filters, joins their
 * pins and starts and stops them together. CreateInstance hands out the graph manager or the
 * device enumerator; binding a listed device's moniker makes its filter, which AddFilter can then
 * take in. Connect tries a direct join first and looks for a converter when no offered type is
 * accepted. Filters report through Notify, and GetEvent takes the events out in order. In the
 * manager only the event queue and its callback are locked, so calls that change the filter list
 * or graph state must not overlap.
 */
#include "PlatformFilterGraph.h"

#include "GCheckedNumbers.h"
#include "PlatformCamera.h"
#include "PlatformCaptureFilters.h"
#include "PlatformFilterBase.h"
#include "PlatformSound.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
std::mutex gDebugMutex;
std::function<void(const char*)> gDebugOutput;

// The filter graph manager: the filters by name, intelligent connect, the
// running state and the event queue.
class FilterGraphManager final : public IGraphBuilder,
                                 public IMediaControl,
                                 public IMediaEventEx,
                                 public IMediaEventSink
{
public:
    ~FilterGraphManager() override
    {
        Stop();
        // Filters may outlive the graph and keep plain pointers to it; leaving the graph clears
        // those, so a late event goes nowhere.
        for (const auto& entry : mFilters)
            entry.filter->JoinFilterGraph(nullptr, nullptr, std::wstring());
    }

    HRESULT AddFilter(const std::shared_ptr<IBaseFilter>& filter, const std::wstring& name) override
    {
        if (!filter)
            return E_POINTER;
        if (Find(filter) != mFilters.end())
            return VFW_E_ALREADY_CONNECTED;
        std::wstring unique = name;
        HRESULT hr = S_OK;
        // Each try starts again from the given name, so suffixes do not pile up, and the loop ends
        // at the first free name. VFW_S_DUPLICATE_NAME still counts as success.
        for (int n = 1; FindByName(unique) != mFilters.end(); ++n)
        {
            const std::string suffix = " " + GCheckedNumbers::Digits(static_cast<unsigned>(n), 10, 4);
            unique = name + std::wstring(suffix.begin(), suffix.end());
            hr = VFW_S_DUPLICATE_NAME;
        }
        mFilters.push_back({filter, unique, false});
        filter->JoinFilterGraph(this, this, unique);
        if (mState != State_Stopped)
        {
            if (mState == State_Running)
                filter->Run(0);
            else
                filter->Pause();
        }
        return hr;
    }

    HRESULT RemoveFilter(const std::shared_ptr<IBaseFilter>& filter) override
    {
        auto it = Find(filter);
        if (it == mFilters.end())
            return VFW_E_NOT_FOUND;
        // Stop comes first so that the filter is no longer streaming when its pins lose their
        // peers.
        filter->Stop();
        DisconnectAll(filter);
        filter->JoinFilterGraph(nullptr, nullptr, std::wstring());
        mFilters.erase(it);
        // Removing a filter may leave a neighbouring converter with a loose end, which then goes
        // too.
        PruneConverters();
        return S_OK;
    }

    HRESULT EnumFilters(std::vector<std::shared_ptr<IBaseFilter>>* filters) override
    {
        filters->clear();
        for (const auto& entry : mFilters)
            filters->push_back(entry.filter);
        return S_OK;
    }

    HRESULT FindFilterByName(const std::wstring& name, std::shared_ptr<IBaseFilter>* filter) override
    {
        auto it = FindByName(name);
        if (it == mFilters.end())
            return VFW_E_NOT_FOUND;
        *filter = it->filter;
        return S_OK;
    }

    HRESULT ConnectDirect(const std::shared_ptr<IPin>& out, const std::shared_ptr<IPin>& in,
                          const AM_MEDIA_TYPE* type) override
    {
        if (!out || !in)
            return E_POINTER;
        PIN_DIRECTION outDirection, inDirection;
        out->QueryDirection(&outDirection);
        in->QueryDirection(&inDirection);
        if (outDirection != PINDIR_OUTPUT || inDirection != PINDIR_INPUT)
            return VFW_E_CANNOT_CONNECT;
        std::shared_ptr<IPin> peer;
        if (SUCCEEDED(out->ConnectedTo(&peer)) || SUCCEEDED(in->ConnectedTo(&peer)))
            return VFW_E_ALREADY_CONNECTED;
        std::vector<AM_MEDIA_TYPE> offered;
        if (type)
            offered.push_back(*type);
        else
            offered = out->EnumMediaTypes();
        for (const AM_MEDIA_TYPE& candidate : offered)
        {
            // The output's order of types is the order of preference: the first one the input
            // accepts is used, and a failure after that is returned without trying later ones.
            if (!in->QueryAccept(candidate))
                continue;
            HRESULT hr = out->ConnectWith(in, candidate);
            if (FAILED(hr))
                return hr;
            hr = in->ConnectWith(out, candidate);
            if (FAILED(hr))
            {
                // The output already points at the input, so its end has to be undone or it would
                // keep counting as connected.
                out->Disconnect();
                return hr;
            }
            return S_OK;
        }
        return VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT Disconnect(const std::shared_ptr<IPin>& pin) override
    {
        if (!pin)
            return E_POINTER;
        // With a PinBase pin this clears one end only; the peer must be disconnected separately,
        // and a converter left loose stays until the next RemoveFilter.
        return pin->Disconnect();
    }

    HRESULT Connect(const std::shared_ptr<IPin>& out, const std::shared_ptr<IPin>& in) override
    {
        HRESULT hr = ConnectDirect(out, in, nullptr);
        // Only a type mismatch is worth a converter; success and other failures, such as a pin
        // already in use, go straight back.
        if (hr != VFW_E_TYPE_NOT_ACCEPTED)
            return hr;
        // Place a converter from what the output sends to what the input
        // would like most.
        const std::vector<AM_MEDIA_TYPE> offered = out->EnumMediaTypes();
        const std::vector<AM_MEDIA_TYPE> wanted = in->EnumMediaTypes();
        for (const AM_MEDIA_TYPE& from : offered)
            for (AM_MEDIA_TYPE to : wanted)
            {
                if (!(from.majortype == MEDIATYPE_Video) || !(to.majortype == MEDIATYPE_Video))
                    continue;
                // A wanted type of width 0 leaves the size open and takes it from the source: an
                // offered 640 by -480 becomes 640 by 480, with the same frame period. This changes
                // only the loop's copy, so the next offered type meets the open size again.
                if (to.video.bmiHeader.biWidth == 0)
                    to = AM_MEDIA_TYPE::Video(to.subtype, from.video.bmiHeader.biWidth,
                                              std::abs(from.video.bmiHeader.biHeight),
                                              from.video.AvgTimePerFrame);
                if (!in->QueryAccept(to))
                    continue;
                std::wstring name;
                std::shared_ptr<IBaseFilter> converter =
                    PlatformCaptureFilters::MakeConverter(from, to, &name);
                if (!converter)
                    continue;
                AddFilter(converter, name);
                // The mark lets PruneConverters remove the filter later; it is set after
                // AddFilter, whose entries start unmarked.
                FindEntry(converter)->converter = true;
                // Converters have to derive from FilterBase and add their input pin first and
                // their output second, as the pins are taken by index.
                auto filter = std::dynamic_pointer_cast<FilterBase>(converter);
                std::shared_ptr<IPin> converterIn = filter->Pins()[0];
                std::shared_ptr<IPin> converterOut = filter->Pins()[1];
                if (SUCCEEDED(ConnectDirect(out, converterIn, &from)) &&
                    SUCCEEDED(ConnectDirect(converterOut, in, &to)))
                    return S_OK;
                // If only the first half joined, this also disconnects out from the converter, so
                // the next pair starts with a free output.
                RemoveFilter(converter);
            }
        return VFW_E_CANNOT_CONNECT;
    }

    HRESULT Run() override
    {
        if (mState == State_Running)
            return S_OK;
        mStart = std::chrono::steady_clock::now();
        // Downstream first, so that nothing receives before it is ready.
        HRESULT result = S_OK;
        for (bool sources : {false, true})
            for (const auto& entry : mFilters)
                if (IsSource(entry.filter) == sources)
                {
                    const HRESULT hr = entry.filter->Run(0);
                    // The first failure is kept but the remaining filters are still run; Stop
                    // below then takes all of them back.
                    if (FAILED(hr) && SUCCEEDED(result))
                        result = hr;
                }
        if (FAILED(result))
        {
            Stop();
            return result;
        }
        mState = State_Running;
        return S_OK;
    }

    HRESULT Pause() override
    {
        // Sources pause first, so that they fall quiet before the filters they feed.
        for (bool sources : {true, false})
            for (const auto& entry : mFilters)
                if (IsSource(entry.filter) == sources)
                    entry.filter->Pause();
        mState = State_Paused;
        return S_OK;
    }

    HRESULT Stop() override
    {
        // Sources first: their threads end before anything downstream stops.
        for (bool sources : {true, false})
            for (const auto& entry : mFilters)
                if (IsSource(entry.filter) == sources)
                    entry.filter->Stop();
        mState = State_Stopped;
        return S_OK;
    }

    HRESULT GetState(long, FILTER_STATE* state) override
    {
        *state = mState;
        return S_OK;
    }

    HRESULT GetEvent(GraphEvent* event, long timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(mEventMutex);
        // The predicate is tested before waiting, so an event already queued returns at once. A
        // timeout of 0 or less only looks at the queue.
        if (!mEventSignal.wait_for(lock, std::chrono::milliseconds(std::max(0L, timeoutMs)),
                                   [this] { return !mEvents.empty(); }))
            return VFW_E_NOT_FOUND;
        *event = std::move(mEvents.front());
        mEvents.pop_front();
        return S_OK;
    }

    HRESULT SetNotify(std::function<void()> notify) override
    {
        std::lock_guard<std::mutex> lock(mEventMutex);
        mNotify = std::move(notify);
        return S_OK;
    }

    HRESULT Notify(long code, const std::shared_ptr<IBaseFilter>& filter, long param2) override
    {
        std::function<void()> notify;
        {
            std::lock_guard<std::mutex> lock(mEventMutex);
            mEvents.push_back({code, filter, param2});
            // The callback is copied here and called after the unlock, so it may itself call
            // GetEvent or SetNotify, which take mEventMutex.
            notify = mNotify;
        }
        mEventSignal.notify_all();
        if (notify)
            notify();
        return S_OK;
    }

private:
    struct Entry
    {
        std::shared_ptr<IBaseFilter> filter;
        std::wstring name;
        // Placed by intelligent connect; removed again once it hangs loose.
        bool converter;
    };

    std::vector<Entry>::iterator Find(const std::shared_ptr<IBaseFilter>& filter)
    {
        return std::find_if(mFilters.begin(), mFilters.end(),
                            [&](const Entry& e) { return e.filter == filter; });
    }
    Entry* FindEntry(const std::shared_ptr<IBaseFilter>& filter)
    {
        auto it = Find(filter);
        return it == mFilters.end() ? nullptr : &*it;
    }
    std::vector<Entry>::iterator FindByName(const std::wstring& name)
    {
        return std::find_if(mFilters.begin(), mFilters.end(), [&](const Entry& e) { return e.name == name; });
    }

    static std::vector<std::shared_ptr<IPin>> PinsOf(const std::shared_ptr<IBaseFilter>& filter)
    {
        std::vector<std::shared_ptr<IPin>> pins;
        std::shared_ptr<IEnumPins> enumerator;
        if (FAILED(filter->EnumPins(&enumerator)))
            return pins;
        std::shared_ptr<IPin> pin;
        // The S_FALSE that Next gives at the end would also pass SUCCEEDED, so the test is for
        // S_OK exactly.
        while (enumerator->Next(&pin) == S_OK)
            pins.push_back(pin);
        return pins;
    }

    // Works through the pin interface, so the filter need not be a FilterBase; one without pins
    // counts as a source.
    static bool IsSource(const std::shared_ptr<IBaseFilter>& filter)
    {
        for (const auto& pin : PinsOf(filter))
        {
            PIN_DIRECTION direction;
            if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT)
                return false;
        }
        return true;
    }

    static void DisconnectAll(const std::shared_ptr<IBaseFilter>& filter)
    {
        for (const auto& pin : PinsOf(filter))
        {
            std::shared_ptr<IPin> peer;
            // Each pin keeps its own reference to the other, so both ends are cleared.
            if (SUCCEEDED(pin->ConnectedTo(&peer)))
                peer->Disconnect();
            pin->Disconnect();
        }
    }

    // A converter joins two pins or none: one with a loose end goes.
    void PruneConverters()
    {
        // RemoveFilter erases from mFilters and calls this method again, so after a removal the
        // iterators are void: the scan breaks off and starts over until a pass finds nothing
        // loose. With camera, converter and renderer in a row, removing the camera loosens the
        // converter's input, so the converter goes and the renderer's input becomes free.
        for (bool removed = true; removed;)
        {
            removed = false;
            for (const auto& entry : mFilters)
            {
                if (!entry.converter)
                    continue;
                bool loose = false;
                for (const auto& pin : PinsOf(entry.filter))
                {
                    std::shared_ptr<IPin> peer;
                    loose = loose || FAILED(pin->ConnectedTo(&peer));
                }
                if (loose)
                {
                    // The copy keeps the converter alive while the entry it came from is erased.
                    RemoveFilter(std::shared_ptr<IBaseFilter>(entry.filter));
                    removed = true;
                    break;
                }
            }
        }
    }

    std::vector<Entry> mFilters;
    FILTER_STATE mState = State_Stopped;
    std::chrono::steady_clock::time_point mStart;
    std::mutex mEventMutex;
    std::condition_variable mEventSignal;
    std::deque<GraphEvent> mEvents;
    std::function<void()> mNotify;
};

class DeviceBag final : public IPropertyBag
{
public:
    explicit DeviceBag(std::wstring name) : mName(std::move(name)) {}
    HRESULT Read(const std::wstring& property, std::wstring* value) override
    {
        if (property != L"FriendlyName")
            return E_INVALIDARG;
        *value = mName;
        return S_OK;
    }

private:
    std::wstring mName;
};

class DeviceMoniker final : public IMoniker
{
public:
    DeviceMoniker(std::wstring name, std::function<std::shared_ptr<IBaseFilter>()> bind)
        : mName(std::move(name)), mBind(std::move(bind))
    {
    }
    HRESULT BindToStorage(std::shared_ptr<IPropertyBag>* bag) override
    {
        *bag = std::make_shared<DeviceBag>(mName);
        return S_OK;
    }
    HRESULT BindToObject(std::shared_ptr<IBaseFilter>* filter) override
    {
        *filter = mBind();
        // The factory runs at each bind, not when the device was listed, and a null filter becomes
        // E_FAIL.
        return *filter ? S_OK : E_FAIL;
    }

private:
    std::wstring mName;
    std::function<std::shared_ptr<IBaseFilter>()> mBind;
};

class DeviceList final : public IEnumMoniker
{
public:
    explicit DeviceList(std::vector<std::shared_ptr<IMoniker>> devices) : mDevices(std::move(devices)) {}
    HRESULT Next(std::shared_ptr<IMoniker>* device) override
    {
        if (mNext >= mDevices.size())
            return S_FALSE;
        *device = mDevices[mNext++];
        return S_OK;
    }
    HRESULT Reset() override
    {
        mNext = 0;
        return S_OK;
    }

private:
    std::vector<std::shared_ptr<IMoniker>> mDevices;
    std::size_t mNext = 0;
};

class DeviceEnumerator final : public ICreateDevEnum
{
public:
    HRESULT CreateClassEnumerator(const CLSID& category, std::shared_ptr<IEnumMoniker>* devices,
                                  std::uint32_t) override
    {
        devices->reset();
        std::vector<std::shared_ptr<IMoniker>> list;
        // Listing creates no filters. Each lambda captures its device or name by value, so it
        // stays usable after the loop, and the filter is made when the moniker is bound.
        if (category == CLSID_VideoInputDeviceCategory)
            for (auto& camera : PlatformCamera::Enumerate())
                list.push_back(std::make_shared<DeviceMoniker>(
                    camera->Name(), [camera] { return PlatformCaptureFilters::MakeCameraFilter(camera); }));
        else if (category == CLSID_AudioInputDeviceCategory)
            for (auto& input : PlatformSound::EnumerateInputs())
                list.push_back(std::make_shared<DeviceMoniker>(
                    input->Name(), [input] { return PlatformCaptureFilters::MakeSoundFilter(input); }));
        else if (category == CLSID_VideoCompressorCategory)
            for (const std::wstring& name : PlatformCaptureFilters::CompressorNames())
                list.push_back(std::make_shared<DeviceMoniker>(
                    name, [name] { return PlatformCaptureFilters::MakeCompressor(name); }));
        // An unknown category and one without devices end alike, with S_FALSE and a null
        // enumerator; callers must test for S_OK, as S_FALSE passes SUCCEEDED.
        if (list.empty())
            return S_FALSE;
        *devices = std::make_shared<DeviceList>(std::move(list));
        return S_OK;
    }
};
} // namespace

AM_MEDIA_TYPE AM_MEDIA_TYPE::Video(const GUID& subtype, int width, int height, REFERENCE_TIME period)
{
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = kVideoInfoFormatSize;
    type.video.AvgTimePerFrame = period;
    type.video.bmiHeader.biWidth = width;
    type.video.bmiHeader.biHeight = height;
    // Multiplied in 64 bits, so the product does not overflow an int; a negative height counts by
    // its absolute value. 640 by 480 is 307200 pixels: 921600 bytes as RGB24, 614400 as YUY2 and
    // 460800 as I420.
    const std::int64_t pixels = std::int64_t(width) * std::abs(height);
    if (subtype == MEDIASUBTYPE_RGB24)
        type.video.bmiHeader.biBitCount = 24;
    else if (subtype == MEDIASUBTYPE_YUY2)
        type.video.bmiHeader.biBitCount = 16;
    else if (subtype == MEDIASUBTYPE_I420)
        type.video.bmiHeader.biBitCount = 12;
    type.video.bmiHeader.biSizeImage = std::uint32_t(pixels * type.video.bmiHeader.biBitCount / 8);
    return type;
}

AM_MEDIA_TYPE AM_MEDIA_TYPE::Audio(int rate, int channels)
{
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    type.cbFormat = 18;
    type.audio.nChannels = std::uint16_t(channels);
    type.audio.nSamplesPerSec = std::uint32_t(rate);
    type.audio.wBitsPerSample = 16;
    return type;
}

AM_MEDIA_TYPE AM_MEDIA_TYPE::Stream()
{
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Stream;
    type.subtype = MEDIASUBTYPE_Avi;
    return type;
}

void FrameEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSet = true;
    }
    mSignal.notify_one();
}

bool FrameEvent::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // mSet remembers a Set made before the wait began, so it is not lost, and several Sets before
    // one Wait count as one. The predicate also absorbs spurious wakeups.
    if (!mSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return mSet; }))
        return false;
    // Taking the event resets it, so one Set lets one waiter through.
    mSet = false;
    return true;
}

HRESULT PlatformFilterGraph::CreateInstance(const CLSID& id, std::shared_ptr<IUnknownBase>* object)
{
    // An id that matches nothing below leaves this null, which becomes E_FAIL.
    object->reset();
    if (id == CLSID_FilterGraph)
        *object = std::make_shared<FilterGraphManager>();
    else if (id == CLSID_SystemDeviceEnum)
        *object = std::make_shared<DeviceEnumerator>();
    else if (id == CLSID_ZUDSmartTee)
        *object = PlatformCaptureFilters::MakeSmartTee();
    else if (id == CLSID_BufferRenderer)
        *object = PlatformCaptureFilters::MakeBufferRenderer();
    else if (id == CLSID_AviDest)
        *object = PlatformCaptureFilters::MakeAviMux();
    else if (id == CLSID_FileWriter)
        *object = PlatformCaptureFilters::MakeFileWriter();
    return *object ? S_OK : E_FAIL;
}

void PlatformFilterGraph::WriteDebugText(const char* text)
{
    // The lock is held while the output runs, so calls from several threads take turns, but the
    // output must not call WriteDebugText or InstallDebugOutput itself, or it would deadlock.
    std::lock_guard<std::mutex> lock(gDebugMutex);
    if (gDebugOutput)
        gDebugOutput(text);
    else
        std::fputs(text, stderr);
}

void PlatformFilterGraph::InstallDebugOutput(std::function<void(const char*)> output)
{
    std::lock_guard<std::mutex> lock(gDebugMutex);
    // An empty function brings stderr back. Once this returns, the earlier output is neither
    // running nor called again.
    gDebugOutput = std::move(output);
}
