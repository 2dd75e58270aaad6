#include "PlatformBluetooth.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace
{
const char* const kService = "org.bluez";
const char* const kAdapter = "org.bluez.Adapter1";
const char* const kDevice = "org.bluez.Device1";
// A stack that does not answer within this is taken for absent, so that the
// caller can tell a failed stack from an empty search.
const int kCallTimeoutMs = 900;
// The inquiry: 6 periods of 1.28 s.
const int kInquiryPeriods = 6;
const unsigned kInquiryPeriodMs = 1280;

PlatformBluetooth* sInstalled = nullptr;

typedef QMap<QString, QVariantMap> Interfaces;
typedef QMap<QString, Interfaces> ManagedObjects;

bool Call(QDBusConnection& bus, const QString& path, const char* interface, const char* method,
          QDBusMessage* reply = nullptr)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, path, QString::fromLatin1(interface),
                                                             QString::fromLatin1(method));
    const QDBusMessage answer = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply)
        *reply = answer;
    return answer.type() == QDBusMessage::ReplyMessage;
}

// Every object the stack exports with its interfaces and their properties;
// false when the stack did not answer.
bool GetObjects(QDBusConnection& bus, ManagedObjects& objects)
{
    QDBusMessage reply;
    if (!Call(bus, QStringLiteral("/"), "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", &reply) ||
        reply.arguments().isEmpty())
        return false;
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(reply.arguments().constFirst());
    if (argument.currentSignature() != QLatin1String("a{oa{sa{sv}}}"))
        return false;
    argument.beginMap();
    while (!argument.atEnd())
    {
        QDBusObjectPath path;
        Interfaces interfaces;
        argument.beginMapEntry();
        argument >> path >> interfaces;
        argument.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    argument.endMap();
    return true;
}

// "00:1A:7D:DA:71:13", most significant byte first.
bool ParseAddress(const QString& text, std::array<std::uint8_t, 6>& address)
{
    unsigned bytes[6] = {};
    const QByteArray latin = text.toLatin1();
    if (std::sscanf(latin.constData(), "%2x:%2x:%2x:%2x:%2x:%2x", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                    &bytes[4], &bytes[5]) != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        address[static_cast<size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    return true;
}

// The service classes of a device: the stack gives them as a list of texts.
std::vector<std::string> UUIDsOf(const QVariant& value)
{
    QStringList texts;
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        qvariant_cast<QDBusArgument>(value) >> texts;
    else
        texts = value.toStringList();
    std::vector<std::string> uuids;
    for (const QString& text : texts)
        uuids.push_back(text.toLower().toStdString());
    return uuids;
}

// The device's properties; false without a readable address.
bool ReadDevice(const QString& path, const QVariantMap& properties, PlatformBluetoothDevice& device)
{
    if (!ParseAddress(properties.value(QStringLiteral("Address")).toString(), device.address))
        return false;
    device.objectPath = path.toStdString();
    device.name = properties.value(QStringLiteral("Name")).toString().toStdString();
    device.paired = properties.value(QStringLiteral("Paired")).toBool();
    device.uuids = UUIDsOf(properties.value(QStringLiteral("UUIDs")));
    return true;
}

// The RFCOMM channel that the device's serial-port service record names, or
// -1 when the device cannot be asked or offers no such service.
int FindSerialPortChannel(const bdaddr_t& target)
{
    bdaddr_t any{};
    sdp_session_t* session = sdp_connect(&any, &target, SDP_RETRY_IF_BUSY);
    if (!session)
    {
        GUtils::Trace(L"\nservice search failed with error " + std::to_wstring(errno) + L".", __FILE__,
                      "PlatformBluetooth::ConnectSerialPort", __LINE__);
        return -1;
    }
    uuid_t serialPort;
    sdp_uuid16_create(&serialPort, SERIAL_PORT_SVCLASS_ID);
    sdp_list_t* search = sdp_list_append(nullptr, &serialPort);
    std::uint32_t range = 0x0000FFFF;
    sdp_list_t* attributes = sdp_list_append(nullptr, &range);
    sdp_list_t* records = nullptr;
    int channel = -1;
    if (sdp_service_search_attr_req(session, search, SDP_ATTR_REQ_RANGE, attributes, &records) == 0)
    {
        for (sdp_list_t* item = records; item; item = item->next)
        {
            auto* record = static_cast<sdp_record_t*>(item->data);
            sdp_list_t* protocols = nullptr;
            if (channel < 0 && sdp_get_access_protos(record, &protocols) == 0)
            {
                const int port = sdp_get_proto_port(protocols, RFCOMM_UUID);
                if (port > 0)
                    channel = port;
                for (sdp_list_t* sequence = protocols; sequence; sequence = sequence->next)
                    sdp_list_free(static_cast<sdp_list_t*>(sequence->data), nullptr);
                sdp_list_free(protocols, nullptr);
            }
            sdp_record_free(record);
        }
        sdp_list_free(records, nullptr);
    }
    sdp_list_free(attributes, nullptr);
    sdp_list_free(search, nullptr);
    sdp_close(session);
    if (channel < 0)
        GUtils::Trace(L"\nno serial port service found", __FILE__, "PlatformBluetooth::ConnectSerialPort",
                      __LINE__);
    return channel;
}
} // namespace

bool PlatformBluetooth::Search(std::vector<PlatformBluetoothDevice>& devices)
{
    devices.clear();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    ManagedObjects objects;
    if (!GetObjects(bus, objects))
        return false;
    // The default adapter is the first one (hci0 before hci1).
    QString adapter;
    for (auto object = objects.cbegin(); object != objects.cend() && adapter.isEmpty(); ++object)
        if (object.value().contains(QLatin1String(kAdapter)))
            adapter = object.key();
    if (adapter.isEmpty() || !Call(bus, adapter, kAdapter, "StartDiscovery"))
        return false;
    for (int period = 0; period < kInquiryPeriods; ++period)
        InquiryPause(kInquiryPeriodMs);
    Call(bus, adapter, kAdapter, "StopDiscovery");

    objects.clear();
    GetObjects(bus, objects);
    for (auto object = objects.cbegin(); object != objects.cend(); ++object)
    {
        const auto device = object.value().constFind(QLatin1String(kDevice));
        if (device == object.value().cend())
            continue;
        const QVariantMap& properties = device.value();
        if (properties.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path() != adapter &&
            !object.key().startsWith(adapter + QLatin1Char('/')))
            continue;
        PlatformBluetoothDevice found;
        if (ReadDevice(object.key(), properties, found))
            devices.push_back(found);
    }
    return true;
}

void PlatformBluetooth::InquiryPause(unsigned milliseconds)
{
    GUtils::Sleep(milliseconds);
}

bool PlatformBluetooth::Probe()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    ManagedObjects objects;
    return bus.isConnected() && GetObjects(bus, objects);
}

bool PlatformBluetooth::GetDevice(const std::string& objectPath, PlatformBluetoothDevice& device)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    ManagedObjects objects;
    if (!bus.isConnected() || !GetObjects(bus, objects))
        return false;
    const auto object = objects.constFind(QString::fromStdString(objectPath));
    if (object == objects.cend())
        return false;
    const auto properties = object.value().constFind(QLatin1String(kDevice));
    return properties != object.value().cend() && ReadDevice(object.key(), properties.value(), device);
}

