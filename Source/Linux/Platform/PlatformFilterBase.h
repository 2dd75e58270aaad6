// The common body of our filters and pins: names, pins in a fixed order,
// connections, the filter state and the hooks a filter fills in (the types
// a pin offers or takes, what an input does with a sample, what happens
// when the graph starts and stops).
#pragma once

#include "PlatformFilterGraph.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FilterBase;

class PinBase : public IPin, public IKsPropertySet, public std::enable_shared_from_this<PinBase>
{
public:
    PinBase(FilterBase* owner, PIN_DIRECTION direction, std::wstring name, const GUID& category = GUID_NULL);

    HRESULT QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT QueryPinInfo(PIN_INFO* info) override;
    HRESULT ConnectedTo(std::shared_ptr<IPin>* pin) override;
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    std::vector<AM_MEDIA_TYPE> EnumMediaTypes() override;
    bool QueryAccept(const AM_MEDIA_TYPE& type) override;
    HRESULT ConnectWith(const std::shared_ptr<IPin>& peer, const AM_MEDIA_TYPE& type) override;
    HRESULT Disconnect() override;
    HRESULT Receive(const MediaSample& sample) override;
    // The pin category; fails for a pin without one.
    HRESULT Get(const GUID& set, std::uint32_t property, GUID* value) override;

    // Output pins: hands the sample to the connected input (S_FALSE when
    // not connected).
    HRESULT Deliver(const MediaSample& sample);
    bool IsConnected() const;
    // The connection's type; valid while connected.
    AM_MEDIA_TYPE Type() const;
    PIN_DIRECTION Direction() const { return mDirection; }
    // The filter is going away.
    void Orphan();

private:
    mutable std::mutex mMutex;
    FilterBase* mOwner;
    PIN_DIRECTION mDirection;
    std::wstring mName;
    GUID mCategory;
    std::shared_ptr<IPin> mPeer;
    AM_MEDIA_TYPE mType;
};

class FilterBase : public IBaseFilter, public std::enable_shared_from_this<FilterBase>
{
public:
    explicit FilterBase(const CLSID& id);
    ~FilterBase() override;

    HRESULT GetClassID(CLSID* id) override;
    HRESULT EnumPins(std::shared_ptr<IEnumPins>* pins) override;
    HRESULT QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT JoinFilterGraph(IFilterGraph* graph, IMediaEventSink* events, const std::wstring& name) override;
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;
    HRESULT GetState(FILTER_STATE* state) override;

    // The hooks.
    virtual std::vector<AM_MEDIA_TYPE> PinTypes(PinBase* pin);
    virtual bool PinAccepts(PinBase* pin, const AM_MEDIA_TYPE& type);
    virtual HRESULT PinReceive(PinBase* pin, const MediaSample& sample);
    virtual void PinConnected(PinBase*) {}
    // Entering and leaving the running state; reaching the stopped state.
    virtual HRESULT OnStartStreaming() { return S_OK; }
    virtual void OnStopStreaming() {}
    virtual void OnStopped() {}

    const std::vector<std::shared_ptr<PinBase>>& Pins() const { return mPins; }
    PinBase* PinAt(std::size_t index) const { return index < mPins.size() ? mPins[index].get() : nullptr; }
    // A source has no input pins: the graph starts it last and stops it first.
    bool IsSource() const;

protected:
    PinBase* AddPin(PIN_DIRECTION direction, const std::wstring& name, const GUID& category = GUID_NULL);
    PinBase* AddPin(std::shared_ptr<PinBase> pin);
    // Queues a graph event naming this filter.
    void NotifyEvent(long code, long param2);

private:
    CLSID mClassID;
    std::vector<std::shared_ptr<PinBase>> mPins;
    mutable std::mutex mStateMutex;
    FILTER_STATE mState = State_Stopped;
    IFilterGraph* mGraph = nullptr;
    IMediaEventSink* mEvents = nullptr;
    std::wstring mName;
};
