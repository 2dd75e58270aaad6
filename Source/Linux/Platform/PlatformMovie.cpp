#include "PlatformMovie.h"

#include "GCodecvtUTF8.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "PlatformSound.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "GMediaBudget.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace
{
constexpr int kBufferSize = 65536;
// The bytes past a row's end that the pixel converter may write: its
// widest group of pixels (16 of 4 bytes).
constexpr int kConversionSlack = 64;

// A movie with sound had no output to play it on; and whether the user has
// been told.
std::atomic<bool> gSoundOutputMissing{false};
std::atomic<bool> gSoundOutputMissingTold{false};

// FFmpeg's messages, at the level FFmpeg keeps, into the program's trace.
void LibraryMessage(void* object, int level, const char* format, va_list arguments)
{
    if (level > av_log_get_level())
        return;
    // Measured first, then written whole: a long message (a path, a list of
    // formats) is neither cut nor dropped.
    va_list measure;
    va_copy(measure, arguments);
    int prefix = 1;
    const int length = av_log_format_line2(object, level, format, measure, nullptr, 0, &prefix);
    va_end(measure);
    if (length < 0)
        return;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    prefix = 1;
    if (av_log_format_line2(object, level, format, arguments, text.data(), length + 1, &prefix) != length)
        return;
    text.resize(static_cast<std::size_t>(length));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!text.empty())
        GUtils::Trace(L"FFmpeg: " + GCodecvtUTF8::UTF8ToWide(text), __FILE__, "PlatformMovie::LibraryMessage",
                      __LINE__);
}

// A movie file read at a position of its own: the pictures and the sound
// read one file through two descriptors that share an offset.
struct FileReader
{
    int fd = -1;
    std::int64_t offset = 0;
};

int ReadPacket(void* opaque, std::uint8_t* buffer, int size)
{
    auto* file = static_cast<FileReader*>(opaque);
    for (;;)
    {
        const ssize_t got = ::pread(file->fd, buffer, static_cast<size_t>(size), static_cast<off_t>(file->offset));
        if (got > 0)
        {
            file->offset += got;
            return static_cast<int>(got);
        }
        if (got == 0)
            return AVERROR_EOF;
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

std::int64_t SeekFile(void* opaque, std::int64_t offset, int whence)
{
    auto* file = static_cast<FileReader*>(opaque);
    struct stat st;
    if (whence & AVSEEK_SIZE)
        return ::fstat(file->fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : AVERROR(errno);
    std::int64_t at = offset;
    switch (whence & ~AVSEEK_FORCE)
    {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        at += file->offset;
        break;
    case SEEK_END:
        if (::fstat(file->fd, &st) != 0)
            return AVERROR(errno);
        at += static_cast<std::int64_t>(st.st_size);
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (at < 0)
        return AVERROR(EINVAL);
    file->offset = at;
    return at;
}

// A movie is one file: playlists, concatenation lists, image sequences and
// references to other files or addresses are not followed.
int RefuseFurtherOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// Whether a picture of the size is decoded.
bool IsPictureSizeTaken(std::int64_t width, std::int64_t height)
{
    return width <= PlatformMovie::kLargestSide && height <= PlatformMovie::kLargestSide &&
           width * height <= PlatformMovie::kLargestPixels;
}

// Opens the demuxer over the file (name: the path, for its extension only)
// and reads its streams; with declared, each stream's picture size as the
// file states it, before any of its pictures is decoded, and with admit the
// answer to those sizes (a negative one is returned before anything is
// decoded). The caller frees io and format whatever the result.
int OpenDemuxer(FileReader* file, const std::string& name, AVIOContext** io, AVFormatContext** format,
                std::vector<std::pair<int, int>>* declared = nullptr,
                const std::function<int(const std::vector<std::pair<int, int>>&)>& admit = {})
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return AVERROR(ENOMEM);
    *io = avio_alloc_context(buffer, kBufferSize, 0, file, &ReadPacket, nullptr, &SeekFile);
    if (!*io)
    {
        av_free(buffer);
        return AVERROR(ENOMEM);
    }
    *format = avformat_alloc_context();
    if (!*format)
        return AVERROR(ENOMEM);
    (*format)->pb = *io;
    (*format)->flags |= AVFMT_FLAG_CUSTOM_IO;
    (*format)->io_open = &RefuseFurtherOpen;
    // Nested demuxers inherit the list: no protocol at all.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    int error = avformat_open_input(format, name.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (error < 0)
    {
        // avformat_open_input frees the context on failure.
        *format = nullptr;
        return error;
    }
    // Reading the streams' details decodes some of their pictures: none
    // larger than the largest, whatever the file declares. A picture that
    // is not decoded for its size may lose its size there.
    const unsigned streams = (*format)->nb_streams;
    if (declared)
    {
        for (unsigned i = 0; i < streams; ++i)
            declared->emplace_back((*format)->streams[i]->codecpar->width, (*format)->streams[i]->codecpar->height);
        if (admit)
            if (const int answer = admit(*declared); answer < 0)
                return answer;
    }
    std::vector<AVDictionary*> decoding(streams, nullptr);
    for (AVDictionary*& each : decoding)
        av_dict_set_int(&each, "max_pixels", PlatformMovie::kLargestPixels, 0);
    error = avformat_find_stream_info(*format, decoding.empty() ? nullptr : decoding.data());
    for (AVDictionary*& each : decoding)
        av_dict_free(&each);
    return error;
}

void CloseDemuxer(AVIOContext** io, AVFormatContext** format)
{
    if (*format)
        avformat_close_input(format);
    if (*io)
    {
        av_freep(&(*io)->buffer);
        avio_context_free(io);
    }
}
} // namespace

struct PlatformMovie::Decoder
{
    ~Decoder()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&received);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        CloseDemuxer(&io, &format);
        if (file.fd >= 0)
            ::close(file.fd);
    }

    FileReader file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    int videoStream = -1;
    // Null when FFmpeg has no decoder for the pictures.
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    // The picture last decoded, and the one the decoder hands out.
    AVFrame* picture = nullptr;
    AVFrame* received = nullptr;
    // The file gave its last packet (or failed): the decoder is drained.
    bool inputEnded = false;
    // The rows of the last conversion, before they are copied into the
    // target.
    std::vector<std::uint8_t> converted;
};

