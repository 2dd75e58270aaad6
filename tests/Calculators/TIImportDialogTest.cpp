// The calculator import dialog in its window (offscreen), over simulated
// calculators and a simulated Tarvik on pseudo-terminals: what it shows
// before and after a scan, the direct-USB entry, the section headings as
// select-all toggles, the saved-experiment question, a Tarvik's port
// change, a TI-82 that sends its lists itself (ticks delivered as the
// window layer delivers them); and the whole import from the File menu.
#include "../Tarvik/TarvikPeer.h"
#include "BrainFixture.h"
#include "DialogControls.h"
#include "LinkPeer.h"
#include "ModalDialogs.h"
#include "ScopedDeviceListing.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTIImportDlg.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDynamicMenus.h"
#include "GPreferences.h"
#include "GTIImport.h"
#include "GTextUtils.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace DialogControls;

namespace
{
using Logic = GTIImportDlg;

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

class TIImportDialog : public BrainFixture
{
protected:
    TIImportDialog() { Brain(); }
    ~TIImportDialog() override
    {
        mDialog.reset();
        GTIImport::DeleteCurrentSource();
        DeleteBrain();
    }

    // The port of the peer, the machine's only serial port.
    std::wstring OnlyPort(const std::wstring& node)
    {
        mListing.serialPorts.clear();
        mListing.AddSerialPort(GTextUtils::ConvertWideToNarrow(node));
        return node.rfind(L"/dev/", 0) == 0 ? node.substr(5) : node;
    }
    CWinTIImportDlg& Open()
    {
        mDialog = std::make_unique<CWinTIImportDlg>(&mSettings);
        mDialog->OnInitDialog();
        return *mDialog;
    }
    QListWidget* Catalog() { return qobject_cast<QListWidget*>(Item(mDialog.get(), Logic::kCatalogID)); }
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; Catalog() && i < Catalog()->count(); ++i)
            rows.push_back(Catalog()->item(i)->text().toStdWString());
        return rows;
    }
    std::vector<int> Selected()
    {
        std::vector<int> rows;
        for (int i = 0; Catalog() && i < Catalog()->count(); ++i)
            if (Catalog()->item(i)->isSelected())
                rows.push_back(i);
        return rows;
    }
    // The user clicks the row (the list toggles it).
    void ClickRow(int row)
    {
        QListWidgetItem* item = Catalog()->item(row);
        item->setSelected(!item->isSelected());
    }
    std::wstring Status() { return TextOf(mDialog.get(), Logic::kStatusID); }
    bool OKEnabled() { return IsEnabled(mDialog.get(), Logic::kOKID); }
    void Render(const char* name)
    {
        if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
            mDialog->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
    }

    ScopedDeviceListing mListing;
    SGTIImportSettings mSettings;
    std::unique_ptr<CWinTIImportDlg> mDialog;
};
} // namespace

TEST_F(TIImportDialog, WithoutAModelItAsksForAScanAndAKnownModelIsScannedAtOnce)
{
    LinkPeer calculator({"73"});
    const std::wstring port = OnlyPort(L"/dev/" + calculator.SerialPort().GetDisplayName());
    mSettings.portName = port;
    Open();
    EXPECT_EQ(Key(L"ZUZI_PRESS_SCAN"), Status());
    EXPECT_FALSE(OKEnabled());
    EXPECT_EQ(Key(L"ZUZI_MODEL") + L":   " + Key(L"ZUZI_UNKNOWN"), TextOf(mDialog.get(), Logic::kModelID));
    EXPECT_EQ(Key(L"ZUZI_SCAN_FOR_CALCULATOR"), TextOf(mDialog.get(), Logic::kScanID));
    EXPECT_EQ(Key(L"ZUZI_FILEIMPORTTI"), mDialog->windowTitle().toStdWString());
    EXPECT_TRUE(Rows().empty());

    mSettings.model = 0x73;
    Open();
    EXPECT_EQ(Key(L"ZUZI_READY_TO_IMPORT"), Status());
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_TI_LIST_SEPARATOR"), L"L1", L"L2", L"ABC"}), Rows());
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(OKEnabled());
    EXPECT_EQ(Key(L"ZUZI_MODEL") + L":   TI-83/84 Plus", TextOf(mDialog.get(), Logic::kModelID));
    EXPECT_EQ(Key(L"ZUZI_REFRESH_CATALOG"), TextOf(mDialog.get(), Logic::kScanID));
    EXPECT_FALSE(IsEnabled(mDialog.get(), Logic::kExperimentsID));

    // The heading selects every list, then none; it never stays selected.
    ClickRow(2);
    EXPECT_TRUE(OKEnabled());
    ClickRow(0);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Selected());
    Render("calculator-import.png");
    ClickRow(0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(OKEnabled());
    ClickRow(0);
    ClickRow(2);
    EXPECT_EQ((std::vector<int>{1, 3}), Selected());
    ASSERT_TRUE(mDialog->GetLogic().OnOK());
    EXPECT_EQ((std::vector<std::string>{"L1", "ABC"}), mSettings.catalog.lists);
    EXPECT_EQ(GTIImport::GetCurrentSourceID(), mSettings.catalog.sourceID);
    EXPECT_NE(0, mSettings.catalog.sourceID);

    // Another cable drops the calculator found.
    Click(mDialog.get(), Logic::kBlackLinkID);
    EXPECT_EQ(0, GTIImport::GetCurrentSourceID());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(0, mSettings.model);
}

