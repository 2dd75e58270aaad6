// The text import (type code 25): reads a text file and turns it into new
// data sets of the data world. It lives for one import only: the source
// server makes it, runs UserConfigure, ParseInput and UserGenerateData with
// the request and deletes it.
//
// Layouts: 1 the program's own tabbed export, 2 a counted layout (first
// lines give the numbers of data sets, columns and rows), 3 the table of a
// stored configuration, 4 plain columns of numbers, 6 comma-separated values
// (RFC 4180: quoted fields may hold commas, doubled quotes and line breaks).
//
// The text is held as UTF-8 and parsed where it stands: every delimiter is
// ASCII, and no byte of a longer UTF-8 sequence is, so rows and cells are
// found in the bytes; names and text cells are decoded to wide text one by
// one, numbers are read from the bytes.
//
// Without dialogs (tests, fuzzing): fill the request's text (AppendFileText
// decodes a file's bytes), set the file path the names come from, then
// ParseInput and UserGenerateData.
#pragma once

#include "GDataSource.h"
#include "STextImportDataSet.h"
#include "STextImportRequest.h"

#include <string>
#include <string_view>
#include <vector>

class GColumn;
class GPlainNumberRows;

class GTextImportSource : public GDataSource
{
public:
    // The most columns one import makes, in all its data sets (a data set
    // without columns counts as one): more than a data set can show
    // sensibly. A file that describes more is refused with a message.
    static constexpr std::size_t kMostColumns = 10000;
    // The longest line an import reads, in characters: as long as the
    // longest text a document keeps in one place (a cell's text among them).
    // A file with a longer line is refused with a message.
    static constexpr std::size_t kMostLineCharacters = std::size_t{1} << 24;

    explicit GTextImportSource(GStdObject* parent);
    ~GTextImportSource() override;

    const char* GetClassName() const override { return "GTextImportSource"; }

    bool StopGeneratingData() override { return false; }
    // Chooses the file (the request's path, or the open dialog) and appends
    // its text and one LF to the request's text. False when cancelled or
    // for a document of the older native format.
    bool UserConfigure(void* data) override;
    // Chooses the layout and describes the data sets; false when the text
    // describes none, or more columns or a longer line than an import takes
    // (with a message).
    bool ParseInput(void* data) override;
    // Creates the described data sets and columns and fills them. The
    // request's text is used up: the memory of what has been read is given
    // back as the rows are read, and the text is empty afterwards.
    bool UserGenerateData(void* data) override;

    // The file's bytes as text: UTF-16 after either of its byte-order
    // marks; UTF-8 (a byte-order mark removed) when the bytes start with
    // the mark or are valid UTF-8, else Windows-1252.
    static std::wstring DecodeFileBytes(std::string_view bytes);
    // The same in place, as the import's text: UTF-8 without the mark; the
    // bytes of a file that is not UTF-8 are replaced by their UTF-8 form.
    static void ConvertFileBytesToText(STextImportRequest::Text& bytes);
    // Appends the file's text and one LF; false when it cannot be read
    // (the text is then left as it was).
    static bool AppendFileText(const std::wstring& path, STextImportRequest& request);

    // Whole-text passes over a file of hundreds of megabytes go in parts
    // side by side (GWorkerThreads::RunSideBySide): how many parts for this
    // many bytes (one below kPartsFrom, up to eight).
    static constexpr std::size_t kPartsFrom = std::size_t{32} << 20;
    static std::size_t PartsOf(std::size_t bytes);
    // For tests, whose files are smaller: parts from this many bytes on
    // (kPartsFrom to go back).
    static void SetPartsFrom(std::size_t bytes);
    void SetFilePath(const std::wstring& path) { mFilePath = path; }
    const std::wstring& GetFilePath() const { return mFilePath; }
    int GetLayout() const { return mLayout; }
    const std::vector<STextImportDataSet>& GetDataSetDescriptions() const { return mDescriptions; }

private:
    bool ParseOwnLayout(std::string_view text);
    bool ParseCountedLayout(STextImportRequest& request, std::string_view text);
    bool ParseConfigurationTable(STextImportRequest& request, std::string_view text);
    bool ParseCSVLayout(std::string_view text);
    bool ParsePlainLayout(STextImportRequest& request, std::string_view text);
    // Counts the columns of a data set being described (at least one); false,
    // and the import refused, once the import would make more than
    // kMostColumns.
    bool RoomForColumns(std::size_t columns);
    // Whether rows more rows in each of the columns fit, counted before any
    // is taken: no column past the rows a column holds, and the document's
    // columns within the cells they hold together. False, and the import
    // refused, when they do not.
    bool RoomForRows(std::size_t rows, std::size_t columns);
    // Tells the user why the file was not imported: the message of the key,
    // with the file's name and the limit.
    static void ShowRefusal(const wchar_t* key, std::uint64_t limit, const std::wstring& filePath);

    // Appends the rows of the description to the columns, in column order.
    void FillColumns(const STextImportDataSet& description, std::string_view text,
                     const std::vector<GColumn*>& columns);
    void FillColumnsFromCSV(const STextImportDataSet& description, std::string_view text,
                            const std::vector<GColumn*>& columns);
    // Fills the columns from the position to the end: a run of plain rows
    // the threads read is taken where this reading arrives at its start,
    // and every other record is read with readRecord (from a position to
    // where the next record starts). expectedRows: the rows the columns
    // will hold at the end.
    template <typename ReadRecord>
    void ReadRowsSideBySide(GPlainNumberRows& rows, const std::vector<GColumn*>& columns, std::size_t at,
                            std::size_t end, std::size_t expectedRows, ReadRecord&& readRecord);
    // Gives back the memory of the text before the position, up to where a
    // later data set reads, in steps of large blocks.
    void ReleaseReadText(std::size_t position)
    {
        if (position >= mReleased + kReleaseStep && mReleased < mReleaseLimit)
            ReleaseReadTextNow(position);
    }
    void ReleaseReadTextNow(std::size_t position);

    std::wstring mFilePath;
    int mLayout = 0;
    std::vector<STextImportDataSet> mDescriptions;
    // The columns described so far, and whether they are too many.
    std::size_t mColumnsDescribed = 0;
    bool mTooManyColumns = false;
    // The message and limit of rows RoomForRows refused; null while none was.
    const wchar_t* mRowsRefusal = nullptr;
    std::uint64_t mRowsRefusalLimit = 0;
    // The text being read into columns, while its memory can be given back.
    STextImportRequest::Text* mReleasable = nullptr;
    std::size_t mReleased = 0;
    std::size_t mReleaseLimit = 0;
    static constexpr std::size_t kReleaseStep = std::size_t{2} << 20;
};
