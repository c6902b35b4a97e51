#pragma once

#include <QtGlobal>

#include "base/filestamp.h"

namespace orvinet {

class OptionsSource;
class PageFile;
struct ConversionRun;
struct PictureValues;

// The picture's own page in the source folder: the ImgHTML template line by line, with the
// picture line in place of the template line that follows each marker line. An empty template
// gives the program's own page instead. openPage is the catalog page that holds the picture's
// cell; the page's name must be no catalog page's, which the catalog makes sure of.
// Gives the stamp of the page at its name.
FileStamp writePicturePage(
    const OptionsSource& options, const ConversionRun& run, qint32 openPage, const PictureValues& picture);

// The line that shows the picture at its full size, always without a border: the picture itself,
// or its screen-size copy when the run made one (a HEIF picture's, which most browsers cannot
// show), at the copy's size.
void writePictureLine(PageFile& file, const ConversionRun& run, const PictureValues& picture);

} // namespace orvinet
