// A simulated Bluetooth stack: owns the name org.bluez on the bus at the
// given address and answers the object list and the discovery calls the
// search makes. Each call is logged ("<member> <path>") to the log file;
// "ready" is logged once the name is owned.
//
//   peer_bluez <fd, unused> <log file> <bus address> <scenario> [device ...]
//     adapter <path>|<address>|<name>[|<uuid>,...[|paired]] ...
//                                           one adapter, hci0, that knows
//                                           the devices (a device of another
//                                           adapter, hci1, is given with a
//                                           path under /org/bluez/hci1), with
//                                           the service classes they offer
//                                           and whether they are paired
//     noadapter                             the stack without an adapter
#include "PeerReady.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <cstdio>
#include <string>

typedef QMap<QString, QVariantMap> Interfaces;
typedef QMap<QDBusObjectPath, Interfaces> Objects;
Q_DECLARE_METATYPE(Objects)

namespace
{
FILE* gLog = nullptr;

void Log(const QString& line)
{
    std::fprintf(gLog, "%s\n", line.toStdString().c_str());
    std::fflush(gLog);
}

class Stack : public QDBusVirtualObject
{
public:
    Objects objects;

    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        Log(message.member() + QLatin1Char(' ') + message.path());
        QDBusMessage reply;
        if (message.member() == QLatin1String("GetManagedObjects"))
            reply = message.createReply(QVariant::fromValue(objects));
        else if (message.member() == QLatin1String("StartDiscovery") ||
                 message.member() == QLatin1String("StopDiscovery"))
            reply = message.createReply();
        else
            return false;
        return connection.send(reply);
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    gLog = std::fopen(argv[2], "a");
    if (!gLog)
        return 2;
    QCoreApplication application(argc, argv);
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<Objects>();
    Stack stack;
    const QString scenario = QString::fromLocal8Bit(argv[4]);
    if (scenario == QLatin1String("adapter"))
    {
        const QDBusObjectPath adapter(QStringLiteral("/org/bluez/hci0"));
        stack.objects[adapter][QStringLiteral("org.bluez.Adapter1")][QStringLiteral("Powered")] = true;
        for (int i = 5; i < argc; ++i)
        {
            const QStringList fields = QString::fromUtf8(argv[i]).split(QLatin1Char('|'));
            if (fields.size() < 3 || fields.size() > 5)
                return 2;
            const QString path = fields[0];
            QVariantMap& device = stack.objects[QDBusObjectPath(path)][QStringLiteral("org.bluez.Device1")];
            device[QStringLiteral("Address")] = fields[1];
            if (!fields[2].isEmpty())
                device[QStringLiteral("Name")] = fields[2];
            device[QStringLiteral("Adapter")] =
                QVariant::fromValue(QDBusObjectPath(path.left(path.indexOf(QLatin1String("/dev_")))));
            device[QStringLiteral("Paired")] = fields.size() > 4 && fields[4] == QLatin1String("paired");
            if (fields.size() > 3 && !fields[3].isEmpty())
                device[QStringLiteral("UUIDs")] = fields[3].split(QLatin1Char(','));
        }
    }
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[3]), QStringLiteral("stack"));
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(QStringLiteral("/"), &stack, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.bluez")))
        return 3;
    Log(QStringLiteral("ready"));
    SignalReady();
    return application.exec();
}
