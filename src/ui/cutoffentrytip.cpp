/*
 * Measures the list entry under the mouse against the space it is drawn in, and offers its full
 * text as a tool tip when it does not fit. showCutOffEntryTip() relies on cutOffEntryText() giving
 * an empty text for a whole entry or no entry.
 */
#include "cutoffentrytip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace orvinet {

QString cutOffEntryText(const QAbstractItemView& view, QPoint viewportPoint)
{
    const QModelIndex index = view.indexAt(viewportPoint);
    if (!index.isValid())
        return {};
    const QRect shown = view.visualRect(index);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.font = view.font();
    option.decorationSize = view.iconSize().isValid()
        ? view.iconSize()
        : QSize(view.style()->pixelMetric(QStyle::PM_SmallIconSize), view.style()->pixelMetric(QStyle::PM_SmallIconSize));
    const int needed = view.itemDelegateForIndex(index)->sizeHint(option, index).width();
    // Cut off means scrolled past the left edge, narrower than the size hint, or running out on
    // the right: left 0 and a needed width of 240 in a viewport of 200 counts.
    const bool cutOff = shown.left() < 0 || shown.width() < needed || shown.left() + needed > view.viewport()->width();
    return cutOff ? index.data(Qt::DisplayRole).toString() : QString();
}

bool showCutOffEntryTip(const QAbstractItemView& view, QHelpEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const QString text = cutOffEntryText(view, event->pos());
    if (text.isEmpty()) {
        // Takes away a tip still showing for another entry.
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(event->globalPos(), text, view.viewport(), view.visualRect(view.indexAt(event->pos())));
    }
    return true;
}

} // namespace orvinet
