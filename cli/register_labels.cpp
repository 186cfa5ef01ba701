/*
 * Builds a table from page and field id to a label and ring items, by walking the JSON window
 * definition and laying the texts of a language file over it. RegisterLabels::load has to succeed
 * first; without it label() gives an empty text and valueText() the bare number. A text the
 * language file lacks falls back to the one in the layout. CliResourceFolder and CliLanguage work
 * out a folder and a language in the form load() takes.
 */
#include "cli/register_labels.h"

#include "localization/ini_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <string>
#include <string_view>

namespace {

const char* const kLayoutFile = "Vortana_Morvex.uir";
// Applies to the layout and to the language file, and is checked before either is read into memory
// whole.
constexpr qint64 kMaxLayoutBytes = 8 * 1024 * 1024;
constexpr int kPageCount = 6;

// A field of the layout: its page, id, language-file section and the layout's own texts.
struct LayoutField {
    int page;
    int id;
    QString section;
    QString label;
    QStringList items;
    std::vector<int> values;
};

// Walks the controls depth first. Nested controls inherit page and prefix; a tab page replaces
// both with its own number and name. The prefix begins the section name, so a control GAIN on TAB2
// looks up the section TAB2_GAIN.
void collect(const QJsonArray& controls, int page, const QString& prefix,
             std::vector<LayoutField>& out) {
    for (const QJsonValue& v : controls) {
        const QJsonObject c = v.toObject();
        LayoutField field{page,
                          c.value("id").toInt(-1),
                          prefix + QLatin1Char('_') + c.value("constantName").toString(),
                          c.value("label").toString(),
                          {},
                          {}};
        // Items and values grow together, so the same index in both lists belongs to one ring
        // entry; valueText() relies on that.
        for (const QJsonValue& item : c.value("items").toArray()) {
            field.items << item.toObject().value("label").toString();
            field.values.push_back(item.toObject().value("value").toInt());
        }
        // A control without an id got -1 above. It is not stored, but its children are still
        // walked.
        if (field.id >= 0) out.push_back(field);
        collect(c.value("controls").toArray(), page, prefix, out);
        for (const QJsonValue& p : c.value("pages").toArray()) {
            const QString name = p.toObject().value("constantName").toString();
            // "TAB3" gives page 3. A name without a number after TAB, or without TAB, gives 0 and
            // is skipped with its controls, as is "TAB7".
            const int number = name.startsWith(QLatin1String("TAB")) ? name.mid(3).toInt() : 0;
            if (number >= 1 && number <= kPageCount)
                collect(p.toObject().value("controls").toArray(), number, name, out);
        }
    }
}

// The fields of the main window (resource 1) and its pages.
QString readLayout(const QString& path, std::vector<LayoutField>& fields) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLayoutBytes)
        return QStringLiteral("%1 cannot be read").arg(QDir::toNativeSeparators(path));
    // Broken JSON gives an empty document, so it ends in the message about the missing main
    // window.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    for (const QJsonValue& v : doc.object().value("panels").toArray()) {
        const QJsonObject panel = v.toObject();
        if (panel.value("resource").toInt() != 1) continue;
        collect(panel.value("controls").toArray(), 0, panel.value("constantName").toString(),
                fields);
        // The first panel with resource 1 ends the search; an empty text means success.
        return {};
    }
    return QStringLiteral("%1 holds no main window").arg(QDir::toNativeSeparators(path));
}

// The text of item in section, or fallback when the language file has none.
QString textOf(const IniText& ini, const QString& section, const QString& item,
               const QString& fallback) {
    std::string text;
    if (Ini_GetPointerToString(ini, section.toStdString(), item.toStdString(), &text) != 1)
        return fallback;
    return QString::fromStdString(text);
}

} // namespace

QString RegisterLabels::load(const QString& folder, const QString& language) {
    // Cleared before anything can fail, so a failed load leaves no labels from an earlier folder
    // or language.
    m_fields.clear();
    std::vector<LayoutField> fields;
    if (QString why = readLayout(QDir(folder).filePath(kLayoutFile), fields); !why.isEmpty())
        return why;
    // Any language other than "de" takes the English file.
    const QString langPath =
        QDir(folder).filePath(language == QLatin1String("de") ? QStringLiteral("Morvex_DE.lwl")
                                                              : QStringLiteral("Morvex_EN.lwl"));
    QFile langFile(langPath);
    if (!langFile.open(QIODevice::ReadOnly) || langFile.size() > kMaxLayoutBytes)
        return QStringLiteral("%1 cannot be read").arg(QDir::toNativeSeparators(langPath));
    const QByteArray bytes = langFile.readAll();
    IniText ini;
    ini.parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    for (const LayoutField& f : fields) {
        Field field{
            textOf(ini, f.section, QStringLiteral("Label"), f.label).trimmed(), {}, f.values};
        // The keys count from 0: the third item is ItemLabel_2. Each item falls back by itself, so
        // a partly translated ring mixes both sources.
        for (qsizetype i = 0; i < f.items.size(); ++i)
            field.items << textOf(ini, f.section, QStringLiteral("ItemLabel_%1").arg(i),
                                  f.items[i]);
        // If two fields share page and id, the later one in the walk replaces the earlier.
        m_fields[{f.page, f.id}] = field;
    }
    return {};
}

QString RegisterLabels::label(int page, int ctrl) const {
    const auto it = m_fields.find({page, ctrl});
    return it == m_fields.end() ? QString() : it->second.label;
}

QString RegisterLabels::valueText(int page, int ctrl, int value) const {
    const auto it = m_fields.find({page, ctrl});
    if (it != m_fields.end()) {
        const Field& f = it->second;
        // The first item with this value wins. A value that no item has falls through to the plain
        // number.
        for (size_t i = 0; i < f.values.size() && i < static_cast<size_t>(f.items.size()); ++i)
            if (f.values[i] == value)
                return QStringLiteral("%1 (%2)").arg(f.items[static_cast<qsizetype>(i)]).arg(value);
    }
    return QString::number(value);
}

QString CliResourceFolder() {
    const QString own = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(QDir(own).filePath(kLayoutFile))) return own;
    // Returned without a check that the layout is there; load() reports it if not.
    return QDir(own).filePath(QStringLiteral("../share/vortana-morvex"));
}

QString CliLanguage(const QString& option) {
    if (!option.isEmpty()) return option;
    // The first of these that is set decides, as for any program's messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        // A variable set to an empty text counts as not set, and the next one is tried.
        if (value.isEmpty()) continue;
        // Only the start is compared: "de_AT.UTF-8" gives "de", while "C" gives "en" and also ends
        // the search.
        return value.startsWith(QLatin1String("de")) ? QStringLiteral("de") : QStringLiteral("en");
    }
    return QLocale::system().language() == QLocale::German ? QStringLiteral("de")
                                                           : QStringLiteral("en");
}
