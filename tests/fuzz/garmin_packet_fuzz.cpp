// What a Garmin receiver sends on its serial line (any bytes may come from a
// damaged cable or another device): the core's packet layer takes its
// byte-stuffed frames apart, and its decoders read each packet's position,
// protocol array and the waypoint, route and track records of a download.
// The first input byte chooses the check:
// - even: the rest is the receiver's byte stream. Every packet read holds at
//   most 255 data bytes, and its id and data, stuffed again, stand in the
//   stream as they came; a position is either unknown or a real place, with
//   a heading from 0 to under 360 degrees; only the record formats the
//   protocol knows are taken; every downloaded record is a place on the
//   globe with an altitude in the receiver's range, or unknown.
// - odd: the rest is a list of packets (an id, a size n, n data bytes; a
//   size past the input's end takes what is left), which the core writes as
//   frames and reads back: the same packets, in order (a round trip).
#include "FuzzSupport.h"
#include "GDUDGPSCoreGarmin.h"
#include "GDUDGPSGarminSource.h"
#include "GDeviceIO.h"
#include "GPortRef.h"
#include "LocalMutexTransport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A transport that hands out the bytes fed, then fails every read at once
// (a receiver that is gone) rather than waiting out a time-out, and keeps
// what is written. Its device mutex is this process's own: targets run side
// by side, and one holding a shared port name would have the other's reads
// refused.
class StreamTransport : public LocalMutexTransport
{
public:
    explicit StreamTransport(const GPortRef* port) : LocalMutexTransport(47, nullptr, port) {}
    ~StreamTransport() override
    {
        if (mOpen)
            Close();
    }
    void Feed(const std::string& bytes)
    {
        mIncoming = bytes;
        mRead = 0;
    }
    std::string mWritten;

protected:
    int OSOpen(const GPortRef*) override { return 0; }
    int OSClose() override { return 0; }
    int OSBytesAvailable() override { return static_cast<int>(mIncoming.size() - mRead); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const std::size_t left = mIncoming.size() - mRead;
        if (left == 0)
        {
            *length = 0;
            return -1;
        }
        const int asked = maximum > 0 ? std::min(*length, maximum) : *length;
        const std::size_t count = std::min(left, static_cast<std::size_t>(std::max(asked, 0)));
        std::memcpy(buffer, mIncoming.data() + mRead, count);
        mRead += count;
        *length = static_cast<int>(count);
        return 0;
    }
    int OSWrite(const unsigned char* bytes, int* length) override
    {
        mWritten.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(*length));
        return 0;
    }
    // What is fed stays: a connection test clears the line first.
    int OSClearIO() override { return 0; }

private:
    std::string mIncoming;
    std::size_t mRead = 0;
};

class FuzzSource : public GDUDGPSGarminSource
{
public:
    explicit FuzzSource(StreamTransport* transport) : GDUDGPSGarminSource(nullptr) { mDeviceIO = transport; }
};

class FuzzCore : public GDUDGPSCoreGarmin
{
public:
    using GDUDGPSCoreGarmin::DecodePosition;
    using GDUDGPSCoreGarmin::DecodeProtocolArray;
    using GDUDGPSCoreGarmin::DecodePVT;
    using GDUDGPSCoreGarmin::GDUDGPSCoreGarmin;
};

// Where the bytes stand in the stream from `from` on as a frame carries
// them (each DLE doubled), and where they end there; npos when they are not
// there. A lone DLE in a frame counts as the data byte it is: the packet
// layer stores every frame byte but the second of a doubled DLE and takes
// the frame as it came, its size from its length, without weighing the size
// byte or the checksum, so a frame that lost half of a DLE pair on the line
// is read with that DLE in its data.
std::pair<std::size_t, std::size_t> FindInFrame(const std::string& stream, std::size_t from,
                                                const unsigned char* bytes, int size)
{
    if (size == 0)
        return {from, from};
    const char dle = static_cast<char>(GDUDGPSCoreGarmin::kDLE);
    for (std::size_t start = from; start < stream.size(); ++start)
    {
        std::size_t at = start;
        int i = 0;
        for (; i < size && at < stream.size() && stream[at] == static_cast<char>(bytes[i]); ++i)
        {
            ++at;
            if (bytes[i] == GDUDGPSCoreGarmin::kDLE && at < stream.size() && stream[at] == dle)
                ++at;
        }
        if (i == size)
            return {start, at};
    }
    return {std::string::npos, std::string::npos};
}

bool Unknown(double value)
{
    return std::isnan(value);
}

void CheckPosition(const GPSPosition& position, bool valid, const std::string& shown)
{
    if (valid)
        FUZZ_CHECK(std::isfinite(position.latitude) && std::isfinite(position.longitude),
                   "a valid position without a place\n" + shown);
    FUZZ_CHECK(Unknown(position.heading) || (position.heading >= 0.0 && position.heading < 360.0),
               "a heading of " + std::to_string(position.heading) + " degrees\n" + shown);
    FUZZ_CHECK(Unknown(position.speed) || position.speed >= 0.0, "a negative speed\n" + shown);
}

void CheckRecord(const GPSRecord& record, double lowest, double highest, const std::string& shown)
{
    const GPSPosition& at = record.position;
    FUZZ_CHECK(at.latitude >= -180.0 && at.latitude <= 180.0 && at.longitude >= -180.0 &&
                   at.longitude <= 180.0,
               "a record off the globe\n" + shown);
    FUZZ_CHECK(Unknown(at.altitude) || (at.altitude >= lowest && at.altitude <= highest),
               "a record's altitude outside the receiver's range\n" + shown);
    FUZZ_CHECK(record.name.size() <= 255, "a record's name longer than its packet\n" + shown);
}

