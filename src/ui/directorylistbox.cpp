/*
 * Shows one folder as an indented list of its ancestors, itself and its subfolders, and moves to
 * another when an entry is opened. Double click and Enter both go through openEntry() to
 * setDirectory(), which moves the working directory, rebuilds the list, updates the linked file
 * list and then raises changed(). build() makes the entries from m_directory alone, so that field
 * has to be set first. Each entry carries its full path and its level as item data, the level
 * being read by the delegate that draws it.
 */
#include "directorylistbox.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "cutoffentrytip.h"
#include "filelistbox.h"

namespace orvinet {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPerLevel = 8;

// Indents each entry by its level below the root, as a tree would.
class LevelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + index.data(DepthRole).toInt() * IndentPerLevel);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    // The hint grows by the same indent that paint() takes off the left, so cutOffEntryText(),
    // which asks this delegate, also finds entries that are cut off only because of their indent.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(DepthRole).toInt() * IndentPerLevel;
        return size;
    }
};

QString cleanFolderPath(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent)
    , m_directory(cleanFolderPath(QDir::currentPath()))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new LevelDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::openEntry);
    build();
}

bool DirectoryListBox::setDirectory(const QString& path)
{
    const QString folder = cleanFolderPath(path);
    if (folder == m_directory)
        return true;
    const QFileInfo info(folder);
    // setCurrent() comes last in the test, so the working directory moves only for a real folder,
    // and a refusal leaves m_directory and the list untouched.
    if (!info.isDir() || !QDir::setCurrent(folder))
        return false;
    m_directory = folder;
    build();
    // The file list moves before changed() is raised, so listeners find both lists on the same
    // folder.
    if (m_fileList)
        m_fileList->setDirectory(m_directory);
    emit changed();
    return true;
}

void DirectoryListBox::refresh()
{
    build();
    emit changed();
}

void DirectoryListBox::follow()
{
    // build() deletes the entries, so the highlight is remembered by path and not by pointer. If
    // that folder is gone, the highlight stays where build() puts it, on the list's own folder.
    const QString highlighted = currentItem() ? currentItem()->data(PathRole).toString() : QString();
    const int scrolledTo = verticalScrollBar()->value();
    build();
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(PathRole).toString() == highlighted) {
            setCurrentItem(item(row));
            break;
        }
    }
    // Comes last because build() and setCurrentItem() can both scroll the list.
    verticalScrollBar()->setValue(scrolledTo);
}

void DirectoryListBox::setFileList(FileListBox* fileList)
{
    m_fileList = fileList;
    if (m_fileList)
        m_fileList->setDirectory(m_directory);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool DirectoryListBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        return showCutOffEntryTip(*this, static_cast<QHelpEvent*>(event));
    return QListWidget::viewportEvent(event);
}

// Null when Enter is pressed with no current entry. The path is copied out of the entry before
// setDirectory() runs, since the rebuild deletes the entry itself.
void DirectoryListBox::openEntry(QListWidgetItem* entry)
{
    if (!entry)
        return;
    // A folder that has gone since the list was read disappears from it.
    if (!setDirectory(entry->data(PathRole).toString()))
        refresh();
}

void DirectoryListBox::build()
{
    clear();
    const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);

    auto addEntry = [this](const QIcon& icon, const QString& text, const QString& path, int depth) {
        auto* entry = new QListWidgetItem(icon, text, this);
        entry->setData(PathRole, path);
        entry->setData(DepthRole, depth);
        return entry;
    };

    // The levels from the root down to the folder itself.
    const QStringList parts = m_directory.split(u'/', Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    QListWidgetItem* current = addEntry(openFolder, path, path, 0);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // For "/srv/photos" the entries are "/" at level 0, "/srv" at 1 and "/srv/photos" at 2.
        // The first part is joined separately because path is still "/" and would give "//srv".
        path = i == 0 ? u'/' + parts[i] : path + u'/' + parts[i];
        current = addEntry(openFolder, parts[i], path, int(i + 1));
    }
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);

    // One level below the folder itself: two parts give 3, an indent of 24 pixels. At the root
    // there are no parts, and the subfolders get level 1.
    const int depth = int(parts.size() + 1);
    const QStringList subfolders
        = QDir(m_directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const QString prefix = m_directory.endsWith(u'/') ? m_directory : m_directory + u'/';
    for (const QString& name : subfolders)
        addEntry(closedFolder, name, prefix + name, depth);

    setCurrentItem(current);
    scrollToItem(current);
}

} // namespace orvinet
