// DocumentFixture: a BrainFixture whose brain (a DocumentBrain) has the real
// top-level objects and a PageDocument, with helpers that write a page as a
// save does and read a page section as the document does.
#pragma once

#include "DocumentDoubles.h"

#include "BrainFixture.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

class DocumentFixture : public BrainFixture
{
protected:
    DocumentFixture() : mBrain(MakeBrainOf<DocumentBrain>(DocumentFactory())) {}
    ~DocumentFixture() override { DeleteBrain(); }

    GDocument& Document() { return *mBrain.GetDocument(); }

    // The page's section in the file locale with the precision of a save.
    static std::wstring Written(GPage& page)
    {
        std::wostringstream stream;
        stream.imbue(GFileNumberFacet::GetFileLocale());
        stream.precision(12);
        GFileIO::sNestingDepth = 0;
        page.WriteToXDUDStream(stream);
        return stream.str();
    }

    // Reads a Page section (its start tag first) into a new page, which is
    // then appended to the document, as the document reads a file.
    GPage* ReadPage(const std::wstring& text)
    {
        std::wistringstream stream(text);
        GFileIO reader(stream, 0, L"test");
        EXPECT_EQ(GFileIO::kTagPage, reader.GetNextTag());
        GPage* page = Document().CreatePage();
        page->ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError());
        Document().InsertObject(page, 0, false);
        return page;
    }

    DocumentBrain& mBrain;
};
