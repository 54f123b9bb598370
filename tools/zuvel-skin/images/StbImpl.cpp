// The image reader and writer come from Debian's libstb-dev, header-only:
// their code is compiled here, once. The tool reads GIFs with its own
// decoder (GifDecoder.h); stb's stays for the tests, which hold the two to
// the same frames.
#include "StbImpl.h"

#include <cstdlib>

#define STBI_MALLOC(n) zskin::StbMalloc(n)
#define STBI_REALLOC(p, n) zskin::StbRealloc(p, n)
#define STBI_FREE(p) zskin::StbFree(p)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace zskin
{

namespace
{
// stb's hooks carry no context; the tool reads one picture at a time a thread.
thread_local bool bStbFailed = false;
} // namespace

void* StbMalloc(std::size_t n)
{
    void* p = std::malloc(n);
    bStbFailed = bStbFailed || (!p && n);
    return p;
}

void* StbRealloc(void* p, std::size_t n)
{
    void* q = std::realloc(p, n);
    bStbFailed = bStbFailed || (!q && n);
    return q;
}

void StbFree(void* p)
{
    std::free(p);
}

bool StbRanOutOfMemory()
{
    const bool b = bStbFailed;
    bStbFailed = false;
    return b;
}

} // namespace zskin
