// The application brain's routing of numbered messages: which object gets an
// id and whose answer comes back, the pointer requests, the brain's own
// commands (autoscale, replaying the latest run, the text import, the
// exports and the import from a Tarvik), and passing messages down the
// object trees.
#include "BrainDoubles.h"
#include "BrainFixture.h"
#include "ControllerDouble.h"
#include "TestDeviceSource.h"

#include "AssertionTesting.h"
#include "CWinFileDialogs.h"
#include "DialogDoubles.h"
#include "GDataSet.h"
#include "GDeviceIO.h"
#include "LocalMutexTransport.h"
#include "GPreferences.h"
#include "GReplaySource.h"
#include "GTIImport.h"
#include "GTextUtils.h"
#include "ModalDialogs.h"
#include "STextImportRequest.h"
#include "TestBrains.h"
#include "TestFolder.h"
#include "ZIVATarvikSource.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace
{
using Strings = std::vector<std::string>;

// A brain that counts the imports it was asked to put on graphs.
class GraphingBrain : public GApplicationBrain
{
public:
    // Replaces the graphing step with a counter, so the import tests can tell whether the brain
    // asked for graphs without any being made.
    explicit GraphingBrain(const GTopLevelObjectFactory& factory) : GApplicationBrain(factory) {}
    void EnsureImportIsGraphed(const std::vector<int>* dataSetIDs) override
    {
        // The brain is expected to pass no list of data sets for the imports tested here.
        EXPECT_EQ(nullptr, dataSetIDs);
        ++mGraphed;
    }
    int mGraphed = 0;
};

// Every top-level object as a recording double, a page (with a window) in
// the document and a replay-window double, which takes object ID 9 over from
// the model's own replay window: the brain reaches the replay window by its
// ID.
class BrainRouting : public BrainFixture
{
protected:
    // The brain is made in the initialiser list from mFactory, which works because members are
    // initialised in the order of their declaration: log, factory, brain.
    BrainRouting() : mBrain(MakeBrainOf<GraphingBrain>(mFactory))
    {
        // Made after the brain, because the page gets its window only when a main view exists.
        mPage = new RecordingPage(mLog, mFactory.mDocument, true);
        mFactory.mDocument->InsertObject(mPage, 0, false);
        mReplayWindow = new TestReplayWindow(mLog, mFactory.mMainWindow);
        // The start-up and the insertions above have filled the log; each test begins with an
        // empty one.
        mLog.messages.clear();
        mLog.lifecycle.clear();
    }
    // The replay window goes first, while its parent, the main-window model, still exists. The
    // brain follows in this body because its doubles write into mLog, which is destroyed right
    // after it.
    ~BrainRouting() override
    {
        delete mReplayWindow;
        DeleteBrain();
    }

    // Gives the answer table of the object with that log name, so that a case can name its objects
    // by string. An unknown name fails the test and gets a shared spare table, which lets the
    // caller carry on.
    std::map<int, int>& Answers(const std::string& name)
    {
        static std::map<int, int> none;
        if (name == "DataWorld")
            return mFactory.mDataWorld->mAnswers;
        if (name == "MainWindow")
            return mFactory.mMainWindow->mAnswers;
        if (name == "SourceServer")
            return mFactory.mSourceServer->mAnswers;
        if (name == "TemporaryObjects")
            return mFactory.mTemporaryObjects->mAnswers;
        if (name == "Document")
            return mFactory.mDocument->mAnswers;
        if (name == "Controller")
            return mFactory.mController->mAnswers;
        if (name == "Page")
            return mPage->mAnswers;
        if (name == "ReplayWindow")
            return mReplayWindow->mAnswers;
        ADD_FAILURE() << "no object " << name;
        return none;
    }

    // The order of these members matters: the factory refers to the log, and the brain is made
    // from the factory.
    SBrainLog mLog;
    RecordingFactory mFactory{mLog};
    GraphingBrain& mBrain;
    RecordingPage* mPage;
    TestReplayWindow* mReplayWindow;
    // The life of the transports the test's sources make.
    Strings mTransports;
};

// Answers the file dialogs for the scope.
class ScopedFileAnswer
{
public:
    // The answerer keeps a pointer to this object for its list of requests, which is why copying
    // is ruled out. The path is captured by value and may be a temporary.
    ScopedFileAnswer(bool confirm, std::wstring path)
    {
        CWinFileDialogs::SetAnswerer(
            [this, confirm, path](const CWinFileDialogs::Request& request, std::wstring* chosen)
            {
                mRequests.push_back(request);
                // On a cancelled dialog the chosen path is left untouched, and only the false
                // result tells.
                if (confirm)
                    *chosen = path;
                return confirm;
            });
    }
    // Clears the answerer instead of restoring an earlier one, so two of these must not overlap.
    ~ScopedFileAnswer() { CWinFileDialogs::SetAnswerer(nullptr); }
    ScopedFileAnswer(const ScopedFileAnswer&) = delete;
    ScopedFileAnswer& operator=(const ScopedFileAnswer&) = delete;

    std::vector<CWinFileDialogs::Request> mRequests;
};

// A transport that writes its life into a log: "new 1", "open 1", ...
class LoggedDeviceIO : public LocalMutexTransport
{
public:
    // Each transport takes the next number, so the log can tell a new transport from the one it
    // replaces on the same port.
    LoggedDeviceIO(GStdObject* owner, const GPortRef* port, Strings& log)
        : LocalMutexTransport(60, owner, port), mLog(log), mNumber(++sMade)
    {
        mLog.push_back("new " + std::to_string(mNumber));
    }
    ~LoggedDeviceIO() override
    {
        // Closing here puts "close 1" before "delete 1" in the log. In a destructor the call
        // reaches this class's own Close, and a transport already closed is not logged twice.
        if (IsOpen())
            Close();
        mLog.push_back("delete " + std::to_string(mNumber));
    }
    int Open(const GPortRef* port) override
    {
        // A null port is logged as "-".
        mLog.push_back("open " + std::to_string(mNumber) + " " +
                       GTextUtils::ConvertWideToNarrow(port ? port->GetLocation() : L"-"));
        // Goes straight to GDeviceIO, past the direct base class.
        return GDeviceIO::Open(port);
    }
    int Close() override
    {
        mLog.push_back("close " + std::to_string(mNumber));
        return GDeviceIO::Close();
    }
    // Counts on across tests in one process, so a test that expects certain numbers sets it to 0
    // first.
    static inline int sMade = 0;

protected:
    // The Tarvik's commands on connecting are taken; nothing answers.
    int OSWrite(const unsigned char*, int*) override { return 0; }
    // Reports success with zero bytes, which is how a silent device looks.
    int OSRead(unsigned char*, int* length, int) override
    {
        *length = 0;
        return 0;
    }

private:
    Strings& mLog;
    int mNumber;
};

// A Tarvik source whose transports are logged ones.
class LoggedTarvik : public ZIVATarvikSource
{
public:
    LoggedTarvik(GStdObject* server, Strings& log) : ZIVATarvikSource(server), mLog(log) {}
    int InitDevice(const GPortRef* port) override
    {
        // Only makes the transport; the "open" entry comes later, from OpenDevice. Passing this as
        // the owner ties the transport to its source.
        mDeviceIO = new LoggedDeviceIO(this, port, mLog);
        return 0;
    }
    // The interface answers when it is connected again.
    int DUDTestConnection() override { return 0; }

private:
    Strings& mLog;
};
} // namespace

