// The data service for other programs, driven over its real local socket:
// topics, the pending point queries of each conversation, the pokes that add
// and delete columns and points, start a collection, change the file
// settings and quit, the column records, the live-readout table, the wrong
// sizes, and the user who may connect.
#include "BrainFixture.h"

#include "CellsOfTheDocument.h"

#include "CWinDDE.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "ChildProcess.h"
#include "ControllerDouble.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GDynamicMenus.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "SCalibrationRecord.h"
#include "STextImportRequest.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <sys/socket.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Answer = CWinDDE::SAnswer;

// Runs the Qt event loop in slices of up to 10 ms until the condition holds or the time is over.
// The sockets move their data through events, so sleeping here instead would stall the
// conversation being waited for. The condition is evaluated many times, and once more at the end,
// so it must bear being called again after it has held.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Puts the lowest byte first whatever the machine's own order is: 300, which is 0x12C, becomes the
// bytes 2C 01 00 00.
std::string U32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Copies the bits into an integer and then shifts them out lowest byte first, so the result does
// not depend on the machine's byte order. 1.0 becomes six zero bytes, then F0 3F.
std::string Double(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

// The reverse of U32: it starts at the highest byte and shifts down to the lowest. The cast to
// unsigned char keeps a byte of 0x80 or more from being extended with sign bits, and at() throws
// when the record is too short instead of reading past it.
std::uint32_t ReadU32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
    return value;
}

// Same low-byte-first order as ReadU32: the bytes 2C 01 give 0x12C, or 300.
std::uint16_t ReadU16(const std::string& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                      (static_cast<unsigned char>(bytes.at(offset + 1)) << 8));
}

double ReadDouble(const std::string& bytes, std::size_t offset)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Splits the data of a points answer into its values. A rest shorter than 8 bytes is dropped
// without a sign, so tests that care about the length compare the number of values too.
std::vector<double> Doubles(const std::string& bytes)
{
    std::vector<double> values;
    for (std::size_t offset = 0; offset + 8 <= bytes.size(); offset += 8)
        values.push_back(ReadDouble(bytes, offset));
    return values;
}

