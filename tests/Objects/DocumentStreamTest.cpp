// Document text streams: wide text through UTF-8 (and the single-byte
// encodings on reading), byte-order marks, damage, and safe saving: a file
// is replaced only by a save closed on purpose, keeps its owner, group and
// mode, and is written in place where no file can be made beside it.
#include "ChildProcess.h"
#include "GCodecvtUTF8.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// The mark state is set before any text goes in: with 0 a byte-order mark precedes the first
// output, with 1 none is written. The result comes from CloseFStream, the step that puts the new
// file in its place, so true means that the save as a whole succeeded and not merely that the text
// was accepted.
bool WriteText(const std::wstring& path, const std::wstring& text, bool compress, int markState = 1,
               int mode = GFileRef::kOut)
{
    GFileRef ref(path, 0);
    if (!ref.OSOpenFStream(mode, compress))
        return false;
    ref.GetStream()->GetStreambuf()->SetMarkState(markState);
    *ref.GetStream() << text;
    // Returning without this call would drop the stream unclosed, which counts as an abandoned
    // save and leaves the old file as it was.
    return ref.CloseFStream();
}

// Draws the whole file through the decoder one character at a time. If the file does not open, the
// running test is marked as failed, the result is empty and *dataError keeps the value it had, so
// callers give it a starting value opposite to the one they expect.
std::wstring ReadText(const std::wstring& path, int encoding = 1, int markState = 1,
                      bool* dataError = nullptr)
{
    GFileRef ref(path, 0);
    ref.SetTextEncoding(encoding);
    // The false at the end does not mean that the file must be plain: compressed files are opened
    // here in the same way and come back inflated. The encoding is chosen before the open, the
    // mark state after it, since that belongs to the stream's buffer.
    EXPECT_TRUE(ref.OSOpenFStream(GFileRef::kIn | GFileRef::kBinary, false));
    if (!ref.IsFStreamOpen())
        return L"";
    ref.GetStream()->GetStreambuf()->SetMarkState(markState);
    std::wstring text;
    for (wchar_t c; ref.GetStream()->get(c);)
        text.push_back(c);
    // Asked after the loop has drawn out the last character, so that damage at the very end, such
    // as a sequence cut off by the end of the file, is counted too.
    if (dataError)
        *dataError = ref.GetStream()->HasDataError();
    return text;
}

// Counts the names directly in the folder, hidden ones included and without going into subfolders.
// The tests use it to notice temporary files left beside a document. A folder that does not exist
// makes the iterator throw.
size_t EntryCount(const std::filesystem::path& folder)
{
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// Makes every later umask() call end the process.
bool ForbidUmaskCalls()
{
    // A four-step program run on each system call. It loads the call's number and compares it with
    // that of umask: when equal it skips 0 steps and lands on the kill, otherwise it skips 1 step
    // and lands on the allow.
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_umask, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    // Without the first prctl an ordinary user may not install a filter. A filter cannot be taken
    // out again and passes to child processes, so this is called just in processes that are about
    // to end.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Makes at least size wide characters, overshooting by less than one row. The same size gives the
// same text each time, so a test can call it again for the expected value instead of keeping a
// copy. The row numbers keep the text from compressing to almost nothing, and each row holds a
// two-, a three- and a four-byte character, so the file has more bytes than the text has
// characters.
std::wstring DocumentText(size_t size)
{
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document>\n";
    for (size_t i = 0; text.size() < size; ++i)
        text += L"  <ColumnCells>" + std::to_wstring(i) + L"\t" + std::to_wstring(i * 0.125) +
                L"\tÄ€😀</ColumnCells>\n";
    return text;
}
} // namespace

TEST(DocumentStream, EncodesAndDecodesUTF8)
{
    // The cases sit at the different lengths of UTF-8, one to four bytes, up to the last code
    // point U+10FFFF. Each is written and read through a file and also converted in memory,
    // against the same bytes.
    TestFolder dir;
    struct Case
    {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"A", "A"},
        {L"\u00E9", "\xC3\xA9"},
        {L"\u20AC", "\xE2\x82\xAC"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xF0\x9F\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
        {std::wstring(L"a") + L'\0' + L"b", "ab"}, // U+0000 is never written
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(WriteText(dir.Wide("t.txt"), c.text, false));
        EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "t.txt"), c.bytes);
        // The NUL is lost in writing, so reading cannot bring it back: "a", NUL, "b" becomes the
        // two bytes "ab" and returns as two characters.
        std::wstring expected = c.text;
        std::erase(expected, L'\0');
        EXPECT_EQ(ReadText(dir.Wide("t.txt")), expected);
        EXPECT_EQ(GTextUtils::ConvertWideToNarrow(c.text), c.bytes);
        EXPECT_EQ(GTextUtils::ConvertNarrowToWide(c.bytes), expected);
    }
    // Older files hold characters above U+FFFF as two three-byte surrogates.
    TestFolder::WriteBytes(dir.Path() / "pair.txt", "x\xED\xA0\xBD\xED\xB8\x80y");
    // ED A0 BD decodes to D83D and ED B8 80 to DE00. Joined, they give 10000 + (3D << 10) + 200 =
    // 1F600 in hexadecimal, so the reader must return three characters here, not four, and keep
    // the x and y around them.
    EXPECT_EQ(ReadText(dir.Wide("pair.txt")), std::wstring(L"x") + static_cast<wchar_t>(0x1F600) + L"y");
}

