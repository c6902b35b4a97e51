/*
 * Gives out file names from two separate sets, one for thumbnails with their paired files and one
 * for pages, both holding case-folded names. A request builds a stem, tries it plain and then with
 * rising numbers, and records what it took. Reservations and pairings affect only later requests,
 * so they belong before the first name is taken.
 */
#include "runfilenames.h"

#include <algorithm>

#include "imaging/doublethumbnail.h"
#include "imaging/heifpicture.h"
#include "imaging/screencopy.h"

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

QString RunFileNames::thumbnailStem(const QString& fileName, const QString& preamble, const QString& postamble)
{
    // Only the last dot counts: "a.b.jpg" gives "a.b", and a name without a dot stays whole.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    return preamble + base + postamble;
}

QString RunFileNames::takeThumbnailName(const QString& fileName, const QString& preamble, const QString& postamble)
{
    // Decided by the source's name, since the thumbnail's own always ends in ".jpg" and no longer
    // tells a HEIF picture.
    const bool withCopy = pairedWithCopy(fileName);
    const QString name = firstFreeThumbnail(thumbnailStem(fileName, preamble, postamble), withCopy);
    // The paired names go into the same set, so no later thumbnail can land on an earlier
    // picture's larger file.
    for (const QString& taken : namesTakenWith(name, withCopy))
        m_thumbnails.insert(key(taken));
    return name;
}

QString RunFileNames::thumbnailName(const QString& fileName, const QString& preamble, const QString& postamble) const
{
    return firstFreeThumbnail(thumbnailStem(fileName, preamble, postamble), pairedWithCopy(fileName));
}

bool RunFileNames::pairedWithCopy(const QString& fileName) const
{
    return m_screenCopies || (m_heifScreenCopies && hasHeifSuffix(fileName));
}

QStringList RunFileNames::namesTakenWith(const QString& thumbnailName, bool withCopy) const
{
    QStringList names { thumbnailName };
    if (m_doubleThumbnails)
        names.append(doubleThumbnailName(thumbnailName));
    if (withCopy)
        names.append(screenCopyName(thumbnailName));
    return names;
}

QString RunFileNames::firstFreeThumbnail(const QString& stem, bool withCopy) const
{
    const QString extension = QStringLiteral(".jpg");
    if (!m_doubleThumbnails && !withCopy)
        return firstFree(m_thumbnails, stem, extension);
    const auto isFree = [&](const QString& name) {
        const QStringList names = namesTakenWith(name, withCopy);
        return std::none_of(
            names.cbegin(), names.cend(), [&](const QString& taken) { return m_thumbnails.contains(key(taken)); });
    };
    QString name = stem + extension;
    // The number moves on until the whole group is free: if "_a.jpg" is free but its paired name
    // is taken, the thumbnail becomes "_a~2.jpg" and its pairs are derived from that.
    for (int n = 2; !isFree(name); ++n)
        name = stem + u'~' + QString::number(n) + extension;
    return name;
}

QString RunFileNames::takePageName(const QString& fileName)
{
    // "a.jpg" gives "a.html". The clamp gives a name under four characters an empty stem; left()
    // would return the whole name for a negative length.
    return take(m_pages, fileName.left(std::max<qsizetype>(0, fileName.size() - 4)), QStringLiteral(".html"));
}

QString RunFileNames::firstFree(const QSet<QString>& used, const QString& stem, const QString& extension)
{
    QString name = stem + extension;
    for (int n = 2; used.contains(key(name)); ++n)
        name = stem + u'~' + QString::number(n) + extension;
    return name;
}

QString RunFileNames::take(QSet<QString>& used, const QString& stem, const QString& extension)
{
    const QString name = firstFree(used, stem, extension);
    used.insert(key(name));
    return name;
}

} // namespace orvinet
