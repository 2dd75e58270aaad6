// The calculator import dialog in its window (offscreen), over simulated
// calculators and a simulated Tarvik on pseudo-terminals, behind USB links,
// at the black cable's end and on USB: what it shows before and after a
// scan, every entry of its port list with and without a calculator or
// Tarvik, the section headings as select-all toggles, the saved-experiment
// question, a Tarvik's port change, a TI-82 that sends its lists itself
// (ticks delivered as the window layer delivers them); and the whole import
// from the File menu.
#include "../Tarvik/TarvikPeer.h"
#include "BrainFixture.h"
#include "DialogControls.h"
#include "LinkPeer.h"
#include "ModalDialogs.h"
#include "ScopedDeviceListing.h"
#include "SimulatedLinkCable.h"
#include "SimulatedUSBKit.h"
#include "SocketUSBDirect.h"
#include "USBCalculatorPeer.h"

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
#include "GTimeUtils.h"
#include "Jungo.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace DialogControls;

namespace
{
using Logic = GTIImportDlg;

// Reads the text from the string table, so the expectations follow the table and not a wording
// written out here. Only names such as TI-83/84 Plus or L1 stand in the tests literally.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The dialog is built on a pointer to mSettings, so a test prepares the settings, opens the
// dialog, works its controls and then reads in the same object what the dialog wrote there.
class TIImportDialog : public BrainFixture
{
protected:
    TIImportDialog() { Brain(); }
    ~TIImportDialog() override
    {
        // The dialog goes first, then the source its catalogue came from, then the brain. Left to
        // the member destructors, the dialog would go only after this body, when the brain is
        // already deleted.
        mDialog.reset();
        GTIImport::DeleteCurrentSource();
        DeleteBrain();
    }

    // The port of the peer, the machine's only serial port.
    std::wstring OnlyPort(const std::wstring& node)
    {
        // Cleared first, so that a second call in the same test replaces the port instead of
        // adding one.
        mListing.serialPorts.clear();
        mListing.AddSerialPort(GTextUtils::ConvertWideToNarrow(node));
        // The port list names a port without its folder: "/dev/pts/3" is listed as "pts/3".
        // Searching backwards from position 0 can match only at the start, so a name without the
        // folder comes back unchanged.
        return node.rfind(L"/dev/", 0) == 0 ? node.substr(5) : node;
    }
    CWinTIImportDlg& Open()
    {
        // A dialog from an earlier call is replaced, while mSettings keeps what that one left
        // there. No modal loop runs, so the initialisation that a loop would bring is called by
        // hand.
        mDialog = std::make_unique<CWinTIImportDlg>(&mSettings);
        mDialog->OnInitDialog();
        return *mDialog;
    }
    // Null when the item is missing or is no list widget. Rows and Selected test for that at each
    // turn and then return nothing; ClickRow does not, so it needs an open dialog and an existing
    // row.
    QListWidget* Catalog() { return qobject_cast<QListWidget*>(Item(mDialog.get(), Logic::kCatalogID)); }
    // The section headings are rows too, so an index into this vector is the same index that
    // ClickRow and Selected use.
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; Catalog() && i < Catalog()->count(); ++i)
            rows.push_back(Catalog()->item(i)->text().toStdWString());
        return rows;
    }
    // Indexes in rising order, headings included, so that a heading left selected would show up in
    // the comparison.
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
        // Setting the selection from code emits the list's selection signals, so what the dialog
        // does in answer to them has been done when this returns.
        QListWidgetItem* item = Catalog()->item(row);
        item->setSelected(!item->isSelected());
    }
    std::wstring Status() { return TextOf(mDialog.get(), Logic::kStatusID); }
    bool OKEnabled() { return IsEnabled(mDialog.get(), Logic::kOKID); }
    // Saves a picture to look at, and only when the environment variable names a folder. No
    // expectation depends on it.
    void Render(const char* name)
    {
        if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
            mDialog->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
    }

    ScopedDeviceListing mListing;
    // Declared before mDialog, so it is destroyed after the dialog that points to it.
    SGTIImportSettings mSettings;
    std::unique_ptr<CWinTIImportDlg> mDialog;
};
} // namespace

