#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QSize>

#include "batchcommandfixture.h"
#include "engine/thumbnailrecord.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

TEST_F(BatchCommand, ConvertsEveryPictureAndWritesTheCatalog)
{
    addPicture(u"b.JPG"_qs, 640, 480);
    addPicture(u"a.jpeg"_qs, 300, 400);
    addPicture(u"small.jpg"_qs, 100, 100);
    dir.writeFile(u"photos/notes.txt"_qs, "x");

    const Outcome outcome = run({ source, u"--quiet"_qs });

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const QStringList log = outcome.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(log,
        (QStringList { u"***** Check Size Log *****"_qs, u"Number of files : 3"_qs, u"Number of Selected Files : 3"_qs,
            source + u"/small.jpg is too small.  X=100  Y=100"_qs, u"***** Conversion Log *****"_qs,
            u"Number of Files : 3"_qs, u"Number of Selected Files : 2"_qs, u"Page Mode: Single Page"_qs,
            u"Column : 5"_qs, u"Result : 2 written, 1 skipped"_qs }));
    EXPECT_TRUE(QFileInfo::exists(source + u"/_a.jpg"_qs));
    EXPECT_TRUE(QFileInfo::exists(source + u"/_b.jpg"_qs));
    EXPECT_TRUE(QFileInfo::exists(source + u"/index.html"_qs));
    // The store is only read, never made.
    EXPECT_FALSE(QFileInfo::exists(config + u"/Dorlesk_Mivra.ini"_qs));
}

TEST_F(BatchCommand, SettingsComeFromTheStoreAndSetOverridesThem)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    const QByteArray stored = "[formMain]\nThumbX=100\nPreamble=s_\n";
    dir.writeFile(u"config/Dorlesk_Mivra.ini"_qs, stored);

    Outcome outcome = run({ u"--no-html"_qs, source });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(test::inspectJpeg(dir.readFile(u"photos/s_a.jpg"_qs)).width, 100);
    EXPECT_FALSE(QFileInfo::exists(source + u"/index.html"_qs));

    outcome
        = run({ u"--no-html"_qs, u"--set"_qs, u"ThumbX=64"_qs, u"--set"_qs, u"Preamble=t_"_qs, source, u"a.jpg"_qs });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(test::inspectJpeg(dir.readFile(u"photos/t_a.jpg"_qs)).width, 64);
    EXPECT_EQ(dir.readFile(u"config/Dorlesk_Mivra.ini"_qs), stored);
}

// A portrait photo stored as landscape pixels with its EXIF tag: with AutoRotate on (the default)
// every size the run tests, logs or writes is the upright one; off, the picture is as stored.
TEST_F(BatchCommand, PicturesStandUprightUnlessAutoRotateIsOff)
{
    dir.writeFile(
        u"photos/p.jpg"_qs, test::withApp1(test::encodeJpeg(test::texturedPixels(640, 480)), test::orientationExif(6)));

    Outcome outcome = run({ u"--quiet"_qs, u"--set"_qs, u"PictureSizeInfo=1"_qs, source });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    test::JpegFacts thumbnail = test::inspectJpeg(dir.readFile(u"photos/_p.jpg"_qs));
    EXPECT_EQ(QSize(thumbnail.width, thumbnail.height), QSize(90, 120));
    QString page = QString::fromLatin1(dir.readFile(u"photos/index.html"_qs));
    EXPECT_TRUE(page.contains(u"480x640"_qs)) << page.toStdString();
    EXPECT_TRUE(page.contains(u" WIDTH=90 HEIGHT=120"_qs)) << page.toStdString();

    // The minimum size is tested against the upright sides.
    outcome = run({ u"--quiet"_qs, u"--set"_qs, u"IgnoreX=500"_qs, u"--set"_qs, u"IgnoreY=100"_qs, source });
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.contains(source + u"/p.jpg is too small.  X=480  Y=640"_qs)) << outcome.out.toStdString();

    outcome = run({ u"--quiet"_qs, u"--set"_qs, u"PictureSizeInfo=1"_qs, u"--set"_qs, u"AutoRotate=0"_qs, u"--set"_qs,
        u"IgnoreX=500"_qs, u"--set"_qs, u"IgnoreY=100"_qs, source });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    thumbnail = test::inspectJpeg(dir.readFile(u"photos/_p.jpg"_qs));
    EXPECT_EQ(QSize(thumbnail.width, thumbnail.height), QSize(160, 120));
    page = QString::fromLatin1(dir.readFile(u"photos/index.html"_qs));
    EXPECT_TRUE(page.contains(u"640x480"_qs)) << page.toStdString();
    EXPECT_TRUE(page.contains(u" WIDTH=160 HEIGHT=120"_qs)) << page.toStdString();
}

