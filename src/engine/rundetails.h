#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include <QString>
#include <QStringList>

#include "base/filestamp.h"
#include "imaging/picturedetails.h"

namespace orvinet {

class RunObserver;

// A picture's details as a run read them, with the file as it was before they were read: they
// belong to that file, and to no later state of it.
struct ReadDetails
{
    std::optional<FileStamp> before;
    PictureDetails details;
};

// What reads one picture's details (its header only): readPictureDetails, or in tests something
// that also counts.
using DetailsReader = std::function<PictureDetails(const QString& path)>;

// Reads the details of the pictures at `paths` on `jobs` worker threads (below 1: one for each
// processor core), which see nothing but a path; the results come in the order of the paths,
// whatever the number of workers. The calling thread waits through the observer, so the window
// keeps answering. Nothing when a stop came first.
std::optional<std::vector<ReadDetails>> readDetailsAhead(const QStringList& paths, int jobs,
    const DetailsReader& reader, RunObserver& observer, const std::stop_token& stop);

} // namespace orvinet
