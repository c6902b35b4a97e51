#pragma once

#include <QString>
#include <QStringView>

namespace orvinet {

// Names that come from the disk (files, pages, thumbnails, folders) are data, not markup: a
// double quote must not end an attribute, and a "#" or "?" must not cut a link short.

// A name shown as text or in an attribute such as ALT: & < > " become entities.
QString htmlName(QStringView name);

// A name as an HREF or SRC value: % # ? are percent-encoded first, then the text escaping
// applies. Every other character stays as it is, so ordinary names come out unchanged.
QString htmlLinkName(QStringView name);

} // namespace orvinet
