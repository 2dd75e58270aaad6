/*
 * Creates a filter graph object and takes three interfaces from it: the builder, the media control
 * and the event queue. Initialize has to succeed first; the operations on the graph check Ready
 * and answer E_FAIL before that and again after DeInitialize. Filters are added and found by name,
 * and pins by walking through a filter's pins, so a derived class can load filters, look up their
 * pins and connect them through the builder. Failures come back as result codes, with DebugPrintf
 * tracing the progress.
 */
#include "BaseFilterGraph.h"

#include "GCheckedNumbers.h"
#include "GTextUtils.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Names are printed as UTF-8 of at most 256 bytes.
std::string PrintableName(const std::wstring& name)
{
    std::string narrow = GTextUtils::ConvertWideToNarrow(name);
    if (narrow.size() > 255)
    {
        std::size_t cut = 255;
        // Byte 255 is the first one dropped. While it is a UTF-8 continuation byte, the cut moves
        // back to the start of its character, so no character is split. With a three-byte
        // character at bytes 254 to 256 the cut goes from 255 to 254, and 254 bytes remain.
        while (cut > 0 && (static_cast<unsigned char>(narrow[cut]) & 0xC0) == 0x80)
            --cut;
        narrow.resize(cut);
    }
    return narrow;
}
} // namespace

BaseFilterGraph::~BaseFilterGraph()
{
    // Named with its class because the derived part is already gone when this destructor runs.
    if (m_initialized)
        BaseFilterGraph::DeInitialize();
    // Also lets go of interfaces left by an Initialize that failed halfway, when m_initialized is
    // still false.
    m_mediaEvent.reset();
    m_mediaControl.reset();
    m_graphBuilder.reset();
}

HRESULT BaseFilterGraph::Initialize()
{
    DebugPrintf("BaseFilterGraph::Initialize() called\n");
    if (m_initialized)
        return E_FAIL;
    std::shared_ptr<IUnknownBase> manager;
    HRESULT hr = PlatformFilterGraph::CreateInstance(CLSID_FilterGraph, &manager);
    if (FAILED(hr))
        return hr;
    m_graphBuilder = QueryInterface<IGraphBuilder>(manager);
    if (!m_graphBuilder)
        return E_NOINTERFACE;
    m_mediaControl = QueryInterface<IMediaControl>(manager);
    if (!m_mediaControl)
        return E_NOINTERFACE;
    m_mediaEvent = QueryInterface<IMediaEventEx>(manager);
    if (!m_mediaEvent)
        return E_NOINTERFACE;
    // Set last, so that Ready stays false when one of the interfaces is missing.
    m_initialized = true;
    return S_OK;
}

HRESULT BaseFilterGraph::DeInitialize()
{
    DebugPrintf("BaseFilterGraph::DeInitialize() called\n");
    if (!Ready())
        return E_FAIL;
    m_graphBuilder.reset();
    m_mediaControl.reset();
    m_mediaEvent.reset();
    m_initialized = false;
    return S_OK;
}

HRESULT BaseFilterGraph::Start()
{
    if (!Ready())
        return E_FAIL;
    const HRESULT hr = m_mediaControl->Run();
    if (SUCCEEDED(hr))
        DebugPrintf("IMediaControl->Run succeeded\n");
    return hr;
}

HRESULT BaseFilterGraph::Stop()
{
    if (!Ready())
        return E_FAIL;
    const HRESULT hr = m_mediaControl->Stop();
    if (SUCCEEDED(hr))
        DebugPrintf("IMediaControl->Stop succeeded\n");
    return hr;
}

HRESULT BaseFilterGraph::Pause()
{
    if (!Ready())
        return E_FAIL;
    const HRESULT hr = m_mediaControl->Pause();
    if (SUCCEEDED(hr))
        DebugPrintf("IMediaControl->Pause succeeded\n");
    return hr;
}

