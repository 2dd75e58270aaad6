#include "CWinDDE.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstring>

std::wstring CWinDDE::sErrorText;
std::vector<CWinDDE::SPointCountRequest> CWinDDE::sPointCountRequests;
std::vector<CWinDDE::SPointsRequest> CWinDDE::sPointsRequests;

namespace
{
// The live-readout sensors: the inputs shown live.
constexpr int kLiveSensors = 9;
// The main window's toolbars follow the document (its Save button among them).
constexpr int kMainWindowID = 7;
// An add-points record carries at most this many values.
constexpr std::uint32_t kPointsPerRecord = 100;
// How far past a column's end added points may start.
constexpr std::uint32_t kLongestGap = 1000000;
// The longest frame a conversation may send.
constexpr qint64 kLongestFrameBytes = 3 + CWinDDE::kLongestItem + 4 + qint64{CWinDDE::kLongestData};
// What a socket keeps of what its program sent and this side has not read:
// beyond it the program's writes wait in the system's buffers.
constexpr qint64 kReadBufferBytes = 4 * kLongestFrameBytes;
// The rows going out are written while fewer bytes than this wait unsent.
constexpr qint64 kSendingWindowBytes = 4 * qint64{8} * CWinDDE::kRowsPerStep;
// An answer's data length is 32 bits: the most rows one answer holds.
constexpr std::uint64_t kMostAnswerRows = 0xFFFFFFFFu / 8;

bool SameName(const std::wstring& a, const std::wstring& b)
{
    return GTextUtils::IsEqualIgnoringCase(a, b);
}

// Little-endian reading and writing of the packed records.
std::uint32_t ReadU32(const std::string& data, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[offset + static_cast<std::size_t>(i)]);
    return value;
}

std::int32_t ReadI32(const std::string& data, std::size_t offset)
{
    return static_cast<std::int32_t>(ReadU32(data, offset));
}

