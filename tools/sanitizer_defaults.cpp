// Linked into every program of the sanitizer build: leaks inside Debian's system libraries (font
// caches, display connections, toolkit statics) live until the process ends and are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libX11.so\n"
           "leak:libXft.so\n"
           "leak:libXrender.so\n"
           "leak:libxcb.so\n"
           "leak:libfltk.so\n"
           "leak:libfltk_images.so\n"
           "leak:libSDL2\n"
           "leak:libdbus-1.so\n"
           "leak:libfreetype.so\n"
           // The toolkit's PNG reader, linked statically, loses a few bytes on every damaged file it reads.
           "leak:Fl_PNG_Image::load_png_\n";
}
