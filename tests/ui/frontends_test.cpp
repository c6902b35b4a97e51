// The window and the batch command are two front ends of one run: given the same folder and the
// same options they must write the same files, byte for byte.

#include <map>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "cli/batchcommand.h"
#include "heiffixtures.h"
#include "iccprofiles.h"
#include "mainwindowtestsupport.h"
#include "metadatafixtures.h"
#include "ui/updown.h"

namespace orvinet::test {
namespace {

// Every file below the folder, by its path inside it, with its bytes.
std::map<QString, QByteArray> filesBelow(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

// Whether the thumbnail records take part: they hold the pictures' times, which differ between
// two copies of a folder unless the test sets them.
enum class Records { Compared, Skipped };

// The window's files and the batch command's are the same files, byte for byte.
void expectSameFiles(const std::map<QString, QByteArray>& windowFiles, const std::map<QString, QByteArray>& batchFiles,
    Records records = Records::Compared)
{
    ASSERT_EQ(windowFiles.size(), batchFiles.size());
    for (const auto& [name, bytes] : windowFiles) {
        ASSERT_TRUE(batchFiles.contains(name)) << name.toStdString();
        if (records == Records::Skipped && name.endsWith(QStringLiteral(".orvinet-thumbnails")))
            continue;
        EXPECT_TRUE(bytes == batchFiles.at(name)) << name.toStdString();
    }
}

// A comparison of the window with the batch command over a catalog: the window over `folder` with
// the catalog on in one page style, pictures below 64 x 48 left out and no clock on the pages (it
// would differ between the runs). The dialog's controls, for what a test sets besides.
class CatalogFrontEndTest : public MainWindowTest
{
protected:
    const TformHTML::Controls& startCatalogWindow(const QString& folder, bool modern)
    {
        startProgramIn(folder);
        values().IgnoreX = 64;
        values().IgnoreY = 48;
        ui().checkboxHTML->setChecked(true);
        const TformHTML::Controls& html = formHTML->controls();
        html.checkboxDateTime->setChecked(false);
        html.radiogroupPageStyleItems->button(modern ? 1 : 0)->click();
        return html;
    }
};

struct FrontEndCase
{
    const char* name;
    bool catalogOn;
    bool multiPage;
    bool modern = false; // the modern page style, with a thumbnail at twice the box beside each
    // Smooth thumbnails and screen-size copies of 200 pixels, set in the window's menu and dialog.
    bool smoothCopies = false;
    // A phone's HEIF picture beside them, whose picture page shows a copy in either style.
    bool heif = false;
};

class FrontEnds : public MainWindowTest, public ::testing::WithParamInterface<FrontEndCase>
{
protected:
    // The same pictures in a folder of the same name, so that a catalog naming its folder reads
    // the same too: a wide and a tall one, one below the minimum size, one that is no picture.
    QString makeSourceFolder(const QString& parent)
    {
        const QString folder = makeFolder(parent + QStringLiteral("/trip"));
        makeFolder(parent + QStringLiteral("/trip/nails"));
        writePicture(folder, QStringLiteral("a.jpg"), 320, 240);
        writePicture(folder, QStringLiteral("b.JPG"), 200, 300);
        writePicture(folder, QStringLiteral("c.jpeg"), 640, 90);
        writePicture(folder, QStringLiteral("d.jpg"), 500, 400);
        writePicture(folder, QStringLiteral("small.jpg"), 60, 40);
        sandbox().writeFile(parent + QStringLiteral("/trip/broken.jpg"), "not a picture");
        writePicture(folder, QStringLiteral("e.jpg"), 90, 640);
        if (GetParam().heif) {
            HeifSettings phone;
            phone.width = 400;
            phone.height = 300;
            phone.orientation = 6;
            phone.thumbnailBox = 240;
            sandbox().writeFile(parent + QStringLiteral("/trip/IMG_0001.HEIC"), heifFile(phone));
        }
        return folder;
    }
};

TEST_P(FrontEnds, TheWindowAndTheBatchCommandWriteTheSameFiles)
{
    const QString byWindow = makeSourceFolder(QStringLiteral("window"));
    const QString byBatch = makeSourceFolder(QStringLiteral("batch"));

    // The window: options set on its controls, a run from the create button.
    startProgramIn(byWindow);
    values().IgnoreX = 64;
    values().IgnoreY = 48;
    ui().editSizeX->setText(QStringLiteral("100"));
    ui().editPreamble->setText(QStringLiteral("t_"));
    ui().checkboxHTML->setChecked(GetParam().catalogOn);
    const TformHTML::Controls& html = formHTML->controls();
    html.checkboxDateTime->setChecked(false); // the clock would differ between the two runs
    html.checkboxDirName->setChecked(true);
    html.checkboxImgHTML->setChecked(true);
    html.editTitle->setText(QStringLiteral("旅行"));
    formHTML->setPageModeIndex(GetParam().multiPage ? 1 : 0);
    html.radiogroupPageStyleItems->button(GetParam().modern ? 1 : 0)->click();
    html.updownColumn->setPositionAndText(2);
    html.updownRow->setPositionAndText(2);
    if (GetParam().smoothCopies) {
        ui().menuOptionSmoothThumbnails->setChecked(true);
        html.spineditDisplaySize->setValue(200);
    }
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    sourceFiles()->selectAll();
    ui().bitbtnSave->click();
    ASSERT_TRUE(sink.errorReports.empty());
    // The options go to the store at shutdown, where the batch command takes them from.
    stopProgram();

    QStringList arguments { QStringLiteral("--quiet"), QStringLiteral("--thumbnail-folder"),
        byBatch + QStringLiteral("/nails") };
    if (!GetParam().catalogOn)
        arguments.append(QStringLiteral("--no-html"));
    arguments.append(byBatch);
    EXPECT_EQ(runBatchCommand(arguments), BatchExit::PicturesFailed) << "broken.jpg is not converted";

    const auto windowFiles = filesBelow(byWindow);
    const auto batchFiles = filesBelow(byBatch);
    EXPECT_TRUE(windowFiles.contains(QStringLiteral("nails/t_a.jpg")));
    EXPECT_FALSE(windowFiles.contains(QStringLiteral("nails/t_small.jpg")));
    EXPECT_EQ(windowFiles.contains(QStringLiteral("index.html")), GetParam().catalogOn);
    EXPECT_EQ(windowFiles.contains(QStringLiteral("index2.html")), GetParam().catalogOn && GetParam().multiPage);
    EXPECT_EQ(windowFiles.contains(QStringLiteral("nails/t_a@2x.jpg")), GetParam().modern);
    EXPECT_EQ(windowFiles.contains(QStringLiteral("nails/t_a@screen.jpg")), GetParam().modern);
    EXPECT_EQ(windowFiles.contains(QStringLiteral("nails/t_IMG_0001@screen.jpg")), GetParam().heif);
    ASSERT_NO_FATAL_FAILURE(expectSameFiles(windowFiles, batchFiles));
}

INSTANTIATE_TEST_SUITE_P(Runs, FrontEnds,
    ::testing::Values(FrontEndCase { "SinglePageCatalog", true, false },
        FrontEndCase { "MultiPageCatalog", true, true }, FrontEndCase { "NoCatalog", false, false },
        // The page style is an option of the HTML dialog: the window's run reads it there too.
        FrontEndCase { "ModernCatalog", true, true, true },
        FrontEndCase { "ModernSmoothCopies", true, false, true, true },
        FrontEndCase { "ClassicWithHeif", true, false, false, false, true },
        FrontEndCase { "ModernWithHeif", true, false, true, true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// サブフォルダも含める in the window and --recursive in the batch command convert the same tree
// into the same files: every folder's thumbnails in its own nails, the album pages joining them.
class TreeFrontEnds : public CatalogFrontEndTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TreeFrontEnds, TheWindowAndTheBatchCommandWriteTheSameTree)
{
    const auto makeTree = [&](const QString& parent) {
        const QString folder = makeFolder(parent + QStringLiteral("/trip"));
        makeFolder(parent + QStringLiteral("/trip/nails"));
        writePicture(folder, QStringLiteral("a.jpg"), 320, 240);
        writePicture(makeFolder(parent + QStringLiteral("/trip/day 1")), QStringLiteral("b.jpg"), 200, 300);
        // A folder of folders, which gets a page of its own.
        writePicture(makeFolder(parent + QStringLiteral("/trip/day2/海 <&>")), QStringLiteral("c.jpg"), 300, 200);
        writePicture(makeFolder(parent + QStringLiteral("/trip/.hidden")), QStringLiteral("d.jpg"), 300, 200);
        return folder;
    };
    const QString byWindow = makeTree(QStringLiteral("window"));
    const QString byBatch = makeTree(QStringLiteral("batch"));

    const TformHTML::Controls& html = startCatalogWindow(byWindow, GetParam());
    html.checkboxDirName->setChecked(true);
    ui().menuOptionRecursive->setChecked(true);
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    // The selection is the shown folder's; the tree takes every picture of every folder.
    sourceFiles()->clearSelection();
    ui().bitbtnSave->click();
    ASSERT_TRUE(sink.errorReports.empty());
    const QStringList log = formLogViewer->logLines();
    EXPECT_TRUE(log.contains(QStringLiteral("Folders : 3"))) << log.join(u'\n').toStdString();
    stopProgram();

    EXPECT_EQ(runBatchCommand({ QStringLiteral("--quiet"), QStringLiteral("--recursive"),
                  QStringLiteral("--thumbnail-folder"), byBatch + QStringLiteral("/nails"), byBatch }),
        BatchExit::Done);

    const auto windowFiles = filesBelow(byWindow);
    const auto batchFiles = filesBelow(byBatch);
    for (const char* name : { "index.html", "nails/_a.jpg", "day 1/index.html", "day 1/nails/_b.jpg",
             "day2/index.html", "day2/海 <&>/nails/_c.jpg" })
        EXPECT_TRUE(windowFiles.contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(windowFiles.contains(QStringLiteral(".hidden/index.html")));
    ASSERT_NO_FATAL_FAILURE(expectSameFiles(windowFiles, batchFiles));
}

INSTANTIATE_TEST_SUITE_P(PageStyles, TreeFrontEnds, ::testing::Bool(),
    [](const auto& info) { return info.param ? std::string("Modern") : std::string("Classic"); });

// A run again over the same folder: with 変更された画像だけ変換 (--only-changed) every thumbnail
// the first run wrote is current, in either page style, and the two front ends still write the
// same files; without it every picture is converted again, to the same files.
struct RerunCase
{
    const char* name;
    bool modern;
    bool onlyChanged;
};

class RerunFrontEnds : public CatalogFrontEndTest, public ::testing::WithParamInterface<RerunCase>
{
};

TEST_P(RerunFrontEnds, CountEveryThumbnailCurrentAndWriteTheSameFiles)
{
    const RerunCase& c = GetParam();
    const auto makeFolderWithPictures = [&](const QString& parent) {
        const QString folder = makeFolder(parent + QStringLiteral("/trip"));
        makeFolder(parent + QStringLiteral("/trip/nails"));
        writePicture(folder, QStringLiteral("a.jpg"), 320, 240);
        writePicture(folder, QStringLiteral("b.JPG"), 200, 300);
        writePicture(folder, QStringLiteral("c.jpeg"), 640, 90);
        writePicture(folder, QStringLiteral("small.jpg"), 60, 40);
        return folder;
    };
    const QString byWindow = makeFolderWithPictures(QStringLiteral("window"));
    const QString byBatch = makeFolderWithPictures(QStringLiteral("batch"));

    startCatalogWindow(byWindow, c.modern);
    ui().menuOptionOnlyChanged->setChecked(c.onlyChanged);
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    for (int run = 0; run < 2; ++run) {
        sourceFiles()->selectAll();
        ui().bitbtnSave->click();
        ASSERT_TRUE(sink.errorReports.empty());
    }
    const QStringList log = formLogViewer->logLines();
    EXPECT_EQ(log.contains(QStringLiteral("Number of Current Thumbnails : 3")), c.onlyChanged)
        << log.join(u'\n').toStdString();
    stopProgram();

    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(runBatchCommand({ QStringLiteral("--quiet"), QStringLiteral("--thumbnail-folder"),
                      byBatch + QStringLiteral("/nails"), byBatch }),
            BatchExit::Done);
    }
    const auto windowFiles = filesBelow(byWindow);
    const auto batchFiles = filesBelow(byBatch);
    EXPECT_EQ(windowFiles.contains(QStringLiteral("nails/_a@2x.jpg")), c.modern);
    ASSERT_NO_FATAL_FAILURE(expectSameFiles(windowFiles, batchFiles, Records::Skipped)); // the pictures' times differ
}

INSTANTIATE_TEST_SUITE_P(Reruns, RerunFrontEnds,
    ::testing::Values(RerunCase { "Classic", false, false }, RerunCase { "ClassicOnlyChanged", false, true },
        RerunCase { "Modern", true, false }, RerunCase { "ModernOnlyChanged", true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The colour switch of the Options menu and --set ConvertToSrgb are one setting: on, the pictures
// that embed a profile other than sRGB get other thumbnails than off; the others the same ones.
class ColourFrontEnds : public MainWindowTest, public ::testing::WithParamInterface<bool>
{
protected:
    QString makeSourceFolder(const QString& parent)
    {
        const QString folder = parent + QStringLiteral("/trip");
        makeFolder(folder);
        const QByteArray plain = encodeJpeg(texturedPixels(320, 240));
        const auto write = [&](const char* name, const std::vector<QByteArray>& profile) {
            sandbox().writeFile(folder + u'/' + QLatin1StringView(name), withApp2(plain, profile));
        };
        write("adobe.jpg", iccPayloads(rgbProfile(RgbSpace::AdobeRgb)));
        write("p3.jpg", iccPayloads(rgbProfile(RgbSpace::DisplayP3), 200));
        write("srgb.jpg", iccPayloads(rgbProfile(RgbSpace::Srgb)));
        write("plain.jpg", {});
        return sandbox().filePath(folder);
    }
};

TEST_P(ColourFrontEnds, TheWindowAndTheBatchCommandWriteTheSameFiles)
{
    const bool convert = GetParam();
    const QString byWindow = makeSourceFolder(QStringLiteral("window"));
    const QString byBatch = makeSourceFolder(QStringLiteral("batch"));

    startProgramIn(byWindow);
    values().IgnoreX = 64;
    values().IgnoreY = 48;
    ui().checkboxHTML->setChecked(false);
    EXPECT_TRUE(ui().menuOptionConvertToSrgb->isChecked()) << "on at first";
    if (!convert)
        ui().menuOptionConvertToSrgb->trigger();
    sourceFiles()->selectAll();
    ui().bitbtnSave->click();
    ASSERT_TRUE(sink.errorReports.empty());
    stopProgram();

    // The store now holds the window's choice: the batch command is given the other one and
    // set back to it, so that the value --set gives is the one that counts.
    QFile store(storePath());
    ASSERT_TRUE(store.open(QIODevice::ReadWrite));
    QByteArray stored = store.readAll();
    const QByteArray windows = convert ? "ConvertToSrgb=1" : "ConvertToSrgb=0";
    ASSERT_TRUE(stored.contains(windows)) << stored.toStdString();
    stored.replace(windows, convert ? "ConvertToSrgb=0" : "ConvertToSrgb=1");
    store.resize(0);
    store.write(stored);
    store.close();
    EXPECT_EQ(runBatchCommand({ QStringLiteral("--quiet"), QStringLiteral("--no-html"), QStringLiteral("--set"),
                  convert ? QStringLiteral("ConvertToSrgb=1") : QStringLiteral("ConvertToSrgb=0"), byBatch }),
        BatchExit::Done);

    const auto windowFiles = filesBelow(byWindow);
    const auto batchFiles = filesBelow(byBatch);
    ASSERT_NO_FATAL_FAILURE(expectSameFiles(windowFiles, batchFiles, Records::Skipped)); // the pictures' times differ
    const QByteArray plainThumbnail = windowFiles.at(QStringLiteral("_plain.jpg"));
    EXPECT_EQ(windowFiles.at(QStringLiteral("_srgb.jpg")), plainThumbnail);
    EXPECT_EQ(windowFiles.at(QStringLiteral("_adobe.jpg")) == plainThumbnail, !convert);
    EXPECT_EQ(windowFiles.at(QStringLiteral("_p3.jpg")) == plainThumbnail, !convert);
}

INSTANTIATE_TEST_SUITE_P(ConvertToSrgb, ColourFrontEnds, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

} // namespace
} // namespace orvinet::test

namespace orvinet::test {
namespace {

// Ordered by the date taken, with the captions from the pictures' own data, set in the HTML
// dialog and read from the store by the batch command: the same pages and thumbnails again.
class DetailsFrontEnds : public CatalogFrontEndTest, public ::testing::WithParamInterface<bool>
{
protected:
    QString makeFolderWithDetails(const QString& parent)
    {
        const QString folder = makeFolder(parent + QStringLiteral("/trip"));
        makeFolder(parent + QStringLiteral("/trip/nails"));
        const struct
        {
            const char* name;
            CameraFields fields;
            int year; // of the file's time
        } pictures[] = {
            { "a.jpg", { "Canon", "Canon EOS R5", "港 <夕> & \"舟\"", "2021:05:01 10:00:00" }, 2022 },
            { "b.jpg", { {}, {}, {}, "2020:01:01 09:00:00" }, 2023 },
            { "c.jpg", {}, 2019 },
            { "d.jpg", { "NIKON CORPORATION", "NIKON Z 6", "OLYMPUS DIGITAL CAMERA", "2020:01:01 09:00:00" }, 2018 },
        };
        for (const auto& picture : pictures) {
            const QString path = folder + u'/' + QString::fromLatin1(picture.name);
            QByteArray jpeg = encodeJpeg(texturedPixels(320, 240));
            if (!picture.fields.dateTimeOriginal.isEmpty())
                jpeg = withApp1(jpeg, cameraExif(picture.fields));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(jpeg);
            file.close();
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            EXPECT_TRUE(file.setFileTime(
                QDateTime(QDate(picture.year, 3, 4), QTime(5, 6)), QFileDevice::FileModificationTime));
        }
        return folder;
    }
};

TEST_P(DetailsFrontEnds, TheWindowAndTheBatchCommandWriteTheSameFiles)
{
    const bool modern = GetParam();
    const QString byWindow = makeFolderWithDetails(QStringLiteral("window"));
    const QString byBatch = makeFolderWithDetails(QStringLiteral("batch"));

    const TformHTML::Controls& html = startCatalogWindow(byWindow, modern);
    html.comboboxSortOrder->setCurrentIndex(1);
    for (QCheckBox* box : { html.checkboxDateTaken, html.checkboxCamera, html.checkboxTitle })
        box->setChecked(true);
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    sourceFiles()->selectAll();
    ui().bitbtnSave->click();
    ASSERT_TRUE(sink.errorReports.empty());
    stopProgram();

    EXPECT_EQ(runBatchCommand({ QStringLiteral("--quiet"), QStringLiteral("--thumbnail-folder"),
                  byBatch + QStringLiteral("/nails"), byBatch }),
        BatchExit::Done);
    const auto windowFiles = filesBelow(byWindow);
    const auto batchFiles = filesBelow(byBatch);
    ASSERT_NO_FATAL_FAILURE(expectSameFiles(windowFiles, batchFiles, Records::Skipped)); // the thumbnails' times differ
    // c (no date, its file from 2019), b and d (taken at the same second, by name), a; the
    // captions escaped as names, the camera's placeholder no title.
    const QByteArray page = windowFiles.at(QStringLiteral("index.html"));
    const qsizetype c = page.indexOf("_c.jpg");
    const qsizetype b = page.indexOf("_b.jpg");
    const qsizetype d = page.indexOf("_d.jpg");
    const qsizetype a = page.indexOf("_a.jpg");
    EXPECT_TRUE(c >= 0 && c < b && b < d && d < a) << page.toStdString();
    EXPECT_TRUE(page.contains("Canon EOS R5")) << page.toStdString();
    EXPECT_FALSE(page.contains("OLYMPUS")) << page.toStdString();
    EXPECT_TRUE(page.contains(modern ? QByteArray("港 &lt;夕&gt; &amp; &quot;舟&quot;")
                                     : QByteArray("\x8D\x60 &lt;\x97\x5B&gt; &amp; &quot;\x8F\x4D&quot;")))
        << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Styles, DetailsFrontEnds, ::testing::Bool(),
    [](const auto& info) { return info.param ? std::string("Modern") : std::string("Classic"); });

} // namespace
} // namespace orvinet::test
