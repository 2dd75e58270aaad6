/*
 * Talks to a Garmin receiver in packets, over a serial line with framed bytes or over a USB device
 * with a packet queue. SendGarminPacket and WaitForNextGarminData hide that difference from the
 * connection test, the live position and the stored-data transfers built on them. TestConnection
 * learns the waypoint formats that TransferData needs later. Live reports and transfers share one
 * transfer state through StartTransfer, so reports are stopped before stored data is requested and
 * started again afterwards. Two ticks, for the last valid input and the last position, decide when
 * a position is stale and when the receiver must be probed.
 */
#include "GDUDGPSCoreGarmin.h"

#include "GDUDGPSGarminSource.h"
#include "GDeviceIO.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GUSBGarminDevice.h"
#include "GUSBGarminPacketUtility.h"
#include "GUtils.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Packet ids.
const int kAck = 6;
const int kCommand = 10;
const int kTransferComplete = 12;
const int kPosition = 17;
const int kNak = 21;
const int kRecords = 27;
const int kUnitID = 38;
const int kRouteHeader = 29;
const int kRouteWaypoint = 30;
const int kTrackPoint = 34;
const int kWaypoint = 35;
const int kPVT = 51;
const int kRouteLink = 98;
const int kTrackHeader = 99;
const int kSatellites = 114;
const int kProtocolArray = 253;
const int kProductRequest = 254;
const int kProductData = 255;
// The most packets passed over to reach the newest report already queued.
const int kMostQueuedReports = 1000;

// Command numbers.
const int kAbortTransfer = 0;
const int kTransferPosition = 2;
const int kTransferRoutes = 4;
const int kTransferTracks = 6;
const int kTransferWaypoints = 7;
const int kTransferUnitID = 14;
const int kStartPVT = 49;
const int kStopPVT = 50;

const double kRadiansToDegrees = 57.29577951308232;
// A full signed 32-bit range covers the circle: 1073741824 becomes 90 degrees, and negative values
// are south or west.
const double kSemicirclesToDegrees = 180.0 / 2147483648.0;
// 1989-12-31 00:00:00 UTC in seconds since 1970.
const std::int64_t kReceiverEpoch = 631065600;
// A track point with this time carries no time at all.
const std::uint32_t kNoTime = 0xFFFFFFFFu;

// Little-endian fields; a field beyond the packet's data reads as 0.
bool Fits(const GDUDGPSCoreGarmin::SPacket& packet, int offset, int size)
{
    return offset >= 0 && offset + size <= packet.size;
}

