#pragma once

#include <QByteArray>

namespace orvinet {

// What a HEIF file's nclx colour description says of its colours, by the code points of ITU-T
// H.273: the primaries and the transfer characteristics (the matrix only matters to the decoder).
struct NclxColours
{
    int primaries = 2; // 2: unspecified
    int transfer = 2;
};

// An ICC profile (LittleCMS, RGB, D65 white, the transfer's curve on each channel) that describes
// the colours an nclx description gives, so they reach sRGB by the same conversion as an embedded
// profile's. Unspecified primaries are BT.709's and an unspecified transfer sRGB's, as a decoder
// shows them; both unspecified, or primaries or a transfer that no display curve stands for (PQ,
// HLG, logarithmic), give an empty profile: the colours are kept as decoded.
QByteArray nclxProfile(const NclxColours& colours);

} // namespace orvinet