// The default set leaves the program's own thumbnails out; a file named on the command line is
// converted whatever it is.
TEST_F(BatchCommand, TheDefaultSetLeavesRecordedThumbnailsOut)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    addPicture(u"_a.jpg"_qs, 160, 120);
    ThumbnailRecord record;
    RecordedThumbnail entry;
    entry.origin.pictureName = u"a.jpg"_qs;
    entry.origin.thumbnailName = u"_a.jpg"_qs;
    entry.origin.box = entry.uprightSize = entry.thumbnailSize = QSize(160, 120);
    entry.rendererVersion = 1;
    record.put(entry);
    record.write(source);

    Outcome outcome = run({ u"--no-html"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, source });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(u"Number of Selected Files : 1"_qs)) << outcome.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(source + u"/__a.jpg"_qs));

    outcome
        = run({ u"--no-html"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, source, u"_a.jpg"_qs });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(source + u"/__a.jpg"_qs));
}

// A stored value the settings cannot take is the general error report and exit status 3, before
// any file is written.
TEST_F(BatchCommand, AStoreThatCannotBeReadStopsTheRunWithItsError)
{
    addPicture(u"a.jpg"_qs, 320, 240);
    dir.writeFile(u"config/Dorlesk_Mivra.ini"_qs, "[formHTML]\nColumn=40000\n");

    const Outcome outcome = run({ u"--quiet"_qs, source });

    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.err, u"Orvinet 2.0J: 範囲ﾁｪｯｸｴﾗｰ.\n"_qs);
    EXPECT_EQ(outcome.out, QString());
    EXPECT_FALSE(QFileInfo::exists(source + u"/_a.jpg"_qs));
    EXPECT_FALSE(QFileInfo::exists(source + u"/index.html"_qs));
}

TEST_F(BatchCommand, ThumbnailFolderMustBeTheSourceOrDirectlyBelowIt)
{
    addPicture(u"a.jpg"_qs, 320, 240);
    dir.makeDir(u"photos/nails/deeper"_qs);
    dir.makeDir(u"photos-other"_qs);

    Outcome outcome = run({ u"--no-html"_qs, u"--thumbnail-folder"_qs, source + u"/nails"_qs, source });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(source + u"/nails/_a.jpg"_qs));

    outcome = run({ u"--thumbnail-folder"_qs, source + u"/nails/deeper"_qs, source });
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, u"警告: サムネイルのディレクトリは対象ディレクトリの直下でなければなりません！\n"_qs);

    // A link directly below the source folder is a folder there, wherever it leads; the catalog
    // links the thumbnails by its name.
    const QString elsewhere = dir.makeDir(u"elsewhere"_qs);
    ASSERT_TRUE(QFile::link(elsewhere, source + u"/linked"_qs));
    outcome = run({ u"--quiet"_qs, u"--thumbnail-folder"_qs, source + u"/linked"_qs, source });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(elsewhere + u"/_a.jpg"_qs));
    EXPECT_TRUE(dir.readFile(u"photos/index.html"_qs).contains(R"(<IMG SRC="linked/_a.jpg")"));

    // A sibling whose name merely begins with the source folder's name is elsewhere.
    outcome = run({ u"--thumbnail-folder"_qs, dir.filePath(u"photos-other"_qs), source });
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err,
        u"警告: サムネイルのディレクトリは対象ディレクトリの直下でなければなりません！\n("_qs + source + u").\n"_qs);
}

