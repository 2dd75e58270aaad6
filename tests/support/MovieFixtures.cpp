/*
 * Encodes small synthetic movies, sound files and JPEGs with FFmpeg, their content computed from
 * the frame or sample number so that it can be predicted. A movie goes through one Writer in a
 * fixed order: Open makes the muxer and encoder, the caller fills in the encoder's fields,
 * AddSound may add a second stream, Start writes the header, Send and SendSound feed the encoders
 * and write their packets, and Finish drains both and writes the trailer. On request the headers
 * declare another picture size than the one encoded. A reader lists where the picture packets lie
 * in a finished file, and a painter draws the frames of a moving ball.
 */
#include "MovieFixtures.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace
{
// Owns what one write made.
struct Writer
{
    // Runs after a failure at any stage, so each member may still be null, which the free calls
    // accept. The file is closed before its context is freed, because avformat_free_context does
    // not close it.
    ~Writer()
    {
        if (output)
        {
            if (output->pb)
                avio_closep(&output->pb);
            avformat_free_context(output);
        }
        avcodec_free_context(&encoder);
        avcodec_free_context(&soundEncoder);
        av_frame_free(&soundFrame);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    bool Open(const std::string& path, const std::string& container, const AVCodec* codec)
    {
        if (avformat_alloc_output_context2(&output, nullptr, container.c_str(), path.c_str()) < 0 || !codec)
            return false;
        stream = avformat_new_stream(output, nullptr);
        encoder = avcodec_alloc_context3(codec);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        return stream && encoder && frame && packet;
    }

    // A second stream of 16-bit PCM, before Start.
    bool AddSound(int rate, int channels)
    {
        soundStream = avformat_new_stream(output, nullptr);
        soundEncoder = avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE));
        soundFrame = av_frame_alloc();
        if (!soundStream || !soundEncoder || !soundFrame)
            return false;
        soundEncoder->sample_rate = rate;
        soundEncoder->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&soundEncoder->ch_layout, channels);
        // One tick is one sample, so SendSound can use a sample's index as its time stamp.
        soundEncoder->time_base = AVRational{1, rate};
        return true;
    }

    bool Start(const std::string& path)
    {
        // Containers such as MP4 keep the codec's parameter sets in the file header. The encoder
        // provides them separately only if the flag is set before it is opened.
        if (output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(encoder, encoder->codec, nullptr) < 0)
            return false;
        if (avcodec_parameters_from_context(stream->codecpar, encoder) < 0)
            return false;
        // Changes only what the container's header will say: the encoder is already open with the
        // true size, and its packets keep that. It has to happen before the header is written, and
        // does nothing unless both values are positive.
        if (declaredWidth > 0 && declaredHeight > 0)
        {
            stream->codecpar->width = declaredWidth;
            stream->codecpar->height = declaredHeight;
        }
        // Only a proposal: avformat_write_header may choose another time base for the stream,
        // which is why each packet is rescaled before it is written.
        stream->time_base = encoder->time_base;
        if (soundEncoder)
        {
            if (avcodec_open2(soundEncoder, soundEncoder->codec, nullptr) < 0 ||
                avcodec_parameters_from_context(soundStream->codecpar, soundEncoder) < 0)
                return false;
            soundStream->time_base = soundEncoder->time_base;
        }
        if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
            return false;
        return avformat_write_header(output, nullptr) >= 0;
    }

    // Sends a frame (null: the end) and writes the packets that come out.
    bool Send(AVFrame* sent)
    {
        if (avcodec_send_frame(encoder, sent) < 0)
            return false;
        for (;;)
        {
            // One frame in does not mean one packet out: with B frames the encoder holds pictures
            // back and later releases several. EAGAIN means that it wants more input and EOF that
            // it is drained, so both end the loop as success.
            const int got = avcodec_receive_packet(encoder, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return false;
            // Every frame has its length, the last one too (MP4 keeps a
            // last frame without length out of the movie).
            if (packet->duration <= 0)
                if (const auto found = lengths.find(packet->pts); found != lengths.end())
                    packet->duration = found->second;
            // Follows the length look-up, whose keys are in the encoder's time base. For example,
            // if the muxer turned 1/30 into 1/15360, frame 2 moves from time 2 to 1024 and a
            // length of 1 becomes 512.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (frameHeaderWidth > 0 && frameHeaderHeight > 0 && !DeclareFrameSize())
                return false;
            // Takes over the packet's reference and leaves the packet blank, so the loop can
            // receive into it again.
            if (av_interleaved_write_frame(output, packet) < 0)
                return false;
        }
    }

    // The JPEG's start-of-frame segment (FF C0: length, precision, height,
    // width) made to declare the frame header's size.
    bool DeclareFrameSize()
    {
        // The packet's bytes may be shared with other holders, so they are made its own before
        // they are changed.
        if (av_packet_make_writable(packet) < 0)
            return false;
        // The bound keeps the last byte patched, eight past the marker, inside the packet. Only
        // the first marker found is patched; a packet without one makes the write fail.
        for (int i = 0; i + 8 < packet->size; ++i)
            if (packet->data[i] == 0xFF && packet->data[i + 1] == 0xC0)
            {
                // Both sizes are stored high byte first: a height of 600 becomes 02 58 and a width
                // of 800 becomes 03 20.
                packet->data[i + 5] = static_cast<std::uint8_t>(frameHeaderHeight >> 8);
                packet->data[i + 6] = static_cast<std::uint8_t>(frameHeaderHeight & 0xFF);
                packet->data[i + 7] = static_cast<std::uint8_t>(frameHeaderWidth >> 8);
                packet->data[i + 8] = static_cast<std::uint8_t>(frameHeaderWidth & 0xFF);
                return true;
            }
        return false;
    }

    // Sound samples from..to (SoundSample of each index, every channel).
    bool SendSound(std::int64_t from, std::int64_t to)
    {
        // An empty range is a success: a short chunk may round to no new sample, and a frame
        // without samples could not get a buffer.
        if (to <= from)
            return true;
        // The encoder may still hold the last buffer and the chunks differ in length, so each call
        // gets a new one. Unreferencing also resets the frame's fields, hence the format, rate and
        // layout are set again.
        av_frame_unref(soundFrame);
        soundFrame->format = AV_SAMPLE_FMT_S16;
        soundFrame->nb_samples = static_cast<int>(to - from);
        soundFrame->sample_rate = soundEncoder->sample_rate;
        if (av_channel_layout_copy(&soundFrame->ch_layout, &soundEncoder->ch_layout) < 0 ||
            av_frame_get_buffer(soundFrame, 0) < 0)
            return false;
        // The format is interleaved: the channels of one sample lie side by side in a single
        // plane, all with the same value.
        auto* samples = reinterpret_cast<std::int16_t*>(soundFrame->data[0]);
        const int channels = soundEncoder->ch_layout.nb_channels;
        for (std::int64_t n = from; n < to; ++n)
            for (int c = 0; c < channels; ++c)
                *samples++ = MovieFixtures::SoundSample(n);
        soundFrame->pts = from;
        if (avcodec_send_frame(soundEncoder, soundFrame) < 0)
            return false;
        return WriteSoundPackets();
    }

    // Drains the sound encoder as Send does the picture's. Both use the same packet, which works
    // because each write leaves it blank.
    bool WriteSoundPackets()
    {
        for (;;)
        {
            const int got = avcodec_receive_packet(soundEncoder, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return true;
            if (got < 0)
                return false;
            av_packet_rescale_ts(packet, soundEncoder->time_base, soundStream->time_base);
            packet->stream_index = soundStream->index;
            if (av_interleaved_write_frame(output, packet) < 0)
                return false;
        }
    }

    bool Finish()
    {
        // Each encoder is told of its end with a null frame and takes no more input after that.
        // The trailer comes last, as it writes out packets still queued for interleaving and, in
        // MP4, the index of them all.
        if (soundEncoder && (avcodec_send_frame(soundEncoder, nullptr) < 0 || !WriteSoundPackets()))
            return false;
        return Send(nullptr) && av_write_trailer(output) >= 0;
    }

    AVFormatContext* output = nullptr;
    // Belongs to the output context, as the sound stream does, and is freed with it.
    AVStream* stream = nullptr;
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVStream* soundStream = nullptr;
    AVCodecContext* soundEncoder = nullptr;
    AVFrame* soundFrame = nullptr;
    // Frame time to frame length, encoder time base.
    std::map<std::int64_t, std::int64_t> lengths;
    // Size for the container's header; zero leaves the encoded one.
    int declaredWidth = 0;
    int declaredHeight = 0;
    // Size patched into every JPEG packet; zero leaves the packets as encoded.
    int frameHeaderWidth = 0;
    int frameHeaderHeight = 0;
};
} // namespace

