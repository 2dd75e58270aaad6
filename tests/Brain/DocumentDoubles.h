// Doubles of the document's tests: an application brain that records the
// messages it gets, the undo steps asked of it and the marking of its undo
// records; a document whose new pages record their messages; page objects
// that record theirs; a replay window whose place the test sets; and a
// factory of the real top-level objects with that document.
#pragma once

#include "GApplicationBrain.h"
#include "GDocument.h"
#include "GPage.h"
#include "GReplayWindow.h"
#include "GUITable.h"
#include "GXDrawingContext.h"
#include "TestBrains.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The brain with the real top-level objects, and a log of what reached it.
class DocumentBrain : public GApplicationBrain
{
public:
    explicit DocumentBrain(const GTopLevelObjectFactory& factory) : GApplicationBrain(factory) {}

    int Message(int message, void* data) override
    {
        mMessages.emplace_back(message, data);
        if (mOnMessage)
            mOnMessage(message, data);
        return GApplicationBrain::Message(message, data);
    }
    void RecordComboUndo(const std::wstring& label, bool includeDataWorld, bool selectedOnly) override
    {
        mUndoLabels.push_back(label);
        mUndoWithDataWorld.push_back(includeDataWorld);
        GApplicationBrain::RecordComboUndo(label, includeDataWorld, selectedOnly);
    }
    void MarkUndoRecordsModified() override
    {
        ++mUndoRecordsMarked;
        GApplicationBrain::MarkUndoRecordsModified();
    }

    // The ids received, in order, of those listed (all for an empty list).
    std::vector<int> Received(const std::vector<int>& only = {}) const
    {
        std::vector<int> ids;
        for (const auto& [id, data] : mMessages)
            if (only.empty() || std::find(only.begin(), only.end(), id) != only.end())
                ids.push_back(id);
        return ids;
    }

    // The data pointers are those of the moment: read them in mOnMessage.
    std::vector<std::pair<int, void*>> mMessages;
    std::function<void(int message, void* data)> mOnMessage;
    std::vector<std::wstring> mUndoLabels;
    // Whether each undo step was asked to include the data world.
    std::vector<bool> mUndoWithDataWorld;
    int mUndoRecordsMarked = 0;
};

// A page that records the ids it gets, and the data-set IDs of 411.
class MessagePage : public GPage
{
public:
    using GPage::GPage;
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 411 && data)
            mDataSetIDs.push_back(*static_cast<int*>(data));
        return GPage::Message(message, data);
    }
    std::vector<int> mMessages;
    std::vector<int> mDataSetIDs;
};

// The real document, with recording pages from the second page on (the
// first is made while the document itself is made).
class PageDocument : public GDocument
{
public:
    PageDocument() : GDocument(true) {}
    GPage* CreatePage() override
    {
        auto* page = new MessagePage(this);
        page->SetXBounds(gWindowPageRect);
        return page;
    }
};

// The real top-level objects, with a PageDocument.
class DocumentFactory : public TopLevelObjects
{
public:
    DocumentFactory() : TopLevelObjects(kAll & ~kDocument) {}
    GDocument* CreateDocument(GApplicationBrain&) const override { return new PageDocument; }
};

// A data table that records the ids it gets, and the flag of each 88.
class RecordingTable : public GUITable
{
public:
    using GUITable::GUITable;
    int Message(int message, void* data) override
    {
        mMessages.push_back(message);
        if (message == 88 && data)
            mRestoreFlags.push_back(*static_cast<bool*>(data));
        return GUITable::Message(message, data);
    }
    std::vector<int> mMessages;
    std::vector<bool> mRestoreFlags;
};

// The replay window (object 9) without a platform window: its place is the
// test's.
class PlacedReplayWindow : public GReplayWindow
{
public:
    explicit PlacedReplayWindow(GStdObject* parent) : GReplayWindow(parent) {}
    bool OSInitialize() override { return true; }
    GIntRect OSGetBounds() override { return mBounds; }
    void OSSetBounds(const GIntRect& rect) override { mBounds = rect; }
    GIntRect ConstrainBounds(const GIntRect& rect) override { return rect; }
    GIntRect mBounds;
};
