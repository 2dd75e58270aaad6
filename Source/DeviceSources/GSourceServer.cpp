/*
 * Creates, registers, reads, writes and deletes the application's data sources, held as children
 * of one server object. A numeric type code picks the class in NewSource; the creating methods
 * then check the class, add the source to the children and open the device when there is a port. A
 * text import differs: its source lives for one call and is never registered. Messages are passed
 * on to the children, while ProcessTag and WriteToXDUDStream carry sources in and out of a
 * document. Undo uses a narrower pair, WriteForUndo and DeleteDataSourcesForUndo, which both pass
 * over the device sources.
 */
#include "GSourceServer.h"

#include "G3_0CalcColumnSource.h"
#include "GCalcColumnOrder.h"
#include "GCalcColumnSource.h"
#include "GDUDDCUSource.h"
#include "GDUDGPSGarminSource.h"
#include "GDUDHGPSSource.h"
#include "GDataSource.h"
#include "GFFTSource.h"
#include "GFileIO.h"
#include "GHistogramSource.h"
#include "GMessageIds.h"
#include "GTextImportSource.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GTICARSSource.h"
#include "GTICalculatorSource.h"
#include "GTICalculatorSource68k.h"
#include "GTICalculatorSourceCBL.h"
#include "GTICalculatorSourceCBL2.h"
#include "GTICalculatorSourceZ80.h"
#include "GTITarvikImportSource.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "STextImportRequest.h"
#include "ZIVABrain.h"
#include "ZIVAInterface.h"
#include "ZIVAMiniGCSource.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"
#include "ZIVASpectrometerSource.h"
#include "ZIVABrightwingSource.h"
#include "ZIVATarvikSource.h"
#include "ZIVAWattsUpSource.h"
#include "ZIVAWrenSource.h"
#include "GDUDUSBDirectTempSource.h"
#include "ZIVATyndrelSource.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVAOhausScoutProSource.h"
#include "ZIVASolvantaMiniSource.h"
#include "ZIVASolvantaSource.h"

#include <memory>

GSourceServer::GSourceServer(GStdObject* parent) : GStdObject(13, parent) {}

namespace
{
// The device source type of each device block tag; 0 for other tags.
int DeviceTypeOfTag(int tag)
{
    // These numbers go through ReadDeviceSource to the controller as type codes, so they must
    // agree with the cases of NewSource. Type 40 is absent because ProcessTag has its own case for
    // the digital control unit's tag.
    switch (tag)
    {
    case GFileIO::kTagDUDTarvikSource: return 32;
    case GFileIO::kTagDUDWrenSource: return 33;
    case GFileIO::kTagDUDMiniGCSource: return 34;
    case GFileIO::kTagDUDUSBDirectTempSource: return 35;
    case GFileIO::kTagDUDTyndrelSource: return 36;
    case GFileIO::kTagDUDOhausScoutProSource: return 37;
    case GFileIO::kTagDUDOceanOpticsSource: return 38;
    case GFileIO::kTagDUDGPSGarminSource: return 39;
    case GFileIO::kTagDUDBrightwingSource: return 41;
    case GFileIO::kTagDUDProbetrixSource: return 42;
    case GFileIO::kTagDUDSolvantaSource: return 43;
    case GFileIO::kTagDUDSolvantaMiniSource: return 44;
    case GFileIO::kTagDUDWattsUpSource: return 46;
    default: return 0;
    }
}

// The link kind of a calculator on the direct USB link.
const int kDirectUSBLinkKind = 5;
} // namespace

GSourceServer::~GSourceServer()
{
    // Called here instead of leaving the children to the base destructor, so that the device
    // sources are shut down before the first one is deleted.
    DeleteAllSources();
}

void GSourceServer::DeleteAllSources()
{
    // The handlers' workers and a firmware updater use what the sources'
    // destructors free: they end while every source is still whole.
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* source = dynamic_cast<ZIVASource*>(GetChildPtrFromIndex(i)))
            source->ShutDownActivity();
    DeleteAllChildren();
}

