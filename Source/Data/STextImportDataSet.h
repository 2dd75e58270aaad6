// One data set that a text import creates: where its rows lie in the text
// and what its columns are called.
#pragma once

#include <string>
#include <vector>

struct STextImportDataSet
{
    // The name asked for; the data world makes it unique.
    std::wstring name;
    int columnCount = 0;
    // Cells at the start of every row that belong to other data sets.
    int leadingCells = 0;
    std::vector<std::wstring> names;
    std::vector<std::wstring> shortNames;
    std::vector<std::wstring> units;
    // Positions in the request's text (bytes of its UTF-8): the first row,
    // and where reading stops.
    std::size_t start = 0;
    std::size_t end = 0;
    // The file's decimal mark and the user's, when they differ.
    std::wstring decimalSearch;
    std::wstring decimalReplacement;
    bool translateDecimal = false;
    // False for a user whose decimal mark is a comma.
    bool commaSeparatesCells = true;
    // What separates comma-separated values: a semicolon in files whose
    // decimal mark is the comma.
    char separator = ',';
};
