/*
 * Exercises SettingsStore through its public calls. It covers byte-exact round trips of awkward
 * text, defaults for a missing file, section or key, private modes, writing through symlinks,
 * setting damaged or oversized files aside, refusing bad names, texts and oversized writes, and
 * reporting unwritable places. Most tests use a fixture that gives each test a fresh temporary
 * folder, with the file under a "Ravelo" subfolder that no one creates in advance. A second store
 * opened on the same path stands in for the program's next start. Cross-process behaviour (locks,
 * umask, kills) runs the settings writer helper through KES_SETTINGS_WRITER as a separate process.
 */
#include "platform/services/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/process.h"
#include "tests/platform/services/temp_folder.h"

namespace kes::services {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Lists the set-aside copies in a folder. rfind at position 0 is a starts-with test on the
// "settings.ini.corrupt-" prefix.
std::vector<std::string> corrupt_copies(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.ini.corrupt-", 0) == 0) names.push_back(name);
    }
    return names;
}

// Members initialise in declaration order: temp, then file (built from temp), then store. Neither
// the file nor its folder exists until a test writes.
class SettingsStoreTest : public ::testing::Test {
protected:
    TempFolder temp;
    std::string file = temp / "Ravelo/settings.ini";
    SettingsStore store = SettingsStore::at_path(file);
};

TEST_F(SettingsStoreTest, EveryTextComesBackUnchanged) {
    // Covers blanks at either end, INI punctuation, backslashes, a lone CR, line breaks, the empty
    // text and non-ASCII. Each must come back byte for byte, so the store has to escape anything
    // the file syntax would trim or read as structure.
    const std::vector<std::string> texts = {
        " 12 ",
        "  leading blanks",
        "trailing blanks  ",
        " ",
        "",
        "\t",
        "tab\tinside",
        "trailing tab\t",
        "a=b",
        "=",
        "#hash",
        ";semi;colon",
        "[GongZi]",
        "]",
        "back\\slash",
        "\\",
        "\\s\\n",
        "ends in backslash\\",
        "cr\ronly",
        "line1\nline2",
        "\r\n",
        "\n",
        "中文工资",
        " 设定工资\t5600 ",
        "# [x] = ; \\ ",
        "1.5",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(store.write("GongZi", "Key" + std::to_string(i), texts[i])) << i;
    }
    // A second store object reads the file afresh, as the next start of the program would.
    const SettingsStore again = SettingsStore::at_path(file);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(again.read("GongZi", "Key" + std::to_string(i), "missing"), texts[i]) << "text #" << i;
    }
}

TEST_F(SettingsStoreTest, ReplacingAValueKeepsTheOthers) {
    ASSERT_TRUE(store.write("ZhenCe", "GongJijing", "9800"));
    ASSERT_TRUE(store.write("XiShus", "ComShenyu", "0.9"));
    ASSERT_TRUE(store.write("ZhenCe", "GongJijing", "10000"));
    EXPECT_EQ(store.read("ZhenCe", "GongJijing", ""), "10000");
    EXPECT_EQ(store.read("XiShus", "ComShenyu", ""), "0.9");
    // entries() lists values in file order; the replaced value stays in its first section's place.
    const std::vector<SettingEntry> all = store.entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].section + "/" + all[0].key + "=" + all[0].text, "ZhenCe/GongJijing=10000");
    EXPECT_EQ(all[1].section + "/" + all[1].key + "=" + all[1].text, "XiShus/ComShenyu=0.9");
}

