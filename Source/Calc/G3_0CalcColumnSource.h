// Reads the calculated column, FFT or histogram block of an older document
// format and turns it into the present sources: a short-lived reader that
// the source server makes for the block and deletes after the conversion.
#pragma once

#include "GStdObject.h"

#include <string>
#include <vector>

class G3_0CalcColumnSource : public GStdObject
{
public:
    // One pipe of the block: its input and output column IDs.
    struct SDataPipe
    {
        std::vector<int> inputIDs;
        std::vector<int> outputIDs;
    };

    // Draws an ordinary object ID and then stands for a calculated-column
    // source; it has no parent.
    G3_0CalcColumnSource();
    ~G3_0CalcColumnSource() override;

    const char* GetClassName() const override { return "G3_0CalcColumnSource"; }

    // The fitter type, the data pipes, the expression and the output data
    // set; other tags (ID, broadcast list) go to the object.
    bool ProcessTag(GFileIO& reader, int tag) override;

    // Makes the sources the block describes, gives them to the source
    // server and queues their computation. Nothing without a brain or a
    // source server; a block of an unknown kind is left out with a trace.
    void CreateNewObjects();

    int GetFitterType() const { return mFitterType; }
    const std::vector<SDataPipe>& GetDataPipes() const { return mDataPipes; }
    const std::wstring& GetExpression() const { return mExpression; }
    int GetOutputDataSetID() const { return mOutputDataSetID; }

private:
    void CreateCalcColumnSources();
    void CreateBulkSource();

    int mFitterType = 1;
    std::vector<SDataPipe> mDataPipes;
    std::wstring mExpression;
    // 0: none.
    int mOutputDataSetID = 0;
};
