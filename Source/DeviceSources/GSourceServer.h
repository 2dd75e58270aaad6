// The source server (object 13): owns every data source of the application as
// its children.
#pragma once

#include "GStdObject.h"

#include <vector>

class GDataSource;
struct STextImportRequest;

class GSourceServer : public GStdObject
{
public:
    explicit GSourceServer(GStdObject* parent);
    ~GSourceServer() override;

    const char* GetClassName() const override { return "GSourceServer"; }

    // Appends the source to the children and becomes its parent, unless the
    // source is null or already a child.
    void AddSource(GDataSource* source);
    // Deletes every source (the document is cleared).
    void DeleteAllSources();
    // Deletes every source but the device sources and the digital control
    // units, which an undo snapshot does not hold.
    void DeleteDataSourcesForUndo();

    // A new source of the type code with the given parent, not yet a child
    // of the server; null for a type code that names no source.
    GDataSource* NewSource(int type, GStdObject* parent);
    // Runs a text import source for the request (its three steps, each only
    // when the one before succeeded) and deletes it: 0 when the file was
    // imported, else -1.
    int NewTextImportSource(STextImportRequest* request);

    // 495 and 496 import a text file (file kind 1) or a comma-separated file
    // (file kind 5) for the request in the data. 551 (data: the output
    // stream) writes the server's section. Other messages are offered to the
    // sources in turn until one answers, then to the base.
    int Message(int message, void* data) override;
    // An FFTSource or HistogramSource block makes that source here and lets
    // it read the block. Calculated-column blocks are not read yet (false,
    // with a trace); other tags go to the base.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // The DataSourceServer block: the server's object tags, then each
    // source's own block, in child order.
    void WriteToXDUDStream(std::wostream& stream) override;
    // The same block for an undo snapshot: the device sources are left out.
    void WriteForUndo(std::wostream& stream);
    // The IDs of the children that are device sources of the type code
    // (every one for 0), in child order.
    std::vector<int> GetDUDSourceIDs(int typeFilter) const;
};
