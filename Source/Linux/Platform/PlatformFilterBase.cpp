/*
 * Connects a filter's pins, carries samples from an output pin to its peer, and tracks the
 * filter's state. A pin answers questions about types and passes on received samples by calling
 * its owner's hooks, while Deliver calls straight into the connected pin on the caller's thread.
 * Hooks and peers are called with the pin or state mutex released, as those mutexes are not
 * recursive. Pins hold their owner by plain pointer, so the filter's destructor has to orphan
 * them.
 */
#include "PlatformFilterBase.h"

namespace
{
// Walks a snapshot: the copied list of shared pointers keeps the pins alive and the cursor valid
// even if the filter gains pins meanwhile.
class PinEnumerator final : public IEnumPins
{
public:
    explicit PinEnumerator(std::vector<std::shared_ptr<IPin>> pins) : mPins(std::move(pins)) {}

    HRESULT Next(std::shared_ptr<IPin>* pin) override
    {
        // S_FALSE at the end is a success code, so callers must compare with S_OK; *pin is left as
        // it was.
        if (mNext >= mPins.size())
            return S_FALSE;
        *pin = mPins[mNext++];
        return S_OK;
    }

    HRESULT Reset() override
    {
        mNext = 0;
        return S_OK;
    }

private:
    std::vector<std::shared_ptr<IPin>> mPins;
    std::size_t mNext = 0;
};
} // namespace

PinBase::PinBase(FilterBase* owner, PIN_DIRECTION direction, std::wstring name, const GUID& category)
    : mOwner(owner), mDirection(direction), mName(std::move(name)), mCategory(category)
{
}

HRESULT PinBase::QueryDirection(PIN_DIRECTION* direction)
{
    *direction = mDirection;
    return S_OK;
}

HRESULT PinBase::QueryPinInfo(PIN_INFO* info)
{
    std::lock_guard<std::mutex> lock(mMutex);
    info->pFilter = mOwner ? std::shared_ptr<IBaseFilter>(mOwner->shared_from_this()) : nullptr;
    info->dir = mDirection;
    info->achName = mName;
    return S_OK;
}

HRESULT PinBase::ConnectedTo(std::shared_ptr<IPin>* pin)
{
    std::lock_guard<std::mutex> lock(mMutex);
    *pin = mPeer;
    return mPeer ? S_OK : VFW_E_NOT_CONNECTED;
}

HRESULT PinBase::ConnectionMediaType(AM_MEDIA_TYPE* type)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPeer)
        return VFW_E_NOT_CONNECTED;
    *type = mType;
    return S_OK;
}

std::vector<AM_MEDIA_TYPE> PinBase::EnumMediaTypes()
{
    FilterBase* owner;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        owner = mOwner;
    }
    // The hook may call Type or IsConnected on this pin, which take mMutex again, so the lock is
    // already released here.
    return owner ? owner->PinTypes(this) : std::vector<AM_MEDIA_TYPE>();
}

bool PinBase::QueryAccept(const AM_MEDIA_TYPE& type)
{
    return mDirection == PINDIR_INPUT && mOwner && mOwner->PinAccepts(this, type);
}

HRESULT PinBase::ConnectWith(const std::shared_ptr<IPin>& peer, const AM_MEDIA_TYPE& type)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mOwner)
            return E_UNEXPECTED;
        if (mPeer)
            return VFW_E_ALREADY_CONNECTED;
        // Only this end is recorded; the graph calls ConnectWith on the other pin too, and
        // Disconnect likewise clears one end.
        mPeer = peer;
        mType = type;
    }
    mOwner->PinConnected(this);
    return S_OK;
}

HRESULT PinBase::Disconnect()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mPeer)
        return S_FALSE;
    // mType stays, so Type still returns the last type afterwards, whereas ConnectionMediaType
    // fails without a peer.
    mPeer.reset();
    return S_OK;
}

HRESULT PinBase::Receive(const MediaSample& sample)
{
    return mOwner ? mOwner->PinReceive(this, sample) : E_UNEXPECTED;
}

HRESULT PinBase::Get(const GUID& set, std::uint32_t property, GUID* value)
{
    if (!(set == AMPROPSETID_Pin) || property != 0 || mCategory == GUID_NULL)
        return E_NOINTERFACE;
    *value = mCategory;
    return S_OK;
}

