#pragma once

#include <QListWidget>

namespace orvinet {

class FileListBox;

// A folder list: the levels from the root down to its folder, the folder itself marked as the
// current one, then its subfolders in name order. A click only highlights an entry; a double
// click or Enter makes that folder the list's folder.
class DirectoryListBox : public QListWidget
{
    Q_OBJECT
public:
    // Starts on the working directory.
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The absolute folder path, ending in "/" only for the root.
    QString directory() const { return m_directory; }

    // Makes the folder the list's folder: the working directory moves there, the linked file
    // list shows it, then changed() is raised. Nothing happens when it is the folder already
    // shown. False, with nothing changed, when the path is not a folder that can be entered.
    bool setDirectory(const QString& path);

    // Reads the subfolders again without moving the working directory, then raises changed().
    void refresh();
    // Reads the subfolders again as they are now, the highlighted entry kept when it is still
    // there; nothing is raised, the folder is the same.
    void follow();

    // The file list that follows this list's folder; it is put on the folder at once.
    void setFileList(FileListBox* fileList);

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void openEntry(QListWidgetItem* entry);
    void build();

    QString m_directory;
    FileListBox* m_fileList = nullptr;
};

} // namespace orvinet