void GSourceServer::DeleteDataSourcesForUndo()
{
    // Deleting inside the index loop would shift the later children down: with A, B, C, removing A
    // at index 0 puts B there while the loop moves on to 1 and misses it. The IDs are therefore
    // collected first.
    std::vector<int> doomed;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GStdObject* child = GetChildPtrFromIndex(i);
        if (!dynamic_cast<ZIVASource*>(child) && !dynamic_cast<GDUDDCUSource*>(child))
            doomed.push_back(child->GetID());
    }
    for (int id : doomed)
        DeleteChildByID(this, id);
}

void GSourceServer::AddSource(GDataSource* source)
{
    // Membership goes by ID, so a different source carrying an ID already among the children is
    // turned away too, and it stays the caller's to delete.
    if (!source || GetChildPtrFromID(source->GetID()))
        return;
    source->SetParent(this);
    InsertObject(source, 0, false);
}

// Passing the parent to a constructor does not list the source among the children, so the caller
// owns the result until AddSource takes it. Literal codes and the families' constants share one
// number space; two equal ones would not compile as cases of the same switch.
GDataSource* GSourceServer::NewSource(int type, GStdObject* parent)
{
    // The sources of the other type codes come with their families.
    switch (type)
    {
    case GTICalculatorSourceZ80::kSourceType:
        return new GTICalculatorSourceZ80(parent);
    case GTICalculatorSource68k::kSourceType:
        return new GTICalculatorSource68k(parent);
    case GTICalculatorSourceCBL::kSourceType:
        return new GTICalculatorSourceCBL(parent);
    case GTICalculatorSourceCBL2::kSourceType:
        return new GTICalculatorSourceCBL2(type, parent);
    case 22:
        return new GTICARSSource(parent);
    case GTITarvikImportSource::kSourceType:
        return new GTITarvikImportSource(parent);
    case 32:
        return new ZIVATarvikSource(parent);
    case ZIVAOhausScoutProSource::kSourceType:
        return new ZIVAOhausScoutProSource(parent);
    case 38:
        return new ZIVASpectrometerSource(parent);
    case 25:
        return new GTextImportSource(parent);
    case GDUDGPSSource::kGarminSourceType:
        return new GDUDGPSGarminSource(parent);
    case GDUDGPSSource::kHGPSSourceType:
        return new GDUDHGPSSource(parent);
    case 40:
        return new GDUDDCUSource(parent);
    case 41:
        return new ZIVABrightwingSource(parent);
    case 27:
        return new GHistogramSource(parent);
    case 28:
        return new GFFTSource(parent);
    case ZIVAWrenSource::kSourceType:
        return new ZIVAWrenSource(parent);
    case ZIVAMiniGCSource::kSourceType:
        return new ZIVAMiniGCSource(parent);
    case ZIVAWattsUpSource::kSourceType:
        return new ZIVAWattsUpSource(parent);
    case GDUDUSBDirectTempSource::kSourceType:
        return new GDUDUSBDirectTempSource(parent);
    case ZIVATyndrelSource::kSourceType:
        return new ZIVATyndrelSource(parent);
    case ZIVAProbetrixSource::kSourceType:
        return new ZIVAProbetrixSource(parent);
    case ZIVASolvantaSource::kTypeCode:
        return new ZIVASolvantaSource(parent);
    case ZIVASolvantaMiniSource::kTypeCode:
        return new ZIVASolvantaMiniSource(parent);
    default:
        return nullptr;
    }
}

int GSourceServer::NewDUDSource(int type, const GPortRef* portRef)
{
    if (!GUtils::Assert(type >= 32 && type <= 46, __FILE__, "GSourceServer::NewDUDSource", __LINE__))
        return 0;
    GDataSource* made = NewSource(type, this);
    if (!made)
    {
        // A family not built into this program: the caller goes on without it.
        GUtils::Trace(L"No source can be made of type " + GStdObject::GetStdTypeName(type), __FILE__,
                      "GSourceServer::NewDUDSource", __LINE__);
        return 0;
    }
    // This test is what makes the static_cast to ZIVASource further down valid; type 40 is checked
    // against its own class and kept away from that cast.
    const bool expected = type == 40 ? dynamic_cast<GDUDDCUSource*>(made) != nullptr
                                     : dynamic_cast<ZIVASource*>(made) != nullptr;
    if (!GUtils::Assert(expected, __FILE__, "GSourceServer::NewDUDSource", __LINE__))
    {
        // The source is not yet a child at this point, so it has to be deleted directly.
        delete made;
        return 0;
    }
    // Registration comes before the device is opened, and the result of InitDevice is not looked
    // at: the caller gets the ID whether or not the device could be opened.
    AddSource(made);
    if (type != 40 && portRef)
        static_cast<ZIVASource*>(made)->InitDevice(portRef);
    return made->GetID();
}

