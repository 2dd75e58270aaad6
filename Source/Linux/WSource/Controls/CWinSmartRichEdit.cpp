/*
 * Edits styled text in place, either for a page element (mOwner set) or as a one-line dialog field
 * (mOwner null); that difference decides what Enter, Tab, Escape and pasting do. SetStyledText and
 * GetStyledText move text and style runs in and out, with GetCharFormatFromFontSpec and
 * GetFontSpecFromCharFormat translating between GFontSpec and Qt formats. A key passes the leaving
 * test, the length limit and the undo record before Qt edits the text, and the typed characters
 * are styled afterwards. Positions in the public calls count characters, while Qt cursors count
 * UTF-16 units.
 */
#include "CWinSmartRichEdit.h"

#include "CWinSmartDialog.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GStyledText.h"
#include "GTextUtils.h"
#include "GUITable.h"
#include "GUIText.h"
#include "GUtils.h"
#include "GXPageElement.h"
#include "WUtils.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Key commands of the page elements.
constexpr std::int32_t kKeyLeft = 1;
constexpr std::int32_t kKeyRight = 2;
constexpr std::int32_t kKeyUp = 3;
constexpr std::int32_t kKeyDown = 4;
constexpr std::int32_t kKeyEscape = 6;
constexpr std::int32_t kKeyEnter = 7;
constexpr std::int32_t kKeyTab = 8;

// Qt counts UTF-16 units; the portable side counts wide characters.
int ToUnits(const QString& text, std::int32_t characters)
{
    // For "a", a surrogate pair and "b", two characters give 1 + 2 = 3 units. A count past the end
    // stops at the text's size, and a high surrogate at the very end counts as one unit.
    int units = 0;
    for (std::int32_t c = 0; c < characters && units < text.size(); ++c)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return units;
}

std::int32_t ToCharacters(const QString& text, int units)
{
    // The inverse of ToUnits. A position in the middle of a pair counts the whole pair: unit 2 of
    // "a" plus a pair gives 2 characters.
    std::int32_t characters = 0;
    for (int u = 0; u < units && u < text.size(); ++characters)
        u += (text.at(u).isHighSurrogate() && u + 1 < text.size()) ? 2 : 1;
    return characters;
}

// The document's plain text with one character per position (paragraph
// separators, line separators and carriage returns as line feeds).
QString PlainText(const QTextDocument* document)
{
    // Each replacement swaps one unit for one unit, so an index into this text is also a valid
    // QTextCursor position. Code that adds or drops characters here would shift the selections and
    // style runs.
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QColor ToQColor(const GXColor& color)
{
    const PlatformRGB rgb = WUtils::GXColorToCOLORREF(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

GXColor FromQColor(const QColor& color)
{
    PlatformRGB rgb;
    rgb.red = static_cast<std::uint8_t>(color.red());
    rgb.green = static_cast<std::uint8_t>(color.green());
    rgb.blue = static_cast<std::uint8_t>(color.blue());
    return WUtils::COLORREFToGXColor(rgb);
}

// The format keeps heights in twips (twentieths of a point); the fonts
// whole points, the twips truncated.
constexpr long kTwipsPerInch = 1440;
constexpr long kPointsPerInch = 72;

double PointSizeOfTwips(long twips)
{
    // 240 twips give 240 * 72 / 1440 = 12 points.
    return static_cast<double>(twips) * kPointsPerInch / kTwipsPerInch;
}

long TwipsOf(const QTextCharFormat& format)
{
    // Rounded, not truncated, so that a floating-point size such as 10.5 points gives exactly 210
    // twips.
    return std::lround(format.fontPointSize() * kTwipsPerInch / kPointsPerInch);
}

QString FaceOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

QString UnicodeFace()
{
    // May be empty; the callers test for that before comparing faces.
    return QString::fromStdWString(WUtils::GetUnicodeFontFace());
}

// A font's face for the format: the default font's when it names none.
QString FaceForFormat(const GFontSpec& spec)
{
    const std::wstring name = spec.GetFontName().empty() ? GDrawing::OSDefaultFontName() : spec.GetFontName();
    return QString::fromStdWString(name).left(32);
}

// The characters a key types: none for control keys and shortcuts; a tab
// counts.
QString TypedText(const QKeyEvent* event)
{
    // Ctrl and Meta combinations are commands, even if the event carries text.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return QString();
    const QString text = event->text();
    // One control character makes the whole text count as nothing typed. Return falls out this
    // way, which is why callers test IsReturn separately. Surrogates pass because half a pair is
    // not printable by itself.
    for (const QChar c : text)
        if (!c.isPrint() && c != QLatin1Char('\t') && !c.isSurrogate())
            return QString();
    return text;
}

bool IsReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsTab(int key)
{
    // Qt reports Shift+Tab as a key of its own, Key_Backtab.
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// The window of the application's current page.
CWinXPage* CurrentPageWindow()
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    CWinXPage* window = page ? page->OSGetWindow() : nullptr;
    // A page window that has no widget yet counts as no window, so callers can use GetWindow()
    // without a further test.
    return window && window->GetWindow() ? window : nullptr;
}
} // namespace

CWinSmartRichEdit::CWinSmartRichEdit()
{
    // Pasted text comes in without its own formatting; styles are set through the format methods
    // of this class.
    setAcceptRichText(false);
}

void CWinSmartRichEdit::Create(QWidget* parent, int id, bool border)
{
    setParent(parent);
    mControlID = id;
    CWinSmartDialog::SetControlID(this, id);
    mHasBorder = border;
    setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The answer depends on mOwner, so the owner has to be set before Create. Otherwise the text
    // wraps and the resize signal is not connected.
    if (IsSelfSizingText())
    {
        // Without wrapping, a line's width depends on its text and not on the control's present
        // width, which the resize handler needs.
        setLineWrapMode(QTextEdit::NoWrap);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF& size) { OnRequestResize(size); });
    }
    else
        setLineWrapMode(QTextEdit::WidgetWidth);
    mEventMask |= kEventRequestResize;
    setGeometry(0, 0, 0, 0);
    // setParent hides a widget, so it has to be shown again.
    show();
}

