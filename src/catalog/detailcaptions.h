#pragma once

#include <QStringList>

namespace orvinet {

class OptionsSource;
struct CatalogEnvironment;
struct PictureDetails;

// The caption lines the picture's own data gives, in this order, each only when its switch is on
// and the picture has it: the date taken (DateTakenInfo) as the pages show dates, the camera
// (CameraInfo), the title (TitleInfo). Plain text, to be written as names are. A picture without
// a detail gets no line for it: the cells of a row need not have as many lines.
QStringList detailCaptions(const OptionsSource& options, const PictureDetails& details,
    const CatalogEnvironment& environment);

} // namespace orvinet
