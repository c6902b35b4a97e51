// Runs of the real batch command that do not finish their record, and record files that are not
// regular files.

#include <csignal>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "batchcommandfixture.h"
#include "engine/thumbnailrecord.h"

using namespace orvinet;
using test::BatchCommand;
using test::Outcome;

namespace {

// --- Runs that never finish their record ---------------------------------------------------------

enum class Trigger {
    Killed, // SIGKILL once the first pair of thumbnails is in place
    Overlapping, // a second run over the folder while the first one writes its thumbnails
};

// One combination of how the first run is disturbed and which page style it uses. The style
// decides how many thumbnails a picture gets: two in the modern one, one in the classic.
struct TriggerCase
{
    Trigger trigger;
    bool modern; // the modern pages with the catalog; else the classic style without it
};

std::string caseName(const TriggerCase& c)
{
    return std::string(c.trigger == Trigger::Killed ? "killed" : "overlapping") + (c.modern ? "_modern" : "_classic");
}

// The first, the overlapping and the next run all use the same arguments, so a difference in what
// they select can come only from what they find in the folder.
class UnfinishedRecord : public BatchCommand, public ::testing::WithParamInterface<TriggerCase>
{
protected:
    QStringList arguments() const
    {
        // With a single worker the thumbnails appear one after another, which leaves time between
        // the first pair and the last for the kill or the second run.
        QStringList arguments { u"--quiet"_qs, u"--jobs"_qs, u"1"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs,
            u"IgnoreY=0"_qs };
        if (GetParam().modern)
            arguments += QStringList { u"--set"_qs, u"PageStyle=1"_qs };
        else
            arguments += u"--no-html"_qs;
        return arguments + QStringList { source };
    }

