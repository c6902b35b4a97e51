#pragma once

#include <QString>

#include "base/filestamp.h"

namespace orvinet {

class OptionsSource;
struct ConversionRun;
struct PictureValues;

// Where a picture page of the modern style leads: the pages of the pictures before and after it
// in the catalog (empty at either end) and the catalog page that holds the picture.
struct PicturePageLinks
{
    QString previousPage;
    QString nextPage;
    QString catalogPage;
};

// The line of the user's template after which the links to the previous and next pictures and
// back to the catalog take the place of the template's next line, as the picture does after the
// image marker.
inline constexpr QStringView kLinksMarkerLine = u"<!--**** LINKS Insert ****-->";

// The picture's own page in the modern style, in UTF-8: the user's ImgHTML template as on the
// classic pages with the picture scaled to the window after the image marker and the links after
// the links marker; when the template is empty, a page of its own with the picture, its name and
// the links. Raises Error when the page cannot be written; gives the stamp of the page at its name.
FileStamp writeModernPicturePage(const OptionsSource& options, const ConversionRun& run, const PictureValues& picture,
    const PicturePageLinks& links);

} // namespace orvinet
