#include <QFileInfo>
#include <QSize>

#include "batchcommandfixture.h"
#include "heiffixtures.h"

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
    // Until picture pages show a JPEG copy, a HEIF picture's page shows the file itself, at its
    // upright size; its name drops the last four characters as for ".jpeg".
    EXPECT_TRUE(dir.readFile(u"photos/IMG_0001..html"_qs).contains("<IMG SRC=\"IMG_0001.HEIC\" BORDER=0 WIDTH=480 HEIGHT=640>"));
}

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

} // namespace

} // namespace orvinet
