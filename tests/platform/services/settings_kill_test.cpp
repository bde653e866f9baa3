/*
 * Checks that a settings write survives being killed part way through. A child writer rewrites one
 * key over and over with a large numbered value while the test polls the file. The test kills the
 * writer after a random delay, then requires a whole value at least as new as the last one seen,
 * and requires the second key to be untouched. The random seed goes into every round's trace and
 * into the summary line, so a failing run can be repeated. At the end the folder may hold no
 * set-aside corrupt copy and at most one leftover temporary.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/services/process.h"
#include "platform/services/settings_store.h"
#include "tests/platform/services/temp_folder.h"

namespace kes::services {
namespace {

namespace fs = std::filesystem;

// Must match the writer helper's filler in length and character, because whole_value_number
// rebuilds the full value from it.
const std::string kFiller(64 * 1024, 'x');

// The number of a whole "N:<filler>:N" value, or -1 for anything torn or foreign.
long whole_value_number(const std::string& value) {
    const size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0) return -1;
    const std::string number = value.substr(0, colon);
    if (number.find_first_not_of("0123456789") != std::string::npos) return -1;
    // Example: "7:" + filler + ":7" gives 7. A value cut anywhere after the first colon fails the
    // comparison and gives -1.
    return value == number + ":" + kFiller + ":" + number ? std::stol(number) : -1;
}

// Kills a writer at random moments; after every kill the file must parse and
// hold either the value before that writer ran or one the writer finished.
TEST(SettingsStoreKill, KilledWriterLeavesTheOldOrTheNewValue) {
    testing::TempFolder temp;
    const std::string file = temp / "settings.ini";
    SettingsStore store = SettingsStore::at_path(file);
    ASSERT_TRUE(store.write("GongZi", "Other", "kept"));
    // The starting value is numbered 0, so previous = 0 names a whole value before the first
    // round.
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "0:" + kFiller + ":0"));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_ms(0, 15);
    const int rounds = 100;
    const long per_round = 1000000;
    long previous = 0;
    long writes_finished = 0;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        // Each round's writer counts up from round × 1,000,000, so values from different rounds
        // cannot be confused. For example, round 3 writes 3000000, 3000001 and so on.
        const long first = round * per_round;
        auto writer =
            ChildProcess::start({KES_SETTINGS_WRITER, file, "GongZi", "ShouRu", "0", "same", std::to_string(first)});
        ASSERT_TRUE(writer);
        // Kill only once the writer is busy writing, so every kill can land inside a write.
        long seen = previous;
        // Polls at 5 ms intervals, up to 2000 times (about 10 s), until this writer's first value
        // shows.
        for (int wait = 0; seen < first && wait < 2000; ++wait) {
            seen = whole_value_number(SettingsStore::at_path(file).read("GongZi", "ShouRu", ""));
            // While waiting, only the previous round's value or this writer's may appear; a torn
            // read gives -1 and fails.
            ASSERT_TRUE(seen == previous || seen >= first) << "value " << seen << " while writing";
            if (seen < first) sleep_ms(5);
        }
        ASSERT_GE(seen, first) << "the writer never got to write";
        sleep_ms(delay_ms(random));
        writer->kill_now();
        const ProcessOutput end = writer->wait();
        // 9 is SIGKILL. The writer runs with count 0, so it only stops by itself on a failed
        // write.
        ASSERT_EQ(end.signal, 9) << "the writer must die by the kill, not end by itself";

        const SettingsStore reader = SettingsStore::at_path(file);
        const long now = whole_value_number(reader.read("GongZi", "ShouRu", "missing"));
        ASSERT_GE(now, seen) << "the file must hold a whole value at least as new as the last one seen";
        ASSERT_EQ(reader.read("GongZi", "Other", "lost"), "kept");
        // Counts this round's finished writes. For example, first = 2000000 and now = 2000041 adds
        // 42.
        writes_finished += now - first + 1;
        // The next round's wait then accepts this value as the old one.
        previous = now;
    }
    size_t corrupt = 0, temporaries = 0;
    for (const auto& entry : fs::directory_iterator(temp.path())) {
        const std::string name = entry.path().filename().string();
        corrupt += name.find(".corrupt-") != std::string::npos ? 1 : 0;
        temporaries += name.find(".tmp-") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(corrupt, 0u) << "no kill may leave a file that does not parse";
    // The last kill may leave one temporary with no later write to clear it.
    EXPECT_LE(temporaries, 1u) << "a later write clears what a killed one left";
    std::printf("%d kills, %d files checked, %ld whole writes found (seed %u)\n", rounds, rounds, writes_finished,
                seed);
}

}  // namespace
}  // namespace kes::services
