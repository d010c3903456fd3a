// The list-text readers (typed points, node lists, number lists with repeat counts, name lists, field
// splitting) on any text, from memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kvsListText.h"
#include "tools/kyException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    double x = 0, y = 0, z = 0;
    read_xyz_from_string(x, y, z, text, kyPoint(1, 2, 3));
    std::vector<int> nodes;
    read_nodes_from_string(nodes, text);
    std::vector<double> values;
    try {
        ParseList(values, text);
    } catch (const kyException&) {
    }
    std::vector<std::string> counts, items, fields;
    ParseList(counts, items, text);
    ParseList(fields, text);
    split(fields, text);
    split(fields, text, ';', true);
    split(fields, text, " \t,");
    std::string field;
    safe_strncpy(field, text, 127);
    return 0;
}
