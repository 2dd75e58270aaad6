// The Tarvik's text records: replies in braces, "{1.5,2}", one record a
// block. Whatever lies before or between blocks is dropped with the record
// that follows it.
#pragma once

#include "ZIVAInputStream.h"

class ZIVATarvikTextInputStream : public ZIVAInputStream
{
public:
    explicit ZIVATarvikTextInputStream(ZIVASource* source);
    ~ZIVATarvikTextInputStream() override;

    // The numbers of the first waiting block; a block that does not parse
    // up to its closing brace ("{}", "{1,x}") is taken as an empty record.
    int ProcessNextRecord(std::vector<double>& values) override;
    int CountBlocks() override;
    // Zero bytes never belong to a reply, and one would end the text that
    // the block search scans: they are dropped as they arrive.
    int FilterInput(unsigned char* bytes, int count) override;
};