double ReadDouble(const std::string& data, std::size_t offset)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(data[offset + static_cast<std::size_t>(i)]);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutU16(std::string& data, std::size_t offset, std::uint16_t value)
{
    data[offset] = static_cast<char>(value & 0xFF);
    data[offset + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& data, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutDouble(std::string& data, std::size_t offset, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    for (std::size_t i = 0; i < 8; ++i)
        data[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void AppendU16(std::string& data, std::uint16_t value)
{
    data.push_back(static_cast<char>(value & 0xFF));
    data.push_back(static_cast<char>(value >> 8));
}

// A text field of the size in bytes: UTF-16 units, cut to leave the
// terminating zero (never inside a surrogate pair), zero-filled.
void PutText(std::string& data, std::size_t offset, std::size_t bytes, const std::wstring& text)
{
    std::u16string units = GTextUtils::ConvertWideToUTF16(text);
    const std::size_t room = bytes / 2 - 1;
    if (units.size() > room)
    {
        units.resize(room);
        if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back();
    }
    for (std::size_t i = 0; i < units.size(); ++i)
        PutU16(data, offset + 2 * i, static_cast<std::uint16_t>(units[i]));
}

// A text field of a record: its last unit is taken as zero whatever the
// sender put there, and the text ends at the first zero.
std::wstring ReadText(const std::string& data, std::size_t offset, std::size_t bytes)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes / 2; ++i)
    {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(data[offset + 2 * i]) |
                                                (static_cast<unsigned char>(data[offset + 2 * i + 1]) << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return GTextUtils::ConvertUTF16ToWide(units);
}

GApplicationBrain* Brain()
{
    return GetAppBrain();
}

GDataWorld* DataWorld()
{
    GApplicationBrain* brain = Brain();
    return brain ? brain->GetDataWorld() : nullptr;
}

GDocument* Document()
{
    GApplicationBrain* brain = Brain();
    return brain ? brain->GetDocument() : nullptr;
}

// What another program changed through the service is the user's work as
// much as an edit: Save is offered and quitting asks.
void MarkDocumentModified()
{
    if (GDocument* document = Document())
        document->SetModified(true);
    GMessenger::SendMessageToObject(kMainWindowID, Msg::kUpdateMainWindow, nullptr);
}

ZIVABrain* Controller()
{
    GApplicationBrain* brain = Brain();
    return brain ? brain->GetDUDBrainPtr() : nullptr;
}

CWinDDE::SAnswer Answer(std::uint16_t status)
{
    CWinDDE::SAnswer answer;
    answer.status = status;
    return answer;
}

CWinDDE::SAnswer DataAnswer(std::string data)
{
    CWinDDE::SAnswer answer;
    answer.status = CWinDDE::kData;
    answer.data = std::move(data);
    return answer;
}
} // namespace

CWinDDE::CWinDDE()
{
    sErrorText.clear();
    if (!QCoreApplication::instance())
    {
        sErrorText = L"DdeInitialize() failed";
        return;
    }
    mServer = std::make_unique<QLocalServer>();
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = GetServerPath();
    // Listening with access options puts the new socket in the place of any
    // file of that name, so a running program's service is asked first and
    // kept; a socket left by a program that ended without closing it answers
    // nobody and is replaced.
    bool listening = false;
    QLocalSocket probe;
    probe.connectToServer(path);
    if (!probe.waitForConnected(500))
    {
        QLocalServer::removeServer(path);
        listening = mServer->listen(path);
    }
    probe.abort();
    if (!listening)
    {
        mServer.reset();
        sErrorText = L"DdeNameService() failed";
        return;
    }
    QObject::connect(mServer.get(), &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
}

CWinDDE::~CWinDDE()
{
    for (auto& [socket, conversation] : mConversations)
    {
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    mConversations.clear();
    if (mServer)
        mServer->close();
    sPointCountRequests.clear();
    sPointsRequests.clear();
}

QString CWinDDE::GetServerPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("DunmarPro"));
}

bool CWinDDE::IsListening() const
{
    return mServer && mServer->isListening();
}

// --- The transport ---

void CWinDDE::OnNewConnection()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection())
    {
        SConversation conversation;
        conversation.id = mNextConversation++;
        mConversations[socket] = conversation;
        QObject::connect(socket, &QLocalSocket::disconnected, this, [this, socket] { OnDisconnected(socket); });
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        QObject::connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] { OnBytesWritten(socket); });
        socket->setReadBufferSize(kReadBufferBytes);
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CWinDDE::OnDisconnected(QLocalSocket* socket)
{
    auto it = mConversations.find(socket);
    if (it == mConversations.end())
        return;
    EndConversation(it->second.id);
    mConversations.erase(it);
    socket->deleteLater();
}

void CWinDDE::OnReadyRead(QLocalSocket* socket)
{
    Serve(socket);
}

void CWinDDE::OnBytesWritten(QLocalSocket* socket)
{
    auto it = mConversations.find(socket);
    if (it == mConversations.end())
        return;
    if (it->second.sending.Count() > 0 && !SendRows(socket, it->second))
        return;
    Serve(socket);
}

bool CWinDDE::IsHeldBack(const QLocalSocket* socket, const SConversation& conversation)
{
    return conversation.sending.Count() > 0 || socket->bytesToWrite() > kMostUnsentBytes;
}

void CWinDDE::Serve(QLocalSocket* socket)
{
    for (;;)
    {
        auto it = mConversations.find(socket);
        if (it == mConversations.end())
            return;
        SConversation& conversation = it->second;
        // A transaction that waits in an event loop of its own (a message
        // box) leaves what comes meanwhile to the reading it is part of;
        // a conversation held back leaves it with the socket, whose buffer
        // is bounded: the program's writes wait.
        if (conversation.reading || IsHeldBack(socket, conversation))
            return;
        // What waits here stays within one whole frame and what of the
        // next came with it.
        const qint64 room = kLongestFrameBytes - conversation.buffer.size();
        if (room > 0)
            conversation.buffer.append(socket->read(room));
        conversation.reading = true;
        const bool kept = ReadFrames(socket, conversation);
        auto again = mConversations.find(socket);
        if (again != mConversations.end())
            again->second.reading = false;
        if (!kept)
        {
            // The answers to the whole frames before the break still reach
            // the program (a poke it sent was carried out): the connection
            // closes once they are written. The break stays first of what
            // waits, so no later frame is read meanwhile. Handled as the
            // disconnection that follows.
            socket->disconnectFromServer();
            return;
        }
        if (again == mConversations.end() || socket->bytesAvailable() <= 0)
            return;
    }
}

bool CWinDDE::ReadFrames(QLocalSocket* socket, SConversation& conversation)
{
    QByteArray& buffer = conversation.buffer;
    if (conversation.topic.empty())
    {
        const qsizetype end = buffer.indexOf('\n');
        if (end < 0)
            return buffer.size() <= kLongestTopicLine;
        if (end > kLongestTopicLine)
            return false;
        const std::wstring topic = QString::fromUtf8(buffer.left(end)).trimmed().toStdWString();
        buffer.remove(0, end + 1);
        if (DdeCallback(kConnect, conversation.id, topic, std::wstring(), std::string()).status != kAck)
            return false;
        conversation.topic = topic;
    }
    const std::uintptr_t id = conversation.id;
    // A frame's transaction may end this conversation (a quit): the socket
    // and the conversation are looked up again after each.
    while (true)
    {
        auto it = mConversations.find(socket);
        if (it == mConversations.end() || IsHeldBack(socket, it->second))
            return true;
        QByteArray& pending = it->second.buffer;
        if (pending.size() < 3)
            return true;
        const auto kind = static_cast<std::uint8_t>(pending[0]);
        const std::uint16_t itemLength =
            static_cast<std::uint16_t>(static_cast<unsigned char>(pending[1]) |
                                       (static_cast<unsigned char>(pending[2]) << 8));
        if (kind < kRequest || kind > kAdviseStop || itemLength > kLongestItem)
            return false;
        const qsizetype header = 3 + itemLength + 4;
        if (pending.size() < header)
            return true;
        const std::string lengthBytes = pending.mid(3 + itemLength, 4).toStdString();
        const std::uint32_t dataLength = ReadU32(lengthBytes, 0);
        if (dataLength > kLongestData)
            return false;
        if (pending.size() < header + static_cast<qsizetype>(dataLength))
            return true;
        const std::wstring item = QString::fromUtf8(pending.mid(3, itemLength)).toStdWString();
        const std::string data = pending.mid(header, dataLength).toStdString();
        pending.remove(0, header + dataLength);
        const std::wstring topic = it->second.topic;

        SAnswer answer = DdeCallback(static_cast<Transaction>(kind), id, topic, item, data);
        it = mConversations.find(socket);
        if (it == mConversations.end())
            return true;
        if (kind == kAdviseStart && answer.status == kAck)
            it->second.watchesLiveReadouts = true;
        if (kind == kAdviseStop && SameName(topic, L"Excel") && SameName(item, L"LiveReadouts"))
            it->second.watchesLiveReadouts = false;
        // Set before the frame goes: its rows follow it before anything else.
        it->second.sending = answer.following;
        WriteFrame(socket, kAnswerFrame, answer.status, item, answer.data, 8 * answer.following.Count());
        // A new link gets its first data at once.
        if (kind == kAdviseStart)
            PostAdvise(L"Excel", L"LiveReadouts");
    }
}

void CWinDDE::WriteFrame(QLocalSocket* socket, std::uint8_t kind, std::uint16_t status, const std::wstring& item,
                         const std::string& data, std::uint64_t following)
{
    const QByteArray name = QString::fromStdWString(item).toUtf8().left(kLongestItem);
    std::string frame;
    frame.push_back(static_cast<char>(kind));
    AppendU16(frame, status);
    AppendU16(frame, static_cast<std::uint16_t>(name.size()));
    frame.append(name.constData(), static_cast<std::size_t>(name.size()));
    std::string length(4, '\0');
    PutU32(length, 0, static_cast<std::uint32_t>(data.size() + following));
    frame += length;
    frame += data;
    socket->write(frame.data(), static_cast<qint64>(frame.size()));
}

bool CWinDDE::SendRows(QLocalSocket* socket, SConversation& conversation)
{
    SFollowingRows& rows = conversation.sending;
    // A step, and another while the program keeps up: it never waits for
    // the next, and what waits unsent stays small.
    while (rows.Count() > 0 && socket->bytesToWrite() < kSendingWindowBytes)
    {
        const std::uint32_t last =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(rows.last, std::uint64_t{rows.next} + kRowsPerStep - 1));
        const std::string values = RowValues(rows.columnID, rows.next, last);
        socket->write(values.data(), static_cast<qint64>(values.size()));
        if (last == rows.last)
            rows = SFollowingRows();
        else
            rows.next = last + 1;
    }
    return rows.Count() == 0;
}