TEST_F(TIImportDialog, TheDirectUSBEntryHasNoCableAndFindsNothingWithoutADevice)
{
    mListing.serialPorts.clear();
    mListing.AddSerialPort("/dev/ttyS0");
    mSettings.portName = L"ttyS0";
    Open();
    EXPECT_TRUE(IsEnabled(mDialog.get(), Logic::kGraySerialID));
    EXPECT_TRUE(IsChecked(mDialog.get(), Logic::kGraySerialID));
    ChooseText(mDialog.get(), Logic::kPortID, Key(L"ZUZI_USB_DIRECT"));
    EXPECT_FALSE(IsEnabled(mDialog.get(), Logic::kGraySerialID));
    EXPECT_FALSE(IsEnabled(mDialog.get(), Logic::kBlackLinkID));
    Click(mDialog.get(), Logic::kScanID);
    EXPECT_EQ(Key(L"ZUZI_TI_COULD_NOT_FIND_CARS_CALCULATOR"), Status());
    EXPECT_EQ(SGTIImportSettings::kPortDirectUSB, mSettings.portType);
    EXPECT_EQ(SGTIImportSettings::kDirectUSB, mSettings.linkType);
    EXPECT_EQ(0, GTIImport::GetCurrentSourceID());
}

TEST_F(TIImportDialog, APortUnpluggedBeforeTheDialogLeavesNothingChosen)
{
    mListing.serialPorts.clear();
    mSettings.model = GTICalculatorSource::kStandAloneTarvik;
    mSettings.portName = L"pts/99";
    Open();
    auto* ports = qobject_cast<QComboBox*>(Item(mDialog.get(), Logic::kPortID));
    ASSERT_NE(nullptr, ports);
    EXPECT_EQ(0, ports->count());
    EXPECT_FALSE(OKEnabled());
    EXPECT_EQ(Key(L"ZUZI_PRESS_SCAN_TARVIK"), Status());
    EXPECT_EQ(Key(L"ZUZI_FILEIMPORTTARVIK"), mDialog->windowTitle().toStdWString());
}

TEST_F(TIImportDialog, ATarvikAsksBeforeASavedExperimentReplacesListsNotChosen)
{
    TarvikPeer tarvik({"import", "points=3", "firmware=6"});
    const std::wstring port = OnlyPort(tarvik.Port().GetDisplayName());
    mSettings.model = GTICalculatorSource::kStandAloneTarvik;
    mSettings.portName = port;
    mSettings.scanForExperiments = true;
    Open();
    EXPECT_EQ(Key(L"ZUZI_PRESS_SCAN_TARVIK"), Status());
    EXPECT_FALSE(Item(mDialog.get(), Logic::kGraySerialID)->isVisibleTo(mDialog.get()));
    Click(mDialog.get(), Logic::kScanID);
    EXPECT_EQ(SGTIImportSettings::kTarvikSerial, mSettings.linkType);
    const std::vector<std::wstring> rows = Rows();
    ASSERT_EQ(9u, rows.size());
    EXPECT_EQ(Key(L"ZUZI_TI_LIST_SEPARATOR"), rows[0]);
    EXPECT_EQ(L"Time", rows[1]);
    EXPECT_EQ(Key(L"ZUZI_TI_ARCHIVE_SEPARATOR"), rows[6]);
    EXPECT_EQ((std::vector<std::wstring>{L"E2", L"Run"}), std::vector<std::wstring>(rows.begin() + 7, rows.end()));
    Render("tarvik-import.png");

    // The saved-experiment heading selects both experiments only.
    ClickRow(6);
    EXPECT_EQ((std::vector<int>{7, 8}), Selected());
    ClickRow(7);
    ClickRow(2);
    {
        ScopedMessageBoxLog boxes({false});
        EXPECT_FALSE(mDialog->GetLogic().OnOK());
        EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_DESTROY_LISTS_WARNING")}, boxes.Texts());
    }
    ClickRow(0);
    {
        ScopedMessageBoxLog boxes;
        EXPECT_TRUE(mDialog->GetLogic().OnOK());
        EXPECT_TRUE(boxes.Texts().empty());
    }
    EXPECT_EQ(5u, mSettings.catalog.lists.size());
    EXPECT_EQ(std::vector<std::string>{"Run"}, mSettings.catalog.experiments);

    // Another port scans the Tarvik again at once.
    const int before = GTIImport::GetCurrentSourceID();
    Choose(mDialog.get(), Logic::kPortID, 0);
    EXPECT_NE(before, GTIImport::GetCurrentSourceID());
    EXPECT_NE(0, GTIImport::GetCurrentSourceID());
    EXPECT_EQ(9u, Rows().size());
    EXPECT_EQ(Key(L"ZUZI_READY_TO_IMPORT"), Status());
}

