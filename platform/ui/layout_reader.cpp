/*
 * Turns a layout file into panel and menu-bar definitions, or into an error code with a text that
 * says what is wrong. readLayoutFile resolves the name, loads the bytes and passes them to
 * parseLayout, which decodes the JSON and walks it with a LayoutParser. The parser descends
 * recursively, panels into controls, groups and tab pages, and menus into submenus, with one
 * checker recording the problem and where it is. Parsing stops at the first problem, and a failed
 * parse hands out an empty document. The find functions then look up a resource by number in a
 * parsed document.
 */
#include "platform/ui/layout_reader.h"

#include "platform/ui/resource_path.h"

#include "platform/ui/layout_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QKeySequence>
#include <QLocale>
#include <set>

namespace ui {

namespace {

// Whether Qt knows every key of a shortcut written in its portable notation ("F1", "Ctrl+H").
bool knownKeys(const QString& text) {
    // A sequence may hold several key presses ("Ctrl+K, Ctrl+C"), so each one is looked at, not
    // just the first.
    const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (keys.isEmpty()) return false;
    for (int i = 0; i < keys.count(); ++i) {
        if (keys[i].key() == Qt::Key_unknown) return false;
    }
    return true;
}

constexpr int kFormatVersion = 1;

// Turns checked JSON into definitions; stops at the first problem.
class LayoutParser {
public:
    // On failure *doc may already hold the panels read before the problem; parseLayout discards
    // them.
    bool parseDocument(const QJsonObject& root, LayoutDocument* doc);
    QString error() const { return m_checker.error(); }

private:
    bool parsePanel(const QJsonObject& obj, bool topLevel, PanelDef* panel);
    // The id set belongs to the caller and is passed down by pointer, so controls at different
    // depths are tested against the same set.
    bool parseControls(const QJsonArray& array, std::set<int>* ids, std::vector<ControlDef>* out);
    bool parseControl(const QJsonObject& obj, std::set<int>* ids, ControlDef* ctrl);
    bool parseCommonKeys(const QJsonObject& obj, ControlDef* ctrl);
    bool parseKindSettings(const QJsonObject& obj, std::set<int>* ids, ControlDef* ctrl);
    bool checkNumeric(const QJsonObject& obj);
    bool checkRing(const QJsonObject& obj);
    bool checkRange(const QJsonObject& obj, const ControlDef& ctrl);
    bool parsePages(const QJsonObject& obj, ControlDef* ctrl);
    bool parseMenuBar(const QJsonObject& obj, MenuBarDef* bar);
    bool parseMenuItems(const QJsonArray& array, const char* key, std::set<int>* ids,
                        std::vector<MenuItemDef>* out);
    bool parseMenuItem(const QJsonObject& obj, std::set<int>* ids, MenuItemDef* item);
    // Each object of the array (`key` in the error path) read by parse(object, &def) and kept
    // in *out; stops at the first problem.
    template <typename Def, typename Parse>
    bool parseEach(const QJsonArray& array, const char* key, std::vector<Def>* out, Parse parse);