// One open movie file: its reading, decoding and frame index, shared by the
// movies of the file. Everything but the decoding is fixed once open; the
// decoding (the decoder and the picture it holds) is for one movie at a
// time, under the lock.
struct PlatformMovie::File
{
    std::mutex decoding;
    Decoder decoder;
    bool hasVideo = false;
    int width = 0;
    int height = 0;
    std::int32_t timeScale = 0;
    std::int64_t duration = 0;
    std::vector<std::int64_t> frameStarts;
    // Beside each frame start: whether the frame is a key frame.
    std::vector<bool> keyFrames;
    // A frame start in the stream's own units: start / baseNumerator + firstPts.
    std::int64_t firstPts = 0;
    std::int64_t baseNumerator = 1;
    // The first sound stream FFmpeg can decode (-1: none), and the stream
    // time, in seconds, of the movie's time 0.
    int soundStream = -1;
    double soundOrigin = 0.0;
    std::string name;
    // With the lock: the frame in the decoder's picture (-1: none), whether
    // that picture was deinterlaced, how many pictures were decoded.
    int decodedFrame = -1;
    bool deinterlaced = false;
    std::int64_t decodedPictures = 0;
    // The decoding's part of the media budget.
    GMediaBudget::Reservation budget;
};

namespace
{
// What makes a file the same one: where it is on disk, and its size and
// time of change (a file written anew is decoded anew).
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changed = 0;

    explicit FileIdentity(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size),
          changed(static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec)
    {
    }
    bool operator<(const FileIdentity& other) const
    {
        return std::tie(device, inode, size, changed) < std::tie(other.device, other.inode, other.size, other.changed);
    }
};
} // namespace

// --- Sound ---

namespace
{
// Each write waits this long at most for room: the sound thread notices a
// new order at least as often.
constexpr int kWriteWaitMs = 50;
// The one rate the sound plays at, 16.16 fixed point.
constexpr std::int32_t kSoundRate = 0x10000;

// The sound threads not yet ended, for WaitForSoundThreads.
std::mutex gSoundThreadsLock;
std::condition_variable gSoundThreadsEnded;
int gSoundThreads = 0;

// What the movie last asked of its sound thread. A new order counts up the
// generation; the thread checks it between writes, so an order takes effect
// within one write's wait.
struct SoundOrders
{
    std::mutex lock;
    std::condition_variable wake;
    std::atomic<std::uint64_t> generation{0};
    std::atomic<bool> quit{false};
    bool playing = false;
    // Movie time in seconds.
    double from = 0.0;
    // The millisecond tick of the order: the clock has gone on since.
    std::uint32_t tick = 0;
};

// The sound thread's own reading of the file: its own demuxer and decoder,
// so that it never waits for the pictures' lock nor they for it.
class SoundPlayer
{
public:
    SoundPlayer(std::shared_ptr<SoundOrders> orders, int fd, std::string name, int stream, double origin)
        : mOrders(std::move(orders)), mName(std::move(name)), mStream(stream), mOrigin(origin)
    {
        mFile.fd = fd;
    }
    ~SoundPlayer()
    {
        mOutput.reset();
        swr_free(&mResampler);
        av_channel_layout_uninit(&mResamplerLayout);
        av_frame_free(&mFrame);
        av_packet_free(&mPacket);
        avcodec_free_context(&mCodec);
        CloseDemuxer(&mIO, &mFormat);
        if (mFile.fd >= 0)
            ::close(mFile.fd);
    }
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Follows the orders until told to quit.
    void Run()
    {
        for (;;)
        {
            bool playing = false;
            double from = 0.0;
            std::uint32_t tick = 0;
            {
                std::unique_lock<std::mutex> lock(mOrders->lock);
                mOrders->wake.wait(lock, [this] { return mOrders->quit || mOrders->generation != mHandled; });
                if (mOrders->quit)
                    return;
                mHandled = mOrders->generation;
                playing = mOrders->playing;
                from = mOrders->from;
                tick = mOrders->tick;
            }
            if (!playing)
            {
                // Stopped: the device is free for others.
                mOutput.reset();
                continue;
            }
            if (!mOpened)
            {
                mOpened = true;
                mReadable = OpenDecoder();
            }
            // A sound that cannot be read, or no output: the movie plays
            // silent.
            if (!mReadable)
                continue;
            if (mOutput)
                mOutput->Drop();
            else
                mOutput = PlatformSound::OpenOutput(mRate, mChannels);
            if (!mOutput)
            {
                gSoundOutputMissing.store(true);
                continue;
            }
            // Opening the file or the device took time the picture did not
            // wait for.
            const Result result = PlayFrom(from + (GTimeUtils::GetMilliseconds() - tick) / 1000.0);
            if (result == Result::Failed)
                mOutput.reset();
            else if (result == Result::Ended && WaitUntilHeard())
                mOutput.reset();
        }
    }

private:
    enum class Result
    {
        Going,
        // A new order came.
        Changed,
        // The sound's end.
        Ended,
        // The output is gone or broken.
        Failed
    };

