/*
 * Builds the filters of a capture graph: camera and sound sources, a tee, a preview renderer, a
 * pixel converter, compressors, and an AVI multiplexer with its file writer. The two sources run a
 * thread each, which pulls from the device and pushes samples downstream through Deliver; the
 * other filters work inside PinReceive on the thread that delivers to them. Samples point at
 * memory the sender reuses, so a filter copies what it has to keep. OnStartStreaming sets up a run
 * from the connected pins' types, and OnStopStreaming or OnStopped takes it down. Nothing reaches
 * disk through the writer itself: the multiplexer asks it for the path and writes the file.
 */
#include "PlatformCaptureFilters.h"

#include "GTextUtils.h"
#include "PlatformCamera.h"
#include "PlatformFilterBase.h"
#include "PlatformSound.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;
// The longest single wait for a device, in milliseconds. It also bounds how long a source takes to
// notice mStop while no data arrives.
constexpr int kPollMs = 100;

// The uncompressed subtypes that the tee passes, that the multiplexer stores as they are and that
// a converter can produce.
bool IsRawVideo(const GUID& subtype)
{
    return subtype == MEDIASUBTYPE_RGB24 || subtype == MEDIASUBTYPE_YUY2 || subtype == MEDIASUBTYPE_I420;
}

// The filters test this before they rely on a type's size, period or subtype.
bool IsVideoInfo(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Video && type.formattype == FORMAT_VideoInfo &&
           type.cbFormat >= kVideoInfoFormatSize;
}

// Gives AV_PIX_FMT_NONE for a subtype that is not raw, MJPEG included.
AVPixelFormat PixelFormatOf(const GUID& subtype)
{
    if (subtype == MEDIASUBTYPE_RGB24)
        return AV_PIX_FMT_BGR24;
    if (subtype == MEDIASUBTYPE_YUY2)
        return AV_PIX_FMT_YUYV422;
    if (subtype == MEDIASUBTYPE_I420)
        return AV_PIX_FMT_YUV420P;
    return AV_PIX_FMT_NONE;
}

// Our raw frames are packed: rows top-down without padding, planes one after
// another.
void PackedPlanes(AVPixelFormat format, const std::uint8_t* bytes, int width, int height,
                  const std::uint8_t* data[4], int linesize[4])
{
    // Alignment 1 means rows without padding. Nothing is copied: the plane pointers point into
    // bytes and live only as long as it does.
    av_image_fill_arrays(const_cast<std::uint8_t**>(data), linesize, bytes, format, width, height, 1);
}

// The bytes of one packed frame: 640x480 takes 921600 as RGB24 (3 bytes a pixel) and 460800 as
// I420 (1.5 bytes). An invalid format or size gives 0.
std::size_t PackedSize(AVPixelFormat format, int width, int height)
{
    const int size = av_image_get_buffer_size(format, width, height, 1);
    return size > 0 ? std::size_t(size) : 0;
}

// ---------------------------------------------------------------------------
// The camera.

class CameraFilter;

// The camera's output pin. It keeps no format of its own: its stream settings are read from and
// written to the owning filter, which has to outlive it for the raw pointer to hold.
class CameraPin final : public PinBase, public IAMStreamConfig
{
public:
    CameraPin(CameraFilter* owner);
    HRESULT SetFormat(const AM_MEDIA_TYPE& type) override;
    HRESULT GetFormat(std::unique_ptr<AM_MEDIA_TYPE>* type) override;
    HRESULT GetNumberOfCapabilities(int* count, int* size) override;
    HRESULT GetStreamCaps(int index, std::unique_ptr<AM_MEDIA_TYPE>* type) override;

private:
    CameraFilter* mCamera;
};

// Pulls frames from a PlatformCamera on its own thread and delivers them from its one pin. mMutex
// covers the chosen format; mStop and mThread control the run, and a finished thread has to be
// joined by OnStopStreaming before the next start assigns a new one.
class CameraFilter final : public FilterBase, public IAMVideoProcAmp, public ISpecifyPropertyPages
{
public:
    // The format list is read once, here, and stays as it is for the filter's life; capability
    // indexes and the formats that Apply accepts both refer to it.
    explicit CameraFilter(std::shared_ptr<PlatformCamera> camera)
        : FilterBase(GUID_NULL), mCamera(std::move(camera)), mFormats(mCamera->Formats())
    {
        mPin = AddPin(std::make_shared<CameraPin>(this));
    }
    // The thread uses this object's members, so it has to be joined before they are destroyed;
    // destroying a joinable std::thread would also end the program.
    ~CameraFilter() override { OnStopStreaming(); }