// A UTF-16 text field of a record, up to its first zero.
std::wstring Text(const std::string& bytes, std::size_t offset, std::size_t size)
{
    std::u16string units;
    // The size is in bytes, two for each character: a field of 16 holds 8 units. A field without a
    // zero is read to its end and no further.
    for (std::size_t i = 0; i + 1 < size; i += 2)
    {
        const char16_t unit = ReadU16(bytes, offset + i);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return GTextUtils::ConvertUTF16ToWide(units);
}

// Writes no terminating zero of its own and relies on the record being filled with zeros
// beforehand. Text longer than the field is cut at its end: a 64-byte field takes at most 32
// units, and a text that fills it leaves no zero behind.
void PutText(std::string& record, std::size_t offset, std::size_t size, const std::wstring& text)
{
    const std::u16string units = GTextUtils::ConvertWideToUTF16(text);
    for (std::size_t i = 0; i < units.size() && 2 * i + 1 < size; ++i)
    {
        record[offset + 2 * i] = static_cast<char>(units[i] & 0xFF);
        record[offset + 2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
}

std::string AddColumnRecord(const std::wstring& dataSet, const std::wstring& column, const std::wstring& shortName,
                            const std::wstring& units, bool calculated, const std::wstring& equation = L"")
{
    // The fields lie without gaps: data set name at 0, column name at 64, short name at 128, units
    // at 144, the calculated flag in the single byte 176, and the equation from the odd offset 177
    // to 433. The tests cut or extend this length by one byte to make a wrong size.
    std::string record(433, '\0');
    PutText(record, 0, 64, dataSet);
    PutText(record, 64, 64, column);
    PutText(record, 128, 16, shortName);
    PutText(record, 144, 32, units);
    record[176] = calculated ? 1 : 0;
    PutText(record, 177, 256, equation);
    return record;
}

std::string AddPointsRecord(int columnID, std::uint32_t first, std::uint32_t last)
{
    // Three 4-byte numbers and 100 doubles make 812 bytes, however few rows the range names. The
    // value in slot i is 1000 + i, so a test can tell from a cell which slot was written to it.
    std::string record = U32(static_cast<std::uint32_t>(columnID)) + U32(first) + U32(last);
    for (int i = 0; i < 100; ++i)
        record += Double(1000 + i);
    return record;
}

// Another program's end of a conversation.
class Client
{
public:
    explicit Client(const std::string& topic)
    {
        // What comes is kept by the socket only until it is read, as a
        // program that reads its answers when it pleases would: the rest
        // waits at the service's end.
        mSocket.setReadBufferSize(64 * 1024);
        mSocket.connectToServer(CWinDDE::GetServerPath());
        // The line must be up before the topic is written. A failed connection is remembered in
        // mConnected and does not stop the constructor.
        mConnected = WaitFor([this] { return mSocket.state() == QLocalSocket::ConnectedState; });
        // The topic, ended by a newline, is the first thing sent. The frames follow it on the same
        // line.
        mSocket.write(QByteArray::fromStdString(topic + "\n"));
        mSocket.flush();
    }
    // Tells how the connection attempt ended, not whether the line is still up: a client with a
    // topic the service turns down may have been connected and then closed.
    bool IsConnected() const { return mConnected; }
    bool WaitUntilClosed()
    {
        return WaitFor([this] { return mSocket.state() == QLocalSocket::UnconnectedState; });
    }
    void Close()
    {
        // Waits for this end to be unconnected. The service notices the end through later events,
        // so a test that looks at what the service keeps must still wait for that.
        mSocket.disconnectFromServer();
        WaitUntilClosed();
    }

    // Sends one frame and does not wait.
    void Send(std::uint8_t kind, const std::string& item, const std::string& data)
    {
        Write(Frame(kind, item, data));
    }
    // A frame is the kind in one byte, the item's length in two, the item, the data's length in
    // four, and the data: a poke of "Quit" without data takes 1 + 2 + 4 + 4 = 11 bytes. No limit
    // is checked here, which lets tests build frames the service must turn down.
    static std::string Frame(std::uint8_t kind, const std::string& item, const std::string& data)
    {
        std::string frame(1, static_cast<char>(kind));
        frame.push_back(static_cast<char>(item.size() & 0xFF));
        frame.push_back(static_cast<char>(item.size() >> 8));
        return frame + item + U32(static_cast<std::uint32_t>(data.size())) + data;
    }
    // Sends the bytes in one write and does not wait.
    void Write(const std::string& bytes)
    {
        // The length is passed along because frames hold zero bytes, at which a plain C string
        // would end.
        mSocket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        mSocket.flush();
    }
    // Reads the answers that come until there are as many as asked (within
    // the time, a bound for a service that stopped only); the oldest first.
    std::vector<Answer> TakeAnswers(std::size_t count, int milliseconds = 120000)
    {
        // A closed line ends the wait as well, so the result may hold fewer answers than asked
        // for, and it may hold more when several came together. Callers check the size before they
        // index.
        WaitFor(
            [&]
            {
                // Reading comes before the look at the state, so answers that arrived just ahead
                // of the close are still taken.
                Read();
                return mAnswers.size() >= count || mSocket.state() != QLocalSocket::ConnectedState;
            },
            milliseconds);
        std::vector<Answer> taken;
        // The swap leaves the list empty, so the next call starts with answers not yet handed out.
        taken.swap(mAnswers);
        return taken;
    }
    // Sends one frame and waits for its answer.
    std::optional<Answer> Transact(std::uint8_t kind, const std::string& item, const std::string& data)
    {
        // Answers carry no number that ties them to a question; the oldest one is taken as the
        // reply. Call this when no answer to an earlier Send or Write is still due, or the wrong
        // one is returned.
        Send(kind, item, data);
        std::optional<Answer> answer;
        WaitFor(
            [&]
            {
                Read();
                if (!mAnswers.empty())
                {
                    answer = mAnswers.front();
                    mAnswers.erase(mAnswers.begin());
                }
                return answer.has_value() || mSocket.state() != QLocalSocket::ConnectedState;
            });
        // Empty when the line closed or the ten seconds passed without an answer. The tests for
        // broken frames count on this.
        return answer;
    }
    std::optional<Answer> Request(const std::string& item) { return Transact(CWinDDE::kRequest, item, ""); }
    std::uint16_t Poke(const std::string& item, const std::string& data)
    {
        const auto answer = Transact(CWinDDE::kPoke, item, data);
        // 0xFFFF reports that no answer came, so a test can compare the status directly without
        // first checking an optional.
        return answer ? answer->status : 0xFFFF;
    }
    // The most bytes the system holds on the line for a reader that does
    // not read: a stream socket takes writes while what waits is below its
    // send buffer, the last one at most half a buffer long. The service's
    // socket has the system's default buffer, as this one; 0 when unknown.
    std::uint64_t MostBytesOnTheLine() const
    {
        int bytes = 0;
        socklen_t size = sizeof bytes;
        if (::getsockopt(static_cast<int>(mSocket.socketDescriptor()), SOL_SOCKET, SO_SNDBUF, &bytes, &size) != 0 ||
            bytes <= 0)
            return 0;
        // One and a half buffers is the upper bound: with a buffer of 200,000 bytes, up to 200,000
        // may wait when the last write of up to 100,000 is let in, which makes 300,000.
        return 3 * static_cast<std::uint64_t>(bytes) / 2;
    }
    // The data pushed by advises so far.
    std::vector<std::string> Advises()
    {
        // Makes one pass through the events without waiting, so a push still under way may be
        // missed; tests wrap this in WaitFor when they expect one. The list grows over the whole
        // conversation and is not cleared, so tests compare its size or take its last entry.
        QCoreApplication::processEvents();
        Read();
        return mAdvises;
    }

private:
    // Collects whatever bytes have come and cuts complete frames off the front; a partial frame
    // stays in the buffer for the next call. An answer has its kind at 0, its status at 1, the
    // item's length at 3 and the item at 5, followed by the data's length and the data.
    void Read()
    {
        mBuffer += mSocket.readAll().toStdString();
        // Five bytes are needed before the item's length at offset 3 can be read at all.
        while (mBuffer.size() >= 5)
        {
            const std::size_t itemLength = ReadU16(mBuffer, 3);
            // The data's length follows the item, so it can be read only after the item and four
            // more bytes are there. For "LiveReadouts", 12 characters, it lies at 17 and the data
            // starts at 21.
            if (mBuffer.size() < 5 + itemLength + 4)
                return;
            const std::size_t dataLength = ReadU32(mBuffer, 5 + itemLength);
            const std::size_t total = 5 + itemLength + 4 + dataLength;
            if (mBuffer.size() < total)
                return;
            Answer answer;
            answer.status = ReadU16(mBuffer, 1);
            answer.data = mBuffer.substr(5 + itemLength + 4, dataLength);
            // Pushed data is kept apart from answers, because a push can arrive between a question
            // and its reply and must not be taken for that reply.
            if (static_cast<std::uint8_t>(mBuffer[0]) == CWinDDE::kAdviseFrame)
                mAdvises.push_back(answer.data);
            else
                mAnswers.push_back(answer);
            mBuffer.erase(0, total);
        }
    }

    QLocalSocket mSocket;
    bool mConnected = false;
    // Bytes received that do not yet make a complete frame.
    std::string mBuffer;
    // Answers read but not yet handed out, the oldest first.
    std::vector<Answer> mAnswers;
    std::vector<std::string> mAdvises;
};

// A device source whose channels have names.
class NamedChannelsSource : public TestDeviceSource
{
public:
    using TestDeviceSource::TestDeviceSource;
    // Gives each channel a name that can be told from the others: channel 2 is "CH 2", the text
    // the column record is checked for.
    std::wstring GetChannelLongName(int channel) override { return L"CH " + std::to_wstring(channel); }
};

// The brain with the controller double as object 4, and the service.
class DataService : public BrainFixture
{
protected:
    // Makes the controller double and keeps a pointer to it, through which the tests reach it
    // later. The pointer is mutable because the creating method is const, and the factory does not
    // delete what it made.
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new TestDUDBrain; }
        mutable TestDUDBrain* made = nullptr;
    };
    // The factory is handed to MakeBrain in the initializer list, so it must already be
    // constructed: mFactory has to stay declared before mBrain.
    DataService() : mBrain(MakeBrain(mFactory))
    {
        // Messages left over from building the brain are delivered first, so they do not run in
        // the middle of a test.
        GMessenger::DeliverAllPendingMessages();
        // The program's own service, when a test started one, gives up the name.
        CWinTarn::GetApp()->TakeDDE().reset();
        mService = std::make_unique<CWinDDE>();
    }
    ~DataService() override
    {
        // The service must go before the brain whose data it serves. Left to the member's own
        // destruction, it would outlive DeleteBrain, because members are destroyed after this
        // body.
        mService.reset();
        DeleteBrain();
    }
    // Valid only once MakeBrain has called the factory, which the constructor sees to.
    TestDUDBrain& Controller() { return *mFactory.made; }
    GDataWorld& World() { return *mBrain.GetDataWorld(); }

    // A data set of the name with numbered columns of the given rows.
    GDataSet* MakeDataSet(const std::wstring& name, const std::vector<std::vector<double>>& columns)
    {
        GDataSet* dataSet = World().CreateDataSet(name);
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            // Columns are named C1, C2 and so on, which lets equations refer to them. They are
            // added under the name the data set reports and not the one asked for, so they land in
            // this data set even if the two differ.
            GColumn* column = World().AddNewColumn(dataSet->GetName(), L"C" + std::to_wstring(c + 1));
            for (std::size_t row = 0; row < columns[c].size(); ++row)
                column->SetValue(static_cast<std::uint32_t>(row), columns[c][row]);
        }
        return dataSet;
    }
    // The index counts from 0. The result is null when the child at that place is not a column.
    GColumn* ColumnOf(GDataSet* dataSet, int index)
    {
        return dynamic_cast<GColumn*>(dataSet->GetChildPtrFromIndex(index));
    }

    // A sensor on the channel of the source that feeds the column and shows
    // its readout live.
    ZIVASensor* AddLiveSensor(int sourceID, int channel, GColumn* column, const std::wstring& idName)
    {
        // The sensor is tied to the column by the column's ID, not by its pointer.
        ZIVASensor* sensor = Controller().AddSensor(sourceID, channel, idName, {column->GetID()});
        SCalibrationRecord calibration;
        calibration.idName = L"V";
        calibration.equationType = 1;
        calibration.coefficients = {0.0, 1.0};
        // The live readout is switched on in two places, here in the sensor's calibration and
        // below on the column.
        calibration.liveReadouts = true;
        sensor->SetCurrentCalibration(calibration);
        column->SetShowLiveReadout(true);
        return sensor;
    }

    // Declared before mBrain because the brain is made with it.
    Factory mFactory;
    GApplicationBrain& mBrain;
    // A pointer, so that the constructor can free the service's name before this one asks for it,
    // and the destructor can end the service ahead of the brain.
    std::unique_ptr<CWinDDE> mService;
};

TEST_F(DataService, ListensAndAcceptsItsTwoTopicsInAnyCaseAndClosesOthers)
{
    // The error text is static and shared by all services, so it is checked here before the second
    // service further down fails and fills it.
    ASSERT_TRUE(mService->IsListening()) << GTextUtils::ConvertWideToNarrow(CWinDDE::sErrorText);
    EXPECT_TRUE(CWinDDE::sErrorText.empty());
    MakeDataSet(L"Run", {{1, 2}, {3, 4}});
    for (const char* topic : {"NonExcel", "nonexcel", "NONEXCEL"})
    {
        Client client(topic);
        ASSERT_TRUE(client.IsConnected());
        const auto answer = client.Request("RequestNumColumns");
        ASSERT_TRUE(answer) << topic;
        EXPECT_EQ(CWinDDE::kData, answer->status);
        // The expected count comes from the world and not from the two columns made above, so
        // columns that exist for other reasons do not break the test.
        EXPECT_EQ(U32(static_cast<std::uint32_t>(World().GetColumnIDs().size())), answer->data);
        // Item names are compared ignoring case too.
        EXPECT_EQ(answer->data, client.Request("requestnumcolumns")->data);
    }
    {
        Client excel("excel");
        const auto answer = excel.Request("RequestNumColumns");
        ASSERT_TRUE(answer) << "the Excel topic is accepted";
        EXPECT_EQ(CWinDDE::kNoData, answer->status) << "but has no requests";
        // A poke that the other topic would carry out is turned down here, so the topic decides
        // which items exist, not the item's name alone.
        EXPECT_EQ(CWinDDE::kNotProcessed, excel.Poke("Quit", ""));
    }
    Client other("System");
    // The connection itself may succeed, since the topic is sent only afterwards; the refusal
    // shows as a close.
    EXPECT_TRUE(other.WaitUntilClosed());
    // A second service cannot take the name of the first.
    CWinDDE second;
    // The first service is still alive here, and that is what makes the second one fail.
    EXPECT_FALSE(second.IsListening());
    EXPECT_EQ(L"DdeNameService() failed", CWinDDE::sErrorText);
}

