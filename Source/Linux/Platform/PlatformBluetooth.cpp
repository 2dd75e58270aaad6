#include "PlatformBluetooth.h"

#include "GUtils.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cstdio>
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
        GUtils::Sleep(kInquiryPeriodMs);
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
        if (!ParseAddress(properties.value(QStringLiteral("Address")).toString(), found.address))
            continue;
        found.objectPath = object.key().toStdString();
        found.name = properties.value(QStringLiteral("Name")).toString().toStdString();
        devices.push_back(found);
    }
    return true;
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
