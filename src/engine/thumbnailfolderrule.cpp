#include "thumbnailfolderrule.h"

#include <QFileInfo>

#include "base/paths.h"

namespace orvinet {

namespace {

QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

std::optional<QString> thumbnailFolderRefusal(const QString& source, const QString& thumbnail)
{
    if (thumbnail == source || sameFolder(thumbnail, source))
        return std::nullopt;
    const QString message = QStringLiteral("サムネイルのディレクトリは対象ディレクトリの直下でなければなりません！");

    // Inside the source folder as the paths are spelt: one level down is the place.
    const QString prefix = withSeparator(source);
    if (thumbnail.startsWith(prefix)) {
        if (thumbnail.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts).size() <= 1)
            return std::nullopt;
        return message;
    }

    // Spelt elsewhere, but leading directly below the source folder.
    const QString s = canonicalFolder(source);
    const QString t = canonicalFolder(thumbnail);
    if (canonicalFolder(QFileInfo(t).path()) == s)
        return std::nullopt;
    if (t.startsWith(withSeparator(s)))
        return message;
    return message + QStringLiteral("\n(") + source + QStringLiteral(").");
}

} // namespace orvinet