TEST_F(SettingsStoreTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(store.read("GongZi", "ShouRu", "5600"), "5600") << "no file yet";
    // Reads may not create the file.
    EXPECT_FALSE(fs::exists(file)) << "reading must not create the file";
    ASSERT_TRUE(store.write("GongZi", "NianDu", "0"));
    EXPECT_EQ(store.read("GongZi", "ShouRu", "5600"), "5600") << "missing key";
    EXPECT_EQ(store.read("ZhenCe", "ShuiShou", "2000"), "2000") << "missing section";
    // Sections are compared with their case.
    EXPECT_EQ(store.read("gongzi", "NianDu", "d"), "d") << "sections are compared with their case";
    EXPECT_FALSE(store.contains("GongZi", "ShouRu"));
    ASSERT_TRUE(store.write("GongZi", "ShouRu", ""));
    EXPECT_TRUE(store.contains("GongZi", "ShouRu"));
    // An empty stored text is distinct from a missing key.
    EXPECT_EQ(store.read("GongZi", "ShouRu", "5600"), "") << "a stored empty text is not missing";
}

TEST_F(SettingsStoreTest, FolderAndFileAreTheUsersAlone) {
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "5600"));
    // The folder must be 0700 and the file 0600.
    EXPECT_EQ(fs::status(temp / "Ravelo").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A file someone widened by hand is narrowed again by the next write.
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // A write narrows a mode that was widened by hand.
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "6000"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Under a umask that takes the owner's own bits away the store must still be
// private and writable next time: a folder made 0500 refuses every later file.
TEST_F(SettingsStoreTest, OddUmaskStillGivesAPrivateWritableStore) {
    for (int run = 0; run < 2; ++run) {
        // The shell sets umask 0277 and then execs the writer with the remaining arguments,
        // because "$0" is the writer path. In distinct mode with count 1, run 0 writes key "Run01"
        // and run 1 writes "Run11", into the folder and lock left by run 0.
        const ProcessOutput end = run_process({"/bin/sh", "-c", "umask 0277 && exec \"$0\" \"$@\"", KES_SETTINGS_WRITER,
                                               file, "GongZi", "Run" + std::to_string(run), "1", "distinct"});
        ASSERT_EQ(end.exit_status, 0) << end.err;
    }
    EXPECT_EQ(store.read("GongZi", "Run11", ""), "1");
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(temp / "Ravelo").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, rw);
    // The lock file sits beside the settings file with a ".lock" suffix and must stay openable
    // under the same umask.
    EXPECT_EQ(fs::status(file + ".lock").permissions() & fs::perms::all, rw) << "the next writer must open it";
}