void CWinSmartRichEdit::SetBackgroundColor(const GXColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    setPalette(palette);
}

void CWinSmartRichEdit::SetTransparent(bool transparent)
{
    mTransparent = transparent;
    if (!transparent)
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    // The viewport paints the background of a text edit, so its own fill is turned off besides the
    // palette colour.
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

std::wstring CWinSmartRichEdit::GetText() const
{
    return PlainText(document()).toStdWString();
}

void CWinSmartRichEdit::SetText(const std::wstring& text)
{
    setPlainText(QString::fromStdWString(text));
}

void CWinSmartRichEdit::SetSel(std::int32_t start, std::int32_t end)
{
    // Start becomes the anchor and end the caret. (0, -1) selects the whole text, and (-1, -1)
    // puts the caret at the end.
    const QString text = PlainText(document());
    const std::int32_t length = ToCharacters(text, static_cast<int>(text.size()));
    // -1 reaches the end, as does any position past it.
    if (start < 0 || start > length)
        start = length;
    if (end < 0 || end > length)
        end = length;
    QTextCursor cursor(document());
    cursor.setPosition(ToUnits(text, start));
    cursor.setPosition(ToUnits(text, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CWinSmartRichEdit::GetSel(std::int32_t* start, std::int32_t* end) const
{
    const QString text = PlainText(document());
    const QTextCursor cursor = textCursor();
    // Either pointer may be null. The values come back in ascending order even when the selection
    // was made backwards.
    if (start)
        *start = ToCharacters(text, cursor.selectionStart());
    if (end)
        *end = ToCharacters(text, cursor.selectionEnd());
}

void CWinSmartRichEdit::ReplaceSel(const std::wstring& text)
{
    QTextCursor cursor = textCursor();
    // The inserted text takes the style of the character before it (of the
    // first one when it goes in at the start).
    QTextCursor probe(document());
    probe.setPosition(cursor.selectionStart());
    if (cursor.selectionStart() == 0 && !document()->isEmpty())
        probe.movePosition(QTextCursor::NextCharacter);
    // Read before the insertion, which removes the selected text. A cursor reports the format of
    // the character before it, hence the step forward at the start of the text.
    const QTextCharFormat format = probe.charFormat();
    // Removing the selection and inserting the text become one undo step.
    cursor.beginEditBlock();
    cursor.insertText(QString::fromStdWString(text), format);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void CWinSmartRichEdit::Cut()
{
    cut();
}

void CWinSmartRichEdit::Copy()
{
    copy();
}

void CWinSmartRichEdit::Paste()
{
    paste();
}

void CWinSmartRichEdit::Clear()
{
    QTextCursor cursor = textCursor();
    // Removes the selection alone and leaves the clipboard as it is. QTextEdit::clear, by
    // contrast, empties the whole document.
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void CWinSmartRichEdit::SelectAllText()
{
    selectAll();
}

bool CWinSmartRichEdit::IsSelfSizingText() const
{
    const auto* text = dynamic_cast<const GUIText*>(mOwner);
    // A dialog field has no owner; the cast then gives null and the answer is false.
    return text && text->SizesItselfToText();
}

void CWinSmartRichEdit::GetCharFormatFromFontSpec(const GFontSpec& spec, QTextCharFormat* charFormat,
                                                  QTextBlockFormat* paragraphFormat) const
{
    if (!GUtils::Assert(charFormat != nullptr && paragraphFormat != nullptr, __FILE__,
                        "WinSmartRichEdit::GetCharFormatFromFontSpec", __LINE__))
        return;
    // The formats start as those at the caret, so a property not set below keeps its value from
    // there.
    const QTextCursor selection = textCursor();
    *charFormat = selection.charFormat();
    *paragraphFormat = selection.blockFormat();
    // Every effect off first: only the three styles are set again.
    charFormat->setFontStrikeOut(false);
    charFormat->setFontOverline(false);
    charFormat->setVerticalAlignment(QTextCharFormat::AlignNormal);
    charFormat->setForeground(ToQColor(spec.color));
    charFormat->setFontWeight(spec.styles.bold ? QFont::Bold : QFont::Normal);
    charFormat->setFontItalic(spec.styles.italic);
    charFormat->setFontUnderline(spec.styles.underline);
    // Size 12 gives 12 * 1440 / 72 = 240 twips. A size of zero or less leaves the size found at
    // the caret.
    const long twips = static_cast<long>(spec.size) * kTwipsPerInch / kPointsPerInch;
    if (twips > 0)
        charFormat->setFontPointSize(PointSizeOfTwips(twips));
    charFormat->setFontFamilies(QStringList{FaceForFormat(spec)});
    switch (spec.justification)
    {
    case 0:
        paragraphFormat->setAlignment(Qt::AlignLeft);
        break;
    case 1:
        paragraphFormat->setAlignment(Qt::AlignHCenter);
        break;
    case 2:
        paragraphFormat->setAlignment(Qt::AlignRight);
        break;
    // An unknown justification keeps the alignment of the caret's paragraph.
    default:
        break;
    }
}

GFontSpec CWinSmartRichEdit::GetFontSpecFromCharFormat(const QTextCharFormat& charFormat,
                                                       const QTextBlockFormat& paragraphFormat) const
{
    // What the format leaves out, the control's font gives.
    QTextCharFormat format;
    format.setFont(font());
    // A font set in pixels has no point size (Qt gives -1), so 12 points stand in for it.
    if (format.fontPointSize() <= 0)
        format.setFontPointSize(12);
    // The given format is merged last, so what it names wins over the control's font.
    format.merge(charFormat);

    GFontSpec spec;
    // Integer division drops the fraction: 10.5 points are 210 twips and come out as size 10.
    spec.size = static_cast<int>(TwipsOf(format) * kPointsPerInch / kTwipsPerInch);
    // A paragraph without an alignment of its own leaves the default of GFontSpec. The style
    // queries use this by passing an empty block format.
    if (paragraphFormat.hasProperty(QTextFormat::BlockAlignment))
    {
        const Qt::Alignment alignment = paragraphFormat.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment == Qt::AlignLeft)
            spec.justification = 0;
        else if (alignment == Qt::AlignHCenter)
            spec.justification = 1;
        else if (alignment == Qt::AlignRight)
            spec.justification = 2;
    }
    // Heavier weights than Bold count as bold too; DemiBold does not.
    spec.styles.bold = format.fontWeight() >= QFont::Bold;
    spec.styles.italic = format.fontItalic();
    spec.styles.underline = format.fontUnderline();
    const GXColor color = format.foreground().style() != Qt::NoBrush ? FromQColor(format.foreground().color())
                                                                      : GXColor();
    // The three components are copied one by one; the other parts of spec.color keep their
    // defaults.
    spec.color.red = color.red;
    spec.color.green = color.green;
    spec.color.blue = color.blue;
    const QString face = FaceOf(format);
    spec.SetFontName((face.isEmpty() ? font().family() : face).toStdWString());
    return spec;
}

void CWinSmartRichEdit::GetStyledText(GStyledText* styled) const
{
    if (!GUtils::Assert(styled != nullptr, __FILE__, "WinSmartRichEdit::GetStyledText", __LINE__))
        return;
    // Read from the document's fragments: neither the visible selection
    // nor the picture changes.
    const auto* text = dynamic_cast<const GUIText*>(mOwner);
    // The object's own font starts the comparison, so an empty text still gives one run, 0 to 0,
    // in that font.
    GFontSpec current = text ? text->GetFontSpec() : GFontSpec();
    const std::wstring unicodeFace = WUtils::GetUnicodeFontFace();
    std::vector<GStyleRun> runs;
    std::uint32_t runStart = 0;
    std::uint32_t position = 0;
    // Takes one character and closes the current run when the style changes. For "ab" plain and
    // "C" bold in a plain object, C at position 2 closes the run 0 to 2, and the end adds 2 to 3.
    // A change at position 0 closes nothing, so no empty run comes first.
    const auto next = [&](const GFontSpec& spec)
    {
        if (!(spec == current))
        {
            if (position != 0)
                runs.emplace_back(runStart, position, current);
            current = spec;
            runStart = position;
        }
        ++position;
    };
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    {
        const QTextBlockFormat paragraph = block.blockFormat();
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const GFontSpec spec = GetFontSpecFromCharFormat(fragment.charFormat(), paragraph);
            // Counting in UCS-4 keeps run positions in characters, as SetStyledText expects them.
            for (const char32_t character : fragment.text().toUcs4())
            {
                // The format may name a face that lacks this character, so the Unicode face is
                // recorded for it and the run splits here.
                if (!unicodeFace.empty() && GUtils::NeedsUnicodeFont(static_cast<wchar_t>(character)))
                {
                    GFontSpec symbol = spec;
                    symbol.name = unicodeFace;
                    next(symbol);
                }
                else
                    next(spec);
            }
        }
        // The line break goes with the text before it.
        if (block.next().isValid())
            next(current);
    }
    // The last run has no following style change to close it, so it is added here.
    runs.emplace_back(runStart, position, current);
    *styled = GStyledText(PlainText(document()).toStdWString(), runs);
}

void CWinSmartRichEdit::SetStyledText(const GStyledText& styled)
{
    auto* object = dynamic_cast<GUIText*>(mOwner);
    QTextCharFormat base;
    QTextBlockFormat paragraph;
    // Without a text object the base formats stay empty and the runs alone give the style.
    if (object)
        GetCharFormatFromFontSpec(object->GetFontSpec(), &base, &paragraph);
    const QString text = QString::fromStdWString(styled.GetText());
    const auto length = static_cast<std::uint32_t>(styled.GetText().size());
    clear();
    QTextCursor cursor(document());
    // Filling and styling form a single edit block, so they count as one undo step.
    cursor.beginEditBlock();
    if (object)
    {
        cursor.setBlockFormat(paragraph);
        cursor.setBlockCharFormat(base);
    }
    cursor.insertText(text, base);
    // Run positions are converted against the text the document now holds, not against the string
    // passed in.
    const QString shown = PlainText(document());
    const std::vector<GStyleRun> runs = styled.GetStyleRuns();
    const GFontSpec* last = nullptr;
    for (const GStyleRun& run : runs)
    {
        // Limits a run to the text. With length 5, a run 3 to 9 becomes 3 to 5, and one of 7 to 9
        // becomes 5 to 5. An end before the start gives an empty range.
        const std::uint32_t start = std::min(run.start, length);
        const std::uint32_t end = std::min(std::max(run.end, start), length);
        QTextCursor selection(document());
        selection.setPosition(ToUnits(shown, static_cast<std::int32_t>(start)));
        selection.setPosition(ToUnits(shown, static_cast<std::int32_t>(end)), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        QTextBlockFormat block;
        GetCharFormatFromFontSpec(run.fontSpec, &format, &block);
        selection.mergeCharFormat(format);
        // Alignment belongs to whole paragraphs, so the last run that touches a paragraph decides
        // it.
        selection.mergeBlockFormat(block);
        // Points into the local vector runs, which has to live until the face test at the end.
        last = &run.fontSpec;
    }
    cursor.endEditBlock();
    QTextCursor caret(document());
    caret.movePosition(QTextCursor::End);
    setTextCursor(caret);
    // Typing after a closing symbol goes on in the object's own face.
    const std::wstring unicodeFace = WUtils::GetUnicodeFontFace();
    if (last && object && !unicodeFace.empty() && last->GetFontName() == unicodeFace)
    {
        // Nothing is selected here, so the merge changes the format for the next typing and not
        // the text already there.
        QTextCharFormat face;
        face.setFontFamilies(QStringList{FaceForFormat(object->GetFontSpec())});
        mergeCurrentCharFormat(face);
    }
}

QTextCharFormat CWinSmartRichEdit::SelectionFormat() const
{
    const QTextCursor selection = textCursor();
    QTextCursor probe(document());
    probe.setPosition(selection.selectionStart());
    // A cursor reports the character before it. With "CD" selected in "abCD", position 2 would
    // give the style of b; one step on gives that of C.
    if (selection.hasSelection() || selection.selectionStart() == 0)
        probe.movePosition(QTextCursor::NextCharacter);
    QTextCharFormat format = probe.charFormat();
    // With no selection the caret may carry a style chosen but not yet typed, such as bold just
    // switched on. Merging it lets the style queries see that choice.
    if (!selection.hasSelection())
        format.merge(selection.charFormat());
    return format;
}

void CWinSmartRichEdit::MergeFormat(const QTextCharFormat& format)
{
    mergeCurrentCharFormat(format);
}

void CWinSmartRichEdit::ApplyStyleCommand(std::int32_t message, const void* value)
{
    // The message fixes the type behind value: a GXColor for the colour and a 32-bit integer for
    // the size. A wrong pairing would read the wrong memory; a null is ignored.
    switch (message)
    {
    case Msg::kTextBold:
        ToggleBold();
        break;
    case Msg::kTextItalic:
        ToggleItalic();
        break;
    case Msg::kTextUnderline:
        ToggleUnderline();
        break;
    case Msg::kTextColor:
        if (value)
            SetSelectionColor(*static_cast<const GXColor*>(value));
        break;
    case Msg::kTextSize:
        if (value)
            SetSelectionSize(*static_cast<const std::int32_t*>(value));
        break;
    default:
        break;
    }
    // The command may come from a control that took the focus, so typing can go on in the text.
    // This happens for an unknown message too.
    setFocus(Qt::OtherFocusReason);
}

void CWinSmartRichEdit::ToggleBold()
{
    // The format names the weight alone, so merging it keeps face, size and colour. In a mixed
    // selection the first character decides: if it is bold, the whole selection turns normal.
    QTextCharFormat format;
    format.setFontWeight(IsSelectionBold() ? QFont::Normal : QFont::Bold);
    MergeFormat(format);
}

void CWinSmartRichEdit::ToggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(!IsSelectionItalic());
    MergeFormat(format);
}

void CWinSmartRichEdit::ToggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!IsSelectionUnderlined());
    MergeFormat(format);
}

void CWinSmartRichEdit::SetSelectionColor(const GXColor& color)
{
    QTextCharFormat format;
    format.setForeground(ToQColor(color));
    MergeFormat(format);
}

void CWinSmartRichEdit::SetSelectionSize(std::int32_t points)
{
    // Zero and negative sizes are ignored and leave the text as it is.
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(PointSizeOfTwips(static_cast<long>(points) * kTwipsPerInch / kPointsPerInch));
    MergeFormat(format);
}

bool CWinSmartRichEdit::IsSelectionBold() const
{
    return GetFontSpecFromCharFormat(SelectionFormat(), QTextBlockFormat()).styles.bold;
}

bool CWinSmartRichEdit::IsSelectionItalic() const
{
    return GetFontSpecFromCharFormat(SelectionFormat(), QTextBlockFormat()).styles.italic;
}

bool CWinSmartRichEdit::IsSelectionUnderlined() const
{
    return GetFontSpecFromCharFormat(SelectionFormat(), QTextBlockFormat()).styles.underline;
}

std::int32_t CWinSmartRichEdit::GetSelectionPointSize() const
{
    // The size of the first selected character in whole points, or of the next typing when nothing
    // is selected.
    return GetFontSpecFromCharFormat(SelectionFormat(), QTextBlockFormat()).size;
}

GXColor CWinSmartRichEdit::GetSelectionColor() const
{
    const QTextCursor selection = textCursor();
    const GXColor first = GetFontSpecFromCharFormat(SelectionFormat(), QTextBlockFormat()).color;
    if (!selection.hasSelection())
        return GXColor(first.red, first.green, first.blue);
    const auto same = [&](const GXColor& color)
    { return color.red == first.red && color.green == first.green && color.blue == first.blue; };
    // Every stretch of the selection in one colour, or black.
    for (QTextBlock block = document()->findBlock(selection.selectionStart());
         block.isValid() && block.position() < selection.selectionEnd(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            // Skips stretches that merely touch the selection. For a selection from 3 to 6,
            // fragments covering 0 to 3 and 6 to 9 do not take part.
            if (!fragment.isValid() || fragment.position() >= selection.selectionEnd() ||
                fragment.position() + fragment.length() <= selection.selectionStart())
                continue;
            // The first stretch of another colour ends the search. The result is marked as a
            // custom colour, unlike that of a single-coloured selection.
            if (!same(GetFontSpecFromCharFormat(fragment.charFormat(), QTextBlockFormat()).color))
                return GXColor(0, 0, 0, 0xFFFF, GXColor::kCustomColor);
        }
    return GXColor(first.red, first.green, first.blue);
}

void CWinSmartRichEdit::HandleNavigationKey(int key)
{
    if (mOwner)
    {
        std::int32_t command = 0;
        switch (key)
        {
        case Qt::Key_Left:
            command = kKeyLeft;
            break;
        case Qt::Key_Right:
            command = kKeyRight;
            break;
        case Qt::Key_Up:
            command = kKeyUp;
            break;
        case Qt::Key_Down:
            command = kKeyDown;
            break;
        case Qt::Key_Escape:
            command = kKeyEscape;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            command = kKeyEnter;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            command = kKeyTab;
            break;
        default:
            break;
        }
        // A key without a case above reaches the element as command 0.
        mOwner->XHandleKeyCommand(command);
        return;
    }
    // In a dialog field only Tab has work to do here; Escape is passed on by PreTranslateMessage.
    if (!IsTab(key))
        return;
    // The next control of the window that takes the focus by Tab (the
    // previous one by Shift+Tab), past the page a field stands on to the
    // sheet's buttons: the window's own Tab order, which the text edit
    // otherwise keeps to itself.
    QAbstractScrollArea::focusNextPrevChild(key == Qt::Key_Tab);
}

bool CWinSmartRichEdit::PreTranslateMessage(QKeyEvent* event)
{
    // True means that the key is used up and the text edit must not see it.
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    const int key = event->key();
    // Escape leaves wherever the caret stands. The further tests apply only while no earlier one
    // has decided.
    bool leaves = key == Qt::Key_Escape;
    // A dialog's field holds one line: Tab moves on, as in every other field.
    if (!leaves && !mOwner && IsTab(key) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        leaves = true;
    if (!leaves && mNavigationKeysLeave)
    {
        const QTextCursor cursor = textCursor();
        // Up, Down and Tab leave from anywhere, Left and Right only at the ends of the text. In
        // "abc" Right leaves at position 3 but moves the caret at 2. Both sides of that comparison
        // count UTF-16 units, so no conversion is needed.
        if (IsTab(key) || key == Qt::Key_Up || key == Qt::Key_Down)
            leaves = true;
        else if (key == Qt::Key_Left)
            leaves = cursor.selectionStart() <= 0;
        else if (key == Qt::Key_Right)
            leaves = cursor.selectionEnd() >= PlainText(document()).size();
    }
    if (!leaves)
        return false;
    HandleNavigationKey(key);
    // A field of a dialog leaves Escape to the dialog, which it closes.
    if (key == Qt::Key_Escape && !mOwner)
    {
        // Ignored and not used up, so the event can travel on to the parent.
        event->ignore();
        return false;
    }
    event->accept();
    return true;
}

void CWinSmartRichEdit::RecordUndoForKey(const QKeyEvent* event)
{
    auto* text = dynamic_cast<GUIText*>(mOwner);
    if (!text)
        return;
    // Has to run before Qt handles the key, as the tests look at the text and selection still
    // unchanged.
    const QTextCursor cursor = textCursor();
    const int key = event->key();
    bool deletes = false;
    bool types = false;
    if (key == Qt::Key_Backspace)
        deletes = cursor.selectionEnd() > 0;
    else if (key == Qt::Key_Delete)
        deletes = cursor.selectionStart() < PlainText(document()).size();
    else if (IsReturn(key) || !TypedText(event).isEmpty())
    {
        // Typing over a selection is recorded as a deletion, because it removes text. Plain typing
        // leaves it to the owner whether a new step is due.
        deletes = cursor.hasSelection();
        types = !deletes;
    }
    if (deletes)
        text->RecordUndoForAction(GTextUtils::GetStringByKey(L"ZUZI_TEXT_ACTION_DELETE"));
    else if (types)
        text->RecordTypingUndoIfDue();
}

void CWinSmartRichEdit::FormatTypedCharacters(const QString& typed, const QTextCharFormat& before)
{
    QTextCharFormat format = before;
    if (!mOwner)
    {
        // In a dialog a plain character after a symbol leaves the Unicode
        // face for the default font's.
        const char32_t last = typed.toUcs4().isEmpty() ? 0 : typed.toUcs4().back();
        // A space (0x20) lies below this range, so it keeps the face in use before it.
        if (last >= 0x21 && last <= 0xFF)
        {
            const QString unicodeFace = UnicodeFace();
            if (!unicodeFace.isEmpty() && FaceOf(before) == unicodeFace)
                return;
            format.setFontFamilies(QStringList{FaceForFormat(GFontSpec())});
        }
    }
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    // Covers the units just typed: one unit with the caret at 5 selects 4 to 5, and a surrogate
    // pair selects both halves. The cursor is a copy, so the visible caret stays where it is.
    cursor.setPosition(std::max(0, end - static_cast<int>(typed.size())));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

bool CWinSmartRichEdit::RefusesInsertion(const QString& text)
{
    // A limit of zero means that there is none.
    if (mContentLimit == 0)
        return false;
    // No character escape is longer than eight: a text well inside the
    // limit needs no counting.
    const auto upperBound = [](std::size_t characters) { return characters * 8; };
    const std::size_t held = static_cast<std::size_t>(std::max(0, document()->characterCount()));
    // characterCount includes the final paragraph mark, so the estimate errs on the high side.
    // With a limit of 1000, 101 held and 10 new give 888 and pass at once; 121 held and 10 new
    // give 1048 and need the exact count.
    if (upperBound(held + static_cast<std::size_t>(text.size())) <= mContentLimit)
        return false;
    // The limit applies to the text in its escaped form, where one character can take several.
    const auto written = [](const QString& part)
    { return GTextUtils::EscapeCharacters(part.toStdWString(), true).size(); };
    const QTextCursor cursor = textCursor();
    // The insertion replaces the selection, so the selected text's length is taken off first.
    // Replacing long text with shorter text can thus pass in a full field.
    const std::size_t after =
        written(toPlainText()) - written(cursor.selectedText()) + written(text);
    if (after <= mContentLimit)
        return false;
    // The user is told here, so callers just drop the input and show nothing more.
    GUtils::MessageBoxW(GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_TEXT_TOO_LONG"), L"%LIMIT%",
                                               std::to_wstring(mContentLimit)));
    return true;
}

void CWinSmartRichEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source)
        return;
    // A dialog's field takes pasted or dropped text as one plain line.
    if (!mOwner && source->hasText())
    {
        QMimeData line;
        line.setText(SingleLine(source->text()));
        // The limit is tested on the joined line, which may be shorter than the pasted text.
        if (!RefusesInsertion(line.text()))
            QTextEdit::insertFromMimeData(&line);
        return;
    }
    // A block of cells pasted into a table's cell goes to the table, which
    // fills the cells from this one (the edit ends: not from in here).
    if (auto* table = dynamic_cast<GUITable*>(mOwner);
        table && source->hasText() && source == QGuiApplication::clipboard()->mimeData() &&
        GUITable::IsBlockOfCells(source->text().toStdWString()))
    {
        // Only data from the clipboard takes this way. A block of cells dropped with the mouse
        // goes into this cell as text.
        GMessenger::PostMessageToObject(table->GetID(), Msg::kPaste, "CWinSmartRichEdit::insertFromMimeData",
                                        __FILE__, __LINE__);
        return;
    }
    // Data without text is not measured and goes straight to Qt.
    if (source->hasText() && RefusesInsertion(source->text()))
        return;
    QTextEdit::insertFromMimeData(source);
}

QString CWinSmartRichEdit::SingleLine(const QString& text)
{
    // Each run of line breaks and tabs becomes one space; none is left at
    // either end (a copied cell ends with a line break).
    QString line;
    line.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text)
    {
        const bool breaks = c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
                            c == QLatin1Char('\v') || c == QLatin1Char('\f') || c == QChar::LineSeparator ||
                            c == QChar::ParagraphSeparator || c == QChar(0x85);
        if (breaks)
        {
            // Breaks before the first character set no pending space, and one at the end is not
            // written because no character follows. A line feed, "ab", a return with line feed, a
            // tab, "cd" and a line feed become "ab cd".
            pendingSpace = !line.isEmpty();
            continue;
        }
        if (pendingSpace)
            line += QLatin1Char(' ');
        pendingSpace = false;
        line += c;
    }
    return line;
}

void CWinSmartRichEdit::keyPressEvent(QKeyEvent* event)
{
    // Leaving keys are taken out first, so they neither change the text nor record an undo step.
    if (PreTranslateMessage(event))
        return;
    // Enter in a dialog's field is the dialog's: it presses the default
    // button, and no line break goes into a name or a unit.
    if (!mOwner && IsReturn(event->key()))
    {
        event->ignore();
        return;
    }
    const QString typed = TypedText(event);
    // Tested before the undo record, so refused typing leaves no empty step behind.
    if (!typed.isEmpty() && RefusesInsertion(typed))
    {
        event->accept();
        return;
    }
    RecordUndoForKey(event);
    const int key = event->key();
    // Taken before the edit: a replaced selection is gone afterwards and its style with it.
    const QTextCharFormat before = SelectionFormat();
    QTextEdit::keyPressEvent(event);
    // Runs only if the text edit accepted the key, since otherwise the characters before the caret
    // are older ones.
    if (!typed.isEmpty() && event->isAccepted() && !(IsTab(key) && !mOwner))
        FormatTypedCharacters(typed, before);
    // Enter edits the text first (a data table's cell drops the line break
    // it leaves) and then moves on, as the other leaving keys do.
    if (IsReturn(key) && mNavigationKeysLeave && mOwner)
        HandleNavigationKey(key);
}

void CWinSmartRichEdit::SendMouseToPage(const QMouseEvent* event, int button, bool buttonDown, int clickCount)
{
    CWinXPage* page = CurrentPageWindow();
    if (!GUtils::Assert(page != nullptr, __FILE__, "WinSmartRichEdit::SendMouseToPage", __LINE__))
        return;
    const unsigned flags = CWinXPage::KeyFlagsOf(event->buttons(), event->modifiers());
    // Event positions are relative to the viewport, so they go through screen coordinates to reach
    // the page's own.
    const QPoint global = viewport()->mapToGlobal(event->position().toPoint());
    const QPoint at = page->GetWindow()->mapFromGlobal(global);
    // The owner goes along as the element the event belongs to.
    page->HandleMouseEvent(flags, at.x(), at.y(), button, buttonDown, clickCount, mOwner);
}

void CWinSmartRichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        QTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    // A left double click goes to the page with click count 2 and does not reach Qt, so Qt's
    // selection of a word does not take place.
    event->accept();
    SendMouseToPage(event, 1, true, 2);
}

