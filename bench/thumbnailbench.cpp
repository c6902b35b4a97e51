// Renders the thumbnail of every JPEG file of a folder as a conversion run does (160 x 120 box)
// and sets the time and peak memory beside two djpeg runs over the same file, taken in turn:
// `djpeg -dct int` (a full decode, what the thumbnail must match) and `djpeg -scale 1/8` (reads
// every coefficient with a trivial IDCT: the floor for any exact decoder). It also renders every
// thumbnail a second time decoding every row, and reports any file where skipping rows changed a
// byte; the exit status is 1 when one did.
//
//   thumbnail_bench CORPUS_FOLDER [--repeat N] [--djpeg PATH]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "imaging/jpegcodec.h"
#include "imaging/jpegdecoder.h"
#include "imaging/thumbnailgeometry.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A size in kB from /proc/self/status: "VmRSS:" (resident now) or "VmHWM:" (peak resident size
// since the last resetPeakResident).
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    }
    return -1;
}

// Hands freed memory back and starts a new peak at the present resident size.
void resetPeakResident()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct ChildRun
{
    bool ok = false;
    double ms = 0;
    long peakKb = 0;
};

// Starts djpeg runs from a small process forked before this one has grown. A child's peak RSS
// counts the memory of the process it was forked from, so djpeg forked from here would be
// charged with this process's own picture buffers.
class DjpegLauncher
{
public:
    explicit DjpegLauncher(std::string djpeg)
    {
        int toLauncher[2], fromLauncher[2];
        if (pipe(toLauncher) != 0 || pipe(fromLauncher) != 0)
            std::abort();
        m_pid = fork();
        if (m_pid == 0) {
            close(toLauncher[1]);
            close(fromLauncher[0]);
            serve(djpeg, toLauncher[0], fromLauncher[1]);
            _exit(0);
        }
        close(toLauncher[0]);
        close(fromLauncher[1]);
        m_requests = toLauncher[1];
        m_replies = fdopen(fromLauncher[0], "r");
    }
    ~DjpegLauncher()
    {
        close(m_requests);
        std::fclose(m_replies);
        waitpid(m_pid, nullptr, 0);
    }

