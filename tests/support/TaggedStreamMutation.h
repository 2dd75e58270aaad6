// Mutations of tagged text for the fuzz tests of its readers: bit flips,
// cut and duplicated runs, random bytes and tokens of the format inserted.
// Deterministic for a seeded generator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

inline const char* const kTaggedStreamTokens[] = {
    "<",
    "</",
    ">",
    "<?",
    "?>",
    "<Page>",
    "</Page>",
    "<Document>",
    "</Document>",
    "<ID>",
    "</ID>",
    "<DUDXSource>",
    "<Stop>",
    "</Stop>",
    "<charset>",
    "\xC3",
    "\xE2\x82",
    "\xFF",
    "\r\n",
    "<Font><Font>",
    "&#38;",
    "<Unknown>",
    "<DataSet>",
    "\x00",
    "</Pa/e>",
    "<<",
    "</ColumnN/mber>",
    "</Font >",
    "</DataColumn>",
    "<ColumnCells>",
    "<FileIDString>",
    "<FFTSource>",
    "</FFTSource>",
    "<HistogramSource>",
    "<CalcColumnSource2>",
    "<BulkSourceOutIDs>",
    "<ColumnErrorValue>",
    "<AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA>"};

inline std::string MutateTaggedStream(std::string bytes, std::mt19937& random)
{
    int steps = 1 + static_cast<int>(random() % 6);
    for (int step = 0; step < steps; ++step)
    {
        std::size_t at = bytes.empty() ? 0 : random() % (bytes.size() + 1);
        switch (random() % 7)
        {
        case 0: // flip a bit
            if (!bytes.empty())
                bytes[at % bytes.size()] ^= static_cast<char>(1 << (random() % 8));
            break;
        case 1: // delete a run
            if (!bytes.empty())
                bytes.erase(at % bytes.size(), 1 + random() % 32);
            break;
        case 2: // insert a token of the format
            bytes.insert(
                at,
                kTaggedStreamTokens[random() % (sizeof kTaggedStreamTokens / sizeof kTaggedStreamTokens[0])]);
            break;
        case 3: // duplicate a run
            if (!bytes.empty())
            {
                std::size_t from = random() % bytes.size();
                bytes.insert(at, bytes.substr(from, 1 + random() % 200));
            }
            break;
        case 4: // cut the end off
            bytes.resize(at);
            break;
        case 5: // random bytes
            for (unsigned n = 1 + random() % 8; n > 0; --n)
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())),
                             static_cast<char>(random()));
            break;
        default: // overwrite a byte with one of the format's characters
            if (!bytes.empty())
                bytes[at % bytes.size()] = "<>/?\n "[random() % 6];
            break;
        }
    }
    return bytes;
}