TEST_F(BatchCommand, ExitStatusTellsHowTheRunEnded)
{
    addPicture(u"a.jpg"_qs, 320, 240);
    addPicture(u"tiny.jpg"_qs, 20, 20);

    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString errorStart;
    };
    const Case cases[] = {
        { { source, u"missing.jpg"_qs }, 2, u"orvinet-batch: 'missing.jpg' is not a JPEG file of"_qs },
        { { dir.filePath(u"nowhere"_qs) }, 2, u"orvinet-batch: '"_qs },
        // Everything too small: the check deselects all of it.
        { { source, u"tiny.jpg"_qs }, 1, u"警告: ファイルが選択されていません！"_qs },
        // Same folder, no prefix, no suffix: a setting the run refuses is a usage error.
        { { u"--set"_qs, u"Preamble="_qs, source }, 2, u"警告: 元画像とサムネイルの名前が同じです！"_qs },
        { { u"--set"_qs, u"Column=0"_qs, source }, 3, u"Orvinet 2.0J: '0' は1以上の整数ではありません."_qs },
        // Hexadecimal is read as the store reads it.
        { { u"--set"_qs, u"Row=0x0"_qs, source }, 3, u"Orvinet 2.0J: '0' は1以上の整数ではありません."_qs },
        // The box is checked before anything is written, as the window checks it at a run's start.
        { { u"--set"_qs, u"ThumbX=250"_qs, source }, 2, u"警告: 200以下の数値は設定できません！"_qs },
        { { u"--set"_qs, u"ThumbX=99999"_qs, source }, 2, u"警告: 200以下の数値は設定できません！"_qs },
        { { u"--set"_qs, u"ThumbY=10"_qs, source }, 2, u"警告: 32以上の数値を入れてください！"_qs },
        // A value the settings cannot read stops the run as the same value stored would.
        { { u"--set"_qs, u"ThumbX=abc"_qs, source }, 3, u"Orvinet 2.0J: 'abc' は整数ではありません."_qs },
        { { u"--help"_qs }, 0, QString() },
        { { u"--version"_qs }, 0, QString() },
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(outcome.err.startsWith(c.errorStart)) << outcome.err.toStdString();
    }
    EXPECT_TRUE(run({ u"--version"_qs }).out.contains(u"2.0.6.3"_qs));
    EXPECT_FALSE(QFileInfo::exists(source + u"/_a.jpg"_qs));
}

// The name parts are names: a value that would reach out of the folder, or a catalog page
// named like a picture, is a usage error before anything is written.
TEST_F(BatchCommand, NamePartsThatWouldMakeAPathAreRefusedBeforeAnythingIsWritten)
{
    addPicture(u"a.jpg"_qs, 320, 240);
    addPicture(u"photo.jpg"_qs, 320, 240);
    dir.writeFile(u"keep.html"_qs, "keep");
    const QMap<QString, QByteArray> sourceBefore = filesOf(source);
    const QMap<QString, QByteArray> parentBefore = filesOf(dir.path());

    const QStringList refused[] = {
        { u"--set"_qs, u"Preamble=../"_qs },
        { u"--set"_qs, u"Postamble=/x"_qs },
        { u"--set"_qs, u"IndexName=../keep"_qs },
        { u"--set"_qs, u"IndexName=.."_qs },
        { u"--set"_qs, u"IndexExt=a\\b"_qs },
        { u"--set"_qs, u"Preamble=\x1b[2J"_qs },
        { u"--set"_qs, u"IndexName=photo"_qs, u"--set"_qs, u"IndexExt=jpg"_qs },
    };
    for (const QStringList& settings : refused) {
        const Outcome outcome = run(settings + QStringList { u"--quiet"_qs, source });
        EXPECT_EQ(outcome.exitCode, 2) << settings.join(u' ').toStdString();
        EXPECT_TRUE(outcome.err.startsWith(u"警告: "_qs)) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QString()) << "nothing is logged, since nothing is done";
        EXPECT_EQ(filesOf(source), sourceBefore) << settings.join(u' ').toStdString();
        EXPECT_EQ(filesOf(dir.path()), parentBefore) << settings.join(u' ').toStdString();
    }
}