TEST(DocumentStream, SingleByteEncodingsOnReading)
{
    TestFolder dir;
    TestFolder::WriteBytes(dir.Path() / "w.txt", "\x80\x81\x8D\x9F\xE9z");
    bool dataError = false;
    // Byte 80 is the euro sign and 9F is U+0178 in this code page, while 81 and 8D stand for
    // nothing: they become U+FFFD and set the flag. The bytes after them are still decoded.
    EXPECT_EQ(ReadText(dir.Wide("w.txt"), GCodecvtUTF8::kWindows1252, 1, &dataError),
              L"\u20AC\uFFFD\uFFFD\u0178\u00E9z");
    EXPECT_TRUE(dataError);
    // In ISO 8859-1 each byte is the code point of the same value, so the same file holds no
    // damage. The flag is still true from the read before, which shows that ReadText sets it anew.
    EXPECT_EQ(ReadText(dir.Wide("w.txt"), GCodecvtUTF8::kISO8859_1, 1, &dataError),
              L"\u0080\u0081\u008D\u009F\u00E9z");
    EXPECT_FALSE(dataError);
}

TEST(DocumentStream, EveryWindows1252ByteFrom80To9F)
{
    // The code page's own table; its five unassigned bytes are damage.
    const wchar_t expected[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    TestFolder dir;
    std::string bytes;
    for (int b = 0x80; b <= 0x9F; ++b)
        bytes.push_back(static_cast<char>(b));
    // A0 and FF lie just past the special range, where the code page agrees with ISO 8859-1 again.
    // They must come through unchanged as the last two characters.
    TestFolder::WriteBytes(dir.Path() / "table.txt", bytes + "\xA0\xFF");
    bool dataError = false;
    const std::wstring text = ReadText(dir.Wide("table.txt"), GCodecvtUTF8::kWindows1252, 1, &dataError);
    // The 32 bytes from 80 to 9F plus the two added ones. It is an ASSERT because the loop and
    // substr below index into the text and must not run past a shorter one.
    ASSERT_EQ(34u, text.size());
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(static_cast<unsigned>(expected[i]),
                  static_cast<unsigned>(text[static_cast<std::size_t>(i)]))
            << std::hex << 0x80 + i;
    EXPECT_EQ(L"\u00A0\u00FF", text.substr(32));
    EXPECT_TRUE(dataError);
    // In the table file a single flagged byte would be enough to set the flag for all five. Here
    // each unassigned byte stands alone in a file, so each must raise it by itself, and the x
    // after it must survive.
    for (int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    {
        TestFolder::WriteBytes(dir.Path() / "one.txt", std::string(1, static_cast<char>(unassigned)) + "x");
        // ReadText leaves the flag alone when the file does not open, so a true left from the byte
        // before could hide a failure.
        dataError = false;
        EXPECT_EQ(L"\uFFFDx", ReadText(dir.Wide("one.txt"), GCodecvtUTF8::kWindows1252, 1, &dataError));
        EXPECT_TRUE(dataError) << std::hex << unassigned;
    }
}

// The length given with the NUL case is needed: without it the wide string would stop at the NUL
// and the case would be a plain "a". U+007F is the last character that still takes one byte.
TEST(DocumentStream, WideToUTF8PlainAndOtherwise)
{
    // Plain ASCII takes a short way; a NUL (which the encoder drops) and
    // anything beyond ASCII take the encoder's.
    const struct
    {
        std::wstring text;
        std::string bytes;
    } cases[] = {
        {L"", ""},
        {L"sin(x)+1", "sin(x)+1"},
        {std::wstring(L"a\0b", 3), "ab"},
        {L"x\u00E9\u20AC\U0001F600", "x\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {L"\u007F", "\x7F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GCodecvtUTF8::WideToUTF8(c.text), c.bytes) << c.bytes;
}

TEST(DocumentStream, ByteOrderMark)
{
    TestFolder dir;
    // Mark state 0 asks for a mark: EF BB BF stands before the first character's bytes.
    ASSERT_TRUE(WriteText(dir.Wide("m.txt"), L"\u00E9t\u00E9", false, 0));
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "m.txt"), "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9");
    // A mark switches a Windows-1252 reader to UTF-8, once looked for.
    EXPECT_EQ(ReadText(dir.Wide("m.txt"), GCodecvtUTF8::kWindows1252, 0), L"\u00E9t\u00E9");
    // With state 1 no mark is looked for, so the three bytes are decoded like others and reach the
    // caller as the character U+FEFF.
    EXPECT_EQ(ReadText(dir.Wide("m.txt"), GCodecvtUTF8::kUTF8, 1), L"\uFEFF\u00E9t\u00E9");
    // The same bytes read as Windows-1252 without a look for the mark: each byte becomes a
    // character of its own, so the two bytes C3 A9 of one letter come out as two.
    EXPECT_EQ(ReadText(dir.Wide("m.txt"), GCodecvtUTF8::kWindows1252, 1),
              L"\u00EF\u00BB\u00BF\u00C3\u00A9t\u00C3\u00A9");
    // The mark goes out together with the first output. An empty document has none, so even with
    // state 0 the file ends up with no bytes, replacing the text saved before.
    ASSERT_TRUE(WriteText(dir.Wide("m.txt"), L"", false, 0));
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "m.txt"), "");
}

