#include "PlatformMovie.h"

#include "GCodecvtUTF8.h"
#include "GTimeUtils.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QImage>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kBufferSize = 65536;

int ReadPacket(void* opaque, std::uint8_t* buffer, int size)
{
    const int fd = *static_cast<int*>(opaque);
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(size));
        if (got > 0)
            return static_cast<int>(got);
        if (got == 0)
            return AVERROR_EOF;
        if (errno != EINTR)
            return AVERROR(errno);
    }
}

std::int64_t SeekFile(void* opaque, std::int64_t offset, int whence)
{
    const int fd = *static_cast<int*>(opaque);
    if (whence & AVSEEK_SIZE)
    {
        struct stat st;
        return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
}

// A movie is one file: playlists, concatenation lists, image sequences and
// references to other files or addresses are not followed.
int RefuseFurtherOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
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
        if (format)
            avformat_close_input(&format);
        if (io)
        {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (fd >= 0)
            ::close(fd);
    }

    int fd = -1;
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
};

PlatformMovie::PlatformMovie() : mDecoder(std::make_unique<Decoder>()) {}

PlatformMovie::~PlatformMovie() = default;

std::wstring PlatformMovie::ErrorText(int code)
{
    if (code == kFileNotFound)
        return L"file not found";
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return GCodecvtUTF8::UTF8ToWide(text);
}

