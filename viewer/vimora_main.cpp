// vimora: the image viewer; the one argument is the picture to show.
#include <FL/Fl_Shared_Image.H>

#include "toolkit-dos/DosPath.h"
#include "toolkit-dos/Keys.h"
#include "toolkit-dos/RunLoop.h"
#include "viewer/Viewer.h"

int main(int argc, char** argv) {
    fl_register_images();
    tkdos::install_keys();
    vimora::Viewer viewer;
    viewer.window()->show();
    if (argc == 2) viewer.open_file(tkdos::host_file_name(argv[1]));
    return tkdos::run();
}