HRESULT BaseFilterGraph::GetState(long* state)
{
    if (!Ready())
        return E_FAIL;
    FILTER_STATE filterState = State_Stopped;
    // The 10 is the longest wait in milliseconds for a state change still under way. Success codes
    // other than S_OK store a state as well; on failure *state keeps its old value.
    const HRESULT hr = m_mediaControl->GetState(10, &filterState);
    if (SUCCEEDED(hr))
        *state = filterState == State_Running ? 2 : filterState == State_Paused ? 1 : 0;
    return hr;
}

HRESULT BaseFilterGraph::FindFilter(const std::wstring& name, std::shared_ptr<IBaseFilter>* filter)
{
    if (!Ready())
        return E_FAIL;
    std::shared_ptr<IBaseFilter> found;
    // The result goes through a local pointer, so the caller's pointer is unchanged when the name
    // is not found.
    const HRESULT hr = m_graphBuilder->FindFilterByName(name, &found);
    if (SUCCEEDED(hr))
    {
        *filter = found;
        DebugPrintf("***** BaseFilterGraph::FindFilter found the filter - %s -\n",
                    PrintableName(name).c_str());
    }
    return hr;
}

HRESULT BaseFilterGraph::LoadFilter(const CLSID& id, const std::wstring& name,
                                    std::shared_ptr<IBaseFilter>* filter)
{
    if (!Ready())
        return E_FAIL;
    std::shared_ptr<IUnknownBase> object;
    HRESULT hr = PlatformFilterGraph::CreateInstance(id, &object);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IBaseFilter> created = QueryInterface<IBaseFilter>(object);
    if (!created)
        return E_NOINTERFACE;
    // The filter is handed out even when adding it fails, so the result code and not the pointer
    // tells whether it is in the graph.
    hr = AddFilter(created, name);
    *filter = created;
    return hr;
}

HRESULT BaseFilterGraph::AddFilter(const std::shared_ptr<IBaseFilter>& filter, const std::wstring& name)
{
    if (!Ready())
        return E_FAIL;
    const HRESULT hr = m_graphBuilder->AddFilter(filter, name);
    if (SUCCEEDED(hr))
        DebugPrintf("***** BaseFilterGraph successfully loaded filter - %s -\n", PrintableName(name).c_str());
    return hr;
}

HRESULT BaseFilterGraph::RemoveFilter(const std::shared_ptr<IBaseFilter>& filter)
{
    if (!Ready())
        return E_FAIL;
    // The name is fetched before the removal, for the trace line afterwards. The buffer starts
    // zeroed, so a failed query prints an empty name.
    wchar_t name[128] = {};
    GetFilterName(filter, name, 128);
    const HRESULT hr = m_graphBuilder->RemoveFilter(filter);
    if (SUCCEEDED(hr))
        DebugPrintf("***** BaseFilterGraph successfully removed filter - %s \n", PrintableName(name).c_str());
    else
        DebugPrintf("***** BaseFilterGraph FAILED to REMOVE filter - %s \n", PrintableName(name).c_str());
    return hr;
}

void BaseFilterGraph::GetFilterName(const std::shared_ptr<IBaseFilter>& filter, wchar_t* buffer, int size)
{
    if (!filter || !buffer || size <= 0)
        return;
    FILTER_INFO info;
    if (FAILED(filter->QueryFilterInfo(&info)))
        return;
    // One place is kept for the terminator: a size of 128 takes up to 127 characters, a size of 1
    // gives an empty string.
    const std::size_t count = std::min(info.achName.size(), std::size_t(size - 1));
    info.achName.copy(buffer, count);
    buffer[count] = L'\0';
}

