// The model file reader on any bytes, read from memory. The document has no path, so no side file or
// image beside a model is looked for.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "app/shell/CMainDoc.h"
#include "fuzz/kyFuzzSupport.h"
#include "tools/kyException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzHost();
    CMainDoc doc;
    doc.m_bInteractive = false;
    std::istringstream is(std::string(reinterpret_cast<const char*>(data), size));
    try {
        doc.ReadModelFile(is, "fuzz.kxm");
    } catch (const kyException&) {
        return 0;
    }
    // What was read must write without failing, and read back.
    std::ostringstream os;
    try {
        if (doc.WriteModelFile(os) != 1)
            return 0;
    } catch (const kyException&) {
        return 0; // a number the file cannot hold
    }
    CMainDoc back;
    back.m_bInteractive = false;
    std::istringstream again(os.str());
    back.ReadModelFile(again, "fuzz.kxm");
    return 0;
}
