#include "imaging/srgbconversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include <QHash>

#include <lcms2.h>

namespace orvinet {

class SrgbTransform
{
public:
    SrgbTransform(cmsHTRANSFORM handle, ProfiledPixels pixels)
        : m_handle(handle)
        , m_pixels(pixels)
    { }
    ~SrgbTransform() { cmsDeleteTransform(m_handle); }
    SrgbTransform(const SrgbTransform&) = delete;
    SrgbTransform& operator=(const SrgbTransform&) = delete;

    // Made with cmsFLAGS_NOCACHE: without its one-pixel cache a transform keeps no state between
    // calls, so workers may use it at once.
    void apply(const void* in, void* out, int pixelCount) const
    {
        cmsDoTransform(m_handle, in, out, cmsUInt32Number(pixelCount));
    }
    ProfiledPixels pixels() const { return m_pixels; }

private:
    cmsHTRANSFORM m_handle;
    ProfiledPixels m_pixels;
};

namespace {

struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfilePtr = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter
{
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TransformPtr = std::unique_ptr<void, TransformDeleter>;

// A file's profile is anybody's data: what LittleCMS finds wrong with it is no message of ours.
void ignoreLittleCmsError(cmsContext, cmsUInt32Number, const char*) { }

bool isSrgb(cmsContext context, cmsHPROFILE profile, cmsHPROFILE srgb)
{
    const TransformPtr transform(cmsCreateTransformTHR(
        context, profile, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
    if (!transform)
        return false;
    std::vector<std::uint8_t> levels;
    for (int r = 0; r <= 255; r += 17) {
        for (int g = 0; g <= 255; g += 17) {
            for (int b = 0; b <= 255; b += 17)
                levels.insert(levels.end(), { std::uint8_t(r), std::uint8_t(g), std::uint8_t(b) });
        }
    }
    std::vector<std::uint8_t> converted(levels.size());
    cmsDoTransform(transform.get(), levels.data(), converted.data(), cmsUInt32Number(levels.size() / 3));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (std::abs(int(levels[i]) - int(converted[i])) > 1)
            return false;
    }
    return true;
}

// The transforms of the profiles met lately, most recently used first. A few are kept: a folder
// rarely holds pictures of more than a few cameras, and a transform takes some hundred kilobytes.
class TransformCache
{
public:
    TransformCache()
        : m_context(cmsCreateContext(nullptr, nullptr))
    {
        cmsSetLogErrorHandlerTHR(m_context, ignoreLittleCmsError);
    }
    TransformCache(const TransformCache&) = delete;
    TransformCache& operator=(const TransformCache&) = delete;

    // Never destroyed: a worker still holding a transform while the program exits must not find
    // its LittleCMS context gone.
    static TransformCache& shared()
    {
        static TransformCache* const cache = new TransformCache;
        return *cache;
    }

    SrgbConversion conversionFor(const QByteArray& icc, ProfiledPixels pixels)
    {
        const std::size_t hash = qHash(icc);
        // Building under the lock: the workers that meet the first picture of a camera together
        // wait for one transform instead of each building its own.
        const std::lock_guard lock(m_mutex);
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            if (entry->hash == hash && entry->pixels == pixels && entry->profile == icc) {
                m_entries.splice(m_entries.begin(), m_entries, entry);
                return entry->conversion;
            }
        }
        m_entries.push_front({ hash, icc, pixels, build(icc, pixels) });
        if (m_entries.size() > kKept)
            m_entries.pop_back();
        return m_entries.front().conversion;
    }

    bool describesSrgb(const QByteArray& icc)
    {
        const std::lock_guard lock(m_mutex);
        const ProfilePtr profile(open(icc));
        const ProfilePtr srgb(cmsCreate_sRGBProfileTHR(m_context));
        return profile && srgb && cmsGetColorSpace(profile.get()) == cmsSigRgbData
            && isSrgb(m_context, profile.get(), srgb.get());
    }

private:
    static constexpr std::size_t kKept = 8;

    struct Entry
    {
        std::size_t hash;
        QByteArray profile;
        ProfiledPixels pixels;
        SrgbConversion conversion;
    };

    cmsHPROFILE open(const QByteArray& icc) const
    {
        if (icc.isEmpty())
            return nullptr;
        return cmsOpenProfileFromMemTHR(m_context, icc.constData(), cmsUInt32Number(icc.size()));
    }

    SrgbConversion build(const QByteArray& icc, ProfiledPixels pixels) const
    {
        const ProfilePtr profile(open(icc));
        const ProfilePtr srgb(cmsCreate_sRGBProfileTHR(m_context));
        if (!profile || !srgb)
            return nullptr;
        const cmsColorSpaceSignature space = pixels == ProfiledPixels::Rgb ? cmsSigRgbData : cmsSigCmykData;
        if (cmsGetColorSpace(profile.get()) != space)
            return nullptr;
        if (pixels == ProfiledPixels::Rgb && isSrgb(m_context, profile.get(), srgb.get()))
            return nullptr;
        // The inks arrive as Adobe writes them, 255 for no ink: LittleCMS's reversed CMYK.
        const cmsUInt32Number input = pixels == ProfiledPixels::Rgb ? TYPE_RGB_8 : TYPE_CMYK_8_REV;
        cmsHTRANSFORM transform = cmsCreateTransformTHR(
            m_context, profile.get(), input, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
        if (!transform)
            return nullptr;
        return std::make_shared<const SrgbTransform>(transform, pixels);
    }

    cmsContext m_context;
    std::mutex m_mutex;
    std::list<Entry> m_entries;
};

} // namespace

SrgbConversion srgbConversionFor(const QByteArray& iccProfile, ProfiledPixels pixels)
{
    if (iccProfile.isEmpty())
        return nullptr;
    return TransformCache::shared().conversionFor(iccProfile, pixels);
}

bool describesSrgb(const QByteArray& iccProfile)
{
    return TransformCache::shared().describesSrgb(iccProfile);
}

void convertToSrgb(Raster& raster, const SrgbConversion& conversion)
{
    if (!conversion || raster.isEmpty()) {
        raster.inks = {};
        return;
    }
    const std::size_t width = std::size_t(raster.width);
    if (conversion->pixels() == ProfiledPixels::Cmyk) {
        if (raster.inks.size() != width * std::size_t(raster.height) * 4)
            return;
        for (int y = 0; y < raster.height; ++y)
            conversion->apply(raster.inks.data() + std::size_t(y) * width * 4, raster.row(y), raster.width);
        raster.inks = {};
        return;
    }
    std::vector<std::uint8_t> row(width * 3);
    for (int y = 0; y < raster.height; ++y) {
        conversion->apply(raster.row(y), row.data(), raster.width);
        std::copy(row.begin(), row.end(), raster.row(y));
    }
}

} // namespace orvinet
