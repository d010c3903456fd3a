/*
 * Compresses a 32-bit picture to JPEG in memory through libjpeg. A libjpeg error fills in its
 * message and jumps back into the encoder, which releases what it holds and returns false with
 * that text.
 */
#include "shared/gl/kyglImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg ends the process on an error unless its handler jumps back out.
struct JpegError {
    // Has to stay the first member: the handler casts libjpeg's pointer to mgr back to the whole
    // struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info)
{
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->text);
    std::longjmp(err->jump, 1);
}

} // namespace

bool kyEncodeJpeg(const kyImage& image, int quality, std::vector<unsigned char>& jpeg, std::string& error)
{
    // Cleared first, so a refused picture leaves no old bytes with the caller.
    jpeg.clear();
    if (image.IsNull() || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        error = "The picture is empty.";
        return false;
    }
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Set before the first call that can report an error, since the handler needs a place to jump
    // to.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        error = err.text;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 4;
    // Matches the picture's blue, green, red, unused layout, so rows go in without conversion.
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    // Follows jpeg_set_defaults, which would otherwise reset the quality.
    jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.Pixel(0, static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    jpeg.assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}
