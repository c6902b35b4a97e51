#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace orvinet {

// Tells when folders change on the disk: a file or folder added, removed or renamed in them, or
// a folder itself gone. The system tells each change as it happens; a burst of them (a copy of
// hundreds of pictures) comes out as one changed(), once the folder has been quiet for a moment,
// and at least every two seconds while the burst goes on.
class FolderWatcher : public QObject
{
    Q_OBJECT
public:
    explicit FolderWatcher(QObject* parent = nullptr);

    // The folders watched from now on, in place of those before.
    void watch(const QStringList& folders);

    static constexpr int QuietMilliseconds = 150;
    static constexpr int LongestWaitMilliseconds = 2000;

signals:
    void changed();

private:
    void onChange();
    void onQuiet();

    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    QElapsedTimer m_firstChange; // valid while changes wait to be told
};

} // namespace orvinet
