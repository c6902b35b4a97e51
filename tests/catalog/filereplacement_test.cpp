// Every file a run writes (thumbnail, catalog page, picture page) replaces the entry at its name:
// a symbolic link standing there is replaced, never written through, and a run killed half-way
// leaves the old whole file.

#include <csignal>
#include <climits>
#include <functional>
#include <ostream>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/replacingfile.h"
#include "catalog/pagefile.h"
#include "imaging/jpegcodec.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "sandboxdir.h"

namespace orvinet::test {
namespace {

Raster smallRaster()
{
    Raster raster;
    raster.width = 8;
    raster.height = 8;
    raster.rgb.assign(8 * 8 * 3, 128);
    return raster;
}

struct Writer
{
    const char* name;
    const char* fileName; // the name written in the folder "photos"
    // Writes the file at path; stopHalfWay leaves it unfinished, as a killed run would.
    void (*write)(const QString& path, bool stopHalfWay);
    QByteArray (*expected)();
};

void PrintTo(const Writer& writer, std::ostream* os)
{
    *os << writer.name;
}

void writePage(const QString& path, bool stopHalfWay)
{
    PageFile page(path);
    for (int i = 0; i < 20000; ++i)
        page.writeLine(u"<TR><TD>cell</TD></TR>");
    if (stopHalfWay)
        std::raise(SIGKILL);
    page.close();
}

QByteArray expectedPage()
{
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "<TR><TD>cell</TD></TR>\r\n";
    return bytes;
}

const Writer kWriters[] = {
    { "thumbnail", "_a.jpg",
        [](const QString& path, bool stopHalfWay) {
            if (stopHalfWay) {
                ReplacingFile file(path);
                file.open();
                file.write(QByteArray(300000, 'x'));
                std::raise(SIGKILL);
            }
            writeThumbnailFile(smallRaster(), path, QDir(QFileInfo(path).path()).filePath(QStringLiteral("a.jpg")));
        },
        [] { return encodeThumbnail(smallRaster()); } },
    { "catalog_page", "index.html", writePage, expectedPage },
    { "picture_page", "a.html", writePage, expectedPage },
};

class FileReplacement : public ::testing::TestWithParam<Writer>
{
protected:
    void SetUp() override
    {
        dir.makeDir(QStringLiteral("photos"));
        dir.makeDir(QStringLiteral("outside"));
        dir.writeFile(QStringLiteral("photos/a.jpg"), encodeJpeg(texturedPixels(40, 30)));
        target = dir.filePath(QStringLiteral("photos/") + QString::fromLatin1(GetParam().fileName));
    }

    // The folder's entries besides the picture: no temporary file may be left behind.
    QStringList leftovers() const
    {
        QStringList names = QDir(dir.filePath(QStringLiteral("photos")))
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("a.jpg"));
        return names;
    }