// Each case sets the answers, sends one id with null data and compares who received it and what
// came back. A double with an answer returns before its real class runs, so the page hears 177
// through the unanswering document but not 309, which the document answers with 1.
TEST_F(BrainRouting, EachIdGoesWhereItsTableSendsItAndTheRightAnswerComesBack)
{
    struct Case
    {
        const char* what;
        int id;
        std::map<std::string, int> answers;
        // The expected receivers in order. For id 1000 a nonzero answer ends the round, except
        // that the controller still hears it: when the data world answers 5, the controller's 9 is
        // dropped and 5 comes back.
        Strings receivers;
        int result;
    } cases[] = {
        {"a current-page id: the page's answer is dropped", 13, {{"Page", 7}}, {"Page"}, 0},
        {"another current-page id", 595, {{"Page", -1}}, {"Page"}, 0},
        {"the document's set", 10, {{"Document", 3}, {"DataWorld", 1}}, {"Document"}, 3},
        {"the data world's set", 62, {{"DataWorld", 4}}, {"DataWorld"}, 4},
        {"the main-window model's set", 117, {{"MainWindow", 6}}, {"MainWindow"}, 6},
        {"the controller's set", 271, {{"Controller", 8}, {"DataWorld", 1}}, {"Controller"}, 8},
        {"unlisted, answered by the data world: no document, but the controller",
         1000,
         {{"DataWorld", 5}, {"Controller", 9}},
         {"DataWorld", "Controller"},
         5},
        {"unlisted, answered by nobody (the document offers it to its pages)",
         1000,
         {},
         {"DataWorld", "Document", "Page", "MainWindow", "SourceServer", "TemporaryObjects", "Controller"},
         0},
        {"unlisted, a negative answer ends the round too",
         1000,
         {{"SourceServer", -1}},
         {"DataWorld", "Document", "Page", "MainWindow", "SourceServer", "Controller"},
         -1},
        {"9 goes the default way, and the brain answers 0",
         9,
         {{"DataWorld", 5}},
         {"DataWorld", "Controller"},
         0},
        {"262 reaches nobody", 262, {{"DataWorld", 1}, {"Controller", 1}}, {}, 0},
        {"309 to the document, replay window, main-window model and source server",
         309,
         {{"Document", 1}, {"ReplayWindow", 2}},
         {"Document", "ReplayWindow", "MainWindow", "SourceServer"},
         0},
        {"337 to the main-window model, its answer dropped", 337, {{"MainWindow", 4}}, {"MainWindow"}, 0},
        {"a replay notification to the data world, main-window model and document (its current page)",
         177,
         {{"DataWorld", 1}, {"MainWindow", 1}},
         {"DataWorld", "MainWindow", "Document", "Page"},
         0},
        {"596 to the first selected object: the page itself", 596, {{"Page", 11}}, {"Page"}, 11},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& [name, answer] : c.answers)
            Answers(name)[c.id] = answer;
        mLog.messages.clear();
        EXPECT_EQ(c.result, mBrain.Message(c.id, nullptr));
        EXPECT_EQ(c.receivers, mLog.Receivers(c.id));
        // Takes the answers out again, because several cases share an id: the second case with
        // 1000 needs everybody silent.
        for (const auto& [name, answer] : c.answers)
            Answers(name).erase(c.id);
    }
}