// A run that goes to its end but leaves pictures unconverted says so (4); one that converts
// everything it was given says 0.
TEST_F(BatchCommand, ExitStatusTellsWhetherPicturesFailed)
{
    struct Case
    {
        const char* name;
        QStringList pictures; // "bad" in a name makes it an unreadable picture
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        { "all_good", { u"a.jpg"_qs }, {}, 0 },
        { "one_unreadable_catalog", { u"a.jpg"_qs, u"bad.jpg"_qs }, {}, 4 },
        { "one_unreadable_no_catalog", { u"a.jpg"_qs, u"bad.jpg"_qs }, { u"--no-html"_qs }, 4 },
        { "all_unreadable_catalog", { u"bad1.jpg"_qs, u"bad2.jpg"_qs }, {}, 4 },
        { "all_unreadable_no_catalog", { u"bad1.jpg"_qs, u"bad2.jpg"_qs }, { u"--no-html"_qs }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(source).removeRecursively();
        dir.makeDir(u"photos"_qs);
        for (const QString& picture : c.pictures) {
            if (picture.startsWith(u"bad"_qs))
                dir.writeFile(u"photos/"_qs + picture, "not a picture");
            else
                addPicture(picture, 320, 240);
        }
        const Outcome outcome = run(c.arguments + QStringList { u"--quiet"_qs, source });
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        if (c.pictures.contains(u"a.jpg"_qs)) {
            EXPECT_TRUE(QFileInfo::exists(source + u"/_a.jpg"_qs));
        }
    }
}

// Whatever stands in the way of one picture's own files fails that picture alone; the catalog
// keeps its place empty and is finished.
TEST_F(BatchCommand, APictureWhoseFilesCannotBeWrittenFailsAloneAndTheCatalogIsFinished)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg" })
        addPicture(QString::fromLatin1(name), 320, 240);
    const QString nails = dir.makeDir(u"photos/nails"_qs);
    dir.makeDir(u"photos/nails/_b.jpg/inside"_qs); // a folder where b's thumbnail goes
    dir.makeDir(u"photos/c.html"_qs); // and one where c's picture page goes

    const Outcome outcome = run({ u"--quiet"_qs, u"--thumbnail-folder"_qs, nails, u"--set"_qs, u"CreateImgHTML=1"_qs,
        u"--set"_qs, u"DateAndTime=0"_qs, source });

    EXPECT_EQ(outcome.exitCode, 4) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(source + u"/b.jpg is not converted: "_qs)) << outcome.out.toStdString();
    EXPECT_TRUE(outcome.out.contains(source + u"/c.jpg is not converted: "_qs)) << outcome.out.toStdString();
    const QByteArray index = dir.readFile(u"photos/index.html"_qs);
    EXPECT_TRUE(index.endsWith("</HTML>\r\n"));
    EXPECT_TRUE(index.contains("HREF=\"a.html\"") && index.contains("HREF=\"d.html\""));
    EXPECT_FALSE(index.contains("_b.jpg") || index.contains("c.html")) << "a failed picture's cell is empty";
    EXPECT_TRUE(QFileInfo::exists(nails + u"/_d.jpg"_qs));
    EXPECT_TRUE(QFileInfo::exists(source + u"/d.html"_qs));
}

// Pictures of one run that would share a thumbnail or page get names of their own, each linked
// from its own cell.
TEST_F(BatchCommand, PicturesThatWouldShareAFileGetNamesOfTheirOwn)
{
    addPicture(u"a.jpg"_qs, 320, 240);
    addPicture(u"a.JPG"_qs, 300, 300);
    addPicture(u"a.jpeg"_qs, 240, 320);
    const Outcome outcome = run({ u"--quiet"_qs, u"--set"_qs, u"CreateImgHTML=1"_qs, source });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const QByteArray index = dir.readFile(u"photos/index.html"_qs);
    for (const char* name : { "_a.jpg", "_a~2.jpg", "_a~3.jpg" }) {
        EXPECT_TRUE(index.contains(QByteArray("SRC=\"") + name + '"')) << name << "\n" << index.toStdString();
    }
    EXPECT_TRUE(
        index.contains("HREF=\"a.html\"") && index.contains("HREF=\"a~2.html\"") && index.contains("HREF=\"a..html\""));
}

// A name that is not UTF-8 has no exact form in the program's text, so the file cannot be opened
// by it. It used to be left out without a word ("Number of Files : 1" for two files); it is now
// named in the log as skipped, and the other pictures are converted.
TEST_F(BatchCommand, APictureWhoseNameIsNotUtf8IsLoggedAsSkipped)
{
    addPicture(u"a.jpg"_qs, 320, 240);
    {
        std::FILE* file = std::fopen((QFile::encodeName(source) + "/b\xff\xfe.jpg").constData(), "wb");
        ASSERT_NE(file, nullptr);
        const QByteArray jpeg = test::encodeJpeg(test::texturedPixels(320, 240));
        std::fwrite(jpeg.constData(), 1, std::size_t(jpeg.size()), file);
        std::fclose(file);
    }

    const Outcome outcome = run({ source, u"--quiet"_qs, u"--no-html"_qs });

    EXPECT_EQ(outcome.exitCode, 4) << "a picture was left out: " << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(source + u"/b\\xFF\\xFE.jpg is skipped: its name is not valid UTF-8.\n"_qs))
        << outcome.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(source + u"/_a.jpg"_qs));
}

