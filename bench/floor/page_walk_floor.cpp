// What opening a file and reading every page's dictionary costs through the qpdf library, as any
// tool built on it does before it can change a page: the floor of time and memory for a stamp
// that touches every page. `qpdf --show-npages` reads only the page count at the tree's root.
//
//   page_walk_floor IN
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_walk_floor IN\n");
        return 2;
    }
    try {
        QPDF pdf;
        pdf.processFile(argv[1]);
        std::printf("%zu\n", pdf.getAllPages().size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "page_walk_floor: %s\n", error.what());
        return 1;
    }
    return 0;
}
