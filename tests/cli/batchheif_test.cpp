#include <QFile>
#include <QFileInfo>
#include <QSize>

#include "batchcommandfixture.h"
#include "heiffixtures.h"
#include "metadatafixtures.h"

namespace orvinet {

namespace {

using test::BatchCommand;
using test::Outcome;

class BatchHeif : public BatchCommand
{
protected:
    void addHeif(const QString& name, int width, int height, int orientation = 1)
    {
        test::HeifSettings settings;
        settings.width = width;
        settings.height = height;
        settings.orientation = orientation;
        dir.writeFile(u"photos/"_qs + name, test::heifFile(settings));
    }
};

// Phone pictures beside camera ones: every HEIF suffix in any letter case is a picture, its
// thumbnail is named as a JPEG picture's of the same name would be (the later of the two takes
// "~2"), every size is the upright one, and a file that is no HEIF fails alone with its reason.
TEST_F(BatchHeif, HeifPicturesStandBesideJpegOnes)
{
    addPicture(u"IMG_0001.jpg"_qs, 320, 240);
    addHeif(u"IMG_0001.HEIC"_qs, 640, 480, 6);
    addHeif(u"b.heif"_qs, 320, 240);
    addHeif(u"c.Hif"_qs, 96, 64);
    dir.writeFile(u"photos/memo.heic"_qs, "Shopping list: film, batteries.\n");
    dir.writeFile(u"photos/d.avif"_qs, "x");

    const Outcome outcome = run({ u"--quiet"_qs, u"--set"_qs, u"CreateImgHTML=1"_qs, source });

    EXPECT_EQ(outcome.exitCode, 4) << outcome.err.toStdString();
    const QStringList lines = outcome.out.split(u'\n');
    EXPECT_TRUE(lines.contains(u"Number of files : 5"_qs)) << outcome.out.toStdString();
    EXPECT_TRUE(lines.contains(source + u"/c.Hif is too small.  X=96  Y=64"_qs)) << outcome.out.toStdString();
    EXPECT_EQ(lines.filter(u"memo.heic"_qs),
        QStringList { source + u"/memo.heic is corrupt. The file is not a HEIF picture."_qs });
    EXPECT_TRUE(lines.contains(u"Result : 3 written, 1 skipped, 1 failed"_qs)) << outcome.out.toStdString();
    // Sorted without regard to case, ".HEIC" comes before ".jpg" and takes the plain name.
    const test::JpegFacts phone = test::inspectJpeg(dir.readFile(u"photos/_IMG_0001.jpg"_qs));
    EXPECT_EQ(QSize(phone.width, phone.height), QSize(90, 120)) << "upright";
    const test::JpegFacts camera = test::inspectJpeg(dir.readFile(u"photos/_IMG_0001~2.jpg"_qs));
    EXPECT_EQ(QSize(camera.width, camera.height), QSize(160, 120));
    EXPECT_TRUE(QFileInfo::exists(source + u"/_b.jpg"_qs));
    const QByteArray index = dir.readFile(u"photos/index.html"_qs);
    EXPECT_TRUE(index.contains("<IMG SRC=\"_IMG_0001.jpg\" ALT=\" 480x640 ")) << index.toStdString();
    EXPECT_TRUE(index.contains("WIDTH=90 HEIGHT=120")) << index.toStdString();
    // A HEIF picture's page shows its JPEG copy, here of its own upright size (DisplaySize is
    // larger); the page's name drops the last four characters as for ".jpeg".
    EXPECT_TRUE(dir.readFile(u"photos/IMG_0001..html"_qs)
                    .contains("<IMG SRC=\"_IMG_0001@screen.jpg\" BORDER=0 WIDTH=480 HEIGHT=640>"));
    const test::JpegFacts copy = test::inspectJpeg(dir.readFile(u"photos/_IMG_0001@screen.jpg"_qs));
    EXPECT_EQ(QSize(copy.width, copy.height), QSize(480, 640));
    EXPECT_FALSE(QFileInfo::exists(source + u"/_IMG_0001~2@screen.jpg"_qs)) << "a classic JPEG picture has no copy";
}

// Picture pages of either style show a HEIF picture through its JPEG copy, which most browsers
// can show: of the DisplaySize, or of the picture's own size when that is 0. A JPEG picture's
// page beside it stays as it was: the classic one byte for byte, the modern one with a copy only
// when DisplaySize asks for one. An unchanged run of the changed pictures keeps every copy.
struct HeifPageCase
{
    const char* name;
    int pageStyle;
    int displaySize;
    bool pageTemplate; // the user's template with its IMAGE marker, else the built-in page
    QSize heifCopy;
    QSize jpegCopy; // empty for none
};

void PrintTo(const HeifPageCase& c, std::ostream* out)
{
    *out << c.name;
}

class BatchHeifPages : public BatchHeif, public ::testing::WithParamInterface<HeifPageCase>
{ };

TEST_P(BatchHeifPages, AHeifPictureIsShownThroughItsCopy)
{
    const HeifPageCase& c = GetParam();
    addPicture(u"a.jpg"_qs, 640, 480);
    addHeif(u"p.heic"_qs, 800, 600, 6);
    const QString jpegOnly = dir.makeDir(u"jpegonly"_qs);
    dir.writeFile(u"jpegonly/a.jpg"_qs, dir.readFile(u"photos/a.jpg"_qs));
    dir.makeDir(u"photos/nails"_qs);
    dir.makeDir(u"jpegonly/nails"_qs);
    const auto convert = [&](const QString& folder, QStringList extra = {}) {
        QStringList arguments { u"--quiet"_qs, u"--thumbnail-folder"_qs, folder + u"/nails"_qs, u"--set"_qs,
            u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, u"--set"_qs, u"DateAndTime=0"_qs, u"--set"_qs,
            u"CreateImgHTML=1"_qs, u"--set"_qs, u"PageStyle=%1"_qs.arg(c.pageStyle), u"--set"_qs,
            u"DisplaySize=%1"_qs.arg(c.displaySize) };
        if (c.pageTemplate)
            arguments << u"--set"_qs
                      << u"ImgHTML=<HTML><BODY>\r\n<!--**** IMAGE Insert ****-->\r\n(picture)\r\n</BODY></HTML>"_qs;
        return run(arguments + extra + QStringList { folder });
    };
    const Outcome first = convert(source);
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();

    const test::JpegFacts copy = test::inspectJpeg(dir.readFile(u"photos/nails/_p@screen.jpg"_qs));
    EXPECT_EQ(QSize(copy.width, copy.height), c.heifCopy);
    const QString heifPage = QString::fromUtf8(dir.readFile(u"photos/p..html"_qs));
    const QString jpegPage = QString::fromUtf8(dir.readFile(u"photos/a.html"_qs));
    const QString w = QString::number(c.heifCopy.width());
    const QString h = QString::number(c.heifCopy.height());
    if (c.pageStyle == 0) {
        EXPECT_TRUE(heifPage.contains(
            u"\r\n<IMG SRC=\"nails/_p@screen.jpg\" BORDER=0 WIDTH=%1 HEIGHT=%2>\r\n"_qs.arg(w, h)))
            << heifPage.toStdString();
        EXPECT_FALSE(heifPage.contains(u"p.heic\""_qs)) << heifPage.toStdString();
        ASSERT_EQ(convert(jpegOnly).exitCode, 0);
        EXPECT_EQ(dir.readFile(u"photos/a.html"_qs), dir.readFile(u"jpegonly/a.html"_qs));
    } else {
        EXPECT_TRUE(heifPage.contains(u"<img class=\"photo\" src=\"nails/_p@screen.jpg\" alt=\"p.heic\" width=\"%1\" "
                                      u"height=\"%2\""_qs.arg(w, h)))
            << heifPage.toStdString();
        EXPECT_TRUE(heifPage.contains(u"<a class=\"original\" href=\"p.heic\" download>元の画像</a>"_qs))
            << heifPage.toStdString();
        const QString jpegPhoto = c.jpegCopy.isEmpty()
            ? u"src=\"a.jpg\" alt=\"a.jpg\" width=\"640\" height=\"480\""_qs
            : u"src=\"nails/_a@screen.jpg\" alt=\"a.jpg\" width=\"%1\" height=\"%2\""_qs.arg(c.jpegCopy.width())
                  .arg(c.jpegCopy.height());
        EXPECT_TRUE(jpegPage.contains(jpegPhoto)) << jpegPage.toStdString();
    }
    EXPECT_EQ(QFileInfo::exists(source + u"/nails/_a@screen.jpg"_qs), !c.jpegCopy.isEmpty());

    // Current: nothing is written again.
    const auto before = filesOf(source + u"/nails"_qs);
    const ino_t copyFile = inodeOf(source + u"/nails/_p@screen.jpg"_qs);
    Outcome again = convert(source, { u"--only-changed"_qs });
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(u"Number of Current Thumbnails : 2\n"_qs)) << again.out.toStdString();
    EXPECT_EQ(filesOf(source + u"/nails"_qs), before);
    EXPECT_EQ(inodeOf(source + u"/nails/_p@screen.jpg"_qs), copyFile);
    EXPECT_EQ(QString::fromUtf8(dir.readFile(u"photos/p..html"_qs)), heifPage);

