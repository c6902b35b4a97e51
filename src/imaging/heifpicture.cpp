/*
 * Opens a HEIF picture through libheif, holds it to size limits and renders it as RGB rasters laid
 * over white. open and fromBytes check the derived canvases first, then let libheif parse the
 * container, then pass the Parts to read, which picks the primary image, its colour profile and an
 * embedded thumbnail that may stand in for it. Pixels are decoded only in renderThumbnails, which
 * takes each size from the embedded thumbnail where that is large enough and from the primary
 * image otherwise. Failures come back as an empty result with a PictureFault beside it.
 */
#include "imaging/heifpicture.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <new>

#include <libheif/heif.h>

#include "imaging/heifcanvas.h"
#include "imaging/heifprofile.h"
#include "imaging/picturefile.h"
#include "imaging/resampler.h"
#include "imaging/samplingplan.h"

namespace orvinet {

namespace {

// Neither side of any image in a file may exceed this; kMaxHeifPixels bounds their product.
constexpr int kMaxHeifSide = 32768;

// This and the deleters below give each libheif object back through its own function, on early
// returns and on a thrown std::bad_alloc too. unique_ptr does not call them for a null pointer.
struct ContextFree
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree
{
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
struct NclxFree
{
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
using HandlePtr = std::unique_ptr<heif_image_handle, HandleRelease>;
using ImagePtr = std::unique_ptr<heif_image, ImageRelease>;

// What libheif's error says of the file.
PictureFault faultOf(const heif_error& error)
{
    // libheif files a limit it enforces under the error a larger allocation would have met.
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        return PictureFault::OverLimits;
    switch (error.code) {
    case heif_error_Ok:
        return PictureFault::None;
    case heif_error_Memory_allocation_error:
        return PictureFault::NoMemory;
    case heif_error_Unsupported_filetype:
        return PictureFault::NotHeif;
    case heif_error_Unsupported_feature:
        return PictureFault::UnsupportedCoding;
    case heif_error_Decoder_plugin_error:
        return PictureFault::DamagedData;
    case heif_error_Invalid_input:
        if (error.subcode == heif_suberror_No_ftyp_box)
            return PictureFault::NotHeif;
        if (error.subcode == heif_suberror_End_of_data)
            return PictureFault::HeifCutShort;
        return PictureFault::DamagedContainer;
    default:
        return PictureFault::DamagedContainer;
    }
}

QSize handleSize(const heif_image_handle* handle)
{
    return QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
}

// Whether the container turns the image a quarter: its stored size is its shown size swapped.
bool turnedAQuarter(const heif_image_handle* handle)
{
    // Stored 4032 x 3024 and shown 3024 x 4032 is a quarter turn. A square image counts as not
    // turned, since its two sizes are equal either way.
    const QSize shown = handleSize(handle);
    const QSize stored(heif_image_handle_get_ispe_width(handle), heif_image_handle_get_ispe_height(handle));
    return stored != shown && stored == shown.transposed();
}

bool sizeAllowed(QSize size)
{
    // The sides are tested before the product, which is then at most 32768 x 32768 = 2^30.
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxHeifSide && size.height() <= kMaxHeifSide
        && qint64(size.width()) * size.height() <= kMaxHeifPixels;
}

// Whether the canvas of a tiled or overlaid image is within the limits (see largestHeifCanvas).
bool canvasAllowed(const FileBytes& read, qint64 fileSize)
{
    // An empty canvas must pass here, though sizeAllowed would refuse it: it means there is no
    // derived image to limit, or that libheif is left to judge the boxes.
    const QSize canvas = largestHeifCanvas(read, fileSize);
    return canvas.isEmpty() || sizeAllowed(canvas);
}

// The file's colours as an ICC profile: the one it embeds, else its nclx description's.
QByteArray profileOf(const heif_image_handle* handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        // Bounded before the buffer is made, since the size comes from the file. A profile refused
        // here leaves the picture without one and does not fail the opening.
        if (size == 0 || size > std::size_t(64) << 20)
            return {};
        QByteArray icc(qsizetype(size), '\0');
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        return {};
    const std::unique_ptr<heif_color_profile_nclx, NclxFree> held(nclx);
    return nclxProfile({ int(nclx->color_primaries), int(nclx->transfer_characteristics) });
}

// One decoded image, upright, 8 bits a sample, interleaved RGB or RGBA.
struct DecodedImage
{
    // Owns the memory that `pixels` points into. Moving a DecodedImage moves only the ownership,
    // so `pixels` stays valid for as long as the new holder lives.
    ImagePtr image;
    const std::uint8_t* pixels = nullptr;
    // Bytes from one row to the next, which may be more than the pixels of a row take.
    int stride = 0;
    int width = 0;
    int height = 0;
    bool alpha = false;
    bool premultiplied = false;
};

std::optional<DecodedImage> decode(heif_image_handle* handle, PictureFault& fault)
{
    DecodedImage decoded;
    decoded.alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    decoded.premultiplied = decoded.alpha && heif_image_handle_is_premultiplied_alpha(handle) != 0;
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) {
        fault = PictureFault::NoMemory;
        return std::nullopt;
    }
    // Images of more than 8 bits a sample are brought down to 8 here; the check of `bits` below
    // relies on it.
    options->convert_hdr_to_8bit = 1;
    heif_image* image = nullptr;
    const heif_error error = heif_decode_image(handle, &image, heif_colorspace_RGB,
        decoded.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    // Owned before the error is looked at, so that each return below releases it.
    decoded.image.reset(image);
    if (error.code != heif_error_Ok || !image) {
        fault = error.code == heif_error_Ok ? PictureFault::DamagedData : faultOf(error);
        // The container has been parsed by the time an image is decoded, so a fault that faultOf
        // lays to the container is put down to the image data instead.
        if (fault == PictureFault::DamagedContainer)
            fault = PictureFault::DamagedData;
        return std::nullopt;
    }
    decoded.width = heif_image_get_width(image, heif_channel_interleaved);
    decoded.height = heif_image_get_height(image, heif_channel_interleaved);
    decoded.pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &decoded.stride);
    const int bits = heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved);
    // sample and resampled step through rows by `stride` and through pixels by 3 or 4 bytes
    // without further checks, so a row must fit its stride: 100 pixels with alpha need 400 bytes.
    if (!decoded.pixels || decoded.width < 1 || decoded.height < 1 || bits != 8
        || decoded.stride < decoded.width * (decoded.alpha ? 4 : 3)) {
        fault = PictureFault::DamagedData;
        return std::nullopt;
    }
    return decoded;
}

// One sample laid over white: how a picture with transparent parts stands on a white page.
std::uint8_t overWhite(int value, int alpha, bool premultiplied)
{
    // The sample is scaled by alpha already and only lacks white's share: 100 at alpha 128 gives
    // 100 + 127 = 227. The minimum catches a sample greater than its alpha.
    if (premultiplied)
        return std::uint8_t(std::min(255, value + 255 - alpha));
    // Adding 127 rounds the division to the nearest: 200 at alpha 128 gives (25600 + 32385 + 127)
    // / 255 = 227. Alpha 0 gives 255 whatever the sample.
    return std::uint8_t((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Takes one decoded pixel for each output pixel, without averaging: the plan names the stored row
// for each thumbnail line and the stored column for each pixel along it.
Raster sample(const DecodedImage& image, QSize size)
{
    Raster raster;
    raster.width = size.width();
    raster.height = size.height();
    raster.rgb.resize(std::size_t(raster.width) * std::size_t(raster.height) * 3);
    // The decoded image is upright already: the plan samples it as stored.
    const SamplingPlan plan = planSampling(image.width, image.height, Orientation::AsStored, raster.width, raster.height);
    const std::size_t pixelSize = image.alpha ? 4 : 3;
    for (const SamplingPlan::Line& line : plan.lines) {
        const std::uint8_t* source = image.pixels + std::size_t(line.storedRow) * std::size_t(image.stride);
        std::uint8_t* out = raster.row(line.thumbnailLine);
        for (const qint32 column : plan.storedColumns) {
            const std::uint8_t* pixel = source + std::size_t(column) * pixelSize;
            if (image.alpha) {
                for (int c = 0; c < 3; ++c)
                    out[c] = overWhite(pixel[c], pixel[3], image.premultiplied);
            } else {
                out[0] = pixel[0];
                out[1] = pixel[1];
                out[2] = pixel[2];
            }
            out += 3;
        }
    }
    return raster;
}

// The decoded image reduced by the Resampler, fed row by row, each laid over white first.
Raster resampled(const DecodedImage& image, QSize size)
{
    // The Resampler is told the full source size, so it must be given image.height rows, top to
    // bottom, before take().
    Resampler resampler(image.width, image.height, size.width(), size.height());
    std::vector<std::uint8_t> row(std::size_t(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* pixel = image.pixels + std::size_t(y) * std::size_t(image.stride);
        if (!image.alpha) {
            resampler.addRow(pixel);
            continue;
        }
        std::uint8_t* out = row.data();
        for (int x = 0; x < image.width; ++x, pixel += 4, out += 3) {
            // Laid over white before reducing, so that colours stored under fully transparent
            // pixels do not bleed into their neighbours.
            for (int c = 0; c < 3; ++c)
                out[c] = overWhite(pixel[c], pixel[3], image.premultiplied);
        }
        resampler.addRow(row.data());
    }
    return resampler.take();
}

} // namespace

bool hasHeifSuffix(const QString& fileName)
{
    for (const QLatin1StringView suffix : { QLatin1StringView(".heic"), QLatin1StringView(".heif"),
             QLatin1StringView(".hif") }) {
        if (fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool embeddedThumbnailServes(QSize primary, QSize embedded, QSize thumbnail)
{
    if (primary.isEmpty() || embedded.isEmpty() || thumbnail.isEmpty())
        return false;
    const qint64 w = primary.width();
    const qint64 h = primary.height();
    const qint64 ew = embedded.width();
    const qint64 eh = embedded.height();
    // The embedded image is the primary fitted into a smaller box, rounded: its shorter side is
    // within a pixel of the primary's scaled by the longer one. Without dividing: |eh - ew h / w|
    // <= 1 when it is wider than high, |ew - eh w / h| <= 1 otherwise.
    const qint64 skew = std::llabs(eh * w - ew * h);
    if (skew > std::max(w, h))
        return false;
    // Each side must be at least twice the thumbnail's: an embedded 320 x 240 serves up to 160 x
    // 120, while a thumbnail 161 wide would need 322.
    return ew >= 2 * qint64(thumbnail.width()) && eh >= 2 * qint64(thumbnail.height());
}

// The order of the members matters, as they are destroyed from last to first: the image handles go
// before the context they came from, and the context before the file its reader uses.
struct HeifPicture::Parts
{
    // Kept open after the container is parsed, since libheif may read image data from it when
    // decoding. Null for a picture opened from bytes.
    std::shared_ptr<PictureFile> file;
    std::unique_ptr<heif_context, ContextFree> context;
    HandlePtr primary;
    HandlePtr thumbnail; // the embedded thumbnail that may stand in, if any
    QSize upright;
    QByteArray profile;
};

namespace {

// libheif reads the file where the container points, through the stream held open.
std::FILE* streamOf(void* userdata)
{
    return static_cast<PictureFile*>(userdata)->stream();
}

// The entries follow heif_reader's order: interface version, position, read, seek, wait for size.
// `userdata` is the PictureFile that open passes along with this table.
const heif_reader kFileReader = {
    1,
    [](void* userdata) -> std::int64_t { return std::int64_t(ftello(streamOf(userdata))); },
    [](void* data, std::size_t size, void* userdata) -> int {
        // libheif expects 0 for success; a short read counts as a failure.
        return std::fread(data, 1, size, streamOf(userdata)) == size ? 0 : 1;
    },
    [](std::int64_t position, void* userdata) -> int { return fseeko(streamOf(userdata), off_t(position), SEEK_SET); },
    [](std::int64_t target, void* userdata) -> heif_reader_grow_status {
        // The file is complete on disk, so the answer is given at once from its size and never
        // asks libheif to wait for more.
        return target <= static_cast<PictureFile*>(userdata)->size() ? heif_reader_grow_status_size_reached
                                                                       : heif_reader_grow_status_size_beyond_eof;
    },
};

} // namespace

HeifPicture::HeifPicture(std::unique_ptr<Parts> parts)
    : m_parts(std::move(parts))
{ }

HeifPicture::~HeifPicture() = default;

std::unique_ptr<HeifPicture> HeifPicture::open(const QString& path, PictureFault& fault)
{
    try {
        auto parts = std::make_unique<Parts>();
        parts->file = PictureFile::open(path);
        if (!parts->file) {
            // errno is read straight after the failed open, before another call can change it.
            fault = errno == ENOENT || errno == ENOTDIR ? PictureFault::Missing : PictureFault::Unreadable;
            return nullptr;
        }
        if (!parts->file->isRegular()) {
            fault = PictureFault::Unreadable;
            return nullptr;
        }
        if (parts->file->size() == 0) {
            fault = PictureFault::Empty;
            return nullptr;
        }
        parts->context.reset(heif_context_alloc());
        if (!parts->context) {
            fault = PictureFault::NoMemory;
            return nullptr;
        }
        const auto readFile = [stream = parts->file->stream()](qint64 offset, qint64 size) {
            QByteArray bytes;
            if (fseeko(stream, off_t(offset), SEEK_SET) != 0)
                return bytes;
            bytes.resize(qsizetype(size));
            // Cut down to what was really read, so that callers can see a short read by the size:
            // 16 bytes asked for with 10 left give 10.
            bytes.resize(qsizetype(std::fread(bytes.data(), 1, std::size_t(size), stream)));
            return bytes;
        };
        if (!canvasAllowed(readFile, parts->file->size())) {
            fault = PictureFault::TooLarge;
            return nullptr;
        }
        // The canvas check has moved the stream and may have met its end. rewind goes back to the
        // start and also clears the error flag, so the ferror below speaks only of libheif's own
        // reads.
        std::rewind(parts->file->stream());
        heif_context_set_maximum_image_size_limit(parts->context.get(), kMaxHeifSide);
        const heif_error error
            = heif_context_read_from_reader(parts->context.get(), &kFileReader, parts->file.get(), nullptr);
        if (error.code != heif_error_Ok) {
            // A read error on the stream is laid to the file's readability, even if libheif
            // reports it as bad contents.
            fault = std::ferror(parts->file->stream()) ? PictureFault::Unreadable : faultOf(error);
            return nullptr;
        }
        return read(std::move(parts), fault);
    } catch (const std::bad_alloc&) {
        fault = PictureFault::NoMemory;
        return nullptr;
    }
}

std::unique_ptr<HeifPicture> HeifPicture::fromBytes(const QByteArray& bytes, PictureFault& fault)
{
    try {
        if (bytes.isEmpty()) {
            fault = PictureFault::Empty;
            return nullptr;
        }
        auto parts = std::make_unique<Parts>();
        parts->context.reset(heif_context_alloc());
        if (!parts->context) {
            fault = PictureFault::NoMemory;
            return nullptr;
        }
        const auto readBytes = [&bytes](qint64 offset, qint64 size) { return bytes.mid(qsizetype(offset), qsizetype(size)); };
        if (!canvasAllowed(readBytes, bytes.size())) {
            fault = PictureFault::TooLarge;
            return nullptr;
        }
        heif_context_set_maximum_image_size_limit(parts->context.get(), kMaxHeifSide);
        // libheif keeps pointing into `bytes` and Parts holds no copy of it, so the caller must
        // keep the array alive and unchanged for as long as the HeifPicture is used.
        const heif_error error = heif_context_read_from_memory_without_copy(
            parts->context.get(), bytes.constData(), std::size_t(bytes.size()), nullptr);
        if (error.code != heif_error_Ok) {
            fault = faultOf(error);
            return nullptr;
        }
        return read(std::move(parts), fault);
    } catch (const std::bad_alloc&) {
        fault = PictureFault::NoMemory;
        return nullptr;
    }
}

std::unique_ptr<HeifPicture> HeifPicture::read(std::unique_ptr<Parts> parts, PictureFault& fault)
{
    heif_image_handle* primary = nullptr;
    const heif_error error = heif_context_get_primary_image_handle(parts->context.get(), &primary);
    parts->primary.reset(primary);
    if (error.code != heif_error_Ok || !primary) {
        fault = error.code == heif_error_Ok ? PictureFault::DamagedContainer : faultOf(error);
        return nullptr;
    }
    parts->upright = handleSize(primary);
    // Tested apart from sizeAllowed, which would refuse it too, so that a side below 1 is reported
    // as damage and not as too large.
    if (parts->upright.width() < 1 || parts->upright.height() < 1) {
        fault = PictureFault::DamagedContainer;
        return nullptr;
    }
    if (!sizeAllowed(parts->upright)) {
        fault = PictureFault::TooLarge;
        return nullptr;
    }
    parts->profile = profileOf(primary);

    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count > 0) {
        // At most 16 thumbnails are looked at, whatever count the file gives. The first that fits
        // is taken; one that cannot be opened is passed over, and having none is no fault.
        std::vector<heif_item_id> ids(std::size_t(std::min(count, 16)));
        const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), int(ids.size()));
        for (int i = 0; i < listed; ++i) {
            heif_image_handle* thumbnail = nullptr;
            if (heif_image_handle_get_thumbnail(primary, ids[std::size_t(i)], &thumbnail).code != heif_error_Ok
                || !thumbnail)
                continue;
            HandlePtr held(thumbnail);
            // A thumbnail the container turns otherwise than the primary image shows the picture
            // turned: only one turned as the primary is may stand in for it.
            if (sizeAllowed(handleSize(thumbnail)) && turnedAQuarter(thumbnail) == turnedAQuarter(primary)) {
                parts->thumbnail = std::move(held);
                break;
            }
        }
    }
    return std::unique_ptr<HeifPicture>(new HeifPicture(std::move(parts)));
}

QSize HeifPicture::uprightSize() const
{
    return m_parts->upright;
}

QByteArray HeifPicture::colourProfile() const
{
    return m_parts->profile;
}

std::optional<QSize> HeifPicture::embeddedThumbnailSize() const
{
    if (!m_parts->thumbnail)
        return std::nullopt;
    return handleSize(m_parts->thumbnail.get());
}

QByteArray HeifPicture::metadata(const char* itemType, const char* contentType, qsizetype limit) const
{
    heif_image_handle* handle = m_parts->primary.get();
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, itemType);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(std::size_t(std::min(count, 16)));
    const int listed = heif_image_handle_get_list_of_metadata_block_IDs(handle, itemType, ids.data(), int(ids.size()));
    for (int i = 0; i < listed; ++i) {
        const heif_item_id id = ids[std::size_t(i)];
        if (contentType) {
            const char* type = heif_image_handle_get_metadata_content_type(handle, id);
            if (!type || std::strcmp(type, contentType) != 0)
                continue;
        }
        const std::size_t size = heif_image_handle_get_metadata_size(handle, id);
        // The first block that matches decides: if it is empty or over the limit the result is
        // empty, and later blocks are not tried. The size is tested before the buffer is made.
        if (size == 0 || size > std::size_t(limit))
            return {};
        QByteArray bytes(qsizetype(size), '\0');
        if (heif_image_handle_get_metadata(handle, id, bytes.data()).code != heif_error_Ok)
            return {};
        return bytes;
    }
    return {};
}

// The rasters come in the order of `sizes`, with the copy last if `copySize` is not empty. No
// result while `fault` is still None means the work was stopped.
std::optional<std::vector<Raster>> HeifPicture::renderThumbnails(
    std::span<const QSize> sizes, const std::stop_token& stop, PictureFault& fault, QSize copySize) const
{
    fault = PictureFault::None;
    try {
        const std::optional<QSize> embedded = embeddedThumbnailSize();
        // Both outlive the loop, so that each image is decoded at most once a call, however many
        // sizes use it.
        std::optional<DecodedImage> fromPrimary;
        std::optional<DecodedImage> fromEmbedded;
        std::vector<Raster> rasters;
        for (const QSize size : sizes) {
            if (size.width() < 1 || size.height() < 1) {
                fault = PictureFault::NoBox;
                return std::nullopt;
            }
            // Chosen for each size by itself: with an embedded 320 x 240 of the primary's shape,
            // 128 x 96 comes from it and 512 x 384 from the primary image.
            const bool useEmbedded = embedded && embeddedThumbnailServes(m_parts->upright, *embedded, size);
            std::optional<DecodedImage>& source = useEmbedded ? fromEmbedded : fromPrimary;
            if (!source) {
                // Asked just before decoding, because decode takes no stop token and runs to its
                // end once begun.
                if (stop.stop_requested())
                    return std::nullopt;
                source = decode(useEmbedded ? m_parts->thumbnail.get() : m_parts->primary.get(), fault);
                if (!source)
                    return std::nullopt;
            }
            rasters.push_back(sample(*source, size));
        }
        // The copy is made from the primary image even if the embedded one served each thumbnail,
        // and reuses the primary's pixels if the loop has decoded them.
        if (!copySize.isEmpty()) {
            if (stop.stop_requested())
                return std::nullopt;
            if (!fromPrimary) {
                fromPrimary = decode(m_parts->primary.get(), fault);
                if (!fromPrimary)
                    return std::nullopt;
            }
            rasters.push_back(resampled(*fromPrimary, copySize));
        }
        // A stop that arrives during the last step still discards the finished rasters.
        if (stop.stop_requested())
            return std::nullopt;
        return rasters;
    } catch (const std::bad_alloc&) {
        fault = PictureFault::NoMemory;
        return std::nullopt;
    }
}

} // namespace orvinet
