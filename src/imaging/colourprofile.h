#pragma once

#include <span>

#include <QByteArray>
#include <QByteArrayView>

namespace orvinet {

// The ICC profile a JPEG file embeds in its APP2 segments: each starts "ICC_PROFILE\0", then its
// sequence number (from 1) and the number of segments the profile is split over, then its part
// of the profile. Cameras write one segment; a profile larger than a segment holds is split.
struct EmbeddedProfile
{
    enum class State {
        None, // no segment is an ICC profile's
        Whole, // every part once, the counts agreeing: `bytes` is the profile
        Broken, // parts missing, repeated, numbered outside their count or disagreeing on it
    };
    State state = State::None;
    QByteArray bytes;
};

// The profile from the payloads (the bytes after each length field) of a file's APP2 segments, in
// file order; other APP2 segments (FlashPix, MPF) are passed over. The parts are joined in the
// order of their sequence numbers, whatever order the file holds them in. A broken set is a
// profile that cannot be read: the picture keeps its colours as stored.
EmbeddedProfile embeddedProfile(std::span<const QByteArrayView> app2Payloads);

} // namespace orvinet