std::uint32_t U32(const GDUDGPSCoreGarmin::SPacket& packet, int offset)
{
    if (!Fits(packet, offset, 4))
        return 0;
    const unsigned char* p = packet.data + offset;
    // Assembled byte by byte, so the host's byte order does not matter: 01 02 00 00 gives 513.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const GDUDGPSCoreGarmin::SPacket& packet, int offset)
{
    if (!Fits(packet, offset, 2))
        return 0;
    return static_cast<std::uint16_t>(packet.data[offset] | packet.data[offset + 1] << 8);
}

std::int32_t I32(const GDUDGPSCoreGarmin::SPacket& packet, int offset)
{
    return static_cast<std::int32_t>(U32(packet, offset));
}

double F32(const GDUDGPSCoreGarmin::SPacket& packet, int offset)
{
    const std::uint32_t bits = U32(packet, offset);
    float value = 0;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double F64(const GDUDGPSCoreGarmin::SPacket& packet, int offset)
{
    if (!Fits(packet, offset, 8))
        return 0.0;
    std::uint64_t bits = 0;
    // Starts at the last byte, the most significant one, and shifts the rest in below it.
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | packet.data[offset + i];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A zero-terminated UTF-8 text at the offset, ending with the data at the
// latest.
std::wstring Text(const GDUDGPSCoreGarmin::SPacket& packet, int offset)
{
    if (offset < 0 || offset >= packet.size)
        return std::wstring();
    const char* start = reinterpret_cast<const char*>(packet.data + offset);
    const std::size_t most = static_cast<std::size_t>(packet.size - offset);
    // The length is bounded by the data left in the packet, so a text without its zero ends there.
    return GTextUtils::ConvertNarrowToWide(std::string(start, strnlen(start, most)));
}

bool Between(double value, double low, double high)
{
    // NaN fails both comparisons, so it counts as outside; the position checks rely on this.
    return value > low && value < high;
}

// A waypoint or route point of format 108, 109 or 110.
GPSRecord DecodeWaypoint(const GDUDGPSCoreGarmin::SPacket& packet, int format)
{
    GPSRecord record;
    record.position.latitude = I32(packet, 24) * kSemicirclesToDegrees;
    record.position.longitude = I32(packet, 28) * kSemicirclesToDegrees;
    const double altitude = F32(packet, 32);
    // Written as a test for the good range, so NaN as well as a wild number ends as NAN.
    record.position.altitude = altitude >= -100000.0 && altitude <= 100000.0 ? altitude : NAN;
    // The three formats share the position fields but place the name differently.
    record.name = Text(packet, format == 108 ? 48 : format == 109 ? 52 : 62);
    return record;
}

// Appends the point in time order, moving it at most one place back.
void InsertTrackPoint(GPSRoute& track, const GPSRecord& point)
{
    // Compared with the last point alone: after 10 and 20, a 15 goes between them, and a 5 would
    // also land just before the 20.
    if (track.points.empty() || point.time >= track.points.back().time)
    {
        track.points.push_back(point);
        return;
    }
    // A copy, because the last place is overwritten before this point is appended again.
    const GPSRecord last = track.points.back();
    track.points.back() = point;
    track.points.push_back(last);
}

// The values index the tables in TransferData, so both must keep the same order.
enum TransferKind
{
    kWaypoints,
    kRoutes,
    kTracks
};
} // namespace

GDUDGPSCoreGarmin::GDUDGPSCoreGarmin(GDUDGPSGarminSource* source)
    : GDUDGPSCore(source), mLastPositionTime(Now())
{
    // Settled once, here: the link kind selects the packet format for the life of the core.
    // Without a transport the cast gives null and the serial format is used.
    mUSBLink = dynamic_cast<GUSBGarminDevice*>(DeviceIO()) != nullptr;
}

GUSBGarminDevice* GDUDGPSCoreGarmin::USBDevice() const
{
    return dynamic_cast<GUSBGarminDevice*>(DeviceIO());
}

// The sum is made in 64 bits: receiver second 86400 gives 631152000, the start of 1990.
std::int64_t GDUDGPSCoreGarmin::ReceiverTimeToCalendar(std::uint32_t receiverSeconds)
{
    // The receiver counts UTC seconds: no local time enters, so a track keeps
    // its start time whatever the season's offset.
    return kReceiverEpoch + receiverSeconds;
}

// --- Overrides ---

void GDUDGPSCoreGarmin::StartLiveReadouts()
{
    // Both ticks restart, so time spent before the readouts does not count as silence.
    mLastPositionTime = mLastValidInput = Now();
}

void GDUDGPSCoreGarmin::StopLiveReadouts()
{
    StopPvtReports();
}

void GDUDGPSCoreGarmin::ResetReadState()
{
    GDUDGPSCore::ResetReadState();
    // A marker left pending would keep the next frame's opening DLE from being recognised.
    mPendingDLE = false;
}

void GDUDGPSCoreGarmin::ResetAttachTimer()
{
    mLastValidInput = mLastPositionTime = Now();
}

void GDUDGPSCoreGarmin::DisplayDetailsDlg()
{
    GUtils::MessageBoxW(mProtocolText);
}

void GDUDGPSCoreGarmin::BeginRemoteRetrieval()
{
    // The order matters: stopping the reports goes through StartTransfer, which marks a transfer
    // as in progress. ResetTransfer must come last to clear that mark, or TransferData would wait
    // for records without having sent its command.
    StopPvtReports();
    GDUDGPSCore::BeginRemoteRetrieval();
    ResetTransfer();
}

void GDUDGPSCoreGarmin::EndRemoteRetrieval()
{
    // The base call also restarts the input tick, before the attachment check reads it.
    GDUDGPSCore::EndRemoteRetrieval();
    CheckGPSAttached();
    StartPvtReports();
}

// --- Packets ---

int GDUDGPSCoreGarmin::SendGarminPacket(int id, int size, const unsigned char* data)
{
    // The size travels in a single byte, hence the limit of 255.
    if (!mSource || size < 0 || size > 255 || (size > 0 && !data))
        return -1;
    std::vector<unsigned char> bytes;
    if (mUSBLink)
        bytes = GUSBGarminPacketUtility(GUSBGarminPacketUtility::kApplicationLayer, id, data,
                                        static_cast<std::uint32_t>(size))
                    .Serialize();
    else
    {
        // Serial frame: DLE, id, size, data, checksum, DLE, ETX. A DLE value between the two
        // markers is sent twice, so that a single one followed by ETX can only be the end.
        bytes.push_back(kDLE);
        unsigned char sum = 0;
        auto stuffed = [&bytes, &sum](unsigned char byte)
        {
            // A doubled byte enters the sum once, and the framing bytes do not enter it.
            sum = static_cast<unsigned char>(sum + byte);
            bytes.push_back(byte);
            if (byte == kDLE)
                bytes.push_back(byte);
        };
        stuffed(static_cast<unsigned char>(id));
        stuffed(static_cast<unsigned char>(size));
        for (int i = 0; i < size; ++i)
            stuffed(data[i]);
        // Makes id, size, data and checksum add up to 0 modulo 256: id 10, size 2 and data 7, 0
        // sum to 19, so the checksum is 237.
        const unsigned char checksum = static_cast<unsigned char>(-sum);
        bytes.push_back(checksum);
        if (checksum == kDLE)
            bytes.push_back(checksum);
        bytes.push_back(kDLE);
        bytes.push_back(kETX);
    }
    int count = static_cast<int>(bytes.size());
    return mSource->DUDRawBytesToInterface(bytes.data(), &count);
}

bool GDUDGPSCoreGarmin::ReadOneGarminPacket(int timeoutMs, SPacket& packet)
{
    const std::uint32_t start = Now();
    // The extra millisecond gives a timeout of 0 a short look at the line instead of none.
    const std::uint32_t limit = static_cast<std::uint32_t>(timeoutMs) + 1;
    packet.id = 0;
    packet.size = 0;
    GDeviceIO* device = DeviceIO();
    if (!device || !device->IsOpen())
        return false;
    const int savedTimeout = device->GetReadTimeoutMs();
    // Short device reads let the loop check its own time limit. The caller's timeout is put back
    // after the loop, which has no return inside it.
    device->SetReadTimeoutMs(1);
    bool complete = false;
    bool failed = false;
    while (!complete && !failed)
    {
        if (mReceiveCount >= static_cast<std::uint32_t>(kReceiveBufferSize))
        {
            // A frame this long is a corrupt stream, never a packet: dropped,
            // so that one burst does not silence the receiver for good.
            GUtils::Trace(L"Garmin frame of 1000 bytes without an end dropped", __FILE__,
                          "GDUDGPSCoreGarmin::ReadOneGarminPacket", __LINE__);
            ResetReadState();
        }
        unsigned char byte = 0;
        int length = 1;
        if (device->Read(&byte, &length, 1) != 0)
        {
            failed = true;
            break;
        }
        if (length <= 0)
        {
            // Time is checked only when no byte came, so a frame that is arriving steadily is not
            // cut off by the limit.
            if (Since(start) > limit)
                failed = true;
            continue;
        }
        if (mInFrame)
        {
            // The second DLE of a pair is dropped and the pending mark cleared. In the bytes DLE
            // DLE ETX the ETX is therefore plain data and does not end the frame.
            if (byte == kDLE && mPendingDLE)
            {
                mPendingDLE = false;
                continue;
            }
            mReceiveBuffer[mReceiveCount++] = byte;
            // Uses the mark left by the previous byte, so it has to run before the next line
            // replaces that mark.
            complete = mPendingDLE && byte == kETX;
            mPendingDLE = byte == kDLE;
            if (complete)
            {
                // Six stored bytes are not data: opening DLE, id, size, checksum, closing DLE and
                // ETX. Eight stored bytes thus mean two of data; doubled bytes were already
                // reduced to one.
                const int size = static_cast<int>(mReceiveCount) - 6;
                if (size < 0 || size > 255)
                {
                    // Only a corrupted stream gives these: dropped, and read
                    // on.
                    ResetReadState();
                    complete = false;
                }
            }
        }
        else if (byte == kDLE && !mPendingDLE)
        {
            // The pending mark stays false for the opening DLE, so that it cannot pair with the id
            // byte that follows.
            mInFrame = true;
            mReceiveCount = 0;
            mReceiveBuffer[mReceiveCount++] = byte;
        }
        else if (++mReceiveCount > 519)
        {
            // The 520th byte outside a frame ends the read, so a line of noise cannot hold the
            // caller here. The count runs on across calls.
            mReceiveCount = 0;
            failed = true;
        }
    }
    device->SetReadTimeoutMs(savedTimeout);
    // A frame cut short by the timeout stays in the receive buffer, and the next call continues
    // it.
    if (!complete)
        return false;
    // The buffer holds the opening DLE at 0, the id at 1, the size at 2 and the data from 3.
    packet.id = mReceiveBuffer[1];
    packet.size = static_cast<int>(mReceiveCount) - 6;
    std::memset(packet.data, 0, sizeof packet.data);
    std::memcpy(packet.data, mReceiveBuffer + 3, static_cast<std::size_t>(packet.size));
    ResetReadState();
    mLastValidInput = Now();
    return true;
}

int GDUDGPSCoreGarmin::WaitForNextGarminData(int timeoutMs, SPacket& packet)
{
    if (!mUSBLink)
    {
        for (;;)
        {
            // The timeout applies to each packet, so acknowledgements that are passed over extend
            // the total wait.
            if (!ReadOneGarminPacket(timeoutMs, packet) || packet.id == 0)
                return -1;
            // The receiver expects an answer to its data packets. Acknowledgements are not
            // acknowledged in turn, and position reports go unanswered too.
            if (packet.id != kAck && packet.id != kNak && packet.id != kPVT)
            {
                const unsigned char ack[2] = {static_cast<unsigned char>(packet.id), 0};
                SendGarminPacket(kAck, 2, ack);
            }
            // A refusal is reported as a failure, the same as silence, so callers need not look
            // for it.
            if (packet.id == kNak)
                return -1;
            if (packet.id != kAck)
                return 0;
        }
    }
    GUSBGarminDevice* device = USBDevice();
    if (!GUtils::Assert(device != nullptr, __FILE__, "GDUDGPSCoreGarmin::WaitForNextGarminData", __LINE__))
        return -1;
    packet.id = 0;
    packet.size = 0;
    const std::uint32_t start = Now();
    const std::uint32_t limit = static_cast<std::uint32_t>(timeoutMs) + 1;
    for (;;)
    {
        // The USB device queues whole packets, so there is no framing to undo and no
        // acknowledgement to send here.
        if (device->GetQueuedPacketCount() > 0)
        {
            const std::unique_ptr<GUSBGarminDevice::SQueuedPacket> queued = device->PopQueuedPacket();
            // A packet of more data than a packet holds is not one.
            if (queued && queued->size <= 255)
            {
                packet.id = static_cast<int>(queued->id);
                packet.size = static_cast<int>(queued->size);
                std::memset(packet.data, 0, sizeof packet.data);
                std::memcpy(packet.data, queued->data, queued->size);
                break;
            }
        }
        // Checked after the queue, so even a timeout of 0 takes a packet that is already waiting.
        if (Since(start) >= limit)
            return -1;
        GQZTThread::OSYield();
    }
    // Id 0 stands for no packet on both links.
    return packet.id == 0 ? -1 : 0;
}

int GDUDGPSCoreGarmin::SendCommand(int command)
{
    const unsigned char data[2] = {static_cast<unsigned char>(command), 0};
    return SendGarminPacket(kCommand, 2, data);
}

int GDUDGPSCoreGarmin::StartPvtReports()
{
    // The answer 1 (already running) differs from 0 (just started) because GetCurrentPosition
    // picks its timeout by it.
    if (mReportsOn)
        return 1;
    const int sent = StartTransfer(kStartPVT);
    if (sent != 0)
        return sent;
    mReportsOn = true;
    // The first report needs time to arrive; fresh ticks keep the receiver from looking lost
    // meanwhile.
    mLastPositionTime = mLastValidInput = Now();
    return 0;
}

int GDUDGPSCoreGarmin::StopPvtReports()
{
    if (!mReportsOn)
        return 0;
    const int sent = StartTransfer(kStopPVT);
    // After a failed send the flag stays set, so a later call tries again.
    if (sent == 0)
        mReportsOn = false;
    return sent;
}

void GDUDGPSCoreGarmin::ResetTransfer()
{
    mTransferInProgress = false;
    mCountReceived = false;
    mRouteOpen = false;
    // No count is known yet; a real one is 0 or more.
    mRecordsRemaining = -1;
    mCurrentRoute.timeBase = 0;
}

int GDUDGPSCoreGarmin::StartTransfer(int command)
{
    // Runs for the report commands as well, so starting or stopping reports in the middle of a
    // transfer would discard its count and open route.
    ResetTransfer();
    mTransferInProgress = true;
    mCurrentRoute.points.clear();
    mCurrentRoute.name.clear();
    return SendCommand(command);
}

// --- Decoding ---

bool GDUDGPSCoreGarmin::DecodePVT(const SPacket& packet)
{
    ++mPositionReports;
    const double altitude = F32(packet, 0);
    const double seaLevel = F32(packet, 54);
    // The value at offset 54 is a correction, added when it is in range: 250 with -30 gives 220.
    // NaN passes this first test but stays NaN in the result.
    if (altitude < -100000.0 || altitude > 100000.0)
        mCurrentPosition.altitude = NAN;
    else if (Between(seaLevel, -100000.0, 100000.0))
        mCurrentPosition.altitude = altitude + seaLevel;
    else
        mCurrentPosition.altitude = altitude;
    mCurrentPosition.error = F32(packet, 8);
    const double latitude = F64(packet, 26) * kRadiansToDegrees;
    const double longitude = F64(packet, 34) * kRadiansToDegrees;
    // The limits are far wider than real degrees; they sort out NaN and wild numbers.
    const bool valid = Between(latitude, -10000.0, 10000.0) && Between(longitude, -10000.0, 10000.0);
    if (valid)
    {
        mCurrentPosition.latitude = latitude;
        mCurrentPosition.longitude = longitude;
        const double east = F32(packet, 42);
        const double north = F32(packet, 46);
        mCurrentPosition.speed = std::sqrt(east * east + north * north);
        // The quadrant comes from the signs themselves: the quotient loses
        // the sign of a zero north, which made -90 or 450 degrees. Where
        // the quotient means nothing (standing still) there is no heading.
        double heading = NAN;
        if (!std::isnan(east / north))
        {
            // The angle runs clockwise from north, as east is the first argument: east -1 with
            // north 0 gives -90, which becomes 270.
            heading = std::atan2(east, north) * kRadiansToDegrees;
            if (heading < 0.0)
                heading += 360.0;
            // A hair west of north rounds up to 360, and a negative zero
            // east gives -0: both are north.
            if (heading >= 360.0 || heading == 0.0)
                heading = 0.0;
        }
        mCurrentPosition.heading = heading;
    }
    else
    {
        // Speed and heading keep the values of the last valid report.
        mCurrentPosition.latitude = NAN;
        mCurrentPosition.longitude = NAN;
        mCurrentPosition.altitude = NAN;
    }
    mLastPositionTime = Now();
    return valid;
}

bool GDUDGPSCoreGarmin::DecodePosition(const SPacket& packet)
{
    ++mPositionReports;
    const double latitude = F64(packet, 0) * kRadiansToDegrees;
    const double longitude = F64(packet, 8) * kRadiansToDegrees;
    const bool valid = Between(latitude, -10000.0, 10000.0) && Between(longitude, -10000.0, 10000.0);
    mCurrentPosition.latitude = valid ? latitude : NAN;
    mCurrentPosition.longitude = valid ? longitude : NAN;
    // This packet is read for latitude and longitude only, so an altitude from an earlier report
    // must not appear to belong to it.
    mCurrentPosition.altitude = NAN;
    return valid;
}

void GDUDGPSCoreGarmin::DecodeProtocolArray(const SPacket& packet)
{
    enum Kind
    {
        kNone,
        kCommandKind,
        kWaypointKind,
        kRouteKind,
        kTrackKind,
        kPVTKind
    };
    Kind kind = kNone;
    mProtocolText.clear();
    // Entries are three bytes, a tag and a 16-bit number; an incomplete one at the end is ignored.
    for (int at = 0; at + 3 <= packet.size; at += 3)
    {
        const wchar_t tag = static_cast<wchar_t>(packet.data[at]);
        const int number = U16(packet, at + 1);
        // An A entry selects the kind, and the entries after it belong to that kind until the next
        // A. So A100 followed by D108 sets the waypoint format to 108, and D109 after A200 sets
        // the format of route points.
        if (tag == L'A')
        {
            const wchar_t* label = nullptr;
            if (number <= 99)
                kind = kCommandKind, label = L"ZUZI_GPSGARMIN_COMMAND_FORMAT_LABEL";
            else if (number <= 199)
                kind = kWaypointKind, label = L"ZUZI_GPSGARMIN_WAYPOINT_FORMAT_LABEL";
            else if (number <= 299)
                kind = kRouteKind, label = L"ZUZI_GPSGARMIN_ROUTE_FORMAT_LABEL";
            else if (number <= 399)
                kind = kTrackKind, label = L"ZUZI_GPSGARMIN_TRACK_FORMAT_LABEL";
            else if (number >= 800 && number <= 899)
                kind = kPVTKind, label = L"ZUZI_GPSGARMIN_PVT_FORMAT_LABEL";
            else
                kind = kNone;
            if (label)
            {
                const std::wstring text = GTextUtils::GetStringByKey(label);
                if (!text.empty())
                    mProtocolText += L"\n" + text;
            }
        }
        if (number == 108 || number == 109 || number == 110)
        {
            if (kind == kCommandKind || kind == kWaypointKind)
                mWaypointFormat = number;
            else if (kind == kRouteKind)
                mRouteWaypointFormat = number;
        }
        // Entries of an unrecognised kind stay out of the text, together with those that follow
        // them. A100 and D108 come out as A100,D108 under their label.
        if (kind != kNone)
        {
            if (tag != L'A')
                mProtocolText += L",";
            mProtocolText += tag;
            std::wstring digits = std::to_wstring(number);
            if (digits.size() < 3)
                digits.insert(0, 3 - digits.size(), L'0');
            mProtocolText += digits;
        }
    }
}

// --- Connection and position ---

int GDUDGPSCoreGarmin::TestConnection(std::wstring& description, double& version)
{
    if (mSource)
        mSource->ConfigureSerialDevice();
    if (SendGarminPacket(kProductRequest, 0, nullptr) != 0)
        return -1;
    SPacket packet;
    // The product data must be the first packet after any acknowledgement; anything else fails the
    // test.
    if (WaitForNextGarminData(1000, packet) != 0 || packet.id != kProductData)
        return -1;
    // Sent in hundredths: 250 is version 2.5.
    mSoftwareVersion = U16(packet, 2) / 100.0;
    mProductDescription = Text(packet, 4);
    description = mProductDescription;
    version = mSoftwareVersion;
    // Other packets may come before the protocol array. A receiver that does not send one fails
    // the test by timeout, with description and version already filled.
    do
    {
        if (WaitForNextGarminData(1000, packet) != 0)
            return -1;
    } while (packet.id != kProtocolArray);
    DecodeProtocolArray(packet);
    ReadUnitID();
    mLastPositionTime = mLastValidInput = Now();

    // The probe: a first position if the receiver has one.
    StartPvtReports();
    const std::uint32_t start = Now();
    int satellites = 0;
    packet.id = 0;
    // Starts no new wait after 1.5 seconds, though one already begun may run its full second.
    while (Since(start) < 1501)
    {
        if (WaitForNextGarminData(1000, packet) != 0)
            break;
        // Two satellite packets without a position report are taken to mean that no report is
        // coming soon.
        if (packet.id == kPVT || (packet.id == kSatellites && ++satellites >= 2))
            break;
    }
    if (packet.id == kPVT)
        mFixValid = DecodePVT(packet);
    else
    {
        mCurrentPosition.latitude = NAN;
        mCurrentPosition.longitude = NAN;
        mCurrentPosition.altitude = NAN;
    }
    // Reports are stopped before the line is emptied, or the wait for silence below could go on
    // with them.
    StopPvtReports();
    if (!mUSBLink)
    {
        // Waits out the rest of what the receiver sends.
        while (WaitForNextGarminData(100, packet) == 0)
        {
        }
    }
    else if (GUSBGarminDevice* device = USBDevice();
             GUtils::Assert(device != nullptr, __FILE__, "GDUDGPSCoreGarmin::TestConnection", __LINE__))
        device->ClearPacketQueue();
    // The receiver answered, which is what the test is about; a fix is not required.
    return 0;
}

void GDUDGPSCoreGarmin::ReadUnitID()
{
    mUnitID.clear();
    if (SendCommand(kTransferUnitID) != 0)
        return;
    // A receiver that does not know the command refuses it or says nothing:
    // its number stays unknown, and the test goes on.
    SPacket packet;
    while (WaitForNextGarminData(1000, packet) == 0)
        if (packet.id == kUnitID)
        {
            // A shorter packet would read as 0, so the number is left empty instead.
            if (Fits(packet, 0, 4))
                mUnitID = std::to_wstring(U32(packet, 0));
            return;
        }
}

int GDUDGPSCoreGarmin::GetCurrentPosition(GPSPosition& out, bool wait)
{
    (void)wait;
    const int started = StartPvtReports();
    int result = -1;
    if (started != -1)
    {
        // Reports just switched on get a second to arrive; running ones get 50 ms, so that regular
        // polling does not hold up the caller.
        const int timeout = started == 0 ? 1000 : 50;
        SPacket packet;
        int read = 0;
        do
            read = WaitForNextGarminData(timeout, packet);
        while (read == 0 && packet.id == kSatellites);
        // The receiver reports once a second whether or not it is read: the
        // reports that queued since the last read are old positions. The
        // newest of those already here is the position now; the others are
        // dropped.
        for (int more = 0; read == 0 && more < kMostQueuedReports; ++more)
        {
            // Read into a second packet, so that a satellite packet or a failed read does not
            // overwrite the newest report found.
            SPacket newer;
            if (WaitForNextGarminData(0, newer) != 0)
                break;
            if (newer.id == kPVT || newer.id == kPosition)
                packet = newer;
        }
        if (read != 0)
        {
            // A gap of up to 3 seconds keeps the last position and its fix; after that it is
            // cleared, and the result below becomes 1.
            if (Since(mLastPositionTime) > 3000)
                ClearCurrentPosition();
        }
        else if (packet.id == kPosition)
            mFixValid = DecodePosition(packet);
        else if (packet.id == kPVT)
        {
            mLastPositionTime = Now();
            mFixValid = DecodePVT(packet);
        }
        result = mFixValid ? 0 : 1;
    }
    // The position is handed out whatever the result, so the caller has to check that first.
    out = mCurrentPosition;
    // A missing fix alone does not mean a lost receiver, so the attachment is checked before 1 is
    // turned into -1. If the reports could not be started, the result stays -1 either way.
    if (result != 0 && !CheckGPSAttached())
        result = -1;
    return result;
}

bool GDUDGPSCoreGarmin::CheckGPSAttached()
{
    // Recent input is proof enough and costs no traffic; the request below is sent only after more
    // than 2 seconds without it.
    if (Since(mLastValidInput) <= 2000)
        return true;
    GUtils::Trace(L"*** Garmin valid input timeout, 2 seconds. Running connectivity check.", __FILE__,
                  "GDUDGPSCoreGarmin::CheckGPSAttached", __LINE__);
    bool attached = false;
    if (SendCommand(kTransferPosition) != 0)
        GUtils::Trace(L"*** Garmin connectivity check failed: error on write. Device is probably unplugged.",
                      __FILE__, "GDUDGPSCoreGarmin::CheckGPSAttached", __LINE__);
    else
    {
        SPacket packet;
        // Reads past other packets until the requested position arrives or a wait fails. Live
        // reports met on the way are decoded, not lost, but they do not count as the answer.
        for (;;)
        {
            if (WaitForNextGarminData(1000, packet) != 0)
            {
                GUtils::Trace(L"*** Garmin connectivity check failed: error on waiting for response.",
                              __FILE__, "GDUDGPSCoreGarmin::CheckGPSAttached", __LINE__);
                break;
            }
            if (packet.id == kPVT)
                mFixValid = DecodePVT(packet);
            else if (packet.id == kPosition)
            {
                mLastValidInput = mLastPositionTime = Now();
                attached = true;
                break;
            }
        }
    }
    // The source hears of the failure here, so callers need only the result.
    if (!attached && mSource)
        mSource->HandleTroubleCommunicating();
    return attached;
}

// --- Stored data ---

int GDUDGPSCoreGarmin::RequestRecordCount(int command)
{
    // The result is 0 when records exist, 1 when there are none and -1 when the receiver did not
    // answer as expected.
    const int sent = StartTransfer(command);
    if (sent != 0)
        return sent;
    SPacket packet;
    if (WaitForNextGarminData(1000, packet) != 0 || packet.id != kRecords)
        return -1;
    const int count = U16(packet, 0);
    int result = 0;
    if (mUSBLink)
    {
        // On USB the transfer is read through to its end and the records are discarded.
        for (;;)
        {
            if (WaitForNextGarminData(1000, packet) != 0)
                return -1;
            if (packet.id == kTransferComplete)
                break;
        }
    }
    else
    {
        // On the serial line a transfer with records is aborted, and what was already sent is
        // drained until a wait fails. The drain keeps late records from being taken as the reply
        // to the next command.
        if (count != 0)
            result = SendCommand(kAbortTransfer);
        while (WaitForNextGarminData(1000, packet) == 0)
        {
        }
    }
    // A count of 12 gives 0, a count of 0 gives 1; a failed abort is passed on.
    return result == 0 && count == 0 ? 1 : result;
}

bool GDUDGPSCoreGarmin::CheckRemoteDataAvailable()
{
    StopPvtReports();
    int available = RequestRecordCount(kTransferWaypoints);
    // Tracks are asked about only when there are no waypoints, as one kind with records is enough
    // for the answer.
    if (available == 1)
        available = RequestRecordCount(kTransferTracks);
    // After a failure the reports stay off.
    if (available == -1)
    {
        if (mSource)
            mSource->HandleTroubleCommunicating();
    }
    else
        StartPvtReports();
    return available == 0;
}

int GDUDGPSCoreGarmin::GetWaypointData(std::wstring& status, int& received, int& total)
{
    return TransferData(kWaypoints, status, received, total);
}

int GDUDGPSCoreGarmin::GetRouteData(std::wstring& status, int& received, int& total)
{
    return TransferData(kRoutes, status, received, total);
}

int GDUDGPSCoreGarmin::GetTrackData(std::wstring& status, int& received, int& total)
{
    return TransferData(kTracks, status, received, total);
}

int GDUDGPSCoreGarmin::TransferData(int kind, std::wstring& status, int& received, int& total)
{
    // These tables are indexed by TransferKind. Waypoints have no header packet, so their -1
    // matches no packet id, and they have no route list.
    static const int kCommands[] = {kTransferWaypoints, kTransferRoutes, kTransferTracks};
    static const int kHeaders[] = {-1, kRouteHeader, kTrackHeader};
    static const int kRecordsOf[] = {kWaypoint, kRouteWaypoint, kTrackPoint};
    static const wchar_t* kKinds[] = {L"ZUZI_GPS_WAYPOINTS", L"ZUZI_GPS_ROUTES", L"ZUZI_GPS_TRACKS"};
    std::vector<GPSRoute>* lists[] = {nullptr, &mRoutes, &mTracks};
    std::vector<GPSRoute>* list = lists[kind];

    bool failed = false;
    bool completed = false;
    bool read = true;
    // A transfer spans several calls. Only the first one empties the old data and sends the
    // command; later calls append to what is there.
    if (!mTransferInProgress)
    {
        if (kind == kWaypoints)
            mWaypoints.clear();
        else
            list->clear();
        // A command that did not go out reads nothing now; the next call's
        // reads time out.
        read = StartTransfer(kCommands[kind]) == 0;
    }
    // At most 25 packets a call, so that the caller gets control back and can show progress.
    for (int n = 0; read && n < 25 && !failed && !completed; ++n)
    {
        SPacket packet;
        if (WaitForNextGarminData(1000, packet) != 0)
        {
            failed = true;
            break;
        }
        if (packet.id == kRecords)
        {
            // Announces how many packets follow; headers, points and links each take one off it. A
            // route of one header, three points and two links counts as 6.
            mRecordsRemaining = U16(packet, 0);
            mCountReceived = true;
            mRecordsAnnounced = mRecordsRemaining;
        }
        else if (packet.id == kHeaders[kind])
        {
            --mRecordsRemaining;
            const std::wstring name = Text(packet, kind == kTracks ? 2 : 0);
            // A header also ends the route before it. The last route has no header after it and is
            // added when the transfer completes.
            if (mRouteOpen)
                list->push_back(mCurrentRoute);
            mRouteOpen = true;
            mCurrentRoute.points.clear();
            mCurrentRoute.name = name;
            if (kind == kTracks)
                mCurrentRoute.timeBase = 0;
        }
        else if (packet.id == kRecordsOf[kind])
        {
            --mRecordsRemaining;
            if (kind == kTracks)
            {
                GPSRecord point;
                point.position.latitude = I32(packet, 0) * kSemicirclesToDegrees;
                point.position.longitude = I32(packet, 4) * kSemicirclesToDegrees;
                const double altitude = F32(packet, 12);
                point.position.altitude = altitude >= -10000.0 && altitude <= 50000.0 ? altitude : NAN;
                const std::uint32_t time = U32(packet, 8);
                // Without a time the point keeps the default time of its record.
                if (time != kNoTime)
                {
                    const std::int64_t calendar = ReceiverTimeToCalendar(time);
                    // The first timed point sets the track's start, and times are stored relative
                    // to it: points 30 seconds apart get 0 and 30. A base of 0 means not yet set.
                    if (mCurrentRoute.timeBase == 0)
                        mCurrentRoute.timeBase = calendar;
                    point.time = calendar - mCurrentRoute.timeBase;
                }
                InsertTrackPoint(mCurrentRoute, point);
            }
            else
            {
                const int format = kind == kWaypoints ? mWaypointFormat : mRouteWaypointFormat;
                // Other formats have a different layout that DecodeWaypoint does not read, so the
                // transfer fails instead of storing wrong points.
                if (format != 108 && format != 109 && format != 110)
                {
                    failed = true;
                    break;
                }
                const GPSRecord record = DecodeWaypoint(packet, format);
                if (kind == kWaypoints)
                    mWaypoints.push_back(record);
                else
                    mCurrentRoute.points.push_back(record);
            }
        }
        else if (kind == kRoutes && packet.id == kRouteLink)
            --mRecordsRemaining;
        else if (packet.id == kTransferComplete)
        {
            completed = true;
            // The end is accepted only if the count came and was used up exactly: 10 announced and
            // 9 received leaves 1, a failure.
            failed = !mCountReceived || mRecordsRemaining != 0;
        }
    }
    // Leaves status, received and total as the caller passed them.
    if (failed)
        return -1;
    // With 40 records announced, a first call takes the count and 24 records: 16 remain, received
    // is 24 and total 40.
    received = mRecordsAnnounced - mRecordsRemaining;
    total = mRecordsAnnounced;
    const std::wstring kindText = GTextUtils::GetStringByKey(kKinds[kind]);
    if (completed)
    {
        if (mRouteOpen && list)
            list->push_back(mCurrentRoute);
        SetStatusDoneMessage(status, kindText);
        // Clears the in-progress mark, so that the next kind sends its own command.
        ResetTransfer();
        return 0;
    }
    SetGetDataStatusMessage(status, kindText, mRecordsRemaining);
    return 1;
}