TEST_F(BrainRouting, IdNineRecordsAnUndoStepFirst)
{
    // Unmodified to begin with, so the change below can only come from the undo step.
    EXPECT_FALSE(mFactory.mDocument->IsModified());
    EXPECT_EQ(0, mBrain.Message(9, nullptr));
    EXPECT_TRUE(mFactory.mDocument->IsModified());
    EXPECT_EQ(L"Dunmar Rozo - Untitled*", mFrame->GetWindowText());
    // The step's announcement comes before the command itself, after the
    // pages wrote their snapshot (551).
    const auto announced = std::find_if(mLog.messages.begin(), mLog.messages.end(),
                                        [](const auto& entry) { return entry.second != 551; });
    // Stops here if nothing but 551 was logged, since the next line dereferences the iterator.
    ASSERT_NE(mLog.messages.end(), announced);
    EXPECT_EQ(568, announced->second);
    // Nobody answers the announcement, so it makes the full round, down to the page and the
    // controller.
    EXPECT_EQ(Strings({"DataWorld", "Document", "Page", "MainWindow", "SourceServer", "TemporaryObjects",
                       "Controller"}),
              mLog.Receivers(568));
}

TEST_F(BrainRouting, PointerRequestsStoreTheObjectOrAnswerMinusOneForNull)
{
    // Without a data browser the case for 189 would compare null with null and prove nothing.
    ASSERT_NE(nullptr, mFactory.mMainWindow->GetDataBrowser()) << "the model makes the data browser";
    struct Case
    {
        int id;
        void* expected;
    } cases[] = {
        {61, mFactory.mDataWorld},
        {125, mFactory.mDocument},
        {189, mFactory.mMainWindow->GetDataBrowser()},
        {190, mReplayWindow},
        {488, mFactory.mSourceServer},
        {540, mFactory.mMainWindow},
        {541, mFactory.mTemporaryObjects},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Starts as a pointer that is neither null nor any expected object, so a request that
        // stores nothing is noticed.
        void* stored = &mLog;
        EXPECT_EQ(0, mBrain.Message(c.id, &stored));
        EXPECT_EQ(c.expected, stored);
        // The same id with nowhere to store the pointer answers -1.
        EXPECT_EQ(-1, mBrain.Message(c.id, nullptr));
    }
    EXPECT_TRUE(mLog.messages.empty()) << "the brain answers them itself";

    // Id 59 stores a character, not a pointer. The question mark would show if nothing were
    // written.
    wchar_t point = L'?';
    EXPECT_EQ(0, mBrain.Message(59, &point));
    EXPECT_EQ(mBrain.GetPreferences()->GetDecimalSeparator(), point);
}

