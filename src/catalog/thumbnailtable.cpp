#include "thumbnailtable.h"

#include <algorithm>

#include "catalogenvironment.h"
#include "detailcaptions.h"
#include "engine/conversionrun.h"
#include "engine/filesizeof.h"
#include "pagefile.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

// "<TR>", "<TD>" or "<TABLE>" with the user's attributes, as one line.
void writeStartTag(PageFile& file, QStringView tag, const QString& attributes)
{
    // The tag is passed without its closing bracket, so that the attributes can still be added.
    file.write(tag);
    if (!attributes.isEmpty()) {
        file.write(u" ");
        file.write(attributes);
    }
    file.writeLine(u">");
}

// Position of Met within its row, 0 for the first cell.
qint32 columnOf(const ConversionRun& run)
{
    const qint32 columns = tableColumns(run);
    // With 3 columns, picture 4 gives 3 % 3 = 0 and starts the second row. A count of 0 gives -1,
    // which the next line turns into 2, as C++ keeps the sign in a remainder.
    const qint32 position = (run.picturesReached - 1) % columns;
    return position < 0 ? position + columns : position;
}

QString pictureSize(const PictureValues& picture)
{
    return QString::number(picture.sourceWidth) + u'x' + QString::number(picture.sourceHeight);
}

void writeCell(PageFile& file, const OptionsSource& options, const ConversionRun& run, const PictureValues& picture,
    const CatalogEnvironment& environment)
{
    writeStartTag(file, u"<TD", options.text("TDOption"));

    const bool noAlt = options.flag("NoAlt");
    const bool nameInfo = options.flag("NameInfo");
    const bool pictureSizeInfo = options.flag("PictureSizeInfo");
    const bool fileSizeInfo = options.flag("FileSizeInfo");
    const bool numberingInfo = options.flag("NumberingInfo");
    // The size shown is the source picture's, not the thumbnail's.
    const QString size
        = !noAlt || fileSizeInfo ? sizeText(FileSizeOf(picture.picturePath), environment.thousandsSeparator) : QString();
    // The lines from the picture's own data are published only when asked for: in the ALT text
    // as well as below the thumbnail, where they describe the picture for those who cannot see it.
    const QStringList details = detailCaptions(options, picture.details, environment);

    file.write(u"<A ");
    if (options.flag("NewPage"))
        file.write(u"TARGET=\"S\" ");
    file.write(u"HREF=\"");
    file.writeLinkName(run.picturePagesOn ? picture.pageName : picture.fileName);
    file.write(u"\">");

    file.write(u"<IMG SRC=\"");
    file.writeLinkPath(
        run.relThumbFolder.endsWith(u'/') ? run.relThumbFolder.chopped(1) : run.relThumbFolder, picture.thumbName);
    file.write(u"\"");
    // The ALT text carries the facts that are not shown as captions.
    if (!noAlt) {
        file.write(u" ALT=\"");
        if (!nameInfo)
            file.writeName(picture.fileName);
        if (!pictureSizeInfo)
            file.write(u' ' + pictureSize(picture));
        if (!fileSizeInfo)
            file.write(size);
        for (const QString& detail : details) {
            file.write(u" ");
            file.writeName(detail);
        }
        file.write(u"\"");
    }
    file.write(QStringLiteral(" WIDTH=%1").arg(picture.thumbWidth));
    file.write(QStringLiteral(" HEIGHT=%1").arg(picture.thumbHeight));
    file.write(options.flag("ImgBorder") ? u" BORDER=1" : u" BORDER=0");
    file.write(u">");

    if (nameInfo) {
        file.write(u"<BR>");
        file.writeName(picture.fileName);
    }
    if (pictureSizeInfo) {
        file.write(u"<BR>");
        file.write(pictureSize(picture));
    }
    if (fileSizeInfo) {
        file.write(u"<BR>");
        file.write(size);
    }
    if (numberingInfo) {
        file.write(u"<BR>");
        file.write(serialText(run.picturesReached));
    }
    for (const QString& detail : details) {
        file.write(u"<BR>");
        file.writeName(detail);
    }
    file.write(u"</A>");
    file.write(u"</TD>");
}

} // namespace

qint32 tableColumns(const ConversionRun& run)
{
    return std::max(run.columns, 1);
}

void writeTableStart(PageFile& file, const OptionsSource& options)
{
    writeStartTag(file, u"<TABLE", options.text("TABLEOption"));
}

void writeThumbnailCell(PageFile& file, const OptionsSource& options, const ConversionRun& run,
    const PictureValues* picture, const CatalogEnvironment& environment, bool& firstRowPending)
{
    const qint32 column = columnOf(run);
    if (column == 0)
        writeStartTag(file, u"<TR", options.text("TROption"));
    if (picture)
        writeCell(file, options, run, *picture, environment);
    if (column == tableColumns(run) - 1) {
        file.writeLine(u"</TR>");
        firstRowPending = false;
    }
}

void endPartialRow(PageFile& file, const ConversionRun& run, bool firstRowPending)
{
    // With no row ended yet the table has this row only, and its end shares the line of the
    // "</TABLE>" that follows.
    if (firstRowPending) {
        file.write(u"</TR>");
        return;
    }
    // Fills the row up: 5 pictures in 3 columns leave 3 - 5 % 3 = 1 empty cell. Call this only
    // with a row still open, since at 6 pictures the sum would give 3 cells, a whole row too many.
    writeEmptyCells(file, tableColumns(run) - run.picturesReached % tableColumns(run));
}

void writeEmptyCells(PageFile& file, qint32 count)
{
    for (qint32 i = 0; i < count; ++i)
        file.write(u"<TD>&nbsp;</TD>");
    // Ends the row even when count is 0.
    file.writeLine(u"</TR>");
}

void writeTableEnd(PageFile& file)
{
    file.writeLine(u"</TABLE>");
}

} // namespace orvinet