    const std::vector<CameraFormat>& Formats() const { return mFormats; }
    // Returns a copy of the chosen format, or else the camera's first one. Null when the camera
    // offers none.
    std::unique_ptr<AM_MEDIA_TYPE> Current() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mHasFormat)
            return std::make_unique<AM_MEDIA_TYPE>(mFormat);
        if (mFormats.empty())
            return nullptr;
        const CameraFormat& f = mFormats.front();
        return std::make_unique<AM_MEDIA_TYPE>(AM_MEDIA_TYPE::Video(f.subtype, f.width, f.height, f.period));
    }
    // Accepts a type whose subtype, width and height match one of the camera's formats exactly;
    // the period is not compared. The type is only remembered here and reaches the camera at the
    // next start.
    HRESULT Apply(const AM_MEDIA_TYPE& type)
    {
        if (!IsVideoInfo(type))
            return E_INVALIDARG;
        for (const CameraFormat& f : mFormats)
            if (f.subtype == type.subtype && f.width == type.video.bmiHeader.biWidth &&
                f.height == type.video.bmiHeader.biHeight)
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mFormat = type;
                // A type that leaves the period open takes that of the first format that matched.
                if (mFormat.video.AvgTimePerFrame <= 0)
                    mFormat.video.AvgTimePerFrame = f.period;
                mHasFormat = true;
                return S_OK;
            }
        return E_INVALIDARG;
    }

    // Once a format has been chosen it is the one type offered, so a connection cannot settle on
    // another; before that, all the camera's formats are offered in order.
    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase*) override
    {
        if (auto current = Current(); current && mHasFormat)
            return {*current};
        std::vector<AM_MEDIA_TYPE> types;
        for (const CameraFormat& f : mFormats)
            types.push_back(AM_MEDIA_TYPE::Video(f.subtype, f.width, f.height, f.period));
        return types;
    }

    // An unconnected pin is no error: the graph can run without this source, and the camera stays
    // closed.
    HRESULT OnStartStreaming() override
    {
        if (!mPin->IsConnected())
            return S_OK;
        const AM_MEDIA_TYPE type = mPin->Type();
        CameraFormat format{type.subtype, type.video.bmiHeader.biWidth, type.video.bmiHeader.biHeight,
                            type.video.AvgTimePerFrame};
        // Subtype and size come from the connection, the period from the format now chosen or the
        // camera's first.
        if (auto current = Current())
            format.period = current->video.AvgTimePerFrame;
        const HRESULT hr = mCamera->Start(format);
        if (FAILED(hr))
            return hr;
        // mPeriod is set and mStop cleared before the thread starts, so the thread sees both
        // without a lock.
        mPeriod = format.period > 0 ? format.period : 333333;
        mStop = false;
        mThread = std::thread([this] { Stream(); });
        return S_OK;
    }

    // Joins before stopping the camera, because the thread may be inside NextFrame using its
    // buffers. Works when no thread was started, too. It must not be called on the streaming
    // thread itself, which cannot join itself.
    void OnStopStreaming() override
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        mCamera->Stop();
    }

    // Looks the property up in a fresh list from the device, since limits and flags may change.
    // The outputs stay untouched when the property is not there.
    HRESULT GetRange(long property, long* min, long* max, long* step, long* defaultValue,
                     long* flags) override
    {
        for (const CameraControl& control : mCamera->Controls())
            if (control.property == property)
            {
                *min = control.min;
                *max = control.max;
                *step = control.step;
                *defaultValue = control.defaultValue;
                *flags = (control.manual ? VideoProcAmp_Flags_Manual : 0) |
                         (control.hasAuto ? VideoProcAmp_Flags_Auto : 0);
                return S_OK;
            }
        return E_INVALIDARG;
    }
    // With the automatic flag set, the value is not used by a V4L2 camera; without it, the value
    // is set by hand.
    HRESULT Set(long property, long value, long flags) override
    {
        return mCamera->SetControl(property, value, (flags & VideoProcAmp_Flags_Auto) != 0) ? S_OK
                                                                                            : E_INVALIDARG;
    }
    HRESULT Get(long property, long* value, long* flags) override
    {
        bool automatic = false;
        if (!mCamera->GetControl(property, value, &automatic))
            return E_INVALIDARG;
        *flags = automatic ? VideoProcAmp_Flags_Auto : VideoProcAmp_Flags_Manual;
        return S_OK;
    }

    HRESULT GetPages(std::vector<PropertyPageControl>* controls) override
    {
        *controls = mCamera->Settings();
        return S_OK;
    }
    HRESULT SetPageValue(std::uint32_t id, long value) override
    {
        return mCamera->ApplySetting(id, value) ? S_OK : E_INVALIDARG;
    }

private:
    // The body of the thread. It ends when mStop is set, or after one event when the device is
    // lost or reading fails; a time-out just goes round again.
    void Stream()
    {
        bool first = true;
        REFERENCE_TIME origin = 0;
        const PlatformCamera::FrameSink sink =
            [&](const std::uint8_t* bytes, std::size_t length, REFERENCE_TIME t)
        {
            // The device's clock starts anywhere, so times are counted from the first frame. With
            // a period of 333333, device times 5000000 and 5333333 become 0 to 333333 and 333333
            // to 666666.
            if (first)
                origin = t;
            first = false;
            MediaSample sample{bytes, length, t - origin, t - origin + mPeriod};
            mPin->Deliver(sample);
        };
        while (!mStop)
        {
            // The sink runs inside this call, so the bytes are delivered downstream before the
            // camera takes its buffer back.
            const PlatformCamera::Read read = mCamera->NextFrame(sink, kPollMs);
            if (read == PlatformCamera::Read::Lost)
            {
                NotifyEvent(EC_DEVICE_LOST, 0);
                return;
            }
            if (read == PlatformCamera::Read::Failed)
            {
                NotifyEvent(EC_ERRORABORT, E_FAIL);
                return;
            }
        }
    }

    std::shared_ptr<PlatformCamera> mCamera;
    std::vector<CameraFormat> mFormats;
    PinBase* mPin = nullptr;
    mutable std::mutex mMutex;
    AM_MEDIA_TYPE mFormat;
    bool mHasFormat = false;
    REFERENCE_TIME mPeriod = 333333;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

CameraPin::CameraPin(CameraFilter* owner)
    : PinBase(owner, PINDIR_OUTPUT, L"Capture", PIN_CATEGORY_CAPTURE), mCamera(owner)
{
}

// The camera is given its format when streaming starts, so a change is refused unless the filter
// is stopped.
HRESULT CameraPin::SetFormat(const AM_MEDIA_TYPE& type)
{
    FILTER_STATE state;
    mCamera->GetState(&state);
    if (state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return mCamera->Apply(type);
}

// Succeeds even when the camera has no formats; the caller then gets a null type.
HRESULT CameraPin::GetFormat(std::unique_ptr<AM_MEDIA_TYPE>* type)
{
    *type = mCamera->Current();
    return S_OK;
}

HRESULT CameraPin::GetNumberOfCapabilities(int* count, int* size)
{
    *count = int(mCamera->Formats().size());
    *size = kVideoCapsRecordSize;
    return S_OK;
}

// An index outside the list gives S_FALSE, which is a success code: callers have to compare with
// S_OK and not merely test for failure.
HRESULT CameraPin::GetStreamCaps(int index, std::unique_ptr<AM_MEDIA_TYPE>* type)
{
    const auto& formats = mCamera->Formats();
    if (index < 0 || std::size_t(index) >= formats.size())
        return S_FALSE;
    const CameraFormat& f = formats[std::size_t(index)];
    *type = std::make_unique<AM_MEDIA_TYPE>(AM_MEDIA_TYPE::Video(f.subtype, f.width, f.height, f.period));
    return S_OK;
}

// ---------------------------------------------------------------------------
// A sound input.

class SoundFilter final : public FilterBase
{
public:
    // Makes a source with a single output pin. Its one type is the fixed 16-bit format that
    // OnStartStreaming also asks the input for, so the two must stay in step.
    explicit SoundFilter(std::shared_ptr<PlatformSound> input)
        : FilterBase(GUID_NULL), mInput(std::move(input))
    {
        mPin = AddPin(PINDIR_OUTPUT, L"Capture", PIN_CATEGORY_CAPTURE);
    }
    // Joins the thread before the members it uses go away.
    ~SoundFilter() override { OnStopStreaming(); }

    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase*) override
    {
        return {
            AM_MEDIA_TYPE::Audio(PlatformCaptureFilters::kSoundRate, PlatformCaptureFilters::kSoundChannels)};
    }

    // Opens the input only if something is connected. The thread starts after the input does, as
    // it begins reading at once.
    HRESULT OnStartStreaming() override
    {
        if (!mPin->IsConnected())
            return S_OK;
        if (!mInput->Start(PlatformCaptureFilters::kSoundRate, PlatformCaptureFilters::kSoundChannels))
            return VFW_E_NO_CAPTURE_HARDWARE;
        mStop = false;
        mThread = std::thread([this] { Stream(); });
        return S_OK;
    }

    // The join comes first, so ReadFrames is no longer running when the input is stopped.
    void OnStopStreaming() override
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        mInput->Stop();
    }

