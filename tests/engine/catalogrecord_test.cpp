/*
 * Holds the catalog record to three promises: its text reads back as an equal record, damaged text
 * gives no record at all, and a file counts as the program's own only while it matches its
 * recorded stamp. One sample record, filled with awkward names and numbers, feeds the first two
 * tests, which work on text in memory. The third writes a record into a real folder, reads it back
 * and compares it with the files there.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "base/filestamp.h"
#include "engine/catalogrecord.h"
#include "qtprinters.h"
#include "sandboxdir.h"

namespace orvinet {
namespace {

// The damage cases search the text of this record for pieces such as "index2", "4000" and "%09b",
// so a value changed here must be changed there too.
CatalogRecord sampleRecord()
{
    CatalogRecord record;
    record.pageStyle = 1;
    record.firstPage = QStringLiteral("index.html");
    record.pictureCount = 41;
    record.coverFolder = QStringLiteral("サムネイル");
    // A tab separates fields and a percent sign starts an escape, so a name holding both shows
    // that they are written as %09 and %25.
    record.coverName = QStringLiteral("_a\tb%.jpg");
    record.coverSize = QSize(160, 107);
    record.coverDoubleName = QStringLiteral("_a\tb%@2x.jpg");
    // The stamps include a negative number and zeros, which must survive the trip like ordinary
    // values.
    record.files = { { QStringLiteral("index.html"), { 5120, 1700000000123 } },
        { QStringLiteral("index2.html"), { 4000, -5 } }, { QStringLiteral("写真 1.html"), { 0, 0 } } };
    record.picturePages = { { QStringLiteral("写真 1.html"), QStringLiteral("写真 1.jpg") } };
    return record;
}

TEST(CatalogRecord, WrittenTextReadsBackAsTheSameRecord)
{
    const CatalogRecord record = sampleRecord();
    const QByteArray text = record.text();
    EXPECT_TRUE(text.startsWith("Orvinet catalog record 1\n"));
    // Only the tab and the percent sign are escaped here; the Japanese folder name stands as plain
    // UTF-8 bytes.
    EXPECT_TRUE(text.contains("cover\t\xe3\x82\xb5\xe3\x83\xa0\xe3\x83\x8d\xe3\x82\xa4\xe3\x83\xab\t_a%09b%25.jpg\t160\t107\t"
                              "_a%09b%25@2x.jpg\n"));
    EXPECT_EQ(CatalogRecord::parse(text), record);

    CatalogRecord plain; // no cover, no first page: a folder whose pictures all failed
    EXPECT_EQ(CatalogRecord::parse(plain.text()), plain);
    // A cover with no folder set must stay distinct from no cover at all.
    plain.coverName = QStringLiteral("_x.jpg");
    plain.coverSize = QSize(1, 1);
    EXPECT_EQ(CatalogRecord::parse(plain.text()), plain); // the source folder as "."
}

// A record that cannot be read whole names no file as the program's own: a later run must never
// take a user's file for one of its pages on a guess.
TEST(CatalogRecord, AnyDamageMeansNoRecord)
{
    const QByteArray good = sampleRecord().text();
    const struct
    {
        const char* what;
        QByteArray text;
    } cases[] = {
        { "empty", "" },
        { "cut before the last line feed", good.chopped(1) },
        { "cut inside a line", good.left(good.indexOf("index2") + 3) },
        { "another format", QByteArray(good).replace("record 1", "record 9") },
        { "a name leading out", QByteArray(good).replace("file\tindex2.html", "file\t../index2.html") },
        { "a bad number", QByteArray(good).replace("\t4000\t", "\t4e3\t") },
        { "a field too many", QByteArray(good).replace("\t4000\t", "\t4000\t1\t") },
        { "a file named twice", good + "file\tindex.html\t1\t2\n" },
        { "a style that is none", QByteArray(good).replace("style\t1", "style\t7") },
        { "a broken escape", QByteArray(good).replace("%09b", "%0Gb") },
        { "a picture page named twice", good + "picture-page\t\xe5\x86\x99\xe7\x9c\x9f 1.html\tb.jpg\n" },
        { "a picture leading out", good + "picture-page\tb.html\t../b.jpg\n" },
        { "a picture page without its picture", good + "picture-page\tb.html\n" },
    };
    // QByteArray::replace leaves the text as it is when it finds nothing. A case whose search text
    // no longer occurs would therefore parse as a good record and fail here, rather than pass
    // unnoticed.
    for (const auto& c : cases)
        EXPECT_FALSE(CatalogRecord::parse(c.text)) << c.what;
    // A kind of line this version does not know is passed over.
    EXPECT_EQ(CatalogRecord::parse(good + "later\tsomething\n"), sampleRecord());
}

TEST(CatalogRecord, OwnFilesAreThoseUnchangedSinceRecorded)
{
    test::SandBoxDir dir;
    dir.writeFile(QStringLiteral("index.html"), "<html>");
    dir.writeFile(QStringLiteral("mine.html"), "<p>");
    CatalogRecord record;
    // The stamp is taken from the file just written, so this entry matches the disk. The next two
    // cannot: one has made-up numbers, the other names a file that is not there.
    record.put({ QStringLiteral("index.html"), *FileStamp::of(dir.filePath(QStringLiteral("index.html"))) });
    record.put({ QStringLiteral("mine.html"), { 999, 1 } });
    record.put({ QStringLiteral("gone.html"), { 1, 1 } });
    record.write(dir.path());

    const auto read = CatalogRecord::read(dir.path());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, record);
    EXPECT_TRUE(read->isOwn(dir.path(), QStringLiteral("index.html")));
    EXPECT_FALSE(read->isOwn(dir.path(), QStringLiteral("mine.html"))); // changed since
    EXPECT_FALSE(read->isOwn(dir.path(), QStringLiteral("gone.html")));
    EXPECT_FALSE(read->isOwn(dir.path(), QStringLiteral("other.html"))); // never recorded

    record.put({ QStringLiteral("index.html"), { 7, 7 } }); // takes the place of the entry
    record.remove(QStringLiteral("gone.html"));
    // Three entries, one replaced and one removed, leave two; had put added a second index.html,
    // there would be three. The replaced entry also keeps its place at the front.
    ASSERT_EQ(record.files.size(), 2u);
    EXPECT_EQ(record.files.front(), (RecordedFile { QStringLiteral("index.html"), { 7, 7 } }));

    // A folder at the record's name is not read, and said to be ignored.
    test::SandBoxDir other;
    other.makeDir(CatalogRecord::fileName());
    QStringList ignored;
    EXPECT_FALSE(CatalogRecord::read(other.path(), &ignored));
    EXPECT_EQ(ignored, QStringList { other.filePath(CatalogRecord::fileName()) });
    // A folder that does not exist gives no record either, and no exception.
    EXPECT_FALSE(CatalogRecord::read(dir.filePath(QStringLiteral("none"))));
}

} // namespace
} // namespace orvinet