TEST_F(TIImportDialog, WithoutAModelItAsksForAScanAndAKnownModelIsScannedAtOnce)
{
    LinkPeer calculator({"73"});
    // The peer gives the name without its folder. The listing wants the full node, and OnlyPort
    // returns the short name that the settings hold.
    const std::wstring port = OnlyPort(L"/dev/" + calculator.SerialPort().GetDisplayName());
    mSettings.portName = port;
    Open();
    // The port is known but the model is not, so opening alone starts no scan.
    EXPECT_EQ(Key(L"ZUZI_PRESS_SCAN"), Status());
    EXPECT_FALSE(OKEnabled());
    EXPECT_EQ(Key(L"ZUZI_MODEL") + L":   " + Key(L"ZUZI_UNKNOWN"), TextOf(mDialog.get(), Logic::kModelID));
    EXPECT_EQ(Key(L"ZUZI_SCAN_FOR_CALCULATOR"), TextOf(mDialog.get(), Logic::kScanID));
    EXPECT_EQ(Key(L"ZUZI_FILEIMPORTTI"), mDialog->windowTitle().toStdWString());
    EXPECT_TRUE(Rows().empty());

    // With the model set as well, opening the dialog scans and fills the rows without a click on
    // the scan button, which from then on offers a refresh instead.
    mSettings.model = 0x73;
    Open();
    EXPECT_EQ(Key(L"ZUZI_READY_TO_IMPORT"), Status());
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_TI_LIST_SEPARATOR"), L"L1", L"L2", L"ABC"}), Rows());
    // Nothing is preselected after a scan, and OK stays disabled until at least one row is chosen.
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(OKEnabled());
    EXPECT_EQ(Key(L"ZUZI_MODEL") + L":   TI-83/84 Plus", TextOf(mDialog.get(), Logic::kModelID));
    EXPECT_EQ(Key(L"ZUZI_REFRESH_CATALOG"), TextOf(mDialog.get(), Logic::kScanID));
    EXPECT_FALSE(IsEnabled(mDialog.get(), Logic::kExperimentsID));

    // The heading selects every list, then none; it never stays selected.
    ClickRow(2);
    // Row 2 is L2: one list is enough for OK.
    EXPECT_TRUE(OKEnabled());
    // With only part of its section selected, the heading completes it: {2} becomes {1, 2, 3}. Row
    // 0 itself is not among the selected.
    ClickRow(0);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Selected());
    Render("calculator-import.png");
    // The section is now wholly selected, so the same click clears it.
    ClickRow(0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(OKEnabled());
    // Selects the three lists and then takes row 2 out again, which leaves L1 in row 1 and ABC in
    // row 3.
    ClickRow(0);
    ClickRow(2);
    EXPECT_EQ((std::vector<int>{1, 3}), Selected());
    // The choice is copied into mSettings.catalog here. The names are stored without the heading,
    // along with the ID of the source they belong to.
    ASSERT_TRUE(mDialog->GetLogic().OnOK());
    EXPECT_EQ((std::vector<std::string>{"L1", "ABC"}), mSettings.catalog.lists);
    EXPECT_EQ(GTIImport::GetCurrentSourceID(), mSettings.catalog.sourceID);
    EXPECT_NE(0, mSettings.catalog.sourceID);

    // Another cable drops the calculator found.
    Click(mDialog.get(), Logic::kBlackLinkID);
    // The source is deleted and the model forgotten with the rows, so a choice made over the
    // former cable cannot be confirmed any more.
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
    // A serial port offers the choice of cable, with the gray one chosen beforehand. The direct
    // USB entry below disables both buttons.
    EXPECT_TRUE(IsEnabled(mDialog.get(), Logic::kGraySerialID));
    EXPECT_TRUE(IsChecked(mDialog.get(), Logic::kGraySerialID));
    ChooseText(mDialog.get(), Logic::kPortID, Key(L"ZUZI_USB_DIRECT"));
    EXPECT_FALSE(IsEnabled(mDialog.get(), Logic::kGraySerialID));
    EXPECT_FALSE(IsEnabled(mDialog.get(), Logic::kBlackLinkID));
    Click(mDialog.get(), Logic::kScanID);
    // The direct USB entry has a message of its own for finding nothing; the serial ports and the
    // link cable share another.
    EXPECT_EQ(Key(L"ZUZI_TI_COULD_NOT_FIND_CARS_CALCULATOR"), Status());
    // The settings take the port and link type of the chosen entry even though the scan failed.
    EXPECT_EQ(SGTIImportSettings::kPortDirectUSB, mSettings.portType);
    EXPECT_EQ(SGTIImportSettings::kDirectUSB, mSettings.linkType);
    EXPECT_EQ(0, GTIImport::GetCurrentSourceID());
}

