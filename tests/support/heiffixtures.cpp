/*
 * Encodes a generated test picture into the bytes of a HEIC file and decodes such files back to
 * plain samples, both with libheif. The encoder paints the pattern, attaches the colour
 * description, encodes, and only then adds metadata and a thumbnail, as these hang on the handle
 * that encoding gives back. The decoders go from context to image handle to decoded image and copy
 * its rows out. Raw libheif pointers mostly pass into unique_ptrs with matching deleters, and
 * libheif errors go through one check that fails the test and lets the function leave early.
 */
#include "heiffixtures.h"

#include <cstring>
#include <memory>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libheif/heif.h>

// x265, the encoder libheif makes the tests' files with, keeps allocations of its own past the
// encoder's release: a leak of the library's, not of the program's.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls this hook by its fixed name and reads one suppression per line. A leak
    // is ignored when any frame of its allocation stack matches libx265.so; leaks from other
    // modules are still reported.
    return "leak:libx265.so\n";
}

namespace orvinet::test {

namespace {

// libheif has a separate release function for each kind of object, so each gets its own deleter. A
// unique_ptr skips its deleter on null, so wrapping a pointer that a failed call left null does no
// harm.
struct ContextFree
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct ImageRelease
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct HandleRelease
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct EncoderRelease
{
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};

// EXPECT_EQ records the failure but lets the function run on, and unlike ASSERT_EQ it works in
// functions that return a value. The caller therefore has to test the result and stop by itself.
bool ok(const heif_error& error)
{
    EXPECT_EQ(error.code, heif_error_Ok) << error.message;
    return error.code == heif_error_Ok;
}

} // namespace

QByteArray heifFile(const HeifSettings& settings)
{
    const Pixels pattern = texturedPixels(settings.width, settings.height);
    const bool deep = settings.bitDepth > 8;
    // Above 8 bits each sample takes two bytes, low byte first whatever the host's byte order; the
    // writes further down follow that layout.
    const heif_chroma chroma = deep ? (settings.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                    : (settings.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    heif_image* raw = nullptr;
    if (!ok(heif_image_create(settings.width, settings.height, heif_colorspace_RGB, chroma, &raw)))
        return {};
    const std::unique_ptr<heif_image, ImageRelease> image(raw);
    if (!ok(heif_image_add_plane(image.get(), heif_channel_interleaved, settings.width, settings.height,
            settings.bitDepth)))
        return {};
    // libheif may pad its rows, so each row is found through the stride, not through width times
    // channels.
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    const int channels = settings.alpha ? 4 : 3;
    for (int y = 0; y < settings.height; ++y) {
        for (int x = 0; x < settings.width; ++x) {
            const std::uint8_t* p = pattern.at(x, y);
            // With width 64 the ramp gives 0 at x = 0, 129 at x = 32 and 255 at x = 63. A width of
            // 1 would divide by zero, so that single column is opaque instead.
            const int alpha = settings.width > 1 ? x * 255 / (settings.width - 1) : 255;
            for (int c = 0; c < channels; ++c) {
                const int level = c < 3 ? p[c] : alpha;
                if (deep) {
                    // The two extra bits get a small pattern, so that a decoder that drops them
                    // can be told from one that keeps them. Level 200 at x = 1, y = 2, c = 0
                    // becomes 800 + 3 = 803, stored as 0x23, 0x03; 803 >> 2 gives 200 again. The
                    // top level, 255, stays within 1023.
                    const int value = level * 4 + (x + y + c) % 4;
                    std::uint8_t* at = plane + std::size_t(y) * std::size_t(stride) + std::size_t(x * channels + c) * 2;
                    at[0] = std::uint8_t(value & 0xFF);
                    at[1] = std::uint8_t(value >> 8);
                } else {
                    plane[std::size_t(y) * std::size_t(stride) + std::size_t(x * channels + c)] = std::uint8_t(level);
                }
            }
        }
    }
    // The profile belongs to the image, so it has to be set before encoding.
    if (!settings.iccProfile.isEmpty()
        && !ok(heif_image_set_raw_color_profile(
            image.get(), "prof", settings.iccProfile.constData(), std::size_t(settings.iccProfile.size()))))
        return {};
    // Stays null when no primaries are asked for. The encoding options below read that null as
    // "write no nclx".
    heif_color_profile_nclx* nclx = nullptr;
    if (settings.nclxPrimaries != 0) {
        nclx = heif_nclx_color_profile_alloc();
        heif_nclx_color_profile_set_color_primaries(nclx, std::uint16_t(settings.nclxPrimaries));
        heif_nclx_color_profile_set_transfer_characteristics(nclx, std::uint16_t(settings.nclxTransfer));
        heif_nclx_color_profile_set_matrix_coefficients(nclx, 6);
        nclx->full_range_flag = 1;
        if (!ok(heif_image_set_nclx_color_profile(image.get(), nclx)))
            return {};
    }

    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    if (!ok(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder)))
        return {};
    const std::unique_ptr<heif_encoder, EncoderRelease> encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), settings.quality);
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The cast works because libheif numbers its orientations as EXIF does. The pixels stay as
    // painted: a 64 by 48 picture with orientation 6 is stored as 64 by 48 and shown as 48 by 64.
    options->image_orientation = heif_orientation(settings.orientation);
    options->output_nclx_profile = nclx;
    // Otherwise libheif leaves the nclx box out, as some viewers misread it.
    options->macOS_compatibility_workaround_no_nclx_profile = nclx ? 0 : 1;
    heif_image_handle* rawHandle = nullptr;
    // From here to the frees below a failure is kept in this flag instead of returning, because
    // options and nclx are released by hand. Every later step tests the flag first, so the first
    // failure skips the rest.
    bool encoded = ok(heif_context_encode_image(context.get(), image.get(), encoder.get(), options, &rawHandle));
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    // A ready-made block wins over exifOrientation. The value is independent of
    // settings.orientation, so a test can make the two agree or disagree.
    if (encoded && (settings.exifOrientation > 0 || !settings.exif.isEmpty())) {
        // libheif stores the block after the offset of its TIFF header, as HEIF has it.
        const QByteArray exif = settings.exif.isEmpty() ? orientationExif(settings.exifOrientation) : settings.exif;
        encoded = ok(heif_context_add_exif_metadata(context.get(), handle.get(), exif.constData(), int(exif.size())));
    }
    if (encoded && !settings.xmp.isEmpty()) {
        encoded = ok(heif_context_add_XMP_metadata(
            context.get(), handle.get(), settings.xmp.constData(), int(settings.xmp.size())));
    }
    // The thumbnail is made from the source image with the same encoder and options, so both must
    // still be alive here. Its handle is not needed afterwards and is released only if the call
    // gave one.
    if (encoded && settings.thumbnailBox > 0) {
        heif_image_handle* thumbnail = nullptr;
        encoded = ok(heif_context_encode_thumbnail(context.get(), image.get(), handle.get(), encoder.get(), options,
            settings.thumbnailBox, &thumbnail));
        if (thumbnail)
            heif_image_handle_release(thumbnail);
    }
    heif_encoding_options_free(options);
    if (nclx)
        heif_nclx_color_profile_free(nclx);
    if (!encoded)
        return {};
    // The file is written to disk and read back into memory. The folder is removed when dir goes
    // out of scope, and file, declared later, is closed before that.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("made.heic")));
    if (!ok(heif_context_write_to_file(context.get(), path.constData())))
        return {};
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// On a failure the test is marked failed and the result keeps its default size of 0 by 0 with no
// pixels.
DecodedHeif decodeHeif(const QString& path, HeifImage which)
{
    DecodedHeif decoded;
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!ok(heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr)))
        return decoded;
    heif_image_handle* rawPrimary = nullptr;
    if (!ok(heif_context_get_primary_image_handle(context.get(), &rawPrimary)))
        return decoded;
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawPrimary);
    // At most one ID is asked for, so a file with several thumbnails gives the first and one with
    // none gives a count of 0, which fails the test.
    if (which == HeifImage::Thumbnail) {
        heif_item_id id = 0;
        if (heif_image_handle_get_list_of_thumbnail_IDs(handle.get(), &id, 1) != 1) {
            ADD_FAILURE() << "no thumbnail";
            return decoded;
        }
        heif_image_handle* thumbnail = nullptr;
        if (!ok(heif_image_handle_get_thumbnail(handle.get(), id, &thumbnail)))
            return decoded;
        // Replaces and releases the primary's handle; the code below then decodes whichever image
        // was chosen in the same way.
        handle.reset(thumbnail);
    }
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    heif_decoding_options* options = heif_decoding_options_alloc();
    options->ignore_transformations = which == HeifImage::PrimaryAsStored;
    // Brings deeper files down to 8 bits, so that a sample is one byte; rowBytes and the copy
    // below count on it.
    options->convert_hdr_to_8bit = 1;
    heif_image* raw = nullptr;
    const bool decodedOk = ok(heif_decode_image(handle.get(), &raw, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options));
    heif_decoding_options_free(options);
    const std::unique_ptr<heif_image, ImageRelease> image(raw);
    // Checked only now, so that the options are freed and the image has an owner on both paths.
    if (!decodedOk)
        return decoded;
    // The size is read from the decoded image, not from the handle, so it is the size after any
    // rotation that was applied.
    decoded.width = heif_image_get_width(image.get(), heif_channel_interleaved);
    decoded.height = heif_image_get_height(image.get(), heif_channel_interleaved);
    decoded.channels = alpha ? 4 : 3;
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const std::size_t rowBytes = std::size_t(decoded.width) * std::size_t(decoded.channels);
    decoded.pixels.resize(rowBytes * std::size_t(decoded.height));
    // Copies only the visible part of each row, 192 bytes for 64 RGB pixels, and leaves the
    // padding behind.
    for (int y = 0; y < decoded.height; ++y)
        std::memcpy(decoded.pixels.data() + rowBytes * std::size_t(y), plane + std::size_t(y) * std::size_t(stride), rowBytes);
    return decoded;
}

