// The system clipboard in the form the window layer expects of it: one window
// at a time opens it, may empty it, sets or reads data of a format, and
// closes it. What is set while it is open reaches the system when it is
// closed; formats that were not emptied stay. Beside the Unicode-text format
// the program registers formats of its own by name: each is a private MIME
// type made from the name, holding the text as UTF-16LE units with a zero
// unit at the end. Beside them a device-independent bitmap (a packed DIB:
// the 40-byte header and the rows) travels as a BMP image, which other
// programs of the session read. Main thread only: opening fails on any other
// thread.
#pragma once

#include <string>

class QByteArray;
class QImage;

class PlatformClipboard
{
public:
    enum : unsigned
    {
        kDIB = 8,
        kUnicodeText = 13
    };

    // The number of the program's own format of that name: the same number
    // for the same name for the program's life, from 0xC000 on.
    static unsigned RegisterFormat(const std::wstring& name);
    // The MIME type under which a registered format's data travels; empty
    // for a number that names no registered format.
    static std::wstring GetFormatMimeType(unsigned format);

    // False when another window holds the clipboard open, off the main
    // thread, or when the program has no graphical session. The window that
    // holds it open may open it again; one Close closes it.
    static bool Open(const void* owner);
    // False when it was not open.
    static bool Close();
    // The window that holds it open, or null.
    static const void* GetOwner();
    // Drops every format; only while open.
    static bool Empty();
    // Whether data of the format is there; does not need the clipboard open.
    static bool IsFormatAvailable(unsigned format);
    // Only while open. The text ends at its first zero character, as the
    // zero-terminated data that other programs read.
    static bool SetData(unsigned format, const std::wstring& text);
    // Only while open; false, leaving the text alone, when there is no data of the format.
    static bool GetData(unsigned format, std::wstring* text);

    // The raw bytes of a registered format or of the bitmap format, exactly
    // as many as given; only while open. The text calls above store a
    // registered format's text in the same bytes.
    static bool SetBytes(unsigned format, const std::string& bytes);
    // Only while open; false, leaving the bytes alone, when there is no data
    // of the format. Other programs put what they like under a format: the
    // reader takes the byte count as it comes and never reads past it.
    static bool GetBytes(unsigned format, std::string* bytes);
    // The same for a registered format, without copying the bytes: large
    // texts (a copied graph's data) are written and read in place.
    static bool SetByteArray(unsigned format, const QByteArray& bytes);
    static bool GetByteArray(unsigned format, QByteArray* bytes);

    // The packed 24-bit bitmap of the image: a 40-byte header (rows stored
    // bottom-up, no compression) and the rows as blue, green, red, each
    // padded to a multiple of 4 bytes. Empty for a null image.
    static std::string PackDIB24(const QImage& image);
};
