#include <cstdio>

#include <QFile>

#include <gtest/gtest.h>

#include "engine/jpegfilelisting.h"
#include "qtprinters.h"
#include "sandboxdir.h"

namespace orvinet {

namespace {

// The pictures of a folder: JPEG files always, HEIF files beside them when asked, every suffix
// in any letter case, in one order; other files, folders and hidden files never.
TEST(PictureListing, HeifFilesStandBesideJpegFilesWhenAsked)
{
    test::SandBoxDir dir;
    for (const char* name : { "IMG_0002.HEIC", "IMG_0001.jpg", "IMG_0001.HEIC", "b.heif", "C.HIF", "d.JPEG",
             "e.avif", "f.heic.txt", ".hidden.heic", "g.png" })
        dir.writeFile(QString::fromUtf8(name), "x");
    dir.makeDir(QStringLiteral("folder.heic"));

    EXPECT_EQ(listJpegFiles(dir.path()), (QStringList { "d.JPEG", "IMG_0001.jpg" }));
    EXPECT_EQ(listJpegFiles(dir.path(), ListedPictures::Jpeg), listJpegFiles(dir.path()));
    EXPECT_EQ(listJpegFiles(dir.path(), ListedPictures::JpegAndHeif),
        (QStringList { "b.heif", "C.HIF", "d.JPEG", "IMG_0001.HEIC", "IMG_0001.jpg", "IMG_0002.HEIC" }));
}

TEST(PictureListing, HeifNamesThatAreNotUtf8AreToldOnlyWhenHeifIsListed)
{
    test::SandBoxDir dir;
    for (const char* name : { "a\xff.heic", "b\xfe.jpg" }) {
        std::FILE* file = std::fopen((QFile::encodeName(dir.path()) + '/' + name).constData(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    EXPECT_EQ(listUnreadableJpegNames(dir.path()), (QStringList { "b\\xFE.jpg" }));
    EXPECT_EQ(listUnreadableJpegNames(dir.path(), ListedPictures::JpegAndHeif),
        (QStringList { "a\\xFF.heic", "b\\xFE.jpg" }));
}

} // namespace

} // namespace orvinet
