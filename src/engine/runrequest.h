#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "engine/runoptions.h"

namespace orvinet {

// What a conversion run works on, taken once when it starts: the folders, the source list's
// entries with their selection, and the catalog switch. The front end keeps these controls
// locked while the run goes on, so the run's copy and the screen stay the same.
struct RunRequest
{
    QString sourceFolder;
    QString thumbnailFolder;
    QStringList entryNames;
    std::vector<bool> selected; // one per entry
    bool catalogOn = true;
    int jobs = 0; // worker threads that render the pictures; 0: one for each processor core
    // JPEG files of the source folder that cannot be opened, as their names are not valid UTF-8
    // (shown with the bytes that are not as "\xHH"); the run's log names them as skipped.
    QStringList unreadableNames;
    // The selection was named file by file: a thumbnail of the program's own among it is converted
    // like any picture, instead of being left out by the size check.
    bool namedFiles = false;
    // Read from the options once, when the run starts: every picture of the run is rendered and
    // named alike.
    RenderOptions render;
    PageStyle pageStyle = PageStyle::Classic;
    // Once the run has put its pictures in the order the options ask for: the index each entry
    // had in the front end's list. Empty while the entries stand as the list shows them.
    std::vector<int> listIndex;

    int entryCount() const { return int(entryNames.size()); }
    int selectedCount() const;
    // The front end's index of the entry at `index` of the run's list.
    int listIndexOf(int index) const
    {
        return index >= 0 && size_t(index) < listIndex.size() ? listIndex[size_t(index)] : index;
    }
    bool isSelected(int index) const
    {
        return index >= 0 && size_t(index) < selected.size() && selected[size_t(index)];
    }
};

inline int RunRequest::selectedCount() const
{
    int count = 0;
    for (const bool on : selected)
        count += on ? 1 : 0;
    return count;
}

} // namespace orvinet
