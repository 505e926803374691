#include <fstream>
int main(int argc, char** argv) { std::ofstream(argv[3]) << "// placeholder\n"; return 0; }