    SandBoxDir dir;
    QString target;
};

// Each of these links, planted at the name, once made the run write outside the folder (or into
// another file of it).
struct PlantedLink
{
    const char* name;
    const char* leadsTo; // relative to the sandbox
    bool exists;
};

const PlantedLink kLinks[] = {
    { "to_a_file_outside", "outside/keep.txt", true },
    { "dangling_outside", "outside/new.txt", false },
    { "to_another_file_of_the_folder", "photos/other.txt", true },
    { "to_the_picture", "photos/a.jpg", true },
};

TEST_P(FileReplacement, LinkAtTheNameIsReplacedAndWhatItLeadsToIsLeftAlone)
{
    for (const PlantedLink& link : kLinks) {
        SCOPED_TRACE(link.name);
        const QString leadsTo = dir.filePath(QString::fromLatin1(link.leadsTo));
        QFile::remove(target);
        QFile::remove(leadsTo);
        if (link.exists)
            dir.writeFile(QString::fromLatin1(link.leadsTo), "not to be touched");
        ASSERT_TRUE(QFile::link(leadsTo, target));

        GetParam().write(target, false);

        EXPECT_FALSE(QFileInfo(target).isSymLink());
        EXPECT_EQ(
            dir.readFile(QStringLiteral("photos/") + QString::fromLatin1(GetParam().fileName)), GetParam().expected());
        if (link.exists)
            EXPECT_EQ(dir.readFile(QString::fromLatin1(link.leadsTo)), "not to be touched");
        else
            EXPECT_FALSE(QFileInfo::exists(leadsTo));
    }
    QStringList rest = leftovers();
    rest.removeAll(QString::fromLatin1(GetParam().fileName));
    rest.removeAll(QStringLiteral("other.txt"));
    EXPECT_EQ(rest, QStringList());
}

// A run killed while it writes leaves the file of the run before it whole (the temporary file
// it was writing cannot be cleaned up by a killed process, and is a hidden file no listing shows).
TEST_P(FileReplacement, KilledWhileWritingLeavesTheOldFileWhole)
{
    const QByteArray old = "the complete file of the run before\r\n";
    dir.writeFile(QStringLiteral("photos/") + QString::fromLatin1(GetParam().fileName), old);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GetParam().write(target, true);
        _exit(0); // not reached: the writer kills itself before it finishes
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    EXPECT_EQ(dir.readFile(QStringLiteral("photos/") + QString::fromLatin1(GetParam().fileName)), old);
    for (const QString& name : leftovers())
        EXPECT_TRUE(name == QString::fromLatin1(GetParam().fileName) || name.startsWith(u'.')) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, FileReplacement, ::testing::ValuesIn(kWriters),
    [](const ::testing::TestParamInfo<Writer>& info) { return std::string(info.param.name); });

// A killed writer's temporary file is a leftover that removeLeftoverTemporaryFiles takes away; a
// file still being written, by this process or another, is left to its writer.
TEST(LeftoverTemporaryFiles, OnlyThoseOfWritersThatAreGoneAreRemoved)
{
    const SandBoxDir dir;
    const QString target = dir.filePath(QStringLiteral("index.html"));
    const auto hiddenNames = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writePage(target, true);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const QStringList killed = hiddenNames();
    ASSERT_EQ(killed.size(), 1) << "the killed writer's file";

    ReplacingFile held(dir.filePath(QStringLiteral("held.jpg")));
    held.open();
    held.write("still being written");
    QStringList heldNames = hiddenNames();
    heldNames.removeAll(killed.front());
    ASSERT_EQ(heldNames.size(), 1);

    removeLeftoverTemporaryFiles(dir.path());
    EXPECT_EQ(hiddenNames(), heldNames);
    held.commit();
    EXPECT_EQ(dir.readFile(QStringLiteral("held.jpg")), "still being written");
    EXPECT_EQ(hiddenNames(), QStringList({ QStringLiteral("held.jpg") }));
}

// A folder whose path leaves room for the name but for nothing longer: the file is written all
// the same, and its temporary file was no longer than its name.
TEST(TemporaryName, FolderNearThePathLengthLimitStaysWritable)
{
    const SandBoxDir dir;
    const QString name = QStringLiteral("a.html");
    const qsizetype longest = PATH_MAX - 1; // bytes of a path, without its terminating zero
    const qsizetype extra = longest - (dir.path().size() + 1 + name.size());
    const qsizetype parts = (extra + 200) / 201;
    QString folder = dir.path();
    for (qsizetype i = 0; i < parts; ++i) // "/" and a part of about 200 bytes each
        folder += u'/' + QString(extra / parts + (i < extra % parts ? 1 : 0) - 1, u'd');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u'/' + name;
    ASSERT_EQ(QFile::encodeName(path).size(), longest);

    replaceFileWith(path, "the whole page");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "the whole page");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({ name }));
}

// Which failures belong to the name alone: a run takes those as the one picture's failure and
// goes on, and ends on the others.
struct FailureCase
{
    const char* name;
    std::function<QString(const SandBoxDir&)> prepare; // gives the path written
    bool belongsToTheName;
};

void PrintTo(const FailureCase& failure, std::ostream* os)
{
    *os << failure.name;
}

const FailureCase kFailures[] = {
    { "folder_at_the_name",
        [](const SandBoxDir& d) {
            d.makeDir(QStringLiteral("_a.jpg/inside"));
            return d.filePath(QStringLiteral("_a.jpg"));
        },
        true },
    { "empty_folder_at_the_name",
        [](const SandBoxDir& d) {
            d.makeDir(QStringLiteral("_a.jpg"));
            return d.filePath(QStringLiteral("_a.jpg"));
        },
        true },
    { "name_too_long", [](const SandBoxDir& d) { return d.filePath(QString(300, u'a') + QStringLiteral(".jpg")); },
        true },
    { "folder_gone", [](const SandBoxDir& d) { return d.filePath(QStringLiteral("gone/_a.jpg")); }, false },
    { "folder_is_a_file",
        [](const SandBoxDir& d) {
            d.writeFile(QStringLiteral("plain"), "x");
            return d.filePath(QStringLiteral("plain/_a.jpg"));
        },
        false },
};

class WriteFailureKind : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(WriteFailureKind, IsTheNamesOrTheFolders)
{
    const SandBoxDir dir;
    const QString path = GetParam().prepare(dir);
    try {
        replaceFileWith(path, "bytes");
        FAIL() << "no error";
    } catch (const FileNameError& error) {
        EXPECT_TRUE(GetParam().belongsToTheName) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(path));
    } catch (const Error& error) {
        EXPECT_FALSE(GetParam().belongsToTheName) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(path));
    }
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(u'.')) << "temporary file left: " << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Failures, WriteFailureKind, ::testing::ValuesIn(kFailures),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvinet::test
