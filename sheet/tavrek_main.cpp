#include "sheet/Tavrek.h"

int main(int argc, char** argv) { return tavrek_main(argc, argv); }
