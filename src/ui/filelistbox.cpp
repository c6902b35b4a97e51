#include "filelistbox.h"

#include <QDir>
#include <QItemSelection>

#include "engine/jpegfilelisting.h"

namespace orvinet {

namespace {

// Counts the selection changes the program makes, so that only the user's raise clicked().
class ProgramChange
{
public:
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
    if (!m_directory.isEmpty())
        reread();
}

void FileListBox::selectEntries(const std::function<bool(const QString& name)>& chosen)
{
    const ProgramChange change(m_changingByProgram);
    // Runs of chosen rows, so that a folder of thousands of pictures changes in one step.
    QItemSelection selection;
    int first = -1;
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
    if (QListWidgetItem* entry = item(index))
        entry->setSelected(selected);
}

void FileListBox::onSelectionChanged()
{
    if (m_changingByProgram == 0)
        emit clicked();
}

} // namespace orvinet