// The batch command runs the window's engine: each failing picture has one line on standard
// output with its reason, and with warnings on one message on standard error saying the same; a
// picture cut short is converted and reported. With the catalog and without it.
TEST_F(BatchCommand, FailingPicturesAreToldOnceWithTheirReason)
{
    for (const bool withCatalog : { true, false }) {
        SCOPED_TRACE(withCatalog ? "catalog" : "no catalog");
        QDir(source).removeRecursively();
        source = dir.makeDir(u"photos"_qs);
        addPicture(u"a.jpg"_qs, 320, 240);
        dir.writeFile(u"photos/empty.jpg"_qs, QByteArray());
        dir.writeFile(u"photos/memo.jpg"_qs, "Shopping list: film, batteries.\n");
        dir.writeFile(u"photos/short.jpg"_qs,
            test::cutShortAfterScanStart(test::encodeJpeg(test::texturedPixels(320, 240)), 0.4));
        QStringList arguments { u"--quiet"_qs, u"--set"_qs, u"Warning=1"_qs, source };
        if (!withCatalog)
            arguments.prepend(u"--no-html"_qs);

        const Outcome outcome = run(arguments);

        EXPECT_EQ(outcome.exitCode, 4) << outcome.err.toStdString();
        const QStringList lines = outcome.out.split(u'\n');
        const QString p = source + u'/';
        EXPECT_EQ(lines.filter(u"empty.jpg"_qs), QStringList { p + u"empty.jpg is corrupt. The file is empty."_qs });
        EXPECT_EQ(lines.filter(u"memo.jpg"_qs),
            QStringList { p + u"memo.jpg is corrupt. The file is not a JPEG picture."_qs });
        EXPECT_EQ(lines.filter(u"short.jpg"_qs),
            QStringList { p + u"short.jpg is corrupt. The file is cut short: converted with its lower part grey."_qs });
        EXPECT_TRUE(lines.contains(u"Result : 2 written, 0 skipped, 2 failed"_qs)) << outcome.out.toStdString();
        EXPECT_TRUE(QFileInfo::exists(p + u"_short.jpg"_qs));

        const QString failedBox = withCatalog ? u"警告: %1 ファイルが壊れています！\n%2\n"_qs
                                              : u"警告: 予期せぬエラーです！ File name is %1\n%2\n"_qs;
        EXPECT_EQ(outcome.err,
            failedBox.arg(p + u"empty.jpg"_qs, u"ファイルが空です。"_qs)
                + failedBox.arg(p + u"memo.jpg"_qs, u"JPEG 画像ではありません。"_qs)
                + u"警告: %1 ファイルが壊れています！\nファイルが途中で切れています。下の部分を灰色にして変換しました。\n"_qs
                      .arg(p + u"short.jpg"_qs));
    }
}

// A valid picture 2000 x 10 fits the box at 160 x 0.8, which truncated to no row at all and was
// reported corrupt; it gets a thumbnail one pixel high.
TEST_F(BatchCommand, AThinPictureIsConverted)
{
    addPicture(u"strip.jpg"_qs, 2000, 10);

    const Outcome outcome = run({ u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, source, u"--quiet"_qs });

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_FALSE(outcome.out.contains(u"corrupt"_qs) || outcome.out.contains(u"壊れて"_qs))
        << outcome.out.toStdString();
    const test::JpegFacts thumbnail = test::inspectJpeg(dir.readFile(u"photos/_strip.jpg"_qs));
    EXPECT_EQ(thumbnail.width, 160);
    EXPECT_EQ(thumbnail.height, 1);
    EXPECT_TRUE(dir.readFile(u"photos/index.html"_qs).contains("WIDTH=160 HEIGHT=1 "));
}

} // namespace

// --set PageStyle=1 makes the modern pages with their thumbnails at twice the box; the classic
// pages stay the default.
TEST_F(BatchCommand, PageStyleOneMakesTheModernPagesAndTwiceTheBoxThumbnails)
{
    addPicture(u"a.jpg"_qs, 640, 480);
    const QString nails = dir.makeDir(u"photos/nails"_qs);
    const Outcome modern = run({ u"--quiet"_qs, u"--thumbnail-folder"_qs, nails, u"--set"_qs, u"PageStyle=1"_qs,
        u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, source });
    EXPECT_EQ(modern.exitCode, 0) << modern.err.toStdString();
    const QByteArray index = dir.readFile(u"photos/index.html"_qs);
    EXPECT_TRUE(index.startsWith("<!DOCTYPE html>\r\n<html lang=\"ja\">")) << index.toStdString();
    EXPECT_TRUE(index.contains("srcset=\"nails/_a@2x.jpg 2x\""));
    EXPECT_TRUE(QFileInfo::exists(nails + u"/_a@2x.jpg"_qs));
    EXPECT_TRUE(QFileInfo::exists(source + u"/orvinet-catalog.css"_qs));

    const Outcome classic = run({ u"--quiet"_qs, u"--thumbnail-folder"_qs, nails, u"--set"_qs, u"IgnoreX=0"_qs,
        u"--set"_qs, u"IgnoreY=0"_qs, source });
    EXPECT_EQ(classic.exitCode, 0) << classic.err.toStdString();
    EXPECT_TRUE(dir.readFile(u"photos/index.html"_qs).startsWith("<HTML>\r\n"));
}