TEST_F(DataService, PointQueriesAreAnsweredToTheConversationThatPokedThemInOrder)
{
    // Two columns of different lengths, 5 and 2 rows, so an answer shows by its size which column
    // it came from.
    GDataSet* run = MakeDataSet(L"Run", {{1, 2, 3, 4, 5}, {10, 20}});
    const int first = ColumnOf(run, 0)->GetID();
    const int second = ColumnOf(run, 1)->GetID();
    Client a("NonExcel");
    Client b("NonExcel");
    EXPECT_EQ(CWinDDE::kNoData, a.Request("RequestNumPoints")->status) << "nothing poked";
    EXPECT_EQ(CWinDDE::kAck, a.Poke("PokeNumPoints", U32(first)));
    EXPECT_EQ(CWinDDE::kNoData, b.Request("RequestNumPoints")->status) << "another conversation's query";
    EXPECT_EQ(U32(5), a.Request("RequestNumPoints")->data);
    EXPECT_EQ(CWinDDE::kNoData, a.Request("RequestNumPoints")->status) << "each query is answered once";
    // The poke of an unknown column is acknowledged all the same. That the column is missing comes
    // out only when the answer is asked for.
    EXPECT_EQ(CWinDDE::kAck, a.Poke("PokeNumPoints", U32(999999)));
    EXPECT_EQ(CWinDDE::kNoData, a.Request("RequestNumPoints")->status) << "no such column";

    // Rows count from 1 and both ends belong to the range, so 2 to 3 of the first column gives the
    // values 2 and 3. The six queries lead to four answers: 4 to 2 is empty and column 999999 does
    // not exist, so the fourth request skips both and answers 5 to 5.
    const struct
    {
        int column;
        std::uint32_t first, last;
    } ranges[] = {{first, 2, 3}, {second, 1, 2}, {first, 0, 1000}, {first, 4, 2}, {999999, 1, 1}, {first, 5, 5}};
    for (const auto& range : ranges)
        EXPECT_EQ(CWinDDE::kAck,
                  a.Poke("PokePoints", U32(static_cast<std::uint32_t>(range.column)) + U32(range.first) +
                                           U32(range.last)));
    // The queue belongs to the other conversation, even though the service keeps the queries of
    // all conversations in one static list.
    EXPECT_EQ(CWinDDE::kNoData, b.Request("RequestPoints")->status);
    EXPECT_EQ((std::vector<double>{2, 3}), Doubles(a.Request("RequestPoints")->data));
    EXPECT_EQ((std::vector<double>{10, 20}), Doubles(a.Request("RequestPoints")->data));
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5}), Doubles(a.Request("RequestPoints")->data))
        << "first 0 and last past the column: every row from 1";
    EXPECT_EQ((std::vector<double>{5}), Doubles(a.Request("RequestPoints")->data))
        << "an empty range and a missing column are passed over";
    // The four requests above have used up all six queries, the two skipped ones included.
    EXPECT_EQ(CWinDDE::kNoData, a.Request("RequestPoints")->status);

    // Wrong sizes queue nothing but are acknowledged.
    EXPECT_EQ(CWinDDE::kAck, a.Poke("PokeNumPoints", U32(first) + "x"));
    EXPECT_EQ(CWinDDE::kAck, a.Poke("PokePoints", U32(first)));
    EXPECT_TRUE(CWinDDE::sPointCountRequests.empty());
    EXPECT_TRUE(CWinDDE::sPointsRequests.empty());

    // A conversation that ends takes its queries with it.
    EXPECT_EQ(CWinDDE::kAck, b.Poke("PokeNumPoints", U32(first)));
    EXPECT_EQ(CWinDDE::kAck, b.Poke("PokePoints", U32(first) + U32(1) + U32(2)));
    // One entry is from the second conversation alone; the first one's queries were all used up
    // before.
    EXPECT_EQ(1u, CWinDDE::sPointCountRequests.size());
    b.Close();
    // The service learns of the close through the event loop, so the lists empty some time after
    // Close returns.
    EXPECT_TRUE(WaitFor([] { return CWinDDE::sPointCountRequests.empty() && CWinDDE::sPointsRequests.empty(); }));
}

TEST_F(DataService, AddPointsWritesAtMostAHundredRowsFromTheFirst)
{
    GDataSet* run = MakeDataSet(L"Run", {{1, 2, 3}});
    GColumn* column = ColumnOf(run, 0);
    const int id = column->GetID();
    Client client("NonExcel");
    // The first two numbers are sent, the last two are the rows that must change. 5 to 200 is cut
    // to the 100 values a record holds, ending at 104. 300 to 299 ends before it begins and takes
    // all 100 values, ending at 399. A first row of 0 counts as 1, so 0 to 2 writes two rows. 400
    // to 409 writes ten.
    const struct
    {
        std::uint32_t first, last;
        std::uint32_t from, to;
    } cases[] = {{5, 200, 5, 104}, {300, 299, 300, 399}, {0, 2, 1, 2}, {400, 409, 400, 409}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        EXPECT_EQ(CWinDDE::kAck, client.Poke("AddPoints", AddPointsRecord(id, c.first, c.last)));
        // Rows count from 1 in the protocol and from 0 in GetValueAt, hence the minus one. Slot 0
        // goes to the first row written, also when that row was sent as 0.
        for (std::uint32_t row = c.from; row <= c.to; ++row)
            ASSERT_EQ(1000.0 + (row - c.from), column->GetValueAt(row - 1)) << row;
        // Index c.to is the row just after the range. With 1 to 2 it is row 3, which would hold
        // 1002 if one value too many were written. A range that ends the column has no such row.
        if (c.to < column->GetNumCells())
        {
            EXPECT_NE(1000.0 + (c.to + 1 - c.from), column->GetValueAt(c.to)) << "the row after stays";
        }
    }
    EXPECT_EQ(3.0, column->GetValueAt(2)) << "row 3 was left alone";
    // The last row written sets the length: the gap between 104 and 300 counts as rows too.
    EXPECT_EQ(409u, column->GetNumCells());

    // Refused: wrong size, no column, a computed column, rows far past the end.
    GColumn* computed = mBrain.GetDataWorld()->GetDataSet(L"Run")->AddNewNamedColumn(L"Twice", L"T", L"", L"2*C1");
    ASSERT_NE(nullptr, computed);
    ASSERT_TRUE(computed->IsComputedColumn());
    // The first record is one byte short of 812. The last one begins at 4294967280 and, as its end
    // lies before its start, means 100 rows: in 32 bits its last row would wrap round to 83 and
    // look harmless, so the limit has to be tested without that overflow.
    const std::string refused[] = {AddPointsRecord(id, 1, 1).substr(0, 811), AddPointsRecord(999999, 1, 1),
                                   AddPointsRecord(computed->GetID(), 1, 1),
                                   AddPointsRecord(id, 4000000000u, 4000000010u),
                                   AddPointsRecord(id, 0xFFFFFFF0u, 3)};
    for (const std::string& record : refused)
        EXPECT_EQ(CWinDDE::kNotProcessed, client.Poke("AddPoints", record));
    EXPECT_EQ(409u, column->GetNumCells());
}