namespace
{
// The bytes of a file as the reading layer gives them undecoded (a gzip file
// inflated), through GetBytes, TakeBytes and MoreBytes.
std::string ReadBytesUndecoded(const std::wstring& path)
{
    GFileRef ref(path, 0);
    EXPECT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
    if (!ref.IsFStreamOpen())
        return "";
    GQZTStreambuf& buffer = *ref.GetStream()->GetStreambuf();
    std::string bytes;
    const char* begin;
    const char* end;
    do
    {
        EXPECT_TRUE(buffer.GetBytes(begin, end));
        bytes.append(begin, end);
        buffer.TakeBytes(static_cast<std::size_t>(end - begin));
    } while (buffer.MoreBytes());
    ref.CloseFStream();
    return bytes;
}
} // namespace

// The four rounds pair plain and compressed files with mark state 0 and 1. Comparing the inflated
// bytes lets one expected string serve for both kinds of file.
TEST(DocumentStream, BytesPutAmongCharactersKeepTheirPlaceAndTheMark)
{
    TestFolder dir;
    for (bool compress : {false, true})
        for (int markState : {0, 1})
        {
            SCOPED_TRACE(std::to_string(compress) + " " + std::to_string(markState));
            GFileRef ref(dir.Wide("b.txt"), 0);
            ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kOut, compress));
            GQZTStream& stream = *ref.GetStream();
            stream.GetStreambuf()->SetMarkState(markState);
            // These bytes come before any character, yet with state 0 the mark must stand ahead of
            // them.
            EXPECT_TRUE(stream.GetStreambuf()->PutBytes("12\n", 3));
            stream << L"\u00E9<";
            // The two characters before this may still be waiting to be encoded. They must go out
            // first, or "3" would land ahead of the letter and the "<".
            EXPECT_TRUE(stream.GetStreambuf()->PutBytes("3\n", 2));
            // Putting no bytes counts as success and must leave no trace between the "3" line and
            // the x.
            EXPECT_TRUE(stream.GetStreambuf()->PutBytes("", 0));
            stream << L"x";
            ASSERT_TRUE(ref.CloseFStream());
            EXPECT_EQ(std::string(markState == 0 ? "\xEF\xBB\xBF" : "") + "12\n\xC3\xA9<3\nx",
                      ReadBytesUndecoded(dir.Wide("b.txt")));
        }
    // A stream open for reading takes no bytes, nor gives bytes to a writer.
    ASSERT_TRUE(WriteText(dir.Wide("r.txt"), L"r", false));
    // Each direction refuses the other's calls by returning false: the reading stream takes no
    // bytes, and the writing stream below has none to give.
    GFileRef in(dir.Wide("r.txt"), 0);
    ASSERT_TRUE(in.OSOpenFStream(GFileRef::kIn, false));
    EXPECT_FALSE(in.GetStream()->GetStreambuf()->PutBytes("x", 1));
    GFileRef out(dir.Wide("w.txt"), 0);
    ASSERT_TRUE(out.OSOpenFStream(GFileRef::kOut, false));
    const char* begin;
    const char* end;
    EXPECT_FALSE(out.GetStream()->GetStreambuf()->GetBytes(begin, end));
}

