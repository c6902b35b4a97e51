#include "batchcommandline.h"

#include "settings/optionfield.h"

namespace orvinet {

namespace {

BatchParse usageError(const QString& message)
{
    return { std::nullopt, message };
}

} // namespace

QString batchUsage()
{
    return QStringLiteral(
        "Usage: orvinet-batch [--thumbnail-folder DIR] [--no-html] [--set NAME=VALUE]... [--quiet] SOURCE_FOLDER "
        "[FILE]...\n"
        "\n"
        "Makes thumbnails of the JPEG pictures of SOURCE_FOLDER (all of them, or the FILEs named) and,\n"
        "unless --no-html is given, an HTML catalog in SOURCE_FOLDER.\n"
        "\n"
        "  --thumbnail-folder DIR  write the thumbnails into DIR, the source folder or a folder directly below it\n"
        "  --no-html               write no catalog\n"
        "  --set NAME=VALUE        use VALUE for the setting NAME in this run only (e.g. --set ThumbX=200)\n"
        "  --quiet                 no status or progress on the terminal\n"
        "  --help                  show this text\n"
        "  --version               show the version\n"
        "\n"
        "The settings start from those the windowed program stored. The work log goes to standard output,\n"
        "messages to standard error.\n"
        "Exit status: 0 done, 1 ended early (nothing to convert), 2 usage error, 3 an error stopped the run.\n");
}

BatchParse parseBatchArguments(const QStringList& arguments)
{
    BatchRequest request;
    QStringList positional;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u"--")) {
            positional.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help") {
            request.help = true;
        } else if (argument == u"--version") {
            request.version = true;
        } else if (argument == u"--quiet") {
            request.quiet = true;
        } else if (argument == u"--no-html") {
            request.catalogOn = false;
        } else if (argument == u"--thumbnail-folder" || argument == u"--set") {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("%1 needs a value").arg(argument));
            const QString value = arguments[++i];
            if (argument == u"--thumbnail-folder") {
                request.thumbnailFolder = value;
                continue;
            }
            const qsizetype equals = value.indexOf(u'=');
            if (equals <= 0)
                return usageError(QStringLiteral("--set needs NAME=VALUE, not '%1'").arg(value));
            const QString name = value.left(equals);
            if (!findOptionField(name))
                return usageError(QStringLiteral("there is no setting named '%1'").arg(name));
            request.settings.emplace_back(name, value.mid(equals + 1));
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    if (request.help || request.version)
        return { request, {} };
    if (positional.isEmpty())
        return usageError(QStringLiteral("no source folder given"));
    request.sourceFolder = positional.takeFirst();
    request.files = positional;
    return { request, {} };
}

} // namespace orvinet
