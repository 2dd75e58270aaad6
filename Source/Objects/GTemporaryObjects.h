// The holder of objects that live only for a while, such as the preview
// graphs of dialogs: a single-instance object (ID 14) whose children they are.
#pragma once

#include "GStdObject.h"

class GTemporaryObjects : public GStdObject
{
public:
    // Broadcasting stays suspended: the holder never broadcasts.
    explicit GTemporaryObjects(GStdObject* parent);

    const char* GetClassName() const override { return "GTemporaryObjects"; }
    // Passed to the children until one answers; the holder itself handles
    // nothing, so it is never tagged.
    int Message(int message, void* data) override;
};
