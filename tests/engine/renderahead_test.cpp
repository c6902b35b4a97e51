#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <QFileInfo>
#include <QHash>

#include <gtest/gtest.h>

#include "engine/renderahead.h"
#include "qtprinters.h"
#include "sandboxdir.h"

using namespace orvinet;

namespace {

// A renderer that notes the order in which the workers start the pictures, and holds every
// worker at the start until it is let go.
class StartRecorder
{
public:
    PictureRenderer renderer(qint64 heldBytes = 0)
    {
        return [this, heldBytes](const QString& path, const RenderOptions& options, std::stop_token) {
            {
                std::unique_lock lock(m_mutex);
                m_started.push_back(QFileInfo(path).fileName());
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_open; });
            }
            RenderedPicture picture;
            picture.outcome = RenderedPicture::Outcome::Rendered;
            picture.options = options;
            picture.pictureWidth = int(QFileInfo(path).size());
            picture.screenCopyJpeg = QByteArray(heldBytes, 'x');
            return picture;
        };
    }

    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    void waitForStarts(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_started.size() >= count; });
    }

    std::vector<QString> started()
    {
        const std::lock_guard lock(m_mutex);
        return m_started;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    std::vector<QString> m_started;
};

// Of the pictures waiting for a worker the largest file starts first, so that no large picture is
// left to decode alone at the end; the run still gets every rendering in list order.
TEST(RenderAhead, StartsTheLargestWaitingFileFirstAndHandsOverInListOrder)
{
    test::SandBoxDir dir;
    const std::vector<std::pair<QString, qint64>> files
        = { { "a.jpg", 1000 }, { "b.jpg", 50'000 }, { "c.jpg", 9000 }, { "d.jpg", 200'000 }, { "e.jpg", 50'000 } };
    QStringList paths;
    for (const auto& [name, size] : files) {
        dir.writeFile(name, QByteArray(size, '\xFF'));
        paths.append(dir.filePath(name));
    }
    StartRecorder recorder;
    RenderOptions options;
    RenderAhead ahead(1, options, {}, recorder.renderer());
    ahead.plan(paths);
    // The only worker took the first picture at once; the others waited for it.
    recorder.waitForStarts(1);
    recorder.open();
    // All started before any is waited for: a wait on a rendering not yet started would run it on
    // the waiting thread, beside the worker.
    recorder.waitForStarts(files.size());
    for (int i = 0; i < paths.size(); ++i) {
        QFuture<RenderedPicture> rendering = ahead.take(paths.at(i));
        rendering.waitForFinished();
        EXPECT_EQ(rendering.result().pictureWidth, files[std::size_t(i)].second) << paths.at(i).toStdString();
    }
    // Equal sizes keep their list order.
    const std::vector<QString> expected { "a.jpg", "d.jpg", "b.jpg", "e.jpg", "c.jpg" };
    EXPECT_EQ(recorder.started(), expected);
}

// Renderings made ahead that hold the allowance stop the planning until the run has taken enough
// of them, however few pictures that is.
TEST(RenderAhead, PlansNoFurtherWhileTheRenderingsMadeAheadHoldTheAllowance)
{
    test::SandBoxDir dir;
    QStringList paths;
    for (int i = 0; i < RenderAhead::kAheadAtLeast + 4; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        dir.writeFile(name, QByteArray(100, '\xFF'));
        paths.append(dir.filePath(name));
    }
    // The first five renderings hold a quarter of the allowance each, the others next to nothing.
    StartRecorder recorder;
    recorder.open();
    const PictureRenderer quarter = recorder.renderer(RenderAhead::kAheadBytes / 4);
    const PictureRenderer small = recorder.renderer();
    RenderAhead ahead(1, RenderOptions(), {},
        [&](const QString& path, const RenderOptions& options, std::stop_token stop) {
            return paths.indexOf(path) < 5 ? quarter(path, options, stop) : small(path, options, stop);
        });
    ahead.plan(paths);
    // Nothing is held yet: as many as one worker may have ahead, and not the whole plan.
    const qsizetype window = ahead.aheadCount();
    EXPECT_EQ(window, RenderAhead::kAheadAtLeast);
    // One worker, files of one size: once the sixth has started, the first five are finished.
    recorder.waitForStarts(6);
    EXPECT_TRUE(ahead.take(paths.at(0)).isFinished());
    EXPECT_EQ(ahead.aheadCount(), window - 1) << "four quarters held: nothing more planned";
    EXPECT_TRUE(ahead.take(paths.at(1)).isFinished());
    EXPECT_EQ(ahead.aheadCount(), window) << "three quarters held: planned up to the window again";
    for (int i = 2; i < paths.size(); ++i)
        EXPECT_TRUE(ahead.take(paths.at(i)).isValid());
}

// The largest files are often the progressive ones, whose decodes hold the whole picture: those
// under way together stay within the allowance, while a picture that holds little decodes beside
// them, and one that needs more than the whole allowance still decodes, alone.
TEST(RenderAhead, DecodesThatHoldMuchDoNotRunTogether)
{
    test::SandBoxDir dir;
    const qint64 big = RenderAhead::kDecodingBytes * 3 / 4;
    const struct
    {
        const char* name;
        qint64 fileSize;
        qint64 decodeCost;
    } files[] = { { "h1.jpg", 90'000, big }, { "h2.jpg", 80'000, big }, { "huge.jpg", 70'000, RenderAhead::kDecodingBytes * 2 },
        { "s1.jpg", 1000, 0 }, { "s2.jpg", 900, 0 }, { "h3.jpg", 60'000, big }, { "s3.jpg", 800, 0 } };
    QStringList paths;
    QHash<QString, qint64> costs;
    for (const auto& f : files) {
        dir.writeFile(QString::fromLatin1(f.name), QByteArray(f.fileSize, '\xFF'));
        paths.append(dir.filePath(QString::fromLatin1(f.name)));
        costs.insert(paths.back(), f.decodeCost);
    }
    std::mutex mutex;
    qint64 held = 0;
    qint64 mostHeld = 0;
    int running = 0;
    bool smallBesideBig = false;
    const PictureRenderer renderer = [&](const QString& path, const RenderOptions& options, std::stop_token) {
        const qint64 cost = costs.value(path);
        {
            const std::lock_guard lock(mutex);
            held += cost;
            ++running;
            mostHeld = std::max(mostHeld, held);
            smallBesideBig = smallBesideBig || (cost == 0 && held > 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(cost > 0 ? 60 : 10));
        {
            const std::lock_guard lock(mutex);
            held -= cost;
            --running;
        }
        RenderedPicture picture;
        picture.outcome = RenderedPicture::Outcome::Rendered;
        picture.options = options;
        picture.pictureWidth = int(QFileInfo(path).size());
        return picture;
    };
    RenderAhead ahead(3, RenderOptions(), {}, renderer, [&](const QString& path) { return costs.value(path); });
    ahead.plan(paths);
    for (int i = 0; i < paths.size(); ++i) {
        QFuture<RenderedPicture> rendering = ahead.take(paths.at(i));
        rendering.waitForFinished();
        EXPECT_EQ(rendering.result().pictureWidth, files[i].fileSize) << paths.at(i).toStdString();
    }
    // One large decode at a time, or the huge one alone; never two large ones together.
    EXPECT_TRUE(mostHeld == big || mostHeld == RenderAhead::kDecodingBytes * 2) << mostHeld;
    EXPECT_TRUE(smallBesideBig);
}

} // namespace
