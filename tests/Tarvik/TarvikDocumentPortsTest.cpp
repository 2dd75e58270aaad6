// The Tarvik source's element of a document and the ports a Tarvik could
// still be connected on.
#include "TarvikSourceFixture.h"

#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "SAnalogOutSettings.h"
#include "ScopedDeviceListing.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Checks what a source keeps when its element is written and read back, and which ports are
// offered for a new connection. For the first, a source is written to text, the text is changed
// where a case needs it, and the source server reads it into a further source whose fields are
// compared. For the second, a made-up serial listing and a simulated USB kit set what is attached,
// and the port lists are compared with it.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

class TarvikDocumentPorts : public TarvikSourceFixture
{
protected:
    static std::wstring Written(ZIVATarvikSource& source)
    {
        std::wostringstream saved;
        // The file locale settles how numbers such as the frequency 2.5 are written, whatever
        // locale the process runs in.
        saved.imbue(GFileNumberFacet::GetFileLocale());
        // The depth is static and outlives a single write; it is reset so that each text starts
        // from the outermost level.
        GFileIO::sNestingDepth = 0;
        source.WriteToXDUDStream(saved);
        return saved.str();
    }
    // The Tarvik source the server reads from the element.
    ZIVATarvikSource* ReadBack(const std::wstring& element)
    {
        // The server does not tell which source it made, so the IDs are noted first and the one
        // that is new afterwards is the result. With no new ID the answer is null, which callers
        // must check.
        const std::vector<int> before = Brain().GetSourceServer()->GetDUDSourceIDs(32);
        std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + element +
                                   GFileIO::FormatEndTag(GFileIO::kTagDataSourceServer));
        GFileIO reader(stream, 0, L"test");
        // The server's start tag has to be consumed here, before ReadFromFile goes on with what
        // stands inside it.
        EXPECT_EQ(GFileIO::kTagDataSourceServer, reader.GetNextTag());
        GStdObject::BeginIDRemapping();
        Brain().GetSourceServer()->ReadFromFile(reader);
        GStdObject::EndIDRemapping();
        EXPECT_FALSE(reader.HasReadError());
        for (const int id : Brain().GetSourceServer()->GetDUDSourceIDs(32))
            if (std::find(before.begin(), before.end(), id) == before.end())
                return dynamic_cast<ZIVATarvikSource*>(GStdObject::GetObjectPtrFromID(id));
        return nullptr;
    }
    static std::wstring Flag(const wchar_t* value)
    {
        // The value is returned with both its tags, so a search for "0" or "1" cannot hit a digit
        // of another field.
        return GFileIO::FormatStartTag(GFileIO::kTagDUDTarvik_EnhancedTiming) + value +
               GFileIO::FormatEndTag(GFileIO::kTagDUDTarvik_EnhancedTiming);
    }
};

// The flag is written inside the element with the common fields, and only
// "1" reads as on; an element without it keeps the new source's on.
TEST_F(TarvikDocumentPorts, TheElementKeepsTheEnhancedTimingFlagAndTheCommonFields)
{
    TestTarvikSource* source = MakeSource();
    source->SetEnhancedTiming(false);
    source->SetSerialNumber(L"TV-0042");
    SAnalogOutSettings output = source->GetAnalogOutSettings();
    output.waveform = 3;
    output.frequency = 2.5;
    source->SetAnalogOutSettings(output);
    const std::wstring text = Written(*source);
    const size_t start = text.find(GFileIO::FormatStartTag(GFileIO::kTagDUDTarvikSource));
    const size_t flag = text.find(Flag(L"0"));
    const size_t end = text.find(GFileIO::FormatEndTag(GFileIO::kTagDUDTarvikSource));
    EXPECT_EQ(0u, start);
    ASSERT_NE(std::wstring::npos, flag);
    ASSERT_NE(std::wstring::npos, end);
    EXPECT_LT(flag, end);

    ZIVATarvikSource* read = ReadBack(text);
    ASSERT_NE(nullptr, read);
    // A new source has the flag on, so off can only come from the element.
    EXPECT_FALSE(read->GetEnhancedTiming());
    EXPECT_EQ(L"TV-0042", read->GetSerialNumber());
    EXPECT_EQ(3, read->GetAnalogOutSettings().waveform);
    EXPECT_DOUBLE_EQ(2.5, read->GetAnalogOutSettings().frequency);

    source->SetEnhancedTiming(true);
    const std::wstring on = Written(*source);
    ASSERT_NE(std::wstring::npos, on.find(Flag(L"1")));
    struct Case
    {
        const wchar_t* what;
        std::wstring element;
        bool enhanced;
    };
    std::wstring without = on;
    // The whole flag element goes, tags included, which leaves the text of an element that never
    // had one.
    without.erase(without.find(Flag(L"1")), Flag(L"1").size());
    for (const Case& c :
         {Case{L"1", on, true}, Case{L"2", GTextUtils::ReplaceAll(on, Flag(L"1"), Flag(L"2")), false},
          Case{L"none", without, true}})
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.what));
        ZIVATarvikSource* back = ReadBack(c.element);
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(c.enhanced, back->GetEnhancedTiming());
    }
}

