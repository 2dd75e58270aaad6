// A simulated Garmin receiver's application layer, shared by the serial peer
// (peer_gps) and the USB double (FakeGarminUSB): what it answers to each
// packet from the host. It knows the product request, the protocol array,
// position/velocity/time reports on command 49 until 50, the position on
// command 2, its unit id on command 14 (packet 38, the id as 32 bits), and
// the transfers of waypoints (7), routes (4) and tracks (6).
//
// Options, "key=value" (or a bare key):
//   noarray            no protocol array after the product data
//   nak                refuses the product request (21)
//   waypoints=A,S      announces A waypoints and sends S (default 3,3)
//   routes=N           N routes... only "AB": route A of 2 points, B of 1
//   track=T1,T2,...    track points with these receiver times ("x": none)
//   pvt=E,N,ALT,MSL    velocity east and north, altitude, sea-level height
//   nofix              reports positions out of range (no fix)
//   sat=N              N satellite packets (114) before each report
//   names=N1,N2,...    the waypoints' identifiers (default WP1, WP2, ...)
//   routes=none|empty  no route, or one route "E" without points
//   tracks=none        no track
//   moving             each position report is 0.001 degree further north
//                      than the one before
//   every=MS           the serial peer reports every MS milliseconds (200)
//   unitid=N           its unit id (3412345678); "none": command 14 goes
//                      unanswered, as on a receiver that does not know it
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct GarminPacket
{
    int id = 0;
    std::vector<std::uint8_t> data;
};

class GarminModel
{
public:
    explicit GarminModel(const std::vector<std::string>& options = {})
    {
        for (const std::string& option : options)
        {
            const std::size_t equals = option.find('=');
            const std::string key = option.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
            const std::vector<std::string> parts = Split(value);
            if (key == "noarray")
                noArray = true;
            else if (key == "nak")
                nak = true;
            else if (key == "waypoints" && parts.size() == 2)
            {
                waypointsAnnounced = std::atoi(parts[0].c_str());
                waypointsSent = std::atoi(parts[1].c_str());
            }
            else if (key == "track")
            {
                trackTimes.clear();
                for (const std::string& part : parts)
                    trackTimes.push_back(
                        part == "x" ? 0xFFFFFFFFu
                                    : static_cast<std::uint32_t>(std::strtoul(part.c_str(), nullptr, 10)));
            }
            else if (key == "pvt" && parts.size() == 4)
            {
                east = std::strtof(parts[0].c_str(), nullptr);
                north = std::strtof(parts[1].c_str(), nullptr);
                altitude = std::strtof(parts[2].c_str(), nullptr);
                seaLevel = std::strtof(parts[3].c_str(), nullptr);
            }
            else if (key == "nofix")
                fix = false;
            else if (key == "sat")
                satellites = std::atoi(value.c_str());
            else if (key == "names")
                waypointNames = parts;
            else if (key == "routes")
                routes = value;
            else if (key == "tracks")
                noTracks = value == "none";
            else if (key == "moving")
                moving = true;
            else if (key == "every")
                reportMs = std::atoi(value.c_str());
            else if (key == "unitid")
            {
                unitIDKnown = value != "none";
                unitID = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            }
        }
    }

    // The answers to one packet from the host (acknowledgements aside).
    std::vector<GarminPacket> Answer(const GarminPacket& in)
    {
        std::vector<GarminPacket> out;
        if (in.id == 254)
        {
            if (nak)
                return {{21, {254, 0}}};
            GarminPacket product{255, {}};
            U16(product, 123);
            U16(product, 350);
            Text(product, "Simulated eTrex");
            out.push_back(product);
            if (!noArray)
            {
                GarminPacket array{253, {}};
                const char* entries[] = {"P000", "L001", "A010", "A100", "D108", "A201", "D202",
                                         "D108", "D210", "A301", "D310", "D301", "A800", "D800"};
                for (const char* entry : entries)
                {
                    array.data.push_back(static_cast<std::uint8_t>(entry[0]));
                    U16(array, std::atoi(entry + 1));
                }
                out.push_back(array);
            }
        }
        else if (in.id == 10 && !in.data.empty())
        {
            switch (in.data[0])
            {
            case 49:
                pvtOn = true;
                break;
            case 50:
                pvtOn = false;
                break;
            case 14:
                if (unitIDKnown)
                {
                    GarminPacket id{38, {}};
                    U32(id, unitID);
                    out.push_back(id);
                }
                break;
            case 2:
            {
                GarminPacket position{17, {}};
                F64(position, latitude * M_PI / 180.0);
                F64(position, longitude * M_PI / 180.0);
                out.push_back(position);
                break;
            }
            case 7:
                out.push_back(Records(waypointsAnnounced));
                for (int i = 0; i < waypointsSent; ++i)
                    out.push_back(Waypoint(35,
                                           static_cast<std::size_t>(i) < waypointNames.size()
                                               ? waypointNames[static_cast<std::size_t>(i)]
                                               : "WP" + std::to_string(i + 1),
                                           i));
                out.push_back({12, {7, 0}});
                break;
            case 4:
                if (routes == "none" || routes == "empty")
                {
                    out.push_back(Records(routes == "none" ? 0 : 1));
                    if (routes == "empty")
                        out.push_back(Header(29, 0, "E"));
                    out.push_back({12, {4, 0}});
                    break;
                }
                // Route A: two points with a link between; route B: one.
                out.push_back(Records(6));
                out.push_back(Header(29, 0, "A"));
                out.push_back(Waypoint(30, "A1", 0));
                out.push_back({98, std::vector<std::uint8_t>(24, 0)});
                out.push_back(Waypoint(30, "A2", 1));
                out.push_back(Header(29, 0, "B"));
                out.push_back(Waypoint(30, "B1", 2));
                out.push_back({12, {4, 0}});
                break;
            case 6:
                if (noTracks)
                {
                    out.push_back(Records(0));
                    out.push_back({12, {6, 0}});
                    break;
                }
                out.push_back(Records(static_cast<int>(trackTimes.size()) + 1));
                out.push_back(Header(99, 2, "TRK"));
                for (std::size_t i = 0; i < trackTimes.size(); ++i)
                {
                    GarminPacket point{34, {}};
                    I32(point, Semicircles(latitude + 0.001 * static_cast<double>(i)));
                    I32(point, Semicircles(longitude));
                    U32(point, trackTimes[i]);
                    F32(point, 100.0f + static_cast<float>(i));
                    F32(point, 1.0e25f);
                    point.data.push_back(0);
                    out.push_back(point);
                }
                out.push_back({12, {6, 0}});
                break;
            default:
                break;
            }
        }
        return out;
    }