// A user who keeps the file elsewhere and links it in keeps the link and sees the new values there.
TEST_F(SettingsStoreTest, LinkedFileIsWrittenThroughAndStaysALink) {
    fs::create_directories(temp / "Ravelo");
    fs::create_directories(temp / "dotfiles");
    const std::string target = temp / "dotfiles/settings.ini";
    // Covers both a relative link, resolved from the Ravelo folder, and an absolute one.
    for (const std::string& link_text : {std::string("../dotfiles/settings.ini"), target}) {
        SCOPED_TRACE(link_text);
        write_file(target, "[GongZi]\nNianDu=3\n");
        fs::remove(file);
        fs::create_symlink(link_text, file);
        ASSERT_TRUE(store.write("GongZi", "ShouRu", "6000"));
        EXPECT_TRUE(fs::is_symlink(file));
        const SettingsStore direct = SettingsStore::at_path(target);
        EXPECT_EQ(direct.read("GongZi", "ShouRu", ""), "6000");
        // The key that was already in the target survives the write.
        EXPECT_EQ(direct.read("GongZi", "NianDu", ""), "3");
    }
    // The file the user keeps elsewhere keeps the mode the user gave it.
    fs::permissions(target,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "6500"));
    // Unlike the store's own file, a linked target keeps the mode the user gave it.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // A link to a file not there yet makes it, as the store's own file is made.
    fs::remove(target);
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "7000"));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A link whose target is no settings file of the program (a dotfile or a desktop entry linked by
// mistake, an empty file, notes) is never moved nor written through: the program runs on its
// defaults and says why a save fails.
TEST_F(SettingsStoreTest, LinkToAFileThatIsNoSettingsFileIsLeftAlone) {
    fs::create_directories(temp / "Ravelo");
    struct Case {
        const char* what;
        std::string contents;
    };
    const std::vector<Case> cases = {
        {"shell profile", "export PATH=$HOME/bin:$PATH\nalias ll='ls -l'\n"},
        {"key file with a stray line", "[GongZi]\nShouRu=7000\nstray\n"},
        {"over the size limit", "[GongZi]\nShouRu=7000\n#" + std::string(1100 * 1024, 'x') + "\n"},
        {"desktop entry", "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %F\n"},
        {"empty file", ""},
        {"notes of comments only", "# things to do\n# call the bank\n"},
    };
    const std::string target = temp / "profile";
    // This store is given its group names; the fixture's store is not.
    SettingsStore own = SettingsStore::at_path(file, {"GongZi", "ZhenCe", "XiShus"});
    const fs::perms shared =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(target, c.contents);
        fs::permissions(target, shared);
        fs::remove(file);
        fs::create_symlink(target, file);
        // repair() reports the target as foreign instead of setting it aside.
        EXPECT_EQ(own.repair().kind, StoreTrouble::Kind::NotASettingsFile);
        EXPECT_FALSE(own.write("GongZi", "ShouRu", "6000"));
        EXPECT_EQ(read_file(target), c.contents);
        // The contents and the mode of the target stay as they were.
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, shared);
        // The desktop entry case is skipped for the fixture's store, because that file has a group
        // and would be taken.
        if (c.contents.find("[Desktop Entry]") != std::string::npos) continue;
        // A store not told its groups takes any key file with a group; these have none.
        EXPECT_EQ(store.repair().kind, StoreTrouble::Kind::NotASettingsFile);
        EXPECT_EQ(store.read("GongZi", "ShouRu", "5600"), "5600");
        const Status status = store.write("GongZi", "ShouRu", "6000");
        EXPECT_FALSE(status);
        // The failure message names the link target so the user can find it.
        EXPECT_NE(status.message().find(target), std::string::npos) << status.message();
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(read_file(target), c.contents);
        // Nothing is set aside, either beside the target or in the store's folder.
        EXPECT_TRUE(corrupt_copies(temp.path()).empty());
        EXPECT_TRUE(corrupt_copies(temp / "Ravelo").empty());
    }
}