int MovieFixtures::GreyOfFrame(int n)
{
    // Frame 5 has level 40 and frame 31 has 248. From frame 32 on the level stays at 255, so later
    // frames can no longer be told apart by it.
    return std::min(255, 8 * n);
}

std::int16_t MovieFixtures::SoundSample(std::int64_t n)
{
    // A sawtooth from 0 to 32767 that starts again at 0: sample 40000 has the value 7232. A value
    // therefore gives a sample's index only within one period.
    return static_cast<std::int16_t>(n % 32768);
}

bool MovieFixtures::WriteMovie(const std::string& path, const MovieSpec& spec)
{
    Writer w;
    const bool mjpeg = spec.codec == "mjpeg";
    // Any name other than the two compared here selects MPEG-4.
    const AVCodecID codec = mjpeg ? AV_CODEC_ID_MJPEG : spec.codec == "h264" ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4;
    if (!w.Open(path, spec.container, avcodec_find_encoder(codec)))
    {
        ADD_FAILURE() << "no " << spec.container << " muxer or " << spec.codec << " encoder";
        return false;
    }
    AVCodecContext* c = w.encoder;
    c->width = spec.width;
    c->height = spec.height;
    // Without explicit times a tick is one frame; with them the times count ticks of 1/timeBase
    // second.
    c->time_base = spec.times.empty() ? AVRational{1, spec.rate} : AVRational{1, spec.timeBase};
    c->framerate = AVRational{spec.rate, 1};
    c->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    c->gop_size = spec.gop;
    c->max_b_frames = spec.maxBFrames;
    c->bit_rate = spec.bitRate;
    w.declaredWidth = spec.declaredWidth;
    w.declaredHeight = spec.declaredHeight;
    w.frameHeaderWidth = spec.frameHeaderWidth;
    w.frameHeaderHeight = spec.frameHeaderHeight;
    // The end of each sound chunk is worked out from a constant frame rate, so a movie with
    // explicit frame times and sound is refused. The stream has to be added before Start, whose
    // header lists the streams.
    if (spec.soundRate > 0 && (!spec.times.empty() || !w.AddSound(spec.soundRate, spec.soundChannels)))
    {
        ADD_FAILURE() << "cannot add sound to " << path;
        return false;
    }
    if (!w.Start(path))
    {
        ADD_FAILURE() << "cannot start writing " << path;
        return false;
    }
    AVFrame* f = w.frame;
    f->format = c->pix_fmt;
    f->width = c->width;
    f->height = c->height;
    if (av_frame_get_buffer(f, 0) < 0)
        return false;
    std::int64_t soundSent = 0;
    for (int n = 0; n < spec.frames; ++n)
    {
        // The encoder may still refer to the buffer of an earlier frame. Painting over it would
        // change a picture not yet encoded, so a shared buffer is replaced first, and the plane
        // pointers are read only afterwards.
        if (av_frame_make_writable(f) < 0)
            return false;
        // A painter fills the brightness plane alone. Otherwise the frame is one grey, or with
        // stripes has every odd row inverted: frame 5 alternates between 40 and 215.
        if (spec.paint)
            spec.paint(n, f->data[0], f->linesize[0]);
        else
            for (int y = 0; y < c->height; ++y)
                std::memset(f->data[0] + y * f->linesize[0],
                            spec.stripes && y % 2 == 1 ? 255 - GreyOfFrame(n) : GreyOfFrame(n),
                            static_cast<size_t>(c->width));
        // The value 128 is neutral colour, which leaves the picture grey. The two colour planes
        // have half the width and half the height.
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < c->height / 2; ++y)
                std::memset(f->data[plane] + y * f->linesize[plane], 128, static_cast<size_t>(c->width / 2));
        f->pts = spec.times.empty() ? n : spec.times[static_cast<size_t>(n)];
        const bool last = n + 1 == spec.frames;
        // Recorded before the frame is sent, as its packet may come out in that very call or
        // several frames later. A frame lasts until the next one's time, and the last, which has
        // no next, gets 40 ticks: times 0, 40 and 100 give lengths 40, 60 and 40. Explicit times
        // need an entry for each frame.
        w.lengths[f->pts] = spec.times.empty() ? 1
                            : last            ? 40
                                              : spec.times[static_cast<size_t>(n) + 1] - f->pts;
        if (!w.Send(f))
        {
            ADD_FAILURE() << "cannot encode frame " << n;
            return false;
        }
        // The sound up to the frame's end, after its picture.
        if (spec.soundRate > 0 && ((n + 1) % std::max(1, spec.soundChunkFrames) == 0 || last))
        {
            // Counted from the movie's start, so rounding does not add up: at 8000 samples and 30
            // frames a second the first three ends are 266, 533 and 800, which makes chunks of
            // 266, 267 and 267.
            const std::int64_t to = std::int64_t(n + 1) * spec.soundRate / spec.rate;
            if (!w.SendSound(soundSent, to))
            {
                ADD_FAILURE() << "cannot encode the sound of frame " << n;
                return false;
            }
            soundSent = to;
        }
    }
    if (!w.Finish())
    {
        ADD_FAILURE() << "cannot finish " << path;
        return false;
    }
    return true;
}

