// One filter graph of the camera capture: its builder, media control and
// event queue; running, stopping and pausing it; finding filters by name and
// pins by direction and position or category; adding, creating and removing
// filters; and a listing of its filters and pins on the debug output.
// Every operation answers a result code and traces on the debug output only.
#pragma once

#include "PlatformFilterGraph.h"

#include <memory>
#include <string>

class BaseFilterGraph
{
public:
    BaseFilterGraph() = default;
    virtual ~BaseFilterGraph();
    BaseFilterGraph(const BaseFilterGraph&) = delete;
    BaseFilterGraph& operator=(const BaseFilterGraph&) = delete;

    // E_FAIL when already initialised.
    virtual HRESULT Initialize();
    virtual HRESULT DeInitialize();

    HRESULT Start();
    HRESULT Stop();
    HRESULT Pause();
    // 0 stopped, 1 paused, 2 running.
    HRESULT GetState(long* state);

    HRESULT FindFilter(const std::wstring& name, std::shared_ptr<IBaseFilter>* filter);
    // Creates the filter of a class id and adds it under the name.
    HRESULT LoadFilter(const CLSID& id, const std::wstring& name, std::shared_ptr<IBaseFilter>* filter);
    HRESULT AddFilter(const std::shared_ptr<IBaseFilter>& filter, const std::wstring& name);
    HRESULT RemoveFilter(const std::shared_ptr<IBaseFilter>& filter);
    // Copies at most size - 1 characters of the filter's name.
    void GetFilterName(const std::shared_ptr<IBaseFilter>& filter, wchar_t* buffer, int size);
    // The n-th pin (from 1) of the direction.
    HRESULT FindPin(const std::shared_ptr<IBaseFilter>& filter, PIN_DIRECTION direction, int n,
                    std::shared_ptr<IPin>* pin);
    // The first pin of the direction and pin category.
    HRESULT FindPin(const std::shared_ptr<IBaseFilter>& filter, PIN_DIRECTION direction, const GUID& category,
                    std::shared_ptr<IPin>* pin);
    HRESULT PrintFiltersAndPins();

    // printf-style, cut to 398 characters, to the debug output.
    static void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    bool IsInitialized() const { return m_initialized; }
    // The event queue, for the engine that reads it.
    std::shared_ptr<IMediaEventEx> GetMediaEvent() const { return m_mediaEvent; }

protected:
    std::shared_ptr<IGraphBuilder> m_graphBuilder;
    std::shared_ptr<IMediaControl> m_mediaControl;
    std::shared_ptr<IMediaEventEx> m_mediaEvent;
    bool m_initialized = false;

private:
    bool Ready() const { return m_initialized && m_graphBuilder; }
};
