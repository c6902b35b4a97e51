// The floor for any thumbnailer that must read every coefficient: each file named is decoded by
// libjpeg-turbo at scale 1/8 and its rows are thrown away. Nothing else is done, so the time it
// takes is what the entropy decoding of the files costs.
//
//   decode_floor FILE...
//
// A file that cannot be decoded is passed over (the corpus holds broken files on purpose).
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct FloorError
{
    jpeg_error_mgr mgr;
    jmp_buf escape;
};

void leave(j_common_ptr info)
{
    std::longjmp((reinterpret_cast<FloorError*>(info->err))->escape, 1);
}

void quiet(j_common_ptr, int) { }

void decode(jpeg_decompress_struct* info, std::FILE* file)
{
    jpeg_stdio_src(info, file);
    jpeg_read_header(info, TRUE);
    info->scale_num = 1;
    info->scale_denom = 8;
    jpeg_start_decompress(info);
    JSAMPARRAY row = (*info->mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, info->output_width * info->output_components, 1);
    while (info->output_scanline < info->output_height)
        jpeg_read_scanlines(info, row, 1);
    jpeg_finish_decompress(info);
}

// True when the file was decoded to its end. Nothing here lives in a register across the jump.
bool decodeFile(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    FloorError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = leave;
    error.mgr.emit_message = quiet;
    jpeg_create_decompress(&info);
    const bool decoded = setjmp(error.escape) == 0 ? (decode(&info, file), true) : false;
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return decoded;
}

} // namespace

int main(int argc, char** argv)
{
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        if (!decodeFile(argv[i]))
            ++failed;
    }
    std::fprintf(stderr, "decode_floor: %d files, %d not decoded\n", argc - 1, failed);
    return 0;
}