namespace
{
// Closes the descriptor when it goes.
struct Descriptor
{
    int fd;
    // A copy would close the same descriptor a second time, so this is kept as one named local. A
    // negative value means there is nothing to close.
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The fixture's fake clock, put back for a while.
ScopedFakeClock* sFixtureClock = nullptr;

// The clock hook is a plain function that can capture nothing, so the fixture's clock reaches it
// through the pointer above. The pointer must be set before this function is installed, as it is
// used unchecked.
std::uint32_t FixtureTick()
{
    return sFixtureClock->Now();
}
} // namespace

// Every entry of the port list, each cable of a serial port among them, is
// scanned with a calculator at its end and without one: a calculator is
// found where one answers on that link, and otherwise the dialog says that
// none was found and stays open. No entry ends the program.
TEST_F(TIImportDialog, EveryPortEntryScansWithAndWithoutACalculator)
{
    // A scan that finds no calculator waits out its reads on the real clock.
    GTimeUtils::SetMillisecondClock(nullptr);
    // One simulated bus serves the whole loop. It is declared before the guard that installs it,
    // so it is still there when the guard puts the former one back.
    SocketUSBDirect usb;
    struct Installed
    {
        // Install returns what it replaces. Keeping that in an object restores it also when an
        // ASSERT leaves the test early.
        explicit Installed(PlatformUSBDirect* installed) : replaced(PlatformUSBDirect::Install(installed)) {}
        ~Installed() { PlatformUSBDirect::Install(replaced); }
        PlatformUSBDirect* replaced;
    } installed(&usb);

    // The values index entries[] and expectedLink[] below, so their order must match those tables.
    // The first two name the same port and differ only in the cable button.
    enum Entry
    {
        kGraySerial,
        kBlackSerial,
        kLinkCable,
        kDirect
    };
    // Each entry comes once with a calculator and once without. A null model marks the cases where
    // no source and no rows may result.
    const struct Case
    {
        Entry entry;
        bool calculator;
        const wchar_t* status;
        const wchar_t* model;
    } cases[] = {
        {kGraySerial, true, L"ZUZI_READY_TO_IMPORT", L"TI-83/84 Plus"},
        {kGraySerial, false, L"ZUZI_TI_COULD_NOT_FIND_CALCULATOR", nullptr},
        {kBlackSerial, true, L"ZUZI_READY_TO_IMPORT", L"TI-83/84 Plus"},
        {kBlackSerial, false, L"ZUZI_TI_COULD_NOT_FIND_CALCULATOR", nullptr},
        {kLinkCable, true, L"ZUZI_READY_TO_IMPORT", L"TI-83/84 Plus"},
        {kLinkCable, false, L"ZUZI_TI_COULD_NOT_FIND_CALCULATOR", nullptr},
        {kDirect, true, L"ZUZI_READY_TO_IMPORT", L"TI-84 Plus"},
        {kDirect, false, L"ZUZI_TI_COULD_NOT_FIND_CARS_CALCULATOR", nullptr},
    };
    for (const Case& c : cases)
    {
        // The trace gives the entry by its number: "2 without" is the link cable with nothing
        // behind it.
        SCOPED_TRACE(std::to_string(c.entry) + (c.calculator ? " with a calculator" : " without"));
        // The serial port is the machine's only one, with or without a
        // calculator at its end.
        LinkPeer serial(c.calculator && c.entry == kGraySerial ? std::vector<std::string>{"73"}
                                                               : std::vector<std::string>{"73", "mute=0"});
        const std::wstring port = OnlyPort(L"/dev/" + serial.SerialPort().GetDisplayName());
        // These peers live for one turn of the loop and are made before the dialog opens. The
        // black cable's calculator is not among them, since it needs its wires first.
        std::unique_ptr<LinkPeer> behindCable;
        std::unique_ptr<USBCalculatorPeer> direct;
        if (c.calculator && c.entry == kLinkCable)
            behindCable = std::make_unique<LinkPeer>(usb, std::vector<std::string>{"73"});
        if (c.calculator && c.entry == kDirect)
            direct = std::make_unique<USBCalculatorPeer>(usb, "/dev/bus/usb/001/005", 0xE003,
                                                         std::vector<std::string>{"direct"});
        // Fresh settings for each case: a model left over from the case before would make the
        // dialog scan as soon as it opens, ahead of the choice of entry.
        mSettings = SGTIImportSettings();
        mSettings.portName = port;
        Open();
        const std::wstring entries[] = {port, port, Key(L"ZUZI_TI_GRAPH_LINK_USB_PORT_NAME"), Key(L"ZUZI_USB_DIRECT")};
        ChooseText(mDialog.get(), Logic::kPortID, entries[c.entry]);
        // If the choice had not taken hold, the rest of the case would test some other entry, so
        // it stops here.
        ASSERT_EQ(entries[c.entry], TextOf(mDialog.get(), Logic::kPortID));
        if (c.entry == kBlackSerial && c.calculator)
        {
            // The black cable's wires with a calculator at their far end,
            // which answers at once: on the real clock.
            int ends[2] = {-1, -1};
            // ends[0] becomes the calculator's side and ends[1] the side the cable relays to.
            ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends));
            const Descriptor relayEnd{ends[1]};
            // This process closes its own copy of the calculator's end once the peer has started.
            // Kept open, it would stop the relay's end from seeing an end of file when the peer
            // goes.
            LinkPeer atCableEnd(ends[0], {"73"});
            ::close(ends[0]);
            SimulatedLinkCable cable;
            // Put back right after the scan, since the cable is a local of this block. No ASSERT
            // stands between the two calls that could skip the second.
            PlatformModemLines* replaced = PlatformModemLines::Install(&cable);
            cable.Relay(relayEnd.fd);
            // The gray cable is chosen by default, so the black one has to be clicked before the
            // scan.
            Click(mDialog.get(), Logic::kBlackLinkID);
            Click(mDialog.get(), Logic::kScanID);
            PlatformModemLines::Install(replaced);
            // The status alone would not tell which way the calculator was reached; what the peer
            // received does.
            EXPECT_FALSE(atCableEnd.Received().empty()) << "the scan went over the cable";
        }
        else if (c.entry == kBlackSerial)
        {
            // The black cable's wires, nothing at their far end. The time
            // its bits wait for runs on the fixture's clock, fast.
            SimulatedLinkCable cable;
            PlatformModemLines* replaced = PlatformModemLines::Install(&cable);
            // The pointer comes first, because FixtureTick may be called as soon as it is
            // installed.
            sFixtureClock = &mClock;
            GTimeUtils::SetMillisecondClock(&FixtureTick);
            // Written by this thread and read by the ticker, hence atomic.
            std::atomic<bool> scanned{false};
            // The click on the scan button does not return until the scan is over, so another
            // thread has to move the clock. Without it, time would stand still and the waits of
            // the scan would not run out.
            std::thread ticker(
                [&]
                {
                    while (!scanned)
                    {
                        mClock.Advance(1);
                        // One fake millisecond for at least 20 real microseconds: the clock runs
                        // up to 50 times as fast as real time.
                        std::this_thread::sleep_for(std::chrono::microseconds(20));
                    }
                });
            Click(mDialog.get(), Logic::kBlackLinkID);
            Click(mDialog.get(), Logic::kScanID);
            scanned = true;
            // Joined before anything it uses changes: the thread holds references to locals of
            // this block, and a thread destroyed unjoined would end the program.
            ticker.join();
            GTimeUtils::SetMillisecondClock(nullptr);
            PlatformModemLines::Install(replaced);
        }
        else
            Click(mDialog.get(), Logic::kScanID);

