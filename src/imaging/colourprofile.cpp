/*
 * Joins the ICC parts found among a file's APP2 payloads into one profile. The first pass files
 * each part in a slot by its sequence number, the second checks that no slot is empty and adds up
 * the size, the third copies the bytes.
 */
#include "imaging/colourprofile.h"

#include <cstring>
#include <vector>

namespace orvinet {

namespace {

constexpr char kSignature[] = "ICC_PROFILE"; // with its terminating zero: 12 bytes
constexpr qsizetype kSignatureSize = sizeof kSignature;
constexpr qsizetype kHeaderSize = kSignatureSize + 2; // the sequence number and the count

bool isProfilePart(QByteArrayView payload)
{
    // The size is tested first, as memcmp would read past a shorter payload.
    return payload.size() >= kSignatureSize && std::memcmp(payload.data(), kSignature, kSignatureSize) == 0;
}

} // namespace

EmbeddedProfile embeddedProfile(std::span<const QByteArrayView> app2Payloads)
{
    EmbeddedProfile profile;
    std::vector<QByteArrayView> parts; // by sequence number - 1
    int count = 0;
    for (const QByteArrayView payload : app2Payloads) {
        if (!isProfilePart(payload))
            continue;
        // Broken from the first ICC part on, so that each early return below reports it; only the
        // last step makes it Whole.
        profile.state = EmbeddedProfile::State::Broken;
        if (payload.size() < kHeaderSize)
            return profile;
        // Unsigned, or numbers above 127 could turn negative.
        const int sequence = std::uint8_t(payload[kSignatureSize]);
        const int declared = std::uint8_t(payload[kSignatureSize + 1]);
        if (declared == 0 || (count != 0 && declared != count))
            return profile;
        if (count == 0) {
            count = declared;
            parts.assign(std::size_t(count), QByteArrayView());
        }
        // A slot whose view has data is taken, which makes this part a repeat.
        if (sequence < 1 || sequence > count || parts[std::size_t(sequence - 1)].data())
            return profile;
        // A part of no bytes still counts as there: its view points into the payload.
        parts[std::size_t(sequence - 1)] = payload.sliced(kHeaderSize);
    }
    if (profile.state == EmbeddedProfile::State::None)
        return profile;
    qsizetype size = 0;
    for (const QByteArrayView part : parts) {
        if (!part.data())
            return profile;
        size += part.size();
    }
    profile.bytes.reserve(size);
    for (const QByteArrayView part : parts)
        profile.bytes.append(part);
    profile.state = EmbeddedProfile::State::Whole;
    return profile;
}

} // namespace orvinet
