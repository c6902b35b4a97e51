#pragma once

#include <string_view>

#include <QStringList>
#include <QStringView>

namespace orvinet {

class OptionsSource;
class PageFile;

// The lines of a multi-line option (head block, header, footer, picture-page template).
// A line ends at CR, LF or CR LF; the text ends at its end or at a NUL. A break at the very
// end adds no empty line, and an empty text has no lines.
QStringList splitOptionLines(QStringView text);

// The user's block of HTML from a multi-line option, each line ended as the page ends its own:
// both page styles put the head block, the header and the footer in their pages this way.
void writeOptionLines(PageFile& file, const OptionsSource& options, std::string_view name);

} // namespace orvinet
