// The balance's interface-window model, over a recording window in place of
// the balance's own: requests reach the window only while it shows, and
// showing it shows the current reading; collections leave it enabled. Also
// the model the main window makes, and the USB placeholder transport.
#include "BalanceFixture.h"

#include "CWinDUDInterfaceDlg.h"
#include "CWinDUDOhausScoutProInterfaceDlg.h"
#include "CWinFloatingDlg.h"
#include "CWinSensorSiteButton.h"
#include "CWinSmartStatic.h"
#include "DialogDoubles.h"
#include "GColumn.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GMainWindow.h"
#include "GUSBOhausDevice.h"
#include "ScopedDeviceListing.h"
#include "TraceCapture.h"
#include "ZIVAOhausScoutProInterface.h"
#include "ZIVASensor.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QUrl>

#include <cmath>

using namespace balance_test;

namespace
{
// The balance's window as the model sees it: it records the requests it
// gets, and refreshing its controls shows the reading of the balance's
// sensor (the latest value of the sensor's column).
class RecordingWindow : public CWinDUDInterfaceDlg
{
public:
    RecordingWindow() : CWinDUDInterfaceDlg(3032) {}
    void InitDUDControls() override { calls.push_back("init"); }
    void OnHelp() override { calls.push_back("help"); }
    void UpdateControls() override
    {
        calls.push_back("controls");
        shown = Reading();
    }
    void UpdateSiteButtons() override
    {
        calls.push_back("sensor");
        CWinDUDInterfaceDlg::UpdateSiteButtons();
    }

    std::vector<std::string> calls;
    double shown = std::nan("");

private:
    double Reading() const
    {
        ZIVABrain* controller = GetDUDBrain(false);
        ZIVASensor* sensor =
            controller ? controller->GetSensorForChannelIndex(mInterface->GetSourceID(), 1) : nullptr;
        auto* column =
            sensor ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()))
                   : nullptr;
        return column ? column->GetLatestValue() : std::nan("");
    }
};

// The model with the recording window in place of the window it made.
class RecordedInterface : public ZIVAOhausScoutProInterface
{
public:
    explicit RecordedInterface(int sourceID) : ZIVAOhausScoutProInterface(nullptr, sourceID)
    {
        OSDeleteInterfaceDialog();
        window = new RecordingWindow();
        window->SetInterface(this);
        mPlatformWindow = window;
    }
    RecordingWindow* window;
};

using Calls = std::vector<std::string>;
} // namespace

class BalanceWindow : public BalanceSources
{
protected:
    // An offline balance with its sensor and that sensor's column.
    BalanceWindow()
    {
        mSourceID = C().CreateOfflineSource(ZIVAOhausScoutProSource::kSourceType);
        ZIVASensor* sensor = C().GetSensorForChannelIndex(mSourceID, 1);
        EXPECT_NE(nullptr, sensor);
        mColumn = sensor
                      ? dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()))
                      : nullptr;
        EXPECT_NE(nullptr, mColumn);
    }
    void Weigh(double grams) { mColumn->SetLatestValue(grams); }

    int mSourceID = 0;
    GColumn* mColumn = nullptr;
};

TEST_F(BalanceWindow, RequestsWhileHiddenChangeNothingAndShowingShowsTheCurrentReading)
{
    ASSERT_NE(nullptr, mColumn);
    RecordedInterface model(mSourceID);
    RecordingWindow& window = *model.window;
    Weigh(12.5);
    for (const int message : {280, 337, 308, 309, 338})
        EXPECT_EQ(0, model.Message(message, nullptr)) << message;
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(std::isnan(window.shown));

    Weigh(13.25);
    model.OSShow();
    EXPECT_TRUE(model.OSIsVisible());
    EXPECT_EQ((Calls{"init", "sensor", "controls"}), window.calls);
    EXPECT_EQ(13.25, window.shown);

    // Shown, each request reaches it.
    struct Row
    {
        int message;
        Calls calls;
    };
    for (const Row& row : {Row{280, {"controls"}}, Row{337, {"sensor", "controls"}}, Row{338, {"controls"}},
                           Row{308, {"controls", "controls"}}, Row{309, {"controls", "controls"}}})
    {
        window.calls.clear();
        Weigh(row.message);
        EXPECT_EQ(0, model.Message(row.message, nullptr));
        EXPECT_EQ(row.calls, window.calls) << row.message;
        EXPECT_EQ(row.message, window.shown);
        // A collection that starts leaves the window enabled.
        EXPECT_TRUE(window.isEnabled()) << row.message;
    }

    // Hidden again: the next show catches up.
    model.Hide();
    window.calls.clear();
    Weigh(20.0);
    model.Message(280, nullptr);
    EXPECT_TRUE(window.calls.empty());
    model.OSShow();
    EXPECT_EQ(20.0, window.shown);
}

