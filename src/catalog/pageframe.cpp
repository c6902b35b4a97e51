/*
 * Writes the parts of a classic page that surround its content, in the order opening, content by
 * the caller, closing. The opening leaves the body, and the centring if it is on, open for the
 * closing to end. Options are looked up anew at each use, so both halves rely on Centering keeping
 * its value in between.
 */
#include "pageframe.h"

#include "catalogenvironment.h"
#include "engine/conversionrun.h"
#include "optionlines.h"
#include "pagefile.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

// "<TITLE>" or "<H1>" with the title, followed by the folder's name when DirName is on.
void writeTitleLine(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, QStringView startTag, QStringView endTag)
{
    // The title goes out as the user's HTML, the folder name as escaped text. Title "Album" with
    // folder "Trip" gives "Album Trip" in both the head and the heading.
    const QString title = options.text("Title");
    const bool withFolderName = options.flag("DirName");
    file.write(startTag);
    file.write(title);
    if (withFolderName) {
        file.write(u" ");
        file.writeName(run.sourceFolderName);
    }
    file.writeLine(endTag);
}

} // namespace

void writePageOpening(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, const CatalogEnvironment& environment)
{
    writeHeadStart(file, options);
    writeTitleLine(file, options, run, u"<TITLE>", u"</TITLE>");
    if (!run.maintainerEmail.isEmpty()) {
        file.write(u"<LINK REV=\"MADE\" HREF=\"mailto:");
        // Inside an attribute the address is text, not markup: a double quote must not end it.
        file.writeName(run.maintainerEmail);
        file.writeLine(u"\">");
    }
    file.writeLine(u"</HEAD>");
    writeBodyTag(file, options);

    writeOptionLines(file, options, "Header");
    // Opened after the header and closed before the footer, so neither of the user's blocks is
    // centred by it.
    if (options.flag("Centering"))
        file.writeLine(u"<CENTER>");
    writeTitleLine(file, options, run, u"<H1>", u"</H1>");
    if (options.flag("DateAndTime")) {
        file.write(u"<P>");
        // Marks these bytes as the update text, which lets close() keep a page whose time alone
        // differs; with plain write() a new time would make the page count as changed.
        file.writeLastUpdate(lastUpdateText(environment));
        file.writeLine(u"</P>");
    }
    file.write(u"<P>");
    file.write(options.text("Comment"));
    file.writeLine(u"</P>");
}

// Leaves the head open for the caller's title. The charset named here matches PageEncoding::Cp932,
// so the file must be opened with that encoding.
void writeHeadStart(PageFile& file, const OptionsSource& options)
{
    file.writeLine(u"<HTML>");
    file.writeLine(u"<HEAD>");
    file.writeLine(u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=x-sjis\">");
    file.writeLine(u"<META NAME=\"GENERATOR\" CONTENT=\"Orvinet 2.0J Win\">");
    writeOptionLines(file, options, "HEADBlock");
}

void writeBodyTag(PageFile& file, const OptionsSource& options)
{
    file.write(u"<BODY");
    const QString bodyOption = options.text("BODYOption");
    // An empty option gives a bare BODY tag with no stray space.
    if (!bodyOption.isEmpty()) {
        file.write(u" ");
        file.write(bodyOption);
    }
    file.writeLine(u">");
}

void writePageClosing(PageFile& file, const OptionsSource& options, const ConversionRun& run)
{
    const bool hasName = !run.maintainerName.isEmpty();
    const bool hasEmail = !run.maintainerEmail.isEmpty();
    // With neither name nor address the spacer paragraph is left out too.
    if (hasName || hasEmail) {
        file.write(u"<P>&nbsp;</P>");
        file.write(u"<P>email: ");
        if (hasEmail) {
            file.write(u"<A HREF=\"mailto:");
            file.writeName(run.maintainerEmail);
            file.write(u"\">");
        }
        file.write(run.maintainerName);
        if (hasEmail)
            file.write(u"</A>");
        file.writeLine(u"</P>");
    }
    if (options.flag("Centering"))
        file.writeLine(u"</CENTER>");
    writeOptionLines(file, options, "Footer");
    file.writeLine(u"</BODY>");
    file.writeLine(u"</HTML>");
}

} // namespace orvinet
