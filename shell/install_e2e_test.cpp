#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "testing/fixtures.h"
#include "testing/pty_screen.h"

// Runs a command through the shell; its standard output, and its exit status in *status.
static std::string run(const std::string& command, int* status = nullptr) {
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;)
        out.append(buf.data(), n);
    int s = pclose(p);
    if (status)
        *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

TEST(Install, TheInstalledProgramRunsFromAnyFolder) {
    std::string prefix = temp_folder();
    int status;
    std::string log = run("cmake --install '" TUTR_BUILD_DIR "' --prefix '" + prefix + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << log;
    for (const char* f : {"/bin/tutr", "/share/tutr/TUTR.TXT", "/share/man/man1/tutr.1",
                          "/share/doc/tutr/README.md", "/share/doc/tutr/copyright"})
        EXPECT_EQ(access((prefix + f).c_str(), R_OK), 0) << f;
    // Nothing of the build folder is compiled in: the tree works wherever it is moved.
    std::string moved = temp_folder() + "/elsewhere";
    ASSERT_EQ(rename(prefix.c_str(), moved.c_str()), 0);
    pty_screen t;
    t.start({moved + "/bin/tutr"}, temp_folder());
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == std::make_pair(25, 13) && t.row(25, 1, 3) != "   "; }))
        << t.dump();
    t.send("j");
    int exit_status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(exit_status));
    EXPECT_EQ(WEXITSTATUS(exit_status), 0);
}

TEST(Install, TheDebianPackageHoldsTheFilesAndTheRealDependencies) {
    if (run("command -v dpkg-deb") == "" || run("command -v dpkg-shlibdeps") == "")
        GTEST_SKIP() << "dpkg-deb and dpkg-shlibdeps are needed (package dpkg-dev)";
    std::string out = temp_folder();
    int status;
    std::string log = run("cd '" TUTR_BUILD_DIR "' && cpack -G DEB -B '" + out + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << log;
    std::string deb = run("ls '" + out + "'/*.deb");
    ASSERT_FALSE(deb.empty());
    deb.pop_back();
    std::string files = run("dpkg-deb -c '" + deb + "' | awk '{print $6}'");
    for (const char* f : {"./usr/bin/tutr", "./usr/share/tutr/TUTR.TXT", "./usr/share/man/man1/tutr.1",
                          "./usr/share/doc/tutr/README.md", "./usr/share/doc/tutr/copyright"})
        EXPECT_NE(files.find(std::string(f) + "\n"), std::string::npos) << f << "\n" << files;
    std::string depends = run("dpkg-deb -f '" + deb + "' Depends");
    EXPECT_NE(depends.find("libncursesw6"), std::string::npos) << depends;
    // libpulse is named exactly when the program links it itself.
    bool links_pulse = run("ldd '" TUTR_BINARY "' | grep -c libpulse") != "0\n";
    EXPECT_EQ(depends.find("libpulse") != std::string::npos, links_pulse) << depends;
}

TEST(Install, HelpAndVersion) {
    int status;
    std::string help = run("'" TUTR_BINARY "' --help", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(help.rfind("Usage: tutr", 0), 0u) << help;
    std::string version = run("'" TUTR_BINARY "' --version", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(version, "tutr " TUTR_VERSION "\n");
}

TEST(Install, TheManualPageRendersWithoutWarnings) {
    if (run("command -v man") == "")
        GTEST_SKIP() << "man is needed (package man-db)";
    int status;
    std::string warnings =
        run("MANWIDTH=80 man --warnings -l '" TUTR_SOURCE_DIR "/doc/tutr.1' 2>&1 >/dev/null", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warnings, "");
    std::string page = run("MANWIDTH=80 man -l '" TUTR_SOURCE_DIR "/doc/tutr.1' 2>/dev/null");
    for (const char* section : {"KEYS", "KEYBOARD LAYOUT", "FILES", "SOUND AND PRINTING", "EXIT STATUS"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}
