/* The image and Ogg Vorbis decoders, which the desktop takes from the
 * system's stb library, compiled into the browser build. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>

#include <stb_vorbis.h>
