// Runs over a folder that has its catalog already: a run of the changed pictures over a folder
// where nothing changed leaves every file as it was, one after a picture changed writes what
// shows that picture and nothing else, and a stopped run removes nothing.

#include <memory>
#include <stop_token>
#include <tuple>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include "catalog/htmlcatalog.h"
#include "catalogtestsupport.h"
#include "engine/catalogrecord.h"
#include "engine/conversion.h"
#include "engine/jpegfilelisting.h"
#include "engine/thumbnailrecord.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "recordingmessagesink.h"
#include "recordingrunobserver.h"
#include "sandboxdir.h"
#include "settings/optionssource.h"

namespace orvinet::test {
namespace {

// What tells a file left alone from one written again: its bytes, its time to the nanosecond and
// its inode (a file written again is a new file renamed into place).
struct FileState
{
    QByteArray bytes;
    qint64 modifiedNs = 0;
    quint64 inode = 0;

    friend bool operator==(const FileState&, const FileState&) = default;
};

struct stat statusOf(const QString& path)
{
    struct stat status
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

qint64 modifiedNsOf(const struct stat& status)
{
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// Every file of the folder, hidden ones (the records) included.
QMap<QString, FileState> stateOf(const QString& folder)
{
    QMap<QString, FileState> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QString path = folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const struct stat status = statusOf(path);
        files.insert(name, { file.readAll(), modifiedNsOf(status), quint64(status.st_ino) });
    }
    return files;
}

QStringList changedNames(const QMap<QString, FileState>& before, const QMap<QString, FileState>& after)
{
    QSet<QString> names(before.keyBegin(), before.keyEnd());
    names.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
    QStringList changed;
    for (const QString& name : names) {
        if (before.value(name) != after.value(name) || before.contains(name) != after.contains(name))
            changed.append(name);
    }
    changed.sort();
    return changed;
}

// A clock at another day, in a date format of another length: the pages' "Last Update" text
// changes length too, which a kept page must survive.
CatalogEnvironment laterEnvironment()
{
    CatalogEnvironment environment = fixedEnvironment();
    environment.now = [] { return QDateTime(QDate(2027, 1, 2), QTime(9, 41)); };
    environment.shortDateFormat = QStringLiteral("d MMMM yyyy");
    return environment;
}

const QStringList kPictures = { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
    QStringLiteral("d.jpg"), QStringLiteral("e.jpg") };

// Five pictures, two a page (three pages), thumbnails beside them, with or without picture pages.
class Reruns : public ::testing::TestWithParam<std::tuple<PageStyle, bool>>
{
protected:
    void SetUp() override
    {
        photos = dir.makeDir(QStringLiteral("photos"));
        for (qsizetype i = 0; i < kPictures.size(); ++i)
            dir.writeFile(QStringLiteral("photos/") + kPictures[i], encodeJpeg(texturedPixels(64 + int(i), 48)));
        options.set("PageStyle", style() == PageStyle::Modern ? QStringLiteral("1") : QStringLiteral("0"));
        options.set("CreateImgHTML", std::get<1>(GetParam()) ? QStringLiteral("1") : QStringLiteral("0"));
        options.set("SingleMultiPage", QStringLiteral("1"));
        options.set("Column", QStringLiteral("2"));
        options.set("Row", QStringLiteral("1"));
        options.set("IgnoreX", QStringLiteral("0"));
        options.set("IgnoreY", QStringLiteral("0"));
        options.set("DateAndTime", QStringLiteral("1"));
    }

    PageStyle style() const { return std::get<0>(GetParam()); }

    RunEnd run(const CatalogEnvironment& environment, bool onlyChanged, std::stop_token stop = {})
    {
        options.set("OnlyChanged", onlyChanged ? QStringLiteral("1") : QStringLiteral("0"));
        RecordingRunObserver observer;
        observer.sourceFolder = photos;
        observer.thumbnailFolder = photos;
        observer.entries = listJpegFiles(photos);
        observer.selectAll();
        observer.onEvents = onEvents;
        RecordingMessageSink sink;
        const std::unique_ptr<CatalogWriter> catalog = makeHtmlCatalog(style(), options, environment);
        Conversion conversion(observer, sink, options, catalog.get());
        const RunEnd end = conversion.run(observer.request(), stop);
        log = observer.log;
        return end;
    }

    QByteArray page(const QString& name) const { return dir.readFile(QStringLiteral("photos/") + name); }