// Added points may grow a column to a run's most rows, not past them: 40
// frames each a million rows past the column's end stop at 10,000,000 rows.
TEST_F(DataService, AddPointsGrowsAColumnToTheRowsOfARunAndNoFurther)
{
    GDataSet* run = MakeDataSet(L"Run", {{1, 2, 3}});
    GColumn* column = ColumnOf(run, 0);
    const int id = column->GetID();
    Client client("NonExcel");
    int accepted = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
        // Each accepted frame leaves a million rows empty and writes 100, so the column grows by
        // 1,000,100.
        const std::uint32_t first = column->GetNumCells() + 1000001;
        if (client.Poke("AddPoints", AddPointsRecord(id, first, first + 99)) == CWinDDE::kAck)
            ++accepted;
        ASSERT_LE(column->GetNumCells(), GColumn::kMostRows) << frame;
    }
    // From 3 rows, nine frames lead to 9,000,903; a tenth would need 10,001,003 and is refused, as
    // are the remaining ones, which ask for the same rows.
    EXPECT_EQ(9, accepted);
    // The last rows of a run, and rows already there, are taken.
    EXPECT_EQ(CWinDDE::kAck, client.Poke("AddPoints", AddPointsRecord(id, GColumn::kMostRows - 99, 0)));
    EXPECT_EQ(GColumn::kMostRows, column->GetNumCells());
    EXPECT_EQ(1099.0, column->GetValueAt(GColumn::kMostRows - 1));
    // One row later, the same 100 values would end at 10,000,001, a single row too many, and the
    // whole record is refused.
    EXPECT_EQ(CWinDDE::kNotProcessed,
              client.Poke("AddPoints", AddPointsRecord(id, GColumn::kMostRows - 98, GColumn::kMostRows + 1)));
    // The column is full, but rows 1 to 100 exist already, so writing them needs no growth.
    EXPECT_EQ(CWinDDE::kAck, client.Poke("AddPoints", AddPointsRecord(id, 1, 100)));
    EXPECT_EQ(GColumn::kMostRows, column->GetNumCells());
    EXPECT_EQ(1000.0, column->GetValueAt(0));
}

// Nor may added points take the document past the cells its columns hold
// together: new rows are refused once they would, rows already there are
// still written.
TEST_F(DataService, AddPointsStopsAtTheCellsTheDocumentHolds)
{
    GDataSet* run = MakeDataSet(L"Run", {{1, 2, 3}});
    // Done after the first data set is made, so that its three cells are already counted when the
    // room is brought down to 150.
    FillCellsToWithin(*World().CreateDataSet(L"Held"), 150);
    GColumn* column = ColumnOf(run, 0);
    const int id = column->GetID();
    Client client("NonExcel");
    // Rows 4 to 103 are 100 new cells, which leaves room for 50.
    EXPECT_EQ(CWinDDE::kAck, client.Poke("AddPoints", AddPointsRecord(id, 4, 103)));
    EXPECT_EQ(103u, column->GetNumCells());
    // Another 100 new cells do not fit in the 50 left. The record is refused as a whole and not
    // written up to the limit, as the unchanged length shows.
    EXPECT_EQ(CWinDDE::kNotProcessed, client.Poke("AddPoints", AddPointsRecord(id, 104, 203)));
    EXPECT_EQ(103u, column->GetNumCells());
    EXPECT_EQ(50u, GColumn::GetRoomForCells());
    // Rows 54 to 103 exist and cost nothing; 104 to 153 are 50 new cells and use up the room
    // exactly.
    EXPECT_EQ(CWinDDE::kAck, client.Poke("AddPoints", AddPointsRecord(id, 54, 153)));
    EXPECT_EQ(153u, column->GetNumCells());
    EXPECT_EQ(0u, GColumn::GetRoomForCells());
}