// Serial ports held by a source or belonging to the balance are left out;
// attached USB Tarviks follow as names or menu texts, each of type 2.
TEST_F(TarvikDocumentPorts, TheFreePortsLeaveOutHeldAndBalancePorts)
{
    ScopedDeviceListing listing;
    // A source holds the peer's pseudo-terminal by its name in the device
    // folder, as the connect menu names serial ports.
    TarvikPeer peer({"good"});
    const std::string held = GTextUtils::ConvertWideToNarrow(peer.Port().GetDisplayName());
    ASSERT_EQ(0u, held.rfind("/dev/", 0));
    // Drops the five characters of "/dev/", so "/dev/pts/4" would become "pts/4". The listing
    // below has the full path, and the two forms must still be matched as one port.
    const std::wstring name = GTextUtils::ConvertNarrowToWide(held.substr(5));
    const GPortRef port(GPortRef::kSerial, name, name);
    TestTarvikSource* source = MakeSource();
    source->InitDevice(&port);
    source->OpenDevice(&port);
    ASSERT_TRUE(source->IsDeviceOpen());
    // The balance's port is recognised by its name, built here from the type's text in the current
    // language and a number.
    const std::string balance =
        "/dev/" + GTextUtils::ConvertWideToNarrow(Text(L"ZUZI_TYPE_NAME_SOURCE_DUD_OHAUSSCOUTPRO")) + " 1";
    listing.serialPorts = {{"/dev/ttyS7", "ttyS7", "Serial port"},
                           {held, held, "Serial port"},
                           {balance, balance.substr(5), "USB serial adapter", true},
                           {"/dev/ttyUSB3", "ttyUSB3", "USB serial adapter", true}};

    std::vector<std::wstring> names;
    // The 9 put in beforehand must not survive: the lists are replaced on each call.
    std::vector<unsigned> types = {9};
    ZIVATarvikSource::GetUnusedPorts(false, &names, &types);
    EXPECT_EQ((std::vector<std::wstring>{L"ttyS7", L"ttyUSB3"}), names);
    EXPECT_EQ((std::vector<unsigned>{0, 0}), types);

    ASSERT_TRUE(Kit().Attach(3, 0));
    ASSERT_TRUE(Kit().Attach(7, 0));
    // With no serial ports left, what is listed next comes from the USB kit alone.
    listing.serialPorts.clear();
    ZIVATarvikSource::GetUnusedPorts(true, &names, &types);
    // The menu text does not tell two attached devices apart; the names asked for with false do,
    // by their handles 3 and 7.
    EXPECT_EQ(std::vector<std::wstring>(2, Text(L"ZUZI_CONNECT_TARVIK")), names);
    EXPECT_EQ((std::vector<unsigned>{2, 2}), types);
    const std::wstring suffix = Text(L"ZUZI_USB_PORT_SUFFIX");
    ZIVATarvikSource::GetUnusedPorts(false, &names, nullptr);
    EXPECT_EQ((std::vector<std::wstring>{L"3" + suffix, L"7" + suffix}), names);

    // The controller's device menus list them on the Tarvik's row.
    ZIVABrain::SPortOffers offers;
    // If no lister were registered for type 32, the offers would stay empty and the comparison
    // would fail.
    for (const auto& [type, lister] : Controller().PortListers())
        if (type == 32)
            lister(offers);
    EXPECT_EQ(names, offers.names);

    for (const PlatformUSBKit::DeviceHandle handle : {3u, 7u})
        Kit().Unplug(handle);
    // Both vectors still hold two entries from the calls above, so this also shows that they are
    // emptied when nothing is attached.
    ZIVATarvikSource::GetUnusedPorts(true, &names, &types);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(types.empty());
}
} // namespace