    SandBoxDir dir;
    QString photos;
    MapOptionsSource options;
    std::function<void(int)> onEvents;
    QStringList log;
};

TEST_P(Reruns, AnUnchangedRunOfTheChangedPicturesTouchesNoFile)
{
    ASSERT_EQ(run(fixedEnvironment(), false), RunEnd::Normal);
    const QMap<QString, FileState> before = stateOf(photos);
    ASSERT_TRUE(before.contains(CatalogRecord::fileName()));
    ASSERT_TRUE(before.contains(ThumbnailRecord::fileName()));
    const qint64 folderModified = modifiedNsOf(statusOf(photos));

    ASSERT_EQ(run(laterEnvironment(), true), RunEnd::Normal) << log.join(u'\n').toStdString();

    EXPECT_EQ(changedNames(before, stateOf(photos)), QStringList());
    // Not even a temporary file came and went.
    EXPECT_EQ(modifiedNsOf(statusOf(photos)), folderModified);
    EXPECT_FALSE(QFileInfo::exists(photos + u'/' + ThumbnailRecord::journalName()));
    // The pages still tell when they last changed.
    EXPECT_TRUE(page(QStringLiteral("index.html")).contains("Last Update: 2001/05/12 (PM 03:07)"));
    EXPECT_TRUE(log.contains(QStringLiteral("Number of Current Thumbnails : 5"))) << log.join(u'\n').toStdString();
}

TEST_P(Reruns, WithoutOnlyChangedEveryPageIsWrittenAnew)
{
    ASSERT_EQ(run(fixedEnvironment(), false), RunEnd::Normal);
    const QMap<QString, FileState> before = stateOf(photos);

    ASSERT_EQ(run(laterEnvironment(), false), RunEnd::Normal);

    const QMap<QString, FileState> after = stateOf(photos);
    for (const QString& name : { QStringLiteral("index.html"), QStringLiteral("index2.html") })
        EXPECT_NE(before.value(name).inode, after.value(name).inode) << name.toStdString();
    EXPECT_TRUE(page(QStringLiteral("index.html")).contains("Last Update: 2 January 2027 (AM 09:41)"));
}

TEST_P(Reruns, AfterOnePictureChangedOnlyWhatShowsItIsWritten)
{
    ASSERT_EQ(run(fixedEnvironment(), false), RunEnd::Normal);
    // c.jpg, the first picture of the second page, is now a picture of another size.
    dir.writeFile(QStringLiteral("photos/c.jpg"), encodeJpeg(texturedPixels(80, 60)));
    const QMap<QString, FileState> before = stateOf(photos);

    ASSERT_EQ(run(laterEnvironment(), true), RunEnd::Normal) << log.join(u'\n').toStdString();

    QStringList expected { QStringLiteral("index2.html"), CatalogRecord::fileName(), ThumbnailRecord::fileName() };
    const ThumbnailRecord record = ThumbnailRecord::read(photos);
    for (const RecordedThumbnail& t : record.thumbnails()) {
        if (t.origin.pictureName == u"c.jpg")
            expected.append(t.origin.thumbnailName);
    }
    if (std::get<1>(GetParam()))
        expected.append(QStringLiteral("c.html"));
    expected.sort();
    EXPECT_EQ(changedNames(before, stateOf(photos)), expected);
    EXPECT_TRUE(page(QStringLiteral("index2.html")).contains("Last Update: 2 January 2027 (AM 09:41)"));
    EXPECT_TRUE(page(QStringLiteral("index.html")).contains("Last Update: 2001/05/12 (PM 03:07)"));
}

// Stopped at its first picture over a folder whose last two pictures are gone: nothing is
// removed, neither the gone pictures' files nor the pages after the one it wrote.
TEST_P(Reruns, AStoppedRunRemovesNothing)
{
    ASSERT_EQ(run(fixedEnvironment(), false), RunEnd::Normal);
    const QMap<QString, FileState> first = stateOf(photos);
    ASSERT_TRUE(QFile::remove(photos + QStringLiteral("/e.jpg")));
    ASSERT_TRUE(QFile::remove(photos + QStringLiteral("/d.jpg")));
    std::stop_source stop;
    onEvents = [&](int) { stop.request_stop(); };
    ASSERT_EQ(run(laterEnvironment(), true, stop.get_token()), RunEnd::Stopped);

    for (const QString& name : first.keys()) {
        if (name != u"d.jpg" && name != u"e.jpg") {
            EXPECT_TRUE(QFileInfo::exists(photos + u'/' + name)) << name.toStdString();
        }
    }
    const QByteArray index = page(QStringLiteral("index.html"));
    EXPECT_TRUE(index.toLower().endsWith("</html>\r\n"));
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral(" is removed"))) << log.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(StylesAndPicturePages, Reruns,
    ::testing::Combine(::testing::Values(PageStyle::Classic, PageStyle::Modern), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<PageStyle, bool>>& info) {
        return std::string(std::get<0>(info.param) == PageStyle::Modern ? "modern" : "classic")
            + (std::get<1>(info.param) ? "_with_picture_pages" : "_without_picture_pages");
    });

} // namespace
} // namespace orvinet::test
