#include "PlatformMovie.h"

#include "GCodecvtUTF8.h"

extern "C"
{
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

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
    std::vector<std::int64_t> starts;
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
                starts.push_back(time);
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
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const std::int64_t first = starts.front();
    made->mFrameStarts.reserve(starts.size());
    for (const std::int64_t start : starts)
        made->mFrameStarts.push_back((start - first) * base.num);
    const std::int64_t last = made->mFrameStarts.back();
    std::int64_t end = last + lastLength * base.num;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        end = std::max(end, stream->duration * base.num);
    made->mDuration = end;
    av_seek_frame(d.format, video, first, AVSEEK_FLAG_BACKWARD);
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
    mTimeValue = time;
    mPreferredRate = rate;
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
