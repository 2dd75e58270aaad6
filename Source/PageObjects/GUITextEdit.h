// The text box (page-object type 80).
#pragma once

#include "GUIText.h"

class GUITextEdit : public GUIText
{
public:
    explicit GUITextEdit(GStdObject* parent);
    ~GUITextEdit() override;

    const char* GetClassName() const override { return "GUITextEdit"; }

    // Its PageText element around the common elements; nothing while
    // writing is off.
    void WriteToXDUDStream(std::wostream& stream) override;
    bool ProcessTag(GFileIO& reader, int tag) override;
    int Message(int message, void* data) override;
    void DebugTrace() override;
};
