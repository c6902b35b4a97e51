/*
 * Estimates how far a run has come and how long it still needs, and formats both for the status
 * line. The run's owner plans the step counts, reports each step as it ends and asks for the
 * progress. The counts and times summed per kind of step give average rates, which are multiplied
 * by the steps still to come.
 */
#include "engine/runprogress.h"

#include <algorithm>
#include <utility>

namespace orvinet {

namespace {

// Writing a thumbnail made before, against making it: about 1 to 20 over 12 and 24 MP photos.
constexpr double kWritingShare = 1.0 / 16;

// Rounds to the nearest second and shows hours only from 3600 s: 59500 ms gives 1:00, 3725000 ms
// gives 1:02:05.
QString clockText(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); };
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(twoDigits(seconds % 60));
    return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(twoDigits(seconds / 60 % 60), twoDigits(seconds % 60));
}

} // namespace

QString runTimeText(const RunProgress& progress)
{
    QString text = QStringLiteral("経過 ") + clockText(progress.elapsedMs);
    if (progress.leftMs)
        text += QStringLiteral("、残り ") + clockText(*progress.leftMs);
    return text;
}

QString runProgressLine(const RunProgress& progress, const QString& status)
{
    if (!progress.running)
        return status;
    return runTimeText(progress) + QStringLiteral("  ") + status;
}

RunClock::RunClock(std::function<qint64()> now)
    : m_now(std::move(now))
{
    m_timer.start();
    // The lambda holds this object's address, so a copied clock would read the original's timer;
    // copying is deleted.
    if (!m_now)
        m_now = [this] { return m_timer.elapsed(); };
}

void RunClock::plan(qint32 making, qint32 writing)
{
    m_making = std::max(making, m_madeCount);
    m_writing = std::max(writing, m_writtenCount);
}

void RunClock::stepDone(Step step)
{
    const qint64 now = m_now();
    const qint64 took = now - m_lastStep;
    // Moved on for passing steps too, so their time is not charged to the next step's rate.
    m_lastStep = now;
    switch (step) {
    case Step::Making:
        ++m_madeCount;
        m_makingMs += took;
        break;
    case Step::Writing:
        ++m_writtenCount;
        m_writingMs += took;
        break;
    case Step::Passing:
        break;
    }
}

RunProgress RunClock::progress()
{
    RunProgress progress;
    progress.running = true;
    progress.elapsedMs = m_now();
    const qint32 toMake = std::max(0, m_making - m_madeCount);
    const qint32 toWrite = std::max(0, m_writing - m_writtenCount);
    std::optional<double> makingRate;
    if (m_madeCount > 0)
        makingRate = double(m_makingMs) / m_madeCount;
    std::optional<double> writingRate;
    if (m_writtenCount > 0)
        writingRate = double(m_writingMs) / m_writtenCount;
    else if (makingRate)
        writingRate = *makingRate * kWritingShare;
    // Without a rate for a kind still to come, leftMs stays empty and the measure keeps its last
    // value.
    if ((toMake == 0 || makingRate) && (toWrite == 0 || writingRate)) {
        // With 10 made in 2000 ms, 30 to make and 40 to write, the rates are 200 and 12.5, so 6500
        // ms are left; at 2000 ms elapsed, done is 235.
        const double left = toMake * makingRate.value_or(0) + toWrite * writingRate.value_or(0);
        progress.leftMs = qint64(left + 0.5);
        const double whole = double(progress.elapsedMs) + left;
        const int done = whole > 0 ? int(progress.elapsedMs / whole * RunProgress::kScale) : 0;
        // One measure that only moves on, even when the rates change as the run learns them.
        m_done = std::clamp(done, m_done, RunProgress::kScale);
    }
    progress.done = m_done;
    return progress;
}

} // namespace orvinet