    // The copy gone, its picture is made again and the page links a file that is there.
    ASSERT_TRUE(QFile::remove(source + u"/nails/_p@screen.jpg"_qs));
    again = convert(source, { u"--only-changed"_qs });
    EXPECT_TRUE(again.out.contains(u"Number of Current Thumbnails : 1\n"_qs)) << again.out.toStdString();
    EXPECT_EQ(dir.readFile(u"photos/nails/_p@screen.jpg"_qs), before.value(u"_p@screen.jpg"_qs));
    EXPECT_EQ(QString::fromUtf8(dir.readFile(u"photos/p..html"_qs)), heifPage);
}

INSTANTIATE_TEST_SUITE_P(Styles, BatchHeifPages,
    ::testing::Values(HeifPageCase { "ClassicOwnSize", 0, 0, false, QSize(600, 800), QSize() },
        HeifPageCase { "ClassicTemplate600", 0, 600, true, QSize(450, 600), QSize() },
        HeifPageCase { "ModernOwnSize", 1, 0, false, QSize(600, 800), QSize() },
        HeifPageCase { "ModernTemplate600", 1, 600, true, QSize(450, 600), QSize(600, 450) }),
    [](const ::testing::TestParamInfo<HeifPageCase>& info) { return std::string(info.param.name); });

// With HeifPictures off the folder is a JPEG folder as before, and a HEIF file cannot be named.
TEST_F(BatchHeif, HeifPicturesOffListsJpegOnly)
{
    addPicture(u"a.jpg"_qs, 320, 240);
    addHeif(u"b.heic"_qs, 320, 240);

    Outcome outcome = run({ u"--no-html"_qs, u"--set"_qs, u"HeifPictures=0"_qs, source });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(u"Number of Files : 1\n"_qs)) << outcome.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(source + u"/_b.jpg"_qs));

    outcome = run({ u"--no-html"_qs, u"--set"_qs, u"HeifPictures=0"_qs, source, u"b.heic"_qs });
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_TRUE(outcome.err.contains(u"'b.heic' is not a JPEG file of "_qs)) << outcome.err.toStdString();

    outcome = run({ u"--no-html"_qs, source, u"b.heic"_qs });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(source + u"/_b.jpg"_qs));
}

