#pragma once

#include <QtGlobal>

namespace orvinet {

class OptionsSource;
class PageFile;
struct ConversionRun;
struct PictureValues;

// The picture page the program writes itself when the user has no template of their own: a page
// in the catalog's own style and character set with the user's HEAD block and BODY options, a
// line with the picture's name and a link back to the catalog page that holds its cell, and the
// picture line below it.
void writeClassicPicturePage(PageFile& file, const OptionsSource& options, const ConversionRun& run, qint32 openPage,
    const PictureValues& picture);

} // namespace orvinet