int PlatformMovie::Open(const std::wstring& path, std::unique_ptr<PlatformMovie>* movie)
{
    if (!movie)
        return AVERROR(EINVAL);
    movie->reset();
    std::unique_ptr<PlatformMovie> made(new PlatformMovie());
    Decoder& d = *made->mDecoder;
    const std::string narrow = GCodecvtUTF8::WideToUTF8(path);

    // A FIFO or device must not block the open, and only a regular file is
    // a movie; it reads blocking once it is known to be one.
    d.fd = ::open(narrow.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (d.fd < 0)
        return kFileNotFound;
    struct stat st;
    if (::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return kFileNotFound;
    ::fcntl(d.fd, F_SETFL, ::fcntl(d.fd, F_GETFL) & ~O_NONBLOCK);

    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer)
        return AVERROR(ENOMEM);
    d.io = avio_alloc_context(buffer, kBufferSize, 0, &d.fd, &ReadPacket, nullptr, &SeekFile);
    if (!d.io)
    {
        av_free(buffer);
        return AVERROR(ENOMEM);
    }
    d.format = avformat_alloc_context();
    if (!d.format)
        return AVERROR(ENOMEM);
    d.format->pb = d.io;
    d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    d.format->io_open = &RefuseFurtherOpen;
    // Nested demuxers inherit the list: no protocol at all.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    // The path is handed over only for its extension; the file is ours.
    int error = avformat_open_input(&d.format, narrow.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (error < 0)
    {
        // avformat_open_input frees the context on failure.
        d.format = nullptr;
        return error;
    }
    error = avformat_find_stream_info(d.format, nullptr);
    if (error < 0)
        return error;

    const int video = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
    {
        // Sound only: no picture, the container's length in milliseconds.
        made->mTimeScale = 1000;
        made->mDuration = d.format->duration == AV_NOPTS_VALUE ? 0 : d.format->duration / 1000;
        *movie = std::move(made);
        return 0;
    }
    const AVStream* stream = d.format->streams[video];
    const AVRational base = stream->time_base;
    if (base.num <= 0 || base.den <= 0)
        return AVERROR_INVALIDDATA;
    d.videoStream = video;
    made->mHasVideo = true;
    made->mWidth = std::max(0, stream->codecpar->width);
    made->mHeight = std::max(0, stream->codecpar->height);
    made->mTimeScale = base.den;

    // The frame index: every video packet's presentation time, in one pass
    // without decoding. A damaged or cut file keeps what was read.
    std::vector<std::pair<std::int64_t, bool>> starts;
    std::int64_t lastLength = 0;
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return AVERROR(ENOMEM);
    while (av_read_frame(d.format, packet) >= 0)
    {
        if (packet->stream_index == video)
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
    made->mFirstPts = first;
    made->mBaseNumerator = base.num;
    made->mFrameStarts.reserve(starts.size());
    for (const auto& [start, key] : starts)
    {
        const std::int64_t value = (start - first) * base.num;
        if (!made->mFrameStarts.empty() && made->mFrameStarts.back() == value)
            continue;
        made->mFrameStarts.push_back(value);
        made->mKeyFrames.push_back(key);
    }
    // The first frame is where decoding can always begin.
    made->mKeyFrames.front() = true;
    const std::int64_t last = made->mFrameStarts.back();
    std::int64_t end = last + lastLength * base.num;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        end = std::max(end, stream->duration * base.num);
    made->mDuration = end;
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
        if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 ||
            avcodec_open2(d.codec, decoder, nullptr) < 0)
            avcodec_free_context(&d.codec);
        else
            d.codec->pkt_timebase = base;
    }
    *movie = std::move(made);
    return 0;
}

void PlatformMovie::GetBox(int* width, int* height) const
{
    if (width)
        *width = mWidth;
    if (height)
        *height = mHeight;
}

void PlatformMovie::Preroll(std::int64_t time, std::int32_t rate)
{
    SetTimeValue(time);
    mPreferredRate = rate;
    if (mHasVideo)
        Decode(FrameAt(time));
}

// --- Clock ---

std::int64_t PlatformMovie::ClockValue() const
{
    if (mRate == 0)
        return mTimeValue;
    const std::uint32_t elapsed = GTimeUtils::GetMilliseconds() - mClockTick;
    const double value = static_cast<double>(mTimeValue) +
                         mRate / 65536.0 * static_cast<double>(elapsed) * mTimeScale / 1000.0;
    return static_cast<std::int64_t>(std::clamp(value, 0.0, static_cast<double>(mDuration)));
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
}

void PlatformMovie::SetRate(std::int32_t rate)
{
    std::lock_guard<std::mutex> lock(mClockLock);
    mTimeValue = ClockValue();
    mClockTick = GTimeUtils::GetMilliseconds();
    mRate = rate;
}

std::int32_t PlatformMovie::GetRate() const
{
    std::lock_guard<std::mutex> lock(mClockLock);
    return mRate;
}

// --- Drawing ---

int PlatformMovie::FrameAt(std::int64_t time) const
{
    const auto after = std::upper_bound(mFrameStarts.begin(), mFrameStarts.end(), time);
    return after == mFrameStarts.begin() ? 0 : static_cast<int>(after - mFrameStarts.begin()) - 1;
}

void PlatformMovie::SetDrawingTarget(QImage* image)
{
    mTarget = image;
    mDrawnFrame = -1;
}

bool PlatformMovie::DrawPendingFrame()
{
    if (!mTarget || mTarget->isNull() || mFrameStarts.empty() || !mDecoder->codec)
        return false;
    if (mTarget->width() != mWidth || mTarget->height() != mHeight ||
        mTarget->format() != QImage::Format_RGB888)
        return false;
    const int frame = FrameAt(GetTimeValue());
    if (frame == mDrawnFrame)
        return true;
    if (!Decode(frame))
        return false;
    ConvertInto(*mTarget);
    mDrawnFrame = frame;
    return true;
}

bool PlatformMovie::Decode(int frame)
{
    Decoder& d = *mDecoder;
    if (!d.codec || frame < 0 || frame >= static_cast<int>(mFrameStarts.size()))
        return false;
    if (frame == mDecodedFrame)
        return true;
    // Forward within the run of frames since the last key frame; a key
    // frame on the way is a shorter start.
    bool forward = mDecodedFrame >= 0 && frame > mDecodedFrame && !d.inputEnded;
    for (int n = mDecodedFrame + 1; forward && n <= frame; ++n)
        if (mKeyFrames[static_cast<std::size_t>(n)])
            forward = false;
    const std::int64_t pts = mFrameStarts[static_cast<std::size_t>(frame)] / mBaseNumerator + mFirstPts;
    if (!forward)
    {
        int key = frame;
        while (key > 0 && !mKeyFrames[static_cast<std::size_t>(key)])
            --key;
        const std::int64_t keyPts = mFrameStarts[static_cast<std::size_t>(key)] / mBaseNumerator + mFirstPts;
        av_seek_frame(d.format, d.videoStream, keyPts, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(d.codec);
        d.inputEnded = false;
        mDecodedFrame = -1;
    }
    if (!DecodeForwardTo(pts))
    {
        // The file ended before the frame (cut short): the last picture it
        // gave stands in, and the next frame starts afresh.
        mDecodedFrame = -1;
        return d.picture->data[0] != nullptr;
    }
    mDecodedFrame = frame;
    if (mPlayHints & kHintDeinterlace)
        Deinterlace();
    return true;
}

bool PlatformMovie::DecodeForwardTo(std::int64_t pts)
{
    Decoder& d = *mDecoder;
    for (;;)
    {
        const int got = avcodec_receive_frame(d.codec, d.received);
        if (got == 0)
        {
            ++mDecodedPictures;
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
    AVFrame* picture = mDecoder->picture;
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
    Decoder& d = *mDecoder;
    AVFrame* picture = d.picture;
    d.scaler = sws_getCachedContext(d.scaler, picture->width, picture->height,
                                    static_cast<AVPixelFormat>(picture->format), mWidth, mHeight, AV_PIX_FMT_RGB24,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler)
        return;
    std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(d.scaler, picture->data, picture->linesize, 0, picture->height, planes, strides);
}

std::int64_t PlatformMovie::GetNextInterestingTime(int flags, std::int64_t time, std::int32_t rate) const
{
    if (!(flags & kNextFrameStep) || mFrameStarts.empty())
        return -1;
    if (rate >= 0)
    {
        const auto next = std::upper_bound(mFrameStarts.begin(), mFrameStarts.end(), time);
        return next == mFrameStarts.end() ? -1 : *next;
    }
    const auto at = std::lower_bound(mFrameStarts.begin(), mFrameStarts.end(), time);
    return at == mFrameStarts.begin() ? -1 : *(at - 1);
}
