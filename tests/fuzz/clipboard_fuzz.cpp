// The raw clipboard bytes other programs of the session leave under the
// formats this program reads: its own registered formats (UTF-16LE units
// with a zero unit at the end) and the bitmap (a BMP file). Any bytes are
// read without a crash or a read past them: a registered format's text is
// the units before the first zero unit (an odd last byte is no unit), the
// bitmap's packed form is the file less its 14-byte header and nothing
// without the "BM" mark passes for one, and a text read stores and reads
// back unchanged.
#include "CWinChildView.h"
#include "FuzzSupport.h"
#include "GTextUtils.h"
#include "PlatformClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <string>

namespace
{
const int kOwner = 0;

// The units of the bytes up to the first zero unit.
std::wstring UnitsBeforeZero(const std::string& bytes)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return GTextUtils::ConvertUTF16ToWide(units);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    // The main window registers the program's own formats.
    Fuzz::MakeMainFrame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the program's format; the rest is what another
    // program left, under that format and as a bitmap.
    const unsigned format = data[0] % 2 == 0 ? CWinChildView::GetDataWorldClipboardFormat()
                                             : CWinChildView::GetGUIObjectsClipboardFormat();
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const QString type = QString::fromStdWString(PlatformClipboard::GetFormatMimeType(format));
    FUZZ_CHECK(!type.isEmpty(), "a registered format without a type");
    auto* left = new QMimeData();
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    left->setData(type, raw);
    left->setData(QStringLiteral("image/bmp"), raw);
    QGuiApplication::clipboard()->setMimeData(left);

    FUZZ_CHECK(PlatformClipboard::Open(&kOwner), "the clipboard does not open");
    std::wstring text;
    FUZZ_CHECK(PlatformClipboard::GetData(format, &text), "the format left is not read");
    FUZZ_CHECK(text == UnitsBeforeZero(bytes), "the text read is not the units before the first zero\nbytes: " +
                                                   Fuzz::Show(bytes) + "\n" +
                                                   Fuzz::ShowDifference(UnitsBeforeZero(bytes), text));
    std::string read;
    FUZZ_CHECK(PlatformClipboard::GetBytes(format, &read) && read == bytes, "the bytes of the format differ");
    std::string dib = "unchanged";
    const bool bitmap = PlatformClipboard::GetBytes(PlatformClipboard::kDIB, &dib);
    const bool marked = bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M';
    FUZZ_CHECK(bitmap == marked, std::string("a bitmap ") + (bitmap ? "taken" : "refused") +
                                     "\nbytes: " + Fuzz::Show(bytes));
    FUZZ_CHECK(bitmap ? dib == bytes.substr(14) : dib == "unchanged", "the bitmap's packed form differs");

    // The text read stores and reads back as it is.
    FUZZ_CHECK(PlatformClipboard::Empty() && PlatformClipboard::SetData(format, text), "the text is not stored");
    FUZZ_CHECK(PlatformClipboard::Close(), "the clipboard does not close");
    FUZZ_CHECK(PlatformClipboard::Open(&kOwner), "the clipboard does not open again");
    std::wstring back;
    FUZZ_CHECK(PlatformClipboard::GetData(format, &back) && back == text,
               "the text stored reads back otherwise\n" + Fuzz::ShowDifference(text, back));
    PlatformClipboard::Empty();
    PlatformClipboard::Close();
    return 0;
}
