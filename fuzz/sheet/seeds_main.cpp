// Writes the seed formulas of the evaluator's fuzz target into the folder given.
#include <filesystem>
#include <fstream>
#include <string>

// Creates the folder if needed and writes each text to a numbered file, seed0.txt onwards,
// stopping with 1 when a stream fails. Within a text, line ends separate cells: the target draws
// the first and takes a sixth line as a cell format, hence the empty lines before some formats.
int main(int argc, char** argv) {
    if (argc < 2) return 1;
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const char* seeds[] = {
        "=2+3*4^2^0.5%7-(1-2)\n5\n=a1*2",
        "=sum(a1:c3)+prod(b1:b2;c1)\n1\n2\n3",
        "=sqrt(abs(fact(5)-pow(2,10)))\n=x=4\n=x*2",
        "=Strcat(A2,\"-,Mid(\"Hello,2,3))\nabc\n=Left(\"Hello)",
        "=\"ab+Toupper(Right(\"xyz,2))-\"b\n=Spaces(5)\n=A1+A1",
        "=1e-3+2E+5\n=1,5+1\n=foo(2,3)",
        "=sum(1+,2)\n=1+sin(2\n=(((1\n\n\n%8.2f",
        "=srand(7)+rand()\n=randmax()\n=TIME()\n\n\n%+-#012.3e%%",
    };
    int k = 0;
    for (const char* s : seeds) {
        std::ofstream out(dir / ("seed" + std::to_string(k++) + ".txt"), std::ios::binary);
        out << s;
        if (!out) return 1;
    }
    return 0;
}
