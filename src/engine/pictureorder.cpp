/*
 * Sorts the selected pictures of a run by one number each. The option gives the order, orderKey
 * turns a picture's date or file time into milliseconds under that order, and orderSelectedEntries
 * sorts by whatever key function it is given. Names and list indexes move together, so each entry
 * can still be traced to its origin.
 */
#include "engine/pictureorder.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <QDateTime>

#include "engine/runrequest.h"
#include "settings/optionssource.h"

namespace orvinet {

PictureOrder pictureOrderOf(const OptionsSource& options)
{
    switch (options.integer("SortOrder")) {
    case 1:
        return PictureOrder::ByDateTaken;
    case 2:
        return PictureOrder::ByFileTime;
    default:
        return PictureOrder::ByName;
    }
}

qint64 orderKey(PictureOrder order, const std::optional<FileStamp>& file, const PictureDetails* details)
{
    // Without details, or with a date that cannot be read, the file's time below decides.
    if (order == PictureOrder::ByDateTaken && details) {
        if (const std::optional<QDateTime> taken = dateTakenOf(details->dateTaken))
            return taken->toMSecsSinceEpoch();
    }
    if (!file)
        return std::numeric_limits<qint64>::max();
    if (order == PictureOrder::ByFileTime)
        return file->modified;
    // The wall clock the file's time read as where the run is, compared as the camera's clock is.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(file->modified).toLocalTime();
    // Relabels the local reading as UTC without converting it: 03:00 UTC on a machine nine hours
    // ahead reads 12:00 and is keyed as 12:00 UTC.
    return QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch();
}

// With A, B, C, D, of which A, C, D are selected with keys 30, 10, 20, the names become C, B, D, A
// and the indexes 0, 1, 2, 3 become 2, 1, 3, 0.
void orderSelectedEntries(RunRequest& request, const std::function<qint64(int index)>& key)
{
    std::vector<int> places;
    std::vector<std::pair<qint64, int>> keyed; // key, index in the list as it came
    for (int i = 0; i < request.entryCount(); ++i) {
        if (request.isSelected(i)) {
            places.push_back(i);
            keyed.emplace_back(key(i), i);
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A copy, because the loop below overwrites names that later places still have to read; origin
    // serves the indexes likewise.
    const QStringList names = request.entryNames;
    std::vector<int> listIndex(size_t(request.entryCount()));
    for (int i = 0; i < request.entryCount(); ++i)
        listIndex[size_t(i)] = request.listIndexOf(i);
    std::vector<int> origin = listIndex;
    for (size_t k = 0; k < places.size(); ++k) {
        const int place = places[k];
        const int from = keyed[k].second;
        request.entryNames[place] = names.at(from);
        listIndex[size_t(place)] = origin[size_t(from)];
    }
    request.listIndex = std::move(listIndex);
}

} // namespace orvinet