void RoundTrip(const std::string& input, const std::string& list)
{
    const GPortRef port(GPortRef::kSerial, L"fuzz", L"fuzz");
    auto* transport = new StreamTransport(&port);
    transport->Open(&port);
    FuzzSource source(transport);
    FuzzCore core(&source);
    struct Sent
    {
        int id;
        std::string data;
    };
    std::vector<Sent> sent;
    for (std::size_t at = 0; at + 2 <= list.size();)
    {
        const int id = static_cast<unsigned char>(list[at]);
        const std::size_t size =
            std::min<std::size_t>(static_cast<unsigned char>(list[at + 1]), list.size() - at - 2);
        sent.push_back({id, list.substr(at + 2, size)});
        at += 2 + size;
    }
    for (const Sent& packet : sent)
        FUZZ_CHECK(core.SendGarminPacket(packet.id, static_cast<int>(packet.data.size()),
                                         reinterpret_cast<const unsigned char*>(packet.data.data())) == 0,
                   "a packet not written\ninput: " + Fuzz::Show(input));
    transport->Feed(transport->mWritten);
    for (std::size_t i = 0; i < sent.size(); ++i)
    {
        GDUDGPSCoreGarmin::SPacket packet;
        const std::string shown = "packet " + std::to_string(i) + "\ninput: " + Fuzz::Show(input);
        FUZZ_CHECK(core.ReadOneGarminPacket(0, packet), "a written packet not read back\n" + shown);
        FUZZ_CHECK(packet.id == sent[i].id && packet.size == static_cast<int>(sent[i].data.size()) &&
                       std::string(reinterpret_cast<const char*>(packet.data), sent[i].data.size()) ==
                           sent[i].data,
                   "a packet read back otherwise than written\n" + shown);
    }
    GDUDGPSCoreGarmin::SPacket more;
    FUZZ_CHECK(!core.ReadOneGarminPacket(0, more),
               "more packets read than written\ninput: " + Fuzz::Show(input));
}

void Stream(const std::string& input, const std::string& stream)
{
    const std::string shown = "input: " + Fuzz::Show(input);
    const GPortRef port(GPortRef::kSerial, L"fuzz", L"fuzz");
    auto* transport = new StreamTransport(&port);
    transport->Open(&port);
    FuzzSource source(transport);
    FuzzCore core(&source);
    transport->Feed(stream);
    std::size_t from = 0;
    GDUDGPSCoreGarmin::SPacket packet;
    while (core.ReadOneGarminPacket(0, packet))
    {
        FUZZ_CHECK(packet.size >= 0 && packet.size <= 255,
                   "a packet of " + std::to_string(packet.size) + " data bytes\n" + shown);
        const unsigned char id = static_cast<unsigned char>(packet.id);
        const std::size_t idAt = FindInFrame(stream, from, &id, 1).first;
        FUZZ_CHECK(idAt != std::string::npos, "a packet id that did not come\n" + shown);
        const auto data = FindInFrame(stream, idAt + 1, packet.data, packet.size);
        FUZZ_CHECK(data.first != std::string::npos, "packet data that did not come as read\n" + shown);
        from = std::max(data.second, idAt + 1);

        FuzzCore decoder(&source);
        CheckPosition(decoder.GetPosition(), decoder.DecodePVT(packet), shown);
        CheckPosition(decoder.GetPosition(), decoder.DecodePosition(packet), shown);
        decoder.DecodeProtocolArray(packet);
        for (const int format : {decoder.GetWaypointFormat(), decoder.GetRouteWaypointFormat()})
            FUZZ_CHECK(format == 0 || format == 108 || format == 109 || format == 110,
                       "a record format the protocol does not know: " + std::to_string(format) + "\n" +
                           shown);
    }

    // The same bytes as a download of each kind, after a protocol array
    // that named the waypoint formats.
    for (int kind = 0; kind < 3; ++kind)
    {
        FuzzCore downloader(&source);
        GDUDGPSCoreGarmin::SPacket formats;
        formats.id = 253;
        const unsigned char array[] = {'A', 100, 0, 'D', 109, 0, 'A', 201, 0, 'D', 110, 0};
        formats.size = sizeof array;
        std::memcpy(formats.data, array, sizeof array);
        downloader.DecodeProtocolArray(formats);
        transport->Feed(stream);
        std::wstring status;
        int received = 0;
        int total = 0;
        for (int call = 0; call < 64; ++call)
        {
            const int result = kind == 0   ? downloader.GetWaypointData(status, received, total)
                               : kind == 1 ? downloader.GetRouteData(status, received, total)
                                           : downloader.GetTrackData(status, received, total);
            if (result != 1)
                break;
        }
        for (const GPSRecord& waypoint : downloader.GetWaypoints())
            CheckRecord(waypoint, -100000.0, 100000.0, shown);
        for (const GPSRoute& route : downloader.GetRoutes())
            for (const GPSRecord& point : route.points)
                CheckRecord(point, -100000.0, 100000.0, shown);
        for (const GPSRoute& track : downloader.GetTracks())
            for (const GPSRecord& point : track.points)
            {
                CheckRecord(point, -10000.0, 50000.0, shown);
                // Receiver times are 32-bit seconds.
                FUZZ_CHECK(point.time > -4294967296LL && point.time < 4294967296LL,
                           "a track point's time beyond the receiver's clock\n" + shown);
            }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 65536)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (data[0] & 1)
        RoundTrip(input, input.substr(1));
    else
        Stream(input, input.substr(1));
    return 0;
}
