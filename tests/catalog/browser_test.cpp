// A catalog as a real browser reads it: headless Chromium opens the pages, and a probe in the
// user's footer reports what the browser decoded and where every link and picture led.

#include <cstdio>
#include <cstddef>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "catalog/classichtmlcatalog.h"
#include "catalogtestsupport.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "base/paths.h"
#include "settings/optionssource.h"
#include "base/paths.h"

namespace orvinet::test {
namespace {

// The test is skipped when nothing exists at this path.
const QString kChromium = QStringLiteral("/usr/bin/chromium");

// Runs once the page has loaded, so the pictures have had their chance to load too. It writes
// its findings in base64 so that the DOM dump carries them unaltered.
const QString kProbe = QStringLiteral(R"(<DIV ID="probe"></DIV>
<SCRIPT>
window.addEventListener("load", function () {
  var found = {
    charset: document.characterSet,
    title: document.title,
    links: Array.from(document.querySelectorAll("a[href]"), function (a) { return { href: a.href, text: a.textContent }; }),
    images: Array.from(document.images, function (i) { return { src: i.src, width: i.naturalWidth }; })
  };
  document.getElementById("probe").textContent = btoa(unescape(encodeURIComponent(JSON.stringify(found))));
});
</SCRIPT>)");

// Writes a plain grey JPEG of the given size, compressed in memory first. A failed assertion in
// here leaves just this helper, and the calling test goes on.
void writeJpeg(const QString& path, int width, int height)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr jerr {};
    // Must be in place before jpeg_create_compress, which already reports its errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer itself and sets the pointer and size for good when
    // compression finishes, so both are read after jpeg_finish_compress and the memory is released
    // with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    // The input format has to be known before jpeg_set_defaults, which chooses the file's colour
    // space from it.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One row serves for the whole picture: three bytes a pixel, all 128, so 192 bytes for a width
    // of 64.
    std::vector<JSAMPLE> row(std::size_t(width) * 3, 128);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(buffer), qint64(size));
    std::free(buffer);
}

// What the browser made of the page at path.
QJsonObject browse(const QString& path)
{
    // A new profile for each launch keeps cache and settings of one page from reaching the next.
    // It is declared before the process so that it is destroyed after it.
    QTemporaryDir profile;
    QProcess chromium;
    // The DOM is dumped as it stands after the scripts ran, with the probe's findings in it. Full
    // encoding matters for page names such as "桜 #1.html", whose "#" would otherwise begin a
    // fragment.
    chromium.start(kChromium,
        { "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile.path(), "--dump-dom",
            QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) });
    // The limit is two minutes. These expectations record a failure without returning, so a
    // browser that fails yields an empty object and the caller's checks fail in turn.
    EXPECT_TRUE(chromium.waitForFinished(120000)) << "chromium did not finish";
    EXPECT_EQ(chromium.exitCode(), 0) << chromium.readAllStandardError().toStdString();
    const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
    // The browser writes tag and attribute names in lower case, whatever the footer used. The "+"
    // demands some content, so a probe that never ran does not match.
    static const QRegularExpression probe(QStringLiteral(R"(<div id="probe">([A-Za-z0-9+/=]+)</div>)"));
    const QRegularExpressionMatch match = probe.match(dom);
    EXPECT_TRUE(match.hasMatch()) << "no findings in the page:\n" << dom.toStdString();
    // Reverses the probe's steps: base64 to UTF-8 bytes to JSON. The probe made those bytes first
    // because btoa refuses characters above 255.
    return QJsonDocument::fromJson(QByteArray::fromBase64(match.captured(1).toLatin1())).object();
}

// Every link and picture of the page leads to a file that exists; every picture was shown.
void expectEverythingResolves(const QJsonObject& found)
{
    for (const QJsonValue& link : found["links"].toArray()) {
        // The probe read the href property, not the attribute, so this is the absolute address the
        // browser resolved.
        const QUrl url(link["href"].toString());
        // An unescaped "#" in "桜 #1.jpg" would cut the path after "桜 " and show up here as a
        // fragment.
        EXPECT_FALSE(url.hasFragment() || url.hasQuery()) << url.toString().toStdString();
        EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << "link to " << url.toString().toStdString();
    }
    for (const QJsonValue& image : found["images"].toArray()) {
        const QUrl url(image["src"].toString());
        EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << "picture " << url.toString().toStdString();
        // A browser gives a natural width of 0 to a picture it could not load or decode.
        EXPECT_GT(image["width"].toInt(), 0) << "picture not shown: " << url.toString().toStdString();
    }
}

// The texts keep document order, so comparing the list also checks where the navigation links
// stand.
QStringList linkTexts(const QJsonObject& found)
{
    QStringList texts;
    for (const QJsonValue& link : found["links"].toArray())
        texts.append(link["text"].toString());
    return texts;
}

