/*
 * Checks that a picture's date, camera and title are read from its EXIF, XMP and IPTC data, in
 * JPEG and HEIF files. The usual path builds a tiny picture in memory, adds metadata segments,
 * writes it to a sandbox directory and compares the PictureDetails read back with the expected
 * ones. Some checks skip the file and pass the picture's bytes, or the bare metadata blocks, so
 * that these entry points are held to the same rules. Input that is broken or missing has to give
 * empty fields, while blocks that are still intact keep their say.
 */
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "heiffixtures.h"
#include "imaging/picturedetails.h"
#include "jpegfixtures.h"
#include "metadatafixtures.h"
#include "sandboxdir.h"

namespace orvinet {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it stays in the
// namespace of PictureDetails; in the unnamed namespace below it would not be found.
inline void PrintTo(const PictureDetails& details, std::ostream* os)
{
    *os << "{ date \"" << details.dateTaken.toStdString() << "\", camera \"" << details.camera.toStdString()
        << "\", title \"" << details.title.toStdString() << "\" }";
}

namespace {

using test::CameraFields;

QByteArray tinyJpeg()
{
    return test::encodeJpeg(test::texturedPixels(16, 12));
}

QByteArray jpegWithExif(const CameraFields& fields)
{
    return test::withApp1(tinyJpeg(), test::cameraExif(fields));
}

// The file is read within the return statement, while dir still exists.
PictureDetails detailsOfFile(const QByteArray& bytes, const QString& name = QStringLiteral("a.jpg"))
{
    const test::SandBoxDir dir;
    dir.writeFile(name, bytes);
    return readPictureDetails(dir.filePath(name));
}

// Mind the two orders in the braces: the fields go make, model, description, date, but the
// expected details go date, camera, title.
struct ExifCase
{
    const char* what;
    CameraFields fields;
    PictureDetails expected;
};

TEST(PictureDetails, ExifFieldsBecomeTheDateTheCameraAndTheTitle)
{
    // The make is put before the model unless the model already begins with it, in whatever case.
    // A date counts only in the exact EXIF form and if it exists on the calendar and the clock, so
    // 30 February and hour 24 both give nothing. Each control character becomes one space and the
    // ends are trimmed: "\r\n" leaves two spaces, the final \x7F none. The lone byte \xE9 is not
    // valid UTF-8, so that text is taken as Latin-1.
    const std::vector<ExifCase> cases = {
        { "all three", { "Canon", "Canon EOS R5", "Harbour at dusk", "2023:08:15 14:05:09" },
            { u"2023:08:15 14:05:09"_qs, u"Canon EOS R5"_qs, u"Harbour at dusk"_qs } },
        { "a make the model does not repeat", { "NIKON CORPORATION", "NIKON Z 6", {}, {} },
            { {}, u"NIKON CORPORATION NIKON Z 6"_qs, {} } },
        { "padded make and model", { "  SONY  ", "ILCE-7M3   ", {}, {} }, { {}, u"SONY ILCE-7M3"_qs, {} } },
        { "the make in another case", { "FUJIFILM", "FujiFilm X-T4", {}, {} }, { {}, u"FujiFilm X-T4"_qs, {} } },
        { "a make alone", { "RICOH", {}, {}, {} }, { {}, u"RICOH"_qs, {} } },
        { "a clock never set", { {}, {}, {}, "0000:00:00 00:00:00" }, {} },
        { "blanks for a date", { {}, {}, {}, "    :  :     :  :  " }, {} },
        { "no such day", { {}, {}, {}, "2023:02:30 10:00:00" }, {} },
        { "no such hour", { {}, {}, {}, "2023:02:03 24:10:00" }, {} },
        { "another form", { {}, {}, {}, "2023-02-03 10:10:00" }, {} },
        { "the camera's placeholder", { "OLYMPUS IMAGING CORP.", "E-M5", "OLYMPUS DIGITAL CAMERA         ", {} },
            { {}, u"OLYMPUS IMAGING CORP. E-M5"_qs, {} } },
        { "blanks for a description", { {}, {}, "        ", {} }, {} },
        { "Latin-1", { {}, {}, "Caf\xE9 au lait", {} }, { {}, {}, u"Café au lait"_qs } },
        { "UTF-8", { {}, {}, "東京タワー <夜>", {} }, { {}, {}, u"東京タワー <夜>"_qs } },
        { "control characters", { {}, {}, "one\ttwo\r\nthree\x01" "four\x7F", {} },
            { {}, {}, u"one two  three four"_qs } },
    };
    for (const ExifCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detailsOfFile(jpegWithExif(c.fields)), c.expected);
    }
}

TEST(PictureDetails, TitleTakesTheFirstSourceThatHoldsOne)
{
    struct Case
    {
        const char* what;
        QString xmpTitle;
        QString xmpDescription;
        // Raw bytes, unlike the XMP texts, because working out their encoding is part of what is
        // tested.
        QByteArray iptcCaption;
        QByteArray exifDescription;
        QString expected;
    };
    // The order is XMP title, XMP description, IPTC caption, EXIF description. A camera's
    // placeholder counts as no text at any of these places, so the search goes on to the next
    // source.
    const std::vector<Case> cases = {
        { "every source", u"Title"_qs, u"Description"_qs, "Caption", "Exif text", u"Title"_qs },
        { "no XMP title", {}, u"Description"_qs, "Caption", "Exif text", u"Description"_qs },
        { "IPTC and EXIF", {}, {}, "Caption", "Exif text", u"Caption"_qs },
        { "EXIF alone", {}, {}, {}, "Exif text", u"Exif text"_qs },
        { "a placeholder passes to the next", {}, u"SONY DSC"_qs, {}, "Exif text", u"Exif text"_qs },
        { "a Japanese IPTC caption", {}, {}, "桜と富士山", "OLYMPUS DIGITAL CAMERA", u"桜と富士山"_qs },
        { "markup characters", u"A & B <\"C\">"_qs, {}, {}, {}, u"A & B <\"C\">"_qs },
        { "none", {}, {}, {}, "OLYMPUS DIGITAL CAMERA", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray jpeg = tinyJpeg();
        // An empty text adds no segment at all, so these cases cover absent blocks, not blocks
        // with empty values.
        if (!c.exifDescription.isEmpty())
            jpeg = test::withApp1(jpeg, test::cameraExif({ {}, {}, c.exifDescription, {} }));
        if (!c.iptcCaption.isEmpty())
            jpeg = test::withSegment(jpeg, 0xED, test::iptcPayload(c.iptcCaption));
        // One XMP packet carries both texts, so either of them is enough to add it.
        if (!c.xmpTitle.isEmpty() || !c.xmpDescription.isEmpty())
            jpeg = test::withApp1(jpeg, test::xmpPayload(c.xmpTitle, c.xmpDescription));
        EXPECT_EQ(detailsOfFile(jpeg).title, c.expected);
        // The same bytes without a file; false says that they are not HEIF.
        EXPECT_EQ(pictureDetailsOfBytes(jpeg, false).title, c.expected);
    }
}

TEST(PictureDetails, LongTextsAreCutAndAChoiceOfBlocksIsReadAlone)
{
    // A description far longer than any caption, of characters beyond the first plane.
    QString longTitle;
    // Each of these characters takes two UTF-16 units, so the text has 6000. A cut at an odd place
    // would split a pair.
    for (int i = 0; i < 3000; ++i)
        longTitle += QString::fromUcs4(U"\U0001F338");
    const PictureDetails details = detailsOfBlocks({}, test::xmpPacket(longTitle, {}), {});
    EXPECT_EQ(details.title.size(), kMaxDetailLength);
    EXPECT_TRUE(details.title.endsWith(QString::fromUcs4(U"\U0001F338"))) << "no half of a character is kept";

    // A make and a model each within the limit, the two together beyond it.
    const QByteArray make(1500, 'A');
    const QByteArray model(1500, 'b');
    const QString camera = detailsOfFile(jpegWithExif({ make, model, {}, {} })).camera;
    EXPECT_EQ(camera.size(), kMaxDetailLength);
    // 1500 + 1 + 1500 makes 3001 characters; the make stays whole and the cut falls within the
    // model.
    EXPECT_TRUE(camera.startsWith(QString::fromLatin1(make) + u' ' + u'b'));

    // The EXIF block from its TIFF header on, as HEIF files hold it.
    const QByteArray exif = test::cameraExif({ "Pentax", "K-3", {}, "2020:01:02 03:04:05" }).mid(6);
    // The mid(6) above dropped the "Exif\0\0" prefix. The parentheses keep the macro from
    // splitting its argument at the commas inside the braces.
    EXPECT_EQ(detailsOfBlocks(exif, {}, {}), (PictureDetails { u"2020:01:02 03:04:05"_qs, u"Pentax K-3"_qs, {} }));
}

TEST(PictureDetails, BrokenOrMissingDataGivesWhatCanBeRead)
{
    const QByteArray exif = test::cameraExif({ "Canon", "Canon EOS R5", "Harbour", "2023:08:15 14:05:09" });
    // The TIFF structure cut off inside its first directory; a directory offset past the end; a
    // byte order mark that is none.
    QByteArray pastTheEnd = exif;
    // Bytes 0 to 5 are the prefix, 6 and 7 the byte order mark, and 10 to 13 the offset of the
    // first directory. F0 FF at its start lies far past the end in either byte order.
    pastTheEnd[10] = char(0xF0);
    pastTheEnd[11] = char(0xFF);
    QByteArray noOrder = exif;
    noOrder[6] = 'X';
    const QByteArray xmp = test::xmpPayload(u"Still read"_qs, {});
    // The explicit length 6 keeps the two NULs, which would otherwise end the string.
    for (const QByteArray& broken : { exif.left(20), pastTheEnd, noOrder, QByteArray("Exif\0\0", 6) }) {
        const QByteArray jpeg = test::withApp1(test::withApp1(tinyJpeg(), broken), xmp);
        const PictureDetails details = detailsOfFile(jpeg);
        EXPECT_EQ(details.title, u"Still read"_qs);
        // A damaged block may yield the date or nothing, but not a wrong date.
        EXPECT_TRUE(details.dateTaken.isEmpty() || details.dateTaken == u"2023:08:15 14:05:09"_qs);
    }
    // A broken packet and garbage in the IPTC block leave the EXIF details.
    const QByteArray garbage = test::withSegment(test::withApp1(test::withApp1(tinyJpeg(), exif),
                                                     QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta", 39)),
        0xED, QByteArray("Photoshop 3.0\0" "8BIM\x04\x04\0\0\xFF\xFF\xFF\xFF", 26));
    // The IPTC resource above claims 0xFFFFFFFF bytes and has none behind it.
    EXPECT_EQ(detailsOfFile(garbage).camera, u"Canon EOS R5"_qs);

    EXPECT_EQ(detailsOfFile(QByteArray("not a picture at all")), PictureDetails());
    EXPECT_EQ(detailsOfFile(QByteArray()), PictureDetails());
    EXPECT_EQ(detailsOfFile(tinyJpeg()), PictureDetails());
    EXPECT_EQ(readPictureDetails(u"/no/such/folder/a.jpg"_qs), PictureDetails());
    // The segment claims 0xFFFF bytes where four follow. The literal is split so that the E of
    // "Exif" is not read as part of the hex escape.
    EXPECT_EQ(pictureDetailsOfBytes(QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF" "Exif", 10), false), PictureDetails());
}

TEST(PictureDetails, OnlyTheHeaderIsRead)
{
    // The image data cut off after its first bytes: the details are before it, and nothing
    // after them is looked at.
    const QByteArray jpeg = jpegWithExif({ "Canon", "Canon EOS R5", {}, "2023:08:15 14:05:09" });
    const QByteArray cut = test::cutShortAfterScanStart(jpeg, 0.1);
    EXPECT_EQ(detailsOfFile(cut).camera, u"Canon EOS R5"_qs);

    // Fill bytes before a marker are passed over; a block after the image data is never reached.
    QByteArray filled = jpeg;
    // Offset 2 is just behind the start-of-image marker.
    filled.insert(2, QByteArray(3, char(0xFF)));
    EXPECT_EQ(detailsOfFile(filled).camera, u"Canon EOS R5"_qs);
    const QByteArray xmp = test::xmpPayload(u"After the picture"_qs, {});
    QByteArray trailing = jpeg;
    // An APP1 segment built by hand: marker, then the length with its high byte first, which
    // counts its own two bytes as well.
    trailing.append(char(0xFF)).append(char(0xE1)).append(char((xmp.size() + 2) >> 8)).append(char((xmp.size() + 2) & 0xFF));
    trailing.append(xmp);
    EXPECT_TRUE(detailsOfFile(trailing).title.isEmpty());
    // The same payload placed before the image data is read, so the empty title above comes from
    // its position and not from its content.
    EXPECT_EQ(detailsOfFile(test::withApp1(jpeg, xmp)).title, u"After the picture"_qs);
}

TEST(PictureDetails, DateTakenReadsAsTheCameraClock)
{
    const std::optional<QDateTime> taken = dateTakenOf(u"2023:08:15 14:05:09"_qs);
    // Stops the test here, as dereferencing an empty optional is undefined.
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->date(), QDate(2023, 8, 15));
    EXPECT_EQ(taken->time(), QTime(14, 5, 9));
    // The whole string has to match: one trailing space is enough to refuse it.
    for (const QString& bad : { QString(), u"2023:08:15"_qs, u"2023:08:15 14:05:09 "_qs, u"abcd:08:15 14:05:09"_qs })
        EXPECT_FALSE(dateTakenOf(bad)) << bad.toStdString();
}

TEST(PictureDetails, HeifPicturesGiveTheirExifAndXmp)
{
    test::HeifSettings settings;
    settings.exif = test::cameraExif({ "Apple", "iPhone 15 Pro", {}, "2024:05:03 09:08:07" });
    settings.xmp = test::xmpPacket(u"海辺の朝"_qs, {});
    const QByteArray heif = test::heifFile(settings);
    // Without a picture from the fixture the checks below would say nothing about the reader.
    ASSERT_FALSE(heif.isEmpty());
    const PictureDetails expected { u"2024:05:03 09:08:07"_qs, u"Apple iPhone 15 Pro"_qs, u"海辺の朝"_qs };
    EXPECT_EQ(detailsOfFile(heif, u"IMG_0001.HEIC"_qs), expected);
    EXPECT_EQ(pictureDetailsOfBytes(heif, true), expected);
    // A HEIF file without metadata gives empty details, as a plain JPEG does.
    EXPECT_EQ(detailsOfFile(test::heifFile({}), u"b.heic"_qs), PictureDetails());
}

} // namespace

} // namespace orvinet
