// BrainFixture: the ground of every test of the application brain, its
// document, pages and menus. While it lives:
// - the main frame (offscreen) with its active view is the application's, as
//   the brain, the caption and the clipboard expect;
// - the millisecond tick and the calendar time are fixed (mClock; 2021-06-15
//   12:00:00 UTC) and new objects take their IDs from 1000 on;
// - the support folder is a copy of the real one (SetSetting changes a text
//   or setting in it), the settings store is empty (StorePreference fills
//   it), and the system's temporary folder is a fresh folder, so the
//   application's temporary folder (TemporaryFolder) is the test's own;
// - the current directory, which the brain's start-up changes, is put back
//   at the end, and no message stays queued;
// - the unit-conversion groups, which a controller reads once per run, are
//   none at the start and at the end.
// The brain is made on demand: MakeBrain (the real top-level objects unless
// a factory says otherwise) once the test has set what the start-up reads;
// Brain() makes it with the real objects when it does not exist yet. It is
// deleted before anything else is put back (DeleteBrain deletes it earlier);
// a derived fixture whose members the brain's objects use calls DeleteBrain
// in its own destructor.
#pragma once

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "GApplicationBrain.h"
#include "GTopLevelObjectFactory.h"
#include "ScopedEnvironment.h"
#include "ScopedFakeClock.h"
#include "ScopedHives.h"
#include "ScopedIDCounter.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class BrainFixture : public ::testing::Test
{
protected:
    BrainFixture();
    ~BrainFixture() override;

    // Makes the brain; the factory is needed only while it is made.
    GApplicationBrain& MakeBrain(const GTopLevelObjectFactory& factory = GTopLevelObjectFactory())
    {
        return MakeBrainOf<GApplicationBrain>(factory);
    }
    // The same with a brain of a derived class.
    template <typename Brain>
    Brain& MakeBrainOf(const GTopLevelObjectFactory& factory = GTopLevelObjectFactory())
    {
        EXPECT_EQ(nullptr, mBrain) << "one brain at a time";
        auto brain = std::make_unique<Brain>(factory);
        Brain& made = *brain;
        mBrain = std::move(brain);
        return made;
    }
    // The brain, made with the real top-level objects when there is none yet.
    GApplicationBrain& Brain();
    bool HasBrain() const { return mBrain != nullptr; }
    void DeleteBrain();

    // From the next lookup on, the string-table key has the text (plain
    // text: no quotes, backslashes or line breaks). Settings the brain reads
    // while it starts are set before MakeBrain.
    void SetSetting(const std::string& key, const std::string& text);
    // Stores a preference of the application as the previous run would
    // have; the brain reads it when it starts.
    void StorePreference(const std::wstring& name, const std::wstring& text);
    // The copy of the support folder, ending with the separator.
    std::wstring SupportFolder() const;
    // The application's temporary folder (recovery file, captures), ending
    // with the separator.
    std::wstring TemporaryFolder() const;

    ScopedFakeClock mClock;
    ScopedIDCounter mIDCounter{1000};
    std::unique_ptr<CWinMainFrame> mFrame;
    CWinChildView* mView = nullptr;

private:
    void DeliverPendingResizes();

    ScopedHives mHives;
    ScopedEnvironment mEnvironment;
    TestFolder mFolders;
    std::filesystem::path mSupport;
    std::filesystem::path mDirectory;
    std::unique_ptr<GApplicationBrain> mBrain;
};
