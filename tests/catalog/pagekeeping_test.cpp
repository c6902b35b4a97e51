// A page that keeps its file when unchanged: the file at its name stays, untouched, when it says
// the same but for its "Last Update" time; anything else there is replaced as always.

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "catalog/pagefile.h"
#include "qtprinters.h"
#include "sandboxdir.h"

namespace orvinet {
namespace {

quint64 inodeOf(const QString& path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

// "<P>Last Update: …</P>" between a head and a navigation line, as the catalog pages have it.
void writePage(PageFile& file, QStringView update, QStringView body = u"<A HREF=\"index2.html\">2</A>")
{
    file.writeLine(u"<HTML>");
    file.write(u"<P>");
    file.writeLastUpdate(update);
    file.writeLine(u"</P>");
    file.writeLine(body);
    file.writeLine(u"</HTML>");
}

TEST(PageKeeping, AFileThatSaysTheSameStaysUntouched)
{
    const struct
    {
        const char* what;
        QByteArray there; // the file at the name before
        bool kept;
    } cases[] = {
        { "the same bytes", "<HTML>\r\n<P>Last Update: 2001/05/12 (PM 03:07)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n",
            true },
        { "another time of the same length",
            "<HTML>\r\n<P>Last Update: 1999/12/31 (AM 11:59)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n", true },
        { "a longer date", "<HTML>\r\n<P>Last Update: 31 December 1999 (AM 11:59)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n",
            true },
        { "a shorter date", "<HTML>\r\n<P>Last Update: 1/2/99 (AM 11:59)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n", true },
        { "another link", "<HTML>\r\n<P>Last Update: 2001/05/12 (PM 03:07)</P>\r\n<A HREF=\"index3.html\">3</A>\r\n</HTML>\r\n",
            false },
        { "no date line", "<HTML>\r\n<P></P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n", false },
        { "markup in place of the date", "<HTML>\r\n<P>Last Update: <B>x</B> (AM 11:59)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n",
            false },
        { "a line break in place of the date",
            "<HTML>\r\n<P>Last Update: 1999\r\n(AM 11:59)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n", false },
        { "cut short", "<HTML>\r\n<P>Last Update: 2001/05/12 (PM 03:07)</P>\r\n", false },
    };
    for (const auto& c : cases) {
        test::SandBoxDir dir;
        dir.writeFile(QStringLiteral("index.html"), c.there);
        const QString path = dir.filePath(QStringLiteral("index.html"));
        const quint64 inode = inodeOf(path);
        PageFile file(path, PageEncoding::Cp932, true);
        writePage(file, u"Last Update: 2001/05/12 (PM 03:07)");
        const FileStamp stamp = file.close();
        EXPECT_EQ(file.keptUnchanged(), c.kept) << c.what;
        EXPECT_EQ(inodeOf(path) == inode, c.kept) << c.what;
        EXPECT_EQ(FileStamp::of(path), stamp) << c.what;
        if (!c.kept) {
            EXPECT_EQ(dir.readFile(QStringLiteral("index.html")),
                QByteArray("<HTML>\r\n<P>Last Update: 2001/05/12 (PM 03:07)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n"))
                << c.what;
        }
    }
}

// A piece written after the date stands, in a kept file, where that file has it.
TEST(PageKeeping, OffsetsAfterTheDateFollowTheKeptFile)
{
    test::SandBoxDir dir;
    const QByteArray there = "<HTML>\r\n<P>Last Update: 31 December 1999 (AM 11:59)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n";
    dir.writeFile(QStringLiteral("index.html"), there);
    PageFile file(dir.filePath(QStringLiteral("index.html")), PageEncoding::Cp932, true);
    file.writeLine(u"<HTML>");
    file.write(u"<P>");
    file.writeLastUpdate(u"Last Update: 2001/05/12 (PM 03:07)");
    file.writeLine(u"</P>");
    const qint64 before = file.size();
    file.writeLine(u"<A HREF=\"index2.html\">2</A>");
    file.writeLine(u"</HTML>");
    file.close();
    ASSERT_TRUE(file.keptUnchanged());
    EXPECT_EQ(file.placedOffset(before), there.indexOf("<A HREF"));
    EXPECT_EQ(file.placedOffset(3), 3);
}

// A link at the page's name is replaced by the page, whatever it leads to; and without the rule
// every page is written anew.
TEST(PageKeeping, ALinkOrARunWithoutTheRuleGetsThePageWritten)
{
    const QByteArray page = "<HTML>\r\n<P>Last Update: 2001/05/12 (PM 03:07)</P>\r\n<A HREF=\"index2.html\">2</A>\r\n</HTML>\r\n";
    for (const bool link : { true, false }) {
        test::SandBoxDir dir;
        const QString path = dir.filePath(QStringLiteral("index.html"));
        dir.writeFile(QStringLiteral("elsewhere.html"), page);
        if (link)
            ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.html")), path));
        else
            dir.writeFile(QStringLiteral("index.html"), page);
        const quint64 inode = inodeOf(path);
        PageFile file(path, PageEncoding::Cp932, link);
        writePage(file, u"Last Update: 2001/05/12 (PM 03:07)");
        file.close();
        EXPECT_FALSE(file.keptUnchanged()) << link;
        EXPECT_NE(inodeOf(path), inode) << link;
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(dir.readFile(QStringLiteral("index.html")), page);
    }
}

} // namespace
} // namespace orvinet
