/*
 * Pins down the text record of a folder's thumbnails, the journal that is appended beside it, and
 * the decisions drawn from both: which files are the program's own, which may be replaced and
 * which are still current. Most tests build entries with thumbnailOf, change the field in
 * question, and compare exact bytes, whole entries or the pointer that find gives. Writing and
 * reading go through a sandbox folder, while parsing and the decisions work on values in memory.
 * Malformed records and replacement targets are tables run through parameterized tests, each with
 * an unchanged case that must succeed so that a refusal means something.
 */
#include <ostream>
#include <string>

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/ownthumbnails.h"
#include "engine/thumbnailrecord.h"
#include "filesizelimit.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "base/error.h"

namespace orvinet {

// GoogleTest finds this through the namespace of the argument's type, so it stands in orvinet
// itself and not in the unnamed namespace below. Without it a failed comparison would not name the
// entry.
void PrintTo(const RecordedThumbnail& t, std::ostream* os)
{
    *os << t.origin.thumbnailName.toStdString() << " of " << t.origin.pictureName.toStdString();
}

namespace {

// Gives an entry in which the two names alone vary, so entries made with the same thumbnail name
// stand for the same file. The details stay unset, which is why such an entry is written with
// fifteen fields.
RecordedThumbnail thumbnailOf(const QString& picture, const QString& thumbnail)
{
    RecordedThumbnail t;
    t.origin.pictureFolder = PictureFolder::Same;
    t.origin.pictureName = picture;
    // Size first, then time of modification. The expected texts further down repeat both numbers
    // and must change with them.
    t.origin.picture = { 456789, 1700000000123 };
    t.origin.box = QSize(160, 120);
    t.origin.autoRotate = true;
    // The current-thumbnail test relies on this version being accepted by currentThumbnail.
    t.rendererVersion = 1;
    t.origin.thumbnailName = thumbnail;
    // The same stamp as kWritten below; the target and current-thumbnail tests fail if the two
    // drift apart.
    t.thumbnail = { 5123, 1700000000456 };
    // An upright 1200 x 1600 picture in the 160 x 120 box is limited by its height: 120 / 1600 =
    // 0.075, and 1200 x 0.075 = 90, hence the 90 x 120 below.
    t.uprightSize = QSize(1200, 1600);
    t.thumbnailSize = QSize(90, 120);
    return t;
}

// --- The file -----------------------------------------------------------------------------------

TEST(ThumbnailRecord, OneLineAThumbnailAfterTheFormatLine)
{
    ThumbnailRecord record;
    record.put(thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg")));
    RecordedThumbnail below = thumbnailOf(QStringLiteral("b c.JPG"), QStringLiteral("_b c.jpg"));
    below.origin.pictureFolder = PictureFolder::Parent;
    below.origin.autoRotate = false;
    // A time may be negative and keeps its sign, whereas a negative file size makes a record
    // malformed, as the garbled cases show.
    below.origin.picture.modified = -5;
    record.put(below);
    // Compared byte for byte, because a round trip alone would still pass if writing and parsing
    // changed together and older records became unreadable.
    EXPECT_EQ(record.text(),
        QByteArray("Orvinet thumbnail record 2\n"
                   ".\ta.jpg\t456789\t1700000000123\t160\t120\t1\t1\t_a.jpg\t5123\t1700000000456\t1200\t1600\t90\t120\n"
                   "..\tb c.JPG\t456789\t-5\t160\t120\t0\t1\t_b c.jpg\t5123\t1700000000456\t1200\t1600\t90\t120\n"));
}

TEST(ThumbnailRecord, EveryNameComesBackAsItWent)
{
    ThumbnailRecord record;
    // Several names hold characters the format itself uses: a tab parts fields, a line feed ends
    // an entry and a percent sign starts an escape. If the percent sign were not escaped too,
    // %41.jpg would come back as A.jpg.
    const QString names[] = {
        QStringLiteral("a.jpg"), QStringLiteral("tab\there.jpg"), QStringLiteral("line\nbreak\r.jpg"),
        QStringLiteral("100%.jpg"), QStringLiteral("%41.jpg"), QStringLiteral("桜 #1.jpg"),
        QStringLiteral(" blank .jpg"), QStringLiteral("del\x7f.jpg"), QStringLiteral("\U0001F600.jpg"),
#ifndef Q_OS_WIN
        QStringLiteral("back\\slash.jpg"), // a plain character of a name here, a separator on Windows
#endif
    };
    for (const QString& name : names)
        record.put(thumbnailOf(name, QStringLiteral("_") + name));
    const ThumbnailRecord back = ThumbnailRecord::parse(record.text());
    EXPECT_EQ(back.thumbnails(), record.thumbnails());
    // One line feed for each name and one for the format line. The name with a line break in it
    // must add none, or its entry would fall into two lines.
    EXPECT_EQ(record.text().count('\n'), qsizetype(std::size(names)) + 1);
}

TEST(ThumbnailRecord, WrittenWholeAndReadBack)
{
    test::SandBoxDir sandbox;
    // A folder without a record gives an empty one and no error.
    EXPECT_TRUE(ThumbnailRecord::read(sandbox.path()).isEmpty());
    ThumbnailRecord record;
    record.put(thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg")));
    record.write(sandbox.path());
    EXPECT_EQ(sandbox.readFile(ThumbnailRecord::fileName()), record.text());
    EXPECT_EQ(ThumbnailRecord::read(sandbox.path()).thumbnails(), record.thumbnails());
    // Nothing but the record is left beside it.
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST(ThumbnailRecord, AWriteThatFailsRaisesAndKeepsTheOldRecordWhole)
{
    test::SandBoxDir sandbox;
    // The folder does not exist, so the failure must surface as an Error and not pass silently.
    EXPECT_THROW(ThumbnailRecord().write(sandbox.filePath(QStringLiteral("missing"))), Error);

    ThumbnailRecord small;
    small.put(thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg")));
    small.write(sandbox.path());
    ThumbnailRecord large = small;
    // An entry takes more than 80 bytes here, so 200 of them come to over 16000 and go well past
    // the limit of 4096, while the small record has about 110 and fits.
    for (int i = 0; i < 200; ++i)
        large.put(thumbnailOf(QStringLiteral("p%1.jpg").arg(i), QStringLiteral("_p%1.jpg").arg(i)));
    {
        // The inner block ends this object's life before the old record is read back and the
        // folder is listed.
        const test::FileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        EXPECT_THROW(large.write(sandbox.path()), Error);
    }
    EXPECT_EQ(sandbox.readFile(ThumbnailRecord::fileName()), small.text());
    // A single name in the folder also shows that the failed write left no partial file beside the
    // record.
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST(ThumbnailRecord, PutReplacesTheEntryOfTheSameThumbnail)
{
    ThumbnailRecord record;
    record.put(thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg")));
    record.put(thumbnailOf(QStringLiteral("b.jpg"), QStringLiteral("_b.jpg")));
    // The picture's name differs and the thumbnail's is the same: the thumbnail's name is the key,
    // so this takes the place of the first entry and the count stays at two.
    RecordedThumbnail again = thumbnailOf(QStringLiteral("a.jpeg"), QStringLiteral("_a.jpg"));
    again.origin.box = QSize(200, 200);
    record.put(again);
    ASSERT_EQ(record.thumbnails().size(), 2u);
    EXPECT_EQ(*record.find(QStringLiteral("_a.jpg")), again);
    record.remove(QStringLiteral("_a.jpg"));
    EXPECT_EQ(record.find(QStringLiteral("_a.jpg")), nullptr);
    // Asserted, since the next line dereferences the pointer.
    ASSERT_NE(record.find(QStringLiteral("_b.jpg")), nullptr);
    EXPECT_EQ(record.find(QStringLiteral("_b.jpg"))->origin.pictureName, QStringLiteral("b.jpg"));
}

// The name becomes part of the test's name, so it must be unique in the table and hold letters,
// digits and underscores only.
struct GarbledCase
{
    const char* name;
    QByteArray text;
};

void PrintTo(const GarbledCase& c, std::ostream* os)
{
    *os << c.name;
}

// The first format, so the cases built on it have exactly fifteen fields a line. Cases about the
// second format spell out their own first line.
const QByteArray kHead = "Orvinet thumbnail record 1\n";
// withField counts these fields from 0: folder, picture name, its size and time, box width and
// height, orientation setting, renderer version, thumbnail name at 8, then the thumbnail's stamp
// and the two pixel sizes.
const QByteArray kLine = ".\ta.jpg\t1\t2\t160\t120\t1\t1\t_a.jpg\t3\t4\t640\t480\t160\t120\n";

// Gives a whole record whose single entry has one field swapped. The value must hold no tab, or
// the number of fields would change as well and the case would test something else.
QByteArray withField(int index, const QByteArray& value)
{
    // The line feed comes off first, or it would stick to the last field, and is put back after
    // joining.
    QList<QByteArray> fields = kLine.chopped(1).split('\t');
    fields[index] = value;
    return kHead + fields.join('\t') + '\n';
}

// Must stay below kHead, kLine and withField, as objects in one source file are initialized from
// top to bottom. The case cut inside the last line still ends in a readable fifteenth field, 1
// instead of 120, so only the absent line feed gives it away. 2147483648 is one more than a signed
// 32-bit number holds.
const GarbledCase kGarbled[] = {
    { "empty_file", "" },
    { "cut_inside_the_last_line", (kHead + kLine).chopped(3) },
    { "no_line_feed_at_the_end", (kHead + kLine).chopped(1) },
    { "another_format", "Orvinet thumbnail record 3\n" + kLine },
    { "no_format_line", kLine },
    { "format_line_with_cr", "Orvinet thumbnail record 1\r\n" + kLine },
    { "a_field_missing", kHead + kLine.left(kLine.lastIndexOf('\t')) + '\n' },
    { "a_field_too_many", kHead + kLine.chopped(1) + "\t0\n" },
    { "blank_line", kHead + kLine + '\n' },
    { "unknown_folder", withField(0, "../..") },
    { "size_not_a_number", withField(2, "12a") },
    { "size_with_a_plus", withField(2, "+12") },
    { "negative_size", withField(2, "-1") },
    { "box_zero", withField(4, "0") },
    { "box_beyond_32_bits", withField(5, "2147483648") },
    { "orientation_setting_2", withField(6, "2") },
    { "renderer_version_0", withField(7, "0") },
    { "thumbnail_in_another_folder", withField(8, "../_a.jpg") },
    { "thumbnail_named_dot_dot", withField(8, "..") },
    { "empty_thumbnail_name", withField(8, "") },
    { "bad_escape", withField(8, "_a%G1.jpg") },
    { "escape_cut_off", withField(8, "_a.jpg%4") },
    { "not_utf8", withField(1, "a\xff.jpg") },
    { "escaped_nul", withField(1, "a%00.jpg") },
    { "same_thumbnail_twice", kHead + kLine + kLine },
    // The first format has no details; the second has all three or none.
    { "details_in_the_first_format", kHead + kLine.chopped(1) + "\t\t\t\n" },
    { "one_detail", "Orvinet thumbnail record 2\n" + kLine.chopped(1) + "\t2023:08:15 14:05:09\n" },
    { "a_date_that_is_none",
        "Orvinet thumbnail record 2\n" + kLine.chopped(1) + "\t2023:02:30 14:05:09\tCanon\tTitle\n" },
    { "a_title_badly_escaped", "Orvinet thumbnail record 2\n" + kLine.chopped(1) + "\t\t\tA%G0\n" },
    { "a_title_not_utf8", "Orvinet thumbnail record 2\n" + kLine.chopped(1) + "\t\t\tCaf\xe9\n" },
};

// Holds no state; it exists to tie the table to the test below.
class GarbledRecordTest : public ::testing::TestWithParam<GarbledCase>
{
};

// A record counts whole or not at all: with a blank line after a good entry, or the same thumbnail
// twice, the good entry is dropped too. The journal is read line by line instead.
TEST_P(GarbledRecordTest, IsTakenAsEmpty)
{
    // The unchanged line must parse, or each case could come out empty for a reason of its own
    // making in kLine.
    ASSERT_TRUE(ThumbnailRecord::parse(kHead + kLine).find(QStringLiteral("_a.jpg")));
    EXPECT_TRUE(ThumbnailRecord::parse(GetParam().text).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, GarbledRecordTest, ::testing::ValuesIn(kGarbled),
    [](const ::testing::TestParamInfo<GarbledCase>& info) { return std::string(info.param.name); });

// --- The picture's details --------------------------------------------------------------------------

TEST(ThumbnailRecordDetails, KeptAfterTheFifteenFieldsEscapedAsNames)
{
    ThumbnailRecord record;
    RecordedThumbnail a = thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg"));
    // The tab, line feed and percent sign of the title must appear as %09, %0A and %25 in the text
    // below, while <, & and > stay as they are.
    a.details = PictureDetails { QStringLiteral("2023:08:15 14:05:09"), QStringLiteral("Canon EOS R5"),
        QStringLiteral("Tab\there, line\nthere, 100% <&>") };
    record.put(a);
    // Read, and the picture has none of them: three empty fields.
    RecordedThumbnail b = thumbnailOf(QStringLiteral("b.jpg"), QStringLiteral("_b.jpg"));
    // Set but empty, which is not the same as unset: it is written as three empty fields, so a
    // reader can tell a picture without details from one whose details were never read.
    b.details = PictureDetails();
    record.put(b);
    // Never read: the fifteen fields alone.
    record.put(thumbnailOf(QStringLiteral("c.jpg"), QStringLiteral("_c.jpg")));
    // The fields between the two names; the next constant holds those after the thumbnail's name.
    const QByteArray common = "\t456789\t1700000000123\t160\t120\t1\t1\t";
    const QByteArray made = "\t5123\t1700000000456\t1200\t1600\t90\t120";
    EXPECT_EQ(record.text(),
        "Orvinet thumbnail record 2\n"
        ".\ta.jpg" + common + "_a.jpg" + made
            + "\t2023:08:15 14:05:09\tCanon EOS R5\tTab%09here, line%0Athere, 100%25 <&>\n"
              ".\tb.jpg" + common + "_b.jpg" + made + "\t\t\t\n"
              ".\tc.jpg" + common + "_c.jpg" + made + "\n");
    const ThumbnailRecord back = ThumbnailRecord::parse(record.text());
    EXPECT_EQ(back.thumbnails(), record.thumbnails());
    // The unset state survives the round trip and does not turn into empty details.
    EXPECT_FALSE(back.find(QStringLiteral("_c.jpg"))->details);

    // Japanese and characters beyond the first plane, and a journal line with them.
    RecordedThumbnail d = thumbnailOf(QStringLiteral("d.jpg"), QStringLiteral("_d.jpg"));
    // The date is left empty while the other two are filled: the three fields must all be there,
    // but each may be empty by itself.
    d.details = PictureDetails { {}, QStringLiteral("富士フイルム X-T5"), QStringLiteral("桜\U0001F338") };
    ThumbnailRecord journalled;
    journalled.addJournal(ThumbnailRecord::journalLine(d));
    ASSERT_EQ(journalled.thumbnails().size(), 1u);
    EXPECT_EQ(journalled.thumbnails().front(), d);
}

TEST(ThumbnailRecordDetails, RecordsOfTheFirstFormatAndTheirJournalLinesAreRead)
{
    // An entry of the first format says nothing of details, so they come back unset and not empty.
    const ThumbnailRecord old = ThumbnailRecord::parse(kHead + kLine);
    ASSERT_TRUE(old.find(QStringLiteral("_a.jpg")));
    EXPECT_FALSE(old.find(QStringLiteral("_a.jpg"))->details);
    ThumbnailRecord journalled;
    // A journal has no format line to tell the two formats apart, so an entry of fifteen fields
    // has to be read as it stands. The line feed in front makes an empty line, which a journal may
    // hold and a record may not.
    journalled.addJournal('\n' + kLine);
    ASSERT_TRUE(journalled.find(QStringLiteral("_a.jpg")));
    EXPECT_FALSE(journalled.find(QStringLiteral("_a.jpg"))->details);
    // Written again, the record takes the second format, with what it knows.
    EXPECT_TRUE(old.text().startsWith("Orvinet thumbnail record 2\n"));
    EXPECT_EQ(ThumbnailRecord::parse(old.text()).thumbnails(), old.thumbnails());
}

// --- The journal ----------------------------------------------------------------------------------

// A journal is appended to by runs that may be killed at any moment: what it holds as whole lines
// counts, whatever else it holds.
TEST(ThumbnailRecordJournal, EveryWholeLineCountsAndNothingElse)
{
    RecordedThumbnail first = thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg"));
    RecordedThumbnail second = first;
    // The same thumbnail name with another stamp, as when two runs each wrote the file and noted
    // it.
    second.thumbnail = { 6000, 1700000000999 };
    const RecordedThumbnail other = thumbnailOf(QStringLiteral("b.jpg"), QStringLiteral("_b.jpg"));
    // A journal line has a line feed at its start as well as at its end. That start closes off
    // whatever piece an interrupted write left, so the whole line after the 20-byte piece below is
    // still read.
    const QByteArray whole = ThumbnailRecord::journalLine(first) + ThumbnailRecord::journalLine(second);
    const QByteArray cut = ThumbnailRecord::journalLine(other).chopped(7);
    // A piece of a line left by a write cut short, then another run's line after it.
    const QByteArray text = whole + ThumbnailRecord::journalLine(other).left(20) + ThumbnailRecord::journalLine(other)
        + "garbled\tline\n" + cut;

    ThumbnailRecord record;
    const qsizetype read = record.addJournal(text);
    // The cut line's own leading line feed is the last one in the text, which gives the + 1. With
    // a text of 500 bytes and a cut line of 90 it lies at index 410, and 411 bytes count as read.
    EXPECT_EQ(read, text.size() - cut.size() + 1) << "up to the last line feed";
    // The two stamps of _a.jpg and one _b.jpg; the piece, the garbled line and the cut one add
    // nothing. Asserted because the entries are indexed below.
    ASSERT_EQ(record.thumbnails().size(), 3u);
    // Two entries of one name: the file is the program's own as either.
    EXPECT_EQ(record.find(QStringLiteral("_a.jpg"), first.thumbnail), &record.thumbnails()[0]);
    // Compared by address: find points into the record's own list, and the entries stand in the
    // order in which they were read.
    EXPECT_EQ(record.find(QStringLiteral("_a.jpg"), second.thumbnail), &record.thumbnails()[1]);
    // A stamp that fits neither entry finds nothing, even though the name is known.
    EXPECT_EQ(record.find(QStringLiteral("_a.jpg"), FileStamp { 1, 2 }), nullptr);
    // No stamp means there is no file, and that matches no entry. Leaving the argument out is
    // another question: it asks for the newest entry of the name.
    EXPECT_EQ(record.find(QStringLiteral("_a.jpg"), std::nullopt), nullptr);
    EXPECT_EQ(*record.find(QStringLiteral("_a.jpg")), second) << "the newest";
    EXPECT_NE(record.find(QStringLiteral("_b.jpg"), other.thumbnail), nullptr);

    // The same lines again add nothing; put leaves one entry of the name.
    record.addJournal(whole);
    EXPECT_EQ(record.thumbnails().size(), 3u);
    // Both entries of _a.jpg give way to this one, so three become two. Unlike put, addJournal
    // keeps entries of one name side by side.
    record.put(first);
    EXPECT_EQ(record.thumbnails().size(), 2u);
    EXPECT_EQ(record.find(QStringLiteral("_a.jpg"), second.thumbnail), nullptr);
}

TEST(ThumbnailRecordJournal, ReadWithTheRecordAndOnlyFromRegularFiles)
{
    test::SandBoxDir sandbox;
    ThumbnailRecord record;
    record.put(thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg")));
    record.write(sandbox.path());
    const RecordedThumbnail journalled = thumbnailOf(QStringLiteral("b.jpg"), QStringLiteral("_b.jpg"));
    // This entry is in the journal alone, so finding it shows that read merges the two files.
    sandbox.writeFile(ThumbnailRecord::journalName(), ThumbnailRecord::journalLine(journalled));
    QStringList ignored;
    const ThumbnailRecord read = ThumbnailRecord::read(sandbox.path(), &ignored);
    EXPECT_EQ(read.thumbnails().size(), 2u);
    EXPECT_NE(read.find(QStringLiteral("_b.jpg")), nullptr);
    EXPECT_TRUE(ignored.isEmpty());

    // A pipe at the record's name is passed over at once, and named.
    ASSERT_TRUE(QFile::remove(sandbox.filePath(ThumbnailRecord::fileName())));
    // Opening a pipe for reading waits for a writer, and none comes here: a read that did not look
    // at the kind of file first would hang instead of failing. The old record had to be removed
    // before, as mkfifo refuses a name that exists.
    ASSERT_EQ(::mkfifo(QFile::encodeName(sandbox.filePath(ThumbnailRecord::fileName())).constData(), 0644), 0);
    const ThumbnailRecord withPipe = ThumbnailRecord::read(sandbox.path(), &ignored);
    // The journal still counts when the record itself is passed over.
    EXPECT_EQ(withPipe.thumbnails().size(), 1u);
    EXPECT_EQ(ignored, QStringList { sandbox.filePath(ThumbnailRecord::fileName()) });
}

// --- The program's own thumbnails -----------------------------------------------------------------

TEST(OwnThumbnails, RecordedThumbnailsAreNoPictures)
{
    ThumbnailRecord record;
    record.put(thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg")));
    record.put(thumbnailOf(QStringLiteral("b.jpg"), QStringLiteral("b_t.jpg")));
    // _c.jpg looks like a thumbnail by its name but is not recorded, so it stays a picture;
    // b_t.jpg is left out because it is recorded. The record decides, not the pattern of the name.
    const QStringList listing { QStringLiteral("_a.jpg"), QStringLiteral("_c.jpg"), QStringLiteral("a.jpg"),
        QStringLiteral("b.jpg"), QStringLiteral("b_t.jpg") };
    EXPECT_EQ(picturesAmong(listing, record),
        (QStringList { QStringLiteral("_c.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg") }));
    EXPECT_TRUE(isOwnThumbnail(record, QStringLiteral("b_t.jpg")));
    // Names are compared with their case, so a file that differs only in case is not taken for the
    // program's own.
    EXPECT_FALSE(isOwnThumbnail(record, QStringLiteral("B_T.jpg")));
    EXPECT_EQ(picturesAmong(listing, ThumbnailRecord()), listing);
}

// One file at the place where a thumbnail is to go. An existing stamp of nullopt means nothing is
// there; a pixel size of nullopt means the file could not be read as a picture.
struct TargetCase
{
    const char* name;
    bool recorded;
    std::optional<FileStamp> existing;
    std::optional<QSize> pixelSize;
    ThumbnailTarget expected;
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << c.name;
}

const FileStamp kWritten { 5123, 1700000000456 };
// The same size in bytes as kWritten and a later time, so the time alone has to reveal that the
// file was changed.
const FileStamp kOther { 5123, 1700000009999 };
// The size the thumbnail about to be written has.
const QSize kThumbnailSize { 160, 120 };

// The recorded entry has 90 x 120 pixels and the coming thumbnail 160 x 120. With the recorded
// stamp either size makes the file the program's own; without it only exactly 160 x 120 passes as
// an earlier thumbnail, so 160 x 119 and even the recorded 90 x 120 are the user's.
const TargetCase kTargets[] = {
    { "nothing_there", true, std::nullopt, QSize(640, 480), ThumbnailTarget::Free },
    { "the_recorded_thumbnail", true, kWritten, QSize(90, 120), ThumbnailTarget::OwnThumbnail },
    { "the_recorded_thumbnail_of_this_size", true, kWritten, QSize(160, 120), ThumbnailTarget::OwnThumbnail },
    { "recorded_stamp_but_a_photo", true, kWritten, QSize(640, 480), ThumbnailTarget::UsersPicture },
    { "recorded_stamp_but_not_a_picture", true, kWritten, std::nullopt, ThumbnailTarget::UsersPicture },
    { "recorded_name_changed_file_of_this_size", true, kOther, QSize(160, 120), ThumbnailTarget::EarlierThumbnail },
    { "recorded_name_changed_file_of_the_recorded_size", true, kOther, QSize(90, 120), ThumbnailTarget::UsersPicture },
    { "recorded_name_changed_file_large", true, kOther, QSize(640, 480), ThumbnailTarget::UsersPicture },
    { "unrecorded_160x120", false, kWritten, QSize(160, 120), ThumbnailTarget::EarlierThumbnail },
    { "unrecorded_150x100", false, kWritten, QSize(150, 100), ThumbnailTarget::UsersPicture },
    { "unrecorded_200x200", false, kWritten, QSize(200, 200), ThumbnailTarget::UsersPicture },
    { "unrecorded_160x119", false, kWritten, QSize(160, 119), ThumbnailTarget::UsersPicture },
    { "unrecorded_640x480", false, kWritten, QSize(640, 480), ThumbnailTarget::UsersPicture },
    { "unrecorded_not_a_picture", false, kWritten, std::nullopt, ThumbnailTarget::UsersPicture },
};

class ThumbnailTargetTest : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(ThumbnailTargetTest, OnlyWhatTheProgramWritesThereIsReplaced)
{
    const TargetCase& c = GetParam();
    ThumbnailRecord record;
    if (c.recorded)
        record.put(thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg")));
    bool sizeAsked = false;
    // The pixel size is handed over as a function, so the file need not be opened when nothing is
    // there; the flag notes whether it was asked for.
    const ThumbnailTarget target = thumbnailTarget(
        record, QStringLiteral("_a.jpg"), c.existing,
        [&] {
            sizeAsked = true;
            return c.pixelSize;
        },
        kThumbnailSize);
    EXPECT_EQ(int(target), int(c.expected));
    // The user's picture is the one outcome that forbids writing; the other three allow it.
    EXPECT_EQ(mayWriteThumbnail(target), c.expected != ThumbnailTarget::UsersPicture);
    // Whatever the record says, a file is looked at before it is replaced.
    EXPECT_EQ(sizeAsked, c.existing.has_value());
}

INSTANTIATE_TEST_SUITE_P(Files, ThumbnailTargetTest, ::testing::ValuesIn(kTargets),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(CurrentThumbnail, OnlyWhenNothingItWasMadeFromHasChanged)
{
    ThumbnailRecord record;
    const RecordedThumbnail written = thumbnailOf(QStringLiteral("a.jpg"), QStringLiteral("_a.jpg"));
    record.put(written);
    // Equal to what thumbnailOf recorded in every part, so each change below is the only
    // difference.
    const ThumbnailOrigin origin { PictureFolder::Same, QStringLiteral("a.jpg"), written.origin.picture,
        QSize(160, 120), true, QStringLiteral("_a.jpg") };
    // Asserted first: if this found nothing, all the checks for nullptr below would pass without
    // proving anything.
    ASSERT_EQ(currentThumbnail(record, origin, kWritten), record.find(QStringLiteral("_a.jpg")));

    const struct
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which keeps the table
        // simple.
        void (*change)(ThumbnailOrigin&);
    } changes[] = {
        { "picture touched", [](ThumbnailOrigin& o) { o.picture.modified += 1; } },
        { "picture size", [](ThumbnailOrigin& o) { o.picture.size += 1; } },
        { "box width", [](ThumbnailOrigin& o) { o.box.setWidth(161); } },
        { "box height", [](ThumbnailOrigin& o) { o.box.setHeight(119); } },
        { "orientation setting", [](ThumbnailOrigin& o) { o.autoRotate = false; } },
        { "another picture", [](ThumbnailOrigin& o) { o.pictureName = QStringLiteral("a.jpeg"); } },
        { "the parent's picture", [](ThumbnailOrigin& o) { o.pictureFolder = PictureFolder::Parent; } },
        { "another thumbnail name", [](ThumbnailOrigin& o) { o.thumbnailName = QStringLiteral("a.jpg"); } },
    };
    for (const auto& c : changes) {
        // A fresh copy for each case, so that changes do not add up and hide which one was
        // noticed.
        ThumbnailOrigin changed = origin;
        c.change(changed);
        EXPECT_EQ(currentThumbnail(record, changed, kWritten), nullptr) << c.name;
    }
    EXPECT_EQ(currentThumbnail(record, origin, kOther), nullptr) << "thumbnail replaced";
    // One byte more at the same time: the size counts even where the time agrees.
    EXPECT_EQ(currentThumbnail(record, origin, FileStamp { 5124, kWritten.modified }), nullptr) << "thumbnail size";
    EXPECT_EQ(currentThumbnail(record, origin, std::nullopt), nullptr) << "thumbnail deleted";

    RecordedThumbnail older = written;
    // The largest signed 32-bit number, so a version above the accepted 1 is refused as well; a
    // check for a minimum version would not pass here.
    older.rendererVersion = 0x7FFFFFFF;
    // Takes the place of the first entry, as the thumbnail's name is the same. Otherwise the entry
    // with version 1 would still be found.
    record.put(older);
    EXPECT_EQ(currentThumbnail(record, origin, kWritten), nullptr) << "another renderer";
}

} // namespace
} // namespace orvinet
