// The source server (object 13): owns every data source of the application as
// its children.
#pragma once

#include "GStdObject.h"

#include <vector>

class GDataSource;
class GPortRef;
struct STextImportRequest;

class GSourceServer : public GStdObject
{
public:
    explicit GSourceServer(GStdObject* parent);
    // Deletes every source first.
    ~GSourceServer() override;

    const char* GetClassName() const override { return "GSourceServer"; }

    // Appends the source to the children and becomes its parent, unless the
    // source is null or already a child.
    void AddSource(GDataSource* source);
    // Deletes every source (the document is cleared). Each device source
    // stops its readouts, collection and firmware thread before any
    // destructor runs.
    void DeleteAllSources();
    // Deletes every source but the device sources and the digital control
    // units, which an undo snapshot does not hold.
    void DeleteDataSourcesForUndo();

    // A new source of the type code with the given parent, not yet a child
    // of the server; null for a type code that names no source.
    virtual GDataSource* NewSource(int type, GStdObject* parent);
    // A new device source (32 to 46) registered here, given the port when
    // there is one (the digital control unit, 40, takes none); its ID, or
    // 0 when the type is outside that range or its family gives no source.
    int NewDUDSource(int type, const GPortRef* portRef);
    // Asks the calculator link on the port which device answers and makes
    // its source; its ID, or 0.
    int FindAndCreateCalculator(GPortRef* portRef);
    // The calculator source for the port's link and model code, a child
    // here; its ID, or 0 (no port, an unknown USB link kind, a family that
    // gives no source, or a port it cannot take).
    int NewTICalculatorSource(GPortRef* portRef);
    // The stand-alone Tarvik read through the calculator link; its ID or 0.
    int NewTITarvikImportSource(GPortRef* portRef);
    // Runs a text import source for the request (its three steps, each only
    // when the one before succeeded) and deletes it: 0 when the file was
    // imported, else -1.
    int NewTextImportSource(STextImportRequest* request);

    // 57 (write a debug trace) goes to the sources only. 495 and 496 import a text file (file kind 1) or a comma-separated file
    // (file kind 5) for the request in the data. 551 (data: the output
    // stream) writes the server's section. Other messages are offered to the
    // sources in turn until one answers, then to the base.
    int Message(int message, void* data) override;
    // A source block makes that source here and lets it read the block:
    // a device source through the controller (offline, renumberings
    // recorded for its sensors), a digital control unit, an FFT or a
    // histogram source. A block whose source cannot be made is passed over
    // with a trace. Calculated-column blocks are kept as read; older ones
    // and the server's own ID are read and dropped; other tags go to the
    // base.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The server's base trace, then each source's own.
    void DebugTrace() override;
    // The DataSourceServer block: the server's object tags, then each
    // source's own block, in child order.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The same block for an undo snapshot: the device sources are left out.
    void WriteForUndo(std::wostream& stream);
    // The IDs of the children that are device sources of the type code
    // (every one for 0), in child order.
    std::vector<int> GetDUDSourceIDs(int typeFilter) const;

private:
    // A device block: the controller makes an offline source of the type,
    // which reads the block; a renumbering is handed to its interface
    // window and recorded for its sensors.
    void ReadDeviceSource(GFileIO& reader, int tag, int type);
};