private:
    // Reads blocks of up to 2048 frames into one reused buffer and delivers each before reading
    // the next.
    void Stream()
    {
        constexpr int kFrames = 2048;
        std::vector<std::int16_t> buffer(kFrames * PlatformCaptureFilters::kSoundChannels);
        std::int64_t position = 0;
        while (!mStop)
        {
            int got = 0;
            const PlatformSound::Read read = mInput->ReadFrames(buffer.data(), kFrames, &got, kPollMs);
            if (read == PlatformSound::Read::Lost)
            {
                NotifyEvent(EC_DEVICE_LOST, 0);
                return;
            }
            if (read == PlatformSound::Read::Failed)
            {
                NotifyEvent(EC_ERRORABORT, E_FAIL);
                return;
            }
            // Nothing arrived within the wait; going round again also checks mStop.
            if (got <= 0)
                continue;
            // Times come from the total of frames delivered, not from adding up rounded lengths,
            // so they do not drift and each block starts where the last one stopped. At a rate of
            // 48000, two blocks of 2048 frames would run from 0 to 426666 and from 426666 to
            // 853333.
            const REFERENCE_TIME start = position * kUnitsPerSecond / PlatformCaptureFilters::kSoundRate;
            position += got;
            MediaSample sample{reinterpret_cast<const std::uint8_t*>(buffer.data()),
                               std::size_t(got) * PlatformCaptureFilters::kSoundChannels * 2, start,
                               position * kUnitsPerSecond / PlatformCaptureFilters::kSoundRate};
            mPin->Deliver(sample);
        }
    }

    std::shared_ptr<PlatformSound> mInput;
    PinBase* mPin = nullptr;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// ---------------------------------------------------------------------------
// The tee: output 1 previews every frame, output 2 captures as its mode
// allows.

class PreviewPin final : public PinBase, public IRDSPreviewPinControl
{
public:
    // Adds nothing to a plain output pin but the control interface by which it can be recognised.
    explicit PreviewPin(FilterBase* owner) : PinBase(owner, PINDIR_OUTPUT, L"Preview", PIN_CATEGORY_PREVIEW)
    {
    }
};

// Decides frame by frame what goes on to the capture branch. Mode 0 lets all frames through, mode
// 1 none, and mode 2 one for each credit. Settings and frames may come from different threads, so
// mMutex covers all the fields.
class CapturePin final : public PinBase, public IRDSCapturePinControl
{
public:
    explicit CapturePin(FilterBase* owner) : PinBase(owner, PINDIR_OUTPUT, L"Capture", PIN_CATEGORY_CAPTURE)
    {
    }

    // A mode outside 0 to 2 is refused and changes nothing.
    HRESULT SetCaptureMode(long mode) override
    {
        if (mode < 0 || mode > 2)
            return E_INVALIDARG;
        std::lock_guard<std::mutex> lock(mMutex);
        mMode = mode;
        // Each call with mode 2 asks for one more frame. Three calls in a row let the next three
        // frames through, and after that the pin is quiet until the next call.
        if (mode == 2)
            ++mCredits;
        return S_OK;
    }
    // The spacing given to frames in mode 2. Zero keeps the times they came with.
    HRESULT SetFrameDuration(REFERENCE_TIME duration) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mDuration = duration;
        return S_OK;
    }
    // Begins the made-up times at zero for a new run; mode, credits and duration stay as they
    // were.
    void Restart()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPassed = 0;
    }
    // Whether the frame goes on, and with which times.
    bool Pass(MediaSample* sample)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mMode == 1)
            return false;
        if (mMode == 2)
        {
            // No frame has been asked for, so this one is dropped and not counted.
            if (mCredits <= 0)
                return false;
            --mCredits;
            // Frames taken singly are timed as if they followed each other without a gap. With a
            // duration of 400000, the first gets 0 to 400000 and the second 400000 to 800000,
            // however long apart they were taken.
            if (mDuration > 0)
            {
                sample->start = mPassed * mDuration;
                sample->stop = sample->start + mDuration;
            }
            ++mPassed;
        }
        return true;
    }

private:
    std::mutex mMutex;
    long mMode = 0;
    long mCredits = 0;
    REFERENCE_TIME mDuration = 0;
    std::int64_t mPassed = 0;
};

// Sends each input frame to two outputs on the delivering thread, without copying the pixels. Both
// outputs offer exactly the type the input was connected with, so the input has to be connected
// first.
class SmartTee final : public FilterBase
{
public:
    SmartTee() : FilterBase(CLSID_ZUDSmartTee)
    {
        mInput = AddPin(PINDIR_INPUT, L"Input");
        mPreview = AddPin(std::make_shared<PreviewPin>(this));
        // AddPin returns the base type; the cast is sound because the pin was made as a CapturePin
        // in the same expression.
        mCapture = static_cast<CapturePin*>(AddPin(std::make_shared<CapturePin>(this)));
    }

    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase* pin) override
    {
        // The zero sizes leave the size open; PinAccepts checks the subtype and not the
        // dimensions.
        if (pin == mInput)
            return {AM_MEDIA_TYPE::Video(MEDIASUBTYPE_RGB24, 0, 0, 0),
                    AM_MEDIA_TYPE::Video(MEDIASUBTYPE_YUY2, 0, 0, 0),
                    AM_MEDIA_TYPE::Video(MEDIASUBTYPE_I420, 0, 0, 0)};
        if (mInput->IsConnected())
            return {mInput->Type()};
        return {};
    }
    bool PinAccepts(PinBase* pin, const AM_MEDIA_TYPE& type) override
    {
        return pin == mInput && IsVideoInfo(type) && IsRawVideo(type.subtype);
    }
    HRESULT OnStartStreaming() override
    {
        mCapture->Restart();
        return S_OK;
    }
    // The results of both deliveries are dropped, so trouble on one branch neither stops the other
    // nor is reported upstream.
    HRESULT PinReceive(PinBase*, const MediaSample& sample) override
    {
        mPreview->Deliver(sample);
        // Pass may rewrite the times, so it works on a copy of the sample's description; the
        // incoming sample is const and keeps its own times.
        MediaSample captured = sample;
        if (mCapture->Pass(&captured))
            mCapture->Deliver(captured);
        return S_OK;
    }