TEST_F(TIImportDialog, ATI82SendingItsListsFillsTheRowsAtTheNextTick)
{
    LinkPeer calculator({"82", "push"});
    mSettings.portName = OnlyPort(L"/dev/" + calculator.SerialPort().GetDisplayName());
    mSettings.model = 0x82;
    Open();
    EXPECT_EQ(Key(L"ZUZI_WAITING_FOR_XMIT"), Status());
    const int timer = mDialog->GetLogic().GetTimer().GetTimerID();
    ASSERT_TRUE(CWinChildView::IsTimerRunning(timer));
    ASSERT_TRUE(calculator.WaitForLine("pushed"));
    for (int tick = 0; tick < 50 && CWinChildView::IsTimerRunning(timer); ++tick)
        CWinChildView::OnTimer(timer);
    EXPECT_FALSE(CWinChildView::IsTimerRunning(timer));
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_TI_LIST_SEPARATOR"), L"L1"}), Rows());
    EXPECT_EQ(Key(L"ZUZI_READY_TO_IMPORT"), Status());
}

TEST_F(TIImportDialog, TheFileMenuImportsTheListsChosenInTheDialogIntoANewDataSet)
{
    LinkPeer calculator({"73"});
    const std::wstring port = OnlyPort(L"/dev/" + calculator.SerialPort().GetDisplayName());
    Brain().GetPreferences()->mTIPortName = port;
    Brain().GetPreferences()->mTIModel = 0x73;
    if (mFrame->menuBar()->actions().isEmpty())
    {
        ASSERT_EQ(0, mFrame->OnCreate());
    }
    const int command = GDynamicMenus::OSGetCommandIDFromMenuCode(L"ImTI");
    QAction* item = nullptr;
    std::function<void(QMenu*)> find = [&](QMenu* menu)
    {
        for (QAction* action : menu->actions())
            if (action->menu())
                find(action->menu());
            else if (!item && action->data().isValid() && action->data().toInt() == command)
                item = action;
    };
    for (QAction* top : mFrame->menuBar()->actions())
        if (top->menu())
            find(top->menu());
    ASSERT_NE(nullptr, item) << "File > Import > Calculator";

    ScopedUserInterface userInterface(true);
    bool shown = false;
    WhenModalShows(
        [&](QWidget* window)
        {
            auto* dialog = dynamic_cast<CWinTIImportDlg*>(window);
            ASSERT_NE(nullptr, dialog);
            shown = true;
            auto* list = qobject_cast<QListWidget*>(dialog->GetDlgItem(Logic::kCatalogID));
            ASSERT_NE(nullptr, list);
            ASSERT_EQ(4, list->count());
            list->item(0)->setSelected(true);
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                dialog->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/calculator-import-menu.png"));
            Click(dialog, Logic::kOKID);
        });
    if (item->isEnabled())
        item->trigger();
    else
        mFrame->OnMenuCommand(command, -1);
    ASSERT_TRUE(shown);
    GDataSet* dataSet = Brain().GetDataWorld()->GetDataSet(L"TI-83/84 Plus");
    ASSERT_NE(nullptr, dataSet);
    ASSERT_NE(nullptr, dataSet->GetColumnByName(L"L1"));
    EXPECT_EQ(3u, dataSet->GetColumnByName(L"L1")->GetNumCells());
    EXPECT_NE(nullptr, dataSet->GetColumnByName(L"L2"));
    EXPECT_NE(nullptr, dataSet->GetColumnByName(L"ABC"));
    EXPECT_EQ(0, GTIImport::GetCurrentSourceID());
}
