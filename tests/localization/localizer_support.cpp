/*
 * Builds what the localizer tests share: a loaded fixture window, a valid language file for it,
 * edits that damage that file in one place, and snapshots to compare texts before and after. A
 * test usually loads the window, takes a snapshot, runs the full file through ReplaceLine or
 * DropSection, localizes with the result and asks ChangedTexts what differs. The edits search for
 * exact lines, so the wording that FullFixtureLangFile produces and the lines named in the tests
 * have to change together.
 */
#include "localizer_support.h"

#include "localization/flag_string.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "support/ui_app.h"
#include "tools/lwl-check/ini_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

void EnsureUiWithoutCallbacks() {
    EnsureUserInterface();
    SetCallbackLookup({});
}

std::string FixturePath(const std::string& name) {
    return (std::filesystem::path(MORVEX_SOURCE_DIR) / "tests" / "localization" / "fixtures" / name).string();
}

FixtureWindow LoadFixtureWindow() {
    FixtureWindow window;
    const std::string path = FixturePath("localizer.uir");
    // The panel comes first because the menu bar is loaded onto it.
    window.panel = LoadPanel(0, path.c_str(), 1);
    // A non-fatal check, as GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value. After a failure the caller still receives the handles and has to check them itself if
    // it cannot go on without them.
    EXPECT_GT(window.panel, 0);
    window.menuBar = LoadMenuBar(window.panel, path.c_str(), 1);
    EXPECT_GT(window.menuBar, 0);
    return window;
}

std::string LangHeaderSection(const std::string& version, const std::string& magic) {
    return "[LWCVI Language Resource File]\nVersion = " + version + "\nMagic = " + magic + "\n\n";
}

namespace {

// Each letter is the flag of one text, in the order of the texts in the section: v for a text the
// file supplies, u for one that keeps its value. "v" comes out as the line Flags = @f and "vvv" as
// Flags = Efff, the forms the tests search for.
std::string flagsItem(const std::string& letters) {
    return "Flags = " + EncodeFlagString(std::vector<uint8_t>(letters.begin(), letters.end())) +
           "\n";
}

std::string textItem(const std::string& name, const std::string& text) {
    return FormatIniItem(name, QuoteIniText(text));
}

std::string labelSection(const std::string& section, const std::string& label) {
    return "[" + section + "]\nType = 2\n" + flagsItem("v") + textItem("Label", label) + "\n";
}

// An empty name gives a section flagged u without a Name line, so the menu item keeps the name it
// has. BAR_LANGUAGE_ENGLISH is written this way.
std::string menuSection(const std::string& section, const std::string& name) {
    if (name.empty()) return "[" + section + "]\n" + flagsItem("u") + "\n";
    return "[" + section + "]\n" + flagsItem("v") + textItem("Name", name) + "\n";
}

} // namespace

// Holds quotation marks, a tab and characters beyond ASCII, so that it comes back unchanged only
// if the writer's quoting and the reader agree.
const char* const kFixtureLongNote =
    "Hinweis: Vor dem Speichern im Antrieb prüfen, ob alle Parameter zur Mechanik passen – "
    "sonst \"läuft\" der Motor womöglich\tin die falsche Richtung.";

// The number of flags must fit the texts of each section. A ring needs one for its label and one
// for each item, so MAIN_CHANNEL with NumItemLabels = 4 has five and PAGE2_UNIT with 2 has three;
// a switch has three for Label, On and Off. PAGE1 has the flag u and no title. BAR_HELP_MORE_DEEP
// stands last, so a test that drops it has every other section in front of the gap.
std::string FullFixtureLangFile() {
    const std::string kLongNote = kFixtureLongNote;
    return LangHeaderSection() + //
           "[MAIN]\n" + flagsItem("v") + textItem("Title", "Hauptfenster") + "\n" +
           labelSection("MAIN_SPEED", "Drehzahl (U/min)") + //
           "[MAIN_POWER]\nType = 5\n" + flagsItem("vvv") + textItem("Label", "Leistung") +
           textItem("On", "Ein") + textItem("Off", "Aus") + "\n" + //
           "[MAIN_MODE]\nType = 5\n" + flagsItem("vvv") + textItem("Label", "Modus") +
           textItem("On", "Automatik") + textItem("Off", "Hand") + "\n" + //
           "[MAIN_CHANNEL]\nType = 8\nNumItemLabels = 4\nNumItemValues = 0\n" + flagsItem("vvvvv") +
           textItem("Label", "Kanal") + textItem("ItemLabel_0", "eins") +
           textItem("ItemLabel_1", "zwei") + textItem("ItemLabel_2", "drei") +
           textItem("ItemLabel_3", "vier") + "\n" + //
           "[MAIN_NOTE]\nType = 4\n" + flagsItem("v") + textItem("Default", kLongNote) + "\n" +
           "[MAIN_NAME]\nType = 3\n" + flagsItem("vv") + textItem("Label", "Name des Geräts") +
           textItem("Default", "niemand") + "\n" + //
           "[MAIN_PLOT]\nType = 6\nBXitems = 0\nTXitems = 0\nLYitems = 0\nRYitems = 0\n"
           "ANNOitems = 0\n" +
           flagsItem("vvvvv") + textItem("Label", "Diagramm") + textItem("BXname", "Zeit (ms)") +
           textItem("TXname", "Oben") + textItem("LYname", "Kanal A") +
           textItem("RYname", "Kanal B") + "\n" + //
           "[MAIN_PAGES]\nType = 11\nNumTabLabels = 2\n" + flagsItem("vv") +
           textItem("TabLabel_0", "Erste") + textItem("TabLabel_1", "Zweite") + "\n" +
           labelSection("MAIN_READY", "Bereit") + labelSection("MAIN_GO", "Los ▶") +
           labelSection("MAIN_GRP", "Gruppe") + labelSection("MAIN_INNER", "Innen") + "[PAGE1]\n" +
           flagsItem("u") + "\n" +                                             //
           labelSection("PAGE1_GAIN", "Verstärkung") +                         //
           "[PAGE2]\n" + flagsItem("v") + textItem("Title", "Zweite") + "\n" + //
           "[PAGE2_UNIT]\nType = 8\nNumItemLabels = 2\nNumItemValues = 0\n" + flagsItem("vvv") +
           textItem("Label", "Einheit") + textItem("ItemLabel_0", "Millimeter") +
           textItem("ItemLabel_1", "Zoll") + "\n" + //
           menuSection("BAR_LANGUAGE", "Sprache") + menuSection("BAR_LANGUAGE_ENGLISH", "") +
           menuSection("BAR_LANGUAGE_GERMAN", "Deutsch") + menuSection("BAR_HELP", "Hilfe") +
           menuSection("BAR_HELP_WEBSITE", "Webseite") + menuSection("BAR_HELP_MORE", "Mehr") +
           menuSection("BAR_HELP_MORE_DEEP", "Ganz unten");
}