private:
    PinBase* mInput;
    PinBase* mPreview;
    CapturePin* mCapture;
};

// ---------------------------------------------------------------------------
// The preview renderer: each frame into the viewer's bitmap.

class BufferRenderer final : public FilterBase, public IBufferRendererControl
{
public:
    BufferRenderer() : FilterBase(CLSID_BufferRenderer) { mInput = AddPin(PINDIR_INPUT, L"Input"); }

    // The three pointers stay the caller's and have to remain valid until another call replaces
    // them. PinReceive holds mMutex while it copies, so once this returns the old bitmap is no
    // longer in use. Do not call it while holding the bitmap's lock: PinReceive takes mMutex first
    // and that lock second, and the two could wait for each other.
    HRESULT SetFrameBuffer(FrameBitmap* bitmap, std::mutex* lock, FrameEvent* newFrame) override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mBitmap = bitmap;
        mLock = lock;
        mEvent = newFrame;
        return S_OK;
    }
    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase*) override
    {
        return {AM_MEDIA_TYPE::Video(MEDIASUBTYPE_RGB24, 0, 0, 0)};
    }
    bool PinAccepts(PinBase*, const AM_MEDIA_TYPE& type) override
    {
        return IsVideoInfo(type) && type.subtype == MEDIASUBTYPE_RGB24;
    }
    HRESULT PinReceive(PinBase*, const MediaSample& sample) override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        // Without a bitmap to draw into, frames are swallowed and the stream goes on.
        if (!mBitmap || !mBitmap->bits)
            return S_OK;
        const AM_MEDIA_TYPE type = mInput->Type();
        const int width = type.video.bmiHeader.biWidth;
        const int height = std::abs(type.video.bmiHeader.biHeight);
        const std::size_t row = std::size_t(width) * 3;
        // The frame is not scaled: one of another size than the bitmap, or one that is too short,
        // is skipped so that the copy stays inside both buffers.
        if (width != mBitmap->width || height != mBitmap->height || sample.length < row * height)
            return S_OK;
        {
            // Held only for the copy, and released before the event is set, so a woken viewer can
            // take it at once.
            std::unique_lock<std::mutex> frameLock;
            if (mLock)
                frameLock = std::unique_lock<std::mutex>(*mLock);
            // Frames arrive top row first and the bitmap is filled bottom row first: with 480
            // rows, row 0 goes to 479 and row 479 to 0. Rows are copied singly because the
            // bitmap's stride may be larger than width * 3.
            for (int y = 0; y < height; ++y)
                std::memcpy(mBitmap->bits + std::size_t(height - 1 - y) * mBitmap->stride,
                            sample.data + row * y, row);
        }
        if (mEvent)
            mEvent->Set();
        return S_OK;
    }

private:
    PinBase* mInput;
    std::mutex mMutex;
    FrameBitmap* mBitmap = nullptr;
    std::mutex* mLock = nullptr;
    FrameEvent* mEvent = nullptr;
};

// ---------------------------------------------------------------------------
// Pixel formats, and MJPEG frames into raw ones.

class Converter final : public FilterBase
{
public:
    // Fixes both types for the filter's life and sizes the output buffer once. MakeConverter has
    // checked the types first; mOut depends on the target being raw with a positive size.
    Converter(const AM_MEDIA_TYPE& from, const AM_MEDIA_TYPE& to)
        : FilterBase(GUID_NULL), mFrom(from), mTo(to)
    {
        mInput = AddPin(PINDIR_INPUT, L"Input");
        mOutput = AddPin(PINDIR_OUTPUT, L"Output");
        mWidth = to.video.bmiHeader.biWidth;
        mHeight = std::abs(to.video.bmiHeader.biHeight);
        mOutFormat = PixelFormatOf(to.subtype);
        mOut.resize(PackedSize(mOutFormat, mWidth, mHeight));
    }
    // The decoder and scaler are made on first use and may still be null here; the three free
    // functions accept that.
    ~Converter() override
    {
        sws_freeContext(mScaler);
        av_frame_free(&mDecoded);
        avcodec_free_context(&mDecoder);
    }

    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase* pin) override { return {pin == mInput ? mFrom : mTo}; }
    // The subtype and size have to be the ones the converter was built for, as PinReceive reads
    // frames by mFrom and not by the connected type.
    bool PinAccepts(PinBase*, const AM_MEDIA_TYPE& type) override
    {
        return IsVideoInfo(type) && type.subtype == mFrom.subtype &&
               type.video.bmiHeader.biWidth == mFrom.video.bmiHeader.biWidth &&
               type.video.bmiHeader.biHeight == mFrom.video.bmiHeader.biHeight;
    }

    // Brings the frame into planes, by decoding MJPEG or by pointing into the raw sample, then
    // scales and converts it into mOut and delivers that with the times unchanged.
    HRESULT PinReceive(PinBase*, const MediaSample& sample) override
    {
        const std::uint8_t* source[4] = {};
        int sourceLines[4] = {};
        AVPixelFormat sourceFormat;
        int sourceWidth = mFrom.video.bmiHeader.biWidth;
        int sourceHeight = std::abs(mFrom.video.bmiHeader.biHeight);
        if (mFrom.subtype == MEDIASUBTYPE_MJPG)
        {
            if (!Decode(sample))
                return S_OK; // a damaged frame is dropped, the stream goes on
            for (int i = 0; i < 4; ++i)
            {
                source[i] = mDecoded->data[i];
                sourceLines[i] = mDecoded->linesize[i];
            }
            // The decoded picture decides its own pixel format and size, which may differ from
            // what the type announced; the scaler is set up from these.
            sourceFormat = AVPixelFormat(mDecoded->format);
            sourceWidth = mDecoded->width;
            sourceHeight = mDecoded->height;
        }
        else
        {
            sourceFormat = PixelFormatOf(mFrom.subtype);
            // A short raw frame is dropped, since the scaler would read past its end.
            if (sample.length < PackedSize(sourceFormat, sourceWidth, sourceHeight))
                return S_OK;
            PackedPlanes(sourceFormat, sample.data, sourceWidth, sourceHeight, source, sourceLines);
        }
        // Returns the same scaler while the parameters are unchanged and replaces it when they
        // change, so the old pointer must not be kept elsewhere.
        mScaler = sws_getCachedContext(mScaler, sourceWidth, sourceHeight, sourceFormat, mWidth, mHeight,
                                       mOutFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!mScaler)
            return E_FAIL;
        const std::uint8_t* target[4] = {};
        int targetLines[4] = {};
        PackedPlanes(mOutFormat, mOut.data(), mWidth, mHeight, target, targetLines);
        sws_scale(mScaler, source, sourceLines, 0, sourceHeight, const_cast<std::uint8_t**>(target),
                  targetLines);
        // Points into mOut, which the next frame overwrites; the receiver has to be done with it
        // or have copied it when Deliver returns.
        MediaSample converted{mOut.data(), mOut.size(), sample.start, sample.stop};
        return mOutput->Deliver(converted);
    }