TEST_F(BrainRouting, TheBrainsOwnSmallCommands)
{
    // 6 and 7: the emergency reserve.
    EXPECT_EQ(0, mBrain.Message(7, nullptr));
    // Message 7 gives the reserve up and 6 takes it again; the order here makes both changes
    // visible, since the brain starts with a reserve.
    EXPECT_FALSE(mBrain.HasEmergencyReserve());
    EXPECT_EQ(0, mBrain.Message(6, nullptr));
    EXPECT_TRUE(mBrain.HasEmergencyReserve());
    // 8: an exception handed over is deleted (a leak otherwise).
    EXPECT_EQ(0, mBrain.Message(8, new std::runtime_error("handed over")));
    EXPECT_EQ(0, mBrain.Message(8, nullptr));
    // 58: the cursor type, a null pointer ignored.
    int wait = 49;
    EXPECT_EQ(0, mBrain.Message(58, &wait));
    EXPECT_NE(nullptr, QGuiApplication::overrideCursor());
    // The null pointer leaves the waiting cursor in place; type 0 then removes the override
    // altogether.
    EXPECT_EQ(0, mBrain.Message(58, nullptr));
    int arrow = 0;
    EXPECT_EQ(0, mBrain.Message(58, &arrow));
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
    // 622: the current page repaints at its next flush.
    EXPECT_FALSE(mPage->IsRedrawPending());
    EXPECT_EQ(0, mBrain.Message(622, nullptr));
    EXPECT_TRUE(mPage->IsRedrawPending());
    // 126: a running replay stops first.
    EXPECT_EQ(0, mBrain.Message(126, nullptr));
    // The stop message takes the same way as the replay notification 177: data world, main-window
    // model, then the document and its page.
    EXPECT_EQ(Strings({"DataWorld", "MainWindow", "Document", "Page"}), mLog.Receivers(178));
    // The brain carries out 126 itself, so no object gets to see that id.
    EXPECT_TRUE(mLog.Receivers(126).empty());
    ASSERT_FALSE(mLog.messages.empty());
    EXPECT_EQ(178, mLog.messages.front().second) << "before the new experiment";
}

// 242 switches off and 243 switches on, each through one message 240 to the document with 0 or 1
// as its data. The extra 186 to the main-window model depends on the state before: 243 sends it
// when autoscale was already on, not when it was off.
TEST_F(BrainRouting, AutoscaleSetsTheDocumentsFlagThroughItsOwnMessage)
{
    struct Case
    {
        int id;
        bool wasOn;
        bool isOn;
        bool refreshes;
    } cases[] = {{242, false, false, false},
                 {243, false, true, false},
                 {242, true, false, true},
                 {243, true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + (c.wasOn ? " after on" : " after off"));
        mFactory.mDocument->SetAutoscale(c.wasOn);
        std::vector<int> flags;
        // Runs before the document handles the message; it notes the flag and applies it.
        mFactory.mDocument->mOnMessage = [&](int message, void* data)
        {
            if (message == 240)
            {
                flags.push_back(*static_cast<int*>(data));
                mFactory.mDocument->SetAutoscale(flags.back() == 1);
            }
        };
        mLog.messages.clear();
        EXPECT_EQ(0, mBrain.Message(c.id, nullptr));
        // Comparing the whole list also shows that 240 was sent exactly once.
        EXPECT_EQ(std::vector<int>{c.isOn ? 1 : 0}, flags);
        EXPECT_EQ(c.isOn, mFactory.mDocument->GetAutoscale());
        EXPECT_EQ(c.refreshes ? Strings{"MainWindow"} : Strings{}, mLog.Receivers(186));
    }
    // The function refers to a vector of the loop body that no longer exists, so it must not stay
    // installed.
    mFactory.mDocument->mOnMessage = nullptr;
}