int GSourceServer::FindAndCreateCalculator(GPortRef* portRef)
{
    if (!GUtils::Assert(portRef != nullptr, __FILE__, "GSourceServer::FindAndCreateCalculator", __LINE__))
        return 0;
    // The port's present device kind is the starting value; the search receives its address and
    // can replace it with the kind that answered.
    std::uint8_t machineID = portRef->GetDeviceKind();
    if (GTICalculatorSource::FindCalculatorOnPort(portRef, &machineID) == -1)
        return 0;
    // Must precede the next call, which reads the device kind back from the port to choose the
    // calculator family.
    portRef->SetDeviceKind(machineID);
    return NewTICalculatorSource(portRef);
}

int GSourceServer::NewTICalculatorSource(GPortRef* portRef)
{
    if (!portRef)
        return 0;
    const int model = portRef->GetDeviceKind();
    // Tested before the port type, so a device of kind 254 on USB is not subject to the link kind
    // check below.
    if (model == 254)
        return NewTITarvikImportSource(portRef);
    // Type 18 remains for a model that none of the tests below matches. On USB the link kind alone
    // decides and the model is ignored: model 152 gives type 19 on another port but 22 on USB.
    int type = 18;
    if (portRef->GetPortType() == GPortRef::kUSB)
    {
        // Any other link kind on USB is not a calculator this program knows:
        // a trace, not the end of the program.
        if (portRef->GetLinkKind() != kDirectUSBLinkKind)
        {
            GUtils::Trace(L"Unknown calculator link kind " + GTextUtils::ConvertIntToString(portRef->GetLinkKind()),
                          __FILE__, "GSourceServer::NewTICalculatorSource", __LINE__);
            return 0;
        }
        type = 22;
    }
    else if (model == 152 || model == 137 || model == 136)
        type = 19;
    else if (model == 66)
        type = 20;
    else if (model == 16)
        type = 21;
    // The cast gives null both when NewSource made nothing and when it made a class that is no
    // calculator source, so one check covers the two cases.
    auto* source = dynamic_cast<GTICalculatorSource*>(NewSource(type, this));
    if (!GUtils::Assert(source != nullptr, __FILE__, "GSourceServer::NewTICalculatorSource", __LINE__))
        return 0;
    // From here on a result of 0 does not mean that nothing was added.
    AddSource(source);
    // A source whose port could not be opened stays a child.
    return source->InitDevice(portRef) != -1 ? source->GetID() : 0;
}

int GSourceServer::NewTITarvikImportSource(GPortRef* portRef)
{
    auto* source = dynamic_cast<GTITarvikImportSource*>(NewSource(24, this));
    if (!GUtils::Assert(source != nullptr, __FILE__, "GSourceServer::NewTITarvikImportSource", __LINE__))
        return 0;
    AddSource(source);
    // A null port also gives 0, after the source has become a child.
    return portRef && source->InitDevice(portRef) != -1 ? source->GetID() : 0;
}

int GSourceServer::NewTextImportSource(STextImportRequest* request)
{
    // The source is given the server as parent but is not passed to AddSource; the unique_ptr
    // deletes it on every way out.
    std::unique_ptr<GDataSource> source(NewSource(25, this));
    if (!GUtils::Assert(dynamic_cast<GTextImportSource*>(source.get()) != nullptr, __FILE__,
                        "GSourceServer::NewTextImportSource", __LINE__))
        return -1;
    bool imported = false;
    // A source with ID 0 runs none of the steps, and the import counts as failed.
    if (source->GetID() != 0)
        imported = source->UserConfigure(request) && source->ParseInput(request) &&
                   source->UserGenerateData(request);
    return imported ? 0 : -1;
}

