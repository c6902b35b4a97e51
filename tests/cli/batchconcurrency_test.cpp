/*
 * Starts real batch commands in pairs, so that both processes are alive before either is waited
 * for, and judges them by what is left on disk. One test gives each run its own folder and checks
 * the settings file they share; the other aims two runs with different settings at one folder and
 * compares the result with what each run writes alone. That comparison holds only while the two
 * runs write the same file names with different contents, which the test asserts first.
 */
#include <QFileInfo>

#include "batchcommandfixture.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

// Folders are independent, so batch commands run side by side over a shared, read-only store.
TEST_F(BatchCommand, TwoFoldersAtOnceShareTheStoreWithoutChangingIt)
{
    const QString other = dir.makeDir(u"other"_qs);
    for (int i = 0; i < 6; ++i) {
        const QByteArray picture = test::encodeJpeg(test::texturedPixels(360 + i * 8, 260));
        dir.writeFile(u"photos/p%1.jpg"_qs.arg(i), picture);
        dir.writeFile(u"other/q%1.jpg"_qs.arg(i), picture);
    }
    const QByteArray stored = "[formMain]\nThumbX=100\nPreamble=s_\n[formHTML]\nColumn=2\nRow=2\nSingleMultiPage=1\n";
    dir.writeFile(u"config/Dorlesk_Mivra.ini"_qs, stored);
    // Taken before either run starts. Content and time are both compared later, as a store
    // rewritten with the same bytes would pass the content check alone.
    const QDateTime storeTime = QFileInfo(config + u"/Dorlesk_Mivra.ini"_qs).lastModified();

    auto first = start({ u"--quiet"_qs, source });
    auto second = start({ u"--quiet"_qs, other });
    const Outcome firstOutcome = finish(*first);
    const Outcome secondOutcome = finish(*second);

    EXPECT_EQ(firstOutcome.exitCode, 0) << firstOutcome.err.toStdString();
    EXPECT_EQ(secondOutcome.exitCode, 0) << secondOutcome.err.toStdString();
    for (const QString& folder : { source, other }) {
        // Six pictures on pages of 2 x 2 need two pages, so index2.html is there only if the run
        // took its layout from the store.
        EXPECT_TRUE(QFileInfo::exists(folder + u"/index2.html"_qs)) << folder.toStdString();
        EXPECT_EQ(QDir(folder).entryList({ u"s_*.jpg"_qs }, QDir::Files).size(), 6) << folder.toStdString();
    }
    EXPECT_EQ(dir.readFile(u"config/Dorlesk_Mivra.ini"_qs), stored);
    EXPECT_EQ(QFileInfo(config + u"/Dorlesk_Mivra.ini"_qs).lastModified(), storeTime);
    // Hidden entries are listed too, so a temporary or lock file left beside the store fails the
    // test.
    EXPECT_EQ(QDir(config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { u"Dorlesk_Mivra.ini"_qs });
}

// Two runs over the same folder at once each replace a thumbnail or a page whole: every file is
// the one one of the runs writes alone, never a cut-off or mixed one. The runs write files of
// different lengths, as a page written in place would show a mix of both.
TEST_F(BatchCommand, TwoRunsOverOneFolderNeverLeaveACutOffFile)
{
    for (int i = 0; i < 12; ++i)
        addPicture(u"p%1.jpg"_qs.arg(i, 2, 10, QChar(u'0')), 480 + i * 16, 320);
    // Picture pages too, and no clock in the pages, so a run writes the same bytes every time.
    dir.writeFile(u"config/Dorlesk_Mivra.ini"_qs,
        "[formHTML]\nColumn=2\nRow=2\nSingleMultiPage=1\nDateAndTime=0\nCreateImgHTML=1\n");

    const QString nails = dir.makeDir(u"photos/nails"_qs);
    const auto arguments = [&](const QString& title, int side) {
        const QString pageTemplate
            = u"<HTML><BODY>\r\n"_qs + title + u"\r\n<!--**** IMAGE Insert ****-->\r\n-\r\n</BODY>\r\n</HTML>"_qs;
        return QStringList { u"--quiet"_qs, u"--thumbnail-folder"_qs, nails, u"--set"_qs, u"Title="_qs + title,
            u"--set"_qs, u"ThumbX=%1"_qs.arg(side), u"--set"_qs, u"ImgHTML="_qs + pageTemplate, source };
    };
    // The titles differ by 3999 characters and the thumbnail sides are 120 and 100, so neither a
    // page nor a thumbnail of one run can pass for the other's.
    const QStringList runs[] = { arguments(QString(4000, u'A'), 120), arguments(u"B"_qs, 100) };
    const auto everyFile = [&] {
        QMap<QString, QByteArray> files = filesOf(source);
        const QMap<QString, QByteArray> thumbnails = filesOf(nails);
        for (auto it = thumbnails.cbegin(); it != thumbnails.cend(); ++it)
            files.insert(u"nails/"_qs + it.key(), it.value());
        return files;
    };

    // What each run leaves when nothing runs beside it. The second run writes over the first one's
    // files, so each state is read before the next run starts.
    QMap<QString, QByteArray> alone[2];
    for (int i = 0; i < 2; ++i) {
        const Outcome outcome = run(runs[i]);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        alone[i] = everyFile();
    }
    // Preconditions of the rounds below: twelve pictures at four a page give three pages, both
    // runs write the same names, and their bytes differ. With equal bytes a mixed file could not
    // be told from a whole one.
    ASSERT_EQ(alone[0].keys(), alone[1].keys());
    ASSERT_TRUE(alone[0].contains(u"index3.html"_qs));
    ASSERT_TRUE(alone[0].contains(u"nails/_p11.jpg"_qs));
    ASSERT_TRUE(alone[0].value(u"p11.html"_qs).contains("<IMG SRC=\"p11.jpg\""));
    ASSERT_NE(alone[0].value(u"index.html"_qs).size(), alone[1].value(u"index.html"_qs).size());
    ASSERT_NE(alone[0].value(u"nails/_p11.jpg"_qs), alone[1].value(u"nails/_p11.jpg"_qs));

    // The run started first alternates: runs[0] in rounds 0 and 2, runs[1] in rounds 1 and 3.
    for (int round = 0; round < 4; ++round) {
        auto first = start(runs[round % 2]);
        auto second = start(runs[1 - round % 2]);
        EXPECT_EQ(finish(*first).exitCode, 0);
        EXPECT_EQ(finish(*second).exitCode, 0);

        const QMap<QString, QByteArray> files = everyFile();
        EXPECT_EQ(files.keys(), alone[0].keys()) << "round " << round;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const std::string name = it.key().toStdString();
            if (it.key().endsWith(u".html"_qs))
                EXPECT_TRUE(it.value().endsWith("</HTML>\r\n")) << name;
            else
                EXPECT_TRUE(it.value().endsWith("\xFF\xD9")) << name;
            // Checked file by file: a folder may hold pages of one run beside thumbnails of the
            // other, but no single file may mix them.
            EXPECT_TRUE(it.value() == alone[0].value(it.key()) || it.value() == alone[1].value(it.key()))
                << name << " is not what either run writes alone";
        }
    }
}

} // namespace
