// DocumentFileFixture: a DocumentFixture whose brain also has a controller
// double (answers of 273, 274 and the collecting flag), with scripted file
// dialogs (every request is kept; the next answers are the test's), a
// folder for documents, and data sets of a given number of cells.
#pragma once

#include "DocumentFixture.h"

#include "CWinFileDialogs.h"
#include "ControllerDouble.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GTextUtils.h"
#include "TestFolder.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The real document with recording pages; a test may look at each write as
// it starts (the stream, the preferences' decimal mark, the save purpose and
// progress monitor of the moment), and act while the document is read.
class FileDocument : public PageDocument
{
public:
    void WriteToXDUDStream(std::wostream& stream) override
    {
        if (mOnWrite)
            mOnWrite(stream);
        PageDocument::WriteToXDUDStream(stream);
    }
    std::function<void(std::wostream& stream)> mOnWrite;
    // Called before each tag of the document's own section is handled.
    bool ProcessTag(GFileIO& reader, int tag) override
    {
        if (mOnRead)
            mOnRead();
        return PageDocument::ProcessTag(reader, tag);
    }
    std::function<void()> mOnRead;
};

// DocumentBrain counting the deletions of the recovery files.
class FileBrain : public DocumentBrain
{
public:
    using DocumentBrain::DocumentBrain;
    bool DeleteAutoSaveFile() override
    {
        ++mAutoSaveDeletions;
        return DocumentBrain::DeleteAutoSaveFile();
    }
    int mAutoSaveDeletions = 0;
};

// The real top-level objects with a FileDocument and a controller double.
class DocumentFileFactory : public TopLevelObjects
{
public:
    DocumentFileFactory() : TopLevelObjects(kAll & ~(kDocument | kController)) {}
    GDocument* CreateDocument(GApplicationBrain&) const override { return new FileDocument; }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return new TestDUDBrain; }
};

class DocumentFileFixture : public BrainFixture
{
protected:
    DocumentFileFixture() : mBrain(MakeBrainOf<FileBrain>(DocumentFileFactory()))
    {
        CWinFileDialogs::SetAnswerer(
            [this](const CWinFileDialogs::Request& request, std::wstring* chosen)
            {
                mDialogs.push_back(request);
                if (mAnswers.empty())
                    return false;
                const std::wstring answer = mAnswers.front();
                mAnswers.pop_front();
                if (answer.empty())
                    return false;
                *chosen = answer;
                return true;
            });
    }
    ~DocumentFileFixture() override
    {
        CWinFileDialogs::SetAnswerer(nullptr);
        DeleteBrain();
    }

    FileDocument& Document() { return *dynamic_cast<FileDocument*>(mBrain.GetDocument()); }
    TestDUDBrain& Controller() { return *dynamic_cast<TestDUDBrain*>(GetDUDBrain(true)); }
    GPreferences& Prefs() { return *mBrain.GetPreferences(); }

    // The next file dialog chooses the path; an empty path cancels it.
    void AnswerDialog(const std::wstring& path) { mAnswers.push_back(path); }

    std::wstring PathOf(const std::string& name) const { return mFiles.Wide(name); }
    static std::string ReadBytes(const std::wstring& path)
    {
        return TestFolder::ReadBytes(std::filesystem::path(GTextUtils::ConvertWideToNarrow(path)));
    }
    static bool IsGzip(const std::string& bytes)
    {
        return bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
               static_cast<unsigned char>(bytes[1]) == 0x8B;
    }

    // A new data set of two columns that hold the cells between them (the
    // first column the remainder), numbered from 0 by step.
    GDataSet* DataSetWithCells(std::uint32_t cells, double step = 0.5)
    {
        GDataWorld* world = mBrain.GetDataWorld();
        auto* dataSet = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        for (int i = 0; i < 2; ++i)
            dataSet->AddNewDefaultColumn();
        const std::vector<int> ids = world->GetColumnIDsOfDataSet(dataSet->GetID());
        const std::uint32_t each = cells / ids.size();
        for (size_t c = 0; c < ids.size(); ++c)
        {
            GColumn* column = world->GetColumn(ids[c]);
            const std::uint32_t count = c == 0 ? cells - each * (ids.size() - 1) : each;
            for (std::uint32_t i = 0; i < count; ++i)
                column->AppendValue(i * step);
        }
        return dataSet;
    }

    FileBrain& mBrain;
    TestFolder mFiles;
    std::vector<CWinFileDialogs::Request> mDialogs;
    std::deque<std::wstring> mAnswers;
};
