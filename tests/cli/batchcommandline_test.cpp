/*
 * Checks how the batch command reads its arguments, judged from outside by exit status, output
 * text and the files it leaves. Pictures go into the fixture's source folder, `run` starts the
 * command as a process and waits for it, and the returned Outcome is compared with what is
 * expected. Two of the tests walk tables of cases, the other tries single command lines. The
 * comparison of stored and given settings depends on its order: both runs share one source folder
 * and one store file, so the first run's output is read and removed and the store rewritten before
 * the second starts.
 */
#include <QFileInfo>

#include "batchcommandfixture.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

// Closes the expected error text of every usage error, newline included, because that text is
// compared whole.
const QString kTryHelp = u"Try 'orvinet-batch --help'.\n"_qs;

TEST_F(BatchCommand, UsageErrorsExitWithTwoAndOneLineOfReason)
{
    // Gives a wrongly accepted command line something to convert; without a picture the thumbnail
    // check at the end would pass whatever the command did.
    addPicture(u"a.jpg"_qs, 320, 240);
    struct Case
    {
        QStringList arguments;
        // The text between the "orvinet-batch: " prefix and the line end, without either.
        QString reason;
    };
    // The joined form ends the option's name at the first equals sign: "--set=Column" gives --set
    // the value "Column", which has no equals sign left and so earns the same reason as the
    // two-argument form.
    const Case cases[] = {
        { { u"--bogus"_qs, source }, u"unknown option --bogus"_qs },
        { { source, u"-x"_qs }, u"unknown option -x"_qs },
        { { u"--quiet"_qs, source, u"--set"_qs }, u"--set needs a value"_qs },
        { { source, u"--thumbnail-folder"_qs }, u"--thumbnail-folder needs a value"_qs },
        { { u"--set"_qs, u"Column"_qs, source }, u"--set needs NAME=VALUE, not 'Column'"_qs },
        { { u"--set"_qs, u"=5"_qs, source }, u"--set needs NAME=VALUE, not '=5'"_qs },
        { { u"--set=Column"_qs, source }, u"--set needs NAME=VALUE, not 'Column'"_qs },
        { { u"--set"_qs, u"NoSuch=1"_qs, source }, u"there is no setting named 'NoSuch'"_qs },
        // Names are the store's, letter case and all.
        { { u"--set"_qs, u"column=3"_qs, source }, u"there is no setting named 'column'"_qs },
        { { u"--jobs"_qs, u"0"_qs, source }, u"--jobs needs a number from 1 to 256, not '0'"_qs },
        { { u"--jobs=two"_qs, source }, u"--jobs needs a number from 1 to 256, not 'two'"_qs },
        { { source, u"--jobs"_qs }, u"--jobs needs a value"_qs },
        { {}, u"no source folder given"_qs },
        { { u"--quiet"_qs, u"--no-html"_qs }, u"no source folder given"_qs },
        { { u"--"_qs }, u"no source folder given"_qs },
        { { u"--recursive"_qs, u"--albums"_qs, source }, u"--recursive and --albums cannot be given together"_qs },
        { { u"--recursive"_qs, source, u"a.jpg"_qs }, u"--recursive takes a folder, not files"_qs },
        { { u"--albums"_qs, source, u"a.jpg"_qs }, u"--albums takes a folder, not files"_qs },
        { { u"--albums"_qs, u"--no-html"_qs, source },
            u"--albums writes only album pages: --no-html, --thumbnail-folder and --jobs do not go with it"_qs },
        { { u"--albums"_qs, u"--jobs"_qs, u"2"_qs, source },
            u"--albums writes only album pages: --no-html, --thumbnail-folder and --jobs do not go with it"_qs },
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.arguments);
        const std::string arguments = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(outcome.exitCode, 2) << arguments;
        // Equality rather than a search, so an extra warning or a second reason on the error
        // stream fails the case too.
        EXPECT_EQ(outcome.err, u"orvinet-batch: "_qs + c.reason + u'\n' + kTryHelp) << arguments;
        EXPECT_EQ(outcome.out, QString()) << arguments;
    }
    // One check after the loop covers all the cases, as they share the source folder and nothing
    // in the loop clears it.
    EXPECT_FALSE(QFileInfo::exists(source + u"/_a.jpg"_qs));
}

TEST_F(BatchCommand, ShortFormsAndTheEndOfOptions)
{
    const Outcome help = run({ u"--help"_qs });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(u"Usage: orvinet-batch "_qs)) << help.out.toStdString();
    EXPECT_EQ(run({ u"-h"_qs }).out, help.out);

    const Outcome version = run({ u"--version"_qs });
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains(u"2.0.6.3"_qs));
    EXPECT_EQ(run({ u"-v"_qs }).out, version.out);

    // After "--" a folder may begin with a dash; options may follow the folder before it.
    dir.makeDir(u"-dash"_qs);
    dir.writeFile(u"-dash/a.jpg"_qs, test::encodeJpeg(test::texturedPixels(320, 240)));
    // The folder is given relative to the working folder, since an absolute path would begin with
    // a slash and never put the leading dash to the test.
    const Outcome dash = run({ u"--no-html"_qs, u"--"_qs, u"-dash"_qs }, dir.path());
    EXPECT_EQ(dash.exitCode, 0) << dash.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"-dash/_a.jpg"_qs)));

    addPicture(u"b.jpg"_qs, 320, 240);
    // Only the first equals sign belongs to the option: "--set=Preamble=t_" is the setting
    // Preamble with the value "t_", so b.jpg gets the thumbnail t_b.jpg.
    const Outcome after = run({ source, u"--no-html"_qs, u"--set=Preamble=t_"_qs });
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(source + u"/t_b.jpg"_qs));
    EXPECT_FALSE(QFileInfo::exists(source + u"/index.html"_qs));
}