// A program that asks without reading its answers is not read further once
// they pass 64 MB unsent (short answers), or while a long answer goes out a
// step at a time as it reads; it then gets every answer, whole and in order.
TEST_F(DataService, AProgramThatDoesNotReadIsNotReadUntilItDoes)
{
    struct Case
    {
        const char* name;
        std::uint32_t rows;
        int requests;
        // The most requests answered before the program reads.
        int mostAnswered;
    };
    // For short answers the bound is the number of one-step answers that fit into the unsent
    // limit, at 8 bytes a row, plus the one that crosses it. The long answer runs three rows past
    // eight full steps, so its last step is a partial one, and no second request may be taken
    // while it goes out.
    const Case cases[] = {
        {"short answers", CWinDDE::kRowsPerStep, 200,
         static_cast<int>(CWinDDE::kMostUnsentBytes / (8 * CWinDDE::kRowsPerStep)) + 1},
        {"a long answer", 8 * CWinDDE::kRowsPerStep + 3, 10, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<double> values(c.rows);
        // Each row has a different value, so a lost, doubled or misplaced step shows. Halves are
        // exact in a double, which allows comparing with plain equality.
        for (std::uint32_t row = 0; row < c.rows; ++row)
            values[row] = row * 0.5;
        GDataSet* run = MakeDataSet(L"Run", {values});
        const int id = ColumnOf(run, 0)->GetID();
        Client client("NonExcel");
        // All queries are poked and acknowledged first, since a poke waits for its answer and so
        // reads the line. After this the client only sends until TakeAnswers.
        for (int i = 0; i < c.requests; ++i)
            ASSERT_EQ(CWinDDE::kAck, client.Poke("PokePoints", U32(id) + U32(0) + U32(c.rows)));
        ASSERT_EQ(std::size_t(c.requests), CWinDDE::sPointsRequests.size());
        for (int i = 0; i < c.requests; ++i)
            client.Send(CWinDDE::kRequest, "RequestPoints", "");
        // The requests came together: a service that reads them all answers
        // them all at once.
        ASSERT_TRUE(WaitFor([&] { return CWinDDE::sPointsRequests.size() < std::size_t(c.requests); }));
        // The condition never holds, so this just runs events for 300 ms and gives the service the
        // time to answer more than it may.
        WaitFor([] { return false; }, 300);
        // The queries still queued are the requests not yet answered: for the long answer at least
        // 9 of 10 must remain.
        EXPECT_GE(CWinDDE::sPointsRequests.size(), std::size_t(c.requests - c.mostAnswered));

        // The client's first read since the requests were sent; from here on the service can go on
        // sending.
        const std::vector<Answer> answers = client.TakeAnswers(std::size_t(c.requests));
        ASSERT_EQ(std::size_t(c.requests), answers.size());
        for (const Answer& answer : answers)
        {
            ASSERT_EQ(CWinDDE::kData, answer.status);
            ASSERT_EQ(values, Doubles(answer.data));
        }
        EXPECT_TRUE(CWinDDE::sPointsRequests.empty());
        EXPECT_EQ(U32(static_cast<std::uint32_t>(World().GetColumnIDs().size())),
                  client.Request("RequestNumColumns")->data)
            << "the conversation goes on";
        client.Close();
        std::vector<int> ids{id, run->GetID()};
        GMessenger::SendMessage(109, &ids);
    }
}

// A text is no number for another program: a text cell answers NaN, whether
// an imported comma-separated file or a user put it there. A column that
// loses rows while its long answer goes out answers NaN for them, and the
// answer keeps its length. The service writes a long answer only a few steps
// ahead of what the program reads: the rows past what it may have written
// before the program reads are read from the column as it does.
TEST_F(DataService, RequestPointsAnswersNaNForATextAndForARowGone)
{
    TestFolder folder;
    STextImportRequest request;
    request.filePath = folder.Wide("values.csv");
    // The second column reads 2, abc, 0, x, so it mixes texts with numbers and has a real 0 that
    // must not be confused with a missing value.
    TestFolder::WriteBytes(folder.Path() / "values.csv", "Time,Label\n1,2\n2,abc\n3,0\n4,x\n");
    ASSERT_EQ(0, mBrain.Message(496, &request));
    const std::vector<int> ids = World().GetColumnIDs();
    ASSERT_EQ(2u, ids.size());
    GColumn* imported = World().GetColumn(ids[1]);
    ASSERT_EQ(4u, imported->GetNumCells());
    // Cell indexes count from 0, so this is row 2, the one with "abc".
    ASSERT_TRUE(imported->IsValidText(1));
    Client client("NonExcel");
    // Pokes one range and fetches it at once, so the queue holds nothing else and the answer
    // belongs to this range.
    const auto ask = [&](int id, std::uint32_t first, std::uint32_t last)
    {
        EXPECT_EQ(CWinDDE::kAck, client.Poke("PokePoints", U32(static_cast<std::uint32_t>(id)) + U32(first) +
                                                               U32(last)));
        return Doubles(client.Request("RequestPoints")->data);
    };
    std::vector<double> answer = ask(ids[1], 1, 4);
    ASSERT_EQ(4u, answer.size());
    EXPECT_EQ(2.0, answer[0]);
    EXPECT_TRUE(std::isnan(answer[1]));
    EXPECT_EQ(0.0, answer[2]) << "a 0 stays a 0";
    EXPECT_TRUE(std::isnan(answer[3]));

    // Index 2 is row 3, which answered 0 just before, so the change in the answer comes from the
    // typed text.
    imported->SetText(2, L"typed");
    answer = ask(ids[1], 3, 3);
    ASSERT_EQ(1u, answer.size());
    EXPECT_TRUE(std::isnan(answer[0]));

    // What the service may have written before the program reads beyond
    // what its socket keeps (64 kB): eight steps (more than the first, the
    // four it keeps unsent and the one that crossed them) and what the
    // system holds on the line. The rows past it cannot have been read from
    // the column before they are deleted, however late this test runs.
    const std::uint64_t line = client.MostBytesOnTheLine();
    // 0 means the buffer's size could not be found out, and then the number of rows below would
    // have no basis.
    ASSERT_GT(line, 0u);
    // Bytes, at 8 for each row: eight steps of eight bytes times the rows of a step, then what the
    // system holds, then what the client's own socket buffers without being read.
    const std::uint64_t written = 8 * (8 * std::uint64_t{CWinDDE::kRowsPerStep}) + line + 64 * 1024;
    // Turns the bytes into rows and rounds up to whole steps: bytes worth 10.4 steps keep 11.
    // These rows stay in the column, since they may already have been sent.
    const auto kept = static_cast<std::uint32_t>((written / 8 / CWinDDE::kRowsPerStep + 1) * CWinDDE::kRowsPerStep);
    // Two more steps that cannot have gone out yet; these are the rows that get deleted.
    const std::uint32_t rows = kept + 2 * CWinDDE::kRowsPerStep;
    GDataSet* run = MakeDataSet(L"Long", {std::vector<double>(rows, 7.0)});
    GColumn* column = ColumnOf(run, 0);
    EXPECT_EQ(CWinDDE::kAck, client.Poke("PokePoints", U32(column->GetID()) + U32(1) + U32(rows)));
    // Send and not Request, because Request would read the answer and let the service go on to the
    // end.
    client.Send(CWinDDE::kRequest, "RequestPoints", "");
    // The empty queue shows that the service has taken up the query and fixed the answer's length.
    // Deleting before that would just make a shorter answer.
    ASSERT_TRUE(WaitFor([] { return CWinDDE::sPointsRequests.empty(); }));
    // Indexes from 0 with the last one included, so exactly the first "kept" rows remain.
    column->DeleteRows(kept, rows - 1);
    ASSERT_EQ(kept, column->GetNumCells());
    const std::vector<Answer> answers = client.TakeAnswers(1);
    ASSERT_EQ(1u, answers.size());
    answer = Doubles(answers[0].data);
    // The frame's length went out ahead of its data, so the answer must still deliver that many
    // values. With fewer, the reader would take the next frame's bytes for the rest of this one.
    ASSERT_EQ(std::size_t{rows}, answer.size());
    for (std::uint32_t row = 0; row < kept; ++row)
        ASSERT_EQ(7.0, answer[row]) << row;
    for (std::uint32_t row = kept; row < rows; ++row)
        ASSERT_TRUE(std::isnan(answer[row])) << row;
    EXPECT_EQ(U32(static_cast<std::uint32_t>(World().GetColumnIDs().size())),
              client.Request("RequestNumColumns")->data)
        << "the frames after it read as frames";
}

TEST_F(DataService, AddColumnMakesTheDataSetItNamesAndRefusesNamesNoColumnMayHave)
{
    MakeDataSet(L"Run", {{1}});
    Client client("NonExcel");
    // The data set exists, so the column joins it; the units and short name come from their own
    // fields of the record.
    EXPECT_EQ(CWinDDE::kAck, client.Poke("AddColumn", AddColumnRecord(L"Run", L"Force", L"F", L"N", false)));
    GColumn* force = World().GetColumn(L"Run", L"Force");
    ASSERT_NE(nullptr, force);
    EXPECT_EQ(L"N", force->GetUnits());
    EXPECT_EQ(L"F", force->GetShortName());
    EXPECT_FALSE(force->IsComputedColumn());

    // Both the data set and the calculated column are new, and the equation refers to no column,
    // so it needs no data in the new set.
    EXPECT_EQ(CWinDDE::kAck,
              client.Poke("AddColumn", AddColumnRecord(L"Trial 2", L"Twice", L"T", L"m", true, L"2*3")));
    GDataSet* made = World().GetDataSet(L"Trial 2");
    ASSERT_NE(nullptr, made) << "the missing data set is made";
    GColumn* twice = World().GetColumn(L"Trial 2", L"Twice");
    ASSERT_NE(nullptr, twice);
    EXPECT_TRUE(twice->IsComputedColumn());

    const std::size_t columns = World().GetColumnIDs().size();
    const std::size_t dataSets = World().GetChildCount();
    // The third record names a data set that does not exist and a column name that is refused: the
    // column has to be judged before the set is made, or an empty set would stay behind. The last
    // one, 432 bytes long, is acknowledged although it adds nothing, so a program cannot learn
    // from kAck alone that the column exists.
    const struct
    {
        const char* name;
        std::string record;
        std::uint16_t status;
    } refused[] = {
        {"a double quote", AddColumnRecord(L"Run", L"Bad\"Name", L"B", L"", false), CWinDDE::kNotProcessed},
        {"an empty name", AddColumnRecord(L"Run", L"", L"B", L"", false), CWinDDE::kNotProcessed},
        {"a new data set with a bad column", AddColumnRecord(L"Trial 9", L"A\"B", L"", L"", true, L"1"),
         CWinDDE::kNotProcessed},
        {"a bad data set name", AddColumnRecord(L"Tr\"ial", L"Good", L"", L"", false), CWinDDE::kNotProcessed},
        {"a short record", AddColumnRecord(L"Run", L"Short", L"", L"", false).substr(0, 432), CWinDDE::kAck},
    };
    for (const auto& c : refused)
        EXPECT_EQ(c.status, client.Poke("AddColumn", c.record)) << c.name;
    EXPECT_EQ(columns, World().GetColumnIDs().size()) << "nothing was added";
    EXPECT_EQ(dataSets, World().GetChildCount());
}

TEST_F(DataService, AddColumnStopsAtTheDocumentsMostColumns)
{
    // The document one column short of the most: one more is made, the
    // next is refused, in a data set of its own or in a new one.
    GDataSet* full = World().CreateDataSet(L"Full");
    // Starts at 1 and so makes one column fewer than the limit, provided the world held none
    // before; the exact count at the end confirms that.
    for (std::size_t i = 1; i < CWinDDE::kMostColumns; ++i)
        ASSERT_NE(nullptr, World().AddNewColumn(full->GetName(), L"C" + std::to_wstring(i)));
    Client client("NonExcel");
    EXPECT_EQ(CWinDDE::kAck, client.Poke("AddColumn", AddColumnRecord(L"Full", L"Last", L"L", L"", false)));
    EXPECT_NE(nullptr, World().GetColumn(L"Full", L"Last"));
    // Tried with a data set that exists and with one that would have to be made, since the limit
    // counts the columns of the whole document and not those of one set.
    for (const std::wstring dataSet : {L"Full", L"Another"})
        EXPECT_EQ(CWinDDE::kNotProcessed,
                  client.Poke("AddColumn", AddColumnRecord(dataSet, L"Over", L"O", L"", false)));
    EXPECT_EQ(CWinDDE::kMostColumns, World().GetColumnIDs().size());
    EXPECT_EQ(nullptr, World().GetDataSet(L"Another")) << "no data set is made for a refused column";
}

// What another program changes through the service marks the document
// modified, as the user's own edits do: Save is offered and quitting asks.
// What it only reads, and what is refused, leaves it as it was.
TEST_F(DataService, EveryChangeThroughTheServiceMarksTheDocumentModified)
{
    GDataSet* run = MakeDataSet(L"Run", {{1, 2}, {3}});
    const int first = ColumnOf(run, 0)->GetID();
    const int second = ColumnOf(run, 1)->GetID();
    // Nine bytes: the radians flag, then the derivative and smoothing points as 4-byte numbers.
    const std::string settings = std::string(1, '\1') + U32(9) + U32(11);
    // The cases run in this order on one document, so later ones see what earlier ones did: points
    // go to the first column, which stays, while the second is deleted. A refusal and a read must
    // both leave the flag clear.
    const struct
    {
        const char* name;
        std::uint8_t kind;
        std::string item;
        std::string data;
        std::uint16_t status;
        bool modified;
    } cases[] = {
        {"a column added", CWinDDE::kPoke, "AddColumn", AddColumnRecord(L"Run", L"Force", L"F", L"N", false),
         CWinDDE::kAck, true},
        {"a calculated column added", CWinDDE::kPoke, "AddColumn",
         AddColumnRecord(L"Trial", L"Twice", L"T", L"", true, L"2*3"), CWinDDE::kAck, true},
        {"points added", CWinDDE::kPoke, "AddPoints", AddPointsRecord(first, 1, 3), CWinDDE::kAck, true},
        {"a column deleted", CWinDDE::kPoke, "DeleteColumn", U32(static_cast<std::uint32_t>(second)),
         CWinDDE::kAck, true},
        {"file settings", CWinDDE::kPoke, "SetFileSettings", settings, CWinDDE::kAck, true},
        {"a collection started", CWinDDE::kPoke, "StartCollection", "", CWinDDE::kAck, true},
        {"a refused column", CWinDDE::kPoke, "AddColumn", AddColumnRecord(L"Run", L"Bad\"Name", L"B", L"", false),
         CWinDDE::kNotProcessed, false},
        {"refused points", CWinDDE::kPoke, "AddPoints", AddPointsRecord(999999, 1, 3), CWinDDE::kNotProcessed,
         false},
        {"the columns asked for", CWinDDE::kRequest, "EnumerateColumns", "", CWinDDE::kData, false},
        {"their number asked for", CWinDDE::kRequest, "RequestNumColumns", "", CWinDDE::kData, false},
        {"the file settings asked for", CWinDDE::kRequest, "GetFileSettings", "", CWinDDE::kData, false},
    };
    Client client("NonExcel");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so the flag afterwards tells about this one frame and not
        // about an earlier change.
        mBrain.GetDocument()->SetModified(false);
        const auto answer = client.Transact(c.kind, c.item, c.data);
        ASSERT_TRUE(answer);
        EXPECT_EQ(c.status, answer->status);
        EXPECT_EQ(c.modified, mBrain.GetDocument()->IsModified());
        EXPECT_EQ(c.modified, GDynamicMenus::IsMenuItemEnabled(L"FSav")) << "File > Save";
    }
    // The angle setting is static and outlives the document, so it is put back for the tests that
    // follow.
    GDocument::SetUseRadians(false);
}

