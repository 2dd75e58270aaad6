/*
 * Keeps the user's choice of camera, frame size, sound input, compressor and frame rate, and lists
 * the devices and frame sizes to choose from. Each listing walks a device category: an enumerator
 * is created for it, then the friendly names are read, or the one device whose name matches is
 * bound to a filter. Devices are identified by friendly name alone. While an engine is bound, a
 * new sound input or compressor is passed on to it at once, whereas a new camera or frame size is
 * refused.
 */
#include "VideoCaptureSettings.h"

#include "BaseFilterGraph.h"
#include "VideoCapture.h"

#include <algorithm>

// Starts with the first camera and, if sound is allowed, the first sound input that the system
// lists. The camera must be chosen before the sizes are read, because they are looked up by its
// name.
VideoCaptureSettings::VideoCaptureSettings(bool soundAllowed) : m_soundAllowed(soundAllowed)
{
    std::vector<std::wstring> names;
    if (GetVideoDevices(&names) && !names.empty())
        m_cameraName = names.front();
    // The listing functions append, so without this the camera names would stay in front and a
    // camera would be taken as the sound input.
    names.clear();
    if (m_soundAllowed && GetAudioDevices(&names) && !names.empty())
        m_audioDevice = names.front();
    m_compressorName = L"MJPEG Compressor";
    SizeList sizes;
    // The first size is packed with the width in the low 16 bits and the height in the high 16:
    // 640 by 480 becomes 0x01E00280. The casts to unsigned keep a negative value from spreading
    // its sign bits into the other half.
    if (GetVideoSizes(m_cameraName, &sizes) && !sizes.empty())
        m_frameSize = std::uint16_t(sizes.front().first) | std::uint32_t(std::uint16_t(sizes.front().second))
                                                               << 16;
}

bool VideoCaptureSettings::GetCategoryNames(const CLSID& category, std::vector<std::wstring>* names)
{
    std::shared_ptr<IEnumMoniker> devices;
    if (FAILED(CreateCategoryEnumerator(category, &devices)))
        return false;
    return SUCCEEDED(GetDeviceNames(devices, names));
}

bool VideoCaptureSettings::GetVideoDevices(std::vector<std::wstring>* names)
{
    return GetCategoryNames(CLSID_VideoInputDeviceCategory, names);
}

bool VideoCaptureSettings::GetAudioDevices(std::vector<std::wstring>* names)
{
    return GetCategoryNames(CLSID_AudioInputDeviceCategory, names);
}

bool VideoCaptureSettings::GetVideoCompressors(std::vector<std::wstring>* names)
{
    return GetCategoryNames(CLSID_VideoCompressorCategory, names);
}

// Appends each distinct size of the camera's capture pin, in the order the driver reports them. On
// a failure partway through, the sizes found so far stay in the list.
bool VideoCaptureSettings::GetVideoSizes(const std::wstring& camera, SizeList* sizes)
{
    std::shared_ptr<IEnumMoniker> devices;
    std::shared_ptr<IBaseFilter> filter;
    if (FAILED(CreateCategoryEnumerator(CLSID_VideoInputDeviceCategory, &devices)) ||
        FAILED(FindDeviceByName(devices, camera, &filter)))
        return false;
    std::shared_ptr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(&pins)))
        return false;
    std::shared_ptr<IPin> capturePin;
    std::shared_ptr<IPin> pin;
    while (!capturePin && pins->Next(&pin) == S_OK)
    {
        PIN_DIRECTION direction;
        if (FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT)
            continue;
        // A camera can have several output pins, for instance one for preview, so the pin is
        // chosen by its category and not by its position.
        auto properties = QueryInterface<IKsPropertySet>(pin);
        GUID category;
        if (properties && SUCCEEDED(properties->Get(AMPROPSETID_Pin, 0, &category)) &&
            category == PIN_CATEGORY_CAPTURE)
            capturePin = pin;
    }
    if (!capturePin)
        return false;
    auto config = QueryInterface<IAMStreamConfig>(capturePin);
    int count = 0;
    int size = 0;
    if (!config || FAILED(config->GetNumberOfCapabilities(&count, &size)))
        return false;
    // Records of another size are not the video kind read below; the call then succeeds without
    // adding any sizes.
    if (size != kVideoCapsRecordSize)
        return true;
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<AM_MEDIA_TYPE> type;
        if (FAILED(config->GetStreamCaps(i, &type)) || !type)
            return false;
        if (type->majortype == MEDIATYPE_Video && type->formattype == FORMAT_VideoInfo &&
            type->cbFormat >= kVideoInfoFormatSize)
        {
            // The low 16 bits are read as signed, so a height of -480, which marks a top-down
            // image, stays -480 and counts as a different size from 480.
            const std::pair<std::int16_t, std::int16_t> entry(
                std::int16_t(type->video.bmiHeader.biWidth & 0xFFFF),
                std::int16_t(type->video.bmiHeader.biHeight & 0xFFFF));
            // Drivers often report one size several times, once per pixel format or frame rate.
            if (std::find(sizes->begin(), sizes->end(), entry) == sizes->end())
                sizes->push_back(entry);
        }
    }
    return true;
}