// Writes width and height only after a successful decode; on a failure they keep the caller's
// values and the vector is empty.
std::vector<std::uint16_t> decodeHeifDeep(const QString& path, int& width, int& height)
{
    std::vector<std::uint16_t> samples;
    const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!ok(heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr)))
        return samples;
    heif_image_handle* rawPrimary = nullptr;
    if (!ok(heif_context_get_primary_image_handle(context.get(), &rawPrimary)))
        return samples;
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(rawPrimary);
    heif_image* raw = nullptr;
    // Null options mean libheif's defaults, with the transformations applied. The format has three
    // samples a pixel, so an alpha plane is not returned.
    if (!ok(heif_decode_image(handle.get(), &raw, heif_colorspace_RGB, heif_chroma_interleaved_RRGGBB_LE, nullptr)))
        return samples;
    const std::unique_ptr<heif_image, ImageRelease> image(raw);
    width = heif_image_get_width(image.get(), heif_channel_interleaved);
    height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width * 3; ++i) {
            const std::uint8_t* at = plane + std::size_t(y) * std::size_t(stride) + std::size_t(i) * 2;
            // Joins the bytes low first, on any host: 0x23, 0x03 gives 803. Samples keep the
            // file's own range, so a 10-bit file gives 0 to 1023, not values stretched to 16 bits.
            samples.push_back(std::uint16_t(at[0] | (at[1] << 8)));
        }
    }
    return samples;
}

} // namespace orvinet::test
