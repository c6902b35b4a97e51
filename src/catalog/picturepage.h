#pragma once

#include <QtGlobal>

namespace orvinet {

class OptionsSource;
struct ConversionRun;
struct PictureValues;

// The picture's own page in the source folder: the ImgHTML template line by line, with the
// picture line in place of the template line that follows each marker line.
void writePicturePage(
    const OptionsSource& options, const ConversionRun& run, qint32 openPage, const PictureValues& picture);

} // namespace orvinet