    bool Changed() const { return mOrders->quit || mOrders->generation != mHandled; }

    bool OpenDecoder()
    {
        if (OpenDemuxer(&mFile, mName, &mIO, &mFormat) < 0)
            return false;
        if (mStream < 0 || mStream >= static_cast<int>(mFormat->nb_streams))
            return false;
        const AVStream* stream = mFormat->streams[mStream];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO || stream->time_base.num <= 0 ||
            stream->time_base.den <= 0)
            return false;
        const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!decoder)
            return false;
        mCodec = avcodec_alloc_context3(decoder);
        if (!mCodec || avcodec_parameters_to_context(mCodec, stream->codecpar) < 0)
            return false;
        mCodec->pkt_timebase = stream->time_base;
        if (avcodec_open2(mCodec, decoder, nullptr) < 0)
            return false;
        mTimeBase = av_q2d(stream->time_base);
        mRate = mCodec->sample_rate;
        // Mono stays mono; anything more is mixed to two channels.
        mChannels = std::min(2, mCodec->ch_layout.nb_channels);
        mPacket = av_packet_alloc();
        mFrame = av_frame_alloc();
        return mRate > 0 && mChannels > 0 && mPacket && mFrame;
    }

    Result PlayFrom(double from)
    {
        // In the stream's own seconds.
        const double target = from + mOrigin;
        const auto at = static_cast<std::int64_t>(std::floor(target / mTimeBase));
        if (av_seek_frame(mFormat, mStream, at, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(mFormat, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
        avcodec_flush_buffers(mCodec);
        // A resampler that buffers keeps nothing from before the seek.
        mResamplerFormat = -1;
        mNextStart = std::nan("");
        bool input = true;
        for (;;)
        {
            if (Changed())
                return Result::Changed;
            const int got = avcodec_receive_frame(mCodec, mFrame);
            if (got == 0)
            {
                const Result result = Deliver(target);
                av_frame_unref(mFrame);
                if (result != Result::Going)
                    return result;
                continue;
            }
            if (got != AVERROR(EAGAIN) || !input)
                return Result::Ended;
            if (av_read_frame(mFormat, mPacket) < 0)
            {
                // The end, or a file cut short: what is buffered comes out.
                avcodec_send_packet(mCodec, nullptr);
                input = false;
                continue;
            }
            if (mPacket->stream_index == mStream)
                // A damaged packet is skipped.
                avcodec_send_packet(mCodec, mPacket);
            av_packet_unref(mPacket);
        }
    }

    // Plays the decoded frame from the target time on.
    Result Deliver(double target)
    {
        AVFrame* frame = mFrame;
        if (frame->nb_samples <= 0 || frame->sample_rate <= 0)
            return Result::Going;
        std::int64_t pts = frame->pts;
        if (pts == AV_NOPTS_VALUE)
            pts = frame->best_effort_timestamp;
        double start = pts != AV_NOPTS_VALUE ? pts * mTimeBase : mNextStart;
        if (std::isnan(start))
            start = target;
        mNextStart = start + static_cast<double>(frame->nb_samples) / frame->sample_rate;
        if (mNextStart <= target)
            return Result::Going;
        if (!Configure(*frame))
            return Result::Going;
        const int room = swr_get_out_samples(mResampler, frame->nb_samples);
        if (room <= 0)
            return Result::Going;
        mSamples.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(mChannels));
        auto* out = reinterpret_cast<std::uint8_t*>(mSamples.data());
        const int made = swr_convert(mResampler, &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                     frame->nb_samples);
        if (made <= 0)
            return Result::Going;
        int skip = 0;
        if (start < target)
            skip = std::min(made, static_cast<int>(std::llround((target - start) * mRate)));
        return Write(mSamples.data() + static_cast<std::ptrdiff_t>(skip) * mChannels, made - skip);
    }

    // The resampler for the frame's format, channels and rate.
    bool Configure(const AVFrame& frame)
    {
        AVChannelLayout in{};
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame.ch_layout) == 0)
            av_channel_layout_default(&in, std::max(1, frame.ch_layout.nb_channels));
        else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
            return false;
        const bool same = mResampler && mResamplerFormat == frame.format && mResamplerRate == frame.sample_rate &&
                          av_channel_layout_compare(&in, &mResamplerLayout) == 0;
        if (same)
        {
            av_channel_layout_uninit(&in);
            return true;
        }
        AVChannelLayout out{};
        av_channel_layout_default(&out, mChannels);
        swr_free(&mResampler);
        const int made = swr_alloc_set_opts2(&mResampler, &out, AV_SAMPLE_FMT_S16, mRate, &in,
                                             static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        av_channel_layout_uninit(&mResamplerLayout);
        mResamplerLayout = in;
        if (made < 0 || swr_init(mResampler) < 0)
        {
            swr_free(&mResampler);
            mResamplerFormat = -1;
            return false;
        }
        mResamplerFormat = frame.format;
        mResamplerRate = frame.sample_rate;
        return true;
    }

    Result Write(const std::int16_t* samples, int frames)
    {
        while (frames > 0)
        {
            if (Changed())
                return Result::Changed;
            int written = 0;
            const PlatformSound::Output::Write result = mOutput->WriteFrames(samples, frames, &written, kWriteWaitMs);
            if (result == PlatformSound::Output::Write::Lost || result == PlatformSound::Output::Write::Failed)
                return Result::Failed;
            written = std::clamp(written, 0, frames);
            samples += static_cast<std::ptrdiff_t>(written) * mChannels;
            frames -= written;
        }
        return Result::Going;
    }

    // Lets the output play what it holds; false when a new order came first.
    bool WaitUntilHeard()
    {
        while (!Changed() && mOutput->PlayOut() > 0)
        {
            std::unique_lock<std::mutex> lock(mOrders->lock);
            mOrders->wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return Changed(); });
        }
        return !Changed();
    }

    std::shared_ptr<SoundOrders> mOrders;
    std::uint64_t mHandled = 0;
    FileReader mFile;
    std::string mName;
    int mStream;
    double mOrigin;
    bool mOpened = false;
    bool mReadable = false;

    AVIOContext* mIO = nullptr;
    AVFormatContext* mFormat = nullptr;
    AVCodecContext* mCodec = nullptr;
    AVPacket* mPacket = nullptr;
    AVFrame* mFrame = nullptr;
    double mTimeBase = 0.0;
    // The output's.
    int mRate = 0;
    int mChannels = 0;
    SwrContext* mResampler = nullptr;
    int mResamplerFormat = -1;
    int mResamplerRate = 0;
    AVChannelLayout mResamplerLayout{};
    std::vector<std::int16_t> mSamples;
    // Where the next decoded frame starts when it does not say, s.
    double mNextStart = 0.0;
    std::unique_ptr<PlatformSound::Output> mOutput;
};
} // namespace

