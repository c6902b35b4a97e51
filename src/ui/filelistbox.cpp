#include "filelistbox.h"

#include <QDir>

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
    addItems(listJpegFiles(m_directory));
}

void FileListBox::selectAllEntries()
{
    const ProgramChange change(m_changingByProgram);
    selectAll();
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