// The model the main window makes for a balance: hidden, titled after its
// source, and it opens the balance's help page.
TEST_F(BalanceWindow, TheMainWindowsModelIsTitledAfterItsSourceAndOpensTheBalancesHelp)
{
    GMainWindow* mainWindow = Brain().GetMainWindow();
    ASSERT_NE(nullptr, mainWindow);
    ZIVAInterface* model = mainWindow->GetDUDInterface(mSourceID);
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(std::string("ZIVAOhausScoutProInterface"), model->GetClassName());
    CWinFloatingDlg* window = model->GetPlatformWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(window->isVisible());
    ZIVASource* source = C().GetSourceByID(mSourceID, true);
    EXPECT_NE(std::wstring::npos,
              window->windowTitle().toStdWString().find(source->GetSourceDescription(false)));
    model->OSShow();
    EXPECT_TRUE(model->OSIsVisible());
    model->Message(280, nullptr);
    model->Message(308, nullptr);
    EXPECT_TRUE(window->isEnabled());

    std::vector<std::wstring> opened;
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    model->ShowHelp();
    ASSERT_EQ(1u, opened.size());
    const std::wstring file = QUrl(QString::fromStdWString(opened[0])).toLocalFile().toStdWString();
    EXPECT_EQ(L"/OHausHowTo.html", file.substr(file.rfind(L'/')));
}

// A balance on an FTDI adapter plugged in while the program runs: the
// controller's plug-in message (what the device notifications post) has it
// recognised, its source connected, its window made, and its mass read.
// Under an X server with DUNMAR_RENDER_FOLDER set, the main window and the
// balance's window are saved as a picture for a person to look at.
class PluggedBalance : public BalanceSources
{
protected:
    // The sources go first, then the adapter is unplugged: the next poll
    // forgets the registry's record.
    ~PluggedBalance() override
    {
        if (mFrame)
            mFrame->hide();
        DeleteBrain();
        mListing.serialPorts.clear();
        std::vector<std::wstring> list;
        GFTDISerialDevice::GetAvailableDevices(list, 0, GFTDISerialDevice::kAll);
    }
    static void Settle()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    ScopedDeviceListing mListing;
};

TEST_F(PluggedBalance, ABalanceOnAnAdapterIsConnectedWithItsWindowWhenPluggedIn)
{
    // A new document: from now on the controller takes plug-in messages.
    C().Message(148, nullptr);
    BalancePeer peer({"scout", "weight=152.75"});
    mListing.AddSerialPort(peer.Node(), GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID);
    GPortRef plugged(GPortRef::kUSB, peer.Name(), peer.Name(), GFTDISerialDevice::kVendorID,
                     GFTDISerialDevice::kProductID);
    C().Message(316, &plugged);
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, ZIVAOhausScoutProSource::kSourceType);
    ASSERT_EQ(1u, ids.size());
    auto* source = dynamic_cast<ZIVAOhausScoutProSource*>(C().GetSourceByID(ids[0], true));
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(GPortRef::kUSB, source->GetPortRef().GetPortType());
    EXPECT_EQ(peer.Name(), source->GetPortRef().GetDisplayName());
    EXPECT_NE(nullptr, dynamic_cast<GFTDISerialDevice*>(source->GetDeviceIO()));
    EXPECT_TRUE(source->IsDeviceOpen());
    EXPECT_DOUBLE_EQ(1.2, source->GetFirmwareVersion());
    EXPECT_EQ(L"SCOUT PRO VER: 1.20", source->GetFirmwareVersionText());
    double mass = 0.0;
    EXPECT_TRUE(source->QueryForLiveData(1, &mass));
    EXPECT_EQ(152.75, mass);

    GMessenger::DeliverAllPendingMessages();
    ZIVAInterface* model = Brain().GetMainWindow()->GetDUDInterface(ids[0]);
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(std::string("ZIVAOhausScoutProInterface"), model->GetClassName());
    CWinFloatingDlg* window = model->GetPlatformWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_NE(std::wstring::npos,
              window->windowTitle().toStdWString().find(source->GetSourceDescription(false)));

    const char* folder = std::getenv("DUNMAR_RENDER_FOLDER");
    if (!folder || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    mFrame->resize(1100, 700);
    mFrame->show();
    model->Show();
    window->resize(std::max(window->width(), 360), std::max(window->height(), 160));
    window->move(mFrame->geometry().topLeft() + QPoint(500, 200));
    Settle();
    const QImage frame = mFrame->grab().toImage();
    const QImage balance = window->grab().toImage();
    QImage shot(frame.width(), frame.height(), QImage::Format_RGB32);
    {
        QPainter painter(&shot);
        painter.drawImage(0, 0, frame);
        // The window manager's title bar, which a grab leaves out.
        const QRect title(500, 176, balance.width(), 24);
        painter.fillRect(title, QColor(70, 90, 120));
        painter.setPen(Qt::white);
        painter.drawText(title.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
        painter.drawImage(500, 200, balance);
    }
    shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("218-balance-connected.png")));
}

