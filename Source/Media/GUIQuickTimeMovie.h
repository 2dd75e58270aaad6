// The movie (page-object type 74): a movie file shown on the page, optionally in step with a data set.
#pragma once

#include "GUIQuickTime.h"

class GUIQuickTimeMovie : public GUIQuickTime
{
public:
    explicit GUIQuickTimeMovie(GStdObject* parent);
    ~GUIQuickTimeMovie() override;

    const char* GetClassName() const override { return "GUIQuickTimeMovie"; }

    // The data set the movie is shown in step with; 0 for none.
    int GetDataSetID() const { return mDataSetID; }
    void SetDataSetID(int dataSetID) { mDataSetID = dataSetID; }

    // Its PageMovie element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;

private:
    int mDataSetID = 0;
};