int PlatformBluetooth::ConnectSerialPort(const PlatformBluetoothDevice& device)
{
    // The stack's byte order: least significant byte first.
    bdaddr_t target{};
    for (size_t i = 0; i < 6; ++i)
        target.b[i] = device.address[5 - i];
    const int channel = FindSerialPortChannel(target);
    if (channel < 0)
        return -1;
    const int socket = ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (socket < 0)
    {
        GUtils::Trace(L"\nsocket function call failed with error " + std::to_wstring(errno) + L".", __FILE__,
                      "PlatformBluetooth::ConnectSerialPort", __LINE__);
        return -1;
    }
    sockaddr_rc address{};
    address.rc_family = AF_BLUETOOTH;
    address.rc_bdaddr = target;
    address.rc_channel = static_cast<std::uint8_t>(channel);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        GUtils::Trace(L"\nconnect call failed " + std::to_wstring(errno) + L"\n SOCKET ID:" +
                          std::to_wstring(socket),
                      __FILE__, "PlatformBluetooth::ConnectSerialPort", __LINE__);
        const int closed = ::close(socket);
        GUtils::Trace(L"\n CLOSING SOCKET:" + std::to_wstring(closed), __FILE__,
                      "PlatformBluetooth::ConnectSerialPort", __LINE__);
        return -1;
    }
    return socket;
}

PlatformBluetooth& PlatformBluetooth::Get()
{
    static PlatformBluetooth bluez;
    return sInstalled ? *sInstalled : bluez;
}

PlatformBluetooth* PlatformBluetooth::Install(PlatformBluetooth* stack)
{
    return std::exchange(sInstalled, stack);
}
