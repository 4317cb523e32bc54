// A GIF's records walked by giflib from bytes in memory.
#include "GifFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

// giflib reads through this, byte counts exactly as the records need them and nothing ahead, so
// that the position is always the next record's.
struct GifMemoryInput {
    // A short count makes giflib fail the call it is in, and m_ranOut keeps the reason for
    // Refusal. The flag is not cleared again, so later errors, other than lack of memory, are
    // reported as Incomplete too.
    static int Read(GifFileType* gif, GifByteType* buffer, int wanted)
    {
        GifFile* file = static_cast<GifFile*>(gif->UserData);
        const size_t left = file->m_size - file->m_position;
        size_t count = wanted > 0 ? static_cast<size_t>(wanted) : 0;
        if (count > left) {
            count = left;
            file->m_ranOut = true;
        }
        std::memcpy(buffer, file->m_data + file->m_position, count);
        file->m_position += count;
        return static_cast<int>(count);
    }
};

// Null data counts as an empty file, so Open turns it away on its length before the signature is
// compared.
GifFile::GifFile(const unsigned char* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

GifFile::~GifFile()
{
    if (m_gif)
        DGifCloseFile(m_gif, nullptr);
}

PictureVerdict GifFile::Refusal(int error) const
{
    // Lack of memory comes first, as it says nothing of the file. After that m_ranOut decides,
    // whatever giflib's error was: truncated if bytes ran out, damaged if not.
    if (error == D_GIF_ERR_NOT_ENOUGH_MEM)
        return PictureVerdict::OutOfMemory;
    return m_ranOut ? PictureVerdict::Incomplete : PictureVerdict::Damaged;
}

PictureVerdict GifFile::Open()
{
    // The comparison leaves m_position at 0, since DGifOpen reads these six bytes itself through
    // Read.
    if (m_size < 6 || (std::memcmp(m_data, "GIF87a", 6) != 0 && std::memcmp(m_data, "GIF89a", 6) != 0))
        return PictureVerdict::NotAPicture;
    int error = 0;
    m_gif = DGifOpen(this, GifMemoryInput::Read, &error);
    if (!m_gif)
        return Refusal(error);
    return PictureVerdict::Proven;
}

int GifFile::ScreenWidth() const
{
    return m_gif ? m_gif->SWidth : 0;
}

int GifFile::ScreenHeight() const
{
    return m_gif ? m_gif->SHeight : 0;
}

bool GifFile::Background(int* index, unsigned char rgb[3]) const
{
    if (!m_gif || !m_gif->SColorMap)
        return false;
    const ColorMapObject* map = m_gif->SColorMap;
    *index = m_gif->SBackGroundColor;
    // An index past the table is still handed back as it stands: 5 in a table of 4 gives index 5
    // and black.
    const GifColorType colour =
        m_gif->SBackGroundColor < map->ColorCount ? map->Colors[m_gif->SBackGroundColor] : GifColorType{0, 0, 0};
    rgb[0] = colour.Red, rgb[1] = colour.Green, rgb[2] = colour.Blue;
    return true;
}

PictureVerdict GifFile::ReadExtension(int* transparentIndex)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(m_gif, &code, &block) == GIF_ERROR)
        return Refusal(m_gif->Error);
    GraphicsControlBlock control;
    // A control block of another length is not one a viewer reads: it is passed over.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4 &&
        DGifExtensionToGCB(4, block + 1, &control) == GIF_OK)
        *transparentIndex = control.TransparentColor;
    // The remaining sub-blocks are read whatever the extension is, or the next record type would
    // be taken from the middle of its data. giflib sets block to null at the empty sub-block.
    while (block) {
        if (DGifGetExtensionNext(m_gif, &block) == GIF_ERROR)
            return Refusal(m_gif->Error);
    }
    return PictureVerdict::Proven;
}

PictureVerdict GifFile::NextFrame(GifFrame* frame, bool* atEnd)
{
    *atEnd = false;
    // Set anew in each call, so one frame's transparency does not carry over to the next; of
    // several control blocks before a frame, the last one read counts.
    int transparentIndex = -1;
    for (;;) {
        // Tested before giflib is asked for a record type: that read would fail and set m_ranOut,
        // making a missing trailer Incomplete.
        if (m_position == m_size) {
            *atEnd = true;
            return PictureVerdict::Proven;
        }
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(m_gif, &type) == GIF_ERROR)
            return Refusal(m_gif->Error);
        if (type == TERMINATE_RECORD_TYPE) {
            *atEnd = true;
            return PictureVerdict::Proven;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            const PictureVerdict verdict = ReadExtension(&transparentIndex);
            if (verdict != PictureVerdict::Proven)
                return verdict;
            continue;
        }
        // An image descriptor; giflib reads its colour table and the data's code size after it.
        if (DGifGetImageHeader(m_gif) == GIF_ERROR)
            return Refusal(m_gif->Error);
        const GifImageDesc& image = m_gif->Image;
        *frame = GifFrame();
        frame->left = image.Left;
        frame->top = image.Top;
        frame->width = image.Width;
        frame->height = image.Height;
        frame->interlaced = image.Interlace;
        frame->ownPalette = image.ColorMap != nullptr;
        const ColorMapObject* map = image.ColorMap ? image.ColorMap : m_gif->SColorMap;
        if (map) {
            frame->palette.entries = std::min(map->ColorCount, 256);
            for (int i = 0; i < frame->palette.entries; ++i) {
                frame->palette.rgb[i * 3] = map->Colors[i].Red;
                frame->palette.rgb[i * 3 + 1] = map->Colors[i].Green;
                frame->palette.rgb[i * 3 + 2] = map->Colors[i].Blue;
            }
        }
        frame->transparentIndex = transparentIndex;
        // The code size is the last byte giflib took, so it lies just before m_position, where the
        // first sub-block starts. The data is not passed over here: ContinueAt must be called
        // before the next NextFrame, or pixel data would be read as records.
        frame->codeSize = m_data[m_position - 1];
        frame->dataAt = m_position;
        return PictureVerdict::Proven;
    }
}