        EXPECT_EQ(Key(c.status), Status());
        // Holds for a found calculator too, as no row has been selected yet.
        EXPECT_FALSE(OKEnabled());
        // Only the direct entry has a port type of its own. The link cable counts as a port by
        // name, although it is no serial port.
        const int expectedPortType =
            c.entry == kDirect ? SGTIImportSettings::kPortDirectUSB : SGTIImportSettings::kPortByName;
        // In the order of Entry. The two serial cases share port and port type, so the link type
        // is what tells them apart.
        const int expectedLink[] = {SGTIImportSettings::kGraySerialCable, SGTIImportSettings::kBlackLinkCable,
                                    SGTIImportSettings::kGraphLinkUSB, SGTIImportSettings::kDirectUSB};
        EXPECT_EQ(expectedPortType, mSettings.portType);
        EXPECT_EQ(expectedLink[c.entry], mSettings.linkType);
        if (c.model)
        {
            EXPECT_EQ(Key(L"ZUZI_MODEL") + L":   " + c.model, TextOf(mDialog.get(), Logic::kModelID));
            EXPECT_NE(0, GTIImport::GetCurrentSourceID());
            ASSERT_FALSE(Rows().empty());
            EXPECT_EQ(Key(L"ZUZI_TI_LIST_SEPARATOR"), Rows().front());
            // Rows() builds a new vector at each call, so the search and its end must come from
            // this one copy.
            const std::vector<std::wstring> rows = Rows();
            EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), L"L1"));
            if (c.entry == kLinkCable)
                Render("calculator-import-link-cable.png");
        }
        else
        {
            EXPECT_EQ(0, GTIImport::GetCurrentSourceID());
            EXPECT_TRUE(Rows().empty());
        }
        // The next case must start without a source, or its check for ID 0 after a failed scan
        // would meet this one.
        mDialog.reset();
        GTIImport::DeleteCurrentSource();
    }
}