bool VideoCaptureSettings::SetVideoDevice(const std::wstring& name, std::uint32_t frameSize)
{
    // The camera and size are fixed while an engine is bound; nothing is stored then.
    if (m_engine)
        return false;
    m_cameraName = name;
    m_frameSize = frameSize;
    return true;
}

bool VideoCaptureSettings::GetVideoDevice(std::wstring* name, std::uint32_t* frameSize) const
{
    *name = m_cameraName;
    *frameSize = m_frameSize;
    return true;
}

bool VideoCaptureSettings::SetAudioDevice(const std::wstring& name)
{
    if (!m_soundAllowed)
        return false;
    // Stored before the engine is called, because the engine switches to the device that the
    // settings name at that moment. If the switch fails the name becomes empty; the previous one
    // is not restored.
    m_audioDevice = name;
    if (m_engine && m_engine->ChangeAudioDevice() != S_OK)
    {
        m_audioDevice.clear();
        return false;
    }
    return true;
}

bool VideoCaptureSettings::GetAudioDevice(std::wstring* name) const
{
    *name = m_audioDevice;
    return true;
}

bool VideoCaptureSettings::SetVideoCompressor(const std::wstring& name)
{
    m_compressorName = name;
    // Only S_OK counts as a successful switch; another success code such as S_FALSE also clears
    // the name.
    if (m_engine && m_engine->ChangeVideoCompressor() != S_OK)
    {
        m_compressorName.clear();
        return false;
    }
    return true;
}

bool VideoCaptureSettings::GetVideoCompressor(std::wstring* name) const
{
    *name = m_compressorName;
    return true;
}

bool VideoCaptureSettings::SetFrameRate(int framesPerSecond)
{
    // Stored as given, with no range check and no call to a bound engine.
    m_frameRate = framesPerSecond;
    return true;
}

bool VideoCaptureSettings::GetFrameRate(int* framesPerSecond) const
{
    *framesPerSecond = m_frameRate;
    return true;
}

HRESULT VideoCaptureSettings::CreateCategoryEnumerator(const CLSID& category,
                                                       std::shared_ptr<IEnumMoniker>* devices)
{
    std::shared_ptr<IUnknownBase> object;
    HRESULT hr = PlatformFilterGraph::CreateInstance(CLSID_SystemDeviceEnum, &object);
    auto enumerator = QueryInterface<ICreateDevEnum>(object);
    if (FAILED(hr) || !enumerator)
    {
        BaseFilterGraph::DebugPrintf("Error in creating SystemDeviceEnum");
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    std::shared_ptr<IEnumMoniker> list;
    hr = enumerator->CreateClassEnumerator(category, &list, 0);
    if (FAILED(hr))
    {
        BaseFilterGraph::DebugPrintf("Error in creating category enumerator");
        return hr;
    }
    // For a category without devices CreateClassEnumerator returns S_FALSE, which FAILED does not
    // catch, and a null enumerator.
    if (!list)
        return VFW_E_NOT_FOUND;
    *devices = list;
    return S_OK;
}

HRESULT VideoCaptureSettings::GetDeviceNames(const std::shared_ptr<IEnumMoniker>& devices,
                                             std::vector<std::wstring>* names)
{
    if (!devices)
        return E_POINTER;
    devices->Reset();
    HRESULT result = E_FAIL;
    std::shared_ptr<IMoniker> device;
    while (devices->Next(&device) == S_OK)
    {
        std::shared_ptr<IPropertyBag> bag;
        result = device->BindToStorage(&bag);
        if (FAILED(result))
            continue;
        std::wstring name;
        result = bag->Read(L"FriendlyName", &name);
        if (SUCCEEDED(result))
            names->push_back(name);
    }
    return result;
}

HRESULT VideoCaptureSettings::FindDeviceByName(const std::shared_ptr<IEnumMoniker>& devices,
                                               const std::wstring& name, std::shared_ptr<IBaseFilter>* filter)
{
    if (!devices)
        return E_POINTER;
    // Starts from the first device wherever an earlier walk left the enumerator.
    devices->Reset();
    std::shared_ptr<IMoniker> device;
    while (devices->Next(&device) == S_OK)
    {
        std::shared_ptr<IPropertyBag> bag;
        std::wstring friendlyName;
        // The name must match exactly, including case. Devices whose name cannot be read are
        // passed over, and of two devices with the same name the first is used.
        if (FAILED(device->BindToStorage(&bag)) || FAILED(bag->Read(L"FriendlyName", &friendlyName)) ||
            friendlyName != name)
            continue;
        std::shared_ptr<IBaseFilter> bound;
        // A matching device that cannot be bound ends the search, and the caller's filter is left
        // unchanged.
        if (FAILED(device->BindToObject(&bound)) || !bound)
            return E_FAIL;
        *filter = bound;
        return S_OK;
    }
    return E_FAIL;
}