    // Runs djpeg with the arguments (one word each, no spaces), output thrown away.
    ChildRun run(const std::string& arguments, const std::string& file)
    {
        const std::string request = arguments + '\t' + file + '\n';
        if (write(m_requests, request.data(), request.size()) != ssize_t(request.size()))
            std::abort();
        ChildRun result;
        int ok = 0;
        if (std::fscanf(m_replies, "%d %lf %ld", &ok, &result.ms, &result.peakKb) != 3)
            std::abort();
        result.ok = ok != 0;
        return result;
    }

private:
    static void serve(const std::string& djpeg, int requests, int replies)
    {
        FILE* in = fdopen(requests, "r");
        char line[4096];
        while (std::fgets(line, sizeof line, in)) {
            line[std::strcspn(line, "\n")] = '\0';
            char* tab = std::strchr(line, '\t');
            if (!tab)
                break;
            *tab = '\0';
            std::vector<std::string> words { djpeg };
            for (char* word = std::strtok(line, " "); word; word = std::strtok(nullptr, " "))
                words.emplace_back(word);
            words.insert(words.end(), { "-outfile", "/dev/null", tab + 1 });
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);

            const Clock::time_point start = Clock::now();
            const pid_t pid = fork();
            if (pid == 0) {
                const int devNull = open("/dev/null", O_WRONLY);
                dup2(devNull, STDERR_FILENO);
                execvp(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            rusage usage {};
            wait4(pid, &status, 0, &usage);
            const double ms = millisecondsSince(start);
            char reply[128];
            const int length = std::snprintf(reply, sizeof reply, "%d %.3f %ld\n",
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0, ms, long(usage.ru_maxrss));
            if (write(replies, reply, std::size_t(length)) != length)
                break;
        }
    }

    pid_t m_pid = -1;
    int m_requests = -1;
    FILE* m_replies = nullptr;
};

struct OurRun
{
    QString outcome; // "ok", "load failure", "draw failure"
    QSize size;
    double ms = 0;
    long peakKb = 0; // above the resident size before
    std::optional<orvinet::Raster> thumbnail;
};

// What one file costs the way a run takes it: read and parse the file, fit, render.
OurRun renderOnce(const QString& path, orvinet::RowReading reading)
{
    OurRun run;
    resetPeakResident();
    const long before = statusKb("VmRSS:");
    const Clock::time_point start = Clock::now();
    const std::optional<orvinet::LoadedPicture> picture = orvinet::loadPicture(path);
    if (!picture) {
        run.outcome = QStringLiteral("load failure");
    } else {
        run.size = orvinet::FitInBox(picture->width, picture->height, 160, 120);
        run.thumbnail = orvinet::renderThumbnail(*picture, run.size.width(), run.size.height(), reading);
        run.outcome = run.thumbnail ? QStringLiteral("ok") : QStringLiteral("draw failure");
    }
    run.ms = millisecondsSince(start);
    run.peakKb = statusKb("VmHWM:") - before;
    return run;
}

double megapixels(const QString& path)
{
    const std::optional<orvinet::LoadedPicture> picture = orvinet::loadPicture(path);
    return picture ? double(picture->width) * picture->height / 1e6 : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string djpeg = "djpeg";
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--djpeg") == 0)
            djpeg = argv[i + 1];
    }
    DjpegLauncher launcher(djpeg);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [--repeat N] [--djpeg PATH]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int repeat = 1;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }

    const QStringList names = QDir(folder).entryList(
        QStringList { QStringLiteral("*.jpg"), QStringLiteral("*.jpeg") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no JPEG files in %s\n", argv[1]);
        return 2;
    }

    std::printf("%-44s %6s %8s %-13s %9s %9s %9s  %9s  | %8s %7s %7s | %s\n", "file", "MP", "thumb", "outcome",
        "ours ms", "allrow ms", "djpeg ms", "1/8 ms", "ours +MB", "djpg MB", "1/8 MB", "same");
    double totalOurs = 0, totalEveryRow = 0, totalDjpeg = 0, totalEighth = 0;
    long peakOurs = 0, peakDjpeg = 0, peakEighth = 0;
    int mismatches = 0;
    for (const QString& name : names) {
        const QString path = QDir(folder).filePath(name);
        const std::string file = path.toStdString();
        OurRun best, bestEveryRow;
        ChildRun bestDjpeg, bestEighth;
        // Taken in turn, each the best of `repeat`, so every contender sees the same machine.
        for (int round = 0; round < repeat; ++round) {
            const OurRun ours = renderOnce(path, orvinet::RowReading::SkipUnusedRows);
            const OurRun everyRow = renderOnce(path, orvinet::RowReading::DecodeEveryRow);
            const ChildRun full = launcher.run("-dct int", file);
            const ChildRun eighth = launcher.run("-scale 1/8", file);
            if (round == 0 || ours.ms < best.ms)
                best = ours;
            if (round == 0 || everyRow.ms < bestEveryRow.ms)
                bestEveryRow = everyRow;
            if (round == 0 || full.ms < bestDjpeg.ms)
                bestDjpeg = full;
            if (round == 0 || eighth.ms < bestEighth.ms)
                bestEighth = eighth;
        }
        const bool same = best.outcome == bestEveryRow.outcome
            && (!best.thumbnail || (bestEveryRow.thumbnail && best.thumbnail->rgb == bestEveryRow.thumbnail->rgb));
        if (!same)
            ++mismatches;
        totalOurs += best.ms;
        totalEveryRow += bestEveryRow.ms;
        totalDjpeg += bestDjpeg.ms;
        totalEighth += bestEighth.ms;
        peakOurs = std::max(peakOurs, best.peakKb);
        peakDjpeg = std::max(peakDjpeg, bestDjpeg.peakKb);
        peakEighth = std::max(peakEighth, bestEighth.peakKb);
        const QString thumb = best.thumbnail ? QStringLiteral("%1x%2").arg(best.size.width()).arg(best.size.height())
                                             : QStringLiteral("-");
        std::printf("%-44s %6.1f %8s %-13s %9.1f %9.1f %9.1f%s %9.1f%s | %8.1f %7.1f %7.1f | %s\n",
            name.toUtf8().constData(), megapixels(path), thumb.toUtf8().constData(), best.outcome.toUtf8().constData(),
            best.ms, bestEveryRow.ms, bestDjpeg.ms, bestDjpeg.ok ? " " : "!", bestEighth.ms, bestEighth.ok ? " " : "!",
            best.peakKb / 1024.0, bestDjpeg.peakKb / 1024.0, bestEighth.peakKb / 1024.0, same ? "yes" : "NO");
    }
    std::printf("%-44s %6s %8s %-13s %9.1f %9.1f %9.1f  %9.1f  | %8.1f %7.1f %7.1f | %d differ\n", "TOTAL (peaks: max)",
        "", "", "", totalOurs, totalEveryRow, totalDjpeg, totalEighth, peakOurs / 1024.0, peakDjpeg / 1024.0,
        peakEighth / 1024.0, mismatches);
    std::printf("files: %lld; ours/djpeg -dct int: %.2f; ours/djpeg -scale 1/8: %.2f; every-row/djpeg -dct int: %.2f\n",
        static_cast<long long>(names.size()), totalOurs / totalDjpeg, totalOurs / totalEighth,
        totalEveryRow / totalDjpeg);
    std::printf(
        "'!' after a djpeg time: djpeg failed on that file. ours +MB: peak resident size while rendering, above "
        "what the process held before (%.1f MB of program and libraries); djpeg MB: its whole peak.\n",
        statusKb("VmRSS:") / 1024.0);
    return mismatches == 0 ? 0 : 1;
}