std::vector<std::pair<std::int64_t, int>> MovieFixtures::PicturePackets(const std::string& path)
{
    std::vector<std::pair<std::int64_t, int>> places;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return places;
    AVPacket* packet = av_packet_alloc();
    // Without usable stream information or a video stream this is negative, the loop is skipped
    // and the list comes back empty.
    const int video = avformat_find_stream_info(input, nullptr) >= 0
                          ? av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                          : -1;
    while (packet && video >= 0 && av_read_frame(input, packet) >= 0)
    {
        // The byte offset in the file and the size, in the order the packets are read, which with
        // B frames is not the order of display.
        if (packet->stream_index == video)
            places.emplace_back(packet->pos, packet->size);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return places;
}

bool MovieFixtures::WriteSoundOnly(const std::string& path, double seconds)
{
    // The sound takes the Writer's picture members here, so Send and Finish serve it unchanged and
    // the second stream stays unused.
    Writer w;
    if (!w.Open(path, "wav", avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE)))
        return false;
    AVCodecContext* c = w.encoder;
    c->sample_rate = 8000;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&c->ch_layout, 1);
    c->time_base = AVRational{1, c->sample_rate};
    if (!w.Start(path))
        return false;
    AVFrame* f = w.frame;
    f->format = c->sample_fmt;
    f->nb_samples = 800;
    av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
    if (av_frame_get_buffer(f, 0) < 0)
        return false;
    const int total = static_cast<int>(seconds * c->sample_rate);
    // Only whole blocks of 800 samples are written, so the length is rounded up to a tenth of a
    // second: 0.25 s asks for 2000 samples and gets 2400.
    for (int at = 0; at < total; at += f->nb_samples)
    {
        if (av_frame_make_writable(f) < 0)
            return false;
        auto* samples = reinterpret_cast<std::int16_t*>(f->data[0]);
        for (int i = 0; i < f->nb_samples; ++i)
            samples[i] = SoundSample(at + i);
        f->pts = at;
        if (!w.Send(f))
            return false;
    }
    return w.Finish();
}