std::string CWinDDE::RowValues(std::int32_t columnID, std::uint32_t first, std::uint32_t last)
{
    GDataWorld* world = DataWorld();
    // Looked up at each step: the column may have gone or lost rows since
    // the answer began, and its rows are then missing numbers.
    GColumn* column = world ? world->GetColumn(columnID) : nullptr;
    const std::uint32_t cells = column ? column->GetNumCells() : 0;
    std::string data(8 * (static_cast<std::size_t>(last - first) + 1), '\0');
    for (std::uint32_t row = first; row <= last; ++row)
    {
        double value = std::nan("");
        // A text is no number, whatever value its cell keeps.
        if (row - 1 < cells && column->GetCellStore().GetKind(row - 1) != GCell::kText)
            value = column->GetValueAt(row - 1);
        PutDouble(data, 8 * static_cast<std::size_t>(row - first), value);
        if (row == last)
            break;
    }
    return data;
}

void CWinDDE::PostAdvise(const std::wstring& topic, const std::wstring& item)
{
    ++mAdvises;
    if (!SameName(topic, L"Excel") || !SameName(item, L"LiveReadouts"))
        return;
    bool watched = false;
    for (const auto& [socket, conversation] : mConversations)
        watched = watched || conversation.watchesLiveReadouts;
    if (!watched)
        return;
    // One table for all the links; a link without data gets nothing.
    const SAnswer table = DdeCallback(kAdviseRequest, 0, topic, item, std::string());
    if (table.status != kData)
        return;
    // Not into an answer going out, nor to a program that does not read
    // what it has: it gets a later table.
    for (const auto& [socket, conversation] : mConversations)
        if (conversation.watchesLiveReadouts && !IsHeldBack(socket, conversation))
            WriteFrame(socket, kAdviseFrame, kData, item, table.data);
}

