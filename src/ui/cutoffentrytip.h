#pragma once

#include <QPoint>
#include <QString>

class QAbstractItemView;
class QHelpEvent;

namespace orvinet {

// The whole text of the list entry at this point of the view's viewport when the view shows it
// cut off (narrower than the entry, or scrolled past its start); empty otherwise.
QString cutOffEntryText(const QAbstractItemView& view, QPoint viewportPoint);

// For a tool tip event of the view's viewport: shows the whole text of a cut-off entry as its
// tool tip, and no tip over an entry that is whole. True when the event was such a request.
bool showCutOffEntryTip(const QAbstractItemView& view, QHelpEvent* event);

} // namespace orvinet