// A value given with --set is read exactly as the same text in the store would be: the two runs
// leave the same files with the same bytes, the same log and the same exit status.
TEST_F(BatchCommand, SetRunsAsTheSameValueStored)
{
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg" })
        addPicture(QString::fromLatin1(name), 320, 240);
    // Taken before any run, this tells the pictures from what the runs write, so the clearing
    // below spares them.
    const QMap<QString, QByteArray> pictures = filesOf(source);
    // Two columns of one row, no clock in the pages.
    const QMap<QString, QString> base {
        { u"Column"_qs, u"2"_qs },
        { u"Row"_qs, u"1"_qs },
        { u"DateAndTime"_qs, u"0"_qs },
    };
    // Builds the store's text with one NAME=VALUE line per setting under a single group; an empty
    // value still gives its line, as in "IndexName=".
    const auto storeWith = [](const QMap<QString, QString>& values) {
        QByteArray ini = "[formHTML]\n";
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ini += (it.key() + u'=' + it.value() + u'\n').toUtf8();
        return ini;
    };

    struct Case
    {
        QString name;
        QString value;
        int exitCode;
        QString fileMade; // a file the stored value is known to give; empty for none
    };
    // With three pictures and two to a page, a multi-page catalog needs a second page, so
    // index2.html shows that the value was taken as multi-page.
    const Case cases[] = {
        { u"IndexName"_qs, QString(), 0, u"index.html"_qs },
        { u"IndexExt"_qs, QString(), 0, u"index.html"_qs },
        { u"SingleMultiPage"_qs, u"2"_qs, 0, u"index2.html"_qs }, // clamped to multi-page
        { u"SingleMultiPage"_qs, u"0x1"_qs, 0, u"index2.html"_qs },
        { u"SingleMultiPage"_qs, u"-3"_qs, 0, u"index.html"_qs },
        { u"NameInfo"_qs, u"yes"_qs, 0, u"index.html"_qs }, // refused text: the default, on
        { u"NameInfo"_qs, u"2"_qs, 0, u"index.html"_qs },
        { u"NameInfo"_qs, u"0X0"_qs, 0, u"index.html"_qs },
        { u"Column"_qs, u"abc"_qs, 0, u"index.html"_qs }, // the default, 5: one page
        { u"Column"_qs, u"0x1"_qs, 0, u"index.html"_qs },
        { u"Column"_qs, u"40000"_qs, 3, QString() },
        { u"Row"_qs, u"-40000"_qs, 3, QString() },
    };
    for (const Case& c : cases) {
        const std::string label = (c.name + u'=' + c.value).toStdString();
        QMap<QString, QString> stored = base;
        // Replaces the base value when the case is about Column or Row, as the map holds one value
        // per key; the store never names a setting twice.
        stored.insert(c.name, c.value);
        dir.writeFile(u"config/Dorlesk_Mivra.ini"_qs, storeWith(stored));
        const Outcome fromStore = run({ u"--quiet"_qs, source });
        const QMap<QString, QByteArray> storeFiles = filesOf(source);
        // Clears what the first run wrote, so that a file found after the second run was not
        // simply left over from the first.
        for (const QString& name : storeFiles.keys()) {
            if (!pictures.contains(name))
                QFile::remove(source + u'/' + name);
        }

        // The store goes back to the base values, which leaves --set as the only source of the
        // value under test.
        const QByteArray baseStore = storeWith(base);
        dir.writeFile(u"config/Dorlesk_Mivra.ini"_qs, baseStore);
        const Outcome fromSet = run({ u"--quiet"_qs, u"--set"_qs, c.name + u'=' + c.value, source });
        const QMap<QString, QByteArray> setFiles = filesOf(source);
        for (const QString& name : setFiles.keys()) {
            if (!pictures.contains(name))
                QFile::remove(source + u'/' + name);
        }

        // Only the stored run is held to the table's exit status; the --set run is then held to
        // the stored run, so a difference between the two shows up by itself.
        EXPECT_EQ(fromStore.exitCode, c.exitCode) << label << fromStore.err.toStdString();
        EXPECT_EQ(fromSet.exitCode, fromStore.exitCode) << label;
        EXPECT_EQ(fromSet.out, fromStore.out) << label;
        EXPECT_EQ(fromSet.err, fromStore.err) << label;
        // Names are compared first so that a failure lists them; the contents are compared as a
        // plain truth value, which keeps whole pictures out of the failure message.
        EXPECT_EQ(setFiles.keys(), storeFiles.keys()) << label;
        EXPECT_TRUE(setFiles == storeFiles) << label;
        if (!c.fileMade.isEmpty()) {
            EXPECT_TRUE(storeFiles.contains(c.fileMade)) << label;
        }
        // A value given with --set holds for that run alone: the store must still have the exact
        // bytes written before it.
        EXPECT_EQ(dir.readFile(u"config/Dorlesk_Mivra.ini"_qs), baseStore) << label;
    }
}

} // namespace
