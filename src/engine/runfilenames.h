#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace orvinet {

// The names of the files a run writes for its pictures: thumbnails and picture pages. Within one
// run no two pictures get the same file: a name already taken by an earlier picture of the run
// (a.jpg, a.JPG and a.jpeg all make "_a.jpg"), or by a file the run must not replace, takes
// "~2", "~3", ... before its extension, the first that is free ("_a~2.jpg", "a~2.html"). Names
// are compared without regard to letter case, as many file systems compare them. A name without
// a clash is the plain name.
class RunFileNames
{
public:
    // Names no thumbnail may take: the run's selected pictures when thumbnails go into their
    // folder.
    void reserveThumbnailNames(const QStringList& names);
    // Names no picture page may take: the catalog's own pages.
    void reservePageNames(const QStringList& names);

    // From now on each thumbnail name is taken with its name at twice the box, both free.
    void pairWithDoubleThumbnails() { m_doubleThumbnails = true; }
    // The same with the name of the screen-size copy.
    void pairWithScreenCopies() { m_screenCopies = true; }
    // The same for the thumbnails of HEIF pictures only.
    void pairHeifWithScreenCopies() { m_heifScreenCopies = true; }

    // Preamble + the name without its last extension + Postamble + ".jpg", whatever the source's
    // extension was; taken for this picture.
    QString takeThumbnailName(const QString& fileName, const QString& preamble, const QString& postamble);
    // The name takeThumbnailName would give now, not taken.
    QString thumbnailName(const QString& fileName, const QString& preamble, const QString& postamble) const;
    // The picture's own page: the name without its last four characters, then ".html"; taken for
    // this picture.
    QString takePageName(const QString& fileName);

private:
    static QString take(QSet<QString>& used, const QString& stem, const QString& extension);
    static QString firstFree(const QSet<QString>& used, const QString& stem, const QString& extension);
    QString firstFreeThumbnail(const QString& stem, bool withCopy) const;
    // The thumbnail's name and the names taken with it.
    QStringList namesTakenWith(const QString& thumbnailName, bool withCopy) const;
    bool pairedWithCopy(const QString& fileName) const;
    static QString thumbnailStem(const QString& fileName, const QString& preamble, const QString& postamble);

    QSet<QString> m_thumbnails;
    QSet<QString> m_pages;
    bool m_doubleThumbnails = false;
    bool m_screenCopies = false;
    bool m_heifScreenCopies = false;
};

} // namespace orvinet
