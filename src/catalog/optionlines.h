#pragma once

#include <QStringList>
#include <QStringView>

#include "settings/optiontable.h"

namespace orvinet {

class OptionsSource;
class PageFile;

// The lines of a multi-line option (head block, header, footer, picture-page template).
// A line ends at CR, LF or CR LF; the text ends at its end or at a NUL. A break at the very
// end adds no empty line, and an empty text has no lines.
QStringList splitOptionLines(QStringView text);

// The user's block of HTML from a multi-line option, each line ended as the page ends its own:
// both page styles put the head block, the header and the footer in their pages this way.
void writeOptionLines(PageFile& file, const OptionsSource& options, OptionName name);

} // namespace orvinet