// The movie's side of its sound thread: orders are left, never waited on.
// The thread starts with the first order and ends by itself once the movie
// is gone, however long its output keeps it.
struct PlatformMovie::Sound
{
    Sound(int fd, std::string name, int stream, double origin)
        : orders(std::make_shared<SoundOrders>()),
          player(std::make_unique<SoundPlayer>(orders, fd, std::move(name), stream, origin))
    {
    }
    ~Sound()
    {
        {
            std::lock_guard<std::mutex> lock(orders->lock);
            orders->quit = true;
        }
        orders->wake.notify_all();
    }

    void Order(bool playing, double from)
    {
        if (player)
            StartThread();
        {
            std::lock_guard<std::mutex> lock(orders->lock);
            orders->playing = playing;
            orders->from = from;
            orders->tick = GTimeUtils::GetMilliseconds();
            ++orders->generation;
        }
        orders->wake.notify_all();
    }

    void StartThread()
    {
        {
            std::lock_guard<std::mutex> lock(gSoundThreadsLock);
            ++gSoundThreads;
        }
        std::shared_ptr<SoundPlayer> running(std::move(player));
        auto run = [running]() mutable
        {
            running->Run();
            running.reset();
            {
                std::lock_guard<std::mutex> lock(gSoundThreadsLock);
                --gSoundThreads;
            }
            gSoundThreadsEnded.notify_all();
        };
        try
        {
            std::thread(std::move(run)).detach();
        }
        catch (const std::system_error&)
        {
            // No thread: the movie plays silent.
            std::lock_guard<std::mutex> lock(gSoundThreadsLock);
            --gSoundThreads;
        }
    }

    std::shared_ptr<SoundOrders> orders;
    // Until the thread starts.
    std::unique_ptr<SoundPlayer> player;
};

namespace
{
// The file's first audio stream, when FFmpeg can decode it (the first sound
// stream is the movie's sound, or there is none): its index, and the
// origin given or, without pictures, the sound's own start. -1 for none.
int FindSoundStream(const AVFormatContext& format, bool hasVideo, double* origin)
{
    for (unsigned i = 0; i < format.nb_streams; ++i)
    {
        const AVStream* stream = format.streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        if (!avcodec_find_decoder(stream->codecpar->codec_id) || stream->codecpar->sample_rate <= 0)
            return -1;
        if (!hasVideo && stream->start_time != AV_NOPTS_VALUE)
            *origin = static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
        return static_cast<int>(i);
    }
    return -1;
}
} // namespace

void PlatformMovie::FindSound()
{
    // Each movie plays its sound from its own clock, through its own reading.
    if (mFile->soundStream < 0)
        return;
    const int fd = ::fcntl(mFile->decoder.file.fd, F_DUPFD_CLOEXEC, 0);
    if (fd >= 0)
        mSound = std::make_unique<Sound>(fd, mFile->name, mFile->soundStream, mFile->soundOrigin);
}

void PlatformMovie::UpdateSound(bool restart)
{
    if (!mSound)
        return;
    const bool play = mSoundAllowed && mRate == kSoundRate;
    if (play && (restart || !mSoundPlaying))
        mSound->Order(true, static_cast<double>(ClockValue()) / mFile->timeScale);
    else if (!play && mSoundPlaying)
        mSound->Order(false, 0.0);
    mSoundPlaying = play;
}

void PlatformMovie::SetSoundAllowed(bool allowed)
{
    std::lock_guard<std::mutex> lock(mClockLock);
    mSoundAllowed = allowed;
    UpdateSound(false);
}

bool PlatformMovie::WaitForSoundThreads(int milliseconds)
{
    std::unique_lock<std::mutex> lock(gSoundThreadsLock);
    return gSoundThreadsEnded.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                       [] { return gSoundThreads == 0; });
}

PlatformMovie::PlatformMovie() = default;

PlatformMovie::~PlatformMovie() = default;

std::wstring PlatformMovie::ErrorText(int code)
{
    if (code == kFileNotFound)
        return L"file not found";
    if (code == kPictureTooLarge)
        return L"picture larger than " + std::to_wstring(kLargestSide) + L" pixels a side or " +
               std::to_wstring(kLargestPixels) + L" pixels";
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return GCodecvtUTF8::UTF8ToWide(text);
}

