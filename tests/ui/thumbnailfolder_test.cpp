// The thumbnail folder must be the source folder or a folder directly below it; the working
// directory follows the folder lists.

#include <functional>

#include <QDir>
#include <QFile>

#include "mainwindowtestsupport.h"

namespace orvinet::test {
namespace {

// Expected whole when the folder is too deep, and as the beginning of a longer text when it lies
// elsewhere.
const QString kNotDirectlyBelow
    = QStringLiteral("サムネイルのディレクトリは対象ディレクトリの直下でなければなりません！");

// One row of the table below: start the program in `source`, set the thumbnail list to
// `thumbnails`, expect `outcome`.
struct FolderCase
{
    const char* name;
    // Both from the sandbox's picture folder layout below; an absolute path is used as it is.
    const char* source;
    const char* thumbnails;
    // TooDeep is below the source folder but by more than one level, and gets the bare message.
    // Elsewhere is not below it at all, and gets the message with the source folder appended. Both
    // put the thumbnail list back on the source folder.
    enum class Outcome { Accepted, TooDeep, Elsewhere } outcome;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FolderCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThumbnailFolderRule : public MainWindowTest, public ::testing::WithParamInterface<FolderCase>
{
protected:
    QString resolve(const char* path) const
    {
        const QString text = QString::fromUtf8(path);
        return text.startsWith(u'/') ? text : sandbox().filePath(text);
    }
};

TEST_P(ThumbnailFolderRule, AcceptsOnlyTheSourceFolderOrOneLevelBelowIt)
{
    const FolderCase& c = GetParam();
    // Made before the program starts, because "photos" is the source folder of most cases. The
    // first path also supplies "photos/nails", the folder one level down.
    for (const char* folder : { "photos/nails/deeper", "photos2", "other/branch" })
        makeFolder(QString::fromUtf8(folder));
    startProgramIn(resolve(c.source));
    const QString source = sourceFolders()->directory();
    ASSERT_EQ(source, resolve(c.source));
    // Drops anything shown during start-up, so the counts below cover only the change of thumbnail
    // folder.
    sink.boxes.clear();

    const QString thumbnails = resolve(c.thumbnails);
    // True is expected for refused folders too: a refusal shows in the message and in the list's
    // final folder, not in this result.
    ASSERT_TRUE(thumbnailFolders()->setDirectory(thumbnails));

    switch (c.outcome) {
    case FolderCase::Outcome::Accepted:
        EXPECT_TRUE(sink.boxes.empty());
        EXPECT_EQ(thumbnailFolders()->directory(), thumbnails);
        // The list keeps the path as it was given, while the working directory is compared with
        // symbolic links resolved; "/tmp", for one, is a link on some systems.
        EXPECT_EQ(workingDirectory(), QDir(thumbnails).canonicalPath());
        break;
    case FolderCase::Outcome::TooDeep:
        // An ASSERT, since indexing an empty `boxes` on the next line would be undefined
        // behaviour.
        ASSERT_EQ(sink.boxes.size(), 1u);
        EXPECT_EQ(
            sink.boxes[0], (RecordingMessageSink::Box { kNotDirectlyBelow, MessageKind::Warning, MessageButtons::Ok }));
        EXPECT_EQ(thumbnailFolders()->directory(), source);
        EXPECT_EQ(workingDirectory(), QDir(source).canonicalPath());
        break;
    case FolderCase::Outcome::Elsewhere:
        ASSERT_EQ(sink.boxes.size(), 1u);
        // The source folder follows on a second line, in parentheses and with a full stop.
        EXPECT_EQ(sink.boxes[0].text, kNotDirectlyBelow + QStringLiteral("\n(") + source + QStringLiteral(")."));
        EXPECT_EQ(sink.boxes[0].kind, MessageKind::Warning);
        EXPECT_EQ(sink.boxes[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(thumbnailFolders()->directory(), source);
        EXPECT_EQ(workingDirectory(), QDir(source).canonicalPath());
        break;
    }
    EXPECT_TRUE(sink.errorReports.empty());
}

using O = FolderCase::Outcome;
// "photos2" starts with the text "photos", so a plain prefix comparison would wrongly take it for
// a folder below. The root already ends in a slash: adding a separator before comparing would give
// "//", which "/tmp" doesn't start with. Each name becomes part of a test name, so it must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Folders, ThumbnailFolderRule,
    ::testing::Values(FolderCase { "Same", "photos", "photos", O::Accepted },
        FolderCase { "OneLevelBelow", "photos", "photos/nails", O::Accepted },
        FolderCase { "TwoLevelsBelow", "photos", "photos/nails/deeper", O::TooDeep },
        FolderCase { "Parent", "photos", ".", O::Elsewhere },
        FolderCase { "OtherBranch", "photos", "other/branch", O::Elsewhere },
        FolderCase { "SiblingWhoseNameBeginsWithTheSource", "photos", "photos2", O::Elsewhere },
        FolderCase { "RootSourceFolderOneLevelBelow", "/", "/tmp", O::Accepted },
        FolderCase { "RootSourceFolderTwoLevelsBelow", "/", "/usr/lib", O::TooDeep }),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheSourceFolderUnderAnotherNameIsTheSameFolder)
{
    const QString source = makeFolder(QStringLiteral("photos"));
    // The link sits beside "photos", so going by path text alone it would count as elsewhere. Only
    // resolving it shows that both are one folder.
    ASSERT_TRUE(QFile::link(source, sandbox().filePath(QStringLiteral("alias"))));
    startProgramIn(source);
    sink.boxes.clear();

    ASSERT_TRUE(thumbnailFolders()->setDirectory(sandbox().filePath(QStringLiteral("alias"))));

    EXPECT_TRUE(sink.boxes.empty());
    // The list keeps the alias it was given instead of switching to the resolved path.
    EXPECT_EQ(thumbnailFolders()->directory(), sandbox().filePath(QStringLiteral("alias")));
}

TEST_F(MainWindowTest, TheUserWalksTheThumbnailListIntoASubfolderAndBackOut)
{
    const QString source = makeFolder(QStringLiteral("photos"));
    const QString nails = makeFolder(QStringLiteral("photos/nails"));
    startProgramIn(source);
    sink.boxes.clear();

    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    EXPECT_EQ(thumbnailFolders()->directory(), nails);
    EXPECT_EQ(workingDirectory(), nails);
    EXPECT_TRUE(sink.boxes.empty());

    // Up to the sandbox, the source folder's parent: refused, and the list goes back.
    enterFolder(thumbnailFolders(), QFileInfo(sandbox().path()).fileName());
    // The sandbox is above "photos", not too far below it, hence the longer message. The list ends
    // on the source folder, not on "nails" where the user was.
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].text, kNotDirectlyBelow + QStringLiteral("\n(") + source + QStringLiteral(")."));
    EXPECT_EQ(thumbnailFolders()->directory(), source);
    EXPECT_EQ(workingDirectory(), source);
}

TEST_F(MainWindowTest, ChangingTheSourceFolderTakesTheThumbnailFolderAndTheWorkingDirectoryWithIt)
{
    const QString first = makeFolder(QStringLiteral("first"));
    makeFolder(QStringLiteral("first/nails"));
    const QString second = makeFolder(QStringLiteral("first/second"));
    // Gives the new folder one file, so the two file lists can show that they followed the move as
    // well.
    writePicture(second, QStringLiteral("a.jpg"));
    startProgramIn(first);
    EXPECT_EQ(workingDirectory(), first);
    EXPECT_EQ(sourceFolderName(), QStringLiteral("first"));

    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    ASSERT_EQ(workingDirectory(), first + QStringLiteral("/nails"));

    // The old thumbnail folder "first/nails" isn't below "first/second", so keeping it would break
    // the rule. The thumbnail list moves to the new source folder instead, with no message.
    enterFolder(sourceFolders(), QStringLiteral("second"));
    EXPECT_EQ(sourceFolders()->directory(), second);
    EXPECT_EQ(thumbnailFolders()->directory(), second);
    EXPECT_EQ(entries(sourceFiles()), QStringList { QStringLiteral("a.jpg") });
    EXPECT_EQ(entries(thumbnailFiles()), QStringList { QStringLiteral("a.jpg") });
    EXPECT_EQ(workingDirectory(), second);
    EXPECT_EQ(sourceFolderName(), QStringLiteral("second"));
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(MainWindowTest, ChoosingADrivePutsTheSourceListOnItsRoot)
{
    startProgramIn(pictures);
    auto* drives = ui().drivecomboboxOriginal;
    ASSERT_GT(drives->count(), 0);
    ASSERT_EQ(drives->itemText(0), QStringLiteral("/"));

    // Qt emits activated() only for a user's choice, not when code sets the index, so the test
    // emits it itself.
    emit drives->activated(0);

    EXPECT_EQ(sourceFolders()->directory(), QStringLiteral("/"));
    EXPECT_EQ(thumbnailFolders()->directory(), QStringLiteral("/"));
    EXPECT_EQ(workingDirectory(), QStringLiteral("/"));
    // The root has no last path component, so the name is empty.
    EXPECT_EQ(sourceFolderName(), QString());
    EXPECT_EQ(drives->drive(), QStringLiteral("/"));
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(MainWindowTest, RefreshingAFolderListLeavesTheWorkingDirectory)
{
    const QString nails = makeFolder(QStringLiteral("pictures/nails"));
    startProgramIn(pictures);
    // Moves the thumbnail list away from the source folder first; with both on one folder, a
    // refresh that reset the working directory to the source would go unnoticed.
    enterFolder(thumbnailFolders(), QStringLiteral("nails"));
    ASSERT_EQ(workingDirectory(), nails);

    thumbnailFolders()->refresh();

    EXPECT_EQ(workingDirectory(), nails);
    EXPECT_EQ(thumbnailFolders()->directory(), nails);
}

} // namespace
} // namespace orvinet::test