private:
    // Leaves the picture in mDecoded, where it stays until the next decode. False for a frame the
    // decoder cannot use or when there is no decoder.
    bool Decode(const MediaSample& sample)
    {
        if (!mDecoder)
        {
            const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
            mDecoder = codec ? avcodec_alloc_context3(codec) : nullptr;
            // On failure the context is freed and the pointer set back to null, so the next frame
            // tries again from the start.
            if (!mDecoder || avcodec_open2(mDecoder, codec, nullptr) < 0)
            {
                avcodec_free_context(&mDecoder);
                return false;
            }
            mDecoded = av_frame_alloc();
        }
        AVPacket* packet = av_packet_alloc();
        if (!packet)
            return false;
        // The packet only borrows the sample's bytes: it holds no buffer reference, so freeing it
        // leaves them alone.
        packet->data = const_cast<std::uint8_t*>(sample.data);
        packet->size = int(sample.length);
        const bool sent = avcodec_send_packet(mDecoder, packet) >= 0;
        av_packet_free(&packet);
        return sent && avcodec_receive_frame(mDecoder, mDecoded) >= 0;
    }

    AM_MEDIA_TYPE mFrom;
    AM_MEDIA_TYPE mTo;
    PinBase* mInput;
    PinBase* mOutput;
    int mWidth = 0;
    int mHeight = 0;
    AVPixelFormat mOutFormat = AV_PIX_FMT_NONE;
    std::vector<std::uint8_t> mOut;
    SwsContext* mScaler = nullptr;
    AVCodecContext* mDecoder = nullptr;
    AVFrame* mDecoded = nullptr;
};

// ---------------------------------------------------------------------------
// The compressors: FFmpeg's MJPEG and DV encoders over I420 frames.

const wchar_t kMJPEGCompressor[] = L"MJPEG Compressor";

// The name comes from the program's text table, so it can differ between languages; it is looked
// up at each use rather than stored.
std::wstring DVCompressorName()
{
    return GTextUtils::GetStringByKey(L"ZUZI_VIDEOCAPTURE_WIN_DVCOMPRESSOR");
}

// Encodes I420 frames, as DV or MJPEG according to mDV. The encoder and its buffers exist from
// OnStartStreaming until Close, and frames that come outside that span are ignored. PinReceive
// takes no lock, so Close must not run at the same time.
class Compressor final : public FilterBase
{
public:
    explicit Compressor(bool dv) : FilterBase(GUID_NULL), mDV(dv)
    {
        mInput = AddPin(PINDIR_INPUT, L"Input");
        mOutput = AddPin(PINDIR_OUTPUT, L"Output");
    }
    ~Compressor() override { Close(); }

    // The output's type follows from the input's size and period, so there is none to offer until
    // the input is connected.
    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase* pin) override
    {
        if (pin == mInput)
            return {AM_MEDIA_TYPE::Video(MEDIASUBTYPE_I420, 0, 0, 0)};
        if (!mInput->IsConnected())
            return {};
        const AM_MEDIA_TYPE in = mInput->Type();
        AM_MEDIA_TYPE out =
            AM_MEDIA_TYPE::Video(mDV ? MEDIASUBTYPE_dvsd : MEDIASUBTYPE_MJPG, in.video.bmiHeader.biWidth,
                                 in.video.bmiHeader.biHeight, in.video.AvgTimePerFrame);
        out.video.bmiHeader.biBitCount = 24;
        return {out};
    }
    bool PinAccepts(PinBase*, const AM_MEDIA_TYPE& type) override
    {
        if (!IsVideoInfo(type) || !(type.subtype == MEDIASUBTYPE_I420))
            return false;
        const int width = type.video.bmiHeader.biWidth;
        const int height = type.video.bmiHeader.biHeight;
        // DV has fixed picture sizes: 720x480 and 720x576 are taken, 640x480 is not.
        if (mDV)
            return width == 720 && (height == 480 || height == 576);
        // I420 stores colour at half the width and height, so both have to be even.
        return width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0;
    }

    // Makes the encoder for the connected size. The pointers are overwritten without a release, so
    // Close has to come between two starts.
    HRESULT OnStartStreaming() override
    {
        if (!mInput->IsConnected())
            return S_OK;
        const AM_MEDIA_TYPE in = mInput->Type();
        mWidth = in.video.bmiHeader.biWidth;
        mHeight = in.video.bmiHeader.biHeight;
        const AVCodec* codec = avcodec_find_encoder(mDV ? AV_CODEC_ID_DVVIDEO : AV_CODEC_ID_MJPEG);
        mEncoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!mEncoder)
            return E_FAIL;
        mEncoder->width = mWidth;
        mEncoder->height = mHeight;
        if (mDV)
        {
            // The DV encoder tells its two systems apart by these settings: 480 lines go with
            // 4:1:1 colour and 30000/1001 frames a second, 576 lines with 4:2:0 and 25.
            mEncoder->pix_fmt = mHeight == 480 ? AV_PIX_FMT_YUV411P : AV_PIX_FMT_YUV420P;
            mEncoder->time_base = mHeight == 480 ? AVRational{1001, 30000} : AVRational{1, 25};
        }
        else
        {
            mEncoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
            const REFERENCE_TIME period = in.video.AvgTimePerFrame > 0 ? in.video.AvgTimePerFrame : 333333;
            // One tick is one frame, matching the pts that PinReceive counts up by one. A period
            // of 333333 gives 333333/10000000 s.
            mEncoder->time_base = AVRational{int(period), int(kUnitsPerSecond)};
            // A fixed quality: the picture matters more than the size.
            mEncoder->flags |= AV_CODEC_FLAG_QSCALE;
            mEncoder->global_quality = FF_QP2LAMBDA * 3;
        }
        // With one thread there is no frame threading to hold packets back, so a packet comes out
        // in the call that sent its frame and can take over that sample's times.
        mEncoder->thread_count = 1;
        if (avcodec_open2(mEncoder, codec, nullptr) < 0)
        {
            Close();
            return E_FAIL;
        }
        mFrame = av_frame_alloc();
        mPacket = av_packet_alloc();
        // Only this format differs from the incoming layout. It needs a frame with memory of its
        // own and a scaler to fill it; otherwise the frame borrows the sample's planes and mScaler
        // stays null.
        if (mEncoder->pix_fmt == AV_PIX_FMT_YUV411P)
        {
            mFrame->format = mEncoder->pix_fmt;
            mFrame->width = mWidth;
            mFrame->height = mHeight;
            if (av_frame_get_buffer(mFrame, 0) < 0)
            {
                Close();
                return E_FAIL;
            }
            mScaler = sws_getContext(mWidth, mHeight, AV_PIX_FMT_YUV420P, mWidth, mHeight, AV_PIX_FMT_YUV411P,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
        }
        return S_OK;
    }

    void OnStopped() override { Close(); }

    // Encodes one frame and delivers the packets that come of it. Frames that are too short are
    // skipped without an error.
    HRESULT PinReceive(PinBase*, const MediaSample& sample) override
    {
        if (!mEncoder || sample.length < PackedSize(AV_PIX_FMT_YUV420P, mWidth, mHeight))
            return S_OK;
        const std::uint8_t* planes[4] = {};
        int lines[4] = {};
        PackedPlanes(AV_PIX_FMT_YUV420P, sample.data, mWidth, mHeight, planes, lines);
        if (mScaler)
        {
            // The encoder may still hold a reference to the previous picture; this gives the frame
            // a fresh buffer in that case, so that picture is not overwritten.
            if (av_frame_make_writable(mFrame) < 0)
                return E_FAIL;
            sws_scale(mScaler, planes, lines, 0, mHeight, mFrame->data, mFrame->linesize);
        }
        else
        {
            // I420 already has the encoder's plane layout, so the frame is pointed at the sample
            // without a copy. The pointers are renewed for each sample.
            mFrame->format = mEncoder->pix_fmt;
            mFrame->width = mWidth;
            mFrame->height = mHeight;
            for (int i = 0; i < 4; ++i)
            {
                mFrame->data[i] = const_cast<std::uint8_t*>(planes[i]);
                mFrame->linesize[i] = lines[i];
            }
        }
        // The encoder's clock counts frames without a gap; the real times travel with the sample
        // and not through the encoder.
        mFrame->pts = mNextPts++;
        if (avcodec_send_frame(mEncoder, mFrame) < 0)
            return E_FAIL;
        // Takes packets until the encoder has no more to give. Each is released after delivery, so
        // the receiver has to copy what it keeps.
        while (avcodec_receive_packet(mEncoder, mPacket) >= 0)
        {
            MediaSample compressed{mPacket->data, std::size_t(mPacket->size), sample.start, sample.stop};
            mOutput->Deliver(compressed);
            av_packet_unref(mPacket);
        }
        return S_OK;
    }

