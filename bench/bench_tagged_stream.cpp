// Writing and reading a document of 1,000,000 numbers through the tag writer
// and reader, to a file through the document stream (argument 1: gzip, the
// default of saved documents; 0: plain). Two shapes: ten columns of 100,000
// cells (the cells of a column are one value tag, one number to a line) and
// 1,000,000 value tags of one number each (the reader's per-tag work).
#include "GFileIO.h"
#include "GFileIOObject.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"

#include <benchmark/benchmark.h>

#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kValues = 1000000;
constexpr int kColumns = 10;

std::wstring Path(const char* name, bool compress)
{
    auto path = std::filesystem::temp_directory_path() /
                (std::string("bench_tagged_") + name + (compress ? ".tvrk" : ".txt"));
    return GTextUtils::ConvertNarrowToWide(path.string());
}

double Cell(int i)
{
    return i * 0.001 + 1.0 / 3.0;
}

void WriteCellsDocument(std::wostream& out)
{
    out.precision(12);
    GFileIO::WriteStartTag(out, GFileIO::kTagDocument, true);
    GFileIO::WriteStartTag(out, GFileIO::kTagDataSet, true);
    for (int column = 0; column < kColumns; ++column)
    {
        GFileIO::WriteStartTag(out, GFileIO::kTagDataColumn, true);
        GFileIO::WriteStartTag(out, GFileIO::kTagColumnCells, false);
        out << L'\n';
        for (int row = 0; row < kValues / kColumns; ++row)
            out << Cell(column * (kValues / kColumns) + row) << L'\n';
        GFileIO::WriteEndTag(out, GFileIO::kTagColumnCells, false);
        GFileIO::WriteEndTag(out, GFileIO::kTagDataColumn, true);
    }
    GFileIO::WriteEndTag(out, GFileIO::kTagDataSet, true);
    GFileIO::WriteEndTag(out, GFileIO::kTagDocument, true);
}

void WriteTagsDocument(std::wostream& out)
{
    out.precision(12);
    GFileIO::WriteStartTag(out, GFileIO::kTagDocument, true);
    for (int i = 0; i < kValues; ++i)
    {
        GFileIO::WriteStartTag(out, GFileIO::kTagMathConstantValue, false);
        out << Cell(i);
        GFileIO::WriteEndTag(out, GFileIO::kTagMathConstantValue, false);
    }
    GFileIO::WriteEndTag(out, GFileIO::kTagDocument, true);
}

// Reads numbers out of value tags and cell lists, descending into blocks.
class NumberReader : public GFileIOObject
{
public:
    explicit NumberReader(std::vector<double>& values) : mValues(values) {}
    bool ProcessTag(GFileIO& reader, int tag) override
    {
        if (tag == GFileIO::kEndTag)
            return true;
        if (tag == GFileIO::kTagDocument || tag == GFileIO::kTagDataSet || tag == GFileIO::kTagDataColumn)
        {
            NumberReader child(mValues);
            child.ReadFromFile(reader);
            return true;
        }
        if (tag == GFileIO::kTagColumnCells || tag == GFileIO::kTagMathConstantValue)
        {
            std::wstring content = reader.GetTagContent(tag);
            const wchar_t* at = content.c_str();
            for (;;)
            {
                wchar_t* end;
                double value = std::wcstod(at, &end);
                if (end == at)
                    break;
                mValues.push_back(value);
                at = end;
            }
            return true;
        }
        return false;
    }

private:
    std::vector<double>& mValues;
};

void Write(benchmark::State& state, const char* name, void (*write)(std::wostream&))
{
    GFileIO::InitTagTypes();
    bool compress = state.range(0) != 0;
    for (auto _ : state)
    {
        GFileRef ref(Path(name, compress), 0);
        ref.OSOpenFStream(GFileRef::kOut, compress);
        write(*ref.GetStream());
        benchmark::DoNotOptimize(ref.CloseFStream());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(
                                    GTextUtils::ConvertWideToNarrow(Path(name, compress)))) /
                                1e6;
}

void Read(benchmark::State& state, const char* name, void (*write)(std::wostream&))
{
    GFileIO::InitTagTypes();
    bool compress = state.range(0) != 0;
    {
        GFileRef ref(Path(name, compress), 0);
        ref.OSOpenFStream(GFileRef::kOut, compress);
        write(*ref.GetStream());
        ref.CloseFStream();
    }
    std::vector<double> values;
    values.reserve(kValues);
    for (auto _ : state)
    {
        values.clear();
        GFileRef ref(Path(name, compress), 0);
        ref.OSOpenFStream(GFileRef::kIn, false);
        GFileIO reader(*ref.GetStream(), 0, std::wstring());
        NumberReader root(values);
        root.ReadFromFile(reader);
        if (values.size() != kValues || reader.HasReadError())
            state.SkipWithError("the document did not read back whole");
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void WriteCells(benchmark::State& state)
{
    Write(state, "cells", WriteCellsDocument);
}
void ReadCells(benchmark::State& state)
{
    Read(state, "cells", WriteCellsDocument);
}
void WriteValueTags(benchmark::State& state)
{
    Write(state, "tags", WriteTagsDocument);
}
void ReadValueTags(benchmark::State& state)
{
    Read(state, "tags", WriteTagsDocument);
}
} // namespace

BENCHMARK(WriteCells)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCells)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteValueTags)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadValueTags)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