TEST_F(BrainRouting, ReplayingTheLatestRunChoosesItUnlessAReplayRuns)
{
    GDataSet* first = mFactory.mDataWorld->CreateDataSet(L"Run 1");
    GDataSet* latest = mFactory.mDataWorld->CreateDataSet(L"Latest");
    // The flag makes this the latest run; the brain does not go by the name.
    latest->SetLatest(true);

    EXPECT_EQ(0, mBrain.Message(176, nullptr));
    EXPECT_EQ(latest->GetID(), mReplayWindow->GetDataSetID());
    // Choosing a run rebuilds the menu first and then starts the replay. The double only logs the
    // start, so no replay is really running afterwards.
    EXPECT_EQ(Strings({"rebuild replay menu", "replay start/stop"}), mLog.lifecycle);

    // While a replay runs the command only stops it.
    mLog.lifecycle.clear();
    // Chooses the other run, so that a command which wrongly picked the latest again would show in
    // the ID.
    mReplayWindow->SetDataSetID(first->GetID());
    GReplaySource replaying(mFactory.mSourceServer);
    mReplayWindow->SetReplaying(&replaying);
    EXPECT_EQ(0, mBrain.Message(176, nullptr));
    // Taken back before the local replay source goes out of scope.
    mReplayWindow->SetReplaying(nullptr);
    EXPECT_EQ(first->GetID(), mReplayWindow->GetDataSetID());
    EXPECT_EQ(Strings({"replay start/stop"}), mLog.lifecycle);

    // Without a latest run the choice stays.
    mLog.lifecycle.clear();
    // With no run marked as latest there is nothing to choose, so the menu is not rebuilt and the
    // start/stop acts on the earlier choice.
    latest->SetLatest(false);
    EXPECT_EQ(0, mBrain.Message(176, nullptr));
    EXPECT_EQ(first->GetID(), mReplayWindow->GetDataSetID());
    EXPECT_EQ(Strings({"replay start/stop"}), mLog.lifecycle);
}

// The answer of the source server comes back unchanged and decides about the graphs: 0 and 2 lead
// to one graphing request, -1 to none.
TEST_F(BrainRouting, TheTextImportGetsARequestOfItsOwnWhenNoneIsGiven)
{
    struct Case
    {
        int id;
        bool withRequest;
        int answer;
        int graphed;
    } cases[] = {{495, false, 0, 1}, {496, false, -1, 0}, {495, true, 0, 1}, {496, true, 2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + (c.withRequest ? " with a request" : ""));
        STextImportRequest given;
        given.filePath = L"/data/run.txt";
        bool sawDefault = false;
        void* seen = nullptr;
        mFactory.mSourceServer->mAnswers[c.id] = c.answer;
        // Looks into the request while the message is being handled, because one the brain makes
        // for itself need not exist after the call.
        mFactory.mSourceServer->mOnMessage = [&](int, void* data)
        {
            seen = data;
            const auto* request = static_cast<const STextImportRequest*>(data);
            sawDefault = request && request->recordUndo && request->filePath.empty() && request->text.empty();
        };
        mBrain.mGraphed = 0;
        EXPECT_EQ(c.answer, mBrain.Message(c.id, c.withRequest ? &given : nullptr));
        EXPECT_EQ(c.graphed, mBrain.mGraphed);
        // The caller's own request has to arrive, compared by address, and not a copy. Without
        // one, the brain's request records an undo step and names neither a file nor a text.
        if (c.withRequest)
            EXPECT_EQ(&given, seen);
        else
            EXPECT_TRUE(sawDefault);
    }
    // The function refers to variables of the loop body, which are gone by now.
    mFactory.mSourceServer->mOnMessage = nullptr;
}

