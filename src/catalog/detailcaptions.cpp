/*
 * Turns a picture's details into caption lines, appended in a fixed order; the list is empty when
 * no switch is on or no detail is present.
 */
#include "detailcaptions.h"

#include "catalogenvironment.h"
#include "imaging/picturedetails.h"
#include "settings/optionssource.h"

namespace orvinet {

QStringList detailCaptions(const OptionsSource& options, const PictureDetails& details,
    const CatalogEnvironment& environment)
{
    QStringList lines;
    if (options.flag("DateTakenInfo")) {
        // A date that yields no moment is skipped without a line.
        if (const auto taken = dateTakenOf(details.dateTaken))
            lines.append(pageDateText(*taken, environment));
    }
    if (options.flag("CameraInfo") && !details.camera.isEmpty())
        lines.append(details.camera);
    if (options.flag("TitleInfo") && !details.title.isEmpty())
        lines.append(details.title);
    return lines;
}

} // namespace orvinet
