// Builds the section tables that the program reads from the public size lists, at build time, with the
// program's own import and converter, so that the tables are always what the readers expect.
// Usage: ostrel-section-tables <folder of the lists> <output folder> <timber listing file>
#include <cstdio>
#include <filesystem>

#include "tools/kvsHost.h"
#include "tools/sections/kvsAiscTable.h"
#include "tools/sections/kySect_NDS.h"

namespace {

const char* const kAiscSource = "aisc-shapes-v14.1-us.csv";

// Keeps the import's messages and prints the errors only.
class QuietHost : public kyHeadlessHost {
public:
    int MessageBox(const std::string& text, const std::string&, int, int icon, int nonInteractive) override
    {
        if (icon == kyMB_ICONERROR || text.starts_with("Error"))
            std::fprintf(stderr, "ostrel-section-tables: %s\n", text.c_str());
        return nonInteractive;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: ostrel-section-tables <sources> <output folder> <timber listing>\n");
        return 2;
    }
    QuietHost host;
    kyScopedHost scoped(host);
    const std::filesystem::path sources = argv[1], out = argv[2], listing = argv[3];
    if (!ascii_binary(sources / kAiscSource, out))
        return 1;
    if (!nds_ascii_binary(sources, out / "nds.tbl", listing)) {
        std::fprintf(stderr, "ostrel-section-tables: the timber lists of %s could not be converted\n", argv[1]);
        return 1;
    }
    return 0;
}
