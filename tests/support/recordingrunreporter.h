/*
 * Plays the window's part in memory: a test fills in folders, entries and selection, the run reads
 * them through the query methods, and what it reports is appended to lists or counted. The
 * selection serves both directions, since deselecting an entry or refreshing the lists changes
 * what later queries answer.
 */
#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "engine/raster.h"
#include "engine/runreporter.h"

namespace orvinet::test {

// A source list held in memory that records everything a run tells the window.
class RecordingRunReporter : public RunReporter
{
public:
    QString sourceFolder;
    QString thumbnailFolder;
    QStringList entries;
    std::vector<bool> selected;
    bool catalogOn = true;

    QStringList log;
    QStringList statusTexts;
    std::vector<int> progressPositions;
    std::vector<std::pair<int, int>> progressRanges;
    int clearCount = 0;
    int eventTurns = 0;
    int refreshCount = 0;
    bool browserButtonEnabled = false;
    bool previewVisible = false;
    int busyDepth = 0;
    int previewCount = 0;
    // Runs at every turn of the event loop, as the user would act between two pictures.
    std::function<void(int turn)> onEvents;

    // Also makes the selection as long as the entry list, which deselectEntry depends on; call it
    // after filling entries.
    void selectAll() { selected.assign(size_t(entries.size()), true); }

    int sourceEntryCount() const override { return int(entries.size()); }
    int sourceSelectedCount() const override
    {
        int n = 0;
        for (bool s : selected)
            n += s ? 1 : 0;
        return n;
    }
    bool isSourceEntrySelected(int index) const override
    {
        // An index outside the selection counts as not selected.
        return index >= 0 && size_t(index) < selected.size() && selected[size_t(index)];
    }
    // QStringList::value gives an empty name for an index out of range.
    QString sourceEntryName(int index) const override { return entries.value(index); }
    // Unlike the queries, at() throws on a bad index.
    void deselectEntry(int index) override { selected.at(size_t(index)) = false; }
    QString sourceFolderPath() const override { return sourceFolder; }
    QString thumbnailFolderPath() const override { return thumbnailFolder; }
    bool catalogSwitchOn() const override { return catalogOn; }
    void clearLog() override
    {
        log.clear();
        // Keeps a trace of the clearing, which the emptied log cannot show.
        ++clearCount;
    }
    void appendLogLine(const QString& line) override { log.append(line); }
    void setProgressRange(int lower, int upper) override { progressRanges.emplace_back(lower, upper); }
    void setProgressPosition(int position) override { progressPositions.push_back(position); }
    void setStatusText(const QString& text) override { statusTexts.append(text); }
    // Back at 0 once every switch on has been matched by a switch off.
    void setBusyCursor(bool busy) override { busyDepth += busy ? 1 : -1; }
    void showPreview(const Raster&) override
    {
        previewVisible = true;
        ++previewCount;
    }
    void hidePreview() override { previewVisible = false; }
    void refreshFileLists() override
    {
        ++refreshCount;
        selected.assign(size_t(entries.size()), false);
    }
    void enableBrowserButton() override { browserButtonEnabled = true; }
    void processPendingEvents() override
    {
        // Counted first, so the callback sees turn 1 on its first call.
        ++eventTurns;
        if (onEvents)
            onEvents(eventTurns);
    }
};

} // namespace orvinet::test
