// The failure of reading the menu description file, raised and caught by
// its reader.
#pragma once

#include <cstdint>
#include <exception>

class GMenuXMLException : public std::exception
{
public:
    enum : std::int32_t
    {
        kFileMissing = 0,
        kNotWellFormed = 1
    };

    explicit GMenuXMLException(std::int32_t code) : mCode(code) {}

    std::int32_t GetCode() const { return mCode; }
    const char* what() const noexcept override
    {
        return mCode == kFileMissing ? "menu file missing" : "menu file not well formed";
    }

private:
    std::int32_t mCode;
};
