// Runs over a folder tree: every folder converted as alone, the album pages that join them, and
// the album pass alone over folders converted one by one.
#include <iconv.h>
#include <sys/stat.h>

#include <set>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "batchcommandfixture.h"
#include "engine/catalogrecord.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

const QString kMarkupFolder = u"夏 <&\"'>"_qs;

QString decodeCp932(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    QByteArray out(bytes.size() * 3 + 16, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    const size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    EXPECT_NE(done, size_t(-1)) << "not CP932";
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

QString unescaped(QString text)
{
    // Numeric references stand for what CP932 cannot hold.
    static const QRegularExpression numeric(uR"(&#(\d+);)"_qs);
    QString out;
    qsizetype at = 0;
    for (const auto& m : numeric.globalMatch(text)) {
        out += text.mid(at, m.capturedStart() - at);
        out += QString::fromUcs4(std::u32string(1, char32_t(m.captured(1).toUInt())).data(), 1);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out.replace(u"&lt;"_qs, u"<"_qs).replace(u"&gt;"_qs, u">"_qs).replace(u"&quot;"_qs, u"\""_qs).replace(
        u"&amp;"_qs, u"&"_qs);
}

// Every link and picture a page names: HREF, SRC and each SRCSET entry, as the browser reads them.
QStringList linksOf(const QString& page)
{
    QStringList links;
    static const QRegularExpression attribute(uR"re(\b(?:href|src|HREF|SRC)="([^"]*)")re"_qs);
    static const QRegularExpression srcset(uR"re(\bsrcset="([^"]*)")re"_qs);
    for (const auto& m : attribute.globalMatch(page))
        links.append(unescaped(m.captured(1)));
    for (const auto& m : srcset.globalMatch(page)) {
        for (const QString& entry : unescaped(m.captured(1)).split(u',', Qt::SkipEmptyParts))
            links.append(entry.trimmed().section(u' ', 0, 0));
    }
    return links;
}

// Walks the pages from `start` as a browser would follow them; every file reached, by its
// absolute path. A link to nothing is a failure.
std::set<QString> crawl(const QString& start)
{
    std::set<QString> reached { start };
    QStringList pending { start };
    while (!pending.isEmpty()) {
        const QString pagePath = pending.takeFirst();
        QFile file(pagePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << pagePath.toStdString();
        const QByteArray bytes = file.readAll();
        const QString page = bytes.startsWith("<!DOCTYPE html>") ? QString::fromUtf8(bytes) : decodeCp932(bytes);
        for (const QString& link : linksOf(page)) {
            if (link.startsWith(u"mailto:"_qs))
                continue;
            const QString target = QDir::cleanPath(
                QFileInfo(pagePath).absolutePath() + u'/' + QUrl::fromPercentEncoding(link.toUtf8()));
            EXPECT_TRUE(QFileInfo(target).isFile()) << pagePath.toStdString() << " links to missing "
                                                    << link.toStdString();
            if (!reached.insert(target).second)
                continue;
            if (target.endsWith(u".html"_qs))
                pending.append(target);
        }
    }
    return reached;
}

// Every file below `root` by its path below it, but the records, which hold times.
QMap<QString, QByteArray> treeFiles(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(u"/.orvinet-"_qs))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files.insert(path.mid(root.size()), file.readAll());
    }
    return files;
}

struct FileIdentity
{
    ino_t inode = 0;
    qint64 modified = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

QMap<QString, FileIdentity> identitiesOf(const QString& root)
{
    QMap<QString, FileIdentity> identities;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status = {};
        ::stat(QFile::encodeName(path).constData(), &status);
        identities.insert(path, { status.st_ino, QFileInfo(path).lastModified().toMSecsSinceEpoch() });
    }
    return identities;
}

class TreeRuns : public BatchCommand, public ::testing::WithParamInterface<int>
{
protected:
    // Small pictures pass and the pages carry no date, so that two runs can be compared.
    QStringList settings() const
    {
        return { u"--quiet"_qs, u"--jobs"_qs, u"2"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs,
            u"--set"_qs, u"DateAndTime=0"_qs, u"--set"_qs, u"CreateImgHTML=1"_qs, u"--set"_qs,
            u"PageStyle="_qs + QString::number(GetParam()), u"--set"_qs, u"DirName=1"_qs };
    }

    void addPictureAt(const QString& folder, const QString& name)
    {
        QDir().mkpath(folder);
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::encodeJpeg(test::texturedPixels(96, 64)));
    }

    // archive/ with pictures; 2024/ with folders only: "夏 <&\"'>" and spring/, which has deeper/
    // below it; 2025/ with pictures in a multi-page catalog; a hidden folder and a link to 2024,
    // neither of which is entered; empty/ with nothing.
    QString makeTree(const QString& parent)
    {
        const QString root = parent + u"/archive"_qs;
        for (const QString& name : { u"a.jpg"_qs, u"b.jpg"_qs })
            addPictureAt(root, name);
        addPictureAt(root + u"/2024/"_qs + kMarkupFolder, u"x.jpg"_qs);
        addPictureAt(root + u"/2024/spring"_qs, u"s.jpg"_qs);
        addPictureAt(root + u"/2024/spring/deeper"_qs, u"d1.jpg"_qs);
        addPictureAt(root + u"/2024/spring/deeper"_qs, u"d2.jpg"_qs);
        for (int i = 1; i <= 7; ++i)
            addPictureAt(root + u"/2025"_qs, QStringLiteral("p%1.jpg").arg(i));
        addPictureAt(root + u"/.hidden"_qs, u"h.jpg"_qs);
        QDir().mkpath(root + u"/empty"_qs);
        EXPECT_TRUE(QFile::link(root + u"/2024"_qs, root + u"/linked"_qs));
        return root;
    }

    QString readPage(const QString& path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        return GetParam() == 1 ? QString::fromUtf8(bytes) : decodeCp932(bytes);
    }
};

TEST_P(TreeRuns, EveryPageAndPictureIsReachedFromTheRootWithNoDeadLink)
{
    const QString root = makeTree(dir.path());
    const Outcome outcome = run(settings() + QStringList { u"--set"_qs, u"SingleMultiPage=1"_qs, u"--set"_qs,
        u"Column=2"_qs, u"--set"_qs, u"Row=2"_qs, u"--recursive"_qs, root });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString() << outcome.out.toStdString();

    const std::set<QString> reached = crawl(root + u"/index.html"_qs);
    // Every page and every picture of the folders that hold pictures, the album page of 2024 too.
    QStringList expected { u"index.html"_qs, u"a.jpg"_qs, u"b.jpg"_qs, u"2024/index.html"_qs,
        u"2024/"_qs + kMarkupFolder + u"/index.html"_qs, u"2024/"_qs + kMarkupFolder + u"/x.jpg"_qs,
        u"2024/spring/index.html"_qs, u"2024/spring/s.jpg"_qs, u"2024/spring/deeper/d1.jpg"_qs,
        u"2024/spring/deeper/d2.jpg"_qs, u"2025/index.html"_qs, u"2025/index2.html"_qs };
    for (int i = 1; i <= 7; ++i)
        expected.append(QStringLiteral("2025/p%1.html").arg(i));
    for (const QString& name : expected)
        EXPECT_TRUE(reached.contains(root + u'/' + name)) << name.toStdString() << " is not reached";
    for (const QString& path : reached)
        EXPECT_FALSE(path.contains(u"/.hidden"_qs) || path.contains(u"/linked"_qs)) << path.toStdString();

    // Not entered: the hidden folder, the link, the empty folder.
    EXPECT_FALSE(QFileInfo::exists(root + u"/.hidden/index.html"_qs));
    EXPECT_FALSE(QFileInfo::exists(root + u"/.hidden/_h.jpg"_qs));
    EXPECT_FALSE(QFileInfo::exists(root + u"/empty/index.html"_qs));
    EXPECT_FALSE(outcome.out.contains(u"/linked"_qs)) << outcome.out.toStdString();

    // The names and counts of the folders below, with those below them, and the trail to the root.
    const QString top = readPage(root + u"/index.html"_qs);
    EXPECT_TRUE(top.contains(GetParam() == 1 ? u">4 枚<"_qs : u"<BR>4 枚<"_qs)) << top.toStdString();
    EXPECT_TRUE(top.contains(GetParam() == 1 ? u">7 枚<"_qs : u"<BR>7 枚<"_qs)) << top.toStdString();
    const QString markup = readPage(root + u"/2024/index.html"_qs);
    EXPECT_TRUE(markup.contains(u"夏 &lt;&amp;&quot;'&gt;"_qs)) << markup.toStdString();
    EXPECT_FALSE(markup.contains(kMarkupFolder)) << "a folder name is written as markup";
    const QString deeper = readPage(root + u"/2024/spring/deeper/index.html"_qs);
    EXPECT_TRUE(deeper.contains(u"../../../index.html"_qs)) << deeper.toStdString();
    EXPECT_TRUE(deeper.contains(u"../../index.html"_qs)) << deeper.toStdString();
    EXPECT_TRUE(deeper.contains(u"../index.html"_qs)) << deeper.toStdString();

    // A section for each folder in the WorkLog, then the tree's counts.
    EXPECT_TRUE(outcome.out.contains(u"***** Folder : "_qs + root + u"/2024/spring/deeper *****"_qs));
    EXPECT_TRUE(outcome.out.contains(u"Folders : 5\n"_qs)) << outcome.out.toStdString();
    EXPECT_TRUE(outcome.out.contains(u"Pictures : 13\n"_qs)) << outcome.out.toStdString();
    EXPECT_TRUE(outcome.out.contains(u"Written : 13\n"_qs)) << outcome.out.toStdString();
}

TEST_P(TreeRuns, FoldersConvertedOneByOneAndJoinedGiveTheTreeRunsBytes)
{
    const QString whole = makeTree(dir.makeDir(u"whole"_qs));
    ASSERT_EQ(run(settings() + QStringList { u"--recursive"_qs, whole }).exitCode, 0);

    // The recipe for many machines, here on two jobs at once: each folder alone, then the albums.
    const QString spread = makeTree(dir.makeDir(u"spread"_qs));
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_qs, config);
    environment.insert(u"HOME"_qs, dir.path());
    shell.setProcessEnvironment(environment);
    const QString batch = qEnvironmentVariable("ORVINET_BATCH_UNDER_TEST", QStringLiteral(ORVINET_BATCH));
    QStringList quoted;
    for (const QString& argument : settings())
        quoted.append(u'\'' + argument + u'\'');
    shell.start(u"/bin/sh"_qs,
        { u"-c"_qs,
            u"find \"$1\" -name '.*' -prune -o -type f -name '*.jpg' -printf '%h\\0' | sort -zu | "
            "xargs -0 -P2 -I{} \"$2\" "_qs
                + quoted.join(u' ') + u" -- {}"_qs,
            u"sh"_qs, spread, batch });
    ASSERT_TRUE(shell.waitForFinished(120000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(spread + u"/2024/index.html"_qs)) << "no album page before the album pass";
    const Outcome albums = run({ u"--quiet"_qs, u"--set"_qs, u"DateAndTime=0"_qs, u"--set"_qs,
        u"PageStyle="_qs + QString::number(GetParam()), u"--set"_qs, u"DirName=1"_qs, u"--albums"_qs, spread });
    ASSERT_EQ(albums.exitCode, 0) << albums.err.toStdString() << albums.out.toStdString();

    const QMap<QString, QByteArray> expected = treeFiles(whole);
    ASSERT_TRUE(expected.contains(u"/2024/index.html"_qs) && expected.contains(u"/2024/spring/deeper/index.html"_qs));
    EXPECT_EQ(treeFiles(spread), expected);

    // A later run of one folder keeps its albums.
    ASSERT_EQ(run(settings() + QStringList { spread + u"/2024/spring"_qs }).exitCode, 0);
    EXPECT_EQ(treeFiles(spread), expected);

    // An album pass with nothing to change touches no file, records included.
    const auto before = identitiesOf(spread);
    ASSERT_EQ(run({ u"--quiet"_qs, u"--set"_qs, u"DateAndTime=0"_qs, u"--set"_qs,
                  u"PageStyle="_qs + QString::number(GetParam()), u"--set"_qs, u"DirName=1"_qs, u"--albums"_qs, spread })
                  .exitCode,
        0);
    EXPECT_EQ(identitiesOf(spread), before);
}

TEST_P(TreeRuns, ThumbnailFoldersAreNotEnteredAndAFolderThatFailsLeavesTheOthers)
{
    const QString root = makeTree(dir.path());
    QDir().mkpath(root + u"/thumbs"_qs);
    // A folder stands at the first page of 2025: its catalog cannot be written.
    QDir().mkpath(root + u"/2025/index.html"_qs);
    const Outcome outcome = run(settings() + QStringList { u"--thumbnail-folder"_qs, root + u"/thumbs"_qs,
        u"--recursive"_qs, root });
    EXPECT_EQ(outcome.exitCode, 3) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root + u"/thumbs/_a.jpg"_qs));
    EXPECT_TRUE(QFileInfo::exists(root + u"/2024/spring/deeper/thumbs/_d1.jpg"_qs));
    EXPECT_FALSE(QFileInfo::exists(root + u"/thumbs/thumbs"_qs)) << "a thumbnail folder was converted";
    EXPECT_TRUE(outcome.out.contains(u"Folders Failed : 1\n"_qs)) << outcome.out.toStdString();
    // The folders after it are converted and joined; the one that failed is not linked.
    const std::set<QString> reached = crawl(root + u"/index.html"_qs);
    EXPECT_TRUE(reached.contains(root + u"/2024/spring/deeper/d2.jpg"_qs));
    EXPECT_FALSE(reached.contains(root + u"/2025/p1.jpg"_qs));
}

// The album pass writes only into pages the records name as the program left them: a user's page
// where a folder of folders would get its own, or a first page edited since it was written, stays
// as it is and is named in the log.
TEST_P(TreeRuns, AUsersPageIsNeverWrittenInto)
{
    const QString root = makeTree(dir.path());
    const QByteArray users = "<p>my own page</p>\n";
    dir.writeFile(u"archive/2024/index.html"_qs, users);
    Outcome outcome = run(settings() + QStringList { u"--recursive"_qs, root });
    EXPECT_EQ(outcome.exitCode, 4) << outcome.err.toStdString();
    EXPECT_EQ(dir.readFile(u"archive/2024/index.html"_qs), users);
    EXPECT_TRUE(outcome.out.contains(root + u"/2024/index.html is not a page of this program: its albums are not written."_qs))
        << outcome.out.toStdString();

    // The root's page edited by hand, then a new folder below it: its albums would change.
    QFile page(root + u"/index.html"_qs);
    ASSERT_TRUE(page.open(QIODevice::Append));
    page.write("<!-- edited -->\r\n");
    page.close();
    const QByteArray edited = dir.readFile(u"archive/index.html"_qs);
    addPictureAt(root + u"/2026"_qs, u"n.jpg"_qs);
    ASSERT_EQ(run(settings() + QStringList { root + u"/2026"_qs }).exitCode, 0);
    outcome = run({ u"--set"_qs, u"DateAndTime=0"_qs, u"--set"_qs, u"PageStyle="_qs + QString::number(GetParam()),
        u"--set"_qs, u"DirName=1"_qs, u"--albums"_qs, root });
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_EQ(dir.readFile(u"archive/index.html"_qs), edited);
    EXPECT_TRUE(outcome.out.contains(u"Album Pages Failed : 2\n"_qs)) << outcome.out.toStdString();
    // The new folder got its breadcrumb all the same.
    EXPECT_TRUE(readPage(root + u"/2026/index.html"_qs).contains(u"../index.html"_qs));
}

// A folder's catalog run leaves the record the album pass reads: the style, the first page, the
// pictures with a thumbnail in the catalog, the first of them as the cover, and every page it put
// in place with its size and time.
TEST_F(BatchCommand, ACatalogRunRecordsItsPagesCountAndCover)
{
    addPicture(u"a.jpg"_qs, 60, 40); // too small: no cell of its own
    addPicture(u"b.jpg"_qs, 320, 240);
    addPicture(u"c.jpg"_qs, 240, 320);
    addPicture(u"d.jpg"_qs, 320, 240);
    dir.makeDir(u"photos/nails"_qs);
    const Outcome outcome = run({ u"--quiet"_qs, u"--set"_qs, u"PageStyle=1"_qs, u"--set"_qs, u"SingleMultiPage=1"_qs,
        u"--set"_qs, u"Column=1"_qs, u"--set"_qs, u"Row=2"_qs, u"--set"_qs, u"CreateImgHTML=1"_qs, u"--set"_qs,
        u"IgnoreX=100"_qs, u"--set"_qs, u"IgnoreY=100"_qs, u"--thumbnail-folder"_qs, source + u"/nails"_qs, source });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const auto record = CatalogRecord::read(source);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pageStyle, 1);
    EXPECT_EQ(record->firstPage, u"index.html"_qs);
    EXPECT_EQ(record->pictureCount, 3);
    EXPECT_EQ(record->coverFolder, u"nails"_qs);
    EXPECT_EQ(record->coverName, u"_b.jpg"_qs);
    EXPECT_EQ(record->coverSize, QSize(160, 120));
    EXPECT_EQ(record->coverDoubleName, u"_b@2x.jpg"_qs);
    QStringList names;
    for (const RecordedFile& file : record->files) {
        names.append(file.name);
        EXPECT_TRUE(record->isOwn(source, file.name)) << file.name.toStdString();
    }
    names.sort();
    EXPECT_EQ(names, (QStringList { u"b.html"_qs, u"c.html"_qs, u"d.html"_qs, u"index.html"_qs, u"index2.html"_qs,
                         u"orvinet-catalog.css"_qs }));
}

INSTANTIATE_TEST_SUITE_P(PageStyles, TreeRuns, ::testing::Values(0, 1),
    [](const auto& info) { return info.param == 1 ? std::string("Modern") : std::string("Classic"); });

} // namespace