TEST_F(DataService, DeletingADataSetsLastColumnDeletesTheDataSet)
{
    GDataSet* run = MakeDataSet(L"Run", {{1}, {2}});
    GDataSet* single = MakeDataSet(L"Single", {{3}});
    // The IDs are noted now because the pointers must not be followed once the service has deleted
    // what they point to.
    const int runID = run->GetID();
    const int singleID = single->GetID();
    const int onlyColumn = ColumnOf(single, 0)->GetID();
    const int firstOfTwo = ColumnOf(run, 0)->GetID();
    Client client("NonExcel");
    EXPECT_EQ(CWinDDE::kNotProcessed, client.Poke("DeleteColumn", U32(999999)));
    // Five bytes where the ID takes four. The column must survive this, as it is deleted properly
    // further down.
    EXPECT_EQ(CWinDDE::kNotProcessed, client.Poke("DeleteColumn", U32(onlyColumn) + "x"));
    EXPECT_EQ(CWinDDE::kAck, client.Poke("DeleteColumn", U32(firstOfTwo)));
    EXPECT_EQ(nullptr, World().GetColumn(firstOfTwo));
    // The first column was one of two, so the set is still found under its ID; the single column's
    // set is not, once that column is gone.
    EXPECT_EQ(run, World().GetDataSet(runID)) << "its other column stays";
    EXPECT_EQ(CWinDDE::kAck, client.Poke("DeleteColumn", U32(onlyColumn)));
    EXPECT_EQ(nullptr, World().GetColumn(onlyColumn));
    EXPECT_EQ(nullptr, World().GetDataSet(singleID));
}

TEST_F(DataService, StartCollectionIsRefusedWhileCollectingAndTakesTheRecordBeforeStarting)
{
    Client client("NonExcel");
    GCollectionRecord* record = Controller().GetCollectionRecord(true);
    ASSERT_NE(nullptr, record);
    // Kept to show that a refused start leaves the record as it was.
    const double duration = record->GetDuration();

    // The double reports a collection as running, without one having been started.
    Controller().mCollecting = true;
    Controller().mMessages.clear();
    // The settings take 17 bytes: duration, time between samples, and one byte for the sample at
    // time zero.
    std::string settings = Double(30) + Double(0.5) + std::string(1, '\1');
    EXPECT_EQ(CWinDDE::kBusy, client.Poke("StartCollection", settings));
    EXPECT_EQ(duration, record->GetDuration());
    // The double lists the messages it received. This one must be absent after a refusal and
    // appear exactly once after each start below.
    EXPECT_EQ(0, std::count(Controller().mMessages.begin(), Controller().mMessages.end(), 269))
        << "nothing changed";

    Controller().mCollecting = false;
    // Both values of the flag are sent, so the second round shows that the zero byte is stored too
    // and the flag is not merely switched on.
    for (const bool sampleAtZero : {true, false})
    {
        settings = Double(30) + Double(0.5) + std::string(1, sampleAtZero ? '\1' : '\0');
        EXPECT_EQ(CWinDDE::kAck, client.Poke("StartCollection", settings));
        EXPECT_EQ(30.0, record->GetDuration());
        EXPECT_EQ(0.5, record->GetDeltaT());
        EXPECT_EQ(sampleAtZero, record->GetSampleAtZero());
        EXPECT_EQ(1, std::count(Controller().mMessages.begin(), Controller().mMessages.end(), 269));
        // Emptied after each round, or the next count would include this start.
        Controller().mMessages.clear();
    }
    // Another size starts with the settings as they are.
    EXPECT_EQ(CWinDDE::kAck, client.Poke("StartCollection", Double(99)));
    EXPECT_EQ(30.0, record->GetDuration());
    EXPECT_EQ(1, std::count(Controller().mMessages.begin(), Controller().mMessages.end(), 269));
}

TEST_F(DataService, FileSettingsAreReadAndSetWithinTheirLimits)
{
    GDocument& document = *mBrain.GetDocument();
    Client client("NonExcel");
    // The last two numbers are what must be stored. Derivative points below 3 become 3, so 1 and
    // -5 both do; smoothing points above 97 become 97. The first case lies within the limits and
    // stays as sent.
    const struct
    {
        bool radians;
        std::int32_t derivative, smoothing;
        std::int32_t storedDerivative, storedSmoothing;
    } cases[] = {{true, 9, 11, 9, 11}, {false, 1, 200, 3, 97}, {true, -5, 97, 3, 97}};
    for (const auto& c : cases)
    {
        // A negative number travels as its unsigned bit pattern, -5 as 0xFFFFFFFB, and must be
        // read back as signed; taken as unsigned it would be far above 3.
        const std::string record = std::string(1, c.radians ? '\1' : '\0') +
                                   U32(static_cast<std::uint32_t>(c.derivative)) +
                                   U32(static_cast<std::uint32_t>(c.smoothing));
        EXPECT_EQ(CWinDDE::kAck, client.Poke("SetFileSettings", record));
        EXPECT_EQ(c.radians, GDocument::UseRadians());
        EXPECT_EQ(c.storedDerivative, document.GetNumDerivativePoints());
        EXPECT_EQ(c.storedSmoothing, document.GetNumSmoothingPoints());
        // The settings read back are the stored ones in the same nine-byte layout, so a program
        // can see what its values were limited to.
        const auto read = client.Request("GetFileSettings");
        ASSERT_TRUE(read);
        EXPECT_EQ(std::string(1, c.radians ? '\1' : '\0') + U32(static_cast<std::uint32_t>(c.storedDerivative)) +
                      U32(static_cast<std::uint32_t>(c.storedSmoothing)),
                  read->data);
    }
    // One byte short and one byte long; unlike AddColumn, this item reports a wrong size as not
    // processed.
    EXPECT_EQ(CWinDDE::kNotProcessed, client.Poke("SetFileSettings", std::string(8, '\0')));
    EXPECT_EQ(CWinDDE::kNotProcessed, client.Poke("SetFileSettings", std::string(10, '\0')));
    // Still the 3 of the last accepted case, not a zero from the refused records.
    EXPECT_EQ(3, document.GetNumDerivativePoints());
    GDocument::SetUseRadians(false);
}

