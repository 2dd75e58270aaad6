// The import from a calculator, a CBL unit or a stand-alone Tarvik into the
// data world. Only the command exists so far.
#pragma once

class GTIImport
{
public:
    // One import: the dialog, the transfer, one new data set. 0 when a data
    // set was made, -1 otherwise (also when cancelled).
    static int Import(bool fromTarvik);
};