std::string ReplaceLine(const std::string& file, const std::string& section,
                        const std::string& from, const std::string& to) {
    // The closing bracket and line break are part of the search, so "MAIN" does not stop at
    // [MAIN_SPEED].
    const std::size_t start = section.empty() ? 0 : file.find("[" + section + "]\n");
    // A missing section or line fails the test here; otherwise an edit that no longer fits would
    // hand back the valid file and the test would try the wrong thing.
    EXPECT_NE(start, std::string::npos) << "no section: " << section;
    if (start == std::string::npos) return file;
    const std::string line = from + "\n";
    // The search does not end with the section, so the line named must be one that the section
    // itself has.
    const std::size_t at = file.find(line, start);
    EXPECT_NE(at, std::string::npos) << "no line: " << from;
    if (at == std::string::npos) return file;
    // `to` may hold several lines, which is how the tests add a CharSet line after Magic. When it
    // is empty the line break goes too, and no blank line is left.
    return file.substr(0, at) + (to.empty() ? "" : to + "\n") + file.substr(at + line.size());
}

std::string DropSection(const std::string& file, const std::string& name) {
    const std::string header = "[" + name + "]\n";
    const std::size_t begin = file.find(header);
    EXPECT_NE(begin, std::string::npos) << "no section: " << name;
    if (begin == std::string::npos) return file;
    std::size_t end = file.find("\n[", begin + header.size());
    // Moves past the line break and onto the bracket of the next section, so that section stays
    // whole. In "[A]\nx\n\n[B]\n" the match is at 6 and the cut ends at 7, leaving "[B]\n". The
    // last section is cut to the end of the file.
    end = end == std::string::npos ? file.size() : end + 1;
    return file.substr(0, begin) + file.substr(end);
}

namespace {

// Walks the panel and then its children, writing keys such as panel/2/slot0/0 for a control's text
// and panel/child0/title for a page.
void snapshotPanel(int panel, const std::string& prefix, TextSnapshot* texts) {
    std::string value;
    if (GetPanelAttribute(panel, ATTR_TITLE, &value) >= 0) (*texts)[prefix + "/title"] = value;
    for (int ctrl : GetPanelControls(panel)) {
        // Runs over the slots by number, so Annotation has to remain the last one in TextSlot; a
        // slot added after it would be missing from every snapshot. A slot the control does not
        // have counts no texts and adds no key.
        for (int slot = 0; slot <= static_cast<int>(TextSlot::Annotation); ++slot) {
            const auto textSlot = static_cast<TextSlot>(slot);
            const int count = GetCtrlTextCount(panel, ctrl, textSlot);
            for (int i = 0; i < count; ++i) {
                if (GetCtrlText(panel, ctrl, textSlot, i, &value)) {
                    std::ostringstream key;
                    key << prefix << "/" << ctrl << "/slot" << slot << "/" << i;
                    (*texts)[key.str()] = value;
                }
            }
        }
    }
    // Children are named by position and not by handle, so a key does not depend on the handles a
    // particular load was given.
    int n = 0;
    for (int child : GetChildPanels(panel))
        snapshotPanel(child, prefix + "/child" + std::to_string(n++), texts);
}

void snapshotMenus(const std::vector<MenuNode>& nodes, const std::string& prefix,
                   TextSnapshot* texts) {
    for (const MenuNode& node : nodes) {
        // The key of a menu is the prefix of its children's keys, so items of the same name in
        // different menus stay apart.
        const std::string key = prefix + "/" + node.constantName;
        (*texts)[key] = node.name;
        snapshotMenus(node.children, key, texts);
    }
}

} // namespace

TextSnapshot TakeTextSnapshot(int panel, int menuBar) {
    TextSnapshot texts;
    snapshotPanel(panel, "panel", &texts);
    if (menuBar > 0) snapshotMenus(GetMenuBarTree(menuBar), "menu", &texts);
    return texts;
}

// Needs two passes: the first finds texts that are new or different, the second those that have
// disappeared. Keys of the second kind follow at the end, so the list as a whole is not sorted.
std::vector<std::string> ChangedTexts(const TextSnapshot& before, const TextSnapshot& after) {
    std::vector<std::string> changed;
    for (const auto& [key, text] : after) {
        const auto it = before.find(key);
        if (it == before.end() || it->second != text) changed.push_back(key);
    }
    for (const auto& [key, text] : before) {
        if (!after.count(key)) changed.push_back(key);
    }
    return changed;
}
