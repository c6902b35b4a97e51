#pragma once

#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QString>

namespace orvinet {

// Where a whole run stands: one measure from its start to its last file, over the making of
// the thumbnails and their writing alike, with the time the run has taken and, once it has
// seen enough pictures to tell, the time it still needs.
struct RunProgress
{
    static constexpr int kScale = 1000;

    bool running = false; // false once the run has ended: the measure is empty again
    int done = 0; // of kScale; never goes back during a run
    qint64 elapsedMs = 0;
    std::optional<qint64> leftMs;
};

// "経過 0:12、残り 0:18": the run's time, and what is left of it when known.
QString runTimeText(const RunProgress& progress);

// What the status line shows during a run: the time, then the status text of the picture.
QString runProgressLine(const RunProgress& progress, const QString& status);

// Measures a run as it goes. Making a thumbnail (reading and drawing a picture, and writing it
// when no size check came first) and writing one made before are the run's two kinds of step;
// each kind is timed by the steps of it done so far, and the time left is what the steps still
// to come take at those rates. Until a picture has been written, writing is taken to cost a
// small share of making, as measured over real photographs.
class RunClock
{
public:
    enum class Step {
        Making,
        Writing,
        Passing, // a picture the run deals with without reading it: a current thumbnail, say
    };

    // The time, in milliseconds since the run began, from `now`; by default from a timer
    // started here.
    explicit RunClock(std::function<qint64()> now = {});
    RunClock(const RunClock&) = delete;
    RunClock& operator=(const RunClock&) = delete;

    // The steps of each kind the run will take in all, those done included.
    void plan(qint32 making, qint32 writing);
    // The step just done; its time is the time since the step before.
    void stepDone(Step step);
    RunProgress progress();

private:
    QElapsedTimer m_timer;
    std::function<qint64()> m_now;
    qint64 m_lastStep = 0;
    qint32 m_making = 0;
    qint32 m_writing = 0;
    qint32 m_madeCount = 0;
    qint32 m_writtenCount = 0;
    qint64 m_makingMs = 0;
    qint64 m_writingMs = 0;
    int m_done = 0;
};

} // namespace orvinet
