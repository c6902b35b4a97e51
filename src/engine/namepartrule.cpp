/*
 * Checks the file names a run would build, from the options and the request, and answers with the
 * message to show or with nothing when there is no objection. runNameRefusal goes through the
 * checks and stops at the first message, so one problem is reported at a time. The catalog check
 * comes last, so in that sequence IndexName and IndexExt have already passed as plain name parts
 * when it compares page names with the pictures.
 */
#include "namepartrule.h"

#include <algorithm>

#include "base/paths.h"
#include "engine/pagenames.h"
#include "engine/runrequest.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

struct NamePart
{
    OptionName option;
    const char* label; // as the windows caption the box
};

// Checked in this order, so with several bad parts the message is about the one listed first.
constexpr NamePart kNameParts[] = {
    { "Preamble", "サムネイル画像ファイル名の前" },
    { "Postamble", "サムネイル画像ファイル名の後" },
    { "IndexName", "HTML ファイル名" },
    { "IndexExt", "HTML ファイル名の拡張子" },
};

bool isRefusedCharacter(QChar c)
{
    // A space (0x20) passes; a tab (0x09) and DEL (0x7F) do not.
    return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// The value as a message can show it: control characters as \xHH, never raw.
QString shownValue(const QString& value)
{
    QString shown;
    // A tab becomes \x09 and 0x1F becomes \x1F: the digits are padded to two, the whole piece is
    // put in upper case, and the X this makes of the x is turned back.
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
        else
            shown += c;
    }
    return shown;
}

} // namespace

std::optional<QString> thumbnailOverPictureRefusal(const OptionsSource& options, const RunRequest& request)
{
    if (sameFolder(request.sourceFolder, request.thumbnailFolder) && options.text("Preamble").isEmpty()
        && options.text("Postamble").isEmpty())
        return QStringLiteral("元画像とサムネイルの名前が同じです！");
    return std::nullopt;
}

std::optional<QString> namePartRefusal(const OptionsSource& options)
{
    for (const NamePart& part : kNameParts) {
        const QString value = options.text(part.option);
        // An empty value passes, and so does a longer one with dots in it, such as "..a".
        const bool refused
            = value == u"." || value == u".." || std::any_of(value.cbegin(), value.cend(), isRefusedCharacter);
        if (refused)
            return QStringLiteral("%1 (%2) の「%3」はファイル名の一部に使えません！\n"
                                  "フォルダの区切り（/ \\）、制御文字、「.」や「..」だけの名前は使えません。")
                .arg(QString::fromUtf8(part.label), optionName(part.option.field()), shownValue(value));
    }
    return std::nullopt;
}

std::optional<QString> catalogPageOverPictureRefusal(const OptionsSource& options, const RunRequest& request)
{
    if (!request.catalogOn)
        return std::nullopt;
    const QString indexName = options.text("IndexName");
    const QString indexExt = options.text("IndexExt");
    const bool multiPage = options.integer("SingleMultiPage") == 1;
    // Every page the selection could fill: never more pages than pictures.
    const qint32 mostPages = std::max(1, request.selectedCount());
    // The whole source list is compared, not just the selected pictures. With three selected in a
    // multi-page catalog named "index" and "html", index.html, index2.html and index3.html are
    // refused and index4.html passes.
    for (const QString& entry : request.entryNames) {
        if (isCatalogPageName(indexName, indexExt, multiPage, mostPages, entry))
            return QStringLiteral("カタログのページ %1 は変換元の画像と同じ名前なので書き込めません！").arg(entry);
    }
    return std::nullopt;
}

std::optional<QString> runNameRefusal(const OptionsSource& options, const RunRequest& request)
{
    if (auto refusal = thumbnailOverPictureRefusal(options, request))
        return refusal;
    if (auto refusal = namePartRefusal(options))
        return refusal;
    return catalogPageOverPictureRefusal(options, request);
}

} // namespace orvinet
