// The source server's block and a device source's own block as a document
// holds them: device blocks make offline sources through the acquisition
// controller (families it lacks are passed over), the sources read their
// port, analog-output settings and serial number. Any bytes read without a
// crash, a hang or a leak; the analog output read is always one the
// interface can produce, and a source written and read back keeps what it
// read.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GSourceServer.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "TestBrains.h"
#include "ZIVASource.h"
#include "ZIVATarvikSource.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
GApplicationBrain* sBrain;

std::wstring Describe(const ZIVASource& source)
{
    const SAnalogOutSettings analog = source.GetAnalogOutSettings();
    const GPortRef port = source.GetPortRef();
    std::wostringstream text;
    text.imbue(std::locale::classic());
    text.precision(17);
    text << analog.waveform << L" " << analog.frequency << L" " << analog.amplitude << L" " << analog.createConstant
         << L" [" << source.GetSerialNumber() << L"] " << port.GetPortType() << L" [" << port.GetLocation() << L"] ["
         << port.GetDisplayName() << L"]";
    return text.str();
}

void CheckSource(ZIVASource& source, const std::string& input)
{
    const SAnalogOutSettings analog = source.GetAnalogOutSettings();
    FUZZ_CHECK(analog.waveform >= 0 && analog.waveform <= 6 && analog.frequency >= 0.5 &&
                   analog.frequency <= 166.0 && analog.amplitude >= 0.0 && analog.amplitude <= 4.0,
               "analog output out of range: " + Fuzz::Show(Describe(source)) + "\ninput: " + Fuzz::Show(input));
    FUZZ_CHECK(source.GetPortRef().GetPortType() == GPortRef::kNoPort,
               "a source read from a document is online\ninput: " + Fuzz::Show(input));

    // Families that write their own element are read back from it into a
    // source of their own type; the others' fields are wrapped as a Tarvik's.
    std::wostringstream own;
    own.imbue(GFileNumberFacet::GetFileLocale());
    own.precision(12);
    GFileIO::sNestingDepth = 0;
    source.WriteToXDUDStream(own);
    int ownTag = 0;
    {
        std::wistringstream peek(own.str());
        GFileIO peekReader(peek, 0, L"fuzz");
        ownTag = peekReader.GetNextTag();
    }
    const bool wrapsItself = ownTag != GFileIO::kTagID;
    std::wstring written = own.str();
    if (!wrapsItself)
        written = GFileIO::FormatStartTag(GFileIO::kTagDUDTarvikSource) + written +
                  GFileIO::FormatEndTag(GFileIO::kTagDUDTarvikSource);

    std::unique_ptr<GDataSource> made(
        wrapsItself ? sBrain->GetSourceServer()->NewSource(source.GetType(), nullptr) : new ZIVATarvikSource(nullptr));
    auto* again = dynamic_cast<ZIVASource*>(made.get());
    FUZZ_CHECK(again != nullptr, "no source of the written block's own type");
    std::wistringstream stream(written);
    GFileIO reader(stream, 0, L"fuzz");
    FUZZ_CHECK(reader.GetNextTag() == (wrapsItself ? ownTag : GFileIO::kTagDUDTarvikSource),
               "the written block does not start");
    again->ReadFromFile(reader);
    FUZZ_CHECK(!reader.HasReadError(), "the written block reads with an error: " + Fuzz::Show(written));
    const std::wstring first = Describe(source);
    const std::wstring second = Describe(*again);
    FUZZ_CHECK(first == second,
               "written and read back differs\ninput: " + Fuzz::Show(input) + "\n" + Fuzz::ShowDifference(first, second));
}

void ReadBlock(const std::wstring& text, int tag, GFileIOObject& object)
{
    std::wistringstream stream(text);
    GFileIO reader(stream, 0, L"fuzz");
    GStdObject::BeginIDRemapping();
    if (reader.GetNextTag() == tag)
        object.ReadFromFile(reader);
    GStdObject::EndIDRemapping();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    Fuzz::MakeMainFrame();
    // The controller makes the device sources; without the main-window
    // model no interface window is made for them.
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kAll & ~TopLevelObjects::kMainWindow));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::wstring text = GTextUtils::ConvertNarrowToWide(input);
    GSourceServer* server = sBrain->GetSourceServer();

    // As the server's block of a document.
    ReadBlock(GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + text, GFileIO::kTagDataSourceServer,
              *server);
    for (int i = 0; i < server->GetChildCount(); ++i)
        if (auto* source = dynamic_cast<ZIVASource*>(server->GetChildPtrFromIndex(i)))
            CheckSource(*source, input);
    server->DeleteAllSources();

    // As one device source's own block.
    {
        ZIVATarvikSource source(nullptr);
        ReadBlock(text, GFileIO::kTagDUDTarvikSource, source);
        CheckSource(source, input);
    }
    return 0;
}
