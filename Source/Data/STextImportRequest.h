// A request to import a text file (messages 495 and 496), owned by its sender.
#pragma once

#include "GLargeBlock.h"

#include <string>

struct STextImportRequest
{
    // A large file's text lives in a large block, which is filled with few
    // page faults.
    using Text = std::basic_string<char, std::char_traits<char>, GLargeBlockAllocator<char>>;

    // The file's contents are appended here as UTF-8; the parsers read them
    // from the start. Narrow, not wide: a file of millions of rows is held
    // once at the size of its bytes.
    Text text;
    // The file to read; empty: the user chooses one.
    std::wstring filePath;
    // 1 text files, 5 comma-separated files; set by the source server.
    int fileKind = 0;
    // Record an undo step before creating data.
    bool recordUndo = false;
};
