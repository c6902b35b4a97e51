#pragma once

#include <QComboBox>

namespace orvinet {

class DirectoryListBox;

// The drive selector: the mounted volumes, the root first. Choosing one puts the linked folder
// list on that volume's root.
class DriveComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    void setDirectoryList(DirectoryListBox* list);

    // The root folder of the chosen volume; its first character is the stored drive letter.
    QString drive() const;
    // Shows the volume that holds the folder, without moving any list.
    void showVolumeOf(const QString& folder);

    void showPopup() override;

private:
    void readVolumes();
    void driveChosen(int index);

    DirectoryListBox* m_directoryList = nullptr;
};

} // namespace orvinet
