// The image reader and writer come from Debian's libstb-dev, header-only:
// their code is compiled here, once. The tool reads GIFs with its own
// decoder (GifDecoder.h); stb's stays for the tests, which hold the two to
// the same frames.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