TEST_F(TIImportDialog, APortUnpluggedBeforeTheDialogLeavesNothingChosen)
{
    mListing.serialPorts.clear();
    mSettings.model = GTICalculatorSource::kStandAloneTarvik;
    // The saved name matches nothing in the empty listing. No USB entries stand in for it either:
    // the list stays at a count of 0 and no port is put in its place.
    mSettings.portName = L"pts/99";
    Open();
    auto* ports = qobject_cast<QComboBox*>(Item(mDialog.get(), Logic::kPortID));
    ASSERT_NE(nullptr, ports);
    EXPECT_EQ(0, ports->count());
    EXPECT_FALSE(OKEnabled());
    // The model in the settings selects the wording: the prompt and the window title are those of
    // the Tarvik import.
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
    // Unlike the known calculator model above, the stand-alone Tarvik is not scanned on opening,
    // even with its port present.
    EXPECT_EQ(Key(L"ZUZI_PRESS_SCAN_TARVIK"), Status());
    // isVisibleTo tells whether the button would show along with the dialog; isVisible would be
    // false for any control of a window not yet shown.
    EXPECT_FALSE(Item(mDialog.get(), Logic::kGraySerialID)->isVisibleTo(mDialog.get()));
    Click(mDialog.get(), Logic::kScanID);
    EXPECT_EQ(SGTIImportSettings::kTarvikSerial, mSettings.linkType);
    const std::vector<std::wstring> rows = Rows();
    // Heading, five lists, heading, two experiments: 1 + 5 + 1 + 2 = 9. The fixed indexes below
    // rely on it.
    ASSERT_EQ(9u, rows.size());
    EXPECT_EQ(Key(L"ZUZI_TI_LIST_SEPARATOR"), rows[0]);
    EXPECT_EQ(L"Time", rows[1]);
    EXPECT_EQ(Key(L"ZUZI_TI_ARCHIVE_SEPARATOR"), rows[6]);
    EXPECT_EQ((std::vector<std::wstring>{L"E2", L"Run"}), std::vector<std::wstring>(rows.begin() + 7, rows.end()));
    Render("tarvik-import.png");

    // The saved-experiment heading selects both experiments only.
    ClickRow(6);
    EXPECT_EQ((std::vector<int>{7, 8}), Selected());
    // Takes E2 out, leaving Run, and adds one of the five lists. Four lists are then left unchosen
    // next to a saved experiment, which is what raises the question.
    ClickRow(7);
    ClickRow(2);
    {
        ScopedMessageBoxLog boxes({false});
        // The scripted answer is no, so OnOK returns false and the selection remains for the next
        // step.
        EXPECT_FALSE(mDialog->GetLogic().OnOK());
        EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_DESTROY_LISTS_WARNING")}, boxes.Texts());
    }
    // One list was selected already, so the heading adds the other four. With no list left out
    // there is nothing to ask about.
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
    // Entry 0 is the only one there is: choosing it again is enough to scan, and the new source
    // gets a new ID.
    Choose(mDialog.get(), Logic::kPortID, 0);
    EXPECT_NE(before, GTIImport::GetCurrentSourceID());
    EXPECT_NE(0, GTIImport::GetCurrentSourceID());
    EXPECT_EQ(9u, Rows().size());
    EXPECT_EQ(Key(L"ZUZI_READY_TO_IMPORT"), Status());
}

