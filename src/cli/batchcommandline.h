#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

namespace orvinet {

// What the batch command was asked to do.
struct BatchRequest
{
    bool help = false;
    bool version = false;
    bool quiet = false;
    bool catalogOn = true;
    bool recursive = false; // SOURCE_FOLDER is the root of a tree: every folder in it, then the album pass
    bool albums = false; // the album pass alone over the tree
    int jobs = 0; // worker threads; 0: one for each processor core
    QString sourceFolder;
    QString thumbnailFolder; // empty: the source folder
    QStringList files; // empty: every picture of the source folder
    std::vector<std::pair<QString, QString>> settings; // --set NAME=VALUE, in order
};

struct BatchParse
{
    std::optional<BatchRequest> request;
    QString usageError; // set when request is empty
};

BatchParse parseBatchArguments(const QStringList& arguments); // without the program name

QString batchUsage();

} // namespace orvinet