void CWinDDE::EndConversation(std::uintptr_t conversation)
{
    std::erase_if(sPointCountRequests, [conversation](const SPointCountRequest& request)
                  { return request.conversation == conversation; });
    std::erase_if(sPointsRequests,
                  [conversation](const SPointsRequest& request) { return request.conversation == conversation; });
}

// --- The transactions ---

CWinDDE::SAnswer CWinDDE::DdeCallback(Transaction type, std::uintptr_t conversation, const std::wstring& topic,
                                      const std::wstring& item, const std::string& data)
{
    const bool excel = SameName(topic, L"Excel");
    const bool nonExcel = SameName(topic, L"NonExcel");
    const bool liveReadouts = excel && SameName(item, L"LiveReadouts");
    switch (type)
    {
    case kConnect:
        return Answer(excel || nonExcel ? kAck : kNotProcessed);
    case kAdviseStart:
        return Answer(liveReadouts ? kAck : kNotProcessed);
    case kAdviseStop:
        return Answer(liveReadouts ? kAck : kNotProcessed);
    case kAdviseRequest:
        return liveReadouts ? LiveReadouts() : Answer(kNoData);
    case kRequest:
        return nonExcel ? Request(conversation, item) : Answer(kNoData);
    case kPoke:
        return nonExcel ? Poke(conversation, item, data) : Answer(kNotProcessed);
    }
    return Answer(kNotProcessed);
}

