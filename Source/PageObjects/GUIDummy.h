// The placeholder (page-object type 95) for a page object that this edition
// cannot show: it keeps the object's place on the page and draws a notice
// naming the kind. It is never written back, so a saved document drops it.
#pragma once

#include "GUIObject.h"

class GUIDummy : public GUIObject
{
public:
    GUIDummy(GStdObject* parent, int unsupportedTypeCode);
    ~GUIDummy() override;

    const char* GetClassName() const override { return "GUIDummy"; }

    // Writes nothing.
    void WriteToXDUDStream(std::wostream& stream) override;
    // Only the common elements.
    bool ProcessTag(GFileIO& reader, int tag) override;
    // 57 traces, 551 writes (nothing); the rest as any page object.
    int Message(int message, void* data) override;
    void DebugTrace() override;

    int GetUnsupportedTypeCode() const { return mUnsupportedTypeCode; }
    // The notice with the kind's type name in it.
    std::wstring GetNotice() const;
    // The notice in the object's font, with line breaks, in the background
    // area.
    void XDrawSelf(GXDrawingContext* context) override;

private:
    int mUnsupportedTypeCode;
};
