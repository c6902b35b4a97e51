#pragma once

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "catalog/catalogenvironment.h"
#include "engine/catalogwriter.h"
#include "engine/conversionrun.h"

namespace orvinet::test {

// 12 May 2001, 15:07, a year/month/day short date, ":" and ",": the settings of the worked
// examples.
CatalogEnvironment fixedEnvironment();

// The ten lines every page opens with when every option is at its default, under
// fixedEnvironment().
QStringList defaultOpeningLines();

// A run as the conversion sets it up before its loop: the source folder named "trip", default
// page names, thumbnails in "nails", the page count from the selection.
ConversionRun makeRun(const QString& sourceFolder, bool multiPage, qint32 columns, qint32 rows, qint32 selectedCount);

// Picture n of a test run: "p<n>.jpg" of 1600 by 1200 with the thumbnail "_p<n>.jpg".
PictureValues numberedPicture(const ConversionRun& run, qint32 n);

// What the catalog was asked to do besides writing cells.
struct DrivenRun
{
    std::vector<qint32> closedAfter; // Met of every picture after which the run closed a full page
    bool finished = false; // whether FinishCatalog ended the last page
};

// Walks the run's selected pictures the way the conversion's loop does: Met counts every
// picture, a page is due by PageNumber and OpenPage, a picture without values keeps its place
// without a cell, a full page of a multi-page catalog is closed, and FinishCatalog ends a page
// left open. pictureFor(n) gives picture n's values, or nothing for a picture that fails.
// afterPicture(n), when given, runs after picture n is dealt with, as pending events would.
DrivenRun driveRun(CatalogWriter& catalog, ConversionRun& run,
    const std::function<std::optional<PictureValues>(qint32)>& pictureFor,
    const std::function<void(qint32)>& afterPicture = {});

// driveRun over numbered pictures, those in failing getting no values.
DrivenRun driveNumberedRun(CatalogWriter& catalog, ConversionRun& run, const std::set<qint32>& failing = {});

// Lines joined with CR LF after each, the last one included.
QByteArray crlfLines(const QStringList& lines);

// Compares two texts line by line and names the first line that differs.
::testing::AssertionResult sameLines(const QByteArray& actual, const QByteArray& expected);

// The part of a page between its default opening block and its closing block, with every
// cell of a numbered picture shown as "(n)" and every line end as "|", so a page's table reads
// on one line. Fails the test when the page does not open and close as it should.
QString pageShape(const QByteArray& page);

QByteArray readFile(const QString& path);

} // namespace orvinet::test