HRESULT PinBase::Deliver(const MediaSample& sample)
{
    std::shared_ptr<IPin> peer;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        peer = mPeer;
    }
    // The copied pointer keeps the peer alive through Receive even if another thread disconnects
    // this pin meanwhile.
    return peer ? peer->Receive(sample) : S_FALSE;
}

bool PinBase::IsConnected() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mPeer != nullptr;
}

AM_MEDIA_TYPE PinBase::Type() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mType;
}

void PinBase::Orphan()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOwner = nullptr;
    // Connected pins hold each other by shared pointer; dropping this side breaks the cycle.
    mPeer.reset();
}

FilterBase::FilterBase(const CLSID& id) : mClassID(id) {}

FilterBase::~FilterBase()
{
    for (const auto& pin : mPins)
        pin->Orphan();
}

HRESULT FilterBase::GetClassID(CLSID* id)
{
    *id = mClassID;
    return S_OK;
}

HRESULT FilterBase::EnumPins(std::shared_ptr<IEnumPins>* pins)
{
    *pins = std::make_shared<PinEnumerator>(std::vector<std::shared_ptr<IPin>>(mPins.begin(), mPins.end()));
    return S_OK;
}

HRESULT FilterBase::QueryFilterInfo(FILTER_INFO* info)
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    info->achName = mName;
    info->pGraph = mGraph;
    return S_OK;
}

HRESULT FilterBase::JoinFilterGraph(IFilterGraph* graph, IMediaEventSink* events, const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    mGraph = graph;
    mEvents = events;
    mName = name;
    return S_OK;
}

HRESULT FilterBase::Stop()
{
    FILTER_STATE previous;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        previous = mState;
        mState = State_Stopped;
    }
    // A running filter gets OnStopStreaming, then OnStopped; a paused one gets only OnStopped; a
    // stopped one gets neither.
    if (previous == State_Running)
        OnStopStreaming();
    if (previous != State_Stopped)
        OnStopped();
    return S_OK;
}

HRESULT FilterBase::Pause()
{
    FILTER_STATE previous;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        previous = mState;
        mState = State_Paused;
    }
    if (previous == State_Running)
        OnStopStreaming();
    return S_OK;
}

HRESULT FilterBase::Run(REFERENCE_TIME)
{
    FILTER_STATE previous;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        previous = mState;
        mState = State_Running;
    }
    if (previous == State_Running)
        return S_OK;
    const HRESULT hr = OnStartStreaming();
    // A failed start puts back the earlier state, so a filter run from paused is paused again, and
    // a later Stop calls OnStopped but not OnStopStreaming.
    if (FAILED(hr))
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mState = previous;
    }
    return hr;
}

HRESULT FilterBase::GetState(FILTER_STATE* state)
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    *state = mState;
    return S_OK;
}

std::vector<AM_MEDIA_TYPE> FilterBase::PinTypes(PinBase*)
{
    return {};
}

bool FilterBase::PinAccepts(PinBase*, const AM_MEDIA_TYPE&)
{
    return false;
}

HRESULT FilterBase::PinReceive(PinBase*, const MediaSample&)
{
    return S_OK;
}

bool FilterBase::IsSource() const
{
    for (const auto& pin : mPins)
        if (pin->Direction() == PINDIR_INPUT)
            return false;
    return true;
}

PinBase* FilterBase::AddPin(PIN_DIRECTION direction, const std::wstring& name, const GUID& category)
{
    // The pin gets a plain this rather than a shared pointer, so a filter's constructor can add
    // pins before any shared_ptr owns the filter.
    return AddPin(std::make_shared<PinBase>(this, direction, name, category));
}

PinBase* FilterBase::AddPin(std::shared_ptr<PinBase> pin)
{
    // The order of adding fixes each pin's index, which PinAt and the graph's Connect rely on.
    mPins.push_back(std::move(pin));
    return mPins.back().get();
}

void FilterBase::NotifyEvent(long code, long param2)
{
    IMediaEventSink* events;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        events = mEvents;
    }
    if (events)
        events->Notify(code, shared_from_this(), param2);
}