int GSourceServer::Message(int message, void* data)
{
    if (message == Msg::kImportText || message == Msg::kImportCSV)
    {
        auto* request = static_cast<STextImportRequest*>(data);
        if (!GUtils::Assert(request != nullptr, __FILE__, "GSourceServer::Message", __LINE__))
            return -1;
        // Overwrites whatever kind the sender had set, and must be done before the import steps
        // read the request.
        request->fileKind = message == Msg::kImportText ? 1 : 5;
        return NewTextImportSource(request);
    }
    if (message == Msg::kDebugTrace)
    {
        MessageToAllChildren(message, data, false);
        return 0;
    }
    if (message == Msg::kWriteBlock)
    {
        // Nothing checks the cast from void*, so the sender must convert its stream to
        // std::wostream* before passing it. With null data nothing is written, and the message
        // still counts as handled.
        if (data)
            WriteToXDUDStream(*static_cast<std::wostream*>(data));
        return 0;
    }
    int answer = 0;
    {
        // Calculated columns that the message recomputes are computed once
        // each, in dependency order, after every source has had it.
        GCalcColumnOrder::StWaiting waiting;
        answer = MessageToAllChildren(message, data, false);
    }
    // The answer is declared outside the block above so that the waiting calculations are finished
    // before it is returned or the base sees the message. Zero means that no source dealt with it.
    if (answer != 0)
        return answer;
    return GStdObject::Message(message, data);
}

bool GSourceServer::ProcessTag(GFileIO& reader, int tag)
{
    // Lasts until the method returns, by whichever path, so it covers the reading and the
    // registering of the source.
    StSuspendedBroadcasts suspended(*this);
    if (const int type = DeviceTypeOfTag(tag))
    {
        ReadDeviceSource(reader, tag, type);
        return true;
    }
    GDataSource* source = nullptr;
    switch (tag)
    {
    case GFileIO::kTagDUDDCUSource:
        source = new GDUDDCUSource(this);
        break;
    case GFileIO::kTagFFTSource:
        source = new GFFTSource(this);
        break;
    case GFileIO::kTagHistogramSource:
        source = new GHistogramSource(this);
        break;
    case GFileIO::kTagCalcColumnSource2:
    {
        auto* calc = new GCalcColumnSource(this);
        // Lowered by one and raised by one afterwards, not set to fixed values, so a count changed
        // elsewhere keeps its own share. Both steps are needed around reading and adding.
        calc->SetBroadcastCount(calc->GetBroadcastCount() - 1);
        calc->ReadFromFile(reader);
        // Added only after reading, since reading can change the ID, and AddSource looks for
        // duplicates by the ID the source has at that moment.
        AddSource(calc);
        calc->SetBroadcastCount(calc->GetBroadcastCount() + 1);
        // It computes its column, and listens to its inputs, on the next heartbeat.
        GCalcColumnOrder::ComputeAfterReading(calc->GetID(), Msg::kGenerateData, "GSourceServer::ProcessTag",
                                              __FILE__, __LINE__);
        return true;
    }
    case GFileIO::kTagCalcColumnSource:
    {
        // An older document's calculated column, FFT or histogram: its own
        // reader turns it into the present sources.
        auto older = std::make_unique<G3_0CalcColumnSource>();
        older->ReadFromFile(reader);
        // The new objects are made from what was just read, so this must come second. The older
        // object itself is never added and goes at the end of the case.
        older->CreateNewObjects();
        return true;
    }
    case GFileIO::kTagID:
        // The server's ID is fixed.
        reader.GetTagContent(tag);
        return true;
    default:
        return GStdObject::ProcessTag(reader, tag);
    }
    // Reached only from the three cases that set a source and break; the other paths have
    // returned, so the pointer is not null here.
    source->SetBroadcastCount(source->GetBroadcastCount() - 1);
    source->ReadFromFile(reader);
    AddSource(source);
    source->SetBroadcastCount(source->GetBroadcastCount() + 1);
    return true;
}