CWinDDE::SAnswer CWinDDE::Request(std::uintptr_t conversation, const std::wstring& item)
{
    if (SameName(item, L"RequestNumColumns"))
    {
        GDataWorld* world = DataWorld();
        std::string data(4, '\0');
        PutU32(data, 0, world ? static_cast<std::uint32_t>(world->GetColumnIDs().size()) : 0u);
        return DataAnswer(std::move(data));
    }
    if (SameName(item, L"EnumerateColumns"))
        return EnumerateColumns();
    if (SameName(item, L"RequestNumPoints"))
        return RequestNumPoints(conversation);
    if (SameName(item, L"RequestPoints"))
        return RequestPoints(conversation);
    if (SameName(item, L"GetFileSettings"))
    {
        GDocument* document = Document();
        if (!document)
            return Answer(kNoData);
        std::string data(kFileSettingsRecordSize, '\0');
        data[0] = GDocument::UseRadians() ? 1 : 0;
        PutU32(data, 1, static_cast<std::uint32_t>(document->GetNumDerivativePoints()));
        PutU32(data, 5, static_cast<std::uint32_t>(document->GetNumSmoothingPoints()));
        return DataAnswer(std::move(data));
    }
    return Answer(kNoData);
}

CWinDDE::SAnswer CWinDDE::Poke(std::uintptr_t conversation, const std::wstring& item, const std::string& data)
{
    if (SameName(item, L"StartCollection"))
        return StartCollection(data);
    if (SameName(item, L"PokeNumPoints"))
    {
        if (data.size() == 4)
            sPointCountRequests.push_back({conversation, ReadI32(data, 0)});
        return Answer(kAck);
    }
    if (SameName(item, L"PokePoints"))
    {
        if (data.size() == kPointRangeRecordSize)
            sPointsRequests.push_back(
                {conversation, ReadI32(data, 0), ReadI32(data, 4), ReadI32(data, 8)});
        return Answer(kAck);
    }
    if (SameName(item, L"AddColumn"))
        return AddColumn(data);
    if (SameName(item, L"AddPoints"))
        return AddPoints(data);
    if (SameName(item, L"DeleteColumn"))
        return DeleteColumn(data);
    if (SameName(item, L"Quit"))
        return Quit();
    if (SameName(item, L"SetFileSettings"))
        return SetFileSettings(data);
    return Answer(kNotProcessed);
}

CWinDDE::SAnswer CWinDDE::EnumerateColumns()
{
    GDataWorld* world = DataWorld();
    if (!world)
        return DataAnswer(std::string());
    std::vector<ZIVASensor*> sensors;
    ZIVABrain* controller = Controller();
    if (controller)
        controller->GetSensorPtrVector(sensors, std::wstring(), 0);
    std::string data;
    for (const int id : world->GetColumnIDs())
    {
        // An ID that names no column any more is left out rather than
        // sent half empty.
        GColumn* column = world->GetColumn(id);
        if (!column)
            continue;
        std::string record(kColumnRecordSize, '\0');
        PutU32(record, 0, static_cast<std::uint32_t>(id));
        auto* dataSet = dynamic_cast<GDataSet*>(column->GetParent());
        PutText(record, 4, 64, dataSet ? dataSet->GetName() : std::wstring());
        PutText(record, 68, 64, column->GetName());
        PutText(record, 132, 16, column->GetShortName());
        PutText(record, 148, 32, column->GetUnits());
        auto sensor = std::find_if(sensors.begin(), sensors.end(), [id](ZIVASensor* candidate)
                                   { return candidate && candidate->GetPrimaryColumnID() == id; });
        if (sensor != sensors.end())
        {
            ZIVASource* source = controller->GetSourceByID((*sensor)->GetSourceID(), false);
            if (source)
            {
                PutText(record, 180, 64, source->GetSourceDescription(false));
                PutText(record, 308, 32, source->GetChannelLongName((*sensor)->GetChannelIndex()));
            }
            PutText(record, 244, 64, (*sensor)->GetIDName());
        }
        record[340] = column->IsComputedColumn() ? 1 : 0;
        data += record;
    }
    return DataAnswer(std::move(data));
}