// A damaged file keeps every group and key that still reads; the original is kept aside as it was.
TEST_F(SettingsStoreTest, DamagedFileKeepsWhatStillReadsAndIsSetAside) {
    struct Case {
        const char* what;
        std::string contents;
        const char* shou_ru;  // what reads back, "-" for the default
        const char* nian_du;
    };
    // The cases with embedded NULs give an explicit length so the string is not cut at the NUL. In
    // every case where ShouRu survives, NianDu survives too.
    const std::vector<Case> cases = {
        {"line without =", "[GongZi]\nShouRu=5600\nthis line is garbage\nNianDu=2\n", "5600", "2"},
        {"key before any section", "ShouRu=5600\n[GongZi]\nNianDu=2\n", "-", "2"},
        {"unclosed section", "[GongZi\nShouRu=5600\n[GongZi]\nNianDu=2\n", "-", "2"},
        {"byte-order mark", "\xEF\xBB\xBF[GongZi]\nShouRu=5600\nNianDu=2\n", "5600", "2"},
        {"binary junk",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\n",
                     11),
         "-", "-"},
        {"a zero byte in a value",
         std::string("[GongZi]\nShouRu=56\0"
                     "00\\\r\nNianDu=1\n",
                     33),
         "-", "1"},
        {"a value that is not UTF-8",
         "[GongZi]\nShouRu=\xff\xfe"
         "7777\nNianDu=2\n",
         "-", "2"},
        {"a group name that is not UTF-8", "[Gong\xffZi]\nShouRu=7777\n[GongZi]\nNianDu=2\n", "-", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder / "settings.ini";
        write_file(path, c.contents);
        const SettingsStore s = SettingsStore::at_path(path);
        // Before it is set aside, every reader sees what the program will keep.
        EXPECT_EQ(s.read("GongZi", "NianDu", "-"), c.nian_du);
        EXPECT_EQ(s.contains("GongZi", "NianDu"), std::string(c.nian_du) != "-");
        EXPECT_EQ(s.contains("GongZi", "ShouRu"), std::string(c.shou_ru) != "-");
        // repair() sets the file aside. kept_values tracks whether NianDu survived.
        const StoreTrouble trouble = s.repair();
        EXPECT_EQ(trouble.kind, StoreTrouble::Kind::SetAside);
        EXPECT_EQ(trouble.kept_values, std::string(c.nian_du) != "-");
        EXPECT_EQ(s.read("GongZi", "ShouRu", "-"), c.shou_ru);
        EXPECT_EQ(s.read("GongZi", "NianDu", "-"), c.nian_du);
        const std::vector<std::string> aside = corrupt_copies(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        // The trouble names the set-aside copy, not the live file.
        EXPECT_EQ(trouble.path, folder / aside[0]);
        EXPECT_EQ(read_file(folder / aside[0]), c.contents) << "the bad file is kept as it was";
        // check() passes on the file that takes the original's place.
        EXPECT_TRUE(s.check()) << "what takes its place reads whole";

        SettingsStore writer = SettingsStore::at_path(path);
        ASSERT_TRUE(writer.write("GongZi", "YongCan", "1"));
        EXPECT_EQ(writer.read("GongZi", "YongCan", ""), "1");
        EXPECT_EQ(writer.read("GongZi", "NianDu", "-"), c.nian_du);
        // A later write over the repaired file adds no second copy.
        EXPECT_EQ(corrupt_copies(folder.path()).size(), 1u);
    }
}

// A file far over any size the program writes is set aside unread, and nothing is said to be kept.
TEST_F(SettingsStoreTest, HugeFileIsSetAsideUnread) {
    fs::create_directories(temp / "Ravelo");
    // The file is over 2 MiB, well past the 1024 KB limit checked below.
    const std::string huge = "[GongZi]\nShouRu=7000\n#" + std::string(2 * 1024 * 1024, 'x') + "\n";
    write_file(file, huge);
    // Read gives the default because the file is not read at all.
    EXPECT_EQ(store.read("GongZi", "ShouRu", "5600"), "5600");
    const StoreTrouble trouble = store.repair();
    EXPECT_EQ(trouble.kind, StoreTrouble::Kind::SetAside);
    EXPECT_FALSE(trouble.kept_values);
    // repair() moves the file away and leaves no file at the path.
    EXPECT_FALSE(fs::exists(file));
    const std::vector<std::string> aside = corrupt_copies(temp / "Ravelo");
    ASSERT_EQ(aside.size(), 1u);
    // The copy is whole, byte for byte the same size.
    EXPECT_EQ(fs::file_size(temp / ("Ravelo/" + aside[0])), huge.size());
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "6000"));
    EXPECT_EQ(store.read("GongZi", "ShouRu", ""), "6000");
}

// A name so long that the dated name beside it is refused, while the write's temporary fits.
TEST_F(SettingsStoreTest, UnparsableFileThatCannotBeMovedAsideIsNotOverwritten) {
    const std::string path = temp / std::string(240, 's');
    const std::string garbage = "[GongZi]\nShouRu=5600\nthis line is garbage\n";
    write_file(path, garbage);
    SettingsStore s = SettingsStore::at_path(path);
    const Status status = s.write("GongZi", "NianDu", "1");
    EXPECT_FALSE(status);
    // The failure message mentions that the file could not be set aside.
    EXPECT_NE(status.message().find("aside"), std::string::npos) << status.message();
    EXPECT_EQ(read_file(path), garbage);
    // Nothing was written, so the default still shows.
    EXPECT_EQ(s.read("GongZi", "NianDu", "default"), "default");
}