namespace
{
// The new file of a copy, written through a descriptor of our own: the path
// is never read as a protocol or address.
int WriteFilePacket(void* opaque, std::uint8_t* buffer, int size)
{
    auto* file = static_cast<FileReader*>(opaque);
    int written = 0;
    while (written < size)
    {
        const ssize_t put = ::pwrite(file->fd, buffer + written, static_cast<size_t>(size - written),
                                     static_cast<off_t>(file->offset));
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        file->offset += put;
        written += static_cast<int>(put);
    }
    return size;
}

// The muxer's output and its file; the file is removed unless kept.
struct CopyOutput
{
    ~CopyOutput()
    {
        if (format)
            avformat_free_context(format);
        if (io)
        {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (file.fd >= 0)
            ::close(file.fd);
        if (!keep && made)
            ::unlink(path.c_str());
    }

    std::string path;
    FileReader file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    bool made = false;
    bool keep = false;
};

struct CopyInput
{
    ~CopyInput()
    {
        av_packet_free(&packet);
        CloseDemuxer(&io, &format);
    }

    FileReader file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVPacket* packet = nullptr;
};
} // namespace

int PlatformMovie::CopyBeginningTo(std::int64_t end, const std::wstring& destination) const
{
    if (!mFile->hasVideo || mFile->decoder.file.fd < 0 || mFile->decoder.videoStream < 0)
        return AVERROR(EINVAL);

    // A reading of its own over the open file, from its start.
    CopyInput in;
    in.file.fd = mFile->decoder.file.fd;
    int error = OpenDemuxer(&in.file, std::string(), &in.io, &in.format);
    if (error < 0)
        return error;
    const int video = mFile->decoder.videoStream;
    if (video >= static_cast<int>(in.format->nb_streams))
        return AVERROR_INVALIDDATA;
    const AVRational videoBase = in.format->streams[video]->time_base;

    CopyOutput out;
    out.path = GCodecvtUTF8::WideToUTF8(destination);
    error = avformat_alloc_output_context2(&out.format, nullptr, "avi", nullptr);
    if (error < 0 || !out.format)
        return error < 0 ? error : AVERROR(ENOMEM);

    // The pictures and the sound go over; other streams stay behind.
    std::vector<int> outputOf(in.format->nb_streams, -1);
    for (unsigned i = 0; i < in.format->nb_streams; ++i)
    {
        const AVStream* source = in.format->streams[i];
        const AVMediaType type = source->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* copy = avformat_new_stream(out.format, nullptr);
        if (!copy)
            return AVERROR(ENOMEM);
        error = avcodec_parameters_copy(copy->codecpar, source->codecpar);
        if (error < 0)
            return error;
        // The tag stays when the AVI muxer knows it for the codec.
        const unsigned tag = copy->codecpar->codec_tag;
        if (tag != 0 && av_codec_get_id(out.format->oformat->codec_tag, tag) != copy->codecpar->codec_id)
            copy->codecpar->codec_tag = 0;
        copy->time_base = source->time_base;
        copy->avg_frame_rate = source->avg_frame_rate;
        copy->r_frame_rate = source->r_frame_rate;
        outputOf[i] = copy->index;
    }

    out.file.fd = ::open(out.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out.file.fd < 0)
        return AVERROR(errno);
    out.made = true;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return AVERROR(ENOMEM);
    out.io = avio_alloc_context(buffer, kBufferSize, 1, &out.file, nullptr, &WriteFilePacket, &SeekFile);
    if (!out.io)
    {
        av_free(buffer);
        return AVERROR(ENOMEM);
    }
    out.format->pb = out.io;
    out.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    error = avformat_write_header(out.format, nullptr);
    if (error < 0)
        return error;

    // A packet belongs to the beginning when it starts before the end, in
    // this movie's time values counted from its first frame.
    in.packet = av_packet_alloc();
    if (!in.packet)
        return AVERROR(ENOMEM);
    bool pictureCopied = false;
    while ((error = av_read_frame(in.format, in.packet)) >= 0)
    {
        const int index = in.packet->stream_index;
        const int target = index >= 0 && index < static_cast<int>(outputOf.size()) ? outputOf[index] : -1;
        std::int64_t time = in.packet->pts != AV_NOPTS_VALUE ? in.packet->pts : in.packet->dts;
        bool before = target >= 0;
        if (before && time != AV_NOPTS_VALUE)
        {
            const std::int64_t inVideoUnits =
                av_rescale_q(time, in.format->streams[index]->time_base, videoBase);
            before = (inVideoUnits - mFile->firstPts) * mFile->baseNumerator < end;
        }
        if (before)
        {
            pictureCopied = pictureCopied || index == video;
            in.packet->stream_index = target;
            av_packet_rescale_ts(in.packet, in.format->streams[index]->time_base,
                                 out.format->streams[target]->time_base);
            in.packet->pos = -1;
            error = av_interleaved_write_frame(out.format, in.packet);
            if (error < 0)
                return error;
        }
        av_packet_unref(in.packet);
    }
    if (error != AVERROR_EOF)
        return error;
    // A movie without a single picture would be no movie.
    if (!pictureCopied)
        return AVERROR_INVALIDDATA;
    error = av_write_trailer(out.format);
    if (error < 0)
        return error;
    avio_flush(out.io);
    if (out.io->error < 0)
        return out.io->error;
    if (::fsync(out.file.fd) != 0 && errno != EINVAL)
        return AVERROR(errno);
    out.keep = true;
    return 0;
}

void PlatformMovie::RouteLibraryMessages()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(LibraryMessage); });
}

