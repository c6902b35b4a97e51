#include "runfilenames.h"

#include <algorithm>

namespace orvinet {

namespace {

QString key(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

void RunFileNames::reserveThumbnailNames(const QStringList& names)
{
    for (const QString& name : names)
        m_thumbnails.insert(key(name));
}

void RunFileNames::reservePageNames(const QStringList& names)
{
    for (const QString& name : names)
        m_pages.insert(key(name));
}

QString RunFileNames::takeThumbnailName(const QString& fileName, const QString& preamble, const QString& postamble)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    return take(m_thumbnails, preamble + base + postamble, QStringLiteral(".jpg"));
}

QString RunFileNames::takePageName(const QString& fileName)
{
    return take(m_pages, fileName.left(std::max<qsizetype>(0, fileName.size() - 4)), QStringLiteral(".html"));
}

QString RunFileNames::take(QSet<QString>& used, const QString& stem, const QString& extension)
{
    QString name = stem + extension;
    for (int n = 2; used.contains(key(name)); ++n)
        name = stem + u'~' + QString::number(n) + extension;
    used.insert(key(name));
    return name;
}

} // namespace orvinet