    // Shared by every parse step, so nested scopes add up to one path and error() has the text
    // after any step returned false.
    JsonChecker m_checker;
};

// indexed("controls", 2) gives "controls[2]", the form in which an array element appears in an
// error path.
QString indexed(const char* key, qsizetype index) {
    return QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(index);
}

template <typename Def, typename Parse>
bool LayoutParser::parseEach(const QJsonArray& array, const char* key, std::vector<Def>* out,
                             Parse parse) {
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Lives for one pass of the loop, so a problem found anywhere inside parse() is reported
        // under this element, and the next element starts from the outer path again.
        JsonChecker::Scope scope(m_checker, indexed(key, i));
        QJsonObject obj;
        // A fresh definition for each element: keys missing from the JSON keep the struct's
        // defaults and nothing carries over from the element before.
        Def def;
        // The order matters: parse() reads obj, which requireObject fills first. A failed element
        // is not appended, but those before it stay in *out.
        if (!m_checker.requireObject(array.at(i), &obj) || !parse(obj, &def)) return false;
        out->push_back(std::move(def));
    }
    return true;
}

bool LayoutParser::parseDocument(const QJsonObject& root, LayoutDocument* doc) {
    int format = 0;
    // Read before anything else, so a file of another format is reported as such and not as a list
    // of odd keys. With "format": 2 the error is "unsupported format 2".
    if (!m_checker.readInt(root, "format", &format, true)) return false;
    if (format != kFormatVersion) {
        return m_checker.fail(QStringLiteral("unsupported format %1").arg(format));
    }
    QJsonArray panels, menuBars;
    if (!m_checker.readArray(root, "panels", &panels, true) ||
        !m_checker.readArray(root, "menuBars", &menuBars)) {
        return false;
    }
    std::set<int> resources;
    // insert().second is false when the number was already there; only then is fail() evaluated,
    // and its result ends the parse. It runs after the definition is parsed, since the number is
    // not known earlier.
    const auto unique = [&](int resource) {
        return resources.insert(resource).second ||
               m_checker.fail(QStringLiteral("duplicate resource %1").arg(resource));
    };
    if (!parseEach(panels, "panels", &doc->panels, [&](const QJsonObject& obj, PanelDef* panel) {
            return parsePanel(obj, true, panel) && unique(panel->resource);
        })) {
        return false;
    }
    // Panels and menu bars are numbered separately: panel 1 and menu bar 1 can stand in the same
    // file, two panels 1 cannot.
    resources.clear();
    return parseEach(menuBars, "menuBars", &doc->menuBars,
                     [&](const QJsonObject& obj, MenuBarDef* bar) {
                         return parseMenuBar(obj, bar) && unique(bar->resource);
                     });
}

bool LayoutParser::parsePanel(const QJsonObject& obj, bool topLevel, PanelDef* panel) {
    // Only top-level panels are looked up by number. A tab page keeps resource 0, and merely
    // having the key is refused, whatever its value.
    if (topLevel) {
        if (!m_checker.readInt(obj, "resource", &panel->resource, true, 1)) return false;
    } else if (obj.contains(QLatin1String("resource"))) {
        return m_checker.fail(QStringLiteral("a tab page has no \"resource\""));
    }
    QJsonArray controls;
    if (!m_checker.readString(obj, "constantName", &panel->constantName, true) ||
        !m_checker.readString(obj, "title", &panel->title) ||
        !m_checker.readString(obj, "callback", &panel->callbackName) ||
        !m_checker.readIntList(obj, "columnStretch", &panel->columnStretch) ||
        !m_checker.readIntList(obj, "rowStretch", &panel->rowStretch) ||
        !m_checker.readInt(obj, "minWidth", &panel->minWidth, false, 0, 10000) ||
        !m_checker.readInt(obj, "minHeight", &panel->minHeight, false, 0, 10000) ||
        !m_checker.readInt(obj, "width", &panel->width, false, 0, 10000) ||
        !m_checker.readInt(obj, "height", &panel->height, false, 0, 10000) ||
        !m_checker.readArray(obj, "controls", &controls)) {
        return false;
    }
    // A new set for each panel, and so for each tab page, as pages come through here too. Id 5 may
    // appear on two pages and on the panel around them, but not twice within one of them.
    std::set<int> ids;
    return parseControls(controls, &ids, &panel->controls);
}

bool LayoutParser::parseControls(const QJsonArray& array, std::set<int>* ids,
                                 std::vector<ControlDef>* out) {
    return parseEach(array, "controls", out, [&](const QJsonObject& obj, ControlDef* ctrl) {
        return parseControl(obj, ids, ctrl);
    });
}

bool LayoutParser::parseControl(const QJsonObject& obj, std::set<int>* ids, ControlDef* ctrl) {
    if (!parseCommonKeys(obj, ctrl)) return false;
    // The id is claimed before the kind's settings are parsed, so a group with id 7 that contains
    // a control with id 7 fails at the inner control.
    if (!ids->insert(ctrl->id).second) {
        return m_checker.fail(QStringLiteral("duplicate control id %1").arg(ctrl->id));
    }
    return parseKindSettings(obj, ids, ctrl);
}

bool LayoutParser::parseCommonKeys(const QJsonObject& obj, ControlDef* ctrl) {
    QString kindName;
    // The accepted rows start at 0, so the -1 that means "below the cells placed so far" is had by
    // leaving "row" out, not by writing it.
    if (!m_checker.readInt(obj, "id", &ctrl->id, true, 1) ||
        !m_checker.readString(obj, "constantName", &ctrl->constantName, true) ||
        !m_checker.readString(obj, "kind", &kindName, true) ||
        !m_checker.readString(obj, "label", &ctrl->label) ||
        !m_checker.readString(obj, "callback", &ctrl->callbackName) ||
        !m_checker.readString(obj, "tooltip", &ctrl->tooltip) ||
        !m_checker.readInt(obj, "row", &ctrl->row, false, 0, 1000) ||
        !m_checker.readInt(obj, "col", &ctrl->col, false, 0, 1000) ||
        !m_checker.readInt(obj, "rowSpan", &ctrl->rowSpan, false, 1, 1000) ||
        !m_checker.readInt(obj, "colSpan", &ctrl->colSpan, false, 1, 1000) ||
        !m_checker.readBool(obj, "dimmed", &ctrl->dimmed) ||
        !m_checker.readBool(obj, "visible", &ctrl->visible)) {
        return false;
    }
    // The kind decides which further keys are checked, so it has to be resolved before
    // checkKindKeys. The parsing of settings, which switches on ctrl->kind, relies on this having
    // succeeded.
    const KindSpec* spec = findKind(kindName);
    if (!spec) return m_checker.fail(QStringLiteral("unknown kind \"%1\"").arg(kindName));
    ctrl->kind = spec->kind;
    return checkKindKeys(m_checker, obj, *spec);
}

bool LayoutParser::parseKindSettings(const QJsonObject& obj, std::set<int>* ids, ControlDef* ctrl) {
    // Keeps the whole object, common keys included. The checks below mostly validate it without
    // storing anything; only tab pages and group children are turned into definitions of their
    // own.
    ctrl->settings = obj;
    switch (ctrl->kind) {
    case CtrlKind::Numeric:
        // The data type and the integer bounds are checked first, so the range is compared only
        // for a numeric whose type is known.
        return checkNumeric(obj) && checkRange(obj, *ctrl);
    case CtrlKind::Ring:
        return checkRing(obj);
    case CtrlKind::Progress:
        return checkRange(obj, *ctrl);
    case CtrlKind::Tab:
        return parsePages(obj, ctrl);
    case CtrlKind::Group: {
        // Controls of a group share the panel's ids.
        const QJsonArray children = obj.value(QLatin1String("controls")).toArray();
        // The same set goes down, so nested groups at any depth still count as one panel's ids.
        return parseControls(children, ids, &ctrl->children);
    }
    default:
        return true;
    }
}

bool LayoutParser::checkNumeric(const QJsonObject& obj) {
    // Without "dataType" the control counts as "int", and its bounds and value must then be
    // readable as integers. For "double" they are not read here. The results go to a throwaway
    // variable because the values stay in ctrl->settings.
    const QString type = obj.value(QLatin1String("dataType")).toString(QStringLiteral("int"));
    int ignored = 0;
    if (type == QLatin1String("int")) {
        if (!m_checker.readInt(obj, "min", &ignored, false) ||
            !m_checker.readInt(obj, "max", &ignored, false) ||
            !m_checker.readInt(obj, "value", &ignored, false)) {
            return false;
        }
    } else if (type != QLatin1String("double")) {
        return m_checker.fail(QStringLiteral("dataType must be \"int\" or \"double\""));
    }
    return m_checker.readInt(obj, "precision", &ignored, false, 0, 15);
}

// Uses the fewest digits that still read back as the same double, so 0.1 shows in a message as
// "0.1" and not with a tail of rounding digits.
QString numberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A missing bound takes its default, so a lone "min" above the default maximum (or a lone "max"
// below the default minimum) is as wrong as an explicit pair in the wrong order: the widget
// would get a reversed range.
bool LayoutParser::checkRange(const QJsonObject& obj, const ControlDef& ctrl) {
    // Null means there is no range to compare for this control, and the check passes.
    const ValueRange* defaults = defaultRange(ctrl.kind, obj);
    if (!defaults) return true;
    const QJsonValue minValue = obj.value(QLatin1String("min"));
    const QJsonValue maxValue = obj.value(QLatin1String("max"));
    const double min = minValue.toDouble(defaults->min);
    const double max = maxValue.toDouble(defaults->max);
    if (min <= max) return true;
    const auto describe = [](const char* key, double value, bool given) {
        return (given ? QStringLiteral("%1 %2") : QStringLiteral("the default %1 %2"))
            .arg(QLatin1String(key), numberText(value));
    };
    return m_checker.fail(QStringLiteral("control %1 (id %2): %3 is above %4")
                              .arg(ctrl.constantName)
                              .arg(ctrl.id)
                              .arg(describe("min", min, minValue.isDouble()),
                                   describe("max", max, maxValue.isDouble())));
}

bool LayoutParser::checkRing(const QJsonObject& obj) {
    const QJsonArray items = obj.value(QLatin1String("items")).toArray();
    // Used only to test whether "value" matches an item, so items that share a value simply
    // collapse into one entry.
    std::set<int> values;
    for (qsizetype i = 0; i < items.size(); ++i) {
        JsonChecker::Scope scope(m_checker, indexed("items", i));
        QJsonObject item;
        QString label;
        int value = 0;
        if (!m_checker.requireObject(items.at(i), &item) ||
            !m_checker.readString(item, "label", &label, true) ||
            !m_checker.readInt(item, "value", &value, true)) {
            return false;
        }
        values.insert(value);
    }
    int selected = 0;
    // The selection is tested only when the file gives one; a ring without "value" passes even if
    // no item has the value 0. With items 1 and 2, "value": 3 is refused. The item scopes have
    // ended by now, so the error points at the control.
    if (obj.contains(QLatin1String("value"))) {
        m_checker.readInt(obj, "value", &selected, false);
        if (!values.count(selected)) {
            return m_checker.fail(QStringLiteral("value %1 is not an item's value").arg(selected));
        }
    }
    return true;
}

bool LayoutParser::parsePages(const QJsonObject& obj, ControlDef* ctrl) {
    const QJsonArray pages = obj.value(QLatin1String("pages")).toArray();
    // toArray() gives an empty array for a missing key as well, so this covers both no "pages" and
    // an empty list.
    if (pages.isEmpty()) return m_checker.fail(QStringLiteral("a tab needs \"pages\""));
    return parseEach(pages, "pages", &ctrl->pages, [&](const QJsonObject& obj, PanelDef* page) {
        return parsePanel(obj, false, page);
    });
}

bool LayoutParser::parseMenuBar(const QJsonObject& obj, MenuBarDef* bar) {
    QJsonArray menus;
    if (!m_checker.readInt(obj, "resource", &bar->resource, true, 1) ||
        !m_checker.readString(obj, "constantName", &bar->constantName, true) ||
        !m_checker.readArray(obj, "menus", &menus, true)) {
        return false;
    }
    // One set for the whole bar: an id must be unique across all its menus and submenus, not just
    // within one menu.
    std::set<int> ids;
    if (!parseMenuItems(menus, "menus", &ids, &bar->menus)) return false;
    // parseMenuItem serves menus and items alike and cannot tell the level, so separators, allowed
    // inside a menu, are ruled out for the bar itself here.
    for (const MenuItemDef& menu : bar->menus) {
        if (menu.separator) return m_checker.fail(QStringLiteral("a menu cannot be a separator"));
    }
    return true;
}

bool LayoutParser::parseMenuItems(const QJsonArray& array, const char* key, std::set<int>* ids,
                                  std::vector<MenuItemDef>* out) {
    return parseEach(array, key, out, [&](const QJsonObject& obj, MenuItemDef* item) {
        return parseMenuItem(obj, ids, item);
    });
}

bool LayoutParser::parseMenuItem(const QJsonObject& obj, std::set<int>* ids, MenuItemDef* item) {
    if (!m_checker.readBool(obj, "separator", &item->separator)) return false;
    // A separator needs no id or name: it returns before the required keys are read, keeps id 0
    // and takes no place in the id set.
    if (item->separator) return true;
    QJsonArray children;
    if (!m_checker.readInt(obj, "id", &item->id, true, 1) ||
        !m_checker.readString(obj, "constantName", &item->constantName, true) ||
        !m_checker.readString(obj, "name", &item->name) ||
        !m_checker.readString(obj, "callback", &item->callbackName) ||
        !m_checker.readBool(obj, "checked", &item->checked) ||
        !m_checker.readBool(obj, "bold", &item->bold) ||
        !m_checker.readString(obj, "shortcut", &item->shortcut) ||
        !m_checker.readArray(obj, "items", &children)) {
        return false;
    }
    // The empty case must be skipped first, because knownKeys returns false for an empty text
    // while an item without a shortcut is fine.
    if (!item->shortcut.isEmpty() && !knownKeys(item->shortcut)) {
        return m_checker.fail(QStringLiteral("unknown shortcut \"%1\"").arg(item->shortcut));
    }
    if (!ids->insert(item->id).second) {
        return m_checker.fail(QStringLiteral("duplicate menu id %1").arg(item->id));
    }
    // Recursion ends at an item without "items", whose array is empty. Its own id is already
    // claimed, so a submenu entry cannot repeat its parent's.
    return parseMenuItems(children, "items", ids, &item->items);
}

} // namespace

// Null and "" both give an empty path without going through the resolver; readLayoutFile tests for
// that and reports the file as not found.
QString layoutFilePath(const char* fileName) {
    const std::string name = fileName ? fileName : "";
    return QString::fromStdString(name.empty() ? name : ResolveResourcePath(name));
}

LayoutResult parseLayout(const QByteArray& json) {
    LayoutResult result;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        result.error = UIE_BAD_FILE;
        // A failed parse yields a null document, which separates the two messages: text such as
        // "[1, 2]" is valid JSON and gets the second one.
        result.detail = doc.isNull() ? QStringLiteral("not valid JSON at offset %1: %2")
                                           .arg(parseError.offset)
                                           .arg(parseError.errorString())
                                     : QStringLiteral("the document is not a JSON object");
        return result;
    }
    LayoutParser parser;
    if (!parser.parseDocument(doc.object(), &result.document)) {
        result.error = UIE_BAD_FILE;
        result.detail = parser.error();
        // Drops whatever was parsed before the problem, so a caller gets a complete document or an
        // empty one.
        result.document = {};
    }
    return result;
}