// Another program holds the lock while the file is damaged: the start waits for it once, runs on
// what could be read and says the file stayed; no read waits at all.
TEST_F(SettingsStoreTest, DamagedFileBehindAHeldLockIsReadInPlace) {
    fs::create_directories(temp / "Ravelo");
    // The byte-order mark makes the file damaged, as in the earlier cases.
    const std::string damaged = "\xEF\xBB\xBF[GongZi]\nShouRu=7777\n";
    write_file(file, damaged);
    // Opening the lock file and taking a non-blocking exclusive flock plays another program that
    // holds the lock.
    const int held = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const auto start = std::chrono::steady_clock::now();
    // read_all() waits once for the lock, then reads the file in place.
    const SettingsSnapshot saved = store.read_all();
    const auto after_start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(store.read("GongZi", "ShouRu", "5600"), "7777");
    const auto after_reads = std::chrono::steady_clock::now();
    close(held);
    // The lock is held, so the result is Damaged rather than SetAside, and the file and folder
    // stay untouched.
    EXPECT_EQ(saved.trouble.kind, StoreTrouble::Kind::Damaged);
    EXPECT_TRUE(saved.trouble.kept_values);
    EXPECT_EQ(saved.trouble.path, file);
    EXPECT_EQ(saved.read("GongZi", "ShouRu", "5600"), "7777");
    // Bounds the single wait for the lock.
    EXPECT_LT(after_start - start, std::chrono::seconds(8)) << "one wait for the lock";
    // Thirty reads together must stay under a second.
    EXPECT_LT(after_reads - after_start, std::chrono::seconds(1)) << "reads never wait";
    EXPECT_EQ(read_file(file), damaged);
    EXPECT_TRUE(corrupt_copies(temp / "Ravelo").empty());
    // With the lock free again the next start sets it aside.
    EXPECT_EQ(store.read_all().trouble.kind, StoreTrouble::Kind::SetAside);
    EXPECT_EQ(store.read("GongZi", "ShouRu", "5600"), "7777");
}

