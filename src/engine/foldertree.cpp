/*
 * Walks a folder tree on disk and returns its folders depth first, each parent before its
 * subfolders and siblings in list-name order. The full walk and the one-level listing share the
 * same reading and sorting, so both leave out the same names. The walk also carries a set of
 * device and inode pairs, which keeps a folder reachable by two paths from being listed twice.
 */
#include "foldertree.h"

#include <memory>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>

#include "base/paths.h"
#include "engine/jpegfilelisting.h"

namespace orvinet {

namespace {

using FolderIdentity = std::pair<dev_t, ino_t>;

// The subfolders of `folder` with their identities; lstat, so a link is never taken for the folder
// it names.
std::vector<std::pair<QString, FolderIdentity>> subfoldersOf(const QString& folder, const QString& thumbnailSubfolder)
{
    std::vector<std::pair<QString, FolderIdentity>> found;
    // A folder that cannot be opened counts as one without subfolders; unique_ptr does not call
    // closedir on null.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()), closedir);
    if (!dir)
        return found;
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArray raw(entry->d_name);
        // Besides hidden folders this drops "." and "..", which readdir also returns.
        if (raw.startsWith('.'))
            continue;
        const QString name = QFile::decodeName(raw);
        // A name that does not survive the round trip cannot be opened by the program's text.
        if (QFile::encodeName(name) != raw || (!thumbnailSubfolder.isEmpty() && name == thumbnailSubfolder))
            continue;
        struct stat facts = {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(facts.st_mode))
            continue;
        found.emplace_back(name, FolderIdentity(facts.st_dev, facts.st_ino));
    }
    return found;
}

QStringList sortedNames(const std::vector<std::pair<QString, FolderIdentity>>& folders)
{
    QStringList names;
    for (const auto& folder : folders)
        names.append(folder.first);
    sortByListName(names);
    return names;
}

void walk(const TreeFolder& folder, const QString& thumbnailSubfolder, std::set<FolderIdentity>& seen,
    std::vector<TreeFolder>& out)
{
    out.push_back(folder);
    const auto below = subfoldersOf(folder.path, thumbnailSubfolder);
    for (const QString& name : sortedNames(below)) {
        // Sorting kept only the names, so the identity is looked up again; names within one folder
        // are unique.
        FolderIdentity identity {};
        for (const auto& [n, id] : below) {
            if (n == name)
                identity = id;
        }
        // Marked before descending, so a folder that turns up again below itself ends the
        // recursion there.
        if (!seen.insert(identity).second)
            continue;
        TreeFolder child { joinPath(folder.path, name), folder.parts };
        child.parts.append(name);
        walk(child, thumbnailSubfolder, seen, out);
    }
}

} // namespace

std::vector<TreeFolder> listTreeFolders(const QString& root, const QString& thumbnailSubfolder)
{
    std::vector<TreeFolder> out;
    std::set<FolderIdentity> seen;
    struct stat facts = {};
    // Unlike the subfolders, the root may be a link: stat follows it. A root that is missing or no
    // folder gives an empty list.
    if (::stat(QFile::encodeName(root).constData(), &facts) != 0 || !S_ISDIR(facts.st_mode))
        return out;
    seen.insert({ facts.st_dev, facts.st_ino });
    walk(TreeFolder { root, {} }, thumbnailSubfolder, seen, out);
    return out;
}

QStringList listSubfolderNames(const QString& folder, const QString& thumbnailSubfolder)
{
    return sortedNames(subfoldersOf(folder, thumbnailSubfolder));
}

} // namespace orvinet