TEST(DocumentStream, BytesTakenAfterCharactersGoOnWhereTheCharactersStopped)
{
    // Characters decoded ahead, ASCII or not, give their bytes back.
    TestFolder dir;
    // Seven bytes for the first four characters (1 + 1 + 2 + 3), then a long run of one-byte
    // characters, then another two-byte one. The last literal is split because "d" is a
    // hexadecimal digit and would otherwise be read as part of the escape before it.
    const std::string bytes = "ab\xC3\xA9\xE2\x82\xAC" + std::string(5000, 'c') +
                              "\xC3\xA9"
                              "d";
    TestFolder::WriteBytes(dir.Path() / "t.txt", bytes);
    // The counts stop before, inside and after the sequences of several bytes. After 3 characters,
    // for example, 4 bytes are used, so the first byte handed out must be E2, the start of the
    // euro sign. With 100 the stop lies in the long ASCII run. All are below the number of
    // characters in the file, so sbumpc does not meet the end.
    for (std::size_t characters : {0u, 1u, 2u, 3u, 4u, 100u})
    {
        GFileRef ref(dir.Wide("t.txt"), 0);
        ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kIn, false));
        GQZTStreambuf& buffer = *ref.GetStream()->GetStreambuf();
        std::wstring read;
        for (std::size_t i = 0; i < characters; ++i)
            read.push_back(static_cast<wchar_t>(buffer.sbumpc()));
        std::string rest;
        const char* begin;
        const char* end;
        do
        {
            ASSERT_TRUE(buffer.GetBytes(begin, end));
            rest.append(begin, end);
            buffer.TakeBytes(static_cast<std::size_t>(end - begin));
        } while (buffer.MoreBytes());
        // Whatever the split, the characters read and the bytes left must join to the whole text.
        // A byte lost, given twice or cut out of its sequence makes the two sides differ.
        EXPECT_EQ(GTextUtils::ConvertNarrowToWide(bytes), read + GTextUtils::ConvertNarrowToWide(rest))
            << characters;
        // Characters and bytes share one position: once the bytes are all taken, there is no
        // character left either.
        EXPECT_EQ(std::wstreambuf::traits_type::eof(), buffer.sgetc());
        EXPECT_FALSE(ref.GetStream()->HasDataError());
    }
}

// The prefixes end just below 256, 4096 and 16384, sizes at which a buffer may run out. With
// prefix 4094 the four-byte character fills bytes 4094 to 4097 and straddles 4096. With 4089 the
// first copy ends at 4092, the z follows, and it is the second copy that straddles.
TEST(DocumentStream, SequencesSplitAcrossRefillsDecode)
{
    TestFolder dir;
    // Characters of two, three and four bytes, and one held in memory as two surrogates, whose
    // halves can fall on either side of a buffer's end before they are encoded.
    const std::wstring chars[] = {L"\u00E9", L"\u20AC", std::wstring(1, static_cast<wchar_t>(0x1F600)),
                                  std::wstring(1, static_cast<wchar_t>(0xD83D)) +
                                      static_cast<wchar_t>(0xDE00)};
    for (bool compress : {false, true})
    {
        for (const std::wstring& c : chars)
        {
            for (size_t prefix : {250u, 253u, 254u, 255u, 4089u, 4090u, 4091u, 4092u, 4093u, 4094u, 4095u,
                                  16381u, 16382u, 16383u})
            {
                std::wstring text = std::wstring(prefix, L'a') + c + L"z" + c;
                ASSERT_TRUE(WriteText(dir.Wide("s.txt"), text, compress));
                // Starts as true, so that the check below can hold only if the read itself
                // reported no damage.
                bool dataError = true;
                std::wstring back = ReadText(dir.Wide("s.txt"), 1, 1, &dataError);
                // A lone surrogate pair written in memory comes back joined.
                std::wstring expected = text;
                // The pair is the one entry of two wide characters. The writer joins it, so the
                // reader gives back a single character and the text is shorter by one for each
                // copy.
                if (c.size() == 2)
                    expected = std::wstring(prefix, L'a') + static_cast<wchar_t>(0x1F600) + L"z" +
                               static_cast<wchar_t>(0x1F600);
                EXPECT_EQ(back, expected) << prefix << " " << compress;
                EXPECT_FALSE(dataError);
            }
        }
    }
}