TEST_F(BrainRouting, ExportsWriteTheChosenFileThroughTheDataWorld)
{
    TestFolder folder;
    // The data world writes into the stream the brain hands it.
    mFactory.mDataWorld->mOnMessage = [](int, void* data)
    {
        if (data)
            *static_cast<std::wostream*>(data) << L"Zeit \u00fc";
    };

    {
        // In a block of its own, so that its destructor has cleared the answerer before the next
        // one is installed.
        ScopedFileAnswer cancel(false, std::wstring());
        // Cancelling is no error: the answer is 0, and the data world is not asked for any text.
        EXPECT_EQ(0, mBrain.Message(155, nullptr));
        ASSERT_EQ(1u, cancel.mRequests.size());
        EXPECT_EQ(L"txt", cancel.mRequests[0].defaultExtension);
        EXPECT_TRUE(mLog.Receivers(155).empty());
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "no file";
    }

    struct Case
    {
        int id;
        const wchar_t* extension;
    } cases[] = {{155, L"txt"}, {156, L"txt"}, {158, L"csv"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The name has no extension, and the bytes are read back from exactly that path: the
        // default extension goes to the dialog only.
        const std::string name = "export" + std::to_string(c.id);
        ScopedFileAnswer confirm(true, folder.Wide(name));
        mLog.messages.clear();
        EXPECT_EQ(0, mBrain.Message(c.id, nullptr));
        ASSERT_EQ(1u, confirm.mRequests.size());
        EXPECT_EQ(c.extension, confirm.mRequests[0].defaultExtension);
        EXPECT_EQ(Strings{"DataWorld"}, mLog.Receivers(c.id));
        const std::string bytes = TestFolder::ReadBytes(folder.Path() / name);
        // The u with two dots, U+00FC, takes the two bytes C3 BC in UTF-8, so the file holds seven
        // bytes for six characters.
        EXPECT_EQ("Zeit \xC3\xBC", bytes) << "files are UTF-8";
    }

    // A file whose bytes fail only when it is completed (a disk that is full
    // by then: writes beyond 3 bytes fail) is reported, never taken for an
    // export, and the file keeps what it held.
    {
        // The old content is written before the limit is set.
        TestFolder::WriteBytes(folder.Path() / "full.csv", "old");
        ScopedFileAnswer full(true, folder.Wide("full.csv"));
        ScopedMessageBoxLog boxes;
        struct rlimit old;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // By default this signal ends the process when a file grows past the limit. Ignored, it
        // lets the write fail with an error that the export can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Lowers only the soft limit, which an unprivileged process may raise again up to the hard
        // one. The seven bytes of the export exceed 3, so completing the file must fail.
        small.rlim_cur = 3;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int result = mBrain.Message(158, nullptr);
        ::setrlimit(RLIMIT_FSIZE, &old);
        // Limit and signal are put back before any check, since the limit holds for each file this
        // process writes, test output included.
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(-1, result);
        // Exactly one message box, with the text for a failed write.
        EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_FILE_WRITE_FAILURE")},
                  boxes.Texts());
        EXPECT_EQ("old", TestFolder::ReadBytes(folder.Path() / "full.csv"));
    }
    mFactory.mDataWorld->mOnMessage = nullptr;
}

TEST_F(BrainRouting, ATarvikImportGivesTheOnlineTarviksTheirPortsBackWithFreshTransports)
{
    // The log is a member of the fixture because the transports still write into it when the brain
    // is deleted, after a local of the test would be gone.
    Strings& transports = mTransports;
    auto addSource = [&](int deviceNumber, const wchar_t* location)
    {
        auto* source = new LoggedTarvik(mFactory.mSourceServer, transports);
        mFactory.mSourceServer->AddSource(source);
        source->SetDeviceNumber(deviceNumber);
        source->SetPortRef(GPortRef(GPortRef::kUSB, location, L"Tarvik"));
        // Device number -1 stands for an offline source: it has a port, but its device is never
        // opened and so gets no transport.
        if (deviceNumber != -1)
        {
            const GPortRef port = source->GetPortRef();
            source->OpenDevice(&port);
        }
        return source;
    };
    // The counter is shared by the whole process; from 0, the first transport here is number 1.
    LoggedDeviceIO::sMade = 0;
    LoggedTarvik* online = addSource(0, L"/dev/ttyACM0");
    LoggedTarvik* offline = addSource(-1, L"/dev/ttyACM1");
    // A source that is no Tarvik stands among the others during the import; it adds nothing to the
    // transport log.
    auto* other = new TestDeviceSource(33, mFactory.mSourceServer);
    mFactory.mSourceServer->AddSource(other);
    ASSERT_EQ(Strings({"new 1", "open 1 /dev/ttyACM0"}), transports);

    transports.clear();
    // The user cancels the import's dialog: the import answers -1.
    ScopedDialogDouble cancelled(&GDialogs::DoTIImportDlg, [](SGTIImportSettings*) { return false; });
    EXPECT_EQ(-1, mBrain.Message(154, nullptr));
    EXPECT_EQ(0, mBrain.mGraphed);
    // The old transport is closed and deleted before the new one opens the same port. This happens
    // although the dialog was cancelled, so the source is online again either way.
    EXPECT_EQ(Strings({"close 1", "delete 1", "new 2", "open 2 /dev/ttyACM0"}), transports);
    EXPECT_EQ(GPortRef(GPortRef::kUSB, L"/dev/ttyACM0", L"Tarvik"), online->GetPortRef());
    ASSERT_NE(nullptr, online->GetDeviceIO());
    EXPECT_TRUE(online->IsDeviceOpen());
    EXPECT_EQ(GPortRef(GPortRef::kUSB, L"/dev/ttyACM1", L"Tarvik"), offline->GetPortRef());
    // The offline source keeps its port, but the import must not connect it.
    EXPECT_EQ(nullptr, offline->GetDeviceIO());
}