private:
    // Releases everything from the last start and can be called repeatedly, or after a start that
    // failed halfway, as the pointers are null afterwards. The frame count starts at zero again
    // for the next run.
    void Close()
    {
        sws_freeContext(mScaler);
        mScaler = nullptr;
        // Without a buffer reference the planes point into a sample that belongs to someone else;
        // they are cleared before the frame is freed.
        if (mFrame && !mFrame->buf[0])
            for (auto& plane : mFrame->data)
                plane = nullptr;
        av_frame_free(&mFrame);
        av_packet_free(&mPacket);
        avcodec_free_context(&mEncoder);
        mNextPts = 0;
    }

    bool mDV;
    PinBase* mInput;
    PinBase* mOutput;
    int mWidth = 0;
    int mHeight = 0;
    AVCodecContext* mEncoder = nullptr;
    AVFrame* mFrame = nullptr;
    AVPacket* mPacket = nullptr;
    SwsContext* mScaler = nullptr;
    std::int64_t mNextPts = 0;
};

// ---------------------------------------------------------------------------
// The AVI multiplexer (libavformat's) and the file writer that names its file.

class FileWriter final : public FilterBase, public IFileSinkFilter2
{
public:
    // Makes a sink with one stream input. It opens no file and handles no data itself; it holds
    // the path that AviMux fetches when streaming starts.
    FileWriter() : FilterBase(CLSID_FileWriter) { AddPin(PINDIR_INPUT, L"in"); }

    // An empty path is refused and the earlier one kept. A new path takes effect at the
    // multiplexer's next start, as a file already open is not touched.
    HRESULT SetFileName(const std::wstring& path, const AM_MEDIA_TYPE*) override
    {
        if (path.empty())
            return E_INVALIDARG;
        std::lock_guard<std::mutex> lock(mMutex);
        mPath = path;
        return S_OK;
    }
    // Fails until a path has been set, which in turn makes the multiplexer's start fail.
    HRESULT GetCurFile(std::wstring* path) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        *path = mPath;
        return mPath.empty() ? E_FAIL : S_OK;
    }
    HRESULT SetMode(std::uint32_t flags) override
    {
        mFlags = flags;
        return S_OK;
    }
    bool PinAccepts(PinBase*, const AM_MEDIA_TYPE& type) override
    {
        return type.majortype == MEDIATYPE_Stream;
    }
    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase*) override { return {AM_MEDIA_TYPE::Stream()}; }

private:
    std::mutex mMutex;
    std::wstring mPath;
    std::uint32_t mFlags = 0;
};

// Writes the connected video, and sound if there is any, into an AVI file through libavformat.
// Video and sound arrive on different threads, so mMutex covers the context and the counters.
// mContext is set exactly while a file is being written, and samples that come at other times are
// swallowed.
class AviMux final : public FilterBase, public IConfigInterleaving, public IConfigAviMux
{
public:
    AviMux() : FilterBase(CLSID_AviDest)
    {
        mVideoIn = AddPin(PINDIR_INPUT, L"Input 01");
        mAudioIn = AddPin(PINDIR_INPUT, L"Input 02");
        mOutput = AddPin(PINDIR_OUTPUT, L"AVI Out");
    }
    ~AviMux() override { Close(); }

    HRESULT put_Mode(long mode) override
    {
        mInterleaving = mode;
        return S_OK;
    }
    HRESULT SetMasterStream(long stream) override
    {
        mMasterStream = stream;
        return S_OK;
    }
    HRESULT SetOutputCompatibilityIndex(bool on) override
    {
        mCompatibilityIndex = on;
        return S_OK;
    }