LayoutResult readLayoutFile(const char* fileName) {
    const QString path = layoutFilePath(fileName);
    QFile file(path);
    LayoutResult result;
    // isFile() is false for a directory too, so that counts as not found. UIE_BAD_FILE is left for
    // a file that exists but cannot be opened or parsed.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        result.error = UIE_FILE_NOT_FOUND;
        result.detail = QStringLiteral("%1: no such file").arg(path);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = UIE_BAD_FILE;
        result.detail = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    result = parseLayout(file.readAll());
    // parseLayout sees only bytes, so the path is put in front of its message here.
    if (result.error != UIE_NO_ERROR) result.detail = path + QStringLiteral(": ") + result.detail;
    return result;
}

// The pointer leads into doc and is valid only while doc lives and its panel list is unchanged;
// null if no panel has the number. Tab pages are not searched.
const PanelDef* findPanelResource(const LayoutDocument& doc, int resource) {
    for (const PanelDef& panel : doc.panels) {
        if (panel.resource == resource) return &panel;
    }
    return nullptr;
}

// Same lifetime rule as for panels. The first match is the only one in a parsed document, because
// duplicate numbers fail the parse.
const MenuBarDef* findMenuBarResource(const LayoutDocument& doc, int resource) {
    for (const MenuBarDef& bar : doc.menuBars) {
        if (bar.resource == resource) return &bar;
    }
    return nullptr;
}

} // namespace ui
