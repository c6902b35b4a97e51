#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "imaging/raster.h"
#include "engine/runobserver.h"
#include "engine/runrequest.h"
#include "engine/runsummary.h"

namespace orvinet::test {

// A source list held in memory, as a front end would hand it to a run, and a record of
// everything the run shows. Deselections and the end of the run are applied to the list as the
// window applies them.
class RecordingRunObserver : public RunObserver
{
public:
    QString sourceFolder;
    QString thumbnailFolder;
    QStringList entries;
    std::vector<bool> selected;
    bool catalogOn = true;

    QStringList log;
    QStringList statusTexts;
    std::vector<RunProgress> progressReports;
    int clearCount = 0;
    int eventTurns = 0;
    int refreshCount = 0;
    bool browserButtonEnabled = false;
    bool previewVisible = false;
    int busyDepth = 0;
    int previewCount = 0;
    QStringList failedPictures;
    std::vector<RunSummary> summaries; // one for every run that ended through ended()
    // Runs every time the run has passed an entry, as the user would act between two pictures.
    std::function<void(int turn)> onEvents;

    void selectAll() { selected.assign(size_t(entries.size()), true); }

    RunRequest request() const
    {
        RunRequest request;
        request.sourceFolder = sourceFolder;
        request.thumbnailFolder = thumbnailFolder;
        request.entryNames = entries;
        request.selected = selected;
        request.catalogOn = catalogOn;
        return request;
    }

    void logCleared() override
    {
        log.clear();
        ++clearCount;
    }
    void logLine(const QString& line) override { log.append(line); }
    void runProgress(const RunProgress& progress) override { progressReports.push_back(progress); }
    void status(const QString& text) override { statusTexts.append(text); }
    void busy(bool on) override { busyDepth += on ? 1 : -1; }
    void preview(const Raster&) override
    {
        previewVisible = true;
        ++previewCount;
    }
    void previewHidden() override { previewVisible = false; }
    void entryDeselected(int index) override { selected.at(size_t(index)) = false; }
    void pictureFailed(const QString& picturePath) override { failedPictures.append(picturePath); }
    void entryPassed() override
    {
        ++eventTurns;
        if (onEvents)
            onEvents(eventTurns);
    }
    void ended(const RunSummary& summary) override { summaries.push_back(summary); }
    void finished() override
    {
        browserButtonEnabled = true;
        ++refreshCount;
        selected.assign(size_t(entries.size()), false);
    }
};

} // namespace orvinet::test