    std::vector<AM_MEDIA_TYPE> PinTypes(PinBase* pin) override
    {
        if (pin == mOutput)
            return {AM_MEDIA_TYPE::Stream()};
        if (pin == mAudioIn)
            return {AM_MEDIA_TYPE::Audio(PlatformCaptureFilters::kSoundRate,
                                         PlatformCaptureFilters::kSoundChannels)};
        return {AM_MEDIA_TYPE::Video(MEDIASUBTYPE_RGB24, 0, 0, 0)};
    }
    // Video may be raw, MJPEG or DV. Sound has to be 16-bit PCM with at least one channel and a
    // rate above zero, because Open and PinReceive divide by these numbers.
    bool PinAccepts(PinBase* pin, const AM_MEDIA_TYPE& type) override
    {
        if (pin == mVideoIn)
            return IsVideoInfo(type) && (IsRawVideo(type.subtype) || type.subtype == MEDIASUBTYPE_MJPG ||
                                         type.subtype == MEDIASUBTYPE_dvsd);
        return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_PCM &&
               type.audio.wBitsPerSample == 16 && type.audio.nChannels > 0 && type.audio.nSamplesPerSec > 0;
    }

    // The video input and the writer both have to be connected for a file to be made. The path
    // comes from the filter that owns the pin at the other end, so a connected filter that is no
    // file sink, or has no path, is an error.
    HRESULT OnStartStreaming() override
    {
        std::shared_ptr<IPin> writerPin;
        if (FAILED(mOutput->ConnectedTo(&writerPin)) || !mVideoIn->IsConnected())
            return S_OK; // preview only: nothing is written
        PIN_INFO info;
        writerPin->QueryPinInfo(&info);
        auto sink = QueryInterface<IFileSinkFilter2>(info.pFilter);
        std::wstring path;
        if (!sink || FAILED(sink->GetCurFile(&path)))
            return E_FAIL;
        std::lock_guard<std::mutex> lock(mMutex);
        return Open(GTextUtils::ConvertWideToNarrow(path)) ? S_OK : E_FAIL;
    }

    // Finishes the file. The lock lets a sample that is being written complete first.
    void OnStopped() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        Close();
    }

    // Copies the sample into a packet of its own, numbers it, and hands it to libavformat, which
    // interleaves the two streams. The copy is needed because a packet may be held back until the
    // other stream catches up, long after the sample's memory is reused.
    HRESULT PinReceive(PinBase* pin, const MediaSample& sample) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mContext)
            return S_OK;
        AVPacket* packet = av_packet_alloc();
        if (!packet || av_new_packet(packet, int(sample.length)) < 0)
        {
            av_packet_free(&packet);
            return E_FAIL;
        }
        if (pin == mVideoIn)
        {
            // Raw RGB is stored bottom row first, so with 480 rows packet row 0 takes sample row
            // 479. Other formats, for which mFlipRows is 0, are copied as they are.
            if (mFlipRows > 0 && sample.length >= std::size_t(mFlipRows) * mRowBytes)
                for (int y = 0; y < mFlipRows; ++y)
                    std::memcpy(packet->data + std::size_t(y) * mRowBytes,
                                sample.data + std::size_t(mFlipRows - 1 - y) * mRowBytes, mRowBytes);
            else
                std::memcpy(packet->data, sample.data, sample.length);
            // The sample's start becomes a frame number by rounding: 1000100 at a period of 333333
            // is 3.0003, so frame 3. Frames that were dropped upstream leave a gap in the numbers,
            // and the picture keeps its place in time.
            std::int64_t pts = std::llround(double(sample.start) / double(mPeriod));
            // Numbers must rise strictly, or the multiplexer refuses the packet. A second frame
            // that also rounds to 3 becomes 4.
            if (pts <= mLastVideoPts)
                pts = mLastVideoPts + 1;
            mLastVideoPts = pts;
            packet->pts = packet->dts = pts;
            packet->duration = 1;
            packet->flags |= AV_PKT_FLAG_KEY;
            packet->stream_index = 0;
            // Writing the header may change a stream's time base, so times are converted to the
            // one in force now and not to the one Open asked for.
            av_packet_rescale_ts(packet, AVRational{int(mPeriod), int(kUnitsPerSecond)},
                                 mContext->streams[0]->time_base);
        }
        else
        {
            if (!mAudio)
            {
                av_packet_free(&packet);
                return S_OK;
            }
            std::memcpy(packet->data, sample.data, sample.length);
            // A frame is one 16-bit value for each channel: 4096 bytes of stereo are 4096 / 4 =
            // 1024 frames.
            const std::int64_t frames = std::int64_t(sample.length) / (2 * mAudioChannels);
            // Sound is placed by the number of frames written so far, not by the sample's own
            // time, so it runs on without gaps or overlaps.
            packet->pts = packet->dts = mAudioPosition;
            packet->duration = frames;
            mAudioPosition += frames;
            packet->stream_index = mAudio->index;
            av_packet_rescale_ts(packet, AVRational{1, mAudioRate}, mAudio->time_base);
        }
        // Takes over the packet's data whether it succeeds or not; what is freed next is only the
        // emptied packet.
        const int written = av_interleaved_write_frame(mContext, packet);
        av_packet_free(&packet);
        if (written >= 0)
            return S_OK;
        // A full disk or a vanished folder: the recording is broken, which
        // the owner must hear about once (the file keeps what was written).
        if (!mWriteFailed)
        {
            mWriteFailed = true;
            NotifyEvent(EC_ERRORABORT, E_FAIL);
        }
        return E_FAIL;
    }

