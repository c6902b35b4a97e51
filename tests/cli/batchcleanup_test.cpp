// A run that goes through removes the program's own files that no longer belong: the files of a
// picture that is gone and the catalog pages after the new last one, each only while it is as the
// program wrote it. Whatever else stands at such a name stays, and the work log names it.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "batchcommandfixture.h"
#include "engine/catalogrecord.h"
#include "engine/recordfiles.h"
#include "engine/thumbnailrecord.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

class CleanUpRuns : public BatchCommand
{
protected:
    Outcome convert(const QStringList& extra)
    {
        QStringList arguments { u"--quiet"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs };
        arguments += extra;
        arguments.append(source);
        return run(arguments);
    }

    QString path(const QString& name) const { return source + u'/' + name; }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)) || QFileInfo(path(name)).isSymLink(); }

    // The files the thumbnail record names for a picture.
    QStringList thumbnailsOf(const QString& picture) const
    {
        QStringList names;
        const ThumbnailRecord record = ThumbnailRecord::read(source);
        for (const RecordedThumbnail& t : record.thumbnails()) {
            if (t.origin.pictureName == picture)
                names.append(t.origin.thumbnailName);
        }
        return names;
    }

    QStringList recordedPages() const
    {
        QStringList names;
        if (const auto record = CatalogRecord::read(source)) {
            for (const RecordedFile& file : record->files)
                names.append(file.name);
        }
        return names;
    }

    void addPictures(int count)
    {
        for (int i = 0; i < count; ++i)
            addPicture(QString(QChar(u'a' + i)) + u".jpg"_qs, 64 + i, 48);
    }
};

// --- A picture that is gone ----------------------------------------------------------------------

struct GoneCase
{
    const char* name;
    QStringList arguments;
    bool pages; // picture pages are written
};

class GonePictureRuns : public CleanUpRuns, public ::testing::WithParamInterface<GoneCase>
{
};