std::vector<std::uint8_t> MovieFixtures::GreyJPEG(int width, int height, int level)
{
    std::vector<std::uint8_t> bytes;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    if (context && frame && packet)
    {
        context->width = width;
        context->height = height;
        context->pix_fmt = AV_PIX_FMT_YUVJ420P;
        context->time_base = AVRational{1, 30};
        frame->format = context->pix_fmt;
        frame->width = width;
        frame->height = height;
        if (avcodec_open2(context, codec, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0)
        {
            for (int plane = 0; plane < 3; ++plane)
                for (int y = 0; y < (plane ? height / 2 : height); ++y)
                    std::memset(frame->data[plane] + y * frame->linesize[plane], plane ? 128 : level,
                                std::size_t(plane ? width / 2 : width));
            // The null frame ends the input, so the encoder gives up its one packet without
            // waiting for more. If any step fails, the result stays empty.
            if (avcodec_send_frame(context, frame) >= 0 && avcodec_send_frame(context, nullptr) >= 0 &&
                avcodec_receive_packet(context, packet) >= 0)
                bytes.assign(packet->data, packet->data + packet->size);
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return bytes;
}

namespace
{
// An anti-aliased disc painted over the brightness plane (4 x 4 samples a
// pixel).
void PaintDisc(std::uint8_t* luma, int stride, double cx, double cy, double radius, int level)
{
    using namespace MovieFixtures::Projectile;
    // The box around the disc, with a pixel to spare, is cut to the picture, so a disc partly
    // outside paints only its visible part and one wholly outside paints nothing out of bounds.
    const int left = std::max(0, static_cast<int>(cx - radius) - 1);
    const int right = std::min(kWidth - 1, static_cast<int>(cx + radius) + 1);
    const int top = std::max(0, static_cast<int>(cy - radius) - 1);
    const int bottom = std::min(kHeight - 1, static_cast<int>(cy + radius) + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                {
                    // Samples lie at the centres of a 4 by 4 grid, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    const double px = x + (sx + 0.5) / 4.0;
                    const double py = y + (sy + 0.5) / 4.0;
                    if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius)
                        ++inside;
                }
            std::uint8_t& pixel = luma[y * stride + x];
            // Mixes the level into what is already there by the share covered: with 8 of 16
            // samples inside, 16 moves towards 235 and becomes 126. Edges thus keep the disc's
            // position to a fraction of a pixel.
            pixel = static_cast<std::uint8_t>(std::lround(pixel + (level - pixel) * inside / 16.0));
        }
}
} // namespace

void MovieFixtures::Projectile::Paint(int n, std::uint8_t* luma, int stride)
{
    constexpr int kDark = 16;
    constexpr int kBright = 235;
    // The buffer still holds the previous frame, so the whole plane is cleared or the ball would
    // leave a trail.
    for (int y = 0; y < kHeight; ++y)
        std::memset(luma + y * stride, kDark, kWidth);
    // The dim bar keeps apart from the dots.
    for (int y = static_cast<int>(kDotY) - 1; y <= static_cast<int>(kDotY); ++y)
        for (int x = static_cast<int>(kDotX0 + 9); x < static_cast<int>(kDotX1 - 9); ++x)
            luma[y * stride + x] = 70;
    PaintDisc(luma, stride, kDotX0, kDotY, kDotRadius, kBright);
    PaintDisc(luma, stride, kDotX1, kDotY, kDotRadius, kBright);
    const double t = TimeOfFrame(n);
    // Drawn last, so the ball covers a dot it meets. Rows count downwards, so the vertical term is
    // subtracted where the horizontal one is added.
    PaintDisc(luma, stride, kBallX0 + kPixelsPerMetre * X(t), kBallY0 - kPixelsPerMetre * Y(t), kBallRadius,
              kBright);
}

MovieSpec MovieFixtures::Projectile::Spec()
{
    MovieSpec spec;
    spec.container = "mp4";
    spec.width = kWidth;
    spec.height = kHeight;
    spec.rate = kRate;
    spec.frames = kFrames;
    spec.bitRate = 8000000;
    // Every frame a picture of its own: no motion prediction smears the
    // ball along its path.
    spec.gop = 1;
    // The painter fills kHeight rows of kWidth bytes whatever the frame's size, so the width and
    // height above have to stay these constants.
    spec.paint = Paint;
    return spec;
}