// Nothing makes it; it is a device that is never there.
TEST(USBOhausDevice, IsAPlaceholderThatNeverOpens)
{
    const GPortRef port(GPortRef::kUSB, L"ohaus-1", L"ohaus-1");
    TraceCapture traces;
    {
        GUSBOhausDevice device(GUSBOhausDevice::kDeviceType, nullptr, &port);
        EXPECT_EQ(std::wstring::npos, traces.Text().find(L"GUSBOhausDevice constructor"));
        EXPECT_EQ(51, device.GetType());
        EXPECT_EQ(1, device.Open(&port));
        EXPECT_FALSE(device.IsOpen());
    }
    EXPECT_TRUE(GUSBOhausDevice::GetAvailableDevices().empty());
}

// --- The balance's own window ---

namespace
{
std::wstring Text(CWinSmartDialog* window, int id)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, id, &text);
    return text;
}

// Every pixel of the picture is the first one's colour.
bool Uniform(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return !image.isNull();
}

// With DUNMAR_RENDER_FOLDER set, the window is kept there as a picture.
void Render(QWidget* window, const char* picture)
{
    if (const char* folder = std::getenv("DUNMAR_RENDER_FOLDER"))
    {
        window->show();
        window->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(picture)));
    }
}
} // namespace

TEST_F(BalanceWindow, TheSiteShowsTheSensorsNameAsTheButtonsMnemonicAndTheMassOnlyWhileReadoutsRun)
{
    ASSERT_NE(nullptr, mColumn);
    ZIVAOhausScoutProInterface model(nullptr, mSourceID);
    auto* window = dynamic_cast<CWinDUDOhausScoutProInterfaceDlg*>(model.GetPlatformWindow());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(3032, window->GetTemplateID());
    CWinSensorSiteButton* button = window->GetSiteButton(1);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(1, button->GetChannel());
    EXPECT_NE(nullptr, dynamic_cast<CWinSmartStatic*>(window->GetDlgItem(2454)));
    Weigh(152.75);

    model.OSShow();
    EXPECT_EQ(mSourceID, button->GetSourceID());
    ZIVASensor* sensor = C().GetSensorForChannelIndex(mSourceID, 1);
    ASSERT_NE(nullptr, sensor);
    EXPECT_EQ(L"&" + sensor->GetColumnNameWithRange(), Text(window, 2337));
    EXPECT_EQ(L"&Balance", Text(window, 2337));
    // The name's first letter moves the focus to the site button.
    auto* name = qobject_cast<QLabel*>(window->GetDlgItem(2337));
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(button, name->buddy());
    EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_B), QKeySequence::mnemonic(name->text()));
    EXPECT_EQ(L"", Text(window, 2454)) << "live readouts are off";
    EXPECT_EQ(model.GetVersionInfo(true), Text(window, 2163));
    EXPECT_TRUE(button->isEnabled());

    C().readouts = true;
    model.Message(280, nullptr);
    EXPECT_EQ(mColumn->GetLiveReadoutText() + L" " + sensor->GetCurrentUnits(), Text(window, 2454));
    EXPECT_NE(std::wstring::npos, Text(window, 2454).find(L"152.7")) << Text(window, 2454);
    Render(window, "220-balance-window.png");

    // A collection takes the site away until it ends.
    C().collecting = true;
    model.Message(308, nullptr);
    EXPECT_FALSE(button->isEnabled());
    C().collecting = false;
    model.Message(309, nullptr);
    EXPECT_TRUE(button->isEnabled());

    // Without its sensor only the "&" is left, which shows nothing.
    C().readouts = false;
    C().UserRemoveSensor(mSourceID, 1);
    model.Message(337, nullptr);
    EXPECT_EQ(L"&", Text(window, 2337));
    EXPECT_EQ(L"", Text(window, 2454));
    EXPECT_TRUE(Uniform(name->grab().toImage())) << "an empty name draws nothing";
}

TEST_F(BalanceWindow, HelpFromTheWindowOpensTheBalancesPage)
{
    ZIVAOhausScoutProInterface model(nullptr, mSourceID);
    std::vector<std::wstring> opened;
    ScopedDialogDouble<void, const std::wstring&> opener(
        &GDialogs::OSOpenURL, [&](const std::wstring& address) { opened.push_back(address); });
    auto* help = qobject_cast<QAbstractButton*>(model.GetPlatformWindow()->GetDlgItem(2153));
    ASSERT_NE(nullptr, help);
    help->click();
    ASSERT_EQ(1u, opened.size());
    const std::wstring file = QUrl(QString::fromStdWString(opened[0])).toLocalFile().toStdWString();
    EXPECT_EQ(L"/" + GHelp::GetTopicPageName(94), file.substr(file.rfind(L'/')));
}
