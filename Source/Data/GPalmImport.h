// The import of the data files of the maker's older handheld program, whose
// users are recorded in the settings store. Only the command exists so far.
#pragma once

namespace GPalmImport
{
// The import command: the chosen user's data file through the text import.
void FileImportPalmImport();
} // namespace GPalmImport
