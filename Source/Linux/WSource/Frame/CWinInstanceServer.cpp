/*
 * Carries one-line requests between instances over a local socket. The first instance calls Listen
 * and SetHandler; a later one calls SendRequest, which connects, writes its line and hangs up
 * without a reply. On the listening side OnNewConnection wires up each socket and OnReadyRead
 * splits the input into lines, counts the known ones and runs their handlers.
 */
#include "CWinInstanceServer.h"

#include "PlatformInstanceLock.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace
{
// A request is one short line; anything longer is not one of ours.
constexpr qint64 kLongestRequest = 256;
} // namespace

CWinInstanceServer::CWinInstanceServer() = default;

CWinInstanceServer::~CWinInstanceServer()
{
    if (mServer)
        mServer->close();
}

QString CWinInstanceServer::GetServerPath()
{
    // Beside the instance lock: whoever holds it is the one that listens.
    return QString::fromStdString(PlatformInstanceLock::GetRuntimeFolder()) +
           QStringLiteral("dunmar-rozo-instance");
}

bool CWinInstanceServer::Listen()
{
    if (IsListening())
        return true;
    mServer = std::make_unique<QLocalServer>();
    // Takes effect only when set before listen().
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = GetServerPath();
    // A socket file left behind makes the first attempt fail; only then is it removed, and a
    // single retry decides.
    if (!mServer->listen(path))
    {
        QLocalServer::removeServer(path);
        if (!mServer->listen(path))
        {
            // Drops the failed server, so that a later Listen starts afresh.
            mServer.reset();
            return false;
        }
    }
    QObject::connect(mServer.get(), &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
    return true;
}

bool CWinInstanceServer::IsListening() const
{
    return mServer && mServer->isListening();
}

void CWinInstanceServer::SetHandler(const std::string& request, std::function<void()> handler)
{
    mHandlers[request] = std::move(handler);
}

int CWinInstanceServer::GetRequestCount(const std::string& request) const
{
    auto it = mCounts.find(request);
    return it == mCounts.end() ? 0 : it->second;
}

void CWinInstanceServer::OnNewConnection()
{
    // One signal may stand for several waiting connections, hence the loop.
    while (QLocalSocket* socket = mServer->nextPendingConnection())
    {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // Data that arrived before the connect above raises no further signal and would lie
        // unread.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CWinInstanceServer::OnReadyRead(QLocalSocket* socket)
{
    while (socket->canReadLine())
    {
        const std::string request = socket->readLine(kLongestRequest).trimmed().toStdString();
        auto it = mHandlers.find(request);
        if (it == mHandlers.end())
            continue;
        // Counted before the handler runs, so a handler that asks for the count finds its own
        // request included.
        ++mCounts[request];
        it->second();
    }
    // A peer that sends no line end within a request's length is dropped.
    if (socket->bytesAvailable() > kLongestRequest)
        socket->abort();
}

bool CWinInstanceServer::SendRequest(const std::string& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(GetServerPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(QByteArray::fromStdString(request + "\n"));
    // Confirms only that the bytes were written, not that a handler ran. The timeout holds for
    // each wait separately, so a call can take up to three times its length.
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    // The disconnect may already be complete, and then there is nothing to wait for.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}