TEST_F(DataService, QuitClearsTheModifiedFlagAndClosesTheWindowWithoutASaveQuestion)
{
    // The window's close is caught here: the test program goes on.
    struct CloseCatcher : QObject
    {
        // Counts the close and returns true, so the event does not reach the window. Ignoring it
        // also tells the sender that the window stays open. Other events pass through untouched.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            ++closes;
            event->ignore();
            return true;
        }
        int closes = 0;
    } catcher;
    mFrame->installEventFilter(&catcher);
    // Set first, so that finding it clear later is the work of the poke.
    mBrain.GetDocument()->SetModified(true);
    Client client("NonExcel");
    EXPECT_EQ(CWinDDE::kAck, client.Poke("Quit", ""));
    EXPECT_FALSE(mBrain.GetDocument()->IsModified());
    // The close may come after the acknowledgement, so it is waited for, while the flag is already
    // checked above.
    EXPECT_TRUE(WaitFor([&] { return catcher.closes == 1; }));
    // The catcher is a local object, so it is taken off the window before it goes away.
    mFrame->removeEventFilter(&catcher);
}

TEST_F(DataService, EnumerateColumnsDescribesEachColumnAndItsSensor)
{
    Client client("NonExcel");
    const auto none = client.Request("EnumerateColumns");
    ASSERT_TRUE(none);
    const std::size_t before = World().GetColumnIDs().size();
    // A column's record is 341 bytes: the ID at 0, data set name at 4, column name at 68, short
    // name at 132, units at 148, source at 180, sensor at 244, channel at 308 and the calculated
    // flag at 340. Columns that existed before the test are counted too.
    EXPECT_EQ(341 * before, none->data.size());

    GDataSet* run = MakeDataSet(L"A data set whose name is longer than thirty-one characters", {{1}, {2}});
    GColumn* sensed = ColumnOf(run, 0);
    sensed->SetUnits(L"°C");
    sensed->SetShortName(L"Temp");
    GSourceServer* server = mBrain.GetSourceServer();
    auto* source = new NamedChannelsSource(38, server);
    // The source is made known to the server and to the controller, and the sensor then refers to
    // it by its ID.
    server->AddSource(source);
    Controller().AddSource(source);
    // Only the first column gets a sensor; the second and the calculated one show what the record
    // holds without one.
    Controller().AddSensor(source->GetID(), 2, L"Temperature", {sensed->GetID()});
    GColumn* computed = run->AddNewNamedColumn(L"Twice", L"T", L"", L"2*C1");
    ASSERT_NE(nullptr, computed);

    const auto answer = client.Request("EnumerateColumns");
    ASSERT_TRUE(answer);
    const std::vector<int> ids = World().GetColumnIDs();
    ASSERT_EQ(341 * ids.size(), answer->data.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const std::string record = answer->data.substr(341 * i, 341);
        // The records come in the order of GetColumnIDs, so record i starts at 341 times i and
        // belongs to ids[i].
        EXPECT_EQ(static_cast<std::uint32_t>(ids[i]), ReadU32(record, 0));
        GColumn* column = World().GetColumn(ids[i]);
        EXPECT_EQ(column->GetName(), Text(record, 68, 64));
        EXPECT_EQ(column == computed ? 1 : 0, record[340]);
        if (column == sensed)
        {
            // The field's 64 bytes hold 32 units, of which the last stays zero: the name is cut to
            // 31 characters, and that zero lies at bytes 62 and 63 of the field.
            EXPECT_EQ(L"A data set whose name is longer", Text(record, 4, 64)) << "31 characters";
            EXPECT_EQ(0, ReadU16(record, 4 + 62)) << "the terminating zero";
            EXPECT_EQ(L"Temp", Text(record, 132, 16));
            EXPECT_EQ(L"°C", Text(record, 148, 32));
            // The description is cut to 31 characters as well, so the expected text is shortened
            // in the same way.
            EXPECT_EQ(source->GetSourceDescription(false).substr(0, 31), Text(record, 180, 64));
            EXPECT_FALSE(Text(record, 180, 64).empty());
            EXPECT_EQ(L"Temperature", Text(record, 244, 64));
            EXPECT_EQ(L"CH 2", Text(record, 308, 32));
        }
        else
            for (const std::size_t offset : {180u, 244u, 308u})
                EXPECT_EQ(L"", Text(record, offset, 32)) << "no sensor";
    }
}