void GSourceServer::ReadDeviceSource(GFileIO& reader, int tag, int type)
{
    ZIVABrain* controller = GetDUDBrain(false);
    const int createdID = controller ? controller->CreateDUDSource(type, GPortRef()) : 0;
    // Without a controller, or when no source has the created ID, this is null and the block is
    // skipped as a whole.
    ZIVASource* source = controller ? controller->GetSourceByID(createdID, false) : nullptr;
    if (!source)
    {
        // A family this program does not have, or a creation that failed:
        // the rest of the document still opens.
        GUtils::Trace(L"Device source block passed over: no source of type " + GStdObject::GetStdTypeName(type),
                      __FILE__, "GSourceServer::ProcessTag", __LINE__);
        reader.FlushTag(tag);
        return;
    }
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    // The window is looked up before reading, while the source still has the ID it was created
    // with. Its ID is kept, not its pointer, and is resolved again after reading, when the window
    // may be gone.
    const int windowID = [&]
    {
        ZIVAInterface* window = mainWindow ? mainWindow->GetDUDInterface(createdID) : nullptr;
        return window ? window->GetID() : 0;
    }();
    if (windowID == 0)
        GUtils::Trace(L"No interface window for source " + GTextUtils::ConvertIntToString(createdID), __FILE__,
                      "GSourceServer::ProcessTag", __LINE__);

    // Reading can end with the source deleted; the guard tells, and nothing may touch the source
    // before it has been asked.
    LifeGuard guard(source);
    source->ReadFromFile(reader);
    if (!guard.IsAlive())
        return;
    const int readID = source->GetID();
    if (readID != createdID)
        if (auto* window = dynamic_cast<ZIVAInterface*>(GetObjectPtrFromID(windowID)))
            window->SetSourceID(readID);
    // The sensors read with the document name the source by its written ID.
    for (auto pair = sIDRemapTable.rbegin(); pair != sIDRemapTable.rend(); ++pair)
        if (pair->second == readID)
        {
            // The search runs from the end of the table and stops at the first match: with the
            // pairs (12, 205) and (31, 205) in that order and a source now numbered 205, the
            // change from 31 is recorded. Without a match nothing is recorded.
            controller->AddSourceIDChange(pair->first, pair->second);
            break;
        }
}

void GSourceServer::DebugTrace()
{
    GStdObject::DebugTrace();
    // Message answers kDebugTrace by itself without calling this method, so the server's own base
    // trace appears only when DebugTrace is called directly.
    MessageToAllChildren(Msg::kDebugTrace, nullptr, false);
}

void GSourceServer::WriteToXDUDStream(std::wostream& stream)
{
    // When writing is off not even the enclosing tags are written.
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDataSourceServer, true);
    GStdObject::WriteToXDUDStream(stream);
    ZIVABrain* controller = GetDUDBrain(false);
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GStdObject* child = GetChildPtrFromIndex(i);
        if (auto* source = dynamic_cast<ZIVASource*>(child))
        {
            // Interfaces without sensors are not saved.
            std::vector<ZIVASensor*> sensors;
            if (controller)
                controller->GetSensorPtrVector(sensors, std::wstring(), source->GetID());
            // Skips device sources only; sources of other kinds are written without this test.
            // With no controller the list stays empty, so no device source is saved.
            if (sensors.empty())
                continue;
        }
        child->WriteToXDUDStream(stream);
    }
    GFileIO::WriteEndTag(stream, GFileIO::kTagDataSourceServer, true);
}

void GSourceServer::WriteForUndo(std::wostream& stream)
{
    if (!IsWriteOn())
        return;
    GFileIO::WriteStartTag(stream, GFileIO::kTagDataSourceServer, true);
    GStdObject::WriteToXDUDStream(stream);
    // Device sources stay alive through DeleteDataSourcesForUndo, so a snapshot holding them would
    // have them read a second time. Their sensors therefore play no part here.
    for (int i = 0; i < GetChildCount(); ++i)
        if (GStdObject* child = GetChildPtrFromIndex(i); !dynamic_cast<ZIVASource*>(child))
            child->WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagDataSourceServer, true);
}

std::vector<int> GSourceServer::GetDUDSourceIDs(int typeFilter) const
{
    // IDs stay harmless to hold after a source is deleted, where pointers would dangle; a caller
    // looks each one up again when needed.
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* source = dynamic_cast<ZIVASource*>(GetChildPtrFromIndex(i));
            source && (typeFilter == 0 || source->GetType() == typeFilter))
            ids.push_back(source->GetID());
    return ids;
}
