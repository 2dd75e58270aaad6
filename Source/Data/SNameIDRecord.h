// The data of message 100: a name to look up and the ID of the data set or
// data object that carries it (left alone when none does).
#pragma once

#include <cstdint>
#include <string>

struct SNameIDRecord
{
    std::int32_t id = 0;
    std::wstring name;
};