TEST_F(BrainRouting, TreeMessagesVisitTheTopLevelObjectsInTheirOrder)
{
    // The source server comes before the main-window model here, while an ordinary unlisted
    // message reaches the model first.
    EXPECT_EQ(0, mBrain.MessageToTaggedObjects(1000, nullptr));
    // Another id than above keeps the two rounds apart in the log. The page handles this one
    // twice: once offered by the document's own handling, once through the walk down the tree.
    EXPECT_EQ(0, mBrain.MessageToUntaggedObjects(1001, nullptr));
    // Each object passes the message on to its own children (the page)
    // before the next top-level object gets it.
    EXPECT_EQ(Strings({"DataWorld tagged", "Document tagged", "Page tagged", "SourceServer tagged",
                       "MainWindow tagged", "TemporaryObjects tagged", "Controller tagged"}),
              mLog.Receivers(1000));
    // Nothing is tagged: each object handles the untagged one itself, too
    // (and the document offers it to its pages).
    EXPECT_EQ(
        Strings({"DataWorld untagged", "DataWorld", "Document untagged", "Document", "Page", "Page untagged",
                 "Page", "SourceServer untagged", "SourceServer", "MainWindow untagged", "MainWindow",
                 "TemporaryObjects untagged", "TemporaryObjects", "Controller untagged", "Controller"}),
        mLog.Receivers(1001));
}

// Runs on the plain fixture with no top-level object at all. Ids of the document, the current page
// and the controller then answer 0, as does an unlisted one, while those that need the data world
// or the main-window model assert.
TEST_F(BrainFixture, MissingObjectsOfTheFixedSetsAreInternalErrors)
{
    GApplicationBrain& brain = MakeBrain(TopLevelObjects(TopLevelObjects::kNone));
    // Sets whose object may be missing: nothing happens.
    EXPECT_EQ(0, brain.Message(10, nullptr));
    EXPECT_EQ(0, brain.Message(13, nullptr));
    EXPECT_EQ(0, brain.Message(271, nullptr));
    EXPECT_EQ(0, brain.Message(1000, nullptr));
    EXPECT_ASSERTION(brain.Message(62, nullptr), "GApplicationBrain::Message");
    EXPECT_ASSERTION(brain.Message(117, nullptr), "GApplicationBrain::Message");
    EXPECT_ASSERTION(brain.Message(177, nullptr), "GApplicationBrain::Message");
    EXPECT_ASSERTION(brain.Message(2, nullptr), "GApplicationBrain::Message");
}

TEST_F(BrainFixture, TheControllerDoubleAnswersItsQueriesThroughTheBrain)
{
    // The real objects, with the controller double in the controller's place.
    class WithControllerDouble : public TopLevelObjects
    {
    public:
        WithControllerDouble() : TopLevelObjects(kAll) {}
        // Only the controller is replaced; the other objects come from the base factory.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return new TestDUDBrain; }
    };
    // The factory is a temporary that ends with this statement, so it serves the start-up alone.
    GApplicationBrain& brain = MakeBrain(WithControllerDouble());
    auto* controller = dynamic_cast<TestDUDBrain*>(GetDUDBrain(true));
    ASSERT_NE(nullptr, controller);
    controller->mCollecting = true;
    // 274 is answered from this table, 273 from the collecting flag above.
    controller->mQueryAnswers[274] = true;

    bool answer = false;
    EXPECT_EQ(0, brain.Message(273, &answer));
    EXPECT_TRUE(answer);
    // Reset, so that the true left by 273 cannot pass for an answer to 274.
    answer = false;
    EXPECT_EQ(0, brain.Message(274, &answer)) << "an id of the default routing";
    EXPECT_TRUE(answer);
    // Compares the last two messages only, because the controller has already received others
    // while the brain started.
    EXPECT_EQ((std::vector<int>{273, 274}),
              std::vector<int>(controller->mMessages.end() - 2, controller->mMessages.end()));
}
