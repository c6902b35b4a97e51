/*
 * Turns the batch command's arguments into a BatchRequest, or into a message that says why they
 * cannot be used, and holds the help text. Qt's parser splits the arguments, then flags and values
 * are copied into the request, --jobs and --set are checked, help and version leave early, and the
 * folder, the files and the options that exclude one another come last. The first problem found
 * ends the work. Nothing is printed and no folder is looked at here; the caller does both.
 */
#include "batchcommandline.h"

#include <QCommandLineParser>

#include "settings/optiontable.h"

namespace orvinet {

namespace {

// The request is left empty, so the caller's one test of it tells failure from success.
BatchParse usageError(const QString& message)
{
    return { std::nullopt, message };
}

// An option as the user would type it: "-x" or "--name".
QString spelled(const QString& name)
{
    // Qt reports unknown names without their dashes; they are put back by length, so "x" becomes
    // "-x" and "jobz" becomes "--jobz".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The parser only says that a value is missing; it can be missing only after the last argument.
QString optionMissingItsValue(const QStringList& arguments)
{
    return arguments.isEmpty() ? QString() : arguments.last().section(u'=', 0, 0);
}

// More workers than this only hold more pictures in memory at once.
constexpr int kMostJobs = 256;

} // namespace

// The option declarations below carry no descriptions, so this text is kept by hand: a new option,
// or a changed rule or exit status, has to be entered here too.
QString batchUsage()
{
    return QStringLiteral(
        "Usage: orvinet-batch [--thumbnail-folder DIR] [--no-html] [--only-changed] [--set NAME=VALUE]... [--jobs N]\n"
        "                     [--quiet] [--] SOURCE_FOLDER [FILE]...\n"
        "       orvinet-batch --recursive [--thumbnail-folder DIR] [--no-html] [--only-changed] [--set NAME=VALUE]...\n"
        "                     [--jobs N] [--quiet] [--] ROOT\n"
        "       orvinet-batch --albums [--set NAME=VALUE]... [--quiet] [--] ROOT\n"
        "\n"
        "Makes thumbnails of the JPEG and HEIF pictures of SOURCE_FOLDER (all of them but the program's\n"
        "own thumbnails, or the FILEs named) and, unless --no-html is given, an HTML catalog in SOURCE_FOLDER.\n"
        "\n"
        "  --thumbnail-folder DIR  write the thumbnails into DIR, the source folder or a folder directly below it\n"
        "  --no-html               write no catalog\n"
        "  --only-changed          keep the thumbnails that are current and decode only new or changed pictures\n"
        "                          (the same as --set OnlyChanged=1)\n"
        "  --set NAME=VALUE        use VALUE for the setting NAME in this run only (e.g. --set ThumbX=200;\n"
        "                          --set AutoRotate=0 draws pictures as stored, whatever their EXIF orientation;\n"
        "                          --set ConvertToSrgb=0 keeps the colours of profiled pictures as stored;\n"
        "                          --set HeifPictures=0 takes the JPEG files only, not the HEIF ones)\n"
        "  --jobs N                render the pictures on N worker threads (default: one per processor core)\n"
        "  --recursive             convert every folder of the tree under ROOT that holds pictures, each as a run of\n"
        "                          that folder alone, then join their catalogs with album pages; with\n"
        "                          --thumbnail-folder, ROOT/NAME makes each folder's thumbnails go into its NAME\n"
        "  --albums                write only the album pages of the tree under ROOT, from the folders' catalog\n"
        "                          records (after converting its folders one by one, on one machine or many)\n"
        "  --quiet                 no status or progress on the terminal\n"
        "  -h, --help              show this text\n"
        "  -v, --version           show the version\n"
        "  --                      end of the options: what follows is the folder and the files\n"
        "\n"
        "The settings start from those the windowed program stored. The work log goes to standard output,\n"
        "messages to standard error.\n"
        "\n"
        "SIGINT (Ctrl-C) or SIGTERM stops the run after the pictures under way: every thumbnail written is\n"
        "whole, the catalog page open is finished as a whole page, and the work log ends with a line that\n"
        "says after how many pictures the run stopped.\n"
        "\n"
        "Exit status: 0 done, 1 ended early (nothing to convert), 2 usage error (also a setting the run\n"
        "refuses), 3 an error stopped the run, 4 done but some pictures or album pages failed (see the work log),\n"
        "130 stopped by SIGINT, 143 stopped by SIGTERM.\n");
}

BatchParse parseBatchArguments(const QStringList& arguments)
{
    // Help and version are plain options whose flags travel in the request; the caller prints the
    // text and chooses the exit status.
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringList { QStringLiteral("v"), QStringLiteral("version") });
    const QCommandLineOption quiet(QStringLiteral("quiet"));
    const QCommandLineOption noHtml(QStringLiteral("no-html"));
    const QCommandLineOption onlyChanged(QStringLiteral("only-changed"));
    // The third argument, the name of the value, is what makes an option take a value; the options
    // declared without one are plain flags.
    const QCommandLineOption thumbnailFolder(QStringLiteral("thumbnail-folder"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption set(QStringLiteral("set"), QString(), QStringLiteral("NAME=VALUE"));
    const QCommandLineOption jobs(QStringLiteral("jobs"), QString(), QStringLiteral("N"));
    const QCommandLineOption recursive(QStringLiteral("recursive"));
    const QCommandLineOption albums(QStringLiteral("albums"));
    QCommandLineParser parser;
    // Letters after a single dash are options of their own: "-hv" is "-h -v", and "-quiet" is read
    // as five letters, not as "--quiet".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options may also follow the folder, as in "DIR --quiet"; a file whose name begins with a
    // dash therefore needs "--" before it.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOptions({ help, version, quiet, noHtml, onlyChanged, thumbnailFolder, set, jobs, recursive, albums });

    // parse() skips the first entry as the program's name, so one is put in front; without it the
    // first real argument would be lost. Unlike process(), it returns on an error instead of
    // ending the program.
    if (!parser.parse(QStringList { QStringLiteral("orvinet-batch") } + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Of several unknown options only the first is named.
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("unknown option %1").arg(spelled(unknown.first())));
        return usageError(QStringLiteral("%1 needs a value").arg(optionMissingItsValue(arguments)));
    }

    BatchRequest request;
    request.help = parser.isSet(help);
    request.version = parser.isSet(version);
    request.quiet = parser.isSet(quiet);
    request.catalogOn = !parser.isSet(noHtml);
    request.recursive = parser.isSet(recursive);
    request.albums = parser.isSet(albums);
    request.thumbnailFolder = parser.value(thumbnailFolder); // the last one given counts
    // Without --jobs the request keeps its 0, which means one worker for each core. A typed 0 is
    // refused below, so that meaning cannot be asked for by number.
    if (parser.isSet(jobs)) {
        const QString value = parser.value(jobs);
        bool ok = false;
        request.jobs = value.toInt(&ok);
        // toInt() gives 0 for text that is no number, hence the separate flag. 1 and 256 pass; 0,
        // 257 and "4x" do not. The user's text is filled in last, so a "%1" inside it is left as
        // it is.
        if (!ok || request.jobs < 1 || request.jobs > kMostJobs)
            return usageError(QStringLiteral("--jobs needs a number from 1 to %1, not '%2'").arg(kMostJobs).arg(value));
    }
    for (const QString& value : parser.values(set)) {
        // The first equals sign splits, so a value may hold more of them. "ThumbX=200" has it at 6
        // and gives "ThumbX" and "200"; -1 (no sign) and 0 (no name) are refused. "ThumbX=" passes
        // with an empty value.
        const qsizetype equals = value.indexOf(u'=');
        if (equals <= 0)
            return usageError(QStringLiteral("--set needs NAME=VALUE, not '%1'").arg(value));
        const QString name = value.left(equals);
        // Only the name is checked here. The value stays text and is read together with the stored
        // settings when the run starts.
        if (!findOptionField(name))
            return usageError(QStringLiteral("there is no setting named '%1'").arg(name));
        request.settings.emplace_back(name, value.mid(equals + 1));
    }
    // Added after every --set pair. The caller lets the last pair of a name count, so
    // --only-changed wins over "--set OnlyChanged=0" wherever the two stand on the command line.
    if (parser.isSet(onlyChanged))
        request.settings.emplace_back(QStringLiteral("OnlyChanged"), QStringLiteral("1"));
    // Has to come before the folder is asked for, or "--help" alone would be a usage error. A bad
    // --jobs or --set has already been refused by now, even beside --help.
    if (request.help || request.version)
        return { request, {} };
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no source folder given"));
    // The first plain argument is the folder; those left over are the files, and none left means
    // the whole folder.
    request.sourceFolder = positional.takeFirst();
    request.files = positional;
    if (request.recursive && request.albums)
        return usageError(QStringLiteral("--recursive and --albums cannot be given together"));
    // Both options at once were refused just above, so at most one is set here. With neither set
    // the name is wrong but unused, as the test below then fails.
    const QString treeOption = request.recursive ? QStringLiteral("--recursive") : QStringLiteral("--albums");
    if ((request.recursive || request.albums) && !request.files.isEmpty())
        return usageError(QStringLiteral("%1 takes a folder, not files").arg(treeOption));
    // --jobs is asked of the parser because the request holds only a number; the other two show in
    // the request itself. --set and --quiet remain allowed with --albums.
    if (request.albums && (!request.catalogOn || !request.thumbnailFolder.isEmpty() || parser.isSet(jobs)))
        return usageError(QStringLiteral("--albums writes only album pages: --no-html, --thumbnail-folder and --jobs do not go with it"));
    return { request, {} };
}

} // namespace orvinet
