#pragma once

#include <functional>

#include <QListWidget>

#include "engine/jpegfilelisting.h"

namespace orvinet {

// A list of the pictures of one folder (the JPEG files, "*.jpg;*.jpeg", and with HEIF on the HEIF
// files beside them; any letter case), sorted by name with letter case ignored, with the usual
// extended selection gestures.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString directory() const { return m_directory; }
    // Shows another folder; nothing happens when it is the folder already shown.
    void setDirectory(const QString& path);
    // Reads the folder again: the working directory moves to it and the selection is lost.
    void reread();
    // Reads the folder again as it is now, the working directory left where it is: the files
    // still there keep their selection and the entry that had the focus keeps it.
    void follow();
    // Which files are listed; the folder is read again when that changes.
    void setListedPictures(ListedPictures listed);

    // Selection changes made by the program raise no clicked().
    // Selects exactly the entries whose names pass, in one change.
    void selectEntries(const std::function<bool(const QString& name)>& chosen);
    void setEntrySelected(int index, bool selected);

signals:
    // The user changed the selection with the mouse or the keyboard.
    void clicked();

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void onSelectionChanged();

    QString m_directory;
    ListedPictures m_listed = ListedPictures::Jpeg;
    int m_changingByProgram = 0;
};

} // namespace orvinet
