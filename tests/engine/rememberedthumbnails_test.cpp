#include <QFile>

#include <gtest/gtest.h>

#include "imaging/picturerendering.h"
#include "engine/rememberedthumbnails.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "sandboxdir.h"

using namespace orvinet;

namespace {

// Past its memory budget the store keeps thumbnails in a temporary file; what comes back, from
// memory or from the file, is the rendering that was kept, with its raster drawn again from the
// very bytes the thumbnail file gets.
TEST(RememberedThumbnails, GiveBackWhatWasKeptFromMemoryAndFromTheSpillFile)
{
    test::SandBoxDir dir;
    RenderOptions options;
    options.box = QSize(160, 120);
    std::vector<std::pair<QString, RenderedPicture>> rendered;
    for (int i = 0; i < 6; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        dir.writeFile(QStringLiteral("p%1.jpg").arg(i), test::encodeJpeg(test::texturedPixels(300 + 20 * i, 200)));
        rendered.emplace_back(path, renderPicture(path, options));
        ASSERT_TRUE(rendered.back().second.rendered());
    }
    // Room for about two thumbnails in memory.
    RememberedThumbnails kept(rendered[0].second.thumbnailJpeg.size() * 5 / 2);
    for (const auto& [path, picture] : rendered)
        kept.keep(path, picture);
    EXPECT_EQ(kept.count(), 6);
    EXPECT_LE(kept.bytesInMemory(), rendered[0].second.thumbnailJpeg.size() * 5 / 2);

    for (auto it = rendered.rbegin(); it != rendered.rend(); ++it) {
        const auto& [path, picture] = *it;
        SCOPED_TRACE(path.toStdString());
        const std::optional<RenderedPicture> back = kept.take(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->thumbnailJpeg, picture.thumbnailJpeg);
        EXPECT_EQ(back->pictureWidth, picture.pictureWidth);
        EXPECT_EQ(back->thumbnail.width, picture.thumbnail.width);
        EXPECT_EQ(back->thumbnail.height, picture.thumbnail.height);
        EXPECT_EQ(back->thumbnail.rgb.size(), picture.thumbnail.rgb.size());
        EXPECT_TRUE(back->isCurrent(path, options, RenderedPicture::Since::BeforeRead));
        EXPECT_FALSE(kept.take(path).has_value()) << "taken once";
    }
    EXPECT_EQ(kept.count(), 0);
    EXPECT_EQ(kept.bytesInMemory(), 0);
}

// The thumbnail at twice the box comes back with its thumbnail, from memory and from the file.
TEST(RememberedThumbnails, GiveBackTheThumbnailAtTwiceTheBoxToo)
{
    test::SandBoxDir dir;
    RenderOptions options;
    options.box = QSize(160, 120);
    options.doubleThumbnail = true;
    std::vector<std::pair<QString, RenderedPicture>> rendered;
    for (int i = 0; i < 4; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        dir.writeFile(QStringLiteral("p%1.jpg").arg(i), test::encodeJpeg(test::texturedPixels(640 + 20 * i, 480)));
        rendered.emplace_back(path, renderPicture(path, options));
        ASSERT_FALSE(rendered.back().second.doubleThumbnailJpeg.isEmpty());
    }
    const RenderedPicture& first = rendered[0].second;
    // Room for one picture's pair in memory; the others go to the file.
    RememberedThumbnails kept(first.thumbnailJpeg.size() + first.doubleThumbnailJpeg.size() * 3 / 2);
    for (const auto& [path, picture] : rendered)
        kept.keep(path, picture);
    for (const auto& [path, picture] : rendered) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<RenderedPicture> back = kept.take(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->thumbnailJpeg, picture.thumbnailJpeg);
        EXPECT_EQ(back->doubleThumbnailJpeg, picture.doubleThumbnailJpeg);
        EXPECT_EQ(back->doubleThumbnail.width, picture.doubleThumbnail.width);
        EXPECT_EQ(back->doubleThumbnail.height, picture.doubleThumbnail.height);
        EXPECT_EQ(back->doubleThumbnail.rgb.size(), picture.doubleThumbnail.rgb.size());
        EXPECT_TRUE(back->isCurrent(path, options, RenderedPicture::Since::BeforeRead));
    }
    EXPECT_EQ(kept.bytesInMemory(), 0);
}

// The screen-size copy comes back with both thumbnails, its encoding untouched, from memory and
// from the file; the three encodings of one picture are told apart in the file.
TEST(RememberedThumbnails, GiveBackTheScreenSizeCopyToo)
{
    test::SandBoxDir dir;
    RenderOptions options;
    options.box = QSize(160, 120);
    options.doubleThumbnail = true;
    options.displaySize = 400;
    std::vector<std::pair<QString, RenderedPicture>> rendered;
    for (int i = 0; i < 4; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        dir.writeFile(QStringLiteral("p%1.jpg").arg(i), test::encodeJpeg(test::texturedPixels(640 + 20 * i, 480)));
        rendered.emplace_back(path, renderPicture(path, options));
        ASSERT_FALSE(rendered.back().second.screenCopyJpeg.isEmpty());
    }
    const RenderedPicture& first = rendered[0].second;
    // Room for one picture's files in memory; the others go to the file.
    RememberedThumbnails kept(
        first.thumbnailJpeg.size() + first.doubleThumbnailJpeg.size() + first.screenCopyJpeg.size() * 3 / 2);
    for (const auto& [path, picture] : rendered)
        kept.keep(path, picture);
    for (const auto& [path, picture] : rendered) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<RenderedPicture> back = kept.take(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->thumbnailJpeg, picture.thumbnailJpeg);
        EXPECT_EQ(back->doubleThumbnailJpeg, picture.doubleThumbnailJpeg);
        EXPECT_EQ(back->screenCopyJpeg, picture.screenCopyJpeg);
        EXPECT_EQ(back->screenCopySize, picture.screenCopySize);
        EXPECT_TRUE(back->isCurrent(path, options, RenderedPicture::Since::BeforeRead));
    }
    EXPECT_EQ(kept.bytesInMemory(), 0);
}

} // namespace
