#include "modernpicturepage.h"

#include <QSize>

#include "base/paths.h"
#include "engine/conversionrun.h"
#include "modernpages.h"
#include "modernstylesheet.h"
#include "optionlines.h"
#include "pagefile.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

constexpr QStringView kImageMarkerLine = u"<!--**** IMAGE Insert ****-->";

// The arrow keys follow the links; without scripts the links still work. A key that a field of
// the user's template is typed into, or that the template's own script took, stays there.
constexpr QStringView kArrowKeysScript
    = u"<script>document.addEventListener(\"keydown\", function (e) { if (e.altKey || e.ctrlKey || e.metaKey "
      u"|| e.shiftKey || e.defaultPrevented || e.target.isContentEditable "
      u"|| /^(INPUT|TEXTAREA|SELECT)$/.test(e.target.tagName)) return; var a = e.key === \"ArrowLeft\" ? "
      u"document.querySelector(\"a.prev\") : e.key === "
      u"\"ArrowRight\" ? document.querySelector(\"a.next\") : null; if (a) location.href = a.href; });</script>";

// The picture at its own size at most, and no larger than the window: its screen-size copy when
// the run made one, and then, when asked, a link that downloads the original. A template page may
// not load the style sheet, so the picture carries its scaling with it.
void writePhoto(PageFile& file, const ConversionRun& run, const PictureValues& picture, bool linkOriginal,
    bool inlineScaling)
{
    const bool copy = !picture.screenCopyName.isEmpty();
    file.write(u"<img class=\"photo\" src=\"");
    if (copy)
        file.writeLinkPath(thumbnailLinkFolder(run), picture.screenCopyName);
    else
        file.writeLinkName(picture.fileName);
    file.write(u"\" alt=\"");
    file.writeName(picture.fileName);
    const QSize shown = copy ? QSize(picture.screenCopyWidth, picture.screenCopyHeight)
                             : QSize(picture.sourceWidth, picture.sourceHeight);
    file.write(QStringLiteral("\" width=\"%1\" height=\"%2\"").arg(shown.width()).arg(shown.height()));
    if (inlineScaling)
        file.write(u" style=\"max-width: 100%; max-height: 100vh; width: auto; height: auto\"");
    file.writeLine(u">");
    if (copy && linkOriginal) {
        file.write(u"<a class=\"original\" href=\"");
        file.writeLinkName(picture.fileName);
        file.writeLine(u"\" download>元の画像</a>");
    }
}

void writeStep(PageFile& file, const QString& page, QStringView className, QStringView text)
{
    if (page.isEmpty()) {
        file.write(u"<span class=\"");
        file.write(className);
        file.write(u"\">");
        file.write(text);
        file.writeLine(u"</span>");
        return;
    }
    file.write(u"<a class=\"");
    file.write(className);
    file.write(u"\" rel=\"");
    file.write(className);
    file.write(u"\" href=\"");
    file.writeLinkName(page);
    file.write(u"\">");
    file.write(text);
    file.writeLine(u"</a>");
}

void writeLinks(PageFile& file, const PicturePageLinks& links)
{
    file.writeLine(u"<nav class=\"picture-links\" aria-label=\"写真の移動\">");
    writeStep(file, links.previousPage, u"prev", u"‹ 前へ");
    file.write(u"<a class=\"back\" href=\"");
    file.writeLinkName(links.catalogPage);
    file.writeLine(u"\">一覧へ戻る</a>");
    writeStep(file, links.nextPage, u"next", u"次へ ›");
    file.writeLine(u"</nav>");
    file.writeLine(kArrowKeysScript);
}

void writeBuiltInPage(PageFile& file, const ConversionRun& run, const PictureValues& picture, bool linkOriginal,
    const PicturePageLinks& links)
{
    writeModernHeadStart(file);
    file.write(u"<title>");
    file.writeName(picture.fileName);
    file.writeLine(u"</title>");
    writeStyleSheetLink(file);
    file.writeLine(u"</head>");
    file.writeLine(u"<body class=\"picture\">");
    file.writeLine(u"<main>");
    writeLinks(file, links);
    writePhoto(file, run, picture, linkOriginal, false);
    file.write(u"<h1>");
    file.writeName(picture.fileName);
    file.writeLine(u"</h1>");
    file.writeLine(u"</main>");
    file.writeLine(u"</body>");
    file.writeLine(u"</html>");
}

void writeTemplatePage(PageFile& file, const QStringList& lines, const ConversionRun& run,
    const PictureValues& picture, bool linkOriginal, const PicturePageLinks& links)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        file.writeLine(lines[i]);
        if (lines[i] == kImageMarkerLine) {
            writePhoto(file, run, picture, linkOriginal, true);
            ++i;
        } else if (lines[i] == kLinksMarkerLine) {
            writeLinks(file, links);
            ++i;
        }
    }
}

} // namespace

FileStamp writeModernPicturePage(
    const OptionsSource& options, const ConversionRun& run, const PictureValues& picture, const PicturePageLinks& links)
{
    const QStringList lines = splitOptionLines(options.text("ImgHTML"));
    PageFile file(joinPath(run.sourceFolder, picture.pageName), PageEncoding::Utf8, run.keepUnchangedPages);
    const bool linkOriginal = options.flag("LinkOriginal");
    if (lines.isEmpty()) {
        writeBuiltInPage(file, run, picture, linkOriginal, links);
    } else {
        // The page is UTF-8, but a template written for the classic pages declares their
        // Shift_JIS. A byte order mark goes before any declaration in every browser.
        file.write(u"\uFEFF");
        writeTemplatePage(file, lines, run, picture, linkOriginal, links);
    }
    return file.close();
}

} // namespace orvinet
