/*
 * Holds the CSS of the modern pages as one literal, turns it into file bytes, and writes the
 * markup that ties a page to it. The sheet goes through PageFile like a page does, so it is
 * replaced whole or kept under the same rules. The two head helpers write into a page the caller
 * has already opened: first the head start, later the link, with the caller closing the head
 * itself. The file name comes from one function, so the written file and the link to it cannot
 * drift apart.
 */
#include "modernstylesheet.h"

#include "base/paths.h"
#include "base/replacingfile.h"
#include "pagefile.h"

namespace orvinet {

namespace {

// Colours keep at least 4.5:1 against their background in both schemes. The grid's cell width
// and count come from each page (--box-w, --box-h, --cols), so one sheet serves every box size.
constexpr char kStyleSheet[] = R"css(/* Orvinet catalog */
:root {
  color-scheme: light dark;
  --bg: #ffffff; --fg: #1b1b1b; --muted: #4a4a4a; --link: #0b57d0; --line: #c4c4c4; --box: #f1f1f1;
}
@media (prefers-color-scheme: dark) {
  :root { --bg: #121212; --fg: #ececec; --muted: #bdbdbd; --link: #8ab4f8; --line: #4a4a4a; --box: #1f1f1f; }
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body { margin: 0; padding: 1rem; background: var(--bg); color: var(--fg);
  font-family: system-ui, sans-serif; line-height: 1.5; overflow-wrap: anywhere; }
a { color: var(--link); }
a:focus-visible { outline: 3px solid var(--link); outline-offset: 2px; }
h1 { font-size: 1.5rem; margin: 0 0 .5rem; }
.updated, .comment, .contact { margin: .25rem 0; }
.updated { color: var(--muted); }
.centred { text-align: center; }
nav.pages { display: flex; flex-wrap: wrap; gap: .25rem .5rem; margin: .75rem 0; }
.centred nav.pages { justify-content: center; }
nav.pages a, nav.pages span { display: inline-block; min-width: 2.75rem; padding: .25rem .5rem;
  border: 1px solid var(--line); border-radius: .375rem; text-align: center; text-decoration: none; }
nav.pages span { color: var(--muted); }
nav.pages [aria-current="page"] { background: var(--fg); color: var(--bg); border-color: var(--fg); font-weight: bold; }
.grid { list-style: none; margin: 1rem 0; padding: 0; display: grid; gap: .75rem;
  grid-template-columns: repeat(auto-fill, minmax(min(100%, calc(var(--box-w) + 1rem)), 1fr));
  max-width: calc(var(--cols) * (var(--box-w) + 1rem) + (var(--cols) - 1) * .75rem); }
.centred .grid { margin-left: auto; margin-right: auto; }
.cell { min-width: 0; }
.cell a { display: flex; flex-direction: column; align-items: center; height: 100%; padding: .5rem;
  color: var(--fg); text-decoration: none; border-radius: .375rem; }
.cell a:hover { background: var(--box); }
.box { display: flex; align-items: center; justify-content: center; width: var(--box-w);
  height: var(--box-h); max-width: 100%; background: var(--box); }
.box img { display: block; max-width: 100%; max-height: 100%; width: auto; height: auto; }
.bordered .box img { border: 1px solid var(--fg); }
.caption { display: block; margin-top: .25rem; font-size: .875rem; text-align: center; }
.breadcrumb ol { display: flex; flex-wrap: wrap; list-style: none; margin: .5rem 0; padding: 0; }
.breadcrumb li + li::before { content: "›"; padding: 0 .5rem; color: var(--muted); }
.centred .breadcrumb ol { justify-content: center; }
.albums { list-style: none; margin: 1rem 0; padding: 0; display: grid; gap: .75rem;
  grid-template-columns: repeat(auto-fill, minmax(min(100%, 11rem), 1fr)); }
.album { min-width: 0; }
.album a { display: flex; flex-direction: column; align-items: center; height: 100%; padding: .5rem;
  color: var(--fg); text-decoration: none; border: 1px solid var(--line); border-radius: .375rem; }
.album a:hover { background: var(--box); }
.cover { display: flex; align-items: center; justify-content: center; width: 10rem; height: 10rem;
  max-width: 100%; background: var(--box); }
.cover img { display: block; max-width: 100%; max-height: 100%; width: auto; height: auto; }
.album-name { display: block; margin-top: .25rem; font-weight: bold; text-align: center; }
.album-count { display: block; font-size: .875rem; color: var(--muted); }
.picture { text-align: center; }
.picture nav { display: flex; flex-wrap: wrap; justify-content: center; gap: .5rem 1rem; margin: 0 0 .5rem; }
.picture nav a, .picture nav span { padding: .25rem .5rem; }
.picture nav span { color: var(--muted); }
.photo { display: block; margin: 0 auto; max-width: 100%; max-height: calc(100vh - 7rem);
  width: auto; height: auto; }
.picture h1 { font-size: 1rem; font-weight: normal; margin: .5rem 0 0; }
)css";

} // namespace

QString modernStyleSheetName()
{
    return QStringLiteral("orvinet-catalog.css");
}

// The bytes are UTF-8, since the breadcrumb separator is not ASCII. The sheet names no charset of
// its own; a browser then takes that of the linking page, which the head start declares as UTF-8.
// The grid rules need --box-w, --box-h and --cols from the page: with 4 columns of 160px boxes and
// a 16px rem, the grid is at most 4 * 176 + 3 * 12 = 740px wide.
QByteArray modernStyleSheet()
{
    // A raw string literal breaks its lines with a bare LF; the replacement gives the sheet the CR
    // LF ends that PageFile puts in pages.
    return QByteArray(kStyleSheet).replace("\n", "\r\n");
}

FileStamp writeModernStyleSheet(const QString& folder, bool keepUnchanged)
{
    // The sheet has no "Last Update" text, so with keepUnchanged on a single differing byte is
    // enough for the file to be replaced.
    PageFile file(joinPath(folder, modernStyleSheetName()), PageEncoding::Utf8, keepUnchanged);
    // The bytes are encoded already and go in as they are; write() would take them for text to
    // encode.
    file.writeEncoded(modernStyleSheet());
    // Nothing stands at the sheet's name before this call: close() compares or commits, and an
    // error raised earlier leaves the old sheet in place.
    return file.close();
}

void writeModernHeadStart(PageFile& file)
{
    // The doctype has to come first, or browsers lay the page out in quirks mode.
    file.writeLine(u"<!DOCTYPE html>");
    file.writeLine(u"<html lang=\"ja\">");
    file.writeLine(u"<head>");
    // Stands ahead of the title and names, because browsers look for the charset only near the
    // start of the page.
    file.writeLine(u"<meta charset=\"utf-8\">");
    // Without this line phones lay the page out on a wide virtual screen and shrink it, and the
    // grid would not reflow to the real width.
    file.writeLine(u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
}

void writeStyleSheetLink(PageFile& file)
{
    // The address is a bare file name, so it resolves only for pages in the same folder as the
    // sheet.
    file.write(u"<link rel=\"stylesheet\" href=\"");
    file.writeLinkName(modernStyleSheetName());
    file.writeLine(u"\">");
}

} // namespace orvinet