bool PlatformMovie::TakeMissingSoundOutput()
{
    return gSoundOutputMissing.load() && !gSoundOutputMissingTold.exchange(true);
}

void PlatformMovie::ResetMissingSoundOutput()
{
    gSoundOutputMissing.store(false);
    gSoundOutputMissingTold.store(false);
}

int PlatformMovie::Open(const std::wstring& path, std::unique_ptr<PlatformMovie>* movie)
{
    RouteLibraryMessages();
    if (!movie)
        return AVERROR(EINVAL);
    movie->reset();
    const std::string narrow = GCodecvtUTF8::WideToUTF8(path);

    // A FIFO or device must not block the open, and only a regular file is
    // a movie; it reads blocking once it is known to be one.
    const int fd = ::open(narrow.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return kFileNotFound;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return kFileNotFound;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // The files open now, by what makes them the same file: a movie of one
    // of them shares its reading and decoding. Opened on one thread at a
    // time.
    static std::mutex filesLock;
    static std::map<FileIdentity, std::weak_ptr<File>> files;
    std::lock_guard<std::mutex> lock(filesLock);
    std::erase_if(files, [](const auto& entry) { return entry.second.expired(); });
    const FileIdentity identity(st);
    std::shared_ptr<File> file;
    if (const auto found = files.find(identity); found != files.end())
        file = found->second.lock();
    if (file)
        ::close(fd);
    else
    {
        const int error = OpenFile(fd, narrow, &file);
        if (error != 0)
            return error;
        files[identity] = file;
    }
    std::unique_ptr<PlatformMovie> made(new PlatformMovie());
    made->mFile = std::move(file);
    made->FindSound();
    *movie = std::move(made);
    return 0;
}

int PlatformMovie::OpenFile(int fd, const std::string& name, std::shared_ptr<File>* opened)
{
    auto made = std::make_shared<File>();
    File& f = *made;
    Decoder& d = f.decoder;
    d.file.fd = fd;
    f.name = name;

    // The path is handed over only for its extension; the file is ours. The
    // pictures the file declares are taken, and their decoding counted,
    // before any of them is decoded.
    std::vector<std::pair<int, int>> declared;
    auto admit = [&f](const std::vector<std::pair<int, int>>& sizes)
    {
        std::uint64_t largest = 0;
        for (const auto& [width, height] : sizes)
        {
            if (!IsPictureSizeTaken(width, height))
                return kPictureTooLarge;
            if (width > 0 && height > 0)
                largest = std::max(largest, static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height));
        }
        f.budget = GMediaBudget::Reserve(largest * GMediaBudget::kMovieBytesPerPixel);
        return f.budget.IsGranted() ? 0 : kOverBudget;
    };
    const int error = OpenDemuxer(&d.file, name, &d.io, &d.format, &declared, admit);
    if (error < 0)
        return error;

    const int video = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
    {
        // Sound only: no picture, the container's length in milliseconds.
        f.timeScale = 1000;
        f.duration = d.format->duration == AV_NOPTS_VALUE ? 0 : d.format->duration / 1000;
        f.soundStream = FindSoundStream(*d.format, false, &f.soundOrigin);
        *opened = std::move(made);
        return 0;
    }
    const AVStream* stream = d.format->streams[video];
    const AVRational base = stream->time_base;
    if (base.num <= 0 || base.den <= 0)
        return AVERROR_INVALIDDATA;
    // A picture larger than any decoded, as its pictures state it, is
    // refused before its frames are indexed or a decoder is made for it.
    if (!IsPictureSizeTaken(stream->codecpar->width, stream->codecpar->height))
        return kPictureTooLarge;
    // Pictures larger than the file declared are counted at their size.
    const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(0, stream->codecpar->width)) *
                                 static_cast<std::uint64_t>(std::max(0, stream->codecpar->height));
    if (pixels * GMediaBudget::kMovieBytesPerPixel > f.budget.GetBytes())
    {
        f.budget = GMediaBudget::Reservation();
        f.budget = GMediaBudget::Reserve(pixels * GMediaBudget::kMovieBytesPerPixel);
        if (!f.budget.IsGranted())
            return kOverBudget;
    }
    d.videoStream = video;
    f.hasVideo = true;
    f.width = std::max(0, stream->codecpar->width);
    f.height = std::max(0, stream->codecpar->height);
    f.timeScale = base.den;

    // The frame index: every video packet's presentation time, in one pass
    // without decoding. A damaged or cut file keeps what was read; a picture
    // the file holds only part of (cut inside it) is no frame to offer.
    std::vector<std::pair<std::int64_t, bool>> starts;
    std::int64_t lastLength = 0;
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return AVERROR(ENOMEM);
    while (av_read_frame(d.format, packet) >= 0)
    {
        if (packet->stream_index == video && !(packet->flags & AV_PKT_FLAG_CORRUPT))
        {
            const std::int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (time != AV_NOPTS_VALUE)
            {
                starts.emplace_back(time, (packet->flags & AV_PKT_FLAG_KEY) != 0);
                if (packet->duration > 0)
                    lastLength = packet->duration;
            }
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (starts.empty())
        return AVERROR_INVALIDDATA;
    std::sort(starts.begin(), starts.end());
    const std::int64_t first = starts.front().first;
    f.firstPts = first;
    f.baseNumerator = base.num;
    f.frameStarts.reserve(starts.size());
    for (const auto& [start, key] : starts)
    {
        const std::int64_t value = (start - first) * base.num;
        if (!f.frameStarts.empty() && f.frameStarts.back() == value)
            continue;
        f.frameStarts.push_back(value);
        f.keyFrames.push_back(key);
    }
    // The first frame is where decoding can always begin.
    f.keyFrames.front() = true;
    const std::int64_t last = f.frameStarts.back();
    std::int64_t end = last + lastLength * base.num;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        end = std::max(end, stream->duration * base.num);
    f.duration = end;
    av_seek_frame(d.format, video, first, AVSEEK_FLAG_BACKWARD);

    // A movie whose pictures FFmpeg cannot decode still opens: it has its
    // frames and clock, and draws nothing.
    d.packet = av_packet_alloc();
    d.picture = av_frame_alloc();
    d.received = av_frame_alloc();
    if (!d.packet || !d.picture || !d.received)
        return AVERROR(ENOMEM);
    if (const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id))
    {
        d.codec = avcodec_alloc_context3(decoder);
        // A frame whose own header declares a larger picture than the file
        // does is not decoded either.
        if (d.codec)
            d.codec->max_pixels = kLargestPixels;
        if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 ||
            avcodec_open2(d.codec, decoder, nullptr) < 0)
            avcodec_free_context(&d.codec);
        else
            d.codec->pkt_timebase = base;
    }
    // The sound sounds with the picture of the same stream time.
    f.soundOrigin = static_cast<double>(first) * base.num / base.den;
    f.soundStream = FindSoundStream(*d.format, true, &f.soundOrigin);
    *opened = std::move(made);
    return 0;
}

