#include "BrainFixture.h"

#include "CWinTarn.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUnitConversions.h"
#include "GUtils.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>

#include <fstream>

BrainFixture::BrainFixture()
{
    std::error_code ignored;
    mDirectory = std::filesystem::current_path(ignored);
    GMessenger::ClearPendingMessages();
    // Each controller appends the unit groups and lets go of their trees at
    // its end, once per run; a test starts with none, as a run does.
    GUnitConversions::SetUnitGroups({});

    // A copy of the support folder, from which the string tables load anew.
    mSupport = mFolders.Path() / "Support";
    std::filesystem::copy(std::filesystem::path(GUtils::OSGetSupportFolder()), mSupport,
                          std::filesystem::copy_options::recursive);
    GUtils::OSSetSupportFolder(mSupport.wstring() + L"/");
    GTextUtils::DiscardStringTables();

    const std::filesystem::path temporary = mFolders.Path() / "tmp";
    std::filesystem::create_directories(temporary);
    mEnvironment.Set("TMPDIR", temporary.string());

    mFrame = std::make_unique<CWinMainFrame>();
    mView = new CWinChildView(mFrame.get());
    mFrame->setCentralWidget(mView);
    mFrame->SetActiveView(mView);
    mFrame->resize(800, 600);
    DeliverPendingResizes();
    CWinTarn::GetApp()->SetMainFrame(mFrame.get());
}

void BrainFixture::DeliverPendingResizes()
{
    // The frame is never shown, so Qt keeps the view's geometry and resize
    // event pending until something paints or renders a widget inside it;
    // a resize of the view then closes in-place edits in the middle of a
    // test. Lay the frame out and deliver the events now, as showing it
    // would.
    if (QLayout* layout = mFrame->layout())
        layout->activate();
    for (QWidget* widget : {static_cast<QWidget*>(mFrame.get()), static_cast<QWidget*>(mView)})
    {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent event(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &event);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

BrainFixture::~BrainFixture()
{
    DeleteBrain();
    CWinTarn::GetApp()->SetMainFrame(nullptr);
    mFrame.reset();
    GMessenger::ClearPendingMessages();
    GUnitConversions::SetUnitGroups({});
    GUtils::OSSetSupportFolder(std::wstring());
    GTextUtils::DiscardStringTables();
    std::error_code ignored;
    std::filesystem::current_path(mDirectory, ignored);
}

GApplicationBrain& BrainFixture::Brain()
{
    if (!mBrain)
        MakeBrain();
    return *mBrain;
}

void BrainFixture::DeleteBrain()
{
    mBrain.reset();
}

void BrainFixture::SetSetting(const std::string& key, const std::string& text)
{
    // The last of the three tables wins.
    std::ofstream english(mSupport / "EnglishStrings.txt", std::ios::app | std::ios::binary);
    english << "\n" << key << " \"" << text << "\"\n";
    english.close();
    ASSERT_TRUE(english) << "cannot write the string table";
    GTextUtils::DiscardStringTables();
}

void BrainFixture::StorePreference(const std::wstring& name, const std::wstring& text)
{
    ASSERT_TRUE(Registry::WriteString(Registry::kCurrentUser,
                                      GApplicationBrain::OSGetRegistryRoot() + L"Application", name, text));
}

std::wstring BrainFixture::SupportFolder() const
{
    return mSupport.wstring() + L"/";
}

std::wstring BrainFixture::TemporaryFolder() const
{
    return GUtils::OSGetApplicationTemporaryFolder();
}
