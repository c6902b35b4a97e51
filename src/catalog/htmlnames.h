#pragma once

#include <QString>
#include <QStringView>

namespace orvinet {

// Names that come from the disk (files, pages, thumbnails, folders) are data, not markup: a
// double quote must not end an attribute, and a "#" or "?" must not cut a link short.

// A name shown as text or in an attribute such as ALT: & < > " become entities.
QString htmlName(QStringView name);

// A name shown as text that may wrap: as htmlName, with a <wbr> after each "_", "-", "." and
// blank inside it, so that a long name breaks between its parts rather than in the middle of one.
QString htmlBreakableName(QStringView name);

// A name as an HREF or SRC value: % # ? are percent-encoded first, and so are the backslash and
// the control characters, which a browser takes for a separator or drops from a link, and a blank
// at either end of the name, which a browser drops too; then the text escaping applies. Every
// other character stays as it is, so ordinary names (and every name a Windows folder can hold)
// come out unchanged. A name with a colon is led by "./": a link
// whose first part holds a colon reads as a URL scheme, and "javascript:alert(1).jpg" would run
// as a script.
QString htmlLinkName(QStringView name);

// A link to `name` in the folder `folder` ("" for the page's own folder), as htmlLinkName gives
// each part, joined by "/". Only the link's first part can read as a scheme, so only that part is
// guarded.
QString htmlLinkPath(QStringView folder, QStringView name);

// htmlLinkPath as one entry of a SRCSET list, which blanks and commas would split: those are
// percent-encoded too.
QString htmlSrcsetPath(QStringView folder, QStringView name);

} // namespace orvinet