    // One report, preceded by the satellite packets asked for.
    std::vector<GarminPacket> Report()
    {
        std::vector<GarminPacket> out;
        for (int i = 0; i < satellites; ++i)
            out.push_back({114, std::vector<std::uint8_t>(84, 0)});
        GarminPacket pvt{51, {}};
        F32(pvt, altitude);
        F32(pvt, 3.0f);
        F32(pvt, 4.5f);
        F32(pvt, 6.0f);
        U16(pvt, 3);
        F64(pvt, 1000.0);
        F64(pvt, fix ? latitude * M_PI / 180.0 : 1.0e25);
        F64(pvt, fix ? longitude * M_PI / 180.0 : 1.0e25);
        F32(pvt, east);
        F32(pvt, north);
        F32(pvt, 0.0f);
        F32(pvt, seaLevel);
        U16(pvt, 13);
        U32(pvt, 7000);
        out.push_back(pvt);
        if (moving)
            latitude += 0.001;
        return out;
    }

    bool noArray = false;
    bool nak = false;
    int waypointsAnnounced = 3;
    int waypointsSent = 3;
    std::vector<std::uint32_t> trackTimes = {1000000, 1000020, 1000010};
    float east = 3.0f;
    float north = 4.0f;
    float altitude = 250.0f;
    float seaLevel = -20.0f;
    bool fix = true;
    int satellites = 0;
    std::vector<std::string> waypointNames;
    std::string routes;
    bool noTracks = false;
    bool moving = false;
    int reportMs = 200;
    bool unitIDKnown = true;
    std::uint32_t unitID = 3412345678u;
    double latitude = 45.5;
    double longitude = -122.25;
    bool pvtOn = false;

private:
    static std::vector<std::string> Split(const std::string& text)
    {
        std::vector<std::string> parts;
        std::size_t at = 0;
        while (!text.empty())
        {
            const std::size_t comma = text.find(',', at);
            parts.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos)
                break;
            at = comma + 1;
        }
        return parts;
    }
    static std::int32_t Semicircles(double degrees)
    {
        return static_cast<std::int32_t>(degrees * 2147483648.0 / 180.0);
    }
    static void U16(GarminPacket& p, unsigned v)
    {
        p.data.push_back(static_cast<std::uint8_t>(v));
        p.data.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void U32(GarminPacket& p, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p.data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    static void I32(GarminPacket& p, std::int32_t v) { U32(p, static_cast<std::uint32_t>(v)); }
    static void F32(GarminPacket& p, float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        U32(p, bits);
    }
    static void F64(GarminPacket& p, double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            p.data.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    static void Text(GarminPacket& p, const std::string& text)
    {
        p.data.insert(p.data.end(), text.begin(), text.end());
        p.data.push_back(0);
    }
    static GarminPacket Records(int count)
    {
        GarminPacket p{27, {}};
        U16(p, static_cast<unsigned>(count));
        return p;
    }
    static GarminPacket Header(int id, int nameAt, const std::string& name)
    {
        GarminPacket p{id, std::vector<std::uint8_t>(static_cast<std::size_t>(nameAt), 1)};
        Text(p, name);
        return p;
    }
    // D108: 48 bytes of fixed fields, then the identifier.
    GarminPacket Waypoint(int id, const std::string& name, int index) const
    {
        GarminPacket p{id, std::vector<std::uint8_t>(24, 0)};
        I32(p, Semicircles(latitude + index));
        I32(p, Semicircles(longitude + index));
        F32(p, 10.0f * static_cast<float>(index + 1));
        p.data.resize(48, 0);
        Text(p, name);
        Text(p, "");
        return p;
    }
};