TEST_P(GonePictureRuns, TakeTheirThumbnailsCopiesAndPageWithThem)
{
    addPictures(3);
    const Outcome first = convert(GetParam().arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QStringList files = thumbnailsOf(u"b.jpg"_qs) + (GetParam().pages ? QStringList { u"b.html"_qs } : QStringList());
    for (const QString& name : files)
        ASSERT_TRUE(exists(name)) << name.toStdString();
    const QStringList others = thumbnailsOf(u"a.jpg"_qs) + thumbnailsOf(u"c.jpg"_qs);
    ASSERT_TRUE(QFile::remove(path(u"b.jpg"_qs)));

    const Outcome second = convert(GetParam().arguments);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    for (const QString& name : files) {
        EXPECT_FALSE(exists(name)) << name.toStdString();
        EXPECT_TRUE(second.out.contains(path(name) + u" is removed: its picture is gone."_qs))
            << second.out.toStdString();
    }
    for (const QString& name : others)
        EXPECT_TRUE(exists(name)) << name.toStdString();
    EXPECT_TRUE(thumbnailsOf(u"b.jpg"_qs).isEmpty());
    EXPECT_FALSE(recordedPages().contains(u"b.html"_qs));
    // The WorkLog's last lines stay the run's counts.
    EXPECT_TRUE(second.out.trimmed().split(u'\n').last().startsWith(u"Result"_qs)) << second.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Catalogs, GonePictureRuns,
    ::testing::Values(GoneCase { "classic", { u"--set"_qs, u"CreateImgHTML=1"_qs }, true },
        GoneCase { "modern", { u"--set"_qs, u"PageStyle=1"_qs, u"--set"_qs, u"CreateImgHTML=1"_qs }, true },
        GoneCase { "modern_no_picture_pages", { u"--set"_qs, u"PageStyle=1"_qs }, false },
        GoneCase { "no_catalog", { u"--no-html"_qs }, false }),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// Thumbnails in a folder below the pictures: the pictures are looked for in the folder above.
TEST_F(CleanUpRuns, GonePicturesTakeTheirThumbnailsFromTheThumbnailFolder)
{
    addPictures(3);
    const QString nails = dir.makeDir(u"photos/nails"_qs);
    const QStringList arguments { u"--thumbnail-folder"_qs, nails, u"--set"_qs, u"PageStyle=1"_qs, u"--set"_qs,
        u"CreateImgHTML=1"_qs };
    ASSERT_EQ(convert(arguments).exitCode, 0);
    QStringList gone;
    const ThumbnailRecord record = ThumbnailRecord::read(nails);
    for (const RecordedThumbnail& t : record.thumbnails()) {
        if (t.origin.pictureName == u"b.jpg")
            gone.append(nails + u'/' + t.origin.thumbnailName);
    }
    ASSERT_GE(gone.size(), 2) << "the thumbnail and the one at twice the box";
    ASSERT_TRUE(QFile::remove(path(u"b.jpg"_qs)));

    const Outcome second = convert(arguments);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    for (const QString& file : gone) {
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_TRUE(second.out.contains(file + u" is removed: its picture is gone."_qs)) << second.out.toStdString();
    }
    EXPECT_FALSE(exists(u"b.html"_qs));
    EXPECT_TRUE(QFileInfo::exists(nails + u"/_a.jpg"_qs));
}

// While another run holds the thumbnail folder it may be putting a file at any name there: the
// gone picture's thumbnails wait for a run that has the folder alone.
TEST_F(CleanUpRuns, GoneThumbnailsWaitWhileAnotherRunHoldsTheFolder)
{
    addPictures(2);
    ASSERT_EQ(convert({}).exitCode, 0);
    ASSERT_TRUE(QFile::remove(path(u"b.jpg"_qs)));
    {
        FolderLock other(source);
        ASSERT_TRUE(other.lockShared());
        const Outcome held = convert({});
        ASSERT_EQ(held.exitCode, 0) << held.err.toStdString();
        EXPECT_TRUE(exists(u"_b.jpg"_qs));
        EXPECT_FALSE(thumbnailsOf(u"b.jpg"_qs).isEmpty()) << "still the program's own";
    }
    const Outcome alone = convert({});
    ASSERT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    EXPECT_FALSE(exists(u"_b.jpg"_qs));
    EXPECT_TRUE(thumbnailsOf(u"b.jpg"_qs).isEmpty());
}

TEST_F(CleanUpRuns, APictureLeftOutOfTheRunKeepsItsFiles)
{
    addPictures(3);
    ASSERT_EQ(convert({ u"--set"_qs, u"CreateImgHTML=1"_qs }).exitCode, 0);
    const QStringList files = thumbnailsOf(u"b.jpg"_qs) + QStringList { u"b.html"_qs };

    QStringList onlyA { u"--quiet"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, u"--set"_qs,
        u"CreateImgHTML=1"_qs, source, u"a.jpg"_qs };
    const Outcome second = run(onlyA);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    for (const QString& name : files)
        EXPECT_TRUE(exists(name)) << name.toStdString();
    EXPECT_TRUE(recordedPages().contains(u"b.html"_qs));
}

// A user's file at a gone picture's thumbnail name, or at a name the record never gave, is never
// removed; the first is named once, and the record no longer claims it.
TEST_F(CleanUpRuns, AUsersFileAtAThumbnailsNameIsNeverRemoved)
{
    addPictures(2);
    ASSERT_EQ(convert({}).exitCode, 0);
    ASSERT_TRUE(exists(u"_a.jpg"_qs));
    ASSERT_TRUE(QFile::remove(path(u"a.jpg"_qs)));
    const QByteArray usersPicture = test::encodeJpeg(test::texturedPixels(90, 70));
    ASSERT_TRUE(QFile::remove(path(u"_a.jpg"_qs)));
    dir.writeFile(u"photos/_a.jpg"_qs, usersPicture);
    const QByteArray usersOther = test::encodeJpeg(test::texturedPixels(70, 90));
    dir.writeFile(u"photos/_z.jpg"_qs, usersOther);

    const Outcome second = run({ u"--quiet"_qs, u"--no-html"_qs, source });
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(dir.readFile(u"photos/_a.jpg"_qs), usersPicture);
    EXPECT_EQ(dir.readFile(u"photos/_z.jpg"_qs), usersOther);
    EXPECT_TRUE(second.out.contains(
        path(u"_a.jpg"_qs) + u" belongs to a picture that is gone but has changed since it was written: it is kept."_qs))
        << second.out.toStdString();
    EXPECT_TRUE(thumbnailsOf(u"a.jpg"_qs).isEmpty());

    const Outcome third = run({ u"--quiet"_qs, u"--no-html"_qs, source });
    EXPECT_EQ(dir.readFile(u"photos/_a.jpg"_qs), usersPicture);
    EXPECT_FALSE(third.out.contains(u"_a.jpg belongs"_qs)) << third.out.toStdString();
}

// --- Fewer pages ---------------------------------------------------------------------------------

struct ShrinkCase
{
    const char* name;
    QStringList second; // the second run's settings
    QStringList removed;
};

class ShrinkingCatalogs : public CleanUpRuns, public ::testing::WithParamInterface<ShrinkCase>
{
protected:
    // Five pictures, one a page.
    const QStringList fivePages { u"--set"_qs, u"SingleMultiPage=1"_qs, u"--set"_qs, u"Column=1"_qs, u"--set"_qs,
        u"Row=1"_qs };
};

TEST_P(ShrinkingCatalogs, LoseThePagesAfterTheNewLastOne)
{
    addPictures(5);
    ASSERT_EQ(convert(fivePages).exitCode, 0);
    for (const char* name : { "index.html", "index2.html", "index3.html", "index4.html", "index5.html" })
        ASSERT_TRUE(exists(QString::fromUtf8(name))) << name;

    const Outcome second = convert(fivePages + GetParam().second);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    for (const QString& name : GetParam().removed) {
        EXPECT_FALSE(exists(name)) << name.toStdString();
        EXPECT_TRUE(second.out.contains(path(name) + u" is removed: the catalog has fewer pages now."_qs))
            << second.out.toStdString();
        EXPECT_FALSE(recordedPages().contains(name)) << name.toStdString();
    }
    EXPECT_TRUE(exists(u"index.html"_qs));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShrinkingCatalogs,
    ::testing::Values(
        ShrinkCase { "five_pages_to_three", { u"--set"_qs, u"Row=2"_qs }, { u"index4.html"_qs, u"index5.html"_qs } },
        ShrinkCase { "multi_page_to_one_page", { u"--set"_qs, u"SingleMultiPage=0"_qs },
            { u"index2.html"_qs, u"index3.html"_qs, u"index4.html"_qs, u"index5.html"_qs } }),
    [](const ::testing::TestParamInfo<ShrinkCase>& info) { return std::string(info.param.name); });

// What stands at the name of a page that no longer belongs but is not the page the program wrote
// there stays, and is named.
TEST_F(ShrinkingCatalogs, APageChangedSinceItWasWrittenIsKeptAndNamed)
{
    addPictures(5);
    ASSERT_EQ(convert(fivePages).exitCode, 0);
    // index4.html edited by hand; index5.html now a link to a file outside the folder.
    QFile edited(path(u"index4.html"_qs));
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write("<!-- mine -->\r\n");
    edited.close();
    const QByteArray editedBytes = dir.readFile(u"photos/index4.html"_qs);
    dir.writeFile(u"outside.html"_qs, "elsewhere");
    ASSERT_TRUE(QFile::remove(path(u"index5.html"_qs)));
    ASSERT_TRUE(QFile::link(dir.filePath(u"outside.html"_qs), path(u"index5.html"_qs)));

    const Outcome second = convert(fivePages + QStringList { u"--set"_qs, u"Row=2"_qs });
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(dir.readFile(u"photos/index4.html"_qs), editedBytes);
    EXPECT_TRUE(QFileInfo(path(u"index5.html"_qs)).isSymLink());
    EXPECT_EQ(dir.readFile(u"outside.html"_qs), QByteArray("elsewhere"));
    for (const QString& name : { u"index4.html"_qs, u"index5.html"_qs }) {
        EXPECT_TRUE(second.out.contains(
            path(name) + u" is no longer part of the catalog but has changed since it was written: it is kept."_qs))
            << second.out.toStdString();
        EXPECT_FALSE(recordedPages().contains(name));
    }
}

// Without a catalog record that can be read nothing tells the program's pages from the user's:
// no page is removed (the thumbnails, which their own record names, still go with their picture).
struct LostRecordCase
{
    const char* name;
    QByteArray record; // empty: no record at all
};

class LostCatalogRecords : public CleanUpRuns, public ::testing::WithParamInterface<LostRecordCase>
{
};

TEST_P(LostCatalogRecords, RemoveNoPage)
{
    const QStringList fivePages { u"--set"_qs, u"SingleMultiPage=1"_qs, u"--set"_qs, u"Column=1"_qs, u"--set"_qs,
        u"Row=1"_qs, u"--set"_qs, u"CreateImgHTML=1"_qs };
    addPictures(5);
    ASSERT_EQ(convert(fivePages).exitCode, 0);
    ASSERT_TRUE(QFile::remove(path(CatalogRecord::fileName())));
    if (!GetParam().record.isEmpty())
        dir.writeFile(u"photos/"_qs + CatalogRecord::fileName(), GetParam().record);
    ASSERT_TRUE(QFile::remove(path(u"e.jpg"_qs)));
    const QStringList thumbnails = thumbnailsOf(u"e.jpg"_qs);

    const Outcome second = convert(fivePages + QStringList { u"--set"_qs, u"Row=2"_qs });
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    for (const char* name : { "index3.html", "index4.html", "index5.html", "e.html" })
        EXPECT_TRUE(exists(QString::fromUtf8(name))) << name;
    for (const QString& name : thumbnails)
        EXPECT_FALSE(exists(name)) << name.toStdString();
    EXPECT_TRUE(CatalogRecord::read(source).has_value());
}

INSTANTIATE_TEST_SUITE_P(Records, LostCatalogRecords,
    ::testing::Values(LostRecordCase { "missing", {} },
        LostRecordCase { "garbled", "Orvinet catalog record 1\nfile\tindex5.html\tnot a size\t0\n" },
        LostRecordCase { "cut_off", "Orvinet catalog record 1\nstyle\t0\nfile\tindex5.html" }),
    [](const ::testing::TestParamInfo<LostRecordCase>& info) { return std::string(info.param.name); });

} // namespace
