// What the built programs link: morvex, the command-line tool, needs QtCore and QtSerialPort,
// and QtGui for its report, but no window library (Widgets, PrintSupport, Svg, QCustomPlot),
// read from the dynamic section of its ELF file (its NEEDED entries).
#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T> bool readAt(const std::vector<char>& file, size_t offset, T& out) {
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

// The NEEDED entries of a 64-bit ELF file, in order; empty when it is none.
std::vector<std::string> neededLibraries(const std::string& path) {
    const std::vector<char> file = readAll(path);
    Elf64_Ehdr header{};
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i)
        if (!readAt(file, header.e_shoff + i * header.e_shentsize, sections[i])) return {};
    std::vector<std::string> needed;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != SHT_DYNAMIC || section.sh_link >= sections.size()) continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        for (size_t at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            if (!readAt(file, section.sh_offset + at, entry) || entry.d_tag == DT_NULL) break;
            if (entry.d_tag != DT_NEEDED) continue;
            const size_t name = strings.sh_offset + entry.d_un.d_val;
            if (name >= file.size()) return {};
            needed.emplace_back(file.data() + name,
                                strnlen(file.data() + name, file.size() - name));
        }
    }
    return needed;
}

TEST(LinkedLibraries, TheCommandLineToolNeedsNoWindowLibrary) {
    const std::vector<std::string> needed = neededLibraries(MORVEX_BINARY_DIR "/morvex");
    ASSERT_FALSE(needed.empty()) << "morvex is no ELF program with a dynamic section";
    bool core = false;
    bool serial = false;
    for (const std::string& library : needed) {
        const bool qt = library.starts_with("libQt") || library.starts_with("libQCustomPlot");
        core = core || library.starts_with("libQt6Core.");
        serial = serial || library.starts_with("libQt6SerialPort.");
        if (qt)
            EXPECT_TRUE(library.starts_with("libQt6Core.") ||
                        library.starts_with("libQt6SerialPort.") ||
                        library.starts_with("libQt6Gui."))
                << "morvex links " << library;
    }
    EXPECT_TRUE(core);
    EXPECT_TRUE(serial);
}

TEST(LinkedLibraries, TheWindowProgramStillLinksItsWidgets) {
    // The reading above sees what a program links: the window program's widgets are there.
    const std::vector<std::string> needed = neededLibraries(MORVEX_BINARY_DIR "/Vortana_Morvex");
    EXPECT_NE(std::find_if(needed.begin(), needed.end(),
                           [](const std::string& l) { return l.starts_with("libQt6Widgets."); }),
              needed.end());
}

} // namespace
