// What another program of the user sends to the data service on its local
// socket (any bytes: a buggy or hostile client): the topic line, then
// frames of a kind, an item name and data, each answered by the service's
// handlers. The input is what the client writes on one connection. The
// answers are a reference parse of it: one answer frame for each whole
// frame before the first that breaks the protocol, in order, each naming
// its frame's item; the connection is closed exactly when the topic or a
// frame breaks the protocol. Inputs that ask the program to quit are left
// out (the answer would end the run).
#include "CWinDDE.h"
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GStdObject.h"
#include "ScopedIDCounter.h"
#include "TestBrains.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;
GDataWorld* sWorld;
CWinDDE* sService;
std::vector<int> sWorldChildren;

unsigned Byte(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// The item of each whole frame before the protocol breaks, as an answer
// names it; whether it breaks.
struct Expected
{
    std::vector<std::string> items;
    bool closed = false;
    bool quits = false;
};

std::string AsAnswered(const std::string& item)
{
    const QByteArray bytes = QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())).toUtf8();
    return bytes.left(CWinDDE::kLongestItem).toStdString();
}

Expected Parse(const std::string& input)
{
    Expected expected;
    const std::size_t end = input.find('\n');
    if (end == std::string::npos)
    {
        expected.closed = input.size() > static_cast<std::size_t>(CWinDDE::kLongestTopicLine);
        return expected;
    }
    if (end > static_cast<std::size_t>(CWinDDE::kLongestTopicLine))
    {
        expected.closed = true;
        return expected;
    }
    const QString topic = QString::fromUtf8(input.data(), static_cast<qsizetype>(end)).trimmed();
    if (topic.compare(QStringLiteral("NonExcel"), Qt::CaseInsensitive) != 0 &&
        topic.compare(QStringLiteral("Excel"), Qt::CaseInsensitive) != 0)
    {
        expected.closed = true;
        return expected;
    }
    std::size_t at = end + 1;
    while (input.size() - at >= 3)
    {
        const unsigned kind = Byte(input, at);
        const std::size_t itemLength = Byte(input, at + 1) | Byte(input, at + 2) << 8;
        if (kind < CWinDDE::kRequest || kind > CWinDDE::kAdviseStop || itemLength > CWinDDE::kLongestItem)
        {
            expected.closed = true;
            return expected;
        }
        if (input.size() - at < 3 + itemLength + 4)
            return expected;
        const std::size_t dataLength = Byte(input, at + 3 + itemLength) | Byte(input, at + 4 + itemLength) << 8 |
                                       Byte(input, at + 5 + itemLength) << 16 |
                                       static_cast<std::size_t>(Byte(input, at + 6 + itemLength)) << 24;
        if (dataLength > CWinDDE::kLongestData)
        {
            expected.closed = true;
            return expected;
        }
        if (input.size() - at < 3 + itemLength + 4 + dataLength)
            return expected;
        const std::string item = input.substr(at + 3, itemLength);
        expected.quits = expected.quits || QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()))
                                                   .compare(QStringLiteral("Quit"), Qt::CaseInsensitive) == 0;
        expected.items.push_back(AsAnswered(item));
        at += 3 + itemLength + 4 + dataLength;
    }
    return expected;
}

struct Frame
{
    unsigned kind;
    std::string item;
};

// The whole answer frames in the bytes.
std::vector<Frame> Frames(const std::string& bytes)
{
    std::vector<Frame> frames;
    for (std::size_t at = 0; bytes.size() - at >= 5;)
    {
        const std::size_t itemLength = Byte(bytes, at + 3) | Byte(bytes, at + 4) << 8;
        if (bytes.size() - at < 5 + itemLength + 4)
            break;
        const std::size_t dataLength = Byte(bytes, at + 5 + itemLength) | Byte(bytes, at + 6 + itemLength) << 8 |
                                       Byte(bytes, at + 7 + itemLength) << 16 |
                                       static_cast<std::size_t>(Byte(bytes, at + 8 + itemLength)) << 24;
        if (bytes.size() - at < 5 + itemLength + 4 + dataLength)
            break;
        frames.push_back({Byte(bytes, at), bytes.substr(at + 5, itemLength)});
        at += 5 + itemLength + 4 + dataLength;
    }
    return frames;
}

void DeleteMade()
{
    for (int id : sWorld->GetChildIDVector())
        if (std::find(sWorldChildren.begin(), sWorldChildren.end(), id) == sWorldChildren.end())
        {
            GStdObject* child = GStdObject::GetObjectPtrFromID(id);
            sWorld->RemoveChildByID(id);
            delete child;
        }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // The service's socket in a folder of the run.
    const std::string runtime = Fuzz::ScratchFolder() + "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    Fuzz::MakeMainFrame();
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kController));
    sWorld = sBrain->GetDataWorld();
    sWorldChildren = sWorld->GetChildIDVector();
    sService = new CWinDDE();
    FUZZ_CHECK(sService->IsListening(), "the service does not listen");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Expected expected = Parse(input);
    if (expected.quits)
        return 0;
    ScopedIDCounter::Set(5000);
    const std::string shown = "input: " + Fuzz::Show(input);

    QLocalSocket client;
    client.connectToServer(CWinDDE::GetServerPath());
    FUZZ_CHECK(client.waitForConnected(5000), "no connection\n" + shown);
    client.write(input.data(), static_cast<qint64>(input.size()));
    client.flush();
    std::string received;
    // The service answers as the event loop hands it the bytes: whole
    // answers, or the close, end the wait; a run of rounds without news
    // ends it too (a client whose frame is not yet whole gets nothing).
    QElapsedTimer clock;
    clock.start();
    std::size_t quietRounds = 0;
    while (clock.elapsed() < 5000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const QByteArray more = client.readAll();
        received.append(more.constData(), static_cast<std::size_t>(more.size()));
        const bool closed = client.state() == QLocalSocket::UnconnectedState;
        if (Frames(received).size() >= expected.items.size() && (closed || !expected.closed))
        {
            if (closed || ++quietRounds > 3)
                break;
        }
        else
            quietRounds = 0;
    }
    const std::vector<Frame> answers = Frames(received);
    FUZZ_CHECK(answers.size() == expected.items.size(),
               std::to_string(expected.items.size()) + " frames, " + std::to_string(answers.size()) + " answers\n" +
                   shown);
    for (std::size_t i = 0; i < answers.size(); ++i)
        FUZZ_CHECK(answers[i].kind == CWinDDE::kAnswerFrame && answers[i].item == expected.items[i],
                   "answer " + std::to_string(i) + " not its frame's\n" + shown);
    FUZZ_CHECK((client.state() == QLocalSocket::UnconnectedState) == expected.closed,
               std::string(expected.closed ? "a broken conversation left open" : "a conversation closed") + "\n" +
                   shown);

    client.abort();
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    DeleteMade();
    return 0;
}