bool PlatformMovie::HasVideo() const
{
    return mFile->hasVideo;
}

bool PlatformMovie::CanDrawFrames() const
{
    return mFile->hasVideo && mFile->decoder.codec;
}

std::int32_t PlatformMovie::GetTimeScale() const
{
    return mFile->timeScale;
}

std::int64_t PlatformMovie::GetDuration() const
{
    return mFile->duration;
}

const std::vector<std::int64_t>& PlatformMovie::GetFrameStarts() const
{
    return mFile->frameStarts;
}

std::int64_t PlatformMovie::GetDecodedPictureCount() const
{
    std::lock_guard<std::mutex> lock(mFile->decoding);
    return mFile->decodedPictures;
}

long PlatformMovie::GetFileShareCount() const
{
    return mFile.use_count();
}

void PlatformMovie::GetBox(int* width, int* height) const
{
    if (width)
        *width = mFile->width;
    if (height)
        *height = mFile->height;
}

void PlatformMovie::Preroll(std::int64_t time, std::int32_t rate)
{
    SetTimeValue(time);
    mPreferredRate = rate;
    if (mFile->hasVideo)
    {
        std::lock_guard<std::mutex> lock(mFile->decoding);
        Decode(FrameAt(time), (mPlayHints & kHintDeinterlace) != 0);
    }
}

// --- Clock ---

std::int64_t PlatformMovie::ClockValue() const
{
    if (mRate == 0)
        return mTimeValue;
    const std::uint32_t elapsed = GTimeUtils::GetMilliseconds() - mClockTick;
    const double value = static_cast<double>(mTimeValue) +
                         mRate / 65536.0 * static_cast<double>(elapsed) * mFile->timeScale / 1000.0;
    return static_cast<std::int64_t>(std::clamp(value, 0.0, static_cast<double>(mFile->duration)));
}

std::int64_t PlatformMovie::GetTimeValue() const
{
    std::lock_guard<std::mutex> lock(mClockLock);
    return ClockValue();
}

void PlatformMovie::SetTimeValue(std::int64_t value)
{
    std::lock_guard<std::mutex> lock(mClockLock);
    mTimeValue = value;
    mClockTick = GTimeUtils::GetMilliseconds();
    UpdateSound(true);
}

void PlatformMovie::SetRate(std::int32_t rate)
{
    std::lock_guard<std::mutex> lock(mClockLock);
    mTimeValue = ClockValue();
    mClockTick = GTimeUtils::GetMilliseconds();
    mRate = rate;
    UpdateSound(false);
}

std::int32_t PlatformMovie::GetRate() const
{
    std::lock_guard<std::mutex> lock(mClockLock);
    return mRate;
}

// --- Drawing ---

int PlatformMovie::FrameAt(std::int64_t time) const
{
    const std::vector<std::int64_t>& starts = mFile->frameStarts;
    const auto after = std::upper_bound(starts.begin(), starts.end(), time);
    return after == starts.begin() ? 0 : static_cast<int>(after - starts.begin()) - 1;
}

void PlatformMovie::SetDrawingTarget(QImage* image)
{
    mTarget = image;
    mDrawnFrame = -1;
}

bool PlatformMovie::DrawPendingFrame()
{
    File& f = *mFile;
    if (!mTarget || mTarget->isNull() || f.frameStarts.empty() || !f.decoder.codec)
        return false;
    if (mTarget->width() > f.width || mTarget->height() > f.height || mTarget->format() != QImage::Format_RGB888)
        return false;
    const int frame = FrameAt(GetTimeValue());
    if (frame == mDrawnFrame)
        return true;
    // The file's decoder is this movie's while it decodes and converts.
    std::lock_guard<std::mutex> lock(f.decoding);
    if (!Decode(frame, (mPlayHints & kHintDeinterlace) != 0))
        return false;
    ConvertInto(*mTarget);
    mDrawnFrame = frame;
    return true;
}

