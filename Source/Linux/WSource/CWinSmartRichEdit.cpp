/*
 * Edits styled text in a Qt text widget while its callers work with wide-character positions and
 * GStyledText. Positions pass through ToUnits and ToCharacters on the way in and out, and styles
 * through FormatOf and SpecOf. The style queries and toggles rest on SelectionFormat, and style
 * changes go through MergeFormat to the current selection. keyPressEvent sits in front of
 * QTextEdit: it hands leaving keys to mOwner and has a text box record its undo step before the
 * text changes.
 */
#include "CWinSmartRichEdit.h"

#include "CWinSmartDialog.h"
#include "GStyledText.h"
#include "GTextUtils.h"
#include "GUIText.h"
#include "GXPageElement.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>

namespace
{
// Key commands of the page elements.
constexpr std::int32_t kKeyLeft = 1;
// These numbers go to the owner's XHandleKeyCommand as they are, so they can't be renumbered here
// alone; 5 is not used here.
constexpr std::int32_t kKeyRight = 2;
constexpr std::int32_t kKeyUp = 3;
constexpr std::int32_t kKeyDown = 4;
constexpr std::int32_t kKeyEscape = 6;
constexpr std::int32_t kKeyEnter = 7;
constexpr std::int32_t kKeyTab = 8;

// Qt counts UTF-16 units; the portable side counts wide characters.
int ToUnits(const QString& text, std::int32_t characters)
{
    // A surrogate pair counts as one character but two units. In a text of "a", an emoji and "b",
    // 2 characters give 3 units. The walk stops at the end of the text, so a count that is too
    // large gives the text's size.
    int units = 0;
    for (std::int32_t c = 0; c < characters && units < text.size(); ++c)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return units;
}

std::int32_t ToCharacters(const QString& text, int units)
{
    // The reverse of ToUnits: in the same text 3 units give 2 characters. A position inside a pair
    // counts the whole pair, so 2 units give 2 as well.
    std::int32_t characters = 0;
    for (int u = 0; u < units && u < text.size(); ++characters)
        u += (text.at(u).isHighSurrogate() && u + 1 < text.size()) ? 2 : 1;
    return characters;
}

// The document's plain text with one character per position (paragraph
// separators as line feeds).
QString PlainText(const QTextDocument* document)
{
    // The raw text has one unit per document position, and the replacement swaps one unit for one,
    // so indexes into the result can be used as cursor positions.
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

GXColor FromQColor(const QColor& color)
{
    // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535 and 128
    // becomes 32896.
    return GXColor(static_cast<std::uint16_t>(color.red() * 257), static_cast<std::uint16_t>(color.green() * 257),
                   static_cast<std::uint16_t>(color.blue() * 257));
}

QColor ToQColor(const GXColor& color)
{
    const PlatformRGB rgb = color.ToPlatformRGB();
    return QColor(rgb.red, rgb.green, rgb.blue);
}

double PointSizeOf(const QTextCharFormat& format, const QFont& fallback)
{
    // fontPointSize is 0 when the format sets no size, and a font sized in pixels has a point size
    // of -1; 12 points is the last resort.
    const double size = format.fontPointSize();
    if (size > 0)
        return size;
    return fallback.pointSizeF() > 0 ? fallback.pointSizeF() : 12.0;
}

// Properties missing from the format are taken from the fallback font. The hasProperty tests are
// needed because a missing property reads as a plain default, which would hide a bold or italic
// widget font.
GFontSpec SpecOf(const QTextCharFormat& format, const QFont& fallback)
{
    GFontSpec spec;
    const QStringList families = format.fontFamilies().toStringList();
    spec.SetFontName((families.isEmpty() ? fallback.family() : families.first()).toStdWString());
    // The size is rounded to whole points, so 10.5 becomes 11.
    spec.size = static_cast<int>(std::lround(PointSizeOf(format, fallback)));
    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : fallback.weight();
    // Weights below Bold, such as DemiBold, count as not bold.
    spec.styles.bold = weight >= QFont::Bold;
    spec.styles.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : fallback.italic();
    const bool underlineSet =
        format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline);
    spec.styles.underline = underlineSet ? format.fontUnderline() : fallback.underline();
    spec.styles.strikeout =
        format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : fallback.strikeOut();
    // Text without a foreground brush of its own is reported as black.
    spec.color = format.foreground().style() != Qt::NoBrush ? FromQColor(format.foreground().color())
                                                            : GXColor(0, 0, 0);
    return spec;
}

// The reverse of SpecOf. An empty font name or a size of 0 or less is left unset, so the
// document's default applies; weight, italic, underline and strikeout are written even when off,
// so that SpecOf later finds them and does not turn to the fallback font.
QTextCharFormat FormatOf(const GFontSpec& spec)
{
    QTextCharFormat format;
    if (!spec.GetFontName().empty())
        format.setFontFamilies(QStringList{QString::fromStdWString(spec.GetFontName())});
    if (spec.size > 0)
        format.setFontPointSize(spec.size);
    format.setFontWeight(spec.styles.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(spec.styles.italic);
    format.setFontUnderline(spec.styles.underline);
    format.setFontStrikeOut(spec.styles.strikeout);
    format.setForeground(ToQColor(spec.color));
    return format;
}
} // namespace

CWinSmartRichEdit::CWinSmartRichEdit()
{
    // Pasted text arrives plain, so no styles from other sources get into the document.
    setAcceptRichText(false);
}

void CWinSmartRichEdit::Create(QWidget* parent, int id)
{
    setParent(parent);
    mControlID = id;
    CWinSmartDialog::SetControlID(this, id);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setGeometry(0, 0, 0, 0);
    // setParent hides a widget, so it has to be shown again here; with the empty rectangle set
    // above it covers nothing until it gets a size.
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
    // The viewport paints its own background, so a transparent base color on the frame alone would
    // not be enough.
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

std::wstring CWinSmartRichEdit::GetText() const
{
    return PlainText(document()).toStdWString();
}

void CWinSmartRichEdit::SetText(const std::wstring& text)
{
    // setPlainText also drops the undo history and the styles of the old text.
    setPlainText(QString::fromStdWString(text));
}

// Selects from start to end in characters, with the caret at end. In a text of 5 characters, (0,
// -1) selects everything, (2, 9) selects 2 to 5, and (-1, -1) puts the caret at the end without a
// selection.
void CWinSmartRichEdit::SetSel(std::int32_t start, std::int32_t end)
{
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
    // The cursor gives its selection in ascending order, so start is never above end, whichever
    // way the user selected. Without a selection both are the caret's position. Either pointer may
    // be null.
    const QTextCursor cursor = textCursor();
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
    // charFormat describes the character before the position, so at 0 the probe has to step over
    // the first character to read its style.
    if (cursor.selectionStart() == 0 && !document()->isEmpty())
        probe.movePosition(QTextCursor::NextCharacter);
    // The format is read before the insertion, which removes the selected text and its style with
    // it.
    const QTextCharFormat format = probe.charFormat();
    // The edit block makes removing the selection and inserting the text a single undo step.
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
    // Removes only the selection, unlike QTextEdit::clear, which empties the document. textCursor
    // returns a copy, so the changed cursor has to be set back.
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void CWinSmartRichEdit::SelectAllText()
{
    selectAll();
}

// Collects one run per stretch of equal style by walking the fragments of each block. Positions
// are converted to characters, so that the runs match the wide-character text stored with them. A
// null target is ignored.
void CWinSmartRichEdit::GetStyledText(GStyledText* styled) const
{
    if (!styled)
        return;
    const QString text = PlainText(document());
    std::vector<GStyleRun> runs;
    const QFont fallback = font();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    {
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.length() == 0)
                continue;
            const auto start = static_cast<std::uint32_t>(ToCharacters(text, fragment.position()));
            const auto end =
                static_cast<std::uint32_t>(ToCharacters(text, fragment.position() + fragment.length()));
            // The line break between two blocks belongs to no fragment, hence the + 1 in the test
            // below. "abc" and "def" on two lines give fragments 0 to 3 and 4 to 7; in equal style
            // they join to 0 to 7, since 3 + 1 reaches 4. An empty line between them moves the
            // second start to 5, and two runs remain.
            const GFontSpec spec = SpecOf(fragment.charFormat(), fallback);
            // A style that goes on over a line break stays one run.
            if (!runs.empty() && runs.back().fontSpec == spec && runs.back().end + 1 >= start)
                runs.back().end = end;
            else
                runs.emplace_back(start, end, spec);
        }
    }
    const std::uint32_t length = static_cast<std::uint32_t>(ToCharacters(text, static_cast<int>(text.size())));
    for (GStyleRun& run : runs)
        run.end = std::min(run.end, length);
    *styled = GStyledText(text.toStdWString(), runs);
}

// Rebuilds the document piece by piece: styled runs in their own format and the gaps between them
// in the widget's font. The runs are expected in ascending order. clear also drops the undo
// history.
void CWinSmartRichEdit::SetStyledText(const GStyledText& styled)
{
    const std::wstring text = styled.GetText();
    clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    QTextCharFormat own;
    own.setFont(font());
    std::uint32_t done = 0;
    const auto insert = [&](std::uint32_t from, std::uint32_t to, const QTextCharFormat& format) {
        if (to > from)
            cursor.insertText(QString::fromStdWString(text.substr(from, to - from)), format);
    };
    for (const GStyleRun& run : styled.GetStyleRuns())
    {
        // Positions already written are skipped, so where runs overlap the earlier one wins, and
        // nothing reaches past the text. With 10 characters and runs 2 to 5 and 4 to 8, the pieces
        // are 0 to 2 plain, 2 to 5 first style, 5 to 8 second style and 8 to 10 plain.
        const std::uint32_t start = std::min<std::uint32_t>(std::max(run.start, done), text.size());
        const std::uint32_t end = std::min<std::uint32_t>(std::max(run.end, start), text.size());
        insert(done, start, own);
        insert(start, end, FormatOf(run.fontSpec));
        done = end;
    }
    insert(done, static_cast<std::uint32_t>(text.size()), own);
    cursor.endEditBlock();
}

// Gives the format that stands for the selection: that of its first character, or without a
// selection that of the character before the caret. At the start of the text the first character
// is used. A mixed selection is thus judged by its first character alone.
QTextCharFormat CWinSmartRichEdit::SelectionFormat() const
{
    const QTextCursor selection = textCursor();
    QTextCursor probe(document());
    probe.setPosition(selection.selectionStart());
    if (selection.hasSelection() || selection.selectionStart() == 0)
        probe.movePosition(QTextCursor::NextCharacter);
    QTextCharFormat format = probe.charFormat();
    // A style switched on with nothing selected is held by the cursor and not yet by any
    // character; the merge makes the queries see it before the user types.
    if (!selection.hasSelection())
        format.merge(selection.charFormat());
    return format;
}

void CWinSmartRichEdit::MergeFormat(const QTextCharFormat& format)
{
    // Only the properties set in the format change, so bold can be toggled without touching size
    // or color. Without a selection the change applies to the text typed next.
    mergeCurrentCharFormat(format);
}

void CWinSmartRichEdit::ToggleBold()
{
    QTextCharFormat format;
    // If the first selected character is bold, the whole selection becomes normal, even where it
    // is mixed; otherwise all of it becomes bold.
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
    // A size of 0 or less is ignored and the selection keeps its own.
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    MergeFormat(format);
}

bool CWinSmartRichEdit::IsSelectionBold() const
{
    return SpecOf(SelectionFormat(), font()).styles.bold;
}

bool CWinSmartRichEdit::IsSelectionItalic() const
{
    return SpecOf(SelectionFormat(), font()).styles.italic;
}

bool CWinSmartRichEdit::IsSelectionUnderlined() const
{
    return SpecOf(SelectionFormat(), font()).styles.underline;
}

std::int32_t CWinSmartRichEdit::GetSelectionFontSize() const
{
    // Whole twentieths of a point, as the size is kept, then whole points.
    const long twips = std::lround(PointSizeOf(SelectionFormat(), font()) * 20.0);
    // The integer division cuts off the fraction: 10.5 points are 210 twentieths and give 10,
    // where SpecOf would round to 11.
    return static_cast<std::int32_t>(twips * 72 / 1440);
}

// Returns false and leaves the target untouched when the text has no color of its own, a case that
// SpecOf reports as black. A null target only asks whether there is one.
bool CWinSmartRichEdit::GetSelectionColor(GXColor* color) const
{
    const QTextCharFormat format = SelectionFormat();
    if (format.foreground().style() == Qt::NoBrush)
        return false;
    if (color)
        *color = FromQColor(format.foreground().color());
    return true;
}

// Works in three steps: keys that leave the field go to the owner and never reach the text, then a
// text box records its undo step, and last QTextEdit makes the edit. The cursor is read at the
// top, so the tests below see the selection as it was before the key.
void CWinSmartRichEdit::keyPressEvent(QKeyEvent* event)
{
    std::int32_t command = 0;
    const QTextCursor cursor = textCursor();
    // This length is in UTF-16 units, like the cursor's positions, so the two can be compared
    // without conversion.
    const int length = static_cast<int>(PlainText(document()).size());
    switch (event->key())
    {
    case Qt::Key_Escape:
        command = kKeyEscape;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        command = mNavigationKeysLeave ? kKeyTab : 0;
        break;
    case Qt::Key_Up:
        command = mNavigationKeysLeave ? kKeyUp : 0;
        break;
    case Qt::Key_Down:
        command = mNavigationKeysLeave ? kKeyDown : 0;
        break;
    case Qt::Key_Left:
        // Left leaves only from the very start and Right only from the very end; elsewhere the
        // command stays 0 and the caret moves as usual.
        command = mNavigationKeysLeave && cursor.selectionStart() == 0 ? kKeyLeft : 0;
        break;
    case Qt::Key_Right:
        command = mNavigationKeysLeave && cursor.selectionEnd() >= length ? kKeyRight : 0;
        break;
    default:
        break;
    }
    if (command != 0)
    {
        // The key is used up here even without an owner, so Escape never reaches QTextEdit.
        event->accept();
        if (mOwner)
            mOwner->XHandleKeyCommand(command);
        return;
    }
    // A text box makes its undo steps: keystrokes into an empty selection
    // join one typing step, deleting or replacing a selection starts a new one.
    if (auto* box = dynamic_cast<GUIText*>(mOwner))
    {
        const int key = event->key();
        const bool deleting = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        const bool newLine = key == Qt::Key_Return || key == Qt::Key_Enter;
        const QString typed = event->text();
        // Shortcuts with Ctrl or Meta are not typing and record no step here. Return carries no
        // printable character, which is why it is tested separately as newLine.
        const bool typing = !newLine && !typed.isEmpty() && typed.at(0).isPrint() &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        // Recording has to come before QTextEdit handles the key, while the old text is still in
        // place.
        if (deleting || ((typing || newLine) && cursor.hasSelection()))
            box->RecordUndoForAction(GTextUtils::GetStringByKey(L"ZUZI_TEXT_ACTION_DELETE"));
        else if (typing || newLine)
            box->RecordTypingUndoIfDue();
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QTextEdit::keyPressEvent(event);
    // Enter edits the text first (a data table's cell drops the line break
    // it leaves) and then moves on, as the other leaving keys do.
    if (enter && mNavigationKeysLeave && mOwner)
        mOwner->XHandleKeyCommand(kKeyEnter);
}