// What write() puts in the file, the next start reads: a change that would make the file one
// the store sets aside unread is refused, and the figures saved before stay.
TEST_F(SettingsStoreTest, AWriteTheNextStartCouldNotReadIsRefused) {
    ASSERT_TRUE(store.write("ZhenCe", "ShuiShou", "3500"));
    const std::string before = read_file(file);
    struct Case {
        const char* what;
        std::vector<SettingEntry> changes;
    };
    // The limit is 1024 KB, which is 1,048,576 bytes. The cases are 1,200,000 bytes in one value,
    // 1,228,800 bytes across two values, and 716,800 newlines that fit raw but pass the limit once
    // escaped.
    const std::vector<Case> cases = {
        {"a field of 1,200,000 digits", {{"GongZi", "ShouRu", std::string(1200000, '7')}}},
        {"two pastes of 600 KB",
         {{"GongZi", "ShouRu", std::string(600 * 1024, '1')}, {"GongZi", "NianDu", std::string(600 * 1024, '2')}}},
        {"a text whose escapes pass the limit", {{"GongZi", "ShouRu", std::string(700 * 1024, '\n')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status status = store.write(c.changes);
        EXPECT_FALSE(status);
        // The refusal message states the limit.
        EXPECT_NE(status.message().find("1024 KB"), std::string::npos) << status.message();
        EXPECT_EQ(read_file(file), before);
        const SettingsSnapshot next = store.read_all();
        // After each refusal the file still reads cleanly with the earlier value.
        EXPECT_EQ(next.trouble.kind, StoreTrouble::Kind::None);
        EXPECT_EQ(next.read("ZhenCe", "ShuiShou", ""), "3500");
    }
    // Just under the limit is kept and reads back whole.
    const std::string large(1000 * 1024, '8');
    ASSERT_TRUE(store.write("GongZi", "ShouRu", large));
    const SettingsSnapshot next = store.read_all();
    EXPECT_EQ(next.trouble.kind, StoreTrouble::Kind::None);
    EXPECT_EQ(next.read("GongZi", "ShouRu", ""), large);
}

TEST_F(SettingsStoreTest, AWriteKeepsHandWrittenValuesAsTheyRead) {
    struct Case {
        const char* contents;
        const char* key;
        const char* text;
    };
    // A CR at the end of a line stays in the value. In "\r\r\n" the CRLF ends the line and one CR
    // remains. Trailing blanks are kept, and "\s" and "\t" read as a space and a tab.
    const Case cases[] = {
        {"[XiShus]\nComShenyu=0.9\r", "ComShenyu", "0.9\r"},
        {"[XiShus]\nComShenyu=0.9\r\r\nComY=12\n", "ComShenyu", "0.9\r"},
        {"[XiShus]\nComY=1\r2  \n", "ComY", "1\r2  "},
        {"[XiShus]\nComY=a\\sb\\t\n", "ComY", "a b\t"},
    };
    fs::create_directories(temp / "Ravelo");
    for (const Case& c : cases) {
        write_file(file, c.contents);
        ASSERT_EQ(store.read("XiShus", c.key, "missing"), c.text) << c.contents;
        ASSERT_TRUE(store.write("GongZi", "ShouRu", "5600"));
        // Rewriting the file must re-escape these values so they read the same as before.
        EXPECT_EQ(store.read("XiShus", c.key, "missing"), c.text) << c.contents;
        EXPECT_EQ(store.read("GongZi", "ShouRu", ""), "5600");
    }
}

TEST_F(SettingsStoreTest, WritingOverAnUnparsableFileKeepsItAside) {
    fs::create_directories(temp / "Ravelo");
    // A line with no section and no '=' makes the file unparsable, so the write sets it aside
    // first.
    write_file(file, "garbage\n");
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "7000"));
    EXPECT_EQ(store.read("GongZi", "ShouRu", ""), "7000");
    ASSERT_EQ(corrupt_copies(temp / "Ravelo").size(), 1u);
    // A second bad file the same second gets a name of its own instead of replacing the first.
    write_file(file, "garbage again\n");
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "8000"));
    EXPECT_EQ(corrupt_copies(temp / "Ravelo").size(), 2u);
}

TEST_F(SettingsStoreTest, FailedWriteReportsWhyAndLeavesTheOldFile) {
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "5600"));
    const std::string before = read_file(file);

    struct Case {
        const char* what;
        std::string section, key, text;
    };
    // Each case must be refused before the file is touched. "\xc3(" is a lead byte followed by a
    // non-continuation byte.
    const std::vector<Case> refused = {
        {"empty section", "", "ShouRu", "1"},
        {"section with ]", "Gong]Zi", "ShouRu", "1"},
        {"section with a line break", "Gong\nZi", "ShouRu", "1"},
        {"key with =", "GongZi", "Shou=Ru", "1"},
        {"key with [", "GongZi", "ShouRu[zh]", "1"},
        {"key with a blank at the end", "GongZi", "ShouRu ", "1"},
        {"comment-like key", "GongZi", "#ShouRu", "1"},
        {"text not UTF-8", "GongZi", "ShouRu", "\xc3("},
        {"text with NUL", "GongZi", "ShouRu", std::string("a\0b", 3)},
    };
    for (const Case& c : refused) {
        const Status status = store.write(c.section, c.key, c.text);
        EXPECT_FALSE(status) << c.what;
        EXPECT_FALSE(status.message().empty()) << c.what;
    }
    // No refusal changed the file.
    EXPECT_EQ(read_file(file), before);
}

