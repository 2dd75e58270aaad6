// The first instance's local server: later instances of the same user send
// it one-line requests ("raise": restore, raise and activate the main
// frame) instead of searching for its window. The socket lies in the user's
// runtime folder and only that user may connect.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

class CWinInstanceServer : public QObject
{
public:
    CWinInstanceServer();
    ~CWinInstanceServer() override;

    // The socket's path: the user's runtime folder and the program's name.
    static QString GetServerPath();
    // Starts listening; a socket left behind by an instance that ended
    // without closing it is replaced (the caller holds the instance lock,
    // so no running instance owns it). False when it cannot listen.
    bool Listen();
    bool IsListening() const;

    // What a request runs; a request without a handler is ignored.
    void SetHandler(const std::string& request, std::function<void()> handler);
    // How many requests of each kind were run.
    int GetRequestCount(const std::string& request) const;

    // Sends the request to the running first instance and waits until it is
    // written. False when no instance listens.
    static bool SendRequest(const std::string& request, int timeoutMs = 2000);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> mServer;
    std::map<std::string, std::function<void()>> mHandlers;
    std::map<std::string, int> mCounts;
};