// The stand-alone Tarvik's USB entries: a Tarvik on USB is listed by its
// port among the entries, and a scan of it fills the rows; of one that does
// not answer the dialog says that its catalog could not be read, and stays
// open.
TEST_F(TIImportDialog, ATarvikOnUSBIsScannedWithAndWithoutAnAnswer)
{
    GTimeUtils::SetMillisecondClock(nullptr);
    // The order of these locals matters: kitUp goes first and shuts Jungo down while the simulated
    // kit is still installed.
    SimulatedUSBKit kit;
    const ScopedUSBKit installed(kit);
    struct KitUp
    {
        explicit KitUp(SimulatedUSBKit& kit) : kit(kit)
        {
            // Any earlier setup is ended first, so that the new one starts on the kit just
            // installed.
            Jungo::ShutDownKit();
            up = Jungo::SetUpKit();
        }
        ~KitUp()
        {
            // Unplugs what an ASSERT inside the loop may have left attached; a full turn of the
            // loop unplugs its own Tarvik.
            for (PlatformUSBKit::DeviceHandle handle : Jungo::GetAttachedHandles())
                kit.Unplug(handle);
            Jungo::ShutDownKit();
        }
        SimulatedUSBKit& kit;
        // Kept for the test to check, because a constructor cannot use ASSERT_TRUE.
        bool up = false;
    } kitUp(kit);
    ASSERT_TRUE(kitUp.up);
    // A serial port besides, whose entry is not the one chosen.
    mListing.serialPorts.clear();
    mListing.AddSerialPort("/dev/ttyS0");

    for (const bool answers : {true, false})
    {
        SCOPED_TRACE(answers ? "a Tarvik that answers" : "a silent Tarvik");
        // Made before the dialog opens, so that its port is among the entries when the list is
        // filled.
        TarvikPeer tarvik(kit, answers ? std::vector<std::string>{"import", "points=3", "firmware=6"}
                                       : std::vector<std::string>{"silent"});
        const std::wstring entry = tarvik.Port().GetDisplayName();
        ASSERT_FALSE(entry.empty());
        mSettings = SGTIImportSettings();
        mSettings.model = GTICalculatorSource::kStandAloneTarvik;
        // The settings name the serial port, so the link type expected below can only come from
        // choosing the USB entry.
        mSettings.portName = L"ttyS0";
        mSettings.scanForExperiments = true;
        Open();
        ChooseText(mDialog.get(), Logic::kPortID, entry);
        ASSERT_EQ(entry, TextOf(mDialog.get(), Logic::kPortID));
        Click(mDialog.get(), Logic::kScanID);
        EXPECT_EQ(SGTIImportSettings::kTarvikUSB, mSettings.linkType);
        EXPECT_FALSE(OKEnabled());
        if (answers)
        {
            EXPECT_EQ(Key(L"ZUZI_READY_TO_IMPORT"), Status());
            EXPECT_NE(0, GTIImport::GetCurrentSourceID());
            const std::vector<std::wstring> rows = Rows();
            // The same nine rows as over the serial port: both tests start the peer with the same
            // arguments.
            ASSERT_EQ(9u, rows.size());
            EXPECT_EQ(Key(L"ZUZI_TI_LIST_SEPARATOR"), rows[0]);
            EXPECT_EQ(L"Time", rows[1]);
            EXPECT_EQ((std::vector<std::wstring>{L"E2", L"Run"}),
                      std::vector<std::wstring>(rows.begin() + 7, rows.end()));
        }
        else
        {
            // Its port opens, and its catalog does not come.
            EXPECT_EQ(Key(L"ZUZI_TI_ERROR_UPDATING_CATALOG"), Status());
            EXPECT_TRUE(Rows().empty());
        }
        mDialog.reset();
        GTIImport::DeleteCurrentSource();
        // Unplugged after the dialog and the source are gone. Left attached, the first Tarvik
        // would still be there in the second turn.
        kit.Unplug(tarvik.Handle());
    }
}