TEST_F(SettingsStoreTest, UnwritableLocationGivesAnError) {
    // A regular file where the folder should be: refused for every user, root included.
    write_file(temp / "blocker", "x");
    // The folder path runs through a regular file.
    SettingsStore blocked = SettingsStore::at_path(temp / "blocker/Ravelo/settings.ini");
    const Status status = blocked.write("GongZi", "ShouRu", "1");
    EXPECT_FALSE(status);
    // The message names the part of the path that blocked it.
    EXPECT_NE(status.message().find("blocker"), std::string::npos) << status.message();

    // The file's name taken by a folder: refused, and no temporary is left behind.
    fs::create_directories(temp / "dir/settings.ini");
    SettingsStore shadowed = SettingsStore::at_path(temp / "dir/settings.ini");
    EXPECT_FALSE(shadowed.write("GongZi", "ShouRu", "1"));
    size_t files = 0;
    // Counts only regular files; the lock file must be the only one.
    for (const auto& entry : fs::directory_iterator(temp / "dir")) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "only the lock file";
}

TEST_F(SettingsStoreTest, ReadOnlyFolderGivesAnErrorAndKeepsTheFile) {
    ASSERT_TRUE(store.write("GongZi", "ShouRu", "5600"));
    const fs::path folder = temp / "Ravelo";
    // Makes the folder read and execute only. The probe below detects a user, such as root, who
    // writes anyway.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    write_file(folder / "probe", "x");
    const bool ignores_permissions = fs::exists(folder / "probe");
    fs::remove(folder / "probe");
    if (ignores_permissions) {
        fs::permissions(folder, fs::perms::owner_all);
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    const Status status = store.write("GongZi", "ShouRu", "9999");
    // Permissions are restored before the checks so the temporary folder can still be removed.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(status);
    EXPECT_EQ(store.read("GongZi", "ShouRu", ""), "5600");
}

TEST(SettingsStoreLocation, FollowsTheConfigurationFolderAndApplication) {
    const std::string config = user_config_folder();
    EXPECT_EQ(SettingsStore("Ravelo").path(), config + "/Ravelo/settings.ini");
    // Names that are empty, dot entries or contain a slash give no path. Writes then fail and
    // reads fall back to the default.
    for (const char* bad : {"", ".", "..", "a/b"}) {
        SettingsStore s(bad);
        EXPECT_EQ(s.path(), "") << bad;
        EXPECT_FALSE(s.write("GongZi", "ShouRu", "1")) << bad;
        EXPECT_EQ(s.read("GongZi", "ShouRu", "d"), "d") << bad;
    }
}

// Processes, not threads: the lock must hold between programs, which is where keys get lost.
TEST(SettingsStoreProcesses, ParallelWritersKeepEachOthersKeys) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    // Each writer adds 40 distinct keys (A1..A40 and B1..B40). All 80 must survive, so neither
    // process may overwrite the other's additions.
    const int count = 40;
    std::vector<ChildProcess> writers;
    for (const char* key : {"A", "B"}) {
        auto child = ChildProcess::start({KES_SETTINGS_WRITER, file, "GongZi", key, std::to_string(count), "distinct"});
        ASSERT_TRUE(child);
        writers.push_back(std::move(*child));
    }
    for (ChildProcess& w : writers) {
        // 60 s bounds each writer so a hang fails instead of blocking.
        const ProcessOutput end = w.wait(60000);
        ASSERT_FALSE(end.timed_out);
        EXPECT_EQ(end.exit_status, 0);
    }
    const SettingsStore store = SettingsStore::at_path(file);
    for (const char* key : {"A", "B"}) {
        for (int n = 1; n <= count; ++n) {
            EXPECT_EQ(store.read("GongZi", key + std::to_string(n), "lost"), std::to_string(n)) << key << n;
        }
    }
}

}  // namespace
}  // namespace kes::services