// Shows how many replacement characters each kind of damage gives. A byte that cannot start a
// sequence gives one each, while a sequence with a valid lead byte that turns out overlong, too
// large or broken off gives one for all its bytes. The character after the damage is never
// swallowed.
TEST(DocumentStream, MalformedUTF8BecomesReplacementCharactersAndIsFlagged)
{
    TestFolder dir;
    struct Case
    {
        // Some literals are split after an escape because the next letter is also a hexadecimal
        // digit: written together, A9 and b would be read as one escape.
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"a\xA9"
         "b",
         L"a\uFFFDb"},
        {"\xA9"
         "abc",
         L"\uFFFDabc"},
        {"\xF8\x88\x80\x80\x80!", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD!"},
        {"\xFF\xFE", L"\uFFFD\uFFFD"},
        {"\xC0\xAF", L"\uFFFD\uFFFD"},     // overlong lead bytes never decode
        {"\xE0\x80\xAF.", L"\uFFFD."},     // overlong three-byte form
        {"\xF4\x90\x80\x80.", L"\uFFFD."}, // above U+10FFFF
        {"\xE2\x82"
         "x",
         L"\uFFFDx"},                // sequence broken by an ASCII byte
        {"ok\xE2\x82", L"ok\uFFFD"}, // cut off by the end of the file
    };
    for (const Case& c : cases)
    {
        // The long tail shows that reading goes on normally for thousands of characters after the
        // damage.
        TestFolder::WriteBytes(dir.Path() / "bad.txt", c.bytes + std::string(5000, 'r'));
        bool dataError = false;
        std::wstring text = ReadText(dir.Wide("bad.txt"), 1, 1, &dataError);
        std::wstring expected = c.text + std::wstring(5000, L'r');
        // For this case the file must end right after E2 82. With the tail behind it the sequence
        // would be broken by an ASCII letter instead, which is the case before it in the list.
        if (c.bytes.starts_with("ok"))
        {
            TestFolder::WriteBytes(dir.Path() / "bad.txt", c.bytes);
            text = ReadText(dir.Wide("bad.txt"), 1, 1, &dataError);
            expected = c.text;
        }
        EXPECT_EQ(text, expected);
        EXPECT_TRUE(dataError);
    }
}

TEST(DocumentStream, CompressedDocumentsRoundTripAndFlushesAddNothing)
{
    TestFolder dir;
    // About ten million characters, so that buffers on both the writing and the reading side are
    // filled and emptied many times.
    const std::wstring text = DocumentText(10 * 1024 * 1024);
    for (bool compress : {false, true})
    {
        ASSERT_TRUE(WriteText(dir.Wide("big.tvrk"), text, compress));
        bool dataError = true;
        EXPECT_EQ(ReadText(dir.Wide("big.tvrk"), 1, 1, &dataError), text) << compress;
        EXPECT_FALSE(dataError);
    }

    // A writer that flushes after every line produces the same file.
    std::wstring lines;
    for (int i = 0; i < 2000; ++i)
        lines += L"  <Value>" + std::to_wstring(i) + L"</Value>\n";
    ASSERT_TRUE(WriteText(dir.Wide("once.tvrk"), lines, true));
    GFileRef ref(dir.Wide("flushed.tvrk"), 0);
    ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kOut, true));
    // The numbers go through the stream's own formatting here and through to_wstring above. The
    // files can be equal only if the stream writes 1000 without a separator between the digits.
    for (int i = 0; i < 2000; ++i)
        *ref.GetStream() << L"  <Value>" << i << L"</Value>\n" << std::flush;
    ASSERT_TRUE(ref.CloseFStream());
    // The compressed bytes themselves are compared, not the text. A flush handed on to the
    // compressor would add bytes, and a name or a time stored in the file would make the two
    // differ.
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "flushed.tvrk"),
              TestFolder::ReadBytes(dir.Path() / "once.tvrk"));
}

// Here the stream is opened through its own buffer and not through a GFileRef, so there is no
// replacing of files: what is flushed can be read under the real name while the stream is still
// open. No mark state is set, and no mark appears.
TEST(DocumentStream, InPlaceStreamFlushReachesTheFile)
{
    TestFolder dir;
    GQZTStream log;
    ASSERT_TRUE(log.GetStreambuf()->Open(dir.Wide("log.txt"), GFileRef::kOut));
    log << L"first line \u00E9\n" << std::flush;
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "log.txt"), "first line \xC3\xA9\n");
    log << L"second\n";
    EXPECT_TRUE(log.GetStreambuf()->Close());
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "log.txt"), "first line \xC3\xA9\nsecond\n");
}