TEST_F(TIImportDialog, ATI82SendingItsListsFillsTheRowsAtTheNextTick)
{
    LinkPeer calculator({"82", "push"});
    mSettings.portName = OnlyPort(L"/dev/" + calculator.SerialPort().GetDisplayName());
    mSettings.model = 0x82;
    Open();
    // The model is known, yet no catalogue is asked for: the dialog waits for the calculator to
    // send.
    EXPECT_EQ(Key(L"ZUZI_WAITING_FOR_XMIT"), Status());
    const int timer = mDialog->GetLogic().GetTimer().GetTimerID();
    ASSERT_TRUE(CWinChildView::IsTimerRunning(timer));
    // Ticks delivered before the peer has sent would find nothing, and the 50 below could be used
    // up too early.
    ASSERT_TRUE(calculator.WaitForLine("pushed"));
    // The dialog stops its timer itself once the lists are in. The bound makes a failure end in
    // the expectation below instead of a loop without end.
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
    // The menu command takes its settings from the preferences. With the model given, the dialog
    // scans as it opens, so the callback below finds the rows filled.
    Brain().GetPreferences()->mTIPortName = port;
    Brain().GetPreferences()->mTIModel = 0x73;
    if (mFrame->menuBar()->actions().isEmpty())
    {
        ASSERT_EQ(0, mFrame->OnCreate());
    }
    const int command = GDynamicMenus::OSGetCommandIDFromMenuCode(L"ImTI");
    QAction* item = nullptr;
    // Held in a std::function so that the lambda can call itself for submenus. Only the first
    // match is kept, and an action without data is passed over because it would read as command 0.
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
    // Registered before the command runs, since the command does not return until the dialog has
    // closed.
    WhenModalShows(
        [&](QWidget* window)
        {
            auto* dialog = dynamic_cast<CWinTIImportDlg*>(window);
            // An ASSERT in this lambda leaves only the lambda, so the flag set after it is what
            // the test itself checks.
            ASSERT_NE(nullptr, dialog);
            shown = true;
            auto* list = qobject_cast<QListWidget*>(dialog->GetDlgItem(Logic::kCatalogID));
            ASSERT_NE(nullptr, list);
            ASSERT_EQ(4, list->count());
            // The heading selects the three lists under it; 4 rows are the heading and L1, L2 and
            // ABC.
            list->item(0)->setSelected(true);
            if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
                dialog->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/calculator-import-menu.png"));
            Click(dialog, Logic::kOKID);
        });
    // Triggering a disabled action does nothing, so in that case the command goes straight to the
    // frame.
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
    // The import deletes the source the dialog made once the lists are in.
    EXPECT_EQ(0, GTIImport::GetCurrentSourceID());
}
