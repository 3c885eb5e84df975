// The ambience played through LMDSOUND.so reaches the output of OpenAL's wave-file writer. A
// program of its own: OpenAL reads its configuration once per process, so a device opened earlier
// in the same process (on the null output) would keep its driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "lmdsound_library.h"
#include "platform/file.h"
#include "tests/common/sound_span.h"
#include "tests/common/wait_until.h"
#include "tests/platform/temp_root.h"

namespace soundtest {
namespace {

using test_support::SoundSpan;
using test_support::sound_span;

const std::string kDataDir = LUMARIND_DATA_DIR;

class Playback : public TempRootTest {};

// OpenAL's wave writer stands in for a sound card: what the library plays reaches the output.
TEST_F(Playback, TheAmbienceReachesTheWaveOutput) {
    const std::string out = (root_ / "out.wav").string();
    const std::string conf = (root_ / "alsoft.conf").string();
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << out << "\n";
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    {
        SoundLibrary sound(kDataDir);
        ASSERT_EQ(sound(0, 0, 1), 1);
        EXPECT_EQ(sound(7, 9000, 8), 1);
        EXPECT_EQ(sound(3, 9000), 1);
        // Played until the writer's file holds a good part of a second of it.
        const auto sounding = [&] {
            const auto bytes = plat::read_file_bytes(out);
            return bytes && sound_span(*bytes).non_zero >= 64 * 1024;
        };
        EXPECT_TRUE(test_support::wait_until(sounding, test_support::kEventLimit,
                                             std::chrono::milliseconds(10)));
        EXPECT_EQ(sound(1), 1);
    }
    const auto written = plat::read_file_bytes(out);
    ASSERT_TRUE(written && written->size() > 44 * 2);
    // The wave writer's samples are 16 bits or float; either way sound makes non-zero bytes.
    const SoundSpan span = sound_span(*written);
    EXPECT_GE(span.non_zero, 64u * 1024);
    EXPECT_GT(span.non_zero, span.played / 4);
}

}  // namespace
}  // namespace soundtest
