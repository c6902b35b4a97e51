#include "folderrequest.h"

#include "engine/jpegfilelisting.h"
#include "engine/ownthumbnails.h"
#include "engine/runoptions.h"
#include "engine/thumbnailrecord.h"

namespace orvinet {

RunRequest wholeFolderRequest(const QString& sourceFolder, const QString& thumbnailFolder, const OptionsSource& options)
{
    RunRequest run;
    run.sourceFolder = sourceFolder;
    run.thumbnailFolder = thumbnailFolder;
    // Which files are pictures is a setting too, so the folder is listed once it is read.
    const ListedPictures listed = listedPicturesOf(options);
    run.entryNames = listJpegFiles(sourceFolder, listed);
    run.unreadableNames = listUnreadableJpegNames(sourceFolder, listed);
    const ThumbnailRecord record = ThumbnailRecord::read(sourceFolder);
    run.selected.assign(size_t(run.entryNames.size()), false);
    for (qsizetype i = 0; i < run.entryNames.size(); ++i)
        run.selected[size_t(i)] = !isOwnThumbnailIn(record, sourceFolder, run.entryNames[i]);
    return run;
}

} // namespace orvinet