HRESULT BaseFilterGraph::FindPin(const std::shared_ptr<IBaseFilter>& filter, PIN_DIRECTION direction, int n,
                                 std::shared_ptr<IPin>* pin)
{
    if (!Ready())
        return E_FAIL;
    if (!filter)
        return E_POINTER;
    std::shared_ptr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(&pins);
    if (FAILED(hr))
        return hr;
    int count = 0;
    std::shared_ptr<IPin> candidate;
    while ((hr = pins->Next(&candidate)) == S_OK)
    {
        PIN_DIRECTION pinDirection;
        hr = candidate->QueryDirection(&pinDirection);
        if (FAILED(hr))
            return hr;
        // The count goes up for pins of the wanted direction only, as && stops at the first false
        // part. With the pins in, out, out and n = 2 for output, the third pin is returned. An n
        // of 0 matches no pin, since the count is 1 at its first comparison.
        if (pinDirection == direction && ++count == n)
        {
            *pin = candidate;
            return S_OK;
        }
    }
    // The loop ends either on a failure or on the success code that marks the end of the pins;
    // only the second case means "not found".
    if (FAILED(hr))
        return hr;
    DebugPrintf("***** BaseFilterGraph::FindPin could not find the pin\n");
    return VFW_E_NOT_FOUND;
}

HRESULT BaseFilterGraph::FindPin(const std::shared_ptr<IBaseFilter>& filter, PIN_DIRECTION direction,
                                 const GUID& category, std::shared_ptr<IPin>* pin)
{
    if (!Ready())
        return E_FAIL;
    if (!filter)
        return E_POINTER;
    std::shared_ptr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(&pins);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<IPin> candidate;
    while ((hr = pins->Next(&candidate)) == S_OK)
    {
        PIN_DIRECTION pinDirection;
        hr = candidate->QueryDirection(&pinDirection);
        if (FAILED(hr))
            return hr;
        if (pinDirection != direction)
            continue;
        // A pin without a property set, or whose category can't be read, is passed over and the
        // search goes on, while a failing QueryDirection ends it.
        auto properties = QueryInterface<IKsPropertySet>(candidate);
        GUID pinCategory;
        if (properties && SUCCEEDED(properties->Get(AMPROPSETID_Pin, 0, &pinCategory)) &&
            pinCategory == category)
        {
            *pin = candidate;
            return S_OK;
        }
    }
    if (FAILED(hr))
        return hr;
    DebugPrintf("***** BaseFilterGraph::FindPin could not find the pin\n");
    return VFW_E_NOT_FOUND;
}

HRESULT BaseFilterGraph::PrintFiltersAndPins()
{
    if (!Ready())
        return E_FAIL;
    DebugPrintf("BaseFilterGraph::PrintFiltersAndPins() called\n");
    std::vector<std::shared_ptr<IBaseFilter>> filters;
    HRESULT hr = m_graphBuilder->EnumFilters(&filters);
    if (FAILED(hr))
        return hr;
    for (const auto& filter : filters)
    {
        FILTER_INFO info;
        // A filter that can't be queried is left out of the listing without changing the result.
        if (FAILED(filter->QueryFilterInfo(&info)))
            continue;
        DebugPrintf("Enumerating filter [%s] \n", PrintableName(info.achName).c_str());
        std::shared_ptr<IEnumPins> pins;
        if (FAILED(filter->EnumPins(&pins)))
            continue;
        std::shared_ptr<IPin> pin;
        while (pins->Next(&pin) == S_OK)
        {
            PIN_INFO pinInfo;
            if (SUCCEEDED(pin->QueryPinInfo(&pinInfo)))
                DebugPrintf("***** Enumerating pin[%s]\n", PrintableName(pinInfo.achName).c_str());
        }
    }
    return S_OK;
}

void BaseFilterGraph::DebugPrintf(const char* format, ...)
{
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    const bool formatted = GCheckedNumbers::FormatList(&text, format, arguments);
    va_end(arguments);
    // A trace line is at most 398 characters, as the filter graphs' debug output always was.
    constexpr std::size_t kMostCharacters = 398;
    if (text.size() > kMostCharacters)
        text.resize(kMostCharacters);
    // When formatting fails, the format string itself is written, with its placeholders unfilled.
    PlatformFilterGraph::WriteDebugText(formatted ? text.c_str() : format);
}
