// Which of libjpeg's messages refuse a picture, and where in the file they count.
#include "JpegWarnings.h"

#include <jerror.h>

void FollowTrace(int messageCode, JpegReadState* state)
{
    switch (messageCode) {
    case JTRC_SOS_PARAMS:  // the scan header's last trace: its coded data comes next
        state->inScanData = true;
        break;
    case JTRC_RST:              // a restart marker inside the scan
    case JTRC_UNKNOWN_IDS:      // the frame's colours guessed once the first scan header is read
    case JTRC_RECOVERY_ACTION:  // a restart marker lost, already refused
        break;
    default:  // any other marker read
        state->inScanData = false;
        break;
    }
}

JpegVerdict VerdictOnWarning(const jpeg_decompress_struct& cinfo, const JpegReadState& state)
{
    switch (cinfo.err->msg_code) {
    case JWRN_JPEG_EOF:
        return cinfo.input_scan_number == 0 ? JpegVerdict::NoPictureData : JpegVerdict::Decoded;
    case JWRN_HIT_MARKER:
        return state.dataEnded ? JpegVerdict::Incomplete : JpegVerdict::Damaged;
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
        return JpegVerdict::Damaged;
    case JWRN_EXTRANEOUS_DATA:
        return state.inScanData ? JpegVerdict::Damaged : JpegVerdict::Decoded;
    default:
        return JpegVerdict::Decoded;
    }
}

// libjpeg records, for a progressive picture, the precision each coefficient of each component has
// reached: -1 before any scan held it, 0 once it is whole.
bool EveryCoefficientWhole(const jpeg_decompress_struct& cinfo)
{
    for (int component = 0; component < cinfo.num_components; ++component)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (cinfo.coef_bits[component][k] != 0)
                return false;
    return true;
}

JpegVerdict VerdictAtEnd(const jpeg_decompress_struct& cinfo, const JpegReadState& state)
{
    if (!state.dataEnded || !jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo)))
        return JpegVerdict::Decoded;
    if (cinfo.progressive_mode && EveryCoefficientWhole(cinfo))
        return JpegVerdict::Decoded;
    return JpegVerdict::Incomplete;
}

JpegVerdict VerdictOnError(int messageCode)
{
    switch (messageCode) {
    case JERR_NO_SOI:
    case JERR_INPUT_EMPTY:
        return JpegVerdict::NotJpeg;
    case JERR_NO_IMAGE:
        return JpegVerdict::NoPictureData;
    case JERR_SOF_UNSUPPORTED:
    case JERR_BAD_PRECISION:
    case JERR_ARITH_NOTIMPL:
    case JERR_CCIR601_NOTIMPL:
    case JERR_COMPONENT_COUNT:
    case JERR_NOTIMPL:
        return JpegVerdict::NotCarriable;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
    case JERR_NO_BACKING_STORE:  // what the decoder would need passes the memory bound
        return JpegVerdict::TooLarge;
    case JERR_OUT_OF_MEMORY:
        return JpegVerdict::OutOfMemory;
    default:
        return JpegVerdict::Damaged;
    }
}

bool ScanDataFollows(const unsigned char* next, size_t count)
{
    if (count == 0)
        return false;
    if (next[0] != 0xFF)
        return true;
    size_t at = 1;
    while (at < count && next[at] == 0xFF)  // fill bytes before a marker
        ++at;
    // After 0xFF comes a stuffed zero, which is data, or a marker's code.
    return at < count && next[at] == 0x00;
}