void CWinSmartRichEdit::mousePressEvent(QMouseEvent* event)
{
    // Left and middle presses stay with the text edit for placing the caret and selecting. A right
    // press goes to the page as button 3.
    if (event->button() != Qt::RightButton)
    {
        QTextEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    SendMouseToPage(event, 3, true, 1);
}

void CWinSmartRichEdit::mouseMoveEvent(QMouseEvent* event)
{
    // Without a button held the control only sees moves when it tracks the
    // mouse; those go to the page as well.
    QPointer<CWinSmartRichEdit> alive(this);
    SendMouseToPage(event, 0, (event->buttons() & Qt::LeftButton) != 0, 0);
    // The page's handling may have deleted this control; the guarded pointer is then null, and the
    // base class must not be called.
    if (alive)
        QTextEdit::mouseMoveEvent(event);
}

void CWinSmartRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted without showing anything, which keeps Qt's standard edit menu from opening.
    event->accept();
}

void CWinSmartRichEdit::OnRequestResize(const QSizeF& size)
{
    // The signal was connected once in Create, and the owner may have stopped sizing itself since.
    if (!IsSelfSizingText())
        return;
    // The text's own width: a centred or right-aligned text fills the
    // page it is laid out on, which would grow with the control.
    int width = static_cast<int>(std::ceil(document()->idealWidth()));
    int height = static_cast<int>(std::ceil(size.height()));
    if (mHasBorder)
    {
        width += 4;
        height += 4;
    }
    // The top-left corner stays where it is on the page window, its parent.
    const QRect wanted(pos(), QSize(width + 20, height + 5));
    // Setting the geometry can lay the text out again and bring the signal back; an unchanged
    // rectangle ends that round.
    if (wanted == geometry())
        return;
    setGeometry(wanted);
    update();
}
