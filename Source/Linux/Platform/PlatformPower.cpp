#include "PlatformPower.h"

#include "GApplicationBrain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <QVariant>

#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace
{
const char* const kService = "org.freedesktop.login1";
const char* const kPath = "/org/freedesktop/login1";
const char* const kManager = "org.freedesktop.login1.Manager";
// A logind that does not answer must not hold the main thread up for long.
const int kCallTimeoutMs = 2000;

PlatformPower* sInstalled = nullptr;

// Asks logind for an inhibitor lock; the descriptor that holds it, or -1.
int Inhibit(const QString& what, const QString& why, const QString& mode)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return -1;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
    call << what << QString::fromStdWString(GApplicationBrain::GetApplicationName()) << why << mode;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    const auto descriptor = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    if (!descriptor.isValid())
        return -1;
    // The reply's copy closes with the reply; the lock lives on in ours.
    return ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
}

void Release(int& lock)
{
    if (lock >= 0)
        ::close(lock);
    lock = -1;
}
} // namespace

// Receives logind's PrepareForSleep signal on the main thread.
class PlatformPowerWatcher : public QObject
{
    Q_OBJECT

public:
    std::function<void(bool)> mHandler;
    bool mConnected = false;

public Q_SLOTS:
    void OnPrepareForSleep(bool suspending)
    {
        if (mHandler)
            mHandler(suspending);
    }
};

PlatformPower::PlatformPower() = default;

PlatformPower::~PlatformPower()
{
    Release(mBlockLock);
    Release(mDelayLock);
}

void PlatformPower::BlockSleep()
{
    if (mBlockLock < 0)
        mBlockLock =
            Inhibit(QStringLiteral("sleep:idle"), QStringLiteral("Devices are collecting or being set up"),
                    QStringLiteral("block"));
}

void PlatformPower::UnblockSleep()
{
    Release(mBlockLock);
}

void PlatformPower::TakeSleepDelay()
{
    if (mDelayLock < 0)
        mDelayLock =
            Inhibit(QStringLiteral("sleep"), QStringLiteral("Devices are stopped before the system sleeps"),
                    QStringLiteral("delay"));
}

void PlatformPower::ReleaseSleepDelay()
{
    Release(mDelayLock);
}

void PlatformPower::WatchSleep(std::function<void(bool suspending)> handler)
{
    if (!mWatcher)
        mWatcher = std::make_unique<PlatformPowerWatcher>();
    mWatcher->mHandler = std::move(handler);
    if (mWatcher->mConnected || !mWatcher->mHandler)
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    // Naming the service makes the bus deliver the signal only from the
    // name's owner, logind, whoever else sends one of that name.
    if (bus.isConnected())
        mWatcher->mConnected = bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"),
                                           mWatcher.get(), SLOT(OnPrepareForSleep(bool)));
}

PlatformPower& PlatformPower::Get()
{
    // Kept to the end of the process, which closes its locks: the bus
    // connection it listens on is gone by the time statics are destroyed.
    static PlatformPower* const logind = new PlatformPower;
    return sInstalled ? *sInstalled : *logind;
}

PlatformPower* PlatformPower::Install(PlatformPower* power)
{
    return std::exchange(sInstalled, power);
}

#include "PlatformPower.moc"
