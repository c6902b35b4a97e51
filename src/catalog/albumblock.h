#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "engine/recordfiles.h"
#include "pagefile.h"

namespace orvinet {

// The album block of a folder's first page (its breadcrumb trail and the folders below it) lies
// between two fixed comment lines, so that it can be found again and replaced in a page without
// writing the rest of the page anew. It stands after the page's heading block, before the page
// navigation of a multi-page catalog and before the table or grid of thumbnails.
QByteArray albumBlockStartLine(); // "<!-- orvinet albums -->" and its line end
QByteArray albumBlockEndLine(); // "<!-- /orvinet albums -->" and its line end

// Where the album block of `page` (a first page's bytes) stands, its two comment lines included,
// as [start, end); start == end is the place a page without a block takes one. Nothing when the
// page has no heading block followed by what the catalog writes after it, or a block whose end
// line is missing: such a page is not one this program wrote as it writes them now.
struct AlbumBlockPlace
{
    qsizetype start = 0;
    qsizetype end = 0;
};
std::optional<AlbumBlockPlace> findAlbumBlockPlace(const QByteArray& page);

// The page with its album block replaced by `block` (empty: no block).
QByteArray withAlbumBlock(const QByteArray& page, const AlbumBlockPlace& place, const QByteArray& block);

// The bytes of a first page as they stand, read only as a regular file of a size a page can have.
RegularFileReading readFirstPage(const QString& path);

// The album block of the page at `path` as it stands, when that page is one of the encoding
// given; empty when there is none.
QByteArray albumBlockOfPage(const QString& path, PageEncoding encoding);

} // namespace orvinet
