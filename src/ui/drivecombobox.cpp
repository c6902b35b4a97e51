#include "drivecombobox.h"

#include <algorithm>

#include <QFileInfo>
#include <QStorageInfo>

#include "directorylistbox.h"

namespace orvinet {

DriveComboBox::DriveComboBox(QWidget* parent)
    : QComboBox(parent)
{
    readVolumes();
    connect(this, &QComboBox::activated, this, &DriveComboBox::driveChosen);
}

void DriveComboBox::setDirectoryList(DirectoryListBox* list)
{
    m_directoryList = list;
    if (!m_directoryList)
        return;
    showVolumeOf(m_directoryList->directory());
    // The folder list can walk onto another volume by itself; the selector follows it.
    connect(m_directoryList, &DirectoryListBox::changed, this, [this] { showVolumeOf(m_directoryList->directory()); });
}

QString DriveComboBox::drive() const
{
    const QString root = currentData().toString();
    return root.isEmpty() ? QStringLiteral("/") : root;
}

void DriveComboBox::showVolumeOf(const QString& folder)
{
    const QString root = QStorageInfo(folder).rootPath();
    int index = findData(root);
    if (index < 0 && !root.isEmpty()) {
        readVolumes();
        index = findData(root);
    }
    setCurrentIndex(std::max(index, 0));
}

void DriveComboBox::showPopup()
{
    // Volumes come and go while the program runs (a stick is plugged in).
    const QString shown = drive();
    readVolumes();
    setCurrentIndex(std::max(findData(shown), 0));
    QComboBox::showPopup();
}

void DriveComboBox::readVolumes()
{
    QStringList roots { QStringLiteral("/") };
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        const QString root = volume.rootPath();
        // Single files mounted over others (containers do this) are not volumes to browse.
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() && !roots.contains(root))
            roots.append(root);
    }
    std::sort(roots.begin() + 1, roots.end());
    clear();
    for (const QString& root : roots)
        addItem(root, root);
}

void DriveComboBox::driveChosen(int index)
{
    if (!m_directoryList)
        return;
    // A volume that went away since the list was read leaves everything where it was.
    if (!m_directoryList->setDirectory(itemData(index).toString()))
        showVolumeOf(m_directoryList->directory());
}

} // namespace orvinet
