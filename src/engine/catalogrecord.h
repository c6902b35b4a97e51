#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <QStringList>

#include "base/filestamp.h"

namespace orvinet {

// A file of a folder's catalog the program wrote, with the size and time it had then: while it
// still has them it is the program's own, which a later run may replace or remove.
struct RecordedFile
{
    QString name;
    FileStamp stamp;

    friend bool operator==(const RecordedFile&, const RecordedFile&) = default;
};

// A picture page among the files of a catalog, with the picture it shows: the page goes once its
// picture is gone from the folder.
struct RecordedPicturePage
{
    QString page;
    QString picture;

    friend bool operator==(const RecordedPicturePage&, const RecordedPicturePage&) = default;
};

// What a folder's catalog holds, kept beside its pages in one small text file of the source
// folder: enough for the album pages of the folders above it to show it (its first page, how many
// pictures, a cover) without reading a picture, and the files of the catalog the program wrote,
// so that a later run can tell its own pages from the user's files. Replaced whole or not at all;
// a record that is missing, cut off, garbled or of another format is taken as none, and then no
// file of the folder counts as the program's own page.
struct CatalogRecord
{
    static QString fileName();

    int pageStyle = 0; // 0 classic, 1 modern
    QString firstPage; // the folder's first page: its catalog's, or the album page of a folder of folders
    qint32 pictureCount = 0; // the pictures with a thumbnail in the folder's own catalog
    // The cover: the first picture's thumbnail, in coverFolder ("" the source folder, else the
    // name of the thumbnail folder below it), with its thumbnail at twice the box when it has one.
    QString coverFolder;
    QString coverName; // empty: no cover
    QSize coverSize;
    QString coverDoubleName;
    std::vector<RecordedFile> files; // in the order they were first put
    std::vector<RecordedPicturePage> picturePages; // of the pages among files that show a picture

    // The record of `folder`; nothing when there is none that can be read. The path of a record
    // name that holds something other than a regular file is added to `ignored`.
    static std::optional<CatalogRecord> read(const QString& folder, QStringList* ignored = nullptr);
    static std::optional<CatalogRecord> parse(QByteArrayView text);
    QByteArray text() const;
    // Replaces the folder's record whole or not at all. Raises Error when it cannot be written.
    void write(const QString& folder) const;

    const RecordedFile* find(const QString& name) const;
    // Takes the place of the entry of the same name, or is added after the others.
    void put(const RecordedFile& file);
    // Drops the file and, when it is a picture page, what it shows.
    void remove(const QString& name);
    // The picture the page `name` shows; nullptr when the record names no such picture page.
    const QString* pictureOf(const QString& name) const;
    // The page `page` shows `picture`: put in place of what the record says of it, if anything.
    void putPicturePage(const QString& page, const QString& picture);
    // Whether the file of `folder` at `name` is one the record names, with the size and time it
    // had when the program wrote it.
    bool isOwn(const QString& folder, const QString& name) const;

    friend bool operator==(const CatalogRecord&, const CatalogRecord&) = default;
};

} // namespace orvinet
