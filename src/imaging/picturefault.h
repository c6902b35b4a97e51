#pragma once

namespace orvinet {

// Why a picture could not be rendered, or, for one that was, the damage it was drawn through.
// Found where it is known (the file's opening and reading, its size, libjpeg's and libheif's
// errors and warnings) and carried out with the rendering, so the user is told what is wrong with the file
// rather than only that something is.
enum class PictureFault {
    None,
    Missing, // nothing at the path: deleted or renamed since the folder was listed
    Unreadable, // there, but it cannot be opened or read (permissions, a folder, a read error)
    Empty, // zero bytes
    NotJpeg, // it does not begin as a JPEG file does: a text or another kind of picture
    HeaderCutShort, // it ends before its header does
    DamagedHeader, // it begins as a JPEG file, but its header is invalid
    DamagedData, // the header is sound, but the image data cannot be decoded
    TooLarge, // more pixels than are drawn
    NoMemory, // no memory to decode or draw it
    NoBox, // the thumbnail size is no number, so nothing can be fitted
    // A file named as a HEIF picture:
    NotHeif, // it does not begin as a HEIF file does
    DamagedContainer, // it begins as one, but its boxes are invalid or do not fit together
    HeifCutShort, // its boxes run past the end of the file
    OverLimits, // its boxes ask for more than the reader allows a file (libheif's limits)
    UnsupportedCoding, // its images are coded in a way the decoder does not know
    // Drawn all the same: the data ends early, and libjpeg fills the rows it lacks with grey.
    CutShort,
};

} // namespace orvinet
