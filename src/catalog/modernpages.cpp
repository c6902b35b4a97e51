#include "modernpages.h"

#include "base/integerconversion.h"
#include "catalogenvironment.h"
#include "detailcaptions.h"
#include "engine/conversionrun.h"
#include "engine/filesizeof.h"
#include "engine/pagenames.h"
#include "htmlnames.h"
#include "modernstylesheet.h"
#include "optionlines.h"
#include "pagefile.h"
#include "settings/optionssource.h"
#include "thumbnailtable.h"

namespace orvinet {

namespace {

// The user's attributes for a tag, after a blank; nothing when there are none.
void writeAttributes(PageFile& file, const QString& attributes)
{
    // The blank parts the attributes from the tag name or attribute before them, so callers write
    // none of their own.
    if (attributes.isEmpty())
        return;
    file.write(u" ");
    file.write(attributes);
}

// The title as the user wrote it (it may hold markup, as on the classic pages), then the
// folder's name when DirName is on.
void writeTitle(PageFile& file, const OptionsSource& options, const ConversionRun& run)
{
    file.write(options.text("Title"));
    if (options.flag("DirName")) {
        file.write(u" ");
        file.writeName(run.sourceFolderName);
    }
}

// The attributes follow "<a" directly and must bring their own leading blank. They and the text
// are written unescaped, so callers pass only markup made here; the page name alone goes through
// the link writer.
void writePageLink(PageFile& file, const ConversionRun& run, qint32 page, QStringView attributes, QStringView text)
{
    file.write(u"<a");
    file.write(attributes);
    file.write(u" href=\"");
    file.writeLinkName(catalogPageName(run, page));
    file.write(u"\">");
    file.write(text);
    file.write(u"</a>");
}

// A step that leads to another page is a link; one that would lead nowhere is plain text.
void writeStep(PageFile& file, const ConversionRun& run, bool leads, qint32 page, QStringView attributes,
    QStringView className, QStringView text)
{
    if (leads) {
        writePageLink(file, run, page, attributes, text);
        return;
    }
    file.write(u"<span class=\"");
    file.write(className);
    file.write(u"\">");
    file.write(text);
    file.write(u"</span>");
}

// A size box as the thumbnails were fitted into; the default when the box does not hold a number.
qint32 boxSide(const OptionsSource& options, OptionName name)
{
    // An option of "abc", "0" or "-5" falls back to the field's default text. That text is parsed
    // without a further check, so the default must itself be a positive number.
    const std::optional<qint32> value = tryParseInteger(options.text(name));
    return value && *value > 0 ? *value : parseInteger(defaultText(optionField(name)));
}

// A picture 640 wide and 480 high gives "640x480", the source's size and not the thumbnail's.
QString pictureSize(const PictureValues& picture)
{
    return QString::number(picture.sourceWidth) + u'x' + QString::number(picture.sourceHeight);
}

} // namespace

void writeModernNavigation(PageFile& file, const ConversionRun& run, qint32 currentPage, qint32 pageCount)
{
    file.writeLine(u"<nav class=\"pages\" aria-label=\"ページ\">");
    writePageLink(file, run, 1, u" class=\"first\" aria-label=\"最初のページ\"", u"« 最初");
    file.endLine();
    writeStep(file, run, currentPage > 1, currentPage - 1, u" class=\"prev\" rel=\"prev\"", u"prev", u"‹ 前のページ");
    file.endLine();
    for (qint32 page = 1; page <= pageCount; ++page) {
        const QString label = QStringLiteral(" aria-label=\"%1 ページ\"").arg(page);
        writePageLink(file, run, page, page == currentPage ? label + QStringLiteral(" aria-current=\"page\"") : label,
            QString::number(page));
        file.endLine();
    }
    writeStep(
        file, run, currentPage < pageCount, currentPage + 1, u" class=\"next\" rel=\"next\"", u"next", u"次のページ ›");
    file.endLine();
    writePageLink(file, run, pageCount, u" class=\"last\" aria-label=\"最後のページ\"", u"最後 »");
    file.endLine();
    file.writeLine(u"</nav>");
}

void writeModernPageOpening(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, const CatalogEnvironment& environment)
{
    writeModernHeadStart(file);
    file.writeLine(u"<meta name=\"generator\" content=\"Orvinet 2.0J Win\">");
    writeOptionLines(file, options, "HEADBlock");
    file.write(u"<title>");
    writeTitle(file, options, run);
    file.writeLine(u"</title>");
    if (!run.maintainerEmail.isEmpty()) {
        file.write(u"<link rel=\"author\" href=\"mailto:");
        file.writeName(run.maintainerEmail);
        file.writeLine(u"\">");
    }
    writeStyleSheetLink(file);
    file.writeLine(u"</head>");

    file.write(u"<body");
    writeAttributes(file, options.text("BODYOption"));
    file.writeLine(u">");
    writeOptionLines(file, options, "Header");
    file.writeLine(options.flag("Centering") ? u"<main class=\"centred\">" : u"<main>");
    file.write(u"<h1>");
    writeTitle(file, options, run);
    file.writeLine(u"</h1>");
    if (options.flag("DateAndTime")) {
        file.write(u"<p class=\"updated\">");
        file.writeLastUpdate(lastUpdateText(environment));
        file.writeLine(u"</p>");
    }
    const QString comment = options.text("Comment");
    if (!comment.isEmpty()) {
        file.write(u"<p class=\"comment\">");
        file.write(comment);
        file.writeLine(u"</p>");
    }
}

void writeModernGridStart(PageFile& file, const OptionsSource& options, const ConversionRun& run)
{
    // TABLE options go on the grid; a grid has no rows, so TR options have no place.
    file.write(options.flag("ImgBorder") ? u"<ul class=\"grid bordered\"" : u"<ul class=\"grid\"");
    // The style sheet reads these three values. With 4 columns, a box 160px wide and a rem of
    // 16px, it caps the grid at 4 * (160 + 16) + 3 * 12 = 740px; a fifth column would need 928px,
    // so no row holds more than four. The style stands before the user's attributes because an
    // HTML parser keeps the first of two attributes with the same name.
    file.write(QStringLiteral(" style=\"--cols: %1; --box-w: %2px; --box-h: %3px\"")
                   .arg(tableColumns(run))
                   .arg(boxSide(options, "ThumbX"))
                   .arg(boxSide(options, "ThumbY")));
    writeAttributes(file, options.text("TABLEOption"));
    file.writeLine(u">");
}

void writeModernCell(PageFile& file, const OptionsSource& options, const ConversionRun& run,
    const PictureValues* picture, const CatalogEnvironment& environment)
{
    if (!picture) {
        file.writeLine(u"<li class=\"cell empty\"></li>");
        return;
    }
    const bool noAlt = options.flag("NoAlt");
    const bool nameInfo = options.flag("NameInfo");
    const bool pictureSizeInfo = options.flag("PictureSizeInfo");
    const bool fileSizeInfo = options.flag("FileSizeInfo");
    const bool numberingInfo = options.flag("NumberingInfo");
    const QString size
        = !noAlt || fileSizeInfo ? sizeText(FileSizeOf(picture->picturePath), environment.thousandsSeparator).trimmed() : QString();

    // The captions, each a line of plain text inside the link.
    QStringList captions;
    if (nameInfo)
        captions.append(picture->fileName);
    if (pictureSizeInfo)
        captions.append(pictureSize(*picture));
    if (fileSizeInfo)
        captions.append(size);
    if (numberingInfo)
        captions.append(serialText(run.picturesReached).trimmed());
    // The lines from the picture's own data, only when asked for: below the thumbnail and in its
    // ALT text, where they describe the picture for those who cannot see it.
    const QStringList details = detailCaptions(options, picture->details, environment);
    captions.append(details);
    // The ALT text carries the facts that are not shown as captions; with NoAlt it is empty,
    // and a link left without any text is named by the picture's name.
    QStringList alt;
    if (!noAlt) {
        if (!nameInfo)
            alt.append(picture->fileName);
        if (!pictureSizeInfo)
            alt.append(pictureSize(*picture));
        if (!fileSizeInfo)
            alt.append(size);
        alt.append(details);
    }

    file.write(u"<li class=\"cell\"");
    writeAttributes(file, options.text("TDOption"));
    file.write(u"><a");
    if (options.flag("NewPage"))
        file.write(u" target=\"S\"");
    if (captions.isEmpty() && alt.isEmpty()) {
        file.write(u" aria-label=\"");
        file.writeName(picture->fileName);
        file.write(u"\"");
    }
    file.write(u" href=\"");
    file.writeLinkName(run.picturePagesOn ? picture->pageName : picture->fileName);
    file.write(u"\"><span class=\"box\"><img src=\"");
    const QString folder = thumbnailLinkFolder(run);
    file.writeLinkPath(folder, picture->thumbName);
    file.write(u"\"");
    if (!picture->doubleThumbName.isEmpty()) {
        file.write(u" srcset=\"");
        file.write(htmlSrcsetPath(folder, picture->doubleThumbName));
        file.write(u" 2x\"");
    }
    file.write(u" alt=\"");
    for (qsizetype i = 0; i < alt.size(); ++i) {
        if (i > 0)
            file.write(u" ");
        file.writeName(alt[i]);
    }
    file.write(
        QStringLiteral("\" width=\"%1\" height=\"%2\"></span>").arg(picture->thumbWidth).arg(picture->thumbHeight));
    if (!captions.isEmpty()) {
        file.write(u"<span class=\"caption\">");
        for (qsizetype i = 0; i < captions.size(); ++i) {
            if (i > 0)
                file.write(u"<br>");
            // A long name wraps between its parts in a narrow cell.
            if (i == 0 && nameInfo)
                file.writeBreakableName(captions[i]);
            else
                file.writeName(captions[i]);
        }
        file.write(u"</span>");
    }
    file.writeLine(u"</a></li>");
}

void writeModernPageClosing(PageFile& file, const OptionsSource& options, const ConversionRun& run)
{
    file.writeLine(u"</ul>");
    writeModernPageEnd(file, options, run);
}

void writeModernPageEnd(PageFile& file, const OptionsSource& options, const ConversionRun& run)
{
    const bool hasName = !run.maintainerName.isEmpty();
    const bool hasEmail = !run.maintainerEmail.isEmpty();
    if (hasName || hasEmail) {
        file.write(u"<p class=\"contact\">email: ");
        if (hasEmail) {
            file.write(u"<a href=\"mailto:");
            file.writeName(run.maintainerEmail);
            file.write(u"\">");
        }
        // The name as the user wrote it, as on the classic pages; a link needs a text, so an
        // address without a name shows the address.
        if (hasName)
            file.write(run.maintainerName);
        else
            file.writeName(run.maintainerEmail);
        if (hasEmail)
            file.write(u"</a>");
        file.writeLine(u"</p>");
    }
    file.writeLine(u"</main>");
    writeOptionLines(file, options, "Footer");
    file.writeLine(u"</body>");
    file.writeLine(u"</html>");
}

} // namespace orvinet
