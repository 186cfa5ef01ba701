// Shared pieces of the localizer tests: the UI runtime on real (offscreen) widgets, the fixture
// layout, language files built from sections, and a snapshot of every text a window tree and
// its menu bar show.
#pragma once

#include <map>
#include <string>
#include <vector>

// Starts the user-interface layer (once per process) and forgets any callback lookup that an
// earlier test set.
void EnsureUiWithoutCallbacks();

// Full path of a file under tests/localization/fixtures.
std::string FixturePath(const std::string& name);

// Loads panel resource 1 of the fixture layout with its menu bar; both handles > 0.
struct FixtureWindow {
    int panel = 0;
    int menuBar = 0;
};
FixtureWindow LoadFixtureWindow();

// The header section of a valid language file (Version 102).
std::string LangHeaderSection(const std::string& version = "102",
                              const std::string& magic = "-1395807027");

// A language file for the fixture window that changes every text it has (German texts; the
// message text is long enough to be written in " Line" parts).
std::string FullFixtureLangFile();
extern const char* const kFixtureLongNote;

// The file with the first line `from` after the header of section `section` (from the start
// when empty) replaced by `to`, or removed when `to` is empty. The line must exist.
std::string ReplaceLine(const std::string& file, const std::string& section,
                        const std::string& from, const std::string& to);
// The file without section `name` (its header line and items).
std::string DropSection(const std::string& file, const std::string& name);

// Every text of a panel, its child panels and a menu bar, keyed by where it sits.
using TextSnapshot = std::map<std::string, std::string>;
TextSnapshot TakeTextSnapshot(int panel, int menuBar);
// The keys whose texts differ between two snapshots.
std::vector<std::string> ChangedTexts(const TextSnapshot& before, const TextSnapshot& after);
