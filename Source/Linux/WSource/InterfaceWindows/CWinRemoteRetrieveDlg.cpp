#include "CWinRemoteRetrieveDlg.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStringList>

namespace
{
// A radio button does not wrap its text: the destination captions, which
// run over several lines, are broken at the words that fit its width.
void WrapCaption(QAbstractButton* button)
{
    const QFontMetrics metrics(button->font());
    const int width = button->width() - 2 * metrics.height();
    const QStringList words = button->text().split(QLatin1Char(' '));
    QStringList lines;
    QString line;
    for (const QString& word : words)
    {
        const QString longer = line.isNull() ? word : line + QLatin1Char(' ') + word;
        if (!line.isNull() && metrics.horizontalAdvance(longer) > width)
        {
            lines.append(line);
            line = word;
        }
        else
            line = longer;
    }
    lines.append(line);
    button->setText(lines.join(QLatin1Char('\n')));
}
} // namespace

CWinRemoteRetrieveDlg::CWinRemoteRetrieveDlg(SRemoteRetrieveDlgData* data)
    : CWinSmartDialog(GRemoteRetrieveDlg::kTemplateID, nullptr, false), mData(data)
{
    if (auto* ok = qobject_cast<QAbstractButton*>(GetDlgItem(kIDOK)))
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(GetDlgItem(kIDCancel)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    // The group is the logic's: a button outside it keeps its state.
    for (const int id : {GRemoteRetrieveDlg::kCurrentSessionID, GRemoteRetrieveDlg::kSavedFileID,
                         GRemoteRetrieveDlg::kOpenFileID})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        {
            radio->setAutoExclusive(false);
            WrapCaption(radio);
            connect(radio, &QAbstractButton::clicked, this, [this, id] { mLogic.OnRadio(id); });
        }
}

bool CWinRemoteRetrieveDlg::OnInitDialog()
{
    CWinSmartDialog::OnInitDialog();
    mLogic.Initialize(this, mData);
    return true;
}

void CWinRemoteRetrieveDlg::OnOK()
{
    if (mLogic.OnOK())
        done(kIDOK);
}
