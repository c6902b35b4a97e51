// The window with phone pictures in the folder: HEIF files are listed beside the JPEG ones while
// HeifPictures is on, and the preview shows them upright.
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>

#include "heiffixtures.h"
#include "imaging/thumbnailgeometry.h"
#include "mainwindowtestsupport.h"

namespace orvinet::test {

namespace {

void writeHeif(const QString& path, int width, int height, int orientation)
{
    HeifSettings settings;
    settings.width = width;
    settings.height = height;
    settings.orientation = orientation;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(heifFile(settings));
}

TEST_F(MainWindowTest, HeifPicturesAreListedAndPreviewedUpright)
{
    writePicture(pictures, QStringLiteral("b.jpg"));
    // Stored landscape, turned a quarter clockwise by the container: a portrait picture.
    writeHeif(pictures + QStringLiteral("/a.HEIC"), 320, 240, 6);
    writeHeif(pictures + QStringLiteral("/c.hif"), 320, 240, 1);
    startProgramIn(pictures);
    formMain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(formMain));
    QListWidget* list = sourceFiles();
    ASSERT_EQ(entries(list), (QStringList { "a.HEIC", "b.jpg", "c.hif" }));
    EXPECT_TRUE(ui().menuOptionHeifPictures->isChecked());
    // The thumbnail folder's list (here the same folder) shows what thumbnails are: JPEG files.
    EXPECT_EQ(entries(thumbnailFiles()), (QStringList { "b.jpg" }));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    const QImage shown = ui().imageViewArea->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(shown.size(), QSize(90, 120));
    // Pixel for pixel the upright picture as libheif decodes it, sampled at the centres and
    // turned into sRGB (the file has no profile: its colours as decoded).
    const DecodedHeif upright = decodeHeif(pictures + QStringLiteral("/a.HEIC"), HeifImage::Primary);
    ASSERT_EQ(QSize(upright.width, upright.height), QSize(240, 320));
    for (int y = 0; y < shown.height(); ++y) {
        const int sy = nearestSourceIndex(y, upright.height, shown.height());
        for (int x = 0; x < shown.width(); ++x) {
            const int sx = nearestSourceIndex(x, upright.width, shown.width());
            const std::uint8_t* p = upright.pixels.data() + (std::size_t(sy) * upright.width + sx) * 3;
            ASSERT_EQ(shown.pixel(x, y), qRgb(p[0], p[1], p[2])) << x << "," << y;
        }
    }
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());

    // Off, the folder is listed as a JPEG folder, and the stored value says so.
    ui().menuOptionHeifPictures->trigger();
    EXPECT_EQ(entries(list), (QStringList { "b.jpg" }));
    EXPECT_EQ(formMain->options().text("HeifPictures"), QStringLiteral("0"));
    ui().menuOptionHeifPictures->trigger();
    EXPECT_EQ(entries(list), (QStringList { "a.HEIC", "b.jpg", "c.hif" }));
}

} // namespace

} // namespace orvinet::test