// Builds a catalog of five awkwardly named pictures, two to a page, then opens its three index
// pages and each picture's own page in the browser.
TEST(CatalogInABrowser, ShowsTheTextsThatWentInAndEveryLinkReachesItsFile)
{
    if (!QFileInfo::exists(kChromium))
        GTEST_SKIP() << kChromium.toStdString() << " is not installed";
    int argc = 1;
    char name[] = "catalog_browser_test";
    char* argv[] = { name, nullptr };
    // QProcess needs an application object for its events. The application keeps references to
    // argc and argv, which therefore have to outlive it.
    QCoreApplication application(argc, argv);

    SandBoxDir sandbox;
    const QString folder = sandbox.makeDir(QStringLiteral("旅行 2001"));
    const QString nails = sandbox.makeDir(QStringLiteral("旅行 2001/nails"));
    // The wave dash is what input methods here produce for "〜"; CP932 would turn it into a
    // different character.
    const QString title = QStringLiteral("日本の写真〜カタログ");
    // Names this system allows and a Windows folder does not: a backslash and a tab.
    const QStringList fileNames = { QStringLiteral("café.jpg"), QStringLiteral("桜 #1.jpg"),
        QStringLiteral("a&b \"c\".jpg"), QStringLiteral("back\\slash.jpg"), QStringLiteral("tab\there.jpg") };

    MapOptionsSource options;
    options.set("Title", title);
    options.set("DirName", QStringLiteral("1"));
    options.set("Footer", kProbe);
    // The template is the user's page: it declares its character set as the catalog's pages
    // do, or the browser would have to guess it.
    options.set("ImgHTML",
        QStringLiteral("<HTML><HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=x-sjis\">\r\n"
                       "</HEAD><BODY>\r\n<!--**** IMAGE Insert ****-->\r\n(picture)\r\n")
            + kProbe + QStringLiteral("\r\n</BODY></HTML>"));
    ClassicHtmlCatalog catalog(options, CatalogEnvironment::system());

    // Two columns by one row hold two pictures, so five make (5 + 2 - 1) / 2 = 3 pages.
    ConversionRun run = makeRun(folder, true, 2, 1, 5);
    // Replaces the fixed name "trip" from makeRun, since the titles checked below end in the real
    // folder's name.
    run.sourceFolderName = sourceFolderNameOf(folder);
    // Set before the run is driven, because driveRun writes picture pages only with this on.
    run.picturePagesOn = true;
    std::vector<PictureValues> pictures;
    for (const QString& fileName : fileNames) {
        PictureValues picture;
        picture.fileName = fileName;
        picture.picturePath = joinPath(folder, fileName);
        picture.sourceWidth = 64;
        picture.sourceHeight = 48;
        picture.thumbWidth = 32;
        picture.thumbHeight = 24;
        picture.thumbName = u'_' + fileName;
        // Drops the four characters of ".jpg", so "café.jpg" gets the page "café.html".
        picture.pageName = fileName.chopped(4) + QStringLiteral(".html");
        // Real files at both places are needed: the links must reach them and the browser must
        // decode them.
        writeJpeg(picture.picturePath, 64, 48);
        writeJpeg(joinPath(nails, picture.thumbName), 32, 24);
        pictures.push_back(picture);
    }
    // driveRun counts pictures from 1, the vector from 0.
    driveRun(catalog, run, [&](qint32 n) { return pictures[n - 1]; });

    const QJsonObject first = browse(joinPath(folder, QStringLiteral("index.html")));
    // Browsers report the label x-sjis under the name Shift_JIS.
    EXPECT_EQ(first["charset"].toString(), QStringLiteral("Shift_JIS"));
    EXPECT_EQ(first["title"].toString(), title + QStringLiteral(" 旅行 2001"));
    // The first page has a link forward but none back. "é" has no Shift_JIS code, so "café.jpg"
    // comes back intact only if the page carries that letter in another form, such as a character
    // reference.
    EXPECT_EQ(linkTexts(first), QStringList({ QStringLiteral("Next"), fileNames[0], fileNames[1] }));
    // Two pictures against three links: the navigation link is text alone.
    EXPECT_EQ(first["images"].toArray().size(), 2);
    expectEverythingResolves(first);

    const QJsonObject second = browse(joinPath(folder, QStringLiteral("index2.html")));
    EXPECT_EQ(second["title"].toString(), title + QStringLiteral(" 旅行 2001"));
    EXPECT_EQ(linkTexts(second),
        QStringList({ QStringLiteral("Previous"), QStringLiteral("Next"), fileNames[2], fileNames[3] }));
    EXPECT_EQ(second["images"].toArray().size(), 2);
    expectEverythingResolves(second);

    const QJsonObject third = browse(joinPath(folder, QStringLiteral("index3.html")));
    // The fifth picture stands alone on the last page, which has no link forward.
    EXPECT_EQ(linkTexts(third), QStringList({ QStringLiteral("Previous"), fileNames[4] }));
    EXPECT_EQ(third["images"].toArray().size(), 1);
    expectEverythingResolves(third);

    for (const PictureValues& picture : pictures) {
        const QJsonObject page = browse(joinPath(folder, picture.pageName));
        EXPECT_EQ(page["charset"].toString(), QStringLiteral("Shift_JIS"));
        // The template holds no picture of its own, so the one found here was put in by the
        // catalog.
        ASSERT_EQ(page["images"].toArray().size(), 1) << picture.pageName.toStdString();
        expectEverythingResolves(page);
    }
}

} // namespace
} // namespace orvinet::test