TEST(DocumentStream, SavingThroughALinkKeepsTheLinkAndReplacesItsTarget)
{
    TestFolder dir;
    std::filesystem::create_directories(dir.Path() / "real");
    for (bool compress : {false, true})
    {
        const auto target = dir.Path() / "real" / "doc.tvrk";
        TestFolder::WriteBytes(target, "old content\n");
        ::chmod(target.c_str(), 0640);
        // The first round has nothing to remove, which is no error. The second must clear the
        // link, since create_symlink fails on a name that is taken.
        std::filesystem::remove(dir.Path() / "link.tvrk");
        std::filesystem::create_symlink("real/doc.tvrk", dir.Path() / "link.tvrk");
        ASSERT_TRUE(WriteText(dir.Wide("link.tvrk"), L"new content\n", compress));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.tvrk")) << compress;
        // The link must still hold the same relative text, not an absolute path to its target.
        EXPECT_EQ(std::filesystem::path("real/doc.tvrk"),
                  std::filesystem::read_symlink(dir.Path() / "link.tvrk"));
        EXPECT_EQ(L"new content\n", ReadText(dir.Wide("link.tvrk"))) << compress;
        // Gzip data begins with the bytes 1f 8b. The comparison works both ways: the compressed
        // save must have them and the plain one must not.
        EXPECT_EQ(compress, TestFolder::ReadBytes(target).substr(0, 2) == "\x1f\x8b");
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The target was set to 0640 before the save, so the new file that took its place must
        // have been given that mode.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        // No temporary file stays beside the link or the target.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
            ++entries;
        // The three are the folder "real", the document in it and the link.
        EXPECT_EQ(3u, entries) << compress;
    }
}

TEST(DocumentStream, OpenFailures)
{
    TestFolder dir;
    GFileRef ref(dir.Wide("doc.tvrk"), 0);
    // Modes that cannot go with replacing a file as a whole: appending, starting at the end, and
    // reading and writing at once. Each must be refused with no stream left behind.
    for (int mode : {GFileRef::kOut | GFileRef::kAppend, GFileRef::kOut | GFileRef::kAtEnd,
                     GFileRef::kIn | GFileRef::kOut})
    {
        EXPECT_FALSE(ref.OSOpenFStream(mode, true));
        EXPECT_EQ(ref.GetStream(), nullptr);
    }
    // None of the refused opens may have made the file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "doc.tvrk"));
    GFileRef empty;
    EXPECT_FALSE(empty.OSOpenFStream(GFileRef::kOut, false));
    GFileRef missing(dir.Wide("no/such/folder.txt"), 0);
    EXPECT_FALSE(missing.OSOpenFStream(GFileRef::kOut, false));
    EXPECT_FALSE(missing.IsFStreamOpen());
    GFileRef folder(dir.Wide(""), 0);
    EXPECT_TRUE(folder.IsDirectory());
    EXPECT_FALSE(folder.OSOpenFStream(GFileRef::kOut, false));
}

