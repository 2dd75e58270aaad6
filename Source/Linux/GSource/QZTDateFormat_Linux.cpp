#include "QZTDateFormat.h"

#include <QLocale>
#include <QString>

#include <algorithm>

namespace
{
// The locale's picture without the time-zone letters, which date and time
// pictures of this program never show.
QString WithoutTimeZone(const QString& picture)
{
    QString result;
    bool quoted = false;
    for (QChar c : picture)
    {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.simplified();
}

// The first character of the picture that is neither a picture letter nor
// part of a quoted text, after the first of the given letters.
QString FirstSeparator(const QString& picture, const QString& after)
{
    int from = -1;
    for (QChar letter : after)
    {
        int at = picture.indexOf(letter);
        if (at >= 0 && (from < 0 || at < from))
            from = at;
    }
    bool quoted = false;
    for (int i = std::max(from, 0); i < picture.size(); ++i)
    {
        QChar c = picture[i];
        if (c == QLatin1Char('\''))
        {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter())
            return QString(c);
    }
    return QString();
}
} // namespace

std::wstring QZTDateFormat::OSGetDateSeparator()
{
    QString separator = FirstSeparator(QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"));
    return separator.isEmpty() ? std::wstring(L"/") : separator.toStdWString();
}

int QZTDateFormat::OSGetShortDateOrder()
{
    QString picture = QLocale().dateFormat(QLocale::ShortFormat);
    int month = picture.indexOf(QLatin1Char('M'));
    int day = picture.indexOf(QLatin1Char('d'));
    int year = picture.indexOf(QLatin1Char('y'));
    if (year >= 0 && (month < 0 || year < month) && (day < 0 || year < day))
        return 2;
    if (day >= 0 && (month < 0 || day < month))
        return 1;
    return 0;
}

std::wstring QZTDateFormat::OSGetLongDatePicture()
{
    return QLocale().dateFormat(QLocale::LongFormat).toStdWString();
}

std::wstring QZTDateFormat::OSGetTimeSeparator()
{
    QString separator = FirstSeparator(QLocale().timeFormat(QLocale::ShortFormat), QStringLiteral("hH"));
    return separator.isEmpty() ? std::wstring(L":") : separator.toStdWString();
}

std::vector<std::wstring> QZTDateFormat::OSGetTimePictures()
{
    // The locale's own long time picture; a 12-hour locale offers the 24-hour
    // clock beside it.
    QString own = WithoutTimeZone(QLocale().timeFormat(QLocale::LongFormat));
    std::vector<std::wstring> pictures{own.toStdWString()};
    if (!own.contains(QLatin1Char('H')))
    {
        QString twentyFour = own;
        twentyFour.replace(QLatin1Char('h'), QLatin1Char('H'));
        twentyFour.remove(QStringLiteral("AP"), Qt::CaseInsensitive);
        pictures.push_back(twentyFour.simplified().toStdWString());
    }
    return pictures;
}
