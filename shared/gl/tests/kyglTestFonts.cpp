// The drawing tests find their faces through a fontconfig file of their own, which sees DejaVu alone: a name
// that the machine's own configuration would resolve to whatever is installed (Arial to Nimbus Sans, say)
// gives other glyphs and metrics on every machine.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct PrivateFonts : testing::Environment {
    void SetUp() override { setenv("FONTCONFIG_FILE", OSTREL_SOURCE_DIR "/shared/gl/tests/fonts.conf", 1); }
};

[[maybe_unused]] testing::Environment* const fonts = testing::AddGlobalTestEnvironment(new PrivateFonts);

} // namespace
