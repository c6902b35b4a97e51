#pragma once

#include <QStringList>
#include <QStringView>

namespace orvinet {

// The lines of a multi-line option (head block, header, footer, picture-page template).
// A line ends at CR, LF or CR LF; the text ends at its end or at a NUL. A break at the very
// end adds no empty line, and an empty text has no lines.
QStringList splitOptionLines(QStringView text);

} // namespace orvinet