TEST(DocumentStream, SavingReplacesTheFileOnlyWhenComplete)
{
    TestFolder dir;
    const auto target = dir.Path() / "doc.tvrk";
    ASSERT_TRUE(WriteText(dir.Wide("doc.tvrk"), L"old content\n", false));
    ::chmod(target.c_str(), 0640);

    // While the new content is written the old file stays as it was; only
    // closing the stream on purpose puts the new one in its place.
    {
        GFileRef ref(dir.Wide("doc.tvrk"), 0);
        ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kOut, true));
        *ref.GetStream() << DocumentText(300000) << std::flush;
        // The flush has pushed the new text out to a file, but to the temporary one: the name
        // still leads to the old content.
        EXPECT_EQ(TestFolder::ReadBytes(target), "old content\n");
        GFileRef copy = ref; // assignment never shares or closes the stream
        EXPECT_FALSE(copy.IsFStreamOpen());
        EXPECT_TRUE(ref.IsFStreamOpen());
        // Copying the reference must not have disturbed the save under way: its temporary file is
        // still there beside the document.
        EXPECT_EQ(EntryCount(dir.Path()), 2u); // the file and the new content
        EXPECT_TRUE(ref.CloseFStream());
    }
    // The new file was written compressed and is read without saying so.
    EXPECT_EQ(ReadText(dir.Wide("doc.tvrk")), DocumentText(300000));
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A write that fails (the file-size limit stands in for a full disk)
    // reports failure and leaves the old file and no temporary file.
    const std::string before = TestFolder::ReadBytes(target);
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error, as it would on a full disk.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowering just the soft limit lets the process raise it again afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (bool compress : {false, true})
    {
        // What counts is the size in the file. 200000 plain characters are well past the 64 KiB
        // limit, while the compressed save needs far more text to get there.
        std::wstring big = DocumentText(compress ? 4 * 1024 * 1024 : 200000);
        EXPECT_FALSE(WriteText(dir.Wide("doc.tvrk"), big, compress)) << compress;
    }
    // The limit goes back before the signal's handler, as the signal must stay ignored while the
    // small limit holds, and both go back before the checks.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(TestFolder::ReadBytes(target), before);
    EXPECT_EQ(EntryCount(dir.Path()), 1u);

    // A new file gets the usual permissions, not those of a private temporary file.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteText(dir.Wide("new.txt"), L"x", false));
    ::umask(mask);
    ASSERT_EQ(::stat((dir.Path() / "new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Each way is tried plain and compressed. The reference lives inside the try block, so that it is
// destroyed either at the end of the block or by the exception on its way to the catch, and in
// both cases before the folder is looked at.
TEST(DocumentStream, AnAbandonedSaveLeavesTheOldFile)
{
    TestFolder dir;
    const auto target = dir.Path() / "doc.tvrk";
    const std::wstring path = dir.Wide("doc.tvrk");
    // Every way of dropping a stream without closing it on purpose.
    struct Way
    {
        const char* name;
        // Receives a reference whose stream is open and half written. An empty body means that
        // going out of scope is the way tested.
        std::function<void(GFileRef&)> drop;
    } ways[] = {
        {"an exception unwinding past the writer",
         [](GFileRef&) { throw std::runtime_error("write failed"); }},
        {"destruction", [](GFileRef&) {}},
        {"clearing", [](GFileRef& ref) { ref.Clear(); }},
        {"assignment", [&](GFileRef& ref) { ref = GFileRef(dir.Wide("other.tvrk"), 0); }},
        {"a new path", [&](GFileRef& ref) { ref.InitFromPath(dir.Wide("other.tvrk"), 0); }},
        {"opening again", [](GFileRef& ref) { ref.OSOpenFStream(GFileRef::kIn, false); }},
    };
    for (bool compress : {false, true})
    {
        for (const Way& way : ways)
        {
            TestFolder::WriteBytes(target, "the old document\n");
            try
            {
                GFileRef ref(path, 0);
                ASSERT_TRUE(ref.OSOpenFStream(GFileRef::kOut, compress));
                // Half a document, more than the buffers hold.
                *ref.GetStream() << DocumentText(compress ? 2000000 : 300000) << std::flush;
                way.drop(ref);
            }
            catch (const std::runtime_error&)
            {
            }
            // Nothing of the new text may show under the document's name, although more than the
            // buffers hold was written and flushed.
            EXPECT_EQ(TestFolder::ReadBytes(target), "the old document\n")
                << way.name << ", compressed " << compress;
            // The temporary file must be gone as well, not merely unused.
            EXPECT_EQ(EntryCount(dir.Path()), 1u) << way.name << ", compressed " << compress;
        }
    }
}

TEST(DocumentStream, TheSavedFileKeepsItsOwnerGroupAndMode)
{
    TestFolder dir;
    const auto target = dir.Path() / "doc.tvrk";
    TestFolder::WriteBytes(target, "old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // Another owner and group (as the administrator), or another group of ours.
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    if (IsAdministrator())
    {
        owner = OrdinaryUserID();
        group = OrdinaryGroupID();
    }
    else
    {
        gid_t groups[256];
        // If getgroups fails it gives -1, the loop does not run, the group stays the user's own
        // and the test is skipped below.
        const int count = ::getgroups(256, groups);
        for (int i = 0; i < count; ++i)
            if (groups[i] != group)
            {
                group = groups[i];
                break;
            }
    }
    if (group == ::getegid())
        GTEST_SKIP() << "the user belongs to no second group";
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    // A second name for the file.
    std::filesystem::create_hard_link(target, dir.Path() / "link.tvrk");

    // The second round saves over the file made by the first, so owner, group and mode must carry
    // over from one new file to the next.
    for (bool compress : {false, true})
    {
        ASSERT_TRUE(WriteText(dir.Wide("doc.tvrk"), L"new\n", compress));
        EXPECT_EQ(ReadText(dir.Wide("doc.tvrk")), L"new\n");
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    // The save gave the name a new file: the other name keeps the old content.
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "link.tvrk"), "old\n");
}

TEST(DocumentStreamDeathTest, TheMaskIsReadWithoutChangingIt)
{
    // umask() can only be read by setting it; while it is 0, files that
    // other threads create are open to everyone. A child that may not call
    // umask at all saves a new file, whose mode follows the mask.
    if (RunInChild([] { return ForbidUmaskCalls() ? 0 : 1; }) != 0)
        GTEST_SKIP() << "system calls cannot be filtered here";
    // In this style the child runs the test program afresh instead of continuing a copy of this
    // process, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestFolder dir;
    // The mask is set while umask may still be called, then the filter goes in. A new file must
    // get 0666 without the bits of 027, which is 0640. Exit code 2 means that no filter could be
    // installed and 1 a failed save or a wrong mode. A call of umask would end the child by a
    // signal, which is no exit code at all.
    EXPECT_EXIT(
        {
            ::umask(027);
            if (!ForbidUmaskCalls())
                std::_Exit(2);
            struct stat st;
            const bool saved = WriteText(dir.Wide("new.txt"), L"x", false) &&
                               ::stat(dir.Narrow("new.txt").c_str(), &st) == 0;
            std::_Exit(saved && (st.st_mode & 0777) == 0640 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DocumentStream, TemporaryFilesOfSavesThatDiedAreRemovedByTheNextSave)
{
    TestFolder dir;
    const std::wstring path = dir.Wide("doc.tvrk");
    TestFolder::WriteBytes(dir.Path() / "doc.tvrk", "old\n");
    // A save whose program ended in the middle of it.
    ASSERT_EQ(RunInChild(
                  [&]
                  {
                      GFileRef ref(path, 0);
                      if (!ref.OSOpenFStream(GFileRef::kOut, true))
                          return 1;
                      *ref.GetStream() << DocumentText(500000) << std::flush;
                      ::_exit(0);
                  }),
              0);
    // One left by an earlier version, and names that are not temporary
    // files of this document.
    TestFolder::WriteBytes(dir.Path() / "doc.tvrk.tmp-Ab12Cd", "half");
    // Seven characters follow the "tmp-" here, not six, so the name does not have the form of a
    // temporary file and must be left alone.
    TestFolder::WriteBytes(dir.Path() / "doc.tvrk.tmp-notmine", "keep");
    TestFolder::WriteBytes(dir.Path() / "other.tvrk.tmp-Ab12Cd", "keep");
    auto temporaries = [&]
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        {
            const std::string name = entry.path().filename().string();
            // The beginning "doc.tvrk.tmp-" has 13 characters and six more make 19. The file
            // ending in "notmine" has 20 and is not counted.
            count += name.starts_with("doc.tvrk.tmp-") && name.size() == 19 ? 1 : 0;
        }
        return count;
    };
    // The one left by the ended child and the one planted by hand.
    EXPECT_EQ(temporaries(), 2u);

    // The next save: only its own temporary file is left while it goes on.
    GFileRef current(path, 0);
    ASSERT_TRUE(current.OSOpenFStream(GFileRef::kOut, false));
    *current.GetStream() << L"written meanwhile\n";
    EXPECT_EQ(temporaries(), 1u);

    // A save under way (here in this program) is left alone by another.
    ASSERT_TRUE(WriteText(path, L"new\n", false));
    EXPECT_EQ(temporaries(), 1u);
    EXPECT_TRUE(current.CloseFStream());
    EXPECT_EQ(temporaries(), 0u);
    // Of two overlapping saves, the one closed last gives the document its content.
    EXPECT_EQ(ReadText(path), L"written meanwhile\n");
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "doc.tvrk.tmp-notmine"), "keep");
    EXPECT_EQ(TestFolder::ReadBytes(dir.Path() / "other.tvrk.tmp-Ab12Cd"), "keep");
}

TEST(DocumentStream, AFileInAFolderClosedToNewFilesIsWrittenInPlace)
{
    // A teacher's shared folder: the document may be changed, but no file
    // may be made beside it.
    TestFolder dir;
    const auto shared = dir.Path() / "shared";
    const auto doc = shared / "doc.tvrk";
    const std::wstring path = GTextUtils::ConvertNarrowToWide(doc.string());
    std::filesystem::create_directory(shared);
    TestFolder::WriteBytes(doc, "the old document\n");
    // The ordinary user must be able to pass through the outer folder to reach the shared one.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    // Without write permission on the folder no entry can be made or renamed in it, so a temporary
    // file beside the document is impossible.
    ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
    // As the administrator the save is run by another user, who needs write permission for others.
    // Otherwise it is run by the file's owner, for whom 0644 is enough.
    ASSERT_EQ(::chmod(doc.c_str(), IsAdministrator() ? 0666 : 0644), 0);

    std::wstring expected = L"the old document\n";
    for (bool compress : {false, true})
    {
        const std::wstring text = DocumentText(compress ? 900000 : 300000);
        // The administrator is not held back by the folder's mode, so the save must run as an
        // ordinary user for the folder to be closed at all.
        EXPECT_EQ(RunAsOrdinaryUser([&] { return WriteText(path, text, compress) ? 0 : 1; }), 0) << compress;
        // (Compared whole: a failure would print megabytes.)
        EXPECT_TRUE(ReadText(path) == text) << compress;
        EXPECT_EQ(EntryCount(shared), 1u);
        expected = text;

        // Abandoned half-way, the write in place puts the old content back.
        EXPECT_EQ(RunAsOrdinaryUser(
                      [&]
                      {
                          GFileRef ref(path, 0);
                          if (!ref.OSOpenFStream(GFileRef::kOut, compress))
                              return 1;
                          *ref.GetStream() << DocumentText(2000000) << std::flush;
                          return 0;
                      }),
                  0)
            << compress;
        EXPECT_TRUE(ReadText(path) == expected) << compress;
        EXPECT_EQ(EntryCount(shared), 1u);
    }
    ::chmod(shared.c_str(), 0755);
}
