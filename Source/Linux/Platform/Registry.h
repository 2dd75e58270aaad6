// Stand-in for the registry: text values under key paths in three hives, each
// hive one UTF-8 file of sections (key paths) and "name=text" lines.
//
// - The current user's hive is read and written; it lives in the user's
//   configuration folder. The machine-wide hive (under /etc/xdg) and the
//   default user's hive (shipped in the support folder, reached as the key
//   paths below ".DEFAULT" of the users' hive) are only read.
// - Key paths and value names are compared without regard to case; they keep
//   the case they were first written with.
// - Texts come back exactly as written: blanks at either end, line breaks,
//   "=", ";", "\" and every other character are escaped in the file.
// - A write re-reads the file under a lock, changes only the values written,
//   and replaces the file through a temporary file and a rename: values
//   written by another instance, or unknown to this program, survive, and a
//   crash leaves either the old file or the new one. Comments and lines the
//   store does not understand keep their text and their place (the files
//   may be edited by hand). A file that cannot be read is never replaced.
// - Writers of all instances queue for the lock (a blocking wait, up to a
//   time limit); temporary files of writes killed before their rename are
//   removed by the next write.
#pragma once

#include <string>
#include <vector>

class Registry
{
public:
    enum Hive
    {
        kCurrentUser,
        kLocalMachine,
        kUsers
    };

    // The value's text; empty when the key or the value does not exist.
    static std::wstring ReadString(Hive hive, const std::wstring& keyPath, const std::wstring& valueName);
    // True when the value exists (its text may be empty).
    static bool ReadString(Hive hive, const std::wstring& keyPath, const std::wstring& valueName,
                           std::wstring* text);

    // The names of the key's direct subkeys, each once, in the order the
    // hive's file first names them; empty when the key does not exist.
    static std::vector<std::wstring> GetSubkeyNames(Hive hive, const std::wstring& keyPath);
    // True when the key exists: it has a section of its own, or a subkey.
    static bool KeyExists(Hive hive, const std::wstring& keyPath);

    // Only the current user's hive can be written. False when the file could
    // not be written; inside a batch the result is that of the whole batch,
    // known only at its end, so true is returned.
    static bool WriteString(Hive hive, const std::wstring& keyPath, const std::wstring& valueName,
                            const std::wstring& text);
    static bool DeleteValue(Hive hive, const std::wstring& keyPath, const std::wstring& valueName);

    // Writes made while a batch is open (on any thread) are kept and stored in
    // one file update when the outermost batch ends. Nested batches are allowed.
    static void BeginBatch();
    // False when the batch's writes could not be stored.
    static bool EndBatch();

    // The file of a hive. An empty path restores the default; tests point all
    // three at a folder of their own. Returns the path that was in place
    // (empty for the default).
    static std::wstring SetHiveFile(Hive hive, const std::wstring& path);
    // The file in use for the hive; empty when it has none (no home folder).
    static std::wstring GetHiveFile(Hive hive);
};