CWinDDE::SAnswer CWinDDE::RequestNumPoints(std::uintptr_t conversation)
{
    auto it = std::find_if(sPointCountRequests.begin(), sPointCountRequests.end(),
                           [conversation](const SPointCountRequest& request)
                           { return request.conversation == conversation; });
    if (it == sPointCountRequests.end())
        return Answer(kNoData);
    const int columnID = it->columnID;
    sPointCountRequests.erase(it);
    GDataWorld* world = DataWorld();
    GColumn* column = world ? world->GetColumn(columnID) : nullptr;
    if (!column)
        return Answer(kNoData);
    std::string data(4, '\0');
    PutU32(data, 0, column->GetNumValidCells());
    return DataAnswer(std::move(data));
}

CWinDDE::SAnswer CWinDDE::RequestPoints(std::uintptr_t conversation)
{
    GDataWorld* world = DataWorld();
    while (true)
    {
        auto it = std::find_if(sPointsRequests.begin(), sPointsRequests.end(),
                               [conversation](const SPointsRequest& request)
                               { return request.conversation == conversation; });
        if (it == sPointsRequests.end())
            return Answer(kNoData);
        const SPointsRequest request = *it;
        sPointsRequests.erase(it);
        GColumn* column = world ? world->GetColumn(request.columnID) : nullptr;
        if (!column)
            continue;
        // The rows come unsigned: a first row of 0 means the first.
        std::uint32_t first = static_cast<std::uint32_t>(request.firstPoint);
        std::uint32_t last = static_cast<std::uint32_t>(request.lastPoint);
        if (first == 0)
            first = 1;
        last = std::min(last, column->GetNumValidCells());
        if (last < first)
            continue;
        last = static_cast<std::uint32_t>(std::min<std::uint64_t>(last, first + kMostAnswerRows - 1));
        // The first step now, the rest as the conversation takes it.
        const std::uint32_t now =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(last, std::uint64_t{first} + kRowsPerStep - 1));
        SAnswer answer = DataAnswer(RowValues(request.columnID, first, now));
        if (now < last)
            answer.following = SFollowingRows{request.columnID, now + 1, last};
        return answer;
    }
}

CWinDDE::SAnswer CWinDDE::StartCollection(const std::string& data)
{
    ZIVABrain* controller = Controller();
    if (!controller)
        return Answer(kNotProcessed);
    if (controller->IsCollecting())
        return Answer(kBusy);
    GMessenger::SendMessage(Msg::kClearAllData, nullptr);
    if (data.size() == kCollectionRecordSize)
        if (GCollectionRecord* record = controller->GetCollectionRecord(false))
        {
            record->SetDuration(ReadDouble(data, 0));
            record->SetDeltaT(ReadDouble(data, 8));
            record->SetSampleAtZero(data[16] != 0);
        }
    GMessenger::SendMessage(Msg::kStartCollection, nullptr);
    MarkDocumentModified();
    return Answer(kAck);
}