    QStringList thumbnailsOfThumbnails() const
    {
        return QDir(source).entryList({ u"__*"_qs, u"*~2*"_qs, u"*@2x@2x*"_qs }, QDir::Files);
    }
};

TEST_P(UnfinishedRecord, TheNextRunSelectsOnlyThePhotos)
{
    const TriggerCase& c = GetParam();
    constexpr int kPhotos = 10;
    const QByteArray photo = test::encodeJpeg(test::texturedPixels(1600, 1200));
    for (int i = 0; i < kPhotos; ++i)
        dir.writeFile(u"photos/x%1.jpg"_qs.arg(i), photo);

    // The first pair: the modern style's two files of the first picture, or the classic style's
    // first two thumbnails.
    const QStringList pair
        = c.modern ? QStringList { u"_x0.jpg"_qs, u"_x0@2x.jpg"_qs } : QStringList { u"_x0.jpg"_qs, u"_x1.jpg"_qs };
    const auto first = start(arguments());
    ASSERT_TRUE(first->waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Looks twice per millisecond, and for a minute at most, until both files of the pair are
    // there.
    while (!(QFileInfo::exists(source + u'/' + pair[0]) && QFileInfo::exists(source + u'/' + pair[1]))
        && first->state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::usleep(500);
    ASSERT_EQ(first->state(), QProcess::Running) << "the run ended before the first pair was seen";
    if (c.trigger == Trigger::Killed) {
        ::kill(pid_t(first->processId()), SIGKILL);
        // SIGKILL cannot be caught, so the run gets no chance to finish its record or tidy up. The
        // wait makes sure it is gone before the folder is counted.
        ASSERT_TRUE(first->waitForFinished(30000));
        // The classic style makes 10 thumbnails and the modern one 20. With the full number in
        // place the kill came too late, and the case would not show an unfinished run.
        ASSERT_LT(QDir(source).entryList({ u"_*.jpg"_qs }, QDir::Files).size(), kPhotos * (c.modern ? 2 : 1))
            << "killed before the last thumbnail";
    } else {
        // A second run comes while the first one is writing its thumbnails.
        const auto second = start(arguments());
        const Outcome firstOutcome = finish(*first);
        const Outcome secondOutcome = finish(*second);
        EXPECT_EQ(firstOutcome.exitCode, 0) << firstOutcome.err.toStdString();
        EXPECT_EQ(secondOutcome.exitCode, 0) << secondOutcome.err.toStdString();
        // The second run starts among thumbnails the first has already written and must still
        // select just the ten photos.
        EXPECT_TRUE(secondOutcome.out.contains(u"Number of Selected Files : %1\n"_qs.arg(kPhotos)))
            << secondOutcome.out.toStdString();
        EXPECT_EQ(thumbnailsOfThumbnails(), QStringList());
    }

    // Both triggers end here: a plain run over whatever was left must see ten photos and a full
    // set of thumbnails.
    const Outcome next = run(arguments());
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_TRUE(next.out.contains(u"Number of Selected Files : %1\n"_qs.arg(kPhotos))) << next.out.toStdString();
    EXPECT_EQ(thumbnailsOfThumbnails(), QStringList());
    // The work log uses these words for a file that is not the program's thumbnail, so their
    // absence shows that the leftovers were recognised as its own.
    EXPECT_FALSE(next.out.contains(u"is kept"_qs)) << next.out.toStdString();
    EXPECT_EQ(QDir(source).entryList({ u"_*.jpg"_qs }, QDir::Files).size(), kPhotos * (c.modern ? 2 : 1));
    if (c.modern) {
        const QByteArray index = dir.readFile(u"photos/index.html"_qs);
        EXPECT_FALSE(index.contains("__x")) << index.toStdString();
    }
}

const TriggerCase kTriggers[] = {
    { Trigger::Killed, false },
    { Trigger::Killed, true },
    { Trigger::Overlapping, false },
    { Trigger::Overlapping, true },
};

INSTANTIATE_TEST_SUITE_P(Triggers, UnfinishedRecord, ::testing::ValuesIn(kTriggers),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return caseName(info.param); });

// --- Record files that are not regular files ----------------------------------------------------

enum class Kind {
    Fifo,
    DeviceLink, // a symbolic link to /dev/null
    Folder,
    Socket,
};

struct KindCase
{
    Kind kind;
    // Whether the pictures are named after the folder or the run chooses them itself. The record
    // must be handled alike on both ways in.
    bool namedFiles;
};

std::string caseName(const KindCase& c)
{
    // Indexed by the value of Kind, so the names must stay in the order of the enumerators.
    const char* kinds[] = { "fifo", "device_link", "folder", "socket" };
    return std::string(kinds[int(c.kind)]) + (c.namedFiles ? "_files_named" : "_default_set");
}

class RecordKind : public BatchCommand, public ::testing::WithParamInterface<KindCase>
{
protected:
    void TearDown() override
    {
        // The socket stays open through the runs, so it is closed only here or by the next
        // plant(); -1 means there is none.
        if (m_socket >= 0)
            ::close(m_socket);
    }

    // Something other than a regular file at the record's name, in place of what is there.
    void plant(Kind kind)
    {
        const QString path = source + u'/' + ThumbnailRecord::fileName();
        const QByteArray name = QFile::encodeName(path);
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        ::unlink(name.constData());
        // unlink() does not remove a directory, so a folder from an earlier call is still in place
        // and already what is wanted.
        if (QFileInfo(path).isDir())
            return;
        switch (kind) {
        case Kind::Fifo:
            // Opening a FIFO for reading normally blocks until a writer comes, and none does here,
            // so a run that simply opened its record would hang.
            ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
            break;
        case Kind::DeviceLink:
            ASSERT_EQ(::symlink("/dev/null", name.constData()), 0);
            break;
        case Kind::Folder:
            dir.makeDir(u"photos/"_qs + ThumbnailRecord::fileName());
            break;
        case Kind::Socket: {
            m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(m_socket, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            // The path must be shorter than sun_path, not just fit it: the zeroed structure then
            // supplies the terminating zero.
            ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
            std::copy(name.begin(), name.end(), address.sun_path);
            ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            ASSERT_EQ(::listen(m_socket, 1), 0);
            break;
        }
        }
    }

    int m_socket = -1;
};

TEST_P(RecordKind, TheRunEndsAndAStopWorks)
{
    const KindCase& c = GetParam();
    for (int i = 0; i < 3; ++i)
        addPicture(u"p%1.jpg"_qs.arg(i), 640, 480);
    plant(c.kind);
    QStringList arguments { u"--quiet"_qs, u"--set"_qs, u"IgnoreX=0"_qs, u"--set"_qs, u"IgnoreY=0"_qs, u"--"_qs,
        source };
    if (c.namedFiles)
        arguments += QStringList { u"p0.jpg"_qs, u"p1.jpg"_qs, u"p2.jpg"_qs };

    const auto process = start(arguments);
    // Twenty seconds is the limit for calling the run hung. It is killed before the assertion, so
    // that a failing test leaves no process behind.
    const bool ended = process->waitForFinished(20000);
    if (!ended)
        process->kill();
    ASSERT_TRUE(ended) << "the run hangs";
    const Outcome outcome { process->exitCode(), QString::fromUtf8(process->readAllStandardOutput()),
        QString::fromUtf8(process->readAllStandardError()) };
    const QString recordPath = source + u'/' + ThumbnailRecord::fileName();
    EXPECT_TRUE(outcome.out.contains(recordPath + u" is not a regular file"_qs)) << outcome.out.toStdString();
    // p2 is the last picture, so its thumbnail shows that the odd record did not cut the
    // conversion short.
    EXPECT_TRUE(QFileInfo::exists(source + u"/_p2.jpg"_qs));
    if (c.kind == Kind::Folder) {
        // Nothing replaces a folder; the journal keeps the thumbnails' entries.
        EXPECT_EQ(outcome.exitCode, 3) << outcome.err.toStdString();
        EXPECT_TRUE(QFileInfo(recordPath).isDir());
    } else {
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        // isFile() looks through a symbolic link, so the link itself is ruled out separately: the
        // record must have replaced it, not been written to its target.
        EXPECT_TRUE(QFileInfo(recordPath).isFile() && !QFileInfo(recordPath).isSymLink());
    }
    // Holds for the folder too, where no record file can be written: reading also takes in the
    // journal's entries.
    EXPECT_NE(ThumbnailRecord::read(source).find(u"_p2.jpg"_qs), nullptr);

    // A stop asked for at once ends the run, whatever it was doing.
    plant(c.kind);
    const auto stopped = start(arguments);
    ASSERT_TRUE(stopped->waitForStarted());
    // Gives the run time to get as far as the record before it is told to stop.
    QThread::msleep(300);
    ::kill(pid_t(stopped->processId()), SIGINT);
    const bool stoppedInTime = stopped->waitForFinished(20000);
    if (!stoppedInTime)
        stopped->kill();
    EXPECT_TRUE(stoppedInTime) << "SIGINT did not stop the run";
    stopped->waitForFinished(5000);
}

std::vector<KindCase> kindCases()
{
    std::vector<KindCase> cases;
    // Four kinds, each with and without named files, make eight cases, from fifo_default_set to
    // socket_files_named.
    for (const Kind kind : { Kind::Fifo, Kind::DeviceLink, Kind::Folder, Kind::Socket })
        for (const bool named : { false, true })
            cases.push_back({ kind, named });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordKind, ::testing::ValuesIn(kindCases()),
    [](const ::testing::TestParamInfo<KindCase>& info) { return caseName(info.param); });

} // namespace
