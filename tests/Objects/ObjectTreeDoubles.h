// Test doubles of the object tree: probes that record the messages they get,
// containers that pass messages on to their children like the data world and
// the document do, and a brain with a data world and a document of them.
#pragma once

#include "GApplicationBrain.h"
#include "GStdObject.h"
#include "GUtils.h"
#include "TestBrains.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// One message as a probe received it.
struct SDelivery
{
    int target;
    int message;
    void* data;
    GStdObject::IDPair pair; // what a 557 or 558 pair held
    bool operator==(const SDelivery&) const = default;
};

class Probe : public GStdObject
{
public:
    // A probe that broadcasts (its constructor raises the count to 1, as the
    // classes that broadcast do) unless told otherwise.
    Probe(int type, GStdObject* parent, std::vector<SDelivery>* log = nullptr, bool broadcasts = true)
        : GStdObject(type, parent), mLog(log)
    {
        if (broadcasts)
            ++mBroadcastCount;
    }

    // A probe made as a child: linked into the parent's list.
    static Probe* MakeChild(GStdObject* parent, int type = 70, std::vector<SDelivery>* log = nullptr)
    {
        auto* child = new Probe(type, parent, log);
        parent->InsertObject(child, 0, false);
        return child;
    }

    int Message(int message, void* data) override
    {
        if (mLog && (mLogged.empty() || std::find(mLogged.begin(), mLogged.end(), message) != mLogged.end()))
        {
            SDelivery delivery{GetID(), message, data, {}};
            if ((message == 557 || message == 558) && data)
                delivery.pair = *static_cast<IDPair*>(data);
            mLog->push_back(delivery);
        }
        // A handler that deletes this probe answers: it runs from a copy, and
        // nothing of the probe is used after it answered.
        if (mOnMessage)
        {
            const auto handler = mOnMessage;
            if (const std::optional<int> handled = handler(message, data))
                return *handled;
        }
        if (mContainer)
            if (const int answer = MessageToAllChildren(message, data, false))
                return answer;
        const int base = GStdObject::Message(message, data);
        return mAnswer != 0 ? mAnswer : base;
    }
    bool BroadcastToDuplicateObjects(int) override { return mFollowsCopies; }

    // A handler run before the base; an answer ends the handling.
    std::function<std::optional<int>(int, void*)> mOnMessage;
    std::vector<SDelivery>* mLog;
    std::vector<int> mLogged; // message ids logged; empty: all
    bool mContainer = false;
    bool mFollowsCopies = false;
    int mAnswer = 0;
};

// A running brain with a data world (6) and a document (5) that pass messages
// on to their children.
class BrainWithWorld
{
public:
    BrainWithWorld()
        : mBrain(std::make_unique<GApplicationBrain>(TopLevelObjects(TopLevelObjects::kTemporaryObjects))),
          mWorld(std::make_unique<Probe>(6, mBrain.get())),
          mDocument(std::make_unique<Probe>(5, mBrain.get()))
    {
        mWorld->mContainer = true;
        mDocument->mContainer = true;
    }
    ~BrainWithWorld()
    {
        mDocument.reset();
        mWorld.reset();
        mBrain.reset();
    }
    Probe& World() { return *mWorld; }
    Probe& Document() { return *mDocument; }
    GApplicationBrain& Brain() { return *mBrain; }

private:
    std::unique_ptr<GApplicationBrain> mBrain;
    std::unique_ptr<Probe> mWorld;
    std::unique_ptr<Probe> mDocument;
};

// Gathers the trace while it lives.
class TraceRecorder
{
public:
    TraceRecorder() { GUtils::SetDebugDumpStream(&mText); }
    ~TraceRecorder() { GUtils::SetDebugDumpStream(nullptr); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    std::wstring Text() const { return mText.str(); }
    bool Contains(const std::wstring& part) const { return Text().find(part) != std::wstring::npos; }

private:
    std::wostringstream mText;
};
