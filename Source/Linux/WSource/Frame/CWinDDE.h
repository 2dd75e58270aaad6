// The data service other programs of the same user reach: they read and
// write columns, start a collection, change three file settings, quit the
// program (topic "NonExcel") and watch the live readouts (topic "Excel",
// item "LiveReadouts"). It listens on a local socket named "DunmarPro" in
// the user's runtime folder, which only that user may connect to. Made by
// the application object at start-up and deleted at exit.
//
// A connection is a conversation. Its first line names the topic (case is
// ignored; another topic closes the connection). Then each transaction is
// one frame: a kind byte, a 16-bit item-name length and the item name
// (UTF-8), a 32-bit data length and the data. Every answer and every
// advise is a frame too: a kind byte, a 16-bit status, the item name as
// above, and the data as above. Integers are little-endian. README.md
// gives the records.
#pragma once

#include "GTextImportSource.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

class CWinDDE : public QObject
{
public:
    // What a conversation asks; the first four come as frame kinds.
    enum Transaction : std::uint8_t
    {
        kRequest = 1,
        kPoke = 2,
        kAdviseStart = 3,
        kAdviseStop = 4,
        kConnect = 16,
        kAdviseRequest = 17
    };
    // The kinds of the frames the service writes.
    static constexpr std::uint8_t kAnswerFrame = 0x80;
    static constexpr std::uint8_t kAdviseFrame = 0x81;
    // Statuses: an acknowledged poke or accepted link, a busy refusal,
    // nothing processed, data that follows, and no data.
    static constexpr std::uint16_t kAck = 0x8000;
    static constexpr std::uint16_t kBusy = 0x4000;
    static constexpr std::uint16_t kNotProcessed = 0;
    static constexpr std::uint16_t kData = 1;
    static constexpr std::uint16_t kNoData = 2;

    // The records' sizes.
    static constexpr std::size_t kColumnRecordSize = 341;
    static constexpr std::size_t kAddColumnRecordSize = 433;
    static constexpr std::size_t kAddPointsRecordSize = 812;
    static constexpr std::size_t kPointRangeRecordSize = 12;
    static constexpr std::size_t kCollectionRecordSize = 17;
    static constexpr std::size_t kFileSettingsRecordSize = 9;
    // The most a frame may carry: far more than any record, far less than
    // what could exhaust memory.
    static constexpr std::uint32_t kLongestData = 1u << 16;
    static constexpr std::uint16_t kLongestItem = 255;
    static constexpr int kLongestTopicLine = 64;
    // A conversation whose answers wait unsent past this many bytes (its
    // program does not read them) is not read further until they go.
    static constexpr qint64 kMostUnsentBytes = qint64{64} << 20;
    // Columns are added through the service while the document holds fewer
    // than this many, the most a text import makes.
    static constexpr std::size_t kMostColumns = GTextImportSource::kMostColumns;
    // A long RequestPoints answer goes out this many rows at a time, the
    // window answering between.
    static constexpr std::uint32_t kRowsPerStep = 65536;

    CWinDDE();
    ~CWinDDE() override;
    CWinDDE(const CWinDDE&) = delete;
    CWinDDE& operator=(const CWinDDE&) = delete;

    // The socket's path: the user's runtime folder and the service's name.
    static QString GetServerPath();
    bool IsListening() const;

    // Set by the service's start at the first step that fails; empty while
    // it runs. The application object traces it.
    static std::wstring sErrorText;

    // Requests of point counts and of points poked by a conversation and
    // answered by its next request.
    struct SPointCountRequest
    {
        std::uintptr_t conversation;
        std::int32_t columnID;
    };
    struct SPointsRequest
    {
        std::uintptr_t conversation;
        std::int32_t columnID;
        std::int32_t firstPoint;
        std::int32_t lastPoint;
    };
    static std::vector<SPointCountRequest> sPointCountRequests;
    static std::vector<SPointsRequest> sPointsRequests;

    // The rows of a column that follow an answer's data, read from the
    // column as its conversation takes them (NaN for a row gone since).
    struct SFollowingRows
    {
        std::int32_t columnID = 0;
        // 1-based, inclusive; none while next is above last.
        std::uint32_t next = 1;
        std::uint32_t last = 0;
        std::uint64_t Count() const { return next <= last ? std::uint64_t{last} - next + 1 : 0; }
    };
    // What a transaction gives back: the status and, with kData, the bytes,
    // then the following rows' values.
    struct SAnswer
    {
        std::uint16_t status = kNotProcessed;
        std::string data;
        SFollowingRows following;
    };
    // One transaction of a conversation on the topic, on the main thread.
    SAnswer DdeCallback(Transaction type, std::uintptr_t conversation, const std::wstring& topic,
                        const std::wstring& item, const std::string& data);

    // Sends the item's data to every conversation that watches it.
    void PostAdvise(const std::wstring& topic, const std::wstring& item);
    int GetAdviseCount() const { return mAdvises; }
    // A conversation that ended: its pending queries go with it.
    static void EndConversation(std::uintptr_t conversation);

    // The live-readout table of the names (8-bit) and latest values; empty
    // without any.
    static std::string MakeLiveReadoutTable(const std::vector<std::string>& names,
                                            const std::vector<double>& values);

private:
    struct SConversation
    {
        std::uintptr_t id = 0;
        // Empty until the first line named it.
        std::wstring topic;
        bool watchesLiveReadouts = false;
        // Its frames are being read and answered.
        bool reading = false;
        QByteArray buffer;
        // The rows of the answer going out, a step at a time.
        SFollowingRows sending;
    };

    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void OnDisconnected(QLocalSocket* socket);
    // The socket's unsent bytes went down: the answer going out goes on,
    // then the frames waiting are read.
    void OnBytesWritten(QLocalSocket* socket);
    // Reads and answers what the socket holds while the conversation may.
    void Serve(QLocalSocket* socket);
    // An answer goes out, or the program at the other end has not read
    // enough of the answers: its frames wait.
    static bool IsHeldBack(const QLocalSocket* socket, const SConversation& conversation);
    // False when the frames broke the protocol and the connection must go.
    bool ReadFrames(QLocalSocket* socket, SConversation& conversation);
    // The frame's data length counts the bytes of the following rows too,
    // which the conversation's sending then writes.
    static void WriteFrame(QLocalSocket* socket, std::uint8_t kind, std::uint16_t status,
                           const std::wstring& item, const std::string& data, std::uint64_t following = 0);
    // Writes a step of the rows going out; true when none are left.
    static bool SendRows(QLocalSocket* socket, SConversation& conversation);
    // The doubles of the rows, as a client reads them: NaN for a text and
    // for a row the column no longer has.
    static std::string RowValues(std::int32_t columnID, std::uint32_t first, std::uint32_t last);

    SAnswer Request(std::uintptr_t conversation, const std::wstring& item);
    SAnswer Poke(std::uintptr_t conversation, const std::wstring& item, const std::string& data);
    SAnswer LiveReadouts();
    SAnswer EnumerateColumns();
    SAnswer RequestNumPoints(std::uintptr_t conversation);
    SAnswer RequestPoints(std::uintptr_t conversation);
    SAnswer StartCollection(const std::string& data);
    SAnswer AddColumn(const std::string& data);
    SAnswer AddPoints(const std::string& data);
    SAnswer DeleteColumn(const std::string& data);
    SAnswer Quit();
    SAnswer SetFileSettings(const std::string& data);

    std::unique_ptr<QLocalServer> mServer;
    std::map<QLocalSocket*, SConversation> mConversations;
    std::uintptr_t mNextConversation = 1;
    int mAdvises = 0;
};
