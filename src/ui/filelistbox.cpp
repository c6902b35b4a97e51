/*
 * Lists the pictures of one folder and tells the user's selection changes from the program's own.
 * Each method that refills the list or selects entries holds a ProgramChange while it works, and
 * onSelectionChanged() raises clicked() only when none is held. reread() starts afresh, while
 * follow() carries selection, focus and scroll position over to the new entries by name.
 */
#include "filelistbox.h"

#include <QDir>
#include <QHelpEvent>
#include <QItemSelection>
#include <QScrollBar>
#include <QSet>

#include "cutoffentrytip.h"
#include "engine/jpegfilelisting.h"

namespace orvinet {

namespace {

// Counts the selection changes the program makes, so that only the user's raise clicked().
class ProgramChange
{
public:
    // A depth and not a flag, because holders nest: follow() holds one while selectEntries() takes
    // a second, and the end of the inner one must not let clicked() through.
    explicit ProgramChange(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~ProgramChange() { --m_depth; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    int& m_depth;
};

} // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, &FileListBox::onSelectionChanged);
}

void FileListBox::setDirectory(const QString& path)
{
    if (path == m_directory)
        return;
    m_directory = path;
    reread();
}

void FileListBox::reread()
{
    // Held before clear(), which drops the selection and would otherwise look like an act of the
    // user.
    const ProgramChange change(m_changingByProgram);
    QDir::setCurrent(m_directory);
    clear();
    addItems(listJpegFiles(m_directory, m_listed));
}

void FileListBox::setListedPictures(ListedPictures listed)
{
    if (listed == m_listed)
        return;
    m_listed = listed;
    // Before the first setDirectory() there is no folder to read, so the choice is only kept for
    // later.
    if (!m_directory.isEmpty())
        reread();
}

void FileListBox::follow()
{
    const QStringList names = listJpegFiles(m_directory);
    QStringList shown;
    shown.reserve(count());
    for (int row = 0; row < count(); ++row)
        shown.append(item(row)->text());
    // Nothing to do for a change that leaves the pictures as they are (a thumbnail folder
    // created, a text file saved), so the list does not jump.
    if (names == shown)
        return;
    const int scrolledTo = verticalScrollBar()->value();
    QSet<QString> selected;
    for (const QListWidgetItem* entry : selectedItems())
        selected.insert(entry->text());
    // Names are kept, since clear() deletes the entries that selectedItems() and currentItem()
    // point to.
    const QString focused = currentItem() ? currentItem()->text() : QString();
    const ProgramChange change(m_changingByProgram);
    clear();
    addItems(names);
    selectEntries([&](const QString& name) { return selected.contains(name); });
    if (!focused.isEmpty()) {
        const QList<QListWidgetItem*> found = findItems(focused, Qt::MatchExactly);
        // NoUpdate moves the focus without touching the selection just restored.
        if (!found.isEmpty())
            setCurrentItem(found.first(), QItemSelectionModel::NoUpdate);
    }
    verticalScrollBar()->setValue(scrolledTo);
}

void FileListBox::selectEntries(const std::function<bool(const QString& name)>& chosen)
{
    const ProgramChange change(m_changingByProgram);
    // Runs of chosen rows, so that a folder of thousands of pictures changes in one step.
    QItemSelection selection;
    int first = -1;
    // Runs one row past the end so that a run reaching the last entry is closed too. With four
    // rows of which 0, 1 and 3 are chosen, row 2 closes the run 0 to 1 and row 4 closes 3 to 3.
    for (int row = 0; row <= count(); ++row) {
        const bool take = row < count() && chosen(item(row)->text());
        if (take && first < 0)
            first = row;
        if (!take && first >= 0) {
            selection.select(model()->index(first, 0), model()->index(row - 1, 0));
            first = -1;
        }
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void FileListBox::setEntrySelected(int index, bool selected)
{
    const ProgramChange change(m_changingByProgram);
    // item() gives null for an index outside the list, which is then ignored.
    if (QListWidgetItem* entry = item(index))
        entry->setSelected(selected);
}

bool FileListBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        return showCutOffEntryTip(*this, static_cast<QHelpEvent*>(event));
    return QListWidget::viewportEvent(event);
}

void FileListBox::onSelectionChanged()
{
    if (m_changingByProgram == 0)
        emit clicked();
}

} // namespace orvinet