CWinDDE::SAnswer CWinDDE::AddColumn(const std::string& data)
{
    if (data.size() != kAddColumnRecordSize)
        return Answer(kAck);
    GDataWorld* world = DataWorld();
    if (!world)
        return Answer(kNotProcessed);
    const std::wstring dataSetName = ReadText(data, 0, 64);
    const std::wstring columnName = ReadText(data, 64, 64);
    const std::wstring shortName = ReadText(data, 128, 16);
    const std::wstring units = ReadText(data, 144, 32);
    const bool calculated = data[176] != 0;
    // Names from another program that no data object may carry are refused
    // before anything is made.
    for (const std::wstring* name : {&dataSetName, &columnName})
        if (name->empty() || GTextUtils::ContainsSeparator(*name))
            return Answer(kNotProcessed);
    // Another program may not fill the document with columns without bound.
    std::size_t columns = 0;
    for (int i = 0; i < world->GetChildCount(); ++i)
        if (const GStdObject* dataSet = world->GetChildPtrFromIndex(i))
            columns += static_cast<std::size_t>(dataSet->GetChildCount());
    if (columns >= kMostColumns)
        return Answer(kNotProcessed);
    GDataSet* dataSet = world->GetDataSet(dataSetName);
    if (!dataSet)
        dataSet = world->CreateDataSet(dataSetName);
    if (!dataSet)
        return Answer(kNotProcessed);
    GColumn* column = nullptr;
    if (calculated)
        column = dataSet->AddNewNamedColumn(columnName, shortName, units, ReadText(data, 177, 256));
    else
    {
        column = world->AddNewColumn(dataSet->GetName(), columnName);
        if (column)
        {
            column->SetUnits(units);
            column->SetShortName(shortName);
        }
    }
    if (!column)
        return Answer(kNotProcessed);
    std::vector<int> made{column->GetID()};
    GMessenger::SendMessage(Msg::kNewDataObjects, &made);
    MarkDocumentModified();
    return Answer(kAck);
}

CWinDDE::SAnswer CWinDDE::AddPoints(const std::string& data)
{
    if (data.size() != kAddPointsRecordSize)
        return Answer(kNotProcessed);
    GDataWorld* world = DataWorld();
    GColumn* column = world ? world->GetColumn(ReadI32(data, 0)) : nullptr;
    if (!column || column->IsComputedColumn())
        return Answer(kNotProcessed);
    std::uint32_t first = ReadU32(data, 4);
    std::uint32_t last = ReadU32(data, 8);
    if (first == 0)
        first = 1;
    // Computed without sign: last below first counts as too many rows.
    if (last - first + 1 > kPointsPerRecord || last < first)
        last = first + (kPointsPerRecord - 1);
    // The column grows to take the rows, but another program's numbers
    // must not make it grow without bound: rows that start far past its
    // end are refused.
    if (static_cast<std::uint64_t>(first) - 1 > std::uint64_t{column->GetNumCells()} + kLongestGap || last < first)
        return Answer(kNotProcessed);
    // Nor may a column grow past the rows a column holds, or the document
    // past the cells its columns hold together.
    const std::uint32_t rows = column->GetNumCells();
    if (last > rows && (last > GColumn::kMostRows || last - rows > GColumn::GetRoomForCells()))
        return Answer(kNotProcessed);
    for (std::uint32_t row = first, index = 0; row <= last && index < kPointsPerRecord; ++row, ++index)
        column->SetValue(row - 1, ReadDouble(data, 12 + 8 * static_cast<std::size_t>(index)));
    column->Broadcast(Msg::kColumnChanged, nullptr);
    MarkDocumentModified();
    return Answer(kAck);
}

CWinDDE::SAnswer CWinDDE::DeleteColumn(const std::string& data)
{
    if (data.size() != 4)
        return Answer(kNotProcessed);
    GDataWorld* world = DataWorld();
    GColumn* column = world ? world->GetColumn(ReadI32(data, 0)) : nullptr;
    if (!column)
        return Answer(kNotProcessed);
    std::vector<int> ids{column->GetID()};
    if (GStdObject* dataSet = column->GetParent(); dataSet && dataSet->GetChildCount() == 1)
        ids.push_back(dataSet->GetID());
    GMessenger::SendMessage(Msg::kDeleteDataObjects, &ids);
    MarkDocumentModified();
    return Answer(kAck);
}