TEST_F(DataService, WrongSizesAndUnknownItemsAnswerAsEachItemSays)
{
    GDataSet* run = MakeDataSet(L"Run", {{1}});
    const int id = ColumnOf(run, 0)->GetID();
    Client client("NonExcel");
    // The right sizes are 4, 12, 433, 812, 4 and 9 bytes. The first three items acknowledge a
    // wrong size, the next three do not process it. The last entry pokes a name that exists only
    // as a request, which counts as unknown.
    const struct
    {
        const char* item;
        std::string data;
        std::uint16_t status;
    } cases[] = {
        {"PokeNumPoints", "abc", CWinDDE::kAck},
        {"PokePoints", std::string(13, '\0'), CWinDDE::kAck},
        {"AddColumn", std::string(434, '\0'), CWinDDE::kAck},
        {"AddPoints", std::string(813, '\0'), CWinDDE::kNotProcessed},
        {"DeleteColumn", U32(id) + U32(id), CWinDDE::kNotProcessed},
        {"SetFileSettings", std::string(1, '\0'), CWinDDE::kNotProcessed},
        {"NoSuchItem", "", CWinDDE::kNotProcessed},
        {"RequestPoints", "", CWinDDE::kNotProcessed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.status, client.Poke(c.item, c.data)) << c.item;
    EXPECT_EQ(CWinDDE::kNoData, client.Request("NoSuchItem")->status);
    // An item that can only be poked has no data, and asking for it starts nothing.
    EXPECT_EQ(CWinDDE::kNoData, client.Request("StartCollection")->status);
    EXPECT_NE(nullptr, World().GetColumn(id));

    // A frame that breaks the protocol ends the conversation, not the program.
    EXPECT_FALSE(client.Transact(9, "RequestNumColumns", ""));
    EXPECT_TRUE(client.WaitUntilClosed());
    Client huge("NonExcel");
    // One byte more than the longest data allowed, so this tests the limit itself.
    EXPECT_FALSE(huge.Transact(CWinDDE::kPoke, "AddPoints", std::string(CWinDDE::kLongestData + 1, '\0')));
    EXPECT_TRUE(huge.WaitUntilClosed());
    Client next("NonExcel");
    EXPECT_TRUE(next.Request("RequestNumColumns")) << "the service goes on";
}

// Frames that came whole before the one that breaks the protocol are
// carried out and answered, in order, before the conversation closes: the
// program learns what was done.
TEST_F(DataService, TheFramesBeforeABreakAreAnsweredThenTheConversationCloses)
{
    // Each entry is placed between good frames, so the test sees both what came before the break
    // and what came after it.
    const struct
    {
        const char* name;
        std::string breaking;
    } cases[] = {
        {"unknown kind", Client::Frame(9, "RequestNumColumns", "")},
        {"item name too long", Client::Frame(CWinDDE::kRequest, std::string(CWinDDE::kLongestItem + 1, 'x'), "")},
        {"data too long", std::string("\x02\x03\x00Foo") + U32(CWinDDE::kLongestData + 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GDataSet* run = MakeDataSet(L"Run", {{1}, {2}});
        const int column = ColumnOf(run, 0)->GetID();
        // Counted before the frames go out: the first request must report the number from before
        // the deletion that follows it.
        const std::size_t columns = World().GetColumnIDs().size();
        Client client("NonExcel");
        ASSERT_TRUE(client.IsConnected());
        // All four frames leave in one write, so the service can receive the break together with
        // the good frames and must not throw those away with it.
        client.Write(Client::Frame(CWinDDE::kRequest, "RequestNumColumns", "") +
                     Client::Frame(CWinDDE::kPoke, "DeleteColumn", U32(column)) + c.breaking +
                     Client::Frame(CWinDDE::kRequest, "RequestNumColumns", ""));
        // Three answers are asked for though two are due. The wait therefore lasts until the line
        // closes, and an answer to the last request would be caught.
        const std::vector<Answer> answers = client.TakeAnswers(3, 10000);
        ASSERT_EQ(2u, answers.size()) << "nothing after the break is read";
        EXPECT_EQ(CWinDDE::kData, answers[0].status);
        EXPECT_EQ(U32(static_cast<std::uint32_t>(columns)), answers[0].data);
        EXPECT_EQ(CWinDDE::kAck, answers[1].status);
        EXPECT_EQ(nullptr, World().GetColumn(column));
        EXPECT_TRUE(client.WaitUntilClosed());
    }
}

TEST_F(DataService, TheLiveReadoutTableHoldsEveryLiveSensorAndAdvisesReachTheirLinks)
{
    Client excel("Excel");
    // The link is acknowledged although there is nothing to show yet; no data is pushed for an
    // empty table.
    const auto link = excel.Transact(CWinDDE::kAdviseStart, "LiveReadouts", "");
    ASSERT_TRUE(link);
    EXPECT_EQ(CWinDDE::kAck, link->status);
    // A link can be made to an item of the topic only, not to any name.
    EXPECT_EQ(CWinDDE::kNotProcessed, excel.Transact(CWinDDE::kAdviseStart, "Other", "")->status);
    EXPECT_TRUE(excel.Advises().empty()) << "no live sensor: no data";

    GDataSet* latest = MakeDataSet(L"Latest", {{}, {}, {}});
    // The data set is marked as the latest and also given to the controller double, which stands
    // in for the real controller's own record of it.
    latest->SetLatest(true);
    Controller().mLatestDataSet = latest;
    // Lengths of 3, 4 and 5 make an odd total with their length bytes, which brings out the
    // padding checked below.
    const wchar_t* names[] = {L"abc", L"abcd", L"abcde"};
    GSourceServer* server = mBrain.GetSourceServer();
    auto* source = new NamedChannelsSource(38, server);
    server->AddSource(source);
    Controller().AddSource(source);
    for (int i = 0; i < 3; ++i)
    {
        GColumn* column = ColumnOf(latest, i);
        column->SetName(names[i], false);
        // The latest values are 1.5, 3 and 4.5; the third is cleared again after the loop, so its
        // column is live but has nothing to show.
        column->SetLatestValue(1.5 * (i + 1));
        AddLiveSensor(source->GetID(), i + 1, column, L"V");
    }
    ColumnOf(latest, 2)->ClearLatestValue();
    mService->PostAdvise(L"Excel", L"LiveReadouts");
    ASSERT_TRUE(WaitFor([&] { return !excel.Advises().empty(); }));
    // The last push is the one with all three sensors, in case an earlier one went out while they
    // were being added.
    const std::string table = excel.Advises().back();
    // The table record: 2 rows, 3 columns.
    ASSERT_GE(table.size(), 8u);
    EXPECT_EQ((std::vector<std::uint16_t>{0x10, 4, 2, 3}),
              (std::vector<std::uint16_t>{ReadU16(table, 0), ReadU16(table, 2), ReadU16(table, 4),
                                          ReadU16(table, 6)}));
    EXPECT_EQ(0x0002, ReadU16(table, 8));
    // Each name has a length byte before it: 4 + 5 + 6 = 15 bytes, one short of even. The space is
    // added to the last name, and its length byte counts it, 6 for "abcde ".
    EXPECT_EQ(16, ReadU16(table, 10)) << "15, evened by a space";
    EXPECT_EQ(std::string("\3abc\4abcd\6abcde "), table.substr(12, 16));
    EXPECT_EQ(0x0001, ReadU16(table, 28));
    // Three doubles of 8 bytes. They begin at 32: the 8-byte table head, 4 bytes and 16 of names,
    // and 4 bytes ahead of the values.
    EXPECT_EQ(24, ReadU16(table, 30));
    ASSERT_EQ(32u + 24u, table.size());
    EXPECT_EQ(1.5, ReadDouble(table, 32));
    EXPECT_EQ(3.0, ReadDouble(table, 40));
    // The column keeps its place in the table with NaN instead of being left out, so values and
    // names still match.
    EXPECT_TRUE(std::isnan(ReadDouble(table, 48))) << "no latest value";

    // A conversation without the link gets nothing; a stopped link neither.
    Client watcher("Excel");
    EXPECT_EQ(CWinDDE::kAck, watcher.Transact(CWinDDE::kAdviseStart, "LiveReadouts", "")->status);
    ASSERT_TRUE(WaitFor([&] { return watcher.Advises().size() == 1; })) << "a new link gets data at once";
    // Has the right topic but never asks for a link.
    Client quiet("Excel");
    EXPECT_EQ(CWinDDE::kAck, excel.Transact(CWinDDE::kAdviseStop, "LiveReadouts", "")->status);
    // Noted after the stop is acknowledged, so pushes from before it are not mistaken for new
    // ones.
    const std::size_t excelBefore = excel.Advises().size();
    mService->PostAdvise(L"Excel", L"LiveReadouts");
    // The watcher's second push proves that the table went out; only then does it mean something
    // that the other two received none.
    ASSERT_TRUE(WaitFor([&] { return watcher.Advises().size() == 2; }));
    EXPECT_EQ(excelBefore, excel.Advises().size());
    EXPECT_TRUE(quiet.Advises().empty());
}

TEST(DataServiceTable, ManySensorsAllFitAndNamesKeepTheirLengthByte)
{
    std::vector<std::string> names;
    std::vector<double> values;
    for (int i = 0; i < 300; ++i)
    {
        names.push_back(std::string(40, static_cast<char>('a' + i % 26)));
        values.push_back(i);
    }
    std::string table = CWinDDE::MakeLiveReadoutTable(names, values);
    EXPECT_EQ(300, ReadU16(table, 6)) << "every sensor, beyond a 4,096-byte block";
    // 300 names of 40 characters, each with a length byte, make 12,300 bytes. That is even, so no
    // space is added.
    EXPECT_EQ(300u * 41u + 0u, ReadU16(table, 10) + 0u);
    // The values close the table, so its last 8 bytes belong to the last sensor.
    EXPECT_EQ(299.0, ReadDouble(table, table.size() - 8));

    // An empty name and one too long for its length byte: the odd size is
    // evened by shortening the long name, whose byte cannot count a space.
    table = CWinDDE::MakeLiveReadoutTable({"", std::string(300, 'x')}, {1.0, 2.0});
    // The first length byte, at 12, is 0 for the empty name, and the next one follows directly at
    // 13.
    EXPECT_EQ(0, table[12]);
    EXPECT_EQ(254, static_cast<unsigned char>(table[13]));
    EXPECT_EQ(256, ReadU16(table, 10) + 0);
    // Without sensors there is no table at all, not one with zero columns, which agrees with a new
    // link getting no data then.
    EXPECT_TRUE(CWinDDE::MakeLiveReadoutTable({}, {}).empty());
}

// Only the user who runs the program may talk to it.
TEST_F(DataService, AProgramOfAnotherUserCannotConnect)
{
    if (!IsAdministrator())
        GTEST_SKIP() << "only the administrator's tests can act as another user";
    // The path is worked out here, as the user who runs the service, and handed over by value, so
    // the other user tries this very socket and not one of its own.
    const std::string path = CWinDDE::GetServerPath().toStdString();
    const int result = RunAsOrdinaryUser(
        [path]
        {
            QLocalSocket socket;
            socket.connectToServer(QString::fromStdString(path));
            // Waits up to a second without an event loop. 1 stands for a connection and 0 for
            // none, so the test passes only when the other user stays outside.
            return socket.waitForConnected(1000) ? 1 : 0;
        });
    EXPECT_EQ(0, result);
}
} // namespace