bool PlatformMovie::Decode(int frame, bool deinterlace)
{
    File& f = *mFile;
    Decoder& d = f.decoder;
    if (!d.codec || frame < 0 || frame >= static_cast<int>(f.frameStarts.size()))
        return false;
    if (frame == f.decodedFrame && f.deinterlaced == deinterlace)
        return true;
    if (frame == f.decodedFrame && deinterlace)
    {
        Deinterlace();
        f.deinterlaced = true;
        return true;
    }
    // Another movie of the file had the picture deinterlaced: this one
    // decodes it afresh.
    if (frame == f.decodedFrame)
        f.decodedFrame = -1;
    // Forward within the run of frames since the last key frame; a key
    // frame on the way is a shorter start.
    bool forward = f.decodedFrame >= 0 && frame > f.decodedFrame && !d.inputEnded;
    for (int n = f.decodedFrame + 1; forward && n <= frame; ++n)
        if (f.keyFrames[static_cast<std::size_t>(n)])
            forward = false;
    const std::int64_t pts = f.frameStarts[static_cast<std::size_t>(frame)] / f.baseNumerator + f.firstPts;
    if (!forward)
    {
        int key = frame;
        while (key > 0 && !f.keyFrames[static_cast<std::size_t>(key)])
            --key;
        const std::int64_t keyPts = f.frameStarts[static_cast<std::size_t>(key)] / f.baseNumerator + f.firstPts;
        av_seek_frame(d.format, d.videoStream, keyPts, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(d.codec);
        d.inputEnded = false;
        f.decodedFrame = -1;
    }
    f.deinterlaced = false;
    if (!DecodeForwardTo(pts))
    {
        // The file ended before the frame (cut short): the last picture it
        // gave stands in, and the next frame starts afresh.
        f.decodedFrame = -1;
        return d.picture->data[0] != nullptr;
    }
    f.decodedFrame = frame;
    if (deinterlace)
    {
        Deinterlace();
        f.deinterlaced = true;
    }
    return true;
}

bool PlatformMovie::DecodeForwardTo(std::int64_t pts)
{
    Decoder& d = mFile->decoder;
    for (;;)
    {
        const int got = avcodec_receive_frame(d.codec, d.received);
        if (got == 0)
        {
            ++mFile->decodedPictures;
            std::int64_t at = d.received->pts;
            if (at == AV_NOPTS_VALUE)
                at = d.received->best_effort_timestamp;
            av_frame_unref(d.picture);
            av_frame_move_ref(d.picture, d.received);
            if (at == AV_NOPTS_VALUE || at >= pts)
                return true;
            continue;
        }
        if (got == AVERROR_EOF)
        {
            d.inputEnded = true;
            return false;
        }
        if (got != AVERROR(EAGAIN))
            return false;
        if (d.inputEnded)
            return false;
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0)
        {
            // The end, or a file cut short or gone: what is buffered comes
            // out, then the decoder is drained.
            avcodec_send_packet(d.codec, nullptr);
            d.inputEnded = true;
            continue;
        }
        if (d.packet->stream_index == d.videoStream)
            // A damaged packet is skipped; the decoder goes on with the next.
            avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
    }
}

void PlatformMovie::Deinterlace()
{
    AVFrame* picture = mFile->decoder.picture;
    if (av_frame_make_writable(picture) < 0)
        return;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture->format));
    if (!format || (format->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM)))
        return;
    for (int plane = 0; plane < 4 && picture->data[plane]; ++plane)
    {
        const bool chroma = plane == 1 || plane == 2;
        const int height = chroma ? AV_CEIL_RSHIFT(picture->height, format->log2_chroma_h) : picture->height;
        const int bytes = av_image_get_linesize(static_cast<AVPixelFormat>(picture->format), picture->width, plane);
        for (int y = 0; y + 1 < height; y += 2)
        {
            std::uint8_t* top = picture->data[plane] + static_cast<std::ptrdiff_t>(y) * picture->linesize[plane];
            std::uint8_t* bottom = top + picture->linesize[plane];
            for (int x = 0; x < bytes; ++x)
                top[x] = bottom[x] = static_cast<std::uint8_t>((top[x] + bottom[x] + 1) / 2);
        }
    }
}

void PlatformMovie::ConvertInto(QImage& image)
{
    Decoder& d = mFile->decoder;
    AVFrame* picture = d.picture;
    // Scaled to the target, which may be smaller than the picture.
    d.scaler = sws_getCachedContext(d.scaler, picture->width, picture->height,
                                    static_cast<AVPixelFormat>(picture->format), image.width(), image.height(),
                                    AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler)
        return;
    // The converter's fast paths write whole groups of pixels and leave the
    // last ones of a row out when the row has no room for a whole group
    // (a 500-pixel row would end at 496): the rows are converted with room
    // to spare, then copied.
    const int row = image.width() * 3;
    const int stride = FFALIGN(row + kConversionSlack, 64);
    d.converted.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(image.height()));
    std::uint8_t* planes[4] = {d.converted.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    sws_scale(d.scaler, picture->data, picture->linesize, 0, picture->height, planes, strides);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), d.converted.data() + static_cast<std::ptrdiff_t>(y) * stride,
                    static_cast<std::size_t>(row));
}

std::int64_t PlatformMovie::GetNextInterestingTime(int flags, std::int64_t time, std::int32_t rate) const
{
    const std::vector<std::int64_t>& starts = mFile->frameStarts;
    if (!(flags & kNextFrameStep) || starts.empty())
        return -1;
    if (rate >= 0)
    {
        const auto next = std::upper_bound(starts.begin(), starts.end(), time);
        return next == starts.end() ? -1 : *next;
    }
    const auto at = std::lower_bound(starts.begin(), starts.end(), time);
    return at == starts.begin() ? -1 : *(at - 1);
}