private:
    // Sets up the streams, opens the file and writes the header, in that order, as the header
    // describes the streams. A failure on the way leaves no context behind. Runs with mMutex held.
    bool Open(const std::string& path)
    {
        Close();
        if (avformat_alloc_output_context2(&mContext, nullptr, "avi", nullptr) < 0 || !mContext)
            return false;
        const AM_MEDIA_TYPE video = mVideoIn->Type();
        mPeriod = video.video.AvgTimePerFrame > 0 ? video.video.AvgTimePerFrame : 333333;
        const int width = video.video.bmiHeader.biWidth;
        const int height = std::abs(video.video.bmiHeader.biHeight);
        // Video has to be the first stream made: PinReceive addresses it as index 0.
        AVStream* stream = avformat_new_stream(mContext, nullptr);
        if (!stream)
            return Fail();
        AVCodecParameters* par = stream->codecpar;
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->width = width;
        par->height = height;
        mFlipRows = 0;
        if (video.subtype == MEDIASUBTYPE_MJPG)
            par->codec_id = AV_CODEC_ID_MJPEG;
        else if (video.subtype == MEDIASUBTYPE_dvsd)
            par->codec_id = AV_CODEC_ID_DVVIDEO;
        else
        {
            par->codec_id = AV_CODEC_ID_RAWVIDEO;
            par->format = PixelFormatOf(video.subtype);
            if (video.subtype == MEDIASUBTYPE_RGB24)
            {
                // Uncompressed RGB in AVI is bottom-up.
                par->bits_per_coded_sample = 24;
                // Tells PinReceive to turn the rows over; for the other formats it stays at the 0
                // set above.
                mFlipRows = height;
                mRowBytes = std::size_t(width) * 3;
            }
            else
                par->codec_tag = video.subtype.Data1;
        }
        // The frame period in 100 ns units over ten million, unreduced: the
        // stream header keeps the scale and rate that readers of our files expect.
        stream->time_base = AVRational{int(mPeriod), int(kUnitsPerSecond)};
        // The inverse of the time base: 10000000/333333 is about 30 frames a second.
        stream->avg_frame_rate = AVRational{int(kUnitsPerSecond), int(mPeriod)};
        if (mAudioIn->IsConnected())
        {
            const AM_MEDIA_TYPE audio = mAudioIn->Type();
            // Made before the header is written, because AVI cannot gain a stream afterwards. The
            // sound type is the connected one.
            mAudio = avformat_new_stream(mContext, nullptr);
            if (!mAudio)
                return Fail();
            mAudioRate = int(audio.audio.nSamplesPerSec);
            mAudioChannels = audio.audio.nChannels;
            AVCodecParameters* a = mAudio->codecpar;
            a->codec_type = AVMEDIA_TYPE_AUDIO;
            a->codec_id = AV_CODEC_ID_PCM_S16LE;
            a->sample_rate = mAudioRate;
            av_channel_layout_default(&a->ch_layout, mAudioChannels);
            a->bits_per_coded_sample = 16;
            a->block_align = 2 * mAudioChannels;
            // For example, 48000 frames of 2 channels at 16 bits make 1536000 bits a second.
            a->bit_rate = std::int64_t(mAudioRate) * 16 * mAudioChannels;
            mAudio->time_base = AVRational{1, mAudioRate};
        }
        // The path is a file's, never an address or protocol.
        if (avio_open(&mContext->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE) < 0)
            return Fail();
        if (avformat_write_header(mContext, nullptr) < 0)
            return Fail();
        // Starting at -1 lets the first frame have number 0. The counters are reset for each file,
        // so a new recording begins at zero and can report a failure again.
        mLastVideoPts = -1;
        mAudioPosition = 0;
        mWriteFailed = false;
        return true;
    }

    bool Fail()
    {
        Close();
        return false;
    }

    // Does nothing when no file is open, so it can follow a failed Open or an earlier Close.
    // OnStopped and Open call it with mMutex held.
    void Close()
    {
        if (!mContext)
            return;
        if (mContext->pb)
        {
            // The trailer completes the index and the sizes in the header, so it has to be written
            // before the file is closed. When Open failed before the file was opened, pb is null
            // and only the context is freed.
            av_write_trailer(mContext);
            avio_closep(&mContext->pb);
        }
        avformat_free_context(mContext);
        mContext = nullptr;
        // The stream belonged to the context just freed, so the pointer must not outlive it.
        mAudio = nullptr;
    }

    PinBase* mVideoIn;
    PinBase* mAudioIn;
    PinBase* mOutput;
    std::mutex mMutex;
    AVFormatContext* mContext = nullptr;
    AVStream* mAudio = nullptr;
    REFERENCE_TIME mPeriod = 333333;
    int mFlipRows = 0;
    std::size_t mRowBytes = 0;
    std::int64_t mLastVideoPts = -1;
    int mAudioRate = 0;
    int mAudioChannels = 1;
    std::int64_t mAudioPosition = 0;
    bool mWriteFailed = false;
    // Recorded only: the multiplexer always interleaves by time and indexes.
    long mInterleaving = 0;
    long mMasterStream = -1;
    bool mCompatibilityIndex = false;
};
} // namespace

std::shared_ptr<IBaseFilter>
PlatformCaptureFilters::MakeCameraFilter(const std::shared_ptr<PlatformCamera>& camera)
{
    // No camera gives no filter, so the caller has to check for null.
    return camera ? std::make_shared<CameraFilter>(camera) : nullptr;
}

std::shared_ptr<IBaseFilter>
PlatformCaptureFilters::MakeSoundFilter(const std::shared_ptr<PlatformSound>& input)
{
    return input ? std::make_shared<SoundFilter>(input) : nullptr;
}

std::shared_ptr<IBaseFilter> PlatformCaptureFilters::MakeSmartTee()
{
    return std::make_shared<SmartTee>();
}

std::shared_ptr<IBaseFilter> PlatformCaptureFilters::MakeBufferRenderer()
{
    return std::make_shared<BufferRenderer>();
}

std::shared_ptr<IBaseFilter> PlatformCaptureFilters::MakeAviMux()
{
    return std::make_shared<AviMux>();
}

std::shared_ptr<IBaseFilter> PlatformCaptureFilters::MakeFileWriter()
{
    return std::make_shared<FileWriter>();
}

// Gives null, and leaves *name untouched, unless the source is raw or MJPEG, the target is raw,
// and all sizes are positive. On success *name says which kind of converter was made.
std::shared_ptr<IBaseFilter>
PlatformCaptureFilters::MakeConverter(const AM_MEDIA_TYPE& from, const AM_MEDIA_TYPE& to, std::wstring* name)
{
    if (!IsVideoInfo(from) || !IsVideoInfo(to) || !IsRawVideo(to.subtype) ||
        !(IsRawVideo(from.subtype) || from.subtype == MEDIASUBTYPE_MJPG) ||
        from.video.bmiHeader.biWidth <= 0 || from.video.bmiHeader.biHeight <= 0 ||
        to.video.bmiHeader.biWidth <= 0 || to.video.bmiHeader.biHeight <= 0)
        return nullptr;
    *name = from.subtype == MEDIASUBTYPE_MJPG ? L"MJPEG Decompressor" : L"Color Space Converter";
    return std::make_shared<Converter>(from, to);
}

// Lists only the encoders that this build of FFmpeg contains, under the names that MakeCompressor
// understands.
std::vector<std::wstring> PlatformCaptureFilters::CompressorNames()
{
    std::vector<std::wstring> names;
    if (avcodec_find_encoder(AV_CODEC_ID_MJPEG))
        names.push_back(kMJPEGCompressor);
    if (avcodec_find_encoder(AV_CODEC_ID_DVVIDEO))
        names.push_back(DVCompressorName());
    return names;
}

// The name has to match exactly. The DV one is compared with the present text, so a name kept from
// a time when the text table was in another language gives null.
std::shared_ptr<IBaseFilter> PlatformCaptureFilters::MakeCompressor(const std::wstring& name)
{
    if (name == kMJPEGCompressor)
        return std::make_shared<Compressor>(false);
    if (name == DVCompressorName())
        return std::make_shared<Compressor>(true);
    return nullptr;
}
