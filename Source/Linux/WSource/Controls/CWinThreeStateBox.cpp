/*
 * Notes at the press, in a flag both connections share, whether the box was undecided; the click
 * then turns the toolkit's new state into unchecked before the handler runs.
 */
#include "CWinThreeStateBox.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <memory>

void CWinThreeStateBox::ConnectClick(QCheckBox* box, QObject* context, std::function<void()> handler)
{
    if (!box)
        return;
    // Pressing comes first, while the box still shows its state before the click.
    auto wasUndecided = std::make_shared<bool>(false);
    QObject::connect(box, &QCheckBox::pressed, context,
                     [box, wasUndecided] { *wasUndecided = box->checkState() == Qt::PartiallyChecked; });
    QObject::connect(box, &QCheckBox::clicked, context,
                     [box, wasUndecided, handler = std::move(handler)]
                     {
                         if (*wasUndecided)
                         {
                             // Signals stay blocked while the state is set, so this correction
                             // sets off no handlers itself.
                             const QSignalBlocker quiet(box);
                             box->setCheckState(Qt::Unchecked);
                         }
                         *wasUndecided = false;
                         handler();
                     });
}
