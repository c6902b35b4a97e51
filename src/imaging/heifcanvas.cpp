/*
 * Walks the boxes of a HEIF file to find the largest output size that a grid or overlay item
 * declares, without decoding anything. largestHeifCanvas steps over the top-level boxes to 'meta',
 * loads that box whole and works on it in memory from there. canvasItems takes the ids of the
 * derived images from 'iinf', locations takes where each item's data starts from 'iloc', and the
 * two maps are joined by item id. Numbers are read through Fields, whose failure sticks, so a run
 * of fields can be taken first and ok() asked once after it.
 */
#include "imaging/heifcanvas.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace orvinet {

namespace {

// The 'meta' box is where every item is described; a phone's is a few kilobytes.
constexpr qint64 kMaxMetaBytes = qint64(16) << 20;

// Reads big-endian fields from a byte array, failing (and staying failed) past its end.
class Fields
{
public:
    explicit Fields(QByteArrayView bytes, qsizetype at = 0)
        : m_bytes(bytes)
        , m_at(at)
    { }

    // A width of 0 gives 0 and moves nothing, which is how 'iloc' fields of no width are read. A
    // failed take also gives 0, so a value means something only once ok() has been asked.
    std::uint64_t take(int byteCount)
    {
        if (byteCount < 0 || byteCount > 8 || m_at < 0 || m_bytes.size() - m_at < byteCount) {
            m_ok = false;
            return 0;
        }
        // Bytes 01 02 give (1 << 8) | 2 = 258. The cast to an unsigned byte keeps a char above
        // 0x7F from being sign-extended over the higher bits.
        std::uint64_t value = 0;
        for (int i = 0; i < byteCount; ++i)
            value = (value << 8) | std::uint8_t(m_bytes[m_at + i]);
        m_at += byteCount;
        return value;
    }
    bool ok() const { return m_ok; }
    qsizetype at() const { return m_at; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at;
    bool m_ok = true;
};

struct Box
{
    std::uint32_t type = 0;
    qsizetype payload = 0; // where its contents start, within the bytes it was found in
    qsizetype end = 0;
};

// Packs a name as take(4) reads it from the file, so the two compare directly: "meta" is
// 0x6D657461.
constexpr std::uint32_t fourcc(const char (&name)[5])
{
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16
        | std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// The header of the box at `at` among boxes that end at `end`.
std::optional<Box> boxAt(QByteArrayView bytes, qsizetype at, qsizetype end)
{
    Fields fields(bytes, at);
    std::uint64_t size = fields.take(4);
    Box box;
    box.type = std::uint32_t(fields.take(4));
    if (size == 1)
        size = fields.take(8);
    else if (size == 0)
        size = std::uint64_t(end - at);
    // The size counts from the first header byte, so it must cover the header (8 bytes, or 16 with
    // the long size) and stay within the room left. At 100 of 160, a size of 24 gives a payload at
    // 108 and an end at 124.
    if (!fields.ok() || size < std::uint64_t(fields.at() - at) || size > std::uint64_t(end - at))
        return std::nullopt;
    box.payload = fields.at();
    box.end = at + qsizetype(size);
    return box;
}

// The children of the box whose contents run from `begin` to `end`, by type (the first of each).
std::map<std::uint32_t, Box> childrenOf(QByteArrayView bytes, qsizetype begin, qsizetype end)
{
    std::map<std::uint32_t, Box> children;
    for (qsizetype at = begin; at < end;) {
        const std::optional<Box> box = boxAt(bytes, at, end);
        if (!box || box->end <= at)
            break;
        children.emplace(box->type, *box);
        at = box->end;
    }
    return children;
}

// Where an item's data starts: in the file (construction method 0) or in 'idat' (1).
struct Location
{
    int method = 0;
    std::uint64_t offset = 0;
};

std::map<std::uint32_t, Location> locations(QByteArrayView meta, const Box& iloc)
{
    std::map<std::uint32_t, Location> found;
    Fields f(meta.first(iloc.end), iloc.payload);
    const int version = int(f.take(1));
    f.take(3);
    // Four widths in bytes, four bits each: 0x4400 means 4-byte offsets and lengths with no base
    // offset and no index. A width above 8 fails in take.
    const int sizes = int(f.take(2));
    const int offsetSize = (sizes >> 12) & 0xF;
    const int lengthSize = (sizes >> 8) & 0xF;
    const int baseOffsetSize = (sizes >> 4) & 0xF;
    const int indexSize = version >= 1 ? sizes & 0xF : 0;
    const std::uint64_t count = f.take(version < 2 ? 2 : 4);
    for (std::uint64_t i = 0; i < count && f.ok(); ++i) {
        const auto id = std::uint32_t(f.take(version < 2 ? 2 : 4));
        Location location;
        if (version >= 1)
            location.method = int(f.take(2) & 0xF);
        f.take(2); // data reference index
        const std::uint64_t base = f.take(baseOffsetSize);
        const std::uint64_t extents = f.take(2);
        // Later extents are read only to reach the next item: the size fields stand at the start
        // of the data, so the first extent places them. A base of 1000 and an offset of 24 give
        // 1024.
        for (std::uint64_t e = 0; e < extents && f.ok(); ++e) {
            f.take(indexSize);
            const std::uint64_t offset = f.take(offsetSize);
            f.take(lengthSize);
            if (e == 0)
                location.offset = base + offset;
        }
        if (f.ok())
            found.emplace(id, location);
    }
    return found;
}

// The items whose data describes a canvas, with the byte where its size fields start (after the
// grid's version, flags, rows and columns; after the overlay's version, flags and fill colour).
std::map<std::uint32_t, int> canvasItems(QByteArrayView meta, const Box& iinf)
{
    std::map<std::uint32_t, int> items;
    Fields header(meta.first(iinf.end), iinf.payload);
    const int version = int(header.take(1));
    header.take(3);
    header.take(version == 0 ? 2 : 4);
    if (!header.ok())
        return items;
    for (qsizetype at = header.at(); at < iinf.end;) {
        const std::optional<Box> infe = boxAt(meta, at, iinf.end);
        if (!infe || infe->end <= at)
            break;
        // Moved on before the entry is judged, so that a skipped entry cannot hold the loop in
        // place.
        at = infe->end;
        Fields f(meta.first(infe->end), infe->payload);
        const int entryVersion = int(f.take(1));
        f.take(3);
        if (infe->type != fourcc("infe") || entryVersion < 2)
            continue;
        const auto id = std::uint32_t(f.take(entryVersion == 2 ? 2 : 4));
        f.take(2); // protection index
        const auto type = std::uint32_t(f.take(4));
        if (!f.ok())
            continue;
        if (type == fourcc("grid"))
            items.emplace(id, 4);
        else if (type == fourcc("iovl"))
            items.emplace(id, 10);
    }
    return items;
}

} // namespace

QSize largestHeifCanvas(const FileBytes& read, qint64 fileSize)
{
    // The top-level boxes, read one header at a time, up to 'meta'.
    std::optional<QByteArray> meta;
    for (qint64 at = 0; at + 8 <= fileSize;) {
        // 16 bytes hold the longest header read here: 4 of size, 4 of type, 8 of long size.
        const QByteArray head = read(at, 16);
        Fields f(head);
        std::uint64_t size = f.take(4);
        const auto type = std::uint32_t(f.take(4));
        if (size == 1)
            size = f.take(8);
        else if (size == 0)
            size = std::uint64_t(fileSize - at);
        if (!f.ok() || size < std::uint64_t(f.at()) || size > std::uint64_t(fileSize - at))
            return {};
        if (type == fourcc("meta")) {
            // Checked before the read, which would bring the whole box into memory.
            if (qint64(size) > kMaxMetaBytes)
                return {};
            meta = read(at, qint64(size));
            if (meta->size() != qsizetype(size))
                return {};
            break;
        }
        at += qint64(size);
    }
    if (!meta)
        return {};
    const std::optional<Box> metaBox = boxAt(*meta, 0, meta->size());
    if (!metaBox)
        return {};
    // The contents of 'meta' begin with 4 bytes of version and flags, before its first child.
    const std::map<std::uint32_t, Box> children = childrenOf(*meta, metaBox->payload + 4, metaBox->end);
    const auto iinf = children.find(fourcc("iinf"));
    const auto iloc = children.find(fourcc("iloc"));
    if (iinf == children.end() || iloc == children.end())
        return {};
    const std::map<std::uint32_t, int> items = canvasItems(*meta, iinf->second);
    if (items.empty())
        return {};
    const std::map<std::uint32_t, Location> placed = locations(*meta, iloc->second);
    const auto idat = children.find(fourcc("idat"));

    QSize largest;
    qint64 largestPixels = 0;
    for (const auto& [id, sizeAt] : items) {
        const auto location = placed.find(id);
        if (location == placed.end())
            continue;
        QByteArray data;
        if (location->second.method == 0) {
            // Compared while unsigned, so that an offset too large for a qint64 is dropped before
            // the cast.
            if (location->second.offset > std::uint64_t(fileSize))
                continue;
            data = read(qint64(location->second.offset), sizeAt + 8);
        } else if (location->second.method == 1 && idat != children.end()) {
            const qsizetype length = idat->second.end - idat->second.payload;
            if (location->second.offset > std::uint64_t(length))
                continue;
            data = meta->mid(idat->second.payload + qsizetype(location->second.offset), sizeAt + 8);
        } else {
            continue;
        }
        Fields f(data);
        f.take(1);
        const int flags = int(f.take(1));
        // Version and flags are taken already: 2 more bytes lead to a grid's size fields, 8 to an
        // overlay's.
        f.take(sizeAt - 2);
        const int fieldSize = (flags & 1) ? 4 : 2;
        const std::uint64_t width = f.take(fieldSize);
        const std::uint64_t height = f.take(fieldSize);
        if (!f.ok())
            continue;
        // Sides beyond what a QSize holds are as far beyond every limit as its largest.
        const auto side = [](std::uint64_t v) { return int(std::min<std::uint64_t>(v, 0x7FFFFFFF)); };
        // Each side is capped at 2^31 first, so the product is at most 2^62 and fits a qint64.
        const qint64 pixels = qint64(std::min<std::uint64_t>(width, 1u << 31) * std::min<std::uint64_t>(height, 1u << 31));
        if (pixels >= largestPixels) {
            largestPixels = pixels;
            largest = QSize(side(width), side(height));
        }
    }
    return largest;
}

} // namespace orvinet
