// Conversion between wide characters (one code point per wchar_t) and the
// bytes of a file: UTF-8 both ways, and ISO 8859-1 or Windows-1252 on reading.
#pragma once

#include <cstddef>
#include <cwchar>
#include <locale>
#include <string>

class GCodecvtUTF8 : public std::codecvt<wchar_t, char, std::mbstate_t>
{
public:
    // Text encoding codes of a file reference and of a document's charset tag.
    enum
    {
        kISO8859_1 = 0,
        kUTF8 = 1,
        kWindows1252 = 2
    };
    static constexpr wchar_t kReplacementChar = 0xFFFD;

    explicit GCodecvtUTF8(int mode = kUTF8, std::size_t refs = 0);
    ~GCodecvtUTF8() override;

    int GetMode() const { return mMode; }
    void SetMode(int mode) { mMode = mode; }

    static std::string WideToUTF8(const std::wstring& text);
    static std::wstring UTF8ToWide(const std::string& bytes);

    // Decodes bytes in the given encoding. A sequence cut off by the end of the
    // input stays unconverted unless atEnd is set. Malformed bytes become
    // U+FFFD and set dataError; decoding goes on after them.
    static void Decode(int mode, const char* from, const char* fromEnd, const char*& fromNext, wchar_t* to,
                       wchar_t* toEnd, wchar_t*& toNext, bool atEnd, bool& dataError);

    // Encodes wide characters as UTF-8. markState 0 emits a byte-order mark
    // first and becomes 1. U+0000 is never written. Code points that are not
    // Unicode scalar values or surrogates are written as U+FFFD.
    static void Encode(int& markState, const wchar_t* from, const wchar_t* fromEnd, const wchar_t*& fromNext,
                       char* to, char* toEnd, char*& toNext);

    // Bytes that one wide character can take at most, a mark included.
    static constexpr std::size_t kMaxBytesPerChar = 4;
    static constexpr std::size_t kMarkBytes = 3;

protected:
    bool do_always_noconv() const noexcept override { return false; }
    int do_max_length() const noexcept override { return mMode == kUTF8 ? 4 : 1; }
    int do_encoding() const noexcept override { return mMode == kUTF8 ? 0 : 1; }
    result do_in(state_type& state, const extern_type* from, const extern_type* fromEnd,
                 const extern_type*& fromNext, intern_type* to, intern_type* toEnd,
                 intern_type*& toNext) const override;
    result do_out(state_type& state, const intern_type* from, const intern_type* fromEnd,
                  const intern_type*& fromNext, extern_type* to, extern_type* toEnd,
                  extern_type*& toNext) const override;
    result do_unshift(state_type&, extern_type* to, extern_type*, extern_type*& toNext) const override
    {
        toNext = to;
        return ok;
    }
    int do_length(state_type& state, const extern_type* from, const extern_type* end,
                  std::size_t max) const override;

private:
    int mMode;
};
