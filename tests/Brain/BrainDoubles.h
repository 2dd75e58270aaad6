// Doubles of the application brain's top-level objects: each is the real
// class with a name, writes its making, deletion and every message it gets
// into a shared log, and answers messages from a table when told to. A
// deletion records whether the brain and the controller could still be
// reached. RecordingFactory makes them for the brain, and can make one
// creation run out of memory.
#pragma once

#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMainWindow.h"
#include "GPage.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTemporaryObjects.h"
#include "GTopLevelObjectFactory.h"
#include "GUtilityWindow.h"
#include "ZIVABrain.h"

#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

// What the doubles did, in order.
struct SBrainLog
{
    // "create DataWorld", "delete Document (brain, controller)", ...
    std::vector<std::string> lifecycle;
    // (object name, message id) of every message received.
    std::vector<std::pair<std::string, int>> messages;
    // Deletions are also written to standard error, for death tests.
    bool echoDeletions = false;

    // The names that received the message, in order.
    std::vector<std::string> Receivers(int message) const
    {
        std::vector<std::string> names;
        for (const auto& [name, id] : messages)
            if (id == message)
                names.push_back(name);
        return names;
    }
};

// A top-level object that records into the log and answers from its table;
// ids it does not answer go to the real class.
template <typename Base> class Recording : public Base
{
public:
    template <typename... Args>
    Recording(SBrainLog& log, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), mLog(log), mName(std::move(name))
    {
        mLog.lifecycle.push_back("create " + mName);
    }
    ~Recording() override
    {
        std::string entry = "delete " + mName;
        if (GetAppBrain())
            entry += " (brain)";
        if (GetDUDBrain(false))
            entry += " (controller)";
        mLog.lifecycle.push_back(entry);
        if (mLog.echoDeletions)
            std::cerr << entry << std::endl;
    }
    int Message(int message, void* data) override
    {
        mLog.messages.emplace_back(mName, message);
        if (mOnMessage)
            mOnMessage(message, data);
        if (const auto found = mAnswers.find(message); found != mAnswers.end())
            return found->second;
        return Base::Message(message, data);
    }
    int MessageToTaggedObjects(int message, void* data) override
    {
        mLog.messages.emplace_back(mName + " tagged", message);
        return Base::MessageToTaggedObjects(message, data);
    }
    int MessageToUntaggedObjects(int message, void* data) override
    {
        mLog.messages.emplace_back(mName + " untagged", message);
        return Base::MessageToUntaggedObjects(message, data);
    }

    // The answer to a message id, in place of the real class's.
    std::map<int, int> mAnswers;
    // Sees every message and its data first.
    std::function<void(int message, void* data)> mOnMessage;

protected:
    SBrainLog& mLog;
    std::string mName;
};

// The document double also tells how it was read. It is made without a
// page: the tests add the pages they need.
class RecordingDocument : public Recording<GDocument>
{
public:
    explicit RecordingDocument(SBrainLog& log) : Recording<GDocument>(log, "Document", false) {}
    void ReadFromFile(GFileIO& reader) override
    {
        ++mReads;
        GApplicationBrain* brain = GetAppBrain();
        mBrainBroadcastCountWhileRead = brain ? brain->GetBroadcastCount() : -1;
        GDocument::ReadFromFile(reader);
    }
    int mReads = 0;
    int mBrainBroadcastCountWhileRead = -1;
};

// A page of the document that records and answers like the top-level
// objects; without a window when told (it has one when a main view exists).
class RecordingPage : public Recording<GPage>
{
public:
    RecordingPage(SBrainLog& log, GStdObject* document, bool withWindow)
        : Recording<GPage>(log, "Page", document)
    {
        if (!withWindow)
            OS_XDisposeOSUIObject();
    }
};

// A utility window whose visibility and bounds the test sets.
class TestUtilityWindow : public Recording<GUtilityWindow>
{
public:
    TestUtilityWindow(SBrainLog& log, int type, GStdObject* parent)
        : Recording<GUtilityWindow>(log, "UtilityWindow", type, parent)
    {
    }
    bool OSInitialize() override { return true; }
    bool OSIsVisible() override { return mVisible; }
    GIntRect OSGetBounds() override { return mBounds; }
    void OSSetBounds(const GIntRect& rect) override { mBounds = rect; }
    bool mVisible = false;
    GIntRect mBounds;
};

// A replay window that records what the brain asks of it.
class TestReplayWindow : public Recording<GReplayWindow>
{
public:
    TestReplayWindow(SBrainLog& log, GStdObject* parent)
        : Recording<GReplayWindow>(log, "ReplayWindow", parent)
    {
    }
    void RebuildDataSetMenu() override { mLog.lifecycle.push_back("rebuild replay menu"); }
    void OnStartStop() override { mLog.lifecycle.push_back("replay start/stop"); }
    void SetReplaying(GReplaySource* source) { mReplaySource = source; }
};

// Makes recording doubles of every top-level object; with outOfMemoryAt
// naming one of them, making that one throws std::bad_alloc instead.
class RecordingFactory : public GTopLevelObjectFactory
{
public:
    explicit RecordingFactory(SBrainLog& log, std::string outOfMemoryAt = std::string())
        : mLog(log), mOutOfMemoryAt(std::move(outOfMemoryAt))
    {
    }

    GDataWorld* CreateDataWorld(GApplicationBrain& brain) const override
    {
        Check("DataWorld");
        return mDataWorld = new Recording<GDataWorld>(mLog, "DataWorld", &brain);
    }
    GMainWindow* CreateMainWindow(GApplicationBrain& brain) const override
    {
        Check("MainWindow");
        return mMainWindow = new Recording<GMainWindow>(mLog, "MainWindow", &brain);
    }
    GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
    {
        Check("SourceServer");
        return mSourceServer = new Recording<GSourceServer>(mLog, "SourceServer", &brain);
    }
    GTemporaryObjects* CreateTemporaryObjects(GApplicationBrain& brain) const override
    {
        Check("TemporaryObjects");
        return mTemporaryObjects = new Recording<GTemporaryObjects>(mLog, "TemporaryObjects", &brain);
    }
    GDocument* CreateDocument(GApplicationBrain&) const override
    {
        Check("Document");
        return mDocument = new RecordingDocument(mLog);
    }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override
    {
        Check("Controller");
        return mController = new Recording<ZIVABrain>(mLog, "Controller");
    }

    // What was made, for the test to steer; owned by the brain.
    mutable Recording<GDataWorld>* mDataWorld = nullptr;
    mutable Recording<GMainWindow>* mMainWindow = nullptr;
    mutable Recording<GSourceServer>* mSourceServer = nullptr;
    mutable Recording<GTemporaryObjects>* mTemporaryObjects = nullptr;
    mutable RecordingDocument* mDocument = nullptr;
    mutable Recording<ZIVABrain>* mController = nullptr;

private:
    void Check(const std::string& name) const
    {
        if (name == mOutOfMemoryAt)
            throw std::bad_alloc();
    }

    SBrainLog& mLog;
    std::string mOutOfMemoryAt;
};
