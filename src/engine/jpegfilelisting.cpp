#include "jpegfilelisting.h"

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "imaging/heifpicture.h"

namespace orvinet {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there does not start one.
qsizetype utf8SequenceLength(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

// The name with every byte that is not part of valid UTF-8 shown as "\xHH"; null when the whole
// name is valid.
QString invalidUtf8Shown(const QByteArray& name)
{
    QString shown;
    bool invalid = false;
    for (qsizetype at = 0; at < name.size();) {
        const qsizetype length = utf8SequenceLength(name, at);
        if (length == 0) {
            invalid = true;
            shown += QStringLiteral("\\x") + QString::number(static_cast<unsigned char>(name[at]), 16).toUpper();
            ++at;
        } else {
            shown += QString::fromUtf8(name.constData() + at, length);
            at += length;
        }
    }
    return invalid ? shown : QString();
}

bool isListedName(const QByteArray& name, ListedPictures listed)
{
    const QByteArray lower = name.toLower();
    if (lower.endsWith(".jpg") || lower.endsWith(".jpeg"))
        return true;
    // The suffixes are ASCII: read as Latin-1, any other byte simply does not match them.
    return listed == ListedPictures::JpegAndHeif && hasHeifSuffix(QString::fromLatin1(name));
}

} // namespace

QStringList listJpegFiles(const QString& folder, ListedPictures listed)
{
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    QStringList patterns { QStringLiteral("*.jpg"), QStringLiteral("*.jpeg") };
    if (listed == ListedPictures::JpegAndHeif)
        patterns << QStringLiteral("*.heic") << QStringLiteral("*.heif") << QStringLiteral("*.hif");
    dir.setNameFilters(patterns);
    dir.setSorting(QDir::Unsorted);
    QStringList names;
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries) {
        // Links to files count as the files they name, as a file dialog shows them.
        if (entry.isFile() && !entry.isHidden())
            names.append(entry.fileName());
    }
    sortByListName(names);
    return names;
}

void sortByListName(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList listUnreadableJpegNames(const QString& folder, ListedPictures listed)
{
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()), closedir);
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || !isListedName(name, listed))
            continue;
        const QString shown = invalidUtf8Shown(name);
        if (shown.isNull())
            continue;
        // Links to files count as the files they name, as in the list.
        struct stat facts = {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &facts, 0) == 0 && S_ISREG(facts.st_mode))
            names.append(shown);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace orvinet
