// Stand-in for the registry: text values under key paths in three hives. The
// store behind it belongs to the preferences; until it exists every value
// reads as absent.
#pragma once

#include <string>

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

    // Puts another reader in place of the store (tests); null restores it.
    // Returns the reader that was in place.
    using Reader = std::wstring (*)(Hive hive, const std::wstring& keyPath, const std::wstring& valueName);
    static Reader SetReader(Reader reader);
};
