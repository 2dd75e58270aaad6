// One column of a finished non-real-time run: asks the interface for the
// next column ("g") and takes its record from the stream when it has come.
#pragma once

#include "CObject.h"

#include <vector>

class ZIVAInputStream;

class ZIVATarvikNRTQuery : public CObject
{
public:
    // The stream is not owned.
    explicit ZIVATarvikNRTQuery(ZIVAInputStream* stream);
    ~ZIVATarvikNRTQuery() override;

    // Asks for the column, which holds that many points; a binary stream
    // is laid out for it first.
    void RequestColumn(int column, int points);
    // Reads what has arrived: whether a record waits.
    bool DataAvailable();
    // Takes the waiting record: true only when it holds the requested
    // number of points (a record of another size is used up and refused).
    bool GetData(std::vector<double>& values);

    bool IsWaiting() const { return mWaiting; }
    int GetColumn() const { return mColumn; }
    int GetPoints() const { return mPoints; }

private:
    ZIVAInputStream* mStream;
    bool mWaiting = false;
    int mColumn = 0;
    int mPoints = 0;
};