CWinDDE::SAnswer CWinDDE::Quit()
{
    if (GDocument* document = Document())
        document->SetModified(false);
    CWinTarn* app = CWinTarn::GetApp();
    if (CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    return Answer(kAck);
}

CWinDDE::SAnswer CWinDDE::SetFileSettings(const std::string& data)
{
    if (data.size() != kFileSettingsRecordSize)
        return Answer(kNotProcessed);
    GDocument* document = Document();
    if (!document)
        return Answer(kNotProcessed);
    GDocument::SetUseRadians(data[0] != 0);
    document->SetNumDerivativePoints(ReadI32(data, 1));
    document->SetNumSmoothingPoints(ReadI32(data, 5));
    MarkDocumentModified();
    return Answer(kAck);
}

// --- The live readouts ---

CWinDDE::SAnswer CWinDDE::LiveReadouts()
{
    ZIVABrain* controller = Controller();
    GDataWorld* world = DataWorld();
    if (!controller || !world)
        return Answer(kNoData);
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, kLiveSensors, 0);
    std::vector<std::string> names;
    std::vector<double> values;
    for (ZIVASensor* sensor : sensors)
    {
        // A sensor whose column went between the list and the look-up is
        // left out; the table stays consistent with what it holds.
        GColumn* column = sensor ? world->GetColumn(sensor->GetPrimaryColumnID()) : nullptr;
        if (!column)
            continue;
        names.push_back(GTextUtils::ConvertWideToNarrow(column->GetName()));
        values.push_back(column->GetLatestValue());
    }
    std::string table = MakeLiveReadoutTable(names, values);
    return table.empty() ? Answer(kNoData) : DataAnswer(std::move(table));
}

std::string CWinDDE::MakeLiveReadoutTable(const std::vector<std::string>& names, const std::vector<double>& values)
{
    const std::size_t count = std::min(names.size(), values.size());
    if (count == 0)
        return std::string();
    // Each name is one length byte and at most 255 bytes; the string
    // record's size must fit its 16-bit field, so the table holds the
    // sensors whose names fit (the block grows with them).
    std::vector<std::string> kept;
    std::size_t stringSize = 0;
    std::size_t n = 0;
    for (; n < count; ++n)
    {
        std::string name = names[n].substr(0, 255);
        if (stringSize + name.size() + 1 + 1 > 0xFFFF || 8 * (n + 1) > 0xFFFF)
            break;
        stringSize += name.size() + 1;
        kept.push_back(std::move(name));
    }
    // An odd string record takes one space after the last name.
    if (stringSize % 2 == 1)
    {
        if (kept.back().size() == 255)
        {
            // The length byte cannot count one more: that name goes short
            // by one instead, which also evens the size.
            kept.back().pop_back();
            --stringSize;
        }
        else
        {
            kept.back().push_back(' ');
            ++stringSize;
        }
    }
    std::string table;
    table.reserve(8 + 4 + stringSize + 4 + 8 * n);
    AppendU16(table, 0x0010);
    AppendU16(table, 4);
    AppendU16(table, 2);
    AppendU16(table, static_cast<std::uint16_t>(n));
    AppendU16(table, 0x0002);
    AppendU16(table, static_cast<std::uint16_t>(stringSize));
    for (const std::string& name : kept)
    {
        table.push_back(static_cast<char>(name.size()));
        table += name;
    }
    AppendU16(table, 0x0001);
    AppendU16(table, static_cast<std::uint16_t>(8 * n));
    for (std::size_t i = 0; i < n; ++i)
    {
        std::string value(8, '\0');
        PutDouble(value, 0, values[i]);
        table += value;
    }
    return table;
}