// A phone's picture says when, with what and of what it was taken in its EXIF and XMP items: the
// order by date and the captions take them as they take a JPEG picture's.
TEST_F(BatchHeif, ThePhonesDateCameraAndTitleOrderAndCaptionIt)
{
    test::HeifSettings phone;
    phone.width = 320;
    phone.height = 240;
    phone.exif = test::cameraExif({ "Apple", "iPhone 15 Pro", {}, "2019:07:01 08:00:00" });
    phone.xmp = test::xmpPacket(u"海辺 & <朝>"_qs, {});
    dir.writeFile(u"photos/z.heic"_qs, test::heifFile(phone));
    dir.writeFile(u"photos/a.jpg"_qs,
        test::withApp1(test::encodeJpeg(test::texturedPixels(320, 240)),
            test::cameraExif({ "Canon", "Canon EOS R5", {}, "2023:08:15 14:05:09" })));
    const Outcome outcome = run({ u"--quiet"_qs, u"--set"_qs, u"PageStyle=1"_qs, u"--set"_qs, u"SortOrder=1"_qs,
        u"--set"_qs, u"CameraInfo=1"_qs, u"--set"_qs, u"TitleInfo=1"_qs, source });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const QByteArray index = dir.readFile(u"photos/index.html"_qs);
    const qsizetype phoneAt = index.indexOf("_z.jpg");
    const qsizetype cameraAt = index.indexOf("_a.jpg");
    EXPECT_TRUE(phoneAt >= 0 && phoneAt < cameraAt) << "taken in 2019, the phone's picture comes first";
    EXPECT_TRUE(index.contains("<br>Apple iPhone 15 Pro<br>海辺 &amp; &lt;朝&gt;</span>")) << index.toStdString();
    EXPECT_TRUE(index.contains("<br>Canon EOS R5</span>")) << index.toStdString();
}

} // namespace

} // namespace orvinet
